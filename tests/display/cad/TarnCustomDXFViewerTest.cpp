/*
 * Drives the viewer base through a small concrete subclass and checks zooming, coordinate mapping,
 * mouse tools, rotation and the answers given without a panel. The fixture sizes a 400 by 300
 * window, then loads a 1000 by 500 frame whose margins make it 1020 by 520, so many expected
 * numbers follow from the fitted scale of 400 / 1020 pixels a unit. Mouse events go to the
 * navigator inside the panel, and results are read back through the viewer's scale, picture
 * rectangle, cursor and callbacks. The viewer's scale is a percentage.
 */
#include "display/cad/TarnCustomDXFViewer.h"
#include "tests/display/cad/CadTestDrawings.h"

#include <QTest>
#include <gtest/gtest.h>

namespace tarn {
namespace {

using test::FrameDrawing;
using test::LoadDrawing;
using test::TDxfTestFile;
using test::TTempFolder;

// The viewer base with the operations of the derived viewers answered plainly, so that
// what the base does can be watched.
class TTestDXFViewer : public TTarnCustomDXFViewer {
public:
    // The order matters: the fit at the end takes its scale from the graphic set at the start.
    // Without that last step a test would begin from whatever view the panel had.
    void Show(std::shared_ptr<TGraphic> graphic)
    {
        TarnImage()->Navigator()->SetGraphic(std::move(graphic));
        SetCADDrawingLoaded(true);
        RestoreToFullSize();
    }
    void SetLoading(bool Value) { fLoading = Value; }

    std::vector<TTarnRealPoint> MouseUps;
    int PanUpdates = 0;

    TFRect DrawingRectangle() const override { return Extents(); }
    std::string DrawingInfo() override { return {}; }
    std::string EntityType() override { return {}; }
    double FitScale() override { return 1; }
    bool MagWindowVisible() override { return false; }
    void SetMagWindowVisible(bool) override {}
    void SetMagWindowZoom(double) override {}
    double MagWindowZoom() override { return 0; }
    bool PanWindowVisible() override { return false; }
    void SetPanWindowVisible(bool) override {}
    TTarnRealPoint DrawingExtents() const override { return {}; }
    TTarnRealPoint DrawingOrigin() const override { return {}; }
    int LayerCount() override { return 0; }
    std::string getLayerName(int) override { return {}; }
    bool getLayerVisible(int) override { return true; }
    void setLayerVisible(int, bool) override {}
    int EntityCount() override { return 0; }
    int PanWindowHeight() override { return -1; }
    void SetPanWindowHeight(int) override {}
    int PanWindowWidth() override { return -1; }
    void SetPanWindowWidth(int) override {}
    TColor getLayerColor(int) override { return clWhite; }
    void CloseWindows() override {}
    void DoAutoScroll(TTarnScrollMode) override {}
    TFPoint GetDrawingCoords(int x, int y, std::string& units) override
    {
        return TarnImage()->GetDrawingCoords(x, y, units);
    }
    void HideWindows() override {}
    void IterateEntityPoints() override {}
    void ResetSelectedEntity(bool) override {}
    void RestoreWindows() override {}
    void setFileNamePaged(const std::string&, int) override {}
    void UpdateLayersVisible(std::string&) override {}
    void UpdatePanWindow() override { ++PanUpdates; }
    void UpdateMagWindow(const TTarnRealPoint&) override {}
    int LayoutCount() override { return 1; }
    int DefaultLayoutIndex() override { return 0; }
    TsgDXFLayout* getLayouts(int) override { return nullptr; }
    bool DisplayColor() override { return true; }
    void SetDisplayColor(bool) override {}
    bool DisplayWeighted() override { return true; }
    void SetDisplayWeighted(bool) override {}
    TsgDXFLayout* CurrentLayout() override { return nullptr; }
    void MouseUpAt(const TTarnRealPoint& P) override { MouseUps.push_back(P); }
    void ChangeLayout(TsgDXFLayout*) override {}
    void DrawRect(QPainter&, const TFRect&, const TRect&, bool) override {}
};

class TarnCustomDXFViewerTest : public testing::Test {
protected:
    // The window gets its size before the drawing is shown, because the fitted scale is the
    // smaller of 400 / 1020 and 300 / 520, here about 0.392, and the tests compare with exactly
    // that.
    TarnCustomDXFViewerTest()
    {
        viewer.resize(400, 300);
        viewer.show();
        viewer.Show(LoadDrawing(dir, FrameDrawing()));
    }
    // QTest delivers an event to the widget it is given, so clicks have to be aimed at the
    // navigator and not at the viewer around it.
    QWidget* Area() { return viewer.TarnImage()->Navigator(); }
    QPoint ScreenOf(double x, double y)
    {
        TPoint p = viewer.PointDrawingToScreen({x, y});
        return {p.X, p.Y};
    }

    // Declared before the viewer, so it is destroyed after it and outlives the viewer showing a
    // drawing from it.
    TTempFolder dir;
    TTestDXFViewer viewer;
};

TEST_F(TarnCustomDXFViewerTest, ZoomAtMinusOneRestoresTheFullViewAndTheWheelLimit)
{
    double full = viewer.Scale();
    EXPECT_DOUBLE_EQ(full, 400.0 / 1020.0 * 100);
    EXPECT_DOUBLE_EQ(viewer.MinZoom(), full);
    EXPECT_DOUBLE_EQ(viewer.TarnImage()->Navigator()->MinZoom, full);
    viewer.ZoomAt(120, 80, 250);
    EXPECT_DOUBLE_EQ(viewer.Scale(), 250);
    // The picture's centre is brought to the given screen point.
    EXPECT_EQ(viewer.PictureRectCenter(), (TPoint{120, 80}));
    // A different minimum is set first, so the last check proves that a zoom of -1 writes the
    // limit again and does not merely leave it alone.
    viewer.SetMinZoom(1);
    viewer.ZoomAt(200, 150, -1);
    EXPECT_DOUBLE_EQ(viewer.Scale(), full);
    EXPECT_DOUBLE_EQ(viewer.MinZoom(), full);
}

TEST_F(TarnCustomDXFViewerTest, ZoomingAboutAScreenPointOrADrawingCentreIsRefused)
{
    // Caught by hand because the message is compared too; ADD_FAILURE covers the case that nothing
    // is thrown.
    try {
        viewer.ZoomCenter(1, 2, 100);
        ADD_FAILURE();
    } catch (const eInvalidMethod& e) {
        EXPECT_STREQ(e.what(), "Call to invalid method at TTarnCustomDXFViewer.ZoomCenter");
    }
    EXPECT_THROW(viewer.ZoomAtScreen(1, 2, 100), eInvalidMethod);
}

TEST_F(TarnCustomDXFViewerTest, ScreenAndDrawingCoordinatesMapBothWays)
{
    QPoint a = ScreenOf(0, 0);
    QPoint b = ScreenOf(1000, 500);
    // Y grows upwards: the drawing's top is nearer the screen's top.
    EXPECT_LT(b.y(), a.y());
    EXPECT_GT(b.x(), a.x());
    // A pixel covers 1020 / 400 = 2.55 units, so rounding to a whole pixel can move the point by
    // up to 1.275 units; the tolerance of 1.5 allows for that.
    TTarnRealPoint back = viewer.PointScreenToDrawing({a.x(), a.y()});
    EXPECT_NEAR(back.X, 0, 1.5);
    EXPECT_NEAR(back.Y, 0, 1.5);
    EXPECT_EQ(viewer.GetPoint({1000, 500, 0}), (TPoint{b.x(), b.y()}));
    EXPECT_EQ(viewer.DpiX(), 100);
    viewer.SetDpiX(300);
    EXPECT_EQ(viewer.DpiX(), 100);
    EXPECT_EQ(viewer.SizeX(), 1020);
    EXPECT_EQ(viewer.SizeY(), 520);
}

TEST(TarnCustomDXFViewerAlone, WithoutAPanelEveryAnswerIsNeutral)
{
    TTestDXFViewer viewer;
    // From here on there is no panel to ask, so the answers below come from the viewer itself, and
    // the calls that change the view have to return without one.
    viewer.SetTarnImage(nullptr);
    EXPECT_EQ(viewer.TarnImage(), nullptr);
    EXPECT_EQ(viewer.Scale(), 1);
    EXPECT_EQ(viewer.Pages(), 1);
    EXPECT_TRUE(viewer.ViewScrollBars());
    EXPECT_TRUE(viewer.ShowTakeoffWhilePanning());
    EXPECT_EQ(viewer.SizeX(), 0);
    EXPECT_EQ(viewer.PointScreenToDrawing({5, 5}), (TTarnRealPoint{0, 0}));
    // Halves to the even neighbour.
    EXPECT_EQ(viewer.PointDrawingToScreen({2.5, 3.5}), (TPoint{2, 4}));
    EXPECT_EQ(viewer.GetPoint({2, 3, 0}), (TPoint{0, 0}));
    EXPECT_EQ(viewer.DrawCanvas(), nullptr);
    // Neither call has anything to act on; the rotation staying 0 shows that the quarter turn was
    // not even stored.
    viewer.ZoomAt(1, 1, 200);
    viewer.doRotate(9000, clWhite);
    EXPECT_EQ(viewer.Rotation(), 0);
}

TEST(TarnCustomDXFViewerAlone, HugeDrawingsReportACappedSize)
{
    TTempFolder dir;
    TDxfTestFile f;
    f.Begin("ENTITIES").Line("0", 0, 0, 200000, 10).End().Eof();
    TTestDXFViewer viewer;
    viewer.resize(400, 300);
    viewer.Show(LoadDrawing(dir, f));
    // The true width would be 200000 + 2 * 2000 = 204000, which is over the cap; the height of 10
    // + 2 * 2000 stays below it and is reported as it is.
    EXPECT_EQ(viewer.SizeX(), 131071);
    EXPECT_EQ(viewer.SizeY(), 4010); // 10 high with margins of 2000
}

TEST_F(TarnCustomDXFViewerTest, TheZoomToolZoomsWithoutTellingTheOwnersMouseEvents)
{
    viewer.setAllTools(toolZoom, toolZoom, toolZoom, toolZoom);
    int ownerEvents = 0;
    viewer.OnMouseDown = [&](TMouseButton, TShiftState, int, int, TObject*) { ++ownerEvents; };
    viewer.OnMouseUp = [&](TMouseButton, TShiftState, int, int, TObject*) { ++ownerEvents; };
    double before = viewer.Scale();
    QTest::mouseClick(Area(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    // A left click multiplies the scale by 1.2 and a right click divides by it, so the pair ends
    // where it began: about 39.2 to 47.1 and back.
    EXPECT_NEAR(viewer.Scale(), before * 1.2, 1e-9);
    QTest::mouseClick(Area(), Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
    EXPECT_NEAR(viewer.Scale(), before, 1e-9);
    EXPECT_EQ(ownerEvents, 0);
    // Every release tells the drawing point under it.
    ASSERT_EQ(viewer.MouseUps.size(), 2u);
    TTarnRealPoint p = viewer.PointScreenToDrawing({100, 100});
    EXPECT_NEAR(viewer.MouseUps[1].X, p.X, 1e-6);
}

TEST_F(TarnCustomDXFViewerTest, AHandClickRepaintsTheTakeoffOnceAndADragPans)
{
    viewer.ZoomAt(200, 150, viewer.Scale() * 3);
    viewer.setAllTools(toolPan, toolPan, toolPan, toolPan);
    QCoreApplication::processEvents(); // the zoom's repaint
    int draws = 0;
    // Set after the pending repaint has run, or that one would be counted as well.
    viewer.OnDraw = [&](TObject*) { ++draws; };
    TRect before = viewer.PictureRect();
    QTest::mouseClick(Area(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 150));
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(viewer.PictureRect(), before);
    QTest::mousePress(Area(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 150));
    QTest::mouseMove(Area(), QPoint(170, 140));
    QTest::mouseMove(Area(), QPoint(190, 130));
    QTest::mouseRelease(Area(), Qt::LeftButton, Qt::NoModifier, QPoint(190, 130));
    // The two moves add up to (190 - 150, 130 - 150) = (40, -20), and the picture follows the
    // pointer one to one.
    EXPECT_EQ(viewer.PictureRect().Left, before.Left + 40);
    EXPECT_EQ(viewer.PictureRect().Top, before.Top - 20);
}

TEST_F(TarnCustomDXFViewerTest, TheMiddleButtonDragsWithTheHandWhateverTheTools)
{
    viewer.ZoomAt(200, 150, viewer.Scale() * 3);
    viewer.setAllTools(toolTakeoff, toolZoom, toolPan, toolTakeoff);
    viewer.SetTakeoffCursor(crTarnTakeoff2);
    int ownerEvents = 0;
    viewer.OnMouseDown = [&](TMouseButton, TShiftState, int, int, TObject*) { ++ownerEvents; };
    viewer.OnMouseMove = [&](TShiftState, int, int, TObject*) { ++ownerEvents; };
    TRect before = viewer.PictureRect();
    // Shift is held and another slot holds the zoom tool, yet the hand has to win while the middle
    // button is down.
    QTest::mousePress(Area(), Qt::MiddleButton, Qt::ShiftModifier, QPoint(150, 150));
    EXPECT_EQ(viewer.TarnImage()->CursorId(), crTarnHand);
    QTest::mouseMove(Area(), QPoint(120, 160));
    EXPECT_EQ(viewer.TarnImage()->CursorId(), crTarnHand);
    QTest::mouseRelease(Area(), Qt::MiddleButton, Qt::NoModifier, QPoint(120, 160));
    EXPECT_EQ(viewer.PictureRect().Left, before.Left - 30);
    EXPECT_EQ(viewer.PictureRect().Top, before.Top + 10);
    EXPECT_EQ(ownerEvents, 0);
    EXPECT_EQ(viewer.TarnImage()->CursorId(), crTarnTakeoff2);
}

TEST_F(TarnCustomDXFViewerTest, TheTakeoffToolPassesTheMouseToTheOwner)
{
    viewer.setAllTools(toolTakeoff, toolZoom, toolPan, toolTakeoff);
    std::vector<std::string> events;
    viewer.OnMouseDown = [&](TMouseButton b, TShiftState, int x, int y, TObject* s) {
        // The sender the owner sees is the navigator, not the viewer that raises the callback.
        EXPECT_EQ(s, static_cast<TObject*>(viewer.TarnImage()->Navigator()));
        events.push_back("down " + std::to_string(b) + " " + std::to_string(x) + "," +
                         std::to_string(y));
    };
    viewer.OnMouseUp = [&](TMouseButton, TShiftState, int x, int y, TObject*) {
        events.push_back("up " + std::to_string(x) + "," + std::to_string(y));
    };
    QTest::mouseClick(Area(), Qt::LeftButton, Qt::NoModifier, QPoint(33, 44));
    EXPECT_EQ(events, (std::vector<std::string>{"down 0 33,44", "up 33,44"}));
}

TEST_F(TarnCustomDXFViewerTest, ThePanWindowCentresAndZoomsTheView)
{
    viewer.ZoomAt(200, 150, viewer.Scale() * 4);
    TRect before = viewer.PictureRect();
    // The drawing origin is taken as no request, so the view stays where it is.
    viewer.TarnCPanPan({0, 0, 0}, nullptr);
    EXPECT_EQ(viewer.PictureRect(), before);
    viewer.TarnCPanPan({700, 300, 0}, nullptr);
    QPoint p = ScreenOf(700, 300);
    EXPECT_NEAR(p.x(), 200, 1);
    EXPECT_NEAR(p.y(), 150, 1);
    // The factor is absolute and not relative to the present zoom: a scale of about 157 becomes
    // 200, not 314.
    viewer.TarnCPanZoom(2);
    EXPECT_DOUBLE_EQ(viewer.Scale(), 200);
}

TEST_F(TarnCustomDXFViewerTest, TheShownLayoutMatchesPixelProbes)
{
    QImage shot = viewer.grab().toImage();
    // Looks at the 3 by 3 pixels around the point, since rounding may put a line one pixel aside;
    // the mask drops the alpha byte. The point must lie at least one pixel inside the image.
    auto red = [&](QPoint p) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if ((shot.pixel(p.x() + dx, p.y() + dy) & 0xFFFFFF) == 0xFF0000)
                    return true;
        return false;
    };
    EXPECT_TRUE(red(ScreenOf(500, 0)));    // the frame's bottom edge
    EXPECT_TRUE(red(ScreenOf(1000, 250))); // its right edge
    EXPECT_TRUE(red(ScreenOf(500, 250)));  // the diagonal's middle
    EXPECT_FALSE(red(ScreenOf(250, 375))); // inside the frame, off the diagonal
    // The fitted drawing is about 204 pixels high in a window of 300, which leaves empty space
    // above it.
    EXPECT_FALSE(red({5, 5}));             // the margin above the drawing
}

TEST_F(TarnCustomDXFViewerTest, RotatingTurnsTheDrawingAndFitsItAgain)
{
    std::vector<int> rotations;
    viewer.OnRotateImage = [&](int r, TObject*) { rotations.push_back(r); };
    viewer.doRotate(9000, clWhite);
    viewer.doRotate(9000, clWhite);
    // The callback gets the total turn and not the step; a quarter turn is 9000.
    EXPECT_EQ(rotations, (std::vector<int>{9000, 18000}));
    EXPECT_EQ(viewer.Rotation(), 18000);
    // Half turned, the drawing's far corner shows at the near one's place.
    QPoint far = ScreenOf(-1000, -500);
    EXPECT_NEAR(far.x(), 4, 1); // the margin of 10 units at 400 / 1020 pixels a unit
    EXPECT_DOUBLE_EQ(viewer.Scale(), viewer.MinZoom());
}

TEST_F(TarnCustomDXFViewerTest, ToolsAndFlagsReachThePanel)
{
    viewer.setAllTools(toolZoomRect, 0, 0, 0);
    EXPECT_TRUE(viewer.TarnImage()->MouseRect);
    EXPECT_TRUE(viewer.TarnImage()->Navigator()->RectZooming);
    viewer.setAllTools(toolZoomRect, toolZoom, 0, 0);
    // The first tool is still the rectangle zoom; putting toolZoom in the second slot is enough to
    // switch this off.
    EXPECT_FALSE(viewer.TarnImage()->Navigator()->RectZooming);
    viewer.SetPanContDisplay(false);
    EXPECT_FALSE(viewer.TarnImage()->Navigator()->ContinuousPanning);
    viewer.SetFileName("C:\\plans\\a.dxf");
    EXPECT_EQ(viewer.FullFileName(), "C:\\plans\\a.dxf");
    // The base's writer does not change what a CAD viewer reports as loaded.
    viewer.SetDrawingLoaded(false);
    EXPECT_TRUE(viewer.DrawingLoaded());
    int changes = 0;
    viewer.OnStatusChange = [&](TObject*) { ++changes; };
    // While the flag is set StatusChange stays silent, so of the two calls just the second reaches
    // the owner.
    viewer.SetLoading(true);
    viewer.StatusChange();
    viewer.SetLoading(false);
    viewer.StatusChange();
    EXPECT_EQ(changes, 1);
}

} // namespace
} // namespace tarn
