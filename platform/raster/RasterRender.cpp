#include "platform/raster/RasterRender.h"

#include "platform/raster/AreaResampler.h"
#include "platform/raster/RasterCodes.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace tarn {

namespace {

constexpr uint8_t kNibbleBits[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};

int DivRound(int64_t a, int64_t b)
{
    return static_cast<int>((a + b / 2) / b);
}

} // namespace

void TRasterPyramid::Attach(const TRasterBitmap& bitmap)
{
    const qint64 key = bitmap.Pixels.cacheKey();
    if (source_.Allocated() && key == key_ &&
        bitmap.Pixels.colorTable() == source_.Pixels.colorTable() &&
        bitmap.BitsPerPixel == source_.BitsPerPixel)
        return;
    levels_.clear();
    source_ = bitmap;
    key_ = key;
    grey_ = bitmap.IsGreyView();
}

void TRasterPyramid::Clear()
{
    levels_.clear();
    source_ = TRasterBitmap();
    key_ = 0;
}

int TRasterPyramid::MaxLevel() const
{
    const int longer = std::max(source_.Width(), source_.Height());
    int k = 0;
    while ((1 << (k + 1)) <= longer && k < 30)
        ++k;
    return std::max(k, kFirstLevel);
}

int64_t TRasterPyramid::MemoryBytes() const
{
    int64_t total = 0;
    for (const QImage& img : levels_)
        total += img.sizeInBytes();
    return total;
}

const QImage* TRasterPyramid::Level(int k)
{
    if (k < kFirstLevel || !source_.Allocated())
        return nullptr;
    if (levels_.empty()) {
        QImage first = Reduce4(source_);
        if (first.isNull())
            return nullptr;
        levels_.push_back(first);
    }
    while (static_cast<int>(levels_.size()) <= k - kFirstLevel) {
        QImage next = Halve(levels_.back());
        if (next.isNull())
            return nullptr;
        levels_.push_back(next);
    }
    return &levels_[static_cast<size_t>(k - kFirstLevel)];
}

// Level 2: the mean of every 4 x 4 block (smaller blocks at the right and bottom edges). A
// bilevel page is counted four bits at a time, without expanding its rows.
QImage TRasterPyramid::Reduce4(const TRasterBitmap& source) const
{
    const int w = source.Width(), h = source.Height();
    const int ow = (w + 3) / 4, oh = (h + 3) / 4;
    QImage out(ow, oh, grey_ ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    if (out.isNull())
        return out;
    if (source.Pixels.format() == QImage::Format_Mono && grey_) {
        const QList<QRgb> table = source.Pixels.colorTable();
        const int g0 = qGray(table.value(0)), g1 = qGray(table.value(1));
        const int fullBytes = w / 8;
        const int tailBits = w % 8;
        std::vector<int> ones(static_cast<size_t>(ow) + 1);
        for (int oy = 0; oy < oh; ++oy) {
            std::fill(ones.begin(), ones.end(), 0);
            const int rows = std::min(4, h - oy * 4);
            for (int r = 0; r < rows; ++r) {
                const uchar* line = source.Pixels.constScanLine(oy * 4 + r);
                for (int b = 0; b < fullBytes; ++b) {
                    ones[static_cast<size_t>(2 * b)] += kNibbleBits[line[b] >> 4];
                    ones[static_cast<size_t>(2 * b + 1)] += kNibbleBits[line[b] & 15];
                }
                if (tailBits) {
                    const uchar last =
                        static_cast<uchar>(line[fullBytes] & (0xFF << (8 - tailBits)));
                    ones[static_cast<size_t>(2 * fullBytes)] += kNibbleBits[last >> 4];
                    ones[static_cast<size_t>(2 * fullBytes + 1)] += kNibbleBits[last & 15];
                }
            }
            uchar* dst = out.scanLine(oy);
            for (int x = 0; x < ow; ++x) {
                const int n = rows * std::min(4, w - x * 4);
                const int on = ones[static_cast<size_t>(x)];
                dst[x] = static_cast<uchar>(DivRound(int64_t{g0} * (n - on) + int64_t{g1} * on, n));
            }
        }
        return out;
    }
    const int channels = grey_ ? 1 : 4;
    std::vector<uint8_t> row(static_cast<size_t>(w) * channels);
    std::vector<uint32_t> sums(static_cast<size_t>(ow) * channels);
    for (int oy = 0; oy < oh; ++oy) {
        std::fill(sums.begin(), sums.end(), 0);
        const int rows = std::min(4, h - oy * 4);
        for (int r = 0; r < rows; ++r) {
            if (grey_)
                source.ReadRowGrey(oy * 4 + r, 0, w, row.data());
            else
                source.ReadRowRgb(oy * 4 + r, 0, w, reinterpret_cast<QRgb*>(row.data()));
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < channels; ++c)
                    sums[static_cast<size_t>(x / 4 * channels + c)] +=
                        row[static_cast<size_t>(x * channels + c)];
        }
        uchar* dst = out.scanLine(oy);
        for (int x = 0; x < ow; ++x) {
            const int n = rows * std::min(4, w - x * 4);
            for (int c = 0; c < channels; ++c)
                dst[x * channels + c] =
                    static_cast<uchar>(DivRound(sums[static_cast<size_t>(x * channels + c)], n));
            if (!grey_)
                dst[x * 4 + 3] = 0xFF;
        }
    }
    return out;
}

QImage TRasterPyramid::Halve(const QImage& level)
{
    const int w = level.width(), h = level.height();
    const int ow = (w + 1) / 2, oh = (h + 1) / 2;
    QImage out(ow, oh, level.format());
    if (out.isNull())
        return out;
    const int channels = level.format() == QImage::Format_Grayscale8 ? 1 : 4;
    for (int oy = 0; oy < oh; ++oy) {
        const uchar* a = level.constScanLine(oy * 2);
        const uchar* b = level.constScanLine(std::min(oy * 2 + 1, h - 1));
        const int rows = oy * 2 + 1 < h ? 2 : 1;
        uchar* dst = out.scanLine(oy);
        for (int x = 0; x < ow; ++x) {
            const int x0 = x * 2, x1 = std::min(x * 2 + 1, w - 1);
            const int cols = x * 2 + 1 < w ? 2 : 1;
            for (int c = 0; c < channels; ++c) {
                int sum = a[x0 * channels + c] + (cols == 2 ? a[x1 * channels + c] : 0);
                if (rows == 2)
                    sum += b[x0 * channels + c] + (cols == 2 ? b[x1 * channels + c] : 0);
                dst[x * channels + c] = static_cast<uchar>(DivRound(sum, rows * cols));
            }
        }
    }
    return out;
}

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
    const auto firstInside = [](double devStart, double srcStart, double f) {
        return static_cast<int64_t>(std::ceil(devStart + (0 - srcStart) / f - 0.5));
    };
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
        const int lo = column.front(), hi = column.back();
        std::vector<uint8_t> row(static_cast<size_t>(hi - lo + 1) * channels);
        int previous = -1;
        for (int j = 0; j < vh; ++j) {
            const int sy = std::clamp(
                static_cast<int>(std::floor(src.Top + (firstY + j + 0.5) * fy)), 0, h - 1);
            uchar* line = out.scanLine(j);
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
        const double reduction = std::min(fx, fy);
        if (pyramid && reduction >= 4.0) {
            pyramid->Attach(bitmap);
            levelIndex =
                std::min(static_cast<int>(std::floor(std::log2(reduction))), pyramid->MaxLevel());
        }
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
