#pragma once
// Small value types shared by every layer. Names say the space: TPoint and TRect are
// integer screen, control or bitmap pixels; TTarnRealPoint is a drawing coordinate (page
// pixels for raster and PDF, file units for CAD).

#include <cstdint>

namespace tarn {

struct TPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Right and Bottom are exclusive, as in the class library.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

struct TSize {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const TSize&, const TSize&) = default;
};

struct TTarnRealPoint {
    double X = 0;
    double Y = 0;
    friend bool operator==(const TTarnRealPoint&, const TTarnRealPoint&) = default;
};

// Float point and rectangle of the CAD layer (drawing units, Z kept where it exists).
struct TFPoint {
    double X = 0;
    double Y = 0;
    double Z = 0;
    friend bool operator==(const TFPoint&, const TFPoint&) = default;
};

struct TFRect {
    TFPoint TopLeft;
    TFPoint BottomRight;
    friend bool operator==(const TFRect&, const TFRect&) = default;
};

// One drawing axis: bounds, units (1 inch, 2 centimetre) and dots per unit.
struct TAXIS {
    int axMin = 0;
    int axMax = 0;
    uint16_t axUnits = 1;
    int axResolution = 0;
    friend bool operator==(const TAXIS&, const TAXIS&) = default;
};

constexpr TPoint Point(int x, int y)
{
    return {x, y};
}
constexpr TRect Rect(int l, int t, int r, int b)
{
    return {l, t, r, b};
}
// Both edges included, as the class library's PtInRect is not: callers that need the
// exclusive test compare themselves.
constexpr bool PointInRectInclusive(const TRect& r, const TPoint& p)
{
    return p.X >= r.Left && p.X <= r.Right && p.Y >= r.Top && p.Y <= r.Bottom;
}

} // namespace tarn
