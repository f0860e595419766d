#pragma once
// The CAD pan (overview) window: the whole drawing in the window's own panel with a blue
// frame around the part the viewer shows (PanRect, in drawing coordinates). Dragging the
// frame, or clicking beside it, asks the viewer to centre its view on a drawing point
// (OnPan); the track bar asks for a zoom (OnZoom); after the user resized the window it
// takes the drawing's proportions and reports it (OnResize).
//
// Without continuous panning the frame follows the pointer while the left button is held and
// the viewer is panned once, on release, to the drawing point under the pointer; with it,
// every move pans the viewer and the frame follows the viewer's answer (a new PanRect).

#include "display/MagPanExceptions.h"
#include "display/cad/TarnAdvCMagPan_Base.h"

namespace tarn {

namespace TarnAdvCPan {
// The CAD pan window's own missing-handler exception; handlers of the shared one catch it too.
class eTarnMissingEvent : public tarn::eTarnMissingEvent {
public:
    using tarn::eTarnMissingEvent::eTarnMissingEvent;
};
} // namespace TarnAdvCPan

// A drawing point to centre the view on (Z 0).
using TPanNotifyEventCAD = std::function<void(const TFPoint& PanOrigin, TObject* Sender)>;
// The zoom the track bar stands for (see the zoom mapping of TfrmAdvCMagPan_Base).
using TZoomNotifyEventCAD = std::function<void(double Zoom, TObject* Sender)>;

class TfrmAdvCPan : public TfrmAdvCMagPan_Base {
    Q_OBJECT
public:
    explicit TfrmAdvCPan(QWidget* parent = nullptr);
    ~TfrmAdvCPan() override;

    const TFRect& PanRect() const { return fPanRect; }
    // Moves the frame to the viewer's visible rectangle (drawing coordinates); a rectangle
    // equal in Left, Top, Right and Bottom changes nothing.
    void SetPanRect(const TFRect& Value);
    // The frame on the panel, in its client pixels (Left, Top, Right, Bottom).
    TRect PanScreenRect() const
    {
        return {fPanRectLeft, fPanRectTop, fPanRectRight, fPanRectBottom};
    }
    // Whether the frame is on the panel's canvas now.
    bool FrameDrawn() const { return fFrameDrawn; }
    bool ContinuousPanning() const { return FContinuousPanning; }
    void SetContinuousPanning(bool Value) { FContinuousPanning = Value; }

    TPanNotifyEventCAD OnPan;
    TNotifyEvent OnResize;
    TNotifyEvent OnZoom;

    void ResizeFinished() override;
    void FitView() override;
    void DeferredStart() override;

    // The panel's mouse, in its client pixels.
    void PanelMouseDown(TMouseButton Button, int X, int Y);
    void PanelMouseMove(int X, int Y);
    void PanelMouseUp(TMouseButton Button, int X, int Y);
    // A click on the "Zoom:" label.
    void Label1Click();

protected:
    void FormShow() override;
    void TrackBar1Change() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Draws the frame in the inverting mode: drawn twice, it is gone.
    void DrawPanRect();
    void ErasePanRect();
    // Places the frame at the screen points of the stored rectangle's corners and draws it.
    void ApplyPanRect();
    void PanAt(int X, int Y, bool Continuous);
    void PanelPaint();

    TFRect fPanRect;
    int fPanRectLeft = 0;
    int fPanRectTop = 0;
    int fPanRectRight = 0;
    int fPanRectBottom = 0;
    int fMDPanRectLeft = 0;
    int fMDPanRectTop = 0;
    int fMDPanRectRight = 0;
    int fMDPanRectBottom = 0;
    bool fPanning = false;
    int fMouseButtons = 0;
    int fOldWidth = -1;
    int fOldHeight = -1;
    bool FContinuousPanning = false;
    bool fFrameDrawn = false;
};

class TTarnAdvCPan : public TTarnAdvCMagPan_Base {
public:
    explicit TTarnAdvCPan(QWidget* owner = nullptr);
    ~TTarnAdvCPan() override;

    TfrmAdvCPan* Form() const { return static_cast<TfrmAdvCPan*>(CADWindow()); }

    // Raises TarnAdvCPan::eTarnMissingEvent without OnPan, OnResize or OnZoom (tested in that
    // order); a window already shown is left as it is.
    void ShowWindow() override;
    void HideWindow() override;

    TFRect PanRect() const;
    // Keeps Left, Top, Right and Bottom.
    void SetPanRect(const TFRect& Value);
    bool ContinuousPanning() const { return FContinuousPanning; }
    void SetContinuousPanning(bool Value);

    // Senders: the form for OnPan and OnResize, the component for OnZoom.
    TPanNotifyEventCAD OnPan;
    TZoomNotifyEventCAD OnZoom;
    TNotifyEvent OnResize;

private:
    TFRect fPanRect;
    bool FContinuousPanning = false;
};

} // namespace tarn
