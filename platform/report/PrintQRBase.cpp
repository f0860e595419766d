/*
 * Composes one report page as a picture, then sends it to a printer or writes it to a PDF file.
 * Print and ExportToPDF both go through PreparePage, which picks a resolution from the printer's
 * capabilities and the process-wide report setting, sizes the page and lets the OnPrintQRep
 * handler draw. The printer and its capabilities are fetched on first use and then kept.
 */
#include "platform/report/PrintQRBase.h"

#include "platform/report/PageBitmapImpl.h"
#include "platform/report/PrinterDevice.h"
#include "platform/report/UncompressedPdf.h"

#include <QBuffer>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

namespace tarn {

namespace {

int& ReportResolution()
{
    static int ppi = 300;
    return ppi;
}

int Pixels(double inches, int ppi)
{
    return static_cast<int>(std::lround(inches * ppi));
}

// The page's PDF as Qt writes it (Flate streams), or rewritten with every stream stored
// uncompressed; with earlier pages, the page follows them in one document.
QByteArray PdfBytes(const QByteArray& written, bool compress, const QByteArray& earlier)
{
    if (!earlier.isEmpty())
        return PdfWithPagesAppended(earlier, written, compress);
    return compress ? written : UncompressedPdf(written);
}

} // namespace

int ReportPixelsPerInch()
{
    return std::max(1, ReportResolution());
}

// Nested guards must end in reverse order of creation, since each puts back the value it found.
ScopedReportPixelsPerInch::ScopedReportPixelsPerInch(int ppi) : saved_(ReportResolution())
{
    ReportResolution() = ppi;
}

ScopedReportPixelsPerInch::~ScopedReportPixelsPerInch()
{
    ReportResolution() = saved_;
}

TfrmPrintQRBase::TfrmPrintQRBase(TObject* owner) : Owner(owner) {}

TfrmPrintQRBase::~TfrmPrintQRBase() = default;

int TfrmPrintQRBase::QRepPPI() const
{
    // Without a length there is nothing to divide by. Otherwise 11 inches at 300 ppi give 3300
    // pixels, and 3300 / 11 gives 300 again.
    if (QuickRep1.PageLength <= 0)
        return 0;
    const int height = Pixels(QuickRep1.PageLength, QuickRep1.PixelsPerInch);
    return static_cast<int>(std::lround(height / QuickRep1.PageLength));
}

TPrinterDevice& TfrmPrintQRBase::Printer()
{
    if (!printer_)
        printer_ = OpenPrinter(QuickRep1.PrinterIndex);
    return *printer_;
}

const TPrinterCaps& TfrmPrintQRBase::PrinterCaps()
{
    if (!caps_)
        caps_ = std::make_unique<TPrinterCaps>(Printer().Caps());
    return *caps_;
}

int TfrmPrintQRBase::PrinterCapsNumColors()
{
    return PrinterCaps().NumColors;
}

const TPageBitmap& TfrmPrintQRBase::PreparePage()
{
    const TPrinterCaps& caps = PrinterCaps();
    // The lowest of the three wins: a 300 ppi report is composed at 203 for a 203 ppi printer, but
    // stays at 300 for a 600 by 1200 one. It is set before the handler runs because QRepPPI
    // derives its argument from it.
    QuickRep1.PixelsPerInch = std::min({ReportPixelsPerInch(), std::max(1, caps.PixelsPerInchX),
                                        std::max(1, caps.PixelsPerInchY)});
    SetupPageSize(Landscape);
    FitImageToPage();
    if (OnPrintQRep)
        OnPrintQRep(QRImage1, QRepPPI(), this);
    // Gives the dereference below a picture when no handler is set or the handler supplied none.
    if (!QRImage1.Picture())
        QRImage1.SetPicture(TPageBitmap(QRImage1.Width, QRImage1.Height));
    return *QRImage1.Picture();
}

void TfrmPrintQRBase::Print()
{
    const TPageBitmap& picture = PreparePage();
    const TPrinterCaps& caps = PrinterCaps();
    // The band is in printer pixels, not picture pixels, and each axis uses its own resolution:
    // margins of 0.5 inch at 600 by 1200 give left 300 and top 600.
    const int left = Pixels(QuickRep1.LeftMargin, caps.PixelsPerInchX);
    const int top = Pixels(QuickRep1.TopMargin, caps.PixelsPerInchY);
    const TRect band{left, top, left + Pixels(QuickRep1.BandWidth, caps.PixelsPerInchX),
                     top + Pixels(QuickRep1.BandHeight, caps.PixelsPerInchY)};
    Printer().PrintPicture(picture, band, QuickRep1.Copies, QuickRep1.Color);
}

void TfrmPrintQRBase::ExportToPDF(const std::string& fileName, bool compress, bool append)
{
    QByteArray earlier;
    // A missing or empty file leaves earlier empty, and PdfBytes then starts a new document.
    if (append) {
        QFile existing(QString::fromStdString(fileName));
        if (existing.exists()) {
            if (!existing.open(QIODevice::ReadOnly))
                throw EPrinter("Cannot open file \"" + fileName + "\"");
            earlier = existing.readAll();
        }
    }
    // A failed query leaves caps_ empty, so the fallback is stored there and PreparePage uses it
    // without asking the printer again.
    if (!caps_) {
        try {
            PrinterCaps();
        } catch (const EPrinter&) {
            caps_ = std::make_unique<TPrinterCaps>(ExportOnlyCaps(QuickRep1.PrinterIndex));
        }
    }
    const TPageBitmap& picture = PreparePage();
    const int ppi = QuickRep1.PixelsPerInch;

    QBuffer written;
    written.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&written);
        pdf.setResolution(ppi);
        pdf.setPageSize(QPageSize(QSizeF(QuickRep1.PageWidth, QuickRep1.PageLength),
                                  QPageSize::Inch, QString(), QPageSize::ExactMatch));
        pdf.setPageOrientation(Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&pdf))
            throw EPrinter("Cannot create file \"" + fileName + "\"");
        // Without it Qt may store the picture as JPEG.
        painter.setRenderHint(QPainter::LosslessImageRendering);
        if (Landscape) {
            // The portrait paper, with the picture turned on it, turned a quarter clockwise:
            // the paper's point (x, y) lies at (paper length - y, x) of the landscape page.
            painter.translate(Pixels(QuickRep1.PageLength, ppi), 0);
            // Acts on points before the translation does: with 11 inch paper at 300 ppi, (100,
            // 200) becomes (-200, 100) and then (3100, 100).
            painter.rotate(90);
        }
        const QImage& image = picture.Impl().Finished();
        painter.drawImage(QRect(Pixels(QuickRep1.LeftMargin, ppi), Pixels(QuickRep1.TopMargin, ppi),
                                image.width(), image.height()),
                          image);
        painter.end();
    }
    QByteArray bytes;
    try {
        bytes = PdfBytes(written.data(), compress, earlier);
    } catch (const std::exception& error) {
        throw EPrinter("Cannot add a page to \"" + fileName + "\": " + error.what());
    }
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed
    // write keeps the earlier pages.
    QSaveFile file(QString::fromStdString(fileName));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EPrinter("Cannot create file \"" + fileName + "\"");
}

} // namespace tarn
