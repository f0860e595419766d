#pragma once
// TTarnLEADViewer: the raster kind of the viewer control. It shows the page bitmap of a raster
// image source in a paint area with two scroll bars, maps between paint-box pixels (screen)
// and bitmap pixels (drawing), fits the page, lets the mouse zoom, zoom by rectangle, pan or
// take off according to the tool of the modifier keys, paints the page and then asks its owner
// to draw the takeoff (OnDraw), and rotates or deskews the page.
//
// Abstract: the zoom-and-pan level supplies DragPan, MovePicture and ZoomToRectangle, and the
// takeoff level the entity, layer and sub-window operations. The image source is not owned.
// Screen coordinates here are client pixels of the paint box. User-interface thread only.

#include "display/TarnCustomViewer.h"
#include "display/raster/AutoTrace.h"
#include "display/raster/RasterViewGeometry.h"
#include "display/raster/TarnLEADImage.h"
#include "display/raster/TarnPaintBox.h"
#include "display/raster/TarnScrollBar.h"
#include "platform/core/Exception.h"

#include <memory>
#include <vector>

namespace tarn {

class TBusyDialog;

// The raster viewer's refusals ("Should not do this", "Function not yet imlimented").
class eLEADViewerException : public Exception {
public:
    using Exception::Exception;
};

// Asks the owner to reload the page; the owner sets result when it did.
using TResetDrawingEvent = std::function<void(bool& result, TObject* Sender)>;
using TTestBoundaryEvent = std::function<void(bool& result, const TPoint& ptTest, TObject* Sender)>;

class TTarnLEADViewer : public TTarnCustomViewer {
    Q_OBJECT
public:
    explicit TTarnLEADViewer(QWidget* parent = nullptr);
    ~TTarnLEADViewer() override;

    // ---- The viewer interface ------------------------------------------------------------
    int PaletteSize() const override { return 8; }
    int ViewBufferID() const override { return 1000; }
    bool SupportsTrace() const override { return true; }
    bool Allow_Anti_Aliasing() const override { return true; }
    bool Allow_Dithering() const override { return true; }
    bool Allow_Deskew() const override { return true; }
    bool Allow_Rotation() const override { return true; }
    bool Allow_Save() const override { return true; }
    bool Enable_ScrollBars() const override { return true; }
    bool Anti_Aliasing() const override { return true; }
    bool Dithering() const override { return true; }
    void SetAnti_Aliasing(bool Value) override;
    void SetDithering(bool Value) override;
    void SetZoomRectangle(bool Value) override;
    int Rotation() const override { return fRotation; }
    void SetRotation(int Value) override;
    bool ShowTakeoffWhilePanning() const override { return FShowTakeoffWhilePanning; }
    void SetShowTakeoffWhilePanning(bool Value) override { FShowTakeoffWhilePanning = Value; }
    TFRect DrawingRectangle() const override;
    QPaintDevice* DrawCanvas() override;
    int DpiX() const override;
    void SetDpiX(int Value) override;
    int DpiY() const override;
    void SetDpiY(int Value) override;
    std::string DrawingInfo() override;
    std::string FileName() const override;
    std::string FullFileName() const override;
    void SetFullFileName(const std::string& Value) override;
    void SetFileName(const std::string& Value) override;
    int LogicalHeight() const override;
    int LogicalWidth() const override;
    int ImageHeight() const override;
    int ImageWidth() const override;
    int OriginX() const override { return fGeom.PictureRect.Left; }
    int OriginY() const override { return fGeom.PictureRect.Top; }
    int Pages() const override;
    void SetPages(int Value) override;
    int PageNo() const override;
    void SetPageNo(int Value) override;
    double Scale() const override { return fGeom.Zoom * 100; }
    void SetScale(double Value) override;
    int SizeX() const override;
    int SizeY() const override;
    bool ViewScrollBars() const override { return fViewScrollBars; }
    void SetViewScrollBars(bool Value) override;
    QMenu* ViewPopupMenu() const override;
    void SetViewPopupMenu(QMenu* Value) override;
    TCursor TakeoffCursor() const override;
    void SetTakeoffCursor(TCursor Value) override { fTakeoffCursor = Value; }
    void ChangeTakeoffCursor(TCursor Value) override;
    void InvalidateControl() override;
    TPoint ZoomOrigin() override;
    TTarnRealPoint DrawingExtents() const override;
    TTarnRealPoint DrawingOrigin() const override;
    TRect PictureRect() const override { return fGeom.PictureRect; }
    void SetPictureRect(const TRect& Value) override { fGeom.PictureRect = Value; }
    TPoint PictureRectCenter() const override;
    TPoint ViewerSize() const override;
    bool Error(std::string& ErrorMess) override;
    void ResetDrawing() override;
    void RestoreToFullSize() override;
    TPoint GetPoint(const TFPoint& P) override;
    TPoint PointDrawingToScreen(const TTarnRealPoint& inPoint) override;
    TTarnRealPoint PointScreenToDrawing(const TPoint& InPoint) override;
    void ReloadDrawing() override;
    // Rotates the page by newRotation hundredths of a degree (9000 a quarter turn counter-
    // clockwise); angles off the quarter turns run in a busy window with a gauge. Uncovered
    // corners are white; Color only goes to the base operation. A rotation the imaging layer
    // cannot do raises eLEADViewerException and leaves page, layout and Rotation unchanged.
    void doRotate(int newRotation, TColor Color) override;
    void setAllTools(TTool newTool, TTool newToolShift, TTool newToolControl,
                     TTool newToolControlShift) override;
    void setFileNamePaged(const std::string& newFileName, int newPage) override;
    void UpdateMagWindow(const TTarnRealPoint& AMagCenter) override;

    // ---- Own operations and properties ------------------------------------------------------
    TTarnLEADImage* LEADImage() const { return fLEADImage; }
    bool MouseRect() const { return fMouseRect; }
    void SetMouseRect(bool Value) { fMouseRect = Value; }
    TRect DestRect() const { return fGeom.DestRect; }
    double MaxColorVar() const { return fMaxColorVar; }
    void SetMaxColorVar(double Value) { fMaxColorVar = Value; }
    // Colour auto-trace on the page bitmap (coordinates are bitmap pixels). FindTracePoint:
    // the nearest pixel within nine screen pixels of (x, y) that differs from BackColor by
    // more than MaxColorVar; (-2147483647, -2147483647) when there is none, when the bitmap
    // cannot be read or before the first layout.
    TPoint FindTracePoint(double x, double y, TColor BackColor) override;
    // Follows the line from AStart (leaving towards ADir) to AEnd; APoints receives the path
    // about ATraceRes points per inch apart. Results as TAutoTraceResult. A resolution below
    // 1 raises eLEADViewerException.
    int AutoTrace(const TTarnRealPoint& AStart, const TTarnRealPoint& ADir,
                  const TTarnRealPoint& AEnd, int ATraceRes, TColor BackColor,
                  TPointDynArray& APoints);
    trace::THSV RGBToHSV(TColor theColor) const { return tarn::RGBToHSV(theColor); }
    bool ClipToView() const { return fClipToView; }
    void SetClipToView(bool Value) { fClipToView = Value; }
    bool TraceIgnoreBoundaries() const { return fTraceIgnoreBoundaries; }
    void SetTraceIgnoreBoundaries(bool Value) { fTraceIgnoreBoundaries = Value; }
    int BitsPerPixel() const;
    // The drawing point under the paint box's centre, rounded.
    TPoint Center() const;
    TRect DrawingRect() const;
    // The visible part of the page in bitmap pixels (drawing points under the paint box's
    // first and last pixel, rounded).
    TRect PanRect() const;
    // Colour of the bitmap pixel under a screen point; white when there is none.
    TColor GetColor(const TPoint& thePoint) const;
    void CopyToClipboard();
    void UpdateDrawingBitmap();
    // Fits the page into the paint box.
    void InitializeDrawingRects();
    void LoadFromBitmap();
    void SaveToBMP(const std::string& FileName);
    // The viewer's colour (outside the page).
    TColor Color() const { return fColor; }
    void SetColor(TColor Value);

    TResetDrawingEvent OnResetDrawing;
    TOnUpdateCursorEvent OnUpdateCursor;
    TTestBoundaryEvent OnTestBoundary;

    // ---- Virtual operations of this level ----------------------------------------------------
    // Moves the picture by the mouse travel (X - PanX, Y - PanY) within the pan limits.
    virtual void DragPan(int X, int Y, int PanX, int PanY) = 0;
    // Paints the page from the image, then lets the owner draw the takeoff.
    virtual void PaintView();
    virtual void SetLEADImage(TTarnLEADImage* Value);
    // Paints the page layer and waits until every pixel of it is rendered, so that what is
    // grabbed, printed or compared next shows the finished view. The paint itself waits for the
    // render thread only a little (the page source's ViewWait).
    Q_INVOKABLE void WaitUntilRendered();
    // Shifts the destination by (dx, dy) and repaints.
    virtual void MovePicture(int dx, int dy, bool AUpdateScrollBars) = 0;
    // Zooms so that the rubber rectangle fills the paint box.
    virtual void ZoomToRectangle() = 0;

    // The drawing area and scroll bars, for the levels above and for tests.
    TTarnPaintBox* PaintBox() const { return fPaintBox; }
    TTarnScrollBar* ScrollBarH() const { return fScrollBarH; }
    TTarnScrollBar* ScrollBarV() const { return fScrollBarV; }
    const TRasterViewGeometry& Geometry() const { return fGeom; }
    // Brings both scroll bars up to date with the layout.
    void UpdateScrollBars();

protected:
    // Chooses the tool and cursor for the keys and buttons held; see the tool table.
    void UpdateCursor(TShiftState Shift);
    void PaintBoxMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    void PaintBoxMouseMove(TShiftState Shift, int X, int Y);
    void PaintBoxMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    // Draws the rubber rectangle's outline in the inverting mode (twice erases it).
    void DrawRubberRectangle();
    void ScrollBarScroll(TTarnScrollBar* bar, TScrollCode ScrollCode, int& ScrollPos);
    void ImagePanelResize();
    void LayoutChildren();
    // Paints the page layer: only the strips a shift exposed when the layout just moved,
    // else all of it.
    void RenderPageLayer();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    bool fViewScrollBars = false;
    QWidget* fImagePanel = nullptr;
    TTarnLEADImage* fLEADImage = nullptr;
    int fRotation = 0;
    bool fMousing = false;
    TTool fTool = 0;
    TTool fToolShift = 0;
    TTool fToolControl = 0;
    TTool fToolControlShift = 0;
    TCursor fTakeoffCursor = crDefault;
    bool fMouseRect = false;
    bool fPanning = false;
    bool fMiddleDown = false;
    bool fRectDrawn = false;
    int fLastX = 0;
    int fLastY = 0;
    std::unique_ptr<TBusyDialog> BusyDialog;
    bool fTraceIgnoreBoundaries = false;
    double fMaxColorVar = 0;
    bool fClipToView = false;
    int FHTrackPos = -1;
    int FVTrackPos = -1;
    TTarnPaintBox* fPaintBox = nullptr;
    // fPictureRect, fDestRect and fZoom with the fit and the transforms.
    TRasterViewGeometry fGeom;
    bool fIgnoreScrollBar = false;
    TTarnScrollBar* fScrollBarH = nullptr;
    TTarnScrollBar* fScrollBarV = nullptr;
    bool fPanInProgress = false;
    int fPanX = 0;
    int fPanY = 0;
    bool FShowTakeoffWhilePanning = false;
    bool fRectZooming = false;
    int fZoomX0 = 0;
    int fZoomY0 = 0;
    int fZoomX1 = 0;
    int fZoomY1 = 0;
    TColor fColor = clBtnFace;

private:
    // The layout the page layer was last rendered for.
    TRect fLayerPicture;
    TRect fLayerDest;
    qint64 fLayerPixels = 0;
    QSize fLayerSize;
    bool fLayerValid = false;
};

} // namespace tarn
