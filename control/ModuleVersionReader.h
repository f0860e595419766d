#pragma once
// The about box's version reader over the module's version blocks: product and file
// versions of a file, and the version compiled into the running module. A file that is
// missing or carries no version block reads as the empty text.

#include "ui/VersionReader.h"

namespace tarn {

class TModuleVersionReader : public ITarnVersionReader {
public:
    std::string ProductVersion(const std::string& path) override;
    std::string FileVersion(const std::string& path) override;
    std::string InstanceVersion(const std::string& path) override;
};

} // namespace tarn
