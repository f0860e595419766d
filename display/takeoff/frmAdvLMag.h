#pragma once
// TfrmAdvLMag: the magnifier window of the raster and PDF viewer. It shows the page around a
// drawing point (the centre, set by PanTo) enlarged by the track bar's zoom, with a red
// cross-hair on that point; where the view meets the page's edge the view stops and the
// cross-hair moves off the paint box's centre instead. The zoom is kept in the window's
// settings section as "Magnifier" (percent, at least 10 when restored):
//
//   [Mag Window]
//   Magnifier=200

#include "display/takeoff/MagPanGeometry.h"
#include "display/takeoff/frmAdvLMagPan_Base.h"

namespace tarn {

class TfrmAdvLMag : public TfrmAdvLMagPan_Base {
    Q_OBJECT
public:
    explicit TfrmAdvLMag(QWidget* parent = nullptr);
    ~TfrmAdvLMag() override;

    // Centres the view on drawing point (X, Y); nothing while PanInhibit or when it is the
    // centre already.
    void PanTo(double X, double Y);
    void SetDrawingRect(const TRect& Value) override;
    void SetZoom(int Value) override;

    // Stored only.
    bool PanInhibit() const { return fPanInhibit; }
    void SetPanInhibit(bool Value) { fPanInhibit = Value; }
    const TRect& SrcRect() const { return fSrcRect; }
    const TRect& DestRect() const { return fDestRect; }
    double CursorX() const { return fCursorX; }
    double CursorY() const { return fCursorY; }
    int CursorOffsetX() const { return fCursorOffsetX; }
    int CursorOffsetY() const { return fCursorOffsetY; }
    // Where the cross-hair lines cross, in paint-box pixels.
    TPoint CrossHair() const;

protected:
    void TrackBar1Change() override;
    void PaintBox1Paint() override;
    void PosSaverRestoring(TObject* sender) override;
    void PosSaverSaving(TObject* sender) override;

private:
    // Lays the view out again for the centre, the zoom and the drawing rectangle.
    void Relayout();

    TRect fSrcRect;
    TRect fDestRect;
    bool fPanInhibit = false;
    double fCursorX = 0;
    double fCursorY = 0;
    int fCursorOffsetX = 0;
    int fCursorOffsetY = 0;
};

} // namespace tarn
