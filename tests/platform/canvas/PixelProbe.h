#pragma once
// Pixel probes shared by the painter tests: images made by the test, colours read back as
// TColor, and searches for drawn pixels near a point or within a box.

#include "platform/core/Color.h"
#include "platform/core/Geometry.h"
#include "platform/qt/QtConvert.h"

#include <QImage>

#include <optional>
#include <random>

namespace tarn::test {

inline QImage MakeImage(int w, int h, TColor fill = clWhite,
                        QImage::Format format = QImage::Format_RGB32)
{
    QImage img(w, h, format);
    img.fill(ToQColor(fill));
    return img;
}

// A picture of random colours, so that inverting drawing is seen on every kind of pixel.
inline QImage NoiseImage(int w, int h, unsigned seed = 7)
{
    QImage img(w, h, QImage::Format_RGB32);
    std::mt19937 gen(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(gen() & 0xFF, gen() & 0xFF, gen() & 0xFF));
    return img;
}

inline TColor At(const QImage& img, int x, int y)
{
    return FromQColor(img.pixelColor(x, y));
}

// True when a pixel of colour c lies within radius pixels (a square) of (x, y).
inline bool Near(const QImage& img, double x, double y, TColor c, int radius = 1)
{
    const int cx = static_cast<int>(x), cy = static_cast<int>(y);
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (img.valid(cx + dx, cy + dy) && At(img, cx + dx, cy + dy) == c)
                return true;
    return false;
}

// Bounding box (right and bottom exclusive) of the pixels that differ from the background.
inline std::optional<TRect> InkBounds(const QImage& img, TColor background)
{
    std::optional<TRect> r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            if (At(img, x, y) == background)
                continue;
            if (!r)
                r = TRect{x, y, x + 1, y + 1};
            r->Left = std::min(r->Left, x);
            r->Top = std::min(r->Top, y);
            r->Right = std::max(r->Right, x + 1);
            r->Bottom = std::max(r->Bottom, y + 1);
        }
    return r;
}

inline int CountColor(const QImage& img, const TRect& box, TColor c)
{
    int n = 0;
    for (int y = box.Top; y < box.Bottom; ++y)
        for (int x = box.Left; x < box.Right; ++x)
            n += img.valid(x, y) && At(img, x, y) == c ? 1 : 0;
    return n;
}

} // namespace tarn::test
