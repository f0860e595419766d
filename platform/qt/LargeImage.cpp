/*
 * Gives large images a mapped memory block of their own. QImage's own allocator serves the smaller
 * ones and steps in when mapping fails. A heap record of the block travels with the image, and Qt
 * passes it to ReleaseMapping when the last copy sharing the pixels goes.
 */
#include "platform/qt/LargeImage.h"

#include "platform/core/LargeMemory.h"

#include <cstddef>
#include <cstdint>
#include <limits>

namespace tarn {

namespace {

struct TMapping {
    void* Base;
    size_t Bytes;
};

void ReleaseMapping(void* info)
{
    auto* mapping = static_cast<TMapping*>(info);
    UnmapLargeBlock(mapping->Base, mapping->Bytes);
    delete mapping;
}

} // namespace

QImage NewImage(int width, int height, QImage::Format format)
{
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    if (width <= 0 || height <= 0 || depth <= 0)
        return QImage(width, height, format);
    // Qt's own row length: whole 32-bit words.
    const int64_t rowBytes = (int64_t{width} * depth + 31) / 32 * 4;
    // RGB888 at width 10001 holds 30003 bytes of pixels a row, rounded up to 30004.
    const int64_t bytes = rowBytes * height;
    if (rowBytes > std::numeric_limits<int>::max() || bytes < int64_t{kLargeBlockBytes} ||
        static_cast<uint64_t>(bytes) > std::numeric_limits<size_t>::max() / 2)
        return QImage(width, height, format);
    void* base = MapLargeBlock(static_cast<size_t>(bytes));
    if (!base)
        return QImage(width, height, format);
    auto* mapping = new TMapping{base, static_cast<size_t>(bytes)};
    QImage image(static_cast<uchar*>(base), width, height, static_cast<qsizetype>(rowBytes),
                 format, ReleaseMapping, mapping);
    // A null image has not adopted the block, so it is released here.
    if (image.isNull())
        ReleaseMapping(mapping);
    return image;
}

} // namespace tarn
