#pragma once
// What the about box reads of a module's version: the product version, the file version and
// the version of the running instance of a path, each as "major.minor.release.build". The
// module's own reader, with its version compiled in, implements it on the control's side;
// tests give a fake.

#include <string>

namespace tarn {

class ITarnVersionReader {
public:
    virtual ~ITarnVersionReader() = default;
    virtual std::string ProductVersion(const std::string& path) = 0;
    virtual std::string FileVersion(const std::string& path) = 0;
    virtual std::string InstanceVersion(const std::string& path) = 0;
};

} // namespace tarn
