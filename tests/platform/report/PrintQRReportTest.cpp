/*
 * Drives the report form against a fake printer and checks page set-up, printing and PDF export.
 * The fake is not passed to the form, yet paper size, edges and resolution follow its
 * capabilities, so it must exist before the form does its work. The form asks its OnPrintQRep
 * handler for a picture of the band's size, which then ends up in the fake's list of printed pages
 * or in a file. Exported files are read back with qpdf and the command line tools pdfimages,
 * pdftotext and pdftoppm, which must be installed.
 */
#include "platform/canvas/Canvas.h"
#include "platform/report/PrintQR_A_Port.h"
#include "platform/report/PrinterDevice.h"

#include "tests/platform/report/PdfInspection.h"
#include "tests/platform/settings/TempFolder.h"

#include <QImage>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tarn {
namespace {

// Letter paper at 600 dpi, unprintable edges of 0.25 inch on the left and 0.5 inch on top.
TPrinterCaps TestCaps()
{
    // 5100 and 6600 are 8.5 and 11 inches at 600 dpi, and 150 and 300 are the two edges in the
    // same units.
    return TPrinterCaps{"Test", 600, 600, 5100, 6600, 150, 300, -1, 2, false};
}

QString RunTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    // Waits a minute at most. If the program cannot be started the result is an empty string, as
    // its error output is not read.
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A picture that fills the image: white with a black frame and a red square at (10, 10).
TPrintQRepEvent PaintTestPicture()
{
    // Width and Height are already set when the handler is called, and the picture is made to that
    // size exactly.
    return [](TQRImage& image, int, TObject*) {
        TPageBitmap page(image.Width, image.Height);
        TCanvas& c = page.Canvas();
        c.Pen = TPen{clBlack, 1, psSolid, pmCopy};
        // The clear brush makes Rectangle draw its outline alone; the white inside is what the
        // page bitmap starts with.
        c.Brush = TBrush{clWhite, bsClear};
        c.Rectangle(0, 0, image.Width, image.Height);
        c.Brush = TBrush{clRed, bsSolid};
        // Covers pixels 10 to 29 in both directions, as the far edges are exclusive.
        c.FillRect({10, 10, 30, 30});
        image.SetPicture(std::move(page));
    };
}

TEST(PrintQRReportTest, PageSetUpRaisesMarginsToTheEdgesAndTurnsThemForLandscape)
{
    struct Case {
        bool landscape;
        // Given margins in inches on the page as it is read. Top and left are raised to the
        // unprintable edges; right and bottom copy left and top when they are 0 or negative, but a
        // given 0.3 stays as it is. In landscape the four are then turned: the report's top takes
        // right, its left takes top, its bottom takes left and its right takes bottom.
        double top, left, right, bottom;
        // The report's margins: top, left, bottom, right.
        double rTop, rLeft, rBottom, rRight;
    } cases[] = {
        // Landscape: the page's right edge lies along the paper's top.
        {true, 1, 0.5, 0.25, 0.25, 0.25, 1, 0.5, 0.25},
        // 0 is raised to the edges; right and bottom copy left and top.
        {false, 0, 0, 0, 0, 0.5, 0.25, 0.5, 0.25},
        // In landscape the horizontal edge bounds the top and the vertical edge the left.
        {true, 0, 0, 0, 0, 0.5, 0.25, 0.5, 0.25},
        {false, 1, 0.75, -1, 0.3, 1, 0.75, 0.3, 0.75},
    };
    TFakePrinter printer(TestCaps());
    for (const Case& c : cases) {
        // A new form per case, so no margin carries over.
        TfrmPrintQR_A_Port form;
        form.MarginTop = c.top;
        form.MarginLeft = c.left;
        form.MarginRight = c.right;
        form.MarginBottom = c.bottom;
        form.SetupPageSize(c.landscape);
        const TQuickRep& r = form.QuickRep1;
        EXPECT_DOUBLE_EQ(c.rTop, r.TopMargin) << c.landscape << c.top;
        EXPECT_DOUBLE_EQ(c.rLeft, r.LeftMargin) << c.landscape << c.top;
        EXPECT_DOUBLE_EQ(c.rBottom, r.BottomMargin) << c.landscape << c.top;
        EXPECT_DOUBLE_EQ(c.rRight, r.RightMargin) << c.landscape << c.top;
        EXPECT_DOUBLE_EQ(8.5, r.PageWidth) << "the paper stays portrait";
        EXPECT_DOUBLE_EQ(11, r.PageLength);
        EXPECT_EQ(2, r.Copies) << "the printer's copies";
        EXPECT_FALSE(r.Color) << "the printer's colour setting";
    }
}

TEST(PrintQRReportTest, BandFillsThePageInsideTheMarginsAtTheReportResolution)
{
    struct Case {
        // The expected resolution is the smaller of the two, so a setting of 300 on a 200 dpi
        // printer gives 200.
        int setting, printerDpi;
        int ppi;
    } cases[] = {{300, 600, 300}, {50, 600, 50}, {300, 200, 200}};
    for (const Case& c : cases) {
        TPrinterCaps caps = TestCaps();
        caps.PixelsPerInchX = caps.PixelsPerInchY = c.printerDpi;
        caps.PhysicalWidth = static_cast<int>(8.5 * c.printerDpi);
        caps.PhysicalHeight = 11 * c.printerDpi;
        // A quarter inch stays below the margins of 0.5, so the edges do not affect the band.
        caps.PhysicalOffsetX = caps.PhysicalOffsetY = c.printerDpi / 4;
        TFakePrinter printer(caps);
        const ScopedReportPixelsPerInch resolution(c.setting);
        TfrmPrintQR_A_Port form;
        form.MarginTop = form.MarginLeft = form.MarginRight = form.MarginBottom = 0.5;
        // Stays 0 if the handler is not called, which the check after printing would catch.
        int seenPpi = 0;
        form.OnPrintQRep = [&](TQRImage& image, int ppi, TObject* sender) {
            seenPpi = ppi;
            EXPECT_EQ(&form, sender);
            // 8.5 inches less two margins of 0.5 leave 7.5, which is 375 pixels at 50 per inch.
            EXPECT_EQ(std::lround(7.5 * ppi), image.Width);
            EXPECT_EQ(10 * ppi, image.Height);
        };
        form.Print();
        EXPECT_EQ(c.ppi, seenPpi) << c.setting << " at " << c.printerDpi;
        EXPECT_EQ(c.ppi, form.QRepPPI());
        EXPECT_DOUBLE_EQ(7.5, form.QuickRep1.BandWidth);
        EXPECT_DOUBLE_EQ(10, form.QuickRep1.BandHeight);
    }
}

TEST(PrintQRReportTest, PrintingHandsThePictureUnchangedToThePrinterInItsBand)
{
    TFakePrinter printer(TestCaps());
    // The picture has 50 pixels per inch while the band is in printer units of 600, so 375 x 500
    // pixels stand for 4500 x 6000 units.
    const ScopedReportPixelsPerInch resolution(50);
    TfrmPrintQR_A_Port form;
    // An index other than the default shows that the form's choice reaches the printer being
    // opened.
    form.QuickRep1.PrinterIndex = 3;
    form.OnPrintQRep = PaintTestPicture();
    form.Print();
    ASSERT_EQ(1u, printer.Printed.size());
    const TFakePrinter::TPrintedPage& page = printer.Printed[0];
    EXPECT_EQ((std::vector<int>{3}), printer.Opened);
    EXPECT_EQ(3, page.PrinterIndex);
    // Margins 0.5 inch at 600 dpi; band 7.5 x 10 inches.
    EXPECT_EQ((TRect{300, 300, 300 + 4500, 300 + 6000}), page.Band);
    EXPECT_EQ(2, page.Copies);
    EXPECT_FALSE(page.Color);
    ASSERT_EQ(375, page.Picture->Width());
    EXPECT_EQ(500, page.Picture->Height());
    EXPECT_EQ(clRed, page.Picture->Pixel(10, 10));
    // The last pixel belongs to the frame, so the picture was neither cut nor scaled on its way.
    EXPECT_EQ(clBlack, page.Picture->Pixel(374, 499));
}

TEST(PrintQRReportTest, NoPrinterIsAClearError)
{
    // No fake is set up here, so the result depends on the machine, and an installed printer would
    // make the call succeed.
    if (!PrinterNames().empty())
        GTEST_SKIP() << "printers are installed here";
    try {
        OpenPrinter(-1);
        FAIL() << "opened a printer that does not exist";
    } catch (const EPrinter& e) {
        EXPECT_EQ("There is no default printer currently selected", e.Message());
    }
    EXPECT_THROW(OpenPrinter(0), EPrinter);
}

TEST(PrintQRReportTest, ExportedPdfHoldsOnePictureOfTheBandSizeAndNoText)
{
    testing_support::TempFolder dir;
    TFakePrinter printer(TestCaps());
    const ScopedReportPixelsPerInch resolution(50);
    for (bool compress : {true, false}) {
        const std::string file = dir.File(compress ? "packed.pdf" : "plain.pdf");
        TfrmPrintQR_A_Port form;
        form.MarginTop = 1;
        form.MarginLeft = 1;
        form.OnPrintQRep = PaintTestPicture();
        form.ExportToPDF(file, compress);
        EXPECT_TRUE(printer.Printed.empty()) << "an export prints nothing";

        // Margins top 1, left 1, right and bottom 0.5: a band of 7 x 9.5 inches.
        const QStringList images = RunTool("pdfimages", {"-list", QString::fromStdString(file)})
                                       .split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(3, images.size()) << "two header lines and one image";
        // simplified() squeezes the padding between columns into single blanks, so that fields 3
        // and 4 are width and height: 7 * 50 = 350 and 9.5 * 50 = 475.
        const QStringList fields = images[2].simplified().split(' ');
        EXPECT_EQ("350", fields[3]) << images[2].toStdString();
        EXPECT_EQ("475", fields[4]) << images[2].toStdString();
        EXPECT_TRUE(RunTool("pdftotext", {QString::fromStdString(file), "-"}).trimmed().isEmpty());

        const std::vector<std::vector<double>> boxes = test::PageMediaBoxes(file);
        ASSERT_EQ(1u, boxes.size());
        ASSERT_EQ(4u, boxes[0].size());
        // PDF units are 1/72 inch: 8.5 * 72 = 612 and 11 * 72 = 792.
        EXPECT_DOUBLE_EQ(612, boxes[0][2]) << "portrait letter paper";
        EXPECT_DOUBLE_EQ(792, boxes[0][3]);

        const test::TStreamCount streams = test::CountStreams(file);
        EXPECT_GE(streams.Streams, 2) << "content and picture";
        // With compression each stream must use Flate; without it no stream may carry a filter of
        // any kind.
        if (compress)
            EXPECT_EQ(streams.Streams, streams.Flate);
        else
            EXPECT_EQ(0, streams.Filtered);

        // Rendered at the report's resolution, the picture sits unchanged inside the margins.
        const QString prefix = QString::fromStdString(dir.File(compress ? "packed" : "plain"));
        RunTool("pdftoppm",
                {"-r", "50", "-png", "-singlefile", QString::fromStdString(file), prefix});
        // pdftoppm adds the extension to the prefix. The whole page at 50 dpi is 425 x 550, so
        // margins of 1 inch put the picture's corner at (50, 50) and its red square at 60 to 79.
        const QImage shown(prefix + ".png");
        ASSERT_EQ(QSize(425, 550), shown.size());
        // The renderer may place the picture's edge a pixel off: the frame is looked for
        // within one pixel of the margin.
        EXPECT_EQ(qRgb(255, 0, 0), shown.pixel(50 + 20, 50 + 20));
        EXPECT_EQ(qRgb(255, 255, 255), shown.pixel(20, 250)) << "left margin";
        EXPECT_EQ(qRgb(255, 255, 255), shown.pixel(200, 20)) << "top margin";
        // Takes the darkest of the three columns around the margin and requires it to be nearly
        // black.
        EXPECT_LT(qGray(std::min({shown.pixel(49, 250), shown.pixel(50, 250), shown.pixel(51, 250)},
                                 [](QRgb a, QRgb b) { return qGray(a) < qGray(b); })),
                  64)
            << "frame's left edge";
    }
}

TEST(PrintQRReportTest, AnAppendedExportFollowsThePagesAlreadyInTheFile)
{
    testing_support::TempFolder dir;
    TFakePrinter printer(TestCaps());
    const ScopedReportPixelsPerInch resolution(20);
    for (bool compress : {true, false}) {
        const std::string file = dir.File(compress ? "packed.pdf" : "plain.pdf");
        // The first export starts the file and the next two append to it, each from a form of its
        // own, which makes three pages.
        for (bool append : {false, true, true}) {
            TfrmPrintQR_A_Port form;
            form.OnPrintQRep = PaintTestPicture();
            form.ExportToPDF(file, compress, append);
        }
        EXPECT_EQ(3u, test::PageMediaBoxes(file).size()) << compress;
        const QStringList images = RunTool("pdfimages", {"-list", QString::fromStdString(file)})
                                       .split('\n', Qt::SkipEmptyParts);
        // Two header lines and three images.
        EXPECT_EQ(5, images.size()) << "one picture per page";
        const test::TStreamCount streams = test::CountStreams(file);
        // One check for both modes: compressed, all streams must be Flate; otherwise the number of
        // filtered streams must be 0.
        EXPECT_EQ(compress ? streams.Streams : 0, compress ? streams.Flate : streams.Filtered);
    }
    // Appending to a file that is not a PDF leaves it as it was.
    const std::string damaged = dir.File("damaged.pdf");
    testing_support::WriteAll(damaged, "not a PDF");
    TfrmPrintQR_A_Port form;
    // The third argument asks to append, so the existing content has to be read first, and that
    // fails here.
    EXPECT_THROW(form.ExportToPDF(damaged, true, true), EPrinter);
    EXPECT_EQ("not a PDF", testing_support::ReadAll(damaged));
}

} // namespace
} // namespace tarn
