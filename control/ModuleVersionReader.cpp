#include "control/ModuleVersionReader.h"

#include "platform/version/GetVersionInfo.h"

namespace tarn {

namespace {

// A fresh reader per file, so a file without a block never shows another file's version.
TTarnGetVersionInfo ReadVersion(const std::string& path)
{
    TTarnGetVersionInfo info;
    info.FileName = path;
    try {
        info.Execute();
    } catch (const eGetVerException&) {
        // A missing file has no version to show.
    }
    return info;
}

} // namespace

std::string TModuleVersionReader::ProductVersion(const std::string& path)
{
    return ReadVersion(path).ProdVerNum();
}

std::string TModuleVersionReader::FileVersion(const std::string& path)
{
    return ReadVersion(path).FileVerNum();
}

std::string TModuleVersionReader::InstanceVersion(const std::string&)
{
    return TTarnGetVersionInfo().GetInstanceVerNum();
}

} // namespace tarn
