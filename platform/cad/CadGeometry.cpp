/*
 * Computes the transforms, boxes and arc shapes of the CAD layer. Matrices act on row vectors, so
 * rows 0 to 2 are the images of the axes and row 3 is the translation. Boxes start empty and grow
 * point by point, and the arc helpers add to the caller's box or point list. The functions share
 * no state beyond their arguments, so they can be called in any order. Several of them drop
 * infinite or NaN input or turn it into a fixed result.
 */
#include "platform/cad/CadGeometry.h"

#include <algorithm>
#include <cmath>

namespace tarn {

TFMatrix FMatIdentity()
{
    return {};
}

TFMatrix FMatMultiply(const TFMatrix& a, const TFMatrix& b)
{
    TFMatrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j) {
            // The implied fourth column is 0, 0, 0, 1, so only row 3 takes in b's translation.
            // Moving by 1 and then scaling by 2 gives E[3][0] = 1 * 2 + 0 = 2.
            double v = a.E[i][0] * b.E[0][j] + a.E[i][1] * b.E[1][j] + a.E[i][2] * b.E[2][j];
            if (i == 3)
                v += b.E[3][j];
            r.E[i][j] = v;
        }
    return r;
}

TFPoint FMatTransform(const TFMatrix& m, const TFPoint& p)
{
    return {p.X * m.E[0][0] + p.Y * m.E[1][0] + p.Z * m.E[2][0] + m.E[3][0],
            p.X * m.E[0][1] + p.Y * m.E[1][1] + p.Z * m.E[2][1] + m.E[3][1],
            p.X * m.E[0][2] + p.Y * m.E[1][2] + p.Z * m.E[2][2] + m.E[3][2]};
}

TFPoint FMatTransformVector(const TFMatrix& m, const TFPoint& v)
{
    return {v.X * m.E[0][0] + v.Y * m.E[1][0] + v.Z * m.E[2][0],
            v.X * m.E[0][1] + v.Y * m.E[1][1] + v.Z * m.E[2][1],
            v.X * m.E[0][2] + v.Y * m.E[1][2] + v.Z * m.E[2][2]};
}

TFMatrix FMatTranslate(double dx, double dy, double dz)
{
    TFMatrix m;
    m.E[3][0] = dx;
    m.E[3][1] = dy;
    m.E[3][2] = dz;
    return m;
}

TFMatrix FMatScale(double sx, double sy, double sz)
{
    TFMatrix m;
    m.E[0][0] = sx;
    m.E[1][1] = sy;
    m.E[2][2] = sz;
    return m;
}

double DegToRad(double degrees)
{
    return degrees * Pi / 180.0;
}

TFMatrix FMatRotateZ(double degrees)
{
    TFMatrix m;
    // Exact values for the quarter turns, so rotated drawings keep integral coordinates.
    double turns = degrees / 90.0;
    double c, s;
    if (std::isfinite(turns) && turns == std::floor(turns)) {
        static constexpr double cs[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        // fmod before the cast keeps huge angles within the range of long. Its result has the sign
        // of turns: -90 degrees gives -1, then 3, hence cosine 0 and sine -1.
        long q = static_cast<long>(std::fmod(turns, 4.0));
        if (q < 0)
            q += 4;
        c = cs[q][0];
        s = cs[q][1];
    } else {
        double a = DegToRad(degrees);
        c = std::cos(a);
        s = std::sin(a);
    }
    m.E[0][0] = c;
    m.E[0][1] = s;
    m.E[1][0] = -s;
    m.E[1][1] = c;
    return m;
}

bool FMatInverse(const TFMatrix& m, TFMatrix& inverse)
{
    const double(*a)[3] = m.E;
    double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                 a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                 a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    if (!std::isfinite(det) || std::fabs(det) < 1e-300)
        return false;
    TFMatrix r;
    r.E[0][0] = (a[1][1] * a[2][2] - a[1][2] * a[2][1]) / det;
    r.E[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) / det;
    r.E[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) / det;
    r.E[1][0] = (a[1][2] * a[2][0] - a[1][0] * a[2][2]) / det;
    r.E[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) / det;
    r.E[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) / det;
    r.E[2][0] = (a[1][0] * a[2][1] - a[1][1] * a[2][0]) / det;
    r.E[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) / det;
    r.E[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) / det;
    // From p' = p * A + t follows p = p' * R - t * R, so the new translation is the old one
    // through R, negated. inverse is written last, so it may be the same object as m.
    TFPoint t = FMatTransformVector(r, {a[3][0], a[3][1], a[3][2]});
    r.E[3][0] = -t.X;
    r.E[3][1] = -t.Y;
    r.E[3][2] = -t.Z;
    inverse = r;
    return true;
}

TFMatrix FMatOCS(const TFPoint& extrusion)
{
    double len = std::sqrt(extrusion.X * extrusion.X + extrusion.Y * extrusion.Y +
                           extrusion.Z * extrusion.Z);
    // Written as a negation so that a NaN length also gives the identity.
    if (!(len > 0) || !std::isfinite(len))
        return {};
    TFPoint n{extrusion.X / len, extrusion.Y / len, extrusion.Z / len};
    if (n.X == 0 && n.Y == 0 && n.Z == 1)
        return {};
    auto cross = [](const TFPoint& a, const TFPoint& b) {
        return TFPoint{a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
    };
    auto normalised = [](TFPoint v) {
        double l = std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z);
        return TFPoint{v.X / l, v.Y / l, v.Z / l};
    };
    // Near the Z axis the cross product with world Z would almost vanish, so world Y takes its
    // place. For (0, 0, -1) this gives ax = (-1, 0, 0) and ay = (0, 1, 0), so X is mirrored.
    TFPoint ax = (std::fabs(n.X) < 1.0 / 64 && std::fabs(n.Y) < 1.0 / 64)
                     ? normalised(cross({0, 1, 0}, n))
                     : normalised(cross({0, 0, 1}, n));
    TFPoint ay = normalised(cross(n, ax));
    TFMatrix m;
    m.E[0][0] = ax.X;
    m.E[0][1] = ax.Y;
    m.E[0][2] = ax.Z;
    m.E[1][0] = ay.X;
    m.E[1][1] = ay.Y;
    m.E[1][2] = ay.Z;
    m.E[2][0] = n.X;
    m.E[2][1] = n.Y;
    m.E[2][2] = n.Z;
    return m;
}

bool FMatIsIdentity(const TFMatrix& m)
{
    return m == TFMatrix{};
}

double FMatMaxScale(const TFMatrix& m)
{
    double sx = std::hypot(m.E[0][0], m.E[0][1]);
    double sy = std::hypot(m.E[1][0], m.E[1][1]);
    return std::max(sx, sy);
}

void TCadBox::Add(double x, double y)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    // The first point replaces the bounds, because the 1 and -1 that mark an empty box would
    // otherwise stay in: adding (5, 5) by min and max would leave Left at 1.
    if (!Valid()) {
        Left = Right = x;
        Bottom = Top = y;
        return;
    }
    Left = std::min(Left, x);
    Right = std::max(Right, x);
    Bottom = std::min(Bottom, y);
    Top = std::max(Top, y);
}

void TCadBox::Add(const TCadBox& b)
{
    if (!b.Valid())
        return;
    Add(b.Left, b.Bottom);
    Add(b.Right, b.Top);
}

// A negative d shrinks the box and may empty it: 0 to 2 with d = -2 becomes 2 to 0, which Valid()
// rejects.
void TCadBox::Grow(double d)
{
    if (!Valid())
        return;
    Left -= d;
    Bottom -= d;
    Right += d;
    Top += d;
}

bool TCadBox::Intersects(const TCadBox& b) const
{
    return Valid() && b.Valid() && Left <= b.Right && b.Left <= Right && Bottom <= b.Top &&
           b.Bottom <= Top;
}

bool TCadBox::Contains(double x, double y) const
{
    return Valid() && x >= Left && x <= Right && y >= Bottom && y <= Top;
}

TCadBox TCadBox::Transformed(const TFMatrix& m) const
{
    TCadBox r;
    if (!Valid())
        return r;
    r.Add(FMatTransform(m, {Left, Bottom, 0}));
    r.Add(FMatTransform(m, {Right, Bottom, 0}));
    r.Add(FMatTransform(m, {Left, Top, 0}));
    r.Add(FMatTransform(m, {Right, Top, 0}));
    return r;
}

TCadBox TCadBox::Of(double left, double bottom, double right, double top)
{
    TCadBox b;
    b.Add(left, bottom);
    b.Add(right, top);
    return b;
}

TCadBox TCadBox::FromFRect(const TFRect& r)
{
    return Of(r.TopLeft.X, r.TopLeft.Y, r.BottomRight.X, r.BottomRight.Y);
}

// Each edge sets the condition p * t <= q. Where p is negative the line enters and t0 rises; where
// it is positive the line leaves and t1 falls. With x = 0, dx = 1 and a box from 2 to 5, t0
// becomes 2 and t1 becomes 5. The caller must set both limits first, and they may have changed
// even when the result is false.
bool ClipLineToBox(double x, double y, double dx, double dy, const TCadBox& box, double& t0,
                   double& t1)
{
    if (!box.Valid())
        return false;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x - box.Left, box.Right - x, y - box.Bottom, box.Top - y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    // A zero direction cuts nothing, so infinite limits stay infinite and the result is false.
    return t0 <= t1 && std::isfinite(t0) && std::isfinite(t1);
}

// Turns the half chord by a right angle and scales it by bulge. From (0, 0) to (2, 0) with bulge 1
// the result is (1, -1), to the right of the chord.
TFPoint BulgeMidPoint(const TFPoint& p, const TFPoint& q, double bulge)
{
    double cx = (p.X + q.X) / 2;
    double cy = (p.Y + q.Y) / 2;
    return {cx - bulge * (p.Y - cy), cy + bulge * (p.X - cx), p.Z};
}

TBulgeArc BulgeToArc(const TFPoint& p, const TFPoint& q, double bulge)
{
    TBulgeArc a;
    double dx = q.X - p.X;
    double dy = q.Y - p.Y;
    double chord = std::hypot(dx, dy);
    // Without a chord or a bulge, radius and sweep stay 0 and the divisions below are avoided.
    if (chord == 0 || bulge == 0) {
        a.Center = p;
        return a;
    }
    double sweep = 4 * std::atan(bulge);
    // Follows from the sagitta, |bulge| * chord / 2. Chord 2 with bulge 1 gives radius 1 and h =
    // 0, a half circle; bulge 2 gives radius 1.25 and h = -0.75, the centre having crossed the
    // chord.
    a.Radius = chord * (1 + bulge * bulge) / (4 * std::fabs(bulge));
    // Distance from the chord's middle to the centre, signed towards the left of p->q.
    double h = a.Radius - std::fabs(bulge) * chord / 2;
    double nx = -dy / chord;
    double ny = dx / chord;
    double side = bulge > 0 ? 1 : -1;
    a.Center = {(p.X + q.X) / 2 + side * h * nx, (p.Y + q.Y) / 2 + side * h * ny, p.Z};
    a.StartAngle = std::atan2(p.Y - a.Center.Y, p.X - a.Center.X);
    a.Sweep = sweep;
    return a;
}

void AddBulgeToBox(TCadBox& box, const TFPoint& p, const TFPoint& q, double bulge)
{
    const double dx = q.X - p.X, dy = q.Y - p.Y;
    const double chord = std::hypot(dx, dy);
    if (chord == 0 || bulge == 0 || !std::isfinite(bulge))
        return;
    // The centre and radius as BulgeToArc finds them.
    const double radius = chord * (1 + bulge * bulge) / (4 * std::fabs(bulge));
    const double h = radius - std::fabs(bulge) * chord / 2;
    const double side = bulge > 0 ? 1 : -1;
    const double cx = (p.X + q.X) / 2 + side * h * (-dy / chord);
    const double cy = (p.Y + q.Y) / 2 + side * h * (dx / chord);
    // A counter-clockwise arc (positive bulge) lies to the right of p->q, where the cross
    // product of the chord and a point's offset from p is negative.
    static constexpr double extremes[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (const auto& e : extremes) {
        const double x = cx + radius * e[0], y = cy + radius * e[1];
        // side flips the test for clockwise arcs. From (0, 0) to (2, 0) with bulge 1, the extreme
        // (1, -1) gives -2 and is added, while (1, 1) gives 2 and is not.
        if ((dx * (y - p.Y) - dy * (x - p.X)) * side < 0)
            box.Add(x, y);
    }
}

void AddArcToBox(TCadBox& box, const TFPoint& center, double radius, double startAngle,
                 double sweep)
{
    double from = sweep >= 0 ? startAngle : startAngle + sweep;
    double to = from + std::fabs(sweep);
    box.Add(center.X + radius * std::cos(from), center.Y + radius * std::sin(from));
    box.Add(center.X + radius * std::cos(to), center.Y + radius * std::sin(to));
    static constexpr double extremes[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    // At most one turn's four extremes, counted: far from zero adding one to a double
    // changes nothing, and a loop stepping a double would not end.
    const double first = std::ceil(from / (Pi / 2));
    // Adding 4 and taking fmod again brings negative quadrants into 0 to 3: -1 becomes 3. An
    // infinite or NaN start ends up as NaN and leaves below.
    const double quadrant = std::fmod(std::fmod(first, 4.0) + 4.0, 4.0);
    if (!std::isfinite(quadrant))
        return;
    // From 0.1 with sweep pi, first is 1: the extremes at pi/2 and pi lie below 3.24 and are
    // added, the one at 3 pi/2 is not.
    for (int i = 0; i < 4 && (first + i) * (Pi / 2) < to; ++i) {
        const int q = (static_cast<int>(quadrant) + i) % 4;
        box.Add(center.X + radius * extremes[q][0], center.Y + radius * extremes[q][1]);
    }
}

void AppendArcPoints(std::vector<TFPoint>& out, const TFPoint& center, double radius,
                     double startAngle, double sweep, int segments)
{
    segments = std::max(segments, 1);
    for (int i = 0; i <= segments; ++i) {
        // Each angle comes from i rather than from a running sum, so rounding errors do not pile
        // up.
        double a = startAngle + sweep * i / segments;
        out.push_back({center.X + radius * std::cos(a), center.Y + radius * std::sin(a), center.Z});
    }
}

void AppendEllipsePoints(std::vector<TFPoint>& out, const TFPoint& center, const TFPoint& majorAxis,
                         double ratio, double startParam, double endParam, int segments)
{
    segments = std::max(segments, 1);
    // The minor axis is the major one turned left by a right angle and scaled: (4, 0) with ratio
    // 0.5 gives (0, 2). The t below is the ellipse parameter, not the angle seen from the centre.
    double minorX = -majorAxis.Y * ratio;
    double minorY = majorAxis.X * ratio;
    double sweep = endParam - startParam;
    for (int i = 0; i <= segments; ++i) {
        double t = startParam + sweep * i / segments;
        double c = std::cos(t);
        double s = std::sin(t);
        out.push_back({center.X + majorAxis.X * c + minorX * s,
                       center.Y + majorAxis.Y * c + minorY * s, center.Z});
    }
}

int ArcSegmentsFor(double sweep, double radiusPixels)
{
    // The chord error stays under a quarter pixel: segment angle 2 * acos(1 - 0.25 / r).
    double r = std::max(radiusPixels, 0.5);
    // A radius of 100 pixels gives a step of about 0.1415, so 45 segments for a full circle. For
    // huge radii acos reaches 0, and the floor of 1e-4 below keeps that out of the division.
    double step = r > 0.25 ? 2 * std::acos(std::max(-1.0, 1 - 0.25 / r)) : Pi / 2;
    double n = std::ceil(std::fabs(sweep) / std::max(step, 1e-4));
    // Clamped while still a double, since casting an infinite or too large value to int is
    // undefined.
    return std::isnan(n) ? 2 : static_cast<int>(std::clamp(n, 2.0, 720.0));
}

double SweepOfAtMostOneTurn(double sweep, double turn)
{
    // std::clamp alone would let a NaN through, as its comparisons fail.
    return std::isnan(sweep) ? 0 : std::clamp(sweep, -turn, turn);
}

double DegreesInOneTurn(double degrees)
{
    if (!std::isfinite(degrees))
        return 0;
    // fmod keeps the sign of its argument: -450 gives -90, which becomes 270.
    double a = std::fmod(degrees, 360.0);
    if (a < 0)
        a += 360;
    // A tiny negative angle rounds up to a whole turn.
    return a >= 360 ? 0 : a;
}

} // namespace tarn
