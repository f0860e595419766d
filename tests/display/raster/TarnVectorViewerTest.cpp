/*
 * Checks how a view changes its zoom and position: requests and their limits, wheel bursts, the
 * timers behind them, scrolling, and zooming about a point. Timers are fired by hand through
 * Elapse, so no test waits for real time and the state between arming and firing can be inspected.
 * Results are read from the scale, the destination rectangle and the place where a page point
 * lands on the screen, with some slack where whole pixels force rounding. Several tests also count
 * side effects, such as status events or snap data being invalidated.
 */
#include "ViewerFixture.h"

#include "platform/core/MsgDlg.h"
#include "platform/shell/ScriptedAnswers.h"
#include "tests/support/Screenshot.h"

#include <QCursor>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace tarn;
using namespace tarn::test;

namespace {

class ZoomAndPan : public ViewerFixture {
protected:
    // The zoom of the fitted page in percent, from the last pixel of the 400 wide box over the
    // last pixel of the 1000 wide page: 39.94.
    double FitZoom() const { return 399.0 / 999.0 * 100; }
};

TEST_F(ZoomAndPan, ZoomAtTheCurrentZoomDoesNothingAtAll)
{
    int status = 0;
    viewer.OnStatusChange = [&](TObject*) { ++status; };
    const int updates = viewer.panWindowUpdates;
    const TRect dest = viewer.DestRect();
    // The point lies away from the middle, so a viewer that panned on an unchanged zoom would move
    // the destination and be caught.
    viewer.ZoomCenterScreen(50, 300, viewer.Scale());
    EXPECT_EQ(status, 0);
    EXPECT_EQ(viewer.panWindowUpdates, updates);
    EXPECT_EQ(viewer.DestRect(), dest);
}

TEST_F(ZoomAndPan, RequestsAreBoundedByTheZoomLimits)
{
    const double half = viewer.MinZoom();
    const struct {
        double request, result;
    } cases[] = {
        {5, half},   // below MinZoom: raised to half the fit
        {1000, 400}, // above the page's largest zoom
        {150, 150},
    };
    for (const auto& c : cases) {
        // Starts every request from 250 %, so that each one is a real change and never meets the
        // rule that skips the current zoom.
        viewer.ZoomCenter(500, 250, 250);
        viewer.ZoomCenter(500, 250, c.request);
        EXPECT_NEAR(viewer.Scale(), c.result, 0.3) << c.request;
        // Even a request cut down to a limit counts as a chosen zoom, not as the fitted view.
        EXPECT_FALSE(viewer.Geometry().Restored);
    }
}

TEST_F(ZoomAndPan, AZoomWithinAHundredthOfThePresentOneOnlyPans)
{
    viewer.ZoomCenter(500, 250, 200);
    const double scale = viewer.Scale();
    // The difference of 0.005 is under a hundredth, so the scale stays exactly as it was while the
    // page point still moves to the middle of the box.
    viewer.ZoomFinish({100, 100}, scale + 0.005, false, false, true);
    EXPECT_DOUBLE_EQ(viewer.Scale(), scale);
    EXPECT_EQ(Screen(100, 100), (TPoint{200, 200}));
}

TEST_F(ZoomAndPan, ZoomFinishWithMinusOneOrZeroRestoresTheFit)
{
    for (double z : {-1.0, 0.0}) {
        viewer.ZoomCenter(500, 250, 200);
        viewer.ZoomFinish({500, 250}, z, false, false, true);
        EXPECT_NEAR(viewer.Scale(), FitZoom(), 1e-9) << z;
        EXPECT_TRUE(viewer.Geometry().Restored);
    }
    // Already at the smallest zoom, the request changes nothing and only pans.
    viewer.ZoomCenter(500, 250, 60);
    const double atMin = viewer.Scale();
    // Raising the limit to the present zoom creates the special case: -1 no longer restores the
    // fit here.
    viewer.SetMinZoom(atMin);
    viewer.ZoomFinish({100, 100}, -1, false, false, true);
    EXPECT_DOUBLE_EQ(viewer.Scale(), atMin);
    EXPECT_FALSE(viewer.Geometry().Restored);
    EXPECT_EQ(Screen(100, 100), (TPoint{200, 200}));
}

TEST_F(ZoomAndPan, WheelBurstZoomsOnceAboutItsFirstPosition)
{
    viewer.SetDrawingLoaded(true);
    const TPoint first{120, 150};
    // The page point under the first wheel position; the whole burst must zoom about it, whatever
    // positions the later turns report.
    const TTarnRealPoint under = viewer.PointScreenToDrawing(first);
    const double scale = viewer.Scale();
    QCursor::setPos(viewer.mapToGlobal(QPoint(390, 390)));
    const QPoint pointer = QCursor::pos();
    viewer.WheelUp(first);
    viewer.WheelUp({300, 300});
    viewer.WheelUp({10, 10});
    // Opposite turns cancel: three up and one down leave a count of 2, so the zoom becomes 39.94 *
    // 1.2 * 1.2, about 57.5.
    viewer.WheelDown({200, 200});
    EXPECT_EQ(viewer.Scale(), scale);
    EXPECT_TRUE(viewer.WheelTimer().Enabled());
    EXPECT_EQ(viewer.WheelTimer().Interval(), 200);
    EXPECT_EQ(viewer.WheelCount(), 2);
    EXPECT_EQ(viewer.WheelMousePos(), first);
    viewer.WheelTimer().Elapse();
    EXPECT_FALSE(viewer.WheelTimer().Enabled());
    EXPECT_NEAR(viewer.Scale(), scale * 1.2 * 1.2, 0.3);
    const TPoint s = viewer.PointDrawingToScreen(under);
    EXPECT_NEAR(s.X, first.X, 3);
    EXPECT_NEAR(s.Y, first.Y, 3);
    // A wheel zoom leaves the pointer alone, unlike ZoomCenter, which moves it when it is inside
    // the viewer.
    EXPECT_EQ(QCursor::pos(), pointer);
    // (-1, -1) means that no burst is running, so that the next turn records its own position.
    EXPECT_EQ(viewer.WheelMousePos(), (TPoint{-1, -1}));
    EXPECT_EQ(viewer.WheelCount(), 0);
}

TEST_F(ZoomAndPan, WheelBurstWaitsForARunningZoomAndForADrawing)
{
    viewer.WheelDown({200, 200});
    bool elapsedDuringZoom = false;
    viewer.OnStatusChange = [&](TObject*) {
        // The flag lets the timer elapse once only, although a single zoom may raise several
        // status events.
        if (viewer.Zooming() && !elapsedDuringZoom) {
            elapsedDuringZoom = true;
            viewer.WheelTimer().Elapse();
            EXPECT_TRUE(viewer.WheelTimer().Enabled()); // started again
            EXPECT_EQ(viewer.WheelCount(), -1);
        }
    };
    viewer.ZoomCenter(500, 250, 150);
    EXPECT_TRUE(elapsedDuringZoom);
    viewer.OnStatusChange = nullptr;
    viewer.SetDrawingLoaded(false);
    // With no drawing loaded there is nothing to zoom, so the turn stays counted until a later run
    // of the timer can use it.
    viewer.WheelTimer().Elapse();
    EXPECT_EQ(viewer.WheelCount(), -1); // kept for later
    viewer.SetDrawingLoaded(true);
    const double scale = viewer.Scale();
    viewer.WheelTimer().Elapse();
    // The one step down, kept through both refusals, is applied a single time.
    EXPECT_NEAR(viewer.Scale(), scale / 1.2, 0.3);
}

// What the viewer's timers and mouse handling run can fail (the owner's events among it): the
// error is shown once and the viewer goes on; a wheel burst whose zoom failed is used up.
TEST_F(ZoomAndPan, AFailureInATimerOrAMouseHandlerIsShownOnceAndTheViewerGoesOn)
{
    const std::string failure = "The view cannot be updated.";
    // Each case is armed and fired separately, so that only the firing is checked for an escaping
    // exception. Arm sets up a handler or hook that fails with the same text in all three.
    const struct {
        const char* Name;
        std::function<void()> Arm;
        std::function<void()> Fire;
    } cases[] = {
        {"wheel timer",
         [&] {
             viewer.WheelUp({120, 150});
             viewer.OnStatusChange = [&](TObject*) { throw std::runtime_error(failure); };
         },
         [&] { viewer.WheelTimer().Elapse(); }},
        {"pan and zoom timer",
         [&] {
             viewer.SetEnableResizeTimer(true);
             viewer.MovePicture(3, 0, true);
             viewer.settleFailure = failure;
         },
         [&] { viewer.PanZoomTimer().Elapse(); }},
        {"mouse press",
         [&] {
             viewer.OnMouseDown = [&](TMouseButton, TShiftState, int, int, TObject*) {
                 throw std::runtime_error(failure);
             };
         },
         [&] { Press(Qt::LeftButton, {200, 200}); }},
    };
    for (const auto& c : cases) {
        const ScopedScriptedAnswers script;
        // The answer for the message that the failure brings up; without it the dialog would have
        // no scripted reply.
        script->Push(mrOk);
        c.Arm();
        EXPECT_NO_THROW(c.Fire()) << c.Name;
        std::vector<std::string> shown;
        for (const TDialogRequest& request : script->Asked())
            shown.push_back(request.Text);
        // Comparing the whole list checks the text and also that it was shown just once.
        EXPECT_EQ(std::vector<std::string>{failure}, shown) << c.Name;
        // Clears the failing handlers before the release below, which runs through the viewer's
        // mouse handling again and must not fail a second time.
        viewer.OnStatusChange = nullptr;
        viewer.OnMouseDown = nullptr;
        viewer.settleFailure.clear();
        if (viewer.Panning() || viewer.RectZooming())
            Release(Qt::LeftButton, {200, 200});
    }
    // The failed burst is used up: no turns are left and no timer runs that would bring the same
    // error back.
    EXPECT_EQ(viewer.WheelCount(), 0);
    EXPECT_FALSE(viewer.WheelTimer().Enabled());
    EXPECT_FALSE(viewer.PanZoomTimer().Enabled());
    SaveScreenshot(viewer, "ViewerAfterFailedHandlers");
    // The viewer goes on: a new burst zooms as usual.
    const double scale = viewer.Scale();
    viewer.WheelUp({120, 150});
    viewer.WheelTimer().Elapse();
    EXPECT_NEAR(viewer.Scale(), scale * 1.2, 0.3);
}

TEST_F(ZoomAndPan, WheelOverAScrollBarMovesOnlyTheBar)
{
    viewer.SetViewScrollBars(true);
    viewer.ZoomCenter(500, 250, 200);
    TTarnScrollBar* bar = viewer.ScrollBarH();
    const QPoint onBar = bar->geometry().center();
    const int position = bar->Position();
    const TRect dest = viewer.DestRect();
    viewer.WheelDown({onBar.x(), onBar.y()});
    // One turn down lowers the position by a small change; the two turns up that follow end one
    // small change above the start.
    EXPECT_EQ(bar->Position(), position - bar->SmallChange());
    viewer.WheelUp({onBar.x(), onBar.y()});
    viewer.WheelUp({onBar.x(), onBar.y()});
    EXPECT_EQ(bar->Position(), position + bar->SmallChange());
    // Only the bar has moved: the picture stays and no zoom burst has begun.
    EXPECT_EQ(viewer.DestRect(), dest);
    EXPECT_FALSE(viewer.WheelTimer().Enabled());
    const QPoint onV = viewer.ScrollBarV()->geometry().center();
    const int vPosition = viewer.ScrollBarV()->Position();
    viewer.WheelUp({onV.x(), onV.y()});
    EXPECT_EQ(viewer.ScrollBarV()->Position(), vPosition + viewer.ScrollBarV()->SmallChange());
}

TEST_F(ZoomAndPan, PanZoomTimerRunsAfterPaintsWhenEnabled)
{
    viewer.MovePicture(3, 0, true);
    // The timer is off by default, so a paint alone must not start it.
    EXPECT_FALSE(viewer.PanZoomTimer().Enabled());
    viewer.SetEnableResizeTimer(true);
    viewer.MovePicture(3, 0, true);
    EXPECT_TRUE(viewer.PanZoomTimer().Enabled());
    EXPECT_EQ(viewer.PanZoomTimer().Interval(), 250);
    EXPECT_EQ(viewer.settled, 0);
    viewer.PanZoomTimer().Elapse();
    // Elapsing runs the settle step once and stops the timer, so a still view does not keep
    // triggering it.
    EXPECT_EQ(viewer.settled, 1);
    EXPECT_FALSE(viewer.PanZoomTimer().Enabled());
}

TEST_F(ZoomAndPan, ViewChangesInvalidateTheSnapData)
{
    const std::function<void()> changes[] = {
        [&] { viewer.RestoreToFullSize(); },
        [&] { viewer.StatusChange(); },
        [&] { viewer.ZoomCenter(500, 250, 220); },
        [&] { viewer.MovePicture(4, 4, true); },
    };
    for (const auto& change : changes) {
        const int before = viewer.snapInvalidations;
        change();
        // Only growth is checked, since one change may invalidate the data more than once.
        EXPECT_GT(viewer.snapInvalidations, before);
    }
}

TEST_F(ZoomAndPan, AutoScrollWithBothEdgesOutsideGoesTowardTheLeftEdge)
{
    viewer.SetViewScrollBars(true);
    viewer.ZoomCenter(500, 250, 200);
    const TRect dest = viewer.DestRect();
    const int position = viewer.ScrollBarH()->Position();
    // One step is a twentieth of the box width, measured after the scroll bars were switched on
    // because they take room from the box.
    const int step = viewer.PaintBox()->width() / 20;
    viewer.DoAutoScroll(static_cast<TTarnScrollMode>(ScrollBit(sm_Left) | ScrollBit(sm_Right)));
    EXPECT_EQ(viewer.DestRect().Left, dest.Left + step);
    EXPECT_EQ(viewer.DestRect().Top, dest.Top);
    EXPECT_EQ(viewer.ScrollBarH()->Position(), position); // bars are not updated
    EXPECT_TRUE(viewer.Resized());
}

TEST_F(ZoomAndPan, FitScaleZoom100ProjectRectAndPanTo)
{
    // The smaller ratio counts, with one pixel taken off each side: (399 - 1) / 1000 = 39.8 and
    // (199 - 1) / 500 = 39.6.
    EXPECT_NEAR(viewer.FitScale(), 39.6, 1e-9);
    viewer.Zoom100(1);
    EXPECT_NEAR(viewer.Scale(), 100, 0.2);
    EXPECT_NEAR(viewer.FitScale(), 99.6, 1e-9); // (999 - 1) / 1000 and (499 - 1) / 500
    // The rectangle is 200 x 100, so the box allows min(400 / 200, 400 / 100) = 2, that is 200 %,
    // with its middle (500, 250) centred.
    viewer.ZoomProjectRect({{400, 200, 0}, {600, 300, 0}});
    EXPECT_NEAR(viewer.Scale(), 200, 0.3);
    const TPoint centre = Screen(500, 250);
    EXPECT_NEAR(centre.X, 200, 2);
    EXPECT_NEAR(centre.Y, 200, 2);
    viewer.PanTo({700, 100});
    EXPECT_EQ(Screen(700, 100), (TPoint{200, 200}));
    const TRect dest = viewer.DestRect();
    viewer.ZoomProjectRect({{300, 300, 0}, {300, 300, 0}}); // no area: nothing to fill the view
    EXPECT_EQ(viewer.DestRect(), dest);
}

TEST_F(ZoomAndPan, ZoomAtScreenZoomsAboutTheViewThenMovesByTheOffset)
{
    // (199, 199) is the centre of the fitted page on the screen. The offsets are measured from the
    // middle of the box: 250 - 200 = 50 and 220 - 200 = 20.
    const TTarnRealPoint middle = viewer.PointScreenToDrawing({199, 199});
    viewer.ZoomAtScreen(250, 220, 120);
    EXPECT_NEAR(viewer.Scale(), 120, 0.3);
    // The point at the destination's centre stays where the zoom put it, shifted by (50, 20).
    const TPoint s = viewer.PointDrawingToScreen(middle);
    EXPECT_NEAR(s.X, 199 + 50, 3);
    EXPECT_NEAR(s.Y, 199 + 20, 3);
    viewer.ZoomAt(10, 10, -1, true);
    EXPECT_TRUE(viewer.Geometry().Restored);
}

// A view is stored as its zoom and the picture's centre on the screen; shown again it must come
// back to that centre exactly, whatever rounding the zoom did and also when the zoom asked for
// is the one already shown (within a hundredth, as a stored four-digit zoom is).
TEST_F(ZoomAndPan, ZoomAtScreenPutsThePicturesCentreOnTheOriginExactly)
{
    const double fit = viewer.Scale();
    const struct {
        int x, y;
        // The views follow one another without a reset. The fourth asks for the fit right after a
        // zoom only 0.004 away, so it takes the way that pans without zooming; the last puts the
        // centre outside the box.
        double zoom;
    } views[] = {{250, 220, 120}, {37, 311, 120}, {201, 199, fit + 0.004}, {150, 151, fit},
                 {-80, 460, 333}};
    for (const auto& v : views) {
        SCOPED_TRACE(std::to_string(v.x) + "," + std::to_string(v.y) + " at " +
                     std::to_string(v.zoom));
        viewer.ZoomAtScreen(v.x, v.y, v.zoom);
        EXPECT_EQ(viewer.ZoomOrigin(), (TPoint{v.x, v.y}));
    }
}

TEST_F(ZoomAndPan, ZoomMovesThePointerWhenItIsInsideTheViewer)
{
    QCursor::setPos(viewer.mapToGlobal(QPoint(300, 100)));
    viewer.ZoomCenter(600, 300, 200);
    const TPoint s = Screen(600, 300);
    // The pointer travels with the page point that was zoomed on, so a further wheel turn or click
    // meets the same place.
    EXPECT_EQ(QCursor::pos(), viewer.PaintBox()->mapToGlobal(QPoint(s.X, s.Y)));
    // Left of the viewer: a pointer outside must not be pulled in.
    QCursor::setPos(viewer.mapToGlobal(QPoint(-50, 100)));
    const QPoint outside = QCursor::pos();
    viewer.ZoomCenter(600, 300, 100);
    EXPECT_EQ(QCursor::pos(), outside);
}

TEST_F(ZoomAndPan, HandDragRefusesToRunInsideItself)
{
    viewer.ZoomCenter(500, 250, 200);
    const TRect dest = viewer.DestRect();
    // Pretends that a pan is already running; a nested call has to return without touching the
    // picture.
    viewer.SetPanInProgress(true);
    viewer.DragPan(250, 250, 200, 200);
    EXPECT_EQ(viewer.DestRect(), dest);
    viewer.SetPanInProgress(false);
    viewer.DragPan(250, 250, 200, 200);
    // The picture moves by the first point minus the second, 250 - 200 = 50.
    EXPECT_EQ(viewer.DestRect().Left, dest.Left + 50);
    EXPECT_FALSE(viewer.PanInProgress());
}

TEST_F(ZoomAndPan, StylerIsForgottenWhenDestroyed)
{
    auto* styler = new QObject;
    viewer.SetFormStyler(styler);
    EXPECT_EQ(viewer.FormStyler(), styler);
    // The viewer does not own the styler and must notice its destruction, or FormStyler would hand
    // out a dangling pointer.
    delete styler;
    EXPECT_EQ(viewer.FormStyler(), nullptr);
}

TEST_F(ZoomAndPan, InvalidatePaintsThePageAgain)
{
    int paints = 0;
    viewer.OnPaint = [&](TObject*) { ++paints; };
    Shown();
    // The first Shown uses up any paint still waiting, so the count afterwards belongs to
    // Invalidate alone.
    paints = 0;
    viewer.Invalidate();
    Shown();
    EXPECT_EQ(paints, 1);
}

} // namespace
