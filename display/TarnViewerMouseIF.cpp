/*
 * Translates one viewer's mouse callbacks into events for an owner, and manages that viewer's
 * cursor, popup menu and copy-area outline. SetViewer installs the callbacks but hands over no
 * cursor, so the viewer is assigned before SetEnabled(true). Each handler then applies its own
 * checks before OnMousePoint reports the button state. The moved flag is measured from a reference
 * point the owner updates through SetOld_X and SetOld_Y; moves leave it alone.
 */
#include "display/TarnViewerMouseIF.h"

#include "platform/canvas/PainterCanvas.h"

#include <QMenu>
#include <QScopedValueRollback>
#include <cmath>

namespace tarn {

namespace {

bool ShiftOrCtrl(TShiftState Shift)
{
    return (Shift & (ssShift | ssCtrl)) != 0;
}

} // namespace

TTarnViewerMouseIF::TTarnViewerMouseIF() : fAlive(std::make_shared<TTarnViewerMouseIF*>(this)) {}

TTarnViewerMouseIF::~TTarnViewerMouseIF() = default;

void TTarnViewerMouseIF::SetViewer(TTarnCustomViewer* Value)
{
    if (Value == fViewer.data())
        return;
    fViewer = Value;
    if (Value == nullptr)
        return;
    std::weak_ptr<TTarnViewerMouseIF*> alive = fAlive;
    Value->OnMouseDown = [alive](TMouseButton b, TShiftState s, int x, int y, TObject*) {
        if (auto self = alive.lock())
            (*self)->ViewerMouseDown(b, s, x, y);
    };
    Value->OnMouseUp = [alive](TMouseButton b, TShiftState s, int x, int y, TObject*) {
        if (auto self = alive.lock())
            (*self)->ViewerMouseUp(b, s, x, y);
    };
    Value->OnMouseMove = [alive](TShiftState s, int x, int y, TObject*) {
        if (auto self = alive.lock())
            (*self)->ViewerMouseMove(s, x, y);
    };
    Value->OnMouseEnter = [alive](TObject*) {
        if (auto self = alive.lock())
            (*self)->ViewerMouseEnter();
    };
    Value->OnMouseExit = [alive](TObject*) {
        if (auto self = alive.lock())
            (*self)->ViewerMouseExit();
    };
}

void TTarnViewerMouseIF::SetEnabled(bool Value)
{
    if (Value == fEnabled)
        return;
    fEnabled = Value;
    fOld_X = -1;
    fOld_Y = -1;
    if (TTarnCustomViewer* viewer = fViewer.data()) {
        // Precedence, highest first: disabled gives the default cursor, copying an area hides it,
        // edit mode picks the selection cursor, and otherwise the takeoff cursor stays.
        TCursor cursor = fTakeOffCursor;
        if (!Value)
            cursor = crDefault;
        else if (fCopyArea)
            cursor = crNone;
        else if (FEditMode)
            cursor = fSelectionCursor;
        viewer->SetTakeoffCursor(cursor);
        viewer->SetViewPopupMenu(fPopupMenu.data());
    }
    if (OnOpenChange)
        OnOpenChange(Value, this);
}

void TTarnViewerMouseIF::SetMouseAction(TOSMouseAction Value)
{
    if (Value == FMouseAction)
        return;
    FMouseAction = Value;
    // ViewerMouseUp ignores releases outside osm_Draw, so a button held across the change would
    // otherwise stay recorded as 1.
    fButton = 0;
}

void TTarnViewerMouseIF::SetTakeOffCursor(TCursor Value)
{
    fTakeOffCursor = Value;
    if (fEnabled && !FEditMode && fViewer)
        fViewer->SetTakeoffCursor(Value);
}

void TTarnViewerMouseIF::SetPopupMenu(QMenu* Value)
{
    fPopupMenu = Value;
    if (fViewer)
        fViewer->SetViewPopupMenu(Value);
}

void TTarnViewerMouseIF::SetCopyArea(bool Value)
{
    fCopyArea = Value;
    if (!Value)
        fCopyAreaCursor = TCopyAreaCursor{};
}

void TTarnViewerMouseIF::SetCursorXY(const TPoint& Value)
{
    if (Value == fCursor || !fShowCursor || !fCursorVisible)
        return;
    if (fCursor.X != -1)
        DrawCopyAreaCursor(fCursor);
    DrawCopyAreaCursor(Value);
    fCursor = Value;
}

void TTarnViewerMouseIF::DrawCopyAreaCursor(const TPoint& At)
{
    if (!fCopyArea || !fCopyAreaCursor.Allocated || fCopyAreaCursor.Cursor.empty() || !fViewer)
        return;
    QPaintDevice* device = fViewer->DrawCanvas();
    if (device == nullptr)
        return;
    TPainterCanvas canvas(*device);
    const TPen saved = canvas.Pen;
    canvas.Pen.Width = 1;
    canvas.Pen.Style = psSolid;
    canvas.Pen.Color = clWhite;
    // White xored into a pixel flips its colour bits, so a second pass at the same place restores
    // it.
    canvas.Pen.Mode = pmXor;
    const TXYArray& points = fCopyAreaCursor.Cursor;
    // The outline's points are offsets from At, and the path closes only if the last point repeats
    // the first.
    canvas.MoveTo(points[0].X + At.X, points[0].Y + At.Y);
    for (size_t i = 1; i < points.size(); ++i)
        canvas.LineTo(points[i].X + At.X, points[i].Y + At.Y);
    canvas.Pen = saved;
}

void TTarnViewerMouseIF::SetMinimumMove(int Value)
{
    fMinMove = Value;
    UpdateMinMove();
}

void TTarnViewerMouseIF::UpdateMinMove()
{
    dMinMove = fMinMove;
}

double TTarnViewerMouseIF::Zoom() const
{
    const double scale = fViewer ? fViewer->Scale() : 0;
    // A scale of 200 gives 0.5 and 50 gives 2; having no viewer counts as scale 0 and gives 1.
    return scale == 0 ? 1 : 100 / scale;
}

void TTarnViewerMouseIF::RubberBandOff()
{
    if (OnRubberBandOff)
        OnRubberBandOff(this);
}

void TTarnViewerMouseIF::ViewerMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (!fEnabled)
        return;
    if (ShiftOrCtrl(Shift)) {
        RubberBandOff();
        return;
    }
    if (fMouseBusy)
        return;
    const QScopedValueRollback<bool> busy(fMouseBusy, true);
    if (FMouseAction == osm_Draw && Button == mbLeft) {
        fButton = 1;
        if (OnMouseDown)
            OnMouseDown(1, Shift, X, Y, false, this);
        if (OnMousePoint)
            OnMousePoint(1, Shift, X, Y, false, this);
    } else {
        fButton = 0;
    }
}

void TTarnViewerMouseIF::ViewerMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (!fEnabled || FMouseAction != osm_Draw || Button != mbLeft)
        return;
    // Cleared before the events, so a handler that reads Button() already sees the release.
    fButton = 0;
    if (OnMousePoint)
        OnMousePoint(0, Shift, X, Y, false, this);
    if (OnMouseUp)
        OnMouseUp(0, Shift, X, Y, false, this);
}

void TTarnViewerMouseIF::ViewerMouseMove(TShiftState Shift, int X, int Y)
{
    if (!fEnabled || (X == fLast_X && Y == fLast_Y))
        return;
    // Recorded even when Shift, Ctrl or the busy flag stops the move below, so the same position
    // is not reported again later.
    fLast_X = X;
    fLast_Y = Y;
    if (OnMouseMove)
        OnMouseMove(Shift, X, Y, this);
    if (ShiftOrCtrl(Shift)) {
        RubberBandOff();
        return;
    }
    if (fMouseBusy)
        return;
    const QScopedValueRollback<bool> busy(fMouseBusy, true);
    // Stays true for a CAD viewer. The test below goes by class name, so renaming that class would
    // quietly send it into the distance check.
    bool moved = true;
    // A CAD viewer maps every move itself; the raster and PDF kinds count the distance.
    if (!(fViewer && fViewer->inherits("tarn::TTarnDXFViewer_Base"))) {
        const double dx = X - fOld_X, dy = Y - fOld_Y;
        // With dMinMove 10 and Zoom() 0.5, a move of 12 across and 16 down is 20 pixels, scaled to
        // 10: not greater, so not moved. Until SetMinimumMove or UpdateMinMove runs, dMinMove is 0
        // and any nonzero distance counts.
        moved = std::sqrt(dx * dx + dy * dy) * Zoom() > dMinMove;
    }
    // With fAllowTrace off, moves are withheld while the left button is recorded as down.
    if ((fAllowTrace || fButton == 0) && OnMousePoint)
        OnMousePoint(fButton, Shift, X, Y, moved, this);
}

void TTarnViewerMouseIF::ViewerMouseEnter()
{
    if (!fEnabled)
        return;
    RubberBandOff();
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TTarnViewerMouseIF::ViewerMouseExit()
{
    // Unlike entering, leaving is not gated on fEnabled, so the band is taken off even after
    // switching off.
    RubberBandOff();
    if (OnMouseExit)
        OnMouseExit(this);
}

} // namespace tarn
