// Point capture of the takeoff window's first level: which action each picked point gets,
// the figure actions (Close Area/End Line, Arc, Circle, Rectangle, Negative), Delete Last and
// Delete All, highlighting and object selection. Points are in drawing units.

#include "takeoff/fAdvDigCtrl_vb.h"

#include "Components/oem/TarnNumbers.h"
#include "display/PostedMessage.h"
#include "takeoff/TakeoffFigure.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace tarn {

namespace {

// Turns each pick in the takeoff window into a stored point with a draw action, and keeps prompt,
// buttons and measured values in step. AddTakeoffPoint chooses the action from the current tool,
// from the first-point flag (true while no figure is open) and from the last draw action. The Arc,
// Circle and Rectangle commands store no point: they record a starting action through
// ShowDrawActionPrompt, and the next pick then goes to ContinueFigure. Closing a figure repeats
// fFirst_X and fFirst_Y, so these must hold the start of the open figure, also after Delete Last
// has reopened one.
QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

void TfrmAdvDigCtrl_VB::SetPrompt(const std::string& text)
{
    fPrompt = text;
}

// More than display: the action is also recorded in the draw list, and the next pick is
// interpreted by it. An action without a prompt for the current tool leaves the old prompt
// standing.
void TfrmAdvDigCtrl_VB::ShowDrawActionPrompt(TDrawAction action)
{
    if (fDrawList)
        fDrawList->SetLastDrawAction(action);
    if (const auto prompt = DrawActionPrompt(fTabletAction, action))
        SetPrompt(*prompt);
    const TFigureChecks checks = FigureChecks(action);
    actArc->setChecked(checks.Arc);
    actCircle->setChecked(checks.Circle);
    actRectangle->setChecked(checks.Rectangle);
}

// The flag lives in the draw list, where AddTakeoffPoint reads it to start a figure with daNegMove
// instead of daMove. Red marks the length label for the two line tools and the area label for
// areas.
void TfrmAdvDigCtrl_VB::SetNegative(bool value)
{
    if (fDrawList)
        fDrawList->Negative = value;
    const QString red = "color: #FF0000;";
    const bool line = fTabletAction == taContLine || fTabletAction == taSecLine;
    lblLength->setStyleSheet(value && line ? red : QString());
    lblArea->setStyleSheet(value && fTabletAction == taArea ? red : QString());
    // The one Negative button runs Positive while the flag is set, and shows down then.
    if (auto* button = qobject_cast<QToolButton*>(atbTakeoff->widgetForAction(actNegative))) {
        // The tool bar still holds actNegative as its own action, so widgetForAction finds this
        // button even while it runs actPositive.
        button->setDefaultAction(value ? actPositive : actNegative);
        button->setDown(value);
    }
    // The Edit menu's and the pop-up's item follow the button.
    QAction* shown = value ? actPositive : actNegative;
    QAction* hidden = value ? actNegative : actPositive;
    for (QMenu* menu : {mnuEdit, mnuPopup})
        if (menu->actions().contains(hidden)) {
            // Inserted before the old item goes, because that item marks the place; without it the
            // new one would land at the end of the menu. A menu that already shows the right item
            // does not contain the hidden one and is left alone.
            menu->insertAction(hidden, shown);
            menu->removeAction(hidden);
        }
}

// Count, move, line and close points show their action's prompt once stored; the points of
// arcs, circles, rectangles and highlights do not.
void TfrmAdvDigCtrl_VB::AddPointWith(double x, double y, TDrawAction action)
{
    fDrawList->AddPoint(x, y, action);
    if (action == daPoint || action == daMove || action == daLine || action == daNegMove ||
        action == daClose)
        ShowDrawActionPrompt(action);
}

// Callers test IsUnfinishedFigureAction on the last draw action first; the next action is
// dereferenced here without a check of its own.
void TfrmAdvDigCtrl_VB::ContinueFigure(double x, double y)
{
    SetFirstPoint(false);
    const TDrawAction next = *ContinueFigureAction(LastDrawAction(), fDrawList->Negative);
    ShowDrawActionPrompt(next);
    fDrawList->AddPoint(x, y, next);
    // A third circle or rectangle point completes a closed figure, so the next pick must start a
    // new one. A third arc point only refreshes the length: the first-point flag stays false and
    // the line or area goes on from there.
    if (fTabletAction != taHighlight) {
        if (next == daCircle3 || next == daRect3) {
            ShowContLength();
            if (fTabletAction == taArea)
                ShowArea(true);
            SetFirstPoint(true);
        } else if (next == daArc3) {
            ShowContLength();
        }
    }
    actCloseArea_EndLine->setEnabled(CompletesFigure(next));
}

void TfrmAdvDigCtrl_VB::SetTakeoffCursor(double x, double y)
{
    if (fDrawList)
        fDrawList->SetCursor(x, y);
}

// With closing set, the point is the figure's first point repeated, and the next pick starts a new
// figure. An unfinished arc, circle or rectangle takes the point first, whatever closing says.
void TfrmAdvDigCtrl_VB::AddTakeoffPoint(double x, double y, bool closing)
{
    if (!fDrawList)
        return;
    const bool negative = fDrawList->Negative;
    switch (fTabletAction) {
    case taScale:
        AddPointWith(x, y, daMove);
        if (PointCount() == 2) {
            // The second point ends the tool once this click has been handled.
            QCoreApplication::processEvents();
            // Posted rather than called, so FinishTakeoffInput, which opens the distance dialog,
            // runs from event() and not inside this click. The test for exactly 2 points keeps a
            // later point from posting again.
            PostMessage(this, WM_USER + 13, 0, 0);
        }
        fFirst_X = x;
        fFirst_Y = y;
        SetFirstPoint(false);
        break;
    case taCount:
        AddPointWith(x, y, daPoint);
        fDrawList->SetdigCountString(IntToStr(Round(fDrawList->digCount())));
        Edit1->setText(Text(fDrawList->digCountString()));
        ShowDrawActionPrompt(daPoint);
        break;
    case taContLine:
    case taArea: {
        if (IsUnfinishedFigureAction(LastDrawAction())) {
            ContinueFigure(x, y);
            return;
        }
        actCloseArea_EndLine->setEnabled(true);
        // Taken before the point is stored, since storing changes PointCount. On an empty list the
        // first pick finds 0 points and becomes a daMove; the second finds 1 point and a false
        // first-point flag, becomes a daLine, and segment 2 - 1 = 1 is shown.
        const bool figureOpen = PointCount() > 0 && !GetFirstPoint();
        if (figureOpen) {
            AddPointWith(x, y, closing ? daClose : daLine);
        } else {
            const TDrawAction start = negative ? daNegMove : daMove;
            AddPointWith(x, y, start);
            // A negative start gets the prompt, and the recorded last action, of a plain daMove;
            // the stored point keeps daNegMove.
            ShowDrawActionPrompt(daMove);
            fFirst_X = x;
            fFirst_Y = y;
        }
        if (PointCount() > 1 && figureOpen) {
            // Within an area the segment counts as negative only if the draw list's own action is
            // not taArea; a line follows the flag directly.
            const bool segmentNegative = fTabletAction == taArea
                                             ? negative && fDrawList->TabletAction() != taArea
                                             : negative;
            ShowSegmentLength(PointCount() - 1, segmentNegative);
            // A closing area point is left out here because the next block shows its total length
            // together with the area.
            if (fTabletAction == taContLine || !closing)
                ShowContLength();
        }
        if (fTabletAction == taArea && closing) {
            ShowContLength();
            ShowArea(true);
        }
        Edit1->setText(Text(IntToStr(Round(fDrawList->digCount()))));
        SetFirstPoint(closing);
        break;
    }
    case taSecLine: {
        // Section lines are pairs of points, so the flag flips with each pick: picks 1 and 3 start
        // a segment, picks 2 and 4 end it and show its length. End Line is enabled only after a
        // finished pair.
        const bool first = GetFirstPoint();
        if (first) {
            AddPointWith(x, y, negative ? daNegMove : daMove);
            ShowDrawActionPrompt(daMove);
        } else {
            AddPointWith(x, y, daLine);
            ShowSegmentLength(PointCount() - 1, negative);
            ShowSecLength();
            ShowDrawActionPrompt(daLine);
        }
        Edit1->setText(Text(IntToStr(Round(fDrawList->digCount()))));
        SetFirstPoint(!first);
        actCloseArea_EndLine->setEnabled(!first);
        break;
    }
    case taAnnotate:
        AddAnnotation(x, y);
        break;
    case taHighlight:
        if (IsUnfinishedFigureAction(LastDrawAction())) {
            ContinueFigure(x, y);
            return;
        }
        if (PointCount() == 0 || GetFirstPoint()) {
            AddPointWith(x, y, daHighlightStart);
            fFirst_X = x;
            fFirst_Y = y;
        } else {
            AddPointWith(x, y, closing ? daHighlightEnd : daHighlightLine);
        }
        SetFirstPoint(closing);
        break;
    default:
        break;
    }
}

// Closes the open figure: an area repeats its first point as the closing point (through the
// most derived level when asked), a highlight ends the same way, lines just end.
void TfrmAdvDigCtrl_VB::CloseFigure(bool throughMostDerived)
{
    // Returns quietly with no open figure or with a half-drawn arc, circle or rectangle, which is
    // why actHighlightExecute can call this without checking first.
    if (GetFirstPoint() || IsUnfinishedFigureAction(LastDrawAction()))
        return;
    if (fTabletAction == taArea) {
        if (throughMostDerived)
            AddTakeoffPoint(fFirst_X, fFirst_Y, true);
        else
            TfrmAdvDigCtrl_VB::AddTakeoffPoint(fFirst_X, fFirst_Y, true);
    } else if (fTabletAction == taHighlight) {
        AddTakeoffPoint(fFirst_X, fFirst_Y, true);
        // While actHighlightExecute ends the highlight it restores the tool itself. If it were
        // restored here too, that method would no longer see taHighlight and would switch
        // highlighting on again.
        if (!fEndingHighlight) {
            actHighlight->setChecked(false);
            fTabletAction = fSavedTabletAction;
        }
        // Comes after the tool is restored, so that the prompt belongs to that tool.
        ShowDrawActionPrompt(daClose);
    } else {
        ShowDrawActionPrompt(daClose);
    }
    SetFirstPoint(true);
    UpdateActions();
}

void TfrmAdvDigCtrl_VB::actCloseArea_EndLineExecute()
{
    CloseFigure(true);
}

void TfrmAdvDigCtrl_VB::actArcExecute()
{
    const TDrawAction last = LastDrawAction();
    if (fTabletAction != taContLine && fTabletAction != taArea && fTabletAction != taHighlight)
        return;
    // An arc continues an open figure, so it is refused before the first point and while another
    // arc is at daArc0 or daArc2. The click has already toggled the button, and the else branch
    // sets it back to match the last action.
    if (!GetFirstPoint() && last != daArc2 && last != daArc0)
        ShowDrawActionPrompt(daArc0);
    else
        actArc->setChecked(FigureChecks(last).Arc);
}

void TfrmAdvDigCtrl_VB::actCircleExecute()
{
    const TDrawAction last = LastDrawAction();
    const bool figureRun =
        fTabletAction == taContLine || fTabletAction == taArea || fTabletAction == taHighlight;
    // Unlike an arc, a circle is a figure of its own and starts only between figures: the last
    // action must have ended one, or be daPoint, and no figure may be open. actRectangleExecute
    // keeps the same rule.
    if (figureRun && (IsFigureEndingAction(last) || last == daPoint) &&
        (PointCount() == 0 || GetFirstPoint()))
        ShowDrawActionPrompt(daCircle0);
    else
        actCircle->setChecked(FigureChecks(last).Circle);
}

void TfrmAdvDigCtrl_VB::actRectangleExecute()
{
    const TDrawAction last = LastDrawAction();
    const bool figureRun =
        fTabletAction == taContLine || fTabletAction == taArea || fTabletAction == taHighlight;
    if (figureRun && (IsFigureEndingAction(last) || last == daPoint) &&
        (PointCount() == 0 || GetFirstPoint()))
        ShowDrawActionPrompt(daRect0);
    else
        actRectangle->setChecked(FigureChecks(last).Rectangle);
}

void TfrmAdvDigCtrl_VB::actNegativeExecute()
{
    SetNegative(true);
    UpdateActions();
}

void TfrmAdvDigCtrl_VB::actPositiveExecute()
{
    SetNegative(false);
    UpdateActions();
}

void TfrmAdvDigCtrl_VB::actDeleteLastExecute()
{
    if (!fDrawList)
        return;
    TTarnPointList* list = fDrawList->CurrentList();
    const int count = PointCount();
    switch (fTabletAction) {
    case taScale:
        if (count >= 1) {
            fDrawList->DeleteLast();
            SetFirstPoint(true);
        }
        break;
    case taCount:
        if (count >= 1)
            fDrawList->DeleteLast();
        break;
    case taContLine:
    case taArea: {
        const auto recompute = [this](bool showErrors) {
            ShowContLength();
            if (fTabletAction == taArea)
                ShowArea(showErrors);
        };
        // With one point or none left to delete, nothing remains to continue: the totals are
        // recomputed and the next pick starts afresh.
        if (count <= 1) {
            if (count == 1)
                fDrawList->DeleteLast();
            recompute(false);
            SetFirstPoint(true);
            break;
        }
        int at = count - 1;
        // Deleting a closing point reopens its figure, so the start and sign are read back from
        // the nearest move point before it. For move, line, line, close, the scan runs from index
        // 2 down to 0; index 2, a line, then sets the first-point flag to false, and the next pick
        // continues the figure.
        if (fDrawList->GetAction(at) == daClose) {
            int start = 0;
            for (int i = at - 1; i >= 0; --i) {
                const TDrawAction a = fDrawList->GetAction(i);
                if (a == daMove || a == daNegMove) {
                    start = i;
                    break;
                }
            }
            // A point line is "action,x,y".
            const std::string line = list->Get(start);
            const auto c1 = line.find(',');
            const auto c2 = line.find(',', c1 + 1);
            fFirst_X = list->getCoord(line.substr(c1 + 1, c2 - c1 - 1));
            fFirst_Y = list->getCoord(line.substr(c2 + 1));
            SetFirstPoint(true);
            SetNegative(fDrawList->GetAction(start) == daNegMove);
            at = start;
        }
        const TDrawAction a = fDrawList->GetAction(at);
        if (a == daNone || a == daPoint || a >= daArc0) {
            break;
        }
        if (a == daArc3 || a == daCircle2 || a == daCircle3 || a == daRect2 || a == daRect3) {
            fDrawList->DeleteLast();
            recompute(false);
            SetFirstPoint(false);
            break;
        }
        if (PointCount() < 2) {
            SetFirstPoint(true);
            SetNegative(false);
        } else {
            // This is the point that will be last after the deletion. If it ends a figure, none is
            // open; otherwise the next pick continues from it.
            const TDrawAction before = fDrawList->GetAction(PointCount() - 2);
            SetFirstPoint(before == daClose || before == daCircle3 || before == daRect3);
        }
        fDrawList->DeleteLast();
        recompute(false);
        break;
    }
    case taSecLine:
        if (count >= 1) {
            fDrawList->DeleteLast();
            ShowSecLength();
            const TDrawAction last =
                PointCount() > 0 ? fDrawList->GetAction(PointCount() - 1) : daNone;
            // A remaining move point is half a segment, so the next pick must end it; after a line
            // point or on an empty list the next pick starts one.
            SetFirstPoint(!(last == daMove || last == daNegMove));
        }
        break;
    default:
        break;
    }
    Edit1->setText(Text(IntToStr(Trunc(fDrawList->digCount()))));
    fDrawList->Draw();
    // Read again after the deletion, so that prompt and last action follow the point now last, or
    // daNone on an empty list.
    const TDrawAction last = PointCount() > 0 ? fDrawList->GetAction(PointCount() - 1) : daNone;
    ShowDrawActionPrompt(last);
    UpdateActions();
}

void TfrmAdvDigCtrl_VB::actDeleteAllExecute()
{
    // A circle or rectangle needs its own test, because its command leaves the first-point flag
    // true until the first point is picked.
    if (!fDrawList || !mnuEdit->isEnabled() || !GetFirstPoint() ||
        IsCircleOrRectInProgress(LastDrawAction()))
        return;
    Edit1->setText("0");
    Edit2->setText("0.0");
    Edit3->setText("0.0");
    fDrawList->DeleteAll();
    ShowDrawActionPrompt(daNone);
    SetNegative(false);
    UpdateActions();
}

// Toggles highlighting. The open figure is closed first, while the old tool is still set, and the
// tool is saved only after that, so ending the highlight brings it back.
void TfrmAdvDigCtrl_VB::actHighlightExecute()
{
    fEndingHighlight = true;
    CloseFigure(false);
    fEndingHighlight = false;
    if (fTabletAction == taHighlight) {
        fTabletAction = fSavedTabletAction;
        actHighlight->setChecked(false);
    } else {
        actHighlight->setChecked(true);
        fSavedTabletAction = fTabletAction;
        fTabletAction = taHighlight;
        ShowDrawActionPrompt(daNone);
    }
    UpdateActions();
}

void TfrmAdvDigCtrl_VB::actSelectObjectExecute()
{
    ToggleSelectObject();
}

void TfrmAdvDigCtrl_VB::ToggleSelectObject()
{
    if (!fDrawList)
        return;
    const bool selecting = fDrawList->ShowPoints();
    // Only switching selection on can ask, and only for an unfinished line or area. On Cancel the
    // button is unchecked again and the figure stays open.
    if (!selecting && (fTabletAction == taContLine || fTabletAction == taArea) &&
        !IsFigureEndingAction(LastDrawAction())) {
        const int answer = ShowMessage(
            "Complete Takeoff",
            "Selecting an object requires closing the current area or ending the current line. "
            "Press OK to have Sirvella XL complete the current area or line.Press Cancel to "
            "complete the current area or line manually.",
            mtConfirmation, mbOKCancel);
        if (answer != mrOk) {
            actSelectObject->setChecked(false);
            return;
        }
        CloseFigure(false);
    }
    fDrawList->SetShowPoints(!selecting);
    actSelectObject->setChecked(!selecting);
    UpdateActions();
}

} // namespace tarn
