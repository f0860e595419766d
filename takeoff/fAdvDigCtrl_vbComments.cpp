// Comments in a takeoff's point list and the viewer pop-up of the takeoff window: placing,
// editing, moving and deleting comments and selected objects, and which pop-up items show.
// Points are drawing units.

#include "takeoff/fAdvDigCtrl_vb.h"

#include "Components/oem/TarnNumbers.h"
#include "model/PointList.h"
#include "takeoff/TakeoffFigure.h"

#include <QAction>
#include <QMenu>

namespace tarn {

namespace {

// Keeps comments as blocks of lines in the same list as the measured points, and serves the pop-up
// that edits, moves and deletes them. AddAnnotation writes each block in a fixed order: start
// point with the position, font, text rows, end. SelectedCommentStart walks back to the start from
// whichever line is selected, and actTOEditExecute counts on that order when it reads a comment
// back. PopupMoveClick and MoveSelectedPoint are the two halves of a move, joined by
// fSavedTabletAction.
bool IsCommentLine(TDrawAction a)
{
    return a == daAnnotateStart || a == daAnnotateLine || a == daAnnotateEnd || a == daAnnotateFont;
}

// The two zeros fill the x and y places of a point line, so the text comes fourth.
std::string TextLine(TDrawAction action, const std::string& text)
{
    return IntToStr(static_cast<int>(action)) + ",0,0," + text;
}

} // namespace

// The text and font come from AnnotateDlg, which must be filled before the call.
void TfrmAdvDigCtrl_VB::AddAnnotation(double x, double y)
{
    if (!fDrawList)
        return;
    fDrawList->AddPoint(x, y, daAnnotateStart);
    if (TTarnPointList* list = fDrawList->CurrentList()) {
        list->Add(TextLine(daAnnotateFont, AnnotateDlg.FontInfo()));
        for (int i = 0; i < AnnotateDlg.Count(); ++i)
            list->Add(TextLine(daAnnotateLine, AnnotateDlg.getLine(i)));
        // The end point carries no position: it must not grow the takeoff's extents.
        list->AddPoint(daAnnotateEnd, {0, 0});
    }
    SetFirstPoint(true);
    // A comment counts as a finished figure, so the next pick starts a new one instead of
    // continuing from the comment.
    fDrawList->SetLastDrawAction(daClose);
    if (fTabletAction == taAnnotate)
        fTabletAction = fSavedTabletAction;
    actAnnotate->setChecked(fTabletAction == taAnnotate);
    fDrawList->Draw();
    UpdateActions();
}

void TfrmAdvDigCtrl_VB::MoveSelectedPoint(double x, double y)
{
    if (!fDrawList)
        return;
    fDrawList->ChangeSelectedPointXY({x, y});
    // The tool saved by PopupMoveClick comes back before the prompt is chosen, since the prompt
    // depends on it.
    fTabletAction = fSavedTabletAction;
    fDrawList->ShowPointAction = taNone;
    ShowDrawActionPrompt(LastDrawAction());
    fDrawList->Draw();
}

// The comment that holds the selected point: its start line, or -1 when the selected point
// is not part of a comment.
static int SelectedCommentStart(TTarnAdvDrawListOS& engine)
{
    TTarnPointList* list = engine.CurrentList();
    const int selected = engine.SelectedPoint();
    // The index is checked against the list before ActionAt uses it.
    if (!list || selected < 0 || selected >= list->Count() ||
        !IsCommentLine(list->ActionAt(selected)))
        return -1;
    for (int i = selected; i >= 0; --i)
        if (list->ActionAt(i) == daAnnotateStart)
            return i;
    return -1;
}

// A comment is replaced, not changed in place: the old block is deleted and a new one added at the
// same position. Cancel keeps the old block, and confirming an empty text only deletes it. Without
// a selected comment this just leaves selection.
void TfrmAdvDigCtrl_VB::actTOEditExecute()
{
    if (!fDrawList)
        return;
    const int start = SelectedCommentStart(*fDrawList);
    if (start >= 0) {
        const TTabletAction saved = fTabletAction;
        TTarnPointList* list = fDrawList->CurrentList();
        // Read now, because the start line is gone once the annotation is deleted.
        const TTarnRealPoint at = list->ParsePoint(list->Get(start));
        fDrawList->SetShowPoints(false);
        bool more = false;
        AnnotateDlg.Clear();
        AnnotateDlg.SetFontInfo(fDrawList->GetAnnotateLine(start + 1, more));
        for (int i = start + 2; more; ++i)
            AnnotateDlg.Append(fDrawList->GetAnnotateLine(i, more));
        const bool ok = WhileBusy([this] { return int(AnnotateDlg.Execute()); });
        if (ok) {
            fDrawList->DeleteAnnotation(start);
            if (!AnnotateDlg.Text().empty()) {
                // AddAnnotation may switch to the saved tool, so that is set to the current one
                // first.
                fSavedTabletAction = saved;
                AddAnnotation(at.X, at.Y);
            }
        }
        fTabletAction = saved;
    }
    PopupCancelClick();
}

void TfrmAdvDigCtrl_VB::PopupMoveClick()
{
    if (!fDrawList)
        return;
    fSavedTabletAction = fTabletAction;
    fTabletAction = taMovePoint;
    fDrawList->ShowPointAction = taMovePoint;
    SetPrompt("Select new point for annotation.");
}

void TfrmAdvDigCtrl_VB::actToDelSelObjExecute()
{
    if (!fDrawList)
        return;
    fDrawList->DeleteSelectedPoint();
    // The last action is taken after the deletion, and the totals are then recomputed for the
    // current tool.
    ShowDrawActionPrompt(LastDrawAction());
    ReCalculate(fTabletAction);
    UpdateActions();
}

void TfrmAdvDigCtrl_VB::PopupCancelClick()
{
    if (fDrawList)
        fDrawList->SetShowPoints(false);
    actSelectObject->setChecked(false);
    RefreshAfterStyleChange();
    UpdateActions();
}

void TfrmAdvDigCtrl_VB::PopupMenuPopup()
{
    UpdateActions();
    // Visibility goes by position, so the order of the menu items matters. With actSelectObject at
    // 4 and popCancel at 8, items 0 to 4 show normally, 5 onward while selecting, and 8 onward
    // during a move or edit, which is tested first.
    const QList<QAction*> items = mnuPopup->actions();
    const qsizetype cancel = items.indexOf(popCancel);
    const qsizetype select = items.indexOf(actSelectObject);
    const bool selecting = fDrawList && fDrawList->ShowPoints();
    for (qsizetype i = 0; i < items.size(); ++i) {
        bool visible;
        if (fTabletAction == taMovePoint || fTabletAction == taEditObject)
            visible = i >= cancel;
        else
            visible = selecting ? i > select : i <= select;
        items[i]->setVisible(visible);
    }
    if (selecting) {
        const bool selected = fDrawList->PointSelected();
        actToDelSelObj->setEnabled(selected);
        // Moving is offered for comments only, while deleting needs just a selected point.
        popMove->setEnabled(selected && SelectedCommentStart(*fDrawList) >= 0);
        actTOEdit->setEnabled(selected);
    }
    const bool negative =
        fTabletAction == taContLine || fTabletAction == taSecLine || fTabletAction == taArea;
    actNegative->setEnabled(negative);
    actPositive->setEnabled(negative);
}

} // namespace tarn
