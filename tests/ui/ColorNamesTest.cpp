/*
 * Pins down the colour tables and the lookups over them: table sizes, entries at fixed positions,
 * colour to name, name to colour, and the search for named colours close to a given one. A colour
 * without a name comes back as an RGB text, an unknown name as clNone, and a colour missing from
 * the standard grid as -1. The tests share no state, so their order does not matter.
 */
#include "ui/ColorNames.h"

#include <gtest/gtest.h>

#include <set>

namespace tarn {
namespace {

TEST(ColorNames, TablesKeepTheirSizesSpellingsAndUniqueness)
{
    // The sizes are asserted first because front(), back() and the fixed indexes below would read
    // outside a shorter table.
    ASSERT_EQ(137u, NamedColors().size());
    ASSERT_EQ(40u, StandardColors().size());
    std::set<std::string> names;
    std::set<TColor> colors;
    for (const TTarnColorEntry& e : NamedColors()) {
        names.insert(e.ColorName);
        colors.insert(e.Color);
    }
    // A set drops duplicates, so 137 here means that neither a name nor a colour occurs twice.
    EXPECT_EQ(137u, names.size());
    EXPECT_EQ(137u, colors.size());
    EXPECT_EQ("Alice Blue", NamedColors().front().ColorName);
    EXPECT_EQ("Yellow", NamedColors().back().ColorName);
    // Grid positions: index = column + row x 8.
    EXPECT_EQ((TTarnColorEntry{"Auqamarine", RGB(0x7F, 0xFF, 0xD4)}), StandardColors()[2 + 8]);
    EXPECT_EQ((TTarnColorEntry{"Money Green", RGB(0xC0, 0xDC, 0xC0)}), StandardColors()[1 + 32]);
    EXPECT_EQ((TTarnColorEntry{"Olive", RGB(0x80, 0x80, 0)}), StandardColors()[39]);
    // Index 37 is column 5 of row 4: 5 + 4 x 8.
    EXPECT_EQ(37, StandardColorIndex(RGB(0xFF, 0xC0, 0xCB))) << "Pink";
    EXPECT_EQ(-1, StandardColorIndex(RGB(1, 2, 3)));
    EXPECT_EQ(RGB(0xA9, 0xA9, 0xA9), NameToColor("Pale Gray"));
    EXPECT_EQ(RGB(0x60, 0x60, 0x60), NameToColor("Dark Gray"));
    EXPECT_EQ(RGB(0xFF, 0, 0xFF), NameToColor("Fuschia"));
    EXPECT_EQ(536870911, clNone);
}

TEST(ColorNames, NameOfAColour)
{
    EXPECT_EQ("Red", ColorToName(0x0000FF));
    // Red sits in the lowest byte, so 0x56, 0x34, 0x12 read as 86, 52, 18.
    EXPECT_EQ("RGB: 86, 52, 18", ColorToName(0x00123456));
    EXPECT_EQ("Whitesmoke", ColorToName(RGB(0xF5, 0xF5, 0xF5)));
    EXPECT_EQ("Olivedrab", ColorToName(RGB(0x6B, 0x8E, 0x23)));
}

TEST(ColorNames, ColourOfANameIgnoresCaseButNotBlanks)
{
    EXPECT_EQ(RGB(0xD3, 0xD3, 0xD3), NameToColor("light gray"));
    EXPECT_EQ(RGB(0xD3, 0xD3, 0xD3), NameToColor("LIGHT GRAY"));
    EXPECT_EQ(clNone, NameToColor("Lightgray"));
    EXPECT_EQ(clNone, NameToColor(""));
}

TEST(CloseColors, BelowSixtyFourAtMostSixByDifferenceThenTableOrder)
{
    // Many named colours lie within 64 of white; the six closest stay, and Azure, Ivory and
    // Mint Cream (15 each) keep their table order.
    const auto white = FindCloseColors(RGB(255, 255, 255));
    // Pairs in a vector make the comparison cover the order of the result as well as its members.
    std::vector<std::pair<std::string, int>> seen;
    for (const auto& e : white)
        seen.emplace_back(e.ColorName, e.Difference);
    EXPECT_EQ((std::vector<std::pair<std::string, int>>{{"White", 0},
                                                        {"Snow", 10},
                                                        {"Ghost White", 14},
                                                        {"Azure", 15},
                                                        {"Ivory", 15},
                                                        {"Mint Cream", 15}}),
              seen);

    // Exactly 64 from Black (#000000) only: (64, 0, 0) is not close.
    EXPECT_TRUE(FindCloseColors(RGB(64, 0, 0)).empty());
    const auto justBelow = FindCloseColors(RGB(63, 0, 0));
    // Asserted before justBelow[0] is read, since an empty result has no element 0.
    ASSERT_EQ(1u, justBelow.size());
    EXPECT_EQ((TTarnCloseColorEntry{"Black", 0, 63}), justBelow[0]);
}

} // namespace
} // namespace tarn
