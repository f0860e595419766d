#pragma once
// Colour auto-trace over a page bitmap: finding the pixel nearest to a point that differs
// from the background, and walking along a line from pixel to pixel. Colours are compared in
// hue, saturation and value. All coordinates are bitmap pixels, column X and row Y (rows grow
// downwards); directions are numbered 0 to 15 counter-clockwise in steps of 22.5 degrees with
// Y pointing up (0 towards growing X, 4 up on the screen, 8 towards decreasing X, 12 down).

#include "platform/core/Color.h"
#include "platform/core/Geometry.h"

#include <functional>
#include <optional>
#include <vector>

namespace tarn {

// A colour in hue (degrees, 0 to under 360), saturation and value (percent). In a namespace of
// its own: the colour dialog's THSV (whole numbers, 0 to 255) lives in the same program.
namespace trace {
struct THSV {
    double Hue = 0;
    double Sat = 0;
    double Val = 0;
};
} // namespace trace

// One pixel of a traced path with the direction it was reached in (0 to 15) and the last
// turn tried from it (-1 for none).
struct TFoundPoint {
    TPoint Point;
    int InDir = 0;
    int LastSearch = -1;
};

using TPointDynArray = std::vector<TPoint>;

// Every grey (no saturation) has hue 300.
trace::THSV RGBToHSV(TColor theColor);

// |(a.Hue - b.Hue) / 360 * 2| + |(a.Sat - b.Sat) / 100| + |(a.Val - b.Val) / 100|; hues are
// not compared round the circle.
double HSVDistance(const trace::THSV& a, const trace::THSV& b);

// Reads the colour of pixel (x, y); false when the pixel lies outside the bitmap.
using TTracePixelReader = std::function<bool(int x, int y, TColor& color)>;

// AutoTrace results.
enum TAutoTraceResult : int {
    atEndReached = 0,
    atNoStart = 1,
    atNoEnd = 2,
    atLoopOrDeadEnd = 3,
    atNoBitmapOrTooLong = 4
};

class TAutoTracer {
public:
    // A pixel is a line pixel when its distance from the background is greater than the
    // tolerance. Pixels outside the bitmap count as background.
    TAutoTracer(TTracePixelReader reader, TColor background, double tolerance);

    bool IsLinePixel(int x, int y) const;

    // The nearest line pixel: the centre itself, then the rings of radius 1 to maxRadius, each
    // searched clockwise on the screen from its top left corner (top row left to right, right
    // column downwards, bottom row right to left, left column upwards).
    std::optional<TPoint> NearestLinePixel(TPoint centre, int maxRadius) const;

    // The pixel a trace starts or ends at: the centre, else the rings of radius 1 to
    // maxRadius, each searched row below, right column, row above, left column.
    std::optional<TPoint> EndPixel(TPoint centre, int maxRadius) const;

    // Walks from AStart (leaving in the direction of ADir) along line pixels to AEnd; APoints
    // receives the path thinned to points more than `step` pixels apart, ending with the end
    // pixel. Results as TAutoTraceResult; APoints is left alone for results 1 and 2.
    int Trace(const TTarnRealPoint& AStart, const TTarnRealPoint& ADir, const TTarnRealPoint& AEnd,
              int step, TPointDynArray& APoints) const;

    // Longest path the walk may build.
    static constexpr size_t MaxPathLength = 10001;

private:
    TTracePixelReader reader_;
    trace::THSV background_;
    double tolerance_;
};

} // namespace tarn
