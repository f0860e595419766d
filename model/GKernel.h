#pragma once
// Geometry kernel: plane points of Doubles, one process-wide tolerance and the error code
// of the last routine. Routines never throw; callers read GeomError() after a call.
// State is process-global and for the user-interface thread only. Every user calls
// SetTolerance(1e-12) first: until then every zero test is an exact comparison with 0.

#include "platform/core/Geometry.h"

#include <string>

namespace tarn {

struct RXYCoord {
    double X = 0;
    double Y = 0;
    friend bool operator==(const RXYCoord&, const RXYCoord&) = default;
};

// Centre and radius, and x^2 + y^2 + D x + E y + F = 0.
struct CircleEq {
    RXYCoord CP;
    double Rad = 0;
    double D = 0;
    double E = 0;
    double F = 0;
};

// A x + B y + C = 0.
struct LineImplicit {
    double A = 0;
    double B = 0;
    double C = 0;
};

// P0 + t Dir.
struct LineParametric {
    RXYCoord P0;
    RXYCoord Dir;
};

// Error codes of GeomError().
enum : int {
    geNoError = 0,
    geBadMode = 1,
    geCoincident = 2,
    geZeroDirection = 4,
    geNoCircle = 5,
    geZeroSide = 9,
    geNotSquare = 10,
    geOutOfRange = 19,
    geNegative = 20,
    geTooFewPoints = 41,
    geNotClosed = 62,
};

void SetTolerance(double eps);
double Tolerance();
int GeomError();

// Internal to the kernel's routines: clear the code on entry, set it on failure, record the
// routine's name (kept at most 80 characters; nothing reads it but diagnostics).
void ClearGeomError();
void SetGeomError(int code);
void SetGeomTrace(const char* name);
const std::string& GeomTraceName();

// When set, DistPntLine returns distances without sign (false at start).
bool GeomAbsoluteDistance();
void SetGeomAbsoluteDistance(bool value);
// When set, LineEquation scales its results to a unit normal or direction (false at start).
bool GeomNormalise();
void SetGeomNormalise(bool value);

bool IsZero(double x);
bool NotZero(double x);
bool IsNonNegative(double x);
bool IsPositive(double x);
bool IsNonPositive(double x);
bool IsNegative(double x);
// Relative comparisons: 2 eps scaled by |b|.
bool EqualRel(double a, double b);
bool GreaterEqualRel(double a, double b);
bool GreaterRel(double a, double b);
bool LessEqualRel(double a, double b);
bool LessRel(double a, double b);

double RXYDistance(const RXYCoord& p, const RXYCoord& q);
double SumOfSquares(double a, double b);
// 0 for IsZero(x), else 1/x.
double SafeReciprocal(double x);
bool SamePoint(const RXYCoord& p, const RXYCoord& q);
// Halfway from p towards q; a half difference that IsZero counts as 0.
RXYCoord MidPoint(const RXYCoord& p, const RXYCoord& q);
double RadToDeg(double x);

// Euclidean distances on the model's own point types.
double RealPointDistance(const TTarnRealPoint& a, const TTarnRealPoint& b);
double PointDistance(const TPoint& a, const TPoint& b);

} // namespace tarn
