// The printed sheet as the preview shows it: the cells' style colours, the print font, the
// choices of Print Setup (with a printer and without one), the size of point markers, lines,
// markup, legend samples, title block and border, comment texts and sub-totals, the PDF file's
// compression and the page's first paint, each printed through the preview to the fake printer or
// to a PDF file.

#include "tests/ui/PrintPreviewTest.h"

#include "display/pdf/TarnPDFLibrary.h"
#include "display/pdf/TarnVectorImage.h"
#include "platform/report/PrinterDevice.h"
#include "widgets/TarnAdvEdit.h"

#include <QFileInfo>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QTest>
#include <iostream>

namespace tarn::preview_test {
namespace {

// Two styles: 0 "S-Walls" in red and 1 "S-Doors" in blue, drawn 2 wide.
class TwoStyles : public TTarnCustomStyleSet {
public:
    int Selected = 0;
    int StyleIndex() const override { return Selected; }
    void SetStyleIndex(int value) override { Selected = value == 1 ? 1 : 0; }
    int MaxIndex() const override { return 1; }
    std::string StyleName() const override { return Selected == 0 ? "S-Walls" : "S-Doors"; }
    TColor LineColor() const override { return Selected == 0 ? clRed : clBlue; }
    TPenStyle LineStyle() const override { return psSolid; }
    int LineWidth() const override { return 2; }
    TVeskPointStyle PointStyle() const override { return veskpsBox; }
    int FillStyle() const override { return 0; }
    std::string PointText() const override { return {}; }
};

bool IsPureBlue(QRgb c)
{
    return qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60;
}

// The rows holding pixels that pass `test`: first and last, or {-1, -1}.
std::pair<int, int> RowsOf(const QImage& image, bool (*test)(QRgb))
{
    int first = -1, last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (test(image.pixel(x, y))) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
    return {first, last};
}

int Count(const QImage& image, bool (*test)(QRgb))
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += test(image.pixel(x, y)) ? 1 : 0;
    return n;
}

// The width of the bounding box of the pixels that pass `test`.
int WidthOf(const QImage& image, bool (*test)(QRgb))
{
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (test(image.pixel(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return right < left ? 0 : right - left + 1;
}

// The red rows down the column a sixth of the way along the red's horizontal span: across a
// horizontal line, away from its sub-total in the middle.
int RowsAcrossTheLine(const QImage& image)
{
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (IsPureRed(image.pixel(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    if (right < left)
        return 0;
    const int x = left + (right - left) / 6;
    int rows = 0;
    for (int y = 0; y < image.height(); ++y)
        rows += IsPureRed(image.pixel(x, y)) ? 1 : 0;
    return rows;
}

bool IsBlack(QRgb c)
{
    return qRed(c) < 100 && qGreen(c) < 100 && qBlue(c) < 100;
}

// The first pixel that passes `test` from `from` on, one `step` at a time; (-1, -1) for none.
QPoint FirstFrom(const QImage& image, QPoint from, QPoint step, bool (*test)(QRgb))
{
    for (QPoint p = from; image.rect().contains(p); p += step)
        if (test(image.pixel(p)))
            return p;
    return {-1, -1};
}

// The page size of a PDF's first page in points, as pdfinfo reports it.
QSizeF PdfPageSize(const std::string& pdf)
{
    QProcess p;
    p.start("pdfinfo", {QString::fromStdString(pdf)});
    p.waitForFinished(60000);
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
        if (line.startsWith("Page size:")) {
            const QStringList fields = line.mid(10).simplified().split(' ');
            if (fields.size() >= 3)
                return {fields[0].toDouble(), fields[2].toDouble()};
        }
    return {};
}

std::string PdfFileText(const std::string& file)
{
    return ReadAll(file);
}

// The dictionary of the first image XObject in an uncompressed-object PDF (its text up to the
// stream keyword).
std::string ImageDictionary(const std::string& pdf)
{
    const size_t at = pdf.find("/Subtype /Image");
    if (at == std::string::npos)
        return {};
    const size_t start = pdf.rfind("<<", at);
    const size_t end = pdf.find("stream", at);
    return pdf.substr(start, end - start);
}

void ChooseFile(ScopedScriptedAnswers& script, const std::string& file)
{
    script->Push({"PDF Output File", [file](QDialog& d) {
                      static_cast<QFileDialog&>(d).selectFile(QString::fromStdString(file));
                      return int(QDialog::Accepted);
                  }});
}

TEST_F(PrintPreviewTest, EveryCellPrintsInItsOwnStylesColourAsOnScreen)
{
    // Both cells keep a green of their own; the style set gives them red and blue.
    TCell walls{"B2", taContLine, clGreen, {{daMove, {100, 100}}, {daLine, {700, 100}}}};
    TCell doors{"B3", taContLine, clGreen, {{daMove, {100, 500}}, {daLine, {700, 500}}}};
    doors.Style = 1;
    Prepare({walls, doors}, 1, 96, true);
    TwoStyles styles;
    preview->SetStyleControl(&styles);
    QImage screen;
    Show([&](TfrmAdvPrintPrvwOSM& p) {
        screen = Page();
        tarn::test::SaveScreenshot(p, "PrintedSheetStyledCells");
        p.btnPrint->click();
    });
    ASSERT_EQ(1u, printer.Printed.size());
    const QImage printed = ImageOf(*printer.Printed[0].Picture);
    printed.save(QStringLiteral(TARN_SCREENSHOT_DIR) + "/PrintedSheetStyledCells-Printed.png");
    for (const QImage* image : std::initializer_list<const QImage*>{&screen, &printed}) {
        const auto [redTop, redBottom] = RowsOf(*image, IsPureRed);
        const auto [blueTop, blueBottom] = RowsOf(*image, IsPureBlue);
        ASSERT_GE(redTop, 0) << (image == &screen ? "screen" : "paper");
        ASSERT_GE(blueTop, 0) << (image == &screen ? "screen" : "paper");
        // Each line in its style's colour, with its sub-total text: walls above doors, and
        // the drawing's own blue square (at 800 down the drawing) below both.
        EXPECT_LT(redBottom, blueTop) << (image == &screen ? "screen" : "paper");
        EXPECT_EQ(0, Count(*image,
                           [](QRgb c) { return qGreen(c) > 100 && qRed(c) < 60 && qBlue(c) < 60; }))
            << "the cells' own colour is not used";
    }
    // As much red as blue-of-the-doors-line on paper as on screen (the drawing adds its
    // square's blue to both).
    EXPECT_GT(Count(printed, IsPureRed), printed.width() / 3);
}

TEST_F(PrintPreviewTest, ThePrintFontIsTheFontOfThePrintedTexts)
{
    const ScopedReportPixelsPerInch hundred(100);
    Prepare({Line()});
    // Row 1 of the title block ("Level 1 Hospital"): from the left inset to its last dark
    // pixel, on a page of 750 x 1000 pixels whose title block is its bottom 100.
    auto titleWidth = [](const TPageBitmap& page) {
        const int top = page.Height() - 100;
        int right = 0;
        for (int y = top + 3; y < top + 22; ++y)
            for (int x = 13; x < page.Width() - 13; ++x) {
                const TColor c = page.Pixel(x, y);
                if (GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100)
                    right = std::max(right, x);
            }
        return right - 12;
    };
    std::vector<int> widths;
    Show([&](TfrmAdvPrintPrvwOSM& p) {
        for (int points : {6, 12, 28}) {
            ChooseFont(points);
            p.btnPrint->click();
            ASSERT_EQ(widths.size() + 1, printer.Printed.size());
            const TPageBitmap& page = *printer.Printed.back().Picture;
            tarn::test::SaveImage(ImageOf(page), QString("PrintedSheetFont%1").arg(points));
            widths.push_back(titleWidth(page));
        }
    });
    ASSERT_EQ(3u, widths.size());
    ASSERT_GT(widths[0], 10) << "the title is printed";
    // 12 points against 6: close to twice as wide. 28 points are more than the title block's
    // rows hold: the title is fitted to its row, still wider than at 12.
    EXPECT_GT(widths[1], 1.7 * widths[0]) << widths[0] << " " << widths[1];
    EXPECT_GT(widths[2], widths[1]) << widths[1] << " " << widths[2];
}

TEST_F(PrintPreviewTest, PrintSetupChoicesAreUsedByTheLayoutAndEveryPrintThatFollows)
{
    Prepare({Line()});
    Show([&](TfrmAdvPrintPrvwOSM& p) {
        script->Push({"Print Setup", [&](QDialog& d) {
                          QPrinter& chosen = *static_cast<QPrintDialog&>(d).printer();
                          EXPECT_EQ(QPageLayout::Portrait, chosen.pageLayout().orientation())
                              << "starting from the preview's orientation";
                          chosen.setPageSize(QPageSize(QPageSize::Legal));
                          chosen.setPageOrientation(QPageLayout::Landscape);
                          chosen.setCopyCount(3);
                          chosen.setColorMode(QPrinter::GrayScale);
                          return int(QDialog::Accepted);
                      }});
        p.btnPrintSetup->click();
        EXPECT_FALSE(p.Portrait());
        EXPECT_TRUE(p.btnOrientation->isChecked());
        EXPECT_EQ("Paper: 14 X 8.5 (Landscape)", p.sbPanels[1]->text().toStdString());
        tarn::test::SaveScreenshot(p, "PrintedSheetAfterPrintSetup");
        p.btnPrint->click();
        // A cancelled setup keeps the choices.
        script->Push({"Print Setup", [&](QDialog& d) {
                          const QPrinter& shown = *static_cast<QPrintDialog&>(d).printer();
                          EXPECT_EQ(3, shown.copyCount());
                          EXPECT_EQ(QPrinter::GrayScale, shown.colorMode());
                          return int(QDialog::Rejected);
                      }});
        p.btnPrintSetup->click();
        p.btnPrint->click();
    });
    ASSERT_EQ(2u, printer.Printed.size());
    for (const TFakePrinter::TPrintedPage& page : printer.Printed) {
        EXPECT_EQ(3, page.Copies);
        EXPECT_FALSE(page.Color);
        // Legal paper (8.5 x 14 inches at 600 dpi) with 0.5-inch margins; the landscape page
        // lies on it turned.
        EXPECT_EQ((TRect{300, 300, 300 + 4500, 300 + 7800}), page.Band);
        EXPECT_EQ(375, page.Picture->Width());
        EXPECT_EQ(650, page.Picture->Height());
    }
}

TEST_F(PrintPreviewTest, PrintSetupPaperAndOrientationReachThePdfWithoutAPrinter)
{
    const TNoPrinter none;
    struct TCase {
        const char* Name;
        QPageSize::PageSizeId Paper;
        QPageLayout::Orientation Orientation;
        // The PDF page, in points, as it lies.
        QSizeF Page;
    };
    const TCase cases[] = {
        {"Legal", QPageSize::Legal, QPageLayout::Landscape, {1008, 612}},
        {"A3", QPageSize::A3, QPageLayout::Portrait, {841.9, 1190.6}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Prepare({Line()});
        const std::string file = dir.File(std::string(c.Name) + ".pdf");
        Show([&](TfrmAdvPrintPrvwOSM& p) {
            script->Push({"Print Setup", [&](QDialog& d) {
                              QPrinter& chosen = *static_cast<QPrintDialog&>(d).printer();
                              chosen.setPageSize(QPageSize(c.Paper));
                              chosen.setPageOrientation(c.Orientation);
                              return int(QDialog::Accepted);
                          }});
            p.btnPrintSetup->click();
            tarn::test::SaveScreenshot(p, QString("PrintedSheetNoPrinter") + c.Name);
            ChooseFile(script, file);
            p.btnPrintToFile->click();
        });
        const QSizeF page = PdfPageSize(file);
        EXPECT_NEAR(c.Page.width(), page.width(), 1) << page.width() << " x " << page.height();
        EXPECT_NEAR(c.Page.height(), page.height(), 1) << page.width() << " x " << page.height();
        // The takeoff's line runs across the page as it does in the preview.
        const QImage shown = RenderPdf(file, dir.File(c.Name));
        shown.save(QStringLiteral(TARN_SCREENSHOT_DIR) + "/PrintedSheetNoPrinter" + c.Name +
                   "-Pdf.png");
        const auto [top, bottom] = RowsOf(shown, IsPureRed);
        ASSERT_GE(top, 0) << "the line is on the page";
        EXPECT_GT(WidthOf(shown, IsPureRed), 10 * (bottom - top + 1));
        EXPECT_LT(top, shown.height() / 3) << "near the top of the page, upright";
    }
}

TEST_F(PrintPreviewTest, PointMarkersAreAsLargeOnTheSheetAsInThePreview)
{
    // A screen of 1200 lines shows the page at about 100 pixels per inch of paper; the sheet
    // is composed at 300.
    const ScopedScreenMetrics large{{96, 1600, 1200, {0, 0, 1600, 1200}}};
    const ScopedReportPixelsPerInch full(300);
    const TCell count{"B2", taCount, clRed, {{daPoint, {300, 400}}, {daPoint, {500, 600}}}};
    Prepare({count});
    QImage screen;
    int pageWidth = 0;
    Show([&](TfrmAdvPrintPrvwOSM& p) {
        screen = Page();
        pageWidth = p.pbCAD->width();
        tarn::test::SaveScreenshot(p, "PrintedSheetMarkers");
        p.btnPrint->click();
    });
    ASSERT_EQ(1u, printer.Printed.size());
    const QImage printed = ImageOf(*printer.Printed[0].Picture);
    printed.save(QStringLiteral(TARN_SCREENSHOT_DIR) + "/PrintedSheetMarkers-Printed.png");
    // Two markers side by side: the span from the left edge of one to the right edge of the
    // other is the points' distance plus one marker.
    const double onScreen = WidthOf(screen, IsPureRed) / static_cast<double>(pageWidth);
    const double onPaper = WidthOf(printed, IsPureRed) / static_cast<double>(printed.width());
    ASSERT_GT(onScreen, 0);
    EXPECT_NEAR(1.0, onPaper / onScreen, 0.1) << onScreen << " " << onPaper;
    // One marker alone: the red pixels of the upper marker's rows.
    auto markerWidth = [](const QImage& image) {
        const auto [top, bottom] = RowsOf(image, IsPureRed);
        QImage upper = image.copy(0, top, image.width(), 1);
        return WidthOf(upper, IsPureRed);
    };
    const double markerOnScreen = markerWidth(screen) / static_cast<double>(pageWidth);
    const double markerOnPaper = markerWidth(printed) / static_cast<double>(printed.width());
    EXPECT_NEAR(1.0, markerOnPaper / markerOnScreen, 0.25)
        << markerOnScreen << " " << markerOnPaper;
    // Its outline: the red rows down the middle column of the upper marker are its top and
    // bottom edges.
    auto edgeRows = [](const QImage& image) {
        const auto [top, bottom] = RowsOf(image, IsPureRed);
        int left = image.width(), right = -1;
        for (int x = 0; x < image.width(); ++x)
            if (IsPureRed(image.pixel(x, top))) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        const int middle = (left + right) / 2;
        int rows = 0;
        for (int y = top; y <= top + (right - left); ++y)
            rows += IsPureRed(image.pixel(middle, y)) ? 1 : 0;
        return rows;
    };
    const double edgeOnScreen = edgeRows(screen) / static_cast<double>(pageWidth);
    const double edgeOnPaper = edgeRows(printed) / static_cast<double>(printed.width());
    EXPECT_NEAR(1.0, edgeOnPaper / edgeOnScreen, 0.5) << edgeOnScreen << " " << edgeOnPaper;
}

TEST_F(PrintPreviewTest, LinesAreAsWideOnTheSheetAsInThePreview)
{
    // About 100 pixels per inch of paper on screen; the sheet at 300, or at the screen's 96.
    const ScopedScreenMetrics large{{96, 1600, 1200, {0, 0, 1600, 1200}}};
    struct TCase {
        int Width;
        int SheetPpi;
    };
    for (const TCase c : {TCase{1, 300}, TCase{2, 300}, TCase{4, 300}, TCase{2, 96}}) {
        SCOPED_TRACE(testing::Message() << c.Width << " wide at " << c.SheetPpi);
        const ScopedReportPixelsPerInch sheet(c.SheetPpi);
        TCell line = Line();
        line.Width = c.Width;
        Prepare({line});
        QImage screen;
        int pageWidth = 0;
        Show([&](TfrmAdvPrintPrvwOSM& p) {
            screen = Page();
            pageWidth = p.pbCAD->width();
            p.btnPrint->click();
        });
        ASSERT_EQ(1u, printer.Printed.size());
        const QImage printed = ImageOf(*printer.Printed[0].Picture);
        printer.Printed.clear();
        const QString name = QString("PrintedSheetLine%1at%2").arg(c.Width).arg(c.SheetPpi);
        screen.save(QStringLiteral(TARN_SCREENSHOT_DIR) + "/" + name + "-Preview.png");
        printed.save(QStringLiteral(TARN_SCREENSHOT_DIR) + "/" + name + "-Printed.png");
        const int rowsOnPaper = RowsAcrossTheLine(printed);
        if (c.SheetPpi == 96) {
            // Page and screen resolutions match: the line width itself.
            EXPECT_EQ(c.Width, rowsOnPaper);
            continue;
        }
        const double onScreen = RowsAcrossTheLine(screen) / static_cast<double>(pageWidth);
        const double onPaper = rowsOnPaper / static_cast<double>(printed.width());
        ASSERT_GT(onScreen, 0);
        EXPECT_NEAR(1.0, onPaper / onScreen, 0.25) << onScreen << " " << onPaper;
    }
}

TEST_F(PrintPreviewTest, MarkupLegendTitleBlockAndBorderAreAsWideOnTheSheetAsInThePreview)
{
    // About 100 pixels per inch of paper on screen; the sheet at 300, or at the screen's 96.
    const ScopedScreenMetrics large{{96, 1600, 1200, {0, 0, 1600, 1200}}};
    // The line near the top of the page and, in the same cell, a comment mid-page of the
    // default width 2 as the takeoff window records one; the legend's row at the lower left.
    TCell line = Line();
    line.Lines = {"20,400,450", "27,0,0,1,255,-13,Arial,0,0,10,1,0,0,0",
                  "21,0,0,Check the door schedule", "22,0,0"};
    struct TCase {
        const char* Name;
        // Its width in screen pixels: where page and screen resolutions match, on paper too.
        int Width;
        int (*Thickness)(const QImage&);
    };
    const TCase cases[] = {
        {"the comment's box", 2,
         [](const QImage& image) {
             // Down the middle of the box from its top edge, which stands clear of its text.
             const QRect box = BoxOf(image, 0.25, 0.6, IsPureRed);
             return RunFrom(image, {box.center().x(), box.top()}, {0, 1}, IsPureRed);
         }},
        {"the legend's line sample", 2,
         [](const QImage& image) {
             // The sample is the row's leftmost red, its style's name right of it.
             const QRect row = BoxOf(image, 0.6, 1.0, IsPureRed);
             const QPoint at = FirstFrom(image, {row.left() + 2, row.top()}, {0, 1}, IsPureRed);
             return RunFrom(image, at, {0, 1}, IsPureRed);
         }},
        {"the title block's top line", 1,
         [](const QImage& image) {
             const QPoint at =
                 FirstFrom(image, {image.width() * 9 / 10, image.height() / 2}, {0, 1}, IsBlack);
             return RunFrom(image, at, {0, 1}, IsBlack);
         }},
        {"the border", 1,
         [](const QImage& image) {
             // Its left and right edges, both whole on the page.
             const int y = image.height() / 2;
             return std::min(RunFrom(image, {0, y}, {1, 0}, IsBlack),
                             RunFrom(image, {image.width() - 1, y}, {-1, 0}, IsBlack));
         }},
    };
    for (const int sheetPpi : {300, 96}) {
        SCOPED_TRACE(testing::Message() << "at " << sheetPpi);
        const ScopedReportPixelsPerInch sheet(sheetPpi);
        Prepare({line}, 1, 96, true);
        TwoStyles styles;
        preview->SetStyleControl(&styles);
        QImage screen;
        Show([&](TfrmAdvPrintPrvwOSM& p) {
            if (!p.btnStyleLegend->isChecked())
                p.btnStyleLegend->click();
            ASSERT_TRUE(p.btnBorder->isChecked());
            screen = Page();
            tarn::test::SaveScreenshot(p, QString("PrintedSheetMarkupAt%1").arg(sheetPpi));
            p.btnPrint->click();
        });
        ASSERT_EQ(1u, printer.Printed.size());
        const QImage printed = ImageOf(*printer.Printed[0].Picture);
        printer.Printed.clear();
        const QString name = QString("PrintedSheetMarkupAt%1").arg(sheetPpi);
        screen.save(QStringLiteral(TARN_SCREENSHOT_DIR) + "/" + name + "-Preview.png");
        printed.save(QStringLiteral(TARN_SCREENSHOT_DIR) + "/" + name + "-Printed.png");
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Name);
            const int onScreen = c.Thickness(screen);
            const int onPaper = c.Thickness(printed);
            ASSERT_EQ(c.Width, onScreen) << "the preview draws it at its width";
            if (sheetPpi == 96) {
                EXPECT_EQ(c.Width, onPaper) << "page and screen resolutions match";
                continue;
            }
            const double ratio = (onPaper / static_cast<double>(printed.width())) /
                                 (onScreen / static_cast<double>(screen.width()));
            EXPECT_NEAR(1.0, ratio, 0.25) << onScreen << " " << onPaper;
        }
    }
}

TEST_F(PrintPreviewTest, CommentTextIsAsLargeOnTheSheetAsInThePreview)
{
    // About 100 pixels per inch of paper on screen; the sheet at 300, or at the screen's 96.
    const ScopedScreenMetrics large{{96, 1600, 1200, {0, 0, 1600, 1200}}};
    // A comment mid-page in a 13 pixel font, as the takeoff window records one.
    TCell line = Line();
    line.Lines = {"20,400,450", "27,0,0,1,255,-13,Arial,0,0,10,1,0,0,0",
                  "21,0,0,Check the door schedule", "22,0,0"};
    // The comment's outlined box and, inside its outline, the ink of its text.
    struct TComment {
        QRect Box;
        QRect Ink;
    };
    auto commentOf = [](const QImage& image) {
        TComment c;
        c.Box = BoxOf(image, 0.25, 0.6, IsPureRed);
        const int outline = RunFrom(image, {c.Box.center().x(), c.Box.top()}, {0, 1}, IsPureRed);
        const QRect inside = c.Box.adjusted(outline, outline, -outline, -outline);
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                if (IsRedText(image.pixel(x, y)))
                    c.Ink |= QRect(x, y, 1, 1);
        return c;
    };
    struct TCase {
        const char* Name;
        int (*Extent)(const TComment&);
    };
    const TCase cases[] = {
        {"the text's width", [](const TComment& c) { return c.Ink.width(); }},
        {"the text's height", [](const TComment& c) { return c.Ink.height(); }},
        {"the box's width", [](const TComment& c) { return c.Box.width(); }},
        {"the box's height", [](const TComment& c) { return c.Box.height(); }},
    };
    for (const int sheetPpi : {300, 96}) {
        SCOPED_TRACE(testing::Message() << "at " << sheetPpi);
        const ScopedReportPixelsPerInch sheet(sheetPpi);
        Prepare({line}, 1, 96, true);
        QImage screen;
        Show([&](TfrmAdvPrintPrvwOSM& p) {
            screen = Page();
            tarn::test::SaveScreenshot(p, QString("PrintedSheetCommentAt%1").arg(sheetPpi));
            p.btnPrint->click();
        });
        ASSERT_EQ(1u, printer.Printed.size());
        const QImage printed = ImageOf(*printer.Printed[0].Picture);
        printer.Printed.clear();
        const QString name = QString("PrintedSheetCommentAt%1").arg(sheetPpi);
        screen.save(QStringLiteral(TARN_SCREENSHOT_DIR) + "/" + name + "-Preview.png");
        printed.save(QStringLiteral(TARN_SCREENSHOT_DIR) + "/" + name + "-Printed.png");
        const TComment onScreen = commentOf(screen);
        const TComment onPaper = commentOf(printed);
        ASSERT_FALSE(onScreen.Ink.isEmpty()) << "the preview writes the text";
        ASSERT_TRUE(onPaper.Box.contains(onPaper.Ink)) << "the text lies inside its box";
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Name);
            const int preview = c.Extent(onScreen);
            const int paper = c.Extent(onPaper);
            if (sheetPpi == 96) {
                EXPECT_EQ(preview, paper) << "page and screen resolutions match";
                continue;
            }
            const double ratio = (paper / static_cast<double>(printed.width())) /
                                 (preview / static_cast<double>(screen.width()));
            EXPECT_NEAR(1.0, ratio, 0.25) << preview << " " << paper;
        }
    }
}

TEST_F(PrintPreviewTest, SubTotalsAreNoLargerOnTheSheetThanInThePreview)
{
    // A tall screen shows the page at about 165 pixels per inch of paper: the print font at
    // its point size would stand 1.7 times as tall on the sheet as in the preview.
    const ScopedScreenMetrics tall{{96, 2400, 2000, {0, 0, 2400, 2000}}};
    const ScopedReportPixelsPerInch full(300);
    Prepare({Line()});
    QImage screen;
    int pageWidth = 0;
    Show([&](TfrmAdvPrintPrvwOSM& p) {
        if (!p.btnMeasurements->isChecked())
            p.btnMeasurements->click();
        screen = Page();
        pageWidth = p.pbCAD->width();
        tarn::test::SaveScreenshot(p, "PrintedSheetSubTotal");
        p.btnPrint->click();
    });
    ASSERT_EQ(1u, printer.Printed.size());
    const QImage printed = ImageOf(*printer.Printed[0].Picture);
    printed.save(QStringLiteral(TARN_SCREENSHOT_DIR) + "/PrintedSheetSubTotal-Printed.png");
    // The sub-total's text stands above and below the line through its middle.
    auto textHeight = [](const QImage& image) {
        const auto [top, bottom] = RowsOf(image, IsRedText);
        return top < 0 ? 0 : bottom - top + 1;
    };
    const double onScreen = textHeight(screen) / static_cast<double>(pageWidth);
    const double onPaper = textHeight(printed) / static_cast<double>(printed.width());
    ASSERT_GT(textHeight(screen), RowsAcrossTheLine(screen) + 4) << "the text is shown";
    EXPECT_LT(onPaper / onScreen, 1.15) << onScreen << " " << onPaper;
    EXPECT_GT(onPaper / onScreen, 0.7) << "still as readable as in the preview";
}

TEST_F(PrintPreviewTest, CompressedPdfIsLosslessAndSmallAndTheOtherStoresThePictureRaw)
{
    const ScopedReportPixelsPerInch full(300);
    Prepare({Line()});
    const std::string raw = dir.File("Raw.pdf");
    const std::string packed = dir.File("Packed.pdf");
    for (const auto& [file, compress] : {std::pair{raw, false}, std::pair{packed, true}}) {
        preview->CompressPDF = compress;
        Show([&](TfrmAdvPrintPrvwOSM& p) {
            ChooseFile(script, file);
            p.btnPrintToFile->click();
        });
        Prepare({Line()});
    }
    const std::string rawText = PdfFileText(raw);
    const std::string packedText = PdfFileText(packed);
    // The band of letter paper at 300 pixels per inch: 2250 x 3000 pixels of 3 bytes.
    EXPECT_GT(rawText.size(), 2250u * 3000u * 3u);
    EXPECT_EQ(std::string::npos, ImageDictionary(rawText).find("/Filter"))
        << ImageDictionary(rawText);
    EXPECT_LT(packedText.size(), 1000000u) << "a sheet that is mostly white";
    EXPECT_EQ(std::string::npos, packedText.find("/DCTDecode")) << "no lossy picture";
    // The same picture in both files.
    QProcess::execute("pdfimages", {"-png", QString::fromStdString(raw),
                                    QString::fromStdString(dir.File("raw"))});
    QProcess::execute("pdfimages", {"-png", QString::fromStdString(packed),
                                    QString::fromStdString(dir.File("packed"))});
    const QImage rawImage(QString::fromStdString(dir.File("raw-000.png")));
    const QImage packedImage(QString::fromStdString(dir.File("packed-000.png")));
    ASSERT_EQ(QSize(2250, 3000), rawImage.size());
    EXPECT_TRUE(rawImage.convertToFormat(QImage::Format_RGB32) ==
                packedImage.convertToFormat(QImage::Format_RGB32));
}

TEST_F(PrintPreviewTest, TheWindowPaintsAtOnceWithThePagePreparingAndThenThePage)
{
    Prepare({Line()});
    script->Push({kCaption, [&](QDialog&) {
                      TfrmAdvPrintPrvwOSM& p = *preview;
                      // The window's first paint, before the event loop runs again.
                      const QImage first = p.grab().toImage();
                      first.save(QStringLiteral(TARN_SCREENSHOT_DIR) + "/PreviewPreparingPage.png");
                      const QPoint origin = p.pbCAD->mapTo(&p, QPoint(0, 0));
                      const QPoint square = OnPage(230, 330) + origin;
                      EXPECT_FALSE(IsDark(first, square.x(), square.y()))
                          << "the drawing comes later";
                      int dark = 0;
                      const int middle = origin.y() + p.pbCAD->height() / 2;
                      for (int y = middle - 10; y <= middle + 10; ++y)
                          for (int x = origin.x(); x < origin.x() + p.pbCAD->width(); ++x)
                              dark += IsDark(first, x, y) ? 1 : 0;
                      EXPECT_GT(dark, 20) << "\"Preparing page...\" in the middle of the page";
                      const QPoint print = p.btnPrint->mapTo(&p, p.btnPrint->rect().center());
                      EXPECT_NE(first.pixel(print), first.pixel(origin + QPoint(5, 5)))
                          << "the tool bar";

                      PassFirstPaint();
                      const QImage page = Page();
                      const QPoint onPage = OnPage(230, 330);
                      EXPECT_TRUE(IsDark(page, onPage.x(), onPage.y())) << "the drawing once ready";
                      tarn::test::SaveScreenshot(p, "PreviewPageReady");
                      return 1;
                  }});
    preview->ShowModal();
    EXPECT_TRUE(script->Unanswered().empty());
}

// A CAD page's drawing is read only after the page has painted "Preparing page...", and a
// print asked for before that paint (as the host's answer does) still carries the drawing.
TEST_F(PrintPreviewTest, ACadPageIsPaintedPreparingBeforeItsDrawingIsRead)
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
    // Counted at both ends of the drawing's diagonal line.
    const TCell count{"B2", taCount, clRed, {{daPoint, {200, 200}}, {daPoint, {800, 600}}}};
    auto prepareCad = [&] {
        preview = std::make_unique<TfrmAdvPrintPrvwOSM>();
        TfrmAdvPrintPrvwOSM& p = *preview;
        p.SetINIFile(ini);
        p.SetINISection("Print Preview");
        p.SetUseINI(true);
        p.Initialize();
        p.PrintClear();
        p.Engine().setDrawingFileInfo(file, 1, 100, 100, 1000, 800);
        p.Engine().SetViewerType(tv_CAD);
        p.PrintUnits = 1;
        p.SetPrintFactor(96);
        p.PrintAppend(DrawingDataText(file, 100, 1000, 800, 1, "1/8\"", 96, count), count.Ref);
        p.SetSelectedViewer(&cad);
        p.SetFileType(bsft_CAD);
        p.LoadDrawingFile(file, 1, 0);
    };

    // Whether the drawing had been read at each paint of the page.
    class TPaintRecord : public QObject {
    public:
        explicit TPaintRecord(TfrmAdvPrintPrvwOSM& preview) : preview_(preview) {}
        std::vector<bool> ReadAtPaint;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                ReadAtPaint.push_back(preview_.CADImage()->Image() != nullptr);
            return false;
        }

    private:
        TfrmAdvPrintPrvwOSM& preview_;
    };
    prepareCad();
    TPaintRecord record(*preview);
    preview->pbCAD->installEventFilter(&record);
    // Show passes the first paint; the page is painted once more.
    Show([&](TfrmAdvPrintPrvwOSM& p) { p.pbCAD->grab(); });
    ASSERT_GE(record.ReadAtPaint.size(), 2u);
    EXPECT_FALSE(record.ReadAtPaint.front()) << "the first paint comes before the reading";
    EXPECT_TRUE(record.ReadAtPaint.back());

    prepareCad();
    script->Push({kCaption, [&](QDialog&) {
                      TfrmAdvPrintPrvwOSM& p = *preview;
                      const QImage first = p.grab().toImage();
                      first.save(QStringLiteral(TARN_SCREENSHOT_DIR) + "/PreviewCadPreparing.png");
                      const QPoint origin = p.pbCAD->mapTo(&p, QPoint(0, 0));
                      int dark = 0;
                      const int middle = origin.y() + p.pbCAD->height() / 2;
                      for (int y = middle - 10; y <= middle + 10; ++y)
                          for (int x = origin.x(); x < origin.x() + p.pbCAD->width(); ++x)
                              dark += IsDark(first, x, y) ? 1 : 0;
                      EXPECT_GT(dark, 20) << "\"Preparing page...\" in the middle of the page";
                      EXPECT_EQ(nullptr, p.CADImage()->Image());

                      PassFirstPaint();
                      EXPECT_NE(nullptr, p.CADImage()->Image()) << "read after the first paint";
                      const QImage page = Page();
                      const QPoint diagonal = OnPage(500, 400);
                      EXPECT_TRUE(Near(page, diagonal.x(), diagonal.y(), IsGreyOrDark))
                          << "the drawing's diagonal line once read";
                      tarn::test::SaveScreenshot(p, "PreviewCadReady");
                      return 1;
                  }});
    preview->ShowModal();
    EXPECT_TRUE(script->Unanswered().empty());

    // The host's answer prints at once, before any paint: the same sheet as a print after it.
    prepareCad();
    const std::string atOnce = dir.File("at-once.pdf");
    const std::string afterPaint = dir.File("after-paint.pdf");
    script->Push({kCaption, [&](QDialog&) {
                      preview->PrintPage(true, atOnce);
                      PassFirstPaint();
                      preview->PrintPage(true, afterPaint);
                      return 1;
                  }});
    preview->ShowModal();
    const QImage printedAtOnce = RenderPdf(atOnce, dir.File("at-once"));
    const QImage printedAfterPaint = RenderPdf(afterPaint, dir.File("after-paint"));
    printedAtOnce.save(QStringLiteral(TARN_SCREENSHOT_DIR) + "/PreviewCadPrintedAtOnce.png");
    ASSERT_FALSE(printedAtOnce.isNull());
    EXPECT_TRUE(printedAtOnce == printedAfterPaint);
}

// A real drawing under a takeoff line: both files hold the same picture, the compressed one
// a small part of the raw one's bytes.
TEST_F(PrintPreviewTest, SheetsOfRealDrawingsCompressWithoutLoss)
{
    const std::string fixtures = TARN_FIXTURES_DIR;
    if (fixtures.empty() || !QFileInfo(QString::fromStdString(fixtures)).isDir())
        GTEST_SKIP() << "no real-world drawings at " << fixtures;
    const ScopedReportPixelsPerInch full(300);
    struct TCase {
        const char* Kind;
        const char* File;
    };
    const TCase cases[] = {{"TIFF", "tiff/libtiffnet_G4_kofax_testchart.tif"},
                           {"PDF", "pdf/mapmystuff_mit_n51_floor_plan_archE1.pdf"},
                           {"DXF", "dxf/libredwg_example_2000_AC1015.dxf"}};
    for (const TCase& c : cases) {
        const std::string drawing = fixtures + "/" + c.File;
        TTarnLEADImage tiff;
        TTarnPDFLibrary library;
        TTarnVectorImage pdf;
        pdf.QuickPDF = &library;
        pdf.ScreenPPI = 96;
        TTarnAdvDXFViewer cad;
        // The viewer shows the drawing before the preview takes its units from it, as the
        // controller has it; it lets go of the drawing when the case ends.
        struct TViewerScope {
            TTarnAdvVectorViewer& Viewer;
            TTarnLEADImage& Image;
            ~TViewerScope() { Viewer.SetLEADImage(&Image); }
        } shown{viewer, image};
        if (std::string(c.Kind) == "TIFF") {
            ASSERT_TRUE(tiff.Load(drawing, 0, 1, 1)) << drawing;
            viewer.SetLEADImage(&tiff);
        } else if (std::string(c.Kind) == "PDF") {
            ASSERT_TRUE(pdf.LoadPDFFile(drawing, 1, -1)) << drawing;
            pdf.UsingPDFLibrary = true;
            pdf.UpdateDPI(-1, -1);
            pdf.SetPage(1);
            viewer.SetLEADImage(&pdf);
        }
        Prepare({Line()});
        if (std::string(c.Kind) == "DXF") {
            cad.resize(400, 300);
            cad.setFileNamePaged(drawing, 1);
            ASSERT_TRUE(cad.DrawingLoaded()) << drawing;
            preview->Engine().SetViewerType(tv_CAD);
            preview->SetSelectedViewer(&cad);
            preview->SetFileType(bsft_CAD);
            preview->LoadDrawingFile(drawing, 1, 0);
        }
        std::vector<int> sizes;
        Show([&](TfrmAdvPrintPrvwOSM& p) {
            for (bool compress : {false, true}) {
                p.CompressPDF = compress;
                const std::string file =
                    dir.File(std::string(c.Kind) + (compress ? "-packed.pdf" : "-raw.pdf"));
                ChooseFile(script, file);
                p.btnPrintToFile->click();
                sizes.push_back(static_cast<int>(QFileInfo(QString::fromStdString(file)).size()));
                QProcess::execute("pdfimages", {"-png", QString::fromStdString(file),
                                                QString::fromStdString(file)});
            }
        });
        ASSERT_EQ(2u, sizes.size());
        std::cout << "[ sheet    ] " << c.Kind << " " << c.File << ": " << sizes[0]
                  << " bytes raw, " << sizes[1] << " bytes compressed" << std::endl;
        EXPECT_LT(sizes[1] * 5, sizes[0]) << c.Kind;
        const QImage raw(
            QString::fromStdString(dir.File(std::string(c.Kind) + "-raw.pdf-000.png")));
        const QImage packed(
            QString::fromStdString(dir.File(std::string(c.Kind) + "-packed.pdf-000.png")));
        ASSERT_EQ(QSize(2250, 3000), raw.size()) << c.Kind;
        ASSERT_EQ(raw.size(), packed.size()) << c.Kind;
        int different = 0;
        for (int y = 0; y < raw.height(); ++y)
            for (int x = 0; x < raw.width(); ++x)
                different += raw.pixel(x, y) != packed.pixel(x, y) ? 1 : 0;
        EXPECT_EQ(0, different) << c.Kind;
        raw.save(QStringLiteral(TARN_SCREENSHOT_DIR) + "/PrintedSheet" + c.Kind + ".png");
    }
}

TEST_F(PrintPreviewTest, DecimalPlacesTypedInPrintOptionsReachTheEngine)
{
    struct TCase {
        const char* Typed;
        int Expected;
    };
    for (const TCase& c : {TCase{"3", 3}, TCase{"1", 1}, TCase{"4", 4}}) {
        Prepare({Line()});
        Show([&](TfrmAdvPrintPrvwOSM& p) {
            script->Push({"Print Options", [&](QDialog& d) {
                              auto& options = static_cast<TdlgAdvPrintOptions&>(d);
                              QLineEdit* edit = options.edtDecimalPlaces;
                              edit->setFocus();
                              QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
                              QTest::keyClicks(edit, c.Typed);
                              EXPECT_EQ(c.Typed, edit->text().toStdString());
                              tarn::test::SaveScreenshot(options, "PrintOptionsTypedDecimals");
                              return int(mrOk);
                          }});
            p.btnPrintOptions->click();
            EXPECT_EQ(c.Expected, p.Engine().NumDecimals) << c.Typed;
        });
    }
}

} // namespace
} // namespace tarn::preview_test
