/*
 * Opens a printer by index, gives its sheet, edges and resolution in device pixels, and draws a
 * page picture on it as a job. OpenPrinter looks for a chosen setup first, then takes the device
 * from an installed provider, or from Qt when there is none. Provider and choices are process-wide
 * state that guard objects change for their lifetime. A setup's copies and colour reach the caller
 * through Caps, and PrintPicture takes them back as arguments.
 */
#include "platform/report/PrinterDevice.h"

#include "platform/report/PageBitmap.h"
#include "platform/report/PageBitmapImpl.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cmath>
#include <optional>

namespace tarn {

namespace {

using TPrinterProvider = std::function<std::unique_ptr<TPrinterDevice>(int)>;

// Empty means Qt's own printers. A static inside the function is built at the first call, so it is
// ready whatever order the source files are initialised in.
TPrinterProvider& Provider()
{
    static TPrinterProvider provider;
    return provider;
}

// The choices alive, oldest first; the newest is in force.
std::vector<const TChosenPrinterSetup*>& Chosen()
{
    // Holds addresses, not copies: a choice adds itself when built and removes itself when
    // destroyed.
    static std::vector<const TChosenPrinterSetup*> chosen;
    return chosen;
}

// Looks at the newest choice alone: with one for printer 0 and a newer one for printer 1, index 0
// gets null. The pointer leads into the choice object, so the devices copy the setup instead of
// keeping it.
const TPrinterSetup* ChosenFor(int index)
{
    const std::vector<const TChosenPrinterSetup*>& chosen = Chosen();
    return !chosen.empty() && chosen.back()->Index() == index ? &chosen.back()->Setup() : nullptr;
}

// Builds a fresh QPrinter for each call, so both calls must go through SetPaper; otherwise a band
// worked out from Caps would not fit the sheet printed on.
class TQtPrinterDevice final : public TPrinterDevice {
public:
    TQtPrinterDevice(QPrinterInfo info, const TPrinterSetup* setup) : info_(std::move(info))
    {
        if (setup)
            setup_ = *setup;
    }

    TPrinterCaps Caps() const override
    {
        QPrinter printer(info_, QPrinter::HighResolution);
        SetPaper(printer);
        TPrinterCaps caps;
        caps.Name = info_.printerName().toStdString();
        const int dpi = printer.resolution();
        caps.PixelsPerInchX = caps.PixelsPerInchY = dpi;
        QPageLayout layout = printer.pageLayout();
        // Works on a copy of the layout. The units must be inches before minimumMargins is read,
        // because the margins come back in the layout's units and are multiplied by dots per inch
        // below.
        layout.setOrientation(QPageLayout::Portrait);
        layout.setUnits(QPageLayout::Inch);
        const QSizeF paper = layout.pageSize().size(QPageSize::Inch);
        caps.PhysicalWidth = static_cast<int>(std::lround(paper.width() * dpi));
        caps.PhysicalHeight = static_cast<int>(std::lround(paper.height() * dpi));
        const QMarginsF minimum = layout.minimumMargins();
        caps.PhysicalOffsetX = static_cast<int>(std::lround(minimum.left() * dpi));
        caps.PhysicalOffsetY = static_cast<int>(std::lround(minimum.top() * dpi));
        caps.PageWidth =
            static_cast<int>(std::lround((paper.width() - minimum.left() - minimum.right()) * dpi));
        caps.PageHeight = static_cast<int>(
            std::lround((paper.height() - minimum.top() - minimum.bottom()) * dpi));
        caps.NumColors = info_.supportedColorModes().contains(QPrinter::Color) ? -1 : 2;
        caps.Copies = printer.copyCount();
        caps.Color = printer.colorMode() == QPrinter::Color;
        return setup_ ? WithSetup(caps, *setup_) : caps;
    }

    void PrintPicture(const TPageBitmap& picture, const TRect& band, int copies,
                      bool color) override
    {
        QPrinter printer(info_, QPrinter::HighResolution);
        SetPaper(printer);
        // Puts the origin at the sheet's corner, from which band is measured; without it the
        // picture would shift by the printer's margins.
        printer.setFullPage(true);
        printer.setPageOrientation(QPageLayout::Portrait);
        printer.setCopyCount(std::max(1, copies));
        printer.setColorMode(color ? QPrinter::Color : QPrinter::GrayScale);
        QPainter painter;
        if (!painter.begin(&printer))
            throw EPrinter("Printer is not currently printing");
        painter.setRenderHint(QPainter::LosslessImageRendering);
        painter.drawImage(QRect(band.Left, band.Top, band.Width(), band.Height()),
                          picture.Impl().Finished());
        painter.end();
    }

private:
    void SetPaper(QPrinter& printer) const
    {
        // Both sides must be above 0, or the printer keeps its paper. FuzzyMatch turns a size
        // close to a standard one into that standard size.
        if (setup_ && setup_->PaperWidth > 0 && setup_->PaperHeight > 0)
            printer.setPageSize(QPageSize(QSizeF(setup_->PaperWidth, setup_->PaperHeight),
                                          QPageSize::Inch, QString(), QPageSize::FuzzyMatch));
    }

    QPrinterInfo info_;
    std::optional<TPrinterSetup> setup_;
};

// A provided printer with the setup chosen for it.
class TSetUpPrinterDevice final : public TPrinterDevice {
public:
    TSetUpPrinterDevice(std::unique_ptr<TPrinterDevice> device, const TPrinterSetup& setup)
        : device_(std::move(device)), setup_(setup)
    {
    }
    TPrinterCaps Caps() const override { return WithSetup(device_->Caps(), setup_); }
    void PrintPicture(const TPageBitmap& picture, const TRect& band, int copies,
                      bool color) override
    {
        // The setup is not applied again here: its copies and colour are expected to arrive as
        // arguments, read from Caps.
        device_->PrintPicture(picture, band, copies, color);
    }

private:
    std::unique_ptr<TPrinterDevice> device_;
    TPrinterSetup setup_;
};

// The fake printer's device: every job goes to the fake's list.
class TFakePrinterDevice final : public TPrinterDevice {
public:
    TFakePrinterDevice(TFakePrinter& fake, int index) : fake_(fake), index_(index) {}
    TPrinterCaps Caps() const override { return fake_.Caps; }
    void PrintPicture(const TPageBitmap& picture, const TRect& band, int copies,
                      bool color) override
    {
        // Cloned because the caller's picture may be gone when Printed is looked at.
        fake_.Printed.push_back(
            {std::make_shared<const TPageBitmap>(picture.Clone()), band, copies, color, index_});
    }

private:
    TFakePrinter& fake_;
    int index_;
};

} // namespace

TPrinterCaps ExportOnlyCaps(int index)
{
    // Sheet and printable area are equal, so WithSetup finds edges of 0: chosen paper of 5 x 7
    // inches gives 3000 x 4200 for both.
    const TPrinterCaps letter{"", 600, 600, 5100, 6600, 0, 0, -1, 1, true, 5100, 6600};
    const TPrinterSetup* setup = ChosenFor(index);
    return setup ? WithSetup(letter, *setup) : letter;
}

std::vector<std::string> PrinterNames()
{
    std::vector<std::string> names;
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        names.push_back(name.toStdString());
    return names;
}

TPrinterCaps WithSetup(TPrinterCaps caps, const TPrinterSetup& setup)
{
    if (setup.PaperWidth > 0 && setup.PaperHeight > 0) {
        // The edges are taken before the sheet changes. From 5100 wide with 4800 printable, 300 is
        // kept, so paper 5.5 inches wide at 600 dpi gives a sheet of 3300 and 3000 printable.
        const int edgesX = caps.PhysicalWidth - caps.PageWidth;
        const int edgesY = caps.PhysicalHeight - caps.PageHeight;
        caps.PhysicalWidth = static_cast<int>(std::lround(setup.PaperWidth * caps.PixelsPerInchX));
        caps.PhysicalHeight =
            static_cast<int>(std::lround(setup.PaperHeight * caps.PixelsPerInchY));
        caps.PageWidth = caps.PhysicalWidth - edgesX;
        caps.PageHeight = caps.PhysicalHeight - edgesY;
    }
    caps.Copies = std::max(1, setup.Copies);
    caps.Color = setup.Color;
    return caps;
}

TChosenPrinterSetup::TChosenPrinterSetup(int index, const TPrinterSetup& setup)
    : index_(index), setup_(setup)
{
    Chosen().push_back(this);
}

TChosenPrinterSetup::~TChosenPrinterSetup()
{
    // Removal by address lets choices end in any order; the newest one left is in force again.
    std::erase(Chosen(), this);
}

std::unique_ptr<TPrinterDevice> OpenPrinter(int index)
{
    const TPrinterSetup* setup = ChosenFor(index);
    if (Provider()) {
        std::unique_ptr<TPrinterDevice> device = Provider()(index);
        if (setup)
            return std::make_unique<TSetUpPrinterDevice>(std::move(device), *setup);
        return device;
    }
    if (index == -1) {
        QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            throw EPrinter("There is no default printer currently selected");
        return std::make_unique<TQtPrinterDevice>(std::move(info), setup);
    }
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    if (index < 0 || index >= printers.size())
        throw EPrinter("Printer index out of range");
    return std::make_unique<TQtPrinterDevice>(printers[index], setup);
}

TFakePrinter::TFakePrinter()
    : TFakePrinter(
          TPrinterCaps{"Fake Printer", 600, 600, 5100, 6600, 150, 150, -1, 1, true, 4800, 6300})
{
}

TFakePrinter::TFakePrinter(const TPrinterCaps& caps) : Caps(caps), saved_(Provider())
{
    // The lambda holds this, so the fake must stay at its address. Guards that replace the
    // provider must end in reverse order, since each puts back what it found.
    Provider() = [this](int index) {
        Opened.push_back(index);
        return std::make_unique<TFakePrinterDevice>(*this, index);
    };
}

TFakePrinter::~TFakePrinter()
{
    Provider() = saved_;
}

TNoPrinter::TNoPrinter() : saved_(Provider())
{
    Provider() = [](int index) -> std::unique_ptr<TPrinterDevice> {
        throw EPrinter(index == -1 ? "There is no default printer currently selected"
                                   : "Printer index out of range");
    };
}

TNoPrinter::~TNoPrinter()
{
    Provider() = saved_;
}

} // namespace tarn
