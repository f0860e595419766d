/*
 * Checks the strings that hold one on/off character per layer: how they are lengthened, read and
 * written, by comparing results with worked examples.
 */
#include "display/layers/LayerTexts.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

TEST(LayerTexts, ShortTextsGrowWithShownLayersToTwoMoreThanTheLayers)
{
    // A text no longer than the layer count grows to that count plus two, so "010" for 3 layers
    // becomes "01011" while "0101" stays. A negative count works like 0.
    struct Case {
        std::string Text;
        int Layers;
        std::string Extended;
    } cases[] = {
        {"", 3, "11111"},      {"0", 3, "01111"}, {"010", 3, "01011"}, {"0101", 3, "0101"},
        {"00000", 3, "00000"}, {"", 0, "11"},     {"0", 0, "0"},       {"", -2, "11"},
    };
    for (const Case& c : cases) {
        std::string text = c.Text;
        ExtendLayerText(text, c.Layers);
        EXPECT_EQ(text, c.Extended) << '"' << c.Text << "\" " << c.Layers;
    }
}

TEST(LayerTexts, PositionsCountFromOneAndMissingCharactersTakeTheGivenState)
{
    EXPECT_TRUE(LayerCharOn("01", 2, false));
    EXPECT_FALSE(LayerCharOn("01", 1, true));
    EXPECT_TRUE(LayerCharOn("01", 3, true));
    EXPECT_FALSE(LayerCharOn("01", 3, false));
    EXPECT_FALSE(LayerCharOn("0x", 2, true));
    EXPECT_TRUE(LayerCharOn("1", 0, true));
    std::string text = "1";
    // Writing past the end fills the gap with '1'; the write to position 0 below changes nothing.
    SetLayerChar(text, 4, false);
    EXPECT_EQ(text, "1110");
    SetLayerChar(text, 1, false);
    SetLayerChar(text, 0, false);
    EXPECT_EQ(text, "0110");
}

} // namespace
} // namespace tarn
