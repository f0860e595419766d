#pragma once
// TTarnsgImage: the CAD image panel. It owns one navigator filling its client area and two
// scroll bars of its own, opens CAD files and their saved views, binds the reference
// resolvers and search folders to every drawing opened, keeps the bars in step with the
// navigator, pans by mouse drags within the navigator's bounds and hands the navigator's
// events on. Screen values are client pixels of the navigator.

#include "display/cad/TarnCustomNav.h"
// The scroll codes (TScrollCode) the raster viewer's bars use too.
#include "display/raster/TarnScrollBar.h"

#include <QWidget>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QScrollBar;

namespace tarn {

// The panel's paint event: the canvas to draw on and its rectangle (client pixels).
using TPanelPaintEvent = std::function<void(QImage* Canvas, const TRect& Rect, TObject* Sender)>;

class TTarnsgImage : public QWidget, public TObject {
    Q_OBJECT
public:
    explicit TTarnsgImage(QWidget* parent = nullptr);
    ~TTarnsgImage() override;

    TTarnCustomNav* Navigator() const { return FNav; }
    QScrollBar* HScrollBar() const { return FHScrollBar; }
    QScrollBar* VScrollBar() const { return FVScrollBar; }

    bool ShowScrollBars() const { return FShowScrollBars; }
    // Lays the bars out again.
    void SetShowScrollBars(bool Value);
    bool HScrollVisible() const { return FHScrollVisible; }
    bool VScrollVisible() const { return FVScrollVisible; }
    bool Panning = false;
    bool ShowTakeoffWhilePanning = true;
    const std::shared_ptr<TGraphic>& Graphic() const { return FGraphic; }
    TsgCADImage* Image() const { return FImage; }
    // Folders searched for external references; the list stays its owner's.
    const std::vector<std::string>* XRefSearchPath = nullptr;
    TsgCADXRefResolver CADXRefResolver;
    TsgCADSHXResolver CADSHXResolver;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseExit;
    TPanelPaintEvent OnPaint;

    // Stored for the owner.
    int PageNo = 0;
    int Pages = 0;
    int DpiX = 0;
    int DpiY = 0;
    std::string FullFileName;
    bool MouseRect = false;
    bool AllowWheelZoom() const { return FAllowWheelZoom; }
    // Also switches the navigator's wheel zoom.
    void SetAllowWheelZoom(bool Value);

    // The navigator's settings and state.
    bool AutoFocus() const { return FNav->AutoFocus; }
    void SetAutoFocus(bool Value) { FNav->AutoFocus = Value; }
    bool CenterAlignment() const { return FNav->CenterAlignment; }
    void SetCenterAlignment(bool Value) { FNav->CenterAlignment = Value; }
    bool ContinuousPanning() const { return FNav->ContinuousPanning; }
    void SetContinuousPanning(bool Value) { FNav->ContinuousPanning = Value; }
    bool MouseDragging() const { return FNav->MouseDragging; }
    void SetMouseDragging(bool Value) { FNav->MouseDragging = Value; }
    bool RectZooming() const { return FNav->RectZooming; }
    void SetRectZooming(bool Value) { FNav->RectZooming = Value; }
    double Scale() const { return FNav->Scale(); }
    void SetScale(double Value) { FNav->SetScale(Value); }
    int Rotation() const { return FNav->Rotation(); }
    void SetRotation(int Value) { FNav->SetRotation(Value); }
    TCursor CursorId() const { return FNav->CursorId(); }
    TCursor TakeoffCursor() const { return FNav->TakeoffCursor(); }
    void SetTakeoffCursor(TCursor Value) { FNav->SetTakeoffCursor(Value); }
    TTool Tool() const { return FNav->Tool; }
    void SetTool(TTool Value) { FNav->Tool = Value; }
    TTool ToolShift() const { return FNav->ToolShift; }
    void SetToolShift(TTool Value) { FNav->ToolShift = Value; }
    TTool ToolControl() const { return FNav->ToolControl; }
    void SetToolControl(TTool Value) { FNav->ToolControl = Value; }
    TTool ToolControlShift() const { return FNav->ToolControlShift; }
    void SetToolControlShift(TTool Value) { FNav->ToolControlShift = Value; }
    bool VportOpened() const { return FNav->VportOpened; }
    void SetVportOpened(bool Value) { FNav->VportOpened = Value; }
    float ZoomInChange() const { return FNav->ZoomInChange; }
    void SetZoomInChange(float Value) { FNav->ZoomInChange = Value; }
    float ZoomOutChange() const { return FNav->ZoomOutChange; }
    void SetZoomOutChange(float Value) { FNav->ZoomOutChange = Value; }
    // Percent (scale x 100).
    double MinZoom() const { return FNav->MinZoom; }
    void SetMinZoom(double Value) { FNav->MinZoom = Value; }
    // The navigator's graphic now; Graphic() is the one of its last picture change.
    const std::shared_ptr<TGraphic>& Picture() const { return FNav->Graphic(); }
    void SetPicture(std::shared_ptr<TGraphic> Value) { FNav->SetGraphic(std::move(Value)); }
    TF2DRect PictureRect2D() const { return FNav->PictureRect2D(); }
    void SetPictureRect2D(const TF2DRect& Value) { FNav->SetPictureRect2D(Value); }

    // The navigator's events (Sender: the navigator).
    const TNotifyEvent& OnChangeScale() const { return FNav->OnChangeScale; }
    void SetOnChangeScale(TNotifyEvent Value) { FNav->OnChangeScale = std::move(Value); }
    const TMouseEvent& OnMouseDown() const { return FNav->OnMouseDown; }
    void SetOnMouseDown(TMouseEvent Value) { FNav->OnMouseDown = std::move(Value); }
    const TMouseMoveEvent& OnMouseMove() const { return FNav->OnMouseMove; }
    void SetOnMouseMove(TMouseMoveEvent Value) { FNav->OnMouseMove = std::move(Value); }
    const TMouseEvent& OnMouseUp() const { return FNav->OnMouseUp; }
    void SetOnMouseUp(TMouseEvent Value) { FNav->OnMouseUp = std::move(Value); }
    const TNotifyEvent& OnPictureMove() const { return FNav->OnPictureMove; }
    void SetOnPictureMove(TNotifyEvent Value) { FNav->OnPictureMove = std::move(Value); }
    const TOnUpdateCursorEvent& OnUpdateCursor() const { return FNav->OnUpdateCursor; }
    void SetOnUpdateCursor(TOnUpdateCursorEvent Value) { FNav->OnUpdateCursor = std::move(Value); }

    double AbsHeight() const { return FNav->AbsHeight(); }
    double AbsWidth() const { return FNav->AbsWidth(); }
    QImage* Canvas() const { return FNav->Canvas(); }
    TFRect Extents() const { return FNav->Extents(); }
    int ImageHeight() const { return FNav->height(); }
    int ImageWidth() const { return FNav->width(); }
    const TFRect& InitPictureRect() const { return FNav->InitPictureRect(); }
    int OriginX() const { return FNav->OriginX(); }
    int OriginY() const { return FNav->OriginY(); }
    int PictureHeight() const { return FNav->PictureHeight(); }
    int PictureWidth() const { return FNav->PictureWidth(); }
    TRect PictureRect() const { return FNav->PictureRect(); }
    int PictureRectHeight() const { return FNav->PictureRect().Height(); }
    int PictureRectWidth() const { return FNav->PictureRect().Width(); }
    TPoint PictureRectCenter() const { return FNav->PictureRectCenter(); }
    double ScaleX() const { return FNav->ScaleX(); }
    double ScaleY() const { return FNav->ScaleY(); }
    TsgDXFVport* VPort() const { return FNav->VPort(); }
    TFRect VPortRect() const { return FNav->VPortRect(); }

    // The virtual operations of the panel; each runs the navigator's.
    virtual void DoRotation(int NewRotation);
    virtual TPoint IntGetPoint(const TFPoint& Pt);
    virtual TTarnRealPoint PointScreenToDrawing(const TPoint& inPoint);

    // The navigator, both bars, then the panel itself.
    void Invalidate();
    // Gives the bars their kinds and the system's thickness.
    void Loaded();

    // Opens a CAD file in the navigator under the busy cursor; with ADraw the whole
    // drawing is fitted and then the saved view opened. Errors of the reader reach the
    // caller after the cursor and the navigator's updates were restored.
    void LoadFromFile(const std::string& AFileName, bool ADraw);
    // Chooses the first view: the saved viewport when it is worth opening in model space,
    // else the whole drawing.
    void OpenDrawing();
    bool OpenVPort() { return FNav->OpenVPort(); }
    void FitToSize() { FNav->FitToSize(); }
    bool AlterScale(double AFactor, bool AIsAbsolute, TPoint APosition)
    {
        return FNav->AlterScale(AFactor, AIsAbsolute, APosition);
    }
    bool ShowRect(const TFRect& ARect) { return FNav->ShowRect(ARect); }
    bool ZoomToProject(const TRect& ProjRect) { return FNav->ZoomToProject(ProjRect); }
    void MovePictureRect(int ADeltaX, int ADeltaY) { FNav->MovePictureRect(ADeltaX, ADeltaY); }
    bool MovePictureRect2D(double ADeltaX, double ADeltaY)
    {
        return FNav->MovePictureRect2D(ADeltaX, ADeltaY);
    }
    // Pans for a mouse move from (X1, Y1) to (X0, Y0), within the expanded initial rectangle.
    void DoMousePan(int X0, int Y0, int X1, int Y1);
    TFPoint GetDrawingCoords(int ACoordX, int ACoordY, std::string& AUnits)
    {
        return FNav->GetDrawingCoords(ACoordX, ACoordY, AUnits);
    }
    TFPoint GetDrawingCoordsAt(const TFPoint& APoint, std::string& AUnits)
    {
        return FNav->GetDrawingCoordsAt(APoint, AUnits);
    }
    TPoint TarnGetPoint(const TFPoint& APoint) { return FNav->TarnGetPoint(APoint); }
    TFRect TransformRectangle(const TFRect& InRect) const
    {
        return FNav->TransformRectangle(InRect);
    }
    // The navigator's picture changed.
    void DoPictureChange(TObject* Sender);
    void UnFreezeAllLayers() { FNav->UnFreezeAllLayers(); }
    void UpdateCursor(TShiftState KeyState) { FNav->UpdateCursor(KeyState); }
    // The navigator's scroll position step.
    void UpdateScrollBars();
    void RestoreScale() { FNav->RestoreScale(); }
    void OnImagePaint(TObject* Sender);

    // Suspends the panel's painting; the last EndUpdate repaints.
    void BeginUpdate();
    void EndUpdate();

    // The scroll event of a bar: code and the position it asks for (which may be changed).
    void ScrollEvent(QScrollBar* Bar, TScrollCode ScrollCode, int& ScrollPos);
    // The bars' state in the class library's terms (Max includes the page).
    const TScrollBarState& HBarState() const { return fHState; }
    const TScrollBarState& VBarState() const { return fVState; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetScrollsRange(TObject* Sender);
    void SetScrollsPosition(TObject* Sender);
    void LayoutChildren();
    void ApplyBar(QScrollBar* bar, const TScrollBarState& state);
    void MoveTowardsStart(bool horizontal, int n);
    void MoveTowardsEnd(bool horizontal, int n);
    void Track(bool horizontal, bool ending, int scrollPos);
    int BarThickness() const;

    TTarnCustomNav* FNav;
    QScrollBar* FHScrollBar;
    QScrollBar* FVScrollBar;
    bool FShowScrollBars = false;
    bool FHScrollVisible = false;
    bool FVScrollVisible = false;
    int FHTrackPos = -1;
    int FVTrackPos = -1;
    std::shared_ptr<TGraphic> FGraphic;
    TsgCADImage* FImage = nullptr;
    bool FAllowWheelZoom = false;
    TScrollBarState fHState;
    TScrollBarState fVState;
    int fUpdateCount = 0;
    int fHBarHeight = 17;
    int fVBarWidth = 17;
    // An error of painting the present graphic has been shown.
    bool fPaintErrorShown = false;
};

} // namespace tarn
