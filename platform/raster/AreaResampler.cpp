/*
 * Scales an image by averaging in two passes, columns first and then rows. Run has BuildAxis work
 * out the source range and weights of every output column and row, then walks the output rows from
 * top to bottom. Each needed source row is fetched and filtered horizontally, and is kept while
 * later output rows may still use it. All sums are 32-bit integers.
 */
#include "platform/raster/AreaResampler.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace tarn {

namespace {
// 14 bits leave room in 32: a filtered value is at most 255 * 256 = 65280, and 65280 * 16384 is
// still below 2^32.
constexpr int kWeightBits = 14;
constexpr uint32_t kWeightOne = 1u << kWeightBits;
} // namespace

TAreaResampler::TAreaResampler(int channels, int srcWidth, int srcHeight)
    : channels_(channels), srcWidth_(srcWidth), srcHeight_(srcHeight)
{
}

// With origin 0 and step 2.5, pixel 0 overlaps source pixels 0, 1 and 2 by 1, 1 and 0.5. The
// weights round to 6554, 6554 and 3277, one too many in total, so the first becomes 6553.
TAreaResampler::Axis TAreaResampler::BuildAxis(double origin, double step, int first, int outCount,
                                               int srcCount)
{
    Axis a;
    a.first.resize(static_cast<size_t>(outCount));
    a.count.resize(static_cast<size_t>(outCount));
    a.start.resize(static_cast<size_t>(outCount));
    // Starting above hi, lo stays there when no output pixel touches the source; Run reads that as
    // an empty span.
    a.lo = srcCount;
    std::vector<double> overlap;
    for (int i = 0; i < outCount; ++i) {
        const double n = static_cast<double>(first) + i;
        const double s0 = std::max(origin + n * step, 0.0);
        const double s1 = std::min(origin + (n + 1) * step, static_cast<double>(srcCount));
        const auto idx = static_cast<size_t>(i);
        a.start[idx] = static_cast<uint32_t>(a.weights.size());
        if (s1 <= s0) {
            a.first[idx] = 0;
            a.count[idx] = 0;
            continue;
        }
        const int f = std::clamp(static_cast<int>(std::floor(s0)), 0, srcCount - 1);
        // An end exactly on a pixel border leaves out the next pixel: s1 = 3.0 gives 2 as the last
        // index.
        const int l = std::clamp(static_cast<int>(std::ceil(s1)) - 1, f, srcCount - 1);
        overlap.clear();
        double total = 0;
        for (int k = f; k <= l; ++k) {
            const double o = std::min<double>(k + 1, s1) - std::max<double>(k, s0);
            overlap.push_back(std::max(o, 0.0));
            total += overlap.back();
        }
        uint32_t sum = 0;
        for (size_t k = 0; k < overlap.size(); ++k) {
            const auto w = static_cast<uint32_t>(std::lround(overlap[k] / total * kWeightOne));
            a.weights.push_back(w);
            sum += w;
        }
        // The largest weight absorbs the rounding so that every pixel's weights sum to one.
        auto largest = std::max_element(a.weights.begin() + a.start[idx], a.weights.end());
        *largest = *largest + kWeightOne - sum;
        a.first[idx] = f;
        a.count[idx] = l - f + 1;
        a.lo = std::min(a.lo, f);
        a.hi = std::max(a.hi, l);
    }
    return a;
}

bool TAreaResampler::Run(double x0, double y0, double sx, double sy, int firstX, int firstY,
                         int outWidth, int outHeight, const RowFetch& fetch,
                         const RowEmit& deliver) const
{
    // An empty output counts as finished: deliver is not called.
    if (outWidth <= 0 || outHeight <= 0 || sx <= 0 || sy <= 0)
        return true;
    const Axis ax = BuildAxis(x0, sx, firstX, outWidth, srcWidth_);
    const Axis ay = BuildAxis(y0, sy, firstY, outHeight, srcHeight_);
    const int c = channels_;
    const int span = ax.hi >= ax.lo ? ax.hi - ax.lo + 1 : 0;
    // Holds only the columns the output uses, and at least one pixel so that the buffer is never
    // empty.
    std::vector<uint8_t> source(static_cast<size_t>(std::max(span, 1)) * c);
    std::vector<uint8_t> out(static_cast<size_t>(outWidth) * c);
    // Horizontally filtered source rows, values scaled by 256, kept while rows still need them.
    std::deque<std::pair<int, std::vector<uint16_t>>> rows;
    // The returned reference stays valid while rows are appended, because a deque does not move
    // its elements when it grows at the end.
    const auto filtered = [&](int r) -> const std::vector<uint16_t>& {
        for (const auto& kept : rows)
            if (kept.first == r)
                return kept.second;
        std::vector<uint16_t> h(static_cast<size_t>(outWidth) * c, 0);
        if (span > 0) {
            fetch(r, ax.lo, span, source.data());
            for (int i = 0; i < outWidth; ++i) {
                const auto idx = static_cast<size_t>(i);
                const uint8_t* p = source.data() + static_cast<size_t>(ax.first[idx] - ax.lo) * c;
                const uint32_t* w = ax.weights.data() + ax.start[idx];
                for (int ch = 0; ch < c; ++ch) {
                    uint32_t acc = 0;
                    for (int k = 0; k < ax.count[idx]; ++k)
                        acc += w[k] * p[k * c + ch];
                    // Drops 6 of the 14 weight bits with rounding and so keeps 8 fraction bits: a
                    // constant 255 gives 255 * 16384 >> 6 = 65280.
                    h[idx * c + static_cast<size_t>(ch)] = static_cast<uint16_t>((acc + 32) >> 6);
                }
            }
        }
        rows.emplace_back(r, std::move(h));
        return rows.back().second;
    };
    for (int j = 0; j < outHeight; ++j) {
        const auto jdx = static_cast<size_t>(j);
        const int first = ay.first[jdx];
        // Source ranges move only downwards with j, so rows above this one's first are finished
        // with.
        while (!rows.empty() && rows.front().first < first)
            rows.pop_front();
        std::fill(out.begin(), out.end(), 0);
        if (ay.count[jdx] > 0) {
            std::vector<uint32_t> acc(out.size(), 0);
            const uint32_t* w = ay.weights.data() + ay.start[jdx];
            for (int k = 0; k < ay.count[jdx]; ++k) {
                const std::vector<uint16_t>& h = filtered(first + k);
                for (size_t n = 0; n < acc.size(); ++n)
                    acc[n] += w[k] * h[n];
            }
            // 22 bits are the 14 of the vertical weight and the 8 fraction bits; adding 1 << 21
            // rounds to nearest.
            for (size_t n = 0; n < acc.size(); ++n)
                out[n] = static_cast<uint8_t>(std::min<uint32_t>((acc[n] + (1u << 21)) >> 22, 255));
        }
        // The same buffer is refilled for the next row, so deliver must use or copy it before
        // returning.
        if (!deliver(j, out.data()))
            return false;
    }
    return true;
}

} // namespace tarn
