#pragma once
// Geometry of the CAD layer. Every value here is in drawing units (the file's own units,
// Y growing upwards) unless its name says screen. TFPoint and TFRect come from
// platform/core; a TFRect's TopLeft holds (Left, Top, Z1) and its BottomRight
// (Right, Bottom, Z2), Top being the larger Y.

#include "platform/core/Geometry.h"

#include <vector>

namespace tarn {

struct TF2DRect {
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;
    friend bool operator==(const TF2DRect&, const TF2DRect&) = default;
};

constexpr TFPoint MakeFPoint(double x, double y, double z = 0)
{
    return {x, y, z};
}
constexpr TFRect MakeFRect(double left, double top, double right, double bottom)
{
    return {{left, top, 0}, {right, bottom, 0}};
}

// Affine transform with row vectors: p' = p.X * E[0] + p.Y * E[1] + p.Z * E[2] + E[3].
struct TFMatrix {
    double E[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
    friend bool operator==(const TFMatrix&, const TFMatrix&) = default;
};

TFMatrix FMatIdentity();
// First a, then b.
TFMatrix FMatMultiply(const TFMatrix& a, const TFMatrix& b);
TFPoint FMatTransform(const TFMatrix& m, const TFPoint& p);
// The linear part only (directions and sizes).
TFPoint FMatTransformVector(const TFMatrix& m, const TFPoint& v);
TFMatrix FMatTranslate(double dx, double dy, double dz = 0);
TFMatrix FMatScale(double sx, double sy, double sz = 1);
// Counter-clockwise about the Z axis, in degrees.
TFMatrix FMatRotateZ(double degrees);
// False when m cannot be inverted (a zero scale); inverse is then unchanged.
bool FMatInverse(const TFMatrix& m, TFMatrix& inverse);
// Object coordinate system of an extrusion direction (the arbitrary axis rule): object
// coordinates to world coordinates. Identity for (0, 0, 1).
TFMatrix FMatOCS(const TFPoint& extrusion);
bool FMatIsIdentity(const TFMatrix& m);
// Largest factor by which the matrix stretches a length in the XY plane.
double FMatMaxScale(const TFMatrix& m);

// Axis-aligned 2D box; empty until a point is added.
struct TCadBox {
    double Left = 1;
    double Bottom = 1;
    double Right = -1;
    double Top = -1;

    bool Valid() const { return Left <= Right && Bottom <= Top; }
    void Add(double x, double y);
    void Add(const TFPoint& p) { Add(p.X, p.Y); }
    void Add(const TCadBox& b);
    void Grow(double d);
    bool Intersects(const TCadBox& b) const;
    bool Contains(double x, double y) const;
    double Width() const { return Valid() ? Right - Left : 0; }
    double Height() const { return Valid() ? Top - Bottom : 0; }
    // The box of the four transformed corners.
    TCadBox Transformed(const TFMatrix& m) const;
    TFRect ToFRect() const { return MakeFRect(Left, Top, Right, Bottom); }
    static TCadBox Of(double left, double bottom, double right, double top);
    // Normalised: either corner order.
    static TCadBox FromFRect(const TFRect& r);
    friend bool operator==(const TCadBox&, const TCadBox&) = default;
};

// Cuts the line (x, y) + t * (dx, dy), t from t0 to t1 (either may be infinite), to the
// box; false when nothing of it is left.
bool ClipLineToBox(double x, double y, double dx, double dy, const TCadBox& box, double& t0,
                   double& t1);

// The middle point of the arc from p to q with bulge b (tan of a quarter of the included
// angle, positive counter-clockwise); Z taken from p.
TFPoint BulgeMidPoint(const TFPoint& p, const TFPoint& q, double bulge);

// Centre, radius and angles (radians, counter-clockwise sweep signed) of a bulge arc.
struct TBulgeArc {
    TFPoint Center;
    double Radius = 0;
    double StartAngle = 0;
    double Sweep = 0;
};
TBulgeArc BulgeToArc(const TFPoint& p, const TFPoint& q, double bulge);

// Adds to a box the points of the bulge arc from p to q that stand out of the chord: the
// extreme points of its circle on the arc's side of the chord, found from the chord and the
// sagitta without trigonometry. The ends themselves are not added.
void AddBulgeToBox(TCadBox& box, const TFPoint& p, const TFPoint& q, double bulge);

// Adds an arc (angles in radians, sweep signed) to a box: its ends and the extreme points
// of the quadrants it passes.
void AddArcToBox(TCadBox& box, const TFPoint& center, double radius, double startAngle,
                 double sweep);

// Appends segments + 1 points of an arc (angles in radians, sweep signed) at elevation z.
void AppendArcPoints(std::vector<TFPoint>& out, const TFPoint& center, double radius,
                     double startAngle, double sweep, int segments);
// Points of an elliptical arc: centre, major axis end point relative to the centre, minor to
// major ratio, parameters in radians (end > start after normalising).
void AppendEllipsePoints(std::vector<TFPoint>& out, const TFPoint& center, const TFPoint& majorAxis,
                         double ratio, double startParam, double endParam, int segments);
// Number of segments for a sweep (radians) drawn at radiusPixels on the screen.
int ArcSegmentsFor(double sweep, double radiusPixels);
// The sweep held to one turn either way (turn: 360 for degrees, 2 pi for radians); not a
// number gives 0. A damaged file may give any sweep, and the points of an arc grow with it.
double SweepOfAtMostOneTurn(double sweep, double turn);
// The same direction as an angle in [0, 360) degrees; 0 for one that is not a finite number.
// Far from zero a double cannot tell a degree from the next (above 2^53 not even whole turns).
double DegreesInOneTurn(double degrees);

constexpr double Pi = 3.14159265358979323846;
double DegToRad(double degrees);

} // namespace tarn
