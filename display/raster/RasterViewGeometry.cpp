/*
 * Works out where a page bitmap lands in a paint box and converts points between the two. Fit
 * comes first: it sets the PictureRect, DestRect, Zoom and MinZoom that the other methods work
 * from. ZoomAbout, ResizeDestAbout and PanTo then rewrite DestRect, and the first two derive Zoom
 * again from its new width. The scroll, drag and auto-scroll methods are const and only answer a
 * move, which the caller has to apply itself.
 */
#include "display/raster/RasterViewGeometry.h"

#include "Components/oem/TarnNumbers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tarn {

namespace {

// Screen coordinates stay well inside the integer range, whatever the zoom asks for.
constexpr int64_t kCoordLimit = int64_t{1} << 30;

// Takes 64 bits because two coordinates at the limit add up to 2^31, one more than an int holds;
// callers therefore widen before they add and clamp afterwards.
int ClampCoord(int64_t v)
{
    return static_cast<int>(std::clamp(v, -kCoordLimit, kCoordLimit));
}

int RoundCoord(double v)
{
    // A NaN compares false with 0 and so lands on the positive limit, as does plus infinity.
    if (!std::isfinite(v))
        return v < 0 ? static_cast<int>(-kCoordLimit) : static_cast<int>(kCoordLimit);
    // The clamp comes before Round so that the rounded value surely fits an integer.
    return ClampCoord(
        Round(std::clamp(v, -static_cast<double>(kCoordLimit), static_cast<double>(kCoordLimit))));
}

} // namespace

bool TRasterViewGeometry::Fit(int W, int H, int PW, int PH)
{
    if (static_cast<int64_t>(W) * H == 0)
        return false;
    // Spans of one pixel at least: the fit divides by them.
    const int wSpan = std::max(W - 1, 1);
    const int hSpan = std::max(H - 1, 1);
    // A 1001 x 501 bitmap in an 800 x 600 box gives spans 1000 and 500, and a zoom of min(600 /
    // 500, 800 / 1000) = 0.8. The destination becomes 799 x 399.
    PictureRect = {0, 0, wSpan, hSpan};
    Zoom = std::min(static_cast<double>(PH) / hSpan, static_cast<double>(PW) / wSpan);
    // A page only a few pixels wide or high would round to no width at all, and a zoom of 0
    // maps nothing; the destination keeps at least one pixel each way.
    DestRect = {0, 0, std::max(RoundCoord(wSpan * Zoom) - 1, 1),
                std::max(RoundCoord(hSpan * Zoom) - 1, 1)};
    // Rounding changed the width, so the zoom is taken again from the pixels really used: 799 /
    // 1000 = 0.799 in the example above.
    Zoom = static_cast<double>(DestRect.Width()) / wSpan;
    // Both edges move by the same amount, which keeps the size. In the example dy = (600 - 399) /
    // 2 = 100, so the page runs from 100 to 499.
    if (DestRect.Width() < PW) {
        const int dx = (PW - DestRect.Width()) / 2;
        DestRect.Left += dx;
        DestRect.Right += dx;
    }
    if (DestRect.Height() < PH) {
        const int dy = (PH - DestRect.Height()) / 2;
        DestRect.Top += dy;
        DestRect.Bottom += dy;
    }
    MinZoom = Zoom * 50;
    Restored = true;
    return true;
}

TPoint TRasterViewGeometry::DrawingToScreen(const TTarnRealPoint& p) const
{
    // The offset is rounded before DestRect.Left is added, so panning by whole pixels shifts each
    // point by exactly that many.
    return {ClampCoord(static_cast<int64_t>(RoundCoord((p.X - PictureRect.Left) * Zoom)) +
                       DestRect.Left),
            ClampCoord(static_cast<int64_t>(RoundCoord((p.Y - PictureRect.Top) * Zoom)) +
                       DestRect.Top)};
}

TTarnRealPoint TRasterViewGeometry::ScreenToDrawing(const TPoint& s) const
{
    if (Zoom == 0)
        return {0, 0};
    return {(s.X - DestRect.Left) / Zoom + PictureRect.Left,
            (s.Y - DestRect.Top) / Zoom + PictureRect.Top};
}

namespace {

TViewScrollBar BarFor(int start, int end, int view)
{
    TViewScrollBar bar;
    const int span = end - start;
    // When the picture lies wholly inside the view the bar keeps its defaults, disabled.
    bar.Enabled = span > view || start < 0 || end > view;
    if (!bar.Enabled)
        return bar;
    // With a view of 600, a picture from 100 to 900 gives t = 100 and one from -300 to 500 gives t
    // = -100. The empty strip lengthens the range: Max is 800 + 100 - 1 = 899 in both cases.
    const int t = start > 0 ? start : end < view ? end - view : 0;
    bar.Tag = t;
    bar.Max = span + std::abs(t) - 1;
    bar.PageSize = view;
    // The class library's change amounts are at least 1.
    bar.LargeChange = std::max(std::min(bar.Max - bar.PageSize, 50), 1);
    bar.SmallChange = std::max(bar.LargeChange / 10, 1);
    if (t > 0) {
        bar.Position = 0;
    } else if (t < 0) {
        // The far end of the range: 899 - 600 = 299 for the picture from -300 to 500.
        bar.Position = bar.Max - bar.PageSize;
    } else {
        // No strip is empty here. A picture from -100 to 700 in a view of 600 gets position 300 +
        // 100 - 300 = 100, the pixels hidden before the start.
        const int centre = start + span / 2;
        bar.Position = centre + bar.Max / 2 - bar.PageSize < 0
                           ? 0
                           : std::max(0, view / 2 - start - bar.PageSize / 2);
    }
    return bar;
}

} // namespace

TViewScrollBar TRasterViewGeometry::HorizontalBar(int PW) const
{
    return BarFor(DestRect.Left, DestRect.Right, PW);
}

TViewScrollBar TRasterViewGeometry::VerticalBar(int PH) const
{
    return BarFor(DestRect.Top, DestRect.Bottom, PH);
}

int TRasterViewGeometry::ScrollTowardStart(int destStart, int n) const
{
    // With the left edge at -30, a scroll of 50 answers 30, which brings the edge exactly to 0.
    return destStart < 0 ? std::min(n, -destStart) : 0;
}

int TRasterViewGeometry::ScrollTowardEnd(int destEnd, int viewSize, int n) const
{
    // The last visible pixel is viewSize - 1: an end at 650 in a view of 600 allows at most 51
    // pixels, answered as -51.
    return destEnd > viewSize - 1 ? -std::min(n, destEnd - (viewSize - 1)) : 0;
}

void TRasterViewGeometry::CorrectAspect(TRect& R) const
{
    const int hP = PictureRect.Height();
    if (hP == 0)
        return;
    // The width that matches R's height. The product is formed in 64 bits because zoomed heights
    // times page widths can exceed an int. Top and Bottom are left alone; only the sides move.
    const double target =
        static_cast<double>(static_cast<int64_t>(R.Height()) * PictureRect.Width()) / hP;
    if (std::abs(R.Width() - target) <= 1)
        return;
    R.Left = ClampCoord(static_cast<int64_t>(R.Left) - RoundCoord((target - R.Width()) / 2));
    R.Right = ClampCoord(static_cast<int64_t>(R.Right) +
                         static_cast<int64_t>(std::trunc((target - R.Width()) / 2)));
}

void TRasterViewGeometry::ZoomAbout(const TTarnRealPoint& C, double percent)
{
    // Both the zoom and the picture's sides are divisors below.
    if (Zoom <= 0 || PictureRect.Width() == 0 || PictureRect.Height() == 0)
        return;
    const double f = RoundTo(percent / 100, -4);
    // Growth of the destination, split in proportion to where C lies. At zoom 0.5 a 1000 pixel
    // page is 500 wide; going to 100 percent gives dw = 500. For C at 250, ox = 125, so the left
    // edge moves from 0 to -125 and C stays at screen pixel 125. MinZoom is not applied here.
    const int dw = RoundCoord(DestRect.Width() * (f / Zoom - 1));
    const int dh = RoundCoord(DestRect.Height() * (f / Zoom - 1));
    const int ox =
        RoundCoord(static_cast<double>(dw) * (C.X - PictureRect.Left) / PictureRect.Width());
    const int oy =
        RoundCoord(static_cast<double>(dh) * (C.Y - PictureRect.Top) / PictureRect.Height());
    TRect D = DestRect;
    D.Left = ClampCoord(static_cast<int64_t>(D.Left) - ox);
    D.Right = ClampCoord(static_cast<int64_t>(D.Right) + (dw - ox));
    D.Top = ClampCoord(static_cast<int64_t>(D.Top) - oy);
    D.Bottom = ClampCoord(static_cast<int64_t>(D.Bottom) + (dh - oy));
    CorrectAspect(D);
    DestRect = D;
    Zoom = static_cast<double>(D.Width()) / PictureRect.Width();
}

void TRasterViewGeometry::PanTo(const TTarnRealPoint& C, const TPoint& B)
{
    const TPoint S = DrawingToScreen(C);
    const int dx = ClampCoord(static_cast<int64_t>(B.X) - S.X);
    const int dy = ClampCoord(static_cast<int64_t>(B.Y) - S.Y);
    // All four edges take the same move, so size and Zoom stay valid.
    DestRect = {ClampCoord(static_cast<int64_t>(DestRect.Left) + dx),
                ClampCoord(static_cast<int64_t>(DestRect.Top) + dy),
                ClampCoord(static_cast<int64_t>(DestRect.Right) + dx),
                ClampCoord(static_cast<int64_t>(DestRect.Bottom) + dy)};
}

void TRasterViewGeometry::ResizeDestAbout(double z)
{
    const int longer = std::max(PictureRect.Width(), PictureRect.Height());
    // Written as a negation so that a NaN zoom is turned away too.
    if (longer <= 0 || !(z > 0))
        return;
    z = std::min(z, static_cast<double>(kCoordLimit / 2) / longer);
    TRect D = DestRect;
    const int h = RoundCoord(z * PictureRect.Height());
    D.Top = ClampCoord(static_cast<int64_t>(D.Top) - (static_cast<int64_t>(h) - D.Height()) / 2);
    // Measured from the new Top, so the height is exactly h: 100 to 500 resized to 600 becomes 0
    // to 600.
    D.Bottom = ClampCoord(static_cast<int64_t>(D.Top) + h);
    const int w = RoundCoord(z * PictureRect.Width());
    D.Left = ClampCoord(static_cast<int64_t>(D.Left) - (static_cast<int64_t>(w) - D.Width()) / 2);
    D.Right = ClampCoord(static_cast<int64_t>(D.Left) + w);
    CorrectAspect(D);
    DestRect = D;
    Zoom = static_cast<double>(D.Width()) / PictureRect.Width();
}

double TRasterViewGeometry::ZoomForScreenRect(const TRect& R, int PW, int PH,
                                              double maxPercent) const
{
    if (static_cast<int64_t>(R.Width()) * R.Height() == 0)
        return 0;
    // The tighter side decides: at zoom 0.5 a 200 x 100 rectangle in an 800 x 600 box gives 0.5 x
    // min(4, 6) = 2.
    double z =
        Zoom * std::min(static_cast<double>(PW) / R.Width(), static_cast<double>(PH) / R.Height());
    if (maxPercent > 0)
        z = std::min(z, maxPercent / 100);
    // The lower bound is applied last and wins if the two bounds conflict. A maxPercent of 0 or
    // less sets no upper bound.
    return std::max(z, MinZoom / 100);
}

TPoint TRasterViewGeometry::DragPanDelta(int dx, int dy, int PW, int PH) const
{
    const auto axis = [](int d, int start, int end, int view) {
        if (start >= 0 && end <= view - 1)
            return 0;
        // A drag that would pull the edge past the border is cut to reach it: start -30 and d = 50
        // answer 30. The next test does the same for the far edge.
        if (d > 0 && start <= 0 && start + d > 0)
            return -start;
        if (d < 0 && end >= view - 1 && end + d < view - 1)
            return view - 1 - end;
        return d;
    };
    return {axis(dx, DestRect.Left, DestRect.Right, PW),
            axis(dy, DestRect.Top, DestRect.Bottom, PH)};
}

TPoint TRasterViewGeometry::AutoScrollDelta(TTarnScrollMode mode, int PW, int PH) const
{
    const TRect& D = DestRect;
    int dx = 0, dy = 0;
    // Left is tested after Right, and Up after Down, so the later one wins when both apply. In a
    // box 800 wide the step is 40, but a right edge at 810 leaves only 11.
    if ((mode & ScrollBit(sm_Right)) && D.Right > PW - 1)
        dx = -std::min(PW / 20, D.Right - PW + 1);
    if ((mode & ScrollBit(sm_Left)) && D.Left < 0)
        dx = std::min(PW / 20, -D.Left);
    if ((mode & ScrollBit(sm_Down)) && D.Bottom > PH - 1)
        dy = -std::min(PH / 20, D.Bottom - PH + 1);
    if ((mode & ScrollBit(sm_Up)) && D.Top < 0)
        dy = std::min(PH / 20, -D.Top);
    return {dx, dy};
}

double TRasterViewGeometry::FitScale(int W, int H) const
{
    if (W <= 0 || H <= 0)
        return 100;
    const int w = RoundCoord(PictureRect.Width() * Zoom) - 1;
    const int h = RoundCoord(PictureRect.Height() * Zoom) - 1;
    return 100 * std::min(static_cast<double>(w) / W, static_cast<double>(h) / H);
}

TPoint TRasterViewGeometry::Center(int PW, int PH) const
{
    const TTarnRealPoint d = ScreenToDrawing({PW / 2, PH / 2});
    return {RoundCoord(d.X), RoundCoord(d.Y)};
}

TRect TRasterViewGeometry::PanRect(int PW, int PH) const
{
    const TTarnRealPoint a = ScreenToDrawing({0, 0});
    // The last pixel of the box is used, so Right and Bottom name the drawing point under it
    // rather than one beyond. Both corners may lie outside the bitmap.
    const TTarnRealPoint b = ScreenToDrawing({PW - 1, PH - 1});
    return {RoundCoord(a.X), RoundCoord(a.Y), RoundCoord(b.X), RoundCoord(b.Y)};
}

} // namespace tarn
