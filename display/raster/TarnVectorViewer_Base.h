#pragma once
// TTarnVectorViewer_Base: the level at which the raster and PDF viewer becomes usable. It
// supplies the hand pan, the picture move and the rectangle zoom that the raster viewer leaves
// open, zooming about a point, zooming to a drawing rectangle, the mouse wheel (a burst of
// steps gathered by a 200 ms timer and applied as one zoom), scrolling at the border during a
// drag, and a timer that fires 250 ms after the last paint so that snap data is rebuilt once
// painting has settled.
//
// Zooms are in percent, bounded below by MinZoom (half the fit) and above by the page
// source's MaxZoom. The PDF entity selection and snap data live in the level above; this
// level tells it when the view changed (SnapMatrixInvalid) and when painting settled
// (PanZoomSettled).

#include "display/ViewerTimer.h"
#include "display/raster/TarnLEADViewer.h"

#include <QPointer>

namespace tarn {

class TTarnVectorViewer_Base : public TTarnLEADViewer {
    Q_OBJECT
public:
    explicit TTarnVectorViewer_Base(QWidget* parent = nullptr);
    ~TTarnVectorViewer_Base() override;

    void DragPan(int X, int Y, int PanX, int PanY) override;
    void MovePicture(int dx, int dy, bool AUpdateScrollBars) override;
    void ZoomToRectangle() override;
    void PaintView() override;
    void ZoomAtScreen(int OrgX, int OrgY, double newZoom) override;
    void ZoomCenter(double CtrX, double CtrY, double Zoom) override;
    void ZoomCenterScreen(int CtrX, int CtrY, double Zoom) override;
    using TTarnLEADViewer::ZoomAt;
    void DoAutoScroll(TTarnScrollMode AScrollMode) override;
    void RestoreToFullSize() override;
    void StatusChange() override;
    double FitScale() override;
    // The centre of the destination rectangle.
    TPoint ZoomOrigin() override;
    bool SupportsZoomRectangle() const override { return true; }
    void SetPageNo(int Value) override;
    void Invalidate() override;

    // The common end of every zoom and pan: AZoom in percent (-1 or 0 restores the fit unless
    // the zoom does not change), about drawing point ANewCenter. AIsPan only brings that point
    // to the centre; AScrollBars leaves the scroll bars alone; ANoCursor leaves the pointer.
    void ZoomFinish(const TTarnRealPoint& ANewCenter, double AZoom, bool AIsPan, bool AScrollBars,
                    bool ANoCursor);
    // Zoom about a paint-box point (the wheel's); the pointer stays when ANoCursor.
    void ZoomAt(double OrgX, double OrgY, double newZoom, bool ANoCursor);
    // AZoom is a factor: 1 is 100 percent.
    void Zoom100(double AZoom);
    // Zooms so that a rectangle in drawing coordinates fills the view.
    void ZoomProjectRect(const TFRect& AProjRect);
    // Moves a drawing point to the centre of the paint box.
    void PanTo(const TTarnRealPoint& ANewCenter);
    // One wheel step at a position in the viewer's client coordinates.
    void WheelUp(const TPoint& MousePos);
    void WheelDown(const TPoint& MousePos);

    bool EnableResizeTimer() const { return FEnableResizeTimer; }
    void SetEnableResizeTimer(bool Value) { FEnableResizeTimer = Value; }
    bool Zooming() const { return FZooming; }
    // The style component handed to the sub-windows; forgotten when it is destroyed.
    QObject* FormStyler() const { return fFormStyler; }
    void SetFormStyler(QObject* Value);

    TViewerTimer& WheelTimer() { return fWheelTimer; }
    TViewerTimer& PanZoomTimer() { return fTimPanZoom; }
    // Paint-box position of a pending wheel burst ((-1, -1) when none) and its net steps.
    TPoint WheelMousePos() const { return fWheelMousePos; }
    int WheelCount() const { return fWheelCount; }

protected:
    // The view changed, so snap data built for the former view no longer holds. A raster page
    // keeps none; the level that snaps to PDF entities drops its data here.
    virtual void SnapMatrixInvalid() {}
    // Painting has stopped for 250 ms (with EnableResizeTimer); the PDF level rebuilds its
    // snap data here when the page has vector entities.
    virtual void PanZoomSettled() {}

    void Notification(QObject* component) override;
    // The page source's largest zoom in percent.
    double MaxZoomOfSource() const;
    void Wheel(const TPoint& MousePos, int step);
    void WheelTimerElapsed();
    void PanZoomTimerElapsed();
    // Centre of the paint box.
    TPoint PaintBoxCentre() const;

    QPointer<QObject> fFormStyler;
    TViewerTimer fWheelTimer{200};
    TViewerTimer fTimPanZoom{250};
    bool FEnableResizeTimer = false;
    bool FZooming = false;
    TPoint fWheelMousePos{-1, -1};
    int fWheelCount = 0;
};

} // namespace tarn
