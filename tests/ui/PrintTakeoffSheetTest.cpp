// Takeoff sheets printed and exported through the report: the print jobs of one sheet, the
// margins, the landscape turn, the cursor steps and the pictures on the printer and in the PDF.

#include "model/AdvDrawListN.h"
#include "tests/ui/OneStyleSet.h"
#include "model/CellListOS.h"
#include "platform/core/Clock.h"
#include "platform/report/PageBitmap.h"
#include "platform/report/PrintQRBase.h"
#include "platform/report/PrinterDevice.h"
#include "platform/report/ScreenCursor.h"
#include "ui/ReportCursor.h"

#include "tests/platform/settings/TempFolder.h"

#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tarn {
namespace {

// The engine with the layers of each page recorded.
class SheetEngine : public TTarnAdvDrawListN {
public:
    std::vector<std::string> Layers;
    void doPrintTakeoff(double ox, double oy, int h, int l, int t, bool r, double px,
                        double py) override
    {
        Layers.push_back("Takeoff");
        TTarnAdvDrawListN::doPrintTakeoff(ox, oy, h, l, t, r, px, py);
    }
    void doPrintStyles(TCanvas& canvas, const TRect& r) override
    {
        Layers.push_back("Styles");
        TTarnAdvDrawListN::doPrintStyles(canvas, r);
    }
    void PrintTitleBlock(TCanvas& canvas, const TRect& r, int space,
                         const std::string& scale) override
    {
        Layers.push_back("Title");
        TTarnAdvDrawListN::PrintTitleBlock(canvas, r, space, scale);
    }
    // Points of every open line drawn, on the page as elsewhere.
    std::vector<size_t> Polylines;
    void PaintPolyline(std::span<const TPoint> points, TColor color, TPenStyle style, int width,
                       int count, TCanvas& canvas, bool negative) override
    {
        Polylines.push_back(points.size());
        TTarnAdvDrawListN::PaintPolyline(points, color, style, width, count, canvas, negative);
    }
};

using test::OneStyle;

QString ScreenshotFile(const QString& name)
{
    QDir dir(QStringLiteral(TARN_SCREENSHOT_DIR));
    dir.mkpath(".");
    return dir.filePath(name + ".png");
}

QString RunTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class PrintTakeoffSheetTest : public ::testing::Test {
protected:
    PrintTakeoffSheetTest()
    {
        e.setDrawingFileInfo("C:\\Plans\\A.tif", 1, 100, 100, 1700, 2200);
        e.SetAdjFactor(8);
        e.SetSRC("B2");
        auto& cells = dynamic_cast<TTarnCellListOS&>(*e.DrawingListOS().celllist());
        cells.SetDrawingIndex(e.DrawingIndex());
        cells.SetTabletAction(taContLine);
        cells.SetStyle(0);
        cells.pointlist()->Add(cells.pointlist()->MakeLine(daMove, {100, 100}));
        cells.pointlist()->Add(cells.pointlist()->MakeLine(daLine, {400, 100}));
        e.SetLineColor(clRed);
        e.SetFactor(96);
        e.PrintBorders = true;
        e.AppProgram = "Takeoff 7";
        // The owner maps a drawing pixel to the page with the print scale.
        e.OnGetRasterPoint = [this](int& X, int& Y, double x, double y, TObject*) {
            X = static_cast<int>(std::trunc(x * e.PrintPixelX()));
            Y = static_cast<int>(std::trunc(y * e.PrintPixelY()));
        };
        SetScreenCursorHook([this](TScreenCursor c) { cursors.push_back(c); });
    }
    ~PrintTakeoffSheetTest() override { SetScreenCursorHook({}); }

    // Prints at the drawing's own scale (one drawing inch to one inch).
    void Print(bool exportPdf = false, const std::string& file = {})
    {
        e.NewPrint(false, 0, 0, "1/8\" = 1'", e.Factor(), exportPdf, file, 2);
    }

    TFakePrinter printer;
    ScopedReportPixelsPerInch resolution{50};
    ScopedClock clock{{2025, 3, 14}};
    std::vector<TScreenCursor> cursors;
    SheetEngine e;
};

TEST_F(PrintTakeoffSheetTest, LegendOnASecondPageMakesASecondJob)
{
    OneStyle styles;
    e.SetStyleControl(&styles);
    e.PrintStyleLegend = true;
    e.PrintStyle_2nd = true;
    const ScopedReportPixelsPerInch hundred(100);
    Print();
    ASSERT_EQ(2u, printer.Printed.size());
    printer.Printed[1].Picture->SavePNG(ScreenshotFile("PrintedLegendPage").toStdString());
    EXPECT_EQ((std::vector<int>{2, 2}), printer.Opened) << "the chosen printer, per job";
    EXPECT_EQ((std::vector<std::string>{"Takeoff", "Title", "Styles", "Title"}), e.Layers);
    EXPECT_EQ((std::vector<TScreenCursor>{TScreenCursor::Default, TScreenCursor::HourGlass,
                                          TScreenCursor::Default, TScreenCursor::HourGlass}),
              cursors);

    e.Layers.clear();
    printer.Printed.clear();
    e.PrintStyle_2nd = false;
    Print();
    ASSERT_EQ(1u, printer.Printed.size());
    EXPECT_EQ((std::vector<std::string>{"Takeoff", "Styles", "Title"}), e.Layers);
}

TEST_F(PrintTakeoffSheetTest, MarginsComeFromTheOwnerOrTheUnprintableEdges)
{
    Print();
    // No handler: 0 inches, raised to the printer's 0.25-inch edges (600 dpi).
    ASSERT_EQ(1u, printer.Printed.size());
    EXPECT_EQ((TRect{150, 150, 150 + 4800, 150 + 6300}), printer.Printed[0].Band);

    int asked = 0;
    e.OnGetPrinterMargins = [&](double& l, double& r, double& t, double& b, TObject* sender) {
        EXPECT_EQ(&e, sender);
        EXPECT_EQ(0, l + r + t + b) << "asked with zeros";
        l = 0.5;
        r = 1;
        t = 1;
        b = 0.5;
        ++asked;
    };
    Print();
    EXPECT_EQ(1, asked);
    ASSERT_EQ(2u, printer.Printed.size());
    EXPECT_EQ((TRect{300, 600, 300 + 4200, 600 + 5700}), printer.Printed[1].Band);
}

TEST_F(PrintTakeoffSheetTest, PrintedPictureHoldsBorderTakeoffAndTitleBlock)
{
    Print();
    ASSERT_EQ(1u, printer.Printed.size());
    const TPageBitmap& page = *printer.Printed[0].Picture;
    page.SavePNG(ScreenshotFile("PrintedSheet").toStdString());
    // Band 8 x 10.5 inches at 50 ppi.
    ASSERT_EQ(400, page.Width());
    ASSERT_EQ(525, page.Height());
    EXPECT_EQ(clBlack, page.Pixel(0, 200)) << "border";
    EXPECT_EQ(clBlack, page.Pixel(399, 200));
    EXPECT_EQ(clBlack, page.Pixel(200, 524));
    // The line from (100, 100) to (400, 100) at 0.5 page pixels per drawing pixel.
    EXPECT_DOUBLE_EQ(0.5, e.PrintPixelX());
    for (int x : {50, 120, 199})
        EXPECT_EQ(clRed, page.Pixel(x, 50)) << x;
    EXPECT_EQ(clWhite, page.Pixel(120, 52));
    // The title block: one inch (50 pixels) high along the bottom, rows of 12, dividers at a
    // quarter and three quarters of the width.
    EXPECT_EQ(clBlack, page.Pixel(200, 475));
    EXPECT_EQ(clBlack, page.Pixel(200, 487));
    EXPECT_EQ(clBlack, page.Pixel(100, 515));
    EXPECT_EQ(clBlack, page.Pixel(300, 515));
}

TEST_F(PrintTakeoffSheetTest, TwoColourPrinterPrintsTheTakeoffBlack)
{
    printer.Caps.NumColors = 2;
    Print();
    ASSERT_EQ(1u, printer.Printed.size());
    EXPECT_EQ(clBlack, printer.Printed[0].Picture->Pixel(120, 50));
}

TEST_F(PrintTakeoffSheetTest, LandscapePageIsComposedUprightAndTurned)
{
    const ScopedReportPixelsPerInch eighty(80);
    e.PrintLandscape = true;
    e.OnGetPrinterMargins = [](double& l, double& r, double& t, double& b, TObject*) {
        l = r = t = b = 0.5;
    };
    std::vector<std::pair<int, int>> composed;
    e.PrintDrawing = true;
    e.OnPrintDrawing = [&](TCanvas*, int w, int h, double, double, bool, double&, double&, TRect&,
                           TObject*) {
        composed.push_back({w, h});
    };
    Print();
    ASSERT_EQ(1u, printer.Printed.size());
    const TPageBitmap& page = *printer.Printed[0].Picture;
    page.SavePNG(ScreenshotFile("PrintedLandscapeSheet").toStdString());
    EXPECT_EQ((std::vector<std::pair<int, int>>{{800, 600}}), composed);
    ASSERT_EQ(600, page.Width());
    ASSERT_EQ(800, page.Height());
    // At 0.8 page pixels per drawing pixel the upright page's line runs along row 80 from
    // column 80 to 320: turned, along column 80 from row 800 - 1 - 80 upwards. The title strip
    // along the upright page's bottom now runs down the right-hand side.
    EXPECT_DOUBLE_EQ(0.8, e.PrintPixelX());
    for (int x : {80, 200, 319})
        EXPECT_EQ(clRed, page.Pixel(80, 800 - 1 - x)) << x;
    EXPECT_EQ(clBlack, page.Pixel(600 - 80, 400)) << "title block's top edge, turned";
}

TEST_F(PrintTakeoffSheetTest, ExportedPdfHoldsOnePictureOfTheBandPerPageAndNoText)
{
    testing_support::TempFolder dir;
    OneStyle styles;
    e.SetStyleControl(&styles);
    e.PrintStyleLegend = true;
    e.PrintStyle_2nd = true;
    e.CompressPDF = true;
    const std::string file = dir.File("sheet.pdf");
    testing_support::WriteAll(file, "an older export");
    Print(true, file);
    EXPECT_TRUE(printer.Printed.empty());
    // The legend's page follows the sheet in the same file; each page holds one picture of
    // the band's size.
    const QStringList images = RunTool("pdfimages", {"-list", QString::fromStdString(file)})
                                   .split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(4, images.size()) << "two images";
    for (int i : {2, 3}) {
        const QStringList fields = images[i].simplified().split(' ');
        EXPECT_EQ(QString::number(i - 1), fields[0]) << "page";
        EXPECT_EQ("400", fields[3]);
        EXPECT_EQ("525", fields[4]);
    }
    EXPECT_TRUE(RunTool("pdftotext", {QString::fromStdString(file), "-"}).trimmed().isEmpty());

    // The first page's picture is the very picture the printer gets.
    RunTool("pdfimages", {"-png", "-f", "1", "-l", "1", QString::fromStdString(file),
                          QString::fromStdString(dir.File("page"))});
    const QImage stored(QString::fromStdString(dir.File("page-000.png")));
    Print();
    ASSERT_EQ(2u, printer.Printed.size());
    const TPageBitmap& printed = *printer.Printed[0].Picture;
    ASSERT_EQ(QSize(printed.Width(), printed.Height()), stored.size());
    int different = 0;
    for (int y = 0; y < stored.height(); ++y)
        for (int x = 0; x < stored.width(); ++x) {
            const QRgb c = stored.pixel(x, y);
            different += RGB(qRed(c), qGreen(c), qBlue(c)) != printed.Pixel(x, y);
        }
    EXPECT_EQ(0, different);
    RunTool("pdftoppm", {"-r", "50", "-png", "-singlefile", "-f", "1", QString::fromStdString(file),
                         ScreenshotFile("ExportedSheet").chopped(4)});
    const QImage shown(ScreenshotFile("ExportedSheet"));
    ASSERT_EQ(QSize(425, 550), shown.size()) << "letter paper, portrait";
    // The band starts 0.25 inch (12.5 pixels) in: the line's pixels lie near (13 + x, 13 + 50).
    int red = 0;
    for (int y = 61; y <= 65; ++y)
        for (int x = 62; x <= 212; ++x)
            red += qRed(shown.pixel(x, y)) > 200 && qGreen(shown.pixel(x, y)) < 60;
    EXPECT_GE(red, 140) << "the line in the cell's colour";
    int darkest = 255;
    for (int x = 11; x <= 14; ++x)
        darkest = std::min(darkest, qGray(shown.pixel(x, 300)));
    EXPECT_LT(darkest, 128) << "border, within a pixel of the band's edge";
}

// A printed arc takes the points its radius in printer pixels needs: one through a stray far
// point at most 4096 (not a million), one whose circle lies wholly off the page none between
// its ends.
TEST_F(PrintTakeoffSheetTest, ArcsArePrintedWithThePointsTheirSizeOnThePageNeeds)
{
    struct Case {
        const char* Name;
        TTarnRealPoint Start, Middle, End;
        size_t Fewest, Most;
    };
    // Half a page pixel per drawing pixel.
    const Case cases[] = {
        // A quarter circle of 100 page pixels: chords of 0.2 radians, 9 points.
        {"a quarter circle of 100 page pixels", {200, 400}, {259, 259}, {400, 200}, 8, 10},
        {"through a far middle point", {200, 600}, {2e7, 600}, {200, 620}, 1000, 4096},
        {"wholly outside the page", {10000, 10000}, {10200, 10200}, {10000, 10400}, 2, 2},
    };
    auto& cells = dynamic_cast<TTarnCellListOS&>(*e.DrawingListOS().celllist());
    auto& points = *cells.pointlist();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        points.Clear();
        points.Add(points.MakeLine(daMove, c.Start));
        points.Add(points.MakeLine(daArc2, c.Middle));
        points.Add(points.MakeLine(daArc3, c.End));
        e.Polylines.clear();
        Print();
        ASSERT_EQ(1u, e.Polylines.size());
        EXPECT_GE(e.Polylines[0], c.Fewest);
        EXPECT_LE(e.Polylines[0], c.Most);
    }
    ASSERT_EQ(3u, printer.Printed.size());
    printer.Printed[0].Picture->SavePNG(ScreenshotFile("PrintedQuarterCircle").toStdString());
}

TEST(ReportCursorTest, HourGlassIsTheApplicationsOverrideCursorUntilTheDefaultComesBack)
{
    InstallReportCursor();
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    SetScreenCursor(TScreenCursor::Default);
    EXPECT_EQ(nullptr, QGuiApplication::overrideCursor());
    SetScreenCursor(TScreenCursor::HourGlass);
    SetScreenCursor(TScreenCursor::HourGlass);
    ASSERT_NE(nullptr, QGuiApplication::overrideCursor());
    EXPECT_EQ(Qt::WaitCursor, QGuiApplication::overrideCursor()->shape());
    SetScreenCursor(TScreenCursor::Default);
    EXPECT_EQ(nullptr, QGuiApplication::overrideCursor()) << "one override, taken back once";
    SetScreenCursorHook({});
}

} // namespace
} // namespace tarn
