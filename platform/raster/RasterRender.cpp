#include "platform/raster/RasterRender.h"

#include "platform/raster/AreaResampler.h"
#include "platform/raster/RasterCodes.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

namespace tarn {

namespace {

int DivRound(int64_t a, int64_t b)
{
    return static_cast<int>((a + b / 2) / b);
}

// Runs work(begin, end) over row ranges of [0, rows) on a few threads; the rows written by one
// range are its own. Small jobs run on the calling thread.
void ParallelRows(int rows, const std::function<void(int, int)>& work)
{
    const int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 4);
    if (threads == 1 || rows < 256) {
        work(0, rows);
        return;
    }
    std::vector<std::thread> pool;
    const int step = (rows + threads - 1) / threads;
    for (int begin = step; begin < rows; begin += step)
        pool.emplace_back(work, begin, std::min(rows, begin + step));
    work(0, std::min(rows, step));
    for (std::thread& t : pool)
        t.join();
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
// bilevel page is counted eight bytes (sixteen blocks) at a time, without expanding its rows.
QImage TRasterPyramid::Reduce4(const TRasterBitmap& source) const
{
    const int w = source.Width(), h = source.Height();
    const int ow = (w + 3) / 4, oh = (h + 3) / 4;
    QImage out(ow, oh, grey_ ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    if (out.isNull())
        return out;
    uchar* outBits = out.bits();
    const qsizetype outStride = out.bytesPerLine();
    if (source.Pixels.format() == QImage::Format_Mono && grey_) {
        const QList<QRgb> table = source.Pixels.colorTable();
        const int g0 = qGray(table.value(0)), g1 = qGray(table.value(1));
        uint8_t full[17];
        for (int on = 0; on <= 16; ++on)
            full[on] =
                static_cast<uint8_t>(DivRound(int64_t{g0} * (16 - on) + int64_t{g1} * on, 16));
        const uchar* inBits = source.Pixels.constBits();
        const qsizetype inStride = source.Pixels.bytesPerLine();
        const int rowBytes = (w + 7) / 8;
        const int words = rowBytes / 8;
        const int tailBytes = rowBytes - words * 8;
        // The last byte of a row may hold bits past the width.
        const uint8_t lastMask = static_cast<uint8_t>(w % 8 ? 0xFF << (8 - w % 8) : 0xFF);
        ParallelRows(oh, [&](int begin, int end) {
            std::vector<uint8_t> ones(static_cast<size_t>(words + 1) * 16);
            for (int oy = begin; oy < end; ++oy) {
                const int rows = std::min(4, h - oy * 4);
                for (int j = 0; j <= words; ++j) {
                    const int bytes = j < words ? 8 : tailBytes;
                    if (bytes == 0)
                        break;
                    uint64_t lo = 0, hi = 0;
                    for (int r = 0; r < rows; ++r) {
                        const uchar* line = inBits + (oy * 4 + r) * inStride + j * 8;
                        uint64_t v = 0;
                        std::memcpy(&v, line, static_cast<size_t>(bytes));
                        if (j * 8 + bytes == rowBytes) {
                            const int last = bytes - 1;
                            v &= ~(uint64_t{0xFF} << (8 * last)) |
                                 (uint64_t{lastMask} << (8 * last));
                        }
                        // Bits per nibble, then the nibbles of every byte apart.
                        v = v - ((v >> 1) & 0x5555555555555555ull);
                        v = (v & 0x3333333333333333ull) + ((v >> 2) & 0x3333333333333333ull);
                        lo += v & 0x0F0F0F0F0F0F0F0Full;
                        hi += (v >> 4) & 0x0F0F0F0F0F0F0F0Full;
                    }
                    uint8_t* o = ones.data() + j * 16;
                    for (int b = 0; b < 8; ++b) {
                        o[2 * b] = static_cast<uint8_t>(hi >> (8 * b));     // left nibble
                        o[2 * b + 1] = static_cast<uint8_t>(lo >> (8 * b)); // right nibble
                    }
                }
                uchar* dst = outBits + oy * outStride;
                for (int x = 0; x < ow; ++x) {
                    const int on = ones[static_cast<size_t>(x)];
                    const int n = rows * std::min(4, w - x * 4);
                    dst[x] = n == 16 ? full[on]
                                     : static_cast<uchar>(
                                           DivRound(int64_t{g0} * (n - on) + int64_t{g1} * on, n));
                }
            }
        });
        return out;
    }
    const int channels = grey_ ? 1 : 4;
    ParallelRows(oh, [&](int begin, int end) {
        std::vector<uint8_t> row(static_cast<size_t>(w) * channels);
        std::vector<uint32_t> sums(static_cast<size_t>(ow) * channels);
        for (int oy = begin; oy < end; ++oy) {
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
            uchar* dst = outBits + oy * outStride;
            for (int x = 0; x < ow; ++x) {
                const int n = rows * std::min(4, w - x * 4);
                for (int c = 0; c < channels; ++c)
                    dst[x * channels + c] = static_cast<uchar>(
                        DivRound(sums[static_cast<size_t>(x * channels + c)], n));
                if (!grey_)
                    dst[x * 4 + 3] = 0xFF;
            }
        }
    });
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
    const uchar* inBits = level.constBits();
    const qsizetype inStride = level.bytesPerLine();
    uchar* outBits = out.bits();
    const qsizetype outStride = out.bytesPerLine();
    ParallelRows(oh, [&](int begin, int end) {
        for (int oy = begin; oy < end; ++oy) {
            const uchar* a = inBits + oy * 2 * inStride;
            const uchar* b = inBits + std::min(oy * 2 + 1, h - 1) * inStride;
            const int rows = oy * 2 + 1 < h ? 2 : 1;
            uchar* dst = outBits + oy * outStride;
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
    });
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
