/*
 * Builds a figure as a flat list of elements, each holding a kind and room for three device
 * points. The whole shapes are composed from the basic calls, so code that walks the list needs to
 * handle just the four element kinds.
 */
#include "platform/canvas/DevicePath.h"

namespace tarn {

void TDevicePath::MoveTo(TDevicePoint p)
{
    elements_.push_back({Move, {p}});
}

void TDevicePath::LineTo(TDevicePoint p)
{
    elements_.push_back({Line, {p}});
}

void TDevicePath::CubicTo(TDevicePoint c1, TDevicePoint c2, TDevicePoint end)
{
    elements_.push_back({Cubic, {c1, c2, end}});
}

void TDevicePath::CloseFigure()
{
    elements_.push_back({Close, {}});
}

void TDevicePath::AddPolygon(std::span<const TDevicePoint> points)
{
    if (points.size() < 2)
        return;
    MoveTo(points[0]);
    for (size_t i = 1; i < points.size(); ++i)
        LineTo(points[i]);
    // The close element draws the last side, so no line back to the first point is added; four
    // corners give Move, three Lines and Close.
    CloseFigure();
}

void TDevicePath::AddRectangle(const TDeviceRect& r)
{
    const TDevicePoint corners[] = {
        {r.X, r.Y}, {r.X + r.Width, r.Y}, {r.X + r.Width, r.Y + r.Height}, {r.X, r.Y + r.Height}};
    AddPolygon(corners);
}

void TDevicePath::AddEllipse(const TDeviceRect& r)
{
    // Control points at 4/3 * (sqrt(2) - 1) of the radius put each quarter's midpoint on the
    // ellipse; the largest departure elsewhere is below 0.03 % of the radius.
    constexpr double k = 0.5522847498307936;
    const double rx = r.Width / 2, ry = r.Height / 2;
    const double cx = r.X + rx, cy = r.Y + ry;
    const double kx = k * rx, ky = k * ry;
    // With y growing downwards the pieces end at the bottom, left, top and right; for r = {0, 0,
    // 100, 50} the first one ends at (50, 50).
    MoveTo({cx + rx, cy});
    CubicTo({cx + rx, cy + ky}, {cx + kx, cy + ry}, {cx, cy + ry});
    CubicTo({cx - kx, cy + ry}, {cx - rx, cy + ky}, {cx - rx, cy});
    CubicTo({cx - rx, cy - ky}, {cx - kx, cy - ry}, {cx, cy - ry});
    CubicTo({cx + kx, cy - ry}, {cx + rx, cy - ky}, {cx + rx, cy});
    CloseFigure();
}

} // namespace tarn
