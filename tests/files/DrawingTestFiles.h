#pragma once
// Drawing files the open dialog's tests write for themselves: multi-page bilevel TIFFs and
// vector PDFs with one line per page.

#include "platform/raster/RasterCodes.h"
#include "platform/raster/RasterFile.h"

#include "tests/platform/pdf/PdfTestFile.h"
#include "tests/platform/raster/RasterTestImages.h"
#include "tests/platform/settings/TempFolder.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tarn::testing_support {

// A bilevel TIFF of `pages` pages of w × h pixels at 200 dpi; page p has a diagonal offset by p.
inline void WriteTestTiff(const std::string& path, int w, int h, int pages)
{
    for (int p = 1; p <= pages; ++p) {
        TRasterBitmap b = test::MonoBitmap(w, h, [p](int x, int y) { return x == y + p; });
        b.XResolution = b.YResolution = 200;
        ASSERT_EQ(RASTER_SUCCESS,
                  RasterSaveFile(path, b, rffTiffG4, 0, 0, p > 1 ? RASTER_SAVE_APPEND : 0));
    }
}

// A vector PDF of `pages` pages, each with one diagonal line.
inline void WriteTestPdf(const std::string& path, int pages)
{
    std::vector<std::string> contents(pages, "0 0 m 100 100 l S");
    WriteAll(path, test::MakeTestPdf(test::Pages(contents)));
}

// Drawings whose files end early, as a copy broken off half-way leaves them.

// A DXF of 40 lines cut at half its length: no "EOF" group.
inline void WriteCutDxf(const std::string& path)
{
    std::string text = "0\nSECTION\n2\nENTITIES\n";
    for (int i = 0; i < 40; ++i)
        text += "0\nLINE\n8\n0\n10\n" + std::to_string(i) + "\n20\n0\n11\n" +
                std::to_string(i + 100) + "\n21\n50\n";
    text += "0\nENDSEC\n0\nEOF\n";
    WriteAll(path, text.substr(0, text.size() / 2));
}

// A JPEG of 160 x 120 grey bands, cut at half its length: no end-of-image marker.
inline void WriteCutJpeg(const std::string& path)
{
    QImage image(160, 120, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, 128));
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&out, "JPG", 90));
    WriteAll(path, bytes.left(bytes.size() / 2).toStdString());
}

// An 8-bit grey TIFF of 64 x 64 pixels in eight strips of eight rows, its directory before
// the strips (as scanners write it), cut in the middle of the strips.
inline void WriteCutTiff(const std::string& path)
{
    std::string file;
    auto u16 = [&file](unsigned v) {
        file += static_cast<char>(v & 0xFF);
        file += static_cast<char>((v >> 8) & 0xFF);
    };
    auto u32 = [&](unsigned v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    constexpr unsigned kSide = 64, kStrips = 8, kStripBytes = kSide * kSide / kStrips;
    constexpr unsigned kEntries = 12, kIfd = 8, kArrays = kIfd + 2 + kEntries * 12 + 4;
    constexpr unsigned kCounts = kArrays + 4 * kStrips, kXRes = kCounts + 4 * kStrips;
    constexpr unsigned kYRes = kXRes + 8, kData = kYRes + 8;
    file += "II";
    u16(42);
    u32(kIfd);
    u16(kEntries);
    auto entry = [&](unsigned tag, unsigned type, unsigned count, unsigned value) {
        u16(tag);
        u16(type);
        u32(count);
        u32(value);
    };
    entry(256, 3, 1, kSide);            // width
    entry(257, 3, 1, kSide);            // length
    entry(258, 3, 1, 8);                // bits per sample
    entry(259, 3, 1, 1);                // no compression
    entry(262, 3, 1, 1);                // black is zero
    entry(273, 4, kStrips, kArrays);    // strip offsets
    entry(277, 3, 1, 1);                // samples per pixel
    entry(278, 3, 1, kSide / kStrips);  // rows per strip
    entry(279, 4, kStrips, kCounts);    // strip byte counts
    entry(282, 5, 1, kXRes);            // x resolution
    entry(283, 5, 1, kYRes);            // y resolution
    entry(296, 3, 1, 2);                // per inch
    u32(0);
    for (unsigned s = 0; s < kStrips; ++s)
        u32(kData + s * kStripBytes);
    for (unsigned s = 0; s < kStrips; ++s)
        u32(kStripBytes);
    for (int r = 0; r < 2; ++r) {
        u32(200);
        u32(1);
    }
    for (unsigned y = 0; y < kSide; ++y)
        for (unsigned x = 0; x < kSide; ++x)
            file += static_cast<char>(40 + y);
    WriteAll(path, file.substr(0, kData + kSide * kSide / 2 + 100));
}

// A one-page PDF cut after its trailer: no "startxref" and no "%%EOF" follow, and its reader
// rebuilds the cross-reference table from the objects.
inline void WriteCutPdf(const std::string& path)
{
    const std::string pdf = test::MakeTestPdf(test::Pages({"0 0 m 100 100 l S"}));
    const size_t start = pdf.rfind("startxref");
    ASSERT_NE(std::string::npos, start);
    WriteAll(path, pdf.substr(0, start));
}

} // namespace tarn::testing_support
