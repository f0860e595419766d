/*
 * Holds the tolerance, the error code, the trace name and two flags in one process-wide record,
 * next to the comparisons and small point formulas the other routines use. Absolute tests compare
 * with Eps, relative ones with Eps2 times the size of the second operand, both read at the moment
 * of the call. An error code stays until the next clear or set.
 */
#include "model/GKernel.h"

#include <cmath>
#include <numbers>

namespace tarn {

namespace {

struct KernelState {
    double Eps = 0;
    double Eps2 = 0;
    int Error = geNoError;
    std::string Trace;
    bool AbsoluteDistance = false;
    bool Normalise = false;
};

// The record is created on the first call, so static initialisers elsewhere can already use it.
KernelState& State()
{
    static KernelState state;
    return state;
}

} // namespace

void SetTolerance(double eps)
{
    State().Eps = eps;
    // Eps2 is derived only here, so the tolerance must be changed through this function.
    State().Eps2 = 2 * eps;
}

double Tolerance()
{
    return State().Eps;
}
int GeomError()
{
    return State().Error;
}
void ClearGeomError()
{
    State().Error = geNoError;
}
void SetGeomError(int code)
{
    State().Error = code;
}

void SetGeomTrace(const char* name)
{
    State().Trace = name;
    if (State().Trace.size() > 80)
        State().Trace.resize(80);
}

const std::string& GeomTraceName()
{
    return State().Trace;
}
bool GeomAbsoluteDistance()
{
    return State().AbsoluteDistance;
}
void SetGeomAbsoluteDistance(bool value)
{
    State().AbsoluteDistance = value;
}
bool GeomNormalise()
{
    return State().Normalise;
}
void SetGeomNormalise(bool value)
{
    State().Normalise = value;
}

bool IsZero(double x)
{
    return std::fabs(x) <= State().Eps;
}
bool NotZero(double x)
{
    return std::fabs(x) > State().Eps;
}
bool IsNonNegative(double x)
{
    return x >= -State().Eps;
}
bool IsPositive(double x)
{
    return x > State().Eps;
}
bool IsNonPositive(double x)
{
    return x <= State().Eps;
}
bool IsNegative(double x)
{
    return x < -State().Eps;
}

bool EqualRel(double a, double b)
{
    // With a tolerance of 1e-12 and b = 360 the allowed difference is 7.2e-10; for b = 0 only an
    // exact match passes.
    return std::fabs(a - b) <= State().Eps2 * std::fabs(b);
}
bool GreaterEqualRel(double a, double b)
{
    return a >= b - State().Eps2 * std::fabs(b);
}
bool GreaterRel(double a, double b)
{
    return a > b + State().Eps2 * std::fabs(b);
}
bool LessEqualRel(double a, double b)
{
    return a <= b + State().Eps2 * std::fabs(b);
}
bool LessRel(double a, double b)
{
    return a < b - State().Eps2 * std::fabs(b);
}

double RXYDistance(const RXYCoord& p, const RXYCoord& q)
{
    return std::sqrt(SumOfSquares(p.X - q.X, p.Y - q.Y));
}

double SumOfSquares(double a, double b)
{
    return a * a + b * b;
}

double SafeReciprocal(double x)
{
    // Callers get 0 instead of infinity, so they must test for zero themselves where 0 would
    // mislead.
    return IsZero(x) ? 0 : 1 / x;
}

bool SamePoint(const RXYCoord& p, const RXYCoord& q)
{
    return IsZero(p.X - q.X) && IsZero(p.Y - q.Y);
}

RXYCoord MidPoint(const RXYCoord& p, const RXYCoord& q)
{
    double hx = (q.X - p.X) / 2;
    double hy = (q.Y - p.Y) / 2;
    if (IsZero(hx))
        hx = 0;
    if (IsZero(hy))
        hy = 0;
    return {p.X + hx, p.Y + hy};
}

double RadToDeg(double x)
{
    return x * 180 / std::numbers::pi;
}

double RealPointDistance(const TTarnRealPoint& a, const TTarnRealPoint& b)
{
    return std::sqrt(SumOfSquares(a.X - b.X, a.Y - b.Y));
}

double PointDistance(const TPoint& a, const TPoint& b)
{
    // Converting before subtracting takes the difference in Double, where integer coordinates
    // cannot overflow.
    return std::sqrt(SumOfSquares(static_cast<double>(a.X) - b.X, static_cast<double>(a.Y) - b.Y));
}

} // namespace tarn
