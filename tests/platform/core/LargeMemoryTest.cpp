#include "platform/core/LargeMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>

using namespace tarn;

namespace {

// A vector that grows from the standard allocator's blocks into mapped ones and back keeps
// its contents at every step; each block returns the way it came (a mismatch would crash or
// be reported by the address sanitizer).
TEST(LargeMemory, VectorsGrowAndShrinkAcrossTheMappedSize)
{
    TLargeVector<uint64_t> v;
    const size_t large = kLargeBlockBytes / sizeof(uint64_t);
    for (uint64_t i = 0; i < 3 * large; ++i)
        v.push_back(i * 7);
    ASSERT_EQ(v.size(), 3 * large);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(v.data()) % (uintptr_t{2} << 20), 0u);
    for (size_t i = 0; i < v.size(); i += 4093)
        ASSERT_EQ(v[i], i * 7);
    EXPECT_EQ(v.back(), (3 * large - 1) * 7);

    v.resize(100);
    v.shrink_to_fit();
    EXPECT_EQ(std::accumulate(v.begin(), v.end(), uint64_t{0}), uint64_t{7 * 99 * 100 / 2});

    // A fresh mapped block reads as zeros, as value-initialised memory must.
    TLargeVector<uint32_t> zeros(kLargeBlockBytes / sizeof(uint32_t) + 1);
    EXPECT_EQ(zeros.front(), 0u);
    EXPECT_EQ(zeros.back(), 0u);
    TLargeVector<uint32_t> copy = zeros;
    copy.back() = 9;
    EXPECT_EQ(zeros.back(), 0u);
}

TEST(LargeMemory, BlocksAreAlignedAndTheirLengthCoversTheRequest)
{
    const size_t requests[] = {1, kLargeBlockBytes - 1, kLargeBlockBytes, kLargeBlockBytes + 1};
    for (size_t bytes : requests) {
        SCOPED_TRACE(bytes);
        const size_t length = LargeBlockLength(bytes);
        EXPECT_GE(length, bytes);
        EXPECT_EQ(length % (size_t{2} << 20), 0u);
        auto* block = static_cast<unsigned char*>(MapLargeBlock(bytes));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % (uintptr_t{2} << 20), 0u);
        block[0] = 1;
        block[length - 1] = 2;
        UnmapLargeBlock(block, bytes);
    }
    EXPECT_EQ(MapLargeBlock(0), nullptr);
    EXPECT_THROW(TLargeAllocator<uint64_t>{}.allocate(SIZE_MAX / 4), std::bad_array_new_length);
}

} // namespace
