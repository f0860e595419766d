#include "platform/qt/LargeImage.h"

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <limits>

namespace tarn {

namespace {

constexpr size_t kHugePage = size_t{2} << 20;
// Below this, the kernel's small pages cost little and a mapping of its own would cost more.
constexpr size_t kLargeImageBytes = size_t{8} << 20;

struct TMapping {
    void* Base;
    size_t Length;
};

void ReleaseMapping(void* info)
{
    auto* mapping = static_cast<TMapping*>(info);
    ::munmap(mapping->Base, mapping->Length);
    delete mapping;
}

// Maps length bytes (a multiple of kHugePage) at an address aligned to kHugePage, so every
// huge page of it can be backed; null when the system refuses.
void* MapAligned(size_t length)
{
    const size_t padded = length + kHugePage;
    void* raw = ::mmap(nullptr, padded, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = (start + kHugePage - 1) & ~(uintptr_t{kHugePage} - 1);
    if (aligned > start)
        ::munmap(raw, aligned - start);
    const uintptr_t end = start + padded;
    if (end > aligned + length)
        ::munmap(reinterpret_cast<void*>(aligned + length), end - (aligned + length));
    return reinterpret_cast<void*>(aligned);
}

} // namespace

QImage NewImage(int width, int height, QImage::Format format)
{
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    if (width <= 0 || height <= 0 || depth <= 0)
        return QImage(width, height, format);
    // Qt's own row length: whole 32-bit words.
    const int64_t rowBytes = (int64_t{width} * depth + 31) / 32 * 4;
    const int64_t bytes = rowBytes * height;
    if (rowBytes > std::numeric_limits<int>::max() || bytes < int64_t{kLargeImageBytes} ||
        static_cast<uint64_t>(bytes) > std::numeric_limits<size_t>::max() / 2)
        return QImage(width, height, format);
    const size_t length = (static_cast<size_t>(bytes) + kHugePage - 1) & ~(kHugePage - 1);
    void* base = MapAligned(length);
    if (!base)
        return QImage(width, height, format);
    ::madvise(base, length, MADV_HUGEPAGE);
    auto* mapping = new TMapping{base, length};
    QImage image(static_cast<uchar*>(base), width, height, static_cast<qsizetype>(rowBytes),
                 format, ReleaseMapping, mapping);
    if (image.isNull())
        ReleaseMapping(mapping);
    return image;
}

} // namespace tarn
