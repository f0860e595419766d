#pragma once
// The checks and texts of one takeoff run that need no window: whether a cell must be
// questioned before a run, whether the run may end yet, the result a line ends with, the
// two-point scale and the scale labels.

#include "Components/oem/FormatSettings.h"
#include "model/DrawAction.h"
#include "model/TarnBaseConst.h"
#include "platform/core/Geometry.h"

#include <optional>
#include <string>
#include <vector>

namespace tarn {

// The word for a takeoff action in the "Invalid Cell" text: "scale", "count", "continuous
// line", "sectional line", "area", "print", otherwise "no".
std::string TabletActionWord(TTabletAction action);

// True when a run of `requested` on a cell that holds `cellKind` must ask "Invalid Cell":
// scale, print, display and no-action runs are never questioned, nor cells stored as taNone
// or taDisplay, nor cells of the same kind.
bool NeedsInvalidCellQuestion(TTabletAction requested, TTabletAction cellKind);

// The two paragraphs of the "Invalid Cell" question.
std::string InvalidCellText(TTabletAction cellKind, TTabletAction requested);

// What must happen before a run may end with OK.
struct TTakeoffEnd {
    enum class TKind {
        Free,       // the run may end
        CloseFirst, // an area of more than two points: Close Area completes it first
        Refused     // Caption and Text say why; the window stays open
    };
    TKind Kind = TKind::Free;
    std::string Caption;
    std::string Text;
};

// Only continuous-line and area runs with a figure open (firstPoint false) can be refused:
// an unfinished arc, circle or rectangle ("Complete the arc before ending the takeoff."),
// and an area of two points or fewer ("Complete the area before ending the takeoff.").
// The caption is "Area Takeoff" for areas and "Line Takeoff" otherwise.
TTakeoffEnd TakeoffEndCheck(TTabletAction run, bool firstPoint, TDrawAction lastAction,
                            int pointCount);

// The modal result of a line run that ends with input open: one point alone is Cancel (2),
// otherwise OK (1).
int LineFinishResult(int pointCount);

// Distance and skew of the two-point scale, from the first two points of the list in drawing
// inches or centimetres. The points are ordered by X so that a line drawn right to left
// measures as one drawn left to right; Skew is ArcTan2(dy, dx) in radians, 0 when the Y values
// are equal. None with fewer than two points or two points at the same spot: no factor can be
// measured from them.
struct TScaleLine {
    double Distance = 0;
    double Skew = 0;
};
std::optional<TScaleLine> ScaleLineFromPoints(const std::vector<TTarnRealPoint>& points);

// The engine's factor for a known real distance over a measured distance d (d > 0): distance /
// d × 12 for units 1 and 3, distance / d × 100 for units 2. Other units throw eMyException
// "Units not set".
double ScaleFactorFromDistance(double distance, double measured, int units);

// The scale run's warning for a number it cannot take as a scale.
inline constexpr const char* kScaleNumberMessage = "Number can only contain digits and decimal.";

// Whether a factor can be a drawing's scale: above 0 and at most 10^15, far above the scale of
// any drawing (an inch to a thousand miles is 6.3E7) and low enough that the quantities of
// points on a page stay finite.
bool IsScaleFactor(double factor);

// The Scale and Factor labels and status panel 3. Scale: "Scale: " + name, with "-" and the
// vertical name for a dual scale, then "(Metric)" for units 2 or "(English)" for units 3.
// Factor: "Factor: " + the factor with four decimals, with "-" and the vertical factor for a
// dual scale. The panel joins them with two blanks.
struct TScaleLabels {
    std::string Scale;
    std::string Factor;
    std::string Panel() const { return Scale + "  " + Factor; }
};
TScaleLabels MakeScaleLabels(const std::string& scaleName, double factor, bool dualScale,
                             const std::string& scaleNameY, double factorY, int units,
                             const TFormatSettings& fs);

} // namespace tarn
