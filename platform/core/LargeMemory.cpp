/*
 * Maps large zeroed blocks on huge page boundaries and releases them. The length is not stored but
 * worked out again from the byte count, so both calls must be given the same one.
 */
#include "platform/core/LargeMemory.h"

#include <sys/mman.h>

#include <cstdint>

namespace tarn {

namespace {

constexpr size_t kHugePage = size_t{2} << 20;

} // namespace

size_t LargeBlockLength(size_t bytes)
{
    // Rounds up to whole huge pages: 3 MiB becomes 4 MiB.
    return (bytes + kHugePage - 1) & ~(kHugePage - 1);
}

void* MapLargeBlock(size_t bytes)
{
    // The upper limit keeps the two additions of a huge page from wrapping.
    if (bytes == 0 || bytes > std::numeric_limits<size_t>::max() / 2)
        return nullptr;
    const size_t length = LargeBlockLength(bytes);
    // Mapped one huge page longer, then trimmed to the aligned part.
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
    // The result of the advice is ignored, because the block works with small pages too.
    void* base = reinterpret_cast<void*>(aligned);
    ::madvise(base, length, MADV_HUGEPAGE);
    return base;
}

void UnmapLargeBlock(void* base, size_t bytes)
{
    if (base)
        ::munmap(base, LargeBlockLength(bytes));
}

} // namespace tarn
