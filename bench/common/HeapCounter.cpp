/*
 * Replaces the global operator new and delete to keep atomic totals of the bytes held and their
 * peak.
 */
#include "bench/common/HeapCounter.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {
std::atomic<long long> gHeld{0};
std::atomic<long long> gPeak{0};
} // namespace

void* operator new(std::size_t size)
{
    void* p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    const long long held = gHeld += static_cast<long long>(malloc_usable_size(p));
    long long peak = gPeak.load();
    // A failed exchange reloads peak, so the loop ends once this figure is stored or another
    // thread's is at least as high.
    while (held > peak && !gPeak.compare_exchange_weak(peak, held)) {
    }
    return p;
}

void operator delete(void* p) noexcept
{
    // The size must be read before free, while the block is still valid.
    if (p)
        gHeld -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    operator delete(p);
}

namespace tarn::bench {

long long HeapHeld()
{
    return gHeld.load();
}

long long HeapPeak()
{
    return gPeak.load();
}

void ResetHeapPeak()
{
    gPeak = gHeld.load();
}

} // namespace tarn::bench
