#pragma once
// Where the control keeps and finds its files. The Windows folders of the system become the
// special folders of platform/folders (each replaceable by an environment variable):
//
//   per-user settings     <local application data>/Quorvan/Sirvella XL/SirvellaXL.ini
//   copied from           <documents>/Quorvan/Sirvella XL/SirvellaXL.ini
//   per-machine settings  <common application data>/Quorvan/Sirvella XL/SirvellaXL.ini
//   style sets            <common documents>/Quorvan/Sirvella XL/StyleSets.ini
//   drawings              <common documents>/Quorvan/Sirvella XL/Drawings/

#include <string>

namespace tarn {

// The module that holds the control, in the install folder.
inline constexpr const char* ModuleFileName = "libSirvellaXL.so";

std::string PerUserSettingsFile();
// The same relative path under the documents folder.
std::string DocumentsSettingsFile();
std::string PerMachineSettingsFile();
std::string DefaultStyleFilePath();
// With its trailing separator.
std::string DefaultDrawingsFolder();

// A folder on a network share ("\\srv\share\..." or "//srv/share/...").
bool IsNetworkFolderPath(const std::string& path);

// The folder part (with its separator) of the registered module path of a class id
// ("{...}"), read from HKEY_CLASSES_ROOT\CLSID\{...}\InprocServer32; empty when the class is
// not registered.
std::string RegisteredInstallPath(const std::string& classId);

} // namespace tarn
