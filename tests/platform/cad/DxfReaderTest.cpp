/*
 * Builds small DXF drawings in memory, reads them into a fresh database and checks the entities,
 * layers, layouts and boxes that come out. TDxfTestFile writes the groups, Read hands the text to
 * ReadDxfData, and Model and As reach the typed entities. Iterate is used where inserts must be
 * followed through their blocks. The last tests compare whole databases through the text made by
 * Describe. Some tests change the global limits MaxWalkSteps, DxfPartBytes and CadBoxInPartsFrom
 * and set them back at their end, so tests of one process must run one after another.
 */
#include "platform/cad/DxfReader.h"
#include "platform/cad/CadExceptions.h"
#include "platform/cad/TsgDXFConverter.h"
#include "tests/platform/cad/DxfTestFile.h"
#include "tests/platform/cad/ProxyGraphicsWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

namespace tarn {
namespace {

using test::TDxfTestFile;

// The name serves the error messages, which quote it. Exceptions of the reader pass through to the
// caller; the tests of damaged files count on that.
std::unique_ptr<TsgDXFConverter> Read(const std::string& text, const std::string& name = "t.dxf")
{
    auto db = std::make_unique<TsgDXFConverter>();
    ReadDxfData(text, name, *db);
    return db;
}

// The result refers into the database, so the pointer returned by Read must be kept in a variable
// for as long as entities are used.
const std::vector<std::unique_ptr<TsgDXFEntity>>& Model(const TsgDXFConverter& db)
{
    return db.ModelLayout().Block->Entities;
}

// ASSERT macros need a function returning void, hence the EXPECT here. A base class is accepted as
// well: an LWPOLYLINE can be taken as TsgDXFPolyline, which lets one check serve both kinds of
// polyline.
template <typename T> const T& As(const TsgDXFEntity& e)
{
    EXPECT_NE(dynamic_cast<const T*>(&e), nullptr);
    return static_cast<const T&>(e);
}

// The tolerance absorbs the rounding of sines and cosines in turned coordinates. Leaving out z
// still checks it, against 0.
void ExpectDxfPoint(const TFPoint& p, double x, double y, double z = 0)
{
    EXPECT_NEAR(p.X, x, 1e-9);
    EXPECT_NEAR(p.Y, y, 1e-9);
    EXPECT_NEAR(p.Z, z, 1e-9);
}

// The entities are written in the order in which they are checked, and the index into the model is
// the only link between the two halves. A new entity goes at the end, or the indexes below have to
// move with it.
TEST(DxfReader, ReadsEveryEntityKindWithItsGeometry)
{
    TDxfTestFile f;
    f.Begin("ENTITIES");
    f.G(0, "POINT").G(8, "0").Point(10, 1, 2, 3);
    f.Line("0", 0, 0, 10, 5);
    f.G(0, "SOLID").G(8, "0").Point(10, 0, 0).Point(11, 4, 0).Point(12, 0, 3).Point(13, 4, 3);
    f.G(0, "CIRCLE").G(8, "0").Point(10, 5, 5).G(40, 2.5);
    f.G(0, "ARC").G(8, "0").Point(10, 0, 0).G(40, 1.0).G(50, 90.0).G(51, 180.0);
    f.G(0, "ELLIPSE").G(8, "0").Point(10, 1, 1).Point(11, 4, 0).G(40, 0.5).G(41, 0.0).G(42, 3.14);
    // A bulge belongs to the vertex written before it, so 1.0 here bends the segment from the
    // first vertex to the second. The other two vertices carry none.
    f.G(0, "LWPOLYLINE").G(8, "0").G(90, 3).G(70, 1).G(10, 0.0).G(20, 0.0).G(42, 1.0);
    f.G(10, 2.0).G(20, 0.0).G(10, 2.0).G(20, 2.0);
    f.G(0, "SPLINE").G(8, "0").G(70, 8).G(71, 3).G(72, 8).G(73, 4).G(74, 0);
    // Four control points of degree 3 need 4 + 3 + 1 = 8 knots. Repeating the end knots four times
    // makes the curve start and end on its outer control points, which the checks of front and
    // back rely on.
    for (double k : {0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0})
        f.G(40, k);
    f.Point(10, 0, 0).Point(10, 1, 2).Point(10, 3, 2).Point(10, 4, 0);
    f.G(0, "TEXT").G(8, "0").Point(10, 7, 8).G(40, 2.0).G(1, "Door").G(50, 30.0);
    // Long texts come in pieces: group 3 holds the leading part and group 1 the last. Joined, they
    // contain one \P break, so two lines result, and the font code inside the braces must vanish
    // from the second.
    f.G(0, "MTEXT")
        .G(8, "0")
        .Point(10, 1, 9)
        .G(40, 1.5)
        .G(71, 1)
        .G(3, "First\\P")
        .G(1, "{\\fArial|b1;Second}");
    f.G(0, "LEADER").G(8, "0").G(71, 1).G(76, 3).Point(10, 0, 0).Point(10, 5, 5).Point(10, 8, 5);
    f.End().Eof();

    auto db = Read(f.Ascii());
    const auto& m = Model(*db);
    ASSERT_EQ(m.size(), 11u);
    std::vector<TsgEntityKind> kinds;
    for (const auto& e : m)
        kinds.push_back(e->Kind());
    EXPECT_EQ(kinds,
              (std::vector<TsgEntityKind>{ekPoint, ekLine, ekSolid, ekCircle, ekArc, ekEllipse,
                                          ekLWPolyline, ekSpline, ekText, ekMText, ekLeader}));
    ExpectDxfPoint(As<TsgDXFPoint>(*m[0]).Point, 1, 2, 3);
    ExpectDxfPoint(As<TsgDXFLine>(*m[1]).Point1, 10, 5);
    // The outline of a solid runs through its third corner last.
    auto corners = As<TsgDXFSolid>(*m[2]).Corners();
    ExpectDxfPoint(corners[2], 4, 3);
    ExpectDxfPoint(corners[3], 0, 3);
    EXPECT_EQ(As<TsgDXFCircle>(*m[3]).Radius, 2.5);
    const auto& arc = As<TsgDXFArc>(*m[4]);
    // Radius 1 about the origin from 90 to 180 degrees: the arc starts at (0, 1) and ends at (-1,
    // 0). A reader taking the angles as radians or running clockwise would miss one of the two.
    ExpectDxfPoint(arc.PointAt(arc.StartAngle), 0, 1);
    ExpectDxfPoint(arc.Approximation().back(), -1, 0);
    EXPECT_EQ(As<TsgDXFEllipse>(*m[5]).Ratio, 0.5);
    const auto& lw = As<TsgDXFLWPolyline>(*m[6]);
    ASSERT_EQ(lw.Vertices.size(), 3u);
    EXPECT_TRUE(lw.Closed());
    EXPECT_EQ(lw.Vertices[0].Bulge, 1.0);
    const auto& spline = As<TsgDXFSpline>(*m[7]);
    EXPECT_EQ(spline.Knots.size(), 8u);
    // With an odd number of points spread evenly over the parameter, index size / 2 is the
    // parameter 0.5, for which the middle point is worked out below.
    std::vector<TFPoint> curve = spline.Curve(8);
    ExpectDxfPoint(curve.front(), 0, 0);
    ExpectDxfPoint(curve.back(), 4, 0);
    // The middle of the symmetric cubic: (0 + 3 + 9 + 4) / 8, (0 + 6 + 6 + 0) / 8.
    ExpectDxfPoint(curve[curve.size() / 2], 2, 1.5);
    const auto& text = As<TsgDXFText>(*m[8]);
    EXPECT_EQ(text.Text, "Door");
    EXPECT_EQ(text.Rotation, 30.0);
    EXPECT_EQ(As<TsgDXFMText>(*m[9]).Lines(), (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(As<TsgDXFLeader>(*m[10]).Points.size(), 3u);
}

// An arc's angles are kept as directions within one turn. Far from zero a double cannot tell
// one quadrant from the next: an arc starting at 1.2e18 degrees (120 degrees on) would have
// its box stepped through quadrants for ever.
TEST(DxfReader, ArcAnglesAreKeptWithinOneTurn)
{
    // The sine of 60 degrees. It is the height of the arc starting at 120 degrees and the right
    // side of the one ending at 330.
    const double s = std::sqrt(3.0) / 2;
    // Angles are reduced to the range from 0 up to 360: -90 becomes 270 and 720 becomes 0. Near
    // 1.2e18 neighbouring doubles lie 256 apart, so adding 90 to step to the next quadrant would
    // leave the angle where it was.
    struct Case {
        double Start, End;
        double KeptStart, KeptEnd;
        TCadBox Box; // radius 1 about the origin
    } cases[] = {
        {-90, 90, 270, 90, TCadBox::Of(0, -1, 1, 1)},
        {450, 720, 90, 0, TCadBox::Of(-1, -1, 1, 1)},
        {1e308, -1e308, std::fmod(1e308, 360), 360 - std::fmod(1e308, 360), TCadBox()},
        {-1.2e18, -30, 240, 330, TCadBox::Of(-0.5, -1, s, -0.5)},
        {1.2e18, 30, 120, 30, TCadBox::Of(-1, -1, 1, s)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Start << " to " << c.End);
        TDxfTestFile f;
        f.Begin("ENTITIES").G(0, "ARC").G(8, "0").Point(10, 0, 0).G(40, 1.0);
        f.G(50, c.Start).G(51, c.End).End().Eof();
        auto db = Read(f.Ascii());
        const auto& arc = As<TsgDXFArc>(*Model(*db).at(0));
        EXPECT_NEAR(arc.StartAngle, c.KeptStart, 1e-9);
        EXPECT_NEAR(arc.EndAngle, c.KeptEnd, 1e-9);
        const TCadBox box = db->LayoutBox(db->ModelLayout());
        ASSERT_TRUE(box.Valid());
        // An empty expected box marks the row whose angles are too large to work out a box by
        // hand. For it the kept angles and the validity of the box are enough.
        if (!c.Box.Valid())
            continue;
        EXPECT_NEAR(box.Left, c.Box.Left, 1e-9);
        EXPECT_NEAR(box.Bottom, c.Box.Bottom, 1e-9);
        EXPECT_NEAR(box.Right, c.Box.Right, 1e-9);
        EXPECT_NEAR(box.Top, c.Box.Top, 1e-9);
    }
}

// Both polyline forms must end up in the same vertex list, with the bulge on the vertex where its
// segment starts. The same checks then run on either through the base class.
TEST(DxfReader, BulgesBecomeArcsThroughTheirMiddlePoint)
{
    TDxfTestFile f;
    f.Begin("ENTITIES");
    // A half circle from (0, 0) to (2, 0) counter-clockwise passes (1, -1).
    f.G(0, "LWPOLYLINE").G(8, "0").G(90, 2).G(70, 0).G(10, 0.0).G(20, 0.0).G(42, 1.0);
    f.G(10, 2.0).G(20, 0.0);
    // The same as an old-style polyline with a negative bulge: it passes (1, 1).
    f.G(0, "POLYLINE").G(8, "0").G(66, 1).G(70, 0).Point(10, 0, 0, 0);
    // In the old form the vertices are records of their own, gathered into the polyline until
    // SEQEND. They must not show up as entities, which the count of two below confirms.
    f.G(0, "VERTEX").G(8, "0").Point(10, 0, 0).G(42, -1.0);
    f.G(0, "VERTEX").G(8, "0").Point(10, 2, 0);
    f.G(0, "SEQEND").End().Eof();
    auto db = Read(f.Ascii());
    const auto& m = Model(*db);
    ASSERT_EQ(m.size(), 2u);
    struct Case {
        const TsgDXFPolyline* Poly;
        double MidY;
    } cases[] = {{&As<TsgDXFPolyline>(*m[0]), -1}, {&As<TsgDXFPolyline>(*m[1]), 1}};
    for (const Case& c : cases) {
        const auto& v = c.Poly->Vertices;
        ASSERT_EQ(v.size(), 2u);
        ExpectDxfPoint(BulgeMidPoint(v[0].Point, v[1].Point, v[0].Bulge), 1, c.MidY);
        std::vector<TFPoint> outline = c.Poly->Outline(8);
        ExpectDxfPoint(outline.front(), 0, 0);
        ExpectDxfPoint(outline.back(), 2, 0);
        // Both half circles have their centre at (1, 0) and radius 1, so one distance test covers
        // the upper and the lower one.
        for (const TFPoint& p : outline)
            EXPECT_NEAR(std::hypot(p.X - 1, p.Y), 1, 1e-9);
        // The two vertices alone would give a box of height 0; the height of 1 comes from the
        // bulge.
        EXPECT_NEAR(c.Poly->Box().Top - c.Poly->Box().Bottom, 1, 1e-9);
    }
}

// Two levels of inserts show the order in which placements combine: the block's base point is
// taken off first, then come scale, turn and move, and the outer insert is applied to the result
// of the inner one.
TEST(DxfReader, NestedBlocksPlaceTheirEntitiesWithRotationAndScale)
{
    TDxfTestFile f;
    f.Begin("BLOCKS");
    // INNER: a line from its base (1, 0) one unit to the right.
    f.G(0, "BLOCK").G(2, "INNER").G(70, 0).Point(10, 1, 0);
    f.Line("0", 1, 0, 2, 0);
    f.G(0, "ENDBLK");
    // OUTER: INNER at (10, 0) turned a quarter, and twice as large.
    f.G(0, "BLOCK").G(2, "OUTER").G(70, 0).Point(10, 0, 0);
    // Groups 41 and 42 are the scales and group 50 the turn in degrees. The layer matters too,
    // since the line inside INNER lies on layer 0 and must take it over.
    f.G(0, "INSERT").G(8, "Walls").G(2, "INNER").Point(10, 10, 0).G(41, 2.0).G(42, 2.0).G(50, 90.0);
    f.G(0, "ENDBLK").End();
    f.Begin("ENTITIES");
    f.G(0, "INSERT").G(8, "Doors").G(2, "OUTER").Point(10, 100, 50).G(41, 3.0).G(42, 3.0);
    f.End().Eof();
    auto db = Read(f.Ascii());
    // With this set, Iterate goes on into the blocks of inserts and hands over each entity with
    // the matrix that brings it to the layout.
    db->AutoInsert = true;
    std::vector<std::pair<TFPoint, TFPoint>> lines;
    std::vector<std::string> layers;
    // The callback also gets entities other than lines, the inserts among them, so it filters by
    // kind. Points are still in block coordinates here and mean nothing until the matrix has been
    // applied.
    db->Iterate(db->ModelLayout(), TsgCADIterate{}, [&](TsgDXFEntity& e, const TsgCADIterate& it) {
        if (e.Kind() != ekLine)
            return;
        const auto& l = static_cast<const TsgDXFLine&>(e);
        lines.emplace_back(FMatTransform(it.Matrix, l.Point), FMatTransform(it.Matrix, l.Point1));
        // EntityLayer is asked instead of the entity's own layer, because that one is still layer
        // 0.
        layers.push_back(it.EntityLayer(e)->Name);
    });
    ASSERT_EQ(lines.size(), 1u);
    // Inner: (0..1, 0) -> scaled 2 and turned: (0, 0..2) -> at (10, 0): (10, 0..2) -> scaled
    // 3 and moved: (130, 50..56).
    ExpectDxfPoint(lines[0].first, 130, 50);
    ExpectDxfPoint(lines[0].second, 130, 56);
    // A layer-0 entity takes the layer of the innermost insert.
    EXPECT_EQ(layers[0], "Walls");

    // Without automatic insertion the insert is one entity whose box covers the line.
    db->AutoInsert = false;
    int visited = 0;
    db->Iterate(db->ModelLayout(), TsgCADIterate{},
                [&](TsgDXFEntity&, const TsgCADIterate&) { ++visited; });
    EXPECT_EQ(visited, 1);
    // The box of an insert looks through both levels even though the walk does not, so its result
    // matches the line placed above: x = 130, y up to 56.
    TCadBox box = Model(*db)[0]->Box();
    EXPECT_NEAR(box.Left, 130, 1e-9);
    EXPECT_NEAR(box.Top, 56, 1e-9);
}

// Each level of the walk adds one line and one more insert, so the number of lines is the number
// of levels that were expanded.
TEST(DxfReader, ABlockThatContainsItselfIsExpandedOnlyToTheDepthLimit)
{
    TDxfTestFile f;
    f.Begin("BLOCKS").G(0, "BLOCK").G(2, "LOOP").Point(10, 0, 0);
    f.Line("0", 0, 0, 1, 0);
    f.G(0, "INSERT").G(8, "0").G(2, "LOOP").Point(10, 1, 0);
    f.G(0, "ENDBLK").End();
    f.Begin("ENTITIES").G(0, "INSERT").G(8, "0").G(2, "LOOP").Point(10, 0, 0).End().Eof();
    auto db = Read(f.Ascii());
    db->AutoInsert = true;
    int lines = 0;
    db->Iterate(db->ModelLayout(), TsgCADIterate{},
                [&](TsgDXFEntity& e, const TsgCADIterate&) { lines += e.Kind() == ekLine; });
    EXPECT_EQ(lines, MaxInsertDepth);
    // The box of such an insert has to come to an end as well, and still cover what was reached.
    EXPECT_TRUE(Model(*db)[0]->Box().Valid());
}

// Damaged files that would take hours to walk: a block inserting itself twice (two copies at
// every level down to the depth limit) and an array of 30000 x 30000 placements.
std::vector<std::pair<std::string, TDxfTestFile>> EndlessWalks()
{
    // Two inserts per level double the copies each time: 2, 4, 8 and so on. A depth limit alone
    // therefore does not keep the walk short, as it does for a block with a single insert of
    // itself.
    TDxfTestFile twice;
    twice.Begin("BLOCKS").G(0, "BLOCK").G(2, "LOOP").Point(10, 0, 0);
    twice.Line("0", 0, 0, 1, 0);
    twice.G(0, "INSERT").G(8, "0").G(2, "LOOP").Point(10, 1, 0);
    twice.G(0, "INSERT").G(8, "0").G(2, "LOOP").Point(10, 0, 1);
    twice.G(0, "ENDBLK").End();
    twice.Begin("ENTITIES").G(0, "INSERT").G(8, "0").G(2, "LOOP").Point(10, 0, 0).End().Eof();
    TDxfTestFile array;
    array.Begin("BLOCKS").G(0, "BLOCK").G(2, "DOT").Point(10, 0, 0);
    array.Line("0", 0, 0, 1, 0);
    array.G(0, "ENDBLK").End();
    array.Begin("ENTITIES").G(0, "INSERT").G(8, "0").G(2, "DOT").Point(10, 0, 0);
    // Groups 70 and 71 are the columns and rows, 44 and 45 the distances between them. 30000 x
    // 30000 makes 900 million placements at a depth of one level, which no depth limit touches.
    array.G(70, 30000).G(71, 30000).G(44, 2.0).G(45, 2.0).End().Eof();
    return {{"block inserting itself twice", twice}, {"huge array", array}};
}

TEST(DxfReader, EndlessInsertWalksStopAtTheStepLimit)
{
    // A lower limit keeps the test short; the walk is the same.
    const size_t limit = MaxWalkSteps;
    // 2^16 = 65536 steps: far below the 900 million placements of the array, yet enough for the
    // lower bound on lines below.
    MaxWalkSteps = size_t{1} << 16;
    for (const auto& [name, f] : EndlessWalks()) {
        SCOPED_TRACE(name);
        auto db = Read(f.Ascii());
        db->AutoInsert = true;
        size_t visited = 0, lines = 0;
        db->Iterate(db->ModelLayout(), TsgCADIterate{}, [&](TsgDXFEntity& e, const TsgCADIterate&) {
            ++visited;
            lines += e.Kind() == ekLine;
        });
        // Two bounds are needed. The upper one shows that the walk stopped, the lower one that it
        // delivered geometry up to that point and did not give up at the start.
        EXPECT_LE(visited, MaxWalkSteps);
        EXPECT_GT(lines, 1000u);
    }
    // The limit is global, so without this line the tests that follow would walk with the lowered
    // one.
    MaxWalkSteps = limit;
}

// A dimension is handled as a kind of insert whose block already stands in its final place. The
// test covers a block that exists, one that is named but missing, and none named.
TEST(DxfReader, DimensionsAreDrawnThroughTheirBlockWhereItStands)
{
    TDxfTestFile f;
    f.Begin("BLOCKS");
    // The dimension's picture, already in world coordinates: the dimension line and the
    // extension line at its right end.
    f.G(0, "BLOCK").G(2, "*D1").G(70, 1).Point(10, 0, 0);
    f.Line("0", 0, -5, 40, -5);
    f.Line("0", 40, 0, 40, -6);
    f.G(0, "ENDBLK").End();
    f.Begin("ENTITIES");
    // The definition points are not an insertion point: the block stays where it is.
    f.G(0, "DIMENSION").G(8, "Dims").G(2, "*D1").Point(10, 40, -5).G(70, 32);
    f.Point(13, 0, 0).Point(14, 40, 0);
    // A block that is not in the file, and no block at all.
    f.G(0, "DIMENSION").G(8, "Dims").G(2, "*D9").Point(10, 7, 7).G(70, 32);
    f.G(0, "DIMENSION").G(8, "Dims").Point(10, 7, 7).G(70, 32);
    f.End().Eof();

    auto db = Read(f.Ascii());
    const auto& m = Model(*db);
    // Three dimensions are written but two are kept. The one naming the absent *D9 stays with a
    // null block, while the one without a block name is left out.
    ASSERT_EQ(m.size(), 2u);
    const auto& drawn = As<TsgDXFDimension>(*m[0]);
    const auto& missing = As<TsgDXFDimension>(*m[1]);
    ASSERT_NE(drawn.Block, nullptr);
    EXPECT_EQ(drawn.Block->Entities.size(), 2u);
    EXPECT_EQ(missing.Block, nullptr);
    // The box comes from the two lines of the block: x from 0 to 40, y from -6 to 0. Had the point
    // (40, -5) been used as an insertion point, it would reach from 40 to 80.
    TCadBox box = drawn.Box();
    EXPECT_NEAR(box.Left, 0, 1e-9);
    EXPECT_NEAR(box.Right, 40, 1e-9);
    EXPECT_NEAR(box.Top, 0, 1e-9);
    EXPECT_NEAR(box.Bottom, -6, 1e-9);
    EXPECT_FALSE(missing.Box().Valid());

    db->AutoInsert = true;
    // Owner is compared by address with the dimension itself, so it shows through which entity the
    // line was reached.
    struct Seen {
        const TsgDXFInsert* Owner;
        TFPoint From, To;
        std::string Layer;
    };
    std::vector<Seen> lines;
    int dimensions = 0;
    db->Iterate(db->ModelLayout(), TsgCADIterate{}, [&](TsgDXFEntity& e, const TsgCADIterate& it) {
        // The dimension without a block is still visited as an entity, hence two dimensions but
        // lines from just one.
        dimensions += e.Kind() == ekDimension;
        if (e.Kind() != ekLine)
            return;
        const auto& l = static_cast<const TsgDXFLine&>(e);
        lines.push_back({it.Insert, FMatTransform(it.Matrix, l.Point),
                         FMatTransform(it.Matrix, l.Point1), it.EntityLayer(e)->Name});
    });
    EXPECT_EQ(dimensions, 2);
    // Only the dimension with its block yields geometry.
    ASSERT_EQ(lines.size(), 2u);
    ExpectDxfPoint(lines[0].From, 0, -5);
    ExpectDxfPoint(lines[0].To, 40, -5);
    ExpectDxfPoint(lines[1].From, 40, 0);
    ExpectDxfPoint(lines[1].To, 40, -6);
    // The lines lie on layer 0 in their block and so take the layer of the dimension, as the
    // contents of an ordinary insert do.
    for (const Seen& s : lines) {
        EXPECT_EQ(s.Owner, &drawn);
        EXPECT_EQ(s.Layer, "Dims");
    }
}

// Layers come from the table and from entities that name them. The checks cover the order of the
// list, the state bits and the search by name.
TEST(DxfReader, LayersKeepColourStateAndWeight)
{
    TDxfTestFile f;
    f.Begin("TABLES").G(0, "TABLE").G(2, "LAYER");
    f.Layer("Walls", 1);
    f.Layer("Hidden", -3);    // negative colour: switched off
    f.Layer("Ice", 5, 1 | 4); // frozen and locked
    // Group 420 is a true colour and wins over the colour number 7 in group 62. 0x123456 splits
    // into red 0x12, green 0x34 and blue 0x56.
    f.G(0, "LAYER").G(2, "Rgb").G(70, 0).G(62, 7).G(420, 0x123456).G(370, 50);
    f.G(0, "ENDTAB").End();
    // The first line names the layer in lower case. It must find Walls and not create a second
    // layer, or the count below would be 7.
    f.Begin("ENTITIES").Line("walls", 0, 0, 1, 1).Line("New", 0, 0, 1, 1).End().Eof();
    auto db = Read(f.Ascii());
    ASSERT_EQ(db->LayersCount(), 6); // 0, the four of the table, and New
    TsgDXFLayer* walls = db->FindLayer("WALLS");
    ASSERT_NE(walls, nullptr);
    EXPECT_TRUE(walls->Visible);
    EXPECT_EQ(walls->ColorValue(), clRed);
    // Used is set by the entity on the layer and not by the table entry: Hidden has an entry but
    // no entity and stays unused.
    EXPECT_TRUE(walls->Used);
    EXPECT_FALSE(db->FindLayer("Hidden")->Visible);
    // The sign of the colour number only switches the layer off. The colour kept is 3, so the
    // layer has its proper colour when it is shown again.
    EXPECT_EQ(db->FindLayer("Hidden")->Color, 3);
    EXPECT_FALSE(db->FindLayer("Hidden")->Used);
    EXPECT_TRUE(db->FindLayer("Ice")->Frozen);
    EXPECT_TRUE(db->FindLayer("Ice")->Locked);
    EXPECT_EQ(db->FindLayer("Rgb")->ColorValue(), RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(db->FindLayer("Rgb")->LineWeight, 50);
    // An entity naming a layer missing from the table creates it.
    EXPECT_EQ(db->Layers(5).Name, "New");
    EXPECT_EQ(Model(*db)[0]->Layer, walls);
}

// One drawing with a model and two paper spaces, shared by the layout test and the binary test.
// Handles tie it together: a LAYOUT names its block record in group 330, and the viewport names
// its frozen layer by the layer's handle. Changing a handle in one place breaks that link.
TDxfTestFile PaperSpaceDrawing()
{
    TDxfTestFile f;
    // $TILEMODE 0 says that the drawing was saved with a paper space shown, which decides the
    // default layout.
    f.Begin("HEADER").G(9, "$ACADVER").G(1, "AC1027").G(9, "$TILEMODE").G(70, 0).End();
    f.Begin("TABLES").G(0, "TABLE").G(2, "LAYER");
    f.G(0, "LAYER").G(5, "A1").G(2, "Plan").G(70, 0).G(62, 3);
    f.G(0, "LAYER").G(5, "A2").G(2, "Notes").G(70, 0).G(62, 4);
    f.G(0, "ENDTAB");
    // The active view has its centre at (50, 40), height 30 and aspect 2, so it is 60 wide: x from
    // 20 to 80 and y from 25 to 55.
    f.G(0, "TABLE").G(2, "VPORT").G(0, "VPORT").G(2, "*ACTIVE").G(70, 0).Point(12, 50, 40, 0);
    f.G(40, 30.0).G(41, 2.0).G(0, "ENDTAB");
    f.G(0, "TABLE").G(2, "BLOCK_RECORD");
    f.G(0, "BLOCK_RECORD").G(5, "1F").G(2, "*Model_Space");
    f.G(0, "BLOCK_RECORD").G(5, "20").G(2, "*Paper_Space");
    f.G(0, "BLOCK_RECORD").G(5, "21").G(2, "*Paper_Space0");
    f.G(0, "ENDTAB").End();
    f.Begin("BLOCKS");
    // The entities of this inactive paper space stand inside its block, while those of the active
    // one come in the ENTITIES section, marked by group 67.
    f.G(0, "BLOCK").G(330, "21").G(2, "*Paper_Space0").G(70, 0).Point(10, 0, 0);
    f.Line("Notes", 0, 0, 420, 0);
    f.G(0, "ENDBLK").End();
    f.Begin("ENTITIES");
    f.Line("Plan", 0, 0, 100, 80);
    f.Line("Notes", 0, 80, 100, 0);
    // The active paper space: its own viewport 1 and a view of the model with Notes frozen.
    f.G(0, "VIEWPORT").G(67, 1).G(8, "0").Point(10, 148, 105).G(40, 297.0).G(41, 210.0);
    f.G(68, 1).G(69, 1);
    f.G(0, "VIEWPORT").G(67, 1).G(8, "0").Point(10, 100, 100).G(40, 100.0).G(41, 80.0);
    // The view shows 80 model units in a viewport 80 units high, a scale of 1. Group 331 holds A2,
    // the handle of the layer Notes, which is frozen in this viewport only.
    f.G(68, 2).G(69, 2).Point(12, 50, 40).G(45, 80.0).G(331, "A2");
    f.End();
    f.Begin("OBJECTS");
    // Group 1 occurs twice in a LAYOUT: first as the name of the page setup, then, after the
    // AcDbLayout marker, as the name of the layout. Taking the first one would call the model
    // "page setup".
    f.G(0, "LAYOUT").G(100, "AcDbPlotSettings").G(1, "page setup").G(100, "AcDbLayout");
    f.G(1, "Model").G(71, 0).G(330, "1F");
    f.G(0, "LAYOUT").G(100, "AcDbPlotSettings").G(1, "").G(100, "AcDbLayout");
    // Second is written before First but has the higher tab number in group 71, so file order and
    // tab order differ and a missing sort would show.
    f.G(1, "Second").G(71, 2).G(330, "21");
    f.G(0, "LAYOUT").G(100, "AcDbPlotSettings").G(1, "").G(100, "AcDbLayout");
    f.G(1, "First").G(71, 1).Point(10, 0, 0).Point(11, 420, 297).G(330, "20");
    f.End().Eof();
    return f;
}

TEST(DxfReader, PaperSpaceLayoutsFollowTheirTabOrderAndKeepTheirViewports)
{
    auto db = Read(PaperSpaceDrawing().Ascii());
    ASSERT_EQ(db->LayoutsCount(), 3);
    EXPECT_EQ(db->Layouts(0).Name, "Model");
    EXPECT_TRUE(db->Layouts(0).IsModel());
    EXPECT_EQ(db->Layouts(1).Name, "First");
    EXPECT_EQ(db->Layouts(2).Name, "Second");
    EXPECT_FALSE(db->Layouts(1).IsModel());
    // Saved with a paper space shown: that layout is the default.
    EXPECT_EQ(db->DefaultLayoutIndex(), 1);
    EXPECT_EQ(db->Layouts(1).Limits, TCadBox::Of(0, 0, 420, 297));
    EXPECT_EQ(db->Layouts(2).Block->Entities.size(), 1u);
    const auto& paper = db->Layouts(1).Block->Entities;
    ASSERT_EQ(paper.size(), 2u);
    const auto& vp = As<TsgDXFViewport>(*paper[1]);
    // Viewport number 1 stands for the paper itself. Were it treated as a view of the model, the
    // whole sheet would be filled with a second picture.
    EXPECT_FALSE(As<TsgDXFViewport>(*paper[0]).ShowsModel());
    EXPECT_TRUE(vp.ShowsModel());
    ASSERT_EQ(vp.FrozenLayers.size(), 1u);
    EXPECT_EQ(vp.FrozenLayers[0]->Name, "Notes");
    // Model (50, 40) is the view's centre, at the viewport's centre; 80 model units fill
    // its 80 paper units.
    ExpectDxfPoint(FMatTransform(vp.ModelToPaper(), {50, 40, 0}), 100, 100);
    ExpectDxfPoint(FMatTransform(vp.ModelToPaper(), {60, 40, 0}), 110, 100);
    TsgDXFVport* active = db->ActiveVPort();
    ASSERT_NE(active, nullptr);
    // The rectangle is given as left, top, right, bottom with y growing upwards, hence 55 before
    // 25.
    EXPECT_EQ(active->ViewRect(), MakeFRect(20, 55, 80, 25));
    EXPECT_EQ(db->LayoutBox(db->ModelLayout()), TCadBox::Of(0, 0, 100, 80));
}

// The same groups are written in both binary layouts and must give the same layouts and entities
// as the text form. The view height and the frozen layer stand in for values that are numbers and
// handles in the file.
TEST(DxfReader, BinaryFilesReadLikeTheirAsciiForm)
{
    TDxfTestFile f = PaperSpaceDrawing();
    auto ascii = Read(f.Ascii());
    for (bool wide : {true, false}) {
        auto binary = Read(f.Binary(wide), "b.dxf");
        ASSERT_EQ(binary->LayoutsCount(), ascii->LayoutsCount()) << wide;
        ASSERT_EQ(Model(*binary).size(), Model(*ascii).size());
        ExpectDxfPoint(As<TsgDXFLine>(*Model(*binary)[0]).Point1, 100, 80);
        const auto& vp = As<TsgDXFViewport>(*binary->Layouts(1).Block->Entities[1]);
        EXPECT_EQ(vp.ViewHeight, 80.0);
        ASSERT_EQ(vp.FrozenLayers.size(), 1u);
    }
}

TEST(DxfReader, MalformedFilesNameTheLineWhereReadingStopped)
{
    // In text files the position is a line counted from 1: in the second case "1,5" is the eighth
    // line. In binary files it is the offset of the group: 22 bytes of signature, 2 for the first
    // code and 8 for "SECTION" with its zero put the group 2 at byte 32.
    struct Case {
        std::string Text;
        std::string Expected;
    } cases[] = {
        {"0\nSECTION\n2\nENTITIES\nabc\nLINE\n",
         "a group code was expected but \"abc\" was found at line 5"},
        {"0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1,5\n0\nENDSEC\n0\nEOF\n",
         "group 10 holds \"1,5\", which is not a number at line 8"},
        {"0\nSECTION\n0\nENDSEC\n", "the section has no name at line 2"},
        {std::string("AutoCAD Binary DXF\r\n\x1a\0\0\0SECTION\0\x02\0ENT", 36),
         "the file ends inside the text of group 2 at byte 32"},
        {"5\nhello\n", "a \"0\" group was expected but group 5 was found at line 2"},
        {"", "the file holds no DXF sections"},
    };
    // Reading without an exception counts as a failure here. The message must name both the file
    // and the reason, since it is what the user gets to see.
    for (const Case& c : cases) {
        try {
            Read(c.Text, "plan.dxf");
            ADD_FAILURE() << "no error for: " << c.Expected;
        } catch (const eCADReadException& e) {
            std::string m = e.what();
            EXPECT_NE(m.find("\"plan.dxf\""), std::string::npos) << m;
            EXPECT_NE(m.find(c.Expected), std::string::npos) << m;
        }
    }
}

// A file that stops before its "EOF" group is read up to its last whole entity; the one the
// end cut into is left out, and the database says the file was incomplete.
TEST(DxfReader, AFileCutShortIsReadUpToItsLastWholeEntityAndMarkedIncomplete)
{
    TDxfTestFile f;
    f.Begin("ENTITIES");
    // Each line carries its index in both ends, so any entity read can be checked in full against
    // its position.
    for (int i = 0; i < 40; ++i)
        f.Line("0", i, 0, i + 1000.25, 500.5);
    f.End().Eof();
    const std::string ascii = f.Ascii();
    const std::string binary = f.Binary();
    // The uncut file is the control: it must not be marked incomplete, in either form.
    const auto whole = Read(ascii);
    EXPECT_FALSE(whole->Incomplete);
    ASSERT_EQ(40u, Model(*whole).size());
    EXPECT_FALSE(Read(binary, "b.dxf")->Incomplete);

    // The end x of the fortieth line, the last number of its kind in the file. Cutting three
    // characters into it leaves "103", a valid number that is nevertheless wrong, so the entity
    // must be dropped even though it would parse.
    const size_t lastLine = ascii.rfind("1039.25");
    struct Case {
        const char* name;
        std::string data;
        // Cutting at half the bytes leaves roughly half of the 40 lines; a range is used because
        // the section text shifts the exact count. In the case without end sections the fortieth
        // line has its values but the name of the next record is gone, so 39 is expected there
        // too.
        size_t minEntities, maxEntities;
    } cases[] = {
        {"ascii at half", ascii.substr(0, ascii.size() / 2), 15, 20},
        {"binary at half", binary.substr(0, binary.size() / 2), 15, 20},
        {"ascii inside a number", ascii.substr(0, lastLine + 3), 39, 39},
        {"ascii after a group code", ascii.substr(0, lastLine - 1), 39, 39},
        {"ascii without its end sections", ascii.substr(0, ascii.rfind("ENDSEC")), 39, 39},
        {"section header only", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TsgDXFConverter> db;
        // A cut of this sort is not an error: the caller gets a usable database and learns of the
        // loss from Incomplete.
        ASSERT_NO_THROW(db = Read(c.data, "cut.dxf"));
        EXPECT_TRUE(db->Incomplete);
        const auto& model = Model(*db);
        EXPECT_GE(model.size(), c.minEntities);
        EXPECT_LE(model.size(), c.maxEntities);
        // Every entity read is one of the file's, whole.
        for (size_t i = 0; i < model.size(); ++i) {
            const auto& line = As<TsgDXFLine>(*model[i]);
            ExpectDxfPoint(line.Point, static_cast<double>(i), 0);
            ExpectDxfPoint(line.Point1, i + 1000.25, 500.5);
        }
    }
}

// What the reader does not know is skipped group by group, without upsetting the records after it.
TEST(DxfReader, UnknownSectionsEntitiesAndGroupsAreSkipped)
{
    TDxfTestFile f;
    f.G(999, "a comment");
    f.Begin("THUMBNAILIMAGE").G(90, 3).G(310, "ABCDEF").End();
    f.Begin("ENTITIES");
    // The unknown entity has a coordinate group of its own. Its (1, 1) must go with it and not end
    // up in the model.
    f.G(0, "MESH").G(8, "0").G(92, 4).Point(10, 1, 1);
    // Known codes hide in places where they mean something else: the 330 between the braces of
    // group 102 belongs to an application, and so do the groups from 1000 on that follow the
    // points.
    f.G(0, "LINE").G(8, "0").G(102, "{ACAD_REACTORS").G(330, "1F").G(102, "}").G(1234, "x");
    f.Point(10, 1, 1).Point(11, 2, 2).G(1001, "APP").G(1000, "data");
    f.End().Eof();
    auto db = Read(f.Ascii());
    ASSERT_EQ(Model(*db).size(), 1u);
    ExpectDxfPoint(As<TsgDXFLine>(*Model(*db)[0]).Point1, 2, 2);
}

// The version in the header decides how text bytes are read, which is why each drawing writes its
// header before the entity. The byte B0 alone is a degree sign in Windows-1252 but no valid UTF-8.
// The %% and \U+ codes are spelled in plain ASCII characters.
TEST(DxfReader, TextValuesAreDecodedByVersion)
{
    struct Case {
        std::string Version;
        std::string Raw;
        std::string Shown;
    } cases[] = {
        {"AC1015", "90\xB0", "90\u00B0"}, // Windows-1252 byte
        {"AC1015", "%%c50 %%p1 %%d", "\u230050 \u00B11 \u00B0"},
        {"AC1015", "\\U+00C4rger 100%%%", "\u00C4rger 100%"},
        {"AC1024", "Stra\u00DFe", "Stra\u00DFe"}, // UTF-8 from R2007 on
    };
    for (const Case& c : cases) {
        TDxfTestFile f;
        f.Begin("HEADER").G(9, "$ACADVER").G(1, c.Version).End();
        f.Begin("ENTITIES").G(0, "TEXT").G(8, "0").Point(10, 0, 0).G(40, 1.0).G(1, c.Raw);
        f.End().Eof();
        auto db = Read(f.Ascii());
        EXPECT_EQ(As<TsgDXFText>(*Model(*db)[0]).Text, c.Shown) << c.Raw;
    }
}

// Circles, arcs and light polylines store object coordinates, and the reader turns them into world
// coordinates once, so that later code need not know of the extrusion.
TEST(DxfReader, EntitiesSeenFromBelowAreMirroredIntoWorldCoordinates)
{
    TDxfTestFile f;
    f.Begin("ENTITIES");
    // Extrusion (0, 0, -1): object X runs along world -X.
    f.G(0, "ARC").G(8, "0").Point(10, 5, 0).G(40, 1.0).G(50, 0.0).G(51, 90.0).Point(210, 0, 0, -1);
    f.G(0, "LWPOLYLINE").G(8, "0").G(90, 2).G(70, 0).G(10, 0.0).G(20, 0.0).G(42, 1.0);
    f.G(10, 2.0).G(20, 0.0).Point(210, 0, 0, -1);
    f.End().Eof();
    auto db = Read(f.Ascii());
    const auto& arc = As<TsgDXFArc>(*Model(*db)[0]);
    // The centre (5, 0) goes to (-5, 0). The start point (6, 0) goes to (-6, 0) and the end point
    // (5, 1) to (-5, 1), so start and end keep their roles.
    ExpectDxfPoint(arc.Center, -5, 0);
    ExpectDxfPoint(arc.PointAt(arc.StartAngle), -6, 0);
    ExpectDxfPoint(arc.PointAt(arc.EndAngle), -5, 1);
    // Mirroring turns counter-clockwise into clockwise, so the bulge has to change sign along with
    // the points. Kept at 1, the chord from (0, 0) to (-2, 0) would bend through (-1, 1).
    const auto& p = As<TsgDXFLWPolyline>(*Model(*db)[1]);
    ExpectDxfPoint(p.Vertices[1].Point, -2, 0);
    // The half circle still bulges to the same side on paper: through (-1, -1).
    ExpectDxfPoint(BulgeMidPoint(p.Vertices[0].Point, p.Vertices[1].Point, p.Vertices[0].Bulge), -1,
                -1);
}

// Codes in a hatch get their meaning from their place: group 72 is a bulge flag in a polyline
// boundary and an edge type in the other form, and 10 is a vertex or a centre. The order of the
// groups below therefore has to stay as it is.
TEST(DxfReader, HatchBoundariesAndPatternLinesAreRead)
{
    TDxfTestFile f;
    f.Begin("ENTITIES");
    f.G(0, "HATCH").G(8, "0").Point(10, 0, 0).Point(210, 0, 0, 1).G(2, "ANSI31").G(70, 0).G(71, 0);
    f.G(91, 2);
    // Outer: a polyline square.
    f.G(92, 3).G(72, 0).G(73, 1).G(93, 4);
    f.G(10, 0.0).G(20, 0.0).G(10, 10.0).G(20, 0.0).G(10, 10.0).G(20, 10.0).G(10, 0.0).G(20, 10.0);
    f.G(97, 0);
    // Hole: a circle from two arc edges, one clockwise.
    f.G(92, 16).G(93, 2);
    f.G(72, 2).G(10, 5.0).G(20, 5.0).G(40, 2.0).G(50, 0.0).G(51, 180.0).G(73, 1);
    f.G(72, 2).G(10, 5.0).G(20, 5.0).G(40, 2.0).G(50, 180.0).G(51, 360.0).G(73, 0);
    f.G(97, 0);
    f.G(75, 1).G(76, 1).G(52, 0.0).G(41, 1.0).G(77, 0).G(78, 1);
    // One family of lines at 45 degrees: base point, offset to the next line, then two dash
    // lengths, of which the negative one is a gap.
    f.G(53, 45.0).G(43, 0.0).G(44, 0.0).G(45, -0.5).G(46, 0.5).G(79, 2).G(49, 1.0).G(49, -0.5);
    f.G(98, 0);
    f.End().Eof();
    auto db = Read(f.Ascii());
    const auto& h = As<TsgCADHatch>(*Model(*db)[0]);
    EXPECT_EQ(h.PatternName, "ANSI31");
    EXPECT_FALSE(h.SolidFill);
    ASSERT_EQ(h.Boundaries.size(), 2u);
    // Four corners and the first one again, as the outline is closed by a repeated point.
    EXPECT_EQ(h.Boundaries[0].size(), 5u);
    // The points of both arcs must lie on the one circle, the clockwise edge included. An edge
    // whose centre or radius was lost would stand out at once.
    for (const TFPoint& p : h.Boundaries[1])
        EXPECT_NEAR(std::hypot(p.X - 5, p.Y - 5), 2, 1e-9);
    ASSERT_EQ(h.PatternLines.size(), 1u);
    EXPECT_EQ(h.PatternLines[0].Angle, 45.0);
    EXPECT_EQ(h.PatternLines[0].Dashes, (std::vector<double>{1.0, -0.5}));
}

// The size of the boundary is compared with that of a proper full turn, so the test does not
// depend on how finely arcs are divided.
TEST(DxfReader, HatchEdgesSweepingBeyondAWholeTurnCloseOneTurn)
{
    // Each damaged end angle against the whole turn it stands for; the points of an edge
    // grow with its sweep, so a billion degrees used to ask for gigabytes.
    struct Case {
        int EdgeType;
        // The angles are strings so that "inf" can be written just as it would stand in a file.
        std::string End, Turn;
    } cases[] = {{2, "1e9", "360"}, {2, "inf", "360"}, {3, "1e12", "360"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.End);
        // Reads a hatch with a single edge in which nothing but the end angle varies. The
        // boundaries are returned by value, since the database they come from ends with the call.
        const auto boundary = [&](const std::string& end) {
            TDxfTestFile f;
            f.Begin("ENTITIES");
            f.G(0, "HATCH").G(8, "0").Point(10, 0, 0).G(2, "SOLID").G(70, 1).G(71, 0).G(91, 1);
            f.G(92, 1).G(93, 1).G(72, c.EdgeType).G(10, 5.0).G(20, 5.0);
            if (c.EdgeType == 3)
                f.G(11, 3.0).G(21, 0.0);
            // Group 40 is the radius of an arc but the ratio of the axes of an ellipse, so 3.0 and
            // 0.5 are not interchangeable. The ellipse also needs the end of its long axis,
            // written above.
            f.G(40, c.EdgeType == 3 ? 0.5 : 3.0).G(50, 0.0).G(51, end).G(73, 1).G(97, 0);
            f.G(75, 0).G(76, 1).G(98, 0).End().Eof();
            auto db = Read(f.Ascii());
            return As<TsgCADHatch>(*Model(*db)[0]).Boundaries;
        };
        const auto damaged = boundary(c.End), turn = boundary(c.Turn);
        ASSERT_EQ(damaged.size(), 1u);
        ASSERT_EQ(turn.size(), 1u);
        EXPECT_EQ(damaged[0].size(), turn[0].size());
    }
}

// Records after an insert with group 66 set are its attributes up to SEQEND. The line written
// after that must land in the model again, which makes two entities and not four.
TEST(DxfReader, InsertAttributesBelongToTheirInsert)
{
    TDxfTestFile f;
    f.Begin("BLOCKS").G(0, "BLOCK").G(2, "TAG").Point(10, 0, 0).G(0, "ENDBLK").End();
    f.Begin("ENTITIES");
    f.G(0, "INSERT").G(8, "0").G(66, 1).G(2, "TAG").Point(10, 3, 4);
    f.G(0, "ATTRIB").G(8, "0").Point(10, 3, 4).G(40, 1.0).G(1, "D-101").G(2, "NUMBER").G(70, 0);
    f.G(0, "ATTRIB").G(8, "0").Point(10, 3, 5).G(40, 1.0).G(1, "secret").G(2, "NOTE").G(70, 1);
    f.G(0, "SEQEND");
    f.Line("0", 0, 0, 1, 1);
    f.End().Eof();
    auto db = Read(f.Ascii());
    ASSERT_EQ(Model(*db).size(), 2u);
    const auto& ins = As<TsgDXFInsert>(*Model(*db)[0]);
    ASSERT_EQ(ins.Attribs.size(), 2u);
    EXPECT_EQ(ins.Attribs[0].Text, "D-101");
    EXPECT_EQ(ins.Attribs[0].Tag, "NUMBER");
    // An invisible attribute is kept with its flag and not dropped, so its text can still be
    // looked up.
    EXPECT_TRUE(ins.Attribs[1].Invisible);
    // The insert points to the very block that the search by name returns, not to a copy.
    EXPECT_EQ(ins.Block, db->FindBlock("TAG"));
}

TEST(DxfReader, ProxyEntitiesCarryTheirDrawingAsItems)
{
    // Colour 1 for what follows; a polyline of three points (two lines); a text "AB".
    test::TProxyGraphicsWriter g;
    // The colour comes first because it applies to what is written after it. The polyline of three
    // points yields two line items, which with the text makes three.
    g.Color(1).Polyline({{0, 0}, {4, 0}, {4, 3}}).Text(1, 1, 2.5, "AB");
    TDxfTestFile f;
    f.Begin("ENTITIES").G(0, "ACAD_PROXY_ENTITY").G(8, "Misc").G(90, 499);
    // Group 92 announces the number of bytes and the chunks follow it. The two have to agree, so
    // the size is taken from the writer.
    f.G(92, static_cast<int>(g.Size()));
    g.WriteChunks(f);
    f.End().Eof();
    auto db = Read(f.Ascii());
    const auto& proxy = As<TsgDXFProxy>(*Model(*db)[0]);
    ASSERT_EQ(proxy.Items.size(), 3u);
    ExpectDxfPoint(As<TsgDXFLine>(*proxy.Items[0]).Point1, 4, 0);
    ExpectDxfPoint(As<TsgDXFLine>(*proxy.Items[1]).Point1, 4, 3);
    EXPECT_EQ(proxy.Items[1]->Color, 1);
    // The drawing sets a colour but no layer, so its items lie on the layer of the proxy entity.
    EXPECT_EQ(proxy.Items[1]->Layer, db->FindLayer("Misc"));
    EXPECT_EQ(As<TsgDXFText>(*proxy.Items[2]).Text, "AB");
    EXPECT_EQ(As<TsgDXFText>(*proxy.Items[2]).Height, 2.5);
}

// Later versions write texts as Unicode and place parts with pushed transforms; the object's
// own data after group 93 is no drawing.
TEST(DxfReader, ProxyGraphicsFollowPushedTransformsAndUnicodeTexts)
{
    test::TProxyGraphicsWriter g;
    // The shift by (100, 0) holds until Pop: the circle moves to (100, 0) and the text to (98,
    // -2), while the polyline written afterwards stays at the origin.
    g.PushTranslation(100, 0).Circle(0, 0, 5).UnicodeText2(-2, -2, 4, u"12\u00B0").Pop();
    g.Polyline({{0, 0}, {1, 0}});
    // A real drawing at (7, 7), used as a decoy: were group 93 taken for graphics, the proxy would
    // have a fourth item. The same bytes later serve as the true drawing of the wall.
    test::TProxyGraphicsWriter data;
    data.Polyline({{7, 7}, {8, 8}});
    TDxfTestFile f;
    f.Begin("ENTITIES").G(0, "ACAD_PROXY_ENTITY").G(8, "Grid").G(90, 498).G(91, 500);
    f.G(92, static_cast<int>(g.Size()));
    g.WriteChunks(f);
    // This size is counted in bits, hence the factor 8; the size of the graphics above is in
    // bytes.
    f.G(93, static_cast<int>(data.Size() * 8));
    data.WriteChunks(f);
    f.G(94, 0);
    // An object of an application the reader does not know, drawn from what it carries.
    f.G(0, "AEC_WALL").G(8, "Walls").G(100, "AcDbEntity").G(160, static_cast<int>(data.Size()));
    data.WriteChunks(f);
    f.G(100, "AecDbWall").G(90, 3);
    // The door has a group 92 too, but after its own class marker and with no chunks behind it. It
    // is no drawing, so the door is left out of the model.
    f.G(0, "AEC_DOOR").G(8, "Walls").G(100, "AecDbDoor").G(92, 4).G(10, 1.0);
    f.End().Eof();
    auto db = Read(f.Ascii());
    ASSERT_EQ(Model(*db).size(), 2u) << "the door carries no drawing";
    const auto& proxy = As<TsgDXFProxy>(*Model(*db)[0]);
    ASSERT_EQ(proxy.Items.size(), 3u);
    const auto& circle = As<TsgDXFCircle>(*proxy.Items[0]);
    ExpectDxfPoint(circle.Center, 100, 0);
    EXPECT_EQ(circle.Radius, 5);
    const auto& text = As<TsgDXFText>(*proxy.Items[1]);
    EXPECT_EQ(text.Text, "12\u00B0");
    ExpectDxfPoint(text.Point, 98, -2);
    EXPECT_EQ(text.Height, 4);
    ExpectDxfPoint(As<TsgDXFLine>(*proxy.Items[2]).Point1, 1, 0);
    const auto& wall = As<TsgDXFProxy>(*Model(*db)[1]);
    ASSERT_EQ(wall.Items.size(), 1u);
    ExpectDxfPoint(As<TsgDXFLine>(*wall.Items[0]).Point1, 8, 8);
    EXPECT_EQ(wall.Layer, db->FindLayer("Walls"));
}

// The insert here lacks group 66, so the record that follows has to decide. An attribute straight
// after the insert belongs to it; the stray one after the line has no insert to belong to and is
// dropped.
TEST(DxfReader, AttributesFollowingAnInsertAreItsOwnWithoutTheFlag)
{
    TDxfTestFile f;
    f.Begin("BLOCKS").G(0, "BLOCK").G(2, "BUBBLE").G(70, 2).Point(10, 0, 0);
    f.G(0, "CIRCLE").G(8, "0").Point(10, 0, 0).G(40, 5.0).G(0, "ENDBLK").End();
    f.Begin("ENTITIES").G(0, "INSERT").G(8, "Grid").G(2, "BUBBLE").Point(10, 20, 0);
    f.G(0, "ATTRIB").G(8, "Grid").Point(10, 18, -2).G(40, 4.0).G(1, "A").G(2, "AXIS").G(70, 0);
    f.G(0, "SEQEND").Line("Grid", 0, 0, 1, 0);
    f.G(0, "ATTRIB").G(8, "Grid").Point(10, 0, 0).G(40, 4.0).G(1, "stray").G(2, "X");
    f.End().Eof();
    auto db = Read(f.Ascii());
    ASSERT_EQ(Model(*db).size(), 2u);
    const auto& bubble = As<TsgDXFInsert>(*Model(*db)[0]);
    ASSERT_EQ(bubble.Attribs.size(), 1u);
    EXPECT_EQ(bubble.Attribs[0].Text, "A");
}

// Adding and deleting must keep three things in step with the entity list: the creation event, the
// used state of the layer and the box of the layout.
TEST(DxfReader, EditingAddsAndDeletesEntitiesOfALayout)
{
    TDxfTestFile f;
    f.Begin("ENTITIES").Line("A", -3, 0, 1, 0).End().Eof();
    auto db = Read(f.Ascii());
    std::vector<TsgDXFEntity*> created;
    db->OnCreate = [&](TsgDXFEntity& e) { created.push_back(&e); };
    auto poly = std::make_unique<TsgDXFPolyline>();
    poly->Flags = TsgDXFPolyline::Flag3D;
    poly->Layer = &db->LayerByName("Added");
    poly->Vertices = {{{0, 0, 0}, 0}, {{5, 5, 0}, 0}};
    // Ownership passes to the layout, and poly is empty from here on. The returned reference is
    // the way to reach the entity, and the event must have named the same object once.
    TsgDXFEntity& added = db->AddEntity(db->ModelLayout(), std::move(poly));
    ASSERT_EQ(created, std::vector<TsgDXFEntity*>{&added});
    EXPECT_TRUE(db->FindLayer("Added")->Used);
    EXPECT_EQ(db->LayoutBox(db->ModelLayout()), TCadBox::Of(-3, 0, 5, 5));
    EXPECT_TRUE(db->DeleteEntity(db->ModelLayout(), Model(*db)[0].get()));
    EXPECT_FALSE(db->DeleteEntity(db->ModelLayout(), nullptr));
    EXPECT_EQ(Model(*db).size(), 1u);
    // Deleting the line has to shrink the box from -3 back to 0, so a box that only grows as
    // entities come would fail here.
    EXPECT_EQ(db->LayoutBox(db->ModelLayout()), TCadBox::Of(0, 0, 5, 5));
}

// What the reader made of a drawing, entity by entity in block order, with the layer and line
// type tables in order: equal texts, equal databases.
std::string Describe(const TsgDXFConverter& db)
{
    std::string out;
    const auto number = [&out](double v) {
        char text[32];
        // Seventeen significant digits tell any two different doubles apart, so equal texts mean
        // equal numbers and not merely close ones. The longest such number takes 25 characters
        // with its leading blank and fits the buffer.
        std::snprintf(text, sizeof text, " %.17g", v);
        out += text;
    };
    for (int i = 0; i < db.LayersCount(); ++i)
        out += "layer " + db.Layers(i).Name + "\n";
    for (int i = 0; i < db.BlocksCount(); ++i) {
        const TsgDXFBlock& block = db.Blocks(i);
        out += "block " + block.Name;
        for (double v : {block.Box().Left, block.Box().Bottom, block.Box().Right, block.Box().Top})
            number(v);
        out += "\n";
        for (const auto& e : block.Entities) {
            out += std::to_string(e->Kind()) + " " + (e->Layer ? e->Layer->Name : "-") + " " +
                   (e->LineType ? e->LineType->Name : "-") + " " + std::to_string(e->Color);
            const TCadBox box = e->Box();
            for (double v : {box.Left, box.Bottom, box.Right, box.Top})
                number(v);
            // The cast also matches classes derived from the polyline, so light polylines list
            // their vertices here as well.
            if (const auto* p = dynamic_cast<const TsgDXFPolyline*>(e.get()))
                for (const TsgPolyVertex& v : p->Vertices) {
                    number(v.Point.X);
                    number(v.Point.Y);
                    number(v.Bulge);
                }
            if (const auto* ins = dynamic_cast<const TsgDXFInsert*>(e.get())) {
                out += " of " + (ins->Block ? ins->Block->Name : std::string("-"));
                for (const TsgDXFAttrib& a : ins->Attribs)
                    out += " " + a.Tag + "=" + a.Text;
            }
            if (const auto* t = dynamic_cast<const TsgDXFText*>(e.get()))
                out += " '" + t->Text + "'";
            out += "\n";
        }
        // What a draw asks of the block: its endless entities, the boxes it culls by, and
        // what its index finds in the left half of the block.
        out += "unbounded";
        for (uint32_t id : block.UnboundedEntities())
            out += " " + std::to_string(id);
        out += "\nboxes";
        for (const TCadBox& b : block.EntityBoxes())
            for (double v : {b.Left, b.Bottom, b.Right, b.Top})
                number(v);
        const TCadBox& all = block.Box();
        std::vector<uint32_t> found;
        block.Index().Query(TCadBox::Of(all.Left, all.Bottom, (all.Left + all.Right) / 2, all.Top),
                            [&](uint32_t id) { found.push_back(id); });
        // The index reports ids in its own order, which is not part of what is compared; sorting
        // leaves just the set that was found.
        std::sort(found.begin(), found.end());
        out += "\nfound";
        for (uint32_t id : found)
            out += " " + std::to_string(id);
        out += "\n";
    }
    return out;
}

// A drawing of `count` groups of entities of every kind that has state running from record
// to record: polylines with their vertices, inserts with their attributes, paper space.
TDxfTestFile ManyEntities(int count, bool strayLayer)
{
    // The tables name each layer the entities use, except for the stray one. That exception is
    // what sends a reading in parts back to a single pass.
    TDxfTestFile f;
    f.Begin("TABLES").G(0, "TABLE").G(2, "LTYPE");
    f.G(0, "LTYPE").G(2, "DASHED").G(73, 2).G(40, 3.0).G(49, 2.0).G(49, -1.0);
    f.G(0, "ENDTAB").G(0, "TABLE").G(2, "LAYER").Layer("Walls", 1).Layer("Doors", 3);
    f.G(0, "ENDTAB").End();
    f.Begin("BLOCKS").G(0, "BLOCK").G(2, "*Paper_Space").Point(10, 0, 0).G(0, "ENDBLK");
    f.G(0, "BLOCK").G(2, "TAG").Point(10, 0, 0).Line("0", 0, 0, 1, 1).G(0, "ENDBLK").End();
    f.Begin("ENTITIES");
    for (int i = 0; i < count; ++i) {
        // x grows with the index while y runs through seven steps, so the first entities lie at
        // the left, where the query of Describe looks.
        const double x = i * 10.25, y = (i % 7) * 3.5;
        f.Line(i % 2 ? "Walls" : "Doors", x, y, x + 4, y + 1);
        f.G(0, "LWPOLYLINE").G(8, "Walls").G(6, "DASHED").G(90, 3).G(70, i % 2);
        f.G(10, x).G(20, y).G(42, 0.5).G(10, x + 3).G(20, y).G(10, x + 3).G(20, y + 2);
        f.G(0, "POLYLINE").G(8, "Doors").G(66, 1).Point(10, 0, 0).G(70, 0);
        for (int v = 0; v < 3; ++v)
            f.G(0, "VERTEX").G(8, "Doors").Point(10, x + v, y - v).G(42, v == 1 ? 1.0 : 0.0);
        f.G(0, "SEQEND");
        f.G(0, "INSERT").G(8, "Walls").G(66, 1).G(2, "TAG").Point(10, x, y);
        f.G(0, "ATTRIB").G(8, "Walls").Point(10, x, y).G(40, 1.0).G(1, std::to_string(i));
        f.G(2, "NO").G(70, 0).G(0, "SEQEND");
        f.G(0, "CIRCLE").G(8, "Doors").G(62, i % 250 + 1).Point(10, x, y).G(40, 2.5);
        f.G(0, "TEXT").G(8, "Walls").Point(10, x, y).G(40, 2.0).G(1, "R" + std::to_string(i));
        // Group 67 sends every fifth of these lines to paper space, in between the model's
        // entities, so each part has to sort its entities into two blocks and keep the order in
        // both.
        if (i % 5 == 0)
            f.G(0, "LINE").G(8, "Walls").G(67, 1).Point(10, 0, i).Point(11, 5, i);
        // The stray layer turns up in the middle, when parts before and after it may already have
        // been read.
        if (strayLayer && i == count / 2)
            f.Line("Stray", x, y, x + 1, y + 1);
        // Endless lines, which have no box.
        if (i % 40 == 7)
            f.G(0, i % 80 == 7 ? "XLINE" : "RAY").G(8, "Walls").Point(10, x, y).Point(11, 1, 1);
        // An old-style polyline whose end is the next record, not a SEQEND.
        if (i % 3 == 0)
            f.G(0, "POLYLINE")
                .G(8, "Walls")
                .Point(10, 0, 0)
                .G(0, "VERTEX")
                .G(8, "Walls")
                .Point(10, x, y)
                .G(0, "VERTEX")
                .G(8, "Walls")
                .Point(10, x + 1, y);
    }
    // Objects after the entities, which parts reaching past the section's end meet.
    f.End().Begin("OBJECTS");
    // These records have the same shape as entities, a 0 group followed by others, so a part that
    // overlooks the end of the section would go on reading them.
    for (int i = 0; i < count; ++i)
        f.G(0, "DICTIONARY").G(5, 100 + i).G(3, "ENTRY").G(350, 200 + i);
    f.End().Eof();
    return f;
}

// Large entity sections are read in parts on worker threads; the database is the one a single
// pass reads, also where a part meets a layer the tables lack (read again in one pass) and
// where a damaged entity stops the reading with the same message.
TEST(DxfReader, EntitiesReadInPartsMakeTheDatabaseOfASinglePass)
{
    // Both settings are global. They are saved here and put back at the end so that later tests
    // read with the usual sizes.
    const size_t partBytes = DxfPartBytes, boxParts = CadBoxInPartsFrom;
    // A part size of 0 stands for a single pass. The box limit is then set to 2^40 entities,
    // beyond any test, so the bounds are also found in one go and the result can serve as the
    // reference.
    const auto read = [](const std::string& text, size_t parts) {
        DxfPartBytes = parts;
        // Bounds of blocks in parts too.
        CadBoxInPartsFrom = parts ? 100 : size_t{1} << 40;
        auto db = Read(text);
        return Describe(*db);
    };
    for (bool stray : {false, true}) {
        SCOPED_TRACE(stray ? "a layer missing from the tables" : "every layer in the tables");
        const std::string text = ManyEntities(400, stray).Ascii();
        const std::string single = read(text, 0);
        EXPECT_EQ(single.find("layer Stray") != std::string::npos, stray);
        // The block is empty in the BLOCKS section, so its first entity must be one that group 67
        // sent there: kind 1, a line, on Walls.
        const size_t paper = single.find("block *Paper_Space ");
        ASSERT_NE(paper, std::string::npos);
        EXPECT_EQ(single.substr(single.find('\n', paper) + 1, 8), "1 Walls ") << "paper space";
        // Ten endless lines in model space; the index finds the first entities.
        const size_t unbounded = single.find("unbounded ");
        ASSERT_NE(unbounded, std::string::npos);
        const std::string ids = single.substr(unbounded, single.find('\n', unbounded) - unbounded);
        EXPECT_EQ(std::count(ids.begin(), ids.end(), ' '), 10) << ids;
        EXPECT_NE(single.find("found 0 1 "), std::string::npos);
        // Three sizes put the cuts at different places, from a great many small parts to about
        // three large ones, so polylines and inserts are split at varied points.
        for (size_t bytes : {size_t{1000}, size_t{7777}, text.size() / 3})
            EXPECT_EQ(read(text, bytes), single) << bytes;
    }

    std::string damaged = ManyEntities(400, false).Ascii();
    // A circle's radius, two thirds into the file.
    const size_t at = damaged.find("\n2.5\n", damaged.size() * 2 / 3);
    ASSERT_NE(at, std::string::npos);
    // The replacement has the same length, so nothing else in the file moves and the position in
    // the message depends on the damaged value alone.
    damaged.replace(at, 5, "\n2x5\n");
    std::string messages[2];
    for (size_t bytes : {size_t{0}, size_t{1000}}) {
        DxfPartBytes = bytes;
        try {
            Read(damaged);
            ADD_FAILURE() << "read a damaged number";
        } catch (const eCADReadException& e) {
            // Index 0 takes the message of the single pass and index 1 that of the reading in
            // parts. A worker sees only its own piece, yet the position reported must be that of
            // the whole file.
            messages[bytes != 0] = e.what();
        }
    }
    EXPECT_EQ(messages[1], messages[0]);
    EXPECT_NE(messages[0].find("\"2x5\""), std::string::npos) << messages[0];
    DxfPartBytes = partBytes;
    CadBoxInPartsFrom = boxParts;
}

// Code lines are read eight bytes at a time and plain ones without the general number parser:
// every way writers lay them out reads as the plain form does, and what is no code is still
// refused with its line.
TEST(DxfReader, CodeLinesReadAlikeInEveryLayoutWritersUse)
{
    const std::string plain = ManyEntities(30, false).Ascii();
    std::vector<std::string> lines;
    // Relies on each line ending in a line feed. Codes and values alternate, so codes stand at the
    // even indexes, which is how rewrite tells them apart.
    for (size_t from = 0; from < plain.size();) {
        const size_t end = plain.find('\n', from);
        lines.push_back(plain.substr(from, end - from));
        from = end + 1;
    }
    // Changes the code lines alone and gives every line the same ending. Values pass unchanged,
    // because blanks in a text value belong to the text.
    const auto rewrite = [&lines](const std::function<std::string(const std::string&)>& code,
                                  const std::string& end) {
        std::string text;
        for (size_t i = 0; i < lines.size(); ++i)
            text += (i % 2 == 0 ? code(lines[i]) : lines[i]) + end;
        return text;
    };
    const auto trimmed = [](const std::string& c) { return c.substr(c.find_first_not_of(' ')); };
    const std::string expected = Describe(*Read(plain));
    struct Layout {
        const char* Name;
        std::string Text;
    } layouts[] = {
        {"carriage returns", rewrite([](const std::string& c) { return c; }, "\r\n")},
        {"left-aligned with blanks after",
         rewrite([&](const std::string& c) { return trimmed(c) + "   "; }, "\n")},
        {"a tab before", rewrite([&](const std::string& c) { return "\t" + trimmed(c); }, "\n")},
        {"zeros before, seven digits", rewrite(
                                           [&](const std::string& c) {
                                               // Pads the code to seven digits: "10" becomes
                                               // "0000010". Longer codes would make the count
                                               // negative, but DXF codes have at most four digits.
                                               const std::string t = trimmed(c);
                                               return std::string(7 - t.size(), '0') + t;
                                           },
                                           "\n")},
        {"no line end after the last value", plain.substr(0, plain.size() - 1)},
    };
    for (const Layout& l : layouts)
        EXPECT_EQ(Describe(*Read(l.Text)), expected) << l.Name;

    // A letter O for a zero, a blank between digits, a sign without digits, a plus sign and a
    // number too large for an int. The message must quote the line as it was written, not the part
    // that could be read.
    for (const char* code : {"1O", "1 0", "-", "+10", "99999999999"}) {
        try {
            Read(std::string("0\nSECTION\n2\nENTITIES\n") + code + "\nLINE\n", "plan.dxf");
            ADD_FAILURE() << "read the code " << code;
        } catch (const eCADReadException& e) {
            EXPECT_NE(std::string(e.what()).find("a group code was expected but \"" +
                                                 std::string(code) + "\" was found at line 5"),
                      std::string::npos)
                << e.what();
        }
    }
}

} // namespace
} // namespace tarn
