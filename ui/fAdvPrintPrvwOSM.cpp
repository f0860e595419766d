// The multi-drawing print preview: creation, the kinds of view, the drawing's units, showing
// and closing, the view for a scale and the rotation. Painting and printing are in
// fAdvPrintPrvwOSMPaint.cpp.

#include "ui/fAdvPrintPrvwOSM.h"

#include "Components/oem/TarnNumbers.h"
#include "display/cad/TarnAdvDXFViewer.h"
#include "display/cad/TarnsgImage.h"
#include "display/takeoff/TarnAdvVectorViewer.h"
#include "model/LinkedControl.h"
#include "platform/cad/TsgCADImage.h"
#include "platform/report/ScreenCursor.h"
#include "ui/FontConvert.h"
#include "ui/TarnCADPaintBox.h"
#include "ui/fAdvPrintPrvwEngine.h"
#include "widgets/MRUFileList.h"
#include "widgets/ScreenInfo.h"
#include "widgets/TarnAdvGlowButton.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>

namespace tarn {

// The page box as the engine's linked control.
class TfrmAdvPrintPrvwOSM::TPageLink final : public TLinkedControl {
public:
    // The link keeps a reference to the page box, so it reports the size at the time of the call
    // and must not be used after the box is gone.
    explicit TPageLink(QWidget& box) : box_(box) {}
    int Width() const override { return box_.width(); }
    int Height() const override { return box_.height(); }

private:
    QWidget& box_;
};

TfrmAdvPrintPrvwOSM::TfrmAdvPrintPrvwOSM(QWidget* parent)
    : TfrmAdvPrintPrvwOS(std::make_unique<TPreviewDrawList>(), parent)
{
    // The engine handed to the base is a TPreviewDrawList, which is what makes the static_cast
    // further down valid. The callbacks set here capture this or pbCAD, so they may only run while
    // the form exists.
    TTarnAdvDrawListN& e = Engine();
    e.SetAllCells(true);
    e.SetDrawScale(1);
    e.UseStyles = false;

    // Both children share pnlPrintArea and overlap fully; lowering one and raising the other keeps
    // the page box on top, where its paint event draws the page.
    fCADImage = new TTarnsgImage(pnlPrintArea);
    fCADImage->lower();
    pbCAD = new TTarnCADPaintBox(pnlPrintArea);
    pbCAD->raise();
    pbCAD->OnPaint = [this](QPainter& painter) { PaintGuarded([&] { PaintPage(painter); }); };
    fPageLink = std::make_unique<TPageLink>(*pbCAD);

    e.OnClearBitMap = [this](TObject*) { pbCAD->update(); };
    e.OnPrintDrawing = [this](TCanvas* canvas, int w, int h, double px, double py, bool rotate,
                              double& ox, double& oy, TRect& view, TObject*) {
        PrintDrawingPage(canvas, w, h, px, py, rotate, ox, oy, view);
    };
    e.OnGetScaledPoint = [this](double x, double y, bool rotate, TPoint& p, TObject*) {
        p = pbCAD->PrintDrawingToScreen({x, y}, rotate);
    };
    // CAD and raster points take the same path because the page box's mapping already knows which
    // kind it is showing. The current fRotated is read at each call, so the handler need not be
    // set again after a rotation.
    auto previewPoint = [this](int& X, int& Y, double x, double y, TObject*) {
        const TPoint p = pbCAD->PrintDrawingToScreen({x, y}, fRotated);
        X = p.X;
        Y = p.Y;
    };
    e.OnGetCADPoint = previewPoint;
    e.OnGetRasterPoint = previewPoint;
    static_cast<TPreviewDrawList&>(e).OnComposePage = [this](TRect& view) {
        PreparePrintedView(view);
    };

    // Must come after pbCAD, fCADImage and fPageLink exist, since it writes to the mapping and
    // hands the link to the engine. A virtual call in a constructor runs this class's own version.
    SetFileType(bsft_LEAD);
    HelpContext = 5500;
    MarginsHelpContext = 5500;
    btnStyleLegend->setVisible(true);
}

TfrmAdvPrintPrvwOSM::~TfrmAdvPrintPrvwOSM()
{
    // fPageLink is destroyed with this level's members, before the base destructors run, so the
    // engine must let go of it first.
    Engine().SetPaintBox(nullptr);
}

// --- Kinds of view, file kind and units ------------------------------------------------------

TfrmAdvPrintPrvwOSM::TViewKind TfrmAdvPrintPrvwOSM::ViewKindOf(TbsFileType type) const
{
    // bsft_CAD is CAD under every viewer setting, while bsft_CAD2 depends on it: with tv_Default,
    // version 3 gives CAD and version 2 gives Raster. LoadDrawingFile has its own test, which also
    // counts bsft_CAD with version 1 as raster.
    const TTarnViewerType viewer = Engine().ViewerType();
    const int version = Engine().ViewerVersion();
    const bool defaultCAD = viewer == tv_Default && version > 2;
    if (type == bsft_CAD || (type == bsft_CAD2 && (viewer == tv_CAD || defaultCAD)))
        return TViewKind::CAD;
    if (type == bsft_LEAD || type == bsft_PDF ||
        (type == bsft_CAD2 && (viewer == tv_Raster || (viewer == tv_Default && version <= 2))))
        return TViewKind::Raster;
    return TViewKind::None;
}

void TfrmAdvPrintPrvwOSM::SetFileType(TbsFileType value)
{
    // The kind is replaced before it is compared with the current one, so asking for PDF while
    // LEAD is shown and Acrobat is off returns early and changes nothing.
    if (Engine().ViewerVersion() == 1 || (value == bsft_PDF && !EnableAcrobat))
        value = bsft_LEAD;
    if (value == fFileType)
        return;
    fFileType = value;
    // Everything that depends on the kind is switched together here: navigator, mapping mode and
    // engine flags. Setting fFileType alone would leave the page box mapping points for the former
    // kind.
    const bool cad = ViewKindOf(value) == TViewKind::CAD;
    fActiveNavigator = cad ? fCADImage : nullptr;
    pbCAD->Mapping().RasterMode = !cad;
    TTarnAdvDrawListN& e = Engine();
    e.SetIsCAD(cad);
    e.SetIsPDF(false);
    e.SetPaintBox(fPageLink.get());
}

void TfrmAdvPrintPrvwOSM::SetSelectedViewer(TTarnCustomViewer* viewer)
{
    fSelectedViewer = viewer;
}

void TfrmAdvPrintPrvwOSM::SetUpCADUnits()
{
    TTarnAdvDrawListN& e = Engine();
    e.PDFMode = false;
    // Resolution and axis units must follow the same metric test, or lengths would be measured in
    // one system and labelled in the other.
    const bool metric = e.Units() == 2;
    const double res = metric ? 39.37007874015748 : 100;
    e.SetXRes(res);
    e.SetYRes(res);
    for (TAXIS* axis : {e.XAxis(), e.YAxis()}) {
        axis->axMin = axis->axMax = 0;
        axis->axUnits = metric ? 2 : 1;
    }
    btnRotateCCW->setEnabled(true);
    btnShowDrawing->setEnabled(true);
}

bool TfrmAdvPrintPrvwOSM::LoadDrawingFile(const std::string& FileName, int, int)
{
    TTarnAdvDrawListN& e = Engine();
    const TTarnViewerType viewer = e.ViewerType();
    const int version = e.ViewerVersion();
    const bool raster =
        fFileType == bsft_LEAD || fFileType == bsft_PDF ||
        (fFileType == bsft_CAD && version == 1) ||
        (fFileType == bsft_CAD2 && (viewer == tv_Raster || (viewer == tv_Default && version <= 2)));
    // Raster drawings take their resolution from the bitmap; the others get the fixed values of
    // SetUpCADUnits. The page and rotation arguments are not used.
    if (raster) {
        e.PDFMode = false;
        const int dpiX = LEADViewer ? LEADViewer->DpiX() : 0;
        const int dpiY = LEADViewer ? LEADViewer->DpiY() : 0;
        uint16_t unit = 1;
        // With a known resolution, metric drawings need pixels per centimetre: 200 dpi becomes 200
        // / 2.54, about 78.7. Without a viewer, or when either value is 0, the screen's resolution
        // stands in and the axis unit stays 1 even for metric drawings.
        if (dpiX > 0 && dpiY > 0) {
            const bool metric = e.Units() == 2;
            e.SetXRes(metric ? dpiX / 2.54 : dpiX);
            e.SetYRes(metric ? dpiY / 2.54 : dpiY);
            unit = metric ? 2 : 1;
        } else {
            const int screenDpi = ScreenMetrics().PixelsPerInch;
            e.SetXRes(screenDpi);
            e.SetYRes(screenDpi);
        }
        for (TAXIS* axis : {e.XAxis(), e.YAxis()}) {
            axis->axMin = axis->axMax = 0;
            axis->axUnits = unit;
        }
        btnRotateCCW->setEnabled(true);
    } else {
        SetUpCADUnits();
    }
    fDrawingFileName = FileName;
    ShowDrawingName();
    return true;
}

void TfrmAdvPrintPrvwOSM::ShowDrawingName()
{
    // LayoutPage also calls this, possibly before a drawing is given; the panel then keeps its
    // text.
    if (fDrawingFileName.empty())
        return;
    const QFontMetrics metrics(sbPanels[0]->font());
    // A framed label indents its text by half an "x".
    const int room = sbPanels[0]->contentsRect().width() - metrics.horizontalAdvance("Drawing: x");
    // The name is measured with the panel's own font through the callback, so the shortening
    // matches what the label will draw.
    const std::string shortName =
        MinimizeName(fDrawingFileName, room, [&](const std::string& text) {
            return metrics.horizontalAdvance(QString::fromStdString(text));
        });
    sbPanels[0]->setText(QString::fromStdString("Drawing: " + shortName));
}

// --- Showing and closing ----------------------------------------------------------------------

void TfrmAdvPrintPrvwOSM::FormShow()
{
    TfrmAdvPrintPrvwOS::FormShow();
    // The engine is prepared before any scale or view is worked out; a false result is kept in
    // fNothingToPrint.
    fNothingToPrint = !Engine().PreviewPrep();
    fCADImage->lower();
    pbCAD->setFont(ToQFont(fPrintFont));
    const TViewKind kind = ViewKind();
    if (kind == TViewKind::CAD) {
        pbCAD->raise();
        // Reading a large drawing takes seconds: the page paints "Preparing page..." first.
        fCADImageDue = true;
    } else if (kind == TViewKind::Raster) {
        pbCAD->raise();
    }
    // The order matters: the drawing rectangle feeds the scale and view, and ShowView then hands
    // the view to the page box. A CAD drawing goes through the same three steps again in
    // LoadDueCADImage, once its image has been read.
    TakeDrawingRect();
    ApplyScale(fPrintFactor);
    ShowView();
}

void TfrmAdvPrintPrvwOSM::LoadDueCADImage()
{
    if (!fCADImageDue)
        return;
    // Cleared before loading, so a second call, from the paint timer or from PrintPage, does not
    // read the file again. A failed load is therefore not retried.
    fCADImageDue = false;
    LoadCADImage();
    TakeDrawingRect();
    ApplyScale(fPrintFactor);
    ShowView();
}

void TfrmAdvPrintPrvwOSM::LoadCADImage()
{
    // The file, layout and layers come from a DXF viewer only; with any other viewer, or none, the
    // image stays as it was.
    auto* viewer = dynamic_cast<TTarnAdvDXFViewer*>(fSelectedViewer);
    if (!viewer)
        return;
    try {
        fCADImage->LoadFromFile(viewer->FullFileName(), false);
    } catch (const std::exception& error) {
        ShowMessage("Print Preview", error.what(), mtError, TMsgDlgButtons{mbOK});
        return;
    }
    // The image starts unturned; ShowView, which follows in LoadDueCADImage, turns it if the page
    // is rotated.
    fCADImage->SetRotation(0);
    TsgCADImage* image = fCADImage->Image();
    if (!image)
        return;
    image->IsShowLineWeight = true;
    image->DrawMode = dmNormal;
    image->UseWinEllipse = true;
    image->BackgroundColor = clWhite;
    // The preview's image has layout objects of its own, so the viewer's current layout is matched
    // by name. When no layout has that name, the image keeps its own.
    if (TsgDXFLayout* shown = viewer->CurrentLayout())
        if (TsgDXFLayout* layout = image->Converter().FindLayout(shown->Name))
            image->SetCurrentLayout(*layout);
    // Layers are paired by index, which relies on both sides having read the same file; the
    // smaller count keeps the index within both lists.
    const int layers = std::min(viewer->LayerCount(), image->Converter().LayersCount());
    for (int i = 0; i < layers; ++i)
        image->Converter().Layers(i).Visible = viewer->getLayerVisible(i);
    image->IsShowLineWeight = viewer->DisplayWeighted();
    image->DrawMode = viewer->DisplayColor() ? dmNormal : dmBlack;
    // The extents are taken last, after the layout and the layers' visibility are settled, because
    // TakeDrawingRect uses them as the whole drawing.
    image->GetExtents();
}

void TfrmAdvPrintPrvwOSM::FormClose()
{
    Engine().SetStyleControl(nullptr);
    // The bitmap belongs to the takeoff window's viewer, so a quarter turn left on it would show
    // there after the preview closes. The CAD image is the preview's own and needs no turning
    // back.
    if (ViewKind() == TViewKind::Raster && fRasterRotation != 0)
        TurnRasterBitmap(9000);
    TfrmAdvPrintPrvwOS::FormClose();
}

void TfrmAdvPrintPrvwOSM::LayoutPage()
{
    // The base must run first: it fills fLayout, from which the sizes below are read.
    TfrmAdvPrintPrvwOS::LayoutPage();
    pbCAD->setGeometry(0, 0, fLayout.AreaWidth, fLayout.AreaHeight);
    fCADImage->setGeometry(0, 0, fLayout.AreaWidth, fLayout.AreaHeight);
    Engine().PrintUnitLength = fLayout.PPIX / fLayout.ScrnToPrnt;
    // The status panel has its laid-out width only now: the controller loads the drawing
    // before the window is first laid out.
    ShowDrawingName();
}

// --- Drawing rectangle and view ---------------------------------------------------------------

TFRect TfrmAdvPrintPrvwOSM::DrawingRect() const
{
    return pbCAD->Mapping().DrawingRect();
}

void TfrmAdvPrintPrvwOSM::SetDrawingRect(const TFRect& rect)
{
    pbCAD->SetDrawingRect(rect);
}

void TfrmAdvPrintPrvwOSM::TakeDrawingRect()
{
    // When the image or bitmap is not there, the former rectangle stays.
    switch (ViewKind()) {
    case TViewKind::CAD:
        if (TsgCADImage* image = fCADImage->Image())
            SetDrawingRect(image->Extents());
        break;
    case TViewKind::Raster:
        if (LEADViewer && LEADViewer->LEADImage()) {
            // The corners are pixel positions, so the far one is the last pixel: a bitmap of 1700
            // by 2200 gives (0, 0) to (1699, 2199).
            const TTarnLEADImage& bitmap = *LEADViewer->LEADImage();
            SetDrawingRect({{0, 0, 0},
                            {static_cast<double>(bitmap.BitmapWidth() - 1),
                             static_cast<double>(bitmap.BitmapHeight() - 1), 0}});
        }
        break;
    case TViewKind::None:
        break;
    }
}

TPreviewViewInput TfrmAdvPrintPrvwOSM::ViewInput() const
{
    // The values are matched to the fields of TPreviewViewInput by position, so their order here
    // must follow the struct's.
    return {fLayout.PageWidth, fLayout.PageHeight, fLayout.PPIX,   fLayout.PPIY,
            fTakeoffFactor,    Engine().XRes(),    Engine().YRes()};
}

double TfrmAdvPrintPrvwOSM::FitFactor(double MinX, double MinY, double MaxX, double MaxY)
{
    return PreviewFitFactor(ViewInput(), ViewKind() != TViewKind::Raster, pbCAD->width(),
                            pbCAD->height(), MinX, MinY, MaxX, MaxY);
}

void TfrmAdvPrintPrvwOSM::ComputeView(TFRect& view, double factor, double cx, double cy)
{
    // The view is passed in by the caller and left untouched when there is no raster viewer, when
    // the scale is refused, or when the kind is None.
    switch (ViewKind()) {
    case TViewKind::Raster: {
        if (!LEADViewer)
            return;
        const TRasterPreviewView raster =
            RasterPreviewView(ViewInput(), factor, cx, cy, LEADViewer->DpiX(), LEADViewer->SizeX(),
                              LEADViewer->SizeY());
        // With SuppressScaleMessage set, a view that is too small is not refused: the message is
        // skipped and the view is taken as computed.
        if (raster.TooSmall && !SuppressScaleMessage) {
            ShowMessage("Invald Scale",
                        "Selected scale is too small. Please select a larger scale.", mtWarning,
                        TMsgDlgButtons{mbOK});
            return;
        }
        view = raster.View;
        break;
    }
    case TViewKind::CAD:
        view = CADPreviewView(ViewInput(), factor, cx, cy, DrawingRect(), pbCAD->Mapping().Scale);
        break;
    case TViewKind::None:
        break;
    }
}

void TfrmAdvPrintPrvwOSM::ShowView()
{
    const TViewKind kind = ViewKind();
    if (kind == TViewKind::None)
        return;
    // The drawing's area ends one pixel above the title block, so the two do not overlap.
    pbCAD->SetDestRect({0, 0, pbCAD->width(), fLayout.TitleRect.Top - 1});
    if (kind == TViewKind::CAD) {
        // DoRotation gets the difference from the image's present angle: from 0 to 9000 it turns
        // by 9000, and a second call turns by 0. ShowView can thus follow RotateCCW, or run
        // repeatedly, without turning the drawing further.
        const int wanted = fRotated ? 9000 : 0;
        if (fCADImage->Image() && fCADImage->Rotation() != wanted)
            fCADImage->DoRotation(wanted - fCADImage->Rotation());
        pbCAD->Mapping().Rotated = fRotated;
        pbCAD->SetSourceRect(fRotated ? RotatedCADSource(fView) : fView);
    } else {
        // A turn changes the bitmap itself and would add up, so it is made only when
        // fRasterRotation shows that the bitmap is not yet in the wanted position.
        if (fRotated && fRasterRotation != -9000)
            TurnRasterBitmap(-9000);
        else if (!fRotated && fRasterRotation != 0)
            TurnRasterBitmap(9000);
        pbCAD->Mapping().Rotated = fRotated;
        pbCAD->SetSourceRect(fView);
    }
    pbCAD->update();
}

void TfrmAdvPrintPrvwOSM::RefreshPage()
{
    pbCAD->update();
}

void TfrmAdvPrintPrvwOSM::CellChanged()
{
    const TViewKind kind = ViewKind();
    if (kind == TViewKind::None)
        return;
    // The scale is a percentage, from the page box for CAD and from the raster viewer otherwise.
    // Zero, which also stands for no viewer, leaves the engine as it is and keeps the division
    // below valid.
    const double scale =
        kind == TViewKind::CAD ? pbCAD->Mapping().Scale : (LEADViewer ? LEADViewer->Scale() : 0);
    if (scale == 0)
        return;
    TTarnAdvDrawListN& e = Engine();
    const TFRect& source = pbCAD->Mapping().SourceRect();
    // At a scale of 50 the draw scale is 100 / 50 = 2. The origin is the source's top left corner,
    // rounded to whole units.
    e.SetDrawScale(100 / scale);
    e.SetOrgX(static_cast<double>(Round(source.TopLeft.X)));
    e.SetOrgY(static_cast<double>(Round(source.TopLeft.Y)));
    e.SetZoom(scale);
}

void TfrmAdvPrintPrvwOSM::ScaleListChange()
{
    // A new choice goes to the base. Choosing the same entry again still rebuilds the view of a
    // CAD drawing. PrintPage sets fAppliedIndex to -1 so that the selected entry counts as new.
    if (cmbScale->currentIndex() != fAppliedIndex) {
        TfrmAdvPrintPrvwOS::ScaleListChange();
    } else if (!fBusy && ViewKind() == TViewKind::CAD) {
        ApplyScale(fPrintFactor);
        ShowView();
    }
}

// --- Rotation ---------------------------------------------------------------------------------

void TfrmAdvPrintPrvwOSM::TurnRasterBitmap(int angle)
{
    if (!LEADViewer || !LEADViewer->LEADImage())
        return;
    LEADViewer->LEADImage()->RotateBitmap(angle, clWhite);
    // Records the position reached, not the sum of turns: -9000 after the counter-clockwise turn,
    // 0 after any other angle. Callers must check the position before turning.
    fRasterRotation = angle == -9000 ? -9000 : 0;
}

void TfrmAdvPrintPrvwOSM::RotateCCW()
{
    fRotated = true;
    pbCAD->Mapping().Rotated = true;
    if (ViewKind() == TViewKind::CAD) {
        if (fCADImage->Image())
            fCADImage->DoRotation(9000);
    } else if (ViewKind() == TViewKind::Raster) {
        // The centre turns with the bitmap, and its width must be read before the turn swaps the
        // sides. With a width of 1000, the centre (300, 200) becomes (200, 700).
        fCentreBeforeRotation = fCentre;
        const int width =
            LEADViewer && LEADViewer->LEADImage() ? LEADViewer->LEADImage()->BitmapWidth() : 0;
        fCentre = {fCentreBeforeRotation.Y, width - fCentreBeforeRotation.X};
        TurnRasterBitmap(-9000);
        // The turned bitmap has its width and height exchanged, so the drawing rectangle is taken
        // again before the scale is applied.
        TakeDrawingRect();
    }
    ApplyScale(fPrintFactor);
    ShowView();
}

void TfrmAdvPrintPrvwOSM::RotateCW()
{
    fRotated = false;
    pbCAD->Mapping().Rotated = false;
    if (ViewKind() == TViewKind::CAD) {
        if (fCADImage->Image())
            fCADImage->DoRotation(-9000);
    } else if (ViewKind() == TViewKind::Raster) {
        // The saved centre is put back instead of being calculated in reverse, so this relies on
        // RotateCCW having run before.
        fCentre = fCentreBeforeRotation;
        TurnRasterBitmap(9000);
        TakeDrawingRect();
    }
    ApplyScale(fPrintFactor);
    ShowView();
}

void TfrmAdvPrintPrvwOSM::btnRotateCCWClick()
{
    // The mapping is switched before the base handler runs, so whatever it works out already sees
    // the turned page. While the form is busy the flag must stay as it is.
    if (!fBusy)
        pbCAD->Mapping().Rotated = true;
    TfrmAdvPrintPrvwOS::btnRotateCCWClick();
}

void TfrmAdvPrintPrvwOSM::btnRotateCWClick()
{
    if (!fBusy)
        pbCAD->Mapping().Rotated = false;
    TfrmAdvPrintPrvwOS::btnRotateCWClick();
}

// --- Buttons of this level ------------------------------------------------------------------

void TfrmAdvPrintPrvwOSM::btnFontClick()
{
    TfrmAdvPrintPrvwOS::btnFontClick();
    // The font is read after the base handler, so a font changed there reaches the raster viewer,
    // the page box and the repaint.
    const QFont font = ToQFont(fPrintFont);
    if (LEADViewer)
        LEADViewer->setFont(font);
    pbCAD->setFont(font);
    RefreshPage();
}

void TfrmAdvPrintPrvwOSM::btnPrintOptionsClick()
{
    TfrmAdvPrintPrvwOS::btnPrintOptionsClick();
    RefreshPage();
}

void TfrmAdvPrintPrvwOSM::btnOrientationClick()
{
    if (!fBusy) {
        // The CAD image goes back to 0 before the base handler; ShowView works from the image's
        // actual angle and turns it again if the page is rotated.
        if (ViewKind() == TViewKind::CAD)
            fCADImage->SetRotation(0);
        else if (LEADViewer)
            LEADViewer->update();
    }
    TfrmAdvPrintPrvwOS::btnOrientationClick();
}

void TfrmAdvPrintPrvwOSM::btnStyleLegendClick()
{
    if (RefusedWhileBusy(btnStyleLegend))
        return;
    // PaintPage reads the legend button's state itself, so a repaint is enough to show or hide the
    // legend.
    RefreshPage();
}

} // namespace tarn
