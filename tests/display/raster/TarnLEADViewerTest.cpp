/*
 * Checks a viewer that shows a 1000 x 500 page in a 400 x 400 box, from plain property answers
 * through fitting, painting, mouse tools, scroll bars, rotation and reloading. The tests drive it
 * with simulated mouse input, scroll calls or direct calls, then compare the destination
 * rectangle, the scale or the canvas pixels with values worked out beforehand. Page points are
 * often mapped to the screen first, so that a click or a pixel check follows the current zoom.
 * googletest builds a new fixture object for each test, so a changed page, tool set or zoom does
 * not carry over to the next one.
 */
#include "ViewerFixture.h"

#include "Components/oem/FormatSettings.h"
#include "platform/raster/RasterCodes.h"

#include "tests/support/Screenshot.h"
#include "widgets/BusyForm.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QTimer>
#include <stdexcept>
#include <vector>

using namespace tarn;
using namespace tarn::test;

namespace {

// The empty body adds no state and only gives the suite its name; the viewer and image that the
// tests use unqualified are inherited.
class RasterViewer : public ViewerFixture {};

TEST_F(RasterViewer, AnswersForTheRasterKind)
{
    EXPECT_EQ(viewer.PaletteSize(), 8);
    EXPECT_EQ(viewer.ViewBufferID(), 1000);
    EXPECT_TRUE(viewer.SupportsTrace());
    EXPECT_TRUE(viewer.Allow_Rotation());
    EXPECT_TRUE(viewer.Allow_Deskew());
    EXPECT_TRUE(viewer.Allow_Save());
    EXPECT_TRUE(viewer.Enable_ScrollBars());
    EXPECT_TRUE(viewer.SupportsZoomRectangle());
    EXPECT_FALSE(viewer.DrawingLoadError());
    // Both switches are fixed on for this kind of viewer: after being set to false they still read
    // true, and the image's own flag, cleared here by hand, ends up true again.
    image.AntiAliasing = false;
    viewer.SetAnti_Aliasing(false);
    viewer.SetDithering(false);
    EXPECT_TRUE(viewer.Anti_Aliasing());
    EXPECT_TRUE(viewer.Dithering());
    EXPECT_TRUE(image.AntiAliasing);
    EXPECT_EQ(viewer.DpiX(), 200);
    viewer.SetDpiY(150);
    EXPECT_EQ(viewer.DpiY(), 150);
    EXPECT_EQ(viewer.SizeX(), 1000);
    EXPECT_EQ(viewer.SizeY(), 500);
    EXPECT_EQ(viewer.BitsPerPixel(), 8);
    // The rectangles hold the last pixel, not the size: a width of 1000 gives a right edge of 999.
    // The extents below hold the full 1000 x 500.
    EXPECT_EQ(viewer.DrawingRectangle(), (TFRect{{0, 0, 0}, {999, 499, 0}}));
    EXPECT_EQ(viewer.DrawingRect(), (TRect{0, 0, 999, 499}));
    EXPECT_EQ(viewer.DrawingExtents(), (TTarnRealPoint{1000, 500}));
    EXPECT_EQ(viewer.ViewerSize(), (TPoint{400, 400}));
    // These two answer for the viewer's box, not for the page: the page is 500 high, yet
    // ImageHeight gives 400.
    EXPECT_EQ(viewer.LogicalWidth(), 400);
    EXPECT_EQ(viewer.ImageHeight(), 400);
    // The arguments are path, page and page count, so 2 comes back as PageNo and 5 as Pages;
    // FileName drops the directory.
    image.UpdateFileInfo("/plans/a.tif", 2, 5);
    EXPECT_EQ(viewer.FileName(), "a.tif");
    EXPECT_EQ(viewer.FullFileName(), "/plans/a.tif");
    EXPECT_EQ(viewer.Pages(), 5);
    EXPECT_EQ(viewer.PageNo(), 2);
    // The page number and the full name are written through to the image, so the image is what
    // gets checked.
    viewer.SetPageNo(3);
    EXPECT_EQ(image.Page(), 3);
    viewer.SetFullFileName("/plans/b.tif");
    EXPECT_EQ(image.FullFileName(), "/plans/b.tif");
}

TEST_F(RasterViewer, RefusedOperationsRaiseTheirTexts)
{
    // Each row pairs a call with the exact text it must raise. Texts are compared character for
    // character, so rewording a message in the viewer means changing it here too.
    const struct {
        const char* text;
        std::function<void()> call;
    } cases[] = {
        {"Should not do this", [&] { viewer.SetFileName("x.tif"); }},
        {"Should not do this", [&] { viewer.SetPages(3); }},
        {"Function not yet imlimented", [&] { viewer.SetScale(50); }},
        {"Function not yet imlimented",
         [&] {
             std::string e;
             viewer.Error(e);
         }},
        {"Function not yet imlimented", [&] { viewer.LoadFromBitmap(); }},
        {"Function not yet imlimented", [&] { viewer.SaveToBMP("x.bmp"); }},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            // Reached only when the call returns normally, so a refusal that turns silent fails
            // the test. An exception of another type is not caught below and fails it as well.
            ADD_FAILURE() << "no exception for " << c.text;
        } catch (const eLEADViewerException& e) {
            EXPECT_EQ(e.Message(), c.text);
        }
    }
}

TEST_F(RasterViewer, WithoutAnImageEverythingAnswersEmpty)
{
    // This viewer is never given an image. Queries must fall back to zero or empty values, and the
    // fit, paint and rotate calls must return without raising.
    TestVectorViewer bare;
    bare.resize(200, 200);
    EXPECT_EQ(bare.DpiX(), 0);
    EXPECT_EQ(bare.Pages(), 0);
    EXPECT_EQ(bare.PageNo(), 0);
    EXPECT_EQ(bare.FileName(), "");
    EXPECT_EQ(bare.FitScale(), 100);
    bare.RestoreToFullSize();
    bare.PaintView();
    // The scale stays 0 without a page, so the mapping on the next line has nothing to divide by
    // and must answer the origin.
    EXPECT_EQ(bare.Scale(), 0);
    EXPECT_EQ(bare.PointScreenToDrawing({50, 50}), (TTarnRealPoint{0, 0}));
    // With no image at all a rotation is quietly ignored; an image whose bitmap was freed raises
    // an error instead, as FailedRotationIsReportedAndChangesNothing expects.
    bare.doRotate(9000, clWhite);
    EXPECT_EQ(bare.Rotation(), 0);
}

TEST_F(RasterViewer, FitsThePageAsInTheWorkedExample)
{
    // The fit maps last pixel to last pixel: 399 / 999 is 39.94 %, which is smaller than 399 / 499
    // and so wins. The smallest zoom allowed is half of that, 19.97 %.
    EXPECT_NEAR(viewer.Scale(), 39.94, 0.005);
    EXPECT_NEAR(viewer.MinZoom(), 19.97, 0.005);
    // The height becomes 499 * 0.3994 = 199, and the 200 pixels left over are split evenly, so the
    // page starts at 100 and ends at 299.
    EXPECT_EQ(viewer.DestRect(), (TRect{0, 100, 399, 299}));
    EXPECT_EQ(Screen(500, 250), (TPoint{200, 200}));
    // The way back is not exact, because screen points are whole pixels: 200 / 0.3994 = 500.75 and
    // (200 - 100) / 0.3994 = 250.38, although the point came from (500, 250).
    const TTarnRealPoint back = viewer.PointScreenToDrawing({200, 200});
    EXPECT_NEAR(back.X, 500.75, 0.005);
    EXPECT_NEAR(back.Y, 250.38, 0.005);
    EXPECT_EQ(viewer.Center(), (TPoint{501, 250}));
    // The whole box in page coordinates, including the bands above and below the page: -100 /
    // 0.3994 gives -250 and 299 / 0.3994 gives 749.
    EXPECT_EQ(viewer.PanRect(), (TRect{0, -250, 999, 749}));
    EXPECT_EQ(viewer.OriginX(), 0);
    // Halving the last page pixel (999, 499) in whole numbers gives (499, 249). ZoomOrigin does
    // the same with the destination: (0 + 399) / 2 and (100 + 299) / 2 are both 199.
    EXPECT_EQ(viewer.PictureRectCenter(), (TPoint{499, 249}));
    EXPECT_EQ(viewer.ZoomOrigin(), (TPoint{199, 199}));
    EXPECT_EQ(viewer.GetPoint({500, 250, 7}), (TPoint{200, 200}));
}

TEST_F(RasterViewer, PaintsThePageThenLetsTheOwnerDrawTheTakeoff)
{
    // The handlers record their order and sample the canvas inside OnDraw, which shows that the
    // page is already there when the owner draws over it.
    std::vector<std::string> order;
    QRgb underBlock = 0, outside = 0;
    viewer.OnPaint = [&](TObject*) { order.push_back("paint"); };
    viewer.OnDraw = [&](TObject* sender) {
        EXPECT_EQ(sender, static_cast<TObject*>(&viewer));
        order.push_back("draw");
        auto* canvas = static_cast<QImage*>(viewer.DrawCanvas());
        const TPoint s = Screen(505, 255);
        underBlock = canvas->pixel(s.X, s.Y);
        // Row 20 lies above the page, whose first row on the screen is 100, so this pixel must
        // show the background colour.
        outside = canvas->pixel(200, 20);
        QPainter p(canvas);
        // A mark left by the owner in the bottom left corner; finding it again in the shown image
        // proves that OnDraw paints into the buffer that is displayed.
        p.fillRect(QRect(0, 390, 10, 10), Qt::red);
    };
    viewer.SetColor(clYellow);
    image.SetColor(clYellow);
    viewer.InvalidateControl();
    const QImage shown = Shown();
    EXPECT_EQ(order, (std::vector<std::string>{"paint", "draw"}));
    EXPECT_EQ(underBlock, qRgb(0, 0, 0));
    EXPECT_EQ(outside, qRgb(255, 255, 0));
    EXPECT_EQ(shown.pixel(5, 395), qRgb(255, 0, 0));
    // A repaint of the screen alone shows the same buffer without painting again.
    order.clear();
    viewer.PaintBox()->repaint();
    EXPECT_TRUE(order.empty());
}

TEST_F(RasterViewer, PanningReusesTheScreenAndMatchesAFullPaint)
{
    // At 170 % the page is larger than the box, so a move both keeps old pixels and uncovers new
    // ones.
    viewer.ZoomCenter(300, 200, 170);
    // The shifts cover both signs, each axis alone and a large step. They add up, since the
    // picture is not put back between rounds.
    for (const TPoint shift : {TPoint{37, -23}, TPoint{-5, 0}, TPoint{0, 61}, TPoint{-150, 80}}) {
        viewer.MovePicture(shift.X, shift.Y, true);
        // Taken before InvalidateControl: copy() keeps the pixels the move produced, and the full
        // paint that follows must give the same image bit for bit.
        const QImage moved = viewer.PaintBox()->Canvas().copy();
        viewer.InvalidateControl();
        const QImage full = Shown();
        ASSERT_EQ(moved, full) << shift.X << "," << shift.Y;
    }
}

TEST_F(RasterViewer, PanningAfterAResizePaintsTheWholeBox)
{
    viewer.ZoomCenter(500, 250, 170);
    Shown();
    viewer.resize(380, 360); // new, empty buffers; the layout is kept
    // The shift is small, so nearly the whole box would be filled by moving old pixels. After the
    // resize there are none to move, and the box has to be painted in full.
    viewer.MovePicture(6, -4, true);
    const QImage moved = viewer.PaintBox()->Canvas().copy();
    viewer.InvalidateControl();
    EXPECT_EQ(moved, Shown());
}

TEST_F(RasterViewer, PanningAfterThePageChangedShowsTheNewPixels)
{
    viewer.ZoomCenter(500, 250, 170);
    Shown();
    // The owner changes the page behind the viewer's back.
    image.BitmapHdl() = GreyBitmap(1000, 500, [](int, int) { return 30; });
    // The new bitmap has the same size as the old one, so the layout gives no hint of the change.
    // After this call the move below may no longer reuse what is on the screen.
    image.UpdateDrawingBitmap();
    viewer.MovePicture(7, 3, true);
    const TPoint s = Screen(505, 255); // was the black block
    EXPECT_EQ(viewer.PaintBox()->Canvas().pixel(s.X, s.Y), qRgb(30, 30, 30));
    // The middle of the box lies far from the strips that a shift of (7, 3) uncovers, so it turns
    // grey only if the whole box was painted again.
    EXPECT_EQ(viewer.PaintBox()->Canvas().pixel(200, 200), qRgb(30, 30, 30));
}

TEST_F(RasterViewer, ClickZoomKeepsTheClickedPointUnderThePointer)
{
    // The four tool slots stand for no key, Shift, Ctrl and Shift with Ctrl, in that order. A left
    // click zooms by 1.2 and a right click by 1 / 1.2 = 0.8333.
    const struct {
        TTool tools[4];
        Qt::MouseButton button;
        Qt::KeyboardModifiers keys;
        double factor;
    } cases[] = {
        {{toolZoom, 0, 0, 0}, Qt::LeftButton, {}, 1.2},
        {{toolZoom, 0, 0, 0}, Qt::RightButton, {}, 0.8333333333333334},
        {{0, 0, toolZoom2, 0}, Qt::LeftButton, Qt::ControlModifier, 1.2},
        {{0, toolZoom, 0, 0}, Qt::LeftButton, Qt::ShiftModifier, 1.2},
        {{0, 0, 0, toolZoom}, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, 1.2},
    };
    for (const auto& c : cases) {
        // Every case starts from the fit, so that zooms do not pile up: 39.94 becomes about 47.9
        // after a left click and 33.3 after a right click.
        viewer.RestoreToFullSize();
        viewer.setAllTools(c.tools[0], c.tools[1], c.tools[2], c.tools[3]);
        const double before = viewer.Scale();
        const TPoint s = Screen(300, 180);
        Click(c.button, s, c.keys);
        EXPECT_EQ(viewer.PaintBox()->CursorId(), crTarnZoomIn);
        EXPECT_NEAR(viewer.Scale(), before * c.factor, 0.6);
        // Scale and position are rounded to whole pixels on the way, so the page point may end up
        // to three pixels from where it was clicked.
        const TPoint after = Screen(300, 180);
        EXPECT_NEAR(after.X, s.X, 3);
        EXPECT_NEAR(after.Y, s.Y, 3);
    }
}

TEST_F(RasterViewer, ToolsChooseTheCursorAndReportTheTakeoffCursor)
{
    std::vector<bool> reports;
    viewer.OnUpdateCursor = [&](bool takeoff, TObject*) { reports.push_back(takeoff); };
    viewer.SetTakeoffCursor(crTarnTakeoff2);
    // No key and the value 7 both leave the mouse to the takeoff, Shift pans and Ctrl draws a zoom
    // rectangle; only the last sets MouseRect.
    viewer.setAllTools(0, toolPan, toolZoomRect, 7);
    const struct {
        Qt::KeyboardModifiers keys;
        TCursor cursor;
        bool mouseRect;
    } cases[] = {
        {{}, crTarnTakeoff2, false},
        {Qt::ShiftModifier, crTarnHand, false},
        {Qt::ControlModifier, crTarnZoomSelection, true},
        {Qt::ShiftModifier | Qt::ControlModifier, crTarnTakeoff2, false},
    };
    // Every move goes to a new pixel, because a move that stays on the same one is not passed on,
    // as the takeoff click test below shows.
    int x = 10;
    for (const auto& c : cases) {
        Move({x++, 10}, {}, c.keys);
        EXPECT_EQ(viewer.PaintBox()->CursorId(), c.cursor);
        EXPECT_EQ(viewer.TakeoffCursor(), c.cursor);
        EXPECT_EQ(viewer.MouseRect(), c.mouseRect);
    }
    EXPECT_EQ(reports, (std::vector<bool>{true, false, false, true}));
    // The same cursor again reports nothing.
    Move({x++, 10});
    Move({x++, 10});
    EXPECT_EQ(reports.size(), 4u);
    // ChangeTakeoffCursor shows the new cursor at once. SetTakeoffCursor, checked next, leaves the
    // shown cursor as it is.
    viewer.ChangeTakeoffCursor(crTarnTakeoff3);
    EXPECT_EQ(viewer.PaintBox()->CursorId(), crTarnTakeoff3);
    viewer.SetTakeoffCursor(crTarnEdit);
    EXPECT_EQ(viewer.PaintBox()->CursorId(), crTarnTakeoff3);
}

TEST_F(RasterViewer, TakeoffClicksReachTheOwnerWithThePaintBoxAsSender)
{
    std::vector<std::string> events;
    viewer.OnMouseDown = [&](TMouseButton b, TShiftState s, int x, int y, TObject* sender) {
        EXPECT_EQ(sender, static_cast<TObject*>(viewer.PaintBox()));
        events.push_back("down " + std::to_string(b) + " " + std::to_string(x) + "," +
                         std::to_string(y) + ((s & ssShift) ? " shift" : ""));
    };
    viewer.OnMouseMove = [&](TShiftState, int x, int y, TObject*) {
        events.push_back("move " + std::to_string(x) + "," + std::to_string(y));
    };
    viewer.OnMouseUp = [&](TMouseButton b, TShiftState, int x, int y, TObject*) {
        events.push_back("up " + std::to_string(b) + " " + std::to_string(x) + "," +
                         std::to_string(y));
    };
    // Only the Ctrl slot holds a tool, so the press with Shift still belongs to the takeoff and
    // reaches the owner.
    viewer.setAllTools(0, 0, toolZoom, 0);
    Press(Qt::LeftButton, {50, 60}, Qt::ShiftModifier);
    Move({55, 66}, Qt::LeftButton);
    // A repeat of the same position; the expected list holds a single move event for the two.
    Move({55, 66}, Qt::LeftButton);
    Release(Qt::LeftButton, {55, 66});
    EXPECT_EQ(events, (std::vector<std::string>{"down 0 50,60 shift", "move 55,66", "up 0 55,66"}));
    events.clear();
    const double before = viewer.Scale();
    // With Ctrl held the zoom tool takes the click, and the owner must see neither the press nor
    // the release.
    Click(Qt::LeftButton, {70, 80}, Qt::ControlModifier);
    EXPECT_TRUE(events.empty());
    EXPECT_GT(viewer.Scale(), before);
}

// The outline as the viewer draws it: dashed black, inverting.
QImage WithOutline(QImage img, QPoint a, QPoint b)
{
    // The parameter is a copy and QImage detaches when painted on, so the caller's image stays
    // usable for the next comparison.
    QPainter p(&img);
    // A black source is all zero bits, so its inverse flips every bit of the target. Drawing the
    // same outline a second time therefore restores the picture, which is how the viewer can erase
    // it without repainting.
    p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    p.setPen(QPen(Qt::black, 0, Qt::DashLine));
    // Start corner and direction matter: the dash pattern runs on along the line, so another order
    // would put the gaps elsewhere and break the exact image comparison.
    const QPoint outline[] = {a, {b.x(), a.y()}, b, {a.x(), b.y()}, a};
    p.drawPolyline(outline, 5);
    return img;
}

TEST_F(RasterViewer, RubberRectangleZoomCentresTheRectangle)
{
    viewer.setAllTools(toolZoomRect, 0, 0, 0);
    const QImage before = Shown();
    // (140, 170) is the middle of the rectangle dragged below, from (100, 150) to (180, 190). The
    // page point there must end in the middle of the box.
    const TTarnRealPoint centre = viewer.PointScreenToDrawing({140, 170});
    Press(Qt::LeftButton, {100, 150});
    Move({120, 160}, Qt::LeftButton);
    EXPECT_EQ(viewer.PaintBox()->Canvas(), WithOutline(before, {100, 150}, {120, 160}));
    EXPECT_NE(viewer.PaintBox()->Canvas(), before);
    Move({180, 190}, Qt::LeftButton);
    // The first outline is gone, the second drawn.
    EXPECT_EQ(viewer.PaintBox()->Canvas(), WithOutline(before, {100, 150}, {180, 190}));
    const double scale = viewer.Scale();
    Release(Qt::LeftButton, {180, 190});
    EXPECT_FALSE(viewer.RectZooming());
    // 80 x 40 pixels fill 400 x 400: five times the zoom.
    EXPECT_NEAR(viewer.Scale(), scale * 5, 0.5);
    const TPoint s = viewer.PointDrawingToScreen(centre);
    EXPECT_NEAR(s.X, 200, 2);
    EXPECT_NEAR(s.Y, 200, 2);
}

TEST_F(RasterViewer, RubberRectangleWithoutAreaKeepsWaiting)
{
    viewer.setAllTools(toolZoomRect, 0, 0, 0);
    const QImage before = Shown();
    const double scale = viewer.Scale();
    // Press and release on one pixel span no area, so there is no zoom to work out and the
    // rectangle stays open with its corner at (100, 100).
    Click(Qt::LeftButton, {100, 100});
    EXPECT_EQ(viewer.Scale(), scale);
    EXPECT_TRUE(viewer.RectZooming());
    EXPECT_EQ(viewer.PaintBox()->Canvas(), before); // no stray outline from the bare click
    Press(Qt::LeftButton, {300, 300});              // ignored while the rectangle is going
    // Moved without a button: the open rectangle still follows the pointer, and measures 40 x 20
    // from the first corner, not from the ignored press at (300, 300).
    Move({140, 120});
    Release(Qt::LeftButton, {140, 120});
    EXPECT_FALSE(viewer.RectZooming());
    EXPECT_NEAR(viewer.Scale(), scale * 10, 0.5); // 40 x 20 fills the box: min(10, 20)
}

TEST_F(RasterViewer, RubberRectangleZoomStopsAtTheLargestZoom)
{
    viewer.setAllTools(toolZoomRect, 0, 0, 0);
    // One pixel by one pixel would ask for 400 times the fit, nearly 16000 %. The zoom must stop
    // near 400 % instead of being refused, hence the lower bound as well.
    Press(Qt::LeftButton, {200, 200});
    Move({201, 201}, Qt::LeftButton);
    Release(Qt::LeftButton, {201, 201});
    EXPECT_LE(viewer.Scale(), 400.5);
    EXPECT_GE(viewer.Scale(), 390);
    // The destination grows with the zoom, so this also keeps its coordinates well inside the
    // range of an int.
    EXPECT_LT(std::abs(viewer.DestRect().Right), 1 << 20);
}

TEST_F(RasterViewer, SwitchingRectangleZoomOffEndsTheDragAndErasesTheOutline)
{
    viewer.setAllTools(toolZoomRect, 0, 0, 0);
    const QImage before = Shown();
    Press(Qt::LeftButton, {100, 150});
    Move({160, 190}, Qt::LeftButton);
    // Switched off while the button is still down: the drag ends without a zoom, and the outline
    // is inverted away so that the canvas equals the earlier image.
    viewer.SetZoomRectangle(false);
    EXPECT_FALSE(viewer.RectZooming());
    EXPECT_EQ(viewer.PaintBox()->Canvas(), before);
}

TEST_F(RasterViewer, HandDragPansAndDrawsTheTakeoffAtTheEnd)
{
    viewer.ZoomCenter(500, 250, 200);
    viewer.setAllTools(toolPan, 0, 0, 0);
    int draws = 0;
    viewer.OnDraw = [&](TObject*) { ++draws; };
    const TRect before = viewer.DestRect();
    Press(Qt::LeftButton, {200, 200});
    EXPECT_TRUE(viewer.Panning());
    Move({230, 215}, Qt::LeftButton);
    EXPECT_EQ(draws, 0); // no takeoff while the picture follows the hand
    Move({240, 220}, Qt::LeftButton);
    Release(Qt::LeftButton, {240, 220});
    // The takeoff is drawn once, on release. The picture has then moved by the whole drag, (240 -
    // 200, 220 - 200), however many moves lay between.
    EXPECT_EQ(draws, 1);
    EXPECT_FALSE(viewer.Panning());
    EXPECT_EQ(viewer.DestRect().Left, before.Left + 40);
    EXPECT_EQ(viewer.DestRect().Top, before.Top + 20);
    EXPECT_TRUE(viewer.Resized());
}

TEST_F(RasterViewer, MiddleButtonPansWithTheCtrlToolAndLeavesTheLeftToolAlone)
{
    viewer.ZoomCenter(500, 250, 200);
    viewer.SetTakeoffCursor(crTarnTakeoff1);
    // Pan sits in the Ctrl slot only. The middle button uses that slot without the key, and the
    // slot for no key still belongs to the takeoff.
    viewer.setAllTools(0, 0, toolPan, 0);
    const TRect before = viewer.DestRect();
    Press(Qt::MiddleButton, {200, 200});
    EXPECT_EQ(viewer.PaintBox()->CursorId(), crTarnHand);
    Move({180, 190}, Qt::MiddleButton);
    Release(Qt::MiddleButton, {180, 190});
    EXPECT_EQ(viewer.DestRect().Left, before.Left - 20);
    EXPECT_EQ(viewer.DestRect().Top, before.Top - 10);
    // Once the button is up the cursor goes back to the one of the unchanged left tool.
    EXPECT_EQ(viewer.PaintBox()->CursorId(), crTarnTakeoff1);
}

TEST_F(RasterViewer, ScrollBarsTrackTheThumbAsPanContDisplaySays)
{
    viewer.SetViewScrollBars(true);
    QCoreApplication::processEvents();
    ASSERT_TRUE(viewer.ScrollBarH()->isVisible());
    viewer.RestoreToFullSize();
    // At the fit the page is no wider than the box, so there is nothing to scroll and the bar is
    // disabled.
    EXPECT_FALSE(viewer.ScrollBarH()->isEnabled());
    viewer.ZoomCenter(500, 250, 200);
    TTarnScrollBar* bar = viewer.ScrollBarH();
    ASSERT_TRUE(bar->isEnabled());
    for (bool continuous : {false, true}) {
        SCOPED_TRACE(continuous);
        viewer.SetPanContDisplay(continuous);
        viewer.UpdateScrollBars();
        const int start = bar->Position();
        const int left = viewer.DestRect().Left;
        // The first track message only marks where the drag begins and moves nothing in either
        // mode.
        bar->DoScroll(scTrack, start + 10);
        EXPECT_EQ(viewer.DestRect().Left, left);
        bar->DoScroll(scTrack, start + 30);
        // With continuous display the picture follows from the first tracked position: 30 - 10 =
        // 20 pixels to the left, since the picture moves against the thumb.
        EXPECT_EQ(viewer.DestRect().Left, continuous ? left - 20 : left);
        bar->DoScroll(scEndScroll, start + 30);
        // Without it the picture jumps once at the end, by the full distance from the start, 30.
        // The continuous mode has already moved and must not add to its 20.
        EXPECT_EQ(viewer.DestRect().Left, continuous ? left - 20 : left - 30);
        EXPECT_FALSE(viewer.Panning());
    }
}

TEST_F(RasterViewer, LineAndPageClicksStopAtThePictureEdge)
{
    viewer.SetViewScrollBars(true);
    viewer.ZoomCenter(500, 250, 200);
    TTarnScrollBar* bar = viewer.ScrollBarH();
    // Left edge at -30: a page-up click moves it right by 30, not by the large change.
    viewer.MovePicture(-viewer.DestRect().Left - 30, 0, true);
    ASSERT_EQ(viewer.DestRect().Left, -30);
    // Makes sure the case is a real one: a full page step would carry the left edge past 0.
    ASSERT_GT(bar->LargeChange(), 30);
    bar->DoScroll(scPageUp, bar->Position() - bar->LargeChange());
    EXPECT_EQ(viewer.DestRect().Left, 0);
    // At its minimum a line-up click does nothing.
    viewer.UpdateScrollBars();
    ASSERT_EQ(bar->Position(), 0);
    bar->DoScroll(scLineUp, 0);
    EXPECT_EQ(viewer.DestRect().Left, 0);
    bar->DoScroll(scLineDown, bar->SmallChange());
    EXPECT_EQ(viewer.DestRect().Left, -bar->SmallChange());
}

TEST_F(RasterViewer, RotationByQuarterTurnsAndByDeskewAngles)
{
    int statusEvents = 0;
    viewer.OnStatusChange = [&](TObject*) { ++statusEvents; };
    // Angles are in hundredths of a degree, so 9000 is a quarter turn. It swaps width and height
    // and fits the page again.
    viewer.doRotate(9000, clRed);
    EXPECT_EQ(viewer.Rotation(), 9000);
    EXPECT_EQ(viewer.SizeX(), 500);
    EXPECT_EQ(viewer.SizeY(), 1000);
    EXPECT_TRUE(viewer.Geometry().Restored);
    EXPECT_GT(statusEvents, 0);
    // A quarter turn counter-clockwise brings the right edge of the page to the top.
    EXPECT_EQ(RasterGetPixelColor(image.BitmapHdl(), 999 - 505, 255), clBlack);
    viewer.doRotate(-18000, clRed);
    EXPECT_EQ(viewer.Rotation(), -9000); // added without wrapping
    viewer.doRotate(150, clRed);         // runs in the busy window
    EXPECT_EQ(viewer.Rotation(), -8850);
    // After a turn by 1.5 degrees the bitmap grows in both directions to hold the slanted corners.
    EXPECT_GT(viewer.SizeX(), 500);
    EXPECT_GT(viewer.SizeY(), 1000);
    // Setting the angle changes only the stored number and turns no pixels.
    viewer.SetRotation(0);
    EXPECT_EQ(viewer.Rotation(), 0);
    EXPECT_GT(viewer.SizeX(), 500); // the bitmap stays rotated until it is reloaded
}

TEST_F(RasterViewer, FailedRotationIsReportedAndChangesNothing)
{
    image.FreeBitmap(); // the page is shown from the drawing bitmap alone
    const TRect dest = viewer.DestRect();
    int statusEvents = 0;
    viewer.OnStatusChange = [&](TObject*) { ++statusEvents; };
    // The quarter turn and the small angle, which runs in the busy window, take different ways;
    // both must report the missing bitmap and leave angle, layout and status alone.
    for (int angle : {9000, 150}) {
        try {
            viewer.doRotate(angle, clWhite);
            ADD_FAILURE() << "no error for " << angle;
        } catch (const eLEADViewerException& e) {
            EXPECT_NE(e.Message().find("No bitmap"), std::string::npos) << e.Message();
        }
        EXPECT_EQ(viewer.Rotation(), 0);
        EXPECT_EQ(viewer.DestRect(), dest);
        EXPECT_EQ(statusEvents, 0);
    }
}

// A rotation that fails in the busy window: the window ends once, with the abort result, and
// the error reaches the caller; nothing ends the window as done on the way out.
TEST_F(RasterViewer, ARotationThatFailsInTheBusyWindowEndsItOnceWithTheAbortResult)
{
    std::vector<int> ends;
    bool seen = false;
    // The first events run once the window is made; the work's first progress then fails.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* busy = qobject_cast<TdlgBusy*>(w)) {
                seen = true;
                SaveTestScreenshot(*busy);
                QObject::connect(busy, &QDialog::finished, [&](int result) { ends.push_back(result); });
                for (QProgressBar* bar : busy->findChildren<QProgressBar*>())
                    QObject::connect(bar, &QProgressBar::valueChanged, [](int value) {
                        // Setting a bar to zero is let through; the first real progress throws.
                        if (value > 0)
                            throw std::runtime_error("rotation failed");
                    });
            }
    });
    EXPECT_THROW(viewer.doRotate(150, clWhite), std::runtime_error);
    EXPECT_TRUE(seen);
    // A single entry shows that the window finished exactly once, and the lines after it that the
    // image was left without a progress handler.
    EXPECT_EQ(ends, std::vector<int>{mrAbort});
    EXPECT_EQ(viewer.Rotation(), 0);
    EXPECT_FALSE(image.EnableProgressEvent);
    EXPECT_FALSE(image.OnProgress);
}

TEST_F(RasterViewer, ReloadRunsUnderTheHourglassAndRefitsOnSuccess)
{
    viewer.ZoomCenter(500, 250, 200);
    TCursor during = crDefault;
    bool answer = true;
    int calls = 0;
    viewer.OnResetDrawing = [&](bool& result, TObject*) {
        ++calls;
        // Read inside the handler, the only moment at which the hourglass is expected to be up.
        during = ScreenCursor();
        result = answer;
    };
    viewer.ReloadDrawing();
    EXPECT_EQ(during, crHourGlass);
    EXPECT_EQ(ScreenCursor(), crDefault);
    EXPECT_NEAR(viewer.Scale(), 39.94, 0.005);
    viewer.ZoomCenter(500, 250, 200);
    // A handler that answers false means nothing was reloaded, so the zoom of 200 % must survive.
    answer = false;
    viewer.ReloadDrawing();
    EXPECT_NEAR(viewer.Scale(), 200, 1);
    // An hourglass already showing means the program is busy: this reload returns without calling
    // the handler, and the count below stays at 2 after three calls.
    SetScreenCursor(crHourGlass);
    viewer.ReloadDrawing();
    SetScreenCursor(crDefault);
    EXPECT_EQ(calls, 2);
    viewer.OnResetDrawing = [](bool&, TObject*) { throw std::runtime_error("reload failed"); };
    EXPECT_THROW(viewer.ReloadDrawing(), std::runtime_error);
    // The cursor must come back even when the handler throws, or the program would seem busy from
    // then on.
    EXPECT_EQ(ScreenCursor(), crDefault);
    viewer.OnResetDrawing = [&](bool& result, TObject*) { result = true; };
    viewer.SetRotation(4500);
    viewer.ResetDrawing();
    EXPECT_EQ(viewer.Rotation(), 0);
}

TEST_F(RasterViewer, DrawingInfoLines)
{
    const ScopedFormatSettings comma({',', '.'});
    // At 300 dpi this page measures 2550 / 300 = 8.50 by 3300 / 300 = 11.00 inches, written with
    // the decimal comma set above.
    image.BitmapHdl() = GreyBitmap(2550, 3300, [](int, int) { return 255; });
    image.UpdateDPI(300, 300);
    EXPECT_EQ(viewer.DrawingInfo(),
              "Rotation: 0,00\nWidth(pixels): 2550\nHeight(pixels): 3300\nWidth(in): 8,50\n"
              "Height(in): 11,00\nBitsPerPixel: 8\nDpi(H): 300\nDpi(V): 300");
    // Without a resolution there is nothing to divide by, so both inch lines are left out. The
    // angle -150 prints as -1,50 degrees.
    image.UpdateDPI(0, 0);
    viewer.SetRotation(-150);
    EXPECT_EQ(viewer.DrawingInfo(), "Rotation: -1,50\nWidth(pixels): 2550\nHeight(pixels): 3300\n"
                                    "BitsPerPixel: 8\nDpi(H): 0\nDpi(V): 0");
}

TEST_F(RasterViewer, ColourUnderTheScreenPoint)
{
    EXPECT_EQ(viewer.GetColor(Screen(505, 255)), clBlack);
    // The trip to the screen and back keeps this pixel: 100 becomes column 40, and 40 / 0.3994 =
    // 100.15 is page column 100 again.
    const int v = PagePixel(100, 100);
    EXPECT_EQ(viewer.GetColor(Screen(100, 100)), RGB(v, v, v));
    EXPECT_EQ(viewer.GetColor({200, 10}), clWhite); // above the page
    image.FreeBitmap();
    EXPECT_EQ(viewer.GetColor(Screen(505, 255)), clWhite);
}

TEST_F(RasterViewer, EnteringAndLeavingTheDrawingAreaAreReported)
{
    std::vector<std::string> events;
    viewer.OnMouseEnter = [&](TObject* sender) {
        EXPECT_EQ(sender, static_cast<TObject*>(viewer.PaintBox()));
        events.push_back("enter");
    };
    viewer.OnMouseExit = [&](TObject* sender) {
        EXPECT_EQ(sender, static_cast<TObject*>(viewer.PaintBox()));
        events.push_back("exit");
    };
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), viewer.PaintBox()->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(viewer.PaintBox(), &enter);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(viewer.PaintBox(), &leave);
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "exit"}));
}

TEST_F(RasterViewer, ResizeIsReportedUntilTheOwnerClearsTheFlag)
{
    int resizes = 0;
    viewer.OnResize = [&](TObject* sender) {
        EXPECT_EQ(sender, static_cast<TObject*>(&viewer));
        ++resizes;
    };
    viewer.SetResized(false);
    viewer.resize(350, 380);
    // The flag is still set from the first resize, so this one is not reported; the owner has to
    // clear it to hear of the next.
    viewer.resize(360, 380);
    EXPECT_EQ(resizes, 1);
    EXPECT_TRUE(viewer.Resized());
    viewer.SetResized(false);
    viewer.resize(300, 300);
    EXPECT_EQ(resizes, 2);
}

TEST_F(RasterViewer, PaintInhibitAndTakeoffWhilePanning)
{
    int draws = 0;
    viewer.OnDraw = [&](TObject*) { ++draws; };
    viewer.SetPaintInhibit(true);
    viewer.InvalidateControl();
    Shown();
    EXPECT_EQ(draws, 0);
    viewer.SetPaintInhibit(false);
    // No new InvalidateControl is needed: the request made while painting was inhibited is still
    // waiting and is served now, once.
    Shown();
    EXPECT_EQ(draws, 1);
    viewer.SetPanInProgress(true);
    // During a pan a move paints the page but leaves the takeoff out, unless the switch set below
    // asks for it.
    viewer.MovePicture(5, 5, true);
    EXPECT_EQ(draws, 1);
    viewer.SetShowTakeoffWhilePanning(true);
    viewer.MovePicture(5, 5, true);
    EXPECT_EQ(draws, 2);
    viewer.SetPanInProgress(false);
}

TEST_F(RasterViewer, ZoomingSwitchesTheMenusAutomaticPopupOffUntilThePaint)
{
    QMenu menu;
    viewer.SetViewPopupMenu(&menu);
    EXPECT_EQ(viewer.ViewPopupMenu(), &menu);
    // Holding the paint back keeps the viewer in the state between zoom and paint, where the
    // automatic popup is off.
    viewer.SetPaintInhibit(true);
    viewer.ZoomCenter(500, 250, 100);
    EXPECT_FALSE(viewer.PaintBox()->AutoPopup());
    viewer.SetPaintInhibit(false);
    Shown();
    EXPECT_TRUE(viewer.PaintBox()->AutoPopup());
    {
        // Destroyed at the end of the block while still set; the viewer must drop its pointer
        // rather than keep a dangling one.
        QMenu gone;
        viewer.SetViewPopupMenu(&gone);
    }
    EXPECT_EQ(viewer.ViewPopupMenu(), nullptr);
}

} // namespace
