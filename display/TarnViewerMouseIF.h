#pragma once
// TTarnViewerMouseIF: takes over the mouse events of one viewer and turns them into point
// events for its owner: in drawing mode a press of the left button is a point with button 1,
// its release a point with button 0, and a move a point that says whether the mouse has moved
// far enough from (Old_X, Old_Y). Switching it on gives the viewer its takeoff cursor and
// popup menu. The drawing manager uses it to draw annotations.
//
// X and Y of every event are the viewer's screen coordinates (client pixels of its drawing
// area). Neither the viewer nor the menu is owned; both are forgotten when destroyed, and the
// viewer's events stop reaching a destroyed component. User-interface thread only.

#include "display/TarnCustomViewer.h"
#include "model/TarnBaseConst.h"

#include <QMenu>
#include <QPointer>
#include <functional>
#include <memory>

namespace tarn {

// Button: 1 while the left button is down in drawing mode, else 0.
using TMousePointEvent =
    std::function<void(int Button, TShiftState Shift, int X, int Y, bool Moved, TObject* Sender)>;
using TOnOpenChange = std::function<void(bool Open, TObject* Sender)>;

class TTarnViewerMouseIF : public TObject {
public:
    TTarnViewerMouseIF();
    ~TTarnViewerMouseIF() override;
    TTarnViewerMouseIF(const TTarnViewerMouseIF&) = delete;
    TTarnViewerMouseIF& operator=(const TTarnViewerMouseIF&) = delete;

    TTarnCustomViewer* Viewer() const { return fViewer.data(); }
    // Points the viewer's mouse-down, enter, exit, move and up events at this component.
    void SetViewer(TTarnCustomViewer* Value);
    bool Enabled() const { return fEnabled; }
    // A change resets Old_X and Old_Y to -1, gives the viewer its cursor and popup menu and
    // raises OnOpenChange.
    void SetEnabled(bool Value);
    TOSMouseAction MouseAction() const { return FMouseAction; }
    // A change also sets Button to 0.
    void SetMouseAction(TOSMouseAction Value);
    TCursor TakeOffCursor() const { return fTakeOffCursor; }
    void SetTakeOffCursor(TCursor Value);
    TCursor SelectionCursor() const { return fSelectionCursor; }
    void SetSelectionCursor(TCursor Value) { fSelectionCursor = Value; }
    QMenu* PopupMenu() const { return fPopupMenu.data(); }
    void SetPopupMenu(QMenu* Value);
    bool AllowTrace() const { return fAllowTrace; }
    void SetAllowTrace(bool Value) { fAllowTrace = Value; }
    bool EditMode() const { return FEditMode; }
    void SetEditMode(bool Value) { FEditMode = Value; }
    int Button() const { return fButton; }
    bool MouseBusy() const { return fMouseBusy; }

    // The outline of an area being copied, drawn around CursorXY.
    bool CopyArea() const { return fCopyArea; }
    // false releases the outline's arrays.
    void SetCopyArea(bool Value);
    TCopyAreaCursor& CopyAreaCursor() { return fCopyAreaCursor; }
    bool ShowCursor() const { return fShowCursor; }
    void SetShowCursor(bool Value) { fShowCursor = Value; }
    bool CursorVisible() const { return fCursorVisible; }
    void SetCursorVisible(bool Value) { fCursorVisible = Value; }
    TPoint CursorXY() const { return fCursor; }
    // Moves the copy-area outline: erased at the old point (unless its X is -1) and drawn at
    // the new one, by inverting pixels. Nothing while ShowCursor or CursorVisible is off.
    void SetCursorXY(const TPoint& Value);

    // The screen point the last point was taken at; -1 when none.
    int Old_X() const { return fOld_X; }
    int Old_Y() const { return fOld_Y; }
    void SetOld_X(int Value) { fOld_X = Value; }
    void SetOld_Y(int Value) { fOld_Y = Value; }
    // Minimum move in screen pixels at 100 %; UpdateMinMove makes it the minimum distance,
    // in drawing units, that counts as moved.
    int MinimumMove() const { return fMinMove; }
    void SetMinimumMove(int Value);
    void UpdateMinMove();
    double MinMoveDistance() const { return dMinMove; }
    // Drawing units per screen pixel: 100 / the viewer's Scale; 1 when the scale is 0.
    double Zoom() const;

    // Kept for the owner.
    TTarnRealPoint RubberBand() const { return fRubberBand; }
    void SetRubberBand(const TTarnRealPoint& Value) { fRubberBand = Value; }
    bool SnapObject() const { return fSnapObject; }
    void SetSnapObject(bool Value) { fSnapObject = Value; }
    int SnapAngleIndex() const { return fSnapAngleIndex; }
    void SetSnapAngleIndex(int Value) { fSnapAngleIndex = Value; }
    int SnapGridIndex() const { return fSnapGridIndex; }
    void SetSnapGridIndex(int Value) { fSnapGridIndex = Value; }
    int Units() const { return fUnits; }
    void SetUnits(int Value) { fUnits = Value; }
    bool FirstPoint() const { return fFirstPoint; }
    void SetFirstPoint(bool Value) { fFirstPoint = Value; }
    TTarnZoomMode ZoomMode() const { return fZoomMode; }
    void SetZoomMode(TTarnZoomMode Value) { fZoomMode = Value; }
    int LastButtonAction() const { return fLastButtonAction; }
    void SetLastButtonAction(int Value) { fLastButtonAction = Value; }
    TTarnRealPoint Origin() const { return fOrigin; }
    void SetOrigin(const TTarnRealPoint& Value) { fOrigin = Value; }
    double XRes() const { return fXRes; }
    void SetXRes(double Value) { fXRes = Value; }
    double YRes() const { return fYRes; }
    void SetYRes(double Value) { fYRes = Value; }

    TNotifyEvent OnRubberBandOff;
    TMousePointEvent OnMousePoint;
    TMousePointEvent OnMouseUp;
    TMousePointEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TOnOpenChange OnOpenChange;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseExit;

    // The viewer's mouse events.
    void ViewerMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    void ViewerMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    void ViewerMouseMove(TShiftState Shift, int X, int Y);
    void ViewerMouseEnter();
    void ViewerMouseExit();

private:
    void DrawCopyAreaCursor(const TPoint& At);
    void RubberBandOff();

    QPointer<TTarnCustomViewer> fViewer;
    int fButton = 0;
    TTarnRealPoint fRubberBand;
    bool fMouseBusy = false;
    bool fSnapObject = false;
    int fSnapAngleIndex = 0;
    int fSnapGridIndex = 0;
    int fUnits = 0;
    bool fFirstPoint = false;
    bool fEnabled = false;
    TCopyAreaCursor fCopyAreaCursor;
    bool fCopyArea = false;
    bool fAllowTrace = true;
    TCursor fSelectionCursor = crDefault;
    bool fShowCursor = false;
    TPoint fCursor;
    bool fCursorVisible = true;
    TTarnZoomMode fZoomMode = zm_None;
    int fMinMove = 10;
    double dMinMove = 0;
    int fOld_X = 0;
    int fOld_Y = 0;
    int fLast_X = -1;
    int fLast_Y = -1;
    TCursor fTakeOffCursor = crDefault;
    int fLastButtonAction = 0;
    TTarnRealPoint fOrigin;
    QPointer<QMenu> fPopupMenu;
    double fXRes = 0;
    double fYRes = 0;
    TOSMouseAction FMouseAction = osm_None;
    bool FEditMode = false;
    // Expires with the component, so that a viewer's events outliving it do nothing.
    std::shared_ptr<TTarnViewerMouseIF*> fAlive;
};

} // namespace tarn
