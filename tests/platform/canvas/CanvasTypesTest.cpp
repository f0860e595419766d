/*
 * Checks the arithmetic behind canvas fonts, pen modes, brush styles and packed colours, using
 * plain values and no drawing. The tests build their own inputs and compare exact results, so
 * their order does not matter. The one thing held at file level is a constant truth table.
 */
#include "platform/canvas/CanvasTypes.h"

#include <gtest/gtest.h>

using namespace tarn;

namespace {

TEST(TCanvasFont, SizeAndHeightFollowEachOtherAtThePixelsPerInch)
{
    struct Case {
        int ppi;
        int size;
        int height;
    };
    // Height = -size * ppi / 72, halves away from zero.
    const Case cases[] = {{96, 8, -11},  {96, 10, -13}, {96, 12, -16}, {300, 8, -33},
                          {72, 12, -12}, {600, 9, -75}, {96, 0, 0}};
    for (const Case& c : cases) {
        TCanvasFont f;
        // The resolution goes in first because SetSize computes Height from it. At 96 ppi, 10
        // points is 13.33 pixels, stored as -13; reading back, 13 * 72 / 96 = 9.75 rounds to 10.
        f.PixelsPerInch = c.ppi;
        f.SetSize(c.size);
        EXPECT_EQ(f.Height, c.height) << c.ppi << " ppi, " << c.size << " pt";
        EXPECT_EQ(f.Size(), c.size) << c.ppi << " ppi, height " << c.height;
    }
}

TEST(TCanvasFont, CellHeightGivesNegativeSizeAndMissingResolutionCountsAs96)
{
    TCanvasFont f;
    f.Height = 16; // a cell height, as the class library reports it
    EXPECT_EQ(f.Size(), -12);
    // With 0 taken as 96, 8 points is 10.67 pixels, so Height is -11.
    f.PixelsPerInch = 0;
    f.SetSize(8);
    EXPECT_EQ(f.Height, -11);
}

// Pen colour bits 1100 over pixel bits 1010 give each mode's four-entry truth table in the
// low nibble; the high nibble has both bits clear and shows the mode's result for (0, 0).
struct PenModeCase {
    TPenMode mode;
    int result;
};
// For example, pmMaskPenNot is pen AND NOT pixel: 1100 & 0101 = 0100, and 0 & 1 = 0 in the high
// nibble, hence 0x04.
constexpr PenModeCase kPenModeTruthTable[] = {
    {pmBlack, 0x00},       {pmWhite, 0xFF},      {pmNop, 0x0A},         {pmNot, 0xF5},
    {pmCopy, 0x0C},        {pmNotCopy, 0xF3},    {pmMergePenNot, 0xFD}, {pmMaskPenNot, 0x04},
    {pmMergeNotPen, 0xFB}, {pmMaskNotPen, 0x02}, {pmMerge, 0x0E},       {pmNotMerge, 0xF1},
    {pmMask, 0x08},        {pmNotMask, 0xF7},    {pmXor, 0x06},         {pmNotXor, 0xF9}};

TEST(ApplyPenMode, EveryModeFollowsItsTruthTable)
{
    for (const PenModeCase& c : kPenModeTruthTable) {
        EXPECT_EQ(ApplyPenMode(c.mode, RGB(0x0C, 0x0C, 0x0C), RGB(0x0A, 0x0A, 0x0A)),
                  RGB(c.result, c.result, c.result))
            << "mode " << static_cast<int>(c.mode);
    }
}

TEST(ApplyPenMode, XorTwiceRestoresAndSystemColoursResolve)
{
    const TColor pixel = RGB(12, 200, 77);
    // These modes undo themselves when repeated with the same pen. Under pmXor, red goes 12, 243,
    // 12, while green stays 200 because the pen's green is 0.
    for (TPenMode mode : {pmXor, pmNotXor, pmNot}) {
        const TColor pen = RGB(255, 0, 128);
        const TColor once = ApplyPenMode(mode, pen, pixel);
        EXPECT_NE(once, pixel) << static_cast<int>(mode);
        EXPECT_EQ(ApplyPenMode(mode, pen, once), pixel) << static_cast<int>(mode);
    }
    // pmCopy ignores the pixel, so the result is the resolved pen colour itself.
    EXPECT_EQ(ApplyPenMode(pmCopy, clBtnFace, clBlack), RGB(240, 240, 240));
}

TEST(HatchForBrushStyle, TheSixCanvasHatchesAndNoneForSolidAndClear)
{
    EXPECT_EQ(HatchForBrushStyle(bsSolid), std::nullopt);
    EXPECT_EQ(HatchForBrushStyle(bsClear), std::nullopt);
    EXPECT_EQ(HatchForBrushStyle(bsHorizontal), hsHorizontal);
    EXPECT_EQ(HatchForBrushStyle(bsVertical), hsVertical);
    EXPECT_EQ(HatchForBrushStyle(bsFDiagonal), hsForwardDiagonal);
    EXPECT_EQ(HatchForBrushStyle(bsBDiagonal), hsBackwardDiagonal);
    EXPECT_EQ(HatchForBrushStyle(bsCross), hsCross);
    EXPECT_EQ(HatchForBrushStyle(bsDiagCross), hsDiagonalCross);
}

TEST(MakeArgb, ChannelsInPlace)
{
    constexpr TArgb c = MakeArgb(0x80, 0x11, 0x22, 0x33);
    // Alpha takes the top byte and blue the lowest; the assertion also needs MakeArgb to be usable
    // at compile time.
    static_assert(c == 0x80112233u);
    EXPECT_EQ(ArgbAlpha(c), 0x80);
    EXPECT_EQ(ArgbRed(c), 0x11);
    EXPECT_EQ(ArgbGreen(c), 0x22);
    EXPECT_EQ(ArgbBlue(c), 0x33);
}

} // namespace
