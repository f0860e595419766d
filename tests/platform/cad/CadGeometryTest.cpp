#include "platform/cad/CadGeometry.h"
#include "platform/cad/CadSpatialIndex.h"
#include "platform/cad/CadText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace tarn {
namespace {

void ExpectPoint(const TFPoint& p, double x, double y, double z = 0)
{
    EXPECT_NEAR(p.X, x, 1e-12);
    EXPECT_NEAR(p.Y, y, 1e-12);
    EXPECT_NEAR(p.Z, z, 1e-12);
}

TEST(CadGeometry, QuarterTurnsAreExact)
{
    struct Case {
        double Degrees;
        TFPoint Expected;
    } cases[] = {{90, {0, 1, 0}},   {180, {-1, 0, 0}},  {-90, {0, -1, 0}},
                 {270, {0, -1, 0}}, {-450, {0, -1, 0}}, {360, {1, 0, 0}}};
    for (const Case& c : cases)
        EXPECT_EQ(FMatTransform(FMatRotateZ(c.Degrees), {1, 0, 0}), c.Expected) << c.Degrees;
}

TEST(CadGeometry, AnglesThatAreNotNumbersTurnNothingIntoNumbers)
{
    // Infinity once passed as a whole number of quarter turns and picked a table row far out
    // of the table; a damaged file may hold any angle.
    for (double degrees : {INFINITY, -INFINITY, NAN}) {
        TFPoint p = FMatTransform(FMatRotateZ(degrees), {1, 0, 0});
        EXPECT_FALSE(std::isfinite(p.X)) << degrees;
        EXPECT_FALSE(std::isfinite(p.Y)) << degrees;
    }
}

TEST(CadGeometry, MatricesComposeFirstToLastAndInvert)
{
    // Scale, then turn, then move.
    TFMatrix m =
        FMatMultiply(FMatMultiply(FMatScale(2, 3), FMatRotateZ(90)), FMatTranslate(10, 20));
    ExpectPoint(FMatTransform(m, {1, 1, 0}), 7, 22);
    TFMatrix inv;
    ASSERT_TRUE(FMatInverse(m, inv));
    ExpectPoint(FMatTransform(inv, {7, 22, 0}), 1, 1);
    EXPECT_FALSE(FMatInverse(FMatScale(0, 1), inv));
    EXPECT_DOUBLE_EQ(FMatMaxScale(m), 3);
}

TEST(CadGeometry, ObjectCoordinatesFollowTheArbitraryAxisRule)
{
    ExpectPoint(FMatTransform(FMatOCS({0, 0, 1}), {1, 2, 3}), 1, 2, 3);
    // Seen from below, X turns round and Y stays.
    ExpectPoint(FMatTransform(FMatOCS({0, 0, -1}), {1, 2, 3}), -1, 2, -3);
    // Extrusion along X: world Y is object X (Y axis cross X), world Z object Y.
    ExpectPoint(FMatTransform(FMatOCS({1, 0, 0}), {1, 2, 3}), 3, 1, 2);
}

TEST(CadGeometry, BulgeArcsHaveTheirCentreRadiusAndSweep)
{
    struct Case {
        double Bulge;
        TFPoint Center;
        double Radius;
        double SweepDegrees;
    } cases[] = {
        {1, {1, 0, 0}, 1, 180},
        {-1, {1, 0, 0}, 1, -180},
        // tan(22.5 deg): a quarter circle to the right of the chord.
        {std::tan(Pi / 8), {1, 1, 0}, std::sqrt(2.0), 90},
    };
    for (const Case& c : cases) {
        TBulgeArc a = BulgeToArc({0, 0, 0}, {2, 0, 0}, c.Bulge);
        ExpectPoint(a.Center, c.Center.X, c.Center.Y);
        EXPECT_NEAR(a.Radius, c.Radius, 1e-12);
        EXPECT_NEAR(a.Sweep * 180 / Pi, c.SweepDegrees, 1e-9);
        TFPoint m = BulgeMidPoint({0, 0, 0}, {2, 0, 0}, c.Bulge);
        EXPECT_NEAR(std::hypot(m.X - a.Center.X, m.Y - a.Center.Y), c.Radius, 1e-12);
    }
}

// The box of a bulge arc found from its chord and sagitta is the box of the arc's points:
// every point inside, every side reached, for arcs both ways, under and over a half turn.
TEST(CadGeometry, BulgeArcBoxesHoldTheArcAndNoMore)
{
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> coord(-50, 50);
    for (double bulge : {0.05, 0.4, 1.0, 2.5, 30.0, -0.05, -0.4, -1.0, -2.5, -30.0}) {
        for (int n = 0; n < 20; ++n) {
            const TFPoint p{coord(rng), coord(rng), 0}, q{coord(rng), coord(rng), 0};
            TCadBox box;
            box.Add(p);
            box.Add(q);
            AddBulgeToBox(box, p, q, bulge);
            const TBulgeArc arc = BulgeToArc(p, q, bulge);
            std::vector<TFPoint> points;
            AppendArcPoints(points, arc.Center, arc.Radius, arc.StartAngle, arc.Sweep, 20000);
            TCadBox sampled;
            for (const TFPoint& a : points)
                sampled.Add(a);
            const double slack = 1e-9 * (1 + arc.Radius);
            // Samples reach the sides to within the sagitta of one 20000th of the sweep.
            const double reach = arc.Radius * (1 - std::cos(arc.Sweep / 20000)) + slack;
            EXPECT_NEAR(box.Left, sampled.Left, reach) << bulge;
            EXPECT_NEAR(box.Right, sampled.Right, reach) << bulge;
            EXPECT_NEAR(box.Bottom, sampled.Bottom, reach) << bulge;
            EXPECT_NEAR(box.Top, sampled.Top, reach) << bulge;
            EXPECT_LE(box.Left, sampled.Left + slack);
            EXPECT_GE(box.Top, sampled.Top - slack);
        }
    }
    TCadBox none;
    AddBulgeToBox(none, {1, 1, 0}, {1, 1, 0}, 1.0);
    EXPECT_FALSE(none.Valid()) << "no chord, no arc";
}

TEST(CadGeometry, BoxesTransformByTheirCorners)
{
    TCadBox b = TCadBox::Of(0, 0, 4, 2);
    EXPECT_EQ(b.Transformed(FMatRotateZ(90)), TCadBox::Of(-2, 0, 0, 4));
    TCadBox empty;
    EXPECT_FALSE(empty.Valid());
    EXPECT_FALSE(empty.Transformed(FMatRotateZ(90)).Valid());
    empty.Add(NAN, 1);
    EXPECT_FALSE(empty.Valid());
    EXPECT_TRUE(b.Intersects(TCadBox::Of(4, 2, 5, 5)));
    EXPECT_FALSE(b.Intersects(TCadBox::Of(4.1, 0, 5, 5)));
}

TEST(CadGeometry, ArcSegmentsKeepTheChordErrorUnderAQuarterPixel)
{
    for (double r : {0.5, 3.0, 50.0, 5000.0}) {
        int n = ArcSegmentsFor(2 * Pi, r);
        double sagitta = r * (1 - std::cos(Pi / n));
        EXPECT_LE(sagitta, 0.25 + 1e-9) << r;
        EXPECT_GE(n, 2);
        EXPECT_LE(n, 720);
    }
}

TEST(CadGeometry, SweepsAreHeldToOneTurn)
{
    struct Case {
        double Sweep, Turn, Expected;
    } cases[] = {{1e9, 360, 360}, {-1e9, 360, -360}, {INFINITY, 2 * Pi, 2 * Pi},
                 {NAN, 360, 0},   {90, 360, 90},     {-1, 2 * Pi, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(SweepOfAtMostOneTurn(c.Sweep, c.Turn), c.Expected) << c.Sweep;
    EXPECT_EQ(ArcSegmentsFor(NAN, 10), 2);
}

TEST(CadSpatialIndex, FindsExactlyTheBoxesMeetingTheQuery)
{
    // A small index is packed on one thread, a large one on several. Every tenth box of the
    // large one repeats the box before it (equal keys), every seventh lies in one tiny cluster
    // (many slices end among its keys), and some boxes reach to both infinities as floats
    // (they have no centre to order by).
    for (const uint32_t count : {5000u, 150000u}) {
        SCOPED_TRACE(count);
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> pos(-1e6, 1e6), size(0, 5e3), unit(0, 1);
        std::vector<TCadBox> boxes;
        TCadSpatialIndex::Items items;
        for (uint32_t i = 0; i < count; ++i) {
            double x = pos(rng), y = pos(rng);
            if (count > 5000 && i % 10 == 9)
                boxes.push_back(boxes.back());
            else if (count > 5000 && i % 7 == 3)
                boxes.push_back(TCadBox::Of(x * 1e-9, y * 1e-9, x * 1e-9 + unit(rng) * 1e-4,
                                            y * 1e-9 + unit(rng) * 1e-4));
            else if (i % 997 == 5)
                boxes.push_back(TCadBox::Of(-1e300, -1e300, 1e300, 1e300));
            else
                boxes.push_back(TCadBox::Of(x, y, x + size(rng), y + size(rng)));
            items.push_back(TCadSpatialIndex::MakeItem(boxes.back(), i));
        }
        TCadSpatialIndex index;
        index.Build(items);
        ASSERT_EQ(index.Size(), count);
        for (int q = 0; q < 200; ++q) {
            double x = pos(rng), y = pos(rng), w = size(rng) * 40;
            if (q % 10 == 0) { // into the cluster
                x = (unit(rng) - 0.5) * 2e-3;
                y = (unit(rng) - 0.5) * 2e-3;
                w = unit(rng) * 1e-4;
            }
            TCadBox query = TCadBox::Of(x, y, x + w, y + w);
            std::vector<uint32_t> found;
            index.Query(query, [&](uint32_t id) { found.push_back(id); });
            std::sort(found.begin(), found.end());
            std::vector<uint32_t> expected;
            for (uint32_t i = 0; i < boxes.size(); ++i)
                if (boxes[i].Intersects(query))
                    expected.push_back(i);
            // Float boxes are rounded outwards: nothing is missed, a touching neighbour may come.
            EXPECT_TRUE(
                std::includes(found.begin(), found.end(), expected.begin(), expected.end()));
            EXPECT_LE(found.size(), expected.size() + 2);
            EXPECT_EQ(std::adjacent_find(found.begin(), found.end()), found.end())
                << "reported twice";
        }
    }
    TCadSpatialIndex empty;
    empty.Build({});
    int calls = 0;
    empty.Query(TCadBox::Of(0, 0, 1, 1), [&](uint32_t) { ++calls; });
    EXPECT_EQ(calls, 0);
}

TEST(CadText, MultiLineTextCodesAreRemoved)
{
    struct Case {
        std::string Raw;
        std::vector<std::string> Lines;
    } cases[] = {
        {"Plain", {"Plain"}},
        {"One\\PTwo", {"One", "Two"}},
        {"{\\fArial|b1|i0;Bold} \\H2.5x;big\\~end", {"Bold big end"}},
        {"\\S1/2;\" and \\S3^4;", {"1/2\" and 3/4"}},
        {"Back\\\\slash \\{brace\\}", {"Back\\slash {brace}"}},
        {"\\LUnder\\l \\C1;red \\U+00D8", {"Under red \u00D8"}},
        {"90%%d", {"90\u00B0"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MTextLines(c.Raw), c.Lines) << c.Raw;
}

TEST(CadText, AnsiBytesBecomeUtf8)
{
    EXPECT_EQ(AnsiToUtf8("\x80 \xE9\xB2"), "\u20AC \u00E9\u00B2");
    EXPECT_EQ(DecodeDxfName("A\\U+0142B"), "A\u0142B");
    // An escape cut short stays as it is.
    EXPECT_EQ(DecodeDxfName("\\U+00"), "\\U+00");
}

} // namespace
} // namespace tarn
