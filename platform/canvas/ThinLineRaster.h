#pragma once
// TThinLineRaster: the pixels of one-pixel lines, stepped here so that every thin line keeps
// the canvas rule whichever way it runs: a segment covers its pixels from its start point up
// to, not including, its end point, in drawing order. Joined segments therefore touch each
// vertex exactly once, and the last point of an open polyline is left out.
//
// Coordinates are device pixels. Dash and gap lengths count pixel steps along the line and
// run on from one segment to the next. Only the pixels inside the bounds are produced, so a
// line running far off the device costs no more than its visible part.

#include "platform/canvas/CanvasTypes.h"

#include <cstdint>
#include <vector>

namespace tarn {

class TThinLineRaster {
public:
    // bounds: the pixels that may be produced (right and bottom exclusive). dashes: dash and
    // gap lengths in pixels, alternating, an even count of positive values; empty is solid.
    explicit TThinLineRaster(const TRect& bounds, std::vector<double> dashes = {});

    // The pixels from `from` up to, not including, `to`. A segment of no length covers none.
    void Segment(TPoint from, TPoint to);
    // Connected segments through the points, closed back to the first when asked.
    void Lines(const std::vector<TPoint>& points, bool closed);

    // Two fractional end points as pixels: along the axis the line mostly runs, a coordinate
    // lands on the pixel whose middle it reaches (x.5 goes up); across it, on the pixel that
    // holds it. Lines on whole coordinates keep them.
    static void SnapSegment(TDevicePoint from, TDevicePoint to, TPoint& pixelFrom, TPoint& pixelTo);

    // The covered pixels as runs of one row or one column (right and bottom exclusive), in
    // drawing order; a pixel covered by two segments appears twice.
    const std::vector<TRect>& Runs() const { return runs_; }

private:
    bool InDash(int64_t step) const;
    void AddPixel(int64_t x, int64_t y);

    TRect bounds_;
    std::vector<double> dashes_;
    double patternLength_ = 0;
    // Pixel steps taken so far along the whole figure: the dash phase.
    int64_t steps_ = 0;
    std::vector<TRect> runs_;
};

} // namespace tarn
