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
#include <QProcess>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace tarn {
namespace {

using testing_support::ReadAll;
using testing_support::TempFolder;

constexpr const char* kCaption = "Sirvella XL Print Preview";

// One takeoff cell: its kind, colour and points (drawing units).
struct TCell {
    std::string Ref;
    TTabletAction Kind = taContLine;
    TColor Color = clRed;
    std::vector<std::pair<TDrawAction, TTarnRealPoint>> Points;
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
    cells.setScaleInfo(units, scale, factor);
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
};

TEST_F(PrintPreviewTest, RasterDrawingWithItsTakeoffOnAPortraitPage)
{
    Prepare({Line()});
    QImage shot;
    Show([&](TfrmAdvPrintPrvwOSM& p) {
        EXPECT_EQ(kCaption, p.windowTitle().toStdString());
        EXPECT_EQ("Paper: 8.5 X 11 (Portrait)", p.sbPanels[1]->text().toStdString());
        EXPECT_EQ("1/8\"", p.PrintScale);
        EXPECT_EQ("1/8\"", p.cmbScale->currentText().toStdString());
        tarn::test::SaveScreenshot(p, "PreviewRasterPortrait");
        shot = p.pbCAD->grab().toImage();
    });
    ASSERT_FALSE(shot.isNull());
}

} // namespace
} // namespace tarn
