/*
 * Tests the CAD viewer together with the pan and magnifier windows it owns: what it passes on to
 * them, when it may hide them, and how it places a drawing in its own view. The fixture repeats
 * the owner's sequence of naming the drawing, restoring the full size and changing the buffer,
 * after which view changes reach the windows and the owner's handlers. Screen points are converted
 * through the viewer itself, so expected values follow its current scale. The last tests cover
 * errors thrown by the owner's drawing and the fit of text at the right edge.
 */
#include "display/cad/TarnAdvDXFViewer.h"
#include "platform/shell/ScriptedAnswers.h"
#include "tests/display/cad/CadTestDrawings.h"
#include "tests/support/Screenshot.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <stdexcept>

namespace tarn {
namespace {

using test::FrameDrawing;
using test::LoadDrawing;
using test::TDxfTestFile;
using test::TTempFolder;

// Starts each test with a shown viewer that already holds the fitted frame drawing, with both
// extra windows still hidden.
class AdvDXFViewerTest : public testing::Test {
protected:
    AdvDXFViewerTest()
    {
        // The tests below rely on this size: (400, 300) is the view's lower right corner and (200,
        // 150) its middle.
        viewer.resize(400, 300);
        viewer.SetININame((dir.Path() / "viewer.ini").string());
        viewer.show();
        image = LoadDrawing(dir, FrameDrawing());
        // The viewer gets the loaded image along with its name; LoadDrawing has written it under
        // plan.dxf, its default name.
        viewer.SetFileNamePaged((dir.Path() / "plan.dxf").string(), 1, image);
        viewer.RestoreToFullSize();
        // As the owner does after every drawing change.
        viewer.ChangeBuffer();
        // Assigned last, so that the updates caused by the set-up above are not recorded.
        viewer.OnUpdatePanWindow = [this](double scale, const TFRect& r, TObject*) {
            updates.push_back({scale, r});
        };
    }
    TTarnCustomNav* Nav() { return viewer.TarnImage()->Navigator(); }

    // Declared before the viewer, so the folder and the image outlast it.
    TTempFolder dir;
    std::shared_ptr<TsgCADImage> image;
    TTarnAdvDXFViewer viewer;
    std::vector<std::pair<double, TFRect>> updates;
};

TEST_F(AdvDXFViewerTest, ThePanWindowLearnsTheVisibleRectangleAndTheScales)
{
    EXPECT_EQ(viewer.ViewerType(), tv_CAD);
    viewer.ZoomAt(200, 150, 150);
    // ZoomAt may have sent updates of its own; clearing them leaves just the one asked for next.
    updates.clear();
    viewer.UpdatePanWindow();
    const TTarnRealPoint p0 = viewer.PointScreenToDrawing({0, 0});
    const TTarnRealPoint p1 = viewer.PointScreenToDrawing({400, 300});
    // The rectangle the pan window must frame is the drawing area between the view's two opposite
    // corners.
    const TFRect expected = MakeFRect(p0.X, p0.Y, p1.X, p1.Y);
    EXPECT_EQ(viewer.PanWindow().PanRect(), expected);
    EXPECT_DOUBLE_EQ(viewer.PanWindow().InitialScale(), Nav()->InitScale());
    EXPECT_DOUBLE_EQ(viewer.PanWindow().Zoom(), Nav()->Scale());
    ASSERT_EQ(updates.size(), 1u);
    // The handler gets the zoom as a factor, 1.5 for 150 percent, while the pan window above gets
    // the navigator's own scales.
    EXPECT_DOUBLE_EQ(updates[0].first, 1.5);
    EXPECT_EQ(updates[0].second, expected);
}

TEST_F(AdvDXFViewerTest, HidingThePanWindowNeedsAllowShowHideAndUpdatesItEitherWay)
{
    viewer.SetPanWindowVisible(true);
    QCoreApplication::processEvents();
    ASSERT_TRUE(viewer.PanWindowVisible());
    // The window shows the viewer's drawing with the frame where the viewer looks.
    EXPECT_EQ(viewer.PanWindow().Form()->CADGraphic(), viewer.CADGraphic());
    // A refused hide leaves the window up but still sends one update, so the count goes to 1 here
    // and to 2 after the hide that succeeds.
    viewer.SetAllowShowHide(false);
    updates.clear();
    viewer.SetPanWindowVisible(false);
    EXPECT_TRUE(viewer.PanWindowVisible());
    EXPECT_EQ(updates.size(), 1u);
    viewer.SetAllowShowHide(true);
    viewer.SetPanWindowVisible(false);
    EXPECT_FALSE(viewer.PanWindowVisible());
    EXPECT_EQ(updates.size(), 2u);
    // Once hidden, the window's height is answered from the saved size.
    EXPECT_EQ(viewer.PanWindowHeight(), viewer.PanWindow().SavedHeight());
}

TEST_F(AdvDXFViewerTest, APanWindowSizeRestoredBeforeTheFirstShowReachesTheForm)
{
    // -1 stands for a size that is not known yet: no form exists and nothing has been restored.
    EXPECT_EQ(viewer.PanWindowWidth(), -1);
    EXPECT_EQ(viewer.PanWindowHeight(), -1);
    // The owner restores the size from its settings while the window has no form yet.
    viewer.SetPanWindowWidth(260);
    viewer.SetPanWindowHeight(180);
    EXPECT_EQ(viewer.PanWindowWidth(), 260);
    EXPECT_EQ(viewer.PanWindowHeight(), 180);
    // The first show creates the form, which must take over the size kept for it.
    viewer.SetPanWindowVisible(true);
    TfrmAdvCPan* form = viewer.PanWindow().Form();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->StoredSavedWidth(), 260);
    EXPECT_EQ(form->StoredSavedHeight(), 180);
    EXPECT_EQ(form->width(), 260);
    // While the form exists the size read is the form's own.
    form->resize(300, 200);
    EXPECT_EQ(viewer.PanWindowWidth(), 300);
    EXPECT_EQ(viewer.PanWindowHeight(), 200);
}

TEST_F(AdvDXFViewerTest, HideWindowsHidesBothWindowsOnlyWithAllowShowHide)
{
    // The refusing pass runs first and leaves both windows up, so the second pass starts with them
    // visible although AllowShowHide is still off at that point.
    for (bool allow : {false, true}) {
        viewer.SetPanWindowVisible(true);
        viewer.SetMagWindowVisible(true);
        QCoreApplication::processEvents();
        viewer.SetAllowShowHide(allow);
        viewer.HideWindows();
        QCoreApplication::processEvents();
        EXPECT_EQ(viewer.PanWindowVisible(), !allow) << allow;
        EXPECT_EQ(viewer.MagWindowVisible(), !allow) << allow;
        if (!allow) {
            // Refusing to hide must not turn into minimising the windows instead.
            EXPECT_FALSE(viewer.PanWindow().Form()->isMinimized());
            EXPECT_FALSE(viewer.MagWindow().Form()->isMinimized());
        }
    }
}

TEST_F(AdvDXFViewerTest, EveryMouseReleaseRecentresTheMagnifier)
{
    viewer.SetMagWindowVisible(true);
    QCoreApplication::processEvents();
    ASSERT_TRUE(viewer.MagWindowVisible());
    EXPECT_DOUBLE_EQ(viewer.MagWindow().InitialScale(), Nav()->InitScale());
    const TPoint release = viewer.PointDrawingToScreen({700, 100});
    const QPointF local(release.X, release.Y);
    // A release without a press before it is enough to move the magnifier.
    QMouseEvent up(QEvent::MouseButtonRelease, local, Nav()->mapToGlobal(local), Qt::LeftButton,
                   Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Nav(), &up);
    // The pixel was rounded, so the point under it is worked out again; the magnifier must show
    // that point in the middle of its panel.
    const TTarnRealPoint under = viewer.PointScreenToDrawing(release);
    TTarnsgImage* panel = viewer.MagWindow().Form()->PaintBox1;
    EXPECT_EQ(panel->TarnGetPoint({under.X, under.Y, 0}),
              (TPoint{panel->Navigator()->width() / 2, panel->Navigator()->height() / 2}));
}

TEST_F(AdvDXFViewerTest, ANewDrawingReachesBothWindowsAndThePanBuffer)
{
    std::vector<TFRect> buffers;
    // Assigned after the fixture's own ChangeBuffer, so the single report expected below belongs
    // to the new drawing.
    viewer.OnChangePanBuffer = [&](const TFRect& r, TObject*) { buffers.push_back(r); };
    viewer.SetPanWindowVisible(true);
    viewer.SetMagWindowVisible(true);
    QCoreApplication::processEvents();
    // The content equals that of the first drawing, so the checks compare the image pointers and
    // the file name to tell the two apart.
    auto other = LoadDrawing(dir, FrameDrawing(0, 0, 0), "other.dxf");
    viewer.SetFileNamePaged((dir.Path() / "other.dxf").string(), 1, other);
    viewer.RestoreToFullSize();
    viewer.ChangeBuffer();
    EXPECT_EQ(viewer.PanWindow().Form()->CADGraphic(), other);
    EXPECT_EQ(viewer.MagWindow().Form()->CADGraphic(), other);
    EXPECT_EQ(viewer.PanWindow().FileName(), (dir.Path() / "other.dxf").string());
    ASSERT_EQ(buffers.size(), 1u);
    TFRect init = viewer.TarnImage()->InitPictureRect();
    // The reported rectangle carries no elevation, so the Z values are cleared before comparing.
    init.TopLeft.Z = init.BottomRight.Z = 0;
    EXPECT_EQ(buffers[0], init);
}

TEST_F(AdvDXFViewerTest, SettingsAndSnapModesReachBothWindows)
{
    // One key goes in, and each window appends its own name, so their settings do not overwrite
    // each other.
    viewer.SetRegistryKey("software\\quorvan\\test");
    EXPECT_EQ(viewer.PanWindow().GetRegKey(), "software\\quorvan\\test\\Pan Window");
    EXPECT_EQ(viewer.MagWindow().GetRegKey(), "software\\quorvan\\test\\Mag Window");
    EXPECT_EQ(viewer.PanWindow().GetINISection(), "Pan Window");
    EXPECT_EQ(viewer.MagWindow().GetINISection(), "Mag Window");
    EXPECT_EQ(viewer.MagWindow().GetINIFile(), (dir.Path() / "viewer.ini").string());
    viewer.SetUseRegistry(true);
    EXPECT_TRUE(viewer.PanWindow().GetUseRegistry());
    viewer.SetSubWindowCaption("Level 1");
    // The captions are checked after Initialize, with the prefix set beforehand.
    viewer.Initialize();
    EXPECT_EQ(viewer.MagWindow().Caption, "Level 1 Mag. Window");
    EXPECT_EQ(viewer.PanWindow().Caption, "Level 1 Pan Window");
    EXPECT_FALSE(viewer.PanWindow().InvertVertical());
    EXPECT_TRUE(viewer.MagWindow().InvertVertical());
    // Entity snap and entity selection each switch the magnifier to its object snap marker. They
    // are tried one at a time, and with both off the marker goes back.
    viewer.SetEntitySnap(true);
    EXPECT_TRUE(viewer.MagWindow().ObjectSnap());
    viewer.SetEntitySnap(false);
    viewer.SetSelectEntityEnable(true);
    EXPECT_TRUE(viewer.MagWindow().ObjectSnap());
    viewer.SetSelectEntityEnable(false);
    EXPECT_FALSE(viewer.MagWindow().ObjectSnap());
    viewer.SetPanContDisplay(false);
    EXPECT_FALSE(viewer.PanWindow().ContinuousPanning());
}

TEST_F(AdvDXFViewerTest, ZoomProjectShowsTheRectangleBelowItsTopLeftCorner)
{
    for (int index : {0, 1}) {
        // Each pass starts from the fitted view, so the second cannot succeed on what the first
        // left behind.
        viewer.RestoreToFullSize();
        // Top left (100, 400), 400 wide and 300 high: the drawing rectangle (100..500, 100..400).
        viewer.ZoomProject({100, 400}, {400, 300}, index);
        // The rectangle's middle is (100 + 400 / 2, 400 - 300 / 2) = (300, 250), and it must lie
        // under the middle of the view.
        const TTarnRealPoint centre = viewer.PointScreenToDrawing({200, 150});
        EXPECT_NEAR(centre.X, 300, 2) << index;
        EXPECT_NEAR(centre.Y, 250, 2) << index;
        // The rectangle fills the view's height (it is the tighter side).
        EXPECT_NEAR(viewer.Scale() / 100, 300.0 / 300.0, 0.01) << index;
    }
}

// The owner's drawing fails inside the viewer's paint: the error stays in the paint and is
// shown once, after it, however often the viewer paints the same drawing again.
TEST_F(AdvDXFViewerTest, AnErrorOfTheOwnersDrawingIsShownOnceAfterThePaint)
{
    ScopedScriptedAnswers script;
    // One answer waits for every paint, so a message wrongly repeated would be answered and
    // counted below.
    for (int i = 0; i < 3; ++i)
        script->Push(1);
    bool askedWhilePainting = false;
    int draws = 0;
    viewer.OnDraw = [&](TObject*) {
        ++draws;
        throw std::runtime_error("The takeoff cannot be drawn");
    };
    EXPECT_NO_THROW({
        for (int paint = 0; paint < 3; ++paint) {
            // The count is taken before the paint and compared right after it, before events are
            // processed. A message shown inside the paint would appear as a difference here.
            const size_t asked = script->Asked().size();
            viewer.InvalidateControl();
            viewer.repaint();
            askedWhilePainting = askedWhilePainting || script->Asked().size() != asked;
            QCoreApplication::processEvents();
        }
    });
    // The owner's handler is still called on each paint; what is held back is the repeated
    // message. The event loop may add paints of its own, so the count is a lower bound.
    EXPECT_GE(draws, 3);
    EXPECT_FALSE(askedWhilePainting);
    ASSERT_EQ(1u, script->Asked().size());
    EXPECT_EQ((TDialogRequest{"", "The takeoff cannot be drawn"}), script->Asked()[0]);
}


// A plan fitted into an 800 pixel wide viewer shows its rightmost room name whole, whatever its
// script: the name's width in the extents is the width it is drawn with, the Chinese characters
// (drawn by a font that has them) about twice as wide as Latin letters.
TEST(AdvDXFViewerFit, TheRightmostRoomNameFitsWholeInEveryScript)
{
    // The same layout is tried with two names that differ in script, so a width measured with one
    // font and drawn with another shows up in one of the cases.
    const struct {
        const char* shot;
        const char* name;
    } cases[] = {
        {"cad-fit-cjk-room-name", "\xE5\x8A\x9E\xE5\x85\xAC\xE5\xAE\xA4 Office 101"},
        {"cad-fit-latin-room-name", "Ofc Office 101"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shot);
        // Two rooms in a row (blue walls) and the room name after them, in red; texts of a
        // drawing of this version are UTF-8.
        TDxfTestFile f;
        f.Begin("HEADER").G(9, "$ACADVER").G(1, "AC1027").End();
        f.Begin("TABLES").G(0, "TABLE").G(2, "LAYER");
        f.Layer("Walls", 5).Layer("Names", 1).G(0, "ENDTAB").End();
        f.Begin("ENTITIES");
        // The rooms span 0 to 400 and 400 to 800. The name starts at 820, beyond the last wall, so
        // its width alone decides where the drawing ends on the right.
        for (double left : {0.0, 400.0}) {
            f.Line("Walls", left, 0, left + 400, 0).Line("Walls", left + 400, 0, left + 400, 300);
            f.Line("Walls", left + 400, 300, left, 300).Line("Walls", left, 300, left, 0);
        }
        f.G(0, "TEXT").G(8, "Names").Point(10, 820, 140).G(40, 40.0).G(1, c.name);
        f.End().Eof();
        TTempFolder dir;
        const std::shared_ptr<TsgCADImage> image = LoadDrawing(dir, f);
        TTarnAdvDXFViewer viewer;
        viewer.resize(800, 600);
        viewer.SetININame((dir.Path() / "viewer.ini").string());
        viewer.show();
        viewer.SetFileNamePaged((dir.Path() / "plan.dxf").string(), 1, image);
        viewer.RestoreToFullSize();
        viewer.ChangeBuffer();
        QCoreApplication::processEvents();
        const QString file = test::SaveScreenshot(viewer, QString::fromLatin1(c.shot));
        ASSERT_FALSE(file.isEmpty());
        // A fixed pixel format makes the colour test below independent of how the file was stored.
        const QImage shot = QImage(file).convertToFormat(QImage::Format_RGB32);
        // Image columns are compared with viewer coordinates further down, which holds only if one
        // image pixel is one viewer pixel.
        ASSERT_EQ(800, shot.width());
        // The last column the name is drawn in.
        int nameRight = -1;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QColor p = shot.pixelColor(x, y);
                // Red picks out the name; the walls are blue and do not match.
                if (p.red() > 150 && p.green() < 120 && p.blue() < 120)
                    nameRight = std::max(nameRight, x);
            }
        ASSERT_GE(nameRight, 0) << "the name is drawn";
        // The last red column may be 796 at most, which leaves a few free columns; a name cut off
        // by the edge would be red up to 799 or close to it.
        EXPECT_LT(nameRight, shot.width() - 3) << "the name runs to the viewer's right edge";
        // The drawing's extents (without their margin) end where the name's drawing ends.
        const TFRect drawn = image->PureExtents();
        const TPoint extentsRight =
            viewer.PointDrawingToScreen({drawn.BottomRight.X, drawn.BottomRight.Y});
        // One pixel is allowed for rounding. A larger overrun would mean that the extents were
        // computed with a narrower text than the one drawn.
        EXPECT_LE(nameRight, extentsRight.X + 1);
    }
}
} // namespace
} // namespace tarn
