#pragma once
// Painting a raster bitmap into a QPainter: a source rectangle of the bitmap stretched onto a
// destination rectangle, only inside a clip rectangle, so that a view of a huge page costs what
// the visible part costs. Reductions are area averages (thin lines of a scan stay visible as
// grey); enlargements repeat pixels. Reductions of a quarter or less read from a pyramid of
// reduced copies built on first use and kept until the bitmap's pixels change.

#include "platform/core/Geometry.h"
#include "platform/raster/RasterBitmap.h"

#include <QImage>
#include <cstdint>
#include <vector>

class QPainter;

namespace tarn {

// Reduced copies of one bitmap: level k is the bitmap reduced by 2^k in each direction
// (rounded up), as 8-bit grey for grey bitmaps and 32-bit colour otherwise. Levels 2 and up
// exist; level 0 is the bitmap itself.
class TRasterPyramid {
public:
    static constexpr int kFirstLevel = 2;

    // Follows bitmap: the levels are dropped when its pixels differ from those attached last.
    void Attach(const TRasterBitmap& bitmap);
    void Clear();
    // The level, built (with the levels below it) when missing; null for k < kFirstLevel or
    // when nothing is attached.
    const QImage* Level(int k);
    // The deepest level worth building (the bitmap's longer side reduced to at least 1).
    int MaxLevel() const;
    int64_t MemoryBytes() const;

private:
    QImage Reduce4(const TRasterBitmap& source) const;
    static QImage Halve(const QImage& level);

    TRasterBitmap source_;
    qint64 key_ = 0;
    bool grey_ = true;
    std::vector<QImage> levels_; // index k - kFirstLevel
};

// Paints src (bitmap pixels; Right and Bottom exclusive) stretched onto dst (device pixels),
// inside clip. Device pixels whose source lies outside the bitmap are left untouched.
// pyramid, when given, must follow this bitmap (it is attached here). Answers RASTER_SUCCESS,
// or RASTER_ERR_NO_BITMAP when nothing is allocated.
int RasterPaint(QPainter& painter, const TRasterBitmap& bitmap, const TRect& src, const TRect& dst,
                const TRect& clip, TRasterPyramid* pyramid);

} // namespace tarn
