#include "platform/report/PrinterDevice.h"

#include "platform/report/PageBitmap.h"
#include "platform/report/PageBitmapImpl.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>

namespace tarn {

namespace {

using TPrinterProvider = std::function<std::unique_ptr<TPrinterDevice>(int)>;

TPrinterProvider& Provider()
{
    static TPrinterProvider provider;
    return provider;
}

class TQtPrinterDevice final : public TPrinterDevice {
public:
    explicit TQtPrinterDevice(QPrinterInfo info) : info_(std::move(info)) {}

    TPrinterCaps Caps() const override
    {
        QPrinter printer(info_, QPrinter::HighResolution);
        TPrinterCaps caps;
        caps.Name = info_.printerName().toStdString();
        const int dpi = printer.resolution();
        caps.PixelsPerInchX = caps.PixelsPerInchY = dpi;
        QPageLayout layout = printer.pageLayout();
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
        return caps;
    }

    void PrintPicture(const TPageBitmap& picture, const TRect& band, int copies,
                      bool color) override
    {
        QPrinter printer(info_, QPrinter::HighResolution);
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
    QPrinterInfo info_;
};

// The fake printer's device: every job goes to the fake's list.
class TFakePrinterDevice final : public TPrinterDevice {
public:
    TFakePrinterDevice(TFakePrinter& fake, int index) : fake_(fake), index_(index) {}
    TPrinterCaps Caps() const override { return fake_.Caps; }
    void PrintPicture(const TPageBitmap& picture, const TRect& band, int copies,
                      bool color) override
    {
        fake_.Printed.push_back(
            {std::make_shared<const TPageBitmap>(picture.Clone()), band, copies, color, index_});
    }

private:
    TFakePrinter& fake_;
    int index_;
};

} // namespace

TPrinterCaps ExportOnlyCaps()
{
    return TPrinterCaps{"", 600, 600, 5100, 6600, 0, 0, -1, 1, true, 5100, 6600};
}

std::vector<std::string> PrinterNames()
{
    std::vector<std::string> names;
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        names.push_back(name.toStdString());
    return names;
}

std::unique_ptr<TPrinterDevice> OpenPrinter(int index)
{
    if (Provider())
        return Provider()(index);
    if (index == -1) {
        QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            throw EPrinter("There is no default printer currently selected");
        return std::make_unique<TQtPrinterDevice>(std::move(info));
    }
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    if (index < 0 || index >= printers.size())
        throw EPrinter("Printer index out of range");
    return std::make_unique<TQtPrinterDevice>(printers[index]);
}

TFakePrinter::TFakePrinter()
    : TFakePrinter(
          TPrinterCaps{"Fake Printer", 600, 600, 5100, 6600, 150, 150, -1, 1, true, 4800, 6300})
{
}

TFakePrinter::TFakePrinter(const TPrinterCaps& caps) : Caps(caps), saved_(Provider())
{
    Provider() = [this](int index) {
        Opened.push_back(index);
        return std::make_unique<TFakePrinterDevice>(*this, index);
    };
}

TFakePrinter::~TFakePrinter()
{
    Provider() = saved_;
}

} // namespace tarn
