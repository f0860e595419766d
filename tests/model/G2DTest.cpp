/*
 * Exercises plane geometry routines: circles from points, line equations, point-to-line distances,
 * quadrants and angles about a centre. A mode number selects how a routine reads its arguments or
 * which unit it returns. Failures are reported through GeomError rather than by an exception, so
 * each test reads it straight after the call it checks. Tolerance, normalising and absolute
 * distance are global settings, which the fixture resets around each test.
 */
#include "model/G2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace tarn;

namespace {

constexpr double pi = std::numbers::pi;

class G2DTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetTolerance(1e-12);
        SetGeomNormalise(false);
        SetGeomAbsoluteDistance(false);
    }
    // The reset is repeated afterwards because some tests leave settings changed, such as
    // normalising after a mode 2 circle.
    void TearDown() override { SetUp(); }
};

TEST_F(G2DTest, CircleThroughThreePoints)
{
    CircleEq c;
    CircleEquation(1, {0, 0}, {2, 0}, {1, 1}, c);
    EXPECT_EQ(GeomError(), geNoError);
    EXPECT_DOUBLE_EQ(c.CP.X, 1);
    EXPECT_DOUBLE_EQ(c.CP.Y, 0);
    EXPECT_DOUBLE_EQ(c.Rad, 1);
    // D, E and F belong to x^2 + y^2 + Dx + Ey + F = 0, so D is -2 * 1 and F is 1^2 + 0^2 - 1^2 =
    // 0.
    EXPECT_DOUBLE_EQ(c.D, -2);
    EXPECT_DOUBLE_EQ(c.E, 0);
    EXPECT_DOUBLE_EQ(c.F, 0);
    EXPECT_EQ(GeomTraceName(), "CircleEquation");
}

TEST_F(G2DTest, CircleErrorsLeaveTheCircleUnchanged)
{
    // Mode 0 reads two points as a diameter, 1 reads three points on the circle, 2 the corners of
    // a triangle and 3 opposite corners of a square. Mode 4 does not exist.
    struct Case {
        uint8_t mode;
        RXYCoord p1, p2, p3;
        int error;
    };
    const Case cases[] = {
        {1, {0, 0}, {1, 1}, {3, 3}, geNoCircle},  // collinear
        {1, {2, 2}, {2, 2}, {2, 2}, geNoCircle},  // coincident
        {0, {1, 1}, {1, 1}, {0, 0}, geNoCircle},  // diameter of length 0
        {2, {0, 0}, {0, 0}, {1, 0}, geZeroSide},  // triangle with a zero side
        {3, {0, 0}, {0, 0}, {0, 0}, geNoCircle},  // square corners coincide
        {3, {0, 0}, {2, 1}, {0, 0}, geNotSquare}, // not on a diagonal
        {4, {0, 0}, {2, 0}, {1, 1}, geBadMode},
    };
    for (const auto& k : cases) {
        CircleEq c;
        // Recognisable values that a failing call must not overwrite.
        c.CP = {7, 7};
        c.Rad = 9;
        CircleEquation(k.mode, k.p1, k.p2, k.p3, c);
        EXPECT_EQ(GeomError(), k.error) << int(k.mode);
        EXPECT_EQ(c.CP, (RXYCoord{7, 7})) << int(k.mode);
        EXPECT_EQ(c.Rad, 9) << int(k.mode);
    }
}

TEST_F(G2DTest, OtherCircleModes)
{
    CircleEq c;
    CircleEquation(0, {0, 0}, {4, 2}, {}, c);
    // The centre is the midpoint of (0,0) and (4,2); the diameter is sqrt(20), so the radius is
    // sqrt(5).
    EXPECT_DOUBLE_EQ(c.CP.X, 2);
    EXPECT_DOUBLE_EQ(c.CP.Y, 1);
    EXPECT_DOUBLE_EQ(c.Rad, std::sqrt(5.0));
    EXPECT_NEAR(c.F, 0, 1e-14); // 2^2 + 1^2 - r^2

    // The 3-4-5 right triangle has its incircle at (1, 1) with radius 1.
    CircleEquation(2, {0, 0}, {4, 0}, {0, 3}, c);
    EXPECT_EQ(GeomError(), geNoError);
    EXPECT_NEAR(c.CP.X, 1, 1e-12);
    EXPECT_NEAR(c.CP.Y, 1, 1e-12);
    EXPECT_NEAR(c.Rad, 1, 1e-12);
    EXPECT_TRUE(GeomNormalise());         // stays set
    EXPECT_FALSE(GeomAbsoluteDistance()); // restored after the run

    // The square has side 4, and its inscribed circle has half that as radius.
    CircleEquation(3, {1, 1}, {5, 5}, {}, c);
    EXPECT_DOUBLE_EQ(c.CP.X, 3);
    EXPECT_DOUBLE_EQ(c.CP.Y, 3);
    EXPECT_DOUBLE_EQ(c.Rad, 2);
}

TEST_F(G2DTest, LineEquationModesAndNormalisation)
{
    LineImplicit l;
    LineParametric p;
    // Mode 0 fills the implicit line with A = y2 - y1 and B = x1 - x2; mode 1 fills the parametric
    // one.
    LineEquation(0, {0, 0}, {1, 1}, l, p);
    EXPECT_EQ(l.A, 1);
    EXPECT_EQ(l.B, -1);
    EXPECT_EQ(l.C, 0);

    LineEquation(1, {3, 4}, {1, 4}, l, p);
    EXPECT_EQ(p.P0, (RXYCoord{3, 4}));
    EXPECT_EQ(p.Dir, (RXYCoord{2, 0})); // from the second point towards the first

    // Normalising divides the coefficients by sqrt(A^2 + B^2), here sqrt(2).
    SetGeomNormalise(true);
    LineEquation(0, {0, 0}, {1, 1}, l, p);
    EXPECT_DOUBLE_EQ(l.A, 1 / std::sqrt(2.0));
    EXPECT_DOUBLE_EQ(l.B, -1 / std::sqrt(2.0));

    l = {5, 5, 5};
    LineEquation(0, {1, 1}, {1, 1}, l, p);
    EXPECT_EQ(GeomError(), geCoincident);
    EXPECT_EQ(l.A, 5);
    LineEquation(2, {0, 0}, {1, 1}, l, p);
    EXPECT_EQ(GeomError(), geBadMode);
}

TEST_F(G2DTest, DistPntLineModes)
{
    // Against the X axis through (0,0)-(1,0): the implicit line is (0, -1, 0).
    EXPECT_DOUBLE_EQ(DistPntLine(2, {0, 1}, {0, 0}, {1, 0}, {}, {}), -1);
    // The sign tells the side of the line: 0 * 0 - 1 * 1 = -1. Absolute distance drops it.
    SetGeomAbsoluteDistance(true);
    EXPECT_DOUBLE_EQ(DistPntLine(2, {0, 1}, {0, 0}, {1, 0}, {}, {}), 1);
    // With normalising off, mode 0 uses the given coefficients as they stand: 2 + 3 - 10 = -5, not
    // divided by sqrt(2).
    EXPECT_DOUBLE_EQ(DistPntLine(0, {2, 3}, {}, {}, {1, 1, -10}, {}), 5);
    EXPECT_DOUBLE_EQ(DistPntLine(1, {0, 2}, {}, {}, {}, {{0, 0}, {3, 0}}), 2);

    // A failing call returns 1, which could also be a real distance, so callers must check
    // GeomError.
    EXPECT_EQ(DistPntLine(1, {0, 2}, {}, {}, {}, {{0, 0}, {0, 0}}), 1);
    EXPECT_EQ(GeomError(), geZeroDirection);
    EXPECT_EQ(DistPntLine(2, {0, 2}, {1, 1}, {1, 1}, {}, {}), 1);
    EXPECT_EQ(GeomError(), geCoincident);
    EXPECT_EQ(DistPntLine(3, {0, 2}, {0, 0}, {1, 1}, {}, {}), 1);
    EXPECT_EQ(GeomError(), geBadMode);
}

TEST_F(G2DTest, QuadrantModes)
{
    // Mode 0 looks only at the vector. Modes 1 to 3 take the angle: as a pseudo-angle with one
    // unit per quarter turn, in degrees, or in radians. An angle on a boundary falls in the lower
    // quadrant: 90 degrees gives 1 and pi gives 2.
    struct Case {
        uint8_t mode;
        double angle;
        RXYCoord v;
        int quadrant;
        int error;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {0, 0, {0, -1}, 4, 0},
        {0, 0, {-1, 0}, 2, 0},
        {0, 0, {1, 1}, 1, 0},
        {0, 0, {-1, -1}, 3, 0},
        {0, 0, {-1e-13, -1}, 4, 0}, // x within the tolerance counts as non-negative
        {1, 0.7, {}, 1, 0},
        {1, 2.7, {}, 3, 0},
        {1, 4, {}, 0, geOutOfRange},
        {2, 90, {}, 1, 0},
        {2, 91, {}, 2, 0},
        {2, 450, {}, 1, 0},
        {2, 720, {}, 1, 0},
        {2, 359, {}, 4, 0},
        {2, -5, {}, 0, geNegative},
        {2, inf, {}, 0, geOutOfRange}, // would never finish taking off whole turns
        {2, 1e300, {}, 4, 0},          // a finite huge angle finishes
        {3, pi, {}, 2, 0},
        {3, 4, {}, 3, 0},
        {5, 0, {}, 0, geBadMode},
    };
    for (const auto& c : cases) {
        int q = Quadrant(c.mode, c.angle, c.v);
        // For 1e300 the quadrant in the table is not compared; the call only has to finish without
        // an error and return at least 1.
        if (c.angle != 1e300)
            EXPECT_EQ(q, c.quadrant) << int(c.mode) << " " << c.angle;
        else
            EXPECT_GE(q, 1);
        EXPECT_EQ(GeomError(), c.error) << int(c.mode) << " " << c.angle;
    }
}

TEST_F(G2DTest, PointAngleAboutTheCentre)
{
    CircleEq c;
    // A centre away from the origin shows that angles are measured from the centre.
    c.CP = {10, 10};
    struct Case {
        RXYCoord p;
        double radians;
    };
    const Case
        cases[] =
            {
                {{15, 10}, 0},         {{10, 15}, pi / 2}, {{5, 10}, pi},
                {{10, 5}, 3 * pi / 2}, {{15, 15}, pi / 4}, {{5, 5}, 5 * pi / 4},
                {{15, 10 - 1e-13}, 0}, // just below +X within the tolerance: 0, not nearly 2 pi
            };
    for (const auto& k : cases)
        EXPECT_NEAR(PointAngle(2, c, k.p), k.radians, 1e-12) << k.p.X << "," << k.p.Y;
    // Mode 1 returns degrees, mode 0 a pseudo-angle: straight above the centre is one quarter
    // turn, so 1.
    EXPECT_NEAR(PointAngle(1, c, {5, 15}), 135, 1e-9);
    EXPECT_NEAR(PointAngle(0, c, {10, 15}), 1, 1e-15);
    // The centre itself has no direction, so no angle exists.
    PointAngle(2, c, {10, 10});
    EXPECT_EQ(GeomError(), geCoincident);
}

TEST_F(G2DTest, PseudoAngleConversion)
{
    // The whole part counts quarter turns and the fraction f adds 2 * atan(f): 0.5 gives about
    // 53.13 degrees, and 2.5 gives a half turn plus that.
    EXPECT_NEAR(PseudoAngleToAngle(1, 0.5), 2 * std::atan(0.5) * 180 / pi, 1e-12);
    EXPECT_NEAR(PseudoAngleToAngle(2, 2.5), pi + 2 * std::atan(0.5), 1e-12);
    EXPECT_EQ(PseudoAngleToAngle(1, 0), 0);
    // Just below a whole quarter within the tolerance: the quarter itself, not a half turn.
    EXPECT_NEAR(PseudoAngleToAngle(1, 1 - 1e-12), 90, 1e-9);
    PseudoAngleToAngle(1, -0.5);
    EXPECT_EQ(GeomError(), geNegative);
    PseudoAngleToAngle(1, 4.5);
    EXPECT_EQ(GeomError(), geOutOfRange);
}

} // namespace
