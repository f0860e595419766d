// Quantity calculation of the takeoff engine: counts, sectional and continuous lengths and
// areas of the current cell, with the cell's units, scale, dual scale, skew and rounding.
// Only segment lengths are rounded; arcs, circles and areas are not.

#include "model/CustomDrawList.h"

#include "Components/oem/TarnNumbers.h"
#include "model/CalcEngineException.h"
#include "model/G2D.h"
#include "model/GAreaVol.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tarn {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = 3.141592653589793;
// 2 degrees: the chord step of dual-scale circles and arcs.
constexpr double kTwoDegrees = 0.03490658503988659;
// At two degrees a chord, 180 chords make one full turn, so the dual-scale circle in CircleLength
// ends where it began.
constexpr int kDualCircleChords = 180;
// PolygonPart refuses a sub-area only when its count is above this, so exactly 10000 points are
// still measured.
constexpr int kMaxAreaPoints = 10000;
// Arcs of absurd size (a stray point far off the page) are approximated by at most this many
// points; any such arc exceeds the area's point limit, which refuses it with a message.
constexpr double kMaxArcPoints = 1000000;
// One inch is 2.54 centimetres: dividing by this turns centimetres into inches, and multiplying
// turns inches into centimetres.
constexpr double kInchesPerCm = 2.54;

// Steps per real unit of a rounding code: feet for units 1 and 3, metres for 2; 0 when the
// code has no step.
double RoundingSteps(int units, int code)
{
    // The values are divisors of one real unit, so a value below 1 stands for a step longer than
    // the unit. In metres, code 3 gives steps of 0.1. In feet, code 6 gives whole inches, code 5
    // gives 1 / 1.5 foot, which is 8 inches, and code 7 gives 2 feet.
    if (units == 2) {
        switch (code) {
        case 1:
            return 1;
        case 2:
            return 2;
        case 3:
            return 10;
        case 4:
            return 100;
        default:
            return 0;
        }
    }
    switch (code) {
    case 1:
        return 1;
    case 2:
        return 2;
    case 3:
        return 3;
    case 4:
        return 4;
    case 5:
        return 1.5;
    case 6:
        return 12;
    case 7:
        return 0.5;
    default:
        return 0;
    }
}

RXYCoord PointOnCircle(const CircleEq& c, double angle)
{
    return {c.CP.X + c.Rad * std::cos(angle), c.CP.Y + c.Rad * std::sin(angle)};
}

} // namespace

// The working record of the sub-quantity being measured: extents in page pixels.
struct TTarnCustomDrawList::TAreaExtents {
    // The extents start inside out, so the first point added replaces both the minimum and the
    // maximum. Points must lie within 1e37 of zero for this to work.
    double MinX = 1e37;
    double MinY = 1e37;
    double MaxX = -1e37;
    double MaxY = -1e37;
    int Lines = 0;

    void Reset() { *this = TAreaExtents(); }
    void Add(const TTarnRealPoint& p)
    {
        MinX = std::min(MinX, p.X);
        MinY = std::min(MinY, p.Y);
        MaxX = std::max(MaxX, p.X);
        MaxY = std::max(MaxY, p.Y);
        ++Lines;
    }
    TTarnRealPoint Centre() const { return {(MinX + MaxX) / 2, (MinY + MaxY) / 2}; }
};

void TTarnCustomDrawList::CheckResolution() const
{
    // NaN compares unequal to everything, zero included, so it needs its own test. Each
    // calculation that divides by the resolutions comes through here first.
    double product = fXRes * fYRes;
    if (product == 0 || std::isnan(product))
        throw eTarnCalcEngineException("XRes and/or YRes is 0.");
}

// Reads the list without checking it, unlike GetAction: the caller must know that the cell has a
// list and that iLine lies within it.
TTarnRealPoint TTarnCustomDrawList::LinePoint(int iLine) const
{
    TTarnPointList* points = CurrentList();
    return points->ParsePoint(points->Get(iLine));
}

TDrawAction TTarnCustomDrawList::GetAction(int iLine) const
{
    TTarnPointList* points = CurrentList();
    if (!points || iLine < 0 || iLine >= points->Count())
        return daNone;
    return points->ActionAt(iLine);
}

// --- Coordinates --------------------------------------------------------------------------

RXYCoord TTarnCustomDrawList::PointRXY(const TTarnRealPoint& thePoint) const
{
    // A zero resolution would turn every quantity into an infinity.
    CheckResolution();
    RXYCoord r{thePoint.X / fXRes, thePoint.Y / fYRes};
    int units = Units();
    // Each axis is converted on its own, since the two may be calibrated in different units. With
    // units 1 and an X axis in centimetres, 508 pixels at a resolution of 100 are 5.08 cm and
    // become 2 inches. Other unit codes leave the value in the axis's own unit.
    if (units == 1 || units == 3) {
        if (fXAxis->axUnits == 2)
            r.X /= kInchesPerCm;
        if (fYAxis->axUnits == 2)
            r.Y /= kInchesPerCm;
    } else if (units == 2) {
        if (fXAxis->axUnits == 1)
            r.X *= kInchesPerCm;
        if (fYAxis->axUnits == 1)
            r.Y *= kInchesPerCm;
    }
    return r;
}

RXYCoord TTarnCustomDrawList::LongPointRXY(const TPoint& thePoint) const
{
    return PointRXY({static_cast<double>(thePoint.X), static_cast<double>(thePoint.Y)});
}

RXYCoord TTarnCustomDrawList::MakeRXY(const std::string& sLine) const
{
    // Without a current list the text is parsed by an empty list of default settings, built once
    // on first use.
    static const TTarnPointList invariantReader;
    TTarnPointList* points = CurrentList();
    return PointRXY(points ? points->ParsePoint(sLine) : invariantReader.ParsePoint(sLine));
}

// The exact inverse of PointRXY, with the same cases and the opposite operations. A change to one
// must be made in the other, or arcs computed in real units will be drawn away from their own end
// points.
void TTarnCustomDrawList::unRXY(double rX, double rY, double& dX, double& dY) const
{
    int units = Units();
    if (units == 1 || units == 3) {
        if (fXAxis->axUnits == 2)
            rX *= kInchesPerCm;
        if (fYAxis->axUnits == 2)
            rY *= kInchesPerCm;
    } else if (units == 2) {
        if (fXAxis->axUnits == 1)
            rX /= kInchesPerCm;
        if (fYAxis->axUnits == 1)
            rY /= kInchesPerCm;
    }
    dX = rX * fXRes;
    dY = rY * fYRes;
}

// --- Segments -----------------------------------------------------------------------------

double TTarnCustomDrawList::DualDistance(const RXYCoord& P1, const RXYCoord& P2) const
{
    // The corner C where the X measuring axis through P1 meets the Y measuring axis through
    // P2; the two legs are scaled by their own factors.
    RXYCoord c;
    // Equates the line through P1 with slope fSlopeX and the line through P2 with slope fSlopeY,
    // so the slopes must differ. With slopes 1 and -1, P1 (0, 0) and P2 (2, 0), the corner is (1,
    // 1) and each leg is the square root of 2. If both factors are 10, the result is the square
    // root of 400, which is 20.
    c.X = (P2.Y - P1.Y - fSlopeY * P2.X + fSlopeX * P1.X) / (fSlopeX - fSlopeY);
    c.Y = P1.Y + fSlopeX * (c.X - P1.X);
    double a = RXYDistance(P1, c);
    double b = RXYDistance(P2, c);
    // On a quarter-turned page the legs change places, so each is multiplied by the other axis's
    // factor.
    if (QuarterTurned())
        std::swap(a, b);
    return std::sqrt((a * fAdjFactor) * (a * fAdjFactor) + (b * fAdjFactorY) * (b * fAdjFactorY));
}

double TTarnCustomDrawList::RoundLength(double x) const
{
    int units = Units();
    if (units < 1 || units > 3)
        return x;
    double steps = RoundingSteps(units, Rounding());
    if (steps == 0)
        return x;
    double v = x * steps;
    // Infinities, NaN and values too large for a signed 64-bit integer, whose limit is about
    // 9.22e18, are handed back unrounded, because the rounding below goes through a whole number.
    if (!std::isfinite(v) || std::fabs(v) > 9e18)
        return x;
    // In half-foot steps, 2.3 feet is 4.6 steps, rounds to 5 and gives 2.5 feet. A length of 2.1
    // feet is 4.2 steps and gives 2 feet, or 2.5 when rounding up, since 4.2 is further from 4
    // than the tolerance allows.
    double n = static_cast<double>(Round(v));
    // Rounding up keeps a length that lies on a step, also when its binary product lands a
    // hair above the step (0.07 m in 1 cm steps is 7.000000000000001 steps).
    if (RoundUp() && std::fabs(v - n) > 1e-9 * std::max(1.0, std::fabs(v)))
        n = std::ceil(v);
    return n / steps;
}

// iIndex names the line that ends the segment, so the first line has none. An index without a
// segment gives 0 and leaves the segment text as it was.
double TTarnCustomDrawList::PointSegmentLength(int iIndex, bool bNegative)
{
    TTarnPointList* points = CurrentList();
    if (!points || points->Count() < 2 || iIndex < 1 || iIndex > points->Count() - 1)
        return 0;
    double d = DualDistance(MakeRXY(points->Get(iIndex - 1)), MakeRXY(points->Get(iIndex)));
    // The length is rounded before its sign is set, so a deduction is rounded to the same size as
    // an equal positive length. Rounding up a negative value would shrink it instead.
    double r = RoundLength(d);
    if (bNegative)
        r = -r;
    fSegmentString = FormatFixed(r, NumDecimals, 16, FormatSettings());
    return r;
}

// Adds to the running total and returns that total, not the segment. The caller clears fLength
// before the first segment, as CalcSecLength does.
double TTarnCustomDrawList::LineLength(int iIndex, bool bNegative)
{
    fLength += PointSegmentLength(iIndex, bNegative);
    fLengthString = FormatResult(fLength);
    return fLength;
}

// --- Arcs ---------------------------------------------------------------------------------

CircleEq TTarnCustomDrawList::ArcSetupCountPoint(int& iCount, double& Angle_P1, double& Angle_P3,
                                                 double& Angle_Delta, const RXYCoord& P1,
                                                 const RXYCoord& P2, const RXYCoord& P3) const
{
    // A radius of -1 is the signal for "no circle", and callers must test it before using the
    // other results, since iCount is not set in that case. GeomError is read directly after
    // CircleEquation, before another geometry call can change it.
    CircleEq c;
    CircleEquation(1, P1, P2, P3, c);
    if (GeomError() != geNoError) {
        c.Rad = -1;
        return c;
    }
    double a1 = PointAngle(2, c, P1);
    double a2 = PointAngle(2, c, P2);
    double a3 = PointAngle(2, c, P3);
    // The sweep is signed and chosen so that the arc passes through P2. With a1 = 0.5 and a3 = 2,
    // a middle angle of 1 gives 1.5. A middle angle of 3 lies outside that span, so the arc goes
    // the other way round: 1.5 less a full turn, about -4.78.
    if (a3 > a1)
        Angle_Delta = (a1 <= a2 && a2 <= a3) ? a3 - a1 : a3 - a1 - kTwoPi;
    else
        Angle_Delta = (a3 <= a2 && a2 <= a1) ? a3 - a1 : a3 - a1 + kTwoPi;
    Angle_P1 = a1;
    Angle_P3 = a3;
    // Points per real unit of arc length. A quarter circle of radius 10 is 15.708 long, which
    // gives 314 points in metres and 785 otherwise.
    double density = Units() == 2 ? 20 : 50;
    double points = std::fabs(density * Angle_Delta * c.Rad);
    // Points beyond the range of a double (a stray coordinate near 1E308) give an infinite
    // radius or a NaN sweep: such an arc defines no usable circle.
    if (!std::isfinite(points)) {
        c.Rad = -1;
        return c;
    }
    iCount =
        points > kMaxArcPoints ? static_cast<int>(kMaxArcPoints) : static_cast<int>(Round(points));
    // Three points are the two ends and one between them. This also keeps the divisor iCount - 1
    // in ArcSetupPoint at 2 or more.
    if (iCount < 3)
        iCount = 3;
    return c;
}

int TTarnCustomDrawList::ArcScreenPointCount(double sweep, double screenRadius)
{
    constexpr double kChordError = 0.5;
    constexpr double kFewest = 3;
    constexpr double kMost = 4096;
    // Written as a negated comparison so that a NaN radius also takes this way out. Above 0.5 the
    // argument of the arc cosine below stays between 0 and 1.
    if (!(screenRadius > kChordError))
        return static_cast<int>(kFewest);
    // A chord of angle t lies r (1 - cos(t / 2)) from its arc at most.
    const double step = 2 * std::acos(1 - kChordError / screenRadius);
    // For a full turn at radius 100 the step is about 0.2001, which makes 31.4 segments, rounded
    // up to 32, and so 33 points. At a huge radius the step can become 0 and the quotient
    // infinite, which the clamp brings down to 4096. Zero divided by zero gives NaN, which the
    // next test catches.
    const double segments = std::ceil(std::fabs(sweep) / step);
    if (!(segments >= 0))
        return static_cast<int>(kFewest);
    return static_cast<int>(std::clamp(segments + 1, kFewest, kMost));
}

CircleEq TTarnCustomDrawList::ArcSetupPoint(int& iCount, double& Angle_P1, double& Angle_Delta,
                                            const RXYCoord& P1, const RXYCoord& P2,
                                            const RXYCoord& P3) const
{
    double angleP3 = 0;
    CircleEq c = ArcSetupCountPoint(iCount, Angle_P1, angleP3, Angle_Delta, P1, P2, P3);
    // Angle_Delta changes meaning here, from the whole sweep to the step between neighbouring
    // points: iCount points have iCount - 1 gaps. After a failed setup it is left alone.
    if (c.Rad != -1)
        Angle_Delta /= iCount - 1;
    return c;
}

// The start must already be the last point in the vector, so only the inner points and the end are
// added. The end is added as given, not computed from the circle, so the outline joins up exactly.
// Without a circle just the end is added, which makes a straight edge.
void TTarnCustomDrawList::AddArcPoints(std::vector<RXYCoord>& points, const RXYCoord& start,
                                       const RXYCoord& middle, const RXYCoord& end) const
{
    int count = 0;
    double angle = 0, step = 0;
    CircleEq c = ArcSetupPoint(count, angle, step, start, middle, end);
    if (c.Rad != -1) {
        for (int d = 1; d <= count - 2; ++d) {
            RXYCoord p = PointOnCircle(c, angle + d * step);
            // An inner point is dropped when both its coordinates lie within 0.001 of the last
            // point kept. The comparison is with the kept point, so a row of tiny steps still
            // yields a point once it has moved far enough.
            if (points.empty() || std::fabs(p.X - points.back().X) > 0.001 ||
                std::fabs(p.Y - points.back().Y) > 0.001)
                points.push_back(p);
        }
    }
    points.push_back(end);
}

// s is the first of the arc's three lines. Neither the list nor the index is checked here, so the
// caller must make sure that all three exist.
double TTarnCustomDrawList::ArcLength(int s, bool bNegative)
{
    TTarnPointList* points = CurrentList();
    RXYCoord p1 = MakeRXY(points->Get(s));
    RXYCoord p2 = MakeRXY(points->Get(s + 1));
    RXYCoord p3 = MakeRXY(points->Get(s + 2));
    int count = 0;
    double a1 = 0, a3 = 0, sweep = 0;
    CircleEq c = ArcSetupCountPoint(count, a1, a3, sweep, p1, p2, p3);
    double length = 0;
    if (c.Rad == -1) {
        // Points without a circle: the path the user clicked.
        length = DualDistance(p1, p2) + DualDistance(p2, p3);
    } else if (!DualScale()) {
        length = fAdjFactor * std::fabs(sweep) * c.Rad;
    } else {
        // With two scales the factor depends on direction, so the arc is measured as chords
        // through DualDistance. A sweep of 0.1 radians holds 2.86 steps: two full chords, then a
        // shorter one that ends at the angle of the third point.
        double step = sweep < 0 ? -kTwoDegrees : kTwoDegrees;
        auto steps = static_cast<int>(std::trunc(std::fabs(sweep) / kTwoDegrees));
        double angle = a1;
        RXYCoord last = PointOnCircle(c, angle);
        for (int k = 0; k < steps; ++k) {
            angle += step;
            if (angle < 0)
                angle += kTwoPi;
            if (angle >= kTwoPi)
                angle -= kTwoPi;
            RXYCoord next = PointOnCircle(c, angle);
            length += DualDistance(last, next);
            last = next;
        }
        length += DualDistance(last, PointOnCircle(c, a3));
    }
    return bNegative ? -length : length;
}

double TTarnCustomDrawList::CircleLength(int s, bool bNegative)
{
    TTarnPointList* points = CurrentList();
    CircleEq c;
    CircleEquation(1, MakeRXY(points->Get(s)), MakeRXY(points->Get(s + 1)),
                   MakeRXY(points->Get(s + 2)), c);
    // Three points that define no circle give a length of 0, unlike ArcLength, which falls back on
    // the clicked path.
    if (GeomError() != geNoError)
        return 0;
    double length = 0;
    if (DualScale()) {
        double angle = 0;
        RXYCoord last = PointOnCircle(c, angle);
        for (int k = 0; k < kDualCircleChords; ++k) {
            angle += kTwoDegrees;
            if (angle >= kTwoPi)
                angle -= kTwoPi;
            RXYCoord next = PointOnCircle(c, angle);
            length += DualDistance(last, next);
            last = next;
        }
    } else {
        length = fAdjFactor * kTwoPi * c.Rad;
    }
    return bNegative ? -length : length;
}

// --- Counts and lengths -------------------------------------------------------------------

int TTarnCustomDrawList::CalcCount()
{
    int n = 0;
    if (TTarnPointList* points = CurrentList())
        for (int i = 0; i < points->Count(); ++i)
            if (IsCountedPoint(points->ActionAt(i)))
                ++n;
    fCount = n;
    fCountString = IntToStr(n);
    return 1;
}

int TTarnCustomDrawList::CalcSecLength()
{
    CheckResolution();
    fLength = 0;
    fSegmentString.clear();
    TTarnPointList* points = CurrentList();
    int lines = points ? points->Count() : 0;
    // The code is 1 without lines and 2 for a single line. With more lines it starts at 1 and
    // becomes 2 at the first move.
    int result = lines == 1 ? 2 : 1;
    int count = 0;
    if (lines >= 2) {
        TTarnRealPoint move;
        bool negative = false;
        for (int i = 0; i < lines; ++i) {
            TDrawAction a = points->ActionAt(i);
            if (a == daMove || a == daNegMove) {
                move = LinePoint(i);
                negative = a == daNegMove;
                ++count;
                result = 2;
            } else if (a == daLine) {
                // LineLength also leaves the segment's text in fSegmentString, which is copied
                // below as the subtotal, so this call has to come first.
                LineLength(i, negative);
                if (PrintMeasure) {
                    fSubTotalString = fSegmentString;
                    TTarnRealPoint p = LinePoint(i);
                    fAveCoord = {(move.X + p.X) / 2, (move.Y + p.Y) / 2};
                    if (OnSubCalculation)
                        OnSubCalculation(this);
                }
                ++count;
            }
        }
    }
    fCount = count;
    fCountString = IntToStr(count);
    fLengthString = FormatResult(fLength);
    return result;
}

int TTarnCustomDrawList::CalcContLength()
{
    CheckResolution();
    fLength = 0;
    fSubTotal = 0;
    TTarnPointList* points = CurrentList();
    int lines = points ? points->Count() : 0;
    // When the takeoff is an area, the lengths are its perimeter, and the outline of a deduction
    // adds to it instead of being subtracted.
    bool area = TabletAction() == taArea;
    // Counts the points of the open run. Above 1 there is at least one segment to close; 0 means
    // the run has been closed already.
    int run = 1;
    bool negative = false;
    int items = 0;
    // Moves the subtotal into the total and reports it halfway between line k and the line before
    // it. The handler reads fSubTotalString and fAveCoord, so the subtotal is cleared only after
    // the call.
    auto closeRun = [&](int k) {
        fLength += fSubTotal;
        if (PrintMeasure) {
            fSubTotalString = FormatResult(fSubTotal);
            TTarnRealPoint p = LinePoint(k);
            TTarnRealPoint q = k > 0 ? LinePoint(k - 1) : p;
            fAveCoord = {(p.X + q.X) / 2, (p.Y + q.Y) / 2};
            if (OnSubCalculation)
                OnSubCalculation(this);
        }
        fSubTotal = 0;
        run = 0;
    };
    for (int i = 0; i < lines; ++i) {
        switch (points->ActionAt(i)) {
        case daMove:
        case daNegMove:
            if (run > 1)
                closeRun(i - 1);
            run = 1;
            ++items;
            negative = points->ActionAt(i) == daNegMove && !area;
            break;
        case daLine:
            fSubTotal += PointSegmentLength(i, negative);
            ++run;
            ++items;
            break;
        case daClose:
            fSubTotal += PointSegmentLength(i, negative);
            if (run > 1)
                closeRun(i - 1);
            ++items;
            break;
        case daCircle1:
        case daRect1:
            if (run > 1)
                closeRun(i - 1);
            negative = false;
            break;
        case daNegCircle1:
        case daNegRect1:
            if (run > 1)
                closeRun(i - 1);
            negative = !area;
            break;
        case daArc3:
            if (i >= 2)
                fSubTotal += ArcLength(i - 2, negative && !area);
            run += 3;
            fSegmentString.clear();
            break;
        case daCircle3:
            if (i >= 2) {
                // Assigned, not added: a circle is a subtotal of its own, and the path before it
                // was closed when its first line was met.
                fSubTotal = CircleLength(i - 2, negative && !area);
                closeRun(i);
                items += 3;
                fSegmentString.clear();
            }
            break;
        case daRect3:
            if (i >= 2) {
                bool rectNegative = negative && !area;
                // Sequenced: each call rewrites the segment text, which ends as the second
                // side's.
                const double side3 = PointSegmentLength(i, rectNegative);
                const double side2 = PointSegmentLength(i - 1, rectNegative);
                fSubTotal = 2 * side3 + 2 * side2;
                closeRun(i);
                items += 3;
            }
            break;
        default:
            break;
        }
    }
    // Picks up a path that ended with the list, with no later move or close to finish it. A lone
    // move has a zero subtotal and is not reported.
    if (run > 0 && fSubTotal != 0)
        closeRun(lines - 1);
    fCount = items;
    fCountString = IntToStr(items);
    fLengthString = FormatFixed(fLength, 2, 16, FormatSettings());
    return lines == 0 ? 1 : 2;
}

// --- Areas --------------------------------------------------------------------------------

void TTarnCustomDrawList::ReportAreaPart(double part, TAreaExtents& ext)
{
    // Expects the part before scaling and applies both factors for the report only. CalcArea
    // scales the whole sum itself, so passing or returning a scaled part would count the factors
    // twice.
    if (!PrintMeasure)
        return;
    fSubTotal = fAdjFactor * fAdjFactorY * part;
    fSubTotalString = FormatResult(fSubTotal);
    fAveCoord = ext.Centre();
    if (OnSubCalculation)
        OnSubCalculation(this);
    ext.Reset();
}

double TTarnCustomDrawList::PolygonPart(int s, int e, int n, bool ShowErrors, TAreaExtents& ext)
{
    // n comes from CalcArea and already includes the points its arcs will need, so an oversized
    // sub-area is refused before any vertex is made.
    if (n > kMaxAreaPoints) {
        ShowMessage("Area Elevation",
                    "Too many points to calculate area. Break area into several sub areas.");
        return 0;
    }
    TTarnPointList* points = CurrentList();
    std::vector<RXYCoord> vertices;
    vertices.reserve(static_cast<size_t>(n) + 2);
    std::optional<RXYCoord> middle;
    for (int j = s; j <= e; ++j) {
        TDrawAction a = points->ActionAt(j);
        RXYCoord p = MakeRXY(points->Get(j));
        // The middle point of an arc is no vertex. It is held until the arc's end arrives, then
        // both go to AddArcPoints with the last vertex as the start. An arc end without a middle
        // or a start becomes an ordinary corner.
        if (a == daArc2) {
            middle = p;
        } else if (a == daArc3 && middle && !vertices.empty()) {
            RXYCoord start = vertices.back();
            AddArcPoints(vertices, start, *middle, p);
            middle.reset();
        } else {
            vertices.push_back(p);
        }
    }
    double area = AreaPoly(vertices);
    // A polygon that cannot be measured contributes 0 and is not reported; ShowErrors decides only
    // whether the user is told why.
    if (int error = GeomError(); error != geNoError) {
        if (ShowErrors) {
            if (error == geTooFewPoints)
                ShowMessage("Polygon Error", "Not enough points to calculate area.");
            else if (error == geNotClosed)
                ShowMessage("Polygon Error", "Polygon not closed - can't calculate area.");
            else
                ShowMessage("Polygon Error", "Unknown error - " + IntToStr(error) + ".");
        }
        return 0;
    }
    if (points->ActionAt(s) == daNegMove)
        area = -area;
    ReportAreaPart(area, ext);
    return area;
}

int TTarnCustomDrawList::CalcArea(bool ShowErrors)
{
    CheckResolution();
    TTarnPointList* points = CurrentList();
    int lines = points ? points->Count() : 0;
    int result = 1;
    if (lines == 0) {
        fArea = 0;
    } else if (lines <= 2) {
        result = 2;
    } else {
        fArea = 0;
        double sum = 0;
        int s = 0;
        int n = 0;
        TAreaExtents ext;
        for (int i = 0; i < lines; ++i) {
            TDrawAction a = points->ActionAt(i);
            switch (a) {
            case daMove:
            case daNegMove:
                // n counts the points after the move, so the finished sub-area runs from s to the
                // line before this one. It must be measured before s and n are set for the new
                // one.
                if (n > 0)
                    sum += PolygonPart(s, i - 1, n, ShowErrors, ext);
                s = i;
                n = 0;
                ext.Add(LinePoint(i));
                break;
            case daClose:
                if (n > 0)
                    sum += PolygonPart(s, i, n + 1, ShowErrors, ext);
                n = 0;
                s = i + 1;
                break;
            case daCircle3:
            case daRect3: {
                bool circle = a == daCircle3;
                // The shape's first two lines were counted by the default case, so a complete
                // shape arrives here with n equal to 2.
                if (n != 2) {
                    ShowMessage(circle ? "Circle Error" : "Rectangle Error",
                                std::string("Trying to calculate ") +
                                    (circle ? "circle" : "rectangle") + " area with " +
                                    IntToStr(n) + " points.");
                    break;
                }
                // The shape's own three lines: a lone move before them opens no sub-area
                // and must not become one of the shape's points.
                int first = i - 2;
                std::optional<double> part = circle ? CirclePart(first) : RectanglePart(first);
                if (part) {
                    // The label belongs at the centre of this shape, so earlier points are
                    // dropped. For a rectangle the middle corner is left out: the first and third
                    // corners are the ends of a diagonal, whose midpoint is the centre even when
                    // the rectangle is tilted.
                    ext.Reset();
                    for (int j = first; j <= i; ++j)
                        if (circle || j != first + 1)
                            ext.Add(LinePoint(j));
                    ReportAreaPart(*part, ext);
                    sum += *part;
                }
                n = 0;
                s = i + 1;
                break;
            }
            case daArc3:
                if (i >= 2) {
                    int count = 0;
                    double angle = 0, step = 0;
                    CircleEq c =
                        ArcSetupPoint(count, angle, step, MakeRXY(points->Get(i - 2)),
                                      MakeRXY(points->Get(i - 1)), MakeRXY(points->Get(i)));
                    // Adds the number of points the arc will be split into, from the same setup
                    // that AddArcPoints uses, so the limit in PolygonPart is compared with the
                    // real size of the polygon.
                    n += c.Rad == -1 ? 1 : count;
                    ext.Add(LinePoint(i));
                    break;
                }
                ++n;
                ext.Add(LinePoint(i));
                break;
            default:
                if (IsMarkupLine(a)) {
                    s = i + 1;
                    n = 0;
                    break;
                }
                ++n;
                ext.Add(LinePoint(i));
                break;
            }
        }
        if (n > 2)
            sum += PolygonPart(s, lines - 1, n, ShowErrors, ext);
        fArea = fAdjFactor * fAdjFactorY * sum;
    }
    fAreaString = FormatResult(fArea);
    return result;
}

// Gives the area before scaling, negative unless the first line is daCircle1. An empty result
// means there is no circle, so CalcArea neither adds nor reports it.
std::optional<double> TTarnCustomDrawList::CirclePart(int s)
{
    TTarnPointList* points = CurrentList();
    CircleEq c;
    CircleEquation(1, MakeRXY(points->Get(s)), MakeRXY(points->Get(s + 1)),
                   MakeRXY(points->Get(s + 2)), c);
    if (GeomError() != geNoError)
        return std::nullopt;
    double part = kPi * c.Rad * c.Rad;
    return points->ActionAt(s) == daCircle1 ? part : -part;
}

std::optional<double> TTarnCustomDrawList::RectanglePart(int s)
{
    TTarnPointList* points = CurrentList();
    RXYCoord p0 = MakeRXY(points->Get(s));
    // Three corners closed with the first one make half the rectangle, so the triangle's area is
    // doubled. For sides of 3 and 4 the triangle is 6 and the rectangle 12.
    std::vector<RXYCoord> triangle{p0, MakeRXY(points->Get(s + 1)), MakeRXY(points->Get(s + 2)),
                                   p0};
    double a = AreaPoly(triangle);
    if (GeomError() != geNoError)
        return std::nullopt;
    return points->ActionAt(s) == daRect1 ? 2 * a : -2 * a;
}

} // namespace tarn
