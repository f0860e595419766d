#pragma once
// TfrmAdvPrintPrvwOSM: the print preview the takeoff controller creates. It shows one drawing
// of the multi-drawing takeoff under its takeoff: a CAD drawing through a CAD image of its
// own (loaded from the takeoff window's CAD viewer, layers and layout copied), a raster or PDF
// page through the bitmap of the takeoff window's raster viewer. The page box (pbCAD) maps
// drawing points to the page, on screen and on the printer.
//
// PDF pages are always shown as raster here: Acrobat does not exist on this platform, so a
// PDF file kind with EnableAcrobat false (the only setting here) is the raster kind.
//
// Rotation turns the page a quarter turn counter-clockwise: a raster drawing by turning the
// viewer's bitmap (turned back when the preview closes), a CAD drawing by turning the
// preview's own CAD image about the origin.

#include "model/TarnScreenConst.h"
#include "ui/fAdvPrintPrvwOS.h"

namespace tarn {

class TCanvas;
class TTarnAdvVectorViewer;
class TTarnCADPaintBox;
class TTarnCustomViewer;
class TTarnsgImage;

class TfrmAdvPrintPrvwOSM : public TfrmAdvPrintPrvwOS {
    Q_OBJECT
public:
    explicit TfrmAdvPrintPrvwOSM(QWidget* parent = nullptr);
    ~TfrmAdvPrintPrvwOSM() override;

    enum class TViewKind { None, CAD, Raster };

    TTarnCADPaintBox* pbCAD;
    // The preview's own CAD image, behind the page box.
    TTarnsgImage* CADImage() const { return fCADImage; }
    // The CAD image while the drawing is shown as CAD, else none.
    TTarnsgImage* ActiveNavigator() const { return fActiveNavigator; }
    // The takeoff window's raster viewer, whose bitmap prints (not owned).
    TTarnAdvVectorViewer* LEADViewer = nullptr;
    TTarnCustomViewer* SelectedViewer() const { return fSelectedViewer; }
    TbsFileType FileType() const { return fFileType; }
    bool EnableAcrobat = false;
    bool SuppressScaleMessage = false;
    // 0 or -9000 (hundredths of a degree).
    int RasterRotation() const { return fRasterRotation; }
    TFRect DrawingRect() const;
    // The whole drawing (drawing units); the page box takes it as its source.
    void SetDrawingRect(const TFRect& rect);
    TViewKind ViewKind() const { return ViewKindOf(fFileType); }
    // Prepares the page at once instead of after the page box's first paint ("Preparing
    // page..."), so that what is painted next is the page itself.
    Q_INVOKABLE void WaitUntilRendered();

    // --- Virtual operations, continuing the order ---------------------------------------------

    virtual void SetSelectedViewer(TTarnCustomViewer* viewer);
    virtual void SetUpCADUnits();
    // Drawn after the drawing, before the takeoff; nothing here.
    virtual void PaintExtras(TCanvas&) {}
    virtual void SetFileType(TbsFileType value);
    // The engine's print-drawing event: the drawing into the printed view.
    virtual void PrintDrawingPage(TCanvas* PrintCanvas, int lPageWidth, int lPageHeight,
                                  double nPixelX, double nPixelY, bool bRotate, double& OriginX,
                                  double& OriginY, TRect& View);

    void LayoutPage() override;
    void PrintPage(bool ToFile, const std::string& FileName) override;
    void ShowView() override;
    void RotateCCW() override;
    void RotateCW() override;
    void RefreshPage() override;
    void ComputeView(TFRect& view, double factor, double cx, double cy) override;
    void CellChanged() override;
    double FitFactor(double MinX, double MinY, double MaxX, double MaxY) override;
    bool LoadDrawingFile(const std::string& FileName, int Page, int Rotation) override;

    void btnPrintOptionsClick() override;
    void btnOrientationClick() override;
    void btnFontClick() override;
    void btnRotateCCWClick() override;
    void btnRotateCWClick() override;
    void btnStyleLegendClick() override;
    void ScaleListChange() override;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    TViewKind ViewKindOf(TbsFileType type) const;
    TPreviewViewInput ViewInput() const;
    // The drawing rectangle of the drawing shown: CAD extents or the bitmap.
    void TakeDrawingRect();
    // Copies the CAD viewer's file, layout, layers and display settings into the CAD image.
    void LoadCADImage();
    // The CAD image loaded once the page has painted its preparing state (or a print asks
    // for it first), and the view applied to the drawing; nothing when it is not due.
    void LoadDueCADImage();
    // Turns the viewer's bitmap; -9000 is the counter-clockwise quarter turn.
    void TurnRasterBitmap(int angle);
    // "Drawing: " and the drawing's file name, shortened to fit status panel 0 as it is now
    // wide (again after every layout).
    void ShowDrawingName();
    // The page box's paint event.
    void PaintPage(QPainter& painter);
    // The page box's first paint: white with "Preparing page...", at once, while the page
    // itself (a drawing's first rendering may take seconds) is painted from the event loop
    // right after it.
    void PaintPreparingPage(QPainter& painter);
    // The drawing's source rectangle into dest on a painter, clipped to dest.
    void PaintDrawing(QPainter& painter, const TRect& dest);
    // Fits the printed view to the source and points the page box at it: the printer's page
    // takes the place of the screen for the takeoff's points. False when there is no source.
    bool PreparePrintedView(TRect& View);

    class TPageLink;
    std::unique_ptr<TPageLink> fPageLink;
    TTarnsgImage* fCADImage;
    TTarnsgImage* fActiveNavigator = nullptr;
    TTarnCustomViewer* fSelectedViewer = nullptr;
    TbsFileType fFileType = bsft_Unknown;
    int fRasterRotation = 0;
    TTarnRealPoint fCentreBeforeRotation;
    // The file LoadDrawingFile was given; empty before.
    std::string fDrawingFileName;
    // The page has been asked to paint itself in full (after the preparing state).
    bool fPageReady = false;
    // The CAD image is still to be loaded from the CAD viewer's file.
    bool fCADImageDue = false;
};

} // namespace tarn
