/*
 * Stores images in one size and as ARGB32, the layout AddMasked relies on to treat pixels as
 * 32-bit values.
 */
#include "display/ImageList.h"

namespace tarn {

// Empties the list, so indexes handed out before are no longer valid.
void TImageList::SetSize(int width, int height)
{
    width_ = width;
    height_ = height;
    images_.clear();
}

int TImageList::Add(const QImage& image)
{
    // Fast scaling picks existing pixels without blending, so AddMasked can still match the exact
    // colour.
    QImage img = image.size() == QSize(width_, height_)
                     ? image
                     : image.scaled(width_, height_, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    images_.push_back(img.convertToFormat(QImage::Format_ARGB32));
    return Count() - 1;
}

int TImageList::AddMasked(const QImage& image, TColor transparent)
{
    int index = Add(image);
    QImage& img = images_.back();
    TColor c = ColorToRGB(transparent);
    QRgb key = qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
    // Alpha is ignored in the comparison; a match becomes fully transparent black.
    for (int y = 0; y < img.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((row[x] & 0x00FFFFFF) == (key & 0x00FFFFFF))
                row[x] = 0;
    }
    return index;
}

} // namespace tarn
