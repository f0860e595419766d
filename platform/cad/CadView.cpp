/*
 * Holds the mapping between drawing and screen as a picture rectangle and a scale in pixels per
 * unit. Fit, AlterScale, ShowRect and ShowView work out a new scale, ask Acceptable and only then
 * write, so a refused call leaves the view as it was. They derive the right and bottom edges from
 * left, top, extents and scale, which keeps rectangle and scale in step. Extents must be set
 * before these four take effect.
 */
#include "platform/cad/CadView.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarn {
namespace {

// Limits before converting, because casting a double outside the int range is undefined; NaN fails
// the first test and gives the minimum.
int ToInt(double v)
{
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    if (!(v > lo))
        return std::numeric_limits<int>::min();
    if (!(v < hi))
        return std::numeric_limits<int>::max();
    return static_cast<int>(std::nearbyint(v));
}

} // namespace

void TCadView::SetClientSize(int width, int height)
{
    width_ = std::max(0, width);
    height_ = std::max(0, height);
}

void TCadView::SetExtents(const TFRect& extents)
{
    extents_ = extents;
    picture_.Right = picture_.Left + AbsWidth() * scale_;
    picture_.Bottom = picture_.Top + AbsHeight() * scale_;
}

void TCadView::SetPictureRect2D(const TF2DRect& rect)
{
    picture_ = rect;
    double w = AbsWidth();
    if (w > 0)
        scale_ = (rect.Right - rect.Left) / w;
}

TRect TCadView::PictureRect() const
{
    return {ToInt(picture_.Left), ToInt(picture_.Top), ToInt(picture_.Right),
            ToInt(picture_.Bottom)};
}

bool TCadView::Acceptable(double scale) const
{
    // A drawing 100 by 50 at scale 0.01 would be 1 pixel wide and is refused.
    double side = std::max(AbsWidth(), AbsHeight()) * scale;
    return std::isfinite(scale) && scale > 0 && side >= MinPictureSize && side <= MaxPictureSize;
}

void TCadView::Fit()
{
    if (!HasPicture() || width_ <= 0 || height_ <= 0)
        return;
    // The tighter side decides: a 100 by 100 drawing on 800 by 600 gets min(8, 6) = 6 and a left
    // margin of 100.
    double s = std::min(width_ / AbsWidth(), height_ / AbsHeight());
    if (!Acceptable(s))
        return;
    scale_ = s;
    double w = AbsWidth() * s, h = AbsHeight() * s;
    picture_.Left = (width_ - w) / 2;
    picture_.Top = (height_ - h) / 2;
    picture_.Right = picture_.Left + w;
    picture_.Bottom = picture_.Top + h;
}

bool TCadView::AlterScale(double factor, bool absolute, double screenX, double screenY)
{
    if (!HasPicture() || !(factor > 0))
        return false;
    double s = absolute ? factor : scale_ * factor;
    if (!Acceptable(s))
        return false;
    // Distances from the fixed point grow by k: with screenX 300, Left 100 and k 2, Left becomes
    // 300 - 200 * 2 = -100.
    double k = s / scale_;
    picture_.Left = screenX - (screenX - picture_.Left) * k;
    picture_.Top = screenY - (screenY - picture_.Top) * k;
    picture_.Right = picture_.Left + AbsWidth() * s;
    picture_.Bottom = picture_.Top + AbsHeight() * s;
    scale_ = s;
    return true;
}

void TCadView::Move(double dx, double dy)
{
    picture_.Left += dx;
    picture_.Right += dx;
    picture_.Top += dy;
    picture_.Bottom += dy;
}

bool TCadView::ShowRect(const TFRect& drawingRect)
{
    TCadBox r = TCadBox::FromFRect(drawingRect);
    if (!HasPicture() || !r.Valid() || width_ <= 0 || height_ <= 0)
        return false;
    double rw = r.Width(), rh = r.Height();
    if (!(rw > 0) && !(rh > 0))
        return false;
    // A flat rectangle leaves its zero side at infinity, so the other side alone sets the scale.
    double s = std::min(rw > 0 ? width_ / rw : INFINITY, rh > 0 ? height_ / rh : INFINITY);
    if (!Acceptable(s))
        return false;
    scale_ = s;
    double cx = (r.Left + r.Right) / 2, cy = (r.Bottom + r.Top) / 2;
    // DrawingToScreen solved for the corner, with the rectangle's centre at mid client; Y is
    // subtracted the other way round because the axes oppose.
    picture_.Left = width_ / 2.0 - (cx - extents_.TopLeft.X) * s;
    picture_.Top = height_ / 2.0 - (extents_.TopLeft.Y - cy) * s;
    picture_.Right = picture_.Left + AbsWidth() * s;
    picture_.Bottom = picture_.Top + AbsHeight() * s;
    return true;
}

bool TCadView::ShowView(const TFPoint& center, double height)
{
    if (!HasPicture() || !(height > 0) || height_ <= 0)
        return false;
    double s = height_ / height;
    if (!Acceptable(s))
        return false;
    scale_ = s;
    picture_.Left = width_ / 2.0 - (center.X - extents_.TopLeft.X) * s;
    picture_.Top = height_ / 2.0 - (extents_.TopLeft.Y - center.Y) * s;
    picture_.Right = picture_.Left + AbsWidth() * s;
    picture_.Bottom = picture_.Top + AbsHeight() * s;
    return true;
}

TFPoint TCadView::ScreenToDrawing(double x, double y) const
{
    return {extents_.TopLeft.X + (x - picture_.Left) / scale_,
            extents_.TopLeft.Y - (y - picture_.Top) / scale_, 0};
}

void TCadView::DrawingToScreen(const TFPoint& p, double& x, double& y) const
{
    x = picture_.Left + (p.X - extents_.TopLeft.X) * scale_;
    y = picture_.Top + (extents_.TopLeft.Y - p.Y) * scale_;
}

} // namespace tarn
