/*
 * Answers the questions around one takeoff run as functions without state: whether starting it on
 * a cell needs a question, whether it may end, and how two picked points become a scale. For the
 * scale, ScaleLineFromPoints measures the line, ScaleFactorFromDistance sets the known distance
 * against it, and IsScaleFactor bounds the result. That order matters, since the division relies
 * on the positive, finite distance the first step ensures.
 */
#include "takeoff/TakeoffRunRules.h"

#include "Components/oem/TarnNumbers.h"
#include "model/ModelExceptions.h"
#include "takeoff/TakeoffFigure.h"

#include <cmath>

namespace tarn {

std::string TabletActionWord(TTabletAction action)
{
    switch (action) {
    case taScale:
        return "scale";
    case taCount:
        return "count";
    case taContLine:
        return "continuous line";
    case taSecLine:
        return "sectional line";
    case taArea:
        return "area";
    case taPrint:
        return "print";
    default:
        return "no";
    }
}

bool NeedsInvalidCellQuestion(TTabletAction requested, TTabletAction cellKind)
{
    if (requested == taNone || requested == taScale || requested == taPrint ||
        requested == taDisplay)
        return false;
    if (cellKind == taNone || cellKind == taDisplay)
        return false;
    // A count cell asks when an area run is requested, and stays quiet for another count run.
    return cellKind != requested;
}

std::string InvalidCellText(TTabletAction cellKind, TTabletAction requested)
{
    return "This cell currently contains " + TabletActionWord(cellKind) +
           " information. You are trying to digitize " + TabletActionWord(requested) +
           " information.\n\nPress OK to clear the current information and start digitizing. "
           "Press Cancel to save the current information and return to the workbook.";
}

namespace {

const char* UnfinishedFigureWord(TDrawAction last)
{
    // The null result doubles as the test in TakeoffEndCheck. The codes are those of
    // IsUnfinishedFigureAction split by shape, so both lists have to change together.
    switch (last) {
    case daArc2:
    case daArc0:
        return "arc";
    case daCircle1:
    case daCircle2:
    case daNegCircle1:
    case daCircle0:
        return "circle";
    case daRect1:
    case daRect2:
    case daNegRect1:
    case daRect0:
        return "rectangle";
    default:
        return nullptr;
    }
}

} // namespace

TTakeoffEnd TakeoffEndCheck(TTabletAction run, bool firstPoint, TDrawAction lastAction,
                            int pointCount)
{
    TTakeoffEnd end;
    if ((run != taContLine && run != taArea) || firstPoint)
        return end;
    const std::string caption = run == taArea ? "Area Takeoff" : "Line Takeoff";
    // Comes before the point count, so an area of five points whose last one is daArc0 is refused
    // and not closed with half an arc.
    if (const char* word = UnfinishedFigureWord(lastAction)) {
        end.Kind = TTakeoffEnd::TKind::Refused;
        end.Caption = caption;
        end.Text = std::string("Complete the ") + word + " before ending the takeoff.";
    } else if (run == taArea) {
        if (pointCount > 2) {
            end.Kind = TTakeoffEnd::TKind::CloseFirst;
        } else {
            end.Kind = TTakeoffEnd::TKind::Refused;
            end.Caption = caption;
            end.Text = "Complete the area before ending the takeoff.";
        }
    }
    return end;
}

int LineFinishResult(int pointCount)
{
    // Only a lone point, which makes no line, cancels; a count of 0 gives 1 as well.
    return pointCount == 1 ? 2 : 1;
}

std::optional<TScaleLine> ScaleLineFromPoints(const std::vector<TTarnRealPoint>& points)
{
    if (points.size() < 2)
        return std::nullopt;
    TTarnRealPoint p1 = points[0];
    TTarnRealPoint p2 = points[1];
    // After the swap dx is zero or more, which keeps Skew within a quarter turn either way. Points
    // (10, 0) and (0, 10) give dx 10, dy -10 and a skew of -pi/4 in either picking order.
    if (p2.X < p1.X)
        std::swap(p1, p2);
    const double dx = p2.X - p1.X;
    const double dy = p2.Y - p1.Y;
    TScaleLine line;
    line.Distance = std::sqrt(dx * dx + dy * dy);
    // The negated comparison also catches a distance that is not a number; infinity needs the
    // second test.
    if (!(line.Distance > 0) || !std::isfinite(line.Distance))
        return std::nullopt;
    line.Skew = p1.Y != p2.Y ? std::atan2(dy, dx) : 0.0;
    return line;
}

double ScaleFactorFromDistance(double distance, double measured, int units)
{
    switch (units) {
    case 1:
    case 3:
        // The 12 brings feet to the inches of the measured line: 50 feet over 6 inches gives 100.
        return distance / measured * 12;
    case 2:
        return distance / measured * 100;
    default:
        throw eMyException("Units not set");
    }
}

bool IsScaleFactor(double factor)
{
    constexpr double kLargestScaleFactor = 1e15;
    // A value that is not a number fails the first comparison and infinity fails the second, so
    // neither needs a test of its own.
    return factor > 0 && factor <= kLargestScaleFactor;
}

TScaleLabels MakeScaleLabels(const std::string& scaleName, double factor, bool dualScale,
                             const std::string& scaleNameY, double factorY, int units,
                             const TFormatSettings& fs)
{
    auto fixed4 = [&fs](double value) {
        return FloatToStrF(value, TFloatFormat::ffFixed, 10, 4, fs);
    };
    TScaleLabels labels;
    labels.Scale = "Scale: " + scaleName;
    labels.Factor = "Factor: " + fixed4(factor);
    if (dualScale) {
        labels.Scale += "-" + scaleNameY;
        labels.Factor += "-" + fixed4(factorY);
    }
    if (units == 2)
        labels.Scale += "(Metric)";
    else if (units == 3)
        labels.Scale += "(English)";
    return labels;
}

} // namespace tarn
