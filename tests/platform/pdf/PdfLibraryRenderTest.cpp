#include "platform/pdf/PdfLibrary.h"
#include "tests/platform/pdf/PdfTestFile.h"

#include <QColor>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

namespace tarn {
namespace {

using test::MakeTestPdf;
using test::TPdfTestFile;
using test::TPdfTestPages;

bool IsBlack(const QImage& img, int x, int y)
{
    return qGray(img.pixel(x, y)) < 64;
}
bool IsWhite(const QImage& img, int x, int y)
{
    return qGray(img.pixel(x, y)) > 224;
}

// A 200 x 100 point page with a filled rectangle over its lower left quarter.
std::string QuarterPage(const std::string& rotate)
{
    TPdfTestPages pages;
    pages.Contents = {"0 0 100 50 re f"};
    pages.PageEntries = "/MediaBox [0 0 200 100] " + rotate;
    return MakeTestPdf(pages);
}

TEST(PdfLibraryRenderTest, PageIsScaledToTheGivenSizeOnWhitePaper)
{
    TPdfLibrary lib;
    ASSERT_EQ(lib.LoadFromString(QuarterPage(""), ""), 1);
    QImage img;
    ASSERT_EQ(lib.RenderPage(1, QSize(400, 200), QRect(), img), 1);
    ASSERT_EQ(img.size(), QSize(400, 200));
    EXPECT_EQ(img.format(), QImage::Format_RGB32);
    EXPECT_EQ(img.pixel(300, 50), qRgb(255, 255, 255));
    EXPECT_TRUE(IsBlack(img, 50, 150));
    EXPECT_TRUE(IsBlack(img, 195, 105));
    EXPECT_TRUE(IsWhite(img, 205, 150));
    EXPECT_TRUE(IsWhite(img, 50, 95));
    EXPECT_TRUE(IsWhite(img, 300, 50));
}

// Rectangles at positions that are no whole pixels, so every edge is anti-aliased.
std::string GridPage(const std::string& rotate)
{
    std::string content;
    for (int x = 0; x < 200; x += 13)
        for (int y = 0; y < 100; y += 11)
            content += std::to_string(x) + ".3 " + std::to_string(y) + ".7 6.5 4.25 re f ";
    TPdfTestPages pages;
    pages.Contents = {content};
    pages.PageEntries = "/MediaBox [0 0 200 100] " + rotate;
    return MakeTestPdf(pages);
}

// A 200 x 100 point page of the content with graphics states /H (half opaque), /Q (a quarter)
// and /S (solid), rendered at one pixel a point.
QImage RenderedWithOpacities(const std::string& content)
{
    TPdfTestPages pages;
    pages.Contents = {content};
    pages.PageEntries = "/MediaBox [0 0 200 100] /Resources << /ExtGState << /H << /ca 0.5 >> "
                        "/Q << /ca 0.25 >> /S << /ca 1 >> >> >>";
    TPdfLibrary lib;
    QImage img;
    if (lib.LoadFromString(MakeTestPdf(pages), "") != 1 ||
        lib.RenderPage(1, QSize(200, 100), QRect(), img) != 1)
        ADD_FAILURE() << "the page did not render";
    return img;
}

TEST(PdfLibraryRenderTest, TranslucentInkIsBlendedOverWhite)
{
    // Black at 50 % opacity over the left half, red at 25 % over the right half.
    const QImage img =
        RenderedWithOpacities("/H gs 0 0 100 100 re f /Q gs 1 0 0 rg 100 0 100 100 re f");
    ASSERT_EQ(img.size(), QSize(200, 100));
    const QColor half = img.pixelColor(50, 50), quarter = img.pixelColor(150, 50);
    EXPECT_NEAR(half.red(), 128, 1);
    EXPECT_EQ(half.red(), half.green());
    EXPECT_EQ(half.red(), half.blue());
    EXPECT_EQ(quarter.red(), 255);
    EXPECT_NEAR(quarter.green(), 191, 1);
    EXPECT_EQ(quarter.green(), quarter.blue());
}

// Paper is laid under runs of pixels at a time: a lone translucent pixel among bare paper is
// still blended, and solid ink next to it keeps its colour.
TEST(PdfLibraryRenderTest, LoneTranslucentPixelsAndSolidRunsOnWhitePaper)
{
    const QImage img = RenderedWithOpacities("/H gs 13 0 1 100 re f /S gs 0 0 1 rg 40 0 16 100 re f");
    ASSERT_EQ(img.size(), QSize(200, 100));
    EXPECT_NEAR(img.pixelColor(13, 50).red(), 128, 1);
    EXPECT_EQ(img.pixel(12, 50), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(14, 50), qRgb(255, 255, 255));
    for (int x = 40; x < 56; ++x)
        EXPECT_EQ(img.pixel(x, 50), qRgb(0, 0, 255)) << x;
    EXPECT_EQ(img.pixel(56, 50), qRgb(255, 255, 255));
}

TEST(PdfLibraryRenderTest, ClipPixelsEqualThoseOfTheWholePage)
{
    const struct {
        const char* Rotate;
        QSize Page;
        QRect Clip;
    } cases[] = {
        {"", QSize(400, 200), QRect(150, 80, 100, 60)},
        {"", QSize(400, 200), QRect(0, 0, 400, 200)},
        {"", QSize(4000, 2000), QRect(3000, 1500, 64, 32)},
        {"/Rotate 90", QSize(200, 400), QRect(37, 213, 100, 60)},
    };
    for (const auto& c : cases) {
        TPdfLibrary lib;
        ASSERT_EQ(lib.LoadFromString(GridPage(c.Rotate), ""), 1);
        QImage full, part;
        ASSERT_EQ(lib.RenderPage(1, c.Page, QRect(), full), 1);
        ASSERT_EQ(lib.RenderPage(1, c.Page, c.Clip, part), 1);
        ASSERT_EQ(part.size(), c.Clip.size());
        int differing = 0;
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x)
                differing += std::abs(qGray(part.pixel(x, y)) -
                                      qGray(full.pixel(c.Clip.left() + x, c.Clip.top() + y))) > 2;
        EXPECT_EQ(differing, 0) << c.Rotate << " " << c.Clip.x() << "," << c.Clip.y();
    }
}

// Renders that skip the image of four bytes a pixel (24-bit pages, strips handed on) give the
// very pixels of the 32-bit render: small renders in one strip, large ones in bands on threads,
// a clip, a turned page.
TEST(PdfLibraryRenderTest, StripAnd24BitRendersEqualThe32BitRender)
{
    const struct {
        const char* Rotate;
        QSize Page;
        QRect Clip;
    } cases[] = {
        {"", QSize(400, 200), QRect()},
        {"", QSize(3200, 1600), QRect()},
        {"", QSize(3200, 1600), QRect(1001, 333, 2100, 1200)},
        {"/Rotate 90", QSize(1400, 2800), QRect()},
        // Rows of an odd width: the packing's last pixels.
        {"", QSize(3203, 1601), QRect(7, 5, 1021, 333)},
        {"", QSize(5, 3), QRect()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Rotate << " " << c.Page.width() << " " << c.Clip.x());
        TPdfLibrary lib;
        ASSERT_EQ(lib.LoadFromString(GridPage(c.Rotate), ""), 1);
        QImage rgb32, rgb24;
        ASSERT_EQ(lib.RenderPage(1, c.Page, c.Clip, rgb32), 1);
        ASSERT_EQ(lib.RenderPage(1, c.Page, c.Clip, rgb24, QImage::Format_RGB888), 1);
        ASSERT_EQ(rgb24.format(), QImage::Format_RGB888);
        ASSERT_EQ(rgb24.size(), rgb32.size());
        EXPECT_TRUE(rgb24 == rgb32.convertToFormat(QImage::Format_RGB888));

        // Every row of the clip is handed on once, in the 32-bit render's pixels.
        const QRect clip = c.Clip.isEmpty() ? QRect(QPoint(0, 0), c.Page) : c.Clip;
        const TPdfPageListPtr list = lib.PageList(1);
        ASSERT_TRUE(list);
        std::vector<int> taken(static_cast<size_t>(clip.height()));
        std::atomic<int> differing{0};
        std::string error;
        ASSERT_TRUE(list->DrawStrips(
            c.Page, clip,
            [&](int firstRow, int rows, const uchar* bits, qsizetype line) {
                for (int y = firstRow; y < firstRow + rows; ++y) {
                    ++taken[static_cast<size_t>(y)];
                    differing += std::memcmp(bits + (y - firstRow) * line, rgb32.constScanLine(y),
                                             static_cast<size_t>(clip.width()) * 4) != 0;
                }
                return true;
            },
            error))
            << error;
        EXPECT_EQ(std::count(taken.begin(), taken.end(), 1), clip.height());
        EXPECT_EQ(differing.load(), 0);
    }
}

// Rows of every short width are packed into exactly their own bytes, red first.
TEST(PdfLibraryRenderTest, PackedRowsFillExactlyTheirBytes)
{
    for (int width = 0; width <= 21; ++width) {
        SCOPED_TRACE(width);
        std::vector<quint32> row(static_cast<size_t>(width));
        for (int x = 0; x < width; ++x)
            row[static_cast<size_t>(x)] =
                0xff000000u | quint32(x + 1) << 16 | quint32(x + 101) << 8 | quint32(x + 201);
        // The row's bytes, then guard bytes that must stay as they are.
        std::vector<uchar> packed(static_cast<size_t>(width) * 3 + 16, 0xa5);
        PackRgb888(reinterpret_cast<const uchar*>(row.data()), packed.data(), width);
        for (int x = 0; x < width; ++x) {
            EXPECT_EQ(packed[size_t(x) * 3], x + 1);
            EXPECT_EQ(packed[size_t(x) * 3 + 1], x + 101);
            EXPECT_EQ(packed[size_t(x) * 3 + 2], x + 201);
        }
        for (size_t i = size_t(width) * 3; i < packed.size(); ++i)
            EXPECT_EQ(packed[i], 0xa5) << i;
    }
}

// A taker that refuses stops the drawing with an error.
TEST(PdfLibraryRenderTest, StripTakerThatRefusesStopsTheRender)
{
    TPdfLibrary lib;
    ASSERT_EQ(lib.LoadFromString(GridPage(""), ""), 1);
    const TPdfPageListPtr list = lib.PageList(1);
    ASSERT_TRUE(list);
    std::atomic<int> calls{0};
    std::string error;
    EXPECT_FALSE(list->DrawStrips(
        QSize(3200, 1600), QRect(0, 0, 3200, 1600),
        [&](int, int, const uchar*, qsizetype) {
            ++calls;
            return false;
        },
        error));
    EXPECT_FALSE(error.empty());
    // Each band stops at its first strip.
    EXPECT_LE(calls.load(), 4);
}

TEST(PdfLibraryRenderTest, OddRotationRendersAsItsNormalisedQuarterTurn)
{
    // /Rotate -90 is a quarter turn counter-clockwise (270): the rectangle's user-space
    // corner (0, 0) lands at pixel (200, 400) of the 200 x 400 page image.
    for (const char* rotate : {"/Rotate -90", "/Rotate 270"}) {
        TPdfLibrary lib;
        ASSERT_EQ(lib.LoadFromString(QuarterPage(rotate), ""), 1);
        EXPECT_EQ(lib.PageRotation(), 270);
        QImage img;
        ASSERT_EQ(lib.RenderPage(1, QSize(200, 400), QRect(), img), 1);
        EXPECT_TRUE(IsBlack(img, 150, 300)) << rotate;
        EXPECT_TRUE(IsWhite(img, 50, 300)) << rotate;
        EXPECT_TRUE(IsWhite(img, 150, 100)) << rotate;
    }
}

// Drawing lines far thinner than a pixel at the zoom shown still read as lines: every stroke
// is at least one device pixel wide.
TEST(PdfLibraryRenderTest, HairlinesStayDarkAtEveryZoom)
{
    const struct {
        const char* Width;
        QSize Page;
    } cases[] = {
        {"0", QSize(100, 50)},    {"0.05", QSize(100, 50)}, {"0.05", QSize(400, 200)},
        {"0.3", QSize(50, 25)},   {"0.3", QSize(200, 100)},
    };
    for (const auto& c : cases) {
        TPdfTestPages pages;
        // A horizontal line across the middle of a 200 x 100 point page.
        pages.Contents = {std::string(c.Width) + " w 0 50 m 200 50 l S"};
        pages.PageEntries = "/MediaBox [0 0 200 100]";
        TPdfLibrary lib;
        ASSERT_EQ(lib.LoadFromString(MakeTestPdf(pages), ""), 1);
        QImage img;
        ASSERT_EQ(lib.RenderPage(1, c.Page, QRect(), img), 1);
        const int x = c.Page.width() / 3;
        // The ink across the line, in pixels of black: a line between two pixel rows shares
        // its pixel between them.
        double ink = 0;
        for (int y = 0; y < img.height(); ++y)
            ink += (255 - qGray(img.pixel(x, y))) / 255.0;
        EXPECT_GE(ink, 0.8) << c.Width << " at " << c.Page.width();
    }
}

TEST(PdfLibraryRenderTest, HiddenGroupsAreNotRendered)
{
    TPdfTestFile f;
    f.Add("<< /Type /OCG /Name (Left) >>");
    f.Add("<< /Type /OCG /Name (Right) >>");
    TPdfTestPages pages;
    pages.Contents = {"/OC /L BDC 0 0 50 100 re f EMC /OC /R BDC 150 0 50 100 re f EMC"};
    pages.PageEntries =
        "/MediaBox [0 0 200 100] /Resources << /Properties << /L 1 0 R /R 2 0 R >> >>";
    pages.CatalogEntries = "/OCProperties << /OCGs [1 0 R 2 0 R] /D << /Order [1 0 R 2 0 R] >> >>";
    TPdfLibrary lib;
    ASSERT_EQ(lib.LoadFromString(MakeTestPdf(f, pages), ""), 1);
    QImage img;
    ASSERT_EQ(lib.RenderPage(1, QSize(200, 100), QRect(), img), 1);
    EXPECT_TRUE(IsBlack(img, 25, 50));
    EXPECT_TRUE(IsBlack(img, 175, 50));

    lib.SetOptionalContentGroupVisible(2, false);
    ASSERT_EQ(lib.RenderPage(1, QSize(200, 100), QRect(), img), 1);
    EXPECT_TRUE(IsBlack(img, 25, 50));
    EXPECT_TRUE(IsWhite(img, 175, 50));
    // The document model still holds the file's configuration.
    EXPECT_TRUE(lib.GetOCGConfigDictionary(1).Key("OFF").IsNull());

    lib.SetOptionalContentGroupVisible(2, true);
    lib.SetOptionalContentGroupVisible(1, false);
    ASSERT_EQ(lib.RenderPage(1, QSize(200, 100), QRect(), img), 1);
    EXPECT_TRUE(IsWhite(img, 25, 50));
    EXPECT_TRUE(IsBlack(img, 175, 50));
}

TEST(PdfLibraryRenderTest, RenderFailuresReportWhy)
{
    TPdfLibrary lib;
    QImage img;
    EXPECT_EQ(lib.RenderPage(1, QSize(10, 10), QRect(), img), 0);
    EXPECT_FALSE(lib.LastRenderError().empty());
    ASSERT_EQ(lib.LoadFromString(QuarterPage(""), ""), 1);
    EXPECT_EQ(lib.RenderPage(2, QSize(10, 10), QRect(), img), 0);
    EXPECT_FALSE(lib.LastRenderError().empty());
    EXPECT_EQ(lib.RenderPage(1, QSize(0, 10), QRect(), img), 0);
    EXPECT_EQ(lib.RenderPage(1, QSize(10, 10), QRect(), img), 1);
    EXPECT_TRUE(lib.LastRenderError().empty());
}

} // namespace
} // namespace tarn
