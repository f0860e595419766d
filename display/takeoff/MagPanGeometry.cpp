/*
 * Converts rectangles between page and overview pixels, fits the pan window to the page's
 * proportions and lays out the magnifier. The magnifier treats each axis alone with the same
 * steps: centre the view on the cursor, then cut or shift it at the page's edges and record how
 * far the cross-hair leaves the centre. Nothing is kept between calls.
 */
#include "display/takeoff/MagPanGeometry.h"

#include "Components/oem/TarnNumbers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tarn {

namespace {

constexpr double kMagPanLimit = 1 << 30;

int RoundMagPan(double v)
{
    // NaN passes through clamp unchanged and has no integer value; the clamp keeps every other
    // value within int.
    if (std::isnan(v))
        return 0;
    return static_cast<int>(Round(std::clamp(v, -kMagPanLimit, kMagPanLimit)));
}

// One axis of the magnifier layout (step b and c horizontally, d vertically).
void LayoutMagnifierAxis(double cursor, double m, double shown, int extent, int& srcStart,
                         int& srcEnd, int& destEnd, int& offset)
{
    srcStart = RoundMagPan(cursor - shown / 2);
    // Box 200, m 2, cursor 10: shown is 100, the start -40 becomes 0 and the offset -80, so the
    // cross-hair stands at 100 - 80 = 20, the cursor's place.
    if (srcStart < 0) {
        offset = RoundMagPan(srcStart * m);
        srcStart = 0;
    }
    srcEnd = RoundMagPan(srcStart + shown);
    if (RoundMagPan(shown) > extent) {
        // The page is narrower than the view: it takes only its share of the box, and the
        // cross-hair, counted from that share's centre, stays on the cursor.
        destEnd = RoundMagPan(destEnd * extent / shown);
        srcEnd = extent;
        offset = RoundMagPan((cursor - srcStart) * m) - destEnd / 2;
    } else if (srcEnd > extent) {
        // Same box, page 300, cursor 280: the view 230..330 shifts to 200..300 and the offset is
        // 60.
        offset = RoundMagPan((srcEnd - extent) * m);
        srcEnd = extent;
        srcStart = extent - RoundMagPan(shown);
    }
}

} // namespace

TRect TPanOverview::ToOverview(const TRect& d) const
{
    return {RoundMagPan((d.Left - Picture.Left) * Scale),
            RoundMagPan((d.Top - Picture.Top) * Scale),
            RoundMagPan((d.Right - Picture.Left) * Scale),
            RoundMagPan((d.Bottom - Picture.Top) * Scale)};
}

TRect TPanOverview::ToDrawing(const TRect& o) const
{
    if (Scale == 0)
        return {Picture.Left, Picture.Top, Picture.Left, Picture.Top};
    return {RoundMagPan(o.Left / Scale) + Picture.Left, RoundMagPan(o.Top / Scale) + Picture.Top,
            RoundMagPan(o.Right / Scale) + Picture.Left,
            RoundMagPan(o.Bottom / Scale) + Picture.Top};
}

TSize PanReshapeGrowth(int boxW, int boxH, int pageW, int pageH)
{
    if (pageW == 0 || pageH == 0)
        return {0, 0};
    const double byHeight = static_cast<double>(boxH) / pageH;
    const double byWidth = static_cast<double>(boxW) / pageW;
    if (byHeight > byWidth)
        return {RoundMagPan(static_cast<double>(pageW) * boxH / pageH) - boxW, 0};
    // A 200 x 100 box for a square page must grow 100 in height.
    return {0, RoundMagPan(static_cast<double>(pageH) * boxW / pageW) - boxH};
}

TRect CentredOverviewRect(const TRect& current, int X, int Y, int boxW, int boxH)
{
    const int w = current.Right - current.Left + 1;
    const int h = current.Bottom - current.Top + 1;
    TRect r;
    r.Left = std::max(0, X - w / 2);
    r.Top = std::max(0, Y - h / 2);
    // Sizes count both edge pixels here. A 20-wide rectangle centred at 95 in a box of 100 gets
    // Right 99, and Left is then recomputed as 80 to keep the full width.
    r.Right = std::min(boxW - 1, r.Left + w - 1);
    r.Bottom = std::min(boxH - 1, r.Top + h - 1);
    r.Left = r.Right - w + 1;
    r.Top = r.Bottom - h + 1;
    return r;
}

std::optional<TMagnifierLayout> LayoutMagnifier(double cursorX, double cursorY, int zoomPercent,
                                                int boxW, int boxH, const TRect& drawingRect)
{
    const int W = drawingRect.Width(), H = drawingRect.Height();
    // The product is taken in 64 bits because a large page's area can overflow int.
    if (static_cast<int64_t>(W) * H < 1 || zoomPercent <= 0)
        return std::nullopt;
    const double m = zoomPercent / 100.0;
    const double sw = boxW / m, sh = boxH / m;
    TMagnifierLayout l;
    l.DestRect = {0, 0, boxW, boxH};
    LayoutMagnifierAxis(cursorX, m, sw, W, l.SrcRect.Left, l.SrcRect.Right, l.DestRect.Right,
                        l.CursorOffsetX);
    LayoutMagnifierAxis(cursorY, m, sh, H, l.SrcRect.Top, l.SrcRect.Bottom, l.DestRect.Bottom,
                        l.CursorOffsetY);
    return l;
}

} // namespace tarn
