#pragma once
// The printers a printed page may go to, and what printing reads of one: its resolution, its
// physical page and unprintable offsets (device units), how many colours it prints, its copies
// and colour setting. A printer is named by its index in PrinterNames(); -1 is the default
// printer. Tests replace the printers with a TFakePrinter, or take them away with a
// TNoPrinter.

#include "platform/core/Exception.h"
#include "platform/core/Geometry.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarn {

class TPageBitmap;

// A printer or report error; the message is the text the user sees.
class EPrinter : public Exception {
public:
    using Exception::Exception;
};

struct TPrinterCaps {
    std::string Name;
    int PixelsPerInchX = 600;
    int PixelsPerInchY = 600;
    // The whole sheet, in device pixels, portrait.
    int PhysicalWidth = 5100;
    int PhysicalHeight = 6600;
    // The unprintable left and top edges, in device pixels.
    int PhysicalOffsetX = 150;
    int PhysicalOffsetY = 150;
    // 2 for a grey or monochrome printer, -1 for one without a limit.
    int NumColors = -1;
    int Copies = 1;
    bool Color = true;
    // The printable area (the sheet less the unprintable edges of all four sides), in device
    // pixels, portrait.
    int PageWidth = 4800;
    int PageHeight = 6300;
};

// One opened printer. Every PrintPicture call is a print job of one page: the picture is
// drawn unchanged into band (device pixels of the sheet) with the given copies and colour
// mode.
class TPrinterDevice {
public:
    virtual ~TPrinterDevice() = default;
    virtual TPrinterCaps Caps() const = 0;
    virtual void PrintPicture(const TPageBitmap& picture, const TRect& band, int copies,
                              bool color) = 0;
};

// What a print setup dialog chose for a printer: the paper (inches, portrait; 0 keeps the
// printer's own), the copies and colour or grey printing.
struct TPrinterSetup {
    double PaperWidth = 0;
    double PaperHeight = 0;
    int Copies = 1;
    bool Color = true;
};

// The printer's numbers with the setup's paper, copies and colour; the unprintable edges stay.
TPrinterCaps WithSetup(TPrinterCaps caps, const TPrinterSetup& setup);

// While it lives, OpenPrinter(index) opens that printer with the setup's choices. One choice
// is in force at a time: the newest alive.
class TChosenPrinterSetup {
public:
    TChosenPrinterSetup(int index, const TPrinterSetup& setup);
    ~TChosenPrinterSetup();
    TChosenPrinterSetup(const TChosenPrinterSetup&) = delete;
    TChosenPrinterSetup& operator=(const TChosenPrinterSetup&) = delete;

    int Index() const { return index_; }
    const TPrinterSetup& Setup() const { return setup_; }

private:
    int index_;
    TPrinterSetup setup_;
};

// Letter paper at 600 dpi with no unprintable edge, or the paper, copies and colour chosen for
// printer `index` (TChosenPrinterSetup): the page of an export, or of a layout, when no
// printer is installed.
TPrinterCaps ExportOnlyCaps(int index);

// Names of the installed printers, in index order.
std::vector<std::string> PrinterNames();
// Opens printer `index` (-1 the default), with the setup chosen for it if any. Throws EPrinter
// when there is no such printer.
std::unique_ptr<TPrinterDevice> OpenPrinter(int index);

// A printer with given numbers that keeps what it prints; while it lives, OpenPrinter opens
// it for every index.
class TFakePrinter {
public:
    struct TPrintedPage {
        std::shared_ptr<const TPageBitmap> Picture;
        TRect Band;
        int Copies = 1;
        bool Color = true;
        // The index the printer was opened with.
        int PrinterIndex = -1;
    };

    // Letter paper at 600 dpi with 0.25-inch offsets and unlimited colours.
    TFakePrinter();
    explicit TFakePrinter(const TPrinterCaps& caps);
    ~TFakePrinter();
    TFakePrinter(const TFakePrinter&) = delete;
    TFakePrinter& operator=(const TFakePrinter&) = delete;

    TPrinterCaps Caps;
    std::vector<TPrintedPage> Printed;
    // Indexes OpenPrinter was called with.
    std::vector<int> Opened;

private:
    std::function<std::unique_ptr<TPrinterDevice>(int)> saved_;
};

// While it lives, no printer is installed: OpenPrinter throws as it does on such a machine.
class TNoPrinter {
public:
    TNoPrinter();
    ~TNoPrinter();
    TNoPrinter(const TNoPrinter&) = delete;
    TNoPrinter& operator=(const TNoPrinter&) = delete;

private:
    std::function<std::unique_ptr<TPrinterDevice>(int)> saved_;
};

} // namespace tarn
