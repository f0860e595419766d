/*
 * Runs the view of a drawing: zoom, fit, saved view, rotation, wheel, cursor, scroll ranges and
 * coordinate conversion, on top of TsgDrawingNavigator. FitToSize and OpenVPort set a starting
 * view and record its scale and rectangles, which later bound panning and grow when AlterScale
 * zooms out past them. Scroll bars live with the owner, which is told of ranges and positions
 * through callbacks. Mouse events go to the base navigator first and then to the owner, while
 * wheel input is gathered into whole notches before it zooms.
 */
#include "display/cad/TarnCustomNav.h"

#include "display/InputConvert.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWheelEvent>

namespace tarn {

// Reads the live keyboard and mouse state, for callers such as SetTakeoffCursor that have no input
// event to take it from.
TShiftState CurrentShiftState()
{
    return ShiftFromQt(QGuiApplication::keyboardModifiers(), QGuiApplication::mouseButtons());
}

TTarnCustomNav::TTarnCustomNav(QWidget* parent) : TsgDrawingNavigator(parent) {}

double TTarnCustomNav::AbsHeight() const
{
    return Graphic() ? Graphic()->AbsHeight() : 0;
}

double TTarnCustomNav::AbsWidth() const
{
    return Graphic() ? Graphic()->AbsWidth() : 0;
}

// The units text that GetDrawingCoords fills in is dropped here, as is the point's Z.
TTarnRealPoint TTarnCustomNav::PointAt(int X, int Y)
{
    std::string units;
    TFPoint p = GetDrawingCoords(X, Y, units);
    return {p.X, p.Y};
}

// Screen pixels per drawing unit across: a picture rectangle 800 wide over a drawing 400 wide
// gives 2. No graphic, or one without width, gives 0 and avoids the division.
double TTarnCustomNav::ScaleX() const
{
    double w = AbsWidth();
    return w > 0 ? (PictureRect2D().Right - PictureRect2D().Left) / w : 0;
}

double TTarnCustomNav::ScaleY() const
{
    double h = AbsHeight();
    return h > 0 ? (PictureRect2D().Bottom - PictureRect2D().Top) / h : 0;
}

TFRect TTarnCustomNav::Extents() const
{
    return Graphic() ? Graphic()->Extents() : TFRect{};
}

// Records the angle without turning the image, except that 0 also puts the image back to its
// default orientation. DoRotation is the one that turns it.
void TTarnCustomNav::SetRotation(int Value)
{
    fRotate = Value;
    if (Value == 0)
        if (TsgCADImage* image = CADImage()) {
            image->RotDefault();
            InvalidateGraphic();
        }
}

// NewRotation is a step added to the current angle, in hundredths of the unit Rotate takes: 9000
// turns the image by 90.0. The total is kept even when there is no CAD image to turn.
void TTarnCustomNav::DoRotation(int NewRotation)
{
    fRotate += NewRotation;
    if (TsgCADImage* image = CADImage()) {
        image->Rotate(axisZ, NewRotation / 100.0);
        InvalidateGraphic();
    }
}

TPoint TTarnCustomNav::IntGetPoint(const TFPoint& Pt)
{
    TsgCADImage* image = CADImage();
    if (!image)
        return GetPoint(Pt);
    // The image maps points through its own draw rectangle, so that must match the navigator's
    // current picture rectangle before the point is asked for.
    RestoreScale();
    return image->GetPoint(Pt);
}

TTarnRealPoint TTarnCustomNav::PointScreenToDrawing(const TPoint& inPoint)
{
    return PointAt(inPoint.X, inPoint.Y);
}

TPoint TTarnCustomNav::TarnGetPoint(const TFPoint& APoint)
{
    return CADImage() ? IntGetPoint(APoint) : GetPoint(APoint);
}

// Gives the screen position of the expanded starting rectangle, not of the drawing's extents. It
// therefore depends on SetInitRects or AlterScale having filled FInitPictureRectExp.
TRect TTarnCustomNav::GetTarnPictureRect()
{
    const TFRect& e = FInitPictureRectExp;
    TPoint topLeft = TarnGetPoint({e.TopLeft.X, e.TopLeft.Y, 0});
    TPoint bottomRight = TarnGetPoint({e.BottomRight.X, e.BottomRight.Y, 0});
    return {topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y};
}

void TTarnCustomNav::RestoreScale()
{
    if (TsgCADImage* image = CADImage())
        image->SetDrawRect(PictureRect2D());
}

TFRect TTarnCustomNav::TransformRectangle(const TFRect& InRect) const
{
    return tarn::TransformRectangle(InRect, fRotate);
}

// Clears the flag in the drawing's own layer table, so the earlier frozen states are not kept. The
// image is told of the change before the repaint is requested.
void TTarnCustomNav::UnFreezeAllLayers()
{
    TsgCADImage* image = CADImage();
    if (!image)
        return;
    TsgDXFConverter& db = image->Converter();
    for (int i = 0; i < db.LayersCount(); ++i)
        db.Layers(i).Frozen = false;
    image->Changed();
    InvalidateGraphic();
}

void TTarnCustomNav::UpdateCursor(TShiftState KeyState)
{
    bool shift = KeyState & ssShift;
    bool ctrl = KeyState & ssCtrl;
    // Shift with Ctrl is tested first; otherwise the pair would be taken for Shift alone.
    TTool tool = shift && ctrl ? ToolControlShift : shift ? ToolShift : ctrl ? ToolControl : Tool;
    switch (tool) {
    case toolTakeoff:
        fCursor = fTakeoffCursor;
        break;
    case toolZoom:
    case toolZoom2:
        fCursor = crTarnZoomIn;
        break;
    case toolZoomRect:
        fCursor = crTarnZoomSelection;
        break;
    case toolPan:
    case toolPan2:
        fCursor = crTarnHand;
        break;
    // Any other tool leaves fCursor as it was, and that cursor is shown again below.
    default:
        break;
    }
    ShowCursorShape(CursorFromId(fCursor));
    fMouseRect = tool == toolZoomRect;
    if (OnUpdateCursor)
        OnUpdateCursor(fCursor == fTakeoffCursor, this);
}

// Refreshes at once with the live keys, so a new takeoff cursor appears without waiting for the
// mouse to enter again.
void TTarnCustomNav::SetTakeoffCursor(TCursor Value)
{
    fTakeoffCursor = Value;
    UpdateCursor(CurrentShiftState());
}

bool TTarnCustomNav::ZoomToProject(const TRect& ProjRect)
{
    bool result = ZoomRect(ProjRect);
    UpdateScrollBars();
    return result;
}

TsgDXFVport* TTarnCustomNav::VPort() const
{
    TsgCADImage* image = CADImage();
    return image ? image->Converter().ActiveVPort() : nullptr;
}

TFRect TTarnCustomNav::ViewingRect() const
{
    return UsingFit ? Extents() : VPortRect();
}

// Built from the corner pixels, 0 to 799 for a control 800 wide, and through MakeInitRects like
// FInitPictureRect, so that AlterScale compares rectangles made the same way.
TFRect TTarnCustomNav::ViewRect() const
{
    TFPoint a = View().ScreenToDrawing(0, 0);
    TFPoint b = View().ScreenToDrawing(width() - 1, height() - 1);
    return MakeInitRects(a, b).Init;
}

void TTarnCustomNav::SetInitRects()
{
    // The plain mapping: a snapped point would not bound the view.
    TFPoint a = View().ScreenToDrawing(0, 0);
    TFPoint b = View().ScreenToDrawing(width() - 1, height() - 1);
    TInitRects r = MakeInitRects(a, b);
    FInitPictureRect = r.Init;
    FInitPictureRectExp = r.Exp;
}

// The bounds are widened after a zoom out alone. Zooming in keeps them, so the user can still pan
// over everything shown before; FitToSize and OpenVPort set them afresh.
bool TTarnCustomNav::AlterScale(double factor, bool absolute, TPoint position)
{
    double before = Scale();
    bool result = TsgDrawingNavigator::AlterScale(factor, absolute, position);
    if (Scale() < before) {
        // Panning stays bounded by at least the largest view shown.
        TFRect view = ViewRect();
        if (ExceedsInitRect(view, FInitPictureRect)) {
            FInitPictureRect = view;
            FInitPictureRectExp = ExpandInitRect(view);
            SetScrollsRange();
        }
    }
    return result;
}

void TTarnCustomNav::FitToSize()
{
    // ViewingRect answers the extents while this is set, and the saved view's rectangle once
    // OpenVPort clears it.
    UsingFit = true;
    BeginUpdate();
    TsgDrawingNavigator::FitToSize();
    EndUpdate();
    ptInversion = {1, 1};
    FInitScale = Scale();
    // Must follow the fit, since it reads the corners of the view now shown, and must precede the
    // inversion tests, which read its result. With TopLeft.Y at 100 and BottomRight.Y at 0,
    // ptInversion.Y becomes -1.
    SetInitRects();
    if (FInitPictureRect.TopLeft.X > FInitPictureRect.BottomRight.X)
        ptInversion.X = -1;
    if (FInitPictureRect.TopLeft.Y > FInitPictureRect.BottomRight.Y)
        ptInversion.Y = -1;
    SetScrollsRange();
}

bool TTarnCustomNav::OpenVPort()
{
    UsingFit = false;
    ptInversion = {1, 1};
    // Pending layouts give the control its final size. Nothing else may run here: a paint, a
    // click or a queued key would meet a view that is not yet fitted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    BeginUpdate();
    bool result = TsgDrawingNavigator::OpenVPort();
    // Stays true once a saved view has opened, even if a later call fails.
    VportOpened = VportOpened || result;
    // Fitted by its height, the view's width may not fit: zoom out until it does. A
    // drawing without a saved view has nothing to correct.
    TsgDXFVport* vport = VPort();
    if (result && vport) {
        double factor =
            VPortWidthCorrection(width(), height(), vport->ViewHeight, vport->ViewAspectRatio);
        if (factor != 1)
            AlterScale(factor, false, {width() / 2, height() / 2});
    }
    EndUpdate();
    // Scale and rectangles are taken after the width correction, so they describe the final view
    // and replace any bounds AlterScale widened on the way.
    FInitScale = Scale();
    SetInitRects();
    SetScrollsRange();
    return result;
}

bool TTarnCustomNav::ShowRect(const TFRect& rect)
{
    bool result = TsgDrawingNavigator::ShowRect(rect);
    UpdateScrollBars();
    return result;
}

// The state flag stops recursion: an owner's handler that moves a scroll bar and ends up here
// again returns at once. Nothing is sent during a move, and a view being set with dnsSetView is
// not added to the history.
void TTarnCustomNav::UpdateScrollBars()
{
    if (HasState(dnsSclollChanging) || HasState(dnsZooming))
        return;
    IncludeState(dnsSclollChanging);
    if (!HasState(dnsMoving)) {
        SetScrollsRange();
        SetScrollsPosition();
        if (!HasState(dnsSetView))
            AddViewToHistory();
    }
    ExcludeState(dnsSclollChanging);
}

void TTarnCustomNav::SetScrollsPosition()
{
    if (OnSetScrollsPosition)
        OnSetScrollsPosition(this);
}

void TTarnCustomNav::SetScrollsRange()
{
    if (OnSetScrollsRange)
        OnSetScrollsRange(this);
}

void TTarnCustomNav::enterEvent(QEnterEvent* event)
{
    Guarded([&] {
        TsgDrawingNavigator::enterEvent(event);
        // Shift or Ctrl may have changed while the pointer was elsewhere, so the cursor is worked
        // out anew before the owner hears of the entry.
        UpdateCursor(CurrentShiftState());
        if (OnMouseEnter)
            OnMouseEnter(this);
    });
}

void TTarnCustomNav::leaveEvent(QEvent* event)
{
    Guarded([&] {
        TsgDrawingNavigator::leaveEvent(event);
        if (OnMouseExit)
            OnMouseExit(this);
    });
}

// Projects the zoom, in percent, that the notches would lead to. With MinZoom at 10, a projected 8
// fits the whole drawing instead of stepping, and the true result tells DoMouseWheel to skip its
// steps.
bool TTarnCustomNav::WheelLimit(TShiftState Shift, int notches)
{
    double z = ProjectWheelZoom(Scale() * 100, notches, Shift);
    bool handled = z <= MinZoom;
    if (handled && z != MinZoom)
        FitToSize();
    return handled;
}

bool TTarnCustomNav::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos)
{
    if (!AllowWheelZoom)
        return false;
    // Integer division drops a part of a notch. wheelEvent passes whole multiples of Notch, so
    // nothing is lost on that path.
    int notches = WheelDelta / TWheelGather::Notch;
    if (notches == 0 || WheelLimit(Shift, notches))
        return false;
    for (int i = 0; i < std::abs(notches); ++i) {
        if (notches < 0)
            DoMouseWheelDown(Shift, MousePos);
        else
            DoMouseWheelUp(Shift, MousePos);
    }
    return false;
}

bool TTarnCustomNav::DoMouseWheelDown(TShiftState Shift, TPoint MousePos)
{
    if (HasState(dnsZooming))
        return false;
    // Keeps just the keys and buttons that matter, so other state bits cannot spoil the exact
    // comparisons below. Combinations such as Shift with Ctrl match none of them and do not zoom.
    TShiftState keys = Shift & (ssShift | ssAlt | ssCtrl | ssLeft | ssRight | ssMiddle);
    if (keys == ssShift || keys == ssLeft || (keys == 0 && ScalingOnMouseWheel))
        return AlterScale(ZoomOutChange, false, MousePos);
    if (keys == ssCtrl)
        return AlterScale(0.99, false, MousePos);
    return false;
}

bool TTarnCustomNav::DoMouseWheelUp(TShiftState Shift, TPoint MousePos)
{
    if (HasState(dnsZooming))
        return false;
    TShiftState keys = Shift & (ssShift | ssAlt | ssCtrl | ssLeft | ssRight | ssMiddle);
    if (keys == ssShift || keys == ssLeft || (keys == 0 && ScalingOnMouseWheel))
        return AlterScale(ZoomInChange, false, MousePos);
    // Ctrl zooms finely, 1 percent a notch around the pointer: a scale of 2 is asked to become
    // 2.02.
    if (keys == ssCtrl)
        return AlterScale(1.01, false, MousePos);
    return false;
}

void TTarnCustomNav::wheelEvent(QWheelEvent* event)
{
    // The wheel is never reported as handled, so the owner sees it too.
    event->ignore();
    if (!AllowWheelZoom)
        return;
    // Small deltas, as from a touchpad, add up in fWheel, and nothing happens until they make a
    // notch.
    int notches = fWheel.Add(event->angleDelta().y());
    if (notches == 0)
        return;
    QPoint pos = event->position().toPoint();
    Guarded([&] {
        DoMouseWheel(ShiftFromQt(event->modifiers(), event->buttons()),
                     notches * TWheelGather::Notch, {pos.x(), pos.y()});
    });
}

void TTarnCustomNav::mousePressEvent(QMouseEvent* event)
{
    Guarded([&] {
        TsgDrawingNavigator::mousePressEvent(event);
        QPoint p = event->position().toPoint();
        if (OnMouseDown)
            OnMouseDown(ButtonFromQt(event->button()),
                        ShiftFromQt(event->modifiers(), event->buttons()), p.x(), p.y(), this);
    });
}

void TTarnCustomNav::mouseMoveEvent(QMouseEvent* event)
{
    Guarded([&] {
        TsgDrawingNavigator::mouseMoveEvent(event);
        QPoint p = event->position().toPoint();
        if (OnMouseMove)
            OnMouseMove(ShiftFromQt(event->modifiers(), event->buttons()), p.x(), p.y(), this);
    });
}

// Qt leaves the released button out of buttons(), so the owner learns which one it was from the
// first argument and not from the shift state.
void TTarnCustomNav::mouseReleaseEvent(QMouseEvent* event)
{
    Guarded([&] {
        TsgDrawingNavigator::mouseReleaseEvent(event);
        QPoint p = event->position().toPoint();
        if (OnMouseUp)
            OnMouseUp(ButtonFromQt(event->button()),
                      ShiftFromQt(event->modifiers(), event->buttons()), p.x(), p.y(), this);
    });
}

void TTarnCustomNav::ShowHandlerError(const std::string& message)
{
    ShowErrorMessage(message);
}

} // namespace tarn
