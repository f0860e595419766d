/*
 * Checks how CAD entities are broken down into iteration points, selection strokes and kind names.
 * Entities are built in memory without a drawing file, passed with a matrix to the free functions,
 * and compared with literal results. Points carry first and last marks and an arc flag, so an arc
 * contributes its middle and its end, while its start belongs to the segment before it.
 */
#include "display/cad/CadEntityPoints.h"
#include "model/TarnBaseConst.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

// Only the vertices and the closed flag are set. A vertex written without a second value has no
// bulge, so it starts a straight segment.
TsgDXFLWPolyline Poly(std::vector<TsgPolyVertex> vertices, bool closed)
{
    TsgDXFLWPolyline p;
    p.Vertices = std::move(vertices);
    p.Flags = closed ? TsgDXFPolyline::FlagClosed : 0;
    return p;
}

using P = TCadIteratedPoint;

TEST(CadEntityPoints, PolylinesReportArcsByTheirMiddleAndEndOnce)
{
    // An arc's middle lies half the chord times the bulge to the right of its direction. From (0,
    // 0) to (20, 0) with bulge 1 that is 10 below, (10, -10); bulge -1 puts it above, and a
    // closing arc running left has its right side upwards, giving (10, 10).
    struct Case {
        const char* Name;
        TsgDXFLWPolyline Poly;
        std::vector<P> Points;
    } cases[] = {
        {"closed square: the first vertex again, last",
         Poly({{{0, 0}}, {{10, 0}}, {{10, 10}}, {{0, 10}}}, true),
         {{{0, 0}, true, false, 0},
          {{10, 0}, false, false, 0},
          {{10, 10}, false, false, 0},
          {{0, 10}, false, false, 0},
          {{0, 0}, false, true, 0}}},
        {"two arcs in a row: the shared vertex once",
         Poly({{{0, 0}, 1}, {{20, 0}, -1}, {{40, 0}}}, false),
         {{{0, 0}, true, false, 0},
          {{10, -10}, false, false, ept_Arc2},
          {{20, 0}, false, false, ept_Arc3},
          {{30, 10}, false, false, ept_Arc2},
          {{40, 0}, false, true, ept_Arc3}}},
        {"closing arc: its end is the last point",
         Poly({{{0, 0}}, {{20, 0}, 1}}, true),
         {{{0, 0}, true, false, 0},
          {{20, 0}, false, false, 0},
          {{10, 10}, false, false, ept_Arc2},
          {{0, 0}, false, true, ept_Arc3}}},
        {"a bulge towards the same point is a plain vertex",
         Poly({{{5, 5}, 1}, {{5, 5}}, {{9, 5}}}, false),
         {{{5, 5}, true, false, 0}, {{5, 5}, false, false, 0}, {{9, 5}, false, true, 0}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EntityIterationPoints(c.Poly, FMatIdentity()), c.Points) << c.Name;
}

TEST(CadEntityPoints, PointsLeaveThroughTheTransform)
{
    TsgDXFLine line;
    line.Point = {1, 2, 3};
    line.Point1 = {4, 5, 3};
    // The left factor applies first: (1, 2) turned by 90 degrees is (-2, 1), and the shift by 100
    // makes it (98, 1).
    const TFMatrix m = FMatMultiply(FMatRotateZ(90), FMatTranslate(100, 0));
    auto points = EntityIterationPoints(line, m);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NEAR(points[0].Point.X, 98, 1e-9);
    EXPECT_NEAR(points[0].Point.Y, 1, 1e-9);
    EXPECT_EQ(points[0].Point.Z, 3);
    EXPECT_TRUE(points[0].First && points[1].Last);
    TsgDXFSolid solid;
    solid.Point = {0, 0};
    solid.Point1 = {1, 0};
    solid.Point2 = {0, 1};
    solid.Point3 = {1, 1};
    auto corners = EntityIterationPoints(solid, FMatIdentity());
    ASSERT_EQ(corners.size(), 4u);
    // Corners come in field order, not around the outline, so the third is Point2.
    EXPECT_EQ(corners[2].Point, (TFPoint{0, 1, 0}));
    EXPECT_TRUE(corners[3].Last);
    TsgDXFEllipse ellipse;
    EXPECT_TRUE(EntityIterationPoints(ellipse, FMatIdentity()).empty());
}

TEST(CadEntityPoints, SelectionStrokesCloseBackToTheFirstVertex)
{
    auto strokes = EntitySelectionStrokes(Poly({{{0, 0}}, {{20, 0}, 1}}, true), FMatIdentity());
    ASSERT_EQ(strokes.size(), 2u);
    EXPECT_EQ(strokes[0].Kind, skLine);
    EXPECT_EQ(strokes[1].Kind, skCurve);
    EXPECT_EQ(strokes[1].P0, (TFPoint{20, 0, 0}));
    EXPECT_EQ(strokes[1].P1, (TFPoint{0, 0, 0}));
    EXPECT_EQ(strokes[1].M, (TFPoint{10, 10, 0}));
    TsgCADHatch hatch;
    // Two boundaries give two strokes, however many edges they have.
    hatch.Boundaries = {{{0, 0}, {1, 0}, {1, 1}}, {{5, 5}, {6, 6}}};
    EXPECT_EQ(EntitySelectionStrokes(hatch, FMatIdentity()).size(), 2u);
    TsgDXFSolid solid;
    EXPECT_TRUE(EntitySelectionStrokes(solid, FMatIdentity()).empty());
}

TEST(CadEntityPoints, KindsAreNamedByTheirClass)
{
    TsgDXFArc arc;
    TsgDXFEllipse ellipse;
    TsgDXFDimension dimension;
    TsgDXFAttrib attrib;
    TsgDXFMText mtext;
    TsgCADHatch hatch;
    TsgDXFLeader leader;
    TsgDXFSolid solid;
    // The entries point at the locals above, which must outlive the table.
    struct Case {
        const TsgDXFEntity* Entity;
        std::string Text;
        bool Elevation;
    } cases[] = {
        {&arc, "Curve Entity", true},         {&ellipse, "Curve Entity", true},
        {&dimension, "Insert Entity", false}, {&attrib, "Text Entity", false},
        {&mtext, "Text Entity", false},       {&hatch, "Polygon Entity", true},
        {&leader, "Unknown Entity", false},   {&solid, "Solid Entity", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EntityKindText(c.Entity), c.Text);
        EXPECT_EQ(EntityShowsElevation(*c.Entity), c.Elevation) << c.Text;
    }
    // A null entity is a valid argument and has its own text.
    EXPECT_EQ(EntityKindText(nullptr), "No Entity Selected");
}

} // namespace
} // namespace tarn
