#pragma once
// Blocks of tens of megabytes (a sheet's bitmap, a drawing's entity boxes and spatial index):
// the kernel hands fresh memory over a 4 KiB page at a time on first touch, and on a virtual
// machine those faults cost more than filling the block. Blocks from here are mapped at a
// 2 MiB boundary and offered for transparent huge pages (granted where the kernel allows them
// on request, the "madvise" mode most distributions default to).

#include <cstddef>
#include <limits>
#include <memory>
#include <new>
#include <vector>

namespace tarn {

// Below this, small pages cost little and a mapping of its own would cost more.
inline constexpr size_t kLargeBlockBytes = size_t{8} << 20;

// The length MapLargeBlock maps for a block of bytes.
size_t LargeBlockLength(size_t bytes);
// Maps LargeBlockLength(bytes) zeroed bytes at a 2 MiB boundary; null when the system refuses.
void* MapLargeBlock(size_t bytes);
// Releases a block from MapLargeBlock(bytes).
void UnmapLargeBlock(void* base, size_t bytes);

// An allocator whose blocks of kLargeBlockBytes or more come from MapLargeBlock; smaller ones
// come from the standard allocator. The size decides, so a block returns the way it came.
template <typename T> class TLargeAllocator {
public:
    using value_type = T;

    TLargeAllocator() noexcept = default;
    template <typename U> TLargeAllocator(const TLargeAllocator<U>&) noexcept {}

    T* allocate(size_t n)
    {
        if (n > std::numeric_limits<size_t>::max() / 2 / sizeof(T))
            throw std::bad_array_new_length();
        if (n * sizeof(T) < kLargeBlockBytes)
            return std::allocator<T>{}.allocate(n);
        if (void* p = MapLargeBlock(n * sizeof(T)))
            return static_cast<T*>(p);
        throw std::bad_alloc();
    }

    void deallocate(T* p, size_t n) noexcept
    {
        if (n * sizeof(T) < kLargeBlockBytes)
            std::allocator<T>{}.deallocate(p, n);
        else
            UnmapLargeBlock(p, n * sizeof(T));
    }

    template <typename U> bool operator==(const TLargeAllocator<U>&) const noexcept
    {
        return true;
    }
};

template <typename T> using TLargeVector = std::vector<T, TLargeAllocator<T>>;

} // namespace tarn
