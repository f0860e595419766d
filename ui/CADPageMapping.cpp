/*
 * Converts between drawing units and device pixels by one factor and the source's top left corner.
 * The destination must be set before the drawing or source, because SetSourceRect works the factor
 * out from it and a later SetDestRect does not recompute it.
 */
#include "ui/CADPageMapping.h"

#include <algorithm>
#include <cmath>

namespace tarn {

namespace {

double Width(const TFRect& r)
{
    return r.BottomRight.X - r.TopLeft.X;
}

double Height(const TFRect& r)
{
    return r.BottomRight.Y - r.TopLeft.Y;
}

// Halves to even, as every rounding of the system; far points are held to the integer range.
int RoundPixel(double v)
{
    // NaN would pass through the clamp, and converting it to int is undefined.
    if (std::isnan(v))
        return 0;
    return static_cast<int>(std::nearbyint(std::clamp(v, -1e9, 1e9)));
}

} // namespace

int TCADPageMapping::SizeX() const
{
    return RoundPixel(fDrawingWidth);
}

int TCADPageMapping::SizeY() const
{
    return RoundPixel(fDrawingHeight);
}

void TCADPageMapping::SetDrawingRect(const TFRect& r)
{
    fDrawingRect = r;
    fDrawingWidth = std::abs(Width(r));
    fDrawingHeight = std::abs(Height(r));
    // Follows the width and height, since SetSourceRect leaves the factor alone while the drawing
    // width is 0.
    SetSourceRect(r);
}

void TCADPageMapping::SetSourceRect(const TFRect& r)
{
    if (fDestRect.Width() == 0 || std::abs(Width(r) * Height(r)) < 1e-10)
        return;
    fSourceRect = r;
    fOriginalSourceRect = r;
    if (Width(r) == 0 || Height(r) == 0 || fDrawingWidth == 0)
        return;
    // A 100 x 50 source in a 400 x 300 destination gives 4 in raster mode; CAD mode takes the
    // larger of 4 and 6.
    CnvFactor = std::abs(fDestRect.Width() / Width(r));
    if (!RasterMode)
        CnvFactor = std::max(CnvFactor, std::abs(fDestRect.Height() / Height(r)));
}

// In CAD mode Y is subtracted from the source's top because pixels count downwards: top 100, point
// 70 and factor 2 land 60 pixels below the destination's top.
TPoint TCADPageMapping::PrintDrawingToScreen(const TTarnRealPoint& p, bool rotated) const
{
    const double f = CnvFactor;
    const TFPoint& s = fSourceRect.TopLeft;
    const int left = fDestRect.Left;
    const int top = fDestRect.Top;
    if (RasterMode && !rotated)
        return {left + RoundPixel((p.X - s.X) * f), top + RoundPixel((p.Y - s.Y) * f)};
    if (!RasterMode && !rotated)
        return {left + RoundPixel((p.X - s.X) * f), top + RoundPixel((s.Y - p.Y) * f)};
    if (RasterMode)
        return {left + RoundPixel((p.Y - s.X) * f),
                top + RoundPixel((fDrawingHeight - p.X - s.Y) * f)};
    return {left + RoundPixel((-s.X - p.Y) * f), top + RoundPixel((s.Y - p.X) * f)};
}

void TCADPageMapping::Pan(int dx, int dy)
{
    if (CnvFactor == 0)
        return;
    // With a factor of 4, a drag 20 pixels right moves the source 5 units left, so the drawing
    // follows the pointer.
    const double mx = -dx / CnvFactor;
    const double my = (RasterMode ? -dy : dy) / CnvFactor;
    fSourceRect.TopLeft.X += mx;
    fSourceRect.BottomRight.X += mx;
    fSourceRect.TopLeft.Y += my;
    fSourceRect.BottomRight.Y += my;
    fOriginalSourceRect = fSourceRect;
}

} // namespace tarn
