/*
 * Wraps a 24-bit QImage and a canvas that paints on it, and keeps the two from being used at once.
 * Canvas() opens the painter on first demand; the row, pixel, clone and save calls drop it before
 * they touch the pixels. They do so even when const, so a TCanvas reference must not be kept
 * across them.
 */
#include "platform/report/PageBitmap.h"

#include "platform/canvas/PainterCanvas.h"
#include "platform/report/PageBitmapImpl.h"

#include <cmath>

namespace tarn {

TPageBitmap::TPageBitmap(int width, int height) : impl_(std::make_unique<TImpl>())
{
    // Otherwise Image stays null, and Width and Height return 0.
    if (width > 0 && height > 0) {
        impl_->Image = QImage(width, height, QImage::Format_BGR888);
        impl_->Image.fill(Qt::white);
    }
}

TPageBitmap::~TPageBitmap() = default;
TPageBitmap::TPageBitmap(TPageBitmap&&) noexcept = default;
TPageBitmap& TPageBitmap::operator=(TPageBitmap&&) noexcept = default;

TPageBitmap TPageBitmap::Clone() const
{
    EndCanvas();
    TPageBitmap copy(0, 0);
    // copy() gives the clone pixel memory of its own; plain assignment would share it until one
    // side is written.
    copy.impl_->Image = impl_->Image.copy();
    return copy;
}

int TPageBitmap::Width() const
{
    return impl_->Image.width();
}

int TPageBitmap::Height() const
{
    return impl_->Image.height();
}

int TPageBitmap::BytesPerLine() const
{
    return static_cast<int>(impl_->Image.bytesPerLine());
}

int TPageBitmap::PixelsPerInch() const
{
    return static_cast<int>(std::lround(impl_->Image.dotsPerMeterY() * 0.0254));
}

void TPageBitmap::SetPixelsPerInch(int ppi)
{
    if (ppi <= 0)
        return;
    // 300 ppi is stored as 11811 dots per metre, and 11811 * 0.0254 = 299.9994 rounds back to 300.
    const int dotsPerMeter = static_cast<int>(std::lround(ppi / 0.0254));
    impl_->Image.setDotsPerMeterX(dotsPerMeter);
    impl_->Image.setDotsPerMeterY(dotsPerMeter);
}

TCanvas& TPageBitmap::Canvas()
{
    if (!impl_->Canvas)
        impl_->Canvas = std::make_unique<TPainterCanvas>(impl_->Image);
    return *impl_->Canvas;
}

void TPageBitmap::EndCanvas() const
{
    impl_->Canvas.reset();
}

uint8_t* TPageBitmap::ScanLine(int y)
{
    EndCanvas();
    return impl_->Image.scanLine(y);
}

const uint8_t* TPageBitmap::ScanLine(int y) const
{
    EndCanvas();
    return impl_->Image.constScanLine(y);
}

TColor TPageBitmap::Pixel(int x, int y) const
{
    const uint8_t* p = ScanLine(y) + 3 * x;
    return RGB(p[2], p[1], p[0]);
}

bool TPageBitmap::SavePNG(const std::string& fileName) const
{
    EndCanvas();
    return impl_->Image.save(QString::fromStdString(fileName), "PNG");
}

const QImage& TPageBitmap::TImpl::Finished() const
{
    Canvas.reset();
    return Image;
}

} // namespace tarn
