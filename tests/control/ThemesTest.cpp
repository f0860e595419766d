/*
 * Checks the theme rules as plain function calls, with no form or styler behind them. A theme
 * index is turned into a style number, and the style number, not the theme, is what names and
 * retirement are looked up by. A second group of calls picks a default theme from the host's
 * version. ApplyThemeRules joins the two: it takes a theme, a host version and the style now
 * shown, and answers the theme and style to use, whether a replacement took place and an optional
 * message.
 */
#include "control/Themes.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

TEST(Themes, ThemeToStyleAndNameFollowTheTable)
{
    struct Row {
        int theme;
        int style;
        const char* name;
    };
    // Theme and style numbers follow different orders: theme 13 is style 19 while theme 15 is
    // style 17. Indexes outside 0 to 23 (here 24, 30 and -1) fall back to style 20, the style of
    // theme 20.
    const Row rows[] = {
        {0, 4, "Office 2007 Luna"},
        {1, 5, "Office 2007 Obsidian"},
        {2, 0, "Office 2003 Blue"},
        {3, 2, "Office 2003 Olive"},
        {4, 1, "Office 2003 Silver"},
        {5, 6, "Windows XP"},
        {6, 9, "Office 2007 Silver"},
        {7, 3, "Office 2003 Classic"},
        {8, 10, "Windows Vista"},
        {9, 11, "Windows 7"},
        {10, 13, "Office 2010 Blue"},
        {11, 14, "Office 2010 Silver"},
        {12, 15, "Office 2010 Black"},
        {13, 19, "Office 2013 Gray"},
        {14, 18, "Office 2013 Light Gray"},
        {15, 17, "Office 2013 White"},
        {16, 16, "Windows 8"},
        {17, 23, "Office 2016 Black"},
        {18, 22, "Office 2016 Gray"},
        {19, 21, "Office 2016 White"},
        {20, 20, "Windows 10"},
        {21, 26, "Office 2019 Black"},
        {22, 25, "Office 2019 Gray"},
        {23, 24, "Office 2019 White"},
        {24, 20, "Windows 10"},
        {30, 20, "Windows 10"},
        {-1, 20, "Windows 10"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(ThemeStyle(r.theme), r.style) << r.theme;
        // The name is reached through the style, so theme 0 is looked up as style 4 and gives
        // "Office 2007 Luna".
        EXPECT_EQ(ThemeName(ThemeStyle(r.theme)), r.name) << r.theme;
    }
    // Numbers that no theme maps to have an empty name: 7, 8 and 12 are gaps between used styles,
    // 27 lies past the highest one, 26, and -1 lies below the lowest.
    for (int style : {7, 8, 12, 27, -1})
        EXPECT_EQ(ThemeName(style), "") << style;
}

TEST(Themes, StylesNoLongerOfferedAreThoseOfThemes0To12And16)
{
    // Theme 16, Windows 8, is retired although its neighbours 15 and 17 are kept, so a single
    // upper limit on the index cannot express the rule.
    for (int theme = 0; theme <= 23; ++theme)
        EXPECT_EQ(IsStyleNoLongerOffered(ThemeStyle(theme)), theme <= 12 || theme == 16) << theme;
}

TEST(Themes, DefaultThemeFollowsTheHostVersion)
{
    // -1 is a case of its own and gives theme 20, whereas -2 below is treated like a version above
    // 16 and gives 23.
    EXPECT_EQ(ThemeForExcelVersion(-1), 20);
    for (int v = 0; v <= 14; ++v)
        EXPECT_EQ(ThemeForExcelVersion(v), 18) << v;
    EXPECT_EQ(ThemeForExcelVersion(15), 14);
    EXPECT_EQ(ThemeForExcelVersion(16), 19);
    for (int v : {-2, 17, 100})
        EXPECT_EQ(ThemeForExcelVersion(v), 23) << v;
}

TEST(Themes, ReplacementRulesNameBothStyles)
{
    struct Case {
        int theme;
        int excelVersion;
        int newTheme;
        const char* message;
    };
    const Case cases[] = {
        // Windows XP, Vista, 7 and 8 become Windows 10 for any host.
        {5, 16, 20, "Windows XP is no longer supported. Changing to Windows 10"},
        {8, 15, 20, "Windows Vista is no longer supported. Changing to Windows 10"},
        {9, 14, 20, "Windows 7 is no longer supported. Changing to Windows 10"},
        {16, 17, 20, "Windows 8 is no longer supported. Changing to Windows 10"},
        // The black themes by host version.
        {12, -1, 20, "Office 2010 Black is no longer supported. Changing to Windows 10"},
        {12, 11, 18, "Office 2010 Black is no longer supported. Changing to Office 2016 Gray"},
        {12, 15, 13, "Office 2010 Black is no longer supported. Changing to Office 2013 Gray"},
        {1, 16, 17, "Office 2007 Obsidian is no longer supported. Changing to Office 2016 Black"},
        {1, 17, 21, "Office 2007 Obsidian is no longer supported. Changing to Office 2019 Black"},
        // Every other old style: the host version's default.
        {4, 16, 19, "Office 2003 Silver is no longer supported. Changing to Office 2016 White"},
        {0, 15, 14, "Office 2007 Luna is no longer supported. Changing to Office 2013 Light Gray"},
        {7, -1, 20, "Office 2003 Classic is no longer supported. Changing to Windows 10"},
    };
    for (const Case& c : cases) {
        // No theme has style 120, so the style shown always differs from the replacement's and a
        // message is due in each case.
        const TThemeApplication applied = ApplyThemeRules(c.theme, c.excelVersion, 20 + 100);
        EXPECT_EQ(applied.Theme, c.newTheme) << c.theme << "/" << c.excelVersion;
        EXPECT_EQ(applied.Style, ThemeStyle(c.newTheme));
        EXPECT_TRUE(applied.Replaced);
        // A missing message is compared as empty text and fails the check, where reading the empty
        // optional directly would not be valid.
        EXPECT_EQ(applied.Message.value_or(""), c.message);
    }
}

TEST(Themes, NoMessageWhenTheStylerAlreadyShowsTheReplacementOrTheThemeIsCurrent)
{
    // Theme 5 becomes theme 20, whose style is 20, the same as the style passed as shown. The
    // replacement is still reported, but without a message.
    const TThemeApplication same = ApplyThemeRules(5, 16, 20);
    EXPECT_EQ(same.Theme, 20);
    EXPECT_TRUE(same.Replaced);
    EXPECT_FALSE(same.Message);

    // An index outside the table is not retired: 30 is handed back unchanged with the fallback
    // style 20, and no message appears although the shown style 0 differs.
    const TThemeApplication current = ApplyThemeRules(30, 16, 0);
    EXPECT_EQ(current.Theme, 30);
    EXPECT_EQ(current.Style, 20);
    EXPECT_FALSE(current.Replaced);
    EXPECT_FALSE(current.Message);
}

TEST(Themes, OldThemeChosenWhileACurrentOneAppliesWaitsForTheNextStart)
{
    // The first argument is the theme that applies, the second the chosen one. The change waits
    // when the first is current and the second retired.
    EXPECT_TRUE(ThemeChangeWaitsForRestart(20, 5));
    EXPECT_TRUE(ThemeChangeWaitsForRestart(13, 12));
    EXPECT_TRUE(ThemeChangeWaitsForRestart(23, 0));
    // Theme 12 is itself retired, so going from it to another retired theme does not wait.
    EXPECT_FALSE(ThemeChangeWaitsForRestart(12, 5));
    EXPECT_FALSE(ThemeChangeWaitsForRestart(20, 13));
    // Theme 24 shows style 20 just as theme 20 does, yet the answer differs from that for theme 20
    // above.
    EXPECT_FALSE(ThemeChangeWaitsForRestart(24, 5));
}

} // namespace
} // namespace tarn
