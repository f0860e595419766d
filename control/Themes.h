#pragma once
// Themes of the control: a theme number (0 to 23, kept in the settings as "Theme") chosen to
// look like the host spreadsheet, turned into the colour style (TTMSStyle number) that the
// form styler and the takeoff controller take. Themes whose style is no longer offered are
// replaced by a current one.

#include <optional>
#include <string>

namespace tarn {

// The style of a theme; any number outside 0 to 23 gives Windows 10 (20).
int ThemeStyle(int theme);
// The style's name ("Office 2016 White"); empty for styles 7, 8 and 12 and outside 0 to 26.
std::string ThemeName(int style);
// Styles of themes 0 to 12 and 16, which are replaced when a theme would apply them.
bool IsStyleNoLongerOffered(int style);
// The default theme for a host version: -1 gives 20, 0 to 14 give 18, 15 gives 14, 16 gives
// 19, every other version 23.
int ThemeForExcelVersion(int excelVersion);

struct TThemeApplication {
    // The theme in force after the rules, and its style.
    int Theme = 0;
    int Style = 0;
    // "<old> is no longer supported. Changing to <new>" when a replacement changed the
    // styler's style.
    std::optional<std::string> Message;
    // A replacement was chosen (the theme chosen in setup follows it).
    bool Replaced = false;
};

// What applying `theme` does for host version `excelVersion` while the form styler shows
// `stylerStyle`.
TThemeApplication ApplyThemeRules(int theme, int excelVersion, int stylerStyle);

// After setup returned OK with `chosenTheme` while `themeInForce` applies: true when the
// change waits for the next start (a current theme, 13 to 23, exchanged for an old one, 0 to
// 12), which the user is told.
bool ThemeChangeWaitsForRestart(int themeInForce, int chosenTheme);

} // namespace tarn
