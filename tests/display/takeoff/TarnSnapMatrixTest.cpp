/*
 * Checks the snap matrix, which answers from an index of the page's points, against a reference
 * that literally stores one entry per pixel. Both are filled from the same generated page, view,
 * layers and kinds, then asked about each pixel of a window, including pixels outside the matrix.
 * Hand-placed points then pin down the single rules: reach, ties, later points, clearing and
 * bounds. The last test covers the helper that turns the page's layer list into the mask of
 * visible layers which Fill takes.
 */
#include "display/takeoff/TarnSnapMatrix.h"
#include "tests/display/takeoff/ReferenceSnapMatrix.h"
#include "tests/display/takeoff/SnapTestPage.h"

#include <gtest/gtest.h>

#include <memory>

namespace tarn {
namespace {

using test::MakeSnapTestPage;
using test::TReferenceSnapMatrix;
using test::TSnapPageSpec;

constexpr TTarnPDFEntitySet kAllKinds = 0xFFFF;

TRasterViewGeometry View(double zoom, TRect picture, int destLeft, int destTop)
{
    TRasterViewGeometry g;
    g.Zoom = zoom;
    g.PictureRect = picture;
    // The size is cut to whole pixels: a width of 999 at zoom 0.11 gives 109.89 and is stored as
    // 109.
    g.DestRect = {destLeft, destTop, destLeft + static_cast<int>(picture.Width() * zoom),
                  destTop + static_cast<int>(picture.Height() * zoom)};
    return g;
}

// Same layer, entity and point; empty cells compare by emptiness alone.
::testing::AssertionResult SameEntry(const TTarnSnapMatrixEntry& index,
                                     const TTarnSnapMatrixEntry& reference, int c, int r)
{
    const bool same = index.Layer == reference.Layer &&
                      (reference.Layer == -1 || (index.EntityNo == reference.EntityNo &&
                                                 index.DrawingPoint == reference.DrawingPoint));
    if (same)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "at (" << c << ", " << r << ") index {" << index.Layer << ", " << index.EntityNo
           << ", " << index.DrawingPoint.X << ", " << index.DrawingPoint.Y << "} reference {"
           << reference.Layer << ", " << reference.EntityNo << ", " << reference.DrawingPoint.X
           << ", " << reference.DrawingPoint.Y << "}";
}

// Fills both matrices for a viewer of viewerW x viewerH and compares every pixel of the
// window (and a margin outside the matrix) at radius R; returns the number of snapped pixels.
int CompareWithReference(
    const TParsedPage& page, const TRasterViewGeometry& view, const std::vector<int>& layers,
    TTarnPDFEntitySet kinds, int viewerW, int viewerH, int R, const TRect& window,
    const std::function<void(TTarnSnapMatrix&, TReferenceSnapMatrix&)>& edit = nullptr)
{
    // FillPage sizes the reference itself to one column and one row less than the viewer.
    TReferenceSnapMatrix reference;
    reference.FillPage(
        page, layers, kinds, [&view](const TTarnRealPoint& p) { return view.DrawingToScreen(p); },
        viewerW, viewerH);
    TTarnSnapMatrix matrix;
    matrix.SetFindRadius(R);
    // Must match the size the reference chose, or cells at the edge would differ: a viewer of 121
    // x 91 has 120 x 90 cells.
    matrix.Resize(viewerW - 1, viewerH - 1);
    std::vector<bool> enabled;
    for (int layer : layers) {
        // Turns the layer list into flags by layer number, growing as needed: {1, 3} becomes
        // {false, true, false, true}. Layer numbers must not be negative, because the cast would
        // make them huge.
        if (static_cast<size_t>(layer) >= enabled.size())
            enabled.resize(static_cast<size_t>(layer) + 1, false);
        enabled[static_cast<size_t>(layer)] = true;
    }
    matrix.Fill(std::make_shared<const TSnapPointIndex>(page), view, enabled, kinds);
    // Edits come after both fills and before the comparison, and the callback has to make the same
    // change to both matrices.
    if (edit)
        edit(matrix, reference);
    int snapped = 0;
    // Right and Bottom are exclusive. A window of {-3, -3, 123, 93} thus covers three columns on
    // either side of the 120 cells.
    for (int c = window.Left; c < window.Right; ++c)
        for (int r = window.Top; r < window.Bottom; ++r) {
            const TTarnSnapMatrixEntry expected = reference.FindClosest(c, r, R);
            EXPECT_TRUE(SameEntry(matrix.FindClosest(c, r), expected, c, r));
            // The cell itself is compared as well as the search result, since a wrong cell can
            // stay hidden behind a nearer one.
            EXPECT_TRUE(SameEntry(matrix.getMatrixEntry(c, r), reference.Cell(c, r), c, r));
            if (expected.Layer != -1)
                ++snapped;
            // Stops at the first difference instead of reporting thousands. HasFailure covers the
            // whole test, so after one failed case the later ones stop at their first pixel and
            // miss their expected counts too; read the first failure.
            if (::testing::Test::HasFailure())
                return snapped;
        }
    return snapped;
}

TEST(SnapMatrixAgainstThePixelMatrix, EveryPixelOfGeneratedPagesAnswersAlike)
{
    // The default spec has a fixed seed, so each run compares the same 500 entities.
    const TParsedPage page = MakeSnapTestPage({});
    const struct {
        const char* name;
        TRasterViewGeometry view;
        std::vector<int> layers;
        TTarnPDFEntitySet kinds;
    } cases[] = {
        // The whole page in 120 x 90 pixels: many points per pixel, later ones keep it.
        {"fitted", View(0.11, {0, 0, 999, 799}, 2, 1), {1, 2, 3}, kAllKinds},
        // Three screen pixels per unit with the page far off the top left.
        {"zoomed", View(3, {0, 0, 1000, 800}, -600, -300), {1, 2, 3}, kAllKinds},
        {"one layer hidden", View(0.7, {0, 0, 1000, 800}, -300, -200), {1, 3}, kAllKinds},
        {"lines only",
         View(0.7, {100, 50, 1000, 800}, -150, -100),
         {1, 2, 3},
         EntityKind(pde_Line) | EntityKind(pde_PolyLine) | EntityKind(pde_Polygon)},
        {"points only", View(0.2, {0, 0, 1000, 800}, 0, 0), {2, 1, 3}, EntityKind(pde_Point)},
        {"page inside the view", View(0.05, {0, 0, 1000, 800}, 30, 40), {1, 2, 3}, kAllKinds},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int snapped =
            CompareWithReference(page, c.view, c.layers, c.kinds, 121, 91, 10, {-3, -3, 123, 93});
        // Two matrices that find nothing would also agree, so a least number of hits is required
        // among the 126 x 96 pixels compared.
        EXPECT_GT(snapped, 200);
    }
}

TEST(SnapMatrixAgainstThePixelMatrix, FullRadiusOfHalfAnInchAndDenseTies)
{
    // Half-unit coordinates on a small page at zoom 2: every point lands on an even pixel,
    // so equal distances are everywhere.
    TSnapPageSpec spec;
    spec.Seed = 7;
    spec.Entities = 300;
    spec.Width = 100;
    spec.Height = 80;
    // Gives 201 possible columns and 161 possible rows of points, close enough for many to be
    // equally far from a pixel.
    spec.Step = 0.5;
    const TParsedPage page = MakeSnapTestPage(spec);
    const int snapped = CompareWithReference(page, View(2, {0, 0, 100, 80}, 5, 5), {1, 2, 3},
                                             kAllKinds, 220, 180, 48, {60, 40, 110, 90});
    // The window has 50 x 50 = 2500 pixels, of which more than 2000 must find a point.
    EXPECT_GT(snapped, 2000);
}

TEST(SnapMatrixAgainstThePixelMatrix, WrittenAndClearedCellsCompeteAsCells)
{
    const TParsedPage page = MakeSnapTestPage({});
    const auto edit = [](TTarnSnapMatrix& m, TReferenceSnapMatrix& ref) {
        for (int i = 0; i < 60; ++i) {
            // Spreads the edits over columns -5 to 124 and rows -5 to 94, so some fall outside the
            // 120 x 90 cells and must be ignored by both. For i = 0 the cell is (-5, -5), for i =
            // 1 it is (32, 48).
            const int c = (i * 37) % 130 - 5, r = (i * 53) % 100 - 5;
            if (i % 3 == 0) {
                m.ClearCell(c, r);
                ref.SetCell(c, r, {});
            } else {
                // Layer 9 and numbers from 1000 do not occur on the page, so a written entry is
                // easy to spot in a failure message. Its drawing point is unrelated to the view:
                // the search must rank it by the cell it was written to.
                const TTarnSnapMatrixEntry e{9, 1000 + i, {c + 0.25, r + 0.5}};
                m.setMatrixEntry(c, r, e);
                ref.SetCell(c, r, e);
            }
        }
        // Clear every filled cell of a block.
        for (int c = 40; c < 60; ++c)
            for (int r = 30; r < 50; ++r)
                if (ref.Cell(c, r).Layer != -1) {
                    // Leaves a hole of 20 x 20 cells. Searches inside it must pass over the
                    // cleared points and look beyond: from column 50, column 60 is 10 away and
                    // just within the radius.
                    m.ClearCell(c, r);
                    ref.SetCell(c, r, {});
                }
    };
    CompareWithReference(page, View(0.7, {0, 0, 1000, 800}, -300, -200), {1, 2, 3}, kAllKinds, 121,
                         91, 10, {-3, -3, 123, 93}, edit);
}

// A matrix of 200 x 200 cells filled with single points at pixels of our choosing.
class SnapMatrixRules : public ::testing::Test {
protected:
    void Fill(const std::vector<TPoint>& points)
    {
        page = TParsedPage{};
        page.Layers.resize(2);
        int n = 0;
        for (const TPoint& p : points) {
            TTarnPDFEntity e;
            e.FLayer = 1;
            // The entity number is the point's position in the list, so a test can tell which
            // point was found.
            e.FEntityNumber = n++;
            e.FEntityType = pde_Point;
            e.fPath = {{{static_cast<double>(p.X), static_cast<double>(p.Y)}, ept_Move}};
            page.Layers[1].push_back(e);
        }
        page.IndexEntities();
        // Resizing empties the matrix, so it has to come before Fill. At zoom 1 without an offset,
        // a point's coordinates are its pixel.
        matrix.Resize(200, 200);
        matrix.Fill(std::make_shared<const TSnapPointIndex>(page), View(1, {0, 0, 200, 200}, 0, 0),
                    {false, true}, kAllKinds);
    }
    // Tells only which entity was found; tests that expect nothing look at the layer, which is -1
    // for an empty entry.
    int Found(int c, int r) { return matrix.FindClosest(c, r).EntityNo; }

    TParsedPage page;
    TTarnSnapMatrix matrix;
};

TEST_F(SnapMatrixRules, RadiusAndStrictlyNearer)
{
    // The search starts from a best distance of R + 1 and takes only what is strictly nearer, so a
    // radius of 48 reaches to just below 49.
    matrix.SetFindRadius(48);
    const struct {
        TPoint offset;
        bool found;
    } cases[] = {
        {{48, 0}, true},                     // 48 pixels straight to the right
        {{34, 34}, true},                    // about 48.08
        {{35, 35}, false},                   // about 49.5
        {{0, -48}, true},  {{49, 0}, false}, // 49 is not below 49
        {{48, 10}, false},                   // about 49.03
    };
    for (const auto& c : cases) {
        Fill({{100 + c.offset.X, 100 + c.offset.Y}});
        EXPECT_EQ(matrix.FindClosest(100, 100).Layer != -1, c.found)
            << c.offset.X << ", " << c.offset.Y;
    }
}

TEST_F(SnapMatrixRules, EquallyNearPointsGoToTheLeftColumnThenTheUpperRow)
{
    // Four points at distance 3 around (50, 50), listed right, below, above, left.
    Fill({{53, 50}, {50, 53}, {50, 47}, {47, 50}});
    // All four tie, and columns are scanned from the left: 47 comes before 50 and 53, so the last
    // point listed wins.
    EXPECT_EQ(Found(50, 50), 3); // the left one
    Fill({{53, 50}, {50, 53}, {50, 47}});
    EXPECT_EQ(Found(50, 50), 2); // same column: the upper one
    Fill({{50, 53}, {53, 50}});
    // Column 50 is scanned before column 53, whatever the rows are.
    EXPECT_EQ(Found(50, 50), 0);
    // A nearer point wins over any order.
    Fill({{47, 50}, {52, 51}});
    // (52, 51) is about 2.24 away and beats the point at distance 3, although its column is
    // scanned later.
    EXPECT_EQ(Found(50, 50), 1);
}

TEST_F(SnapMatrixRules, TheLaterPointOnAPixelKeepsIt)
{
    Fill({{10, 10}, {10, 10}, {10, 10}});
    EXPECT_EQ(Found(12, 12), 2);
    EXPECT_EQ(matrix.getMatrixEntry(10, 10).EntityNo, 2);
}

TEST_F(SnapMatrixRules, ResizeAndClearEmptyEveryCell)
{
    Fill({{10, 10}});
    matrix.SetValid(true);
    matrix.Clear();
    // Clear empties the cells but leaves the valid flag alone, whereas Resize below drops the flag
    // even when the size stays the same.
    EXPECT_TRUE(matrix.Valid());
    EXPECT_EQ(matrix.FindClosest(10, 10).Layer, -1);
    Fill({{10, 10}});
    matrix.SetValid(true);
    matrix.Resize(200, 200);
    EXPECT_FALSE(matrix.Valid());
    EXPECT_EQ(matrix.FindClosest(10, 10).Layer, -1);
    EXPECT_EQ(matrix.ColCount(), 200);
    matrix.SetRowCount(50);
    EXPECT_EQ(matrix.RowCount(), 50);
}

TEST_F(SnapMatrixRules, CellsOutsideTheMatrixAreEmptyAndCannotBeWritten)
{
    Fill({{199, 10}, {200, 20}}); // column 200 lies outside 200 columns
    EXPECT_EQ(matrix.getMatrixEntry(199, 10).EntityNo, 0);
    EXPECT_EQ(matrix.getMatrixEntry(200, 20).Layer, -1);
    EXPECT_EQ(matrix.getMatrixEntry(-1, 0).Layer, -1);
    // Point 1 would be only 2 pixels away, but its column is outside. Point 0, about 10.05 away,
    // is found instead.
    EXPECT_EQ(Found(198, 20), 0);
    matrix.setMatrixEntry(-1, 5, {1, 77, {0, 0}});
    matrix.setMatrixEntry(5, 200, {1, 78, {0, 0}});
    // The refused writes were aimed one pixel beyond the edge, so these searches, at distance 1,
    // would find them if they had been stored.
    EXPECT_EQ(matrix.FindClosest(0, 5).Layer, -1);
    EXPECT_EQ(matrix.FindClosest(5, 199).Layer, -1);
}

TEST_F(SnapMatrixRules, ANegativeRadiusFindsNothing)
{
    Fill({{10, 10}});
    // The limit R + 1 is then -1, and no distance lies below it.
    matrix.SetFindRadius(-2);
    EXPECT_EQ(matrix.FindClosest(10, 10).Layer, -1);
    // The limit is now 1: the pixel itself, at distance 0, is found, but a direct neighbour at
    // distance 1 is not.
    matrix.SetFindRadius(0);
    EXPECT_EQ(Found(10, 10), 0);
    EXPECT_EQ(matrix.FindClosest(11, 10).Layer, -1);
}

TEST(SnapLayerMask, OnlyThePositionsOfThePageLayerListAreRead)
{
    // Three positions; whatever lies beyond them must not be read.
    const int layers[] = {2, 4, 7};
    const int groups[] = {11, 12, 13};
    std::vector<int> read;
    const auto layerAt = [&](int L) {
        EXPECT_TRUE(L >= 0 && L < 3) << "position " << L;
        // A position out of range fails the check above and still gets a value, so the test goes
        // on without reading past the array.
        return L >= 0 && L < 3 ? layers[L] : 99;
    };
    const auto groupAt = [&](int L) {
        read.push_back(L);
        EXPECT_TRUE(L >= 0 && L < 3) << "position " << L;
        return L >= 0 && L < 3 ? groups[L] : 99;
    };
    const std::vector<bool> mask =
        VisibleSnapLayers(3, layerAt, groupAt, [](int group) { return group != 12; });
    EXPECT_EQ(read, (std::vector<int>{0, 1, 2}));
    // The mask is indexed by layer number, not by position. Group 12 is hidden, which leaves layer
    // 4 off, while 2 and 7 are on; the highest visible layer sets the length of 8.
    EXPECT_EQ(mask, (std::vector<bool>{false, false, true, false, false, false, false, true}));
    // A page without layers gives an empty mask, even though each group would be visible.
    EXPECT_TRUE(VisibleSnapLayers(0, layerAt, groupAt, [](int) { return true; }).empty());
}

} // namespace
} // namespace tarn
