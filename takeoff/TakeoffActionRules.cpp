/*
 * Derives a takeoff window's enabled and checked flags from one snapshot of its state, changing
 * nothing but the returned result. Later flags build on earlier ones, so the order of assignments
 * matters: selection is settled first, and the circle flag feeds the rectangle, comment and
 * highlight flags.
 */
#include "takeoff/TakeoffActionRules.h"

#include "takeoff/TakeoffFigure.h"

#include <array>

namespace tarn {

bool IsMeasuringAction(TTabletAction action)
{
    return action == taCount || IsLineOrAreaAction(action);
}

bool IsLineOrAreaAction(TTabletAction action)
{
    return action == taContLine || action == taSecLine || action == taArea;
}

TTakeoffActionStates TakeoffActionStates(const TTakeoffState& state)
{
    TTakeoffActionStates s;
    bool selecting = state.Selecting;
    // Selection ends when a real cell has no points left. The local copy is cleared as well, so
    // the flags below are already worked out as if selection were off, in the same pass that tells
    // the caller to switch it off.
    if (selecting && state.RealCell && state.PointCount == 0) {
        s.SwitchSelectionOff = true;
        selecting = false;
    }
    s.SelectObjectEnabled = state.RealCell && state.PointCount > 0;

    // For line and area cells the optional stays unset, which differs from false: the caller can
    // tell "leave it alone" from "disable it".
    if (!IsLineOrAreaAction(state.CellKind))
        s.CloseAreaEnabled =
            state.HaveList && !selecting &&
            (state.LastAction == daHighlightStart || state.LastAction == daHighlightLine);

    s.DeleteLastEnabled = s.SelectObjectEnabled && !selecting;

    const bool figureRun = state.Run == taContLine || state.Run == taArea;
    // An arc needs an open figure that already has a point, whereas a circle needs an empty list
    // or a last action that ended a figure.
    s.ArcEnabled = figureRun && state.PointCount > 0 && !state.FirstPoint && !selecting &&
                   !IsCircleOrRectInProgress(state.LastAction);
    s.CircleEnabled = figureRun && !selecting &&
                      (state.PointCount == 0 || IsFigureEndingAction(state.LastAction));
    s.RectangleEnabled = s.CircleEnabled;

    s.NegativeEnabled = state.HaveList && state.EditMenuEnabled && state.FirstPoint &&
                        !IsCircleOrRectInProgress(state.LastAction) && !selecting;
    s.NegativeChecked = state.Negative;

    const auto countCanComment = [](TDrawAction a) {
        return a == daNone || a == daPoint || a == daClose || a == daAnnotateStart ||
               a == daAnnotateEnd || a == daHighlightEnd;
    };
    s.CommentEnabled = state.HaveList && !selecting &&
                       (s.CircleEnabled || state.Run == taAnnotate ||
                        (state.Run == taSecLine && state.FirstPoint) ||
                        (state.Run == taCount && countCanComment(state.LastAction)));
    // A highlight that is already checked stays enabled even where a comment is not, so it can
    // still be unchecked.
    s.HighlightEnabled = s.CommentEnabled || state.HighlightChecked;

    s.MeasuringControlsEnabled = IsMeasuringAction(state.Run);
    s.RoundingControlsEnabled = IsLineOrAreaAction(state.Run);
    return s;
}

std::optional<int> RoundingMenuItemOfCode(int units, int code)
{
    if (code == 0)
        return 0;
    // Units value 2 uses its codes as item numbers directly; every other units value goes through
    // the table below.
    if (units == 2) {
        if (code >= 1 && code <= 4)
            return code;
        return std::nullopt;
    }
    // The item is the code's index plus 1: code 5 sits at index 2, so it is item 3. A code not in
    // the table gives nullopt.
    static constexpr std::array<int, 7> feetInchCodes{7, 1, 5, 2, 3, 4, 6};
    for (size_t i = 0; i < feetInchCodes.size(); ++i)
        if (feetInchCodes[i] == code)
            return static_cast<int>(i) + 1;
    return std::nullopt;
}

} // namespace tarn
