/*
 * Decides the order of the points in arcs, circles and rectangles as pure functions of action
 * codes, with no state kept between calls. The code of the last point is the whole memory of a
 * figure: feeding the result of ContinueFigureAction back into it walks the figure until
 * CompletesFigure holds. A new figure step has to be entered in each switch it concerns, since a
 * code left out falls into a default that answers false or none.
 */
#include "takeoff/TakeoffFigure.h"

namespace tarn {

bool IsUnfinishedFigureAction(TDrawAction action)
{
    // These are the ten codes that have a successor in ContinueFigureAction, so true here means
    // that call returns a value.
    switch (action) {
    case daArc0:
    case daArc2:
    case daCircle0:
    case daCircle1:
    case daCircle2:
    case daNegCircle1:
    case daRect0:
    case daRect1:
    case daRect2:
    case daNegRect1:
        return true;
    default:
        return false;
    }
}

bool IsFigureEndingAction(TDrawAction action)
{
    // daArc3 is absent although it completes an arc: the arc is a piece of a longer line or
    // perimeter, and FigurePrompt goes on asking for the next point after it.
    switch (action) {
    case daNone:
    case daClose:
    case daCircle3:
    case daRect3:
    case daAnnotateEnd:
    case daBez4:
        return true;
    default:
        return false;
    }
}

bool IsCircleOrRectInProgress(TDrawAction action)
{
    return action == daCircle1 || action == daCircle2 || action == daRect1 || action == daRect2;
}

std::optional<TDrawAction> ContinueFigureAction(TDrawAction last, bool negative)
{
    // A negative circle runs daCircle0, daNegCircle1, daCircle2, daCircle3. The sign shows only in
    // the code of the first point, so `negative` has no effect unless `last` is daCircle0 or
    // daRect0.
    switch (last) {
    case daArc0:
        return daArc2;
    case daArc2:
        return daArc3;
    case daCircle0:
        return negative ? daNegCircle1 : daCircle1;
    case daCircle1:
    case daNegCircle1:
        return daCircle2;
    case daCircle2:
        return daCircle3;
    case daRect0:
        return negative ? daNegRect1 : daRect1;
    case daRect1:
    case daNegRect1:
        return daRect2;
    case daRect2:
        return daRect3;
    default:
        return std::nullopt;
    }
}

bool CompletesFigure(TDrawAction action)
{
    return action == daArc3 || action == daCircle3 || action == daRect3;
}

namespace {

std::optional<std::string> FigurePrompt(const std::string& noun, TDrawAction pending)
{
    // The text asks for the point that follows the pending action: daCircle1 means the first point
    // is set, so the second is asked for.
    switch (pending) {
    case daMove:
    case daLine:
    case daNegMove:
    case daArc3:
        return "Select next point on " + noun + ".";
    case daArc0:
        return "Select second point on arc.";
    case daArc2:
        return "Select last point of arc.";
    case daCircle0:
        return "Select first point on circle.";
    case daCircle1:
    case daNegCircle1:
        return "Select second point on circle.";
    case daCircle2:
        return "Select last point on circle.";
    case daRect0:
        return "Select first corner of rectangle.";
    case daRect1:
    case daNegRect1:
        return "Select second corner of rectangle.";
    case daRect2:
        return "Select last corner of rectangle.";
    case daNone:
    case daClose:
    case daCircle3:
    case daRect3:
        return "Select first point on " + noun + ".";
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<std::string> DrawActionPrompt(TTabletAction run, TDrawAction pending)
{
    switch (run) {
    case taScale:
        return pending == daMove ? "Select end of known distance."
                                 : "Select beginning of known distance.";
    case taCount:
        return "Select next point.";
    case taContLine:
        return FigurePrompt("line", pending);
    case taSecLine:
        return pending == daMove ? "Select end point of line." : "Select start point of next line.";
    case taArea:
        return FigurePrompt("perimeter of area", pending);
    case taHighlight:
        return FigurePrompt("perimeter of hightlight", pending);
    default:
        return std::nullopt;
    }
}

TFigureChecks FigureChecks(TDrawAction pending)
{
    // The values fill the three flags by position, so their order must follow the members of
    // TFigureChecks.
    return {pending == daArc0 || pending == daArc2, pending == daCircle1 || pending == daCircle2,
            pending == daRect1 || pending == daRect2};
}

} // namespace tarn
