/*
 * Works out the navigator's view rectangles, wheel zoom, first-view choice, scroll bar layout and
 * pan limits from plain values. Drawing rectangles have Y growing upwards, while the scroll and
 * pan functions take pixels with Y growing downwards. LayoutScrollBars settles the axis directions
 * and which axes need scrolling, and LimitPan takes those same results as input. Apart from the
 * remainder held by TWheelGather, no state survives a call.
 */
#include "display/cad/TarnNavGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tarn {
namespace {

double FLeft(const TFRect& r)
{
    return r.TopLeft.X;
}
double FTop(const TFRect& r)
{
    return r.TopLeft.Y;
}
double FRight(const TFRect& r)
{
    return r.BottomRight.X;
}
double FBottom(const TFRect& r)
{
    return r.BottomRight.Y;
}

TFRect Rect4(double left, double top, double right, double bottom)
{
    return {{left, top, 0}, {right, bottom, 0}};
}

// Cuts off the fraction, so 153.2 gives 153. The clamp precedes the cast because converting a
// double outside int's range is undefined; NaN and infinity give 0.
int TruncToInt(double v)
{
    if (!std::isfinite(v))
        return 0;
    return static_cast<int>(std::clamp(v, -2147483648.0, 2147483647.0));
}

} // namespace

TInitRects MakeInitRects(const TFPoint& underTopLeft, const TFPoint& underBottomRight)
{
    double left = underTopLeft.X, top = underTopLeft.Y;
    double right = underBottomRight.X, bottom = underBottomRight.Y;
    // The corners may come in either order: (10, 0) and (0, 5) give Init left 0, top 5, right 10,
    // bottom 0, and Exp -5, 7.5, 15, -2.5.
    if (left > right)
        std::swap(left, right);
    if (top < bottom)
        std::swap(top, bottom);
    TInitRects r;
    r.Init = Rect4(left, top, right, bottom);
    r.Exp = ExpandInitRect(r.Init);
    return r;
}

// Needs a normalised rectangle: the edges move by fixed signs, so left 10 and right 0 would both
// land on 5 instead of moving apart.
TFRect ExpandInitRect(const TFRect& init)
{
    double hw = std::fabs(FRight(init) - FLeft(init)) / 2;
    double hh = std::fabs(FTop(init) - FBottom(init)) / 2;
    return Rect4(FLeft(init) - hw, FTop(init) + hh, FRight(init) + hw, FBottom(init) - hh);
}

bool ExceedsInitRect(const TFRect& view, const TFRect& init)
{
    return FTop(view) - FBottom(view) > FTop(init) - FBottom(init) ||
           FRight(view) - FLeft(view) > FRight(init) - FLeft(init);
}

TFRect TransformRectangle(const TFRect& in, int rotation)
{
    double l = FLeft(in), t = FTop(in), r = FRight(in), b = FBottom(in);
    switch (rotation) {
    case 18000:
        return Rect4(-r, -b, -l, -t);
    case 9000:
    case -9000: {
        // Only the centre of m is used, so the order of its edges does not matter. Turning left 0,
        // top 2, right 4, bottom 0 by 9000 centres m on (-1, 2) and returns -3, 3, 1, 1.
        TFRect m = rotation == 9000 ? Rect4(-t, r, -b, l) : Rect4(t, -l, b, -r);
        // Kept at the input's width and height about the turned rectangle's centre.
        double cx = (FLeft(m) + FRight(m)) / 2, cy = (FTop(m) + FBottom(m)) / 2;
        double hw = (r - l) / 2, hh = (t - b) / 2;
        return Rect4(cx - hw, cy + hh, cx + hw, cy - hh);
    }
    default:
        return Rect4(l, t, r, b);
    }
}

int TWheelGather::Add(int delta)
{
    pending_ += delta;
    // Division truncates towards zero, so the remainder keeps its sign and stays below one notch:
    // 100 then 50 gives 0, then 1 with 30 left; -150 from zero gives -1 with -30 left.
    int notches = pending_ / Notch;
    pending_ -= notches * Notch;
    return notches;
}

double ProjectWheelZoom(double percent, int notches, TShiftState shift)
{
    // The exact comparisons below send combinations such as Ctrl with Shift to the 5/4 step.
    TShiftState keys = shift & (ssShift | ssAlt | ssCtrl);
    double up = 5.0 / 4.0, down = 4.0 / 5.0;
    if (keys == ssCtrl) {
        up = 1.01;
        down = 0.99;
    } else if (keys == ssShift) {
        up = 10;
        down = 0.1;
    }
    // Zero notches leave percent unchanged. Without keys, 100 becomes 156.25 after two notches up
    // and 80 after one down.
    return percent * std::pow(notches > 0 ? up : down, std::abs(notches));
}

bool VPortWorthOpening(const TFRect& extents, const TFRect& view, double viewHeight,
                       double viewAspectRatio)
{
    double h = std::fabs(FBottom(extents) - FTop(extents));
    double w = std::fabs(FLeft(extents) - FRight(extents));
    double vh = viewHeight;
    double vw = vh * viewAspectRatio;
    const double margin = 0.01 * std::max(w, h);
    const auto inside = [margin](double lo, double hi, double a, double b) {
        return std::min(lo, hi) <= std::min(a, b) + margin &&
               std::max(lo, hi) >= std::max(a, b) - margin;
    };
    const bool holds = inside(FLeft(view), FRight(view), FLeft(extents), FRight(extents)) &&
                       inside(FTop(view), FBottom(view), FTop(extents), FBottom(extents));
    // A drawing 2100 high against a view 100 high gives 105 > 100, so the view wins without
    // containing the drawing.
    return (vh > h && vw > w && holds) || 0.05 * h > vh || 0.05 * w > vw;
}

double VPortWidthCorrection(int clientWidth, int clientHeight, double viewHeight,
                            double viewAspectRatio)
{
    double vw = viewHeight * viewAspectRatio;
    // The negated comparisons also catch NaN before the divisions.
    if (!(viewHeight > 0) || !(vw > 0))
        return 1;
    double sx = clientWidth / vw;
    double sy = clientHeight / viewHeight;
    // An 800 x 600 client with view height 100 and aspect 2 has scales 4 across and 6 down; the
    // factor 4/6 brings the 1200 pixel width back to 800.
    return sy > sx ? sx / sy : 1;
}

TScrollLayout LayoutScrollBars(const TScrollLayoutInput& in)
{
    TScrollLayout out;
    out.Inversion = in.Inversion;
    const TRect& r = in.Picture;
    int w = r.Width() * out.Inversion.X;
    if (w < 0) {
        w = -w;
        out.Inversion.X = -out.Inversion.X;
    }
    int h = r.Height() * out.Inversion.Y;
    if (h < 0) {
        h = -h;
        out.Inversion.Y = -out.Inversion.Y;
    }
    TRect c = in.Client;
    bool hBar = in.HBarVisible, vBar = in.VBarVisible;
    // in.Client already leaves out the bars showing before, so c changes only when a bar's
    // visibility does.
    auto setH = [&](bool visible) {
        if (visible != hBar)
            c.Bottom += visible ? -in.HBarHeight : in.HBarHeight;
        hBar = visible;
    };
    auto setV = [&](bool visible) {
        if (visible != vBar)
            c.Right += visible ? -in.VBarWidth : in.VBarWidth;
        vBar = visible;
    };
    auto hNeeded = [&] { return w > c.Width() || c.Right < r.Right || c.Left > r.Left; };
    out.HScrollVisible = hNeeded();
    setH(in.ShowScrollBars && out.HScrollVisible);
    out.VScrollVisible = h > c.Height() || c.Bottom < r.Bottom || c.Top > r.Top;
    setV(in.ShowScrollBars && out.VScrollVisible);
    // The vertical bar takes width, so the horizontal need is tested again: a 795 pixel picture
    // fits a client of 800 but not the 783 left beside a 17 pixel bar.
    out.HScrollVisible = hNeeded();
    setH(in.ShowScrollBars && out.HScrollVisible);

    // The horizontal bar spans the panel's width, the vertical one its height above it.
    int panelWidth = in.Client.Width() + (in.VBarVisible ? in.VBarWidth : 0);
    int panelHeight = in.Client.Height() + (in.HBarVisible ? in.HBarHeight : 0);
    if (hBar) {
        int range = w - c.Width();
        // A picture that is shifted but not larger has nothing to scroll over, so the bar goes and
        // c regains its height before the vertical range is taken. HScrollVisible stays true,
        // which still lets LimitPan move this axis.
        if (range <= 0) {
            setH(false);
        } else {
            TScrollBarState& s = out.H;
            s.Visible = true;
            // With 400 of 1000 pixels in view, a panel 417 wide and a bar 17 thick, this is 0.4 *
            // 383 = 153.2. The page is then 153, the range 600, Max 753 and the steps 60 and 6.
            double thumb =
                w > 0 ? static_cast<double>(c.Width()) / w * (panelWidth - 2 * in.HBarHeight) : 0;
            s.PageSize = std::max(in.HBarHeight, TruncToInt(thumb));
            s.Position = HScrollPosition(r, out.Inversion.X);
            s.Min = 0;
            s.Max = range + s.PageSize;
            s.LargeChange = std::max(1, range / 10);
            s.SmallChange = std::max(1, range / 100);
        }
    }
    if (vBar) {
        int range = h - c.Height();
        if (range <= 0) {
            setV(false);
        } else {
            TScrollBarState& s = out.V;
            s.Visible = true;
            int barLength = panelHeight - (hBar ? in.HBarHeight : 0);
            double thumb =
                h > 0 ? static_cast<double>(c.Height()) / h * (barLength - 2 * in.VBarWidth) : 0;
            s.PageSize = std::max(in.VBarWidth, TruncToInt(thumb));
            s.Min = 0;
            s.Max = range + s.PageSize;
            s.Position = out.Inversion.Y >= 0 ? -r.Top : range + r.Bottom;
            s.LargeChange = std::max(1, range / 10);
            s.SmallChange = std::max(1, range / 100);
        }
    }
    out.Client = c;
    return out;
}

int HScrollPosition(const TRect& picture, int inversionX)
{
    return inversionX >= 0 ? -picture.Left : -picture.Right;
}

int VScrollPosition(const TRect& picture, int inversionY, int vMax)
{
    return inversionY >= 0 ? -picture.Top : vMax + picture.Bottom;
}

TPoint LimitPan(int x0, int y0, int x1, int y1, const TRect& picture, const TRect& client,
                TPoint inversion, bool hScrollVisible, bool vScrollVisible)
{
    int dx = hScrollVisible ? x0 - x1 : 0;
    int dy = vScrollVisible ? y0 - y1 : 0;
    const TRect& r = picture;
    const TRect& c = client;
    // A move stops where the picture's edge meets the client's: with r.Left at -30 and c.Left at
    // 0, a drag of 50 to the right becomes 30.
    if (inversion.X >= 0) {
        if (dx > 0)
            dx = std::min(dx, c.Left - r.Left);
        else if (dx < 0)
            dx = std::max(dx, c.Right - r.Right);
    } else {
        if (dx > 0)
            dx = std::min(dx, c.Right - r.Right);
        else if (dx < 0)
            dx = std::max(dx, c.Left - r.Left);
    }
    if (inversion.Y >= 0) {
        if (dy > 0)
            dy = std::min(dy, c.Top - r.Top);
        else if (dy < 0)
            dy = std::max(dy, c.Bottom - r.Bottom);
    } else {
        if (dy > 0)
            dy = std::min(dy, c.Bottom - r.Bottom);
        else if (dy < 0)
            dy = std::max(dy, c.Top - r.Top);
    }
    return {dx, dy};
}

} // namespace tarn
