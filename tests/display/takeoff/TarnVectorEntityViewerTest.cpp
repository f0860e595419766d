/*
 * Checks how the takeoff viewer snaps the pointer to the points of a PDF page's entities, and the
 * highlighting, layer switching and drawing information built on the same page. Each test writes a
 * small generated PDF, loads it into an image backed by the PDF library and shows it in a real
 * viewer window. Settle() then builds the snap matrix at once, and SnapNear() plays the pointer,
 * whose lookup also sets the viewer's selected entity. A zoom or a layer change makes the matrix
 * stale, so tests settle again before they expect snapping to the new view. SelectionEvents adds a
 * log of the highlight events to the same fixture.
 */
#include "tests/display/pdf/PdfParseTestDoc.h"
#include "tests/display/takeoff/ReferenceSnapMatrix.h"
#include "tests/display/takeoff/TestAdvVectorViewer.h"
#include "widgets/ScreenInfo.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <stdexcept>

namespace tarn {
namespace {

using test::TestAdvVectorViewer;
using test::TOcTestDoc;
using test::TReferenceSnapMatrix;

// One page at 72 dpi (page pixels are points, y from the top): layer "Walls" (group 1) holds
// the polyline (100, 92) - (300, 92) - (300, 292), layer "Doors" (group 2) the line
// (400, 92) - (500, 192) and a text, and a short line outside any group lands in layer 1.
TOcTestDoc PlanDoc()
{
    TOcTestDoc doc;
    doc.Groups = {"Walls", "Doors"};
    doc.Order = "[1 0 R 2 0 R]";
    // PDF content counts y from the bottom of the page and the viewer from the top, so on a page
    // 792 points high 700 becomes 792 - 700 = 92, 500 becomes 292 and the text's 300 becomes 492.
    // The tests use the converted values.
    doc.Contents = {"/OC /oc1 BDC 100 700 m 300 700 l 300 500 l S EMC "
                    "/OC /oc2 BDC 400 700 m 500 600 l S BT /F1 12 Tf 450 300 Td (Door) Tj ET EMC "
                    "50 50 m 60 60 l S"};
    return doc;
}

// 240 random lines on integer points over three groups: many points share pixels at the fit.
TOcTestDoc RandomDoc()
{
    TOcTestDoc doc;
    doc.Groups = {"A", "B", "C"};
    doc.Order = "[1 0 R 2 0 R 3 0 R]";
    // The fixed seed keeps the drawing the same from run to run. The exact lines do not matter,
    // because the reference matrix is filled from the same loaded page as the viewer's.
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> x(0, 612), y(0, 792), group(1, 3);
    std::string content;
    for (int i = 0; i < 240; ++i)
        content += "/OC /oc" + std::to_string(group(rng)) + " BDC " + std::to_string(x(rng)) + " " +
                   std::to_string(y(rng)) + " m " + std::to_string(x(rng)) + " " +
                   std::to_string(y(rng)) + " l S EMC ";
    doc.Contents = {content};
    return doc;
}

// Holds the library, image and viewer that a test works on. Nothing is loaded until Open() runs,
// so a test can alter its document first.
class VectorEntityViewerTest : public ::testing::Test {
protected:
    void Open(const TOcTestDoc& doc)
    {
        // The running test's name is part of the file name, so tests of different names do not
        // overwrite each other's PDF.
        path = (std::filesystem::temp_directory_path() /
                ("tarn_snap_" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                 ".pdf"))
                   .string();
        test::WriteTestFile(path, test::MakeOcTestPdf(doc));
        image.QuickPDF = &lib;
        image.UsingPDFLibrary = true;
        ASSERT_TRUE(image.LoadPDFFile(path, 1, -1));
        // At 72 dpi one page pixel is one point, which lets the tests write drawing coordinates
        // straight from the PDF content.
        image.UpdateDPI(72, 72);
        image.SetPage(1);
        ASSERT_FALSE(image.QuickPDFError);
        LoadTarnCursors(1.0);
        viewer.resize(400, 400);
        viewer.SetLEADImage(&image);
        viewer.SetViewerType(tv_Vector);
        viewer.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
        viewer.SetDrawingLoaded(true);
        viewer.RestoreToFullSize();
        // Handles the events still queued from showing and fitting, so a test starts with the view
        // laid out. The snap matrix is still unbuilt here; that takes Settle().
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        // The path stays empty when a test never opened a document. A file that is already gone is
        // no error, since remove() then just returns false.
        if (!path.empty())
            std::filesystem::remove(path);
    }
    TPoint Screen(double x, double y) { return viewer.PointDrawingToScreen({x, y}); }
    // Points a few device pixels beside the given drawing point, so a result exactly on that point
    // shows that it was snapped and not merely converted. Callers that want the bare position pass
    // 0, 0. The lookup also changes the selection and fires the highlight events, which is why
    // some tests ignore the result.
    TFPoint SnapNear(double x, double y, int dx = 2, int dy = 1)
    {
        const TPoint s = Screen(x, y);
        // Starts with a unit in place so that the check below sees the call clear it.
        std::string units = "in";
        const TFPoint p = viewer.GetDrawingCoords(s.X + dx, s.Y + dy, units);
        EXPECT_EQ(units, "");
        return p;
    }
    // The matrix built literally through the page source, as the viewer's build walks it.
    TReferenceSnapMatrix Reference()
    {
        TReferenceSnapMatrix ref;
        // Pixels are looked up from 0 to width() - 1 and height() - 1, so these are the highest
        // column and row.
        ref.Resize(viewer.width() - 1, viewer.height() - 1);
        const auto toScreen = [this](const TTarnRealPoint& p) {
            return viewer.PointDrawingToScreen(p);
        };
        // The handler holds references to the local ref and toScreen, so it has to be taken off
        // the image again before this function returns.
        image.OnEnumerateEntity = [&](const TTarnPDFEntity& e, TObject*) {
            ref.FillEntity(e, viewer.EntitySet(), toScreen, viewer.width(), viewer.height());
        };
        // Page() counts from one, the library's layer calls from zero.
        const int p = image.Page() - 1;
        // Hidden layers are skipped, so the reference follows the visibility at the time of the
        // call and must be built anew after a layer change.
        for (int L = 0; L < lib.GetPageLayerCount(p); ++L)
            if (image.getLayerVisible(lib.GetPageLayerOCG(p, L)))
                image.IterateEntities(lib.GetPageLayerLayer(p, L));
        image.OnEnumerateEntity = nullptr;
        return ref;
    }
    // Compares the viewer's lookup with the reference at each pixel. The loops end at the first
    // mismatch, as one wrong cell would otherwise flood the output with thousands of messages.
    void ExpectSameAsReference(int R)
    {
        viewer.SnapMatrix().SetFindRadius(R);
        const TReferenceSnapMatrix ref = Reference();
        int snapped = 0;
        for (int c = 0; c < viewer.width() && !HasFailure(); ++c)
            for (int r = 0; r < viewer.height() && !HasFailure(); ++r) {
                const TTarnSnapMatrixEntry want = ref.FindClosest(c, r, R);
                const TTarnSnapMatrixEntry got = viewer.SnapMatrix().FindClosest(c, r);
                EXPECT_EQ(got.Layer, want.Layer) << c << ", " << r;
                // A layer of -1 means that no point lies within the radius; the remaining fields
                // are compared only for a hit.
                if (want.Layer != -1) {
                    ++snapped;
                    EXPECT_EQ(got.EntityNo, want.EntityNo) << c << ", " << r;
                    EXPECT_EQ(got.DrawingPoint, want.DrawingPoint) << c << ", " << r;
                }
            }
        // Two empty matrices would agree everywhere, so a good number of pixels must really have
        // snapped.
        EXPECT_GT(snapped, 1000);
    }

    // Members are destroyed in reverse order: the viewer goes before the image it points to, and
    // the image before the library it points to. Keep this order when adding members.
    ScopedScreenMetrics screen{TScreenMetrics{}};
    TTarnPDFLibrary lib;
    TTarnVectorImage image;
    TestAdvVectorViewer viewer;
    std::string path;
};

TEST_F(VectorEntityViewerTest, SnapsToTheNearestEntityPointAndSelectsIt)
{
    Open(PlanDoc());
    ASSERT_TRUE(viewer.IsVector());
    EXPECT_EQ(viewer.SnapMatrix().FindRadius(), 48);
    // Before the first build there is nothing to snap to.
    const TPoint s = Screen(300, 92);
    std::string units;
    const TFPoint plain = viewer.GetDrawingCoords(s.X + 2, s.Y + 1, units);
    // Without a matrix the result must equal the plain conversion of the same screen pixel, offset
    // included.
    const TTarnRealPoint under = viewer.PointScreenToDrawing({s.X + 2, s.Y + 1});
    EXPECT_EQ(plain, (TFPoint{under.X, under.Y, 0}));
    EXPECT_EQ(viewer.EntityType(), "No Entity Selected");

    viewer.Settle();
    EXPECT_TRUE(viewer.SnapMatrixValid());
    EXPECT_EQ(SnapNear(300, 92), (TFPoint{300, 92, 0}));
    EXPECT_EQ(viewer.EntityType(), "Polyline Entity");
    EXPECT_EQ(viewer.EntityCount(), 3);
    // Entities and their points count from zero: (300, 92) is the second point of the first
    // entity.
    EXPECT_EQ(viewer.SelectedEntity().FEntityNumber, 0);
    EXPECT_EQ(viewer.SelectedEntity().FSelectedPoint, 1);
    EXPECT_DOUBLE_EQ(viewer.ClosestPoint().X, 300);

    EXPECT_EQ(SnapNear(500, 192), (TFPoint{500, 192, 0}));
    // Numbers run on across the groups; the door is the first entity of its own group and still
    // gets 1.
    EXPECT_EQ(viewer.SelectedEntity().FEntityNumber, 1);
    // Far from every point: the pointer's own drawing point, nothing selected.
    const TFPoint away = SnapNear(200, 600, 0, 0);
    // Screen() gives whole pixels, and with 792 points fitted into about 400 pixels one pixel
    // covers nearly 2 points, hence the tolerance.
    EXPECT_NEAR(away.X, 200, 2);
    EXPECT_EQ(viewer.EntityType(), "No Entity Selected");
}

TEST_F(VectorEntityViewerTest, EveryPixelSnapsAsTheLiteralMatrixWould)
{
    Open(RandomDoc());
    viewer.Settle();
    ExpectSameAsReference(5);
    // With a group hidden, after the next build.
    viewer.setLayerVisible(image.GetPDFOCGItemID(2), false);
    EXPECT_FALSE(viewer.SnapMatrixValid());
    viewer.Settle();
    ExpectSameAsReference(5);
    // Zoomed in, where the view reaches past the page's edges.
    viewer.ZoomCenter(20, 780, 300);
    viewer.Settle();
    viewer.SnapMatrix().SetFindRadius(48);
    const TReferenceSnapMatrix ref = Reference();
    int snapped = 0;
    // The search radius is now 48 instead of 5, so only every seventh column and row is tried to
    // keep the reference search affordable.
    for (int c = 0; c < viewer.width(); c += 7)
        for (int r = 0; r < viewer.height(); r += 7) {
            const TTarnSnapMatrixEntry want = ref.FindClosest(c, r, 48);
            // Whole entries are compared here, those without a hit included.
            EXPECT_EQ(viewer.SnapMatrix().FindClosest(c, r), want) << c << ", " << r;
            snapped += want.Layer != -1;
        }
    EXPECT_GT(snapped, 100);
}

TEST_F(VectorEntityViewerTest, SnapsToTheFormerViewUntilRebuilt)
{
    Open(PlanDoc());
    viewer.SetEnableResizeTimer(true);
    viewer.Settle();
    // Taken before the zoom, because Screen() converts with the view of the moment.
    const TPoint before = Screen(300, 92);
    viewer.ZoomCenter(300, 92, 150);
    EXPECT_FALSE(viewer.SnapMatrixValid());
    EXPECT_TRUE(viewer.PanZoomTimer().Enabled()); // started by the paint
    std::string units;
    // The old cells still answer at the old screen position.
    EXPECT_EQ(viewer.GetDrawingCoords(before.X, before.Y, units), (TFPoint{300, 92, 0}));
    viewer.Settle();
    EXPECT_TRUE(viewer.SnapMatrixValid());
    EXPECT_EQ(SnapNear(300, 92), (TFPoint{300, 92, 0}));
}

TEST_F(VectorEntityViewerTest, AcceptedKindsFollowSelectEntityAndTakeoffMode)
{
    Open(PlanDoc());
    constexpr TTarnPDFEntitySet shapes = EntityKind(pde_Point) | EntityKind(pde_Line) |
                                         EntityKind(pde_PolyLine) | EntityKind(pde_Polygon);
    // SelectEntity 0 takes the shapes whatever the mode, and 3 takes the shapes and text whatever
    // the mode. Only 2 follows the takeoff mode: tm_Line drops points, tm_Area drops single lines
    // as well, and tm_None takes everything including text.
    const struct {
        int select;
        TViewerTakeoffMode mode;
        TTarnPDFEntitySet kinds;
        bool textSnaps;
    } cases[] = {
        {0, tm_Area, shapes, false},
        {2, tm_None, shapes | EntityKind(pde_Text), true},
        {2, tm_Line, EntityKind(pde_Line) | EntityKind(pde_PolyLine) | EntityKind(pde_Polygon),
         false},
        {2, tm_Point, EntityKind(pde_Point), false},
        {2, tm_Area, EntityKind(pde_PolyLine) | EntityKind(pde_Polygon), false},
        {3, tm_Point, shapes | EntityKind(pde_Text), true},
    };
    for (const auto& c : cases) {
        viewer.SetSelectEntity(c.select);
        viewer.SetTakeoffMode(c.mode);
        // The accepted kinds are settled when the matrix is built, so each case forces a new
        // build.
        viewer.SetSnapMatrixValid(false);
        viewer.Settle();
        EXPECT_EQ(viewer.EntitySet(), c.kinds) << c.select << " " << int(c.mode);
        // The text starts at (450, 492). The next nearest point, (300, 292), is 250 points away,
        // about 126 pixels at the fit and beyond the radius of 48, so nothing is selected when
        // text is not accepted.
        SnapNear(450, 492, 0, 0);
        EXPECT_EQ(viewer.EntityType(), c.textSnaps ? "Text Entity" : "No Entity Selected")
            << c.select << " " << int(c.mode);
    }
    // Another SelectEntity keeps the kinds of the last build.
    viewer.SetSelectEntity(7);
    viewer.SetSnapMatrixValid(false);
    viewer.Settle();
    EXPECT_EQ(viewer.EntitySet(), shapes | EntityKind(pde_Text));
}

// One highlight event as it arrived: its name and its points in order. The defaulted comparison
// lets whole logs be compared at once.
struct TSelectionCall {
    std::string Kind;
    std::vector<TFPoint> Points;
    friend bool operator==(const TSelectionCall&, const TSelectionCall&) = default;
};

// One report of IterateEntityPoints.
struct TReport {
    TFPoint P;
    // Both are true when a single point is the whole report.
    bool First, Last;
    int Type;
    friend bool operator==(const TReport&, const TReport&) = default;
};

// Opens the plan, records highlight events in calls and builds the matrix, so a test can point at
// once.
class SelectionEvents : public VectorEntityViewerTest {
protected:
    void SetUp() override
    {
        Open(PlanDoc());
        viewer.SetSelectEntityEnable(true);
        viewer.OnDrawSelectedPoint = [this](const TFPoint& p, TObject*) {
            calls.push_back({"point", {p}});
        };
        viewer.OnDrawSelectedLine = [this](const TFPoint& a, const TFPoint& b, TObject*) {
            calls.push_back({"line", {a, b}});
        };
        viewer.OnDrawSelectedCurve = [this](const TFPoint& a, const TFPoint& b, const TFPoint& c,
                                            const TFPoint& d, TObject*) {
            calls.push_back({"curve", {a, b, c, d}});
        };
        viewer.Settle();
    }
    static TSelectionCall Line(double x0, double y0, double x1, double y1)
    {
        return {"line", {{x0, y0, 0}, {x1, y1, 0}}};
    }
    std::vector<TSelectionCall> calls;
};

TEST_F(SelectionEvents, TheEntityUnderThePointerIsHighlightedAndErasedAgain)
{
    const TSelectionCall walls1 = Line(100, 92, 300, 92), walls2 = Line(300, 92, 300, 292);
    const TSelectionCall door = Line(400, 92, 500, 192);
    SnapNear(300, 92);
    // A polyline is reported as one line event per segment, so three points give two events.
    EXPECT_EQ(calls, (std::vector<TSelectionCall>{walls1, walls2}));
    SnapNear(100, 92); // another point of the same entity: nothing changes
    EXPECT_EQ(calls.size(), 2u);
    calls.clear();
    SnapNear(400, 92); // the old highlight is drawn again (erased), then the new one
    EXPECT_EQ(calls, (std::vector<TSelectionCall>{walls1, walls2, door}));
    calls.clear();
    SnapNear(200, 600, 0, 0);
    // Erasing sends the same event with the same points as drawing. Here the door is erased and no
    // new entity follows.
    EXPECT_EQ(calls, (std::vector<TSelectionCall>{door}));
    EXPECT_EQ(viewer.LastEntity().FEntityNumber, -1);
}

TEST_F(SelectionEvents, InPointModeEachPointIsItsOwnHighlight)
{
    viewer.SetTakeoffMode(tm_Point);
    SnapNear(100, 92);
    SnapNear(300, 92);
    // Both points belong to the same polyline, which would change nothing in another mode. Here
    // the first point is drawn, then erased, then the second is drawn.
    const std::vector<TSelectionCall> expected = {
        {"point", {{100, 92, 0}}}, {"point", {{100, 92, 0}}}, {"point", {{300, 92, 0}}}};
    EXPECT_EQ(calls, expected);
}

TEST_F(SelectionEvents, NothingIsDrawnWithoutAllThreeEvents)
{
    // The walls hold no curve, yet the missing curve handler silences their line events too.
    viewer.OnDrawSelectedCurve = nullptr;
    SnapNear(300, 92);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(viewer.LastEntity().FEntityNumber, 0); // still highlighted as far as it knows
}

TEST_F(SelectionEvents, ResetErasesAndRepaintForgets)
{
    SnapNear(400, 92);
    calls.clear();
    viewer.ResetSelectedEntity(true);
    EXPECT_EQ(calls, (std::vector<TSelectionCall>{Line(400, 92, 500, 192)}));
    EXPECT_EQ(viewer.EntityType(), "No Entity Selected");
    viewer.ResetSelectedEntity(true); // nothing selected: nothing to erase
    EXPECT_EQ(calls.size(), 1u);

    SnapNear(400, 92);
    calls.clear();
    viewer.InvalidateControl(); // a repaint wipes the highlight: it is not erased again
    SnapNear(300, 92);
    // No door line comes first: sent after the repaint, it would draw the door instead of erasing
    // it.
    EXPECT_EQ(calls,
              (std::vector<TSelectionCall>{Line(100, 92, 300, 92), Line(300, 92, 300, 292)}));
}

TEST_F(SelectionEvents, WorkingEntityPointsAreReportedInOrder)
{
    std::vector<TReport> reports;
    viewer.OnIteratePoint = [&](const TFPoint& p, bool first, bool last, int type, TObject*) {
        reports.push_back({p, first, last, type});
    };
    viewer.IterateEntityPoints(); // no working entity yet
    EXPECT_TRUE(reports.empty());
    SnapNear(300, 92);
    // Takes the selected entity as the working one, so something has to be snapped to before this
    // call.
    viewer.SetWorkingEntity();
    viewer.IterateEntityPoints();
    const std::vector<TReport> all = {{{100, 92, 0}, true, false, ept_Move},
                                      {{300, 92, 0}, false, false, ept_Line},
                                      {{300, 292, 0}, false, true, ept_Line}};
    EXPECT_EQ(reports, all);
    reports.clear();
    viewer.SetTakeoffMode(tm_Point);
    viewer.IterateEntityPoints();
    // In point mode only the point that was snapped to is reported, as first and last at once, and
    // it keeps the type ept_Line it has within the path.
    EXPECT_EQ(reports, (std::vector<TReport>{{{300, 92, 0}, true, true, ept_Line}}));
    // The door joined at the nearer end: after the walls' last point.
    viewer.SetTakeoffMode(tm_None);
    SnapNear(400, 92);
    viewer.AddSelectedPath();
    // The walls' last point (300, 292) is about 224 points from the door, their first (100, 92) is
    // 300 away, so the door follows the last: 3 + 2 = 5 points. Only the count is checked.
    EXPECT_EQ(viewer.WorkingEntity().fPath.size(), 5u);
}

TEST_F(VectorEntityViewerTest, LayersShowHideAndVisibilityTexts)
{
    Open(PlanDoc());
    EXPECT_EQ(viewer.LayerCount(), 2);
    EXPECT_TRUE(viewer.HasLayers());
    EXPECT_EQ(viewer.getLayerName(1), "Walls");
    EXPECT_TRUE(viewer.getHasEntities(1));
    EXPECT_TRUE(viewer.getHasEntities(2));
    EXPECT_FALSE(viewer.getHasEntities(3));
    // Visibility is set and read by these item IDs, while names and entity checks above take the
    // group's number counted from one.
    const int walls = image.GetPDFOCGItemID(1), doors = image.GetPDFOCGItemID(2);

    viewer.Settle();
    viewer.setLayerVisible(doors, false);
    EXPECT_FALSE(viewer.getLayerVisible(doors));
    EXPECT_FALSE(viewer.SnapMatrixValid());
    viewer.Settle();
    SnapNear(500, 192, 0, 0);
    EXPECT_EQ(viewer.EntityType(), "No Entity Selected");
    viewer.SetSnapMatrixValid(true);
    viewer.setLayerVisible(doors, false); // unchanged: the matrix stays valid
    EXPECT_TRUE(viewer.SnapMatrixValid());

    // The second character switches the walls and the third the doors, 0 hiding and 1 showing. "1"
    // is filled up with 1s to "111", while the longer "0100" keeps its length and hides only the
    // doors.
    const struct {
        std::string text, extended;
        bool walls, doors;
    } cases[] = {{"1", "111", true, true},
                 {"101", "101", false, true},
                 {"0100", "0100", true, false},
                 {"", "111", true, true}};
    for (const auto& c : cases) {
        // UpdateLayersVisible() writes the extended text back into its argument, so it gets a
        // copy.
        std::string text = c.text;
        viewer.UpdateLayersVisible(text);
        EXPECT_EQ(text, c.extended) << c.text;
        EXPECT_EQ(viewer.getLayerVisible(walls), c.walls) << c.text;
        EXPECT_EQ(viewer.getLayerVisible(doors), c.doors) << c.text;
    }
}

// A change of the page's layers draws the page once at its normal end (the page is parsed
// again for the layers now shown); a change that ends by an error draws nothing and only puts
// the flag back. Either way the snap matrix is stale.
TEST_F(VectorEntityViewerTest, ALayerChangeDrawsThePageAtItsEndAndAFailedOneNotAtAll)
{
    Open(PlanDoc());
    const int doors = image.GetPDFOCGItemID(2);
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "failing" : "normal");
        // Marked valid in each round so that the check at the end sees the change itself make it
        // stale.
        viewer.SetSnapMatrixValid(true);
        const auto changes = [&] {
            EXPECT_TRUE(image.PDFPaintInhibit());
            viewer.setLayerVisible(doors, !viewer.getLayerVisible(doors));
            // The unparsed page serves as the probe: drawing parses it again, so PageParsed()
            // afterwards tells whether the page was drawn.
            lib.SetPageParsed(image.Page(), false);
            ASSERT_FALSE(image.PageParsed());
            if (fails)
                throw std::runtime_error("layer change failed");
        };
        if (fails)
            EXPECT_THROW(viewer.RunPDFLayerChange(changes), std::runtime_error);
        else
            viewer.RunPDFLayerChange(changes);
        EXPECT_EQ(image.PageParsed(), !fails);
        // The paint inhibit must be lifted on both ways out, or the view would stay unpainted
        // after a failed change.
        EXPECT_FALSE(image.PDFPaintInhibit());
        EXPECT_FALSE(viewer.SnapMatrixValid());
    }
}

TEST_F(VectorEntityViewerTest, DrawingInfoAddsLayerAndEntityCounts)
{
    Open(PlanDoc());
    const std::string info = viewer.DrawingInfo();
    const std::string head = "File: " + image.FileName() + ", Page: 1\n\nVector PDF\n\nRotation: ";
    EXPECT_EQ(info.substr(0, head.size()), head);
    // The four entities are the polyline, the door line, the text and the line outside any group.
    // The rotation's value between head and tail is left unchecked.
    const std::string tail = "\nDpi(V): 72\nLayers:   2\nEntities: 4\n";
    // Must be fatal: with a shorter text the unsigned subtraction below would wrap around and
    // substr() would throw.
    ASSERT_GE(info.size(), tail.size());
    EXPECT_EQ(info.substr(info.size() - tail.size()), tail);
    viewer.SetAddFileInfo(false);
    // rfind() with position 0 can match only at the start, so this asks whether the text begins
    // with the heading.
    EXPECT_EQ(viewer.DrawingInfo().rfind("Vector PDF\n\n", 0), 0u);
}

TEST_F(VectorEntityViewerTest, SnapSupportNeedsAVectorPdfPage)
{
    Open(PlanDoc());
    EXPECT_TRUE(viewer.SupportsEntitySnap());
    // Support and the switch are separate: a page that can snap still starts with snapping off.
    EXPECT_FALSE(viewer.EntitySnap());
    viewer.SetEntitySnap(true);
    EXPECT_TRUE(viewer.EntitySnap());
    // The same PDF stays loaded; the viewer type alone takes the support away.
    viewer.SetViewerType(tv_Raster);
    EXPECT_FALSE(viewer.SupportsEntitySnap());
}

TEST_F(VectorEntityViewerTest, APageWithoutEntitiesGivesThePointersPoint)
{
    TOcTestDoc doc = PlanDoc();
    // The only difference from the plan used elsewhere, and enough for the viewer to find no
    // entities.
    doc.OptionalContent = false;
    Open(doc);
    EXPECT_FALSE(viewer.IsVector());
    viewer.Settle();
    EXPECT_FALSE(viewer.SnapMatrixValid()); // nothing was built
    const TFPoint p = SnapNear(300, 92);
    // Repeats the default offset of SnapNear(), 2 across and 1 down, to convert the very same
    // pixel.
    const TTarnRealPoint expected =
        viewer.PointScreenToDrawing({Screen(300, 92).X + 2, Screen(300, 92).Y + 1});
    EXPECT_EQ(p, (TFPoint{expected.X, expected.Y, 0}));
    EXPECT_EQ(viewer.EntityType(), "No Entity Selected");
    EXPECT_EQ(viewer.EntityCount(), 0);
    // Switching snapping on has no effect where the page does not support it.
    viewer.SetEntitySnap(true);
    EXPECT_FALSE(viewer.EntitySnap());
    EXPECT_EQ(viewer.DrawingInfo().find("Layers:"), std::string::npos);
}

TEST_F(VectorEntityViewerTest, DeletingADrawingForwardsOnlyPdfFiles)
{
    Open(PlanDoc());
    const int documents = lib.DocumentCount();
    // The last four characters, ".pdf", are exchanged, so the name differs from the loaded file
    // only in its extension.
    viewer.DeleteDrawing(path.substr(0, path.size() - 4) + ".tif", 1);
    EXPECT_EQ(lib.DocumentCount(), documents);
    std::string upper = path;
    upper.replace(upper.size() - 4, 4, ".PDF");
    // The image is given the same upper-case name as the call below, so the names agree and only
    // the extension's case is tested. The member path keeps the real name for TearDown().
    image.SetFullFileName(upper);
    viewer.DeleteDrawing(upper, 1);
    EXPECT_EQ(lib.DocumentCount(), documents - 1);
}

} // namespace
} // namespace tarn
