// The print preview as the takeoff controller runs it: a raster or CAD drawing with its
// takeoff on one page, the page settings and buttons, and the page printed on a fake printer
// or exported to PDF.

#include "ui/fAdvPrintPrvwOSM.h"

#include "display/cad/TarnAdvDXFViewer.h"
#include "display/cad/TarnsgImage.h"
#include "display/takeoff/TarnAdvVectorViewer.h"
#include "model/CellListOS.h"
#include "platform/cad/TsgCADImage.h"
#include "platform/core/Clock.h"
#include "platform/report/PageBitmap.h"
#include "platform/report/PrintQRBase.h"
#include "platform/report/ScreenCursor.h"
#include "platform/shell/HelpViewer.h"
#include "platform/shell/ScriptedAnswers.h"
#include "ui/TarnCADPaintBox.h"
#include "ui/base/FormPosSaver.h"
#include "ui/base/ScreenInfo.h"
#include "ui/base/TarnAdvGlowButton.h"
#include "ui/dlgAdvMargins.h"
#include "ui/dlgAdvPrintOptions.h"

#include "tests/platform/cad/DxfTestFile.h"
#include "tests/platform/settings/TempFolder.h"
#include "tests/support/Screenshot.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontDialog>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>

namespace tarn {
namespace {

using testing_support::ReadAll;
using testing_support::TempFolder;

constexpr const char* kCaption = "Sirvella XL Print Preview";

// One takeoff cell: its kind, colour and points (drawing units), and its own scale when it
// differs from the drawing's.
struct TCell {
    std::string Ref;
    TTabletAction Kind = taContLine;
    TColor Color = clRed;
    std::vector<std::pair<TDrawAction, TTarnRealPoint>> Points;
    std::string Scale;
    double Factor = 0;
};

// One style for the legend.
class OneStyle : public TTarnCustomStyleSet {
public:
    int Selected = 0;
    int StyleIndex() const override { return Selected; }
    void SetStyleIndex(int value) override { Selected = value; }
    int MaxIndex() const override { return 0; }
    std::string StyleName() const override { return "S-Walls"; }
    TColor LineColor() const override { return clRed; }
    TPenStyle LineStyle() const override { return psSolid; }
    int LineWidth() const override { return 1; }
    TVeskPointStyle PointStyle() const override { return veskpsBox; }
    int FillStyle() const override { return 0; }
    std::string PointText() const override { return {}; }
};

// The drawing data text of cells on one drawing, as the host keeps it.
std::string DrawingDataText(const std::string& file, int dpi, int width, int height, int units,
                            const std::string& scale, double factor, const TCell& cell)
{
    TTarnAdvDrawListN source;
    source.setDrawingFileInfo(file, 1, dpi, dpi, width, height);
    source.SetSRC(cell.Ref);
    auto& cells = dynamic_cast<TTarnCellListOS&>(*source.DrawingListOS().celllist());
    cells.SetDrawingIndex(source.DrawingIndex());
    cells.SetTabletAction(cell.Kind);
    cells.setScaleInfo(units, cell.Scale.empty() ? scale : cell.Scale,
                       cell.Factor != 0 ? cell.Factor : factor);
    cells.SetStyle(0);
    cells.setStyleInfo(1, cell.Color, psSolid, 1, veskpsBox);
    for (const auto& [action, p] : cell.Points)
        cells.pointlist()->Add(cells.pointlist()->MakeLine(action, p));
    return source.compressDrawing();
}

// A white bitmap of 850 x 1100 pixels (8.5 x 11 inches at 100 dpi) with a black square at
// (200, 300) to (260, 360) and a blue one at (600, 800) to (640, 840).
QImage KnownBitmap()
{
    QImage image(850, 1100, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 300; y < 360; ++y)
        for (int x = 200; x < 260; ++x)
            image.setPixel(x, y, qRgb(0, 0, 0));
    for (int y = 800; y < 840; ++y)
        for (int x = 600; x < 640; ++x)
            image.setPixel(x, y, qRgb(0, 0, 255));
    return image;
}

TColor PixelOf(const QImage& image, int x, int y)
{
    const QRgb c = image.pixel(x, y);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

bool IsDark(const QImage& image, int x, int y)
{
    const QRgb c = image.pixel(x, y);
    return qRed(c) < 100 && qGreen(c) < 100 && qBlue(c) < 100;
}

bool IsRed(const QImage& image, int x, int y)
{
    const QRgb c = image.pixel(x, y);
    return qRed(c) > 180 && qGreen(c) < 90 && qBlue(c) < 90;
}

// Whether a pixel within one pixel of (x, y) passes `test` (rendered lines are smoothed).
bool Near(const QImage& image, int x, int y, bool (*test)(const QImage&, int, int))
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.rect().contains(x + dx, y + dy) && test(image, x + dx, y + dy))
                return true;
    return false;
}

bool IsReddish(const QImage& image, int x, int y)
{
    const QRgb c = image.pixel(x, y);
    return qRed(c) > 180 && qGreen(c) < 160 && qBlue(c) < 160;
}

bool IsGreyOrDark(const QImage& image, int x, int y)
{
    const QRgb c = image.pixel(x, y);
    return qRed(c) < 160 && qGreen(c) < 160 && qBlue(c) < 160;
}

// The first PDF page rendered at 50 dpi by pdftoppm.
QImage RenderPdf(const std::string& pdf, const std::string& prefix, int page = 1)
{
    QProcess p;
    p.start("pdftoppm",
            {"-r", "50", "-f", QString::number(page), "-l", QString::number(page), "-png",
             "-singlefile", QString::fromStdString(pdf), QString::fromStdString(prefix)});
    p.waitForFinished(60000);
    return QImage(QString::fromStdString(prefix + ".png"));
}

int PdfPageCount(const std::string& pdf)
{
    QProcess p;
    p.start("pdfinfo", {QString::fromStdString(pdf)});
    p.waitForFinished(60000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    for (const QString& line : out.split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return 0;
}

class PrintPreviewTest : public ::testing::Test {
protected:
    PrintPreviewTest()
    {
        image.SetDDB(KnownBitmap());
        image.SetBitmapXRes(100);
        image.SetBitmapYRes(100);
        viewer.SetLEADImage(&image);
    }

    // The controller's sequence up to showing, for a raster drawing with `cells`.
    void Prepare(const std::vector<TCell>& cells, int units = 1, double factor = 96,
                 bool useStyles = false)
    {
        preview = std::make_unique<TfrmAdvPrintPrvwOSM>();
        TfrmAdvPrintPrvwOSM& p = *preview;
        p.SetINIFile(ini);
        p.SetINISection("Print Preview");
        p.SetUseINI(true);
        p.SetPrintMetaFiles(true);
        p.PrintStyle_2nd = false;
        p.CompressPDF = false;
        p.Initialize();
        p.PrintClear();
        p.Engine().setDrawingFileInfo(kFile, 1, 100, 100, 850, 1100);
        p.SetXAxis({0, 850, 1, 100});
        p.SetYAxis({0, 1100, 1, 100});
        p.PrintUnits = units;
        p.PrintDualScale = false;
        p.PrintScale = units == 2 ? "1:100" : "1/8\"";
        p.PrintScaleY = p.PrintScale;
        p.SetPrintFactor(factor);
        p.SetPrintFactorY(factor);
        p.SetUseStyles(useStyles);
        for (const TCell& cell : cells)
            p.PrintAppend(DrawingDataText(kFile, 100, 850, 1100, units, p.PrintScale, factor, cell),
                          cell.Ref);
        p.SetJob("Hospital");
        p.SetLocation("Main St");
        p.SetReportTitle1("Level 1");
        p.SetAppProgram("Sirvella XL");
        p.SetSelectedViewer(&viewer);
        p.LEADViewer = &viewer;
        p.SetFileType(bsft_LEAD);
        p.LoadDrawingFile(kFile, 1, 0);
        SetScreenCursorHook([this](TScreenCursor c) { cursors.push_back(c); });
    }

    // Shows the preview modally; `act` runs while it is shown and it closes afterwards.
    int Show(const std::function<void(TfrmAdvPrintPrvwOSM&)>& act)
    {
        script->Push({kCaption, [this, act](QDialog&) {
                          act(*preview);
                          return 1;
                      }});
        return preview->ShowModal();
    }

    // A line from (100, 100) to (700, 100), in red.
    static TCell Line()
    {
        return {"B2", taContLine, clRed, {{daMove, {100, 100}}, {daLine, {700, 100}}}};
    }

    static constexpr const char* kFile = "C:\\Plans\\Site Plan.png";
    ScopedFormatSettings pin{{'.', ','}};
    ScopedScreenMetrics screen{{96, 1024, 768, {0, 0, 1024, 768}}};
    ScopedClock clock{{2025, 3, 14}};
    TFakePrinter printer;
    ScopedReportPixelsPerInch reportPpi{50};
    ScopedScriptedAnswers script;
    TempFolder dir;
    std::string ini = dir.File("SirvellaXL.ini");
    TTarnLEADImage image;
    TTarnAdvVectorViewer viewer;
    std::vector<TScreenCursor> cursors;
    std::unique_ptr<TfrmAdvPrintPrvwOSM> preview;

    ~PrintPreviewTest() override { SetScreenCursorHook({}); }

    // The page box as shown.
    QImage Page() { return preview->pbCAD->grab().toImage(); }
    // The screen point of a drawing point on the page box.
    QPoint OnPage(double x, double y)
    {
        const TPoint p = preview->pbCAD->PrintDrawingToScreen({x, y}, preview->Rotated());
        return {p.X, p.Y};
    }
    // The section the preview saved, as written.
    std::string SavedSection()
    {
        const std::string text = ReadAll(ini);
        const size_t at = text.find("[Print Preview]");
        if (at == std::string::npos)
            return {};
        const size_t end = text.find("\n[", at + 1);
        return text.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at);
    }
};

TEST_F(PrintPreviewTest, ControllerSequenceShowsTheRasterDrawingUnderItsTakeoff)
{
    Prepare({Line()});
    EXPECT_TRUE(preview->PrintMetaFiles() == false);
    EXPECT_FALSE(preview->Engine().PrintMetaFiles);
    EXPECT_EQ("Drawing: Site Plan.png", preview->sbPanels[0]->text().toStdString());
    EXPECT_DOUBLE_EQ(100, preview->Engine().XRes()) << "the viewer's resolution";
    EXPECT_DOUBLE_EQ(8, preview->Engine().AdjFactor()) << "96 / 12 feet per drawing inch";
    preview->SetPrintFactor(0);
    EXPECT_DOUBLE_EQ(1.0, preview->PrintFactor());
    EXPECT_DOUBLE_EQ(1.0, preview->TakeoffFactor());
    preview->SetPrintFactor(96);
    EXPECT_FALSE(preview->MultiDrawingPrint());
    QImage page;
    Show([&](TfrmAdvPrintPrvwOSM& p) {
        EXPECT_EQ(kCaption, p.windowTitle().toStdString());
        EXPECT_EQ("Paper: 8.5 X 11 (Portrait)", p.sbPanels[1]->text().toStdString());
        EXPECT_EQ("Print to PDF file.", p.btnPrintToFile->toolTip().toStdString());
        // A line 600 units long fits at factor 76.8: the next preset is 1/8" (96).
        EXPECT_EQ("1/8\"", p.PrintScale);
        EXPECT_EQ("1/8\"", p.cmbScale->currentText().toStdString());
        EXPECT_EQ(p.cmbScale->currentIndex(), p.AppliedScaleIndex());
        EXPECT_DOUBLE_EQ(96, p.PrintFactor());
        // The view: 750 x 900 bitmap pixels round the line's centre, held in the bitmap.
        EXPECT_EQ((TFRect{{25, 0, 0}, {775, 900, 0}}), p.View());
        EXPECT_DOUBLE_EQ(600 / p.PageLayout().ScrnToPrnt, p.Engine().PrintUnitLength)
            << "screen pixels per paper inch";
        tarn::test::SaveScreenshot(p, "PreviewRasterPortrait");
        page = Page();
    });
    ASSERT_FALSE(page.isNull());
    // The drawing's known pixels and the takeoff agree on the page.
    const QPoint square = OnPage(230, 330);
    EXPECT_TRUE(IsDark(page, square.x() + 8, square.y() + 8));
    const QPoint blue = OnPage(620, 820);
    EXPECT_EQ(clBlue, PixelOf(page, blue.x(), blue.y()));
    const QPoint line = OnPage(200, 100);
    EXPECT_TRUE(IsRed(page, line.x(), line.y()));
    EXPECT_EQ(clBlack, PixelOf(page, 0, page.height() / 2)) << "the border";
    // After closing the controller reads back the options.
    EXPECT_FALSE(preview->CompressPDF);
    EXPECT_FALSE(preview->PrintStyle_2nd);
}

TEST_F(PrintPreviewTest, MarginsLayOutRaisedToThePrinterAndLandscapeSwapsThePage)
{
    // Margins of 0.25 inch stored in a locale with "," decimals, on a printer whose
    // unprintable edges are 0.3 inch (180 pixels).
    const ScopedFormatSettings comma({',', '.'});
    printer.Caps.PhysicalOffsetX = 180;
    printer.Caps.PhysicalOffsetY = 180;
    {
        std::ofstream out(ini);
        out << "[Print Preview]\nTop Margin=0.25\nLeft Margin=0.25\nRight Margin=0.25\n";
    }
    Prepare({Line()});
    EXPECT_DOUBLE_EQ(0.25, preview->Margins().Left);
    EXPECT_DOUBLE_EQ(0.25, preview->Margins().Bottom) << "the bottom takes the right";
    Show([&](TfrmAdvPrintPrvwOSM& p) {
        const TPrintPageLayout& L = p.PageLayout();
        EXPECT_EQ(180, L.MarginLeft) << "0.3 inch";
        EXPECT_EQ(L.PanelLeft, p.pnlMarginLeft->width());
        EXPECT_EQ(L.PanelTop, p.pnlMarginTop->height());
        EXPECT_EQ(18, L.PanelLeft);
        EXPECT_EQ(L.AreaWidth, p.pbCAD->width());
        EXPECT_EQ((QRect(L.PanelLeft, L.PanelTop, L.AreaWidth, L.AreaHeight)),
                  p.pnlPrintArea->geometry());
        EXPECT_EQ(L.TitleRect.Top - 1, p.pbCAD->Mapping().DestRect().Bottom);
        EXPECT_EQ("Paper: 8,5 X 11 (Portrait)", p.sbPanels[1]->text().toStdString());
        EXPECT_LT(p.width(), p.height());

        p.btnOrientation->click();
        EXPECT_FALSE(p.Portrait());
        EXPECT_TRUE(p.btnOrientation->isChecked());
        EXPECT_GT(p.width(), p.height());
        EXPECT_EQ("Paper: 11 X 8,5 (Landscape)", p.sbPanels[1]->text().toStdString());
        EXPECT_EQ(p.PageLayout().AreaWidth - 524, p.PageLayout().TitleRect.Left)
            << "the rightmost 7.5 inches of a page wider than 8";
        tarn::test::SaveScreenshot(p, "PreviewRasterLandscape");
    });
}

TEST_F(PrintPreviewTest, PresetScalesOfTheTakeoffAndTheScaleList)
{
    // A fit factor of 100 (781.25 units across) prints at 3/32" (128), not 1/8" (96).
    Prepare({{"B2", taContLine, clRed, {{daMove, {30, 100}}, {daLine, {811.25, 100}}}}});
    Show([&](TfrmAdvPrintPrvwOSM& p) {
        EXPECT_EQ("3/32\"", p.PrintScale);
        EXPECT_DOUBLE_EQ(128, p.PrintFactor());
        EXPECT_EQ("1/512\"", p.cmbScale->itemText(0).toStdString()) << "largest factor first";
        EXPECT_EQ("3\"", p.cmbScale->itemText(p.cmbScale->count() - 1).toStdString());
    });

    // Larger than the largest preset: "Unscaled" at the fit factor, nothing selected.
    Prepare({{"B2", taContLine, clRed, {{daMove, {0, 100}}, {daLine, {60000, 100}}}}});
    Show([&](TfrmAdvPrintPrvwOSM& p) {
        EXPECT_EQ("Unscaled", p.PrintScale);
        EXPECT_DOUBLE_EQ(60000 / 7.8125, p.PrintFactor());
        EXPECT_EQ(-1, p.cmbScale->currentIndex());
        EXPECT_EQ(-1, p.AppliedScaleIndex());
    });

    // A count point far below two inches is framed as two inches (fit 25.6): 7/16" (27.43).
    Prepare({{"B2", taCount, clRed, {{daPoint, {300, 300}}}}});
    Show([&](TfrmAdvPrintPrvwOSM& p) { EXPECT_EQ("7/16\"", p.PrintScale); });

    // Metric: the list runs from 1:50000 down to 1:10.
    Prepare({Line()}, 2, 100);
    Show([&](TfrmAdvPrintPrvwOSM& p) {
        EXPECT_EQ("1:50000", p.cmbScale->itemText(0).toStdString());
        EXPECT_EQ("1:10", p.cmbScale->itemText(p.cmbScale->count() - 1).toStdString());
        EXPECT_DOUBLE_EQ(100 / 2.54, p.Engine().XRes()) << "pixels per centimetre";
        EXPECT_EQ(2, p.Engine().XAxis()->axUnits);
    });
}

TEST_F(PrintPreviewTest, SeveralScalesPrintMultipleAndTheWheelAppliesOnce)
{
    TCell other{"B3", taCount, clBlue, {{daPoint, {400, 500}}}, "1/4\"", 48};
    Prepare({Line(), other});
    int applied = 0;
    Show([&](TfrmAdvPrintPrvwOSM& p) {
        EXPECT_FALSE(p.btnMeasurements->isEnabled());
        EXPECT_FALSE(p.btnMeasurements->isChecked());
        EXPECT_EQ("Multiple", p.PrintScale);
        p.cmbScale->setCurrentIndex(p.cmbScale->findText("1/4\""));
        p.ScaleListChange();
        EXPECT_EQ("Multiple", p.PrintScale);
        EXPECT_DOUBLE_EQ(48, p.PrintFactor());

        // Wheel on the list only while it has the focus; up on the last entry keeps it and
        // applies it once.
        const int last = p.cmbScale->count() - 1;
        p.cmbScale->setCurrentIndex(last);
        const TFRect before = p.View();
        auto wheelUp = [&] {
            QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(p.cmbScale, &wheel);
        };
        wheelUp();
        EXPECT_EQ(before, p.View()) << "without the focus the wheel does nothing";
        EXPECT_NE(last, p.AppliedScaleIndex());
        QApplication::setActiveWindow(&p);
        p.cmbScale->setFocus();
        ASSERT_TRUE(p.cmbScale->hasFocus());
        wheelUp();
        EXPECT_EQ(last, p.cmbScale->currentIndex());
        EXPECT_EQ(last, p.AppliedScaleIndex());
        EXPECT_DOUBLE_EQ(4, p.PrintFactor()) << "3\"";
        applied = p.AppliedScaleIndex();
        const TFRect once = p.View();
        wheelUp();
        EXPECT_EQ(once, p.View());
    });
    EXPECT_GE(applied, 0);
}

TEST_F(PrintPreviewTest, TooSmallAScaleOnARasterDrawingIsRefused)
{
    Prepare({Line()});
    Show([&](TfrmAdvPrintPrvwOSM& p) {
        script->Push(mrOk, "Invald Scale");
        const TFRect view = p.View();
        p.cmbScale->setCurrentIndex(p.cmbScale->findText("1/512\""));
        p.ScaleListChange();
        EXPECT_EQ(view, p.View()) << "the view stays";
        // Suppressed, the message stays away and the scale applies.
        p.SuppressScaleMessage = true;
        p.cmbScale->setCurrentIndex(p.cmbScale->findText("1/256\""));
        p.ScaleListChange();
        const TFRect larger = p.View();
        p.cmbScale->setCurrentIndex(p.cmbScale->findText("1/512\""));
        p.ScaleListChange();
        EXPECT_NE(larger, p.View());
    });
    ASSERT_EQ(2u, script->Asked().size());
    EXPECT_EQ((TDialogRequest{"Invald Scale",
                              "Selected scale is too small. Please select a larger scale."}),
              script->Asked()[1]);
    EXPECT_TRUE(script->Unanswered().empty());
}

TEST_F(PrintPreviewTest, FileKindsAndViewerTypesChooseTheViewAndItsUnits)
{
    using K = TfrmAdvPrintPrvwOSM::TViewKind;
    struct Case {
        TbsFileType type;
        TTarnViewerType viewer;
        int version;
        K expected;
    } cases[] = {
        {bsft_CAD, tv_Default, 4, K::CAD},      {bsft_CAD2, tv_CAD, 4, K::CAD},
        {bsft_CAD2, tv_Default, 3, K::CAD},     {bsft_LEAD, tv_Default, 4, K::Raster},
        {bsft_PDF, tv_Default, 4, K::Raster},   {bsft_CAD2, tv_Raster, 4, K::Raster},
        {bsft_CAD2, tv_Default, 2, K::Raster},  {bsft_CAD2, tv_Acrobat, 4, K::None},
        {bsft_Unknown, tv_Default, 4, K::None},
    };
    for (const Case& c : cases) {
        TfrmAdvPrintPrvwOSM p;
        p.Engine().setDrawingFileInfo(kFile, 1, 100, 100, 850, 1100);
        p.Engine().SetViewerType(c.viewer);
        p.Engine().SetViewerVersion(c.version);
        p.SetFileType(c.type);
        EXPECT_EQ(c.expected, p.ViewKind()) << c.type << " " << int(c.viewer) << " " << c.version;
        EXPECT_EQ(c.expected != K::CAD, p.pbCAD->Mapping().RasterMode);
        EXPECT_EQ(c.expected == K::CAD, p.ActiveNavigator() != nullptr);
        EXPECT_EQ(c.expected == K::CAD, p.Engine().IsCAD());
        if (c.type == bsft_PDF)
            EXPECT_EQ(bsft_LEAD, p.FileType()) << "PDF without Acrobat is raster";
    }

    // Units: a metric raster drawing measures per centimetre of the viewer's resolution,
    // CAD drawings per their own unit.
    struct Units {
        TbsFileType type;
        int units;
        double res;
        int axis;
    } units[] = {{bsft_LEAD, 2, 100 / 2.54, 2},
                 {bsft_LEAD, 1, 100, 1},
                 {bsft_CAD, 2, 39.37007874015748, 2},
                 {bsft_CAD, 1, 100, 1}};
    for (const Units& u : units) {
        TfrmAdvPrintPrvwOSM p;
        p.Engine().setDrawingFileInfo(kFile, 1, 100, 100, 850, 1100);
        p.Engine().SetUnits(u.units);
        p.LEADViewer = &viewer;
        p.SetFileType(u.type);
        p.btnShowDrawing->setEnabled(false);
        EXPECT_TRUE(p.LoadDrawingFile(kFile, 1, 0));
        EXPECT_DOUBLE_EQ(u.res, p.Engine().XRes());
        EXPECT_DOUBLE_EQ(u.res, p.Engine().YRes());
        EXPECT_EQ(u.axis, p.Engine().XAxis()->axUnits);
        EXPECT_EQ(u.axis, p.Engine().YAxis()->axUnits);
        EXPECT_EQ(u.type == bsft_CAD, p.btnShowDrawing->isEnabled());
        EXPECT_FALSE(p.Engine().PDFMode);
    }
}

TEST_F(PrintPreviewTest, RotatingARasterDrawingKeepsTakeoffAndBitmapTogether)
{
    // A count point on the black square.
    Prepare({{"B2", taCount, clRed, {{daPoint, {230, 330}}}}});
    Show([&](TfrmAdvPrintPrvwOSM& p) {
        auto squareUnderPoint = [&] {
            const QImage page = Page();
            const QPoint at = OnPage(230, 330);
            // Inside the square beside the marker, and the marker on it.
            return IsDark(page, at.x() + 7, at.y() - 7) && IsDark(page, at.x() - 7, at.y() + 7);
        };
        EXPECT_TRUE(squareUnderPoint());
        p.btnRotateCCW->click();
        EXPECT_TRUE(p.Rotated());
        EXPECT_TRUE(p.pbCAD->Mapping().Rotated);
        EXPECT_EQ(-9000, p.RasterRotation());
        EXPECT_EQ(1100, image.BitmapWidth());
        EXPECT_EQ(850, image.BitmapHeight());
        EXPECT_TRUE(squareUnderPoint()) << "the overlay and the turned bitmap agree";
        tarn::test::SaveScreenshot(p, "PreviewRasterRotated");
        // Back and forth once more.
        p.btnRotateCW->click();
        EXPECT_EQ(0, p.RasterRotation());
        EXPECT_TRUE(squareUnderPoint());
        p.btnRotateCCW->click();
        EXPECT_EQ(-9000, p.RasterRotation());
    });
    // Closing turns the viewer's bitmap back.
    EXPECT_EQ(850, image.BitmapWidth());
    EXPECT_EQ(1100, image.BitmapHeight());
    QImage painted(850, 1100, QImage::Format_RGB32);
    {
        QPainter painter(&painted);
        image.PaintDC(painter, {0, 0, 850, 1100}, {0, 0, 850, 1100}, {0, 0, 850, 1100});
    }
    EXPECT_EQ(clBlack, PixelOf(painted, 230, 330));
    EXPECT_EQ(clBlue, PixelOf(painted, 620, 820));
    EXPECT_EQ(clWhite, PixelOf(painted, 620, 330));
}

TEST_F(PrintPreviewTest, FontOptionsAndMarginsPassTheirValuesBothWays)
{
    Prepare({Line()});
    Show([&](TfrmAdvPrintPrvwOSM& p) {
        // A font colour outside the sixteen becomes black; a family that does not exist
        // gives way to Arial after the message.
        TarnFont odd = p.PrintFont();
        odd.Name = "No Such Family Anywhere";
        odd.Color = clBtnFace;
        p.SetPrintFont(odd);
        script->Push(mrCancel, "Font");
        script->Push(mrOk, "Invalid Font");
        p.btnFont->click();
        EXPECT_EQ(clBlack, p.PrintFont().Color);
        EXPECT_EQ("Arial", p.PrintFont().Name);
        script->Push({"Font", [](QDialog& d) {
                          static_cast<QFontDialog&>(d).setCurrentFont(QFont("DejaVu Sans", 12));
                          return int(QDialog::Accepted);
                      }});
        p.btnFont->click();
        EXPECT_EQ("DejaVu Sans", p.PrintFont().Name);
        EXPECT_EQ(12, p.PrintFont().Size());

        // Print options: the dialog shows the preview's values and hands back its own.
        script->Push({"Print Options", [](QDialog& d) {
                          auto& o = static_cast<TdlgAdvPrintOptions&>(d);
                          EXPECT_EQ(2, o.DecimalPlaces());
                          EXPECT_EQ(1, o.StyleLegendLocation());
                          EXPECT_FALSE(o.CompressPDF());
                          o.SetDecimalPlaces(3);
                          o.SetDecimalSeparator(2);
                          o.SetCompressPDF(true);
                          o.SetPrintStyle_2nd(true);
                          o.SetStyleLegendLocation(3);
                          return int(mrOk);
                      }});
        p.btnPrintOptions->click();
        EXPECT_EQ(3, p.Engine().NumDecimals);
        EXPECT_EQ(2, p.Engine().DecimalSeparator());
        EXPECT_EQ(3, p.Engine().StyleLegendLocation);
        EXPECT_TRUE(p.CompressPDF);
        EXPECT_TRUE(p.PrintStyle_2nd);

        // Margins: OK takes them and writes them at once; Cancel reads them back.
        script->Push({"Page Margins", [](QDialog& d) {
                          auto& m = static_cast<TdlgAdvMargins&>(d);
                          EXPECT_DOUBLE_EQ(0.5, m.Margin_L());
                          EXPECT_EQ(150, m.Offset_L);
                          EXPECT_EQ(150, m.Offset_R);
                          EXPECT_EQ(600, m.PPIX);
                          m.SetMargin_L(1);
                          m.SetMargin_T(1);
                          m.SetMargin_R(1);
                          return int(mrOk);
                      }});
        p.btnMargins->click();
        EXPECT_DOUBLE_EQ(1, p.Margins().Left);
        EXPECT_DOUBLE_EQ(1, p.Margins().Bottom);
        EXPECT_EQ(600, p.PageLayout().MarginLeft) << "laid out again";
        EXPECT_NE(std::string::npos, SavedSection().find("Left Margin=1.00"));
        p.SetMargins({0.25, 0.25, 0.25, 0.25});
        script->Push(mrCancel, "Page Margins");
        p.btnMargins->click();
        EXPECT_DOUBLE_EQ(1, p.Margins().Left) << "read again from the settings";
    });
    EXPECT_TRUE(preview->CompressPDF);
    EXPECT_TRUE(preview->PrintStyle_2nd);
    EXPECT_TRUE(script->Unanswered().empty());
}

TEST_F(PrintPreviewTest, NothingToPrintSaysSoAndClosesByItself)
{
    Prepare({{"B2", taContLine, clRed, {}}});
    script->Push(mrOk, "Print Error");
    // Shown as the controller shows it, the event loop running until the window closes.
    preview->show();
    QEventLoop loop;
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!preview->isVisible())
            loop.quit();
    });
    poll.start(10);
    loop.exec();
    EXPECT_FALSE(preview->isVisible()) << "closed by the countdown";
    EXPECT_TRUE(preview->NothingToPrint());
    ASSERT_EQ(1u, script->Asked().size());
    EXPECT_EQ((TDialogRequest{"Print Error", "Nothing to print."}), script->Asked()[0]);
}

TEST_F(PrintPreviewTest, PrintToFileWritesThePageAndPrintDrawsTheSameOnThePrinter)
{
    Prepare({Line()});
    const std::string pdf = dir.File("Sheet.pdf");
    Show([&](TfrmAdvPrintPrvwOSM& p) {
        const TRect screenDest = p.pbCAD->Mapping().DestRect();
        const TFRect source = p.pbCAD->Mapping().OriginalSourceRect();
        const int applied = p.AppliedScaleIndex();
        script->Push({"PDF Output File", [&](QDialog& d) {
                          auto& save = static_cast<QFileDialog&>(d);
                          EXPECT_EQ(QFileDialog::AcceptSave, save.acceptMode());
                          EXPECT_EQ("pdf", save.defaultSuffix().toStdString());
                          EXPECT_EQ(QStringList{"PDF Files (*.pdf)"}, save.nameFilters());
                          save.selectFile(QString::fromStdString(pdf));
                          return int(QDialog::Accepted);
                      }});
        cursors.clear();
        p.btnPrintToFile->click();
        // Restored after the print: destination, source, applied scale, cursor, painting.
        EXPECT_EQ(screenDest, p.pbCAD->Mapping().DestRect());
        EXPECT_EQ(source, p.pbCAD->Mapping().OriginalSourceRect());
        EXPECT_EQ(applied, p.AppliedScaleIndex());
        EXPECT_EQ(TFRect{}, p.Engine().SourceRect);
        ASSERT_FALSE(cursors.empty());
        EXPECT_EQ(TScreenCursor::Default, cursors.back());
        EXPECT_FALSE(p.Busy());
        EXPECT_FALSE(Page().isNull());

        p.btnPrint->click();
        EXPECT_EQ(screenDest, p.pbCAD->Mapping().DestRect());
    });
    ASSERT_EQ(1, PdfPageCount(pdf));
    // At 50 dpi the page is 425 x 550 pixels; the band (the printed page) starts at the
    // 0.5-inch margins, 25 pixels in, and shows the view at 0.5 pixels per bitmap pixel.
    const QImage rendered = RenderPdf(pdf, dir.File("sheet"));
    ASSERT_EQ(QSize(425, 550), rendered.size());
    rendered.save(QStringLiteral(TARN_SCREENSHOT_DIR) + "/PreviewExportedPage.png");
    tarn::test::SaveScreenshot(*preview, "PreviewAfterExport");
    auto onSheet = [](double x, double y) {
        return QPoint(25 + static_cast<int>(std::nearbyint((x - 25) * 0.5)),
                      25 + static_cast<int>(std::nearbyint(y * 0.5)));
    };
    const QPoint square = onSheet(230, 330);
    EXPECT_TRUE(IsDark(rendered, square.x(), square.y()));
    const QPoint blue = onSheet(620, 820);
    EXPECT_EQ(clBlue, PixelOf(rendered, blue.x(), blue.y()));
    for (double x : {150.0, 300.0, 600.0}) {
        const QPoint line = onSheet(x, 100);
        EXPECT_TRUE(Near(rendered, line.x(), line.y(), IsReddish)) << x;
    }
    EXPECT_TRUE(Near(rendered, 25, 300, IsGreyOrDark)) << "the border";
    EXPECT_TRUE(Near(rendered, 25 + 374, 300, IsGreyOrDark));
    EXPECT_FALSE(Near(rendered, 12, 300, IsGreyOrDark)) << "the margin";

    // The printer got the same picture, 375 x 500 pixels at 50 per inch.
    ASSERT_EQ(1u, printer.Printed.size());
    const TPageBitmap& printed = *printer.Printed[0].Picture;
    ASSERT_EQ(375, printed.Width());
    ASSERT_EQ(500, printed.Height());
    EXPECT_EQ((TRect{300, 300, 300 + 4500, 300 + 6000}), printer.Printed[0].Band);
    for (double x : {150.0, 300.0, 600.0}) {
        const QPoint line = onSheet(x, 100);
        EXPECT_EQ(clRed, printed.Pixel(line.x() - 25, line.y() - 25)) << x;
    }
    EXPECT_EQ(clBlack, printed.Pixel(square.x() - 25, square.y() - 25));
    EXPECT_EQ(clBlack, printed.Pixel(0, 250));
}

TEST_F(PrintPreviewTest, PageSwitchesGoToTheEngineAndTheLegendPrintsOnItsOwnPage)
{
    Prepare({Line()}, 1, 96, true);
    OneStyle styles;
    preview->SetStyleControl(&styles);
    preview->PrintStyle_2nd = true;
    const std::string pdf = dir.File("Legend.pdf");
    Show([&](TfrmAdvPrintPrvwOSM& p) {
        EXPECT_TRUE(p.btnStyleLegend->isVisible());
        EXPECT_TRUE(p.btnStyleLegend->isEnabled());
        p.btnStyleLegend->click();
        p.btnBorder->click();
        p.btnMeasurements->click();
        EXPECT_FALSE(p.Engine().PrintMeasure);
        tarn::test::SaveScreenshot(p, "PreviewWithLegend");
        p.btnPrint->click();
        TTarnAdvDrawListN& e = p.Engine();
        EXPECT_FALSE(e.PrintBorders);
        EXPECT_TRUE(e.PrintDrawing);
        EXPECT_TRUE(e.PrintTakeoff);
        EXPECT_FALSE(e.PrintMeasure);
        EXPECT_TRUE(e.PrintStyleLegend);
        EXPECT_TRUE(e.PrintStyle_2nd);
        EXPECT_TRUE(e.PrintMarkup);
        EXPECT_FALSE(e.PrintLandscape);
        p.btnShowTakeoff->click();
        p.btnShowDrawing->click();
        p.btnOrientation->click();
        p.btnPrint->click();
        EXPECT_FALSE(e.PrintTakeoff);
        EXPECT_FALSE(e.PrintDrawing);
        EXPECT_TRUE(e.PrintLandscape);
        p.btnShowTakeoff->click();
        p.btnShowDrawing->click();
        p.btnOrientation->click();
        script->Push({"PDF Output File", [&](QDialog& d) {
                          static_cast<QFileDialog&>(d).selectFile(QString::fromStdString(pdf));
                          return int(QDialog::Accepted);
                      }});
        p.btnPrintToFile->click();
    });
    EXPECT_EQ(4u, printer.Printed.size()) << "two prints of two pages each";
    EXPECT_EQ(2, PdfPageCount(pdf)) << "the legend on a second page";
}

TEST_F(PrintPreviewTest, AnErrorWhilePrintingIsShownAndLeavesThePreviewAsItWas)
{
    Prepare({Line()});
    Show([&](TfrmAdvPrintPrvwOSM& p) {
        const TRect screenDest = p.pbCAD->Mapping().DestRect();
        const TFRect source = p.pbCAD->Mapping().OriginalSourceRect();
        const int applied = p.AppliedScaleIndex();
        script->Push({"PDF Output File", [&](QDialog& d) {
                          static_cast<QFileDialog&>(d).selectFile(
                              QString::fromStdString(dir.File("missing/folder/Sheet.pdf")));
                          return int(QDialog::Accepted);
                      }});
        script->Push(mrOk, "Print Error");
        cursors.clear();
        p.btnPrintToFile->click();
        EXPECT_EQ(screenDest, p.pbCAD->Mapping().DestRect());
        EXPECT_EQ(source, p.pbCAD->Mapping().OriginalSourceRect());
        EXPECT_EQ(applied, p.AppliedScaleIndex());
        ASSERT_FALSE(cursors.empty());
        EXPECT_EQ(TScreenCursor::Default, cursors.back());
        EXPECT_FALSE(p.Busy());
        const QImage page = Page();
        const QPoint line = OnPage(200, 100);
        EXPECT_TRUE(IsRed(page, line.x(), line.y())) << "painting again";
    });
    ASSERT_EQ(3u, script->Asked().size());
    EXPECT_EQ("Print Error", script->Asked()[2].Caption);
    EXPECT_NE(std::string::npos, script->Asked()[2].Text.find("Sheet.pdf"));
}

TEST_F(PrintPreviewTest, ExportWithoutADrawingStillPrintsTakeoffTitleBlockAndBorder)
{
    // No raster viewer: the source stays empty while "Show Drawing" is down.
    Prepare({Line()});
    preview->LEADViewer = nullptr;
    const std::string pdf = dir.File("NoDrawing.pdf");
    Show([&](TfrmAdvPrintPrvwOSM& p) {
        EXPECT_TRUE(p.btnShowDrawing->isChecked());
        script->Push({"PDF Output File", [&](QDialog& d) {
                          static_cast<QFileDialog&>(d).selectFile(QString::fromStdString(pdf));
                          return int(QDialog::Accepted);
                      }});
        p.btnPrintToFile->click();
    });
    ASSERT_EQ(1, PdfPageCount(pdf));
    const QImage rendered = RenderPdf(pdf, dir.File("nodrawing"));
    ASSERT_EQ(QSize(425, 550), rendered.size());
    rendered.save(QStringLiteral(TARN_SCREENSHOT_DIR) + "/PreviewExportedWithoutDrawing.png");
    EXPECT_TRUE(Near(rendered, 25, 300, IsGreyOrDark)) << "the border";
    // The title block's frame along the bottom inch of the band, and the takeoff.
    int dark = 0;
    for (int y = 475; y < 525; ++y)
        dark += IsGreyOrDark(rendered, 212, y) ? 1 : 0;
    EXPECT_GE(dark, 3);
}

TEST_F(PrintPreviewTest, SettingsAreSavedToThePrintPreviewSection)
{
    Prepare({Line()});
    Show([&](TfrmAdvPrintPrvwOSM& p) {
        p.btnBorder->click();
        p.btnShowTakeoff->click();
        p.SetMargins({0.25, 1, 0.5, 0.5});
    });
    // The window's placement as the position saver keeps it, then the preview's own keys.
    EXPECT_EQ("[Print Preview]\r\n"
              "Top=21\r\n"
              "Left=254\r\n"
              "Width=521\r\n"
              "Height=730\r\n"
              "WindowState=0\r\n"
              "Draw Borders=0\r\n"
              "Portrait Orientation=1\r\n"
              "Print Font=1,-16777208,-11,Tahoma,0,0,8,0,0,0,0\r\n"
              "Style Legend Location=1\r\n"
              "Decimal Places=2\r\n"
              "Thousands Seperator=0\r\n"
              "Top Margin=0.25\r\n"
              "Left Margin=1.00\r\n"
              "Right Margin=0.50\r\n"
              "Show Drawing=1\r\n"
              "Show Takeoff=0\r\n",
              SavedSection());
    // Read again by the next preview.
    Prepare({Line()});
    EXPECT_DOUBLE_EQ(1, preview->Margins().Left);
    EXPECT_FALSE(preview->btnBorder->isChecked());
    EXPECT_FALSE(preview->btnShowTakeoff->isChecked());
}

TEST_F(PrintPreviewTest, CadDrawingFromTheCadViewerWithItsTakeoff)
{
    test::TTempFolder cadDir;
    test::TDxfTestFile dxf;
    dxf.Begin("ENTITIES")
        .Line("0", 0, 0, 1000, 0)
        .Line("0", 1000, 0, 1000, 800)
        .Line("0", 1000, 800, 0, 800)
        .Line("0", 0, 800, 0, 0)
        .Line("0", 200, 200, 800, 600)
        .End()
        .Eof();
    const std::string file = cadDir.Write("plan.dxf", dxf.Ascii());
    TTarnAdvDXFViewer cad;
    cad.resize(400, 300);
    cad.setFileNamePaged(file, 1);
    ASSERT_TRUE(cad.DrawingLoaded());

    // One count point (no extent at all) and a line along the drawing's diagonal line.
    const TCell point{"B2", taCount, clRed, {{daPoint, {500, 400}}}};
    const TCell line{"B3", taContLine, clRed, {{daMove, {200, 200}}, {daLine, {800, 600}}}};
    auto prepareCad = [&](TfrmAdvPrintPrvwOSM& p, const std::vector<TCell>& cells) {
        p.SetINIFile(ini);
        p.SetINISection("Print Preview");
        p.SetUseINI(true);
        p.Initialize();
        p.PrintClear();
        p.Engine().setDrawingFileInfo(file, 1, 100, 100, 1000, 800);
        p.Engine().SetViewerType(tv_CAD);
        p.PrintUnits = 1;
        p.SetPrintFactor(96);
        for (const TCell& cell : cells)
            p.PrintAppend(DrawingDataText(file, 100, 1000, 800, 1, "1/8\"", 96, cell), cell.Ref);
        p.SetSelectedViewer(&cad);
        p.SetFileType(bsft_CAD);
        p.LoadDrawingFile(file, 1, 0);
    };
    preview = std::make_unique<TfrmAdvPrintPrvwOSM>();
    TfrmAdvPrintPrvwOSM& p = *preview;
    prepareCad(p, {point, line});
    ASSERT_EQ(TfrmAdvPrintPrvwOSM::TViewKind::CAD, p.ViewKind());
    Show([&](TfrmAdvPrintPrvwOSM& q) {
        ASSERT_NE(nullptr, q.CADImage()->Image());
        // The takeoff line runs along the drawing's diagonal line.
        const QImage page = Page();
        const QPoint quarter = OnPage(350, 300);
        EXPECT_TRUE(Near(page, quarter.x(), quarter.y(), IsReddish));
        tarn::test::SaveScreenshot(q, "PreviewCadDrawing");
        q.btnRotateCCW->click();
        EXPECT_EQ(9000, q.CADImage()->Rotation());
        EXPECT_EQ(RotatedCADSource(q.View()), q.pbCAD->Mapping().SourceRect());
        const QImage turned = Page();
        const QPoint at = OnPage(650, 500);
        EXPECT_TRUE(Near(turned, at.x(), at.y(), IsReddish));
        tarn::test::SaveScreenshot(q, "PreviewCadDrawingRotated");
        q.btnRotateCW->click();
        EXPECT_EQ(0, q.CADImage()->Rotation());
        // A scale chosen from the list reaches the engine's view of the page.
        q.cmbScale->setCurrentIndex(q.cmbScale->findText("1/4\""));
        q.ScaleListChange();
        EXPECT_DOUBLE_EQ(100.0 / 600 * 48 / 96, q.pbCAD->Mapping().Scale);
        EXPECT_DOUBLE_EQ(100 / q.pbCAD->Mapping().Scale, q.Engine().DrawScale());
        EXPECT_DOUBLE_EQ(std::nearbyint(q.pbCAD->Mapping().SourceRect().TopLeft.X),
                         q.Engine().OrgX());
    });

    // A single count point alone previews at the smallest preset.
    TfrmAdvPrintPrvwOSM single;
    prepareCad(single, {point});
    EXPECT_FALSE(single.MultiDrawingPrint());
    // Takeoff on a second drawing makes the print a multi-drawing print.
    TTarnAdvDrawListN& e = single.Engine();
    e.setDrawingFileInfo(kFile, 1, 100, 100, 850, 1100);
    e.SetSRC("C7");
    TTarnCustomCellList& second = *e.DrawingListOS().celllist();
    second.pointlist()->Add(second.pointlist()->MakeLine(daPoint, {5, 5}));
    EXPECT_TRUE(single.MultiDrawingPrint());
    second.pointlist()->Clear();
    e.SetDrawingIndex(0);
    script->Push({kCaption, [&](QDialog&) {
                      EXPECT_EQ("3\"", single.PrintScale);
                      EXPECT_DOUBLE_EQ(4, single.PrintFactor());
                      return 1;
                  }});
    single.ShowModal();
    EXPECT_TRUE(script->Unanswered().empty());
}

TEST_F(PrintPreviewTest, ToolButtonsCarryTheirHintsAndHelpTopics)
{
    TRecordingHelpViewer help;
    const ScopedHelpViewer scopedHelp(&help);
    TfrmAdvPrintPrvwOSM p;
    EXPECT_EQ("Dwg", p.sbPanels[0]->text().toStdString());
    EXPECT_EQ("Scale:", p.sbPanels[1]->text().toStdString());
    struct Button {
        TTarnAdvGlowButton* button;
        const char* hint;
        int help;
    } buttons[] = {{p.btnPrint, "Print", 244},
                   {p.btnPrintToFile, "Print to PDF file.", 246},
                   {p.btnPrintSetup, "Print Setup", 245},
                   {p.btnPrintOptions, "Print Options", 0},
                   {p.btnMargins, "Set Page Margins", 0},
                   {p.btnOrientation, "Toggle Portrait / Landscape", 0},
                   {p.btnFont, "Select Font", 247},
                   {p.btnRotateCCW, "Rotate Counter Clockwise", 248},
                   {p.btnRotateCW, "Rotate Clockwise", 249},
                   {p.btnBorder, "Show Border", 250},
                   {p.btnMeasurements, "Show Measurements", 253},
                   {p.btnShowDrawing, "Show Drawing", 0},
                   {p.btnShowTakeoff, "Show Takeoff", 0},
                   {p.btnStyleLegend, "Show Style Legend", 254},
                   {p.btnHelp, "Help on Printing", 0},
                   {p.btnClose, "Close Preview Form", 0}};
    for (const Button& b : buttons) {
        EXPECT_EQ(b.hint, b.button->toolTip().toStdString());
        EXPECT_EQ(b.help, b.button->property("helpContext").toInt()) << b.hint;
    }
    EXPECT_EQ("Select Scale", p.cmbScale->toolTip().toStdString());
    EXPECT_EQ(255, p.cmbScale->property("helpContext").toInt());
    EXPECT_TRUE(p.btnRotateCW->isChecked());
    EXPECT_TRUE(p.btnBorder->isChecked());
    EXPECT_TRUE(p.btnMeasurements->isChecked());
    EXPECT_TRUE(p.btnShowDrawing->isChecked());
    EXPECT_TRUE(p.btnShowTakeoff->isChecked());
    EXPECT_EQ(5500, p.MarginsHelpContext);
    p.HelpFile = "SirvellaXL.chm";
    p.btnHelp->click();
    EXPECT_EQ((std::vector<TRecordingHelpViewer::Call>{{"topic", "SirvellaXL.chm", 5500}}),
              help.Calls);
}

TEST_F(PrintPreviewTest, AnActionThatRunsRefusesOthersAndClosing)
{
    Prepare({Line()});
    Show([&](TfrmAdvPrintPrvwOSM& p) {
        // The font dialog runs with the busy flag set.
        script->Push({"Font", [&](QDialog&) {
                          EXPECT_TRUE(p.Busy());
                          p.btnBorder->click();
                          EXPECT_TRUE(p.btnBorder->isChecked()) << "the toggle is taken back";
                          p.btnShowTakeoff->click();
                          EXPECT_TRUE(p.btnShowTakeoff->isChecked());
                          p.btnOrientation->click();
                          EXPECT_TRUE(p.Portrait());
                          EXPECT_FALSE(p.btnOrientation->isChecked());
                          p.btnRotateCCW->click();
                          EXPECT_FALSE(p.Rotated());
                          EXPECT_TRUE(p.btnRotateCW->isChecked());
                          p.close();
                          EXPECT_TRUE(p.isVisible()) << "closing is refused";
                          return int(QDialog::Rejected);
                      }});
        p.btnFont->click();
        EXPECT_FALSE(p.Busy());

        // Print Setup: the chosen printer, then the printer in portrait and the page laid
        // out again.
        script->Push({"Print Setup", [&](QDialog&) {
                          EXPECT_TRUE(p.Busy());
                          return int(QDialog::Accepted);
                      }});
        p.btnOrientation->click();
        ASSERT_FALSE(p.Portrait());
        p.btnPrintSetup->click();
        EXPECT_EQ(-1, p.PrinterIndex) << "the fake printer is the default";
        EXPECT_TRUE(p.btnOrientation->isEnabled());
        EXPECT_EQ("Paper: 11 X 8.5 (Landscape)", p.sbPanels[1]->text().toStdString());
        EXPECT_FALSE(p.Busy());
    });
    EXPECT_TRUE(script->Unanswered().empty());
}

} // namespace
} // namespace tarn
