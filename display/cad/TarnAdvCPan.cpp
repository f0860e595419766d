/*
 * Shows the whole drawing in the form's own panel with a frame over the part the viewer shows, and
 * turns mouse and track bar input into requests to the viewer. The frame is held twice: fPanRect
 * in drawing coordinates, and four pixel edges that ApplyPanRect works out from it. Because the
 * frame is inverted onto the canvas, it has to be erased at its old pixels before those edges
 * change. Requests leave through OnPan and OnZoom, and the viewer's answer comes back through
 * SetPanRect. The component keeps the settings while no form exists and copies them to each new
 * form.
 */
#include "display/cad/TarnAdvCPan.h"

#include "Components/oem/TarnNumbers.h"
#include "display/AdvTrackBar.h"

#include <QLabel>
#include <QScopedValueRollback>

#include <QMouseEvent>
#include <QPainter>

namespace tarn {

// ---- Form -------------------------------------------------------------------------------------

TfrmAdvCPan::TfrmAdvCPan(QWidget* parent) : TfrmAdvCMagPan_Base(parent)
{
    setMinimumSize(130, 120);
    // Ends the wait begun at creation; FormShow calls FormResize, so the wait starts again once
    // the window is shown.
    timResize().Stop();
    TTarnCustomNav* nav = PaintBox1->Navigator();
    PaintBox1->SetShowScrollBars(false);
    nav->RectZooming = false;
    PaintBox1->SetAllowWheelZoom(false);
    nav->OnMouseDown = [this](TMouseButton b, TShiftState, int x, int y, TObject*) {
        PanelMouseDown(b, x, y);
    };
    nav->OnMouseMove = [this](TShiftState, int x, int y, TObject*) { PanelMouseMove(x, y); };
    nav->OnMouseUp = [this](TMouseButton b, TShiftState, int x, int y, TObject*) {
        PanelMouseUp(b, x, y);
    };
    PaintBox1->OnPaint = [this](QImage*, const TRect&, TObject*) { PanelPaint(); };
    Label1->installEventFilter(this);
}

TfrmAdvCPan::~TfrmAdvCPan()
{
    // The panel belongs to the base part of the form and is still there after this body has run,
    // so its handlers are cleared before they could call into a half-destroyed form.
    TTarnCustomNav* nav = PaintBox1->Navigator();
    nav->OnMouseDown = nullptr;
    nav->OnMouseMove = nullptr;
    nav->OnMouseUp = nullptr;
    PaintBox1->OnPaint = nullptr;
}

void TfrmAdvCPan::FormShow()
{
    TfrmAdvCMagPan_Base::FormShow();
    fZoomChange = false;
    FormResize();
}

void TfrmAdvCPan::ResizeFinished()
{
    // A zero width or height means the drawing's size is not known yet, and the division below
    // needs a height. fResizing stops the resize made here from starting another one.
    if (fDrawingWidth * fDrawingHeight == 0 || fResizing)
        return;
    const QScopedValueRollback<bool> resizing(fResizing, true);
    // The panel takes the drawing's proportions at its current height.
    const int chrome = width() - PaintBox1->width();
    // Only the width adapts: with a panel 200 high and a drawing of 300 by 100 the panel becomes
    // 600 wide, and the borders beside it are added on top.
    resize(static_cast<int>(Round(PaintBox1->height() * fDrawingWidth / fDrawingHeight)) + chrome,
           height());
    FitView();
    if (OnResize)
        OnResize(this);
}

void TfrmAdvCPan::FitView()
{
    if (PaintBox1->Navigator()->UsingFit)
        PaintBox1->FitToSize();
    else
        PaintBox1->OpenVPort();
    // The view moved under the frame: it is placed anew even though PanRect is unchanged.
    ErasePanRect();
    ApplyPanRect();
}

void TfrmAdvCPan::DeferredStart()
{
    TfrmAdvCMagPan_Base::DeferredStart();
    DrawPanRect();
}

void TfrmAdvCPan::DrawPanRect()
{
    QImage* canvas = PaintBox1->Canvas();
    if (!canvas || canvas->isNull())
        return;
    QPainter p(canvas);
    // This mode inverts what lies under the pen, so a second pass over the same pixels restores
    // them. fFrameDrawn flips with each pass and must match what is on the canvas.
    p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    QPen pen(QColor(0, 0, 255), 3, Qt::SolidLine);
    p.setPen(pen);
    const QPoint outline[] = {{fPanRectLeft, fPanRectTop},
                              {fPanRectRight, fPanRectTop},
                              {fPanRectRight, fPanRectBottom},
                              {fPanRectLeft, fPanRectBottom},
                              {fPanRectLeft, fPanRectTop}};
    p.drawPolyline(outline, 5);
    fFrameDrawn = !fFrameDrawn;
}

void TfrmAdvCPan::ErasePanRect()
{
    if (fFrameDrawn)
        DrawPanRect();
}

void TfrmAdvCPan::ApplyPanRect()
{
    // Callers erase the old frame first, because the pixel edges it was drawn at are overwritten
    // here. The busy flag keeps a nested call from placing the frame a second time.
    if (Busy())
        return;
    SetBusy(true);
    TPoint a = PaintBox1->TarnGetPoint({fPanRect.TopLeft.X, fPanRect.TopLeft.Y, 0});
    TPoint b = PaintBox1->TarnGetPoint({fPanRect.BottomRight.X, fPanRect.BottomRight.Y, 0});
    fPanRectLeft = a.X;
    fPanRectTop = a.Y;
    fPanRectRight = b.X;
    fPanRectBottom = b.Y;
    DrawPanRect();
    SetBusy(false);
}

void TfrmAdvCPan::SetPanRect(const TFRect& Value)
{
    // Z takes no part in the comparison, so rectangles that differ in Z alone count as equal.
    if (Value.TopLeft.X == fPanRect.TopLeft.X && Value.TopLeft.Y == fPanRect.TopLeft.Y &&
        Value.BottomRight.X == fPanRect.BottomRight.X &&
        Value.BottomRight.Y == fPanRect.BottomRight.Y)
        return;
    ErasePanRect();
    fPanRect = Value;
    ApplyPanRect();
}

void TfrmAdvCPan::PanAt(int X, int Y, bool Continuous)
{
    // fPanning drops calls that arrive while a pan is still being handled, for instance from the
    // viewer's reaction to OnPan.
    if (fPanning || !OnPan || !isVisible())
        return;
    const int w = fPanRectRight - fPanRectLeft;
    const int h = fPanRectBottom - fPanRectTop;
    // The frame is already centred on this point, so nothing is drawn or sent.
    if (X - w / 2 == fPanRectLeft && Y - h / 2 == fPanRectTop)
        return;
    const QScopedValueRollback<bool> panning(fPanning, true);
    if (Continuous) {
        TTarnRealPoint p = PaintBox1->PointScreenToDrawing({X, Y});
        OnPan({p.X, p.Y, 0}, this);
    } else {
        ErasePanRect();
        fPanRectLeft = X - w / 2;
        fPanRectRight = fPanRectLeft + w;
        fPanRectTop = Y - h / 2;
        // Adding h - h / 2 keeps an odd height whole: with h = 101 and Y = 200 the top is 150 and
        // the bottom 251.
        fPanRectBottom = Y + h - h / 2;
        DrawPanRect();
    }
}

void TfrmAdvCPan::PanelMouseDown(TMouseButton Button, int X, int Y)
{
    if (Button != mbLeft)
        return;
    // The value -1 marks the left button as held, which PanelMouseMove tests. The frame's place at
    // the press is kept for PanelMouseUp.
    fMouseButtons = -1;
    fMDPanRectLeft = fPanRectLeft;
    fMDPanRectTop = fPanRectTop;
    fMDPanRectRight = fPanRectRight;
    fMDPanRectBottom = fPanRectBottom;
    PanAt(X, Y, FContinuousPanning);
}

void TfrmAdvCPan::PanelMouseMove(int X, int Y)
{
    if (fMouseButtons == -1)
        PanAt(X, Y, FContinuousPanning);
}

void TfrmAdvCPan::PanelMouseUp(TMouseButton, int X, int Y)
{
    // The frame returns to where the press found it. Left at the pointer, it would already be
    // centred there, and PanAt below would return without raising OnPan.
    if (!FContinuousPanning) {
        ErasePanRect();
        fPanRectLeft = fMDPanRectLeft;
        fPanRectTop = fMDPanRectTop;
        fPanRectRight = fMDPanRectRight;
        fPanRectBottom = fMDPanRectBottom;
        DrawPanRect();
    }
    PanAt(X, Y, true);
    fMouseButtons = 0;
}

void TfrmAdvCPan::PanelPaint()
{
    // The drawing was painted afresh: the frame is not on it any more.
    fFrameDrawn = false;
    // During the wait after a resize no frame is drawn; the FitView call in ResizeFinished places
    // it anew.
    if (!timResize().Enabled())
        DrawPanRect();
}

void TfrmAdvCPan::TrackBar1Change()
{
    if (fZoomChange)
        return;
    // The viewer may answer OnZoom by setting this window's zoom, which moves the track bar again;
    // the guard keeps that from becoming a second request.
    const QScopedValueRollback<bool> zoomChange(fZoomChange, true);
    if (OnZoom && isVisible())
        OnZoom(this);
}

void TfrmAdvCPan::Label1Click()
{
    // Only the height is changed here. The width follows when the resize wait ends and
    // ResizeFinished restores the drawing's proportions.
    resize(width(), height() + 50);
}

bool TfrmAdvCPan::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label1 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        Label1Click();
    return TfrmAdvCMagPan_Base::eventFilter(watched, event);
}

// ---- Component --------------------------------------------------------------------------------

TTarnAdvCPan::TTarnAdvCPan(QWidget* owner) : TTarnAdvCMagPan_Base(owner) {}

TTarnAdvCPan::~TTarnAdvCPan()
{
    ReleaseWindow();
}

void TTarnAdvCPan::ShowWindow()
{
    using TarnAdvCPan::eTarnMissingEvent;
    if (!OnPan)
        throw eTarnMissingEvent("OnPan not assigned");
    if (!OnResize)
        throw eTarnMissingEvent("OnResize not assigned");
    if (!OnZoom)
        throw eTarnMissingEvent("OnZoom not assigned");
    if (Form())
        return;
    auto* form = new TfrmAdvCPan(Owner());
    AdoptForm(form);
    TTarnAdvCMagPan_Base::ShowWindow();
    form->SetContinuousPanning(FContinuousPanning);
    form->SetFileName(FileName());
    form->SetPage(Page());
    // The form's handlers look up the component's events at each call, so an event replaced or
    // cleared while the window is open takes effect at once.
    form->OnPan = [this](const TFPoint& p, TObject* sender) {
        if (OnPan)
            OnPan(p, sender);
    };
    form->OnResize = [this](TObject* sender) {
        if (OnResize)
            OnResize(sender);
    };
    form->OnZoom = [this, form](TObject*) {
        if (OnZoom)
            OnZoom(form->Zoom(), this);
    };
    form->SetZoom(StoredZoom());
    form->SetCADGraphic(FCADGraphic);
    form->show();
    // A rectangle without width or height means that no visible part has been set yet, so no frame
    // position is passed on.
    if (fPanRect.BottomRight.X - fPanRect.TopLeft.X != 0 &&
        fPanRect.BottomRight.Y - fPanRect.TopLeft.Y != 0)
        form->SetPanRect(fPanRect);
}

void TTarnAdvCPan::HideWindow()
{
    // The form is freed as well as hidden, so the next ShowWindow finds none and builds a new one
    // from the stored settings.
    TTarnAdvCMagPan_Base::HideWindow();
    FreeWindow();
}

TFRect TTarnAdvCPan::PanRect() const
{
    return Form() ? Form()->PanRect() : fPanRect;
}

void TTarnAdvCPan::SetPanRect(const TFRect& Value)
{
    // The component keeps its own copy, so a rectangle set while no window exists reaches the next
    // form in ShowWindow.
    fPanRect =
        MakeFRect(Value.TopLeft.X, Value.TopLeft.Y, Value.BottomRight.X, Value.BottomRight.Y);
    if (TfrmAdvCPan* form = Form())
        form->SetPanRect(fPanRect);
}

void TTarnAdvCPan::SetContinuousPanning(bool Value)
{
    FContinuousPanning = Value;
    if (TfrmAdvCPan* form = Form())
        form->SetContinuousPanning(Value);
}

} // namespace tarn
