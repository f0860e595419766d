// The drawing cache with the CAD viewer (built apart from the raster viewer's headers).
#include "display/cad/TarnAdvDXFViewer.h"
#include "display/takeoff/TarnDrawingCache.h"
#include "tests/display/cad/CadTestDrawings.h"

#include <QTest>
#include <algorithm>
#include <stdexcept>
#include <gtest/gtest.h>

namespace tarn {
namespace {

using test::FrameDrawing;
using test::LoadDrawing;
using test::TTempFolder;

// Shows plan.dxf in a CAD viewer and connects it to a cache whose callbacks append to one log.
// Comparing the whole log checks both which steps a load takes and their order.
class DrawingCacheCADTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        viewer.resize(300, 200);
        viewer.show();
        drawing = LoadDrawing(dir, FrameDrawing());
        viewer.SetFileNamePaged(File("plan.dxf"), 1, drawing);
        cache.SetCADViewer(&viewer);
        cache.SetMaxCacheCount(8);
        cache.OnStartLoad = [this](TTarnViewerType t, TObject*) { Log("start", t); };
        cache.OnChangeViewer = [this](TTarnViewerType t, TObject*) {
            EXPECT_TRUE(viewer.PaintInhibit()); // painting waits for the whole load
            Log("viewer", t);
        };
        cache.OnHandleCADToolbar = [this](TTarnViewerType t, TObject*) { Log("cad bar", t); };
        cache.OnUpdateLayout = [this](TObject*) { log.push_back("layout"); };
        cache.OnFinishLoad = [this](int index, TObject*) {
            log.push_back("finish " + std::to_string(index));
        };
    }
    std::string File(const std::string& name) const { return (dir.Path() / name).string(); }
    void Log(const std::string& what, TTarnViewerType t)
    {
        // The type is logged as its number, so tv_CAD appears as 3.
        log.push_back(what + " " + std::to_string(t));
    }

    TTempFolder dir;
    std::shared_ptr<TsgCADImage> drawing;
    TTarnAdvDXFViewer viewer;
    TTarnDrawingCache cache;
    std::vector<std::string> log;
};

TEST_F(DrawingCacheCADTest, RestoringACadEntryShowsItsGraphicAgain)
{
    cache.CacheDrawing(File("plan.dxf"), tv_CAD, 2, 1);
    // The entry shares the loaded graphic instead of copying it, so the pointers are equal.
    EXPECT_EQ(cache.DrawingCache().Items(0).fCADGraphic, drawing);
    EXPECT_FALSE(cache.DrawingCache().Items(0).fLEADImage); // no raster viewer set

    // Puts another graphic into the viewer, so that the pointer and file name checks below can
    // only pass if the restore took place.
    viewer.SetFileNamePaged(File("other.dxf"), 1, LoadDrawing(dir, FrameDrawing()));
    cache.DeCacheDrawing(0);
    EXPECT_EQ(viewer.CADGraphic(), drawing);
    EXPECT_EQ(viewer.FileName(), File("plan.dxf"));
    EXPECT_FALSE(viewer.PaintInhibit());
    // The layout comes before the tool bar and the viewer switch, and the last step reports the
    // drawing number 2, not the page 1.
    const std::vector<std::string> expected = {"start 3", "layout", "cad bar 3", "viewer 3",
                                               "finish 2"};
    EXPECT_EQ(log, expected);
}

TEST_F(DrawingCacheCADTest, AnOverlayDrawingNeedsNoLayoutUpdate)
{
    // DWF files (the second CAD kind) keep their layout per page.
    cache.CacheDrawing(File("plan.dwf"), tv_CAD, 5, 2);
    cache.DeCacheDrawing(0);
    EXPECT_EQ(log, (std::vector<std::string>{"start 3", "cad bar 3", "viewer 3", "finish 5"}));
}

TEST_F(DrawingCacheCADTest, RemovingTheShownEntryLeavesTheViewersGraphic)
{
    cache.CacheDrawing(File("plan.dxf"), tv_CAD, 2, 1);
    // Counts the fixture, the viewer and the entry among the holders; removing the entry must give
    // up exactly one of them.
    const long users = drawing.use_count();
    cache.RemoveEntry(File("plan.dxf"), 1);
    EXPECT_EQ(cache.DrawingCache().Count(), 0);
    EXPECT_EQ(drawing.use_count(), users - 1);
    EXPECT_EQ(viewer.CADGraphic(), drawing);
}

// The viewer paints once, after the owner has switched its viewer; a load that fails on its
// way paints nothing and leaves the viewer able to paint at its next change.
TEST_F(DrawingCacheCADTest, ALoadPaintsOnceAtItsEndAndAFailedOneNotAtAll)
{
    int paints = 0;
    viewer.OnPaint = [&](TObject*) {
        // A paint before the viewer switch would find no "viewer 3" in the log and fail here.
        EXPECT_NE(std::find(log.begin(), log.end(), "viewer 3"), log.end());
        ++paints;
    };
    cache.CacheDrawing(File("plan.dxf"), tv_CAD, 2, 1);
    cache.DeCacheDrawing(0);
    EXPECT_EQ(paints, 1);
    EXPECT_FALSE(viewer.PaintInhibit());

    paints = 0;
    log.clear();
    // The tool bar step runs before the viewer switch, so this throws in the middle of the load,
    // while painting is still held back.
    cache.OnHandleCADToolbar = [](TTarnViewerType, TObject*) {
        throw std::runtime_error("tool bar failed");
    };
    // Replaces the handler that looks for "viewer 3", since the log was cleared and the failed
    // load never gets to that step.
    viewer.OnPaint = [&](TObject*) { ++paints; };
    EXPECT_THROW(cache.DeCacheDrawing(0), std::runtime_error);
    EXPECT_EQ(paints, 0);
    EXPECT_FALSE(viewer.PaintInhibit());
    // Holding painting back and letting it go again must bring one paint, which shows that the
    // failed load left no hold behind.
    viewer.SetPaintInhibit(true);
    viewer.SetPaintInhibit(false);
    EXPECT_EQ(paints, 1);
}

} // namespace
} // namespace tarn
