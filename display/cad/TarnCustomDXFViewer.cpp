/*
 * Puts a CAD image panel inside the viewer and translates between the two: viewer calls are
 * forwarded to fDXFImage, and the panel's mouse, paint and scale events come back through the
 * handlers set in BindImage. The panel may be absent, so methods test fDXFImage and fall back to a
 * neutral result. Scales are percentages on the viewer's side and plain factors on the panel's. A
 * mouse action runs from ImageMouseDown through ImageMouseMove to ImageMouseUp, and the cursor
 * chosen from the tools and keys decides whether it pans, zooms or goes to the viewer's own
 * events.
 */
#include "display/cad/TarnCustomDXFViewer.h"

#include "Components/oem/TarnNumbers.h"
#include "platform/core/ScopeExit.h"
#include "widgets/HandlerGuard.h"

#include <QMenu>
#include <QResizeEvent>
#include <cmath>

namespace tarn {
namespace {

constexpr int MaxDrawingSize = 131071;

// Turns a drawing size into a whole number no larger than MaxDrawingSize: 1023.6 gives 1024 and
// 200000 gives 131071.
int CappedSize(double v)
{
    // Written as a negated comparison so that a NaN, which compares false, also ends at the cap
    // and never reaches the cast, where it would be undefined.
    if (!(v < MaxDrawingSize))
        return MaxDrawingSize;
    return static_cast<int>(Round(v));
}

} // namespace

TTarnCustomDXFViewer::TTarnCustomDXFViewer(QWidget* parent) : TTarnCustomViewer(parent)
{
    SetTarnImage(NewImage());
    // The value -1 in fPanX and fPanY means that no drag is under way; ImageMouseMove tests for it
    // before panning.
    fPanX = -1;
    fPanY = -1;
    fMousing = false;
    fMiddleDown = false;
}

TTarnCustomDXFViewer::~TTarnCustomDXFViewer()
{
    // The panel outlives this destructor (children go with the widget): its events must
    // not reach the viewer any more.
    if (fDXFImage)
        UnbindImage(fDXFImage);
}

// Builds a panel with the viewer's settings but without events; SetTarnImage connects those
// through BindImage.
TTarnsgImage* TTarnCustomDXFViewer::NewImage()
{
    auto* image = new TTarnsgImage(this);
    TTarnCustomNav* nav = image->Navigator();
    nav->AutoFocus = true;
    nav->RectZooming = false;
    nav->Color = clWhite;
    image->setGeometry(rect());
    image->MouseRect = false;
    nav->CenterAlignment = false;
    // Panning is the viewer's, not the navigator's own drag.
    nav->MouseDragging = false;
    // The two factors are inverse to each other, so one step in followed by one step out returns
    // to practically the same scale.
    nav->ZoomInChange = 1.2f;
    nav->ZoomOutChange = 0.8333333f;
    return image;
}

// The counterpart of BindImage: each handler set there captures the viewer and has to be cleared
// here, so an event added to one needs its line in the other.
void TTarnCustomDXFViewer::UnbindImage(TTarnsgImage* image)
{
    TTarnCustomNav* nav = image->Navigator();
    nav->OnMouseDown = nullptr;
    nav->OnMouseMove = nullptr;
    nav->OnMouseUp = nullptr;
    nav->OnPictureMove = nullptr;
    nav->OnChangeScale = nullptr;
    nav->OnUpdateCursor = nullptr;
    image->OnPaint = nullptr;
    image->OnMouseEnter = nullptr;
    image->OnMouseExit = nullptr;
    // Removes the context menu connection, which is a Qt signal and not one of the handler fields.
    nav->disconnect(this);
}

void TTarnCustomDXFViewer::BindImage(TTarnsgImage* image)
{
    TTarnCustomNav* nav = image->Navigator();
    // The viewer's event is tested when the panel raises it, so it can be assigned or cleared
    // after the panel was bound.
    image->OnMouseEnter = [this](TObject* sender) {
        if (OnMouseEnter)
            OnMouseEnter(sender);
    };
    image->OnMouseExit = [this](TObject* sender) {
        if (OnMouseExit)
            OnMouseExit(sender);
    };
    nav->OnMouseDown = [this](TMouseButton b, TShiftState s, int x, int y, TObject* sender) {
        ImageMouseDown(b, s, x, y, sender);
    };
    nav->OnMouseMove = [this](TShiftState s, int x, int y, TObject* sender) {
        ImageMouseMove(s, x, y, sender);
    };
    nav->OnMouseUp = [this](TMouseButton b, TShiftState s, int x, int y, TObject* sender) {
        ImageMouseUp(b, s, x, y, sender);
    };
    nav->OnPictureMove = [this](TObject*) { SizeChange(); };
    nav->OnChangeScale = [this](TObject*) { SizeChange(); };
    image->OnPaint = [this](QImage*, const TRect&, TObject* sender) { PaintStep(sender); };
    nav->OnUpdateCursor = [this](bool isTakeoff, TObject*) { PopupStep(isTakeoff); };
    nav->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(nav, &QWidget::customContextMenuRequested, this, [this, nav](const QPoint& pos) {
        // The request arrives in the navigator's coordinates, while a popup menu is placed in
        // global ones.
        RunHandler([&] { ShowPopup(nav->mapToGlobal(pos)); });
    });
}

// Takes ownership of the new panel and deletes the one before. A null value leaves the viewer
// without a panel.
void TTarnCustomDXFViewer::SetTarnImage(TTarnsgImage* Value)
{
    // Setting the current panel again must do nothing, as the steps below would delete it and then
    // go on using it.
    if (fDXFImage == Value)
        return;
    if (fDXFImage) {
        TTarnsgImage* old = fDXFImage;
        // Cleared before the old panel is unbound and deleted, so that code running meanwhile
        // finds no panel and not a dying one.
        fDXFImage = nullptr;
        UnbindImage(old);
        delete old;
    }
    fDXFImage = Value;
    if (fDXFImage) {
        fDXFImage->setParent(this);
        fDXFImage->setGeometry(rect());
        // Qt hides a widget when its parent changes, so it has to be shown again.
        fDXFImage->show();
        BindImage(fDXFImage);
    }
    Invalidate();
}

void TTarnCustomDXFViewer::resizeEvent(QResizeEvent* event)
{
    TTarnCustomViewer::resizeEvent(event);
    // No layout manages the panel, so it is fitted to the viewer by hand at each resize.
    if (fDXFImage)
        fDXFImage->setGeometry(rect());
}

TFRect TTarnCustomDXFViewer::Extents() const
{
    return fDXFImage ? fDXFImage->Extents() : TFRect{};
}

TF2DRect TTarnCustomDXFViewer::PictureRect2D() const
{
    return fDXFImage ? fDXFImage->PictureRect2D() : TF2DRect{};
}

void TTarnCustomDXFViewer::SetPictureRect2D(const TF2DRect& Value)
{
    if (fDXFImage)
        fDXFImage->SetPictureRect2D(Value);
}

void TTarnCustomDXFViewer::SetZoomRectangle(bool Value)
{
    TTarnCustomViewer::SetZoomRectangle(Value);
    if (fDXFImage)
        fDXFImage->Navigator()->RectZooming = Value;
}

int TTarnCustomDXFViewer::Rotation() const
{
    return fDXFImage ? fDXFImage->Rotation() : 0;
}

void TTarnCustomDXFViewer::SetRotation(int Value)
{
    // Only the panel's rotation changes here; doRotate also raises OnRotateImage and fits the
    // drawing again.
    if (fDXFImage && Value != fDXFImage->Rotation())
        fDXFImage->SetRotation(Value);
}

bool TTarnCustomDXFViewer::ShowTakeoffWhilePanning() const
{
    return fDXFImage ? fDXFImage->ShowTakeoffWhilePanning : true;
}

void TTarnCustomDXFViewer::SetShowTakeoffWhilePanning(bool Value)
{
    if (fDXFImage)
        fDXFImage->ShowTakeoffWhilePanning = Value;
}

QPaintDevice* TTarnCustomDXFViewer::DrawCanvas()
{
    return fDXFImage ? fDXFImage->Canvas() : nullptr;
}

std::string TTarnCustomDXFViewer::FileName() const
{
    return fDXFImage ? fDXFImage->FullFileName : std::string();
}

void TTarnCustomDXFViewer::SetFileName(const std::string& Value)
{
    if (fDXFImage)
        fDXFImage->FullFileName = Value;
}

int TTarnCustomDXFViewer::LogicalHeight() const
{
    return fDXFImage ? fDXFImage->ImageHeight() : 0;
}

int TTarnCustomDXFViewer::LogicalWidth() const
{
    return fDXFImage ? fDXFImage->ImageWidth() : 0;
}

int TTarnCustomDXFViewer::OriginX() const
{
    return fDXFImage ? fDXFImage->OriginX() : 0;
}

int TTarnCustomDXFViewer::OriginY() const
{
    return fDXFImage ? fDXFImage->OriginY() : 0;
}

int TTarnCustomDXFViewer::Pages() const
{
    return fDXFImage ? fDXFImage->Pages : 1;
}

void TTarnCustomDXFViewer::SetPages(int Value)
{
    if (fDXFImage)
        fDXFImage->Pages = Value;
}

int TTarnCustomDXFViewer::PageNo() const
{
    return fDXFImage ? fDXFImage->PageNo : 0;
}

void TTarnCustomDXFViewer::SetPageNo(int Value)
{
    if (fDXFImage)
        fDXFImage->PageNo = Value;
}

double TTarnCustomDXFViewer::Scale() const
{
    // A panel scale of 1.5 is reported as 150. Without a panel the result is 1, which stands for
    // one percent and not for full size.
    return fDXFImage ? fDXFImage->Scale() * 100 : 1;
}

void TTarnCustomDXFViewer::SetScale(double Value)
{
    if (fDXFImage)
        fDXFImage->SetScale(Value / 100);
}

int TTarnCustomDXFViewer::SizeX() const
{
    // The scaled drawing can be far larger than the window at high zoom, hence the cap on its
    // size.
    return fDXFImage ? CappedSize(fDXFImage->AbsWidth()) : 0;
}

int TTarnCustomDXFViewer::SizeY() const
{
    return fDXFImage ? CappedSize(fDXFImage->AbsHeight()) : 0;
}

bool TTarnCustomDXFViewer::ViewScrollBars() const
{
    return fDXFImage ? fDXFImage->ShowScrollBars() : true;
}

void TTarnCustomDXFViewer::SetViewScrollBars(bool Value)
{
    if (fDXFImage && fDXFImage->parentWidget())
        fDXFImage->SetShowScrollBars(Value);
}

void TTarnCustomDXFViewer::SetViewPopupMenu(QMenu* Value)
{
    fPopupMenu = Value;
    WatchComponent(Value);
}

void TTarnCustomDXFViewer::ShowPopup(const QPoint& pos)
{
    // Needs both a menu and the flag that PopupStep last recorded from the cursor.
    if (fPopupMenu && fPopupAuto)
        fPopupMenu->popup(pos);
}

void TTarnCustomDXFViewer::PopupStep(bool IsTakeoffCursor)
{
    // The right button opens the menu only while the takeoff cursor is shown.
    if (fPopupMenu)
        fPopupAuto = IsTakeoffCursor;
}

TCursor TTarnCustomDXFViewer::TakeoffCursor() const
{
    return fDXFImage ? fDXFImage->TakeoffCursor() : crDefault;
}

void TTarnCustomDXFViewer::SetTakeoffCursor(TCursor Value)
{
    if (fDXFImage)
        fDXFImage->SetTakeoffCursor(Value);
}

void TTarnCustomDXFViewer::InvalidateControl()
{
    if (fDXFImage)
        fDXFImage->Invalidate();
}

TRect TTarnCustomDXFViewer::PictureRect() const
{
    return fDXFImage ? fDXFImage->PictureRect() : TRect{};
}

void TTarnCustomDXFViewer::SetPictureRect(const TRect& Value)
{
    if (fDXFImage)
        fDXFImage->SetPictureRect2D(
            {static_cast<double>(Value.Left), static_cast<double>(Value.Top),
             static_cast<double>(Value.Right), static_cast<double>(Value.Bottom)});
}

TPoint TTarnCustomDXFViewer::PictureRectCenter() const
{
    return fDXFImage ? fDXFImage->PictureRectCenter() : TPoint{};
}

void TTarnCustomDXFViewer::SetPanContDisplay(bool Value)
{
    TTarnCustomViewer::SetPanContDisplay(Value);
    if (fDXFImage)
        fDXFImage->Navigator()->ContinuousPanning = Value;
}

int TTarnCustomDXFViewer::ImageHeight() const
{
    return fDXFImage ? fDXFImage->ImageHeight() : 0;
}

int TTarnCustomDXFViewer::ImageWidth() const
{
    return fDXFImage ? fDXFImage->ImageWidth() : 0;
}

void TTarnCustomDXFViewer::SetMinZoom(double Value)
{
    TTarnCustomViewer::SetMinZoom(Value);
    if (fDXFImage)
        fDXFImage->Navigator()->MinZoom = Value;
}

void TTarnCustomDXFViewer::KeyPressed(TShiftState Shift)
{
    // The cursor is brought in line with the keys first, so the base handles the key with the
    // matching cursor in place.
    if (fDXFImage)
        fDXFImage->UpdateCursor(Shift);
    TTarnCustomViewer::KeyPressed(Shift);
}

void TTarnCustomDXFViewer::ResetDrawing()
{
    RestoreToFullSize();
}

// Fits the drawing to the window and makes that view the smallest zoom. Each call replaces the
// MinZoom in force, including one set by a caller.
void TTarnCustomDXFViewer::RestoreToFullSize()
{
    if (fDXFImage) {
        const auto area = [this] {
            const QWidget* nav = fDXFImage->Navigator();
            return nav ? nav->size() : QSize();
        };
        // The size is compared across the fit. If it goes from 800 by 600 to 783 by 600 because a
        // scroll bar appeared, one more fit follows; there is no loop, so the bars cannot keep
        // switching.
        const QSize before = area();
        fDXFImage->OpenDrawing();
        // The fitted view may show or hide the scroll bars, which changes the area it was
        // fitted to: it is fitted to the area they leave.
        if (area() != before)
            fDXFImage->OpenDrawing();
        // The wheel cannot zoom out beyond this view.
        SetMinZoom(fDXFImage->Scale() * 100);
    }
    SizeChange();
    TTarnCustomViewer::RestoreToFullSize();
}

void TTarnCustomDXFViewer::StatusChange()
{
    // Status reports are held back while fLoading is set.
    if (!fLoading)
        TTarnCustomViewer::StatusChange();
}

// Sets the zoom in percent, or fits the drawing when newZoom is -1, and then moves the picture so
// that its centre lies at OrgX, OrgY in pixels.
void TTarnCustomDXFViewer::ZoomAt(double OrgX, double OrgY, double newZoom)
{
    if (fDXFImage) {
        // Scaling and moving are two steps; the update bracket encloses both, and each BeginUpdate
        // needs its EndUpdate.
        fDXFImage->BeginUpdate();
        if (newZoom == -1)
            RestoreToFullSize();
        else
            fDXFImage->AlterScale(newZoom / 100, true,
                                  {fDXFImage->width() / 2, fDXFImage->height() / 2});
        // Read after the scaling, which changes the picture rectangle. The move is a difference: a
        // centre at (400, 300) and a target of (450, 280) give a shift of (50, -20).
        TPoint c = fDXFImage->PictureRectCenter();
        fDXFImage->MovePictureRect(static_cast<int>(Round(OrgX)) - c.X,
                                   static_cast<int>(Round(OrgY)) - c.Y);
        SizeChange();
        fDXFImage->EndUpdate();
    }
    TTarnCustomViewer::ZoomAt(OrgX, OrgY, newZoom);
}

void TTarnCustomDXFViewer::ZoomAtScreen(int, int, double)
{
    // This way of zooming is not offered for CAD drawings: the call throws whether or not a panel
    // exists. The same holds for ZoomCenter.
    throw eInvalidMethod("Call to invalid method at TTarnCustomDXFViewer.ZoomAtScreen");
}

void TTarnCustomDXFViewer::ZoomCenter(double, double, double)
{
    throw eInvalidMethod("Call to invalid method at TTarnCustomDXFViewer.ZoomCenter");
}

TPoint TTarnCustomDXFViewer::GetPoint(const TFPoint& P)
{
    return fDXFImage ? fDXFImage->IntGetPoint(P) : TPoint{};
}

void TTarnCustomDXFViewer::Initialize()
{
    TTarnCustomViewer::Initialize();
    if (fDXFImage) {
        fDXFImage->Loaded();
        fDXFImage->setParent(this);
        fDXFImage->setGeometry(rect());
        fDXFImage->show();
    }
}

TPoint TTarnCustomDXFViewer::PointDrawingToScreen(const TTarnRealPoint& inPoint)
{
    // Without a panel the drawing coordinates are rounded and used as pixels. PointScreenToDrawing
    // returns (0, 0) in that case, so the two are inverse only with a panel.
    if (!fDXFImage)
        return {static_cast<int>(Round(inPoint.X)), static_cast<int>(Round(inPoint.Y))};
    return GetPoint({inPoint.X, inPoint.Y, 0});
}

TTarnRealPoint TTarnCustomDXFViewer::PointScreenToDrawing(const TPoint& InPoint)
{
    return fDXFImage ? fDXFImage->PointScreenToDrawing(InPoint) : TTarnRealPoint{};
}

void TTarnCustomDXFViewer::ReloadDrawing()
{
    SetFileName(fFileName);
}

void TTarnCustomDXFViewer::doRotate(int newRotation, TColor /*Color*/)
{
    if (fDXFImage)
        fDXFImage->DoRotation(newRotation);
    // The handler receives the angle the panel now reports, not the one asked for, and runs before
    // the drawing is fitted again.
    if (OnRotateImage)
        OnRotateImage(Rotation(), this);
    RestoreToFullSize();
}

// Gives the navigator one tool for each combination of Shift and Control, from which the cursor
// and so the mouse action follow.
void TTarnCustomDXFViewer::setAllTools(TTool newTool, TTool newToolShift, TTool newToolControl,
                                       TTool newToolControlShift)
{
    if (!fDXFImage)
        return;
    TTarnCustomNav* nav = fDXFImage->Navigator();
    nav->Tool = newTool;
    nav->ToolShift = newToolShift;
    nav->ToolControl = newToolControl;
    nav->ToolControlShift = newToolControlShift;
    // Rectangle zooming is handed to the navigator only if it is the plain tool and no key has a
    // tool of its own. A Shift tool beside toolZoomRect already makes this false.
    fDXFImage->MouseRect = newTool == toolZoomRect && newToolShift == 0 && newToolControl == 0 &&
                           newToolControlShift == 0;
    fDXFImage->UpdateCursor(CurrentShiftState());
    // While this is set, ImageMouseDown returns at once and leaves the press to the navigator.
    nav->RectZooming = fDXFImage->MouseRect;
}

// The current position comes first and the earlier one second, as both callers pass them. Equal
// points cause neither a move nor a size report.
void TTarnCustomDXFViewer::DoMousePan(int X0, int Y0, int X1, int Y1)
{
    if (!fDXFImage || (X0 == X1 && Y0 == Y1))
        return;
    fDXFImage->DoMousePan(X0, Y0, X1, Y1);
    SizeChange();
}

void TTarnCustomDXFViewer::TarnCPanPan(const TFPoint& PanOrigin, TObject* /*Sender*/)
{
    // An origin with X and Y both exactly 0 moves nothing.
    if (!fDXFImage || (PanOrigin.X == 0 && PanOrigin.Y == 0))
        return;
    TPoint p = PointDrawingToScreen({PanOrigin.X, PanOrigin.Y});
    // Shifts the picture until the requested point lies in the middle of the panel. In a panel of
    // 800 by 600 a point at pixel (500, 200) needs a shift of (-100, 100).
    fDXFImage->MovePictureRect(fDXFImage->width() / 2 - p.X, fDXFImage->height() / 2 - p.Y);
    SizeChange();
}

void TTarnCustomDXFViewer::TarnCPanZoom(double AFactor)
{
    if (fDXFImage)
        fDXFImage->AlterScale(AFactor, true, {fDXFImage->width() / 2, fDXFImage->height() / 2});
}

void TTarnCustomDXFViewer::PaintStep(TObject* Sender)
{
    // While painting is inhibited, the panel still paints the drawing but OnDraw is left out.
    if (OnDraw && !PaintInhibit())
        OnDraw(Sender);
}

void TTarnCustomDXFViewer::ImageMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y,
                                          TObject* Sender)
{
    // Presses are ignored while a release is still being handled, and during rectangle zooming,
    // which belongs to the navigator.
    if (fMousing || !fDXFImage || fDXFImage->Navigator()->RectZooming)
        return;
    if (Button == mbMiddle) {
        // The middle button drags with the hand whatever the keys.
        fDXFImage->UpdateCursor(ssCtrl);
        // Keeps the hand for the whole drag: moves and the release do not choose the cursor from
        // the keys while this is set.
        fMiddleDown = true;
    } else {
        fDXFImage->UpdateCursor(CurrentShiftState());
    }
    TCursor cursor = fDXFImage->CursorId();
    if (cursor == crTarnHand) {
        // The start of the drag, from which the next move or the release measures its shift.
        fPanX = X;
        fPanY = Y;
        fDXFImage->Panning = true;
    } else if (cursor != crTarnZoomIn && OnMouseDown) {
        OnMouseDown(Button, Shift, X, Y, Sender);
    }
}

void TTarnCustomDXFViewer::ImageMouseMove(TShiftState Shift, int X, int Y, TObject* Sender)
{
    if (fMousing || !fDXFImage)
        return;
    if (!fMiddleDown)
        fDXFImage->UpdateCursor(CurrentShiftState());
    TCursor cursor = fDXFImage->CursorId();
    // Continuous panning applies each step as it comes and moves the start point along. From (100,
    // 100) over (110, 105) to (130, 120) the steps are (10, 5) and (20, 15); without it the start
    // point stays and the release pans by (30, 20) at once.
    if (cursor == crTarnHand && PanContDisplay() && fPanX != -1 && fPanY != -1) {
        DoMousePan(X, Y, fPanX, fPanY);
        fPanX = X;
        fPanY = Y;
    }
    if (cursor != crTarnZoomIn && cursor != crTarnHand && OnMouseMove)
        OnMouseMove(Shift, X, Y, Sender);
}

void TTarnCustomDXFViewer::ImageMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y,
                                        TObject* Sender)
{
    if (fMousing || !fDXFImage)
        return;
    if (!fMiddleDown)
        fDXFImage->UpdateCursor(CurrentShiftState());
    // A handler called below may let further mouse events in; they are dropped until this release
    // is finished. The scope exit clears the flag even when a handler throws.
    fMousing = true;
    const TScopeExit done([this] { fMousing = false; });
    TCursor cursor = fDXFImage->CursorId();
    if (cursor == crTarnZoomIn) {
        if (Button == mbLeft || Button == mbRight) {
            // Here the value multiplies the current scale and the pointer is the fixed point. Left
            // zooms in and right zooms out by the inverse factor, while the middle button changes
            // nothing.
            fDXFImage->AlterScale(Button == mbLeft ? 1.2 : 0.8333333333333334, false, {X, Y});
            SizeChange();
        }
    } else if (cursor == crTarnHand) {
        fDXFImage->Panning = false;
        // No shift is left to apply, as after a click or a continuous pan. DoMousePan would return
        // at once, so the panel is painted directly with Panning already off.
        if (X == fPanX && Y == fPanY)
            fDXFImage->OnImagePaint(fDXFImage->Navigator());
        else
            DoMousePan(X, Y, fPanX, fPanY);
        // Marks the drag as over, so later moves with the hand cursor do not pan.
        fPanX = -1;
        fPanY = -1;
        if (Button == mbMiddle) {
            // Drops the hand forced at the press and shows the cursor that belongs to the keys
            // held now.
            fDXFImage->UpdateCursor(CurrentShiftState());
            fMiddleDown = false;
        }
    } else if (OnMouseUp) {
        OnMouseUp(Button, Shift, X, Y, Sender);
    }
    // Runs after the zoom or pan, so the pixel is converted with the new view.
    MouseUpAt(PointScreenToDrawing({X, Y}));
}

} // namespace tarn
