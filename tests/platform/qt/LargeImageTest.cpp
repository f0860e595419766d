#include "platform/qt/LargeImage.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace tarn;

namespace {

// Page-size images take memory of their own; they must behave as QImage's own do: the same
// row length (the renderers and codecs step rows by it), writable, and shared copies detached
// on write.
TEST(LargeImage, PageSizedImagesLayOutAndShareAsQtsOwn)
{
    struct TCase {
        int Width, Height;
        QImage::Format Format;
    };
    const TCase cases[] = {
        {14400, 19200, QImage::Format_Mono},       // a bilevel E-size scan
        {14401, 6000, QImage::Format_Mono},        // rows not a whole word
        {3601, 4800, QImage::Format_Grayscale8},   // a reduced level
        {2000, 1500, QImage::Format_RGB888},       // rows of three bytes a pixel
        {4000, 3000, QImage::Format_ARGB32},
        {300, 200, QImage::Format_Indexed8},       // small: Qt's own memory
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Width << " x " << c.Height << " format "
                                        << static_cast<int>(c.Format));
        const QImage reference(c.Width, c.Height, c.Format);
        QImage image = NewImage(c.Width, c.Height, c.Format);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), reference.size());
        EXPECT_EQ(image.format(), reference.format());
        EXPECT_EQ(image.bytesPerLine(), reference.bytesPerLine());
        EXPECT_EQ(image.sizeInBytes(), reference.sizeInBytes());

        // Every byte is writable, the last row's end included.
        std::memset(image.bits(), 0x5a, static_cast<size_t>(image.sizeInBytes()));
        const uchar* lastRow = image.constScanLine(c.Height - 1);
        EXPECT_EQ(lastRow[image.bytesPerLine() - 1], 0x5a);

        QImage copy = image;
        copy.bits()[0] = 0x11;
        EXPECT_EQ(image.constBits()[0], 0x5a);
        EXPECT_EQ(copy.constBits()[0], 0x11);
        EXPECT_EQ(copy.constBits()[image.sizeInBytes() - 1], 0x5a);
    }
}

TEST(LargeImage, EmptySizesGiveNullImages)
{
    EXPECT_TRUE(NewImage(0, 100, QImage::Format_Mono).isNull());
    EXPECT_TRUE(NewImage(100, -1, QImage::Format_RGB32).isNull());
}

} // namespace
