#pragma once
// The CAD magnifier and pan windows' common pair, on the shared magnifier and pan window
// base: the form holds its own CAD image panel (PaintBox1) showing the viewer's drawing above
// the zoom track bar; the component creates the form when the window is shown and frees it
// when it is hidden. The drawing itself (its layers and rotation) is shared with the viewer;
// the view (scale, position) is the window's own.
//
// Zoom mapping: with s the viewer's InitialScale (screen pixels per drawing unit after its
// last fit), track bar position p (1..100) stands for the scale p * (10s - s/5)/100 + s/5,
// so p = 1 is 0.298 s and p = 100 is 10 s.
//
// Once shown, the form posts the message kCMagPanStartMessage to itself and finishes its
// set-up (fit, largest zoom, panel shown) when the event loop delivers it, after the window
// has its final size. The timer runs 200 ms after creation and 1000 ms after each resize;
// once it runs out with the left mouse button up, ResizeFinished runs.

#include "display/TarnAdvMagPan_Base.h"
#include "display/cad/TarnsgImage.h"
#include "display/frmAdvMagPan_Base.h"

#include <memory>

namespace tarn {

// Posted by a CAD magnifier or pan window to itself once it is shown (WM_USER + 25).
constexpr int kCMagPanStartMessage = 0x419;

class TfrmAdvCMagPan_Base : public TfrmAdvMagPan_Base {
    Q_OBJECT
public:
    explicit TfrmAdvCMagPan_Base(QWidget* parent = nullptr);
    ~TfrmAdvCMagPan_Base() override;

    TTarnsgImage* PaintBox1;

    bool InvertVertical() const { return fInvertVertical; }
    void SetInvertVertical(bool Value) { fInvertVertical = Value; }
    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& Value) { FFileName = Value; }
    int Page() const { return FPage; }
    void SetPage(int Value) { FPage = Value; }
    // Raised when the form closes, before the close is reported to the owner.
    TNotifyEvent OnClose;
    double InitialScale() const { return FInitialScale; }
    virtual void SetInitialScale(double Value);
    // 50 times the panel's fitted scale, set at the deferred start; -1 before.
    double MaxZoom() const { return FMaxZoom; }
    const std::shared_ptr<TGraphic>& CADGraphic() const { return PaintBox1->Graphic(); }
    // Opens the graphic in the panel (none empties it) and chooses its first view.
    virtual void SetCADGraphic(std::shared_ptr<TGraphic> Value);
    double TrackBarPosition() const;
    // Below 0 gives 1, above 100 gives 100, else the rounded value.
    virtual void SetTrackBarPosition(double Value);
    // The scale of the track bar's position (see the zoom mapping above).
    virtual double Zoom() const;
    // Moves the track bar to a scale; before InitialScale is known it stays where it is.
    virtual void SetZoom(double Value);
    QPaintDevice* HDC() const;
    // The drawing's viewing rectangle, in whole drawing units.
    double DrawingWidth() const { return fDrawingWidth; }
    double DrawingHeight() const { return fDrawingHeight; }

    // The window reshapes itself or fits the drawing after resizing has stopped.
    virtual void ResizeFinished() = 0;
    virtual void FitView() = 0;
    // The set-up that follows the show (kCMagPanStartMessage).
    virtual void DeferredStart();
    void done(int result) override;

protected:
    void FormShow() override;
    void FormResize() override;
    void timResizeTimer() override;
    void PosSaverRestoring(TObject* sender) override;
    void PosSaverSaving(TObject* sender) override;
    // The track bar moved (by the user or by the program).
    virtual void TrackBar1Change() {}
    bool event(QEvent* event) override;

    // Guards: the program is changing the zoom; the window is reshaping itself.
    bool fZoomChange = false;
    bool fResizing = false;
    double fDrawingHeight = 0;
    double fDrawingWidth = 0;

private:
    bool fInvertVertical = false;
    std::string FFileName;
    int FPage = 0;
    double FInitialScale = 0;
    double FMaxZoom = -1;
    double FMinScale = 0;
    double FScaleFactor = 0;
};

class TTarnAdvCMagPan_Base : public TTarnAdvMagPan_Base {
public:
    // `owner` becomes the parent of the window.
    explicit TTarnAdvCMagPan_Base(QWidget* owner = nullptr);
    ~TTarnAdvCMagPan_Base() override;

    TfrmAdvCMagPan_Base* CADWindow() const;
    void ShowWindow() override;

    // The form panel's graphic; none without a form.
    const std::shared_ptr<TGraphic>& CADGraphic() const;
    void SetCADGraphic(std::shared_ptr<TGraphic> Value);
    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& Value);
    int Page() const { return FPage; }
    void SetPage(int Value);
    double InitialScale() const { return FInitialScale; }
    void SetInitialScale(double Value);
    double Zoom() const;
    void SetZoom(double Value);
    double MaxZoom() const;
    QPaintDevice* HDC() const;
    bool InvertVertical() const { return fInvertVertical; }
    void SetInvertVertical(bool Value) { fInvertVertical = Value; }

protected:
    // Takes `form` as this component's window.
    void AdoptForm(TfrmAdvCMagPan_Base* form);
    // Closes and frees the form (after HideWindow's ProgramClose).
    void FreeWindow();
    // The zoom last written, whether or not a form exists.
    double StoredZoom() const { return fZoom; }

    std::shared_ptr<TGraphic> FCADGraphic;

private:
    std::string FFileName;
    int FPage = 0;
    double FInitialScale = 0;
    mutable double fZoom = 0;
    bool fInvertVertical = true;
};

} // namespace tarn
