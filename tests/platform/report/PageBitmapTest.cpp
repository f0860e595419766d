/*
 * Checks a page bitmap that is drawn on through a canvas and read as raw rows, and the hook that
 * receives changes of the screen cursor. Drawing and reading alternate on one bitmap, which must
 * keep its pixels across each switch. The cursor hook is state that outlasts a single call, so its
 * test empties it before ending.
 */
#include "platform/report/PageBitmap.h"
#include "platform/canvas/Canvas.h"
#include "platform/report/ScreenCursor.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarn {
namespace {

TEST(PageBitmapTest, RowsAreThreeBytePixelsOnFourByteBoundariesAndShowWhatTheCanvasDrew)
{
    struct Case {
        // Three bytes per pixel rounded up to a multiple of four: 5 pixels need 15 bytes and take
        // 16.
        int width, height, bytesPerLine;
    } cases[] = {{4, 3, 12}, {5, 2, 16}, {1, 1, 4}};
    for (const Case& c : cases) {
        TPageBitmap page(c.width, c.height);
        EXPECT_EQ(c.bytesPerLine, page.BytesPerLine()) << c.width;
        EXPECT_EQ(clWhite, page.Pixel(c.width - 1, c.height - 1)) << "starts white";
    }

    TPageBitmap page(10, 6);
    page.Canvas().Brush = TBrush{RGB(10, 20, 30), bsSolid};
    page.Canvas().FillRect({2, 1, 4, 3});
    const uint8_t* row = page.ScanLine(2);
    // Byte 3 * 3 starts pixel 3, the last column filled, as the rectangle covers columns 2 and 3
    // and rows 1 and 2.
    EXPECT_EQ(30, row[3 * 3]) << "blue first";
    EXPECT_EQ(20, row[3 * 3 + 1]);
    EXPECT_EQ(10, row[3 * 3 + 2]);
    EXPECT_EQ(clWhite, page.Pixel(4, 2)) << "right edge excluded";
    // The canvas opens again on the same pixels after the rows were read.
    page.Canvas().Brush = TBrush{clBlack, bsSolid};
    page.Canvas().FillRect({0, 0, 1, 1});
    EXPECT_EQ(clBlack, page.Pixel(0, 0));
    EXPECT_EQ(RGB(10, 20, 30), page.Pixel(2, 1));

    const TPageBitmap copy = page.Clone();
    // Alters the blue byte of pixel (0, 0) after cloning, which would show in the copy if the two
    // shared memory.
    page.ScanLine(0)[0] = 0x55;
    EXPECT_EQ(clBlack, copy.Pixel(0, 0)) << "a clone has pixels of its own";

    // A width of 0 is accepted and gives an empty bitmap.
    EXPECT_EQ(0, TPageBitmap(0, 5).Width());

    // Fonts sized in points follow the page's resolution.
    TPageBitmap print(10, 10);
    EXPECT_EQ(96, print.PixelsPerInch());
    print.SetPixelsPerInch(300);
    EXPECT_EQ(300, print.PixelsPerInch());
    const TSurfaceFont font{"Arial", 12, TSurfaceFont::Regular, TFontUnit::Point};
    // 12 points are 16 pixels at 96 per inch and 50 at 300, a ratio of 3.125.
    EXPECT_NEAR(300.0 / 96,
                print.Canvas().MeasureString("Hp", font, {}).Height /
                    TPageBitmap(10, 10).Canvas().MeasureString("Hp", font, {}).Height,
                0.1);
}

TEST(ScreenCursorTest, StepsGoThroughTheInstalledHookOnly)
{
    SetScreenCursor(TScreenCursor::HourGlass); // no hook: nothing happens
    std::vector<TScreenCursor> seen;
    SetScreenCursorHook([&](TScreenCursor c) { seen.push_back(c); });
    SetScreenCursor(TScreenCursor::Default);
    SetScreenCursor(TScreenCursor::HourGlass);
    // The hook refers to the local list, so it has to go before the list does. The step after it
    // must not be recorded.
    SetScreenCursorHook({});
    SetScreenCursor(TScreenCursor::Default);
    EXPECT_EQ((std::vector<TScreenCursor>{TScreenCursor::Default, TScreenCursor::HourGlass}), seen);
}

} // namespace
} // namespace tarn
