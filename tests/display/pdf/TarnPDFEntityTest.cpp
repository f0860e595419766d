/*
 * Checks the path and entity types that PDF extraction builds on, without any PDF. Entities are
 * copied, joined to further paths and looked up by number, and a recording canvas collects moves
 * and lines into a path. Paths are compared point by point, including whether a point is a move or
 * a line.
 */
#include "display/pdf/TarnPDFEntity.h"
#include "display/pdf/PDFParsePicasso.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

// Lets a braced list of points stand as a path inside the tables and calls below.
TTarnObjPointArray Path(std::initializer_list<TTarnEntityPoint> points)
{
    return points;
}

TEST(TarnPDFEntityTest, CopyEntityOwnsItsPath)
{
    TTarnPDFEntity a;
    a.fPath = Path({{{1, 2}, ept_Move}, {{3, 4}, ept_Line}});
    a.FText = "x";
    a.FEntityNumber = 7;
    a.FStrokeColor = clRed;
    TTarnPDFEntity b;
    b.CopyEntity(a);
    // Changing the source after the copy shows whether the two share their points; b must keep the
    // old 1.
    a.fPath[0].Point.X = 99;
    EXPECT_EQ(b.fPath[0].Point.X, 1);
    EXPECT_EQ(b.FText, "x");
    EXPECT_EQ(b.FEntityNumber, 7);
    EXPECT_EQ(b.FStrokeColor, clRed);
}

TEST(TarnPDFEntityTest, AddPathJoinsAtTheNearerEnd)
{
    // Runs from 0 to 10 on the x axis. A piece starting at 11 goes behind it and one ending at -1
    // goes in front. Whichever piece comes second has its opening move turned into a line, so the
    // result stays one connected path.
    const TTarnObjPointArray existing = Path({{{0, 0}, ept_Move}, {{10, 0}, ept_Line}});
    const struct {
        const char* Name;
        TTarnObjPointArray Added;
        TTarnObjPointArray Expected;
    } cases[] = {
        {"after: its last point is nearer", Path({{{11, 0}, ept_Move}, {{20, 0}, ept_Line}}),
         Path({{{0, 0}, ept_Move}, {{10, 0}, ept_Line}, {{11, 0}, ept_Line}, {{20, 0}, ept_Line}})},
        {"before: the first point is nearer", Path({{{-20, 0}, ept_Move}, {{-1, 0}, ept_Line}}),
         Path(
             {{{-20, 0}, ept_Move}, {{-1, 0}, ept_Line}, {{0, 0}, ept_Line}, {{10, 0}, ept_Line}})},
        {"tie: before", Path({{{5, 5}, ept_Move}, {{5, 5}, ept_Line}}),
         Path({{{5, 5}, ept_Move}, {{5, 5}, ept_Line}, {{0, 0}, ept_Line}, {{10, 0}, ept_Line}})},
        {"empty addition", Path({}), existing},
    };
    for (const auto& c : cases) {
        TTarnPDFEntity e;
        e.fPath = existing;
        e.AddPath(c.Added);
        EXPECT_EQ(e.fPath, c.Expected) << c.Name;
    }
    TTarnPDFEntity empty;
    empty.AddPath(existing);
    EXPECT_EQ(empty.fPath, existing);
}

TEST(TarnPDFEntityTest, IndexEntitiesFindsEveryNumber)
{
    TParsedPage page;
    // Entry 0 stays empty, so layers 1 and 2 can be used as indexes directly.
    page.Layers.resize(3);
    // Numbers are split across the layers, 0 and 3 here and 1 and 2 in the next, so a lookup by
    // number cannot succeed by simply counting through them. Number 3 is the second entity of
    // layer 1, hence index 1.
    for (int n : {0, 3})
        page.Layers[1].emplace_back().FEntityNumber = n;
    for (int n : {1, 2})
        page.Layers[2].emplace_back().FEntityNumber = n;
    page.IndexEntities();
    ASSERT_EQ(page.EntityCount(), 4);
    EXPECT_EQ(page.ByNumber[3].Layer, 1);
    EXPECT_EQ(page.ByNumber[3].Index, 1);
    EXPECT_EQ(page.ByNumber[2].Layer, 2);
    EXPECT_EQ(page.ByNumber[2].Index, 1);
}

TEST(PDFParsePicassoTest, ClosePathReturnsToTheLastSubpathStart)
{
    TPDFParsePicasso canvas;
    // Closing an empty path has no start to return to and adds nothing.
    canvas.ClosePath();
    EXPECT_TRUE(canvas.FPath.empty());
    canvas.MoveTo(0, 0);
    canvas.AddLineToPath(5, 0);
    canvas.MoveTo(10, 10);
    canvas.AddLineToPath(20, 10);
    // Adds a line back to (10, 10), where the second subpath began, and not to (0, 0), where the
    // whole path did.
    canvas.ClosePath();
    ASSERT_EQ(canvas.FPath.size(), 5u);
    EXPECT_EQ(canvas.FPath[4], (TTarnEntityPoint{{10, 10}, ept_Line}));
    // Already at the start: nothing is added.
    canvas.ClosePath();
    // This line ends on the subpath start itself, so it is the sixth point and the close after it
    // adds no seventh.
    canvas.AddLineToPath(10, 10);
    canvas.ClosePath();
    EXPECT_EQ(canvas.FPath.size(), 6u);
    // Without a move the first point is the start.
    TPDFParsePicasso lines;
    lines.AddLineToPath(1, 1);
    lines.AddLineToPath(2, 2);
    lines.ClosePath();
    EXPECT_EQ(lines.FPath.back(), (TTarnEntityPoint{{1, 1}, ept_Line}));
}

TEST(PDFParsePicassoTest, ClippingFlagsDependOnTheModel)
{
    // Both models mark the path as a clipping path, but only the GDI+ one also asks for a clip
    // region.
    TPDFParsePicasso gdi(pmGDIPlus), cairo(pmCairo);
    gdi.SetClippingPath(pfAlternate);
    cairo.SetClippingPath(pfWinding);
    EXPECT_TRUE(gdi.FIsClippingPath);
    EXPECT_TRUE(gdi.FNeedClipRegion);
    EXPECT_EQ(gdi.FFillMode, pfAlternate);
    EXPECT_TRUE(cairo.FIsClippingPath);
    EXPECT_FALSE(cairo.FNeedClipRegion);
}

} // namespace
} // namespace tarn
