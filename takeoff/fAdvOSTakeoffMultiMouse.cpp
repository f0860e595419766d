// Mouse and keyboard input of the multi-drawing window: viewer positions become drawing points
// once (ScreenToDrawing), points are snapped to entities, angles or the grid, whole CAD or
// vector-PDF entities are taken as takeoff points, and the view scrolls while the pointer
// rests near an edge.

#include "takeoff/fAdvOSTakeoffMulti.h"

#include "Components/oem/TarnNumbers.h"
#include "display/takeoff/TarnAdvVectorViewer.h"
#include "platform/shell/SoundPlayer.h"
#include "takeoff/PointSound.h"
#include "takeoff/TakeoffSnap.h"
#include "takeoff/fAdvOSTakeoffMultiRules.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScopedValueRollback>
#include <QWheelEvent>

namespace tarn {

// Needs a selected viewer, since the pointer is used untested, and a point in that viewer's own
// screen coordinates.
TTarnRealPoint TfrmAdvOSTakeoffMulti::ScreenToDrawing(TPoint screenPoint) const
{
    return fSelectedViewer->PointScreenToDrawing(screenPoint);
}

void TfrmAdvOSTakeoffMulti::RestoreTakeoffCursor()
{
    fSelectedViewer->ChangeTakeoffCursor(fLastCursor);
}

// The check mark alone is not enough: disabling the action suspends entity snapping while the
// user's choice stays checked.
bool TfrmAdvOSTakeoffMulti::GetSnapEntityPoint() const
{
    QAction* snap = actSnapEntityPoint;
    return snap->isChecked() && snap->isEnabled();
}

// Sets the check mark only, so with the action disabled GetSnapEntityPoint still answers false
// after a call with true.
void TfrmAdvOSTakeoffMulti::SetSnapEntityPoint(bool value)
{
    actSnapEntityPoint->setChecked(value);
}

// --- Viewer mouse events (screen points of the selected viewer) ------------------------------

void TfrmAdvOSTakeoffMulti::ViewerMouseDown(TMouseButton button, TShiftState shift, int screenX,
                                            int screenY)
{
    // A press starts the full 2000 ms wait again, even when editing then takes the event.
    RestartScrollTimer();
    // Object editing gets each press, move and release first; a true answer means it used the
    // event and no takeoff point may come of it.
    if (EditMouseDown(button, shift, screenX, screenY))
        return;
    if (shift & (ssShift | ssCtrl)) {
        BandOff();
        return;
    }
    // Adding a point can run a nested event loop, for example the message in TakeEntity. A press
    // or move delivered from that loop finds fMouseBusy set and is dropped, so that points are not
    // added inside one another.
    if (fMouseBusy || MouseAction() != osm_Draw || button != mbLeft)
        return;
    // Restores the flag on leaving the scope, also when ButtonEvent throws; otherwise later
    // presses and moves would be ignored.
    const QScopedValueRollback busy(fMouseBusy, true);
    // Stays at ba_Point until the release, so that ViewerMouseMove passes the held button on with
    // its moves.
    fButton = ba_Point;
    ButtonEvent(ba_Point, ScreenToDrawing({screenX, screenY}));
}

void TfrmAdvOSTakeoffMulti::ViewerMouseMove(TShiftState shift, int screenX, int screenY)
{
    // Comes before the returns below, so that edge scrolling also follows the pointer during
    // editing and with Shift or Ctrl held.
    EdgeTest(screenX, screenY);
    if (EditMouseMove(shift, screenX, screenY))
        return;
    if (shift & (ssShift | ssCtrl)) {
        BandOff();
        return;
    }
    if (fMouseBusy)
        return;
    const QScopedValueRollback busy(fMouseBusy, true);
    ButtonEvent(fButton, ScreenToDrawing({screenX, screenY}));
}

void TfrmAdvOSTakeoffMulti::ViewerMouseUp(TMouseButton button, TShiftState shift, int screenX,
                                          int screenY)
{
    if (EditMouseUp(button, shift, screenX, screenY))
        return;
    if (MouseAction() != osm_Draw || button != mbLeft)
        return;
    // Unlike a press or a move, a release is not dropped while fMouseBusy is set, so the held
    // button is also forgotten when it comes up during a nested event loop.
    fButton = ba_NoButton;
    // A release is no movement: the last added point stays, so that the second press of a
    // double click on the same spot adds nothing. Only a move lets that spot be taken again.
    ButtonEvent(ba_NoAction, ScreenToDrawing({screenX, screenY}));
}

void TfrmAdvOSTakeoffMulti::ViewerMouseEnter()
{
    if (fSelectedViewer->focusPolicy() != Qt::NoFocus)
        fSelectedViewer->setFocus();
    StartPaletteAutoHide();
}

void TfrmAdvOSTakeoffMulti::ViewerMouseExit()
{
    // No more moves arrive to let EdgeTest stop the timer, and timScrollTimer starts itself again,
    // so the view would scroll on with the pointer outside.
    timScroll.Stop();
    BandOff();
}

// --- Points ----------------------------------------------------------------------------------

void TfrmAdvOSTakeoffMulti::AddTakeoffPoint(double x, double y, bool closing)
{
    // Kept in a local because the calls below may change fTabletAction, while the tests at the end
    // must ask about the action this point was added under.
    const TTabletAction action = fTabletAction;
    // Deskew points go through as clicked, without entity, angle or grid snapping.
    if (action == taDeskew) {
        TfrmAdvOSTakeoff_Base::AddTakeoffPoint(x, y, closing);
        return;
    }
    if (action == taCopyObject || action == taMoveObject) {
        CopyMoveClick(x, y);
        return;
    }
    const bool measuring =
        action == taCount || action == taContLine || action == taSecLine || action == taArea;
    const bool entityViewer = SelectedIsCAD() || TarnDrawListOS1.ViewerType() == tv_Vector;
    // A whole entity replaces the clicked point only while objects are not being selected; in the
    // other cases the single point is adjusted and added.
    if (measuring && entityViewer && fSelectedViewer->SelectEntityEnable() &&
        fSelectedViewer->SupportsEntitySnap() && !TarnDrawListOS1.ShowPoints()) {
        // The clicked x, y and closing are not used here: the points come from the entity the
        // viewer holds.
        TakeEntity();
    } else {
        const TTarnRealPoint p = AdjustTakeoffPoint(x, y, closing, action);
        // The engine draws each new piece of a measurement as it is added (a filled area on
        // its closing point, a rectangle or circle on its third): on the viewer's canvas, so
        // it shows at once. The scale's second point runs the event loop, so it stays out.
        if (measuring)
            PaintOnViewer([&] { TfrmAdvOSTakeoff_Base::AddTakeoffPoint(p.X, p.Y, closing); });
        else
            TfrmAdvOSTakeoff_Base::AddTakeoffPoint(p.X, p.Y, closing);
    }
    if (action == taCount && TarnDrawListOS1.NumberPoints)
        fSelectedViewer->Invalidate();
    if (action == taCount || action == taSecLine)
        CheckTakeoffSize();
}

// The entity point the viewer snaps a drawing point to.
static TTarnRealPoint EntityPointAt(TTarnCustomViewer& viewer, double x, double y,
                                    std::string& entityType)
{
    const TFPoint p = viewer.GetDrawingCoordsAt({x, y}, entityType);
    return {p.X, p.Y};
}

// At most one snap applies, in the order entity, angle, grid. A closing point comes back
// unchanged, so that snapping cannot pull it away from where the caller closes the figure.
TTarnRealPoint TfrmAdvOSTakeoffMulti::AdjustTakeoffPoint(double x, double y, bool closing,
                                                         TTabletAction action)
{
    const bool snapAction = action == taScale || action == taCount || action == taContLine ||
                            action == taSecLine || action == taArea;
    if (GetSnapEntityPoint() && fSelectedViewer->SupportsEntitySnap() && snapAction && !closing) {
        // The call needs somewhere to put the entity type; it matters only in TrackPoint, which
        // shows it as the prompt.
        std::string type;
        return EntityPointAt(*fSelectedViewer, x, y, type);
    }
    TTarnRealPoint p{x, y};
    // Angle and grid are measured from fRubberBand, so the first point of a line or area stays as
    // clicked. Scale and count points are left out here, though they do snap to entities.
    if ((action == taContLine || action == taSecLine || action == taArea) && !GetFirstPoint() &&
        !closing) {
        // A disabled combo box switches its snap off even with a value chosen. With an angle of 45
        // and a grid of 2 both enabled only the angle counts; with the angle box disabled the grid
        // takes over.
        if (SnapAngle() > 0 && cmbSnapAngle->isEnabled())
            p = SnapToAngle(fRubberBand, p, SnapAngle());
        else if (SnapGrid() > 0 && cmbSnapGrid->isEnabled())
            p = SnapToGrid(fRubberBand, p, SnapGridSpacing(Units(), SnapGrid(), Resolution()));
    }
    return p;
}

// Returns the point the pointer stands for after snapping. With the rubber band disabled or
// painting inhibited, p comes back unchanged, but the magnifier still follows it.
TTarnRealPoint TfrmAdvOSTakeoffMulti::TrackPoint(TTarnRealPoint p)
{
    TTarnRealPoint r = p;
    if (RubberBand.Enabled() && !fSelectedViewer->PaintInhibit()) {
        TTarnCustomViewer& viewer = *fSelectedViewer;
        if ((viewer.EntitySnap() || viewer.SelectEntityEnable()) && viewer.SupportsEntitySnap()) {
            std::string type;
            r = EntityPointAt(viewer, p.X, p.Y, type);
            SetPrompt(type);
            // Before the first point there is nothing to stretch a band from, so only the prompt
            // changes.
            if (!GetFirstPoint())
                PaintOnViewer([&] { DrawRubberBand(r); });
        } else {
            // The lambda writes r by reference and r is read just below, so PaintOnViewer has to
            // run it before returning.
            PaintOnViewer([&] { r = TfrmAdvOSTakeoff_Base::TrackPoint(p); });
        }
    }
    fSelectedViewer->UpdateMagWindow(r);
    return r;
}

// The cursor is drawn inverting on the viewer, so it is painted there only while the engine
// shows one (an object being copied or a comment being placed); otherwise only its position
// is kept.
void TfrmAdvOSTakeoffMulti::SetTakeoffCursor(double x, double y)
{
    TTarnAdvDrawListN& engine = TarnDrawListOS1;
    if (engine.CopyObject() || engine.DrawAnnotateCursor)
        PaintOnViewer([&] { TfrmAdvOSTakeoff_Base::SetTakeoffCursor(x, y); });
    else
        TfrmAdvOSTakeoff_Base::SetTakeoffCursor(x, y);
}

void TfrmAdvOSTakeoffMulti::BandOff()
{
    // Lets callers ask for the band to go at any time: with no viewer, or no band showing, nothing
    // happens.
    if (!fSelectedViewer || !RubberBand.RubberBandOn())
        return;
    TTarnCustomViewer& viewer = *fSelectedViewer;
    // The same entity test as in TrackPoint, with the further condition that the magnifier is
    // hidden.
    const bool snapped = (viewer.EntitySnap() || viewer.SelectEntityEnable()) &&
                         viewer.SupportsEntitySnap() && !viewer.MagWindowVisible();
    PaintOnViewer([&] { RubberBand.BandOff(snapped); });
}

// --- Entity takeoff --------------------------------------------------------------------------

void TfrmAdvOSTakeoffMulti::TakeEntity()
{
    TTarnCustomViewer& viewer = *fSelectedViewer;
    if (!EntityFitsAction(fTabletAction, viewer.EntityCount())) {
        ShowMessage("Select Entity", EntityRefusalText(fTabletAction, viewer.EntityType()), mtError,
                    {mbOK});
        // The message may receive the button release instead of the viewer; without this reset the
        // next move would still be passed on as ba_Point.
        fButton = ba_NoButton;
        BandOff();
        return;
    }
    // Holds painting back while the entity's points are added one after another; the Invalidate at
    // the end then shows them together.
    viewer.SetPaintInhibit(true);
    PlayPointSound(SoundPlayer(), SoundAction, SoundFile);
    viewer.SetTakeoffMode(static_cast<TViewerTakeoffMode>(TakeoffMode(fTabletAction)));
    if (&viewer == LEADViewer)
        LEADViewer->SetWorkingEntity();
    // A failing iteration must also lift the paint inhibit, or the viewer would stay unpainted and
    // TrackPoint would stop snapping.
    try {
        viewer.IterateEntityPoints();
    } catch (...) {
        viewer.SetPaintInhibit(false);
        throw;
    }
    viewer.SetPaintInhibit(false);
    viewer.Invalidate();
}

// Takes one entity point per call, with first and last marking the ends. Points go to the lower
// levels directly: through this class's AddTakeoffPoint they would be snapped again or start
// TakeEntity anew.
void TfrmAdvOSTakeoffMulti::ViewerIteratePoint(const TFPoint& p, bool first, bool last,
                                               int pointType)
{
    TTarnAdvDrawListN& engine = TarnDrawListOS1;
    switch (fTabletAction) {
    case taCount:
        TfrmAdvDigCtrl_VB::AddTakeoffPoint(p.X, p.Y, last);
        break;
    case taContLine:
    case taArea: {
        const bool negative = engine.Negative;
        const TDrawAction action =
            EntityDrawAction(static_cast<TTarnEntityPointType>(pointType), first, last, negative);
        AddPointWith(p.X, p.Y, action);
        if (first) {
            fFirst_X = p.X;
            fFirst_Y = p.Y;
        } else if (PointCount() > 1) {
            // A length exists from the second point on; with three points in the list, segment 2
            // is shown. The deduction sign is passed for lines but not for areas.
            ShowSegmentLength(PointCount() - 1, negative && fTabletAction != taArea);
            ShowContLength();
        }
        Edit1->setText(QString::fromStdString(IntToStr(Round(engine.digCount()))));
        // After the last point the next one begins a new measurement; after the others it
        // continues this one.
        SetFirstPoint(last);
        if (fTabletAction == taArea && last)
            ShowArea(true);
        break;
    }
    case taSecLine:
        // A point inside the polyline ends one segment and starts the next.
        TfrmAdvDigCtrl_VB::AddTakeoffPoint(p.X, p.Y, false);
        // Segments are stored as pairs of points. A polyline A, B, C, D is added as A, B, B, C, C,
        // D, which gives the segments AB, BC and CD.
        if (!first && !last)
            TfrmAdvDigCtrl_VB::AddTakeoffPoint(p.X, p.Y, false);
        break;
    default:
        break;
    }
}

void TfrmAdvOSTakeoffMulti::ToggleSelectObject()
{
    for (QAction* action : {actZoom, actPan, actZoomSelection})
        action->setChecked(false);
    ResetMouseAction();
    TfrmAdvOSTakeoff_Base::ToggleSelectObject();
    // Chosen after the base class has toggled, so that the cursor fits the new state; selectable
    // objects take precedence over an object being edited.
    fSelectedViewer->ChangeTakeoffCursor(TarnDrawListOS1.ShowPoints()   ? 1784
                                         : TarnDrawListOS1.EditObject() ? 1789
                                                                        : fLastCursor);
    BandOff();
    fSelectedViewer->Invalidate();
    ViewChanged();
}

// --- Keys and the wheel ----------------------------------------------------------------------

static TShiftState ShiftOf(Qt::KeyboardModifiers modifiers)
{
    TShiftState s = 0;
    if (modifiers & Qt::ShiftModifier)
        s |= ssShift;
    if (modifiers & Qt::ControlModifier)
        s |= ssCtrl;
    if (modifiers & Qt::AltModifier)
        s |= ssAlt;
    return s;
}

// While Shift is held the viewer's pop-up is put aside, so that a right click with Shift
// opens none.
void TfrmAdvOSTakeoffMulti::keyPressEvent(QKeyEvent* event)
{
    Guarded([&] {
        TfrmAdvOSTakeoff_Base::keyPressEvent(event);
        // A held key repeats its press. Without the fShiftDown test the second press would save
        // the null menu set by the first, and the real pop-up would be lost.
        if (event->key() == Qt::Key_Shift && !fShiftDown) {
            fShiftDown = true;
            fSavedPopup = fSelectedViewer->ViewPopupMenu();
            fSelectedViewer->SetViewPopupMenu(nullptr);
        }
        fSelectedViewer->KeyPressed(ShiftOf(event->modifiers()));
    });
}

void TfrmAdvOSTakeoffMulti::keyReleaseEvent(QKeyEvent* event)
{
    Guarded([&] {
        TfrmAdvOSTakeoff_Base::keyReleaseEvent(event);
        // Without a recorded press there is no saved pop-up, and restoring would leave the viewer
        // without a menu.
        if (event->key() == Qt::Key_Shift && fShiftDown) {
            fShiftDown = false;
            fSelectedViewer->SetViewPopupMenu(fSavedPopup);
            fSavedPopup = nullptr;
        }
        fSelectedViewer->KeyPressed(ShiftOf(event->modifiers()));
    });
}

void TfrmAdvOSTakeoffMulti::wheelEvent(QWheelEvent* event)
{
    if (fSelectedViewer != LEADViewer || !LEADViewer->isVisible()) {
        TfrmAdvOSTakeoff_Base::wheelEvent(event);
        return;
    }
    // The event position is relative to this window, while the viewer's hit test and wheel calls
    // use its own coordinates.
    const QPoint inViewer = LEADViewer->mapFrom(this, event->position().toPoint());
    if (!LEADViewer->rect().contains(inViewer)) {
        TfrmAdvOSTakeoff_Base::wheelEvent(event);
        return;
    }
    event->accept();
    Guarded([&] {
        // The band goes while the view it was drawn on is still in place.
        BandOff();
        if (event->angleDelta().y() < 0)
            LEADViewer->WheelDown({inViewer.x(), inViewer.y()});
        else
            LEADViewer->WheelUp({inViewer.x(), inViewer.y()});
    });
}

// --- Auto-scroll -----------------------------------------------------------------------------

void TfrmAdvOSTakeoffMulti::RestartScrollTimer()
{
    timScroll.Stop();
    if (fEnableAutoScroll) {
        timScroll.SetInterval(2000);
        timScroll.Start();
    }
}

void TfrmAdvOSTakeoffMulti::EdgeTest(int screenX, int screenY)
{
    if (!(fEnableAutoScroll || fButton == ba_NoAction || fButton == ba_NoButton))
        return;
    const TCursor cursor = fSelectedViewer->TakeoffCursor();
    // With a cursor outside 1781 to 1783, such as the 1784 set while objects are selectable, the
    // scroll mode and timer stay as they are.
    if (cursor < 1781 || cursor > 1783)
        return;
    for (QAction* action : {actZoom, actPan, actZoomSelection})
        if (action->isChecked())
            return;
    fScrollMode = EdgeScrollMode(screenX, screenY, fSelectedViewer->ImageWidth(),
                                 fSelectedViewer->ImageHeight());
    if (fScrollMode == 0) {
        timScroll.Stop();
    } else if (!timScroll.Enabled()) {
        timScroll.SetInterval(2000);
        timScroll.Start();
    }
}

// Scrolls one step and arms itself again. A pointer resting at the edge gets the first step after
// 2000 ms and the next 150 ms after that step is done, until EdgeTest finds mode 0 or the pointer
// leaves.
void TfrmAdvOSTakeoffMulti::timScrollTimer()
{
    timScroll.Stop();
    if (fScrollMode != 0 && fEnableAutoScroll) {
        BandOff();
        fSelectedViewer->DoAutoScroll(fScrollMode);
        // Started only after DoAutoScroll returns, so a slow redraw lengthens the pace instead of
        // piling up timer events.
        timScroll.SetInterval(150);
        timScroll.Start();
    }
}

} // namespace tarn
