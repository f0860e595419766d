/*
 * Reads TIFF pages through libtiff, from a disk file or from bytes in memory, into a
 * TRasterBitmap, writes a QImage as a TIFF page, and wraps bare Group 4 data into a small TIFF in
 * memory. Reading goes through OpenPage, which opens the source, selects the page, reads its
 * fields and checks its size before a pixel buffer is made. The fields then decide between
 * ReadDirect, which takes the stored samples itself, and ReadRgba, which lets libtiff convert
 * them. The last libtiff error text and the missing-data flag are kept per thread; ReadPage clears
 * both just before decoding so that they describe that page only.
 */
#include "platform/raster/TiffCodec.h"

#include "platform/raster/RasterCodes.h"
#include "platform/qt/LargeImage.h"

#include <tiffio.h>

#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace tarn::tiffcodec {

namespace {

// libtiff reports through process-wide handlers; the last error text is kept for debugging
// and warnings are dropped (they are frequent and harmless in scanned drawings).
thread_local std::string tiffLastError;

// Called by libtiff on the thread that runs the failing call, so the text lands in that thread's
// own tiffLastError. Each message replaces the one before it, and StripDataMissing searches the
// result, so the wording of the message has to be kept.
void TiffErrorToText(const char* module, const char* fmt, va_list ap)
{
    // Longer messages are cut to 511 characters and the terminator by vsnprintf.
    char buffer[512];
    std::vsnprintf(buffer, sizeof buffer, fmt, ap);
    tiffLastError = std::string(module ? module : "") + ": " + buffer;
}

// A strip or tile whose bytes lie past the end of the file (a file cut short): libtiff
// reports a read error for it. Its rows are left white and the page is read on.
thread_local bool tiffDataMissing = false;

// Call it straight after a failed strip or tile read: it judges the failure by the last error text
// alone. True means that the caller may blank the piece and go on, and the page is then marked as
// incomplete; false means that the data is there but cannot be decoded.
bool StripDataMissing()
{
    const bool missing = tiffLastError.find("Read error") != std::string::npos;
    // The text is used up here, so that a later failure which leaves no message is not taken for
    // another missing strip.
    tiffLastError.clear();
    if (!missing)
        return false;
    tiffDataMissing = true;
    return true;
}

// Has to run before the first libtiff call of a read or a write, since StripDataMissing depends on
// the text that the handler stores. The static initialiser runs once in the process, also when
// several threads arrive together.
void EnsureTiffHandlers()
{
    static const bool installed = [] {
        TIFFSetErrorHandler(TiffErrorToText);
        TIFFSetWarningHandler(nullptr);
        return true;
    }();
    (void)installed;
}

// Reading a TIFF that lies in memory.
struct MemoryStream {
    // Borrowed, not copied: the bytes have to outlive the TIFF handle that reads them.
    const char* data = nullptr;
    toff_t size = 0;
    toff_t pos = 0;
};

// Gives what is left when fewer than n bytes remain: with size 100, pos 90 and n 20 it copies 10
// bytes and leaves pos at 100. libtiff sees the short count and reports the read error itself.
tmsize_t MemRead(thandle_t h, void* buf, tmsize_t n)
{
    auto* s = static_cast<MemoryStream*>(h);
    // MemSeek can leave pos beyond the end, so this test must come before the subtraction below,
    // which is unsigned and would wrap to a huge count.
    if (n <= 0 || s->pos >= s->size)
        return 0;
    const toff_t count = std::min<toff_t>(static_cast<toff_t>(n), s->size - s->pos);
    std::memcpy(buf, s->data + s->pos, static_cast<size_t>(count));
    s->pos += count;
    return static_cast<tmsize_t>(count);
}

// The memory source is opened for reading only; no byte is ever taken.
tmsize_t MemWrite(thandle_t, void*, tmsize_t)
{
    return 0;
}

// The position is not held within the data; a read from beyond the end gives 0 bytes. toff_t is
// unsigned, so a step back arrives as a wrapped value and the addition wraps it back: pos 50 plus
// the wrapped form of -10 gives 40.
toff_t MemSeek(thandle_t h, toff_t off, int whence)
{
    auto* s = static_cast<MemoryStream*>(h);
    toff_t base = 0;
    if (whence == SEEK_CUR)
        base = s->pos;
    else if (whence == SEEK_END)
        base = s->size;
    s->pos = base + off;
    return s->pos;
}

// There is nothing to close, as the bytes belong to the caller's Source.
int MemClose(thandle_t)
{
    return 0;
}

// CheckPageSize also gets here through TIFFGetSizeProc, which lets it compare strip offsets with
// the end of the data for files and memory alike.
toff_t MemSize(thandle_t h)
{
    return static_cast<MemoryStream*>(h)->size;
}

// Hands libtiff the whole buffer as if it were a mapped file, so it can take coded data from it
// directly instead of through MemRead. The result 1 says that the mapping succeeded.
int MemMap(thandle_t h, void** base, toff_t* size)
{
    auto* s = static_cast<MemoryStream*>(h);
    *base = const_cast<char*>(s->data);
    *size = s->size;
    return 1;
}

// MemMap allocated nothing, so nothing is released.
void MemUnmap(thandle_t, void*, toff_t) {}

struct TiffCloser {
    void operator()(TIFF* t) const
    {
        if (t)
            TIFFClose(t);
    }
};
using TiffPtr = std::unique_ptr<TIFF, TiffCloser>;

// Keeps the memory stream alive as long as the handle.
struct OpenTiff {
    // Declared before tif so that it is destroyed after it: TIFFClose still calls the Mem
    // functions with this address. For the same reason an OpenTiff must stay where it is once
    // OpenSource has filled it.
    MemoryStream stream;
    TiffPtr tif;
};

// Memory takes precedence: the path is looked at only when source.memory is empty. Both
// source.memory and open have to live until the handle is closed, because libtiff keeps pointers
// into them.
int OpenSource(const Source& source, OpenTiff& open)
{
    EnsureTiffHandlers();
    if (!source.memory.isEmpty()) {
        open.stream = {source.memory.constData(), static_cast<toff_t>(source.memory.size()), 0};
        open.tif.reset(TIFFClientOpen("memory", "r", &open.stream, MemRead, MemWrite, MemSeek,
                                      MemClose, MemSize, MemMap, MemUnmap));
    } else {
        // Tested separately because TIFFOpen gives the same null for an absent file and for one
        // that is not a TIFF, while callers get different codes for the two.
        if (!QFile::exists(QString::fromStdString(source.path)))
            return RASTER_ERR_FILE_NOT_FOUND;
        open.tif.reset(TIFFOpen(source.path.c_str(), "r"));
    }
    return open.tif ? RASTER_SUCCESS : RASTER_ERR_FILE_READ;
}

// The tags of one page as ReadFields found them, with the TIFF defaults filled in. Later steps
// decide from this copy alone how the page is checked, decoded and reported.
struct PageFields {
    uint32_t width = 0;
    uint32_t height = 0;
    uint16_t bps = 1;
    uint16_t spp = 1;
    uint16_t photometric = PHOTOMETRIC_MINISWHITE;
    uint16_t compression = COMPRESSION_NONE;
    uint16_t orientation = ORIENTATION_TOPLEFT;
    uint16_t planar = PLANARCONFIG_CONTIG;
    uint16_t sampleFormat = SAMPLEFORMAT_UINT;
    // Number of samples beyond the colour ones; more than 0 makes ReadRgba keep an alpha channel.
    uint16_t extraCount = 0;
    // Pixels per inch, whatever unit the file uses; 0 means that no resolution is known.
    int xRes = 0;
    int yRes = 0;
};

// The byte of a missing row: white as the page stores it.
uint8_t BlankByte(const PageFields& f)
{
    return f.photometric == PHOTOMETRIC_MINISWHITE ? 0x00 : 0xFF;
}

// A resolution field in pixels per inch, rounded; a missing or non-positive one leaves 0
// (no resolution). False for one that no pixel count can hold (such as 4000000000/1), which
// is damage.
bool ReadResolution(TIFF* tif, uint32_t tag, double perInch, int& dotsPerInch)
{
    float value = 0;
    // Written as !(value > 0) so that a NaN also counts as no resolution; value <= 0 would let it
    // through.
    if (!TIFFGetField(tif, tag, &value) || !(value > 0))
        return true;
    // 118.11 pixels per centimetre times 2.54 is 299.9994, which rounds to 300.
    const double rounded = std::floor(static_cast<double>(value) * perInch + 0.5);
    // The comparison is made in double before the cast, because converting a value outside the
    // range of int is undefined. Infinity fails here too.
    if (!(rounded <= std::numeric_limits<int>::max()))
        return false;
    dotsPerInch = static_cast<int>(rounded);
    return true;
}

// Fills f from the current directory. Only the width and height must be present; other tags fall
// back to defaults, while impossible sizes, depths and resolutions end the read with a code.
int ReadFields(TIFF* tif, PageFields& f)
{
    if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &f.width) ||
        !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &f.height) || f.width == 0 || f.height == 0)
        return RASTER_ERR_FILE_CORRUPT;
    // 134217727 is the largest side let through. It lets the code below cast both sides to int and
    // add small amounts, as in (w + 7) / 8, without overflow.
    if (f.width > 0x7FFFFFF || f.height > 0x7FFFFFF)
        return RASTER_ERR_TOO_LARGE;
    // The sample layout is read before the photometric tag, since the fallback for a missing tag
    // is chosen from bps and spp.
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &f.bps);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &f.spp);
    // Four samples of 32 bits are the most any real page holds; more is damage, and the row
    // buffers grow with it.
    if (f.bps == 0 || f.spp == 0 || uint32_t{f.bps} * f.spp > 128)
        return RASTER_ERR_BITS_PER_PIXEL;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &f.compression);
    TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &f.orientation);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &f.planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &f.sampleFormat);
    // The array that libtiff returns here stays its own and must not be freed; only the count is
    // used.
    uint16_t* extraTypes = nullptr;
    TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &f.extraCount, &extraTypes);
    // Without the tag, a 1-bit single sample counts as white at 0, three or more samples as RGB,
    // and the rest, such as 8-bit grey, as black at 0.
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &f.photometric))
        f.photometric = f.bps == 1 && f.spp == 1 ? PHOTOMETRIC_MINISWHITE
                        : f.spp >= 3             ? PHOTOMETRIC_RGB
                                                 : PHOTOMETRIC_MINISBLACK;
    // The value later becomes the bitmap's view perspective, so anything outside 1 to 8 is read as
    // upright.
    if (f.orientation < ORIENTATION_TOPLEFT || f.orientation > ORIENTATION_LEFTBOT)
        f.orientation = ORIENTATION_TOPLEFT;
    // Anything but centimetres, including "no unit", is taken as per inch.
    uint16_t unit = RESUNIT_INCH;
    TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
    const double perInch = unit == RESUNIT_CENTIMETER ? 2.54 : 1.0;
    if (!ReadResolution(tif, TIFFTAG_XRESOLUTION, perInch, f.xRes) ||
        !ReadResolution(tif, TIFFTAG_YRESOLUTION, perInch, f.yRes))
        return RASTER_ERR_FILE_CORRUPT;
    return RASTER_SUCCESS;
}

// The pixels are read directly (as stored) for these layouts; everything else goes through
// libtiff's RGBA reader.
bool DirectLayout(const PageFields& f)
{
    // ReadRows works on one interleaved plane of unsigned samples, so planes stored apart, signed
    // samples and floating-point samples have to go to ReadRgba.
    if (f.planar != PLANARCONFIG_CONTIG || f.sampleFormat != SAMPLEFORMAT_UINT)
        return false;
    if (f.spp == 1) {
        const bool grey =
            f.photometric == PHOTOMETRIC_MINISWHITE || f.photometric == PHOTOMETRIC_MINISBLACK;
        // White-at-0 and black-at-0 grey share this path; ReadDirect turns the former round
        // through the colour table or by inverting the samples.
        if (grey && (f.bps == 1 || f.bps == 2 || f.bps == 4 || f.bps == 8 || f.bps == 16))
            return true;
        return f.photometric == PHOTOMETRIC_PALETTE &&
               (f.bps == 1 || f.bps == 2 || f.bps == 4 || f.bps == 8);
    }
    if (f.photometric != PHOTOMETRIC_RGB || f.bps != 8)
        return false;
    // A fourth sample is taken as alpha only when the file declares it as an extra one. ReadDirect
    // treats any direct layout that its other branches do not catch as this four-sample case, so a
    // layout added here needs a branch there.
    return f.spp == 3 || (f.spp == 4 && f.extraCount == 1);
}

// Several codes share a format: all one-dimensional run-length and Group 3 codes answer G3, and
// old and new JPEG answer the same. A code outside the list is still reported as plain TIFF;
// whether it can be decoded is decided in ReadPage.
int FileFormatOf(uint16_t compression)
{
    switch (compression) {
    case COMPRESSION_CCITTRLE:
    case COMPRESSION_CCITTRLEW:
    case COMPRESSION_CCITTFAX3:
        return rffTiffG3;
    case COMPRESSION_CCITTFAX4:
        return rffTiffG4;
    case COMPRESSION_LZW:
        return rffTiffLzw;
    case COMPRESSION_PACKBITS:
        return rffTiffPackBits;
    case COMPRESSION_JPEG:
    case COMPRESSION_OJPEG:
        return rffTiffJpeg;
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE:
        return rffTiffDeflate;
    default:
        return rffTiff;
    }
}

// Describes the page as the file stores it for direct layouts, which may be fewer bits than the
// loaded image uses: a 4-bit grey page reports 4 here while LoadedBits gives 8.
int ReportedBits(const PageFields& f)
{
    if (DirectLayout(f))
        return f.bps * f.spp;
    if (f.photometric == PHOTOMETRIC_SEPARATED || f.photometric == PHOTOMETRIC_YCBCR)
        return 24;
    return f.extraCount > 0 ? 32 : 24;
}

// Bits a pixel of the loaded bitmap takes (ReadDirect widens 2 and 4 bits to 8, ReadRgba
// makes 24 bits, or 32 with an extra sample).
int LoadedBits(const PageFields& f)
{
    if (!DirectLayout(f))
        return f.extraCount > 0 ? 32 : 24;
    if (f.spp == 1)
        return f.bps == 1 ? 1 : f.bps == 16 ? 16 : 8;
    return f.spp == 3 ? 24 : 32;
}

// The fewest bytes of coded data that can hold the page at its compression, from the most
// any coder packs into a byte: a bit a row for the fax codes (a white row in Group 4), 64
// bytes for PackBits (a run of 128 in two), 4096 for LZW (a string of the whole table in
// one code), 1032 for Deflate, and for JPEG 1024 pixels (at least a bit for each block of 64
// in a scan). 0 for codes without such a bound.
double LeastDataBytes(const PageFields& f)
{
    // Worked out in double, because the product of two large sides and the depth could leave the
    // range of 32-bit integers.
    const double w = f.width, h = f.height;
    // Rows are padded to whole bytes. A bilevel page of 2480 x 3508 has 310 bytes a row and
    // 1087480 in all; at LZW it must then state at least about 265.5 bytes.
    const double stored = std::ceil(w * f.bps * f.spp / 8) * h;
    switch (f.compression) {
    case COMPRESSION_NONE:
        // Subsampled colour is stored in as little as a quarter.
        return f.photometric == PHOTOMETRIC_YCBCR ? stored / 4 : stored;
    case COMPRESSION_CCITTRLE:
    case COMPRESSION_CCITTRLEW:
    case COMPRESSION_CCITTFAX3:
    case COMPRESSION_CCITTFAX4:
        return h / RASTER_FAX_MOST_ROWS_PER_BYTE;
    case COMPRESSION_PACKBITS:
        return stored / 64;
    case COMPRESSION_LZW:
        return stored / 4096;
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE:
        return stored / RASTER_DEFLATE_MOST_BYTES_PER_BYTE;
    case COMPRESSION_JPEG:
    case COMPRESSION_OJPEG:
        return w * h / RASTER_JPEG_MOST_PIXELS_PER_BYTE;
    default:
        // With a least size of 0, CheckPageSize only asks that some strip or tile begins within
        // the file.
        return 0;
    }
}

// A page whose size cannot be real is refused before anything is set aside for it: one whose
// strips or tiles, as the file states them, are too few bytes to hold its pixels at its
// compression, or of which no byte lies in the file (damage), and one beyond the layer's
// bounds (RasterCheckPageSize). A file cut short keeps the sizes it states: its missing rows
// are read as white.
int CheckPageSize(TIFF* tif, const PageFields& f)
{
    const double least = LeastDataBytes(f);
    // Asks through the handle's own size function, so that it works for a disk file and for
    // MemSize.
    const uint64_t fileSize = TIFFGetSizeProc(tif)(TIFFClientdata(tif));
    const uint32_t pieces = TIFFIsTiled(tif) ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
    double stated = 0;
    bool present = false;
    // Stops as soon as the stated bytes suffice and one piece is known to lie in the file, so a
    // sound page rarely needs its whole strip table.
    for (uint32_t i = 0; i < pieces && (stated < least || !present); ++i) {
        int error = 0;
        const uint64_t count = TIFFGetStrileByteCountWithErr(tif, i, &error);
        const uint64_t offset = TIFFGetStrileOffsetWithErr(tif, i, &error);
        if (error)
            return RASTER_ERR_FILE_CORRUPT;
        stated += static_cast<double>(count);
        // An offset before the end is enough; the piece itself may run past it, as in a file cut
        // short.
        present = present || (count > 0 && offset < fileSize);
    }
    if (!present || stated < least)
        return RASTER_ERR_FILE_CORRUPT;
    // Judged by the bits of the loaded image, not of the file, since that is the memory the page
    // will take.
    return RasterCheckPageSize(f.width, f.height, LoadedBits(f));
}

void FillInfo(const PageFields& f, int page, TRasterFileInfo& info)
{
    info.Format = FileFormatOf(f.compression);
    info.Width = static_cast<int>(f.width);
    info.Height = static_cast<int>(f.height);
    info.BitsPerPixel = ReportedBits(f);
    // Rows are rounded up to 32 bits: 100 pixels of 1 bit give 131 / 32 = 4 words, or 16 bytes.
    // The cast to 64 bits comes first so that wide pages do not overflow.
    const int64_t stride = (static_cast<int64_t>(f.width) * info.BitsPerPixel + 31) / 32 * 4;
    info.SizeMem = stride * f.height;
    info.ViewPerspective = f.orientation;
    info.PageNumber = page;
    info.XResolution = f.xRes;
    info.YResolution = f.yRes;
}

// Pages count from 1 here and directories from 0 in libtiff. The range is tested before the cast
// to tdir_t, so a negative page or one past the end cannot turn into another valid directory.
int SelectPage(TIFF* tif, int page)
{
    if (page < 1 || page > static_cast<int>(TIFFNumberOfDirectories(tif)))
        return RASTER_ERR_PAGE_NOT_FOUND;
    return TIFFSetDirectory(tif, static_cast<tdir_t>(page - 1)) ? RASTER_SUCCESS
                                                                : RASTER_ERR_FILE_CORRUPT;
}

// Opens the source on `page` (1-based) and reads that page's fields.
int OpenPage(const Source& source, int page, OpenTiff& open, PageFields& f)
{
    // Each step needs the one before it: the fields belong to the selected directory, and the size
    // check needs the fields. The first failure skips the rest and its code is returned; the
    // handle is closed when the caller's OpenTiff goes out of scope.
    int rc = OpenSource(source, open);
    if (rc == RASTER_SUCCESS)
        rc = SelectPage(open.tif.get(), page);
    if (rc == RASTER_SUCCESS)
        rc = ReadFields(open.tif.get(), f);
    if (rc == RASTER_SUCCESS)
        rc = CheckPageSize(open.tif.get(), f);
    return rc;
}

// Tiles may overhang the page, but a tile far larger than the whole page is damage (its
// buffer would be allocated before a byte is decoded).
bool PlausibleTile(tmsize_t tileSize, const PageFields& f)
{
    // The limit is the larger of the page's own bytes and 64 MiB, so a small page may still have a
    // generous tile. The bytes are counted in 64 bits.
    const int64_t pageBytes =
        (static_cast<int64_t>(f.width) * f.bps * f.spp + 7) / 8 * static_cast<int64_t>(f.height);
    return tileSize <= std::max<int64_t>(pageBytes, int64_t{64} << 20);
}

using RowSink = std::function<void(int row, const uint8_t* data)>;

// Decodes every row of the current page in order and hands it to sink, strips and tiles
// alike. Rows are packed as stored (1-bit rows MSB first).
int ReadRows(TIFF* tif, const PageFields& f, const RowSink& sink)
{
    // Meant for pages that pass DirectLayout, as it reads one interleaved plane. The pointer given
    // to sink is valid only during that call, because the buffers are used again for the next
    // strip or row of tiles. A piece that is present but cannot be decoded ends the read, after
    // earlier rows may already have reached sink.
    const int w = static_cast<int>(f.width);
    const int h = static_cast<int>(f.height);
    const int bitsPerPixel = f.bps * f.spp;
    const tmsize_t rowBytes = (static_cast<tmsize_t>(w) * bitsPerPixel + 7) / 8;
    if (TIFFIsTiled(tif)) {
        uint32_t tw = 0, tl = 0;
        TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tw);
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &tl);
        const tmsize_t tileSize = TIFFTileSize(tif);
        const tmsize_t tileRow = TIFFTileRowSize(tif);
        if (tw == 0 || tl == 0 || tileSize <= 0 || tileRow <= 0 || !PlausibleTile(tileSize, f))
            return RASTER_ERR_FILE_CORRUPT;
        std::vector<uint8_t> tile(static_cast<size_t>(tileSize));
        // Holds one row of tiles joined into full page rows, so that sink gets whole rows in
        // order. A tile taller than the page needs only the page's rows.
        std::vector<uint8_t> band(static_cast<size_t>(rowBytes) * std::min(tl, f.height));
        for (uint32_t ty = 0; ty < f.height; ty += tl) {
            for (uint32_t tx = 0; tx < f.width; tx += tw) {
                const ttile_t t = TIFFComputeTile(tif, tx, ty, 0, 0);
                if (TIFFReadEncodedTile(tif, t, tile.data(), tileSize) < 0) {
                    if (!StripDataMissing())
                        return RASTER_ERR_FILE_CORRUPT;
                    // The whole tile is blanked, since a failed read may have left part of it
                    // filled with the pixels of an earlier tile.
                    std::fill(tile.begin(), tile.end(), BlankByte(f));
                }
                // Byte at which this tile starts in a page row. For a 1-bit page 40 pixels wide
                // with tiles of 32, rowBytes is 5 and tileRow 4: the second tile starts at byte 4
                // and only min(4, 5 - 4) = 1 byte of its row is copied. The overhang would
                // otherwise run into the next row.
                const tmsize_t offset = static_cast<tmsize_t>(tx) * bitsPerPixel / 8;
                const tmsize_t bytes = std::min<tmsize_t>(tileRow, rowBytes - offset);
                // The last row of tiles may reach below the page; those rows are dropped.
                for (uint32_t r = 0; r < tl && ty + r < f.height; ++r)
                    std::memcpy(band.data() + r * rowBytes + offset, tile.data() + r * tileRow,
                                static_cast<size_t>(bytes));
            }
            for (uint32_t r = 0; r < tl && ty + r < f.height; ++r)
                sink(static_cast<int>(ty + r), band.data() + r * rowBytes);
        }
        return RASTER_SUCCESS;
    }
    // A file without the tag gets libtiff's default, the largest 32-bit number, meaning one strip
    // for the page. Cutting it to the height keeps the row sums below meaningful.
    uint32_t rps = 0;
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rps);
    if (rps == 0 || rps > f.height)
        rps = f.height;
    const tmsize_t stripSize = TIFFStripSize(tif);
    const tmsize_t scanline = TIFFScanlineSize(tif);
    // Each row handed to sink must hold at least rowBytes, which the sinks copy without checking.
    if (stripSize <= 0 || scanline < rowBytes)
        return RASTER_ERR_FILE_CORRUPT;
    std::vector<uint8_t> strip(static_cast<size_t>(stripSize));
    const uint32_t strips = TIFFNumberOfStrips(tif);
    for (uint32_t s = 0; s < strips; ++s) {
        // Counted in 64 bits, as the strip number times the rows per strip can exceed 32 bits when
        // the file lists more strips than the page needs. Such surplus strips are ignored.
        const int64_t first = static_cast<int64_t>(s) * rps;
        if (first >= h)
            break;
        if (TIFFReadEncodedStrip(tif, s, strip.data(), stripSize) < 0) {
            if (!StripDataMissing())
                return RASTER_ERR_FILE_CORRUPT;
            std::fill(strip.begin(), strip.end(), BlankByte(f));
        }
        // The last strip is often shorter: 100 rows in strips of 32 leave 100 - 96 = 4 rows.
        const int64_t rows = std::min<int64_t>(rps, h - first);
        for (int64_t r = 0; r < rows; ++r)
            sink(static_cast<int>(first + r), strip.data() + r * scanline);
    }
    return RASTER_SUCCESS;
}

// Decodes the strips straight into the image's rows when the image's row length is the
// file's scanline length (no intermediate buffer, no copy); otherwise the row-by-row path.
int ReadStripsInPlace(TIFF* tif, const PageFields& f, QImage& img)
{
    // An RGB page 100 pixels wide has scanlines of 300 bytes and can fill image rows of 300
    // directly. At 101 pixels the scanline is 303 while rows padded to 32 bits take 304, so the
    // rows must be copied one by one. Tiles take that way too, because their bytes are not whole
    // page rows.
    const tmsize_t scanline = TIFFScanlineSize(tif);
    if (TIFFIsTiled(tif) || scanline != img.bytesPerLine())
        return ReadRows(tif, f, [&img, scanline](int row, const uint8_t* data) {
            std::memcpy(img.scanLine(row), data, static_cast<size_t>(scanline));
        });
    uint32_t rps = 0;
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rps);
    if (rps == 0 || rps > f.height)
        rps = f.height;
    const uint32_t strips = TIFFNumberOfStrips(tif);
    for (uint32_t s = 0; s < strips; ++s) {
        const int64_t first = static_cast<int64_t>(s) * rps;
        if (first >= f.height)
            break;
        // The size passed to libtiff is cut to the rows left in the image, so the last strip
        // cannot write past its end.
        const int64_t rows = std::min<int64_t>(rps, f.height - first);
        uchar* rowsStart = img.scanLine(static_cast<int>(first));
        if (TIFFReadEncodedStrip(tif, s, rowsStart, static_cast<tmsize_t>(rows * scanline)) < 0) {
            if (!StripDataMissing())
                return RASTER_ERR_FILE_CORRUPT;
            // Blanks just this strip's rows; those decoded before and after it stay.
            std::memset(rowsStart, BlankByte(f), static_cast<size_t>(rows * scanline));
        }
    }
    return RASTER_SUCCESS;
}

// Builds the colour table from the page's map, whose three arrays remain libtiff's. A missing map
// gives an empty table, which ReadDirect notices by its size and answers as a corrupt file.
QList<QRgb> ColorMap(TIFF* tif, int bps)
{
    uint16_t *r = nullptr, *g = nullptr, *b = nullptr;
    QList<QRgb> table;
    if (!TIFFGetField(tif, TIFFTAG_COLORMAP, &r, &g, &b))
        return table;
    const int n = 1 << bps;
    // Some writers store 8-bit values in the 16-bit map.
    bool eightBit = true;
    // One component of 256 or more is enough to show that the map uses the full 16 bits. Then
    // 0xFF00 becomes 255 by the shift; in a map where nothing exceeds 255, a value of 200 is used
    // as it is, where shifting would turn the whole table black.
    for (int i = 0; i < n && eightBit; ++i)
        eightBit = r[i] < 256 && g[i] < 256 && b[i] < 256;
    const int shift = eightBit ? 0 : 8;
    for (int i = 0; i < n; ++i)
        table.push_back(qRgb(r[i] >> shift, g[i] >> shift, b[i] >> shift));
    return table;
}

// Spreads the levels evenly from 0 to 255: 2 bits give 0, 85, 170, 255, or the reverse when 0
// means white. The inversion therefore lies in the table and the stored samples stay unchanged.
// bps has to be at least 1, or the division is by zero.
QList<QRgb> GreyTable(int bps, bool minIsWhite)
{
    const int n = 1 << bps;
    QList<QRgb> table;
    for (int i = 0; i < n; ++i) {
        int v = i * 255 / (n - 1);
        if (minIsWhite)
            v = 255 - v;
        table.push_back(qRgb(v, v, v));
    }
    return table;
}

// Picks the image format by layout and sets up how one decoded row becomes an image row. The sinks
// hold img by reference, so they must not be used after this method returns. bitmap is assigned
// only once the whole page has been read.
int ReadDirect(TIFF* tif, const PageFields& f, TRasterBitmap& bitmap)
{
    const int w = static_cast<int>(f.width);
    const int h = static_cast<int>(f.height);
    const bool minIsWhite = f.photometric == PHOTOMETRIC_MINISWHITE;
    const bool palette = f.photometric == PHOTOMETRIC_PALETTE;
    QImage img;
    RowSink sink;
    // The depth in the file, not that of the image: a 4-bit page ends up with BitsPerPixel 4 while
    // its pixels lie in an 8-bit indexed image.
    int bits = f.bps * f.spp;
    // The rows go to the image as they are decoded (no conversion) in these layouts.
    bool plainCopy = false;
    if (f.spp == 1 && f.bps == 1) {
        img = NewImage(w, h, QImage::Format_Mono);
        if (img.isNull())
            return RASTER_ERR_NO_MEMORY;
        QList<QRgb> table = palette ? ColorMap(tif, 1) : GreyTable(1, minIsWhite);
        // Both pixel values need a colour; an empty table from ColorMap ends here.
        if (table.size() != 2)
            return RASTER_ERR_FILE_CORRUPT;
        img.setColorTable(table);
        // Both libtiff and Format_Mono put the leftmost pixel in the highest bit, so the packed
        // bytes fit without conversion.
        plainCopy = true;
        const size_t bytes = static_cast<size_t>((w + 7) / 8);
        sink = [&img, bytes](int row, const uint8_t* data) {
            std::memcpy(img.scanLine(row), data, bytes);
        };
    } else if (f.spp == 1 && f.bps <= 8 && (palette || f.bps < 8)) {
        img = NewImage(w, h, QImage::Format_Indexed8);
        if (img.isNull())
            return RASTER_ERR_NO_MEMORY;
        QList<QRgb> table = palette ? ColorMap(tif, f.bps) : GreyTable(f.bps, minIsWhite);
        if (table.size() != (1 << f.bps))
            return RASTER_ERR_FILE_CORRUPT;
        img.setColorTable(table);
        const int bps = f.bps;
        sink = [&img, w, bps](int row, const uint8_t* data) {
            uchar* line = img.scanLine(row);
            if (bps == 8) {
                std::memcpy(line, data, static_cast<size_t>(w));
                return;
            }
            // Unpacks from the high bits down. At 2 bits, pixel 5 lies in byte 5 / 4 = 1 with
            // shift 8 - 2 * (1 + 1) = 4 and mask 3, which picks the second pair of that byte.
            const int perByte = 8 / bps;
            const int mask = (1 << bps) - 1;
            for (int x = 0; x < w; ++x) {
                const int shift = 8 - bps * (x % perByte + 1);
                line[x] = static_cast<uchar>((data[x / perByte] >> shift) & mask);
            }
        };
    } else if (f.spp == 1 && f.bps == 8) {
        img = NewImage(w, h, QImage::Format_Grayscale8);
        if (img.isNull())
            return RASTER_ERR_NO_MEMORY;
        // With 0 as white the samples must be inverted, because a greyscale image has no colour
        // table to do it; only the other case can decode straight into the image.
        plainCopy = !minIsWhite;
        sink = [&img, w, minIsWhite](int row, const uint8_t* data) {
            uchar* line = img.scanLine(row);
            if (!minIsWhite) {
                std::memcpy(line, data, static_cast<size_t>(w));
                return;
            }
            for (int x = 0; x < w; ++x)
                line[x] = static_cast<uchar>(255 - data[x]);
        };
    } else if (f.spp == 1 && f.bps == 16) {
        img = NewImage(w, h, QImage::Format_Grayscale16);
        if (img.isNull())
            return RASTER_ERR_NO_MEMORY;
        sink = [&img, w, minIsWhite](int row, const uint8_t* data) {
            auto* line = reinterpret_cast<quint16*>(img.scanLine(row));
            // libtiff has already put the samples into the machine's byte order, so they can be
            // copied as 16-bit numbers.
            std::memcpy(line, data, static_cast<size_t>(w) * 2);
            if (minIsWhite)
                for (int x = 0; x < w; ++x)
                    line[x] = static_cast<quint16>(65535 - line[x]);
        };
    } else if (f.spp == 3) {
        img = NewImage(w, h, QImage::Format_RGB888);
        if (img.isNull())
            return RASTER_ERR_NO_MEMORY;
        plainCopy = true;
        sink = [&img, w](int row, const uint8_t* data) {
            std::memcpy(img.scanLine(row), data, static_cast<size_t>(w) * 3);
        };
    } else {
        img = NewImage(w, h, QImage::Format_ARGB32);
        if (img.isNull())
            return RASTER_ERR_NO_MEMORY;
        // The file holds red, green, blue, alpha as single bytes, while QRgb is one 32-bit number
        // with alpha on top, so each pixel is put together anew.
        sink = [&img, w](int row, const uint8_t* data) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(row));
            for (int x = 0; x < w; ++x, data += 4)
                line[x] = qRgba(data[0], data[1], data[2], data[3]);
        };
    }
    // In the plainCopy layouts sink is not called; ReadStripsInPlace has its own row copy for
    // tiles and padded rows.
    const int rc = plainCopy ? ReadStripsInPlace(tif, f, img) : ReadRows(tif, f, sink);
    if (rc != RASTER_SUCCESS)
        return rc;
    bitmap.Pixels = img;
    bitmap.BitsPerPixel = bits;
    return RASTER_SUCCESS;
}

// Reads every layout that DirectLayout turns down by letting libtiff convert it to 32-bit pixels,
// then packs these into RGB888 or ARGB32. Indexed and bilevel structure is not kept: the result
// has 24 bits, or 32 with an extra sample.
int ReadRgba(TIFF* tif, const PageFields& f, TRasterBitmap& bitmap)
{
    char message[1024] = {};
    if (!TIFFRGBAImageOK(tif, message))
        return RASTER_ERR_COMPRESSION;
    // Makes the JPEG codec deliver RGB instead of subsampled YCbCr. It has to be set before
    // TIFFRGBAImageBegin, which picks its conversion from the page's state at that moment.
    if (f.compression == COMPRESSION_JPEG && f.photometric == PHOTOMETRIC_YCBCR)
        TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    const int w = static_cast<int>(f.width);
    const int h = static_cast<int>(f.height);
    const bool alpha = f.extraCount > 0;
    QImage img = NewImage(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB888);
    if (img.isNull())
        return RASTER_ERR_NO_MEMORY;
    TIFFRGBAImage reader;
    if (!TIFFRGBAImageBegin(&reader, tif, 0, message))
        return RASTER_ERR_FILE_CORRUPT;
    // Releases the reader on every return below; it is created only now because a reader whose
    // Begin failed is not released here.
    const std::unique_ptr<TIFFRGBAImage, void (*)(TIFFRGBAImage*)> end(&reader, TIFFRGBAImageEnd);
    // Asking for the file's own orientation keeps the rows in stored order; the caller turns
    // the bitmap through its view perspective like any other.
    reader.req_orientation = f.orientation;
    // The page is read in bands of whole strips or tiles of some megabytes, so that only a
    // band of 32-bit pixels is held beside the page.
    uint32_t unit = 0;
    if (TIFFIsTiled(tif))
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &unit);
    else
        TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &unit);
    // Brings the default of one strip for the page, a huge number, down to the page height, and a
    // 0 up to 1 so that the division below is valid.
    unit = std::clamp<uint32_t>(unit, 1, f.height);
    // Rows that fit in 16 MiB of 32-bit pixels. For a width of 8000 that is 4194304 / 8000 = 524
    // rows; with strips of 128 rows the band becomes 4 * 128 = 512. A strip taller than the wanted
    // rows gives a band of one whole strip. Ending on strip bounds avoids decoding a strip again
    // for the next band.
    const uint32_t wanted = static_cast<uint32_t>(std::max<int64_t>(1, (int64_t{16} << 20) / 4 / w));
    const uint32_t band = std::max<uint32_t>(1, wanted / unit) * unit;
    std::vector<uint32_t> raster;
    try {
        raster.resize(static_cast<size_t>(w) * std::min(band, f.height));
    } catch (const std::bad_alloc&) {
        return RASTER_ERR_NO_MEMORY;
    }
    for (uint32_t top = 0; top < f.height; top += band) {
        const uint32_t rows = std::min(band, f.height - top);
        // Tells the reader at which page row this band starts; the raster itself is filled from
        // its beginning each time.
        reader.row_offset = static_cast<int>(top);
        reader.col_offset = 0;
        if (!TIFFRGBAImageGet(&reader, raster.data(), f.width, rows))
            return RASTER_ERR_FILE_CORRUPT;
        for (uint32_t r = 0; r < rows; ++r) {
            const uint32_t* src = raster.data() + static_cast<size_t>(r) * w;
            uchar* line = img.scanLine(static_cast<int>(top + r));
            if (alpha) {
                auto* out = reinterpret_cast<QRgb*>(line);
                for (int x = 0; x < w; ++x)
                    out[x] = qRgba(TIFFGetR(src[x]), TIFFGetG(src[x]), TIFFGetB(src[x]),
                                   TIFFGetA(src[x]));
            } else {
                for (int x = 0; x < w; ++x, line += 3) {
                    line[0] = static_cast<uchar>(TIFFGetR(src[x]));
                    line[1] = static_cast<uchar>(TIFFGetG(src[x]));
                    line[2] = static_cast<uchar>(TIFFGetB(src[x]));
                }
            }
        }
    }
    bitmap.Pixels = img;
    bitmap.BitsPerPixel = alpha ? 32 : 24;
    return RASTER_SUCCESS;
}

// Writes byte by byte, low byte first, so that the result does not depend on the machine's byte
// order.
void PutLe16(QByteArray& b, uint16_t v)
{
    b.append(static_cast<char>(v & 0xFF));
    b.append(static_cast<char>(v >> 8));
}

void PutLe32(QByteArray& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

} // namespace

// Tests the byte order mark together with the version in that same order: 42 for classic TIFF, 43
// for BigTIFF. Fewer than four bytes are never a TIFF. Only the signature is tested, so opening
// may still fail.
bool LooksLikeTiff(const QByteArray& head)
{
    if (head.size() < 4)
        return false;
    const auto b = [&](int i) { return static_cast<uint8_t>(head[i]); };
    const bool little = b(0) == 'I' && b(1) == 'I' && (b(2) == 42 || b(2) == 43) && b(3) == 0;
    const bool big = b(0) == 'M' && b(1) == 'M' && b(2) == 0 && (b(3) == 42 || b(3) == 43);
    return little || big;
}

// Goes through the same page checks as ReadPage but decodes nothing, so a page accepted here may
// still fail to load. info is left untouched when a check fails.
int ReadInfo(const Source& source, int page, bool countPages, TRasterFileInfo& info)
{
    OpenTiff open;
    PageFields f;
    const int rc = OpenPage(source, page, open, f);
    if (rc != RASTER_SUCCESS)
        return rc;
    TIFF* tif = open.tif.get();
    FillInfo(f, page, info);
    // 0 stands for "not counted", not for an empty file.
    info.TotalPages = countPages ? static_cast<int>(TIFFNumberOfDirectories(tif)) : 0;
    return RASTER_SUCCESS;
}

// On failure before decoding the bitmap is left alone; on failure during decoding it is freed. A
// page with strips past the end of the file still succeeds and is marked through info.Incomplete.
int ReadPage(const Source& source, int page, TRasterBitmap& bitmap, TRasterFileInfo& info)
{
    OpenTiff open;
    PageFields f;
    int rc = OpenPage(source, page, open, f);
    if (rc != RASTER_SUCCESS)
        return rc;
    TIFF* tif = open.tif.get();
    // Separates a coding this libtiff was not built with from damaged data, which would otherwise
    // both appear as a failed read.
    if (!TIFFIsCODECConfigured(f.compression))
        return RASTER_ERR_COMPRESSION;
    FillInfo(f, page, info);
    info.TotalPages = static_cast<int>(TIFFNumberOfDirectories(tif));
    // Both are cleared after OpenPage, so that messages from opening the file or from an earlier
    // page on this thread cannot be taken for missing strips of this one.
    tiffDataMissing = false;
    tiffLastError.clear();
    rc = DirectLayout(f) ? ReadDirect(tif, f, bitmap) : ReadRgba(tif, f, bitmap);
    if (rc != RASTER_SUCCESS) {
        bitmap.Free();
        return rc;
    }
    info.Incomplete = tiffDataMissing;
    // The pixels are still in stored order; the orientation is only noted here, and turning them
    // is left to the caller.
    bitmap.ViewPerspective = f.orientation;
    bitmap.XResolution = f.xRes;
    bitmap.YResolution = f.yRes;
    return RASTER_SUCCESS;
}

// Writes image as one page, with the pixels as they lie and viewPerspective as the orientation
// tag. The image's format decides the sample layout and the row function, and format decides only
// the compression.
int Write(const std::string& path, const QImage& image, int viewPerspective, int xRes, int yRes,
          int format, bool append)
{
    EnsureTiffHandlers();
    uint16_t compression = COMPRESSION_NONE;
    switch (format) {
    case rffTiff:
        break;
    case rffTiffG3:
        compression = COMPRESSION_CCITTFAX3;
        break;
    case rffTiffG4:
        compression = COMPRESSION_CCITTFAX4;
        break;
    case rffTiffLzw:
        compression = COMPRESSION_LZW;
        break;
    case rffTiffPackBits:
        compression = COMPRESSION_PACKBITS;
        break;
    case rffTiffDeflate:
        compression = COMPRESSION_ADOBE_DEFLATE;
        break;
    default:
        // Formats that can be read but not written, such as JPEG in TIFF, end here before the file
        // is touched.
        return RASTER_ERR_SAVE_FORMAT;
    }
    const bool ccitt = compression == COMPRESSION_CCITTFAX3 || compression == COMPRESSION_CCITTFAX4;
    // The fax codes know only bilevel rows. Testing this before TIFFOpen matters, since mode "w"
    // empties an existing file.
    if (ccitt && image.format() != QImage::Format_Mono)
        return RASTER_ERR_BITS_PER_PIXEL;
    // With "a" the page is added as a new directory after those already in the file.
    TiffPtr tif(TIFFOpen(path.c_str(), append ? "a" : "w"));
    if (!tif)
        return RASTER_ERR_FILE_WRITE;
    TIFF* t = tif.get();
    const int w = image.width();
    const int h = image.height();
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(w));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(h));
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_COMPRESSION, compression);
    TIFFSetField(t, TIFFTAG_ORIENTATION, static_cast<uint16_t>(viewPerspective));
    // Both values are needed; otherwise the tags are left out, and ReadFields gives 0 for such a
    // page.
    if (xRes > 0 && yRes > 0) {
        TIFFSetField(t, TIFFTAG_XRESOLUTION, static_cast<float>(xRes));
        TIFFSetField(t, TIFFTAG_YRESOLUTION, static_cast<float>(yRes));
        TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    }
    std::vector<uint16_t> map[3];
    const QList<QRgb> table = image.colorTable();
    // True while each palette entry equals its own index as grey, in which case the indices are
    // grey levels already and need no colour map.
    bool greyIdentity = true;
    for (int i = 0; i < table.size() && greyIdentity; ++i)
        greyIdentity = table[i] == qRgb(i, i, i);
    std::function<void(int, uint8_t*)> row;
    // One row at a time is copied here because libtiff may alter the buffer given to
    // TIFFWriteScanline, and the image must stay as it is.
    std::vector<uint8_t> buffer;
    switch (image.format()) {
    case QImage::Format_Mono: {
        // A black and white page is stored as grey, and the order of its table goes into the
        // photometric tag: with white at 0 and black at 1, 255 >= 0 gives MINISWHITE. The bits are
        // written unchanged. Fax pages always go this way, so of a coloured pair only which entry
        // is lighter survives.
        bool allGrey = true;
        for (QRgb c : table)
            allGrey = allGrey && qRed(c) == qGreen(c) && qGreen(c) == qBlue(c);
        uint16_t photometric;
        if (allGrey || ccitt)
            photometric = qGray(table.value(0)) >= qGray(table.value(1)) ? PHOTOMETRIC_MINISWHITE
                                                                         : PHOTOMETRIC_MINISBLACK;
        else
            photometric = PHOTOMETRIC_PALETTE;
        // The depth is set before the colour map, because libtiff takes 1 << depth entries from
        // each array.
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 1);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, photometric);
        if (photometric == PHOTOMETRIC_PALETTE) {
            for (int c = 0; c < 3; ++c)
                map[c].resize(2);
            for (int i = 0; i < 2; ++i) {
                // 257 spreads 8 bits over 16: 255 becomes 65535 and 128 becomes 0x8080. Any
                // component above 0 gives at least 257, so ColorMap recognises a 16-bit map and
                // its shift by 8 returns the same colours.
                map[0][i] = static_cast<uint16_t>(qRed(table.value(i)) * 257);
                map[1][i] = static_cast<uint16_t>(qGreen(table.value(i)) * 257);
                map[2][i] = static_cast<uint16_t>(qBlue(table.value(i)) * 257);
            }
            TIFFSetField(t, TIFFTAG_COLORMAP, map[0].data(), map[1].data(), map[2].data());
        }
        const size_t bytes = static_cast<size_t>((w + 7) / 8);
        buffer.resize(bytes);
        row = [&image, bytes](int y, uint8_t* out) {
            std::memcpy(out, image.constScanLine(y), bytes);
        };
        break;
    }
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8: {
        // An indexed image whose full table is the grey ramp is stored as plain grey, with the
        // same bytes a row.
        const bool grey =
            image.format() == QImage::Format_Grayscale8 || (greyIdentity && table.size() == 256);
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, grey ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_PALETTE);
        if (!grey) {
            // libtiff reads 256 entries at this depth, so a shorter table is filled up with black.
            for (int c = 0; c < 3; ++c)
                map[c].assign(256, 0);
            for (int i = 0; i < table.size() && i < 256; ++i) {
                map[0][i] = static_cast<uint16_t>(qRed(table[i]) * 257);
                map[1][i] = static_cast<uint16_t>(qGreen(table[i]) * 257);
                map[2][i] = static_cast<uint16_t>(qBlue(table[i]) * 257);
            }
            TIFFSetField(t, TIFFTAG_COLORMAP, map[0].data(), map[1].data(), map[2].data());
        }
        buffer.resize(static_cast<size_t>(w));
        row = [&image, w](int y, uint8_t* out) {
            std::memcpy(out, image.constScanLine(y), static_cast<size_t>(w));
        };
        break;
    }
    case QImage::Format_Grayscale16:
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 16);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        buffer.resize(static_cast<size_t>(w) * 2);
        row = [&image, w](int y, uint8_t* out) {
            std::memcpy(out, image.constScanLine(y), static_cast<size_t>(w) * 2);
        };
        break;
    case QImage::Format_RGB888:
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        buffer.resize(static_cast<size_t>(w) * 3);
        row = [&image, w](int y, uint8_t* out) {
            std::memcpy(out, image.constScanLine(y), static_cast<size_t>(w) * 3);
        };
        break;
    case QImage::Format_ARGB32: {
        // QImage::Format_ARGB32 does not multiply the colours by alpha, which is what this type
        // declares. The tag follows SAMPLESPERPIXEL, as libtiff refuses more extra samples than
        // there are samples.
        const uint16_t extra = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 4);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, &extra);
        buffer.resize(static_cast<size_t>(w) * 4);
        row = [&image, w](int y, uint8_t* out) {
            const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < w; ++x, out += 4) {
                out[0] = static_cast<uint8_t>(qRed(in[x]));
                out[1] = static_cast<uint8_t>(qGreen(in[x]));
                out[2] = static_cast<uint8_t>(qBlue(in[x]));
                out[3] = static_cast<uint8_t>(qAlpha(in[x]));
            }
        };
        break;
    }
    default:
        return RASTER_ERR_BITS_PER_PIXEL;
    }
    // Fax pages become a single strip, since their coding starts afresh with each strip.
    // TIFFDefaultStripSize works from the scanline size, so the width, depth and samples must have
    // been set by now.
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP,
                 ccitt ? static_cast<uint32_t>(h) : TIFFDefaultStripSize(t, 0));
    for (int y = 0; y < h; ++y) {
        row(y, buffer.data());
        if (TIFFWriteScanline(t, buffer.data(), static_cast<uint32_t>(y), 0) < 0)
            return RASTER_ERR_FILE_WRITE;
    }
    // Flushes the last strip and writes the directory here, where failure can still be reported;
    // TIFFClose returns nothing.
    if (!TIFFWriteDirectory(t))
        return RASTER_ERR_FILE_WRITE;
    return RASTER_SUCCESS;
}

// Decodes a page strip by strip or tile by tile into one buffer that is used again, keeps no
// pixels, and returns the number of decoded bytes. On failure the return value is a raster code
// instead. Unlike ReadPage it takes data past the end of the file as a failure.
int64_t DecodeOnly(const std::string& path, int page)
{
    OpenTiff open;
    PageFields f;
    const int rc = OpenPage(Source{path, {}}, page, open, f);
    if (rc != RASTER_SUCCESS)
        return rc;
    TIFF* tif = open.tif.get();
    int64_t total = 0;
    if (TIFFIsTiled(tif)) {
        const tmsize_t size = TIFFTileSize(tif);
        if (!PlausibleTile(size, f))
            return RASTER_ERR_FILE_CORRUPT;
        // libtiff answers 0 for a size it cannot work out; one byte keeps the buffer pointer
        // valid.
        std::vector<uint8_t> buffer(static_cast<size_t>(std::max<tmsize_t>(size, 1)));
        for (ttile_t t = 0; t < TIFFNumberOfTiles(tif); ++t) {
            const tmsize_t n = TIFFReadEncodedTile(tif, t, buffer.data(), size);
            if (n < 0)
                return RASTER_ERR_FILE_CORRUPT;
            // Counts what was really decoded, so a short last piece adds only its own bytes.
            total += n;
        }
        return total;
    }
    const tmsize_t size = TIFFStripSize(tif);
    std::vector<uint8_t> buffer(static_cast<size_t>(std::max<tmsize_t>(size, 1)));
    for (uint32_t s = 0; s < TIFFNumberOfStrips(tif); ++s) {
        const tmsize_t n = TIFFReadEncodedStrip(tif, s, buffer.data(), size);
        if (n < 0)
            return RASTER_ERR_FILE_CORRUPT;
        total += n;
    }
    return total;
}

// The wrapper is a little-endian classic TIFF: header, one directory of twelve entries, the
// two resolution rationals, then the data as its only strip. Group 4 data of a CALS file is
// MSB first with 0 meaning white, as in TIFF.
QByteArray WrapGroup4(const QByteArray& data, int width, int height, int orientation, int xRes,
                      int yRes)
{
    // Has to equal the number of entry calls below, because the offsets are worked out from it
    // before anything is written.
    constexpr uint16_t kEntries = 12;
    const uint32_t ifdOffset = 8;
    // Header 8, entry count 2, entries 12 * 12 = 144 and the 4-byte link give 158; two rationals
    // of 8 bytes put the data at 174. The appends below must keep exactly this order and these
    // lengths.
    const uint32_t rationals = ifdOffset + 2 + kEntries * 12 + 4;
    const uint32_t dataOffset = rationals + 16;
    QByteArray out;
    out.reserve(static_cast<qsizetype>(dataOffset) + data.size());
    out.append("II", 2);
    PutLe16(out, 42);
    PutLe32(out, ifdOffset);
    PutLe16(out, kEntries);
    // Each entry takes 12 bytes. A single short sits in the first two bytes of the value field and
    // two zero bytes fill it up; the other types write all four bytes, which for a rational are
    // its offset in the file.
    const auto entry = [&out](uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
        PutLe16(out, tag);
        PutLe16(out, type);
        PutLe32(out, count);
        if (type == 3 && count == 1) {
            PutLe16(out, static_cast<uint16_t>(value));
            PutLe16(out, 0);
        } else {
            PutLe32(out, value);
        }
    };
    constexpr uint16_t kShort = 3, kLong = 4, kRational = 5;
    // The TIFF format wants the entries in ascending order of tag, so a new one belongs at its
    // place by number.
    entry(256, kLong, 1, static_cast<uint32_t>(width));
    entry(257, kLong, 1, static_cast<uint32_t>(height));
    entry(258, kShort, 1, 1);
    entry(259, kShort, 1, COMPRESSION_CCITTFAX4);
    entry(262, kShort, 1, PHOTOMETRIC_MINISWHITE);
    entry(273, kLong, 1, dataOffset);
    entry(274, kShort, 1, static_cast<uint32_t>(orientation));
    entry(277, kShort, 1, 1);
    // Rows per strip equals the height, which makes the data after the directory the one strip of
    // the page.
    entry(278, kLong, 1, static_cast<uint32_t>(height));
    entry(279, kLong, 1, static_cast<uint32_t>(data.size()));
    entry(282, kRational, 1, rationals);
    entry(283, kRational, 1, rationals + 8);
    // A link of 0 ends the chain of directories, so the wrapper has one page.
    PutLe32(out, 0);
    // Each resolution is stored over 1. No unit tag is written, and the default unit is the inch,
    // so ReadFields returns the same number. Negative values become 0, which reads back as no
    // resolution.
    PutLe32(out, static_cast<uint32_t>(std::max(xRes, 0)));
    PutLe32(out, 1);
    PutLe32(out, static_cast<uint32_t>(std::max(yRes, 0)));
    PutLe32(out, 1);
    out.append(data);
    return out;
}

} // namespace tarn::tiffcodec
