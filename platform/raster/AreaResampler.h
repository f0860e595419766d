#pragma once
// Area-averaging resampler shared by resizing and painting: every output pixel is the mean of
// the source area it covers (the source pixels it overlaps, weighted by the overlap). Source
// rows are fetched once each, in order, so a bilevel page is expanded row by row.

#include <cstdint>
#include <functional>
#include <vector>

namespace tarn {

class TAreaResampler {
public:
    // Fills out with count pixels of source row `row` from column x0, channels bytes each.
    using RowFetch = std::function<void(int row, int x0, int count, uint8_t* out)>;
    // Receives output row j (outWidth pixels, channels bytes each); answers false to stop.
    using RowEmit = std::function<bool(int j, const uint8_t* row)>;

    TAreaResampler(int channels, int srcWidth, int srcHeight);

    // Output pixel (i, j) is pixel (firstX + i, firstY + j) of a grid whose pixel (n, m) covers
    // source x from x0 + n * sx to x0 + (n + 1) * sx and source y likewise (sx, sy > 0), so a
    // part of the grid computes exactly what the whole grid computes there. Parts outside the
    // source do not count; an output pixel with no source under it is black. Answers false
    // when deliver asked to stop.
    bool Run(double x0, double y0, double sx, double sy, int firstX, int firstY, int outWidth,
             int outHeight, const RowFetch& fetch, const RowEmit& deliver) const;

private:
    struct Axis {
        std::vector<int> first;        // first source index per output pixel
        std::vector<int> count;        // number of source pixels
        std::vector<uint32_t> start;   // offset of its weights in weights
        std::vector<uint32_t> weights; // fixed point, summing to 1 << 14 per output pixel
        int lo = 0;                    // smallest source index used
        int hi = -1;                   // largest source index used
    };
    static Axis BuildAxis(double origin, double step, int first, int outCount, int srcCount);

    int channels_;
    int srcWidth_;
    int srcHeight_;
};

} // namespace tarn
