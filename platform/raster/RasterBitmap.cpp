/*
 * Keeps a bitmap's pixels in a QImage next to a reported bit depth that can differ from the stored
 * one: 2 and 4 bit pixels take a byte each, and a bilevel image may be reported as 8 bits. The
 * ReadRow methods turn the stored format into palette indices, grey or opaque RGB. They do not
 * check the row or column range, so callers must stay inside an allocated bitmap. The Raster
 * functions create, fill, convert and query bitmaps, and those that can fail return a status code.
 */
#include "platform/raster/RasterBitmap.h"

#include "platform/raster/RasterCodes.h"
#include "platform/qt/LargeImage.h"

#include <algorithm>
#include <cstring>

namespace tarn {

namespace {

bool IsGreyEntry(QRgb c)
{
    return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c);
}

// An empty table passes as grey.
bool AllGrey(const QList<QRgb>& table)
{
    return std::all_of(table.begin(), table.end(), IsGreyEntry);
}

// Evenly spaced greys from black to white: 4 levels give 0, 85, 170 and 255. A single level is
// black, which also avoids dividing by zero.
QList<QRgb> GreyRamp(int levels)
{
    QList<QRgb> ramp;
    ramp.reserve(levels);
    for (int i = 0; i < levels; ++i) {
        const int v = levels == 1 ? 0 : i * 255 / (levels - 1);
        ramp.push_back(qRgb(v, v, v));
    }
    return ramp;
}

// Two colour-table entries of a bilevel bitmap mapped through an 8-entry-per-byte table:
// out[0..7] are the values of the bits of one byte, most significant bit first.
template <typename T>
void ExpandMonoRow(const uchar* line, int x0, int count, T value0, T value1, T* out)
{
    // For x0 = 5 and count = 14 the three loops write 3 bits, one whole byte and 3 bits.
    int x = x0;
    const int end = x0 + count;
    // Leading bits up to a byte boundary, then whole bytes, then the tail.
    while (x < end && (x & 7) != 0) {
        *out++ = (line[x >> 3] & (0x80 >> (x & 7))) ? value1 : value0;
        ++x;
    }
    while (end - x >= 8) {
        const uchar b = line[x >> 3];
        // Bytes of a single colour are filled at once, without testing their bits.
        if (b == 0) {
            std::fill(out, out + 8, value0);
        } else if (b == 0xFF) {
            std::fill(out, out + 8, value1);
        } else {
            for (int bit = 0; bit < 8; ++bit)
                out[bit] = (b & (0x80 >> bit)) ? value1 : value0;
        }
        out += 8;
        x += 8;
    }
    while (x < end) {
        *out++ = (line[x >> 3] & (0x80 >> (x & 7))) ? value1 : value0;
        ++x;
    }
}

// An index the table does not hold gives black. Alpha is forced to opaque, whatever the table
// says.
QRgb TableEntry(const QImage& img, int index)
{
    const QList<QRgb> table = img.colorTable();
    if (index < 0 || index >= table.size())
        return qRgb(0, 0, 0);
    return table[index] | 0xFF000000u;
}

} // namespace

// Only the pixels are dropped; bit depth, resolution and view perspective keep their values.
void TRasterBitmap::Free()
{
    Pixels = QImage();
}

// Decides by format and colour table, not by pixels: an RGB image whose pixels are all grey still
// answers false.
bool TRasterBitmap::IsGreyView() const
{
    switch (Pixels.format()) {
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16:
        return true;
    case QImage::Format_Mono:
    case QImage::Format_Indexed8:
        return AllGrey(Pixels.colorTable());
    default:
        return false;
    }
}

// The colours for the values ReadRow8 delivers, so the two must choose their cases alike. Formats
// without a palette give an empty list.
QList<QRgb> TRasterBitmap::ViewPalette() const
{
    switch (Pixels.format()) {
    case QImage::Format_Grayscale8:
        return GreyRamp(256);
    case QImage::Format_Mono:
        // ReadRow8 delivers grey levels instead of bits here, so the palette has to map each value
        // to the same grey.
        if (BitsPerPixel == 8 && AllGrey(Pixels.colorTable()))
            return GreyRamp(256);
        return Pixels.colorTable();
    case QImage::Format_Indexed8:
        return Pixels.colorTable();
    default:
        return {};
    }
}

void TRasterBitmap::ReadRow8(int y, int x0, int count, uint8_t* out) const
{
    const uchar* line = Pixels.constScanLine(y);
    switch (Pixels.format()) {
    case QImage::Format_Mono:
        // With a table of black and white the output is 0 and 255. A bilevel bitmap reported as 1
        // bit, or with coloured entries, gives the bare bits 0 and 1 as indices into its own
        // table.
        if (BitsPerPixel == 8 && IsGreyView()) {
            const auto v0 = static_cast<uint8_t>(qGray(TableEntry(Pixels, 0)));
            const auto v1 = static_cast<uint8_t>(qGray(TableEntry(Pixels, 1)));
            ExpandMonoRow<uint8_t>(line, x0, count, v0, v1, out);
        } else {
            ExpandMonoRow<uint8_t>(line, x0, count, 0, 1, out);
        }
        break;
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8:
        std::memcpy(out, line + x0, static_cast<size_t>(count));
        break;
    // Formats without 8-bit values read as zeros; ReadRowGrey and ReadRowRgb handle those.
    default:
        std::memset(out, 0, static_cast<size_t>(count));
        break;
    }
}

void TRasterBitmap::ReadRowGrey(int y, int x0, int count, uint8_t* out) const
{
    const uchar* line = Pixels.constScanLine(y);
    switch (Pixels.format()) {
    case QImage::Format_Mono:
        ExpandMonoRow<uint8_t>(line, x0, count, static_cast<uint8_t>(qGray(TableEntry(Pixels, 0))),
                               static_cast<uint8_t>(qGray(TableEntry(Pixels, 1))), out);
        break;
    case QImage::Format_Indexed8: {
        // Indices beyond the colour table stay 0, which is black.
        uint8_t lut[256] = {};
        const QList<QRgb> table = Pixels.colorTable();
        for (int i = 0; i < table.size() && i < 256; ++i)
            lut[i] = static_cast<uint8_t>(qGray(table[i]));
        for (int i = 0; i < count; ++i)
            out[i] = lut[line[x0 + i]];
        break;
    }
    case QImage::Format_Grayscale8:
        std::memcpy(out, line + x0, static_cast<size_t>(count));
        break;
    case QImage::Format_Grayscale16: {
        // The offset is added after the cast, so x0 counts 16-bit pixels. The high byte is the
        // grey level: 0x80FF becomes 0x80.
        const auto* p = reinterpret_cast<const quint16*>(line) + x0;
        for (int i = 0; i < count; ++i)
            out[i] = static_cast<uint8_t>(p[i] >> 8);
        break;
    }
    // Other formats go through ReadRowRgb in pieces that fit a stack buffer: 600 pixels are read
    // as 256, 256 and 88.
    default: {
        constexpr int chunk = 256;
        QRgb rgb[chunk];
        for (int done = 0; done < count; done += chunk) {
            const int n = std::min(chunk, count - done);
            ReadRowRgb(y, x0 + done, n, rgb);
            for (int i = 0; i < n; ++i)
                out[done + i] = static_cast<uint8_t>(qGray(rgb[i]));
        }
        break;
    }
    }
}

void TRasterBitmap::ReadRowRgb(int y, int x0, int count, QRgb* out) const
{
    const uchar* line = Pixels.constScanLine(y);
    switch (Pixels.format()) {
    case QImage::Format_Mono:
        ExpandMonoRow<QRgb>(line, x0, count, TableEntry(Pixels, 0), TableEntry(Pixels, 1), out);
        break;
    case QImage::Format_Indexed8: {
        QList<QRgb> table = Pixels.colorTable();
        // Padded to 256 entries so that any byte value is a valid index; the added ones are black.
        table.resize(256, qRgb(0, 0, 0));
        for (int i = 0; i < count; ++i)
            out[i] = table[line[x0 + i]] | 0xFF000000u;
        break;
    }
    case QImage::Format_Grayscale8:
        for (int i = 0; i < count; ++i) {
            const int v = line[x0 + i];
            out[i] = qRgb(v, v, v);
        }
        break;
    case QImage::Format_Grayscale16: {
        const auto* p = reinterpret_cast<const quint16*>(line) + x0;
        for (int i = 0; i < count; ++i) {
            const int v = p[i] >> 8;
            out[i] = qRgb(v, v, v);
        }
        break;
    }
    case QImage::Format_RGB888: {
        const uchar* p = line + 3 * x0;
        for (int i = 0; i < count; ++i, p += 3)
            out[i] = qRgb(p[0], p[1], p[2]);
        break;
    }
    // The stored alpha is replaced, not blended: a transparent pixel shows its bare colour.
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32: {
        const auto* p = reinterpret_cast<const QRgb*>(line) + x0;
        for (int i = 0; i < count; ++i)
            out[i] = p[i] | 0xFF000000u;
        break;
    }
    // Slow path, one pixel at a time, for formats without a case of their own.
    default:
        for (int i = 0; i < count; ++i)
            out[i] = Pixels.pixel(x0 + i, y) | 0xFF000000u;
        break;
    }
}

// Reads a row of one pixel, so its colour agrees with ReadRowRgb for every format. The caller
// checks the coordinates.
QRgb TRasterBitmap::PixelRgb(int x, int y) const
{
    QRgb c = 0;
    ReadRowRgb(y, x, 1, &c);
    return c;
}

// An unallocated source is refused before dst is touched.
int RasterCopyBitmap(TRasterBitmap& dst, const TRasterBitmap& src, int /*flags*/)
{
    if (!src.Allocated())
        return RASTER_ERR_NO_BITMAP;
    dst = src;
    return RASTER_SUCCESS;
}

// The bitmap is assigned only after everything has succeeded, so a failure leaves its old content.
// The order is just recorded: 24-bit pixels are stored as RGB888 whatever it says.
int RasterCreateBitmap(TRasterBitmap& bitmap, int width, int height, int bitsPerPixel, int order,
                       const QList<QRgb>* palette, int viewPerspective)
{
    if (width <= 0 || height <= 0 || viewPerspective < vpTopLeft || viewPerspective > vpLeftBottom)
        return RASTER_ERR_INVALID_PARAMETER;
    QImage::Format format;
    switch (bitsPerPixel) {
    case 1:
        format = QImage::Format_Mono;
        break;
    // One byte a pixel for these depths; RasterPutBitmapRow unpacks packed rows into it.
    case 2:
    case 4:
    case 8:
        format = QImage::Format_Indexed8;
        break;
    case 12:
    case 16:
        format = QImage::Format_Grayscale16;
        break;
    case 24:
        format = QImage::Format_RGB888;
        break;
    case 32:
        format = QImage::Format_ARGB32;
        break;
    default:
        return RASTER_ERR_BITS_PER_PIXEL;
    }
    QImage img = NewImage(width, height, format);
    if (img.isNull())
        return RASTER_ERR_NO_MEMORY;
    // NewImage returns uninitialised memory, so the pixels are cleared to index 0 or black.
    img.fill(0);
    if (bitsPerPixel <= 8) {
        const int levels = 1 << bitsPerPixel;
        QList<QRgb> table = palette ? *palette : GreyRamp(levels);
        // A palette of 20 colours for a 4-bit bitmap is cut to 16. A shorter one stays short, and
        // an empty one gives way to the grey ramp.
        if (table.size() > levels)
            table.resize(levels);
        if (table.isEmpty())
            table = GreyRamp(levels);
        img.setColorTable(table);
    }
    bitmap.Pixels = img;
    bitmap.BitsPerPixel = bitsPerPixel;
    bitmap.ViewPerspective = viewPerspective;
    bitmap.Order = order;
    return RASTER_SUCCESS;
}

int RasterSetBitmapPalette(TRasterBitmap& bitmap, const QList<QRgb>& palette)
{
    if (!bitmap.Allocated())
        return RASTER_ERR_NO_BITMAP;
    if (bitmap.BitsPerPixel > 8 || palette.isEmpty())
        return RASTER_ERR_INVALID_PARAMETER;
    QImage& img = bitmap.Pixels;
    // Grayscale8 has no colour table. Reinterpreting keeps the bytes, and the former grey levels
    // become indices into the new palette.
    if (img.format() == QImage::Format_Grayscale8)
        img.reinterpretAsFormat(QImage::Format_Indexed8);
    if (img.format() == QImage::Format_Mono) {
        QList<QRgb> two = palette;
        // A palette of one colour gets white as its second entry.
        two.resize(2, qRgb(255, 255, 255));
        img.setColorTable(two);
    } else {
        QList<QRgb> table = palette;
        if (table.size() > 256)
            table.resize(256);
        img.setColorTable(table);
    }
    return RASTER_SUCCESS;
}

// Takes a row packed at the reported bit depth, most significant bits first below 8 bits. A short
// row leaves the remaining pixels as they were, and surplus bytes are ignored.
int RasterPutBitmapRow(TRasterBitmap& bitmap, const uint8_t* data, int y, int bytes)
{
    if (!bitmap.Allocated())
        return RASTER_ERR_NO_BITMAP;
    if (y < 0 || y >= bitmap.Height() || bytes < 0 || !data)
        return RASTER_ERR_INVALID_PARAMETER;
    QImage& img = bitmap.Pixels;
    // A bilevel bitmap reported as 8 bits takes 8-bit rows: it is widened to grey first.
    if (img.format() == QImage::Format_Mono && bitmap.BitsPerPixel == 8) {
        QImage grey = img.convertToFormat(QImage::Format_Indexed8);
        if (grey.isNull())
            return RASTER_ERR_NO_MEMORY;
        img = grey;
    }
    const int w = bitmap.Width();
    // scanLine detaches pixels shared with another image, so copies made earlier do not change.
    uchar* line = img.scanLine(y);
    if (img.format() == QImage::Format_Indexed8 && bitmap.BitsPerPixel < 8) {
        const int bits = bitmap.BitsPerPixel;
        const int perByte = 8 / bits;
        const int n = std::min(w, bytes * perByte);
        for (int x = 0; x < n; ++x) {
            // The leftmost pixel sits in the highest bits: at 4 bits, byte 0xA7 gives shift 4 and
            // value 0xA, then shift 0 and value 7.
            const int shift = 8 - bits * (x % perByte + 1);
            line[x] = static_cast<uchar>((data[x / perByte] >> shift) & ((1 << bits) - 1));
        }
        return RASTER_SUCCESS;
    }
    // Bytes that carry pixels, without the padding of the scan line: 5 pixels of RGB888 are 15
    // bytes in a line of 16.
    const qsizetype rowBytes = (static_cast<qsizetype>(w) * img.depth() + 7) / 8;
    std::memcpy(line, data, static_cast<size_t>(std::min<qsizetype>(bytes, rowBytes)));
    return RASTER_SUCCESS;
}

int RasterConvertFromImage(TRasterBitmap& bitmap, const QImage& image)
{
    if (image.isNull())
        return RASTER_ERR_INVALID_PARAMETER;
    QImage img;
    int bits;
    switch (image.format()) {
    case QImage::Format_Mono:
        img = image;
        bits = 1;
        break;
    // ExpandMonoRow expects the most significant bit first, so the other bit order is converted.
    case QImage::Format_MonoLSB:
        img = image.convertToFormat(QImage::Format_Mono);
        bits = 1;
        break;
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8:
        img = image;
        bits = 8;
        break;
    case QImage::Format_Grayscale16:
        img = image;
        bits = 16;
        break;
    // Everything else, 32-bit images included, becomes 24-bit RGB without alpha.
    default:
        img = image.convertToFormat(QImage::Format_RGB888);
        bits = 24;
        break;
    }
    if (img.isNull())
        return RASTER_ERR_NO_MEMORY;
    bitmap.Pixels = img;
    bitmap.BitsPerPixel = bits;
    bitmap.ViewPerspective = vpTopLeft;
    // Dots per metre to dots per inch: 11811 * 0.0254 rounds to 300. Read from the source image,
    // not from the converted one.
    bitmap.XResolution = qRound(image.dotsPerMeterX() * 0.0254);
    bitmap.YResolution = qRound(image.dotsPerMeterY() * 0.0254);
    return RASTER_SUCCESS;
}

// The QImage shares its pixels with the bitmap until one of them is written to. The reported bit
// depth and view perspective do not go with it.
QImage RasterToImage(const TRasterBitmap& bitmap)
{
    return bitmap.Pixels;
}

// Takes the row before the column, while PixelRgb takes x first. Positions outside the bitmap, and
// bitmaps without pixels, answer white.
TColor RasterGetPixelColor(const TRasterBitmap& bitmap, int row, int col)
{
    if (!bitmap.Allocated() || row < 0 || col < 0 || row >= bitmap.Height() ||
        col >= bitmap.Width())
        return clWhite;
    const QRgb c = bitmap.PixelRgb(col, row);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

} // namespace tarn
