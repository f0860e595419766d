/*
 * Supplies what the CAD magnifier and pan windows share: the drawing panel, the track bar with its
 * saved position, the resize delay, and the component that holds the form. Showing a form queues a
 * message, which event() answers with DeferredStart; that lays out the panel, fits the drawing and
 * then derives the largest zoom. A resize restarts timResize, and ResizeFinished follows once it
 * expires with the left button up. fZoomChange marks track bar moves that must not feed back into
 * the zoom. The component's setters keep their value and pass it on if a form exists.
 */
#include "display/cad/TarnAdvCMagPan_Base.h"

#include "Components/oem/TarnNumbers.h"
#include "display/AdvTrackBar.h"
#include "display/PostedMessage.h"
#include "model/TarnScreenConst.h"
#include "platform/core/ScopeExit.h"
#include "widgets/AlignLayout.h"
#include "widgets/FormPosSaver.h"

#include <QGuiApplication>
#include <QScopedValueRollback>
#include <cmath>

namespace tarn {

// ---- Form -------------------------------------------------------------------------------------

TfrmAdvCMagPan_Base::TfrmAdvCMagPan_Base(QWidget* parent) : TfrmAdvMagPan_Base(parent)
{
    PaintBox1 = new TTarnsgImage(MainArea());
    PaintBox1->Navigator()->Color = clWhite;
    PaintBox1->SetShowScrollBars(false);
    PaintBox1->hide();
    SetAlign(PaintBox1, alClient);
    AlignControls(this);
    TrackBar1->OnChange = [this](TObject*) { TrackBar1Change(); };
    timResize().Stop();
    timResize().SetInterval(200);
    // Running from the start, the timer can expire 200 ms later without any resize having
    // happened.
    timResize().Start();
    // OnChange is already connected, so setting the range and position can raise it; the flag lets
    // handlers ignore that.
    const QScopedValueRollback<bool> zoomChange(fZoomChange, true);
    TrackBar1->SetRange(1, 100);
    SetTrackBarPosition(10);
}

TfrmAdvCMagPan_Base::~TfrmAdvCMagPan_Base()
{
    // The track bar and timer still exist after this body has run, so their handlers, which lead
    // back to this form, are detached here.
    TrackBar1->OnChange = nullptr;
    timResize().OnTimer = nullptr;
    timResize().Stop();
}

// Spreads the track bar linearly from a fifth of the initial scale at 0 to ten times at 100. For
// Value 1, FMinScale is 0.2 and FScaleFactor 0.098, so position 10 stands for zoom 1.18.
void TfrmAdvCMagPan_Base::SetInitialScale(double Value)
{
    FInitialScale = Value;
    FMinScale = Value / 5;
    FScaleFactor = (10 * Value - Value / 5) / 100;
}

double TfrmAdvCMagPan_Base::TrackBarPosition() const
{
    return TrackBar1->Position();
}

void TfrmAdvCMagPan_Base::SetTrackBarPosition(double Value)
{
    // The limits are tested on the double, so a huge value cannot overflow the conversion to int.
    if (Value < 0)
        TrackBar1->SetPosition(1);
    else if (Value > 100)
        TrackBar1->SetPosition(100);
    else
        TrackBar1->SetPosition(static_cast<int>(Round(Value)));
}

double TfrmAdvCMagPan_Base::Zoom() const
{
    return TrackBar1->Position() * FScaleFactor + FMinScale;
}

void TfrmAdvCMagPan_Base::SetZoom(double Value)
{
    if (fZoomChange)
        return;
    // Before the viewer has told its scale (a new pan window receives its zoom first) no
    // position stands for a zoom: the track bar stays.
    if (FScaleFactor == 0 || !std::isfinite(Value))
        return;
    const QScopedValueRollback<bool> zoomChange(fZoomChange, true);
    // The inverse of Zoom(), rounded to a whole position: with an initial scale of 1, zoom 1 gives
    // 0.8 / 0.098 = 8.16, so position 8, which reads back as 0.984.
    SetTrackBarPosition(static_cast<double>(Round((Value - FMinScale) / FScaleFactor)));
}

QPaintDevice* TfrmAdvCMagPan_Base::HDC() const
{
    return PaintBox1->Canvas();
}

void TfrmAdvCMagPan_Base::SetCADGraphic(std::shared_ptr<TGraphic> Value)
{
    PaintBox1->BeginUpdate();
    // Ends the update on the early returns below as well; otherwise the panel would stay in its
    // update state.
    const TScopeExit end([panel = PaintBox1] { panel->EndUpdate(); });
    TTarnCustomNav* nav = PaintBox1->Navigator();
    SetAlign(PaintBox1, alClient);
    // The old drawing is detached before Value is tested, so null leaves the panel without one.
    nav->SetGraphic(nullptr);
    nav->VportOpened = false;
    if (!Value)
        return;
    nav->Clear();
    nav->SetGraphic(std::move(Value));
    TsgCADImage* image = PaintBox1->Image();
    if (!image)
        return;
    // Page numbers count layouts from 0: with three layouts, 0 to 2 select one, while -1 or 3
    // leaves the current layout alone.
    if (DrawingFileType(FFileName) == bsft_CAD2 && FPage >= 0 && FPage < image->LayoutsCount())
        image->SetCurrentLayout(image->Layouts(FPage));
    PaintBox1->OpenDrawing();
    image->IsShowLineWeight = true;
    image->DrawMode = dmNormal;
    image->UseWinEllipse = true;
    image->BackgroundColor = clWhite;
    image->CustomDraw = false;
    const TFRect r = nav->ViewingRect();
    // Y points up in the drawing, so the top has the larger Y and the height is top minus bottom;
    // X runs the usual way.
    fDrawingHeight = static_cast<double>(Round(r.TopLeft.Y - r.BottomRight.Y));
    fDrawingWidth = static_cast<double>(Round(r.BottomRight.X - r.TopLeft.X));
    // Restarts the resize delay, so the new drawing gets a ResizeFinished too.
    FormResize();
}

void TfrmAdvCMagPan_Base::FormShow()
{
    TfrmAdvMagPan_Base::FormShow();
    // Posted rather than called, so that DeferredStart runs from the event loop after the showing
    // has been handled.
    PostMessage(this, kCMagPanStartMessage, 0, 0);
}

bool TfrmAdvCMagPan_Base::event(QEvent* event)
{
    if (event->type() == TPostedMessage::EventType(kCMagPanStartMessage)) {
        Guarded([this] { DeferredStart(); });
        return true;
    }
    return TfrmAdvMagPan_Base::event(event);
}

void TfrmAdvCMagPan_Base::DeferredStart()
{
    const QScopedValueRollback<bool> zoomChange(fZoomChange, true);
    // A hidden panel is not laid out: it is shown in the main area first, so that the drawing
    // is fitted to the panel as it shows, not to the size it was created with.
    PaintBox1->show();
    AlignControls(this);
    if (PaintBox1->Navigator()->Graphic())
        FitView();
    // Taken after FitView, so it follows the scale fitted to the laid-out panel: 0.4 gives a
    // largest zoom of 20.
    FMaxZoom = PaintBox1->Navigator()->InitScale() * 50;
}

void TfrmAdvCMagPan_Base::FormResize()
{
    TfrmAdvMagPan_Base::FormResize();
    // Each resize starts the wait afresh: with 200 ms, resizes at 0, 150 and 300 ms lead to one
    // timeout at 500 ms.
    if (!fResizing) {
        timResize().Stop();
        timResize().Start();
    }
}

void TfrmAdvCMagPan_Base::timResizeTimer()
{
    // The frame is still being dragged while the left button is down.
    if (QGuiApplication::mouseButtons() & Qt::LeftButton) {
        timResize().Stop();
        timResize().Start();
        return;
    }
    // The timer repeats, so it is stopped to make ResizeFinished run once per resize.
    timResize().Stop();
    ResizeFinished();
}

//   [Pan Window]
//   Magnifier Zoom=10
void TfrmAdvCMagPan_Base::PosSaverRestoring(TObject* sender)
{
    TfrmAdvMagPan_Base::PosSaverRestoring(sender);
    // The fallback of 10 matches the constructor's position, so the track bar looks the same when
    // nothing was saved.
    SetTrackBarPosition(PosSaver->restoreInteger("Magnifier Zoom", 10));
}

void TfrmAdvCMagPan_Base::PosSaverSaving(TObject* sender)
{
    TfrmAdvMagPan_Base::PosSaverSaving(sender);
    PosSaver->saveInteger("Magnifier Zoom", TrackBar1->Position());
}

void TfrmAdvCMagPan_Base::done(int result)
{
    // OnClose is raised only when this call really hid the form, so done() on a hidden form does
    // not report a second closing.
    const bool wasVisible = isVisible();
    TfrmAdvMagPan_Base::done(result);
    if (wasVisible && !isVisible() && OnClose)
        OnClose(this);
}

// ---- Component --------------------------------------------------------------------------------

TTarnAdvCMagPan_Base::TTarnAdvCMagPan_Base(QWidget* owner) : TTarnAdvMagPan_Base(owner) {}

TTarnAdvCMagPan_Base::~TTarnAdvCMagPan_Base() = default;

TfrmAdvCMagPan_Base* TTarnAdvCMagPan_Base::CADWindow() const
{
    return static_cast<TfrmAdvCMagPan_Base*>(PanWindow());
}

void TTarnAdvCMagPan_Base::AdoptForm(TfrmAdvCMagPan_Base* form)
{
    // The parameter type is what makes the static_cast in CADWindow valid; a form of another class
    // must not get in here.
    fForm = form;
}

void TTarnAdvCMagPan_Base::ShowWindow()
{
    TfrmAdvCMagPan_Base* form = CADWindow();
    // The base creates no form: a derived component must create and adopt one before calling this.
    if (!form)
        return;
    TTarnAdvMagPan_Base::ShowWindow();
    form->SetInvertVertical(fInvertVertical);
}

void TTarnAdvCMagPan_Base::FreeWindow()
{
    TfrmAdvCMagPan_Base* form = CADWindow();
    if (!form)
        return;
    // Set before close(), so that the closing is already marked as the program's own while it is
    // handled.
    form->SetProgramClose(true);
    form->close();
    FreeForm();
}

const std::shared_ptr<TGraphic>& TTarnAdvCMagPan_Base::CADGraphic() const
{
    // The function returns a reference, so the empty result needs an object that outlives the
    // call.
    static const std::shared_ptr<TGraphic> none;
    return CADWindow() ? CADWindow()->CADGraphic() : none;
}

void TTarnAdvCMagPan_Base::SetCADGraphic(std::shared_ptr<TGraphic> Value)
{
    // Stored even without a form, so that a window created later can be given the drawing.
    FCADGraphic = std::move(Value);
    if (TfrmAdvCMagPan_Base* form = CADWindow())
        form->SetCADGraphic(FCADGraphic);
}

void TTarnAdvCMagPan_Base::SetFileName(const std::string& Value)
{
    FFileName = Value;
    if (TfrmAdvCMagPan_Base* form = CADWindow())
        form->SetFileName(Value);
}

void TTarnAdvCMagPan_Base::SetPage(int Value)
{
    FPage = Value;
    if (TfrmAdvCMagPan_Base* form = CADWindow())
        form->SetPage(Value);
}

void TTarnAdvCMagPan_Base::SetInitialScale(double Value)
{
    FInitialScale = Value;
    if (TfrmAdvCMagPan_Base* form = CADWindow())
        form->SetInitialScale(Value);
}

double TTarnAdvCMagPan_Base::Zoom() const
{
    if (TfrmAdvCMagPan_Base* form = CADWindow())
        fZoom = form->Zoom();
    return fZoom;
}

void TTarnAdvCMagPan_Base::SetZoom(double Value)
{
    fZoom = Value;
    if (TfrmAdvCMagPan_Base* form = CADWindow())
        form->SetZoom(Value);
}

double TTarnAdvCMagPan_Base::MaxZoom() const
{
    // The -1 for no window fails a "greater than 0" test, just as a largest zoom of 0 does.
    return CADWindow() ? CADWindow()->MaxZoom() : -1;
}

QPaintDevice* TTarnAdvCMagPan_Base::HDC() const
{
    return CADWindow() ? CADWindow()->HDC() : nullptr;
}

} // namespace tarn
