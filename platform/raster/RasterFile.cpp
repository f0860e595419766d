/*
 * Recognises an image file by its leading bytes, describes or loads one page of it, and writes
 * bitmaps out as PNG or TIFF. The info and load entry points follow the same path: read the first
 * 64 KiB, classify them, turn away kinds that have a refusal code, then branch to the TIFF codec,
 * the CALS header parser, the PDF renderer or Qt. Both work on local results and hand them over
 * after the last step has succeeded, though a load empties the caller's bitmap at its start. Page
 * sizes are checked against the layer's bounds, and for CALS and Qt formats also against the
 * file's length. A load may end with a depth conversion, while a save begins with one.
 */
#include "platform/raster/RasterFile.h"

#include "platform/raster/RasterCodes.h"
#include "platform/raster/RasterColor.h"
#include "platform/raster/TiffCodec.h"
#include "platform/pdf/PdfLibrary.h"
#include "platform/qt/LargeImage.h"

#include <QFile>
#include <QFileInfo>
#include <QImageIOHandler>
#include <QImageReader>
#include <QImageWriter>
#include <algorithm>
#include <cmath>
#include <optional>

namespace tarn {

namespace {

// Selects the reader or the refusal code for a file; Other leaves it to Qt to find out whether one
// of its plug-ins can read the content.
enum class FileKind { Missing, Tiff, Cals, Pdf, PostScript, Metafile, LeadCmp, Other };

// An unopenable file and an empty one both give an empty array, which the callers report as a read
// error. A short file gives fewer bytes than asked, so code that indexes the head must check its
// size first.
QByteArray ReadHead(const std::string& fileName, qint64 bytes)
{
    QFile f(QString::fromStdString(fileName));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(bytes);
}

// Qt's JPEG reader only logs a stream that stops early and hands back the rows it decoded,
// the rest grey. A whole stream ends with the end-of-image marker FF D9; writers may pad
// after it, so the last 64 KiB are searched (inside the coded data FF is always followed by
// 00 or a restart marker, never by D9).
bool JpegHasEndMarker(const std::string& fileName)
{
    QFile f(QString::fromStdString(fileName));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    constexpr qint64 kTail = 65536;
    const qint64 size = f.size();
    // A file of 64 KiB or less is searched from its start, because size - kTail would be negative
    // or zero.
    if (size > kTail)
        f.seek(size - kTail);
    const QByteArray tail = f.read(kTail);
    return tail.contains(QByteArrayView("\xFF\xD9", 2));
}

// The length test comes before memcmp, so a short head answers false instead of being read past
// its end: four characters at offset 40 need at least 44 bytes. The prefix is measured with strlen
// and so cannot contain a zero byte.
bool StartsWith(const QByteArray& head, const char* prefix, qsizetype at = 0)
{
    const qsizetype n = static_cast<qsizetype>(std::strlen(prefix));
    return head.size() >= at + n && std::memcmp(head.constData() + at, prefix, n) == 0;
}

// The casts to uint8_t matter where char is signed: a byte such as 0x9A would otherwise extend its
// sign into the upper bits. The caller must have checked that at + 1 lies within the array.
uint16_t Le16(const QByteArray& b, qsizetype at)
{
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1])
                                                                   << 8);
}

// The halves are joined as unsigned values, so that shifting the upper one never moves a bit into
// the sign of an int; the result is then read as signed, and four FF bytes give -1.
int32_t Le32(const QByteArray& b, qsizetype at)
{
    return static_cast<int32_t>(static_cast<uint32_t>(Le16(b, at)) |
                                static_cast<uint32_t>(Le16(b, at + 2)) << 16);
}

// Most significant byte first: 00 00 00 0D gives 13. The result stays unsigned, so a damaged
// length with its top bit set is a huge number and not a negative step.
uint32_t Be32(const QByteArray& b, qsizetype at)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v = v << 8 | static_cast<uint8_t>(b[at + i]);
    return v;
}

uint16_t Be16(const QByteArray& b, qsizetype at)
{
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) << 8 |
                                 static_cast<uint8_t>(b[at + 1]));
}

// Content is tested before the name, so a TIFF file with the extension "cmp" is still read as
// TIFF. The extension decides just for files in which none of the signatures matched.
FileKind Classify(const std::string& fileName, const QByteArray& head)
{
    if (tiffcodec::LooksLikeTiff(head))
        return FileKind::Tiff;
    if (StartsWith(head, "%PDF"))
        return FileKind::Pdf;
    if (StartsWith(head, "%!") || StartsWith(head, "\xC5\xD0\xD3\xC6"))
        return FileKind::PostScript;
    // Placeable metafile key, a plain metafile header (type 1 or 2, nine words) or an
    // enhanced metafile's signature.
    if (StartsWith(head, "\xD7\xCD\xC6\x9A") ||
        (head.size() >= 4 && (Le16(head, 0) == 1 || Le16(head, 0) == 2) && Le16(head, 2) == 9) ||
        StartsWith(head, " EMF", 40))
        return FileKind::Metafile;
    // The record search stops at 2048 bytes, the length of the CALS text header, so that the same
    // letters deeper in some other file's data do not match.
    if (StartsWith(head, "srcdocid:") || head.left(2048).contains("rpelcnt:"))
        return FileKind::Cals;
    const QString ext = QFileInfo(QString::fromStdString(fileName)).suffix().toLower();
    if (ext == "cmp")
        return FileKind::LeadCmp;
    if (ext == "wmf" || ext == "emf")
        return FileKind::Metafile;
    if (ext == "ps" || ext == "eps" || ext == "ai")
        return FileKind::PostScript;
    return FileKind::Other;
}

// The option is asked for at each call and not remembered here, so the answer follows the current
// setting.
bool PdfEngineOn()
{
    TRasterPdfOptions options;
    RasterGetPdfOptions(options);
    return (options.Flags & RASTER_PDF_USE_ENGINE) != 0;
}

// RASTER_SUCCESS means that the kind goes on to a reader. Both entry points ask this before they
// try to decode anything.
int RefusalCode(FileKind kind)
{
    switch (kind) {
    case FileKind::Pdf:
        // With the PDF engine option on, the page is rendered to a raster image.
        return PdfEngineOn() ? RASTER_SUCCESS : RASTER_ERR_PDF;
    case FileKind::PostScript:
        return RASTER_ERR_POSTSCRIPT;
    case FileKind::Metafile:
        return RASTER_ERR_WMF;
    case FileKind::LeadCmp:
        return RASTER_ERR_LEAD_CMP;
    default:
        return RASTER_SUCCESS;
    }
}

// A CALS type 1 file: sixteen 128-byte text records ("rpelcnt: 002550,003300",
// "rdensty: 0300", "rorient: 000,270", ...) and then Group 4 data.
struct CalsHeader {
    // Width and height stay 0 without a usable "rpelcnt" record, which ParseCals then reports as a
    // corrupt file.
    int width = 0;
    int height = 0;
    // One value serves both axes; 0 means that the header gave no density.
    int density = 0;
    int orientation = vpTopLeft;
};
constexpr qsizetype kCalsHeaderBytes = 2048;

// Pel path and line progression of "rorient" as a view perspective.
int CalsOrientation(int pelPath, int lineProgression)
{
    // Any line progression other than 270 is taken as running the opposite way. "000,270" gives
    // vpTopLeft, and "090,270" gives vpLeftBottom.
    const bool down = lineProgression == 270;
    switch (pelPath) {
    case 0:
        return down ? vpTopLeft : vpBottomLeft;
    case 90:
        return down ? vpLeftBottom : vpRightBottom;
    case 180:
        return down ? vpBottomRight : vpTopRight;
    case 270:
        return down ? vpRightTop : vpLeftTop;
    default:
        return vpTopLeft;
    }
}

// Needs the whole 2048-byte header. The fields of h are filled as records are met, so after an
// error they may be partly set and must not be used.
int ParseCals(const QByteArray& head, CalsHeader& h)
{
    if (head.size() < kCalsHeaderBytes)
        return RASTER_ERR_FILE_CORRUPT;
    // A header without an "rtype" record is taken as type 1.
    int type = 1;
    // Records have a fixed length of 128 bytes and no separators to rely on. "rpelcnt:
    // 002550,003300" splits at the colon, then at the comma, and gives 2550 and 3300; toInt reads
    // base 10, so leading zeros do not make the numbers octal.
    for (qsizetype at = 0; at < kCalsHeaderBytes; at += 128) {
        const QString record = QString::fromLatin1(head.mid(at, 128)).trimmed();
        const qsizetype colon = record.indexOf(':');
        if (colon < 0)
            continue;
        const QString key = record.left(colon).trimmed().toLower();
        const QStringList values = record.mid(colon + 1).trimmed().split(',');
        if (key == "rtype") {
            // An unreadable number becomes 0, which is not type 1, so the file is refused below
            // instead of being decoded as Group 4.
            type = values.value(0).trimmed().toInt();
        } else if (key == "rpelcnt" && values.size() >= 2) {
            h.width = values[0].trimmed().toInt();
            h.height = values[1].trimmed().toInt();
        } else if (key == "rdensty") {
            h.density = values.value(0).trimmed().toInt();
        } else if (key == "rorient" && values.size() >= 2) {
            h.orientation =
                CalsOrientation(values[0].trimmed().toInt(), values[1].trimmed().toInt());
        }
    }
    if (type != 1)
        return RASTER_ERR_COMPRESSION;
    if (h.width <= 0 || h.height <= 0)
        return RASTER_ERR_FILE_CORRUPT;
    return RASTER_SUCCESS;
}

// Reads the whole file and wraps the data behind the header in memory with the size, orientation
// and density the header gave. RasterLoadBitmap can then pass the source to the same ReadPage that
// serves TIFF files.
int CalsSource(const std::string& fileName, tiffcodec::Source& source, CalsHeader& header)
{
    QFile f(QString::fromStdString(fileName));
    if (!f.open(QIODevice::ReadOnly))
        return RASTER_ERR_FILE_READ;
    const QByteArray all = f.readAll();
    const int rc = ParseCals(all.left(kCalsHeaderBytes), header);
    if (rc != RASTER_SUCCESS)
        return rc;
    source.memory = tiffcodec::WrapGroup4(all.mid(kCalsHeaderBytes), header.width, header.height,
                                          header.orientation, header.density, header.density);
    return RASTER_SUCCESS;
}

// Resolution stored in PNG (pHYs), JPEG (JFIF density) and BMP headers, in dots per inch.
std::optional<std::pair<int, int>> HeaderResolution(const QByteArray& head)
{
    // An inch is 0.0254 metres. Rounding is needed because files store whole dots per metre: 11811
    // gives 299.9994, which truncation would turn into 299 instead of 300.
    const auto perMetre = [](double x, double y) {
        return std::make_pair(static_cast<int>(std::lround(x * 0.0254)),
                              static_cast<int>(std::lround(y * 0.0254)));
    };
    if (StartsWith(head, "\x89PNG\r\n\x1A\n")) {
        qsizetype at = 8;
        // A PNG chunk is a 4-byte length, a 4-byte type, the data and a 4-byte checksum, hence the
        // step of 12 + len. The first chunk follows the 8-byte signature; with its 13 data bytes
        // the next one starts at 8 + 25 = 33.
        while (at + 8 <= head.size()) {
            const uint32_t len = Be32(head, at);
            const QByteArray type = head.mid(at + 4, 4);
            // pHYs has to come before the image data, so there is nothing to find past the first
            // IDAT.
            if (type == "IDAT" || type == "IEND")
                break;
            if (type == "pHYs" && len >= 9 && at + 8 + 9 <= head.size()) {
                // Unit 1 is the metre. With another unit the two numbers give just the shape of a
                // pixel, from which no dots per inch follow.
                if (static_cast<uint8_t>(head[at + 16]) != 1)
                    return std::nullopt;
                return perMetre(Be32(head, at + 8), Be32(head, at + 12));
            }
            at += 12 + static_cast<qsizetype>(len);
        }
        return std::nullopt;
    }
    if (StartsWith(head, "\xFF\xD8")) {
        qsizetype at = 2;
        // Each segment is FF, a marker and a 2-byte length that counts itself but not the marker,
        // hence the step of 2 + len. A first segment at 2 with length 16 leads to 20. The walk
        // ends at a byte other than FF or at the end of the head.
        while (at + 4 <= head.size() && static_cast<uint8_t>(head[at]) == 0xFF) {
            const uint8_t marker = static_cast<uint8_t>(head[at + 1]);
            const uint16_t len = Be16(head, at + 2);
            // Coded data follows the start of scan and cannot be walked as segments.
            if (marker == 0xDA)
                break;
            // The last byte read is the low half of the vertical density at at + 15, so sixteen
            // bytes from at must be present.
            if (marker == 0xE0 && at + 4 + 12 <= head.size() && StartsWith(head, "JFIF", at + 4)) {
                const uint8_t units = static_cast<uint8_t>(head[at + 11]);
                const int x = Be16(head, at + 12), y = Be16(head, at + 14);
                if (units == 1)
                    return std::make_pair(x, y);
                // Unit 2 is dots per centimetre: 118 gives 299.72, rounded to 300. Unit 0 states
                // an aspect ratio only and yields no resolution.
                if (units == 2)
                    return std::make_pair(static_cast<int>(std::lround(x * 2.54)),
                                          static_cast<int>(std::lround(y * 2.54)));
                return std::nullopt;
            }
            at += 2 + len;
        }
        return std::nullopt;
    }
    // The resolution fields end at byte 46 and exist in info headers of 40 bytes or more; the
    // older 12-byte header has none. The size is tested first, since Le32 does no checking of its
    // own.
    if (StartsWith(head, "BM") && head.size() >= 46 && Le32(head, 14) >= 40)
        return perMetre(Le32(head, 38), Le32(head, 42));
    return std::nullopt;
}

int FormatCode(const QByteArray& name)
{
    if (name == "png")
        return rffPng;
    if (name == "jpeg" || name == "jpg")
        return rffJpeg;
    if (name == "bmp")
        return rffBmp;
    if (name == "gif")
        return rffGif;
    return rffOther;
}

// RGBA64 counts as 32 bits because QtLoad reduces it to ARGB32. The default also takes in the
// invalid format that Qt reports when a plug-in cannot tell before decoding.
int BitsOfFormat(QImage::Format f)
{
    switch (f) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        return 1;
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8:
    case QImage::Format_Alpha8:
        return 8;
    case QImage::Format_Grayscale16:
        return 16;
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
        return 32;
    default:
        return 24;
    }
}

// The reader is told not to apply the stored transformation, so it is kept as a view perspective
// and the pixels stay as they are in the file.
int PerspectiveOfTransformation(QImageIOHandler::Transformations t)
{
    switch (static_cast<int>(t)) {
    case QImageIOHandler::TransformationMirror:
        return vpTopRight;
    case QImageIOHandler::TransformationRotate180:
        return vpBottomRight;
    case QImageIOHandler::TransformationFlip:
        return vpBottomLeft;
    case QImageIOHandler::TransformationFlipAndRotate90:
        return vpLeftTop;
    case QImageIOHandler::TransformationRotate90:
        return vpRightTop;
    case QImageIOHandler::TransformationMirrorAndRotate90:
        return vpRightBottom;
    case QImageIOHandler::TransformationRotate270:
        return vpLeftBottom;
    default:
        return vpTopLeft;
    }
}

// The fewest bytes a file of one of Qt's formats needs for a page of this size (stored at
// `bits` a pixel), from the most its coder packs into a byte: PNG's Deflate at most 1032 to
// one (halved, for depths Qt widens), JPEG at least a bit for each block of 64 pixels, an
// uncompressed BMP every row. 0 for formats without such a bound (a GIF's frames may cover
// little of its screen; a BMP's run-length codes may skip to its end).
double QtLeastDataBytes(const QByteArray& head, const QByteArray& format, const QSize& size,
                        int bits)
{
    // Computed in double, so a damaged header with huge dimensions cannot overflow an integer
    // before it is refused.
    const double w = size.width(), h = size.height();
    // 10,000 x 10,000 pixels at 24 bits are 300,000,000 bytes; divided by 2 x 1032 this asks for a
    // file of at least about 145,349 bytes.
    if (format == "png")
        return std::ceil(w * bits / 8) * h / (2 * RASTER_DEFLATE_MOST_BYTES_PER_BYTE);
    if (format == "jpeg" || format == "jpg")
        return w * h / RASTER_JPEG_MOST_PIXELS_PER_BYTE;
    // Byte 34 is the end of the compression field, the last one read here.
    if (format == "bmp" && StartsWith(head, "BM") && head.size() >= 34 && Le32(head, 14) >= 40) {
        const int compression = Le32(head, 30);
        const int fileBits = Le16(head, 28);
        constexpr int Rgb = 0, BitFields = 3;
        // Rows are padded to four bytes: 100 pixels at 24 bits need floor(2431 / 32) * 4 = 300
        // bytes. The depth comes from the file's header and not from bits, since Qt may report a
        // wider format than the file stores.
        if (compression == Rgb || compression == BitFields)
            return std::floor((w * fileBits + 31) / 32) * 4 * h;
    }
    return 0;
}

// A page whose size cannot be real is refused before it is decoded: more pixels than the
// file's bytes can hold at its format's coding (damage), or beyond the layer's bounds.
int CheckQtPageSize(const std::string& fileName, const QByteArray& head,
                    const QByteArray& format, const QSize& size, int bits)
{
    // The file's length is compared first, so a damaged header with an enormous size over little
    // data is reported as corrupt and not as too large. A least size of 0 passes this test and
    // leaves the decision to the layer's bounds.
    const double least = QtLeastDataBytes(head, format, size, bits);
    if (least > static_cast<double>(QFileInfo(QString::fromStdString(fileName)).size()))
        return RASTER_ERR_FILE_CORRUPT;
    return RasterCheckPageSize(size.width(), size.height(), bits);
}

void PrepareReader(QImageReader& reader)
{
    // Scans of construction drawings far exceed Qt's default allocation limit; pages beyond
    // the layer's own bounds are refused before Qt is asked (CheckQtPageSize), and Qt may
    // decode into four bytes a pixel what is kept in three.
    QImageReader::setAllocationLimit(static_cast<int>(2 * RASTER_MAX_PAGE_BYTES >> 20));
    // A file with the wrong extension is still opened by what it contains.
    reader.setDecideFormatFromContent(true);
    // If Qt turned the pixels itself, the view perspective recorded from the same transformation
    // would turn them a second time.
    reader.setAutoTransform(false);
}

int QtInfo(const std::string& fileName, const QByteArray& head, int page, bool countPages,
           TRasterFileInfo& info)
{
    QImageReader reader(QString::fromStdString(fileName));
    PrepareReader(reader);
    if (!reader.canRead())
        return RASTER_ERR_FILE_FORMAT;
    // Qt answers 0 when a format cannot count its images; such a file is treated as having one
    // page.
    const int pages = std::max(reader.imageCount(), 1);
    if (page < 1 || page > pages)
        return RASTER_ERR_PAGE_NOT_FOUND;
    QSize size = reader.size();
    int bits = BitsOfFormat(reader.imageFormat());
    // Some plug-ins cannot tell the size without decoding, so the image is read just to measure
    // it.
    if (!size.isValid()) {
        const QImage img = reader.read();
        if (img.isNull())
            return RASTER_ERR_FILE_CORRUPT;
        size = img.size();
        bits = BitsOfFormat(img.format());
    }
    const int rc = CheckQtPageSize(fileName, head, reader.format(), size, bits);
    if (rc != RASTER_SUCCESS)
        return rc;
    info.Format = FormatCode(reader.format());
    info.Width = size.width();
    info.Height = size.height();
    info.BitsPerPixel = bits;
    // Rows are rounded up to 32 bits, as QImage stores them, and the product is widened to 64 bits
    // before it can overflow an int.
    info.SizeMem = (static_cast<int64_t>(size.width()) * bits + 31) / 32 * 4 * size.height();
    info.ViewPerspective = PerspectiveOfTransformation(reader.transformation());
    info.PageNumber = page;
    info.TotalPages = countPages ? pages : 0;
    // A file that states no resolution gets 0 on both axes.
    const auto res = HeaderResolution(head);
    info.XResolution = res ? res->first : 0;
    info.YResolution = res ? res->second : 0;
    return RASTER_SUCCESS;
}

int QtLoad(const std::string& fileName, const QByteArray& head, int page, TRasterBitmap& bitmap,
           TRasterFileInfo& info)
{
    // The page number and size are checked here, before the page's pixels are decoded for loading.
    int rc = QtInfo(fileName, head, page, true, info);
    if (rc != RASTER_SUCCESS)
        return rc;
    QImageReader reader(QString::fromStdString(fileName));
    PrepareReader(reader);
    // Pages are counted from 1 but Qt's images from 0, so page 3 jumps to image 2. Page 1 needs no
    // jump, which some formats do not support.
    if (page > 1 && !reader.jumpToImage(page - 1))
        return RASTER_ERR_PAGE_NOT_FOUND;
    // The reader forgets the format once it has read.
    const bool jpeg = reader.format() == "jpeg";
    QImage img = reader.read();
    // A read error other than invalid data is reported as lack of memory.
    if (img.isNull())
        return reader.error() == QImageReader::InvalidDataError ? RASTER_ERR_FILE_CORRUPT
                                                                : RASTER_ERR_NO_MEMORY;
    info.Incomplete = jpeg && !JpegHasEndMarker(fileName);
    int bits;
    switch (img.format()) {
    case QImage::Format_Mono:
        bits = 1;
        break;
    case QImage::Format_MonoLSB:
        // Turned into the other bit order, so that code testing for Format_Mono, such as
        // ImageAtDepth, has one bilevel layout to deal with.
        img = img.convertToFormat(QImage::Format_Mono);
        bits = 1;
        break;
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8:
        bits = 8;
        break;
    case QImage::Format_Grayscale16:
        bits = 16;
        break;
    default:
        // The remaining formats are brought down to two layouts; alpha, where there is any, is
        // kept by choosing ARGB32.
        if (img.hasAlphaChannel()) {
            img = img.convertToFormat(QImage::Format_ARGB32);
            bits = 32;
        } else {
            img = img.convertToFormat(QImage::Format_RGB888);
            bits = 24;
        }
        break;
    }
    // A conversion that cannot get its memory returns a null image.
    if (img.isNull())
        return RASTER_ERR_NO_MEMORY;
    bitmap.Pixels = img;
    bitmap.BitsPerPixel = bits;
    bitmap.ViewPerspective = info.ViewPerspective;
    bitmap.XResolution = info.XResolution;
    bitmap.YResolution = info.YResolution;
    // The decoded image may have another format than the one announced before reading, so its real
    // depth replaces the value from QtInfo.
    info.BitsPerPixel = bits;
    return RASTER_SUCCESS;
}

// Converts in place, which RasterColorRes allows. Depths other than 1, 8, 24 and 32 are refused.
int ConvertLoaded(TRasterBitmap& bitmap, int bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 1:
    case 24:
    case 32:
        return RasterColorRes(bitmap, bitmap, bitsPerPixel, RASTER_CRF_OPTIMIZED_PALETTE, nullptr,
                              0);
    case 8:
        // Grey in any palette order takes the grey conversion, so no colour palette is chosen for
        // it.
        if (RasterIsGrayScale(bitmap) != RASTER_GRAY_NO)
            return RasterGrayScale(bitmap, 8);
        return RasterColorRes(bitmap, bitmap, 8, RASTER_CRF_OPTIMIZED_PALETTE, nullptr, 0);
    default:
        return RASTER_ERR_BITS_PER_PIXEL;
    }
}

// The pixels to write at a depth: the bitmap's own storage where it fits, else a converted copy.
int ImageAtDepth(const TRasterBitmap& bitmap, int bits, QImage& out)
{
    const QImage& px = bitmap.Pixels;
    switch (bits) {
    case 1:
        // An image that is already bilevel is shared and not copied. Others are cut at a
        // threshold, which gives plain black and white areas without dither patterns.
        out = px.format() == QImage::Format_Mono
                  ? px
                  : px.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
        break;
    // Depths 2 and 4 are also delivered as 8-bit images.
    case 2:
    case 4:
    case 8:
        if (px.format() == QImage::Format_Indexed8 || px.format() == QImage::Format_Grayscale8) {
            out = px;
        } else if (bitmap.IsGreyView()) {
            out = px.convertToFormat(QImage::Format_Grayscale8);
        } else {
            TRasterBitmap reduced;
            // The result goes into a bitmap of its own, since the caller's is const and must keep
            // its depth after a save.
            const int rc =
                RasterColorRes(bitmap, reduced, 8, RASTER_CRF_OPTIMIZED_PALETTE, nullptr, 0);
            if (rc != RASTER_SUCCESS)
                return rc;
            // RasterColorRes leaves a bilevel bitmap at one bit per pixel even when asked for 8,
            // so it is widened here to a byte per pixel.
            out = reduced.Pixels.format() == QImage::Format_Mono
                      ? reduced.Pixels.convertToFormat(QImage::Format_Indexed8)
                      : reduced.Pixels;
        }
        break;
    case 12:
    case 16:
        out = px.convertToFormat(QImage::Format_Grayscale16);
        break;
    case 24:
        out = px.convertToFormat(QImage::Format_RGB888);
        break;
    case 32:
        out = px.convertToFormat(QImage::Format_ARGB32);
        break;
    default:
        return RASTER_ERR_BITS_PER_PIXEL;
    }
    // Catches a failed conversion from any of the cases above.
    return out.isNull() ? RASTER_ERR_NO_MEMORY : RASTER_SUCCESS;
}

// A PDF page through the PDF renderer: opened, sized at the engine's resolution and, when
// pixels is given, rendered on white paper as a 24-bit image.
int PdfPage(const std::string& fileName, int page, bool countPages, TRasterFileInfo& info,
            TRasterBitmap* pixels)
{
    TPdfLibrary pdf;
    // Failures other than a missing or unopenable file count as a corrupt document.
    if (pdf.LoadFromFile(fileName, "") != 1)
        return pdf.LastErrorCode() == pdfErrFileNotFound ? RASTER_ERR_FILE_NOT_FOUND
               : pdf.LastErrorCode() == pdfErrCannotOpen ? RASTER_ERR_FILE_READ
                                                         : RASTER_ERR_FILE_CORRUPT;
    if (pdf.SelectPage(page) != 1)
        return RASTER_ERR_PAGE_NOT_FOUND;
    double w = pdf.PageWidth(), h = pdf.PageHeight();
    // A page turned by 90 or 270 degrees is shown with its sides exchanged: 612 x 792 becomes 792
    // x 612.
    if (pdf.PageRotation() % 180 != 0)
        std::swap(w, h);
    // Page sizes are in points, 72 to an inch, so 612 x 792 becomes 1275 x 1650 pixels at 150 dots
    // per inch.
    const double scale = RASTER_PDF_RESOLUTION / 72.0;
    const double width = std::nearbyint(w * scale), height = std::nearbyint(h * scale);
    // Written as a negation so that a size that is not a number is refused too; width < 1 would
    // let it through.
    if (!(width >= 1 && height >= 1))
        return RASTER_ERR_FILE_CORRUPT;
    // The limit of a million per side comes before the casts, because converting a double too
    // large for the integer type is undefined.
    if (width > 1e6 || height > 1e6 ||
        RasterCheckPageSize(static_cast<int64_t>(width), static_cast<int64_t>(height), 24) !=
            RASTER_SUCCESS)
        return RASTER_ERR_TOO_LARGE;
    // Collected apart from info, which stays untouched if a later step, rendering included, fails.
    TRasterFileInfo result;
    result.Format = rffPdf;
    result.Width = static_cast<int>(width);
    result.Height = static_cast<int>(height);
    result.BitsPerPixel = 24;
    result.SizeMem = (static_cast<int64_t>(result.Width) * 24 + 31) / 32 * 4 * result.Height;
    result.ViewPerspective = vpTopLeft;
    result.PageNumber = page;
    result.TotalPages = countPages ? pdf.PageCount() : 0;
    result.XResolution = result.YResolution = RASTER_PDF_RESOLUTION;
    // Taken from the document and not from rendering, so a call without pixels reports it as well.
    result.Incomplete = pdf.DocumentEndsEarly();
    if (pixels) {
        const TPdfPageListPtr list = pdf.PageList(page);
        if (!list)
            return RASTER_ERR_FILE_CORRUPT;
        // Drawn straight into 24-bit pixels: no page of four bytes a pixel on the way.
        QImage rendered = NewImage(result.Width, result.Height, QImage::Format_RGB888);
        if (rendered.isNull())
            return RASTER_ERR_NO_MEMORY;
        std::string error;
        // The row stride is passed along because rows may be padded: 1275 pixels take 3825 bytes,
        // while a row aligned to 32 bits takes 3828.
        if (!list->DrawRgb888(rendered.size(), rendered.rect(), rendered.bits(),
                              rendered.bytesPerLine(), error))
            return RASTER_ERR_FILE_CORRUPT;
        pixels->Pixels = std::move(rendered);
        pixels->BitsPerPixel = 24;
        pixels->ViewPerspective = vpTopLeft;
        pixels->XResolution = pixels->YResolution = RASTER_PDF_RESOLUTION;
    }
    info = result;
    return RASTER_SUCCESS;
}

} // namespace

// Tests upper bounds only. 30,000 x 30,000 at 32 bits stays under the pixel limit, but its rows of
// 120,000 bytes exceed 2^31 / 30,000 = 71,582, so it is too large.
int RasterCheckPageSize(int64_t width, int64_t height, int bitsPerPixel)
{
    // An empty or negative size passes; callers have to reject it by their own checks.
    if (width <= 0 || height <= 0)
        return RASTER_SUCCESS;
    // Past the bounds long before any product could overflow.
    if (width > RASTER_MAX_PAGE_PIXELS || height > RASTER_MAX_PAGE_PIXELS / width)
        return RASTER_ERR_TOO_LARGE;
    // A depth below 1 is counted as one bit, so that an unknown depth still gives a row size.
    const int64_t rowBytes = (width * std::max(bitsPerPixel, 1) + 31) / 32 * 4;
    // Dividing the bound by the height gives the same answer as multiplying the row size, without
    // a product that could overflow.
    return rowBytes > RASTER_MAX_PAGE_BYTES / height ? RASTER_ERR_TOO_LARGE : RASTER_SUCCESS;
}

int RasterGetDefaultLoadFileOption(TRasterLoadOptions& options)
{
    options = TRasterLoadOptions{};
    return RASTER_SUCCESS;
}

int RasterFileInfo(const std::string& fileName, TRasterFileInfo& info, int flags,
                   const TRasterLoadOptions* options)
{
    const int page = options ? options->PageNumber : 1;
    // Tested separately so that a missing file can be told from one that exists but cannot be
    // read.
    if (!QFileInfo::exists(QString::fromStdString(fileName)))
        return RASTER_ERR_FILE_NOT_FOUND;
    const QByteArray head = ReadHead(fileName, 65536);
    if (head.isEmpty())
        return RASTER_ERR_FILE_READ;
    const FileKind kind = Classify(fileName, head);
    const bool countPages = (flags & RASTER_INFO_TOTALPAGES) != 0;
    int rc = RefusalCode(kind);
    if (rc != RASTER_SUCCESS)
        return rc;
    TRasterFileInfo result;
    if (kind == FileKind::Tiff) {
        rc = tiffcodec::ReadInfo({fileName, {}}, page, countPages, result);
    } else if (kind == FileKind::Cals) {
        CalsHeader h;
        rc = ParseCals(head.left(kCalsHeaderBytes), h);
        // A CALS file holds a single page. From here on each check runs only while rc is still a
        // success, so the first failure decides the code.
        if (rc == RASTER_SUCCESS && page != 1)
            rc = RASTER_ERR_PAGE_NOT_FOUND;
        // As the page is checked when it is loaded (Group 4 takes at least a bit a row).
        const qint64 data = QFileInfo(QString::fromStdString(fileName)).size() - kCalsHeaderBytes;
        // A height of 3300 rows needs at least 3300 / 8 = 412.5 bytes, so 412 bytes behind the
        // header are too few and 413 pass.
        if (rc == RASTER_SUCCESS && (data <= 0 || h.height / RASTER_FAX_MOST_ROWS_PER_BYTE > data))
            rc = RASTER_ERR_FILE_CORRUPT;
        if (rc == RASTER_SUCCESS)
            rc = RasterCheckPageSize(h.width, h.height, 1);
        if (rc == RASTER_SUCCESS) {
            result.Format = rffCals;
            result.Width = h.width;
            result.Height = h.height;
            result.BitsPerPixel = 1;
            result.SizeMem = (static_cast<int64_t>(h.width) + 31) / 32 * 4 * h.height;
            result.ViewPerspective = h.orientation;
            result.PageNumber = 1;
            result.TotalPages = countPages ? 1 : 0;
            result.XResolution = result.YResolution = h.density;
        }
    } else if (kind == FileKind::Pdf) {
        rc = PdfPage(fileName, page, countPages, result, nullptr);
    } else {
        rc = QtInfo(fileName, head, page, countPages, result);
    }
    if (rc != RASTER_SUCCESS)
        return rc;
    result.Name = fileName;
    info = result;
    return RASTER_SUCCESS;
}

int RasterLoadBitmap(const std::string& fileName, TRasterBitmap& bitmap, int bitsPerPixel,
                     int order, const TRasterLoadOptions* options, TRasterFileInfo* info)
{
    // Done before any check, so a failed load leaves the bitmap empty, and the old pixels are
    // released before the new ones are decoded.
    bitmap.Free();
    const int page = options ? options->PageNumber : 1;
    if (!QFileInfo::exists(QString::fromStdString(fileName)))
        return RASTER_ERR_FILE_NOT_FOUND;
    const QByteArray head = ReadHead(fileName, 65536);
    if (head.isEmpty())
        return RASTER_ERR_FILE_READ;
    const FileKind kind = Classify(fileName, head);
    int rc = RefusalCode(kind);
    if (rc != RASTER_SUCCESS)
        return rc;
    TRasterFileInfo loaded;
    TRasterBitmap result;
    if (kind == FileKind::Tiff) {
        rc = tiffcodec::ReadPage({fileName, {}}, page, result, loaded);
    } else if (kind == FileKind::Cals) {
        tiffcodec::Source source;
        CalsHeader h;
        // Another page number is refused without reading the file.
        rc = page == 1 ? CalsSource(fileName, source, h) : RASTER_ERR_PAGE_NOT_FOUND;
        if (rc == RASTER_SUCCESS)
            rc = tiffcodec::ReadPage(source, 1, result, loaded);
        // The wrapped data was read as TIFF, so the format is set back to that of the real file.
        loaded.Format = rffCals;
    } else if (kind == FileKind::Pdf) {
        rc = PdfPage(fileName, page, true, loaded, &result);
    } else {
        rc = QtLoad(fileName, head, page, result, loaded);
    }
    if (rc != RASTER_SUCCESS)
        return rc;
    result.Order = order;
    // Depth 0, or one that the page or the loaded bitmap already has, skips the conversion.
    if (bitsPerPixel != 0 && bitsPerPixel != loaded.BitsPerPixel &&
        bitsPerPixel != result.BitsPerPixel) {
        rc = ConvertLoaded(result, bitsPerPixel);
        if (rc != RASTER_SUCCESS)
            return rc;
    }
    loaded.Name = fileName;
    // The real size after any conversion replaces the estimate, while BitsPerPixel in the
    // information remains that of the page before conversion.
    loaded.SizeMem = result.Pixels.sizeInBytes();
    bitmap = result;
    if (info)
        *info = loaded;
    return RASTER_SUCCESS;
}

int RasterSaveFile(const std::string& fileName, const TRasterBitmap& bitmap, int format,
                   int bitsPerPixel, int quality, int flags)
{
    if (!bitmap.Allocated())
        return RASTER_ERR_NO_BITMAP;
    const int bits = bitsPerPixel == 0 ? bitmap.BitsPerPixel : bitsPerPixel;
    QImage image;
    // Runs before the format is looked at, so an unsupported depth is reported ahead of an
    // unsupported format.
    int rc = ImageAtDepth(bitmap, bits, image);
    if (rc != RASTER_SUCCESS)
        return rc;
    if (format == rffPng) {
        // A PNG file holds one image, so a further page cannot be added.
        if (flags & RASTER_SAVE_APPEND)
            return RASTER_ERR_SAVE_FORMAT;
        // 300 dots per inch become 11811 per metre, which HeaderResolution reads back as 300.
        // QImage copies on write, so setting this on image does not alter the bitmap it may share
        // pixels with.
        if (bitmap.XResolution > 0 && bitmap.YResolution > 0) {
            image.setDotsPerMeterX(static_cast<int>(std::lround(bitmap.XResolution / 0.0254)));
            image.setDotsPerMeterY(static_cast<int>(std::lround(bitmap.YResolution / 0.0254)));
        }
        QImageWriter writer(QString::fromStdString(fileName), "png");
        // 0 or less keeps the writer's default, and values above 100 are cut to 100.
        if (quality > 0)
            writer.setQuality(std::min(quality, 100));
        return writer.write(image) ? RASTER_SUCCESS : RASTER_ERR_FILE_WRITE;
    }
    // The pixels are written as stored and the view perspective goes along separately. rffTiffJpeg
    // is not among the accepted formats and ends in RASTER_ERR_SAVE_FORMAT.
    if (format == rffTiff || format == rffTiffG3 || format == rffTiffG4 || format == rffTiffLzw ||
        format == rffTiffPackBits || format == rffTiffDeflate)
        return tiffcodec::Write(fileName, image, bitmap.ViewPerspective, bitmap.XResolution,
                                bitmap.YResolution, format, (flags & RASTER_SAVE_APPEND) != 0);
    return RASTER_ERR_SAVE_FORMAT;
}

int64_t RasterDecodeTiffPageOnly(const std::string& fileName, int page)
{
    return tiffcodec::DecodeOnly(fileName, page);
}

} // namespace tarn
