#pragma once
// A figure made of straight and cubic Bézier pieces in device pixels, stroked or filled in one
// call: filled with holes (alternate rule) or as a union (winding rule).

#include "platform/canvas/CanvasTypes.h"

#include <array>
#include <span>
#include <vector>

namespace tarn {

class TDevicePath {
public:
    enum TKind : uint8_t { Move, Line, Cubic, Close };
    // Move and Line use Points[0]; Cubic holds the two control points and the end point;
    // Close joins the figure back to its start.
    struct TElement {
        TKind Kind = Move;
        std::array<TDevicePoint, 3> Points{};
        friend bool operator==(const TElement&, const TElement&) = default;
    };

    void MoveTo(TDevicePoint p);
    // A Line or Cubic without a preceding Move starts its figure at (0, 0).
    void LineTo(TDevicePoint p);
    void CubicTo(TDevicePoint c1, TDevicePoint c2, TDevicePoint end);
    void CloseFigure();
    // A closed figure through the points; fewer than two points add nothing.
    void AddPolygon(std::span<const TDevicePoint> points);
    void AddRectangle(const TDeviceRect& r);
    // A closed ellipse inscribed in r, as four cubic pieces starting at its rightmost point.
    void AddEllipse(const TDeviceRect& r);

    const std::vector<TElement>& Elements() const { return elements_; }
    bool Empty() const { return elements_.empty(); }
    // Alternate (false, the default) leaves areas covered an even number of times unfilled.
    bool Winding = false;

    friend bool operator==(const TDevicePath&, const TDevicePath&) = default;

private:
    std::vector<TElement> elements_;
};

} // namespace tarn
