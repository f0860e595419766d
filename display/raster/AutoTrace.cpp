/*
 * Tells line pixels from background by colour and walks along them from a start to an end point.
 * IsLinePixel is the one test behind both ring searches and the walk: it reads a colour, converts
 * it and compares its distance from the background with the tolerance. Trace snaps both ends to
 * line pixels, then searches depth first, with the path as its stack. Each entry remembers the
 * last turn tried, so a dead end is popped and the pixel before it goes on with its next turn. The
 * finished path is thinned before it is handed out.
 */
#include "display/raster/AutoTrace.h"

#include "Components/oem/TarnNumbers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace tarn {
namespace {

// Turns tried from a pixel, in this order; straight back (+-8) never.
constexpr int kTurns[15] = {0, -1, 1, 2, -2, -3, 3, 4, -4, -5, 5, 6, -6, -7, 7};

struct TTraceOffset {
    int dx;
    int dy; // counted upwards: the pixel tried is (X + dx, Y - dy)
};

// Per direction, the pixels tried, farthest first (so a straight line goes four at a time).
const std::vector<TTraceOffset> kCandidates[16] = {
    {{4, 0}, {3, 0}, {2, 0}, {1, 0}},
    {{3, 2}, {3, 1}, {2, 1}},
    {{3, 3}, {2, 2}, {1, 1}},
    {{2, 3}, {1, 3}, {1, 2}},
    {{0, 4}, {0, 3}, {0, 2}, {0, 1}},
    {{-2, 3}, {-1, 3}, {-1, 2}},
    {{-3, 3}, {-2, 2}, {-1, 1}},
    {{-3, 2}, {-3, 1}, {-2, 1}},
    {{-4, 0}, {-3, 0}, {-2, 0}, {-1, 0}},
    {{-3, -2}, {-3, -1}, {-2, -1}},
    {{-3, -3}, {-2, -2}, {-1, -1}},
    {{-2, -3}, {-1, -3}, {-1, -2}},
    {{0, -4}, {0, -3}, {0, -2}, {0, -1}},
    {{2, -3}, {1, -3}, {1, -2}},
    {{3, -3}, {2, -2}, {1, -1}},
    {{3, -2}, {3, -1}, {2, -1}},
};

double TracePointDistance(TPoint a, TPoint b)
{
    return std::hypot(static_cast<double>(a.X) - b.X, static_cast<double>(a.Y) - b.Y);
}

// X fills the upper half and Y the lower. The unsigned cast keeps the sign bits of a negative Y
// out of X's half, so different pixels never share a key.
int64_t TracePixelKey(TPoint p)
{
    return (static_cast<int64_t>(p.X) << 32) ^ static_cast<uint32_t>(p.Y);
}

TPoint TraceRoundedPixel(const TTarnRealPoint& p)
{
    return {static_cast<int>(Round(p.X)), static_cast<int>(Round(p.Y))};
}

} // namespace

trace::THSV RGBToHSV(TColor theColor)
{
    const double r = GetRValue(theColor), g = GetGValue(theColor), b = GetBValue(theColor);
    const double M = std::max({r, g, b});
    const double m = std::min({r, g, b});
    const double delta = M - m;
    const double s = M != 0 ? delta * 255 / M : 0;
    // Greys keep -1, as their delta of 0 cannot be divided by; -1 * 60 + 360 then gives their hue
    // of 300.
    double h = -1;
    if (s != 0) {
        if (r == M)
            h = (g - b) / delta;
        else if (g == M)
            h = (b - r) / delta + 2;
        else
            h = (r - g) / delta + 4;
    }
    trace::THSV hsv;
    hsv.Hue = h * 60;
    // Negative when red is largest and blue exceeds green: (255, 0, 128) gives about -30, which
    // becomes 330.
    if (hsv.Hue < 0)
        hsv.Hue += 360;
    hsv.Sat = s * 100 / 255;
    hsv.Val = M * 100 / 255;
    return hsv;
}

// Black against white gives 0 + 0 + 1 = 1; pure red against white gives 300 / 360 * 2 + 1 + 0,
// about 2.67.
double HSVDistance(const trace::THSV& a, const trace::THSV& b)
{
    return std::fabs((a.Hue - b.Hue) / 360 * 2) + std::fabs((a.Sat - b.Sat) / 100) +
           std::fabs((a.Val - b.Val) / 100);
}

TAutoTracer::TAutoTracer(TTracePixelReader reader, TColor background, double tolerance)
    : reader_(std::move(reader)), background_(RGBToHSV(background)), tolerance_(tolerance)
{
}

bool TAutoTracer::IsLinePixel(int x, int y) const
{
    TColor color = 0;
    // Beyond the bitmap there is only background, whatever colour the reader would invent.
    if (!reader_(x, y, color))
        return false;
    return HSVDistance(background_, RGBToHSV(color)) > tolerance_;
}

std::optional<TPoint> TAutoTracer::NearestLinePixel(TPoint c, int maxRadius) const
{
    if (IsLinePixel(c.X, c.Y))
        return c;
    // Rings are squares, so a pixel 3 columns and 3 rows away is found before one 4 columns away
    // in the same row.
    for (int r = 1; r <= maxRadius; ++r) {
        for (int x = c.X - r; x <= c.X + r; ++x)
            if (IsLinePixel(x, c.Y - r))
                return TPoint{x, c.Y - r};
        for (int y = c.Y - r; y <= c.Y + r; ++y)
            if (IsLinePixel(c.X + r, y))
                return TPoint{c.X + r, y};
        for (int x = c.X + r; x >= c.X - r; --x)
            if (IsLinePixel(x, c.Y + r))
                return TPoint{x, c.Y + r};
        for (int y = c.Y + r; y >= c.Y - r; --y)
            if (IsLinePixel(c.X - r, y))
                return TPoint{c.X - r, y};
    }
    return std::nullopt;
}

std::optional<TPoint> TAutoTracer::EndPixel(TPoint c, int maxRadius) const
{
    if (IsLinePixel(c.X, c.Y))
        return c;
    for (int r = 1; r <= maxRadius; ++r) {
        for (int x = c.X - r; x <= c.X + r; ++x)
            if (IsLinePixel(x, c.Y + r))
                return TPoint{x, c.Y + r};
        for (int y = c.Y - r; y <= c.Y + r; ++y)
            if (IsLinePixel(c.X + r, y))
                return TPoint{c.X + r, y};
        for (int x = c.X - r; x <= c.X + r; ++x)
            if (IsLinePixel(x, c.Y - r))
                return TPoint{x, c.Y - r};
        for (int y = c.Y - r; y <= c.Y + r; ++y)
            if (IsLinePixel(c.X - r, y))
                return TPoint{c.X - r, y};
    }
    return std::nullopt;
}

int TAutoTracer::Trace(const TTarnRealPoint& AStart, const TTarnRealPoint& ADir,
                       const TTarnRealPoint& AEnd, int step, TPointDynArray& APoints) const
{
    const std::optional<TPoint> start = EndPixel(TraceRoundedPixel(AStart), step);
    if (!start)
        return atNoStart;
    const std::optional<TPoint> end = EndPixel(TraceRoundedPixel(AEnd), step);
    if (!end)
        return atNoEnd;
    const TPoint E = *end;
    // When the ends lie within a step of each other, arrival counts only after the walk has first
    // moved more than a step away from E; otherwise it would end on its first pixel.
    bool far = std::hypot(AStart.X - AEnd.X, AStart.Y - AEnd.Y) > step;
    // Rows grow downwards, hence start minus target for Y. A target 10 right and 10 up gives 45
    // degrees, direction 2; one straight down gives -4, which becomes 12.
    int d0 = static_cast<int>(
        Round(std::atan2(AStart.Y - ADir.Y, ADir.X - AStart.X) / (3.14159265358979323846 / 8)));
    if (d0 < 0)
        d0 += 16;

    std::vector<TFoundPoint> path{{*start, d0, -1}};
    // How often each pixel occurs in the path, for the loop test.
    std::unordered_map<int64_t, int> onPath{{TracePixelKey(*start), 1}};
    int result = atLoopOrDeadEnd;
    bool finished = false;
    while (!finished) {
        // The push_back below may move the entries and invalidate this reference, so only next and
        // direction are used after it.
        TFoundPoint& t = path.back();
        std::optional<TPoint> next;
        int direction = 0;
        // LastSearch lives in the path entry, so a pixel reached again by backtracking resumes
        // after the turn that failed.
        while (!next && ++t.LastSearch <= 14) {
            direction = (t.InDir + kTurns[t.LastSearch] + 16) % 16;
            // Only the landing pixel is tested, so a straight jump of four can cross a gap of
            // three background pixels.
            for (const TTraceOffset& o : kCandidates[direction])
                if (IsLinePixel(t.Point.X + o.dx, t.Point.Y - o.dy)) {
                    next = TPoint{t.Point.X + o.dx, t.Point.Y - o.dy};
                    break;
                }
        }
        if (next) {
            const TPoint P = *next;
            path.push_back({P, direction, -1});
            if (far) {
                if (TracePointDistance(P, E) <= step) {
                    path.push_back({E, direction, -1});
                    result = atEndReached;
                    finished = true;
                }
            } else {
                far = TracePointDistance(P, E) > step;
            }
            // Counts P and tests its earlier count in one go. Popped pixels are uncounted below,
            // so only a pixel still on the path makes a loop.
            if (!finished && onPath[TracePixelKey(P)]++ > 0) {
                result = atLoopOrDeadEnd;
                finished = true;
            }
        } else if (path.size() == 1) {
            // The start itself has no turns left: the empty path makes the call return with no
            // points.
            path.clear();
            finished = true;
        } else {
            --onPath[TracePixelKey(path.back().Point)];
            path.pop_back();
        }
        if (!finished && path.size() > MaxPathLength) {
            result = atNoBitmapOrTooLong;
            finished = true;
        }
    }

    APoints.clear();
    if (path.empty())
        return atLoopOrDeadEnd;
    APoints.push_back(path.front().Point);
    // With step 5, path pixels at X 0, 4, 8, 12 and 16 in one row leave 0, 8 and 16.
    for (size_t i = 1; i < path.size(); ++i)
        if (TracePointDistance(path[i].Point, APoints.back()) > step)
            APoints.push_back(path[i].Point);
    // E is added after a loop or an overlong path too, so only the result tells whether the walk
    // reached it.
    if (!(APoints.back() == E))
        APoints.push_back(E);
    return result;
}

} // namespace tarn
