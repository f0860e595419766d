/*
 * Checks colour packing, the resolving of system colours to plain RGB, and adding to and removing
 * from a set of dialog buttons.
 */
#include "platform/core/Color.h"
#include "platform/core/MsgDlg.h"

#include <gtest/gtest.h>

using namespace tarn;

namespace {

TEST(TColor, ChannelsAndSystemColours)
{
    // Red sits in the low byte and blue in the third, so 1, 2, 3 packs to 0x030201.
    EXPECT_EQ(RGB(1, 2, 3), 0x030201);
    EXPECT_EQ(GetRValue(clOlive), 128);
    EXPECT_EQ(GetBValue(clOlive), 0);
    EXPECT_EQ(static_cast<uint32_t>(clBtnFace), 0xFF00000Fu);
    EXPECT_EQ(ColorToRGB(clBtnFace), RGB(240, 240, 240));
    EXPECT_EQ(ColorToRGB(clRed), clRed);
    EXPECT_EQ(ColorToRGB(clNone), clBlack);
    EXPECT_EQ(ColorToRGB(static_cast<TColor>(0x01123456)), 0x123456);
}

TEST(TMsgDlgButtons, SetOperations)
{
    TMsgDlgButtons b = mbYesNo;
    EXPECT_TRUE(b.Contains(mbYes));
    EXPECT_FALSE(b.Contains(mbCancel));
    b.Include(mbCancel);
    EXPECT_EQ(b, mbYesNoCancel);
    b.Exclude(mbYes);
    EXPECT_FALSE(b.Contains(mbYes));
}

} // namespace
