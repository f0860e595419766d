#pragma once
// TfrmPrintQRBase: the report that prints one page picture. The engine creates one per
// printed page, sets the printer, the landscape flag, the margins and OnPrintQRep, and prints
// or exports it. Before the output the report sets its page up from the printer
// (SetupPageSize, FitImageToPage), raises OnPrintQRep with its image and pixels per inch, and
// the handler leaves the composed page as the image's picture; the report prints that picture
// unchanged, one picture per page, stretched over the band (the printable area inside the
// margins).
//
// Units: margins, page and band sizes in inches; the image in pixels of the report, whose
// resolution is ReportPixelsPerInch() but never above the printer's.

#include "platform/core/Object.h"
#include "platform/report/PageBitmap.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tarn {

class TPrinterDevice;
struct TPrinterCaps;

// The band's image: its size in report pixels and the picture the page event leaves.
class TQRImage {
public:
    int Width = 0;
    int Height = 0;
    const TPageBitmap* Picture() const { return picture_ ? &*picture_ : nullptr; }
    void SetPicture(TPageBitmap picture) { picture_.emplace(std::move(picture)); }

private:
    std::optional<TPageBitmap> picture_;
};

using TPrintQRepEvent = std::function<void(TQRImage& QRImage, int PPI, TObject* Sender)>;

// The report's page and printer settings.
struct TQuickRep {
    // Index into PrinterNames(); -1 the default printer.
    int PrinterIndex = -1;
    int Copies = 1;
    bool Color = true;
    // Pages are printed as pictures, never as metafiles.
    bool PrintMetaFiles = false;
    // The paper stays portrait; a landscape page is laid on it turned.
    double PageWidth = 8.5;
    double PageLength = 11;
    double TopMargin = 0.5;
    double LeftMargin = 0.5;
    double BottomMargin = 0.5;
    double RightMargin = 0.5;
    // The detail band: the printable area inside the margins.
    double BandWidth = 7.5;
    double BandHeight = 10;
    // Pixels per inch of the report's picture.
    int PixelsPerInch = 300;
};

class TfrmPrintQRBase : public TObject {
public:
    explicit TfrmPrintQRBase(TObject* owner = nullptr);
    ~TfrmPrintQRBase() override;

    TObject* Owner;
    TQuickRep QuickRep1;
    TQRImage QRImage1;
    bool Landscape = false;
    double MarginTop = 0.5;
    double MarginLeft = 0.5;
    double MarginRight = 0.5;
    double MarginBottom = 0.5;
    TPrintQRepEvent OnPrintQRep;

    // The report's height in pixels divided by the page length in inches, rounded.
    int QRepPPI() const;

    // Colours of the report's printer: 2 for a grey or monochrome printer, -1 without a limit.
    int PrinterNumColors() { return PrinterCapsNumColors(); }

    virtual void FitImageToPage() = 0;
    virtual void SetupPageSize(bool bLandscape) = 0;

    // Sets the page up from the printer, raises OnPrintQRep and prints the picture as one job.
    void Print();
    // As Print, into a PDF file of one page, or with append after the pages the file already
    // holds; without compression its streams are stored uncompressed. The file's page lies as
    // the printed page does: a landscape page on paper turned to landscape, the picture
    // upright on it. Without an installed printer the paper is the one chosen for the printer
    // index, else letter, with no unprintable edge. A file that cannot be read or written
    // raises EPrinter and is left as it was.
    void ExportToPDF(const std::string& fileName, bool compress, bool append = false);

protected:
    // The numbers of the report's printer, read once per output.
    const TPrinterCaps& PrinterCaps();

private:
    int PrinterCapsNumColors();
    // Page set-up and the page event; the picture to print.
    const TPageBitmap& PreparePage();
    TPrinterDevice& Printer();

    std::unique_ptr<TPrinterDevice> printer_;
    // Read from the printer at the first need.
    std::unique_ptr<TPrinterCaps> caps_;
};

// Pixels per inch of report pictures (300 unless changed); below 1 counts as 1.
int ReportPixelsPerInch();
// Sets the resolution for the lifetime of the guard (tests keep pictures small).
class ScopedReportPixelsPerInch {
public:
    explicit ScopedReportPixelsPerInch(int ppi);
    ~ScopedReportPixelsPerInch();
    ScopedReportPixelsPerInch(const ScopedReportPixelsPerInch&) = delete;
    ScopedReportPixelsPerInch& operator=(const ScopedReportPixelsPerInch&) = delete;

private:
    int saved_;
};

} // namespace tarn
