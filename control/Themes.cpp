/*
 * Turns a theme number into a colour style, replacing styles that are no longer offered.
 * ApplyThemeRules drives this: it looks the style up in kThemeStyles and, when
 * IsStyleNoLongerOffered says so, has ReplacementTheme choose another theme, which goes through
 * the same table again. Themes (0 to 23) and styles (0 to 26) are separate number ranges, so a
 * value must not be used as the other without ThemeStyle. No state is kept; the answers depend on
 * the arguments and the constant tables alone.
 */
#include "control/Themes.h"

#include <array>

namespace tarn {

namespace {

// Indexed by theme number: theme 0 gives style 4, theme 17 gives style 23. The settings keep the
// theme number, so reordering entries would change what a saved theme looks like.
constexpr std::array<int, 24> kThemeStyles = {4,  5,  0,  2,  1,  6,  9,  3,  10, 11, 13, 14,
                                              15, 19, 18, 17, 16, 23, 22, 21, 20, 26, 25, 24};

constexpr int kWindows10Theme = 20;

// Indexed by style number; "" for the styles no theme names.
constexpr std::array<const char*, 27> kStyleNames = {"Office 2003 Blue",
                                                     "Office 2003 Silver",
                                                     "Office 2003 Olive",
                                                     "Office 2003 Classic",
                                                     "Office 2007 Luna",
                                                     "Office 2007 Obsidian",
                                                     "Windows XP",
                                                     "",
                                                     "",
                                                     "Office 2007 Silver",
                                                     "Windows Vista",
                                                     "Windows 7",
                                                     "",
                                                     "Office 2010 Blue",
                                                     "Office 2010 Silver",
                                                     "Office 2010 Black",
                                                     "Windows 8",
                                                     "Office 2013 White",
                                                     "Office 2013 Light Gray",
                                                     "Office 2013 Gray",
                                                     "Windows 10",
                                                     "Office 2016 White",
                                                     "Office 2016 Gray",
                                                     "Office 2016 Black",
                                                     "Office 2019 White",
                                                     "Office 2019 Gray",
                                                     "Office 2019 Black"};

enum TStyleNumber : int {
    kOffice2007Obsidian = 5,
    kWindowsXP = 6,
    kWindowsVista = 10,
    kWindows7 = 11,
    kOffice2010Black = 15,
    kWindows8 = 16,
};

// Themes picked by host version: not set (-1), 0 to 14, 15, 16, any other version.
struct TThemesByVersion {
    int NotSet;
    int UpTo14;
    int Version15;
    int Version16;
    int Other;
};

// These are theme numbers, not styles. Each leads to a style that is still offered, for example 18
// to style 22 and 14 to style 18, so one replacement is enough; a changed number must keep that
// true.
constexpr TThemesByVersion kDefaultThemes{20, 18, 14, 19, 23};
// The replacement of the black styles no longer offered.
constexpr TThemesByVersion kBlackThemes{20, 18, 13, 17, 21};

int PickByVersion(const TThemesByVersion& themes, int excelVersion)
{
    if (excelVersion == -1)
        return themes.NotSet;
    if (excelVersion >= 0 && excelVersion <= 14)
        return themes.UpTo14;
    if (excelVersion == 15)
        return themes.Version15;
    if (excelVersion == 16)
        return themes.Version16;
    // Reached by 17 and above, and also by negative versions other than -1.
    return themes.Other;
}

int ReplacementTheme(int style, int excelVersion)
{
    // The Windows styles become theme 20 whatever the host version; the other styles depend on it.
    switch (style) {
    case kWindowsXP:
    case kWindowsVista:
    case kWindows7:
    case kWindows8:
        return kWindows10Theme;
    case kOffice2007Obsidian:
    case kOffice2010Black:
        return PickByVersion(kBlackThemes, excelVersion);
    default:
        return ThemeForExcelVersion(excelVersion);
    }
}

} // namespace

int ThemeStyle(int theme)
{
    // The nested call goes no deeper, because theme 20 lies inside the table.
    if (theme < 0 || theme >= static_cast<int>(kThemeStyles.size()))
        return ThemeStyle(kWindows10Theme);
    return kThemeStyles[static_cast<size_t>(theme)];
}

std::string ThemeName(int style)
{
    if (style < 0 || style >= static_cast<int>(kStyleNames.size()))
        return {};
    return kStyleNames[static_cast<size_t>(style)];
}

bool IsStyleNoLongerOffered(int style)
{
    return (style >= 0 && style <= 6) || (style >= 9 && style <= 11) ||
           (style >= 13 && style <= 16);
}

int ThemeForExcelVersion(int excelVersion)
{
    return PickByVersion(kDefaultThemes, excelVersion);
}

TThemeApplication ApplyThemeRules(int theme, int excelVersion, int stylerStyle)
{
    TThemeApplication result;
    result.Theme = theme;
    result.Style = ThemeStyle(theme);
    if (!IsStyleNoLongerOffered(result.Style))
        return result;
    // Saved before result.Style is overwritten, since the choice and the message both need it.
    // Theme 12 with version 16 has style 15, a black one, so theme 17 with style 23 is chosen and
    // the message names Office 2010 Black and Office 2016 Black.
    const int oldStyle = result.Style;
    result.Theme = ReplacementTheme(oldStyle, excelVersion);
    result.Style = ThemeStyle(result.Theme);
    result.Replaced = true;
    // When the styler already shows the new style, Replaced is still set but no message is given.
    if (result.Style != stylerStyle)
        result.Message =
            ThemeName(oldStyle) + " is no longer supported. Changing to " + ThemeName(result.Style);
    return result;
}

bool ThemeChangeWaitsForRestart(int themeInForce, int chosenTheme)
{
    // Going from 17 to 5 waits; going from 17 to 20 or from 5 to 17 does not.
    return themeInForce >= 13 && themeInForce <= 23 && chosenTheme >= 0 && chosenTheme <= 12;
}

} // namespace tarn
