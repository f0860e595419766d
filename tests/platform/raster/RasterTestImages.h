/*
 * Each builder allocates a QImage of one fixed format, asks the caller's function for every pixel
 * and sets BitsPerPixel by hand, so that number has to agree with the format chosen. Comparison
 * goes through the pixel colours instead of the stored bytes, so bitmaps of different formats can
 * count as the same picture.
 */
#pragma once
// Small bitmaps made by the tests, with pixels given by a function of (x, y).

#include "platform/raster/RasterBitmap.h"

#include <QImage>
#include <functional>

namespace tarn::test {

// Bilevel, stored one bit per pixel; ink(x, y) true is black. minIsWhite gives the colour
// table {white, black} (a scan's usual order), else {black, white}.
inline TRasterBitmap MonoBitmap(int w, int h, const std::function<bool(int, int)>& ink,
                                bool minIsWhite = true)
{
    QImage img(w, h, QImage::Format_Mono);
    // Clears the padding bits past the width as well, which setPixel does not reach.
    img.fill(0);
    const QRgb white = qRgb(255, 255, 255), black = qRgb(0, 0, 0);
    img.setColorTable(minIsWhite ? QList<QRgb>{white, black} : QList<QRgb>{black, white});
    // The stored index depends on the table order: with {white, black} ink becomes 1, with {black,
    // white} ink becomes 0 and blank paper 1.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, ink(x, y) == minIsWhite ? 1 : 0);
    TRasterBitmap b;
    b.Pixels = img;
    b.BitsPerPixel = 1;
    return b;
}

// Values have to lie in 0 to 255; the cast keeps the low byte, so 256 would turn into 0.
inline TRasterBitmap GreyBitmap(int w, int h, const std::function<int(int, int)>& level)
{
    QImage img(w, h, QImage::Format_Grayscale8);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.scanLine(y)[x] = static_cast<uchar>(level(x, y));
    TRasterBitmap b;
    b.Pixels = img;
    b.BitsPerPixel = 8;
    return b;
}

// Samples are full 16-bit values, 0 to 65535, stored in the machine's byte order.
inline TRasterBitmap Grey16Bitmap(int w, int h, const std::function<int(int, int)>& level)
{
    QImage img(w, h, QImage::Format_Grayscale16);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            reinterpret_cast<quint16*>(img.scanLine(y))[x] = static_cast<quint16>(level(x, y));
    TRasterBitmap b;
    b.Pixels = img;
    b.BitsPerPixel = 16;
    return b;
}

// The format has no alpha, so the alpha of the given colour is dropped.
inline TRasterBitmap RgbBitmap(int w, int h, const std::function<QRgb(int, int)>& colour)
{
    QImage img(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, colour(x, y));
    TRasterBitmap b;
    b.Pixels = img;
    b.BitsPerPixel = 24;
    return b;
}

// Indices go straight into the row without a check against the table, so index(x, y) must be below
// table.size().
inline TRasterBitmap PaletteBitmap(int w, int h, const QList<QRgb>& table,
                                   const std::function<int(int, int)>& index)
{
    QImage img(w, h, QImage::Format_Indexed8);
    img.setColorTable(table);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.scanLine(y)[x] = static_cast<uchar>(index(x, y));
    TRasterBitmap b;
    b.Pixels = img;
    b.BitsPerPixel = 8;
    return b;
}

// Every pixel's colour, compared as opaque RGB.
inline bool SamePicture(const TRasterBitmap& a, const TRasterBitmap& b)
{
    // Sizes are compared first, because the loops use the bounds of a to read from both.
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.PixelRgb(x, y) != b.PixelRgb(x, y))
                return false;
    return true;
}

} // namespace tarn::test
