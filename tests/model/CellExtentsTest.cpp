// A takeoff cell's extents as its stored line keeps them: grown as its points are drawn, the
// same after its drawing was turned as had its points been drawn on the turned drawing, whole
// numbers that read back as written, and never the line's "no extent" -1.

#include "model/CellExtents.h"

#include "model/AdvDrawListN.h"
#include "model/CellInfoOS.h"

#include "TestDrawList.h"

#include <gtest/gtest.h>

#include <ostream>

namespace tarn {

void PrintTo(const TCellExtents& e, std::ostream* os)
{
    *os << "{" << e.MinX << " .. " << e.MaxX << ", " << e.MinY << " .. " << e.MaxY << "}";
}

namespace {

using test::TestControl;

struct TPointOf {
    TDrawAction Action;
    TTarnRealPoint P;
};

// A 1700 × 1100 scan at 100 dpi with cell B1 current on an engine drawing on `control`.
struct TScanEngine {
    explicit TScanEngine(TestControl& control, int width = 1700, int height = 1100)
    {
        engine.SetPaintBox(&control);
        engine.setDrawingFileInfo("C:\\Plans\\scan.tif", 1, 100, 100, width, height);
        engine.SetSRC("B1");
        engine.DrawingListOS().celllist()->SetTabletAction(taContLine);
    }
    TTarnCustomCellList& Cells() { return *engine.DrawingListOS().celllist(); }
    void Draw(const std::vector<TPointOf>& points)
    {
        for (const TPointOf& p : points)
            engine.AddPoint(p.P.X, p.P.Y, p.Action);
    }
    // The current cell's extents as its stored line reads back.
    TCellExtents Stored()
    {
        TTarnCellInfoOS read(1);
        read.ExtractFromString(4, Cells().CellString());
        return {read.MinX, read.MaxX, read.MinY, read.MaxY};
    }
    TTarnAdvDrawListN engine;
};

bool Covers(const TCellExtents& e, const TTarnRealPoint& p)
{
    return e.MinX <= p.X && p.X <= e.MaxX && e.MinY <= p.Y && p.Y <= e.MaxY;
}

// A cell drawn on a scan, the scan then turned (a quarter either way, half a turn): the cell's
// stored extents are exactly those of the turned points drawn on the turned scan by a cell
// without extents, they read back as written, and they hold every point.
TEST(CellExtents, ATurnedCellKeepsTheExtentsOfItsPointsDrawnOnTheTurnedPage)
{
    const std::vector<TPointOf> drawn = {{daMove, {156.5, 100.25}},
                                         {daLine, {516.5, 100.25}},
                                         {daLine, {516.5, 480.75}},
                                         {daLine, {1650.5, 1090.5}}};
    const struct {
        const char* Name;
        TDrawingPointMap Map;
        int Width, Height; // of the turned scan
    } turns[] = {
        {"clockwise",
         [](const TTarnRealPoint& p) {
             return TTarnRealPoint{1100 - p.Y, p.X};
         },
         1100, 1700},
        {"counterclockwise",
         [](const TTarnRealPoint& p) {
             return TTarnRealPoint{p.Y, 1700 - p.X};
         },
         1100, 1700},
        {"half a turn",
         [](const TTarnRealPoint& p) {
             return TTarnRealPoint{1700 - p.X, 1100 - p.Y};
         },
         1700, 1100},
    };
    for (const auto& t : turns) {
        SCOPED_TRACE(t.Name);
        TestControl control;
        TScanEngine scan(control);
        scan.Draw(drawn);
        scan.engine.DrawingListOS().MapDrawingPoints(scan.engine.DrawingIndex(),
                                                     {t.Map, scan.engine.ExtentControl()});

        TScanEngine again(control, t.Width, t.Height);
        std::vector<TPointOf> turned;
        for (const TPointOf& p : drawn)
            turned.push_back({p.Action, t.Map(p.P)});
        again.Draw(turned);

        const TCellExtents stored = scan.Stored();
        EXPECT_EQ(again.Stored(), stored);
        EXPECT_EQ(TCellExtents({scan.Cells().MinX(), scan.Cells().MaxX(), scan.Cells().MinY(),
                                scan.Cells().MaxY()}),
                  stored)
            << "the line reads back as the cell holds it";
        for (const TPointOf& p : turned)
            EXPECT_TRUE(Covers(stored, p.P)) << p.P.X << "," << p.P.Y;
    }
}

// A cell whose stored extents did not read back (-1, as a line written with a bound such as
// 1904.5 reads) takes, at its next point, the extents drawing all its points gives on each axis
// without them: no -1 is taken for a coordinate. An axis with both bounds grows as before.
TEST(CellExtents, ACellWithoutStoredExtentsGrowsFromAllItsPoints)
{
    const std::vector<TPointOf> points = {{daMove, {1904.5, 156.25}}, {daLine, {1904.5, 516}}};
    const TPointOf next{daLine, {1200, 700}};
    TestControl control;
    TScanEngine drawnAnew(control);
    drawnAnew.Draw(points);
    drawnAnew.Draw({next});
    const TCellExtents anew = drawnAnew.Stored();
    const struct {
        const char* Name;
        TCellExtents Stored;
        TCellExtents Grown;
    } cases[] = {
        {"none read back", {-1, -1, -1, -1}, anew},
        {"only the maximum down", {-1, -1, -1, 516}, anew},
        {"only the minimum across", {1713, -1, 106, 574}, {anew.MinX, anew.MaxX, 106, 770}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TScanEngine scan(control);
        TTarnPointList& list = *scan.engine.CurrentList();
        for (const TPointOf& p : points)
            list.Add(list.MakeLine(p.Action, p.P));
        scan.Cells().SetExtents(c.Stored);
        scan.Draw({next});
        const TCellExtents stored = scan.Stored();
        EXPECT_EQ(c.Grown, stored);
        for (const TTarnRealPoint& p : {points[0].P, points[1].P, next.P})
            EXPECT_TRUE(Covers(stored, p)) << p.X << "," << p.Y;
    }
}

// No bound is ever the stored "no extent": one that would be -1 lies one further out, still
// holding the coordinate.
TEST(CellExtents, NoBoundIsEverMinusOne)
{
    const struct {
        const char* Name;
        double Min, Max, A;
        int Size;
        bool IsX;
        double GrownMin, GrownMax;
    } cases[] = {
        {"first point a quarter of the width in", -1, -1, 199, 800, true, -2, 799},
        {"first point a third of the height in", -1, -1, 199, 600, false, -2, 599},
        {"first point at -1 on no control", -1, -1, -1, 0, true, -2, 0},
        {"a tenth past -1", 5, 10, -1, 800, true, -2, 10},
        {"a negative maximum a tenth past -1", -20, -10, -1, 600, false, -20, 0},
    };
    for (const auto& c : cases) {
        double min = c.Min, max = c.Max;
        GrowExtent(min, max, c.A, c.Size, c.IsX);
        EXPECT_EQ(c.GrownMin, min) << c.Name;
        EXPECT_EQ(c.GrownMax, max) << c.Name;
    }
}

// The points a drawing grows extents by: not a circle's third point, nor a comment's text.
TEST(CellExtents, DrawnExtentsLeaveOutWhatDrawingLeavesOut)
{
    TTarnPointList points;
    for (const char* line :
         {"8,100,100", "9,200,100", "10,5000,5000", "20,150,150,2,0",
          "27,0,0,1,255,-13,Arial,0,0,10,1,0,0,0", "21,0,0,Check 9000", "22,0,0"})
        points.Add(line);
    // From the first point, a quarter of the 100-pixel width before it and three quarters
    // after, a third of the height before and two thirds after; the second point a tenth past.
    EXPECT_EQ(TCellExtents({75, 220, 67, 166}), DrawnExtents(points, {100, 100}));
}

} // namespace
} // namespace tarn
