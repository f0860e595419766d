/*
 * Keeps an enlarged view and its track bar in step both ways: TrackBar1Change turns a position
 * into a scale and PanelScaleChanged turns a scale into a position, each setting fZoomChange so
 * that it does not trigger the other. Scaling waits for the deferred start, which supplies the
 * largest zoom. The component creates the form in ShowWindow, frees it in HideWindow and keeps the
 * snap state itself, so that a new form starts with it.
 */
#include "display/cad/TarnAdvCMag.h"

#include "Components/oem/TarnNumbers.h"

#include "display/AdvTrackBar.h"

#include <QPainter>
#include <QScopedValueRollback>

namespace tarn {

// ---- Form -------------------------------------------------------------------------------------

TfrmAdvCMag::TfrmAdvCMag(QWidget* parent) : TfrmAdvCMagPan_Base(parent)
{
    setMinimumSize(130, 120);
    resize(265, 164);
    {
        const QScopedValueRollback<bool> zoomChange(fZoomChange, true);
        TrackBar1->SetRange(1, 100);
        TrackBar1->SetPosition(1);
    }
    PaintBox1->SetShowScrollBars(false);
    PaintBox1->Navigator()->RectZooming = false;
    PaintBox1->SetAllowWheelZoom(true);
    PaintBox1->OnPaint = [this](QImage*, const TRect&, TObject*) { PanelPaint(); };
}

TfrmAdvCMag::~TfrmAdvCMag()
{
    // Both callbacks capture this, and the panel outlives this destructor's body, so they are
    // cleared before the form's own part is gone.
    PaintBox1->OnPaint = nullptr;
    PaintBox1->Navigator()->OnChangeScale = nullptr;
}

void TfrmAdvCMag::FormShow()
{
    TfrmAdvCMagPan_Base::FormShow();
    // Connected only once the form is shown, so earlier scale changes do not move the track bar.
    PaintBox1->Navigator()->OnChangeScale = [this](TObject*) { PanelScaleChanged(); };
}

void TfrmAdvCMag::Initialize()
{
    fPanInhibit = false;
}

void TfrmAdvCMag::FitView()
{
    PaintBox1->OpenVPort();
    TrackBar1Change();
}

void TfrmAdvCMag::DeferredStart()
{
    // The base calls FitView with fZoomChange set, so the TrackBar1Change inside it returns at
    // once. The call below applies the position after the largest zoom is known.
    TfrmAdvCMagPan_Base::DeferredStart();
    TrackBar1Change();
}

void TfrmAdvCMag::TrackBar1Change()
{
    // Before the deferred start there is no largest zoom to scale by.
    if (fZoomChange || !(MaxZoom() > 0))
        return;
    const QScopedValueRollback<bool> zoomChange(fZoomChange, true);
    // With a largest zoom of 20, position 10 gives scale 2. The panel's centre is passed as the
    // point to scale about.
    PaintBox1->AlterScale(
        TrackBar1->Position() * MaxZoom() / 100, true,
        {PaintBox1->Navigator()->width() / 2, PaintBox1->Navigator()->height() / 2});
}

void TfrmAdvCMag::PanelScaleChanged()
{
    // A largest zoom of 0 (a panel without a drawing) would divide by zero.
    if (fZoomChange || !(MaxZoom() > 0))
        return;
    const QScopedValueRollback<bool> zoomChange(fZoomChange, true);
    const double p = PaintBox1->Scale() * 100 / MaxZoom();
    // With a largest zoom of 20, scale 3 gives position 15. The limits are applied to the double,
    // before it becomes an int.
    TrackBar1->SetPosition(p >= 100 ? 100 : p <= 0 ? 0 : static_cast<int>(Round(p)));
}

void TfrmAdvCMag::PanTo(double X, double Y)
{
    if (fPanInhibit)
        return;
    TPoint p = PaintBox1->TarnGetPoint({X, Y, 0});
    TTarnCustomNav* nav = PaintBox1->Navigator();
    nav->BeginUpdate();
    // Moves the picture by the distance from the point's pixel to the centre: in a panel of 200 by
    // 100, a point at (150, 20) needs a shift of (-50, 30).
    PaintBox1->MovePictureRect(nav->width() / 2 - p.X, nav->height() / 2 - p.Y);
    nav->EndUpdate();
}

void TfrmAdvCMag::PanelPaint()
{
    QImage* canvas = PaintBox1->Canvas();
    if (!canvas || canvas->isNull())
        return;
    QPainter p(canvas);
    p.setPen(QPen(QColor(255, 0, 0), 1, Qt::SolidLine));
    const int a = PaintBox1->Navigator()->width() / 2;
    const int b = PaintBox1->Navigator()->height() / 2;
    if (fObjectSnap) {
        const QPoint square[] = {
            {a - 8, b - 8}, {a + 8, b - 8}, {a + 8, b + 8}, {a - 8, b + 8}, {a - 8, b - 8}};
        p.drawPolyline(square, 5);
    } else {
        p.drawLine(a, 0, a, height());
        p.drawLine(0, b, width(), b);
    }
}

void TfrmAdvCMag::SetObjectSnap(bool Value)
{
    if (fObjectSnap == Value)
        return;
    fObjectSnap = Value;
    // Before Initialize the value is only stored; the next paint picks it up.
    if (!fPanInhibit)
        PaintBox1->Invalidate();
}

TRect TfrmAdvCMag::DrawArea() const
{
    return {0, 0, PaintBox1->width(), PaintBox1->height()};
}

void TfrmAdvCMag::PosSaverRestoring(TObject* sender)
{
    // The restored position is kept; the view takes it at the deferred start.
    {
        const QScopedValueRollback<bool> zoomChange(fZoomChange, true);
        TfrmAdvCMagPan_Base::PosSaverRestoring(sender);
    }
    // Kept separately because later wheel zooming moves the track bar.
    fTrackBarPos = TrackBar1->Position();
}

// ---- Component --------------------------------------------------------------------------------

TTarnAdvCMag::TTarnAdvCMag(QWidget* owner) : TTarnAdvCMagPan_Base(owner) {}

TTarnAdvCMag::~TTarnAdvCMag()
{
    ReleaseWindow();
}

void TTarnAdvCMag::ShowWindow()
{
    if (!Form()) {
        auto* form = new TfrmAdvCMag(Owner());
        // Adopted first, since the base ShowWindow returns at once when it finds no form. The snap
        // state and drawing are handed over before Initialize lets PanTo act.
        AdoptForm(form);
        form->SetObjectSnap(fObjectSnap);
        form->SetCADGraphic(FCADGraphic);
        form->Initialize();
        TTarnAdvCMagPan_Base::ShowWindow();
    }
    Form()->show();
}

void TTarnAdvCMag::HideWindow()
{
    TTarnAdvCMagPan_Base::HideWindow();
    // Freeing the form makes the next ShowWindow build a new one from the values the component
    // holds.
    FreeWindow();
}

void TTarnAdvCMag::PanTo(double X, double Y)
{
    if (TfrmAdvCMag* form = Form())
        form->PanTo(X, Y);
}

void TTarnAdvCMag::SetObjectSnap(bool Value)
{
    fObjectSnap = Value;
    if (TfrmAdvCMag* form = Form())
        form->SetObjectSnap(Value);
}

TRect TTarnAdvCMag::DrawArea() const
{
    return Form() ? Form()->DrawArea() : TRect{0, 0, 1, 1};
}

} // namespace tarn
