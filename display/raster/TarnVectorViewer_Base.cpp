/*
 * Implements zooming and panning by changing the destination rectangle of the shared geometry,
 * then repainting and refreshing what depends on it. Most zoom requests convert their centre to a
 * drawing point and pass through ZoomFinish, while rectangle zooms resize the destination and let
 * MovePicture centre it. Wheel notches over the paint box are collected and turned into one zoom
 * when a timer elapses. A second timer, restarted by each paint, reports when panning and zooming
 * have settled. Zoom arguments are mostly percentages, whereas the geometry's Zoom is a factor.
 */
#include "display/raster/TarnVectorViewer_Base.h"

#include "Components/oem/TarnNumbers.h"
#include "widgets/HandlerGuard.h"

#include <QCursor>
#include <QMenu>
#include <QScopedValueRollback>
#include <QStyle>
#include <algorithm>
#include <utility>

namespace tarn {

TTarnVectorViewer_Base::TTarnVectorViewer_Base(QWidget* parent) : TTarnLEADViewer(parent)
{
    fWheelTimer.OnTimer = [this](TObject*) { RunHandler([this] { WheelTimerElapsed(); }); };
    fTimPanZoom.OnTimer = [this](TObject*) { RunHandler([this] { PanZoomTimerElapsed(); }); };
}

TTarnVectorViewer_Base::~TTarnVectorViewer_Base() = default;

TPoint TTarnVectorViewer_Base::PaintBoxCentre() const
{
    // In the paint box's own pixels, the same coordinates PointDrawingToScreen yields, so the two
    // can be subtracted.
    return TRasterViewGeometry::CentreOf({0, 0, fPaintBox->width(), fPaintBox->height()});
}

double TTarnVectorViewer_Base::MaxZoomOfSource() const
{
    return fLEADImage ? fLEADImage->MaxZoom() : 0;
}

void TTarnVectorViewer_Base::SetFormStyler(QObject* Value)
{
    fFormStyler = Value;
    // Watched so that Notification can drop the pointer when this component is reported.
    WatchComponent(Value);
}

void TTarnVectorViewer_Base::Notification(QObject* component)
{
    TTarnLEADViewer::Notification(component);
    if (component == fFormStyler.data())
        fFormStyler = nullptr;
}

void TTarnVectorViewer_Base::ZoomFinish(const TTarnRealPoint& ANewCenter, double AZoom, bool AIsPan,
                                        bool AScrollBars, bool ANoCursor)
{
    if (!fLEADImage)
        return;
    fGeom.Restored = false;
    // Both limits are percentages. The maximum is applied last and wins if the two cross.
    double z = std::max(AZoom, MinZoom());
    z = std::min(z, MaxZoomOfSource());
    // Compared in percent: a Zoom of 1.5 against a z of 150 counts as unchanged, and the call then
    // only pans to the new centre.
    const bool changed = std::abs(fGeom.Zoom * 100 - z) > 0.01;
    if (AIsPan || !changed) {
        fGeom.PanTo(ANewCenter, PaintBoxCentre());
    } else if (AZoom == -1 || AZoom == 0) {
        RestoreToFullSize();
        return;
    } else {
        fGeom.ZoomAbout(ANewCenter, z);
    }
    SnapMatrixInvalid();
    if (ViewPopupMenu())
        fPaintBox->SetAutoPopup(false);
    SetPictureRect(PictureRect());
    if (!PaintInhibit())
        PaintView();
    // After a real zoom the mouse pointer is moved to where the new centre landed, but only if it
    // was inside the viewer. ANoCursor suppresses this, as the wheel zoom needs. The point is
    // converted after the layout changed, so it matches the picture now shown.
    if (changed && !AIsPan && !ANoCursor) {
        const QPoint mouse = mapFromGlobal(QCursor::pos());
        if (mouse.x() > 0 && mouse.x() < width() && mouse.y() > 0 && mouse.y() < height()) {
            const TPoint s = PointDrawingToScreen(ANewCenter);
            QCursor::setPos(fPaintBox->mapToGlobal(QPoint(s.X, s.Y)));
        }
    }
    UpdatePanWindow();
    StatusChange();
    // The flag works in reverse: false refreshes the scroll bars and marks the view as resized,
    // true skips both.
    if (!AScrollBars) {
        UpdateScrollBars();
        SetResized(true);
    }
}

void TTarnVectorViewer_Base::ZoomCenterScreen(int CtrX, int CtrY, double Zoom)
{
    // While FZooming is set, an elapsing wheel timer postpones its zoom. The rollback restores the
    // former value on every way out, exceptions included.
    const QScopedValueRollback<bool> zooming(FZooming, true);
    const double z = std::min(Zoom, MaxZoomOfSource());
    const TTarnRealPoint C = PointScreenToDrawing({CtrX, CtrY});
    if (z / 100 != fGeom.Zoom)
        ZoomFinish(C, z, false, false, false);
}

void TTarnVectorViewer_Base::ZoomCenter(double CtrX, double CtrY, double Zoom)
{
    const QScopedValueRollback<bool> zooming(FZooming, true);
    const double z = std::min(Zoom, MaxZoomOfSource());
    if (z / 100 != fGeom.Zoom)
        ZoomFinish({CtrX, CtrY}, z, false, false, false);
}

void TTarnVectorViewer_Base::ZoomAtScreen(int OrgX, int OrgY, double newZoom)
{
    const QScopedValueRollback<bool> zooming(FZooming, true);
    // Taken before the zoom, this is the drawing point at the picture's present centre; zooming
    // about it leaves only the shift to the requested origin.
    const TTarnRealPoint C = PointScreenToDrawing(TRasterViewGeometry::CentreOf(fGeom.DestRect));
    const double z = std::min(newZoom, MaxZoomOfSource());
    if (z / 100 != fGeom.Zoom)
        ZoomFinish(C, z, false, false, false);
    // The origin is where the picture's centre lands, exactly: the zoom rounds the centre to
    // whole pixels, and a view stored from an origin must come back to that origin, also when
    // the zoom shown is already the one asked for.
    const TPoint now = ZoomOrigin();
    if (now.X != OrgX || now.Y != OrgY)
        MovePicture(OrgX - now.X, OrgY - now.Y, true);
}

void TTarnVectorViewer_Base::ZoomAt(double OrgX, double OrgY, double newZoom, bool ANoCursor)
{
    const QScopedValueRollback<bool> zooming(FZooming, true);
    const double z = std::min(newZoom, MaxZoomOfSource());
    // The values -1 and 0 ask for the full page, so no centre is needed.
    if (z == -1 || z == 0) {
        RestoreToFullSize();
        return;
    }
    const TTarnRealPoint C =
        PointScreenToDrawing({static_cast<int>(Round(OrgX)), static_cast<int>(Round(OrgY))});
    if (z / 100 != fGeom.Zoom)
        ZoomFinish(C, z, false, false, ANoCursor);
}

void TTarnVectorViewer_Base::Zoom100(double AZoom)
{
    // AZoom is a factor here, so 1.5 becomes 150 percent. The centre of the picture rectangle is
    // used directly as a drawing point.
    const TPoint c = TRasterViewGeometry::CentreOf(fGeom.PictureRect);
    ZoomFinish({static_cast<double>(c.X), static_cast<double>(c.Y)}, AZoom * 100, false, false,
               false);
}

void TTarnVectorViewer_Base::ZoomToRectangle()
{
    // The outline is drawn by inversion, so drawing it again erases it. This must happen before
    // the picture under it changes.
    if (fRectDrawn)
        DrawRubberRectangle();
    // The drag may run in any direction, so the corners are sorted first.
    const TRect R{std::min(fZoomX0, fZoomX1), std::min(fZoomY0, fZoomY1),
                  std::max(fZoomX0, fZoomX1), std::max(fZoomY0, fZoomY1)};
    const double z =
        fGeom.ZoomForScreenRect(R, fPaintBox->width(), fPaintBox->height(), MaxZoomOfSource());
    if (z == 0)
        return;
    // The order matters: the centre is converted with the old layout, the destination is resized,
    // and the same drawing point is then located in the new layout. With the box centre at (400,
    // 300) and the point now at (650, 420), the picture moves by (-250, -120).
    const TTarnRealPoint C = PointScreenToDrawing(TRasterViewGeometry::CentreOf(R));
    fGeom.ResizeDestAbout(z);
    const TPoint B = PaintBoxCentre();
    const TPoint S = PointDrawingToScreen(C);
    MovePicture(B.X - S.X, B.Y - S.Y, true);
    fRectZooming = false;
}

void TTarnVectorViewer_Base::ZoomProjectRect(const TFRect& AProjRect)
{
    int w = fPaintBox->width(), h = fPaintBox->height();
    if (ViewScrollBars()) {
        const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        // Room is set aside for a bar that is hidden now, since the zoom may bring it up. The
        // horizontal bar costs height and the vertical one width.
        if (!fScrollBarH->isVisibleTo(this))
            h -= extent;
        if (!fScrollBarV->isVisibleTo(this))
            w -= extent;
    }
    const double spanX = AProjRect.BottomRight.X - AProjRect.TopLeft.X;
    const double spanY = AProjRect.BottomRight.Y - AProjRect.TopLeft.Y;
    // A single point gives no scale and would divide by zero below, so the view stays as it is.
    if (spanX == 0 && spanY == 0)
        return;
    // A horizontal or vertical line is fitted by its one non-zero span. Otherwise the smaller
    // factor wins so that both spans fit: 800 x 600 pixels for a span of 400 x 200 gives min(3, 2)
    // = 2.
    const double z = spanY == 0   ? w / spanX
                     : spanX == 0 ? h / spanY
                                  : std::min(h / spanY, w / spanX);
    const TPoint a = PointDrawingToScreen({AProjRect.TopLeft.X, AProjRect.TopLeft.Y});
    const TPoint b = PointDrawingToScreen({AProjRect.BottomRight.X, AProjRect.BottomRight.Y});
    const TTarnRealPoint C =
        PointScreenToDrawing(TRasterViewGeometry::CentreOf({a.X, a.Y, b.X, b.Y}));
    fGeom.ResizeDestAbout(std::abs(z));
    const TPoint B = PaintBoxCentre();
    const TPoint S = PointDrawingToScreen(C);
    MovePicture(B.X - S.X, B.Y - S.Y, true);
}

void TTarnVectorViewer_Base::PanTo(const TTarnRealPoint& ANewCenter)
{
    // The zoom is kept; the picture shifts by the distance from the point's present screen
    // position to the box centre.
    const TPoint B = PaintBoxCentre();
    const TPoint S = PointDrawingToScreen(ANewCenter);
    MovePicture(B.X - S.X, B.Y - S.Y, true);
}

void TTarnVectorViewer_Base::MovePicture(int dx, int dy, bool AUpdateScrollBars)
{
    // All four edges move by the same amount, so the size, and with it the zoom, is unchanged. The
    // layout moves even while painting is inhibited.
    TRect& D = fGeom.DestRect;
    D = {D.Left + dx, D.Top + dy, D.Right + dx, D.Bottom + dy};
    SetPictureRect(PictureRect());
    if (!PaintInhibit())
        PaintView();
    if (AUpdateScrollBars)
        UpdateScrollBars();
    UpdatePanWindow();
    StatusChange();
    SetResized(true);
}

void TTarnVectorViewer_Base::DragPan(int X, int Y, int PanX, int PanY)
{
    // A call arriving while MovePicture is still at work is dropped, so moves do not nest.
    if (fPanInProgress)
        return;
    const QScopedValueRollback<bool> panning(fPanInProgress, true);
    const TPoint d =
        fGeom.DragPanDelta(X - PanX, Y - PanY, fPaintBox->width(), fPaintBox->height());
    if (d.X != 0 || d.Y != 0)
        MovePicture(d.X, d.Y, true);
    // Stored even when the pan limits allowed no move, so travel measured from here responds as
    // soon as the mouse turns back.
    fPanX = X;
    fPanY = Y;
}

void TTarnVectorViewer_Base::DoAutoScroll(TTarnScrollMode AScrollMode)
{
    // The remaining steps match MovePicture without its scroll bar update, so the bars keep their
    // positions.
    const TPoint d = fGeom.AutoScrollDelta(AScrollMode, fPaintBox->width(), fPaintBox->height());
    TRect& D = fGeom.DestRect;
    D = {D.Left + d.X, D.Top + d.Y, D.Right + d.X, D.Bottom + d.Y};
    SetPictureRect(PictureRect());
    if (!PaintInhibit())
        PaintView();
    UpdatePanWindow();
    StatusChange();
    SetResized(true);
}

void TTarnVectorViewer_Base::RestoreToFullSize()
{
    SnapMatrixInvalid();
    TTarnLEADViewer::RestoreToFullSize();
}

void TTarnVectorViewer_Base::StatusChange()
{
    TTarnLEADViewer::StatusChange();
    // Snapping data depends on the view, so it is discarded with each status change; MovePicture
    // and ZoomFinish both report one.
    SnapMatrixInvalid();
}

double TTarnVectorViewer_Base::FitScale()
{
    // Without an image the answer is 100 percent.
    if (!fLEADImage)
        return 100;
    return fGeom.FitScale(fLEADImage->BitmapWidth(), fLEADImage->BitmapHeight());
}

TPoint TTarnVectorViewer_Base::ZoomOrigin()
{
    return TRasterViewGeometry::CentreOf(fGeom.DestRect);
}

void TTarnVectorViewer_Base::SetPageNo(int Value)
{
    if (fLEADImage)
        fLEADImage->SetPage(Value);
}

void TTarnVectorViewer_Base::Invalidate()
{
    TTarnLEADViewer::Invalidate();
    InvalidateControl();
}

void TTarnVectorViewer_Base::PaintView()
{
    if (!fLEADImage || PaintInhibit())
        return;
    // OnPaint runs before the page is painted, not after it.
    if (OnPaint)
        OnPaint(this);
    TTarnLEADViewer::PaintView();
    // Each paint starts the wait afresh, so a run of quick paints leads to one PanZoomSettled
    // after the last. With FEnableResizeTimer off the timer stays stopped.
    fTimPanZoom.Stop();
    fTimPanZoom.SetInterval(250);
    if (FEnableResizeTimer)
        fTimPanZoom.Start();
}

void TTarnVectorViewer_Base::PanZoomTimerElapsed()
{
    // Stopped first, so the notice is given once per wait.
    fTimPanZoom.Stop();
    PanZoomSettled();
}

void TTarnVectorViewer_Base::WheelUp(const TPoint& MousePos)
{
    Wheel(MousePos, 1);
}

void TTarnVectorViewer_Base::WheelDown(const TPoint& MousePos)
{
    Wheel(MousePos, -1);
}

void TTarnVectorViewer_Base::Wheel(const TPoint& MousePos, int step)
{
    const QPoint client(MousePos.X, MousePos.Y);
    // MousePos is in viewer coordinates, while the zoom needs paint box coordinates.
    const QPoint inBox = fPaintBox->mapFrom(this, client);
    if (fPaintBox->rect().contains(inBox)) {
        fWheelTimer.Stop();
        // The point (-1, -1) marks that no burst is open. The first notch fixes the zoom point for
        // the whole burst, even if the mouse moves on.
        if (fWheelMousePos == TPoint{-1, -1})
            fWheelMousePos = {inBox.x(), inBox.y()};
        fWheelCount += step;
        fWheelTimer.Start();
        return;
    }
    TTarnScrollBar* bar = nullptr;
    if (fScrollBarH->isVisible() && fScrollBarH->geometry().contains(client))
        bar = fScrollBarH;
    else if (fScrollBarV->isVisible() && fScrollBarV->geometry().contains(client))
        bar = fScrollBarV;
    if (!bar)
        return;
    const int position = step < 0 ? std::max(bar->Position() - bar->SmallChange(), bar->Min())
                                  : std::min(bar->Position() + bar->SmallChange(), bar->Max());
    if (position != bar->Position())
        bar->SetPosition(position);
}

void TTarnVectorViewer_Base::WheelTimerElapsed()
{
    fWheelTimer.Stop();
    // A zoom is still running, so the collected notches are kept and tried again at the next tick.
    if (FZooming) {
        fWheelTimer.Start();
        return;
    }
    if (!DrawingLoaded())
        return;
    // The burst is used up before its zoom: a zoom that fails is not repeated by the next one.
    const TPoint at = std::exchange(fWheelMousePos, TPoint{-1, -1});
    const int notches = std::exchange(fWheelCount, 0);
    double z = Scale();
    // Each notch is a factor of 1.2: three up turn 100 percent into 172.8, one down gives about
    // 83.3. Opposite notches in a burst have already cancelled in the count.
    for (int i = 0; i < notches; ++i)
        z *= 1.2;
    for (int i = 0; i > notches; --i)
        z /= 1.2;
    ZoomAt(at.X, at.Y, z, true);
}

} // namespace tarn
