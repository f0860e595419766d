// Editing a takeoff object in the multi-drawing window: the object's actions and pop-ups, the
// start and end of an edit, the edit pop-up's point operations and the viewer mouse events
// while an object is edited. The object editor works on a working copy of the object's point
// lines; the engine draws that copy while the edit is open.
//
// Mouse positions arrive as screen points of the selected viewer and are turned into drawing
// points once (ScreenToDrawing); the editor and the engine work in drawing points.

#include "takeoff/fAdvOSTakeoffMulti.h"

#include "Components/oem/TarnNumbers.h"
#include "display/takeoff/TarnAdvVectorViewer.h"
#include "ui/ShortCutKeys.h"

#include <QAction>
#include <QMenu>

namespace tarn {

// --- Actions and pop-ups ---------------------------------------------------------------------

void TfrmAdvOSTakeoffMulti::CreateObjectActions()
{
    // The engine draws the editor's working copy while an edit is open.
    TarnDrawListOS1.SetEditPointList(fEditObject.WorkingPointListSlot());
    // Creates one object action and attaches its category. A help number of 0 means there is no
    // topic, and the property is then left unset.
    const auto add = [this](const char* name, const char* caption, int tag, int help,
                            const char* category, int shortCut = 0) {
        QAction* a = AddAction(name, caption, shortCut, tag);
        a->setProperty("category", category);
        if (help != 0)
            a->setProperty("helpContext", help);
        return a;
    };
    actTOCopy = add("actTOCopy", "Copy Selected Object", 0, 7200, "Takeoff Select");
    actTOMove = add("actTOMove", "Move Selected Object", 0, 7190, "Takeoff Select");
    actTOCancelMove = add("actTOCancelMove", "Cancel Move", 0, 0, "Takeoff Select");
    actTOStopCopy = add("actTOStopCopy", "Stop Copying", 0, 0, "Takeoff Select");
    // The five turning actions share one handler that passes the tag to RotateOrFlip. The tag is
    // the angle for a rotation, negative for counterclockwise, and 10 or 20 for a flip, so a new
    // action needs a value that none of the others uses.
    actTORotateCCW90 = add("actTORotateCCW90", "Rotate CCW 90", -90, 0, "Takeoff Select");
    actTORotateCW90 = add("actTORotateCW90", "Rotate CW 90", 90, 0, "Takeoff Select");
    actTORotateCW180 = add("actTORotateCW180", "Rotate CW 180", 180, 0, "Takeoff Select");
    actTOMirrorHoriz = add("actTOMirrorHoriz", "Flip Vertically", 10, 0, "Takeoff Select");
    actTOMirrorVert = add("actTOMirrorVert", "Flip Horizontally", 20, 0, "Takeoff Select");
    actTOChangeSign = add("actTOChangeSign", "Change Sign", 0, 5150, "Takeoff Select");
    actTOCancelSelect = add("actTOCancelSelect", "Cancel Select Object", 0, 5140, "Takeoff Select");
    actTOEditDeletePoint = add("actTOEditDeletePoint", "Delete Point", 0, 6710, "Takeoff Edit");
    actTOEditArc = add("actTOEditArc", "Change to Arc", 0, 6720, "Takeoff Edit");
    actTOEditUndo = add("actTOEditUndo", "Undo", 0, 6730, "Takeoff Edit", scCtrl | 'Z');
    actTOEditFinish = add("actTOEditFinish", "Finish Edit", 0, 0, "Takeoff Edit");
    // The tag tells the two ways of ending an edit apart: 0 on "Finish Edit" becomes keep = true
    // in the shared handler below, 1 here becomes keep = false.
    actTOEditCancel = add("actTOEditCancel", "Cancel Edit", 1, 0, "Takeoff Edit");
    actTOEdit->setProperty("helpContext", 5110);

    OnTriggered(actTOCopy, [this] { StartCopyMove(taCopyObject); });
    OnTriggered(actTOMove, [this] { StartCopyMove(taMoveObject); });
    OnTriggered(actTOCancelMove, [this] { EndCopyMove(); });
    OnTriggered(actTOStopCopy, [this] { EndCopyMove(); });
    for (QAction* a :
         {actTORotateCCW90, actTORotateCW90, actTORotateCW180, actTOMirrorHoriz, actTOMirrorVert}) {
        OnTriggered(a, [this, a] { RotateOrFlip(ActionTag(*a)); });
    }
    OnTriggered(actTOChangeSign, [this] { ChangeSignOfSelected(); });
    OnTriggered(actTOCancelSelect, [this] { PopupCancelClick(); });
    OnTriggered(actTOEditDeletePoint, [this] { EditDeletePoint(); });
    OnTriggered(actTOEditArc, [this] { EditChangeToArc(); });
    OnTriggered(actTOEditUndo, [this] { EditUndo(); });
    for (QAction* a : {actTOEditFinish, actTOEditCancel}) {
        OnTriggered(a, [this, a] { FinishOrCancelEdit(ActionTag(*a) == 0); });
    }
    OnTriggered(actAnnotate, [this] { actCommentExecute(); });
    // Comes last because the menus are filled with the actions created above.
    CreateObjectMenus();
}

void TfrmAdvOSTakeoffMulti::CreateObjectMenus()
{
    // The viewer pop-up carries the pop-up items of the levels below (their visibility rules
    // run when it opens), with the object items after "Edit Selected Object".
    popView->addSeparator();
    // The pop-up shares the action objects of mnuPopup, with one exception: popCancel is replaced
    // by this window's own cancel action, which runs PopupCancelClick.
    for (QAction* a : mnuPopup->actions())
        popView->addAction(a == popCancel ? actTOCancelSelect : a);
    mnuRotateObject = new QMenu("Rotate Selected Object", this);
    mnuRotateObject->setObjectName("mnuRotateObject");
    mnuRotateObject->menuAction()->setProperty("helpContext", 7210);
    for (QAction* action :
         {actTORotateCCW90, actTORotateCW90, actTORotateCW180, actTOMirrorHoriz, actTOMirrorVert})
        mnuRotateObject->addAction(action);
    QAction* after = actTOEdit;
    const QList<QAction*> items = popView->actions();
    // Finds the item that follows "Edit Selected Object". If that is the last one, value() yields
    // null and insertAction appends. Inserting one action after another before the same item keeps
    // them in the order of the list.
    QAction* before = items.value(items.indexOf(after) + 1);
    for (QAction* a : {actTOCopy, actTOMove, mnuRotateObject->menuAction(), actTOChangeSign})
        popView->insertAction(before, a);
    // Qt moves an action that is inserted a second time, so the test leaves an entry that is
    // already in the pop-up at its place.
    if (!popView->actions().contains(actSelectLayers))
        popView->insertAction(actTOCancelSelect, actSelectLayers);
    connect(popView, &QMenu::aboutToShow, this,
            [this] { Guarded([this] { ViewPopupOpening(); }); });

    apmViewEdit = new QMenu(this);
    apmViewEdit->setObjectName("apmViewEdit");
    apmViewEdit->setProperty("helpContext", 6880);
    apmViewEdit->addAction(actTOEditDeletePoint);
    apmViewEdit->addAction(actTOEditArc);
    apmViewEdit->addSeparator();
    apmViewEdit->addAction(actTOEditUndo);
    apmViewEdit->addSeparator();
    apmViewEdit->addAction(actTOEditCancel);
    apmViewEdit->addAction(actTOEditFinish);
    connect(apmViewEdit, &QMenu::aboutToShow, this,
            [this] { Guarded([this] { EditPopupOpening(); }); });

    // The pop-up for copying and moving has a single entry, kept in apmCopyMoveItem and starting
    // out as "Stop Copying".
    apmCopyMove = new QMenu(this);
    apmCopyMove->setObjectName("apmCopyMove");
    apmCopyMoveItem = actTOStopCopy;
    apmCopyMove->addAction(apmCopyMoveItem);
    connect(apmCopyMove, &QMenu::aboutToShow, this,
            [this] { Guarded([this] { EditPopupOpening(); }); });
}

// Also after every edit step, so that Ctrl+Z's Undo follows the editor between pop-ups.
void TfrmAdvOSTakeoffMulti::EditPopupOpening()
{
    actTOEditDeletePoint->setEnabled(fEditObject.AllowDelete());
    actTOEditArc->setEnabled(fEditObject.AllowArc());
    actTOEditUndo->setEnabled(fEditObject.AllowUndo());
}

bool TfrmAdvOSTakeoffMulti::EntitySelected() const
{
    if (SelectedIsCAD())
        return CADEntitySelected();
    // Entity numbers count from 0, so 0 is a real entity and a negative number means none. The
    // number is looked at only when the viewer shows a vector drawing.
    return LEADViewer->IsVector() && LEADViewer->SelectedEntity().FEntityNumber >= 0;
}

// --- Editing ---------------------------------------------------------------------------------

void TfrmAdvOSTakeoffMulti::actTOEditExecute()
{
    if (SelectedIsAnnotation())
        TfrmAdvOSTakeoff_Base::actTOEditExecute();
    else
        StartEdit();
}

// Hands the engine's selected object to the editor. An index is valid from 0 to Count() - 1; with
// no list or an index outside that range it returns false and has changed nothing. On success the
// engine stops showing its points and the editor is initialised with the object's kind.
bool TfrmAdvOSTakeoffMulti::StartOnSelectedObject(bool editing)
{
    TTarnAdvDrawListN& engine = TarnDrawListOS1;
    TTarnPointList* list = engine.CurrentList();
    const int selected = engine.SelectedPoint();
    if (!list || selected < 0 || selected >= list->Count())
        return false;
    engine.SetShowPoints(false);
    fEditObject.Initialize(*list, selected, engine.TabletAction(), editing);
    return true;
}

void TfrmAdvOSTakeoffMulti::StartEdit()
{
    TTarnAdvDrawListN& engine = TarnDrawListOS1;
    // Has to come before the engine's selected point is cleared, since it reads that index to find
    // the object.
    if (!StartOnSelectedObject(true))
        return;
    // From here on the window's action says "editing", while engine.TabletAction() still gives the
    // kind of takeoff. FinishOrCancelEdit relies on this to find its way back.
    fTabletAction = taEditObject;
    // During an edit the engine's selected point changes its meaning from the chosen object to the
    // edit point under the pointer. It starts at -1, no point, until a mouse move hits one.
    engine.SetSelectedPoint(-1);
    engine.SetEditObject(true);
    fSelectedViewer->ChangeTakeoffCursor(1789);
    EditPopupOpening();
    // The band stays off until EditMouseDown grabs or inserts a point.
    RubberBand.SetEnabled(false);
    fSelectedViewer->Invalidate();
    fSelectedViewer->SetViewPopupMenu(apmViewEdit);
}

// "Finish Edit" keeps the changes, "Cancel Edit" drops them; either way the object becomes
// selectable again.
void TfrmAdvOSTakeoffMulti::FinishOrCancelEdit(bool keep)
{
    TTarnAdvDrawListN& engine = TarnDrawListOS1;
    // The editor is closed only if an edit is really open. The steps after this block run in
    // either case and bring back the normal pop-up, points and cursor.
    if (engine.EditObject()) {
        fEditObject.FinishEdit(keep);
        // The cell's kind: an edited highlight leaves the window in the takeoff it belongs
        // to, not in highlighting.
        fTabletAction = engine.TabletAction();
    }
    fSelectedViewer->SetViewPopupMenu(popView);
    engine.SetEditObject(false);
    engine.SetShowPoints(true);
    fButton = ba_NoButton;
    // Needs the action restored above; called earlier it would be given taEditObject instead of
    // the takeoff's own kind.
    ReCalculate(fTabletAction);
    fSelectedViewer->ChangeTakeoffCursor(1784);
    fSelectedViewer->Invalidate();
}

// Ends whichever object mode is active. keepChanges matters to an edit alone, as copying and
// moving end the same way for both values. The second test reads fTabletAction after an ended edit
// has already put it back.
void TfrmAdvOSTakeoffMulti::EndObjectModes(bool keepChanges)
{
    if (TarnDrawListOS1.EditObject())
        FinishOrCancelEdit(keepChanges);
    if (fTabletAction == taCopyObject || fTabletAction == taMoveObject)
        EndCopyMove();
}

void TfrmAdvOSTakeoffMulti::LeaveObjectModesOnClose()
{
    TTarnAdvDrawListN& engine = TarnDrawListOS1;
    // Has to be worked out before the flags are cleared below, because SetEditObject(false) would
    // wipe out the evidence of an open edit.
    const bool inObjectMode =
        engine.EditObject() || fTabletAction == taCopyObject || fTabletAction == taMoveObject;
    engine.SetShowPoints(false);
    actSelectObject->setChecked(false);
    // An edit still open when the window closes is dropped and not kept. Unlike
    // FinishOrCancelEdit, this path neither recalculates nor repaints.
    fEditObject.FinishEdit(false);
    engine.SetEditObject(false);
    BandOff();
    engine.SetCopyObject(false);
    engine.ResetCursor();
    // Outside these modes the window's current action is left as it is.
    if (inObjectMode)
        fTabletAction = engine.TabletAction();
    fSelectedViewer->SetViewPopupMenu(popView);
}

void TfrmAdvOSTakeoffMulti::EditDeletePoint()
{
    if (!fEditObject.AllowDelete())
        return;
    // While the editor is busy, EditMouseMove returns before its hit test. A mouse move handled in
    // between therefore cannot switch the selected point in the middle of the deletion.
    fEditObject.SetBusy(true);
    fEditObject.DeleteSelectedPoint();
    fEditObject.SetBusy(false);
    EditPopupOpening();
    fSelectedViewer->Invalidate();
}

void TfrmAdvOSTakeoffMulti::EditChangeToArc()
{
    // Catches index 0, the first point, and -1, no point at all. The middle point of an arc needs
    // a point before it, so index 1 is the lowest that passes.
    if (fEditObject.SelectedPoint() <= 0) {
        ShowMessage("Draw Arc",
                    "The first point of a takeoff cannot be the middle point of an arc.", mtError,
                    {mbOK});
        return;
    }
    fEditObject.SetBusy(true);
    fEditObject.ChangeToArc(fEditObject.SelectedPoint());
    fEditObject.SetBusy(false);
    EditPopupOpening();
    fSelectedViewer->Invalidate();
}

void TfrmAdvOSTakeoffMulti::EditUndo()
{
    fEditObject.Undo();
    EditPopupOpening();
    fSelectedViewer->Invalidate();
}

// --- Mouse while an object is edited ------------------------------------------------------

bool TfrmAdvOSTakeoffMulti::EditMouseDown(TMouseButton button, TShiftState shift, int screenX,
                                          int screenY)
{
    // The result tells the caller whether the edit has taken the event. It is false when no edit
    // is open; during an edit it is true even for a button that does nothing here.
    if (!TarnDrawListOS1.EditObject())
        return false;
    // Alt with the left button is kept for deleting a point, which happens on release in
    // EditMouseUp, so neither a drag nor an insertion may begin on the press.
    if ((shift & ssAlt) || button != mbLeft)
        return true;
    const TTabletAction kind = fEditObject.ObjectType();
    // The hit test of the last move found the point under the pointer.
    const int hit = TarnDrawListOS1.SelectedPoint();
    if (hit != -1) {
        fEditObject.SetSelectedPoint(hit);
        fEditObject.SetDragging(true);
        // A counted item is a lone point without lines to neighbours, so it is dragged without a
        // band; DragBand has no branch for it either.
        RubberBand.SetEnabled(kind != taCount);
    } else if (fEditObject.AllowInsert() &&
               (kind == taContLine || kind == taArea || kind == taHighlight)) {
        // A press away from the existing points inserts one and starts dragging it at once, so its
        // final place is set on release. Segment lines are left out of the condition: their points
        // go in pairs, and a single extra one would shift the pairing of those after it.
        fEditObject.NewPoint(ScreenToDrawing({screenX, screenY}));
        fEditObject.SetDragging(true);
        RubberBand.SetEnabled(true);
        fSelectedViewer->Invalidate();
    }
    return true;
}

void TfrmAdvOSTakeoffMulti::DragBand(const TTarnRealPoint& p)
{
    const TTabletAction kind = fEditObject.ObjectType();
    const int selected = fEditObject.SelectedPoint();
    const TTarnRealPoint prev = fEditObject.SelectedPoint_Previous();
    const TTarnRealPoint next = fEditObject.SelectedPoint_Next();
    // The band is told to snap only if the option is on and the selected viewer can snap to
    // entities.
    const bool snap = GetSnapEntityPoint() && fSelectedViewer->SupportsEntitySnap();
    RubberBand.SetLineColor(TarnDrawListOS1.LineColor());
    PaintOnViewer([&] {
        if (kind == taArea || kind == taHighlight) {
            // The last argument matches the number of neighbours the band runs to: 2 with the
            // dragged point between prev and next, 1 with a single anchor and the dragged point
            // given twice.
            RubberBand.Rubberband(prev, p, next, true, snap, 2);
        } else if (kind == taContLine) {
            // The ends of an open line have one neighbour each.
            if (selected == 0)
                RubberBand.Rubberband(next, p, p, true, snap, 1);
            else if (selected == fEditObject.PointCount() - 1)
                RubberBand.Rubberband(prev, p, p, true, snap, 1);
            else
                RubberBand.Rubberband(prev, p, next, true, snap, 2);
        } else if (kind == taSecLine) {
            // An odd index ends its segment, an even one starts it.
            RubberBand.Rubberband(selected % 2 == 1 ? prev : next, p, p, true, snap, 1);
        }
    });
}

bool TfrmAdvOSTakeoffMulti::EditMouseMove(TShiftState, int screenX, int screenY)
{
    TTarnAdvDrawListN& engine = TarnDrawListOS1;
    if (!engine.EditObject())
        return false;
    // The event is still reported as taken, but the selection stays untouched until the running
    // operation is over.
    if (fEditObject.Busy())
        return true;
    const TTarnRealPoint p = ScreenToDrawing({screenX, screenY});
    fSelectedViewer->UpdateMagWindow(p);
    if (fEditObject.Dragging()) {
        // The point is adjusted with the same arguments as in EditMouseUp, so the band shows where
        // the point will land. Returning right after it skips the hit test, which could otherwise
        // select a neighbour in mid-drag.
        DragBand(AdjustTakeoffPoint(p.X, p.Y, false, fEditObject.ObjectType()));
        return true;
    }
    TakeSelectRadius();
    engine.SetSelectRad(engine.SelectRadius);
    PaintOnViewer([&] { engine.TestEditPoint(p.X, p.Y); });
    // The hit is kept in two places: the engine's copy is what EditMouseDown reads, and the
    // editor's copy is what the pop-up operations work on.
    fEditObject.SetSelectedPoint(engine.SelectedPoint());
    const int selected = fEditObject.SelectedPoint();
    // Users count points from 1, so index 0 is shown as "Point Number: 1". Off a point the prompt
    // is cleared.
    SetPrompt(selected < 0 ? std::string()
                           : "Point Number: " + IntToStr(selected + 1) +
                                 DrawActionLabel(fEditObject.SelectedAction()));
    return true;
}

bool TfrmAdvOSTakeoffMulti::EditMouseUp(TMouseButton button, TShiftState shift, int screenX,
                                        int screenY)
{
    if (!TarnDrawListOS1.EditObject())
        return false;
    if (button != mbLeft)
        return true;
    // Completes the Alt click that EditMouseDown let pass. If the point may not be deleted,
    // control goes on to the drag test.
    if ((shift & ssAlt) && fEditObject.SelectedPoint() != -1 && fEditObject.AllowDelete()) {
        EditDeletePoint();
        RubberBand.SetEnabled(false);
        fSelectedViewer->Invalidate();
    } else if (fEditObject.Dragging()) {
        const TTarnRealPoint p = ScreenToDrawing({screenX, screenY});
        // The drop position is taken from the release itself and not from the last move, then
        // adjusted just as the band was.
        fEditObject.UpdateSelectedPoint(
            AdjustTakeoffPoint(p.X, p.Y, false, fEditObject.ObjectType()));
        fEditObject.SetDragging(false);
        // The moved point may have changed what can be undone or deleted, so the actions are
        // refreshed before the next pop-up or shortcut.
        EditPopupOpening();
        BandOff();
        RubberBand.SetEnabled(false);
        fSelectedViewer->Invalidate();
    }
    return true;
}

} // namespace tarn
