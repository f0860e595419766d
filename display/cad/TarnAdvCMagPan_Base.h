#pragma once
// The CAD magnifier and pan windows' common pair: a floating tool window (a dialog form of
// the system, shown without OK and Cancel) holding its own CAD image panel that shows the
// viewer's drawing, a zoom track bar below it and a resize timer; and the non-visual
// component that owns the form, creates it when the window is shown and frees it when it is
// hidden. The drawing itself (its layers and rotation) is shared with the viewer; the view
// (scale, position) is the window's own.
//
// Zoom mapping: with s the viewer's InitialScale (screen pixels per drawing unit after its
// last fit), track bar position p (1..100) stands for the scale p * (10s - s/5)/100 + s/5,
// so p = 1 is 0.298 s and p = 100 is 10 s.
//
// A window closed by the user posts wmMagPanClosed to MessageHandle; the program's own
// closing (HideWindow, CloseWindow) does not. Once shown, the form posts wmCMagPanStart to
// itself and finishes its set-up when the event loop delivers it.

#include "display/ViewerTimer.h"
#include "display/cad/TarnsgImage.h"
#include "ui/base/TarnAdvBaseDlgNP.h"
#include "ui/base/dlgAdvBaseNP.h"

#include <memory>

class QSlider;

namespace tarn {

class TAdvPanel;
class TTarnAdvLabel;

class TfrmAdvCMagPan_Base : public TdlgAdvBaseNP {
    Q_OBJECT
public:
    explicit TfrmAdvCMagPan_Base(QWidget* parent = nullptr);
    ~TfrmAdvCMagPan_Base() override;

    TTarnsgImage* PaintBox1;
    TAdvPanel* Panel1;
    TTarnAdvLabel* Label1;
    QSlider* TrackBar1;
    TViewerTimer timResize{200};

    // ---- The window -----------------------------------------------------------------------
    bool Busy() const { return fBusy; }
    void SetBusy(bool Value) { fBusy = Value; }
    bool HaveShown() const { return fHaveShown; }
    bool AllowCloseButton() const { return FAllowCloseButton; }
    // The close box (with the system menu) or no border icons.
    void SetAllowCloseButton(bool Value);
    QObject* MessageHandle() const { return FMessageHandle; }
    void SetMessageHandle(QObject* Value) { FMessageHandle = Value; }
    // The size to restore at activation (-1: none); reading answers the current size.
    int SavedWidth() const { return width(); }
    int SavedHeight() const { return height(); }
    void SetSavedWidth(int Value) { FSavedWidth = Value; }
    void SetSavedHeight(int Value) { FSavedHeight = Value; }
    bool ProgramClose() const { return FProgramClose; }
    void SetProgramClose(bool Value) { FProgramClose = Value; }
    bool ShowTrackBar() const;
    void SetShowTrackBar(bool Value);

    // ---- The drawing ----------------------------------------------------------------------
    bool InvertVertical() const { return fInvertVertical; }
    void SetInvertVertical(bool Value) { fInvertVertical = Value; }
    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& Value) { FFileName = Value; }
    int Page() const { return FPage; }
    void SetPage(int Value) { FPage = Value; }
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
    bool ZoomChanging() const { return fZoomChange; }

    // The window reshapes itself or fits the drawing after resizing has stopped.
    virtual void ResizeFinished() = 0;
    virtual void FitView() = 0;
    // The set-up that follows the first show (wmCMagPanStart).
    virtual void DeferredStart();
    // Closing (by the user or the program) ends in FormClose.
    void done(int result) override;

protected:
    void FormShow() override;
    void FormActivate() override;
    void FormCloseQuery(bool& canClose) override;
    void PosSaverRestoring(TObject* sender) override;
    void PosSaverSaving(TObject* sender) override;
    // The user or the program closed the window.
    virtual void FormClose();
    // The track bar moved (by the user or by the program).
    virtual void TrackBar1Change() {}
    void TimerElapsed();
    void Panel1Resize();

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // Guards: the program is changing the zoom; the window is reshaping itself.
    bool fZoomChange = false;
    bool fResizing = false;
    double fDrawingHeight = 0;
    double fDrawingWidth = 0;

private:
    void UpdateBorderIcons();

    bool fBusy = false;
    bool fHaveShown = false;
    bool FAllowCloseButton = false;
    QObject* FMessageHandle = nullptr;
    int FSavedWidth = -1;
    int FSavedHeight = -1;
    bool FProgramClose = false;
    bool fInvertVertical = false;
    std::string FFileName;
    int FPage = 0;
    double FInitialScale = 0;
    double FMaxZoom = -1;
    double FMinScale = 0;
    double FScaleFactor = 0;
};

class TTarnAdvCMagPan_Base : public TTarnAdvBaseDlgNP {
public:
    // `owner` becomes the parent of the window.
    explicit TTarnAdvCMagPan_Base(QWidget* owner = nullptr);
    ~TTarnAdvCMagPan_Base() override;

    // The form while it exists.
    TfrmAdvCMagPan_Base* PanWindow() const;
    bool Visible() const { return PanWindow() != nullptr; }
    void SetVisible(bool Value);
    virtual void ShowWindow();
    virtual void HideWindow();
    void InitDialog() override;
    // Keeps the size, closes the form without the close message; the form stays allocated.
    void CloseWindow();
    void Restore();
    void Minimize();
    bool HaveShown() const;

    bool AllowCloseButton() const { return FAllowCloseButton; }
    void SetAllowCloseButton(bool Value);
    QObject* MessageHandle() const { return FMessageHandle; }
    void SetMessageHandle(QObject* Value);
    int SavedHeight() const;
    int SavedWidth() const;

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
    // Takes `form` as this component's window and lets InitDialog fill it.
    void AdoptForm(TfrmAdvCMagPan_Base* form);
    // Closes and frees the form (after HideWindow's ProgramClose).
    void FreeWindow();
    // The zoom last written, whether or not a form exists.
    double StoredZoom() const { return fZoom; }

    std::shared_ptr<TGraphic> FCADGraphic;

private:
    bool FAllowCloseButton = false;
    QObject* FMessageHandle = nullptr;
    int FSavedHeight = -1;
    int FSavedWidth = -1;
    std::string FFileName;
    int FPage = 0;
    double FInitialScale = 0;
    mutable double fZoom = 0;
    bool fInvertVertical = true;
};

} // namespace tarn
