// The settings readers under fuzzing: every input is read as an ini file and as a registry
// hive file, used the way the system's savers use them, and written back.

#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"
#include "platform/settings/IniFile.h"
#include "platform/settings/RegistryHive.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarn::fuzz {
namespace {

// Subkeys walked below the root; a hive file may nest keys without end.
constexpr int kMaxKeyDepth = 16;

void ReadIniFile(std::string_view input)
{
    const std::string file = WriteScratchFile("fuzz.ini", input);
    {
        TIniFile ini(file);
        for (const std::string& section : ini.ReadSections()) {
            for (const std::string& key : ini.ReadSection(section))
                ini.ReadString(section, key, "");
            ini.ReadSectionValues(section);
        }
        Refusable([&] { ini.WriteString("Open Dialog", "Top", "100"); });
        Refusable([&] { ini.DeleteKey("Open Dialog", "Left"); });
        Refusable([&] { ini.UpdateFile(); });
    }
    TIniFile again(file);
    again.ReadString("Open Dialog", "Top", "");
}

void WalkKey(TRegistryHive& hive, const std::string& path, int depth)
{
    std::vector<std::string> names;
    if (hive.ValueNames(path, names))
        for (const std::string& name : names) {
            uint32_t type = 0;
            std::vector<uint8_t> data;
            hive.GetValue(path, name, type, data);
        }
    TRegKeyInfo info;
    hive.KeyInfo(path, info);
    if (depth == kMaxKeyDepth || !hive.SubKeyNames(path, names))
        return;
    for (const std::string& sub : names)
        WalkKey(hive, path.empty() ? sub : path + "\\" + sub, depth + 1);
}

void ReadRegistryFile(std::string_view input)
{
    const std::string file = WriteScratchFile("fuzz.reg", input);
    TRegistryHive hive("HKEY_CURRENT_USER", file);
    hive.LoadError();
    WalkKey(hive, "", 0);
    std::string exported;
    hive.ExportKey("", exported);
    std::string error;
    hive.ImportKey("Software\\Imported", std::string(input), error);
    hive.SetValue("Software\\Preview", "Top", REG_DWORD, {100, 0, 0, 0});
    hive.Flush();
}

} // namespace

void ReadSettingsTexts(std::string_view input)
{
    Refusable([&] { ReadIniFile(input); });
    Refusable([&] { ReadRegistryFile(input); });
}

} // namespace tarn::fuzz
