/*
 * Solves circles, lines, point-line distances and angles on plain coordinates, reporting failure
 * through the kernel's shared error code instead of exceptions. Nested routines clear and set that
 * same code and overwrite the trace name, so CircleEquation and DistPntLine test the code right
 * after such a call and set the trace again. PointAngle finds a quadrant first, builds a
 * pseudo-angle from it and leaves the conversion to PseudoAngleToAngle. Results also depend on the
 * kernel's tolerance and on its absolute-distance and normalise flags.
 */
#include "model/G2D.h"

#include "platform/core/ScopeExit.h"

#include <cmath>
#include <numbers>

namespace tarn {

// CP and Rad must be set before the call. Expanding (x - CP.X)^2 + (y - CP.Y)^2 = Rad^2 gives the
// terms: centre (1, 2) with radius 3 yields D = -2, E = -4 and F = 1 + 4 - 9 = -4.
void CircleCoefficients(CircleEq& circle)
{
    circle.D = -2 * circle.CP.X;
    circle.E = -2 * circle.CP.Y;
    circle.F = circle.CP.X * circle.CP.X + circle.CP.Y * circle.CP.Y - circle.Rad * circle.Rad;
}

void CircleEquation(uint8_t mode, const RXYCoord& p1, const RXYCoord& p2, const RXYCoord& p3,
                    CircleEq& circle)
{
    ClearGeomError();
    SetGeomTrace("CircleEquation");
    // The absolute-distance flag is set for this routine's own run only.
    const bool absolute = GeomAbsoluteDistance();
    SetGeomAbsoluteDistance(true);
    // The guard puts the caller's flag back on every way out, the early error returns included.
    const TScopeExit restoreAbsolute([absolute] { SetGeomAbsoluteDistance(absolute); });
    // The result is built in a local, so circle keeps its old values when a case returns early.
    CircleEq c;
    switch (mode) {
    case 0:
        if (SamePoint(p1, p2)) {
            SetGeomError(geNoCircle);
            return;
        }
        c.CP = MidPoint(p1, p2);
        c.Rad = RXYDistance(p1, p2) / 2;
        break;
    case 1: {
        RXYCoord u{p2.X - p1.X, p2.Y - p1.Y};
        RXYCoord v{p3.X - p1.X, p3.Y - p1.Y};
        // Twice the signed area of the triangle, so it vanishes for collinear or coincident
        // points.
        double cross = v.Y * u.X - v.X * u.Y;
        if (IsZero(cross)) {
            SetGeomError(geNoCircle);
            return;
        }
        double k = SafeReciprocal(2 * cross);
        double e = u.X * u.X + u.Y * u.Y;
        double f = v.X * v.X + v.Y * v.Y;
        // The centre relative to p1. For (0,0), (2,0), (0,2): cross = 4, k = 1/8, e = f = 4, so
        // rel = (1, 1) and the radius is the square root of 2.
        RXYCoord rel{k * (e * v.Y - f * u.Y), k * (f * u.X - e * v.X)};
        c.Rad = std::sqrt(SumOfSquares(rel.X, rel.Y));
        c.CP = {rel.X + p1.X, rel.Y + p1.Y};
        break;
    }
    case 2: {
        IntBisectTriangle(p1, p2, p3, c.CP);
        if (GeomError() != geNoError)
            return;
        // DistPntLine gets its line from LineEquation, which makes the normal a unit vector only
        // under this flag; otherwise the radius would come out multiplied by the length of p1-p2.
        SetGeomNormalise(true);
        // The incentre is equally far from all three sides, so one side is enough.
        c.Rad = DistPntLine(2, c.CP, p1, p2, {}, {});
        if (GeomError() != geNoError)
            return;
        SetGeomTrace("CircleEquation");
        break;
    }
    case 3: {
        if (SamePoint(p1, p2)) {
            SetGeomError(geNoCircle);
            return;
        }
        double dx = p1.X - p2.X;
        double dy = p1.Y - p2.Y;
        // The differences are compared with their signs, so (0,0) and (4,4) pass, giving centre
        // (2, 2) and radius 2, while (0,0) and (4,-4) are refused.
        if (NotZero(dx - dy)) {
            SetGeomError(geNotSquare);
            return;
        }
        c.CP = {p1.X + std::fabs(dx) / 2, p1.Y + std::fabs(dy) / 2};
        c.Rad = std::fabs(dx) / 2;
        break;
    }
    default:
        SetGeomError(geBadMode);
        return;
    }
    CircleCoefficients(c);
    circle = c;
}

void IntBisectTriangle(const RXYCoord& p1, const RXYCoord& p2, const RXYCoord& p3, RXYCoord& centre)
{
    ClearGeomError();
    SetGeomTrace("IntBisectTriangle");
    double a = RXYDistance(p2, p3);
    double b = RXYDistance(p3, p1);
    double c = RXYDistance(p1, p2);
    if (!(NotZero(a) && NotZero(b) && NotZero(c))) {
        SetGeomError(geZeroSide);
        return;
    }
    double sum = a + b + c;
    // Each corner is weighted by the length of the opposite side. For (0,0), (4,0), (0,3) the
    // weights are 5, 3 and 4, the sum is 12 and the centre is (1, 1).
    centre = {(a * p1.X + b * p2.X + c * p3.X) / sum, (a * p1.Y + b * p2.Y + c * p3.Y) / sum};
}

void LineEquation(uint8_t mode, const RXYCoord& p1, const RXYCoord& p2, LineImplicit& implicit,
                  LineParametric& param)
{
    ClearGeomError();
    SetGeomTrace("LineEquation");
    double dx = p1.X - p2.X;
    double dy = p1.Y - p2.Y;
    if (IsZero(dx) && IsZero(dy)) {
        SetGeomError(geCoincident);
        return;
    }
    double g = GeomNormalise() ? 1 / std::sqrt(dx * dx + dy * dy) : 1;
    switch (mode) {
    case 0:
        // Both points satisfy the equation, and the sign tells the side. For (0,0) and (4,0) the
        // line is (0, -4, 0), so (1, 3) gives -12, or -3 when normalised.
        implicit = {-dy * g, dx * g, (p2.X * p1.Y - p1.X * p2.Y) * g};
        break;
    case 1:
        param = {p1, {dx * g, dy * g}};
        break;
    default:
        SetGeomError(geBadMode);
        break;
    }
}

double DistPntLine(uint8_t mode, const RXYCoord& p, const RXYCoord& l1, const RXYCoord& l2,
                   const LineImplicit& implicit, const LineParametric& param)
{
    ClearGeomError();
    SetGeomTrace("DistPntLine");
    double value = 0;
    switch (mode) {
    case 0:
        value = implicit.A * p.X + implicit.B * p.Y + implicit.C;
        break;
    case 1: {
        double wx = p.X - param.P0.X;
        double wy = p.Y - param.P0.Y;
        double dx = param.Dir.X;
        double dy = param.Dir.Y;
        double c = dx * dx + dy * dy;
        if (IsZero(c)) {
            SetGeomError(geZeroDirection);
            return 1;
        }
        // The offset from P0 less its part along Dir. Dividing by the squared length makes the
        // result independent of the length of Dir: Dir (2, 0) and offset (1, 3) give 12 / 4 = 3.
        value =
            std::sqrt(SumOfSquares(dy * dy * wx - dx * dy * wy, dx * dx * wy - dx * dy * wx)) / c;
        break;
    }
    case 2: {
        LineImplicit line;
        LineParametric unused;
        LineEquation(0, l1, l2, line, unused);
        // LineEquation has put its own name in the trace; its error code is left standing for the
        // caller.
        SetGeomTrace("DistPntLine");
        if (GeomError() != geNoError)
            return 1;
        value = line.A * p.X + line.B * p.Y + line.C;
        break;
    }
    default:
        SetGeomError(geBadMode);
        return 1;
    }
    return GeomAbsoluteDistance() ? std::fabs(value) : value;
}

namespace {

// Upper bounds belong to the lower quadrant: 90 of 360 gives 1, 91 gives 2, and 450 is reduced to
// 90 and gives 1.
int QuadrantOfTurn(double angle, double turn)
{
    if (IsNegative(angle)) {
        SetGeomError(geNegative);
        return 0;
    }
    if (!std::isfinite(angle)) {
        SetGeomError(geOutOfRange);
        return 0;
    }
    // Taking whole turns off one at a time would never end for a huge angle; fmod keeps the
    // residue the one-by-one subtraction leaves.
    if (angle > turn * 1e6)
        angle = std::fmod(angle, turn);
    // An angle within the tolerance below a full turn is reduced as well; the tiny negative rest
    // then falls into quadrant 1.
    while (GreaterEqualRel(angle, turn))
        angle -= turn;
    if (LessEqualRel(angle, turn / 4))
        return 1;
    if (LessEqualRel(angle, turn / 2))
        return 2;
    if (LessEqualRel(angle, turn * 3 / 4))
        return 3;
    return 4;
}

} // namespace

int Quadrant(uint8_t mode, double angle, const RXYCoord& vector)
{
    ClearGeomError();
    SetGeomTrace("Quadrant");
    switch (mode) {
    // Coordinates within the tolerance of zero count as non-negative, so the axes go to fixed
    // quadrants: (0, 5) to 1, (-5, 0) to 2 and (0, -5) to 4. The axis cases in PointAngle rely on
    // this.
    case 0:
        if (IsNonNegative(vector.X) && IsNonNegative(vector.Y))
            return 1;
        if (IsNegative(vector.X) && IsNonNegative(vector.Y))
            return 2;
        if (IsNegative(vector.X) && IsNegative(vector.Y))
            return 3;
        return 4;
    case 1: {
        double n = std::trunc(angle);
        if (IsZero(n))
            return 1;
        for (int q = 1; q <= 3; ++q)
            if (EqualRel(n, q))
                return q + 1;
        SetGeomError(geOutOfRange);
        return 0;
    }
    case 2:
        return QuadrantOfTurn(angle, 360);
    case 3:
        return QuadrantOfTurn(angle, 2 * std::numbers::pi);
    default:
        SetGeomError(geBadMode);
        return 0;
    }
}

double HalfAngleTangent(double t)
{
    if (IsZero(t))
        return 0;
    // The zero test above keeps this from dividing by zero. For t = 1 the result is about 0.4142,
    // the tangent of 22.5 degrees.
    return (std::sqrt(t * t + 1) - 1) / t;
}

double PointAngle(uint8_t mode, const CircleEq& circle, const RXYCoord& p)
{
    ClearGeomError();
    double dx = p.X - circle.CP.X;
    double dy = p.Y - circle.CP.Y;
    if (IsZero(dx) && IsZero(dy)) {
        SetGeomError(geCoincident);
        return 0;
    }
    double s = 0;
    // Each case divides by the coordinate along the axis where its quadrant begins, so the added
    // part grows from 0 to 1. Offset (-1, 1) gives 1 + 0.4142. A divisor that counts as zero means
    // the point lies on the far axis, whose whole number is used directly.
    switch (Quadrant(0, 0, {dx, dy})) {
    case 1:
        s = IsPositive(dx) ? HalfAngleTangent(dy / dx) : 1;
        break;
    case 2:
        s = IsPositive(dy) ? 1 + HalfAngleTangent(-dx / dy) : 2;
        break;
    case 3:
        s = IsNegative(dx) ? 2 + HalfAngleTangent(dy / dx) : 3;
        break;
    default:
        s = IsNegative(dy) ? 3 + HalfAngleTangent(-dx / dy) : 0;
        break;
    }
    switch (mode) {
    case 0:
        return s;
    case 1:
    case 2:
        return PseudoAngleToAngle(mode, s);
    default:
        SetGeomError(geBadMode);
        return 0;
    }
}

double PseudoAngleToAngle(int unit, double s)
{
    ClearGeomError();
    if (IsNonPositive(s)) {
        if (!IsZero(s))
            SetGeomError(geNegative);
        return 0;
    }
    int quarter = 0;
    if (LessRel(s, 1))
        quarter = 0;
    else if (LessRel(s, 2))
        quarter = 1;
    else if (LessRel(s, 3))
        quarter = 2;
    else if (LessRel(s, 4))
        quarter = 3;
    else {
        SetGeomError(geOutOfRange);
        return 0;
    }
    // The part within the quarter is taken from the quarter the relative tests chose: a
    // pseudo-angle just below a whole number within the tolerance then counts as that whole
    // number, not as nearly a full quarter more.
    double within = std::max(0.0, s - quarter);
    // Undoes HalfAngleTangent: s = 1.4142 has quarter 1 and within 0.4142, so phi is 45 degrees
    // and the result 135.
    double phi = 2 * std::atan(within);
    if (unit == 1)
        return RadToDeg(phi) + 90.0 * quarter;
    return phi + std::numbers::pi / 2 * quarter;
}

} // namespace tarn
