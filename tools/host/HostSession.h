#pragma once
// THostSession: what the host program keeps while it runs: the control, the workbook with the
// name it was read from, the cell the host last selected, and the steps queued for the next
// takeoff window. Script and window mode both work through it.

#include "platform/core/Geometry.h"
#include "takeoff/TakeoffStepDriver.h"
#include "tools/host/HostControl.h"
#include "tools/host/HostWorkbook.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QDialog;

namespace tarn {

// The display values of a cell as IsSirvellaCell gives them.
struct THostCellDisplay {
    std::string Kind;
    std::string Scale;
    std::string Factor;
};

// One step of a script's `takeoff` statement, in the order written: a click at a drawing
// point, a key (a shortcut text such as "Enter"), or a window action chosen by its name
// ("actRotCW90") or its menu text ("Clockwise 90", "Deskew").
struct THostTakeoffStep {
    enum class TKind { Click, Key, Action };
    TKind Kind = TKind::Click;
    TTarnRealPoint Point;
    std::string Text;
};

class THostSession {
public:
    THostSession(const std::string& installFolder, const std::string& hostVersion);

    THostControl& Control() { return control_; }
    // The host's end: the control is released (THostControl::Close).
    void Close() { control_.Close(); }
    THostWorkbook& Workbook() { return workbook_; }
    const std::string& WorkbookFile() const { return workbookFile_; }

    // Opens a workbook into the control; the previous one stays when it fails (throws).
    void OpenWorkbook(const std::string& file);
    // Saves under `file`, or under the name it was read from when `file` is empty. The project
    // text is the control's, unless the control's project is what it was when the workbook was
    // last opened or saved: then the text is written as it was read or last written.
    void SaveWorkbook(const std::string& file = {});
    // True when a save would write other cells or another project text than the workbook
    // held when it was last opened or saved (or the host started).
    bool WorkbookChanged();

    const std::string& CurrentRef() const { return currentRef_; }
    // Writes SRC, which makes the cell the control's current cell. A cell without takeoff
    // then gets the drawing the control showed before (VisibleDrawingIndex).
    void SelectCell(const std::string& ref);

    // A takeoff request (digitize_Count, _ContLen, _SecLen or _Area) for the current cell,
    // starting from the quantity the cell holds; on 1 the cell keeps the new quantity and its
    // takeoff text. Returns the request's result code; throws when the member fails.
    int Takeoff(const std::string& member);
    // A call of the control as the script makes it, passed to AfterCall. Without a screen, a
    // takeoff window the call shows that is still open once its queued steps have run (at once
    // with nothing queued) ends with Cancel, with a line on the standard error, rather than
    // waiting for clicks that cannot come. A call that would replace the control's project
    // (DefaultHeader, DefaultData or DrawingData written, Load, NewProject, Clear) while the
    // workbook holds takeoff cells is refused before it reaches the control (throws
    // EHostWorkbookError naming the cells): they would lie on the new project's drawings.
    THostCallResult Invoke(const std::string& member, uint16_t flags,
                           const std::vector<TVariant>& args);
    // A method of the control through Invoke, as THostControl::Call makes it: its result;
    // throws when the member fails. The window's buttons call the control this way, so that
    // the workbook follows what their requests change, as it does for a script's calls.
    TVariant Call(const std::string& member, const std::vector<TVariant>& args = {});

    THostCellDisplay Display(const THostCell& cell);

    // The add-in's print run, made from a cell it prints (the current cell when it holds a
    // takeoff, else the first takeoff cell of the workbook): Print_Initiate and Print_Setup on
    // that cell, Print_Append for every takeoff cell of the workbook (each made the current cell
    // first), then digitize_Print on that cell. The current cell is then the one before, on the
    // drawing it lay on, or none when none was chosen. Returns digitize_Print's result; throws
    // when a member fails.
    int Print();

    // Queues clicks at drawing points and the keys (shortcut texts such as "Enter" or
    // "Ctrl+F4") for the next takeoff window, in order: points first, then the keys.
    // Throws std::invalid_argument for a key text that names no key.
    void QueueTakeoff(const std::vector<TTarnRealPoint>& points,
                      const std::vector<std::string>& keys);
    // Queues the steps in their order. Each click moves the pointer to its point first, as a
    // hand does. Throws std::invalid_argument, queueing nothing, for a key text that names no
    // key or an action the window does not have.
    void QueueTakeoff(const std::vector<THostTakeoffStep>& steps);
    // Queues what a person does in the next takeoff window beyond clicks and keys (a menu item
    // chosen, say), after what is queued already; `label` names it in the lines below.
    void QueueTakeoffStep(std::function<void()> step, const std::string& label = "step");
    // The queued takeoff steps that no window has taken yet, as the script wrote them
    // ("864,864", "Enter"). A method call during which none of them ran (it showed no takeoff
    // window) names them on the standard error, as they wait for the next window. A step that
    // fails ends its window with Cancel and the steps after it are dropped, with a line on the
    // standard error.
    std::vector<std::string> PendingTakeoffSteps() const;

    // Queues a scripted answer for the next dialog (of that caption when given). `value`, when
    // given, is what a person would enter: the file chosen in the drawing open dialog, the
    // factor in a scale dialog, the unit or factor as the CAD unit dialog shows it, the distance
    // in the scale distance dialog (its whole part, a fraction "13/16" and "millimeters" as the
    // dialog offers them), the PDF file the print preview prints to. "AutoScale" presses a
    // scale dialog's measure button: the takeoff window's two-point run answers it, and the
    // dialog then ends with `result` unless the run closed it. `page`, when
    // given, is the page picked in the open dialog's page box (or layout list) after the file.
    // A value the dialog cannot take ends it with Cancel and a line on the standard error. A
    // busy window answered runs its work first; the result applies when the work left it open.
    static void QueueAnswer(int result, const std::string& caption, const std::string& value,
                            std::optional<int> page = std::nullopt);

private:
    // Every call of Invoke passes through here: a written SRC becomes the current cell, an accepted
    // takeoff is stored like Takeoff's. After a request that changed the scale or style of a
    // cell the workbook holds a takeoff for, the cell's text as the control now holds it is
    // stored, with the quantity at its new scale.
    void AfterCall(const std::string& member, uint16_t flags, const std::vector<TVariant>& args,
                   const THostCallResult& call);
    void StoreTakeoff(const std::string& ref, double quantity);
    void StoreChangedCell(const std::string& member, const THostCallResult& call);
    // The control's takeoff text of the current cell; none when the text it gives holds
    // another cell.
    std::optional<std::string> CurrentCellText();
    // The current cell's quantity at the scale it holds, as the control measures it again;
    // none when its scale is not one the control takes.
    std::optional<double> MeasureCurrentCell();
    void RefuseNewProjectOverCells(const std::string& member);
    // Each drawing's key and rotation: what turning a drawing, or saving it turned as a new
    // file, changes.
    std::vector<std::string> DrawingTurns();
    // A drawing was turned and its takeoff with it: every stored takeoff text is read again
    // from the control, so that printing and reopening find the points where they now lie.
    void RereadTakeoffs();
    // SelectCell with `shown` as the drawing the project shows.
    void SelectCellShowing(const std::string& ref, int32_t shown);
    // The cell the host selected (empty for none) and the drawing it lies on (visible index).
    struct THostSelection {
        std::string Ref;
        int32_t Drawing = -1;
    };
    THostSelection Selection();
    // Makes `selection` current again, on its drawing.
    void Reselect(const THostSelection& selection);
    void MarkSaved(std::string project);
    // Queues a step of the script for the next takeoff window and starts the steps.
    void AddTakeoffStep(std::string label, std::function<void()> act);
    // A step threw: its window ends with Cancel and the steps still queued are dropped.
    void TakeoffStepFailed(const std::string& message);
    // After `request`: the steps none of which ran during it wait for the next window; say so.
    void NoteStepsLeft(const std::string& request, uint64_t stepsRunBefore);
    // Without a screen, queues after the steps queued so far the Cancel of a takeoff window
    // still open when they have run (nobody can work in it), for every window the call shows;
    // the call disarms the Cancel it returns once it is over. Null with a screen.
    std::shared_ptr<bool> GuardTakeoffWindow();
    void AddWindowGuard(const std::shared_ptr<bool>& armed);

    THostControl control_;
    THostWorkbook workbook_;
    std::string workbookFile_;
    std::string currentRef_;
    TTakeoffStepDriver steps_;
    // Steps queued by QueueTakeoff and QueueTakeoffStep that have not run yet, by number and
    // label; a step whose number is no longer at the front was dropped and does nothing.
    std::deque<std::pair<uint64_t, std::string>> pendingSteps_;
    uint64_t nextStep_ = 0;
    uint64_t stepsRun_ = 0;
    // The label of the step of the script running now, for its error.
    std::string runningStep_;
    // The control's project text and the cells when the workbook was last opened or saved.
    std::string savedProject_;
    std::vector<THostCell> savedCells_;
};

// True for the four takeoff requests.
bool IsTakeoffMember(const std::string& member);
// True for the other requests that change the current cell (its scale or style):
// digitize_ChangeScale, digitize_Scale and digitize_ChangeStyle.
bool IsCellChangingMember(const std::string& member);

} // namespace tarn
