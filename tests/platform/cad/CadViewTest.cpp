/*
 * Checks the arithmetic that maps a drawing onto a client area in pixels. MakeView sets the client
 * size and then the extents; a test next picks a scale with Fit, ShowRect or ShowView, and after
 * that zooms, moves or converts points. ScreenToDrawing is the usual probe: reading one pixel
 * before and after a change shows which drawing point stayed under it.
 */
#include "platform/cad/CadView.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarn {
namespace {

TCadView MakeView(int w, int h, TFRect extents)
{
    TCadView v;
    v.SetClientSize(w, h);
    v.SetExtents(extents);
    return v;
}

TEST(CadView, FitCentresTheWholePicture)
{
    // Extents 400 wide and 100 high in 800 x 600 allow scales 2 and 6. The smaller one wins, so
    // the picture is 200 high and starts at (600 - 200) / 2 = 200.
    struct Case {
        TFRect Extents;
        double Scale;
        TF2DRect Picture;
    } cases[] = {
        // Wider than the client: the width fills it.
        {MakeFRect(0, 100, 400, 0), 2, {0, 200, 800, 400}},
        // Taller: the height fills it.
        {MakeFRect(-50, 50, 50, -50), 6, {100, 0, 700, 600}},
    };
    for (const Case& c : cases) {
        TCadView v = MakeView(800, 600, c.Extents);
        v.Fit();
        EXPECT_DOUBLE_EQ(v.Scale(), c.Scale);
        EXPECT_EQ(v.PictureRect2D(), c.Picture);
    }
}

TEST(CadView, ZoomKeepsTheDrawingPointUnderThePosition)
{
    TCadView v = MakeView(800, 600, MakeFRect(0, 100, 400, 0));
    v.Fit();
    TFPoint before = v.ScreenToDrawing(123, 456);
    ASSERT_TRUE(v.AlterScale(1.5, false, 123, 456));
    EXPECT_DOUBLE_EQ(v.Scale(), 3);
    TFPoint after = v.ScreenToDrawing(123, 456);
    EXPECT_NEAR(after.X, before.X, 1e-9);
    EXPECT_NEAR(after.Y, before.Y, 1e-9);
    // With the flag set the number is the scale itself, so 3 becomes 0.5; as a factor it would
    // give 1.5.
    ASSERT_TRUE(v.AlterScale(0.5, true, 0, 0));
    EXPECT_DOUBLE_EQ(v.Scale(), 0.5);
}

TEST(CadView, ZoomsBeyondThePictureBoundsAreRefused)
{
    TCadView v = MakeView(800, 600, MakeFRect(0, 100, 400, 0));
    v.Fit();
    TF2DRect before = v.PictureRect2D();
    struct Case {
        double Factor;
        bool Absolute;
    } cases[] = {{0, false}, {-1, false}, {0.001, true}, {1e7, true}, {NAN, false}};
    // A refused zoom must leave the picture untouched, and NAN has to be refused although it
    // compares false with every bound.
    for (const Case& c : cases) {
        EXPECT_FALSE(v.AlterScale(c.Factor, c.Absolute, 400, 300)) << c.Factor;
        EXPECT_EQ(v.PictureRect2D(), before);
    }
}

TEST(CadView, MappingRoundTripsAndYGrowsUpwards)
{
    TCadView v = MakeView(800, 600, MakeFRect(-10, 30, 70, -10));
    v.Fit();
    double x, y;
    v.DrawingToScreen({-10, 30, 0}, x, y);
    EXPECT_DOUBLE_EQ(x, v.PictureRect2D().Left);
    EXPECT_DOUBLE_EQ(y, v.PictureRect2D().Top);
    TFPoint low = v.ScreenToDrawing(400, 500);
    TFPoint high = v.ScreenToDrawing(400, 100);
    EXPECT_GT(high.Y, low.Y);
    TFPoint p{12.5, -3.25, 0};
    v.DrawingToScreen(p, x, y);
    TFPoint back = v.ScreenToDrawing(x, y);
    EXPECT_NEAR(back.X, p.X, 1e-12);
    EXPECT_NEAR(back.Y, p.Y, 1e-12);
}

TEST(CadView, ShowRectAndShowViewCentreTheirPart)
{
    TCadView v = MakeView(800, 600, MakeFRect(0, 100, 400, 0));
    ASSERT_TRUE(v.ShowRect(MakeFRect(100, 60, 140, 40)));
    EXPECT_DOUBLE_EQ(v.Scale(), 20); // 40 wide in 800, 20 high in 600: the width limits
    TFPoint c = v.ScreenToDrawing(400, 300);
    EXPECT_NEAR(c.X, 120, 1e-9);
    EXPECT_NEAR(c.Y, 50, 1e-9);
    // The second argument is the height to show: 600 pixels / 50 units = 12.
    ASSERT_TRUE(v.ShowView({300, 25, 0}, 50));
    EXPECT_DOUBLE_EQ(v.Scale(), 12);
    c = v.ScreenToDrawing(400, 300);
    EXPECT_NEAR(c.X, 300, 1e-9);
    EXPECT_NEAR(c.Y, 25, 1e-9);
    EXPECT_FALSE(v.ShowRect(MakeFRect(5, 5, 5, 5)));
    EXPECT_FALSE(v.ShowView({0, 0, 0}, 0));
}

TEST(CadView, MovingShiftsThePictureByScreenPixels)
{
    TCadView v = MakeView(800, 600, MakeFRect(0, 100, 400, 0));
    v.Fit();
    TFPoint before = v.ScreenToDrawing(10, 10);
    // The point seen at (10, 10) must now be found at (10 + 20, 10 - 10) = (30, 0).
    v.Move(20, -10);
    TFPoint after = v.ScreenToDrawing(30, 0);
    EXPECT_NEAR(after.X, before.X, 1e-12);
    EXPECT_NEAR(after.Y, before.Y, 1e-12);
}

} // namespace
} // namespace tarn
