/*
 * Turns one-pixel lines into runs of pixels by integer stepping. Segment walks the longer axis one
 * pixel at a time, asks InDash whether the step is drawn, and hands the pixel to AddPixel, which
 * grows the last run or starts another. The step counter carries the dash phase on and is not
 * reset, so segments must come in drawing order and a separate figure needs its own object.
 */
#include "platform/canvas/ThinLineRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tarn {
namespace {

// Coordinates are held within this distance of the origin, so the stepping arithmetic stays
// inside 64 bits; only lines reaching half a billion pixels off the device are bent by it.
constexpr int64_t kThinCoordLimit = int64_t{1} << 29;

int64_t ClampThinCoord(int64_t v)
{
    return std::clamp(v, -kThinCoordLimit, kThinCoordLimit);
}

int SnapThinCoord(double v)
{
    // NaN would pass through the clamp, and converting it to int is undefined, so it becomes 0
    // here.
    if (!std::isfinite(v))
        return v > 0 ? static_cast<int>(kThinCoordLimit)
                     : (v < 0 ? -static_cast<int>(kThinCoordLimit) : 0);
    const double limit = static_cast<double>(kThinCoordLimit);
    return static_cast<int>(std::clamp(v, -limit, limit));
}

} // namespace

TThinLineRaster::TThinLineRaster(const TRect& bounds, std::vector<double> dashes)
    : bounds_(bounds), dashes_(std::move(dashes))
{
    for (double d : dashes_)
        patternLength_ += d;
    // The negated test also catches a NaN sum. With the dashes cleared the line is solid and
    // InDash takes no remainder by zero.
    if (!(patternLength_ > 0))
        dashes_.clear();
}

bool TThinLineRaster::InDash(int64_t step) const
{
    if (dashes_.empty())
        return true;
    // With lengths 3 and 2, steps 0 to 2 are drawn, 3 and 4 fall in the gap, and step 5 is back at
    // phase 0.
    const double phase = std::fmod(static_cast<double>(step), patternLength_);
    double end = 0;
    for (size_t k = 0; k < dashes_.size(); ++k) {
        end += dashes_[k];
        if (phase < end)
            return k % 2 == 0;
    }
    return false;
}

void TThinLineRaster::AddPixel(int64_t x64, int64_t y64)
{
    const int x = static_cast<int>(x64), y = static_cast<int>(y64);
    if (!runs_.empty()) {
        TRect& r = runs_.back();
        // A single pixel counts as both a row and a column, so the second pixel decides which way
        // its run grows.
        if (r.Height() == 1 && r.Top == y) {
            if (x == r.Right) {
                ++r.Right;
                return;
            }
            if (x == r.Left - 1) {
                --r.Left;
                return;
            }
        }
        if (r.Width() == 1 && r.Left == x) {
            if (y == r.Bottom) {
                ++r.Bottom;
                return;
            }
            if (y == r.Top - 1) {
                --r.Top;
                return;
            }
        }
    }
    runs_.push_back(TRect{x, y, x + 1, y + 1});
}

void TThinLineRaster::Segment(TPoint from, TPoint to)
{
    const int64_t x0 = ClampThinCoord(from.X), y0 = ClampThinCoord(from.Y);
    const int64_t x1 = ClampThinCoord(to.X), y1 = ClampThinCoord(to.Y);
    const int64_t adx = std::abs(x1 - x0), ady = std::abs(y1 - y0);
    const int64_t n = std::max(adx, ady);
    if (n == 0)
        return;
    const bool xMajor = adx >= ady;
    const int64_t m0 = xMajor ? x0 : y0, n0 = xMajor ? y0 : x0;
    const int64_t sm = (xMajor ? x1 - x0 : y1 - y0) > 0 ? 1 : -1;
    const int64_t sn = (xMajor ? y1 - y0 : x1 - x0) >= 0 ? 1 : -1;
    const int64_t aMinor = xMajor ? ady : adx;
    const int64_t majorMin = xMajor ? bounds_.Left : bounds_.Top;
    const int64_t majorMax = (xMajor ? bounds_.Right : bounds_.Bottom) - 1;
    const int64_t minorMin = xMajor ? bounds_.Top : bounds_.Left;
    const int64_t minorMax = (xMajor ? bounds_.Bottom : bounds_.Right) - 1;

    // Only the steps whose pixel lies inside the bounds along the main axis are walked.
    int64_t lo = sm > 0 ? majorMin - m0 : m0 - majorMax;
    int64_t hi = sm > 0 ? majorMax - m0 : m0 - majorMin;
    // From x = 20 to 0 with pixels 0 to 9 allowed, lo is 11 and hi drops from 20 to 19: pixels 9
    // down to 1 are walked and the end point stays out.
    lo = std::max<int64_t>(lo, 0);
    hi = std::min<int64_t>(hi, n - 1);
    // From (0, 0) to (4, 2) the steps give y = 0, 1, 1, 2.
    for (int64_t i = lo; i <= hi; ++i) {
        // The pixel nearest the line across the main axis; halves move away from the start.
        const int64_t across = n0 + sn * ((2 * i * aMinor + n) / (2 * n));
        if (across < minorMin || across > minorMax || !InDash(steps_ + i))
            continue;
        const int64_t along = m0 + sm * i;
        AddPixel(xMajor ? along : across, xMajor ? across : along);
    }
    // Clipped steps count too, so the dash pattern does not shift with the bounds.
    steps_ += n;
}

void TThinLineRaster::Lines(const std::vector<TPoint>& points, bool closed)
{
    for (size_t i = 1; i < points.size(); ++i)
        Segment(points[i - 1], points[i]);
    if (closed && points.size() >= 2)
        Segment(points.back(), points.front());
}

void TThinLineRaster::SnapSegment(TDevicePoint from, TDevicePoint to, TPoint& pixelFrom,
                                  TPoint& pixelTo)
{
    // Equal extents count as horizontal, as in Segment. From (0.5, 2.9) to (10.5, 3.1) the pixels
    // are (1, 2) and (11, 3).
    const bool xMajor = std::abs(to.X - from.X) >= std::abs(to.Y - from.Y);
    auto along = [](double v) { return SnapThinCoord(std::floor(v + 0.5)); };
    auto across = [](double v) { return SnapThinCoord(std::floor(v)); };
    auto snap = [&](TDevicePoint p) {
        return xMajor ? TPoint{along(p.X), across(p.Y)} : TPoint{across(p.X), along(p.Y)};
    };
    pixelFrom = snap(from);
    pixelTo = snap(to);
}

} // namespace tarn
