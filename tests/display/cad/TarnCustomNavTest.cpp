/*
 * Tests the navigator widget on its own: fitting, zooming by call and by wheel, opening a saved
 * view, tool cursors, rotation, scroll events and painting. Each fixture test gets a 400 by 300
 * widget with the framed drawing set but not fitted, so many bodies begin with FitToSize and
 * change the view from that known state. Here Scale is in pixels a drawing unit, while MinZoom is
 * a percentage. The painting tests grab the widget into an image and look at its pixels, and some
 * share one drawing between two navigators.
 */
#include "display/cad/TarnCustomNav.h"
#include "tests/display/cad/CadTestDrawings.h"

#include <QImage>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace tarn {
namespace {

using test::FrameDrawing;
using test::LoadDrawing;
using test::TTempFolder;

class TarnCustomNavTest : public testing::Test {
protected:
    void SetUp() override
    {
        nav.resize(400, 300);
        nav.SetGraphic(LoadDrawing(dir, FrameDrawing()));
    }
    // Sends one wheel event at the middle of the widget. A delta of 120 is one notch, and
    // sendEvent handles it before returning, so the new scale can be read at once.
    void Wheel(int delta, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWheelEvent e(QPointF(200, 150), nav.mapToGlobal(QPointF(200, 150)), QPoint(),
                      QPoint(0, delta), Qt::NoButton, mods, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&nav, &e);
    }

    TTempFolder dir;
    TTarnCustomNav nav;
};

TEST_F(TarnCustomNavTest, FittingSetsTheInitialRectangles)
{
    nav.FitToSize();
    EXPECT_TRUE(nav.UsingFit);
    const TFRect& init = nav.InitPictureRect();
    EXPECT_LE(init.TopLeft.X, init.BottomRight.X);
    EXPECT_GE(init.TopLeft.Y, init.BottomRight.Y);
    // The drawing (1020 x 520 with margins) fits the width: 400 / 1020 pixels a unit.
    EXPECT_DOUBLE_EQ(nav.Scale(), 400.0 / 1020.0);
    EXPECT_DOUBLE_EQ(nav.InitScale(), nav.Scale());
    const TFRect& exp = nav.InitPictureRectExp();
    // The expanded rectangle has twice the width and height of the initial one about the same
    // centre; equal sums of the left and right edges show the centre in X.
    EXPECT_DOUBLE_EQ(exp.BottomRight.X - exp.TopLeft.X, 2 * (init.BottomRight.X - init.TopLeft.X));
    EXPECT_DOUBLE_EQ(exp.TopLeft.Y - exp.BottomRight.Y, 2 * (init.TopLeft.Y - init.BottomRight.Y));
    EXPECT_DOUBLE_EQ(exp.TopLeft.X + exp.BottomRight.X, init.TopLeft.X + init.BottomRight.X);
    // Before the owner's scroll range step the vertical direction reads -1.
    EXPECT_EQ(nav.ptInversion, (TPoint{1, -1}));
}

TEST_F(TarnCustomNavTest, ZoomingOutWidensTheBoundAndZoomingInKeepsIt)
{
    nav.FitToSize();
    TFRect fitted = nav.InitPictureRect();
    int ranges = 0;
    nav.OnSetScrollsRange = [&](TObject*) { ++ranges; };
    // Half the scale shows twice as much of the drawing, so the bound doubles. The later factor of
    // 4 gives twice the fitted scale, which lies inside the bound and leaves it alone.
    ASSERT_TRUE(nav.AlterScale(0.5, false, {200, 150}));
    TFRect wider = nav.InitPictureRect();
    EXPECT_NEAR(wider.BottomRight.X - wider.TopLeft.X,
                2 * (fitted.BottomRight.X - fitted.TopLeft.X), 1e-6);
    EXPECT_GE(ranges, 1);
    ASSERT_TRUE(nav.AlterScale(4, false, {200, 150}));
    EXPECT_EQ(nav.InitPictureRect(), wider);
}

TEST_F(TarnCustomNavTest, TheWheelFitsInsteadOfZoomingBelowTheMinimum)
{
    // A step down projects to 0.8 of the scale for the comparison with the minimum but really
    // zooms by 1 / 1.2 = 0.8333. With the minimum at 0.9 the projection falls below it and the
    // drawing is fitted; at exactly 0.8 it is neither fitted nor zoomed.
    struct Case {
        const char* Name;
        double MinZoomFactor; // of the zoom before the wheel step
        int Delta;
        Qt::KeyboardModifiers Mods;
        bool Fitted;   // the drawing was fitted again
        double Factor; // else the scale changed by this
    } cases[] = {
        {"no minimum", 0, -120, Qt::NoModifier, false, 0.8333333},
        {"projection below the minimum", 0.9, -120, Qt::NoModifier, true, 1},
        {"projection exactly the minimum", 0.8, -120, Qt::NoModifier, false, 1},
        {"Ctrl steps stay above it", 0.95, -120, Qt::ControlModifier, false, 0.99},
        {"Shift projects ten times as far", 0.5, -120, Qt::ShiftModifier, true, 1},
        {"up is never limited", 0.9, 120, Qt::NoModifier, false, 1.2},
    };
    for (const Case& c : cases) {
        nav.FitToSize();
        double fitted = nav.Scale();
        // Starting from twice the fitted scale keeps the outcomes apart: a fit halves the scale,
        // which none of the listed factors does.
        ASSERT_TRUE(nav.AlterScale(2, false, {100, 100}));
        double before = nav.Scale();
        nav.MinZoom = before * 100 * c.MinZoomFactor;
        // Cleared by hand, so that finding it set afterwards must come from the wheel step.
        nav.UsingFit = false;
        Wheel(c.Delta, c.Mods);
        if (c.Fitted) {
            EXPECT_TRUE(nav.UsingFit) << c.Name;
            EXPECT_DOUBLE_EQ(nav.Scale(), fitted) << c.Name;
        } else {
            EXPECT_NEAR(nav.Scale(), before * c.Factor, before * 1e-6) << c.Name;
        }
    }
}

TEST_F(TarnCustomNavTest, SeveralNotchesAtOnceProjectAZoomOutAsAZoomOut)
{
    nav.FitToSize();
    double fitted = nav.Scale();
    // Two notches down from twice the fitted zoom project to 2 x 0.64 = 1.28 of it: with the
    // minimum at 1.5 the drawing is fitted instead of zoomed.
    ASSERT_TRUE(nav.AlterScale(2, false, {100, 100}));
    nav.MinZoom = 1.5 * fitted * 100;
    nav.UsingFit = false;
    Wheel(-240);
    EXPECT_TRUE(nav.UsingFit);
    EXPECT_DOUBLE_EQ(nav.Scale(), fitted);
    // Without a minimum the two notches zoom out twice.
    ASSERT_TRUE(nav.AlterScale(2, false, {100, 100}));
    nav.MinZoom = 0;
    Wheel(-240);
    EXPECT_NEAR(nav.Scale(), 2 * fitted * 0.8333333 * 0.8333333, 1e-6);
}

TEST_F(TarnCustomNavTest, FractionalWheelDeltasGatherIntoOneStep)
{
    nav.FitToSize();
    double before = nav.Scale();
    // Wheels may report parts of a notch: 40 + 40 changes nothing yet, and the third 40 completes
    // 120 and zooms one step.
    Wheel(40);
    Wheel(40);
    EXPECT_DOUBLE_EQ(nav.Scale(), before);
    Wheel(40);
    EXPECT_NEAR(nav.Scale(), before * 1.2, before * 1e-6);
    double zoomed = nav.Scale();
    nav.AllowWheelZoom = false;
    Wheel(120);
    EXPECT_EQ(nav.Scale(), zoomed);
}

TEST(TarnCustomNavViewport, OpeningTheSavedViewShowsItWhole)
{
    TTempFolder dir;
    struct Case {
        const char* Name;
        double Height;
        // Width divided by height. A height of 100 with an aspect of 1 gives a width of 100, which
        // takes 300 of the 400 pixels at scale 3, so the height alone decides.
        double Aspect;
        bool Opened;
        double Scale; // pixels a drawing unit afterwards
    } cases[] = {
        // 100 high fills 300 pixels; 200 wide is 600 pixels, too wide: narrowed to 400.
        {"wide view", 100, 2, true, 2},
        {"tall view", 100, 1, true, 3},
        {"no saved view", 0, 0, false, 400.0 / 1020.0},
    };
    for (const Case& c : cases) {
        TTarnCustomNav nav;
        nav.resize(400, 300);
        nav.SetGraphic(LoadDrawing(dir, FrameDrawing(300, 200, c.Height, c.Aspect)));
        EXPECT_EQ(nav.OpenVPort(), c.Opened) << c.Name;
        EXPECT_EQ(nav.VportOpened, c.Opened) << c.Name;
        // Without a saved view the whole drawing is fitted, and the view says so.
        EXPECT_EQ(nav.UsingFit, !c.Opened) << c.Name;
        EXPECT_NEAR(nav.Scale(), c.Scale, 1e-9) << c.Name;
        if (c.Opened) {
            TTarnRealPoint centre = nav.PointAt(200, 150);
            EXPECT_NEAR(centre.X, 300, 0.5) << c.Name;
            EXPECT_NEAR(centre.Y, 200, 0.5) << c.Name;
        }
        EXPECT_DOUBLE_EQ(nav.InitScale(), nav.Scale());
    }
}

TEST_F(TarnCustomNavTest, ToolsChooseTheCursorForTheKeysHeld)
{
    // Four different tools, one for each state of Shift and Ctrl, so a wrong choice shows as a
    // wrong cursor. Alt takes no part: with it held the plain tool is used.
    nav.Tool = 0;
    nav.ToolShift = 1;
    nav.ToolControl = 3;
    nav.ToolControlShift = 2;
    nav.SetTakeoffCursor(crTarnTakeoff1);
    std::vector<bool> reports;
    nav.OnUpdateCursor = [&](bool isTakeoff, TObject*) { reports.push_back(isTakeoff); };
    struct Case {
        TShiftState Keys;
        TCursor Cursor;
        bool Rect;
    } cases[] = {{0, crTarnTakeoff1, false},
                 {ssShift, crTarnZoomIn, false},
                 {ssCtrl, crTarnHand, false},
                 {ssCtrl | ssShift, crTarnZoomSelection, true},
                 {ssAlt, crTarnTakeoff1, false}};
    for (const Case& c : cases) {
        nav.UpdateCursor(c.Keys);
        EXPECT_EQ(nav.CursorId(), c.Cursor);
        EXPECT_EQ(nav.MouseRect(), c.Rect);
    }
    EXPECT_EQ(reports, (std::vector<bool>{true, false, false, false, true}));
    // A tool of no known kind keeps the cursor shown.
    nav.Tool = 99;
    // Ctrl first brings up the hand; going back to the unknown plain tool then has to leave it
    // standing.
    nav.UpdateCursor(ssCtrl);
    nav.UpdateCursor(0);
    EXPECT_EQ(nav.CursorId(), crTarnHand);
}

TEST_F(TarnCustomNavTest, RotationAddsUpAndTurnsTheImage)
{
    nav.DoRotation(9000);
    nav.DoRotation(9000);
    EXPECT_EQ(nav.Rotation(), 18000);
    TFRect e = nav.Extents();
    EXPECT_NEAR(e.TopLeft.X, -1010, 1e-9); // the frame turned half round
    EXPECT_NEAR(e.TopLeft.Y, 10, 1e-9);
    // Half a turn negates both coordinates, and the corners are then put in order again: X of -1
    // and -4 gives left -4, Y of -8 and -2 gives top -2.
    EXPECT_EQ(nav.TransformRectangle({{1, 8, 0}, {4, 2, 0}}), (TFRect{{-4, -2, 0}, {-1, -8, 0}}));
    nav.SetRotation(9000); // only stored
    EXPECT_NEAR(nav.Extents().TopLeft.X, -1010, 1e-9);
    // Zero is not just stored: it brings back the unturned extents, margin included.
    nav.SetRotation(0);
    EXPECT_NEAR(nav.Extents().TopLeft.X, -10, 1e-9);
}

TEST_F(TarnCustomNavTest, ScrollEventsFollowViewChangesButNotMoves)
{
    int ranges = 0, positions = 0;
    nav.OnSetScrollsRange = [&](TObject*) { ++ranges; };
    nav.OnSetScrollsPosition = [&](TObject*) { ++positions; };
    nav.FitToSize();
    EXPECT_GE(ranges, 1);
    int r = ranges, p = positions;
    // Moving the picture raises neither event, whereas the zoom below does and also adds one entry
    // to the history.
    nav.MovePictureRect(10, 10);
    EXPECT_EQ(ranges, r);
    EXPECT_EQ(positions, p);
    size_t history = nav.ViewHistory().size();
    nav.AlterScale(2, false, {0, 0});
    EXPECT_GT(positions, p);
    EXPECT_EQ(nav.ViewHistory().size(), history + 1);
    // A step already running is not entered again.
    nav.IncludeState(dnsSclollChanging);
    int before = positions;
    nav.AlterScale(2, false, {0, 0});
    EXPECT_EQ(positions, before);
    nav.ExcludeState(dnsSclollChanging);
    nav.IncludeState(99); // not a state
    EXPECT_FALSE(nav.HasState(dnsZooming));
}

TEST_F(TarnCustomNavTest, MovingReusesTheDrawingAndGivesWhatAFreshDrawingGives)
{
    nav.FitToSize();
    nav.AlterScale(3, false, {200, 150});
    (void)nav.grab(); // the drawing at this view
    nav.MovePictureRect(37, -21);
    QImage moved = nav.grab().toImage();
    // This window shares the graphic but has painted nothing before, so it has no earlier drawing
    // to reuse. Given the same view it must agree pixel by pixel with the moved one.
    TTarnCustomNav fresh;
    fresh.resize(400, 300);
    fresh.SetGraphic(nav.Graphic());
    fresh.SetPictureRect2D(nav.PictureRect2D());
    QImage drawn = fresh.grab().toImage();
    EXPECT_EQ(moved, drawn);
    int red = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            red += (drawn.pixel(x, y) & 0xFFFFFF) == 0xFF0000;
    // Two blank images would be equal as well; this count rules that out.
    EXPECT_GT(red, 300);
}

TEST_F(TarnCustomNavTest, ChangesOfTheSharedImageShowInEveryWindow)
{
    TTarnCustomNav other;
    other.resize(400, 300);
    other.SetGraphic(nav.Graphic());
    nav.FitToSize();
    other.FitToSize();
    auto reds = [](QWidget& w) {
        QImage img = w.grab().toImage();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += (img.pixel(x, y) & 0xFFFFFF) == 0xFF0000;
        return n;
    };
    ASSERT_GT(reds(other), 100);
    // One window hides the layer and lays the image out again; the other follows.
    TsgCADImage* image = nav.CADImage();
    image->Converter().FindLayer("Frame")->Visible = false;
    image->SetCurrentLayout(image->CurrentLayout());
    EXPECT_EQ(reds(other), 0);
    image->DrawMode = dmBlack;
    image->Converter().FindLayer("Frame")->Visible = true;
    // Tells both windows after the direct writes above. The layer is visible again but drawn in
    // black, so the red count stays 0.
    image->Changed();
    EXPECT_EQ(reds(other), 0);
    EXPECT_EQ(reds(nav), 0);
}

TEST_F(TarnCustomNavTest, ScreenPointsMapThroughTheImage)
{
    nav.FitToSize();
    TPoint p = nav.IntGetPoint({500, 250, 0});
    TTarnRealPoint back = nav.PointScreenToDrawing(p);
    EXPECT_NEAR(back.X, 500, 2);
    EXPECT_NEAR(back.Y, 250, 2);
    EXPECT_EQ(nav.TarnGetPoint({500, 250, 0}), p);
    // The expanded initial rectangle's corners, as they map.
    TRect r = nav.GetTarnPictureRect();
    EXPECT_LT(r.Left, 0);
    EXPECT_LT(r.Top, 0);
    EXPECT_GT(r.Right, 400);
    EXPECT_GT(r.Bottom, 300);
}

} // namespace
} // namespace tarn
