#include "model/DrawPrimitives.h"

#include <gtest/gtest.h>

using namespace tarn;

namespace {

TEST(ColorToARGB, SwapsRedAndBlueAndIsOpaque)
{
    EXPECT_EQ(ColorToARGB(255), 0xFFFF0000u);
    EXPECT_EQ(ColorToARGB(RGB(1, 2, 3)), 0xFF010203u);
    EXPECT_EQ(ColorToARGB(clBlack), 0xFF000000u);
    TColor face = ColorToRGB(clBtnFace);
    EXPECT_EQ(ColorToARGB(clBtnFace), 0xFF000000u | (uint32_t(GetRValue(face)) << 16) |
                                          (uint32_t(GetGValue(face)) << 8) | GetBValue(face));
}

TEST(FillStyleToHatchStyle, Mapping)
{
    const std::pair<int, int> cases[] = {{0, 0},  {1, 0},   {2, 0},   {5, 3},  {9, 7},
                                         {10, 9}, {53, 52}, {255, 8}, {30, 29}};
    for (auto [fill, hatch] : cases)
        EXPECT_EQ(FillStyleToHatchStyle(fill), hatch) << fill;
}

TEST(LayerBits, ToHexadecimal)
{
    const std::pair<const char*, const char*> cases[] = {
        {"1", "80"},    {"111111111", "FF80"}, {"01", "40"}, {"", ""},       {"10100000", "A0"},
        {"x1y1", "50"}, {"11111111", "FF"},    {"0", "00"},  {"1101", "D0"},
    };
    for (auto [bits, hex] : cases)
        EXPECT_EQ(LayerBitsToHex(bits), hex) << bits;
}

TEST(LayerBits, FromHexadecimal)
{
    const std::pair<const char*, const char*> cases[] = {
        {"80", "10000000"},
        {"G1", "11111111"}, // not hexadecimal
        {"FF80", "1111111110000000"},
        {"a0", "10100000"},
        {"8", "00001000"}, // a last single digit is read alone
        {"", ""},
        {"0Z", "11111111"},
    };
    for (auto [hex, bits] : cases)
        EXPECT_EQ(HexToLayerBits(hex), bits) << hex;
    EXPECT_EQ(ByteToBits(0xA5), "10100101");
}

TEST(LayerBits, RoundTripPadsToWholeBytes)
{
    for (const char* bits : {"1", "0110", "1111111101", "000000001"}) {
        std::string padded = bits;
        padded.resize((padded.size() + 7) / 8 * 8, '0');
        EXPECT_EQ(HexToLayerBits(LayerBitsToHex(bits)), padded) << bits;
    }
}

} // namespace
