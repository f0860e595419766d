#pragma once
// The print preview's widget tests share this: the takeoff texts and the bitmap the tests
// write, pixel tests on pages and PDF renderings, and the controller's sequence up to showing
// the preview (PrintPreviewTest).

#include "tests/ui/OneStyleSet.h"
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
#include "ui/dlgAdvMargins.h"
#include "ui/dlgAdvPrintOptions.h"
#include "widgets/FormPosSaver.h"
#include "widgets/ScreenInfo.h"
#include "widgets/TarnAdvGlowButton.h"

#include "tests/platform/cad/DxfTestFile.h"
#include "tests/platform/settings/TempFolder.h"
#include "tests/support/Screenshot.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontDatabase>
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
#include <utility>

namespace tarn::preview_test {

using testing_support::ReadAll;
using testing_support::TempFolder;

inline constexpr const char* kCaption = "Sirvella XL Print Preview";

// One takeoff cell: its kind, colour and points (drawing units), and its own scale when it
// differs from the drawing's.
struct TCell {
    using TPoints = std::vector<std::pair<TDrawAction, TTarnRealPoint>>;
    TCell(std::string ref, TTabletAction kind, TColor color, TPoints points, std::string scale = {},
          double factor = 0)
        : Ref(std::move(ref)), Kind(kind), Color(color), Points(std::move(points)),
          Scale(std::move(scale)), Factor(factor)
    {
    }
    std::string Ref;
    TTabletAction Kind;
    TColor Color;
    TPoints Points;
    std::string Scale;
    double Factor;
    // The index of the cell's style in the style set.
    int Style = 0;
    // The cell's line width (screen pixels).
    int Width = 1;
    // Point lines that follow Points as they stand, such as a comment's.
    std::vector<std::string> Lines;
};

using test::OneStyle;

// The drawing data text of cells on one drawing, as the host keeps it.
inline std::string DrawingDataText(const std::string& file, int dpi, int width, int height,
                                   int units, const std::string& scale, double factor,
                                   const TCell& cell)
{
    TTarnAdvDrawListN source;
    source.setDrawingFileInfo(file, 1, dpi, dpi, width, height);
    source.SetSRC(cell.Ref);
    auto& cells = dynamic_cast<TTarnCellListOS&>(*source.DrawingListOS().celllist());
    cells.SetDrawingIndex(source.DrawingIndex());
    cells.SetTabletAction(cell.Kind);
    cells.setScaleInfo(units, cell.Scale.empty() ? scale : cell.Scale,
                       cell.Factor != 0 ? cell.Factor : factor);
    cells.SetStyle(cell.Style);
    cells.setStyleInfo(1, cell.Color, psSolid, cell.Width, veskpsBox);
    for (const auto& [action, p] : cell.Points)
        cells.pointlist()->Add(cells.pointlist()->MakeLine(action, p));
    for (const std::string& line : cell.Lines)
        cells.pointlist()->Add(line);
    return source.compressDrawing();
}

// A white bitmap of 850 x 1100 pixels (8.5 x 11 inches at 100 dpi) with a black square at
// (200, 300) to (260, 360) and a blue one at (600, 800) to (640, 840).
inline QImage KnownBitmap()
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

inline TColor PixelOf(const QImage& image, int x, int y)
{
    const QRgb c = image.pixel(x, y);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

inline bool IsDark(QRgb c)
{
    return qRed(c) < 100 && qGreen(c) < 100 && qBlue(c) < 100;
}

inline bool IsDark(const QImage& image, int x, int y)
{
    return IsDark(image.pixel(x, y));
}

inline bool IsRed(const QImage& image, int x, int y)
{
    const QRgb c = image.pixel(x, y);
    return qRed(c) > 180 && qGreen(c) < 90 && qBlue(c) < 90;
}

// Whether a pixel within one pixel of (x, y) passes `test` (rendered lines are smoothed).
inline bool Near(const QImage& image, int x, int y, bool (*test)(const QImage&, int, int))
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.rect().contains(x + dx, y + dy) && test(image, x + dx, y + dy))
                return true;
    return false;
}

inline bool IsReddish(const QImage& image, int x, int y)
{
    const QRgb c = image.pixel(x, y);
    return qRed(c) > 180 && qGreen(c) < 160 && qBlue(c) < 160;
}

inline bool IsGreyOrDark(const QImage& image, int x, int y)
{
    const QRgb c = image.pixel(x, y);
    return qRed(c) < 160 && qGreen(c) < 160 && qBlue(c) < 160;
}

inline bool IsPureRed(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}

// Red text and its smoothed edges.
inline bool IsRedText(QRgb c)
{
    return qRed(c) > 180 && qGreen(c) < 140 && qBlue(c) < 140;
}

// A printed page as an image.
inline QImage ImageOf(const TPageBitmap& page)
{
    QImage image(page.Width(), page.Height(), QImage::Format_RGB32);
    for (int y = 0; y < page.Height(); ++y)
        for (int x = 0; x < page.Width(); ++x) {
            const TColor c = page.Pixel(x, y);
            image.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
        }
    return image;
}

// How many pixels in succession pass `test` from `from` on, one `step` at a time.
inline int RunFrom(const QImage& image, QPoint from, QPoint step, bool (*test)(QRgb))
{
    int n = 0;
    for (QPoint p = from; image.rect().contains(p) && test(image.pixel(p)); p += step)
        ++n;
    return n;
}

// The bounding box of the pixels of `area` that pass `test`.
inline QRect BoxOf(const QImage& image, const QRect& area, bool (*test)(QRgb))
{
    QRect box;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (test(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

// The same for the band of rows from `top` to `bottom`, as fractions of the height.
inline QRect BoxOf(const QImage& image, double top, double bottom, bool (*test)(QRgb))
{
    return BoxOf(image,
                 QRect(QPoint(0, static_cast<int>(image.height() * top)),
                       QPoint(image.width() - 1, static_cast<int>(image.height() * bottom) - 1)),
                 test);
}

// The first PDF page rendered at 50 dpi by pdftoppm.
inline QImage RenderPdf(const std::string& pdf, const std::string& prefix, int page = 1)
{
    QProcess p;
    p.start("pdftoppm",
            {"-r", "50", "-f", QString::number(page), "-l", QString::number(page), "-png",
             "-singlefile", QString::fromStdString(pdf), QString::fromStdString(prefix)});
    p.waitForFinished(60000);
    return QImage(QString::fromStdString(prefix + ".png"));
}

inline int PdfPageCount(const std::string& pdf)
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

    // Shows the preview modally; `act` runs while it is shown, once its page has passed the
    // first, preparing paint, and it closes afterwards.
    int Show(const std::function<void(TfrmAdvPrintPrvwOSM&)>& act)
    {
        script->Push({kCaption, [this, act](QDialog&) {
                          PassFirstPaint();
                          act(*preview);
                          return 1;
                      }});
        return preview->ShowModal();
    }

    // Picks upright DejaVu Sans at `points` in the Font dialog of the preview's Font button, as
    // a person picks it there: the family, its "Book" face and a size.
    void ChooseFont(int points)
    {
        script->Push({"Font", [points](QDialog& d) {
                          static_cast<QFontDialog&>(d).setCurrentFont(
                              QFontDatabase::font("DejaVu Sans", "Book", points));
                          return int(QDialog::Accepted);
                      }});
        preview->btnFont->click();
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

    // The page box's first, preparing paint and the full paint it asks for, and nothing else
    // of the event loop.
    void PassFirstPaint()
    {
        preview->pbCAD->grab();
        QCoreApplication::sendPostedEvents(preview->pbCAD, QEvent::MetaCall);
    }
    // Shows the preview with measurements on and paints its page three times, answering up to
    // five messages; whether any message was asked for while the page was painting.
    bool AskedWhilePaintingMeasured(const char* screenshot)
    {
        bool askedWhilePainting = false;
        Show([&](TfrmAdvPrintPrvwOSM& p) {
            for (int i = 0; i < 5; ++i)
                script->Push({"", [&](QDialog&) {
                                  askedWhilePainting =
                                      askedWhilePainting || p.pbCAD->paintingActive();
                                  return mrOk;
                              }});
            if (!p.btnMeasurements->isChecked())
                p.btnMeasurements->click();
            for (int i = 0; i < 3; ++i) {
                p.pbCAD->repaint();
                QCoreApplication::processEvents();
            }
            tarn::test::SaveScreenshot(p, screenshot);
        });
        return askedWhilePainting;
    }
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

} // namespace tarn::preview_test
