/*
 * Builds each settings, style and drawings path from a special folder, a shared product folder and
 * a file name, and reads a class's install folder from the registry. The path functions only
 * compose text; they neither create nor check a folder.
 */
#include "control/ControlFolders.h"

#include "Components/oem/TarnPaths.h"
#include "platform/folders/SpecialFolders.h"
#include "widgets/TarnRegistry.h"

namespace tarn {

namespace {

// Needs both its slashes, as the parts are joined without adding a separator.
constexpr const char* kProductFolder = "/Quorvan/Sirvella XL/";

} // namespace

std::string PerUserSettingsFile()
{
    return SpecialFolderPath(sfLocalAppData) + kProductFolder + "SirvellaXL.ini";
}

std::string DocumentsSettingsFile()
{
    return SpecialFolderPath(sfDocuments) + kProductFolder + "SirvellaXL.ini";
}

std::string PerMachineSettingsFile()
{
    return SpecialFolderPath(sfCommonAppData) + kProductFolder + "SirvellaXL.ini";
}

std::string DefaultStyleFilePath()
{
    return SpecialFolderPath(sfCommonDocuments) + kProductFolder + "StyleSets.ini";
}

std::string DefaultDrawingsFolder()
{
    return SpecialFolderPath(sfCommonDocuments) + kProductFolder + "Drawings/";
}

bool IsNetworkFolderPath(const std::string& path)
{
    // Either slash counts, even mixed, but the two characters alone do not: "//" is false, "//s"
    // is true.
    return path.size() > 2 && (path[0] == '\\' || path[0] == '/') &&
           (path[1] == '\\' || path[1] == '/');
}

std::string RegisteredInstallPath(const std::string& classId)
{
    TTarnRegistry reg;
    reg.SetRootKey(HKEY_CLASSES_ROOT);
    if (!reg.OpenKeyReadOnly("CLSID\\" + classId + "\\InprocServer32"))
        return {};
    return ExtractFilePath(reg.ReadString(""));
}

} // namespace tarn
