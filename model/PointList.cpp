/*
 * Stores drawing primitives as text lines of the form action,X,Y and keeps a cursor on one of
 * them. SetIndex moves the cursor and parses its line into fAction and fPoint; SetAction and
 * SetRealPoint change that copy and write it back through PointToLine, so an index has to be
 * selected first. FindFirst, FindLast, DeletePoint and CurrentPointCount go through SetIndex and
 * can move the cursor, while GetMinMax and MapPoints read the lines directly and leave it alone.
 */
#include "model/PointList.h"

#include "Components/oem/TarnNumbers.h"
#include "Components/oem/TarnStrings.h"
#include "model/G2D.h"
#include "model/ModelExceptions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarn {

namespace {

constexpr const char* kInvalidPointIndex = "Invalid Point List index";

// Actions whose primitive has no fixed length, so DeletePoint must search for both ends. Circles
// and rectangles are left out because they are removed as exactly three lines.
bool DeletesWholeRun(TDrawAction a)
{
    switch (a) {
    case daMove:
    case daLine:
    case daClose:
    case daNegMove:
    case daArc2:
    case daArc3:
    case daAnnotateStart:
    case daAnnotateLine:
    case daAnnotateEnd:
    case daHighlightStart:
    case daHighlightLine:
    case daHighlightEnd:
        return true;
    default:
        return false;
    }
}

// CurrentPointCount reports a length only for a primitive that begins with one of these; other
// starts count as 0.
bool OpensCountedRun(TDrawAction a)
{
    switch (a) {
    case daMove:
    case daNegMove:
    case daCircle1:
    case daRect1:
    case daNegCircle1:
    case daNegRect1:
    case daHighlightStart:
        return true;
    default:
        return false;
    }
}

} // namespace

void TTarnPointList::Clear()
{
    TLineList::Clear();
    fPointIndex = -1;
    fPointCount = 0;
}

void TTarnPointList::Assign(const TTarnPointList& source)
{
    if (&source == this)
        return;
    fPointIndex = source.fPointIndex;
    fPoint = source.fPoint;
    fAction = source.fAction;
    TLineList::operator=(source);
}

void TTarnPointList::AddPoint(TDrawAction theAction, const TTarnRealPoint& thePoint)
{
    // Appending leaves the cursor where it was.
    Add(MakeLine(theAction, thePoint));
    ++fPointCount;
}

std::string TTarnPointList::CoordToStr(double coord) const
{
    // Whole values within the 64-bit range are written as integers; anything else goes
    // through the fixed format, which falls back to the general one for huge values.
    if (std::isfinite(coord) && std::trunc(coord) == coord && std::fabs(coord) < 9.2e18)
        return IntToStr(static_cast<int64_t>(coord));
    return FormatFixed(coord, 3, 10, fLocaleSettings);
}

double TTarnPointList::getCoord(const std::string& sCoord) const
{
    // Unreadable text counts as 0 instead of failing; IsReadableLine is the check that tells the
    // two apart.
    return StrToFloatDef(sCoord, 0, fLocaleSettings);
}

void TTarnPointList::SetLocaleSettings(const TFormatSettings& value)
{
    fLocaleSettings = value;
    // The comma separates the fields of a line. With a decimal comma, the point (1.5, 3) would be
    // stored as 1,5,3 and read back as X = 1, Y = 5.
    if (fLocaleSettings.DecimalSeparator == ',')
        fLocaleSettings.DecimalSeparator = '.';
}

TDrawAction TTarnPointList::ParseAction(const std::string& line) const
{
    int v = 0;
    // A line without a comma is tested whole. A code outside 0 to 255 becomes daNone instead of
    // being cast.
    if (!TryStrToInt(std::string_view(line).substr(0, line.find(',')), v) || v < 0 || v > 255)
        return daNone;
    return static_cast<TDrawAction>(v);
}

TTarnRealPoint TTarnPointList::ParsePoint(const std::string& line) const
{
    std::string rest = line;
    // Drops the action field; the next two calls must then stay in this order, X before Y.
    NextCommaToken(rest);
    TTarnRealPoint p;
    p.X = getCoord(NextCommaToken(rest));
    p.Y = getCoord(NextCommaToken(rest));
    return p;
}

// The strict counterpart of ParseAction and ParsePoint, which replace bad fields with daNone and
// 0. Here a bad code or coordinate, a value beyond bound, or extra fields on an action that may
// not carry them make the line unreadable.
bool TTarnPointList::IsReadableLine(const std::string& line, double bound) const
{
    std::string rest = line;
    int code = 0;
    if (!TryStrToInt(NextCommaToken(rest), code) || code < 0 || code > 255)
        return false;
    if (HasNoCoordinates(static_cast<TDrawAction>(code)))
        return true;
    double x = 0;
    double y = 0;
    // NaN fails the comparisons as well.
    return TryStrToFloat(NextCommaToken(rest), x, fLocaleSettings) &&
           TryStrToFloat(NextCommaToken(rest), y, fLocaleSettings) &&
           (rest.empty() || MayCarryMoreFields(static_cast<TDrawAction>(code))) &&
           std::fabs(x) <= bound && std::fabs(y) <= bound;
}

std::string TTarnPointList::MakeLine(TDrawAction action, const TTarnRealPoint& p) const
{
    return IntToStr(action) + "," + CoordToStr(p.X) + "," + CoordToStr(p.Y);
}

void TTarnPointList::MapPoints(const TDrawingPointMap& map)
{
    for (int i = 0; i < Count(); ++i) {
        const std::string& line = Get(i);
        // Comment texts, fonts and the lines that end a record hold no point (a text line's
        // "0,0" is no position).
        if (!CarriesPoint(ParseAction(line)))
            continue;
        std::string rest = line;
        const std::string code = NextCommaToken(rest);
        double x = 0;
        double y = 0;
        if (!TryStrToFloat(NextCommaToken(rest), x, fLocaleSettings) ||
            !TryStrToFloat(NextCommaToken(rest), y, fLocaleSettings))
            continue;
        const TTarnRealPoint p = map({x, y});
        // Finds the comma after Y so that later fields survive. In 5,10,20,rest the code has
        // length 1, the inner search from position 2 stops at 4, the outer one from 5 stops at 7,
        // and ",rest" is kept.
        const size_t third = line.find(',', line.find(',', code.size() + 1) + 1);
        // The new text is complete before Put replaces the string that line refers to.
        Put(i, code + "," + CoordToStr(p.X) + "," + CoordToStr(p.Y) +
                   (third == std::string::npos ? std::string() : line.substr(third)));
    }
}

TDrawAction TTarnPointList::ActionAt(int i) const
{
    return ParseAction(Get(i));
}

void TTarnPointList::LineToPoint(const std::string& line)
{
    fAction = ParseAction(line);
    fPoint = ParsePoint(line);
}

void TTarnPointList::PointToLine()
{
    // The line is rebuilt from the action, X and Y alone. With the cursor at -1, Put raises the
    // string list's index error.
    Put(fPointIndex, MakeLine(fAction, fPoint));
}

void TTarnPointList::SetIndex(int i)
{
    // -1 is accepted and means no line is selected; fAction and fPoint then keep their earlier
    // values.
    if (i < -1 || i >= Count())
        throw eCellRefException(kInvalidPointIndex);
    fPointIndex = i;
    if (i >= 0)
        LineToPoint(Get(i));
}

void TTarnPointList::SetAction(TDrawAction value)
{
    // An unchanged value writes nothing, so the line keeps its exact text.
    if (value == fAction)
        return;
    fAction = value;
    PointToLine();
}

void TTarnPointList::SetRealPoint(const TTarnRealPoint& value)
{
    if (value.X == fPoint.X && value.Y == fPoint.Y)
        return;
    fPoint = value;
    PointToLine();
}

void TTarnPointList::DeleteRun(int first, int last)
{
    first = std::max(first, 0);
    last = std::min(last, Count() - 1);
    // Deleting from the end keeps the indexes still to be deleted valid.
    for (int i = last; i >= first; --i)
        TLineList::Delete(i);
}

void TTarnPointList::DeletePoint(int iIndex)
{
    // Checks the index and loads fAction, which selects the case below. It lets -1 through, so
    // that value needs the separate test that follows.
    SetIndex(iIndex);
    if (iIndex < 0)
        throw EStringListError::IndexOutOfBounds(iIndex);
    switch (fAction) {
    case daNone:
    case daPoint:
    case daNegPoint:
        TLineList::Delete(iIndex);
        fPointCount = std::max(0, fPointCount - 1);
        return;
    case daCircle1:
    case daRect1:
    case daNegCircle1:
    case daNegRect1:
        DeleteRun(iIndex, iIndex + 2);
        break;
    case daCircle2:
    case daRect2:
        // The second of three lines, so the run reaches one line either way. DeleteRun clips the
        // range to the list, and an incomplete shape at either end of it causes no index error.
        DeleteRun(iIndex - 1, iIndex + 1);
        break;
    case daCircle3:
    case daRect3:
        DeleteRun(iIndex - 2, iIndex);
        break;
    default:
        if (!DeletesWholeRun(fAction))
            return;
        // Both ends are found before anything is deleted. The two calls may run in either order,
        // since neither result depends on where the other leaves the cursor.
        DeleteRun(FindFirst(iIndex), FindLast(iIndex));
        break;
    }
    fPointCount = 0;
}

int TTarnPointList::FindFirst(int iIndex)
{
    if (iIndex <= 0)
        return iIndex;
    SetIndex(iIndex);
    int i = iIndex;
    while (i > 0 && !IsPrimitiveStart(ActionAt(i)))
        --i;
    SetIndex(iIndex);
    return i;
}

int TTarnPointList::FindLast(int iIndex)
{
    SetIndex(iIndex);
    int last = Count() - 1;
    int result = last;
    // A close on the start line itself ends the primitive there; a later line that opens a
    // primitive (the last line too) ends it on the line before.
    for (int i = std::max(iIndex, 0); i <= last; ++i) {
        TDrawAction a = ActionAt(i);
        if (i > iIndex && (IsPrimitiveStart(a) || a == daNegPoint)) {
            result = i - 1;
            break;
        }
        if (a == daClose) {
            result = i;
            break;
        }
    }
    SetIndex(iIndex);
    return result;
}

void TTarnPointList::GetMinMax(double& MinX, double& MinY, double& MaxX, double& MaxY)
{
    constexpr double big = std::numeric_limits<double>::max();
    // The inverted start values let the first point set all four limits. A list without any
    // coordinates returns them unchanged, with the minima above the maxima.
    double minX = big, minY = big, maxX = -big, maxY = -big;
    auto grow = [&](double x, double y) {
        if (x < minX)
            minX = x;
        if (x > maxX)
            maxX = x;
        if (y < minY)
            minY = y;
        if (y > maxY)
            maxY = y;
    };
    for (int i = 0; i < Count(); ++i) {
        const std::string& line = Get(i);
        TDrawAction a = ParseAction(line);
        if (HasNoCoordinates(a))
            continue;
        TTarnRealPoint p = ParsePoint(line);
        // The first two lines of a circle have already been added as plain points when its third
        // is reached.
        if (a != daCircle3) {
            grow(p.X, p.Y);
            continue;
        }
        // The circle needs the two lines before its third point.
        if (i < 2)
            throw eCellRefException(kInvalidPointIndex);
        TTarnRealPoint p1 = ParsePoint(Get(i - 2));
        TTarnRealPoint p2 = ParsePoint(Get(i - 1));
        CircleEq c;
        // Mode 1 takes the circle through the three points. (0,10), (10,0), (20,10) give centre
        // (10, 10) and radius 10, so the extents reach Y = 20, though no point lies above 10.
        CircleEquation(1, {p1.X, p1.Y}, {p2.X, p2.Y}, {p.X, p.Y}, c);
        if (GeomError() != geNoError) {
            // Three points without a circle: the extents hold the points themselves.
            grow(p.X, p.Y);
            continue;
        }
        double cx = RoundTo(c.CP.X, 0);
        double cy = RoundTo(c.CP.Y, 0);
        double r = RoundTo(c.Rad, 0);
        grow(cx - r, cy - r);
        grow(cx + r, cy + r);
    }
    MinX = minX;
    MinY = minY;
    MaxX = maxX;
    MaxY = maxY;
}

int TTarnPointList::CurrentPointCount()
{
    if (Count() == 0)
        return 0;
    int last = Count() - 1;
    SetIndex(last);
    // A finished primitive has no open points to count.
    if (IsPrimitiveEnd(fAction))
        return 0;
    int first = FindFirst(last);
    SetIndex(first);
    return OpensCountedRun(fAction) ? Count() - first : 0;
}

std::string DrawActionLabel(TDrawAction action)
{
    switch (action) {
    case daMove:
    case daNegMove:
        return " - Move";
    case daLine:
        return " - Line";
    case daArc2:
        return " - Arc 2";
    case daArc3:
        return " - Arc 3";
    case daCircle1:
        return " - Circle 1";
    case daCircle2:
        return " - Circle 2";
    case daCircle3:
        return " - Circle 3";
    case daRect1:
        return " - Rectangle 1";
    case daRect2:
        return " - Rectangle 2";
    case daRect3:
        return " - Rectangle 3";
    case daHighlightStart:
        return " - Highlight Start";
    case daHighlightLine:
        return " - Highlight Line";
    case daHighlightEnd:
        return " - Highlight End";
    case daArrowStart:
        return " - Arrow Start";
    case daArrowPoint:
        return " - Arrow Line";
    case daArrowEnd:
        return " - Arrow End";
    case daBez2:
        return " - Bezier 2";
    case daBez3:
        return " - Bezier 3";
    case daBez4:
        return " - Bezier 4";
    default:
        // Also reached by known actions without a case here, such as daClose and daPoint.
        return " - Other";
    }
}

} // namespace tarn
