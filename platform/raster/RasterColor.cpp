/*
 * Changes the colour depth of bitmaps, turns them grey, and classifies or counts their colours.
 * Depth reduction first picks a palette, which is the caller's, the image's own distinct colours
 * when they fit, or a median cut of a 15-bit histogram, and then maps the pixels to it row by row.
 * Pixels are mostly read through the bitmap's row readers, so the same loops serve different
 * storage formats. The converting calls build their result aside and hand it over last, so an
 * error return leaves the target bitmap as it was.
 */
#include "platform/raster/RasterColor.h"

#include "platform/raster/RasterCodes.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace tarn {

namespace {

bool GreyRgb(QRgb c)
{
    return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c);
}

// 5 bits per channel: the histogram and lookup space of the median cut.
int Key15(QRgb c)
{
    // Red takes bits 10 to 14, green 5 to 9 and blue 0 to 4, so keys run from 0 to 32767. For
    // example (255, 128, 8) gives 31, 16 and 1, hence 31744 + 512 + 1 = 32257.
    return (qRed(c) >> 3) << 10 | (qGreen(c) >> 3) << 5 | (qBlue(c) >> 3);
}

struct ColorBin {
    int key = 0;
    uint64_t count = 0;
    // Channel 0 is red (shift 10), 1 green (shift 5) and 2 blue (shift 0); the result is 0 to 31.
    int Channel(int ch) const { return (key >> (10 - 5 * ch)) & 31; }
};

// Median cut over the 15-bit histogram: split the box with the widest channel extent at the
// count median of that channel until there are enough boxes.
QList<QRgb> MedianCutPalette(std::vector<ColorBin>& bins, int maxColors)
{
    // A half-open range of bins. The boxes never overlap, so sorting the bins of one leaves the
    // others intact.
    struct Box {
        size_t begin, end;
    };
    std::vector<Box> boxes{{0, bins.size()}};
    const auto extent = [&bins](const Box& b, int& channel) {
        // Starting below zero makes the first channel set the output even when its extent is 0; on
        // a tie the earlier channel stays.
        int best = -1;
        for (int ch = 0; ch < 3; ++ch) {
            int lo = 31, hi = 0;
            for (size_t i = b.begin; i < b.end; ++i) {
                lo = std::min(lo, bins[i].Channel(ch));
                hi = std::max(hi, bins[i].Channel(ch));
            }
            if (hi - lo > best) {
                best = hi - lo;
                channel = ch;
            }
        }
        return best;
    };
    while (static_cast<int>(boxes.size()) < maxColors) {
        int pick = -1, pickChannel = 0, pickExtent = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            // A box with a single bin cannot be divided further.
            if (boxes[i].end - boxes[i].begin < 2)
                continue;
            int ch = 0;
            const int e = extent(boxes[i], ch);
            if (e > pickExtent) {
                pickExtent = e;
                pick = static_cast<int>(i);
                pickChannel = ch;
            }
        }
        // No box can be split any more, so the palette ends up with fewer than maxColors entries.
        if (pick < 0)
            break;
        Box box = boxes[static_cast<size_t>(pick)];
        std::sort(bins.begin() + static_cast<std::ptrdiff_t>(box.begin),
                  bins.begin() + static_cast<std::ptrdiff_t>(box.end),
                  [pickChannel](const ColorBin& a, const ColorBin& b) {
                      return a.Channel(pickChannel) < b.Channel(pickChannel);
                  });
        uint64_t total = 0;
        for (size_t i = box.begin; i < box.end; ++i)
            total += bins[i].count;
        uint64_t running = 0;
        size_t split = box.begin + 1;
        // Stopping one short of the end leaves at least one bin on each side. With counts 5, 1, 1,
        // 1 the total is 8; after the first bin 5 * 2 >= 8, so the split falls right behind it.
        for (size_t i = box.begin; i < box.end - 1; ++i) {
            running += bins[i].count;
            split = i + 1;
            if (running * 2 >= total)
                break;
        }
        boxes[static_cast<size_t>(pick)] = {box.begin, split};
        boxes.push_back({split, box.end});
    }
    QList<QRgb> palette;
    for (const Box& b : boxes) {
        uint64_t n = 0, r = 0, g = 0, bl = 0;
        for (size_t i = b.begin; i < b.end; ++i) {
            n += bins[i].count;
            // Channels are widened from 5 to 8 bits (31 becomes 255, 16 becomes 131) and weighted
            // by pixel count, so the entry is the average colour of the box's pixels.
            r += bins[i].count * static_cast<uint64_t>(bins[i].Channel(0) * 255 / 31);
            g += bins[i].count * static_cast<uint64_t>(bins[i].Channel(1) * 255 / 31);
            bl += bins[i].count * static_cast<uint64_t>(bins[i].Channel(2) * 255 / 31);
        }
        // With no bins at all the first box is empty; this test avoids a division by zero and the
        // palette comes out empty.
        if (n)
            palette.push_back(
                qRgb(static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(bl / n)));
    }
    return palette;
}

int NearestEntry(const QList<QRgb>& palette, int r, int g, int b)
{
    int best = 0;
    int bestDist = INT32_MAX;
    for (int i = 0; i < palette.size(); ++i) {
        const int dr = qRed(palette[i]) - r, dg = qGreen(palette[i]) - g,
                  db = qBlue(palette[i]) - b;
        // Squared distance is at most 3 * 255 * 255 = 195075, which fits an int. The strict
        // comparison below keeps the lowest index on a tie, and an empty palette answers 0.
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    return best;
}

// Collects up to limit + 1 distinct colours in order of appearance.
QList<QRgb> DistinctColors(const TRasterBitmap& src, int limit)
{
    QList<QRgb> colors;
    std::unordered_map<QRgb, int> seen;
    std::vector<QRgb> row(static_cast<size_t>(src.Width()));
    QRgb last = 0;
    bool haveLast = false;
    for (int y = 0; y < src.Height(); ++y) {
        src.ReadRowRgb(y, 0, src.Width(), row.data());
        for (QRgb c : row) {
            // Runs of one colour skip the hash lookup, which pays off on pages with large even
            // areas.
            if (haveLast && c == last)
                continue;
            last = c;
            haveLast = true;
            if (seen.emplace(c, static_cast<int>(colors.size())).second) {
                colors.push_back(c);
                // The one colour beyond the limit tells the caller that there are too many, and
                // the scan can stop without reading the rest.
                if (colors.size() > limit)
                    return colors;
            }
        }
    }
    return colors;
}

// Maps every pixel through a 15-bit lookup (or the exact colour map) into an indexed image.
QImage MapToPalette(const TRasterBitmap& src, const QList<QRgb>& palette, bool exact)
{
    const int w = src.Width(), h = src.Height();
    QImage out(w, h, QImage::Format_Indexed8);
    if (out.isNull())
        return out;
    out.setColorTable(palette);
    std::unordered_map<QRgb, int> exactIndex;
    std::vector<int16_t> lut;
    if (exact) {
        // Row reads deliver opaque colours, so the alpha is forced to match. For duplicate entries
        // emplace keeps the first index.
        for (int i = 0; i < palette.size(); ++i)
            exactIndex.emplace(palette[i] | 0xFF000000u, i);
    } else {
        // One slot for each 15-bit key; -1 marks a slot not yet worked out. Indices need 0 to 255,
        // hence a signed type wider than a byte.
        lut.assign(32768, -1);
    }
    std::vector<QRgb> row(static_cast<size_t>(w));
    for (int y = 0; y < h; ++y) {
        src.ReadRowRgb(y, 0, w, row.data());
        uchar* line = out.scanLine(y);
        QRgb last = 0;
        int lastIndex = -1;
        for (int x = 0; x < w; ++x) {
            const QRgb c = row[static_cast<size_t>(x)];
            // lastIndex starts at -1 in each row, so the first pixel is looked up whatever value
            // last holds.
            if (lastIndex >= 0 && c == last) {
                line[x] = static_cast<uchar>(lastIndex);
                continue;
            }
            int index;
            if (exact) {
                const auto it = exactIndex.find(c);
                index = it != exactIndex.end()
                            ? it->second
                            : NearestEntry(palette, qRed(c), qGreen(c), qBlue(c));
            } else {
                // The first colour that falls in a cell decides the index for the whole cell: red
                // 8 and red 15 share a cell when green and blue agree to 5 bits. The palette is
                // thus searched at most 32768 times, however large the image.
                int16_t& slot = lut[static_cast<size_t>(Key15(c))];
                if (slot < 0)
                    slot =
                        static_cast<int16_t>(NearestEntry(palette, qRed(c), qGreen(c), qBlue(c)));
                index = slot;
            }
            line[x] = static_cast<uchar>(index);
            last = c;
            lastIndex = index;
        }
    }
    return out;
}

QList<QRgb> OptimisedPalette(const TRasterBitmap& src, int maxColors)
{
    std::vector<uint64_t> histogram(32768, 0);
    std::vector<QRgb> row(static_cast<size_t>(src.Width()));
    for (int y = 0; y < src.Height(); ++y) {
        src.ReadRowRgb(y, 0, src.Width(), row.data());
        for (QRgb c : row)
            ++histogram[static_cast<size_t>(Key15(c))];
    }
    std::vector<ColorBin> bins;
    // Only keys that occur become bins, so each bin has a positive count and a key of its own.
    // Median cut relies on this: two different keys differ in some channel, so a box of two or
    // more bins can be split.
    for (int k = 0; k < 32768; ++k)
        if (histogram[static_cast<size_t>(k)])
            bins.push_back({k, histogram[static_cast<size_t>(k)]});
    return MedianCutPalette(bins, maxColors);
}

} // namespace

int RasterIsGrayScale(const TRasterBitmap& bitmap)
{
    if (!bitmap.Allocated())
        return RASTER_GRAY_NO;
    switch (bitmap.Pixels.format()) {
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16:
        return RASTER_GRAY_ORDERED_NORMAL;
    case QImage::Format_Mono:
    case QImage::Format_Indexed8:
        break;
    default:
        return RASTER_GRAY_NO;
    }
    // The view's palette is judged, not the stored table, so a bilevel page reported as 8 bits is
    // classed by the grey ramp it reads as.
    const QList<QRgb> palette = bitmap.ViewPalette();
    if (palette.isEmpty() || !std::all_of(palette.begin(), palette.end(), GreyRgb))
        return RASTER_GRAY_NO;
    const qsizetype n = palette.size();
    bool normal = n > 1, inverse = n > 1;
    for (qsizetype i = 0; i < n; ++i) {
        const int expected = static_cast<int>(i * 255 / (n - 1));
        normal = normal && qRed(palette[i]) == expected;
        inverse = inverse && qRed(palette[i]) == 255 - expected;
    }
    if (normal)
        return RASTER_GRAY_ORDERED_NORMAL;
    return inverse ? RASTER_GRAY_ORDERED_INVERSE : RASTER_GRAY_NOT_ORDERED;
}

int RasterGrayScale(TRasterBitmap& bitmap, int bitsPerPixel)
{
    if (!bitmap.Allocated())
        return RASTER_ERR_NO_BITMAP;
    const int w = bitmap.Width(), h = bitmap.Height();
    if (bitsPerPixel == 8) {
        const QImage::Format f = bitmap.Pixels.format();
        if (f == QImage::Format_Mono) {
            // A bilevel page stays one bit per pixel; its two entries become grey.
            QList<QRgb> table = bitmap.Pixels.colorTable();
            // Only the table changes, the pixel bits stay. Each entry becomes its luminance, for
            // example pure red becomes grey 87.
            for (QRgb& c : table) {
                const int v = qGray(c);
                c = qRgb(v, v, v);
            }
            bitmap.Pixels.setColorTable(table);
            bitmap.BitsPerPixel = 8;
            return RASTER_SUCCESS;
        }
        if (f == QImage::Format_Grayscale8) {
            bitmap.BitsPerPixel = 8;
            return RASTER_SUCCESS;
        }
        QImage grey(w, h, QImage::Format_Grayscale8);
        if (grey.isNull())
            return RASTER_ERR_NO_MEMORY;
        // The rows are read from the old pixels while the new image fills, so the bitmap may be
        // replaced only after the loop.
        for (int y = 0; y < h; ++y)
            bitmap.ReadRowGrey(y, 0, w, grey.scanLine(y));
        bitmap.Pixels = grey;
        bitmap.BitsPerPixel = 8;
        return RASTER_SUCCESS;
    }
    if (bitsPerPixel == 12 || bitsPerPixel == 16) {
        QImage grey(w, h, QImage::Format_Grayscale16);
        if (grey.isNull())
            return RASTER_ERR_NO_MEMORY;
        // The samples are already 16 bits wide; going through the 8-bit row reader would throw
        // away their low bits.
        if (bitmap.Pixels.format() == QImage::Format_Grayscale16) {
            grey = bitmap.Pixels;
        } else {
            std::vector<uint8_t> row(static_cast<size_t>(w));
            for (int y = 0; y < h; ++y) {
                bitmap.ReadRowGrey(y, 0, w, row.data());
                auto* out = reinterpret_cast<quint16*>(grey.scanLine(y));
                // Multiplying by 257 repeats the byte in both halves, so the full range is
                // reached: 0 stays 0, 128 becomes 32896 and 255 becomes 65535.
                for (int x = 0; x < w; ++x)
                    out[x] = static_cast<quint16>(row[static_cast<size_t>(x)] * 257);
            }
        }
        bitmap.Pixels = grey;
        // A request for 12 bits changes only the reported depth; the samples still span the 16-bit
        // range.
        bitmap.BitsPerPixel = bitsPerPixel;
        return RASTER_SUCCESS;
    }
    return RASTER_ERR_BITS_PER_PIXEL;
}

int RasterColorRes(const TRasterBitmap& src, TRasterBitmap& dst, int bitsPerPixel, int /*flags*/,
                   const QList<QRgb>* palette, int colors)
{
    if (!src.Allocated())
        return RASTER_ERR_NO_BITMAP;
    if (bitsPerPixel != 1 && bitsPerPixel != 2 && bitsPerPixel != 4 && bitsPerPixel != 8 &&
        bitsPerPixel != 24 && bitsPerPixel != 32)
        return RASTER_ERR_BITS_PER_PIXEL;
    // The copy carries over resolution, perspective and order and shares the pixels until they are
    // replaced. Since dst is assigned last on each path, src and dst may be the same bitmap.
    TRasterBitmap result = src;
    if (bitsPerPixel == src.BitsPerPixel && !palette) {
        dst = result;
        return RASTER_SUCCESS;
    }
    // Above 8 bits there is no colour table, so palette and colors have no effect here.
    if (bitsPerPixel > 8) {
        result.Pixels = src.Pixels.convertToFormat(bitsPerPixel == 24 ? QImage::Format_RGB888
                                                                      : QImage::Format_ARGB32);
        if (result.Pixels.isNull())
            return RASTER_ERR_NO_MEMORY;
        result.BitsPerPixel = bitsPerPixel;
        dst = result;
        return RASTER_SUCCESS;
    }
    // A bilevel page already fits each of the remaining depths, so its pixels stay shared and only
    // the reported depth changes.
    if (src.Pixels.format() == QImage::Format_Mono && !palette) {
        result.BitsPerPixel = bitsPerPixel;
        dst = result;
        return RASTER_SUCCESS;
    }
    int maxColors = 1 << bitsPerPixel;
    // A positive colors can lower the limit but not raise it: at 4 bits, 10 gives 10 colours and
    // 100 still gives 16. Zero or less means no extra limit.
    if (colors > 0)
        maxColors = std::min(maxColors, colors);
    QList<QRgb> table;
    bool exact = false;
    // A caller's palette is cut to what the depth can index, and colors does not apply to it. An
    // empty palette counts as none from here on, although it does bypass the two shortcuts above.
    if (palette && !palette->isEmpty()) {
        table = *palette;
        if (table.size() > (1 << bitsPerPixel))
            table.resize(1 << bitsPerPixel);
    } else {
        // At 8 bits an image with 200 colours keeps them all exactly; one with more comes back as
        // 257 entries, which fails the test below and leads to the median cut.
        table = DistinctColors(src, maxColors);
        exact = table.size() <= maxColors;
        if (!exact)
            table = OptimisedPalette(src, maxColors);
    }
    QImage indexed = MapToPalette(src, table, exact);
    if (indexed.isNull())
        return RASTER_ERR_NO_MEMORY;
    if (bitsPerPixel == 1) {
        QImage mono(indexed.width(), indexed.height(), QImage::Format_Mono);
        if (mono.isNull())
            return RASTER_ERR_NO_MEMORY;
        QList<QRgb> two = table;
        // An image of one colour yields a table of one entry; white fills the second, so the
        // bilevel table has both.
        two.resize(2, qRgb(255, 255, 255));
        mono.setColorTable(two);
        // A new QImage is uninitialised and the loop below only sets bits, so the zeros must be
        // written first.
        mono.fill(0);
        for (int y = 0; y < indexed.height(); ++y) {
            const uchar* in = indexed.constScanLine(y);
            uchar* out = mono.scanLine(y);
            // The leftmost pixel is the highest bit: x = 10 goes to byte 1 with mask 0x80 >> 2 =
            // 0x20.
            for (int x = 0; x < indexed.width(); ++x)
                if (in[x])
                    out[x >> 3] |= static_cast<uchar>(0x80 >> (x & 7));
        }
        indexed = mono;
    }
    result.Pixels = indexed;
    result.BitsPerPixel = bitsPerPixel;
    dst = result;
    return RASTER_SUCCESS;
}

int RasterColorCount(const TRasterBitmap& bitmap, int& count)
{
    // Cleared before the check, so a failing call reports 0, and the default branch below counts
    // up from it.
    count = 0;
    if (!bitmap.Allocated())
        return RASTER_ERR_NO_BITMAP;
    const int w = bitmap.Width(), h = bitmap.Height();
    const QImage& img = bitmap.Pixels;
    switch (img.format()) {
    case QImage::Format_Mono:
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8: {
        std::array<bool, 256> used{};
        std::vector<uint8_t> row(static_cast<size_t>(w));
        const bool mono = img.format() == QImage::Format_Mono;
        // Bilevel pixels are counted by their index, whatever depth they report.
        TRasterBitmap raw = bitmap;
        raw.BitsPerPixel = 1;
        for (int y = 0; y < h; ++y) {
            if (mono) {
                raw.ReadRow8(y, 0, w, row.data());
            } else {
                // These formats store one byte per pixel. Copying just the width leaves out the
                // padding at the end of a scan line.
                std::memcpy(row.data(), img.constScanLine(y), static_cast<size_t>(w));
            }
            for (uint8_t v : row)
                used[v] = true;
        }
        if (img.format() == QImage::Format_Grayscale8) {
            // In grey storage each value is its own colour, so the number of values in use is the
            // answer.
            count = static_cast<int>(std::count(used.begin(), used.end(), true));
            return RASTER_SUCCESS;
        }
        const QList<QRgb> table = img.colorTable();
        std::vector<QRgb> colours;
        // Only entries that some pixel uses are counted, and an index beyond the table adds
        // nothing.
        for (int i = 0; i < 256 && i < table.size(); ++i)
            if (used[static_cast<size_t>(i)])
                colours.push_back(table[i] | 0xFF000000u);
        std::sort(colours.begin(), colours.end());
        // Two used entries with the same colour count once; unique drops only neighbours, hence
        // the sort before it.
        count = static_cast<int>(std::unique(colours.begin(), colours.end()) - colours.begin());
        return RASTER_SUCCESS;
    }
    case QImage::Format_Grayscale16: {
        // One flag for each 16-bit value, so levels that differ only in their low byte count
        // separately.
        std::vector<bool> used(65536, false);
        for (int y = 0; y < h; ++y) {
            const auto* p = reinterpret_cast<const quint16*>(img.constScanLine(y));
            for (int x = 0; x < w; ++x)
                used[p[x]] = true;
        }
        count = static_cast<int>(std::count(used.begin(), used.end(), true));
        return RASTER_SUCCESS;
    }
    default: {
        // One bit for each of the 2^24 colours: 2^18 words of 64 bits, a fixed 2 MB however many
        // colours occur.
        std::vector<uint64_t> bits(1u << 18, 0);
        std::vector<QRgb> row(static_cast<size_t>(w));
        for (int y = 0; y < h; ++y) {
            bitmap.ReadRowRgb(y, 0, w, row.data());
            for (QRgb c : row) {
                const uint32_t k = c & 0xFFFFFFu;
                // The upper bits of the colour pick the word and the low six the bit: colour
                // 0x000041 (65) is bit 1 of word 1. Alpha was masked off above to keep the index
                // within the table.
                uint64_t& word = bits[k >> 6];
                const uint64_t bit = uint64_t{1} << (k & 63);
                if (!(word & bit)) {
                    word |= bit;
                    ++count;
                }
            }
        }
        return RASTER_SUCCESS;
    }
    }
}

} // namespace tarn
