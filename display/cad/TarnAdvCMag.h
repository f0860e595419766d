#pragma once
// The CAD magnifier: the drawing around the viewer's last mouse release, enlarged in the
// window's own panel. The viewer recentres it (PanTo) and tells it whether an entity snap or
// selection is on (ObjectSnap: the centre is marked by a square instead of a cross-hair).
// Its track bar scales its own view: position p shows p * MaxZoom / 100, so 100 is 50 times
// the panel's fitted scale; the mouse wheel zooms too and moves the track bar with it.

#include "display/cad/TarnAdvCMagPan_Base.h"

namespace tarn {

class TfrmAdvCMag : public TfrmAdvCMagPan_Base {
    Q_OBJECT
public:
    explicit TfrmAdvCMag(QWidget* parent = nullptr);
    ~TfrmAdvCMag() override;

    bool ObjectSnap() const { return fObjectSnap; }
    void SetObjectSnap(bool Value);
    // The panel's client rectangle.
    TRect DrawArea() const;
    // Lets PanTo and ObjectSnap act (they do nothing before).
    void Initialize();
    // Brings a drawing point to the centre of the panel.
    void PanTo(double X, double Y);
    bool PanInhibit() const { return fPanInhibit; }
    int RestoredTrackBarPosition() const { return fTrackBarPos; }

    void ResizeFinished() override {}
    void FitView() override;
    void DeferredStart() override;

protected:
    void FormShow() override;
    void PosSaverRestoring(TObject* sender) override;
    void TrackBar1Change() override;

private:
    // The panel's scale changed (the wheel): the track bar follows.
    void PanelScaleChanged();
    void PanelPaint();

    bool fPanInhibit = true;
    bool fObjectSnap = false;
    int fTrackBarPos = 0;
};

class TTarnAdvCMag : public TTarnAdvCMagPan_Base {
public:
    explicit TTarnAdvCMag(QWidget* owner = nullptr);
    ~TTarnAdvCMag() override;

    TfrmAdvCMag* Form() const { return static_cast<TfrmAdvCMag*>(CADWindow()); }

    void ShowWindow() override;
    void HideWindow() override;
    void PanTo(double X, double Y);
    bool ObjectSnap() const { return fObjectSnap; }
    void SetObjectSnap(bool Value);
    // The form's drawing area; (0, 0, 1, 1) without a form.
    TRect DrawArea() const;

private:
    bool fObjectSnap = false;
};

} // namespace tarn
