/*
 * Tests the drawing cache from the inside out: first the bare list of entries with its lookups and
 * age order, then restoring without a viewer, then a cache connected to a shown viewer. Caching
 * takes from the viewer what the entry's type needs, a page copy or a PDF document and page, and
 * restoring puts it back. Each restore reports its steps through callbacks, which the tests
 * collect in a log and compare as a whole, so a missing, extra or misplaced step fails.
 */
#include "display/takeoff/TarnDrawingCache.h"
#include "tests/display/pdf/PdfParseTestDoc.h"
#include "tests/display/raster/ShownViewer.h"
#include "tests/display/takeoff/TestAdvVectorViewer.h"
#include "tests/platform/raster/RasterTestImages.h"
#include "widgets/ScreenInfo.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tarn {
namespace {

using test::TestAdvVectorViewer;

// A CAD graphic stand-in: the cache only keeps and lets go of it.
class TBlankGraphic : public TGraphic {
public:
    TFRect Extents() const override { return {}; }
    void DrawRect(QPainter&, const TFRect&, const QRectF&) override {}
};

TEST(DrawingCacheEntries, FoundByExactFileNameAndPageOrByDrawingNumber)
{
    TDrawingCache cache;
    // An empty cache has no oldest entry and answers -1.
    EXPECT_EQ(cache.Oldest(), -1);
    const struct {
        const char* file;
        int page, index;
    } entries[] = {{"/plans/A.pdf", 1, 0},
                   {"/plans/A.pdf", 2, 1},
                   {"/plans/a.pdf", 1, 2},
                   {"/plans/B.tif", 1, 1}};
    for (const auto& e : entries) {
        // Add returns the new entry by reference, and the key fields are filled in afterwards.
        TDrawingCacheItem& item = cache.Add();
        item.fFileName = e.file;
        item.fPage = e.page;
        item.fDrawingIndex = e.index;
    }
    EXPECT_EQ(cache.IsInCache("/plans/A.pdf", 2), 1);
    EXPECT_EQ(cache.IsInCache("/plans/a.pdf", 1), 2); // case counts
    EXPECT_EQ(cache.IsInCache("/plans/A.pdf", 3), -1);
    EXPECT_EQ(cache.IsInCache(1), 1); // the first of that drawing number
    EXPECT_EQ(cache.IsInCache(9), -1);
    EXPECT_EQ(cache.Oldest(), 0);
    // Entry 0 was added first and so was the oldest; touching it makes it the newest, and entry 1
    // takes its place.
    cache.Touch(cache.Items(0));
    EXPECT_EQ(cache.Oldest(), 1);

    // The arguments are old file, new file, old page and new page. The entry is renamed in place
    // and keeps position 3.
    cache.UpdateDrawingInfo("/plans/B.tif", "/plans/B2.tif", 1, 4);
    EXPECT_EQ(cache.IsInCache("/plans/B2.tif", 4), 3);
    cache.Items(3).fCADGraphic = std::make_shared<TBlankGraphic>();
    std::weak_ptr<TGraphic> graphic = cache.Items(3).fCADGraphic;
    // This second owner keeps the graphic alive, so the check after the removal shows that the
    // cache gives up only its own share.
    std::shared_ptr<TGraphic> shown = graphic.lock(); // a viewer still shows it
    cache.RemoveEntry("/plans/B2.tif", 4);
    EXPECT_EQ(cache.Count(), 3);
    EXPECT_FALSE(graphic.expired());
    cache.DeleteEntry("/plans/A.pdf", 2);
    // An unknown key changes nothing: the count falls from 3 to 2 through the deletion before it
    // alone.
    cache.DeleteEntry("/plans/none.pdf", 1);
    EXPECT_EQ(cache.Count(), 2);
    // Two entries are left, and the one at position 0 was touched later. The other, a.pdf, is
    // therefore the older one and goes, although it stands second.
    cache.RemoveOldest();
    EXPECT_EQ(cache.IsInCache("/plans/a.pdf", 1), -1);
    cache.Clear();
    EXPECT_EQ(cache.Count(), 0);
}

TEST(DrawingCacheRestore, WithoutItsViewerTheOwnerIsStillToldOfTheSwitch)
{
    TTarnDrawingCache cache;
    std::vector<std::string> log;
    auto logType = [&](const char* what) {
        return [&log, what](TTarnViewerType t, TObject*) {
            log.push_back(what + std::string(" ") + std::to_string(t));
        };
    };
    cache.OnStartLoad = logType("start");
    cache.OnChangeViewer = logType("viewer");
    cache.OnHandlePDFToolbar = logType("pdf bar");
    cache.OnHandleCADToolbar = logType("cad bar");
    cache.OnFinishLoad = [&](int index, TObject*) {
        log.push_back("finish " + std::to_string(index));
    };
    cache.CacheDrawing("/plans/A.pdf", tv_Vector, 3, 1);
    cache.CacheDrawing("/plans/B.dwf", tv_CAD, 4, 1);
    cache.DeCacheDrawing(0);
    cache.DeCacheDrawing(1);
    // The two kinds differ in order: a PDF entry (5) switches the viewer before its tool bar, a
    // CAD entry (3) after it. Neither step is left out for lack of a viewer.
    const std::vector<std::string> expected = {"start 5", "viewer 5",  "pdf bar 5", "finish 3",
                                               "start 3", "cad bar 3", "viewer 3",  "finish 4"};
    EXPECT_EQ(log, expected);
}

// A shown viewer on a grey raster page; the cache holds it and a CAD viewer it never uses.
class DrawingCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadTarnCursors(1.0);
        const TRasterBitmap page =
            test::GreyBitmap(300, 200, [](int x, int y) { return (x + y) % 256; });
        ASSERT_TRUE(test::ShowPageFitted(viewer, image, page, 100, 300));
        cache.SetVectorViewer(&viewer);
        cache.SetMaxCacheCount(8);
        cache.OnStartLoad = [this](TTarnViewerType t, TObject*) { Log("start", t); };
        cache.OnChangeViewer = [this](TTarnViewerType t, TObject*) { Log("viewer", t); };
        cache.OnHandlePDFToolbar = [this](TTarnViewerType t, TObject*) { Log("pdf bar", t); };
        // Raster and PDF restores must not call this; it is logged so that a stray call shows up
        // in the comparison.
        cache.OnHandleCADToolbar = [this](TTarnViewerType t, TObject*) { Log("cad bar", t); };
        cache.OnUpdateLayout = [this](TObject*) { log.push_back("layout"); };
        cache.OnFinishLoad = [this](int index, TObject*) {
            log.push_back("finish " + std::to_string(index));
        };
    }
    void Log(const std::string& what, TTarnViewerType t)
    {
        log.push_back(what + " " + std::to_string(t));
    }
    // Lists the file names in cache order, which lets a test see both what was dropped and where
    // the rest stands.
    std::vector<std::string> Files() const
    {
        std::vector<std::string> files;
        for (int i = 0; i < cache.DrawingCache().Count(); ++i)
            files.push_back(cache.DrawingCache().Items(i).fFileName);
        return files;
    }

    ScopedScreenMetrics screen{TScreenMetrics{}};
    TTarnLEADImage image;
    TestAdvVectorViewer viewer;
    TTarnDrawingCache cache;
    std::vector<std::string> log;
};

TEST_F(DrawingCacheTest, AtTheLimitTheEntryCachedLongestAgoGoes)
{
    // All in one breath: no clock moves between these calls.
    for (const char* f : {"A", "B", "C", "D", "E", "F", "G", "H"})
        cache.CacheDrawing(f, tv_Raster, 1, 1);
    cache.CacheDrawing("A", tv_Raster, 1, 1); // refreshed, not added
    EXPECT_EQ(cache.DrawingCache().Count(), 8);
    cache.CacheDrawing("I", tv_Raster, 1, 1);
    // Caching A again made B the oldest, so B makes room for I. A still keeps its first position:
    // a refresh changes the age, not the place.
    EXPECT_EQ(Files(), (std::vector<std::string>{"A", "C", "D", "E", "F", "G", "H", "I"}));
    for (int n = 0; n < 30; ++n)
        cache.CacheDrawing("Z" + std::to_string(n), tv_Raster, 1, 1);
    EXPECT_EQ(cache.DrawingCache().Count(), 8);
    // Of 30 new entries the last 8 stay, so the first one left is number 30 - 8 = 22.
    EXPECT_EQ(Files().front(), "Z22");
    EXPECT_EQ(Files().back(), "Z29");
}

TEST_F(DrawingCacheTest, KeysAreFileAndPageAsWritten)
{
    cache.CacheDrawing("/plans/A.tif", tv_Raster, 0, 1);
    cache.CacheDrawing("/plans/A.tif", tv_Raster, 0, 2);
    cache.CacheDrawing("/plans/a.tif", tv_Raster, 0, 1);
    cache.CacheDrawing("/plans/A.tif", tv_Raster, 0, 1);
    // The page number and the letter case each make a key of their own; the fourth call repeats
    // the first key and adds nothing.
    EXPECT_EQ(cache.DrawingCache().Count(), 3);
    cache.CacheDrawing("/plans/B.tif", tv_Raster, -1, 1); // no drawing number: nothing
    EXPECT_EQ(cache.IsInCache("/plans/B.tif", 1), -1);
}

TEST_F(DrawingCacheTest, WithoutALimitTheCacheGrows)
{
    // Zero lifts the limit of 8 set by the fixture, so all 20 entries stay.
    cache.SetMaxCacheCount(0);
    for (int n = 0; n < 20; ++n)
        cache.CacheDrawing("D" + std::to_string(n), tv_Raster, n, 1);
    EXPECT_EQ(cache.DrawingCache().Count(), 20);
}

TEST_F(DrawingCacheTest, AnEntryKeepsACopyOfThePageWithoutItsDisplayBitmap)
{
    cache.CacheDrawing("/plans/A.tif", tv_Raster, 4, 1);
    // The reference is used again after the second CacheDrawing below, so it also relies on the
    // refresh changing this entry in place.
    const TDrawingCacheItem& item = cache.DrawingCache().Items(0);
    ASSERT_TRUE(item.fLEADImage);
    EXPECT_EQ(item.fLEADImage->BitmapWidth(), 300);
    EXPECT_EQ(item.fLEADImage->BitmapHeight(), 200);
    EXPECT_FALSE(static_cast<const TTarnLEADImage&>(*item.fLEADImage).DrawingBitmap().Allocated());
    EXPECT_EQ(item.fDrawingIndex, 4);
    EXPECT_EQ(item.fViewerType, tv_Raster);
    // Only a PDF entry has a document number; a raster entry keeps -1.
    EXPECT_EQ(item.FPDFDocument, -1);
    // Refreshing takes the page again by the entry's own viewer type.
    image.BitmapHdl() = test::GreyBitmap(120, 80, [](int, int) { return 7; });
    cache.CacheDrawing("/plans/A.tif", tv_CAD, 9, 1);
    // The new page was taken, but the tv_CAD and 9 passed with the refresh were not: the entry
    // keeps its raster type and drawing number 4 and gets no CAD graphic.
    EXPECT_EQ(item.fLEADImage->BitmapWidth(), 120);
    EXPECT_EQ(item.fDrawingIndex, 4);
    EXPECT_FALSE(item.fCADGraphic);
}

TEST_F(DrawingCacheTest, RestoringARasterEntryShowsItsPageAgain)
{
    cache.CacheDrawing("/plans/A.tif", tv_Raster, 4, 1);
    // Shows a different, smaller page, so that the width of 300 can only come back from the entry.
    image.BitmapHdl() = test::GreyBitmap(120, 80, [](int, int) { return 7; });
    image.UpdateDrawingBitmap();
    cache.DeCacheDrawing(cache.IsInCache("/plans/A.tif", 1));
    EXPECT_EQ(image.BitmapWidth(), 300);
    EXPECT_TRUE(static_cast<const TTarnLEADImage&>(image).DrawingBitmap().Allocated());
    // The fixture's page has the grey (x + y) % 256, which is 30 at (10, 20).
    EXPECT_EQ(image.BitmapHdl().PixelRgb(10, 20), qRgb(30, 30, 30));
    const std::vector<std::string> expected = {"start 1", "viewer 1", "pdf bar 1", "finish 4"};
    EXPECT_EQ(log, expected);
}

TEST_F(DrawingCacheTest, AnEntryOfNoViewerLoadsNothing)
{
    cache.CacheDrawing("/plans/X.dat", tv_Unknown, 6, 1);
    image.BitmapHdl() = test::GreyBitmap(120, 80, [](int, int) { return 7; });
    cache.DeCacheDrawing(0);
    // Start and finish are still reported, but there is no viewer switch or tool bar step between
    // them, and the image keeps its width of 120.
    EXPECT_EQ(log, (std::vector<std::string>{"start 4", "finish 6"}));
    EXPECT_EQ(image.BitmapWidth(), 120);
    log.clear();
    // This is what IsInCache answers for a missing key; passing it on calls no callback at all.
    cache.DeCacheDrawing(-1);
    EXPECT_TRUE(log.empty());
}

TEST_F(DrawingCacheTest, RestoringAPdfEntrySelectsItsDocumentAndPage)
{
    TTarnPDFLibrary lib;
    TTarnVectorImage pdf;
    pdf.QuickPDF = &lib;
    pdf.UsingPDFLibrary = true;
    test::TOcTestDoc doc;
    // Two content streams make two pages, so the restore has a page to choose.
    doc.Contents = {"/OC /oc1 BDC 10 10 m 20 20 l S EMC", "/OC /oc1 BDC 30 30 m 40 40 l S EMC"};
    const std::string path =
        (std::filesystem::temp_directory_path() / "tarn_cache_plan.pdf").string();
    test::WriteTestFile(path, test::MakeOcTestPdf(doc));
    ASSERT_TRUE(pdf.LoadPDFFile(path, 2, -1));
    pdf.UpdateDPI(72, 72);
    pdf.SetPage(2);
    viewer.SetLEADImage(&pdf);
    viewer.SetViewerType(tv_Vector);
    const int document = pdf.PDFDocument();
    cache.CacheDrawing(path, tv_Vector, 3, 2);
    // The entry keeps the number of the open document.
    EXPECT_EQ(cache.DrawingCache().Items(0).FPDFDocument, document);

    // Leaves the cached page, and the next two lines switch on what loading must switch off, so
    // each check below has a change to detect.
    pdf.SetPage(1);
    viewer.SetEnableResizeTimer(true);
    viewer.SetSnapMatrixValid(true);
    // Takes the place of the logging callback, which is why the expected log has no "viewer 5".
    cache.OnChangeViewer = [&](TTarnViewerType, TObject*) {
        EXPECT_FALSE(viewer.EnableResizeTimer()); // held back while loading
        EXPECT_FALSE(viewer.SnapMatrixValid());
    };
    cache.DeCacheDrawing(0);
    EXPECT_EQ(pdf.Page(), 2);
    // The document number is unchanged, so the page was selected in the document that was already
    // open.
    EXPECT_EQ(pdf.PDFDocument(), document);
    EXPECT_EQ(viewer.PageNo(), 2);
    EXPECT_TRUE(viewer.EnableResizeTimer());
    EXPECT_EQ(log, (std::vector<std::string>{"start 5", "pdf bar 5", "finish 3"}));
    std::filesystem::remove(path);
}

} // namespace
} // namespace tarn
