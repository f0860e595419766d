#pragma once
// TTarnCustomDXFViewer: the CAD kind of the viewer control. It owns one CAD image panel laid
// over its whole client area and answers the viewer interface from it: the coordinate
// contract of CAD drawings (drawing units of the current layout, Y up; 100 drawing units
// count as one inch), zoom, panning by mouse and by the pan window, the mouse tools and
// their cursors, rotation, scroll bars, and the mouse and paint events for the owner.
// Layers, layouts, entities, file opening and the drawing information come with the
// derived viewer; the operations it supplies are left abstract here.

#include "display/TarnCustomViewer.h"
#include "display/cad/TarnsgImage.h"

namespace tarn {

using TRotateImageEvent = std::function<void(int Rotation, TObject* Sender)>;

class TTarnCustomDXFViewer : public TTarnCustomViewer {
    Q_OBJECT
public:
    explicit TTarnCustomDXFViewer(QWidget* parent = nullptr);
    ~TTarnCustomDXFViewer() override;

    TTarnsgImage* TarnImage() const { return fDXFImage; }
    // Frees the current panel and takes Value (none leaves the viewer without one).
    virtual void SetTarnImage(TTarnsgImage* Value);
    virtual int LayoutCount() = 0;
    virtual int DefaultLayoutIndex() = 0;
    virtual TsgDXFLayout* getLayouts(int Index) = 0;
    virtual bool DisplayColor() = 0;
    virtual void SetDisplayColor(bool Value) = 0;
    virtual bool DisplayWeighted() = 0;
    virtual void SetDisplayWeighted(bool Value) = 0;
    virtual TsgDXFLayout* CurrentLayout() = 0;
    // Told the drawing point under every mouse release.
    virtual void MouseUpAt(const TTarnRealPoint& P) = 0;
    virtual void ChangeLayout(TsgDXFLayout* newLayout) = 0;
    virtual void DrawRect(QPainter& theCanvas, const TFRect& SourceRect, const TRect& DestRect,
                          bool Rotated) = 0;
    // Creates the image panel.
    virtual TTarnsgImage* NewImage();

    // The image panel's extents; all zero without a panel.
    TFRect Extents() const;
    TF2DRect PictureRect2D() const;
    void SetPictureRect2D(const TF2DRect& Value);

    void DoMousePan(int X0, int Y0, int X1, int Y1);
    // The pan window asks to centre the view on a drawing point ((0, 0) is ignored).
    void TarnCPanPan(const TFPoint& PanOrigin, TObject* Sender);
    // The pan window asks for an absolute scale.
    void TarnCPanZoom(double AFactor);

    TOnUpdatePanWindowEventCAD OnUpdatePanWindow;
    TOnChangePanWindowBufferEventCAD OnChangePanBuffer;
    TRotateImageEvent OnRotateImage;

    // The viewer interface, as this kind answers it.
    bool SupportsEntitySnap() const override { return true; }
    bool SupportsZoomRectangle() const override { return true; }
    void SetZoomRectangle(bool Value) override;
    bool Allow_Rotation() const override { return true; }
    int Rotation() const override;
    void SetRotation(int Value) override;
    // Set only by the file opening of the derived viewer; the base's writer does not change
    // what it answers.
    bool DrawingLoaded() const override { return fCADDrawingLoaded; }
    bool ShowTakeoffWhilePanning() const override;
    void SetShowTakeoffWhilePanning(bool Value) override;
    QPaintDevice* DrawCanvas() override;
    // 100 drawing units per inch; writing does nothing.
    int DpiX() const override { return 100; }
    void SetDpiX(int) override {}
    int DpiY() const override { return 100; }
    void SetDpiY(int) override {}
    bool Enable_ScrollBars() const override { return true; }
    std::string FileName() const override;
    void SetFileName(const std::string& Value) override;
    int LogicalHeight() const override;
    int LogicalWidth() const override;
    int OriginX() const override;
    int OriginY() const override;
    int Pages() const override;
    void SetPages(int Value) override;
    int PageNo() const override;
    void SetPageNo(int Value) override;
    // Percent: the navigator's scale (screen pixels per drawing unit) x 100.
    double Scale() const override;
    void SetScale(double Value) override;
    // Drawing width and height rounded, held under 131071.
    int SizeX() const override;
    int SizeY() const override;
    bool ViewScrollBars() const override;
    void SetViewScrollBars(bool Value) override;
    QMenu* ViewPopupMenu() const override { return fPopupMenu; }
    void SetViewPopupMenu(QMenu* Value) override;
    TCursor TakeoffCursor() const override;
    void SetTakeoffCursor(TCursor Value) override;
    void InvalidateControl() override;
    TPoint ZoomOrigin() override { return PictureRectCenter(); }
    TRect PictureRect() const override;
    void SetPictureRect(const TRect& Value) override;
    TPoint PictureRectCenter() const override;
    std::string FullFileName() const override { return FileName(); }
    void SetFullFileName(const std::string& Value) override { SetFileName(Value); }
    void SetPanContDisplay(bool Value) override;
    int ImageHeight() const override;
    int ImageWidth() const override;
    void SetMinZoom(double Value) override;
    void KeyPressed(TShiftState Shift) override;
    void ResetDrawing() override;
    void RestoreToFullSize() override;
    void StatusChange() override;
    void ZoomAt(double OrgX, double OrgY, double newZoom) override;
    // Refused: raises eInvalidMethod.
    void ZoomAtScreen(int OrgX, int OrgY, double newZoom) override;
    void ZoomCenter(double CtrX, double CtrY, double Zoom) override;
    void ChangeTakeoffCursor(TCursor) override {}
    // Colour trace is not offered: (-1, -1).
    TPoint FindTracePoint(double, double, TColor) override { return {-1, -1}; }
    TPoint GetPoint(const TFPoint& P) override;
    void Initialize() override;
    TPoint PointDrawingToScreen(const TTarnRealPoint& inPoint) override;
    TTarnRealPoint PointScreenToDrawing(const TPoint& InPoint) override;
    // Stores fFileName in the panel again; the drawing is not read.
    void ReloadDrawing() override;
    void doRotate(int newRotation, TColor Color) override;
    void setAllTools(TTool newTool, TTool newToolShift, TTool newToolControl,
                     TTool newToolControlShift) override;

    // The panel's children run the viewer's own mouse handling (and then the owner's events).
    void ImageMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y, TObject* Sender);
    void ImageMouseMove(TShiftState Shift, int X, int Y, TObject* Sender);
    void ImageMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y, TObject* Sender);

protected:
    // Set by the file opening of the derived viewer.
    void SetCADDrawingLoaded(bool Value) { fCADDrawingLoaded = Value; }
    void resizeEvent(QResizeEvent* event) override;

    TTarnsgImage* fDXFImage = nullptr;
    int fPanX = -1;
    int fPanY = -1;
    bool fMousing = false;
    bool fMiddleDown = false;
    std::string fFileName;
    int fPage = 0;
    bool fCADDrawingLoaded = false;
    bool fLoading = false;

private:
    void BindImage(TTarnsgImage* image);
    void UnbindImage(TTarnsgImage* image);
    void PaintStep(TObject* Sender);
    void PopupStep(bool IsTakeoffCursor);
    void ShowPopup(const QPoint& pos);

    QMenu* fPopupMenu = nullptr;
    bool fPopupAuto = true;
};

} // namespace tarn
