// Whole takeoff objects in the multi-drawing window: copying, moving, rotating and flipping a
// selected object through the object editor, switching it between positive and deduction,
// placing comments, and which items of the viewer pop-up are offered while objects are
// selectable. Points are drawing points (page pixels, or CAD units).
//
// This file also answers whether the CAD viewer has a selected entity; the CAD viewer's
// headers cannot share a translation unit with the raster viewer's.

#include "takeoff/fAdvOSTakeoffMulti.h"

#include "display/cad/TarnAdvDXFViewer.h"

#include <QAction>
#include <QMenu>

namespace tarn {

namespace {

// Comment lines are never copied, moved, rotated or edited as geometry.
bool IsAnnotationAction(TDrawAction a)
{
    return a == daAnnotateStart || a == daAnnotateLine || a == daAnnotateEnd || a == daAnnotateFont;
}

// Counts, comments and highlights have no sign to change.
bool HasNoSign(TDrawAction a)
{
    return a == daPoint || (a >= daAnnotateStart && a <= daHighlightEnd) || a == daAnnotateFont;
}

} // namespace

bool TfrmAdvOSTakeoffMulti::SelectedIsAnnotation() const
{
    return IsAnnotationAction(TarnDrawListOS1.SelectedPointType());
}

bool TfrmAdvOSTakeoffMulti::CADEntitySelected() const
{
    return DXFViewer->SelectedEntity() != nullptr;
}

// --- The viewer pop-up ---------------------------------------------------------------------

void TfrmAdvOSTakeoffMulti::ViewPopupOpening()
{
    // The pop-up of the levels below decides which of its items show.
    PopupMenuPopup();
    TTarnAdvDrawListN& engine = TarnDrawListOS1;
    const bool selecting = engine.ShowPoints();
    // Negative and Positive take turns as the levels below swap them in their own pop-up.
    for (QAction* a : {actNegative, actPositive}) {
        const bool shown = mnuPopup->actions().contains(a);
        if (shown && !popView->actions().contains(a)) {
            QAction* other = a == actNegative ? actPositive : actNegative;
            popView->insertAction(other, a);
            popView->removeAction(other);
        }
    }
    actTOCancelSelect->setVisible(popCancel->isVisible());
    const bool objectItems = selecting && fTabletAction != taMovePoint;
    for (QAction* a : {actTOCopy, actTOMove, mnuRotateObject->menuAction(), actTOChangeSign})
        a->setVisible(objectItems);

    const bool selected = selecting && engine.PointSelected();
    const TDrawAction type = engine.SelectedPointType();
    actToDelSelObj->setEnabled(selected);
    for (QAction* a : {actTOEdit, actTOMove, mnuRotateObject->menuAction()})
        a->setEnabled(selected);
    actTOCopy->setEnabled(selected && !IsAnnotationAction(type));
    actSelectLayers->setEnabled(EntitySelected() && !selecting);
    actTOChangeSign->setEnabled(selected && !HasNoSign(type));

    // The view actions follow the selected viewer as the pop-up opens.
    ViewChanged();
    actPan->setEnabled(fSelectedViewer->PanEnable());
    actScrollBars->setEnabled(fSelectedViewer->Enable_ScrollBars());
}

// --- Change Sign ---------------------------------------------------------------------------

void TfrmAdvOSTakeoffMulti::ChangeSignOfSelected()
{
    TTarnAdvDrawListN& engine = TarnDrawListOS1;
    TTarnPointList* list = engine.CurrentList();
    if (!list || !engine.PointSelected())
        return;
    ChangeSign(*list, engine.SelectedPoint());
    ReCalculate(fTabletAction);
    engine.SetSelectedPoint(-1);
    fSelectedViewer->Invalidate();
}

// --- Copy, move, rotate and flip -------------------------------------------------------------

void TfrmAdvOSTakeoffMulti::StartCopyMove(TTabletAction mode)
{
    TTarnAdvDrawListN& engine = TarnDrawListOS1;
    if (SelectedIsAnnotation() || !StartOnSelectedObject(false))
        return;
    fTabletAction = mode;
    engine.SetSelectedPoint(-1);
    engine.SetEditObject(false);
    fSelectedViewer->ChangeTakeoffCursor(1789);
    actTOEditDeletePoint->setEnabled(false);
    RubberBand.SetEnabled(false);

    // The copy outline: the object's points as screen points, relative to its first point.
    engine.SetCopyObject(true);
    engine.InitCopyCursor();
    const TTarnEditPointList& working = *fEditObject.WorkingPointList();
    for (int i = 0; i < working.Count(); ++i)
        engine.AddCopyPoint(i, fSelectedViewer->PointDrawingToScreen(working.getPoint(i)));
    engine.FinalizeCopyCursor();
    fSelectedViewer->Invalidate();
    engine.ResetCursor();

    apmCopyMove->removeAction(apmCopyMoveItem);
    apmCopyMoveItem = mode == taCopyObject ? actTOStopCopy : actTOCancelMove;
    apmCopyMove->addAction(apmCopyMoveItem);
    fSelectedViewer->SetViewPopupMenu(apmCopyMove);
}

// A click while copying places one more copy there; a click while moving moves the object
// there and ends the move.
void TfrmAdvOSTakeoffMulti::CopyMoveClick(double x, double y)
{
    if (fTabletAction == taCopyObject) {
        fEditObject.CopyObject(x, y);
        fSelectedViewer->Invalidate();
    } else if (fTabletAction == taMoveObject) {
        fEditObject.MoveObject(x, y);
        EndCopyMove();
    }
}

// "Stop Copying" and "Cancel Move", also the end of a move, a rotation and a flip.
void TfrmAdvOSTakeoffMulti::EndCopyMove()
{
    TTarnAdvDrawListN& engine = TarnDrawListOS1;
    engine.SetSelectedPoint(-1);
    engine.SetEditObject(false);
    actTOEditDeletePoint->setEnabled(false);
    RubberBand.SetEnabled(false);
    engine.SetCopyObject(false);
    engine.ResetCursor();
    engine.SetShowPoints(true);
    fTabletAction = engine.TabletAction();
    fSelectedViewer->SetViewPopupMenu(popView);
    fButton = ba_NoButton;
    ReCalculate(fTabletAction);
    fSelectedViewer->ChangeTakeoffCursor(1784);
    fSelectedViewer->Invalidate();
}

// Tags -90, 90 and 180 turn the object by that many degrees; 10 flips it vertically, 20
// horizontally. A circle stays as it is.
void TfrmAdvOSTakeoffMulti::RotateOrFlip(int tag)
{
    if (SelectedIsAnnotation() || !StartOnSelectedObject(false))
        return;
    TarnDrawListOS1.SetEditObject(false);
    fEditObject.RotateObjectByTag(tag);
    EndCopyMove();
}

// --- Comments ------------------------------------------------------------------------------

void TfrmAdvOSTakeoffMulti::actCommentExecute()
{
    TTarnAdvDrawListN& engine = TarnDrawListOS1;
    QAction* comment = actAnnotate;
    engine.ResetCursor();
    actCloseArea_EndLineExecute();
    comment->setChecked(true);
    AnnotateDlg.Clear();
    AnnotateDlg.LineColor = engine.LineColor();
    AnnotateDlg.TakeoffCell = true;
    AnnotateDlg.Zoom = AnnotationZoom();
    const bool ok = WhileBusy([this] { return int(AnnotateDlg.Execute()); });
    if (ok && AnnotateDlg.Count() > 0) {
        if (fTabletAction != taAnnotate)
            fSavedTabletAction = fTabletAction;
        fTabletAction = taAnnotate;
        engine.AnnotateCursor = AnnotateDlg.AnnotateRect();
        engine.DrawAnnotateCursor = true;
    }
    comment->setChecked(fTabletAction == taAnnotate);
}

void TfrmAdvOSTakeoffMulti::AddAnnotation(double x, double y)
{
    fButton = ba_NoButton;
    TfrmAdvOSTakeoff_Base::AddAnnotation(x, y);
    TarnDrawListOS1.DrawAnnotateCursor = false;
    fSelectedViewer->Invalidate();
}

} // namespace tarn
