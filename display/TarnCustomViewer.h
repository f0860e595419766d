#pragma once
// TTarnCustomViewer: the abstract drawing viewer control. Every part of the system that shows
// a drawing page (takeoff window, drawing manager, print preview, layer panel, mouse
// interface) holds a viewer through this interface only; the raster/PDF kind and the CAD kind
// derive from it. The viewer never reads takeoff data: it reports through events and lets its
// owner draw the takeoff on DrawCanvas.
//
// Coordinate contract, shared by every kind:
// - screen: integer client pixels of the viewer's drawing area (TPoint);
// - drawing: TTarnRealPoint (or TFPoint, Z ignored): page bitmap pixels with the origin top
//   left for raster and PDF pages, the drawing's own units for CAD;
// - DpiX/DpiY: drawing units per inch (the bitmap's resolution, 0 without one; CAD 100);
// - Scale: zoom in percent (100 = one drawing unit per screen pixel for the raster kinds);
// - Rotation: hundredths of a degree, 9000 a quarter turn counter-clockwise.
//
// Threads: user-interface thread only.

#include "display/TarnCursors.h"
#include "display/ViewerTypes.h"
#include "model/TarnBaseConst.h"
#include "model/TarnScreenConst.h"
#include "platform/core/Color.h"
#include "platform/core/Exception.h"
#include "platform/core/Geometry.h"
#include "platform/core/Object.h"

#include <QWidget>
#include <cstdint>
#include <string>

class QFont;
class QMenu;
class QPaintDevice;

namespace tarn {

// Raised by a viewer kind from an operation it refuses.
class eInvalidMethod : public Exception {
public:
    using Exception::Exception;
};

// Behaviour flags of a control (the class library's control style); the viewers set exactly
// capture-mouse, click events and double clicks.
using TControlStyle = uint16_t;
enum TControlStyleFlag : uint16_t {
    csAcceptsControls = 1u << 0,
    csCaptureMouse = 1u << 1,
    csDesignInteractive = 1u << 2,
    csClickEvents = 1u << 3,
    csFramed = 1u << 4,
    csSetCaption = 1u << 5,
    csOpaque = 1u << 6,
    csDoubleClicks = 1u << 7,
};

class TTarnCustomViewer : public QWidget, public TObject {
    Q_OBJECT
public:
    explicit TTarnCustomViewer(QWidget* parent = nullptr);
    ~TTarnCustomViewer() override;

    TControlStyle ControlStyle() const { return fControlStyle; }

    // Adds two rotations (hundredths of a degree) and wraps the sum into -18000..18000: above
    // 18000 loses 36000, below -18000 gains 36000; exactly +-18000 stay.
    static int addRotations(int Angle1, int Angle2);

    // ---- Virtual operations, in the order the interface declares them --------------------
    virtual int PaletteSize() const { return 255; }
    virtual int ViewBufferID() const { return 0; }
    virtual bool SupportsEntitySnap() const { return false; }
    virtual bool SupportsTrace() const { return false; }
    virtual bool SupportsZoomRectangle() const { return false; }
    virtual bool EntitySnap() const { return fEntitySnap; }
    virtual void SetEntitySnap(bool Value) { fEntitySnap = Value; }
    virtual bool ZoomRectangle() const { return fZoomRectangle; }
    virtual void SetZoomRectangle(bool Value) { fZoomRectangle = Value; }
    virtual bool Allow_Anti_Aliasing() const { return false; }
    virtual bool Anti_Aliasing() const { return fAnti_Aliasing; }
    virtual void SetAnti_Aliasing(bool Value) { fAnti_Aliasing = Value; }
    virtual bool Allow_Dithering() const { return false; }
    virtual bool Dithering() const { return fDithering; }
    virtual void SetDithering(bool Value) { fDithering = Value; }
    virtual bool Allow_Deskew() const { return false; }
    virtual bool Allow_Rotation() const { return false; }
    virtual int Rotation() const { return 0; }
    virtual void SetRotation(int /*Value*/) {}
    virtual bool Allow_Save() const { return false; }
    virtual int ColorCount() const { return fColorCount; }
    virtual void SetColorCount(int Value) { fColorCount = Value; }
    // The viewer keeps the reference; it neither copies nor frees the font.
    virtual void SetFont(QFont* Value) { fFont = Value; }
    virtual void SetSubWindowCaption(const std::string& Value) { fSubWindowCaption = Value; }
    virtual void SetTakeoffMode(TViewerTakeoffMode Value) { fTakeoffMode = Value; }
    // The window to which the magnifier and pan windows post their messages.
    virtual void SetMagPanMessageHandle(QObject* Value) { fMagPanMessageHandle = Value; }
    // Either state of a load clears the load error.
    virtual void SetDrawingLoaded(bool Value)
    {
        fDrawingLoaded = Value;
        fDrawingLoadError = false;
    }
    // A load that ended without a drawing, so that whoever waits for the drawing stops.
    void SetDrawingLoadError(bool Value) { fDrawingLoadError = Value; }
    virtual bool DrawingLoaded() const { return fDrawingLoaded; }
    virtual bool PanEnable() const { return true; }
    virtual TPoint ViewerSize() const { return {width(), height()}; }
    virtual void SetSelectEntityEnable(bool Value) { fSelectEntityEnable = Value; }
    virtual bool PaintInhibit() const { return fPaintInhibit; }
    // Unchanged values do nothing; becoming false repaints the drawing area.
    virtual void SetPaintInhibit(bool Value);
    // Puts the flag back without the repaint, for a series of changes that ended by an error.
    void RestorePaintInhibit(bool Value) { fPaintInhibit = Value; }
    virtual bool ShowTakeoffWhilePanning() const = 0;
    virtual void SetShowTakeoffWhilePanning(bool Value) = 0;
    // The drawing's rectangle in drawing coordinates (raster: 0, 0 to width - 1, height - 1).
    virtual TFRect DrawingRectangle() const = 0;
    // The surface on which the owner draws the takeoff (in screen coordinates of the drawing
    // area). What is drawn on it appears at the next paint, which reading it schedules.
    virtual QPaintDevice* DrawCanvas() = 0;
    virtual int DpiX() const = 0;
    virtual void SetDpiX(int Value) = 0;
    virtual int DpiY() const = 0;
    virtual void SetDpiY(int Value) = 0;
    // Lines separated by a line feed: file, page, viewer type, size, resolution, rotation.
    virtual std::string DrawingInfo() = 0;
    virtual bool DrawingLoadError() const { return fDrawingLoadError; }
    virtual bool Enable_ScrollBars() const = 0;
    virtual std::string EntityType() = 0;
    virtual std::string FileName() const = 0;
    virtual double FitScale() = 0;
    virtual void SetFileName(const std::string& Value) = 0;
    virtual int LogicalHeight() const = 0;
    virtual int LogicalWidth() const = 0;
    virtual bool MagWindowVisible() = 0;
    virtual void SetMagWindowVisible(bool Value) = 0;
    virtual void SetMagWindowZoom(double Value) = 0;
    virtual double MagWindowZoom() = 0;
    virtual int OriginX() const = 0;
    virtual int OriginY() const = 0;
    virtual bool PanWindowVisible() = 0;
    virtual void SetPanWindowVisible(bool Value) = 0;
    virtual int Pages() const = 0;
    virtual void SetPages(int Value) = 0;
    // Counted from 1.
    virtual int PageNo() const = 0;
    virtual void SetPageNo(int Value) = 0;
    virtual double Scale() const = 0;
    virtual void SetScale(double Value) = 0;
    virtual int SizeX() const = 0;
    virtual int SizeY() const = 0;
    virtual bool ViewScrollBars() const = 0;
    virtual void SetViewScrollBars(bool Value) = 0;
    // Not owned. A kind that stores a menu calls WatchComponent on it, so that the viewer
    // forgets the menu when it is destroyed.
    virtual QMenu* ViewPopupMenu() const = 0;
    virtual void SetViewPopupMenu(QMenu* Value) = 0;
    virtual TCursor TakeoffCursor() const = 0;
    virtual void SetTakeoffCursor(TCursor Value) = 0;
    virtual void InvalidateControl() = 0;
    virtual TPoint ZoomOrigin() = 0;
    virtual TTarnRealPoint DrawingExtents() const = 0;
    virtual TTarnRealPoint DrawingOrigin() const = 0;
    virtual void SetININame(const std::string& Value) { fININame = Value; }
    virtual void SetRegistryKey(const std::string& Value) { fRegistryKey = Value; }
    virtual void SetUseRegistry(bool Value) { fUseRegistry = Value; }
    virtual TRect PictureRect() const = 0;
    virtual void SetPictureRect(const TRect& Value) = 0;
    virtual TPoint PictureRectCenter() const = 0;
    virtual int LayerCount() = 0;
    // Index: the CAD layer index (from 0) or the PDF layer number (from 1).
    virtual std::string getLayerName(int Index) = 0;
    // Index: the CAD layer index or the PDF optional-content group ID.
    virtual bool getLayerVisible(int Index) = 0;
    virtual void setLayerVisible(int Index, bool value) = 0;
    virtual int EntityCount() = 0;
    virtual std::string FullFileName() const = 0;
    virtual void SetFullFileName(const std::string& Value) = 0;
    virtual int PanWindowHeight() = 0;
    virtual void SetPanWindowHeight(int Value) = 0;
    virtual int PanWindowWidth() = 0;
    virtual void SetPanWindowWidth(int Value) = 0;
    virtual bool getHasEntities(int ALayer);
    virtual void SetPanContDisplay(bool Value) { fPanContDisplay = Value; }
    virtual TTarnViewerType ViewerType() const { return fViewerType; }
    virtual TColor getLayerColor(int Index) = 0;
    virtual int ImageHeight() const = 0;
    virtual int ImageWidth() const = 0;
    virtual void SetMinZoom(double Value) { fMinZoom = Value; }
    virtual void BeginUpdate() {}
    virtual void ChangeBuffer() {}
    virtual void EndUpdate() {}
    // The kind's last error: empties ErrorMess and answers false here.
    virtual bool Error(std::string& ErrorMess);
    virtual TTarnRealPoint GetObjectPoint(const TTarnRealPoint& InPoint) { return InPoint; }
    // The owner reports a change of the modifier keys: the pointer is set to where it is, so
    // that the drawing area sees a mouse move with the new keys and updates its cursor.
    virtual void KeyPressed(TShiftState Shift);
    virtual void RegisterCallbacks() {}
    virtual void ResetDrawing();
    virtual void ResetView() {}
    virtual void RestoreToFullSize();
    virtual void SizeChange();
    virtual void StatusChange();
    virtual void ZoomAt(double OrgX, double OrgY, double newZoom);
    virtual void ZoomAtScreen(int OrgX, int OrgY, double newZoom);
    virtual void ZoomCenter(double CtrX, double CtrY, double Zoom);
    virtual void ZoomCenterScreen(int CtrX, int CtrY, double Zoom);
    virtual void ChangeTakeoffCursor(TCursor Value) = 0;
    virtual void CloseWindows() = 0;
    virtual void DoAutoScroll(TTarnScrollMode AScrollMode) = 0;
    virtual TPoint FindTracePoint(double x, double y, TColor BackColor) = 0;
    virtual TFPoint GetDrawingCoords(int ACoordX, int ACoordY, std::string& AUnits) = 0;
    // GetDrawingCoords for a drawing point. Here through the screen pixel the point falls in;
    // a viewer that snaps in drawing coordinates measures from the point itself.
    virtual TFPoint GetDrawingCoordsAt(const TTarnRealPoint& APoint, std::string& AUnits)
    {
        const TPoint screen = PointDrawingToScreen(APoint);
        return GetDrawingCoords(screen.X, screen.Y, AUnits);
    }
    virtual TPoint GetPoint(const TFPoint& P) = 0;
    virtual void HideWindows() = 0;
    virtual void Initialize() {}
    virtual void IterateEntityPoints() = 0;
    virtual TPoint PointDrawingToScreen(const TTarnRealPoint& inPoint) = 0;
    virtual TTarnRealPoint PointScreenToDrawing(const TPoint& InPoint) = 0;
    virtual void ReloadDrawing() = 0;
    virtual void ResetSelectedEntity(bool APaint) = 0;
    virtual void RestoreWindows() = 0;
    // Rotates by newRotation hundredths of a degree, filling uncovered parts with Color.
    virtual void doRotate(int newRotation, TColor Color);
    virtual void setAllTools(TTool newTool, TTool newToolShift, TTool newToolControl,
                             TTool newToolControlShift) = 0;
    virtual void setFileNamePaged(const std::string& newFileName, int newPage) = 0;
    // Applies a layer visibility text ("1" shown), first extending it with "1" characters
    // until it covers every layer.
    virtual void UpdateLayersVisible(std::string& AVisibility) = 0;
    virtual void UpdatePanWindow() = 0;
    virtual void UpdateMagWindow(const TTarnRealPoint& AMagCenter) = 0;

    // The control's own invalidation; the kinds may add to it.
    virtual void Invalidate();

    // ---- Stored settings (plain fields behind their properties) -----------------------------
    bool AddFileInfo() const { return fAddFileInfo; }
    void SetAddFileInfo(bool Value) { fAddFileInfo = Value; }
    QFont* Font() const { return fFont; }
    bool PanContDisplay() const { return fPanContDisplay; }
    bool ShowMagPanCloseButton() const { return fShowMagPanCloseButton; }
    void SetShowMagPanCloseButton(bool Value) { fShowMagPanCloseButton = Value; }
    QObject* MagPanMessageHandle() const { return fMagPanMessageHandle; }
    // Index of the shown drawing in the takeoff's drawing list; kept for the owner only.
    int DrawingIndex() const { return fDrawingIndex; }
    void SetDrawingIndex(int Value) { fDrawingIndex = Value; }
    TColor AppColor() const { return fAppColor; }
    void SetAppColor(TColor Value) { fAppColor = Value; }
    void SetViewerType(TTarnViewerType Value) { fViewerType = Value; }
    int SelectEntity() const { return fSelectEntity; }
    void SetSelectEntity(int Value) { fSelectEntity = Value; }
    bool SelectEntityEnable() const { return fSelectEntityEnable; }
    bool UseRegistry() const { return fUseRegistry; }
    const std::string& RegistryKey() const { return fRegistryKey; }
    const std::string& ININame() const { return fININame; }
    const std::string& SubWindowCaption() const { return fSubWindowCaption; }
    bool AllowShowHide() const { return fAllowShowHide; }
    void SetAllowShowHide(bool Value) { fAllowShowHide = Value; }
    TViewerTakeoffMode TakeoffMode() const { return fTakeoffMode; }
    // The smallest zoom allowed, in percent.
    double MinZoom() const { return fMinZoom; }
    // Set once a zoom, scroll or resize has moved the picture; only the owner clears it.
    bool Resized() const { return fResized; }
    void SetResized(bool Value) { fResized = Value; }

    // ---- Events (the viewer is the sender) --------------------------------------------------
    // After a paint (or the end of a pan drag): the owner draws the takeoff on DrawCanvas.
    TNotifyEvent OnDraw;
    TNotifyEvent OnPaint;
    TNotifyEvent OnStatusChange;
    TNotifyEvent OnSizeChange;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseExit;
    TNotifyEvent OnMouseLeave;
    TTarnDrawSelectedPointEvent OnDrawSelectedPoint;
    TTarnDrawSelectedLineEvent OnDrawSelectedLine;
    TTarnDrawSelectedCurveEvent OnDrawSelectedCurve;
    TIteratePointEvent OnIteratePoint;
    // The control's own mouse and size events. X and Y are client pixels of the sender, which
    // is the drawing area for the mouse.
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnResize;

protected:
    // Watches a component the viewer refers to; Notification runs when it is destroyed.
    void WatchComponent(QObject* component);
    // A watched component is being destroyed: the viewer drops its popup menu reference.
    virtual void Notification(QObject* component);
    // Sets the pointer to where it is and delivers a mouse move there with the given keys.
    void NudgeMouse(TShiftState Shift);

    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

    bool fAnti_Aliasing = true;
    bool fDithering = false;
    bool fZoomRectangle = false;
    bool fAddFileInfo = true;
    int fColorCount = 0;
    QFont* fFont = nullptr;
    bool fPanContDisplay = true;
    bool fShowMagPanCloseButton = false;
    QObject* fMagPanMessageHandle = nullptr;
    int fDrawingIndex = 0;
    TColor fAppColor = 0;
    TTarnViewerType fViewerType = tv_Default;
    bool fPaintInhibit = false;
    bool fDrawingLoaded = false;
    bool fDrawingLoadError = false;
    int fSelectEntity = 0;
    bool fSelectEntityEnable = false;
    bool fUseRegistry = false;
    std::string fRegistryKey;
    std::string fININame;
    std::string fSubWindowCaption;
    bool fAllowShowHide = true;
    TViewerTakeoffMode fTakeoffMode = tm_None;
    bool fEntitySnap = false;
    double fMinZoom = 0;
    bool fResized = false;

private:
    void ComponentDestroyed(QObject* component);

    TControlStyle fControlStyle = csCaptureMouse | csClickEvents | csDoubleClicks;
};

} // namespace tarn
