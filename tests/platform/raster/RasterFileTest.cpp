/*
 * Drives the raster file layer through real files in a temporary directory: saving, asking for
 * information, loading and decoding without keeping the picture. Valid pages are mostly written by
 * the layer itself, by Qt or by libtiff and then read back and compared. Tiled, CALS and damaged
 * files are put together byte by byte, so their header fields can claim sizes their data does not
 * hold. RasterFileInfo and RasterLoadBitmap are expected to refuse a bad file with the same code,
 * and a refused load must leave the bitmap unallocated.
 */
#include "platform/raster/RasterFile.h"

#include "tests/platform/pdf/PdfTestFile.h"
#include "RasterTestImages.h"
#include "platform/raster/RasterCodes.h"
#include "platform/raster/RasterTransform.h"

#include <tiffio.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace tarn;
using namespace tarn::test;

namespace {

// GoogleTest makes a new fixture for each test, so each has an empty directory of its own, which
// QTemporaryDir removes with the fixture. Names need to be unique only within one test.
class RasterFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }
    // Replaces a file of the same name. Closing the file as f goes out of scope flushes it, so the
    // layer can read it straight after. A failed ASSERT leaves only this helper; the calling test
    // runs on.
    void WriteBytes(const std::string& path, const QByteArray& bytes) const
    {
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

// Cells three wide and two high, with a diagonal over them. A width of three does not divide a
// byte, so cell edges fall on changing bit positions.
bool Checker(int x, int y)
{
    return ((x / 3) + (y / 2)) % 2 == 0 || x == y;
}

TEST_F(RasterFileTest, EveryDepthRoundTripsThroughTiffAndPng)
{
    // 37 one-bit pixels fill 5 bytes of a file row, but a QImage row is padded to 8. For such
    // widths the row lengths of file and image differ, and rows cannot be copied as one block.
    const TRasterBitmap mono = MonoBitmap(37, 21, Checker);
    const TRasterBitmap monoBlackFirst = MonoBitmap(19, 7, Checker, false);
    const TRasterBitmap grey =
        GreyBitmap(23, 11, [](int x, int y) { return (x * 11 + y * 7) % 256; });
    const TRasterBitmap grey16 = Grey16Bitmap(9, 5, [](int x, int y) { return x * 7000 + y * 13; });
    const TRasterBitmap rgb =
        RgbBitmap(17, 9, [](int x, int y) { return qRgb(x * 15, y * 28, (x * y) % 256); });
    // Row lengths the image and the file share: strips decode straight into the image.
    const TRasterBitmap monoAligned = MonoBitmap(256, 70, Checker);
    const TRasterBitmap greyAligned =
        GreyBitmap(64, 300, [](int x, int y) { return (x * 3 + y * 5) % 256; });
    // 32 pixels of three bytes make 96, already a multiple of four, so the QImage row has no
    // padding; 256 one-bit pixels make 32 bytes likewise.
    const TRasterBitmap rgbAligned =
        RgbBitmap(32, 100, [](int x, int y) { return qRgb(x * 8, y * 2, 200); });
    const TRasterBitmap pal =
        PaletteBitmap(12, 4, {qRgb(255, 0, 0), qRgb(0, 128, 0), qRgb(0, 0, 255), qRgb(10, 20, 30)},
                      [](int x, int y) { return (x + y) % 4; });
    // The entries refer to the bitmaps above without copying them, so those must live as long as
    // the table. The column bits is the depth both the information and the loaded bitmap must
    // report.
    const struct {
        const char* name;
        const TRasterBitmap& bitmap;
        int format;
        int bits;
    } cases[] = {
        {"mono.tif", mono, rffTiff, 1},
        {"monog4.tif", mono, rffTiffG4, 1},
        {"monog3.tif", mono, rffTiffG3, 1},
        {"monopb.tif", mono, rffTiffPackBits, 1},
        {"monobw.tif", monoBlackFirst, rffTiffG4, 1},
        {"grey.tif", grey, rffTiffLzw, 8},
        {"grey16.tif", grey16, rffTiffDeflate, 16},
        {"rgb.tif", rgb, rffTiffLzw, 24},
        {"pal.tif", pal, rffTiff, 8},
        {"mono.png", mono, rffPng, 1},
        {"grey.png", grey, rffPng, 8},
        {"grey16.png", grey16, rffPng, 16},
        {"rgb.png", rgb, rffPng, 24},
        {"pal.png", pal, rffPng, 8},
        {"mono-aligned.tif", monoAligned, rffTiffG4, 1},
        {"mono-aligned-pb.tif", monoAligned, rffTiffPackBits, 1},
        {"grey-aligned.tif", greyAligned, rffTiffLzw, 8},
        {"rgb-aligned.tif", rgbAligned, rffTiff, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The copy takes the resolution while the shared source stays const. The two values
        // differ, so swapped axes would be noticed.
        TRasterBitmap b = c.bitmap;
        b.XResolution = 300;
        b.YResolution = 200;
        ASSERT_EQ(RasterSaveFile(Path(c.name), b, c.format, 0, 0, 0), RASTER_SUCCESS);
        TRasterFileInfo info;
        ASSERT_EQ(RasterFileInfo(Path(c.name), info, RASTER_INFO_TOTALPAGES, nullptr),
                  RASTER_SUCCESS);
        // Each TIFF compression has a format code of its own, so this also checks that the
        // compression was recognised from the file.
        EXPECT_EQ(info.Format, c.format);
        EXPECT_EQ(info.Width, b.Width());
        EXPECT_EQ(info.Height, b.Height());
        EXPECT_EQ(info.BitsPerPixel, c.bits);
        EXPECT_EQ(info.XResolution, 300);
        EXPECT_EQ(info.YResolution, 200);
        EXPECT_EQ(info.TotalPages, 1);
        EXPECT_EQ(info.PageNumber, 1);
        TRasterBitmap loaded;
        TRasterFileInfo loadInfo;
        // A requested depth of 0 keeps the file's own, and without options the first page is
        // loaded.
        ASSERT_EQ(RasterLoadBitmap(Path(c.name), loaded, 0, 1, nullptr, &loadInfo), RASTER_SUCCESS);
        EXPECT_EQ(loaded.BitsPerPixel, c.bits);
        EXPECT_EQ(loaded.XResolution, 300);
        EXPECT_EQ(loaded.YResolution, 200);
        EXPECT_EQ(loadInfo.Name, Path(c.name));
        EXPECT_TRUE(SamePicture(loaded, b));
        if (c.bits == 1) { // bilevel pages stay one bit per pixel in memory
            EXPECT_EQ(loaded.Pixels.format(), QImage::Format_Mono);
        }
        if (c.bits == 16) {
            // The last sample of the picture, 56052, is read raw, so both of its bytes must have
            // survived the file.
            EXPECT_EQ(reinterpret_cast<const quint16*>(loaded.Pixels.constScanLine(4))[8],
                      8 * 7000 + 4 * 13);
        }
    }
}

TEST_F(RasterFileTest, MultiPageTiffLoadsTheRequestedPage)
{
    const std::string path = Path("pages.tif");
    for (int page = 0; page < 3; ++page) {
        // Each page has its own width and its own single ink column, so loading the wrong page
        // cannot pass: page 2 of the file is 17 wide with ink in column 1.
        const TRasterBitmap b = MonoBitmap(16 + page, 8, [page](int x, int) { return x == page; });
        // The first save goes without the append flag and creates the file; the others add their
        // page behind it.
        ASSERT_EQ(RasterSaveFile(path, b, rffTiffG4, 0, 0, page ? RASTER_SAVE_APPEND : 0),
                  RASTER_SUCCESS);
    }
    TRasterFileInfo info;
    ASSERT_EQ(RasterFileInfo(path, info, RASTER_INFO_TOTALPAGES, nullptr), RASTER_SUCCESS);
    EXPECT_EQ(info.TotalPages, 3);
    TRasterFileInfo noCount;
    ASSERT_EQ(RasterFileInfo(path, noCount, 0, nullptr), RASTER_SUCCESS);
    // The pages are counted only on request; without the flag the total stays 0. Loading, below,
    // reports it without being asked.
    EXPECT_EQ(noCount.TotalPages, 0);
    for (int page = 1; page <= 3; ++page) {
        TRasterLoadOptions options;
        options.PageNumber = page;
        TRasterBitmap b;
        TRasterFileInfo pageInfo;
        ASSERT_EQ(RasterLoadBitmap(path, b, 0, 1, &options, &pageInfo), RASTER_SUCCESS);
        EXPECT_EQ(b.Width(), 15 + page);
        EXPECT_EQ(pageInfo.PageNumber, page);
        EXPECT_EQ(pageInfo.TotalPages, 3);
        EXPECT_EQ(RasterGetPixelColor(b, 3, page - 1), clBlack);
        EXPECT_EQ(RasterGetPixelColor(b, 3, page), clWhite);
    }
    // Page numbers start at 1, so 0 and 4 are the nearest values outside a file of three pages.
    for (int bad : {0, 4}) {
        TRasterLoadOptions options;
        options.PageNumber = bad;
        TRasterBitmap b;
        EXPECT_EQ(RasterLoadBitmap(path, b, 0, 1, &options, nullptr), RASTER_ERR_PAGE_NOT_FOUND);
        EXPECT_FALSE(b.Allocated());
    }
}

// Where each displayed pixel (x, y) of a W x H picture lies in the stored pixels, per TIFF
// orientation: returns (column, row).
std::pair<int, int> StoredPosition(int vp, int x, int y, int w, int h)
{
    // w and h are the sizes as shown, not as stored. Cases 1 to 4 mirror within the same axes;
    // from 5 on the stored column comes from y and the row from x. With vp 6 and 13 x 6, the shown
    // corner (0, 0) lies at column 0, row 12 of a stored picture 6 wide and 13 high.
    switch (vp) {
    case 1:
        return {x, y};
    case 2:
        return {w - 1 - x, y};
    case 3:
        return {w - 1 - x, h - 1 - y};
    case 4:
        return {x, h - 1 - y};
    case 5:
        return {y, x};
    case 6:
        return {y, w - 1 - x};
    case 7:
        return {h - 1 - y, w - 1 - x};
    // The test passes 1 to 8, so this branch stands for orientation 8.
    default:
        return {h - 1 - y, x};
    }
}

TEST_F(RasterFileTest, OrientationTagsTurnToTopLeft)
{
    // An asymmetric picture, 13 x 6 as shown (sizes off the byte grid on purpose).
    const int W = 13, H = 6;
    const auto shownInk = [](int x, int y) {
        return (x * 3 + y * 5) % 7 < 3 || (x == 0 && y == 0);
    };
    for (bool mono : {true, false}) {
        for (int vp = 1; vp <= 8; ++vp) {
            SCOPED_TRACE(testing::Message() << "perspective " << vp << (mono ? " mono" : " grey"));
            const bool turned = vp >= 5;
            // For 5 to 8 the stored picture is 6 x 13, and turning it brings back 13 x 6.
            const int sw = turned ? H : W, sh = turned ? W : H;
            // Stored pixels built from the shown picture through the TIFF definition.
            std::vector<std::vector<bool>> stored(static_cast<size_t>(sh),
                                                  std::vector<bool>(static_cast<size_t>(sw)));
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    // The loop runs over shown pixels and writes to stored ones. Each orientation
                    // maps the pixels one to one, so no stored pixel is left unset.
                    const auto [c, r] = StoredPosition(vp, x, y, W, H);
                    stored[static_cast<size_t>(r)][static_cast<size_t>(c)] = shownInk(x, y);
                }
            const auto at = [&](int c, int r) {
                return stored[static_cast<size_t>(r)][static_cast<size_t>(c)];
            };
            TRasterBitmap b =
                mono ? MonoBitmap(sw, sh, at)
                     : GreyBitmap(sw, sh, [&](int c, int r) { return at(c, r) ? 0 : 255; });
            // This sets only the tag; the pixels were already laid out for it above.
            b.ViewPerspective = vp;
            b.XResolution = 100;
            b.YResolution = 50;
            const std::string path = Path("orient.tif");
            ASSERT_EQ(RasterSaveFile(path, b, mono ? rffTiffG4 : rffTiff, 0, 0, 0), RASTER_SUCCESS);
            TRasterBitmap loaded;
            TRasterFileInfo info;
            ASSERT_EQ(RasterLoadBitmap(path, loaded, 0, 1, nullptr, &info), RASTER_SUCCESS);
            EXPECT_EQ(info.ViewPerspective, vp);
            // Loading leaves the pixels as stored and hands the orientation on. The call below
            // does the turning.
            EXPECT_EQ(loaded.ViewPerspective, vp);
            ASSERT_EQ(RasterChangeViewPerspective(nullptr, loaded, vpTopLeft), RASTER_SUCCESS);
            ASSERT_EQ(loaded.Width(), W);
            ASSERT_EQ(loaded.Height(), H);
            // Resolution belongs to an axis, so it changes places when the axes do: 100 x 50 as
            // stored becomes 50 x 100 for orientations 5 to 8.
            EXPECT_EQ(loaded.XResolution, turned ? 50 : 100);
            EXPECT_EQ(loaded.YResolution, turned ? 100 : 50);
            if (mono) {
                EXPECT_EQ(loaded.Pixels.format(), QImage::Format_Mono);
            }
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    ASSERT_EQ(RasterGetPixelColor(loaded, y, x), shownInk(x, y) ? clBlack : clWhite)
                        << x << "," << y;
        }
    }
}

// The strip of a single-strip TIFF written by this layer (little-endian, first directory).
QByteArray FirstStrip(const QByteArray& tiff)
{
    // The casts to uint8_t keep bytes from 0x80 up from being sign-extended where char is signed,
    // which would spoil the upper bits.
    const auto u16 = [&](qsizetype at) {
        return static_cast<uint32_t>(static_cast<uint8_t>(tiff[at]) |
                                     static_cast<uint8_t>(tiff[at + 1]) << 8);
    };
    const auto u32 = [&](qsizetype at) { return u16(at) | u16(at + 2) << 16; };
    // Bytes 4 to 7 of a TIFF header give the position of the first directory.
    const uint32_t ifd = u32(4);
    uint32_t offset = 0, count = 0;
    for (uint32_t i = 0; i < u16(ifd); ++i) {
        // A directory is a two-byte count followed by entries of 12 bytes: tag, type, count, then
        // the value at byte 8.
        const qsizetype e = ifd + 2 + i * 12;
        // Type 3 is a 16-bit value, which sits in the first two bytes of the field. With a single
        // strip, offset and length are held in the entry itself; with several, the field would
        // give the position of an array, and this helper would return the wrong bytes.
        const uint32_t value = u16(e + 2) == 3 ? u16(e + 8) : u32(e + 8);
        if (u16(e) == 273)
            offset = value;
        if (u16(e) == 279)
            count = value;
    }
    // If neither tag is found the result is empty, which the caller asserts against.
    return tiff.mid(offset, count);
}

QByteArray CalsHeader(int w, int h, int dpi, const char* orient)
{
    QByteArray header;
    // CALS records are 128 characters padded with spaces, with no line ends. leftJustified pads
    // but does not shorten here, so a longer text would push all later records out of place.
    const auto record = [&header](const QString& text) {
        header.append(text.toLatin1().leftJustified(128, ' '));
    };
    record("srcdocid: NONE");
    record("dstdocid: NONE");
    record("txtfilid: NONE");
    record("figid: NONE");
    record("srcgph: NONE");
    record("docls: NONE");
    record("rtype: 1");
    record(QString("rorient: %1").arg(orient));
    // Numbers are filled with zeros to a fixed width: 45 x 30 is written as 000045,000030, and a
    // density of 400 as 0400.
    record(QString("rpelcnt: %1,%2").arg(w, 6, 10, QChar('0')).arg(h, 6, 10, QChar('0')));
    record(QString("rdensty: %1").arg(dpi, 4, 10, QChar('0')));
    record("notes: NONE");
    // The eleven records above take 1408 bytes; five blank ones bring the header to the 2048 at
    // which the image data starts.
    while (header.size() < 2048)
        header.append(QByteArray(128, ' '));
    return header;
}

TEST_F(RasterFileTest, CalsFilesAreGroupFourBehindATextHeader)
{
    const TRasterBitmap page = MonoBitmap(45, 30, Checker);
    const std::string tif = Path("cals-source.tif");
    ASSERT_EQ(RasterSaveFile(tif, page, rffTiffG4, 0, 0, 0), RASTER_SUCCESS);
    QFile f(QString::fromStdString(tif));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A CALS file holds the same Group 4 data as the TIFF strip, so the strip can go behind a text
    // header unchanged.
    const QByteArray g4 = FirstStrip(f.readAll());
    ASSERT_FALSE(g4.isEmpty());

    const std::string cal = Path("drawing.cal");
    WriteBytes(cal, CalsHeader(45, 30, 400, "000,270") + g4);
    TRasterFileInfo info;
    ASSERT_EQ(RasterFileInfo(cal, info, RASTER_INFO_TOTALPAGES, nullptr), RASTER_SUCCESS);
    EXPECT_EQ(info.Format, rffCals);
    EXPECT_EQ(info.Width, 45);
    EXPECT_EQ(info.Height, 30);
    EXPECT_EQ(info.BitsPerPixel, 1);
    EXPECT_EQ(info.XResolution, 400);
    EXPECT_EQ(info.TotalPages, 1);
    TRasterBitmap loaded;
    ASSERT_EQ(RasterLoadBitmap(cal, loaded, 0, 1, nullptr, nullptr), RASTER_SUCCESS);
    EXPECT_TRUE(SamePicture(loaded, page));
    EXPECT_EQ(loaded.XResolution, 400);

    // Rotated storage: pel path 90, lines to the right of it, is the left-bottom perspective.
    WriteBytes(cal, CalsHeader(45, 30, 200, "090,270") + g4);
    TRasterFileInfo turned;
    // Only the header is read here. The data behind it is still the unrotated page, so its picture
    // is not compared.
    ASSERT_EQ(RasterFileInfo(cal, turned, 0, nullptr), RASTER_SUCCESS);
    EXPECT_EQ(turned.ViewPerspective, vpLeftBottom);
}

TEST_F(RasterFileTest, FormatsWithoutReaderAndBadFilesAreRefused)
{
    // Byte strings that contain zeros are given a length, since a plain literal would end at the
    // first zero. The last TIFF names a directory at byte 8 with one entry and then ends, so it
    // fails as a read error and not as an unknown format.
    const struct {
        const char* name;
        QByteArray bytes;
        int code;
    } cases[] = {
        {"plan.ps", "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 612 792\n", RASTER_ERR_POSTSCRIPT},
        {"plan.eps", QByteArray("\xC5\xD0\xD3\xC6\x20\x00\x00\x00", 8) + QByteArray(64, 'x'),
         RASTER_ERR_POSTSCRIPT},
        {"plan.wmf", QByteArray("\xD7\xCD\xC6\x9A\x00\x00", 6) + QByteArray(64, '\0'),
         RASTER_ERR_WMF},
        {"plan2.wmf", QByteArray("\x01\x00\x09\x00\x00\x03", 6) + QByteArray(64, '\0'),
         RASTER_ERR_WMF},
        {"plan.cmp", QByteArray(64, '\x42'), RASTER_ERR_LEAD_CMP},
        {"plan.pdf", "%PDF-1.4\n1 0 obj\n<<>>\nendobj\n", RASTER_ERR_PDF},
        {"plan.xyz", QByteArray(200, '\x07'), RASTER_ERR_FILE_FORMAT},
        {"broken.tif", QByteArray("II*\0\x08\0\0\0\x01\0", 10), RASTER_ERR_FILE_READ},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(Path(c.name), c.bytes);
        TRasterFileInfo info;
        EXPECT_EQ(RasterFileInfo(Path(c.name), info, RASTER_INFO_TOTALPAGES, nullptr), c.code);
        TRasterBitmap b;
        EXPECT_EQ(RasterLoadBitmap(Path(c.name), b, 0, 1, nullptr, nullptr), c.code);
        EXPECT_FALSE(b.Allocated());
        // A space in the text shows that the code has a message in words.
        EXPECT_NE(RasterErrorText(c.code).find(" "), std::string::npos);
    }
    TRasterBitmap b;
    // A file that does not exist has its own code, apart from those for files that exist but
    // cannot be read.
    EXPECT_EQ(RasterLoadBitmap(Path("absent.tif"), b, 0, 1, nullptr, nullptr),
              RASTER_ERR_FILE_NOT_FOUND);
    EXPECT_EQ(RasterErrorText(RASTER_ERR_LEAD_CMP), "LEAD CMP files cannot be read on this system");
}

TEST_F(RasterFileTest, PageWithoutDecodableDataIsReportedAsDamaged)
{
    const std::string cal = Path("empty.cal");
    // The header is well formed and claims 200 x 120 pixels, but nothing follows it, so the damage
    // comes to light when decoding starts.
    WriteBytes(cal, CalsHeader(200, 120, 300, "000,270"));
    TRasterBitmap b;
    EXPECT_EQ(RasterLoadBitmap(cal, b, 0, 1, nullptr, nullptr), RASTER_ERR_FILE_CORRUPT);
    EXPECT_FALSE(b.Allocated());
    // The extra byte means there is data behind the header, so it is the width of zero that gets
    // the file refused, and already when information is asked for.
    WriteBytes(cal, QByteArray("rpelcnt: 000000,000010").leftJustified(2048, ' ') + "x");
    TRasterFileInfo info;
    EXPECT_EQ(RasterFileInfo(cal, info, 0, nullptr), RASTER_ERR_FILE_CORRUPT);
}

TEST_F(RasterFileTest, QtFormatsReportHeaderResolutionAndDepth)
{
    QImage rgb(31, 17, QImage::Format_RGB32);
    rgb.fill(qRgb(200, 100, 50));
    rgb.setPixel(3, 4, qRgb(0, 0, 0));
    // Resolutions are stored per metre in whole numbers: 150 / 0.0254 rounds to 5906, which is
    // 150.01 per inch and must be reported as 150.
    rgb.setDotsPerMeterX(qRound(150 / 0.0254));
    rgb.setDotsPerMeterY(qRound(75 / 0.0254));
    const struct {
        const char* name;
        const char* format;
        int code;
        int bits;
    } cases[] = {
        {"a.png", "PNG", rffPng, 24}, {"a.bmp", "BMP", rffBmp, 24}, {"a.jpg", "JPEG", rffJpeg, 24}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(rgb.save(dir.filePath(c.name), c.format, 100));
        TRasterFileInfo info;
        ASSERT_EQ(RasterFileInfo(Path(c.name), info, RASTER_INFO_TOTALPAGES, nullptr),
                  RASTER_SUCCESS);
        EXPECT_EQ(info.Format, c.code);
        EXPECT_EQ(info.Width, 31);
        EXPECT_EQ(info.Height, 17);
        EXPECT_EQ(info.XResolution, 150);
        EXPECT_EQ(info.YResolution, 75);
        TRasterBitmap b;
        ASSERT_EQ(RasterLoadBitmap(Path(c.name), b, 0, 1, nullptr, nullptr), RASTER_SUCCESS);
        EXPECT_EQ(b.BitsPerPixel, c.bits);
        EXPECT_EQ(b.XResolution, 150);
        // JPEG is lossy, so one black pixel on a coloured ground need not come back exactly; its
        // colour is checked for the other two formats.
        if (c.code != rffJpeg) {
            EXPECT_EQ(RasterGetPixelColor(b, 4, 3), clBlack);
        }
    }
    // A PNG without pHYs has no resolution.
    QImage plain(5, 5, QImage::Format_Grayscale8);
    plain.fill(0);
    plain.setDotsPerMeterX(0);
    plain.setDotsPerMeterY(0);
    ASSERT_TRUE(plain.save(dir.filePath("plain.png"), "PNG"));
    TRasterFileInfo info;
    ASSERT_EQ(RasterFileInfo(Path("plain.png"), info, 0, nullptr), RASTER_SUCCESS);
    EXPECT_EQ(info.BitsPerPixel, 8);
}

TEST_F(RasterFileTest, LoadConvertsToTheRequestedDepth)
{
    const TRasterBitmap rgb =
        RgbBitmap(8, 8, [](int x, int) { return x < 4 ? qRgb(255, 0, 0) : qRgb(0, 0, 255); });
    ASSERT_EQ(RasterSaveFile(Path("two.png"), rgb, rffPng, 0, 0, 0), RASTER_SUCCESS);
    const struct {
        int requested, bits;
    } cases[] = {{0, 24}, {24, 24}, {8, 8}, {32, 32}, {1, 1}};
    for (const auto& c : cases) {
        TRasterBitmap b;
        ASSERT_EQ(RasterLoadBitmap(Path("two.png"), b, c.requested, 1, nullptr, nullptr),
                  RASTER_SUCCESS);
        EXPECT_EQ(b.BitsPerPixel, c.bits) << c.requested;
        // Even at one bit the picture stays red and blue: it has just two colours, and the two
        // palette entries can hold them.
        EXPECT_EQ(RasterGetPixelColor(b, 0, 0), clRed) << c.requested;
        EXPECT_EQ(RasterGetPixelColor(b, 0, 7), clBlue) << c.requested;
    }
    // A depth of 7 is refused as a request, although the file itself is sound.
    TRasterBitmap b;
    EXPECT_EQ(RasterLoadBitmap(Path("two.png"), b, 7, 1, nullptr, nullptr),
              RASTER_ERR_BITS_PER_PIXEL);
}

TEST_F(RasterFileTest, SaveRefusesWhatItCannotWrite)
{
    TRasterBitmap empty;
    EXPECT_EQ(RasterSaveFile(Path("e.png"), empty, rffPng, 0, 0, 0), RASTER_ERR_NO_BITMAP);
    const TRasterBitmap grey = GreyBitmap(4, 4, [](int, int) { return 9; });
    EXPECT_EQ(RasterSaveFile(Path("g.jpg"), grey, rffJpeg, 0, 0, 0), RASTER_ERR_SAVE_FORMAT);
    // Group 4 codes one bit per pixel. A depth of 0 keeps the bitmap's 8 bits and is refused; the
    // next line asks for 1 and lets the save convert first.
    EXPECT_EQ(RasterSaveFile(Path("g.tif"), grey, rffTiffG4, 0, 0, 0), RASTER_ERR_BITS_PER_PIXEL);
    EXPECT_EQ(RasterSaveFile(Path("g.tif"), grey, rffTiffG4, 1, 0, 0), RASTER_SUCCESS);
    EXPECT_EQ(RasterSaveFile(Path("nodir/x/g.png"), grey, rffPng, 0, 0, 0), RASTER_ERR_FILE_WRITE);
}

// A little-endian TIFF of 16 x 16 tiles, uncompressed: bits 1 or 8, pixel(x, y) as given.
QByteArray TiledTiff(int w, int h, int bits, const std::function<int(int, int)>& pixel)
{
    // Tile counts round up: 37 x 21 pixels need 3 tiles across and 2 down, 6 in all.
    const int tile = 16, across = (w + tile - 1) / tile, down = (h + tile - 1) / tile;
    const int tileRow = tile * bits / 8, tileBytes = tileRow * tile, tiles = across * down;
    QByteArray b("II*\0", 4);
    const auto u16 = [&b](uint32_t v) { b.append(char(v & 0xFF)).append(char(v >> 8)); };
    const auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    // The positions follow from the order of writing: an 8-byte header, then the directory of 2 +
    // 10 * 12 + 4 bytes, so the arrays start at 134. Six tiles take 48 bytes of offsets and
    // lengths, and the pixels start at 182. Adding an entry below means raising the count here.
    const uint32_t entries = 10, ifd = 8, arrays = ifd + 2 + entries * 12 + 4;
    const uint32_t data = arrays + 8 * tiles;
    u32(ifd);
    u16(entries);
    const auto entry = [&](uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
        u16(tag);
        u16(type);
        u32(count);
        // A single 16-bit value sits in the first half of the four-byte field, and the rest is
        // filled with zeros to keep the entry at 12 bytes.
        if (type == 3 && count == 1) {
            u16(value);
            u16(0);
        } else {
            u32(value);
        }
    };
    entry(256, 4, 1, w);
    entry(257, 4, 1, h);
    entry(258, 3, 1, bits);
    entry(259, 3, 1, 1);
    entry(262, 3, 1, 1); // black is zero
    entry(277, 3, 1, 1);
    entry(322, 3, 1, tile);
    entry(323, 3, 1, tile);
    // Offsets and lengths do not fit in the entry when there are several tiles, so it gives the
    // position of their array. This holds for two tiles or more; a single value would have to
    // stand in the entry itself.
    entry(324, 4, tiles, arrays);
    entry(325, 4, tiles, arrays + 4 * tiles);
    // A next-directory position of zero ends the chain: the file has one page.
    u32(0);
    for (int t = 0; t < tiles; ++t)
        u32(data + t * tileBytes);
    for (int t = 0; t < tiles; ++t)
        u32(tileBytes);
    for (int ty = 0; ty < down; ++ty)
        for (int tx = 0; tx < across; ++tx) {
            QByteArray bytes(tileBytes, '\0');
            for (int j = 0; j < tile; ++j)
                for (int i = 0; i < tile; ++i) {
                    const int x = tx * tile + i, y = ty * tile + j;
                    // Tiles at the right and bottom edge are stored at full size. The third tile
                    // across covers columns 32 to 47, of which 32 to 36 belong to the page; the
                    // rest stays zero.
                    if (x >= w || y >= h)
                        continue;
                    // One-bit pixels are packed from the high bit down: i = 10 goes into byte 1
                    // with mask 0x80 >> 2 = 0x20.
                    if (bits == 8)
                        bytes[j * tileRow + i] = char(pixel(x, y));
                    else if (pixel(x, y))
                        bytes[j * tileRow + i / 8] =
                            char(bytes[j * tileRow + i / 8] | (0x80 >> (i % 8)));
                }
            b.append(bytes);
        }
    return b;
}

TEST_F(RasterFileTest, TiledPagesAreAssembledFromTheirTiles)
{
    for (int bits : {8, 1}) {
        SCOPED_TRACE(bits);
        const auto pixel = [bits](int x, int y) {
            return bits == 8 ? (x * 10 + y) % 256 : int((x + 2 * y) % 3 == 0);
        };
        const std::string path = Path("tiled.tif");
        WriteBytes(path, TiledTiff(37, 21, bits, pixel));
        TRasterBitmap b;
        ASSERT_EQ(RasterLoadBitmap(path, b, 0, 1, nullptr, nullptr), RASTER_SUCCESS);
        ASSERT_EQ(b.Width(), 37);
        ASSERT_EQ(b.Height(), 21);
        EXPECT_EQ(b.BitsPerPixel, bits);
        for (int y = 0; y < 21; ++y)
            for (int x = 0; x < 37; ++x) {
                // One-bit samples are 0 or 1, and the file declares zero as black, so 1 must come
                // out as 255.
                const int v = bits == 8 ? pixel(x, y) : pixel(x, y) * 255;
                ASSERT_EQ(b.PixelRgb(x, y), qRgb(v, v, v)) << x << "," << y;
            }
        // Whole tiles are counted, not the page: 6 * 256 = 1536 bytes at 8 bits and 6 * 32 = 192
        // at one, although the page has just 777 pixels.
        EXPECT_EQ(RasterDecodeTiffPageOnly(path, 1), 6 * (bits == 8 ? 256 : 32));
    }
}

// A little-endian TIFF page of one directory whose fields are given as (tag, value) with
// LONG values; StripOffsets/TileOffsets and their byte counts name `pieces` pieces of
// `pieceBytes` zero bytes each, stored after the directory.
QByteArray TiffWithFields(std::vector<std::pair<uint16_t, uint32_t>> fields, bool tiled,
                          uint32_t pieces, uint32_t pieceBytes)
{
    QByteArray b("II*\0", 4);
    const auto u16 = [&b](uint32_t v) { b.append(char(v & 0xFF)).append(char(v >> 8)); };
    const auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    const uint32_t entries = static_cast<uint32_t>(fields.size()) + 2;
    // The two added fields count as entries. Six given fields make 8 entries, so the arrays start
    // at 8 + 2 + 96 + 4 = 110, and with one piece the data starts at 118.
    const uint32_t arrays = 8 + 2 + entries * 12 + 4, data = arrays + 8 * pieces;
    fields.push_back({uint16_t(tiled ? 324 : 273), arrays});
    fields.push_back({uint16_t(tiled ? 325 : 279), arrays + 4 * pieces});
    // TIFF wants the entries of a directory in ascending order of tag, and the two fields were
    // added at the end.
    std::sort(fields.begin(), fields.end());
    u32(8);
    u16(entries);
    for (const auto& [tag, value] : fields) {
        const bool array = tag == 273 || tag == 279 || tag == 324 || tag == 325;
        u16(tag);
        u16(4);
        u32(array ? pieces : 1);
        // A single LONG fits in the entry, so with one piece the field holds the data position or
        // the byte count itself. With more it holds the position of the array, set above.
        u32(array && pieces == 1 ? (tag == 273 || tag == 324 ? data : pieceBytes) : value);
    }
    u32(0);
    for (uint32_t i = 0; i < pieces; ++i)
        u32(data + i * pieceBytes);
    for (uint32_t i = 0; i < pieces; ++i)
        u32(pieceBytes);
    // The product is taken in qsizetype so that it cannot wrap at 32 bits. With pieceBytes 0 no
    // data follows at all.
    b.append(QByteArray(qsizetype(pieces) * pieceBytes, '\0'));
    return b;
}

// Damaged pages whose fields would make the reader set aside gigabytes before decoding a
// byte: a tile taller than the page on a very wide page, a tile far larger than the page,
// and samples of thousands of bits.
TEST_F(RasterFileTest, FieldsAskingForHugeBuffersAreRefusedAsDamage)
{
    // The first page is one row of 250,000 tiles, each 32768 rows high though the page has 21: at
    // one bit that row alone is over 16 GB. The second has a single tile of 65536 x 65536 bytes, 4
    // GB, for a page of 37 x 21. The third has 10,000 samples per pixel, which is refused as a
    // depth and not as damage.
    const struct {
        const char* name;
        QByteArray bytes;
        int code;
    } cases[] = {
        {"tall-tiles.tif",
         TiffWithFields({{256, 4000000}, {257, 21}, {258, 1}, {262, 1}, {322, 16}, {323, 32768}},
                        true, 250000, 0),
         RASTER_ERR_FILE_CORRUPT},
        {"huge-tile.tif",
         TiffWithFields({{256, 37}, {257, 21}, {258, 8}, {262, 1}, {322, 65536}, {323, 65536}},
                        true, 1, 16),
         RASTER_ERR_FILE_CORRUPT},
        {"wide-samples.tif",
         TiffWithFields({{256, 3307}, {257, 4677}, {258, 1}, {262, 1}, {277, 10000}}, false, 1, 16),
         RASTER_ERR_BITS_PER_PIXEL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Path(c.name);
        WriteBytes(path, c.bytes);
        TRasterBitmap b;
        EXPECT_EQ(RasterLoadBitmap(path, b, 0, 1, nullptr, nullptr), c.code);
        EXPECT_FALSE(b.Allocated());
        // The decode-only call returns a byte count or an error code in the same result, and must
        // refuse these pages as loading does.
        EXPECT_EQ(RasterDecodeTiffPageOnly(path, 1), c.code);
    }
}

TEST_F(RasterFileTest, DecodeOnlyCountsTheDecodedBytes)
{
    const TRasterBitmap page = MonoBitmap(64, 40, Checker);
    ASSERT_EQ(RasterSaveFile(Path("d.tif"), page, rffTiffG4, 0, 0, 0), RASTER_SUCCESS);
    // 64 one-bit pixels are 8 bytes, so the 40 rows decode to 320.
    EXPECT_EQ(RasterDecodeTiffPageOnly(Path("d.tif"), 1), 8 * 40);
    EXPECT_EQ(RasterDecodeTiffPageOnly(Path("d.tif"), 2), RASTER_ERR_PAGE_NOT_FOUND);
}


// The bytes of a small JPEG whose frame header gives a page of width x height.
QByteArray JpegClaiming(uint16_t width, uint16_t height)
{
    // A real 16 x 16 picture is encoded first, so all of the file except the claimed size is
    // valid.
    QImage small(16, 16, QImage::Format_RGB32);
    small.fill(qRgb(90, 120, 150));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    small.save(&buffer, "JPEG");
    // FF C0 marks the frame header of a baseline JPEG. After the marker come two bytes of length
    // and one of precision, so the height starts at byte 5 and the width at byte 7, both high byte
    // first.
    const qsizetype frame = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    if (frame < 0)
        return {};
    bytes[frame + 5] = char(height >> 8);
    bytes[frame + 6] = char(height & 0xFF);
    bytes[frame + 7] = char(width >> 8);
    bytes[frame + 8] = char(width & 0xFF);
    return bytes;
}

// An uncompressed 24-bit BMP whose header gives width x height, with `data` bytes of rows.
QByteArray BmpClaiming(int32_t width, int32_t height, int data)
{
    QByteArray b("BM", 2);
    const auto u16 = [&b](uint32_t v) { b.append(char(v & 0xFF)).append(char(v >> 8)); };
    const auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    // The pixels start at 54: 14 bytes of file header and 40 of information header. The file size
    // matches the data that is present, not the size claimed.
    u32(54 + static_cast<uint32_t>(data));
    u32(0);
    u32(54);
    u32(40);
    u32(static_cast<uint32_t>(width));
    u32(static_cast<uint32_t>(height));
    u16(1);
    u16(24);
    // The first of these six zero fields is the compression, and zero there means uncompressed
    // rows.
    for (int i = 0; i < 6; ++i)
        u32(0);
    return b + QByteArray(data, '\x7F');
}

// A damaged header may give a page of billions of pixels: it is refused before its memory
// is asked for, as damage when the file's data cannot hold that many pixels at its coding,
// and as too large past the stated bounds. Only the information is asked first: a reader
// that set the page aside would take gigabytes.
TEST_F(RasterFileTest, PagesWhoseSizeCannotBeRealAreRefusedBeforeTheirMemory)
{
    const QByteArray cals = CalsHeader(100000, 100000, 300, "000,270") + QByteArray(64, '\0');
    // The fourth page would take 25,000,000 bytes uncompressed but has 5000 strips of one. The
    // first fax page has 100,000 rows and just 800 bits. The second has 64,000 bits for 50,000
    // rows, so it is not refused as damage, but its 2.5 billion pixels exceed the bound of
    // 2,147,483,648. The LZW colour page stays below that with 1.2 billion pixels, yet needs 3.6
    // GB at three bytes each.
    const struct {
        const char* name;
        QByteArray bytes;
        int code;
    } cases[] = {
        // 65,295 x 65,282 pixels of three one-bit samples and 24 bytes of data (found by
        // fuzzing: 17 GB of 32-bit pixels were set aside for it).
        {"rgb-of-bits.tif",
         TiffWithFields({{256, 65295}, {257, 65282}, {262, 2}, {277, 3}, {278, 2}}, false, 1, 24),
         RASTER_ERR_FILE_CORRUPT},
        {"grey-beyond-its-strips.tif",
         TiffWithFields({{256, 5000}, {257, 5000}, {258, 8}, {262, 1}, {278, 1}}, false, 5000, 1),
         RASTER_ERR_FILE_CORRUPT},
        {"fax-rows-beyond-its-bits.tif",
         TiffWithFields({{256, 2000}, {257, 100000}, {258, 1}, {259, 4}, {262, 0}}, false, 1, 100),
         RASTER_ERR_FILE_CORRUPT},
        {"fax-beyond-the-pixel-bound.tif",
         TiffWithFields({{256, 50000}, {257, 50000}, {258, 1}, {259, 4}, {262, 0}}, false, 1,
                        8000),
         RASTER_ERR_TOO_LARGE},
        {"colour-beyond-the-byte-bound.tif",
         TiffWithFields({{256, 40000}, {257, 30000}, {258, 8}, {259, 5}, {262, 2}, {277, 3}},
                        false, 1, 1 << 20),
         RASTER_ERR_TOO_LARGE},
        {"beyond-its-bits.cal", cals, RASTER_ERR_FILE_CORRUPT},
        {"beyond-its-data.jpg", JpegClaiming(60000, 60000), RASTER_ERR_FILE_CORRUPT},
        {"beyond-its-rows.bmp", BmpClaiming(20000, 20000, 100), RASTER_ERR_FILE_CORRUPT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.isEmpty());
        const std::string path = Path(c.name);
        WriteBytes(path, c.bytes);
        TRasterFileInfo info;
        ASSERT_EQ(RasterFileInfo(path, info, RASTER_INFO_TOTALPAGES, nullptr), c.code);
        TRasterBitmap b;
        EXPECT_EQ(RasterLoadBitmap(path, b, 0, 1, nullptr, nullptr), c.code);
        EXPECT_FALSE(b.Allocated());
    }
    EXPECT_EQ(RasterErrorText(RASTER_ERR_TOO_LARGE),
              "The image is too large to open: a page may hold at most 2,147,483,648 pixels and "
              "take at most 2 GB");

    // A PDF page of 200 x 200 inches read as a raster image is 30,000 pixels square at 24 bits.
    TRasterPdfOptions options, before;
    // The PDF options are held by the layer and not by the call, so the former ones are kept here
    // and put back after use.
    RasterGetPdfOptions(before);
    options.Flags = RASTER_PDF_USE_ENGINE;
    RasterSetPdfOptions(options);
    const std::string pdf = Path("sheet.pdf");
    test::TPdfTestPages pages = test::Pages({"0 0 m 100 100 l S"});
    // 14400 points at 72 to the inch are 200 inches. 30,000 x 30,000 pixels stay under the pixel
    // bound, but at three bytes each they take 2.7 GB and exceed the byte bound.
    pages.PageEntries = "/MediaBox [0 0 14400 14400]";
    WriteBytes(pdf, QByteArray::fromStdString(test::MakeTestPdf(pages)));
    TRasterFileInfo info;
    const int rc = RasterFileInfo(pdf, info, 0, nullptr);
    // The options go back before the result is compared, so later tests find them as they were
    // whatever the outcome.
    RasterSetPdfOptions(before);
    EXPECT_EQ(rc, RASTER_ERR_TOO_LARGE);
}

// Scans of construction drawings are large: a bilevel sheet of 14,400 x 19,200 pixels
// opens, and so does the information of a colour one of that size.
TEST_F(RasterFileTest, RealScanSizesStillOpen)
{
    QImage scan(14400, 19200, QImage::Format_Mono);
    // Index 0 is white, so filling with 0 gives a blank sheet and 1 is ink.
    scan.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    scan.fill(0);
    // Ink in the last row alone means the check of row 19199 passes only if decoding got to the
    // end of the sheet.
    for (int x = 0; x < 14400; ++x)
        scan.setPixel(x, 19199, 1);
    TRasterBitmap page;
    // The bitmap is put together by hand, so the reported depth has to be set along with the
    // pixels.
    page.Pixels = scan;
    page.BitsPerPixel = 1;
    const std::string g4 = Path("scan.tif");
    ASSERT_EQ(RasterSaveFile(g4, page, rffTiffG4, 0, 0, 0), RASTER_SUCCESS);
    TRasterBitmap loaded;
    ASSERT_EQ(RasterLoadBitmap(g4, loaded, 0, 1, nullptr, nullptr), RASTER_SUCCESS);
    EXPECT_EQ(loaded.Width(), 14400);
    EXPECT_EQ(loaded.Height(), 19200);
    EXPECT_EQ(loaded.PixelRgb(7000, 19199), qRgb(0, 0, 0));
    EXPECT_EQ(loaded.PixelRgb(7000, 100), qRgb(255, 255, 255));

    // 830 MB of 24-bit pixels, from a quarter of a megabyte of LZW data.
    const std::string colour = Path("colour.tif");
    WriteBytes(colour, TiffWithFields({{256, 14400}, {257, 19200}, {258, 8}, {259, 5}, {262, 2},
                                       {277, 3}},
                                      false, 1, 1 << 18));
    TRasterFileInfo info;
    // Only information is asked for, since the piece is plain zeros and not a coded picture. Some
    // 3,164 bytes of pixels for each byte of data must still count as possible for LZW.
    ASSERT_EQ(RasterFileInfo(colour, info, 0, nullptr), RASTER_SUCCESS);
    EXPECT_EQ(info.Width, 14400);
    EXPECT_EQ(info.BitsPerPixel, 24);
}

// A CMYK page (read through libtiff's colour conversion) wider than one band of converted
// rows holds: every row lands where it belongs, from strips and from tiles alike.
TEST_F(RasterFileTest, ConvertedColourPagesAreReadBandByBand)
{
    const uint32_t w = 20000, h = 600;
    // Cyan changes every 100 columns and by 7 from row to row, magenta by 1 per row, so a row
    // placed one off differs in two channels.
    const auto cyan = [](uint32_t x, uint32_t y) { return uint8_t((x / 100 + y * 7) % 256); };
    const auto magenta = [](uint32_t y) { return uint8_t(y % 256); };
    for (const bool tiled : {false, true}) {
        SCOPED_TRACE(tiled ? "tiles" : "strips");
        const std::string path = Path("cmyk.tif");
        TIFF* tif = TIFFOpen(path.c_str(), "w");
        ASSERT_NE(nullptr, tif);
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        const auto pixel = [&](uint8_t* out, uint32_t x, uint32_t y) {
            out[0] = cyan(x, y);
            out[1] = magenta(y);
            // With black at 0 the conversion comes down to 255 minus each ink, which is what the
            // expected colours below use; yellow 40 gives blue 215.
            out[2] = 40;
            out[3] = 0;
        };
        if (tiled) {
            const uint32_t t = 256;
            TIFFSetField(tif, TIFFTAG_TILEWIDTH, t);
            TIFFSetField(tif, TIFFTAG_TILELENGTH, t);
            std::vector<uint8_t> tile(size_t{t} * t * 4);
            // The page needs 79 tiles across and 3 down. Tiles are written whole, and libtiff
            // takes the position of any pixel inside the tile to find it.
            for (uint32_t ty = 0; ty < h; ty += t)
                for (uint32_t tx = 0; tx < w; tx += t) {
                    for (uint32_t r = 0; r < t; ++r)
                        for (uint32_t c = 0; c < t; ++c)
                            pixel(&tile[(size_t{r} * t + c) * 4], tx + c, ty + r);
                    ASSERT_GE(TIFFWriteTile(tif, tile.data(), tx, ty, 0, 0), 0);
                }
        } else {
            // TIFFSetField takes variable arguments, so the type has to match what libtiff reads:
            // 7u is unsigned. Strips of 7 rows do not divide 600, and the last one has 5 rows.
            TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 7u);
            std::vector<uint8_t> row(size_t{w} * 4);
            for (uint32_t y = 0; y < h; ++y) {
                for (uint32_t x = 0; x < w; ++x)
                    pixel(&row[size_t{x} * 4], x, y);
                ASSERT_EQ(1, TIFFWriteScanline(tif, row.data(), y, 0));
            }
        }
        // Closing writes the directory, so the file can be loaded only after this.
        TIFFClose(tif);
        TRasterBitmap b;
        ASSERT_EQ(RasterLoadBitmap(path, b, 0, 1, nullptr, nullptr), RASTER_SUCCESS);
        ASSERT_EQ(b.Width(), int(w));
        ASSERT_EQ(b.Height(), int(h));
        EXPECT_EQ(b.BitsPerPixel, 24);
        // The rows lie on both sides of strip and tile edges: 209 and 210 where a strip ends, 255
        // and 256, 511 and 512 where tiles end, and 599 as the last row.
        for (uint32_t y : {0u, 1u, 205u, 209u, 210u, 255u, 256u, 257u, 511u, 512u, 599u})
            for (uint32_t x : {0u, 150u, 19999u})
                ASSERT_EQ(b.PixelRgb(int(x), int(y)),
                          qRgb(255 - cyan(x, y), 255 - magenta(y), 255 - 40))
                    << x << "," << y;
    }
}

} // namespace
