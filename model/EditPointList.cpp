/*
 * Reads and edits points kept as text lines of an action number and two coordinates, and finds the
 * line or point nearest to a given position. Points are parsed from their line at each read, and a
 * setter rewrites just its part of the line. The nearest-line search tests pairs of neighbouring
 * lines through PointLineDistance and shares one "no distance" value with the point search.
 */
#include "model/EditPointList.h"

#include "Components/oem/TarnNumbers.h"
#include "model/G2D.h"
#include "model/GKernel.h"
#include "model/ModelExceptions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarn {

namespace {

// Larger than a real distance, so the first measured candidate replaces it. When a search returns
// it, the caller's index arguments were not set.
constexpr double kNoDistance = std::numeric_limits<double>::max();

bool IsPathPoint(TDrawAction a)
{
    switch (a) {
    case daMove:
    case daPoint:
    case daLine:
    case daClose:
    case daNegMove:
    case daArc3:
    case daHighlightStart:
    case daHighlightLine:
    case daHighlightEnd:
    case daBez4:
        return true;
    default:
        return false;
    }
}

bool StrictlyBetween(double v, double a, double b)
{
    return std::min(a, b) < v && v < std::max(a, b);
}

} // namespace

void TTarnEditPointList::CheckIndex(int Index) const
{
    // -1 passes the check and is left to Get and Put.
    if (Index < -1 || Index >= Count())
        throw eCellRefException("Invalid Point List index");
}

TTarnRealPoint TTarnEditPointList::getPoint(int Index) const
{
    CheckIndex(Index);
    return ParsePoint(Get(Index));
}

TDrawAction TTarnEditPointList::getPointAction(int Index) const
{
    CheckIndex(Index);
    return ParseAction(Get(Index));
}

void TTarnEditPointList::setPoint(int Index, const TTarnRealPoint& Value)
{
    CheckIndex(Index);
    const std::string& line = Get(Index);
    Put(Index,
        line.substr(0, line.find(',')) + "," + CoordToStr(Value.X) + "," + CoordToStr(Value.Y));
}

void TTarnEditPointList::setPointAction(int Index, TDrawAction Value)
{
    CheckIndex(Index);
    const std::string& line = Get(Index);
    auto comma = line.find(',');
    // Keeps everything from the first comma on, so the coordinates survive unparsed.
    Put(Index, IntToStr(Value) + (comma == std::string::npos ? "" : line.substr(comma)));
}

void TTarnEditPointList::InsertPoint(TDrawAction AAction, const TTarnRealPoint& APoint, int AIndex)
{
    // Inserting at 1 in a list of 3 leaves the cursor on 2, the line after the new point.
    Insert(AIndex, MakeLine(AAction, APoint));
    // No line follows a point inserted at the end: the cursor stays on the new line.
    SetIndex(std::min(AIndex + 1, Count() - 1));
    // The point count is held apart from the number of lines, so it is raised here.
    SetPointCount(PointCount() + 1);
}

double TTarnEditPointList::PointLineDistance(const TTarnRealPoint& APoint, int AStartIndex,
                                             int AEndIndex) const
{
    if (!IsPathPoint(getPointAction(AStartIndex)) || !IsPathPoint(getPointAction(AEndIndex)))
        return kNoDistance;
    TTarnRealPoint a = getPoint(AStartIndex);
    TTarnRealPoint b = getPoint(AEndIndex);
    // The point must lie within the segment's X or Y span. For (0,0)-(10,0), (4,3) passes and
    // measures 3, while (12,3) is left out. Equal ends span nothing, so a vertical segment is
    // judged by Y alone.
    if (!StrictlyBetween(APoint.X, a.X, b.X) && !StrictlyBetween(APoint.Y, a.Y, b.Y))
        return kNoDistance;
    LineImplicit line;
    LineParametric unused;
    LineEquation(0, {a.X, a.Y}, {b.X, b.Y}, line, unused);
    double norm = std::sqrt(line.A * line.A + line.B * line.B);
    if (GeomError() != geNoError || norm == 0)
        return kNoDistance;
    return std::fabs(line.A * APoint.X + line.B * APoint.Y + line.C) / norm;
}

double TTarnEditPointList::ClosestLineDistance(const TTarnRealPoint& APoint, int& StartIndex,
                                               int& EndIndex, TTabletAction TakeoffType) const
{
    double best = kNoDistance;
    auto consider = [&](int s, int e) {
        double d = PointLineDistance(APoint, s, e);
        // Strictly less, so the earlier of two equally near segments is kept.
        if (d < best) {
            best = d;
            StartIndex = s;
            EndIndex = e;
        }
    };
    int n = Count();
    for (int i = 0; i + 1 < n; ++i)
        consider(i, i + 1);
    // An empty list has no closing pair to test.
    if ((TakeoffType == taArea || TakeoffType == taHighlight) && n > 0)
        consider(n - 1, 0);
    return best;
}

double TTarnEditPointList::ClosestPointDistance(const TTarnRealPoint& APoint, int& Index) const
{
    double best = kNoDistance;
    for (int i = 0; i < Count(); ++i) {
        // Every line counts here, whatever its action, unlike in the segment search.
        double d = RealPointDistance(APoint, ParsePoint(Get(i)));
        if (d < best) {
            best = d;
            Index = i;
        }
    }
    return best;
}

} // namespace tarn
