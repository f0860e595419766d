// The takeoff viewer's PDF view is drawn on a render thread: a pan draws only the strip that
// came into view, a request the view has moved on from is stopped, the pixels shown before
// stay (scaled) until the new ones arrive, and the finished view is the synchronous paint's.

#include "display/pdf/TarnVectorImage.h"
#include "tests/display/pdf/PdfParseTestDoc.h"
#include "tests/display/takeoff/TestAdvVectorViewer.h"
#include "tests/support/Screenshot.h"
#include "widgets/ScreenInfo.h"

#include <QCoreApplication>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <iterator>

namespace tarn {
namespace {

using test::TestAdvVectorViewer;
using test::TOcTestDoc;

// Solid blocks of 40 x 40 points on a grid over the page, with thin lines between them:
// pixels well inside a block or the paper around it keep their colour at any zoom.
TOcTestDoc BlocksDoc()
{
    TOcTestDoc doc;
    doc.Groups = {"Blocks"};
    std::string content = "/OC /oc1 BDC ";
    for (int y = 20; y < 780; y += 90)
        for (int x = 20 + (y / 90 % 2) * 30; x < 580; x += 110)
            content += std::to_string(x) + " " + std::to_string(y) + " 40 40 re f " +
                       std::to_string(x) + " " + std::to_string(y + 60) + " m " +
                       std::to_string(x + 90) + " " + std::to_string(y + 75) + " l S ";
    doc.Contents = {content + "EMC"};
    return doc;
}

class ViewRenderThreadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = (std::filesystem::temp_directory_path() /
                ("tarn_viewthread_" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                 ".pdf"))
                   .string();
        test::WriteTestFile(path, test::MakeOcTestPdf(BlocksDoc()));
        image.QuickPDF = &lib;
        image.UsingPDFLibrary = true;
        // The paint never waits for the render thread, so each view's road is seen: the
        // request, the waiting paint and the hand-over.
        image.ViewWait = {};
        ASSERT_TRUE(image.LoadPDFFile(path, 1, -1));
        image.UpdateDPI(144, 144); // 1224 x 1584 page pixels
        image.SetPage(1);
        ASSERT_FALSE(image.QuickPDFError);
        LoadTarnCursors(1.0);
        viewer.resize(500, 420);
        viewer.SetLEADImage(&image);
        viewer.SetViewerType(tv_Vector);
        viewer.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
        viewer.SetDrawingLoaded(true);
        viewer.RestoreToFullSize();
        viewer.WaitUntilRendered();
    }
    void TearDown() override
    {
        std::filesystem::remove(path);
    }
    QImage Shown()
    {
        return viewer.PaintBox()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // The view as the synchronous paint renders it on the user-interface thread.
    QImage Synchronous()
    {
        QImage expected(viewer.PaintBox()->size(), QImage::Format_RGB32);
        expected.fill(viewer.PaintBox()->Color());
        QPainter painter(&expected);
        const TRect client{0, 0, expected.width(), expected.height()};
        image.PaintCanvas(painter, viewer.Geometry().PictureRect, viewer.Geometry().DestRect,
                          client);
        return expected;
    }
    static int Differing(const QImage& a, const QImage& b)
    {
        if (a.size() != b.size())
            return -1;
        int differing = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                differing += a.pixel(x, y) != b.pixel(x, y);
        return differing;
    }
    // The page pixel (at the render resolution) under a device point in the present layout.
    QPointF OnPage(QPointF device) const
    {
        const TRect& p = viewer.Geometry().PictureRect;
        const TRect& d = viewer.Geometry().DestRect;
        const double zx = static_cast<double>(d.Width()) / p.Width();
        const double zy = static_cast<double>(d.Height()) / p.Height();
        return {(device.x() - d.Left + std::round(p.Left * zx)) / zx,
                (device.y() - d.Top + std::round(p.Top * zy)) / zy};
    }

    ScopedScreenMetrics screen{TScreenMetrics{}};
    TTarnPDFLibrary lib;
    TTarnVectorImage image;
    TestAdvVectorViewer viewer;
    std::string path;
};

TEST_F(ViewRenderThreadTest, APanDrawsOnlyTheStripThatCameIntoView)
{
    viewer.ZoomCenter(612, 792, 100); // page pixels 1:1, the view well inside the page
    EXPECT_TRUE(image.ViewRenderPending());
    viewer.WaitUntilRendered();
    ASSERT_FALSE(image.ViewRenderPending());
    ASSERT_NE(image.ViewRenderer(), nullptr);
    EXPECT_EQ(Differing(Shown(), Synchronous()), 0);
    const QSize box = viewer.PaintBox()->size();
    const qint64 before = image.ViewRenderer()->DrawnArea();
    const int storesBefore = image.ViewTiles().StoreCount();

    viewer.MovePicture(-150, 0, true); // the page moves left: 150 columns come in on the right
    EXPECT_TRUE(image.ViewRenderPending());
    viewer.WaitUntilRendered();
    const qint64 strip = image.ViewRenderer()->DrawnArea() - before;
    EXPECT_EQ(image.ViewTiles().StoreCount(), storesBefore + 1);
    // The strip, widened to whole tiles: never the view again.
    const int side = image.ViewTiles().TileSide();
    EXPECT_GE(strip, qint64(150 - side) * box.height());
    EXPECT_LE(strip, qint64(150 + 2 * side) * (box.height() + 2 * side));
    EXPECT_LT(strip, qint64(box.width()) * box.height() / 2);
    EXPECT_EQ(Differing(Shown(), Synchronous()), 0);

    // Back where it was: every tile is held, nothing is drawn.
    viewer.MovePicture(150, 0, true);
    EXPECT_FALSE(image.ViewRenderPending());
    EXPECT_EQ(image.ViewRenderer()->DrawnArea() - before, strip);
    EXPECT_EQ(Differing(Shown(), Synchronous()), 0);
    test::SaveTestScreenshot(viewer);
}

TEST_F(ViewRenderThreadTest, ARequestTheViewMovedOnFromIsStoppedAndNeverShown)
{
    viewer.ZoomCenter(612, 792, 100);
    ASSERT_TRUE(image.ViewRenderPending());
    const int stopped = image.ViewRenderer()->StoppedCount();
    // No event is handled in between: the first zoom's pixels cannot have been handed over.
    viewer.ZoomCenter(300, 400, 150);
    EXPECT_EQ(image.ViewRenderer()->StoppedCount(), stopped + 1);
    viewer.WaitUntilRendered();
    // Only the newest view's pixels reached its tiles, once, and the screen is that view.
    EXPECT_EQ(image.ViewTiles().StoreCount(), 1);
    EXPECT_NEAR(image.ViewTiles().Key().Scaled.width(), image.BitmapWidth() * 1.5, 1);
    EXPECT_EQ(Differing(Shown(), Synchronous()), 0);
    // A queued hand-over of the stopped request, if any, changes nothing.
    QCoreApplication::processEvents();
    EXPECT_EQ(image.ViewTiles().StoreCount(), 1);
    EXPECT_FALSE(image.ViewRenderPending());
    test::SaveTestScreenshot(viewer);
}

// The page's drawing is recorded by the render thread, once for every zoom and pan, and again
// after a layer is hidden; the user-interface thread only hands the page over.
TEST_F(ViewRenderThreadTest, TheRenderThreadRecordsThePageOnceForEveryView)
{
    ASSERT_NE(image.ViewRenderer(), nullptr);
    EXPECT_EQ(image.ViewRenderer()->RecordedCount(), 1); // the fitted view of SetUp
    viewer.ZoomCenter(612, 792, 100);
    viewer.WaitUntilRendered();
    const QImage blocks = Shown();
    EXPECT_EQ(Differing(blocks, Synchronous()), 0);
    viewer.MovePicture(-150, 0, true);
    viewer.WaitUntilRendered();
    EXPECT_EQ(image.ViewRenderer()->RecordedCount(), 1);

    // Hidden, the group's blocks and lines go: the page is recorded again, with the paper only.
    viewer.MovePicture(150, 0, true);
    viewer.setLayerVisible(image.GetPDFOCGItemID(1), false);
    viewer.InvalidateControl();
    viewer.WaitUntilRendered();
    EXPECT_EQ(image.ViewRenderer()->RecordedCount(), 2);
    const QImage hidden = Shown();
    EXPECT_EQ(Differing(hidden, Synchronous()), 0);
    int dark = 0;
    for (int y = 0; y < hidden.height(); ++y)
        for (int x = 0; x < hidden.width(); ++x)
            dark += qGray(hidden.pixel(x, y)) < 64;
    EXPECT_EQ(dark, 0);
    EXPECT_GT(Differing(hidden, blocks), 1000);
    test::SaveTestScreenshot(viewer);
}

TEST_F(ViewRenderThreadTest, TheFormerPixelsStayScaledUntilTheNewViewArrives)
{
    const QImage fitted = Shown();
    const TRect fittedPicture = viewer.Geometry().PictureRect;
    const TRect fittedDest = viewer.Geometry().DestRect;
    const QSize box = viewer.PaintBox()->size();
    const double fitZoom = viewer.Geometry().Zoom * 100;
    viewer.ZoomCenter(612, 792, fitZoom * 2);
    ASSERT_TRUE(image.ViewRenderPending());
    const QImage waiting = Shown();

    // Where the fitted view shows a flat colour (inside a block, or paper) around the page
    // point, the waiting view shows that colour at the point's new place.
    auto fittedAt = [&](QPointF page) {
        const double zx = static_cast<double>(fittedDest.Width()) / fittedPicture.Width();
        const double zy = static_cast<double>(fittedDest.Height()) / fittedPicture.Height();
        return QPoint(static_cast<int>(std::floor(fittedDest.Left -
                                                  std::round(fittedPicture.Left * zx) +
                                                  page.x() * zx)),
                      static_cast<int>(std::floor(fittedDest.Top -
                                                  std::round(fittedPicture.Top * zy) +
                                                  page.y() * zy)));
    };
    ASSERT_NEAR(viewer.Geometry().DestRect.Width(), fittedDest.Width() * 2, 2);
    int flat = 0, dark = 0, wrong = 0;
    for (int y = 4; y < box.height() - 4; y += 3) {
        for (int x = 4; x < box.width() - 4; x += 3) {
            const QPoint from = fittedAt(OnPage(QPointF(x + 0.5, y + 0.5)));
            if (from.x() < 1 || from.y() < 1 || from.x() >= box.width() - 1 ||
                from.y() >= box.height() - 1)
                continue;
            const QRgb colour = fitted.pixel(from);
            bool uniform = true;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    uniform = uniform && fitted.pixel(from + QPoint(dx, dy)) == colour;
            if (!uniform)
                continue;
            ++flat;
            dark += qGray(colour) < 64;
            wrong += waiting.pixel(x, y) != colour;
        }
    }
    EXPECT_GT(flat, 5000);
    EXPECT_GT(dark, 500); // the blocks are there, not blank paper
    EXPECT_EQ(wrong, 0);

    // The new view arrives through the event loop, as on screen.
    while (image.ViewRenderPending())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const QImage arrived = Shown();
    EXPECT_EQ(Differing(arrived, Synchronous()), 0);
    EXPECT_GT(Differing(arrived, waiting), 0); // sharp edges, not the fitted view enlarged
    test::SaveTestScreenshot(viewer);
}

// A view the render thread draws while the paint waits is shown by that paint: nothing is
// left pending, no paper or enlarged former pixels are shown first, and no further paint is
// asked for.
TEST_F(ViewRenderThreadTest, AViewDrawnWhileThePaintWaitsIsShownByThatPaint)
{
    // Long enough for any machine or sanitizer: the small page is drawn well within it.
    image.ViewWait = std::chrono::seconds(20);
    QSignalSpy arrived(&image, &TTarnLEADImage::ViewRendered);
    viewer.ZoomCenter(612, 792, 100);
    EXPECT_FALSE(image.ViewRenderPending());
    EXPECT_EQ(image.ViewTiles().StoreCount(), 1);
    EXPECT_EQ(Differing(Shown(), Synchronous()), 0);

    viewer.MovePicture(-150, 0, true);
    EXPECT_FALSE(image.ViewRenderPending());
    EXPECT_EQ(image.ViewTiles().StoreCount(), 2);
    EXPECT_EQ(Differing(Shown(), Synchronous()), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(arrived.count(), 0);
    test::SaveTestScreenshot(viewer);
}

// The memory of views the viewer let go gets its paper while the render thread has nothing to
// draw; a view drawn into it is the same as one drawn on paper laid for it.
TEST_F(ViewRenderThreadTest, AViewOnPaperLaidBeforeIsTheSameView)
{
    const TPdfViewRenderer* renderer = image.ViewRenderer();
    ASSERT_NE(renderer, nullptr);
    // Each zoom lets the pixels of the one before go once it is whole; the render thread lays
    // paper on their memory, and the next zoom of that size is drawn into it. The first two
    // zooms give the memory back.
    const double zooms[] = {150, 100, 150, 100, 150};
    for (size_t i = 0; i < std::size(zooms); ++i) {
        renderer->WaitIdle();
        const int before = renderer->DrawnOnLaidPaperCount();
        viewer.ZoomCenter(612, 792, zooms[i]);
        viewer.WaitUntilRendered();
        EXPECT_EQ(Differing(Shown(), Synchronous()), 0) << zooms[i];
        if (i >= 2) {
            EXPECT_EQ(renderer->DrawnOnLaidPaperCount(), before + 1) << zooms[i];
        }
    }
    test::SaveTestScreenshot(viewer);
}

} // namespace
} // namespace tarn
