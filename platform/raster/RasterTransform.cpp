/*
 * Turns, mirrors, scales and sharpens a bitmap's stored pixels. Each operation checks its
 * arguments, builds a new image beside the old one and stores it at the end, so a stop from the
 * progress callback leaves the old pixels in place. Perspective changes and quarter turns share
 * Displayed, which moves whole pixels, while other angles go through RotateFree. Averaging resizes
 * and sharpening compute in 8-bit grey or 32-bit colour, and StoreFiltered then brings the result
 * back towards the bitmap's former depth.
 */
#include "platform/raster/RasterTransform.h"

#include "platform/raster/AreaResampler.h"
#include "platform/raster/RasterCodes.h"
#include "platform/raster/RasterColor.h"
#include "platform/qt/LargeImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace tarn {

namespace {

// 8 x 8 bit block transpose: in[i] is row i with column 0 in the most significant bit; out[j]
// receives column j as a row.
void Transpose8(const uint8_t in[8], uint8_t out[8])
{
    // Rows 0 to 3 sit in x and 4 to 7 in y, so each step moves many bits at once: first single
    // bits across the diagonal of every 2 x 2 block, then bit pairs in every 4 x 4 block. A lone
    // in[0] = 0x40 (row 0, column 1) becomes x = 0x00800000 after the first swap and leaves as
    // out[1] = 0x80.
    uint32_t x = static_cast<uint32_t>(in[0]) << 24 | static_cast<uint32_t>(in[1]) << 16 |
                 static_cast<uint32_t>(in[2]) << 8 | in[3];
    uint32_t y = static_cast<uint32_t>(in[4]) << 24 | static_cast<uint32_t>(in[5]) << 16 |
                 static_cast<uint32_t>(in[6]) << 8 | in[7];
    uint32_t t = (x ^ (x >> 7)) & 0x00AA00AAu;
    x = x ^ t ^ (t << 7);
    t = (y ^ (y >> 7)) & 0x00AA00AAu;
    y = y ^ t ^ (t << 7);
    t = (x ^ (x >> 14)) & 0x0000CCCCu;
    x = x ^ t ^ (t << 14);
    t = (y ^ (y >> 14)) & 0x0000CCCCu;
    y = y ^ t ^ (t << 14);
    // Last step, across the two words: x collects the high nibbles (columns 0 to 3) of all eight
    // rows and y the low ones. t holds the new x because y still needs the old one.
    t = (x & 0xF0F0F0F0u) | ((y >> 4) & 0x0F0F0F0Fu);
    y = ((x << 4) & 0xF0F0F0F0u) | (y & 0x0F0F0F0Fu);
    x = t;
    out[0] = static_cast<uint8_t>(x >> 24);
    out[1] = static_cast<uint8_t>(x >> 16);
    out[2] = static_cast<uint8_t>(x >> 8);
    out[3] = static_cast<uint8_t>(x);
    out[4] = static_cast<uint8_t>(y >> 24);
    out[5] = static_cast<uint8_t>(y >> 16);
    out[6] = static_cast<uint8_t>(y >> 8);
    out[7] = static_cast<uint8_t>(y);
}

// out(x, y) = in(y, x); same format and colour table.
QImage Transposed(const QImage& in)
{
    const int w = in.width(), h = in.height();
    QImage out = NewImage(h, w, in.format());
    if (out.isNull())
        return out;
    out.setColorTable(in.colorTable());
    if (in.format() == QImage::Format_Mono) {
        out.fill(0);
        uint8_t block[8], turned[8];
        for (int rb = 0; rb < h; rb += 8) {
            for (int cb = 0; cb < (w + 7) / 8; ++cb) {
                // Rows past the bottom edge count as zero bits, so the spare bits at the end of
                // each output row are zero.
                for (int i = 0; i < 8; ++i)
                    block[i] = rb + i < h ? in.constScanLine(rb + i)[cb] : 0;
                Transpose8(block, turned);
                // The last byte of a source row can hold bits past the width; with w = 10 and cb =
                // 1 just j = 0 and 1 have an output row.
                for (int j = 0; j < 8 && cb * 8 + j < w; ++j)
                    out.scanLine(cb * 8 + j)[rb / 8] = turned[j];
            }
        }
        return out;
    }
    const int ps = in.depth() / 8;
    // An output row reads down a source column, touching a new source row at each pixel. Tiles
    // limit that to 64 source rows at a time, which the cache can keep for the next output rows.
    constexpr int tile = 64;
    for (int ty = 0; ty < w; ty += tile)
        for (int tx = 0; tx < h; tx += tile)
            for (int y = ty; y < std::min(ty + tile, w); ++y) {
                uchar* line = out.scanLine(y);
                for (int x = tx; x < std::min(tx + tile, h); ++x)
                    std::memcpy(line + x * ps, in.constScanLine(x) + y * ps,
                                static_cast<size_t>(ps));
            }
    return out;
}

// The picture as shown for pixels stored in view perspective vp.
QImage Displayed(const QImage& in, int vp)
{
    // The last four cases swap width and height, the others keep them. Transposing and then
    // mirroring left to right is a quarter turn clockwise (vpRightTop); mirroring top to bottom
    // instead turns the other way (vpLeftBottom).
    switch (vp) {
    case vpTopRight:
        return in.mirrored(true, false);
    case vpBottomRight:
        return in.mirrored(true, true);
    case vpBottomLeft:
        return in.mirrored(false, true);
    case vpLeftTop:
        return Transposed(in);
    case vpRightTop:
        return Transposed(in).mirrored(true, false);
    case vpRightBottom:
        return Transposed(in).mirrored(true, true);
    case vpLeftBottom:
        return Transposed(in).mirrored(false, true);
    default:
        return in;
    }
}

// The perspective whose Displayed undoes that of vp. Mirrorings, the half turn and both diagonal
// flips undo themselves; only the two quarter turns need each other.
int InversePerspective(int vp)
{
    if (vp == vpRightTop)
        return vpLeftBottom;
    if (vp == vpLeftBottom)
        return vpRightTop;
    return vp;
}

// Compares squared RGB distances, at most 3 * 255 * 255 = 195075, so int suffices. The lowest
// index wins a tie, and an empty table gives 0.
int NearestTableEntry(const QList<QRgb>& table, QRgb c)
{
    int best = 0, bestDist = INT32_MAX;
    for (int i = 0; i < table.size(); ++i) {
        const int dr = qRed(table[i]) - qRed(c), dg = qGreen(table[i]) - qGreen(c),
                  db = qBlue(table[i]) - qBlue(c);
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    return best;
}

// Reports progress when the percentage changes; false when the callback asked to stop.
class ProgressSteps {
public:
    explicit ProgressSteps(int total) : total_(std::max(total, 1)) {}
    bool Step(int done)
    {
        // With a total of 1000, Step(1) reports 0 percent because last_ starts at -1, Step(2) to
        // Step(9) stay silent and Step(10) reports 1. The 64-bit product keeps done * 100 from
        // overflowing.
        const int percent = static_cast<int>(static_cast<int64_t>(done) * 100 / total_);
        if (percent == last_)
            return true;
        last_ = percent;
        code_ = RasterReportStatus(percent);
        return code_ == RASTER_SUCCESS;
    }
    // After Step answers false this is the callback's own code, which callers return unchanged.
    int Code() const { return code_; }

private:
    int total_;
    int last_ = -1;
    int code_ = RASTER_SUCCESS;
};

// The first pixel is the high bit: x = 10 tests mask 0x20 of byte 1.
bool MonoBit(const uchar* line, int x)
{
    return (line[x >> 3] & (0x80 >> (x & 7))) != 0;
}

void SetMonoBit(uchar* line, int x, bool on)
{
    if (on)
        line[x >> 3] |= static_cast<uchar>(0x80 >> (x & 7));
    else
        line[x >> 3] &= static_cast<uchar>(~(0x80 >> (x & 7)));
}

// The fill colour as the storage's own pixel bytes (or bit).
std::vector<uint8_t> FillPixel(const QImage& img, QRgb fill)
{
    switch (img.format()) {
    // Palette formats store an index, not a colour. For Format_Mono the index is the bit itself,
    // which RotateFree tests against 0.
    case QImage::Format_Mono:
    case QImage::Format_Indexed8:
        return {static_cast<uint8_t>(NearestTableEntry(img.colorTable(), fill))};
    case QImage::Format_Grayscale8:
        return {static_cast<uint8_t>(qGray(fill))};
    case QImage::Format_Grayscale16: {
        // 257 spreads 8 bits over the full 16-bit range: 255 * 257 = 65535.
        const auto v = static_cast<quint16>(qGray(fill) * 257);
        std::vector<uint8_t> b(2);
        std::memcpy(b.data(), &v, 2);
        return b;
    }
    case QImage::Format_RGB888:
        return {static_cast<uint8_t>(qRed(fill)), static_cast<uint8_t>(qGreen(fill)),
                static_cast<uint8_t>(qBlue(fill))};
    default: {
        const QRgb v = fill | 0xFF000000u;
        std::vector<uint8_t> b(4);
        std::memcpy(b.data(), &v, 4);
        return b;
    }
    }
}

// Turns by angle hundredths of a degree, taking the nearest source pixel without blending, so
// format and colour table carry over. Without resize the size stays and the corners that turn out
// of it are lost.
int RotateFree(TRasterBitmap& bitmap, int angle, bool resize, QRgb fill)
{
    const QImage& in = bitmap.Pixels;
    const int w = in.width(), h = in.height();
    const double a = angle / 100.0 * M_PI / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    int ow = w, oh = h;
    if (resize) {
        // The bounding box of the turned picture: 100 x 100 at 45 degrees gives 141.42, so 142.
        // The small subtraction stops rounding noise just above a whole number from adding an
        // empty row or column.
        ow = static_cast<int>(std::ceil(std::abs(w * c) + std::abs(h * s) - 1e-9));
        oh = static_cast<int>(std::ceil(std::abs(w * s) + std::abs(h * c) - 1e-9));
        ow = std::max(ow, 1);
        oh = std::max(oh, 1);
    }
    QImage out = NewImage(ow, oh, in.format());
    if (out.isNull())
        return RASTER_ERR_NO_MEMORY;
    out.setColorTable(in.colorTable());
    const std::vector<uint8_t> fillBytes = FillPixel(in, fill);
    const bool mono = in.format() == QImage::Format_Mono;
    const int ps = mono ? 0 : in.depth() / 8;
    // Inverse mapping about the centres: source = R(-angle) * (dest - centre') + centre.
    const double cx = w / 2.0, cy = h / 2.0, ocx = ow / 2.0, ocy = oh / 2.0;
    ProgressSteps progress(oh);
    for (int y = 0; y < oh; ++y) {
        uchar* line = out.scanLine(y);
        const double dy = y + 0.5 - ocy;
        // Source position of the row's first pixel centre. One pixel to the right then adds (c,
        // -s), and starting afresh on each row keeps rounding errors from building up down the
        // image.
        double sx = (0.5 - ocx) * c + dy * s + cx;
        double sy = -(0.5 - ocx) * s + dy * c + cy;
        for (int x = 0; x < ow; ++x, sx += c, sy -= s) {
            // floor, since a plain cast would turn -0.5 into 0 and smear edge pixels outside the
            // picture.
            const int ix = static_cast<int>(std::floor(sx));
            const int iy = static_cast<int>(std::floor(sy));
            const bool inside = ix >= 0 && iy >= 0 && ix < w && iy < h;
            if (mono) {
                SetMonoBit(line, x, inside ? MonoBit(in.constScanLine(iy), ix) : fillBytes[0] != 0);
            } else if (inside) {
                std::memcpy(line + x * ps, in.constScanLine(iy) + ix * ps, static_cast<size_t>(ps));
            } else {
                std::memcpy(line + x * ps, fillBytes.data(), static_cast<size_t>(ps));
            }
        }
        if (!progress.Step(y + 1))
            return progress.Code();
    }
    // in refers to bitmap.Pixels, so this must wait until the last pixel has been read.
    bitmap.Pixels = out;
    return RASTER_SUCCESS;
}

// Depth to come back to after a filter produced grey or colour pixels.
int Restore(TRasterBitmap& bitmap, QImage filtered, bool grey, int reportedBits)
{
    bitmap.Pixels = filtered;
    // Averaging makes in-between greys, so a grey result is 8-bit even if the bitmap was bilevel.
    if (grey) {
        bitmap.BitsPerPixel = 8;
        return RASTER_SUCCESS;
    }
    bitmap.BitsPerPixel = filtered.format() == QImage::Format_ARGB32 ? 32 : 24;
    // Averaged colours need not be in the old palette, so a new one is chosen for the former
    // depth.
    if (reportedBits <= 8)
        return RasterColorRes(bitmap, bitmap, reportedBits, RASTER_CRF_OPTIMIZED_PALETTE, nullptr,
                              0);
    if (reportedBits == 32 && bitmap.BitsPerPixel != 32) {
        bitmap.Pixels = bitmap.Pixels.convertToFormat(QImage::Format_ARGB32);
        bitmap.BitsPerPixel = 32;
    }
    return RASTER_SUCCESS;
}

// A filter's grey or ARGB pixels (alpha: the source had an alpha channel) put back into
// `bitmap` at its depth; on failure the bitmap keeps what it held.
int StoreFiltered(TRasterBitmap& bitmap, QImage filtered, bool grey, bool alpha)
{
    if (!grey && !alpha)
        filtered = filtered.convertToFormat(QImage::Format_RGB888);
    TRasterBitmap result = bitmap;
    const int rc = Restore(result, filtered, grey, bitmap.BitsPerPixel);
    if (rc == RASTER_SUCCESS)
        bitmap = result;
    return rc;
}

} // namespace

int RasterChangeViewPerspective(TRasterBitmap* dst, TRasterBitmap& src, int viewPerspective)
{
    if (!src.Allocated())
        return RASTER_ERR_NO_BITMAP;
    if (viewPerspective < vpTopLeft || viewPerspective > vpLeftBottom)
        return RASTER_ERR_INVALID_PARAMETER;
    TRasterBitmap result = src;
    if (src.ViewPerspective != viewPerspective) {
        const QImage shown = Displayed(src.Pixels, src.ViewPerspective);
        // Storing with the inverse makes Displayed(result, viewPerspective) give shown again. For
        // vpRightTop the picture is stored turned by vpLeftBottom, and showing it turns it back.
        result.Pixels = Displayed(shown, InversePerspective(viewPerspective));
        if (result.Pixels.isNull())
            return RASTER_ERR_NO_MEMORY;
        // Perspectives from vpLeftTop on swap the axes, so the resolutions trade places only when
        // exactly one of the two is of that kind. This relies on the order of the enum values.
        if ((src.ViewPerspective >= vpLeftTop) != (viewPerspective >= vpLeftTop))
            std::swap(result.XResolution, result.YResolution);
        result.ViewPerspective = viewPerspective;
    }
    // result is a separate copy, so dst may point to src itself.
    if (dst)
        *dst = result;
    else
        src = result;
    return RASTER_SUCCESS;
}

int RasterRotate(TRasterBitmap& bitmap, int angle, int flags, TColor fill)
{
    if (!bitmap.Allocated())
        return RASTER_ERR_NO_BITMAP;
    if (angle < -36000 || angle > 36000)
        return RASTER_ERR_INVALID_PARAMETER;
    // % keeps the sign in C++, so negative angles are moved up: -9000 becomes 27000. Full turns
    // either way become 0 and return before any progress report.
    int a = angle % 36000;
    if (a < 0)
        a += 36000;
    if (a == 0)
        return RASTER_SUCCESS;
    // Quarter turns move pixels exactly, so they need neither fill nor the resize flag; 9000 and
    // 27000 swap width and height in any case.
    if (a % 9000 == 0) {
        // A quarter turn clockwise shows stored rows as columns from the right: the picture a
        // right-top perspective shows.
        const int vp = a == 9000 ? vpRightTop : a == 18000 ? vpBottomRight : vpLeftBottom;
        const int rc = RasterReportStatus(0);
        if (rc != RASTER_SUCCESS)
            return rc;
        QImage turned = Displayed(bitmap.Pixels, vp);
        if (turned.isNull())
            return RASTER_ERR_NO_MEMORY;
        // A stop is still honoured here, as the bitmap has not been touched yet.
        const int done = RasterReportStatus(100);
        if (done != RASTER_SUCCESS)
            return done;
        bitmap.Pixels = turned;
        if (a != 18000)
            std::swap(bitmap.XResolution, bitmap.YResolution);
        return RASTER_SUCCESS;
    }
    const QRgb rgb = qRgb(GetRValue(fill), GetGValue(fill), GetBValue(fill));
    TRasterBitmap work = bitmap;
    const int rc = RotateFree(work, a, (flags & RASTER_ROTATE_RESIZE) != 0, rgb);
    if (rc != RASTER_SUCCESS)
        return rc;
    bitmap = work;
    return RASTER_SUCCESS;
}

int RasterResize(TRasterBitmap& bitmap, int width, int height, int flags)
{
    if (!bitmap.Allocated())
        return RASTER_ERR_NO_BITMAP;
    if (width <= 0 || height <= 0)
        return RASTER_ERR_INVALID_PARAMETER;
    const QImage& in = bitmap.Pixels;
    const int w = in.width(), h = in.height();
    ProgressSteps progress(height);
    // Without resampling, pixels are picked rather than averaged, which keeps the format, the
    // depth and the palette.
    if (!(flags & RASTER_SIZE_RESAMPLE)) {
        QImage out = NewImage(width, height, in.format());
        if (out.isNull())
            return RASTER_ERR_NO_MEMORY;
        out.setColorTable(in.colorTable());
        const bool mono = in.format() == QImage::Format_Mono;
        const int ps = mono ? 0 : in.depth() / 8;
        std::vector<int> column(static_cast<size_t>(width));
        // The source pixel under the centre of x, in whole numbers: w = 10 and width = 4 pick
        // columns 1, 3, 6 and 8. 64 bits are needed because the product of two large sizes exceeds
        // int.
        for (int x = 0; x < width; ++x)
            column[static_cast<size_t>(x)] =
                static_cast<int>(std::min<int64_t>((2LL * x + 1) * w / (2LL * width), w - 1));
        for (int y = 0; y < height; ++y) {
            const int sy =
                static_cast<int>(std::min<int64_t>((2LL * y + 1) * h / (2LL * height), h - 1));
            const uchar* src = in.constScanLine(sy);
            uchar* line = out.scanLine(y);
            for (int x = 0; x < width; ++x) {
                const int sx = column[static_cast<size_t>(x)];
                if (mono)
                    SetMonoBit(line, x, MonoBit(src, sx));
                else
                    std::memcpy(line + x * ps, src + sx * ps, static_cast<size_t>(ps));
            }
            if (!progress.Step(y + 1))
                return progress.Code();
        }
        bitmap.Pixels = out;
        return RASTER_SUCCESS;
    }
    const bool grey = bitmap.IsGreyView();
    const bool alpha = in.hasAlphaChannel();
    const int channels = grey ? 1 : 4;
    QImage out(width, height, grey ? QImage::Format_Grayscale8 : QImage::Format_ARGB32);
    if (out.isNull())
        return RASTER_ERR_NO_MEMORY;
    const TAreaResampler resampler(channels, w, h);
    const bool completed = resampler.Run(
        0, 0, static_cast<double>(w) / width, static_cast<double>(h) / height, 0, 0, width, height,
        [&](int row, int x0, int count, uint8_t* dst) {
            if (grey)
                bitmap.ReadRowGrey(row, x0, count, dst);
            else
                bitmap.ReadRowRgb(row, x0, count, reinterpret_cast<QRgb*>(dst));
        },
        [&](int j, const uint8_t* row) {
            std::memcpy(out.scanLine(j), row, static_cast<size_t>(width) * channels);
            // A false answer ends the run, and the code that caused it is then read from progress.
            return progress.Step(j + 1);
        });
    if (!completed)
        return progress.Code();
    return StoreFiltered(bitmap, out, grey, alpha);
}

int RasterSharpen(TRasterBitmap& bitmap, int change)
{
    if (!bitmap.Allocated())
        return RASTER_ERR_NO_BITMAP;
    if (change < -1000 || change > 1000)
        return RASTER_ERR_INVALID_PARAMETER;
    if (change == 0)
        return RASTER_SUCCESS;
    const int w = bitmap.Width(), h = bitmap.Height();
    const bool grey = bitmap.IsGreyView();
    const int channels = grey ? 1 : 4;
    const bool alpha = bitmap.Pixels.hasAlphaChannel();
    // Three source rows: above, current and below. Results go to out, so neighbours are read
    // unfiltered.
    std::vector<std::vector<uint8_t>> window(
        3, std::vector<uint8_t>(static_cast<size_t>(w) * channels));
    const auto fetch = [&](int row, std::vector<uint8_t>& dst) {
        // Edge rows repeat, so fetch(-1) reads row 0 and the last y + 1 reads row h - 1; xl and xr
        // do the same for columns.
        row = std::clamp(row, 0, h - 1);
        if (grey)
            bitmap.ReadRowGrey(row, 0, w, dst.data());
        else
            bitmap.ReadRowRgb(row, 0, w, reinterpret_cast<QRgb*>(dst.data()));
    };
    QImage out(w, h, grey ? QImage::Format_Grayscale8 : QImage::Format_ARGB32);
    if (out.isNull())
        return RASTER_ERR_NO_MEMORY;
    fetch(-1, window[0]);
    fetch(0, window[1]);
    ProgressSteps progress(h);
    for (int y = 0; y < h; ++y) {
        fetch(y + 1, window[2]);
        uchar* line = out.scanLine(y);
        for (int x = 0; x < w; ++x) {
            const int xl = std::max(x - 1, 0), xr = std::min(x + 1, w - 1);
            for (int ch = 0; ch < channels; ++ch) {
                const size_t at = static_cast<size_t>(x) * channels + ch;
                // The fourth byte is not a colour and passes through unfiltered.
                if (!grey && ch == 3) {
                    line[at] = window[1][at];
                    continue;
                }
                int sum = 0;
                for (const auto& r : window)
                    sum += r[static_cast<size_t>(xl) * channels + ch] + r[at] +
                           r[static_cast<size_t>(xr) * channels + ch];
                const int v = window[1][at];
                const double mean = sum / 9.0;
                // Positive change pushes a pixel away from the mean of its 3 x 3 block, up to four
                // times the difference; negative change blends towards it, reaching the mean at
                // -1000. With v = 100 and mean = 90, 500 gives 120 and -500 gives 95.
                const double result = change > 0 ? v + (v - mean) * change / 250.0
                                                 : v + (mean - v) * -change / 1000.0;
                line[at] =
                    static_cast<uchar>(std::clamp(static_cast<int>(std::lround(result)), 0, 255));
            }
        }
        // Moves the rows up by swapping buffers without copying: the current row becomes the one
        // above, the next becomes current, and the oldest buffer is overwritten by the next fetch.
        std::swap(window[0], window[1]);
        std::swap(window[1], window[2]);
        if (!progress.Step(y + 1))
            return progress.Code();
    }
    return StoreFiltered(bitmap, out, grey, alpha);
}

} // namespace tarn
