#pragma once
// TTarnCustomNav: the CAD navigator of the system. On top of the CAD layer's pan and zoom
// viewer it adds the mouse tools and their cursors, wheel zoom bounded by MinZoom, the
// initial picture rectangle that bounds panning and the scroll ranges, rotation in
// hundredths of a degree, and the events through which its owner keeps its own scroll
// bars. Drawing coordinates are the CAD image's (rotated drawing, Y up); screen values are
// client pixels of the navigator.

#include "display/TarnCursors.h"
#include "display/ViewerTypes.h"
#include "display/cad/TarnNavGeometry.h"
#include "platform/cad/TsgDrawingNavigator.h"
#include "widgets/HandlerGuard.h"

#include <string>

namespace tarn {

class TTarnCustomNav : public TsgDrawingNavigator, public THandlerHost {
    Q_OBJECT
public:
    explicit TTarnCustomNav(QWidget* parent = nullptr);

    // Mouse tools for no modifier, Shift, Ctrl, Ctrl+Shift.
    TTool Tool = toolTakeoff;
    TTool ToolShift = toolTakeoff;
    TTool ToolControl = toolTakeoff;
    TTool ToolControlShift = toolTakeoff;

    TCursor TakeoffCursor() const { return fTakeoffCursor; }
    // Chooses the cursor again at once.
    void SetTakeoffCursor(TCursor Value);
    // The cursor shown, by id.
    TCursor CursorId() const { return fCursor; }
    // True while the zoom rectangle tool (2) is in force.
    bool MouseRect() const { return fMouseRect; }

    bool VportOpened = false;
    bool UsingFit = false;
    const TFRect& InitPictureRect() const { return FInitPictureRect; }
    const TFRect& InitPictureRectExp() const { return FInitPictureRectExp; }
    double InitScale() const { return FInitScale; }
    // Direction of each screen axis against the drawing, +1 or -1.
    TPoint ptInversion{1, 1};
    int Rotation() const { return fRotate; }
    // Smallest zoom in percent (scale x 100) the wheel may reach.
    double MinZoom = 0;
    bool AllowWheelZoom = true;
    bool ContinuousPanning = false;
    int PageNo = 1;
    int Pages = 1;
    int DpiX = 0;
    int DpiY = 0;
    std::string FullFileName;

    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseExit;
    TOnUpdateCursorEvent OnUpdateCursor;
    TNotifyEvent OnSetScrollsRange;
    TNotifyEvent OnSetScrollsPosition;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;

    // Virtual operations, in this order.
    virtual double AbsHeight() const;
    virtual double AbsWidth() const;
    // The drawing point under a client pixel (snapped when the object snap is on), Z dropped.
    virtual TTarnRealPoint PointAt(int X, int Y);
    virtual double ScaleX() const;
    virtual double ScaleY() const;
    virtual TFRect Extents() const;
    // 0 also turns the image back to its default; other values are only stored.
    virtual void SetRotation(int Value);
    virtual void DoRotation(int NewRotation);
    virtual TPoint IntGetPoint(const TFPoint& Pt);
    virtual TTarnRealPoint PointScreenToDrawing(const TPoint& inPoint);

    TPoint TarnGetPoint(const TFPoint& APoint);
    // The screen rectangle of InitPictureRectExp's top-left and bottom-right corners, as
    // they map (not normalised).
    TRect GetTarnPictureRect();
    // Hands the picture rectangle to the CAD image, whose mapping then serves this view.
    void RestoreScale();
    TFRect TransformRectangle(const TFRect& InRect) const;
    void UnFreezeAllLayers();
    void UpdateCursor(TShiftState KeyState);
    bool ZoomToProject(const TRect& ProjRect);

    int OriginX() const { return PictureRect().Left; }
    int OriginY() const { return PictureRect().Top; }
    int PictureWidth() const { return width(); }
    int PictureHeight() const { return height(); }
    TsgDXFVport* VPort() const;
    // Extents while UsingFit, else VPortRect.
    TFRect ViewingRect() const;

    bool AlterScale(double factor, bool absolute, TPoint position) override;
    void FitToSize() override;
    bool OpenVPort() override;
    bool ShowRect(const TFRect& rect) override;

    // The wheel operations. DoMouseWheel always answers false; it zooms or fits itself.
    bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos);
    bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos);
    bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos);

protected:
    void UpdateScrollBars() override;
    void SetScrollsPosition();
    void SetScrollsRange();

    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The system's box: the navigator has none of its own.
    void ShowHandlerError(const std::string& message) override;

private:
    // The wheel's own handling of its projected zoom; true when it stopped the zoom.
    bool WheelLimit(TShiftState Shift, int notches);
    void SetInitRects();
    TFRect ViewRect() const;

    TCursor fTakeoffCursor = crDefault;
    TCursor fCursor = crDefault;
    bool fMouseRect = false;
    TFRect FInitPictureRect;
    TFRect FInitPictureRectExp;
    double FInitScale = 0;
    int fRotate = 0;
    TWheelGather fWheel;
};

// The modifier keys and mouse buttons as of the event being handled.
TShiftState CurrentShiftState();

} // namespace tarn
