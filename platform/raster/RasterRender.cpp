/*
 * Paints the part of a stretched bitmap that lies inside the clip, the destination and the bitmap
 * itself, at a cost that follows that part. RasterPaint narrows the device rectangle to it, fills
 * an image of just that size and hands this to the painter in one call. If neither axis is
 * reduced, each device pixel takes the source pixel under its centre. Otherwise TAreaResampler
 * averages, fed by a pyramid level when both axes shrink by four or more and by the bitmap's own
 * rows in other cases.
 */
#include "platform/raster/RasterRender.h"

#include "platform/raster/AreaResampler.h"
#include "platform/raster/RasterCodes.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace tarn {

int RasterPaint(QPainter& painter, const TRasterBitmap& bitmap, const TRect& src, const TRect& dst,
                const TRect& clip, TRasterPyramid* pyramid)
{
    if (!bitmap.Allocated())
        return RASTER_ERR_NO_BITMAP;
    const int srcW = src.Width(), srcH = src.Height();
    const int dstW = dst.Width(), dstH = dst.Height();
    if (srcW <= 0 || srcH <= 0 || dstW <= 0 || dstH <= 0)
        return RASTER_SUCCESS;
    const int w = bitmap.Width(), h = bitmap.Height();
    // Source pixels per device pixel, and the device span whose pixel centres fall on the
    // bitmap.
    const double fx = static_cast<double>(srcW) / dstW;
    const double fy = static_cast<double>(srcH) / dstH;
    // Pixel n has its centre at n + 0.5; this solves for the first n whose centre maps to source 0
    // or later. With devStart 0, srcStart -10 and f 2 it gives ceil(4.5) = 5: centre 5.5 lands on
    // source 1, centre 4.5 on -1.
    const auto firstInside = [](double devStart, double srcStart, double f) {
        return static_cast<int64_t>(std::ceil(devStart + (0 - srcStart) / f - 0.5));
    };
    // Exclusive end: the first pixel whose centre maps to size or beyond. Size 100, f 3 and zero
    // starts give ceil(32.83) = 33, as centre 32.5 reads 97.5 and 33.5 reads 100.5.
    const auto endInside = [](double devStart, double srcStart, double f, int size) {
        return static_cast<int64_t>(std::ceil(devStart + (size - srcStart) / f - 0.5));
    };
    const int64_t left =
        std::max<int64_t>({dst.Left, clip.Left, firstInside(dst.Left, src.Left, fx)});
    const int64_t right =
        std::min<int64_t>({dst.Right, clip.Right, endInside(dst.Left, src.Left, fx, w)});
    const int64_t top = std::max<int64_t>({dst.Top, clip.Top, firstInside(dst.Top, src.Top, fy)});
    const int64_t bottom =
        std::min<int64_t>({dst.Bottom, clip.Bottom, endInside(dst.Top, src.Top, fy, h)});
    if (right <= left || bottom <= top)
        return RASTER_SUCCESS;
    const int vw = static_cast<int>(right - left), vh = static_cast<int>(bottom - top);
    const bool grey = bitmap.IsGreyView();
    const int channels = grey ? 1 : 4;
    QImage out(vw, vh, grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    if (out.isNull())
        return RASTER_ERR_NO_MEMORY;
    // Device pixel n of the destination (counted from its left or top edge) samples from
    // src + n * f: computed from n alone, a clipped part paints exactly what a whole paint
    // paints there.
    const int firstX = static_cast<int>(left - dst.Left);
    const int firstY = static_cast<int>(top - dst.Top);
    if (fx <= 1.0 && fy <= 1.0) {
        std::vector<int> column(static_cast<size_t>(vw));
        for (int i = 0; i < vw; ++i)
            column[static_cast<size_t>(i)] = std::clamp(
                static_cast<int>(std::floor(src.Left + (firstX + i + 0.5) * fx)), 0, w - 1);
        // Columns never decrease with i, so the first and last bound the source pixels needed, and
        // just that stretch of a row is read.
        const int lo = column.front(), hi = column.back();
        std::vector<uint8_t> row(static_cast<size_t>(hi - lo + 1) * channels);
        int previous = -1;
        for (int j = 0; j < vh; ++j) {
            const int sy = std::clamp(
                static_cast<int>(std::floor(src.Top + (firstY + j + 0.5) * fy)), 0, h - 1);
            uchar* line = out.scanLine(j);
            // Enlarging maps several device rows to one source row, and repeats copy the line
            // above. previous starts at -1, which a clamped sy cannot equal, so line j - 1 exists
            // here.
            if (sy == previous) {
                std::memcpy(line, out.constScanLine(j - 1), static_cast<size_t>(vw) * channels);
                continue;
            }
            previous = sy;
            if (grey) {
                bitmap.ReadRowGrey(sy, lo, hi - lo + 1, row.data());
                for (int i = 0; i < vw; ++i)
                    line[i] = row[static_cast<size_t>(column[static_cast<size_t>(i)] - lo)];
            } else {
                bitmap.ReadRowRgb(sy, lo, hi - lo + 1, reinterpret_cast<QRgb*>(row.data()));
                auto* px = reinterpret_cast<QRgb*>(line);
                const auto* in = reinterpret_cast<const QRgb*>(row.data());
                for (int i = 0; i < vw; ++i)
                    px[i] = in[column[static_cast<size_t>(i)] - lo];
            }
        }
    } else {
        int levelIndex = 0;
        // The axis reduced less picks the level, so neither axis reads one coarser than it needs.
        // Factors 10 and 12 give floor(log2(10)) = 3, a level reduced by 8, leaving 1.25 and 1.5
        // to the resampler.
        const double reduction = std::min(fx, fy);
        if (pyramid && reduction >= 4.0) {
            pyramid->Attach(bitmap);
            levelIndex =
                std::min(static_cast<int>(std::floor(std::log2(reduction))), pyramid->MaxLevel());
        }
        // Null as well when the level could not be built; the bitmap's rows then serve instead.
        // Call no pyramid member while level is in use, as that can invalidate the pointer.
        const QImage* level =
            levelIndex >= TRasterPyramid::kFirstLevel ? pyramid->Level(levelIndex) : nullptr;
        const auto storeRow = [&out, vw, channels](int j, const uint8_t* data) {
            std::memcpy(out.scanLine(j), data, static_cast<size_t>(vw) * channels);
            return true;
        };
        if (level) {
            const double scale = std::ldexp(1.0, levelIndex);
            const TAreaResampler resampler(channels, level->width(), level->height());
            resampler.Run(
                src.Left / scale, src.Top / scale, fx / scale, fy / scale, firstX, firstY, vw, vh,
                [level, channels](int r, int x0, int count, uint8_t* data) {
                    std::memcpy(data, level->constScanLine(r) + x0 * channels,
                                static_cast<size_t>(count) * channels);
                },
                storeRow);
        } else {
            const TAreaResampler resampler(channels, w, h);
            resampler.Run(
                src.Left, src.Top, fx, fy, firstX, firstY, vw, vh,
                [&bitmap, grey](int r, int x0, int count, uint8_t* data) {
                    if (grey)
                        bitmap.ReadRowGrey(r, x0, count, data);
                    else
                        bitmap.ReadRowRgb(r, x0, count, reinterpret_cast<QRgb*>(data));
                },
                storeRow);
        }
    }
    painter.drawImage(QPoint(static_cast<int>(left), static_cast<int>(top)), out);
    return RASTER_SUCCESS;
}

} // namespace tarn
