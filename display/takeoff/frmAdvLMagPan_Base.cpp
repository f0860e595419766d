/*
 * Fills the main area with a paint box, derives the scale from the page and picture rectangles,
 * and turns track bar moves into zoom events. The flag fZoomChange is shared by both directions:
 * SetZoom sets it so that the track bar's own change event is swallowed, and TrackBar1Change sets
 * it so that a handler which sets the zoom again is ignored.
 */
#include "display/takeoff/frmAdvLMagPan_Base.h"

#include "display/AdvTrackBar.h"
#include "display/raster/TarnPaintBox.h"
#include "widgets/AlignLayout.h"
#include "widgets/FormPosSaver.h"

#include <QPainter>
#include <QScopedValueRollback>

namespace tarn {

TfrmAdvLMagPan_Base::TfrmAdvLMagPan_Base(QWidget* parent) : TfrmAdvMagPan_Base(parent)
{
    PaintBox1 = new TTarnPaintBox(MainArea());
    SetAlign(PaintBox1, alClient);
    // The virtual method is looked up when the picture is rendered, so a derived window's override
    // runs although this constructor installs the handler.
    PaintBox1->OnRender = [this] { PaintBox1Paint(); };
    TrackBar1->SetRange(1, 200);
    TrackBar1->SetPosition(1);
    TrackBar1->OnChange = [this](TObject*) { TrackBar1Change(); };
    resize(316, 200);
    PosSaver->DefaultWidth = 316;
    PosSaver->DefaultHeight = 200;
    AlignControls(this);
}

TfrmAdvLMagPan_Base::~TfrmAdvLMagPan_Base() = default;

void TfrmAdvLMagPan_Base::UpdateScale()
{
    // A page of no height keeps the last scale instead of dividing by zero. A picture part 300
    // high on a page 1200 high gives 0.25.
    if (fDrawingRect.Height() != 0)
        fScale = static_cast<double>(fPictureRect.Height()) / fDrawingRect.Height();
}

void TfrmAdvLMagPan_Base::SetDrawingRect(const TRect& Value)
{
    fDrawingRect = Value;
    UpdateScale();
}

void TfrmAdvLMagPan_Base::SetPictureRect(const TRect& Value)
{
    fPictureRect = Value;
    UpdateScale();
}

int TfrmAdvLMagPan_Base::Zoom() const
{
    return TrackBar1->Position();
}

void TfrmAdvLMagPan_Base::SetZoom(int Value)
{
    if (fZoomChange)
        return;
    const QScopedValueRollback<bool> changing(fZoomChange, true);
    TrackBar1->SetPosition(Value);
}

void TfrmAdvLMagPan_Base::TrackBar1Change()
{
    if (fZoomChange)
        return;
    const QScopedValueRollback<bool> changing(fZoomChange, true);
    if (OnZoom && isVisible())
        OnZoom(TrackBar1->Position(), this);
}

void TfrmAdvLMagPan_Base::ClearPaintBox()
{
    QImage& canvas = PaintBox1->Canvas();
    canvas.fill(PaintBox1->Color());
}

TRect TfrmAdvLMagPan_Base::PaintBoxRect() const
{
    return {0, 0, PaintBox1->width(), PaintBox1->height()};
}

} // namespace tarn
