#pragma once
// How the points of a figure follow each other: which action the next point of an unfinished
// arc, circle or rectangle gets, and which prompt each pending action shows for each takeoff
// action. Plain rules on action codes, without the window.

#include "model/DrawAction.h"
#include "model/TarnBaseConst.h"

#include <optional>
#include <string>

namespace tarn {

// An arc, circle or rectangle that still needs points: daArc0, daArc2, daCircle0, daCircle1,
// daCircle2, daNegCircle1, daRect0, daRect1, daRect2, daNegRect1.
bool IsUnfinishedFigureAction(TDrawAction action);

// After these (or with an empty list) a circle or rectangle may begin: daNone, daClose,
// daCircle3, daRect3, daAnnotateEnd, daBez4.
bool IsFigureEndingAction(TDrawAction action);

// The middle points of a circle or rectangle (daCircle1, daCircle2, daRect1, daRect2), during
// which Arc, Negative and Delete All are refused.
bool IsCircleOrRectInProgress(TDrawAction action);

// The action of the point that continues an unfinished figure whose last action is `last`;
// none when `last` is not unfinished. The negative flag picks daNegCircle1 and daNegRect1 for
// the first point of a circle or rectangle.
std::optional<TDrawAction> ContinueFigureAction(TDrawAction last, bool negative);

// True when a point added with `action` completes the figure it continues (daArc3, daCircle3,
// daRect3): Close Area/End Line becomes enabled exactly then.
bool CompletesFigure(TDrawAction action);

// The prompt for a pending action in a run of `run`; none when the prompt stays as it is.
std::optional<std::string> DrawActionPrompt(TTabletAction run, TDrawAction pending);

// Which of Arc, Circle and Rectangle show checked while `pending` is the pending action.
struct TFigureChecks {
    bool Arc = false;
    bool Circle = false;
    bool Rectangle = false;
    friend bool operator==(const TFigureChecks&, const TFigureChecks&) = default;
};
TFigureChecks FigureChecks(TDrawAction pending);

} // namespace tarn
