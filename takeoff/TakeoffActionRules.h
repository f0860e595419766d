#pragma once
// Which takeoff actions are enabled and checked in each state of a run, and how the Length
// Rounding menu's items map to the engine's rounding codes. The window gathers the state from
// itself and its engine, and applies the answer to its actions and toolbars.

#include "model/DrawAction.h"
#include "model/TarnBaseConst.h"

#include <optional>

namespace tarn {

struct TTakeoffState {
    TTabletAction Run = taNone;      // the window's action
    TTabletAction CellKind = taNone; // the engine's action: the kind of the cell
    bool RealCell = false;           // the cell reference is not "**"
    bool HaveList = false;           // the engine has a current point list
    int PointCount = 0;
    bool Selecting = false;          // Select Object is checked
    bool FirstPoint = true;          // no figure is open
    TDrawAction LastAction = daNone; // the engine's last (or pending) action
    bool EditMenuEnabled = false;
    bool Negative = false; // the engine's negative flag
    bool HighlightChecked = false;
};

struct TTakeoffActionStates {
    bool SwitchSelectionOff = false; // a real cell's list emptied while selecting
    bool SelectObjectEnabled = false;
    // Set only when the cell is not a line or area; those set it while points are captured.
    std::optional<bool> CloseAreaEnabled;
    bool DeleteLastEnabled = false;
    bool ArcEnabled = false;
    bool CircleEnabled = false;
    bool RectangleEnabled = false;
    bool NegativeEnabled = false;
    bool NegativeChecked = false;
    bool CommentEnabled = false;
    bool HighlightEnabled = false;
    bool MeasuringControlsEnabled = false; // Measurement, Scale, Style and simple Style bars
    bool RoundingControlsEnabled = false;  // the line and area actions only
};

bool IsMeasuringAction(TTabletAction action);  // count, continuous line, section line, area
bool IsLineOrAreaAction(TTabletAction action); // continuous line, section line, area

TTakeoffActionStates TakeoffActionStates(const TTakeoffState& state);

// The Length Rounding menu item of an engine rounding code: feet-inch codes 7, 1, 5, 2, 3, 4
// and 6 are items 1 to 7, metric codes 1 to 4 items 1 to 4, code 0 item 0; none for a code the
// units do not have.
std::optional<int> RoundingMenuItemOfCode(int units, int code);

} // namespace tarn
