/*
 * Draws canvas figures, device-space figures and text through a QPainter, either one it creates
 * for a device or one it borrows and hands back restored. Figures drawn with the canvas's own pen
 * and brush combine in the pen's mode, while those given a pen or brush as an argument are painted
 * over what is there. The painter remembers its composition mode between calls, so painting
 * methods choose it through BeginMode or BeginCopy first. On raster devices thin lines and
 * polygons are stepped by TThinLineRaster; rectangles, curves, wide lines and vector devices are
 * left to Qt. Measuring and drawing text both take their font from MakeFont, so layout and output
 * agree.
 */
#include "platform/canvas/PainterCanvas.h"

#include "platform/canvas/FontResolver.h"
#include "platform/canvas/ThinLineRaster.h"
#include "platform/qt/QtConvert.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QPolygonF>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace tarn {
namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

// Qt has no operation named after the negated merge and mask, so they are written with both
// operands inverted: not (S or D) equals (not S) and (not D), and not (S and D) equals (not S) or
// (not D).
QPainter::CompositionMode RasterOpFor(TPenMode mode)
{
    switch (mode) {
    case pmBlack:
        return QPainter::RasterOp_ClearDestination;
    case pmWhite:
        return QPainter::RasterOp_SetDestination;
    case pmNot:
        return QPainter::RasterOp_NotDestination;
    case pmNotCopy:
        return QPainter::RasterOp_NotSource;
    case pmMergePenNot:
        return QPainter::RasterOp_SourceOrNotDestination;
    case pmMaskPenNot:
        return QPainter::RasterOp_SourceAndNotDestination;
    case pmMergeNotPen:
        return QPainter::RasterOp_NotSourceOrDestination;
    case pmMaskNotPen:
        return QPainter::RasterOp_NotSourceAndDestination;
    case pmMerge:
        return QPainter::RasterOp_SourceOrDestination;
    case pmNotMerge:
        return QPainter::RasterOp_NotSourceAndNotDestination;
    case pmMask:
        return QPainter::RasterOp_SourceAndDestination;
    case pmNotMask:
        return QPainter::RasterOp_NotSourceOrNotDestination;
    case pmXor:
        return QPainter::RasterOp_SourceXorDestination;
    case pmNotXor:
        return QPainter::RasterOp_NotSourceXorDestination;
    // pmNop shares the plain result only to complete the switch; BeginMode turns it away before
    // asking for an operation.
    case pmNop:
    case pmCopy:
        break;
    }
    return QPainter::CompositionMode_SourceOver;
}

// Dash and gap lengths of the canvas pen styles. One-pixel pens use the desktop's fixed
// pixel lengths; wider pens scale their dashes with the width (Qt counts in widths).
QList<qreal> CanvasDashes(TPenStyle style, bool thin)
{
    // A psDash pen 4 pixels wide gets dashes of 3 x 4 = 12 pixels and gaps of 4, while a thin one
    // gets 18 and 6. An empty list means a solid line.
    switch (style) {
    case psDash:
        return thin ? QList<qreal>{18, 6} : QList<qreal>{3, 1};
    case psDot:
        return thin ? QList<qreal>{3, 3} : QList<qreal>{1, 1};
    case psDashDot:
        return thin ? QList<qreal>{9, 6, 3, 6} : QList<qreal>{3, 1, 1, 1};
    case psDashDotDot:
        return thin ? QList<qreal>{9, 3, 3, 3, 3, 3} : QList<qreal>{3, 1, 1, 1, 1, 1};
    case psAlternate:
        return {1, 1};
    default:
        return {};
    }
}

QPen CanvasQPen(const TPen& pen)
{
    if (pen.Style == psClear)
        return Qt::NoPen;
    const bool thin = pen.Width <= 1;
    QPen q(ToQColor(pen.Color));
    // Width 0 is Qt's cosmetic pen, which stays one pixel wide under any transform and counts its
    // dash lengths in pixels.
    q.setWidth(thin ? 0 : pen.Width);
    const QList<qreal> dashes = CanvasDashes(pen.Style, thin);
    if (!dashes.isEmpty()) {
        q.setDashPattern(dashes);
        // Qt's default square cap would lengthen each dash by half a width at both ends, so the
        // gaps of a wide psDot pen, one width long, would close up.
        q.setCapStyle(Qt::FlatCap);
        q.setJoinStyle(Qt::MiterJoin);
    } else if (thin) {
        // A flat end leaves out the last pixel, as joined canvas lines expect.
        q.setCapStyle(Qt::FlatCap);
    } else {
        q.setCapStyle(Qt::RoundCap);
        q.setJoinStyle(Qt::RoundJoin);
    }
    return q;
}

QColor ArgbToQColor(TArgb c)
{
    // fromRgba keeps the alpha held in the top byte; fromRgb would make the colour opaque.
    return QColor::fromRgba(static_cast<QRgb>(c));
}

QPen StrokeQPen(const TStrokePen& pen)
{
    QPen q(ArgbToQColor(pen.Color));
    // Written as a test for more than 1, so a NaN width also becomes one pixel. IsThinStrokePen
    // uses the same test and must stay in step with it.
    q.setWidthF(pen.Width > 1 ? pen.Width : 1.0);
    q.setCapStyle(Qt::FlatCap);
    q.setJoinStyle(Qt::MiterJoin);
    if (!pen.DashPattern.empty()) {
        QList<qreal> dashes;
        bool valid = true;
        // One entry that is zero, negative or not finite discards the whole pattern, and the line
        // is drawn solid.
        for (double d : pen.DashPattern) {
            valid = valid && std::isfinite(d) && d > 0;
            dashes.append(d);
        }
        // An odd pattern alternates dash and gap across its repeats; doubling it says so to Qt.
        if (dashes.size() % 2 != 0)
            dashes.append(QList<qreal>(dashes));
        if (valid)
            q.setDashPattern(dashes);
    }
    return q;
}

// The hatch's tile with each pattern pixel scale x scale device pixels.
QBrush HatchQBrush(THatchStyle style, const QColor& fore, const QColor& back, int scale = 1)
{
    // A scale below 1 counts as 1, which keeps the tile from being empty and the divisions below
    // from dividing by zero. At scale 2 the tile is 16 pixels wide: columns 0 and 1 read pattern
    // column 0, columns 14 and 15 read column 7.
    const int n = std::max(scale, 1);
    QImage tile(8 * n, 8 * n, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < tile.height(); ++y)
        for (int x = 0; x < tile.width(); ++x)
            tile.setPixelColor(x, y, HatchPixel(style, x / n, y / n) ? fore : back);
    return QBrush(tile);
}

QBrush FillQBrush(const TFillBrush& brush)
{
    if (brush.Kind == TFillBrush::Hatch)
        return HatchQBrush(brush.HatchStyle, ArgbToQColor(brush.Color),
                           ArgbToQColor(brush.BackColor), brush.HatchScale);
    return QBrush(ArgbToQColor(brush.Color));
}

QBrush CanvasQBrush(const TBrush& brush)
{
    if (brush.Style == bsSolid)
        return QBrush(ToQColor(brush.Color));
    if (auto hatch = HatchForBrushStyle(brush.Style))
        return HatchQBrush(*hatch, ToQColor(brush.Color), Qt::transparent);
    return Qt::NoBrush;
}

QRectF ToQRectF(const TDeviceRect& r)
{
    return {r.X, r.Y, r.Width, r.Height};
}

// The box of a canvas figure from (left, top) to (right, bottom) exclusive, as the path an
// outline of one pixel follows; reversed corners are put in order.
QRectF CanvasBox(int left, int top, int right, int bottom)
{
    // The corners must be in order before the 1 is taken off. From 0 to 10 gives a box 9 wide,
    // whose one-pixel outline touches pixels 0 to 9 and leaves pixel 10 alone.
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    return QRectF(left, top, right - left - 1, bottom - top - 1);
}

// Qt measures arc angles counter-clockwise and on the ellipse's parameter; the callers give
// the clockwise angle of the ray from the centre.
double RayToEllipseAngle(double rayDegreesClockwise, double a, double b)
{
    const double t = rayDegreesClockwise / kDegreesPerRadian;
    // A point at parameter q lies at (a cos q, -b sin q) with y downwards, and setting its
    // direction equal to the ray's gives this quotient. With a = 2 and b = 1, a ray at 45 degrees
    // becomes about -63.4; on a circle the angle just changes sign.
    return std::atan2(-a * std::sin(t), b * std::cos(t)) * kDegreesPerRadian;
}

// Builds an open arc from clockwise ray angles. A zero sweep or an angle that is not finite gives
// an empty path, which strokes nothing.
QPainterPath ArcPath(const QRectF& r, double startClockwise, double sweepClockwise)
{
    QPainterPath path;
    if (sweepClockwise == 0 || !std::isfinite(startClockwise) || !std::isfinite(sweepClockwise))
        return path;
    const double a = r.width() / 2, b = r.height() / 2;
    const double start = RayToEllipseAngle(startClockwise, a, b);
    double sweep;
    // A full turn is handled apart because its start and end convert to the same angle, and their
    // difference would say no sweep at all.
    if (std::abs(sweepClockwise) >= 360) {
        sweep = sweepClockwise > 0 ? -360 : 360;
    } else {
        // The converted angles wrap at 180 degrees, so their difference can have the wrong sign
        // and is moved by a turn to match the requested direction. On a circle, start 90 and sweep
        // 180 convert to -90 and 90; the difference of 180 becomes -180, which Qt draws clockwise.
        sweep = std::fmod(RayToEllipseAngle(startClockwise + sweepClockwise, a, b) - start, 360.0);
        // Rounding may leave a tiny difference on the wrong side of zero; without this tolerance a
        // minute arc would turn into almost a whole ellipse.
        constexpr double eps = 1e-9;
        if (sweepClockwise > 0)
            sweep = sweep > eps ? sweep - 360 : std::min(sweep, 0.0);
        else
            sweep = sweep < -eps ? sweep + 360 : std::max(sweep, 0.0);
    }
    // Moving to the start first keeps arcTo from joining the arc to the path's origin with a
    // straight line.
    path.arcMoveTo(r, start);
    path.arcTo(r, start, sweep);
    return path;
}

// Replays the elements on a QPainterPath. Such a path begins at (0, 0), which is where a figure
// without its own Move starts.
QPainterPath ToQPainterPath(const TDevicePath& path)
{
    QPainterPath q;
    q.setFillRule(path.Winding ? Qt::WindingFill : Qt::OddEvenFill);
    for (const TDevicePath::TElement& e : path.Elements()) {
        // Reading the first point before the switch also works for Close, whose points are
        // zero-initialised.
        const QPointF p0(e.Points[0].X, e.Points[0].Y);
        switch (e.Kind) {
        case TDevicePath::Move:
            q.moveTo(p0);
            break;
        case TDevicePath::Line:
            q.lineTo(p0);
            break;
        case TDevicePath::Cubic:
            q.cubicTo(p0, QPointF(e.Points[1].X, e.Points[1].Y),
                      QPointF(e.Points[2].X, e.Points[2].Y));
            break;
        case TDevicePath::Close:
            q.closeSubpath();
            break;
        }
    }
    return q;
}

QPolygonF ToQPolygonF(std::span<const TDevicePoint> points)
{
    QPolygonF poly;
    poly.reserve(static_cast<qsizetype>(points.size()));
    for (const TDevicePoint& p : points)
        poly.append(QPointF(p.X, p.Y));
    return poly;
}

QPolygon ToQPolygon(std::span<const TPoint> points)
{
    QPolygon poly;
    poly.reserve(static_cast<qsizetype>(points.size()));
    for (const TPoint& p : points)
        poly.append(QPoint(p.X, p.Y));
    return poly;
}

QString ToQStringView(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A pen one pixel wide, whose lines TThinLineRaster steps; wider pens are stroked by Qt.
bool IsThinCanvasPen(const TPen& pen)
{
    return pen.Style != psClear && pen.Width <= 1;
}

// Negated rather than written as Width <= 1, so that NaN counts as thin, as it does in StrokeQPen.
bool IsThinStrokePen(const TStrokePen& pen)
{
    return !(pen.Width > 1);
}

// The dash and gap lengths of a thin pen in pixels; empty for a solid line.
std::vector<double> ThinDashes(const QPen& pen)
{
    // setDashPattern switches a pen to CustomDashLine, so any other style here means that no
    // pattern was set. Thin pens have width 0 or 1, and for both the pattern's unit is one pixel.
    if (pen.style() != Qt::CustomDashLine)
        return {};
    const QList<qreal> pattern = pen.dashPattern();
    return std::vector<double>(pattern.begin(), pattern.end());
}

// Snaps each segment to pixels and chains the results: points A, B, C give the start of AB, the
// end of AB and the end of BC. The start found for a later segment is dropped, so neighbours share
// one vertex and no gap opens. Fewer than two points give an empty list.
std::vector<TPoint> SnappedPolyline(std::span<const TDevicePoint> points)
{
    std::vector<TPoint> out;
    out.reserve(points.size());
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        TPoint from, to;
        TThinLineRaster::SnapSegment(points[i], points[i + 1], from, to);
        if (i == 0)
            out.push_back(from);
        out.push_back(to);
    }
    return out;
}

} // namespace

// Holds the painter and what was learnt about its device. The painter pointer must be set before
// Setup runs, since Setup reads the device and engine through it.
struct TPainterCanvas::TImpl {
    // Set only when the canvas created its painter; the destructor also reads it to tell an owned
    // painter from a borrowed one.
    std::unique_ptr<QPainter> owned;
    QPainter* painter = nullptr;
    QPaintDevice* device = nullptr;
    // Set only for a QImage device. Reading pixels and combining hatches need it; without it Pixel
    // has no answer.
    QImage* image = nullptr;
    bool rasterOps = false;
    // The clip a borrowed painter arrived with. ClipChanged keeps the canvas clip inside it and
    // returns to it when the canvas clip is removed.
    bool baseClipping = false;
    QRegion baseClip;

    void Setup()
    {
        device = painter->device();
        if (device && device->devType() == QInternal::Image)
            image = static_cast<QImage*>(device);
        // Only the raster engine combines with the pixels it paints over; vector engines
        // (PDF, printer, picture) may accept a raster operation without honouring it.
        rasterOps = painter->isActive() && painter->paintEngine() &&
                    painter->paintEngine()->type() == QPaintEngine::Raster;
        if (painter->isActive()) {
            painter->setRenderHint(QPainter::Antialiasing, false);
            painter->setRenderHint(QPainter::TextAntialiasing, true);
        }
    }

    bool Active() const { return painter->isActive(); }

    // Prepares a canvas figure in mode; false when nothing is to be drawn.
    bool BeginMode(TPenMode mode)
    {
        if (!Active() || mode == pmNop)
            return false;
        // A device without raster operations still gets the figure, painted plainly in its own
        // colour; pmNop draws nothing on either kind.
        painter->setCompositionMode(rasterOps ? RasterOpFor(mode)
                                              : QPainter::CompositionMode_SourceOver);
        return true;
    }

    void BeginCopy() { painter->setCompositionMode(QPainter::CompositionMode_SourceOver); }

    // One-pixel lines on a pixel device are stepped by TThinLineRaster rather than by Qt: Qt
    // orders a thin line's ends by coordinate, so a line drawn right to left or bottom to top
    // would lose its start pixel instead of its end, and a polyline vertex where both segments
    // end would be left out. Vector devices (printer, PDF, picture) keep real lines.
    bool SteppedThinLines() const { return rasterOps; }

    // The pixels of thin lines in the pen's colour and dashes; the composition mode is the
    // caller's.
    void StrokeThin(const QPen& pen, const std::vector<TPoint>& points, bool closed)
    {
        // The lines are limited to the device and to the box around the clip. The clip box is in
        // logical coordinates, which match device pixels because the canvas keeps no transform
        // between calls.
        TRect bounds{0, 0, device ? device->width() : 0, device ? device->height() : 0};
        if (painter->hasClipping()) {
            const QRect clip = painter->clipBoundingRect().toAlignedRect();
            bounds = {std::max(bounds.Left, clip.left()), std::max(bounds.Top, clip.top()),
                      std::min(bounds.Right, clip.right() + 1),
                      std::min(bounds.Bottom, clip.bottom() + 1)};
        }
        if (bounds.Right <= bounds.Left || bounds.Bottom <= bounds.Top)
            return;
        TThinLineRaster raster(bounds, ThinDashes(pen));
        raster.Lines(points, closed);
        if (raster.Runs().empty())
            return;
        QList<QRect> rects;
        rects.reserve(static_cast<qsizetype>(raster.Runs().size()));
        for (const TRect& r : raster.Runs())
            rects.append(QRect(r.Left, r.Top, r.Width(), r.Height()));
        // The runs are filled as rectangles without an outline, because a pen would add pixels
        // around each. The painter's own clip still trims them where it is not a plain box.
        painter->setPen(Qt::NoPen);
        painter->setBrush(pen.color());
        painter->drawRects(rects);
    }

    void StrokeCanvas(const TPen& pen, const QPainterPath& path)
    {
        if (pen.Style == psClear || !BeginMode(pen.Mode))
            return;
        painter->setPen(CanvasQPen(pen));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(path);
    }

    void FillCanvas(const TBrush& brush, TPenMode mode, const QPainterPath& path)
    {
        if (brush.Style == bsClear || !BeginMode(mode))
            return;
        // Only an image allows the pixels underneath to be read back. Solid brushes, copy mode and
        // other devices take the ordinary path with the mode BeginMode has set.
        if (brush.Style != bsSolid && mode != pmCopy && image) {
            CombineHatch(brush, mode, path);
            return;
        }
        painter->setPen(Qt::NoPen);
        painter->setBrush(CanvasQBrush(brush));
        painter->drawPath(path);
    }

    // A hatch drawn in an inverting mode changes only the pixels of its lines, leaving the
    // transparent background as it was; the raster operations of Qt would apply to the
    // background too, so the hatch is drawn apart and combined pixel by pixel.
    void CombineHatch(const TBrush& brush, TPenMode mode, const QPainterPath& path)
    {
        // The margin of one pixel allows for rounding at the path's edge, and the intersection
        // with the image keeps the pixel access below in range.
        QRect bounds = path.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1) & image->rect();
        if (painter->hasClipping())
            bounds &= painter->clipBoundingRect().toAlignedRect();
        if (bounds.isEmpty())
            return;
        QImage cover(bounds.size(), QImage::Format_ARGB32_Premultiplied);
        cover.fill(Qt::transparent);
        {
            QPainter cp(&cover);
            // The shift comes before the clip so that the clip is moved as well. The brush moves
            // with it too, so the hatch lines fall on the same pixels as if drawn straight onto
            // the image.
            cp.translate(-bounds.topLeft());
            if (painter->hasClipping())
                cp.setClipRegion(painter->clipRegion());
            cp.setPen(Qt::NoPen);
            // Black is only a marker: the loop below looks at the alpha and takes the real colour
            // from the brush.
            cp.setBrush(HatchQBrush(*HatchForBrushStyle(brush.Style), Qt::black, Qt::transparent));
            cp.drawPath(path);
        }
        const TColor pen = ColorToRGB(brush.Color);
        for (int y = 0; y < cover.height(); ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(cover.constScanLine(y));
            for (int x = 0; x < cover.width(); ++x) {
                if (qAlpha(row[x]) == 0)
                    continue;
                const int dx = bounds.left() + x, dy = bounds.top() + y;
                const QColor before = image->pixelColor(dx, dy);
                QColor after = ToQColor(ApplyPenMode(mode, pen, FromQColor(before)));
                // The pen mode works on the colour alone, so the pixel's former alpha is put back.
                after.setAlpha(before.alpha());
                image->setPixelColor(dx, dy, after);
            }
        }
    }

    // Builds the font for both drawing and measuring. Callers turn away sizes that are not above
    // zero first, as Qt accepts no such point size.
    QFont MakeFont(const TTextStyle& style) const
    {
        QFont font(QString::fromStdString(ResolveFontFamily(style.Family)));
        const double em = style.EmPixels;
        // setPixelSize takes whole numbers only, so a fractional size goes through points: 12.5
        // pixels at 96 dpi become 9.375 points, which Qt turns back into pixels at the device's
        // resolution.
        if (em >= 1 && em < 32768 && em == std::floor(em))
            font.setPixelSize(static_cast<int>(em));
        else
            font.setPointSizeF(em * 72.0 / Dpi());
        font.setBold(style.Bold);
        font.setItalic(style.Italic);
        font.setUnderline(style.Underline);
        font.setStrikeOut(style.StrikeOut);
        // Unhinted outlines and grey smoothing look the same on every screen and printout.
        font.setHintingPreference(QFont::PreferNoHinting);
        font.setStyleStrategy(QFont::NoSubpixelAntialias);
        return font;
    }

    double Dpi() const
    {
        // Without a device or a usable resolution 96 is assumed, which also keeps MakeFont from
        // dividing by zero.
        const int dpi = device ? device->logicalDpiY() : 0;
        return dpi > 0 ? dpi : 96;
    }
};

TPainterCanvas::TPainterCanvas(QPaintDevice& device) : impl_(std::make_unique<TImpl>())
{
    impl_->owned = std::make_unique<QPainter>(&device);
    impl_->painter = impl_->owned.get();
    impl_->Setup();
}

TPainterCanvas::TPainterCanvas(QPainter& painter) : impl_(std::make_unique<TImpl>())
{
    // The painter is borrowed and must outlive the canvas. Its state is saved before anything is
    // touched, so the transform, clip and render hints changed from here on can be undone by the
    // destructor.
    impl_->painter = &painter;
    if (painter.isActive()) {
        painter.save();
        painter.resetTransform();
        // The clip is read after the transform is reset, because Qt reports it in logical
        // coordinates and device pixels are wanted.
        impl_->baseClipping = painter.hasClipping();
        if (impl_->baseClipping)
            impl_->baseClip = painter.clipRegion();
    }
    impl_->Setup();
}

TPainterCanvas::~TPainterCanvas()
{
    // Matches the save made for a borrowed painter. One that has been ended meanwhile is no longer
    // active and is left alone.
    if (!impl_->owned && impl_->painter->isActive())
        impl_->painter->restore();
}

// The canvas resets the transform only when it is constructed, so a caller who changes it here
// must put it back before using the canvas again.
QPainter& TPainterCanvas::Painter()
{
    return *impl_->painter;
}

TSize TPainterCanvas::Size() const
{
    if (!impl_->device)
        return {};
    return {impl_->device->width(), impl_->device->height()};
}

// Draws in the pen's mode. Both branches use the same QPen, so colour and dashes agree between
// raster and vector devices.
void TPainterCanvas::DoLineTo(TPoint from, TPoint to)
{
    if (Pen.Style == psClear || !impl_->BeginMode(Pen.Mode))
        return;
    if (IsThinCanvasPen(Pen) && impl_->SteppedThinLines()) {
        impl_->StrokeThin(CanvasQPen(Pen), {from, to}, false);
        return;
    }
    impl_->painter->setPen(CanvasQPen(Pen));
    impl_->painter->drawLine(from.X, from.Y, to.X, to.Y);
}

void TPainterCanvas::Polyline(std::span<const TPoint> points)
{
    if (points.size() < 2 || Pen.Style == psClear || !impl_->BeginMode(Pen.Mode))
        return;
    if (IsThinCanvasPen(Pen) && impl_->SteppedThinLines()) {
        impl_->StrokeThin(CanvasQPen(Pen), {points.begin(), points.end()}, false);
        return;
    }
    impl_->painter->setPen(CanvasQPen(Pen));
    impl_->painter->drawPolyline(ToQPolygon(points));
}

void TPainterCanvas::Polygon(std::span<const TPoint> points)
{
    if (points.size() < 2)
        return;
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addPolygon(QPolygonF(ToQPolygon(points)));
    path.closeSubpath();
    // The interior goes first so that the outline lies on top, and it combines in the pen's mode
    // as well, since the brush has none of its own.
    impl_->FillCanvas(Brush, Pen.Mode, path);
    if (IsThinCanvasPen(Pen) && impl_->SteppedThinLines()) {
        // The mode is set again because FillCanvas returns before setting it when the brush is
        // clear.
        if (impl_->BeginMode(Pen.Mode))
            impl_->StrokeThin(CanvasQPen(Pen), {points.begin(), points.end()}, true);
        return;
    }
    impl_->StrokeCanvas(Pen, path);
}

// Expects at least one point, then three for each curve. A remainder is ignored: 8 points give two
// curves and the last point is unused.
void TPainterCanvas::DoPolyBezier(std::span<const TPoint> points)
{
    QPainterPath path(QPointF(points[0].X, points[0].Y));
    for (size_t i = 1; i + 2 < points.size(); i += 3)
        path.cubicTo(QPointF(points[i].X, points[i].Y), QPointF(points[i + 1].X, points[i + 1].Y),
                     QPointF(points[i + 2].X, points[i + 2].Y));
    impl_->StrokeCanvas(Pen, path);
}

void TPainterCanvas::Rectangle(int left, int top, int right, int bottom)
{
    const QRectF box = CanvasBox(left, top, right, bottom);
    QPainterPath fill;
    fill.addRect(box);
    impl_->FillCanvas(Brush, Pen.Mode, fill);
    QPainterPath outline;
    // A wide inside-frame pen has its path moved in by half its width so that the stroke stays
    // within the box. For a box from 0 to 9 and width 4 the path runs from 2 to 7 and the stroke
    // covers 0 to 9.
    const double inset = Pen.Style == psInsideFrame && Pen.Width > 1 ? Pen.Width / 2.0 : 0;
    outline.addRect(box.adjusted(inset, inset, -inset, -inset));
    impl_->StrokeCanvas(Pen, outline);
}

void TPainterCanvas::Ellipse(int left, int top, int right, int bottom)
{
    const QRectF box = CanvasBox(left, top, right, bottom);
    QPainterPath fill;
    fill.addEllipse(box);
    impl_->FillCanvas(Brush, Pen.Mode, fill);
    QPainterPath outline;
    // Only the outline is moved in; the interior keeps the full box and the stroke covers its rim.
    const double inset = Pen.Style == psInsideFrame && Pen.Width > 1 ? Pen.Width / 2.0 : 0;
    outline.addEllipse(box.adjusted(inset, inset, -inset, -inset));
    impl_->StrokeCanvas(Pen, outline);
}

void TPainterCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    const QRectF box = CanvasBox(x1, y1, x2, y2);
    const QPointF c = box.center();
    // The two points only give directions from the centre and need not lie on the ellipse. As y
    // grows downwards, atan2 yields clockwise angles, as ArcPath expects.
    const double start = std::atan2(y3 - c.y(), x3 - c.x()) * kDegreesPerRadian;
    const double end = std::atan2(y4 - c.y(), x4 - c.x()) * kDegreesPerRadian;
    // Counter-clockwise on the screen is a negative sweep in clockwise angles.
    double sweep = -std::fmod(start - end + 720.0, 360.0);
    // ArcPath draws nothing for a zero sweep, so two points on the same ray are turned into the
    // whole ellipse here. Otherwise a start at 0 and an end at -90 degrees give -90, a quarter
    // from the right up to the top.
    if (sweep == 0)
        sweep = -360;
    impl_->StrokeCanvas(Pen, ArcPath(box, start, sweep));
}

void TPainterCanvas::FillRect(const TRect& r)
{
    if (Brush.Style == bsClear || !impl_->Active())
        return;
    // The pen's mode plays no part in this fill, unlike in Rectangle.
    impl_->BeginCopy();
    impl_->painter->fillRect(ToQRect(r), CanvasQBrush(Brush));
}

void TPainterCanvas::TextOut(int x, int y, const std::string& text)
{
    // The cell behind the text is painted only for a solid brush; with any other style the
    // background stays visible.
    PaintText(x, y, text, Brush.Style == bsSolid);
}

void TPainterCanvas::TextRect(const TRect& r, int x, int y, const std::string& text)
{
    if (!impl_->Active())
        return;
    QPainter& p = *impl_->painter;
    p.save();
    // Narrows the current clip for the length of this call; the restore at the end brings the old
    // one back.
    p.setClipRect(ToQRect(r), p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    if (Brush.Style == bsSolid) {
        impl_->BeginCopy();
        p.fillRect(ToQRect(r), ToQColor(Brush.Color));
    }
    // The whole rectangle has been filled already, so the text's own cell is not painted again.
    PaintText(x, y, text, false);
    p.restore();
}

void TPainterCanvas::PaintText(int x, int y, const std::string& text, bool fillCell)
{
    if (text.empty() || !impl_->Active())
        return;
    const TTextStyle style = StyleOf(Font);
    // The negated test also turns away a NaN size.
    if (!(style.EmPixels > 0))
        return;
    QPainter& p = *impl_->painter;
    const TDeviceRect cell = TextCell(style, text, TextAlign);
    const TTextMetrics m = FontMetrics(style);
    p.save();
    impl_->BeginCopy();
    // The reference point becomes the origin, so the rotation turns about it and the cell is laid
    // out relative to (0, 0).
    p.translate(x, y);
    if (Font.Orientation != 0)
        p.rotate(-Font.Orientation / 10.0);
    if (fillCell)
        p.fillRect(ToQRectF(cell), ToQColor(Brush.Color));
    p.setFont(impl_->MakeFont(style));
    p.setPen(ToQColor(Font.Color));
    // Qt places text by its baseline, which lies one ascent below the top of the cell.
    p.drawText(QPointF(cell.X, cell.Y + m.Ascent), QString::fromStdString(text));
    p.restore();
}

std::optional<TColor> TPainterCanvas::Pixel(int x, int y) const
{
    if (!impl_->image || !impl_->image->valid(x, y))
        return std::nullopt;
    return FromQColor(impl_->image->pixelColor(x, y));
}

void TPainterCanvas::SetPixel(int x, int y, TColor color)
{
    if (!impl_->Active())
        return;
    impl_->BeginCopy();
    // Filling a rectangle of one pixel rather than writing to the image respects the clip and also
    // works where the device is not an image.
    impl_->painter->fillRect(QRect(x, y, 1, 1), ToQColor(color));
}

void TPainterCanvas::ClipChanged()
{
    if (!impl_->Active())
        return;
    QPainter& p = *impl_->painter;
    if (Clip()) {
        // The region is built afresh from the stored base clip, not from the painter's current
        // one, so a later, larger canvas clip can widen the area again.
        QRegion r(ToQRect(*Clip()));
        if (impl_->baseClipping)
            r &= impl_->baseClip;
        p.setClipRegion(r);
    } else if (impl_->baseClipping) {
        p.setClipRegion(impl_->baseClip);
    } else {
        p.setClipping(false);
    }
}

void TPainterCanvas::DrawLine(const TStrokePen& pen, TDevicePoint from, TDevicePoint to)
{
    if (!impl_->Active())
        return;
    impl_->BeginCopy();
    if (IsThinStrokePen(pen) && impl_->SteppedThinLines()) {
        const TDevicePoint ends[] = {from, to};
        // The ends are fractional and have to be snapped to pixels before stepping, unlike the
        // whole-number points in DoLineTo.
        impl_->StrokeThin(StrokeQPen(pen), SnappedPolyline(ends), false);
        return;
    }
    impl_->painter->setPen(StrokeQPen(pen));
    impl_->painter->drawLine(QLineF(from.X, from.Y, to.X, to.Y));
}

void TPainterCanvas::DrawLines(const TStrokePen& pen, std::span<const TDevicePoint> points)
{
    if (points.size() < 2 || !impl_->Active())
        return;
    impl_->BeginCopy();
    if (IsThinStrokePen(pen) && impl_->SteppedThinLines()) {
        impl_->StrokeThin(StrokeQPen(pen), SnappedPolyline(points), false);
        return;
    }
    impl_->painter->setPen(StrokeQPen(pen));
    impl_->painter->drawPolyline(ToQPolygonF(points));
}

void TPainterCanvas::DrawPolygon(const TStrokePen& pen, std::span<const TDevicePoint> points)
{
    if (points.size() < 2 || !impl_->Active())
        return;
    impl_->BeginCopy();
    if (IsThinStrokePen(pen) && impl_->SteppedThinLines()) {
        // Only the given sides are snapped; the closing side joins the snapped last vertex to the
        // snapped first one.
        impl_->StrokeThin(StrokeQPen(pen), SnappedPolyline(points), true);
        return;
    }
    impl_->painter->setPen(StrokeQPen(pen));
    // drawPolygon also fills, and the brush left by an earlier call would colour the interior.
    impl_->painter->setBrush(Qt::NoBrush);
    impl_->painter->drawPolygon(ToQPolygonF(points));
}

void TPainterCanvas::FillPolygon(const TFillBrush& brush, std::span<const TDevicePoint> points)
{
    // Fewer than three points enclose no area.
    if (points.size() < 3 || !impl_->Active())
        return;
    impl_->BeginCopy();
    impl_->painter->setPen(Qt::NoPen);
    impl_->painter->setBrush(FillQBrush(brush));
    impl_->painter->drawPolygon(ToQPolygonF(points), Qt::OddEvenFill);
}

void TPainterCanvas::DrawRectangle(const TStrokePen& pen, const TDeviceRect& r)
{
    if (!impl_->Active())
        return;
    impl_->BeginCopy();
    impl_->painter->setPen(StrokeQPen(pen));
    impl_->painter->setBrush(Qt::NoBrush);
    impl_->painter->drawRect(ToQRectF(r));
}

void TPainterCanvas::FillRectangle(const TFillBrush& brush, const TDeviceRect& r)
{
    if (!impl_->Active())
        return;
    impl_->BeginCopy();
    // fillRect takes the brush directly, so whatever pen and brush the painter holds do not
    // matter.
    impl_->painter->fillRect(ToQRectF(r), FillQBrush(brush));
}

void TPainterCanvas::DrawEllipse(const TStrokePen& pen, const TDeviceRect& r)
{
    if (!impl_->Active())
        return;
    impl_->BeginCopy();
    impl_->painter->setPen(StrokeQPen(pen));
    impl_->painter->setBrush(Qt::NoBrush);
    impl_->painter->drawEllipse(ToQRectF(r));
}

void TPainterCanvas::FillEllipse(const TFillBrush& brush, const TDeviceRect& r)
{
    if (!impl_->Active())
        return;
    impl_->BeginCopy();
    // Without this a pen left by an earlier call would outline the ellipse.
    impl_->painter->setPen(Qt::NoPen);
    impl_->painter->setBrush(FillQBrush(brush));
    impl_->painter->drawEllipse(ToQRectF(r));
}

void TPainterCanvas::DrawArc(const TStrokePen& pen, const TDeviceRect& r, double startDegrees,
                             double sweepDegrees)
{
    if (!impl_->Active())
        return;
    impl_->BeginCopy();
    // The angles are clockwise degrees of rays from the centre; ArcPath converts them and returns
    // an empty path for a zero sweep.
    impl_->painter->strokePath(ArcPath(ToQRectF(r), startDegrees, sweepDegrees), StrokeQPen(pen));
}

void TPainterCanvas::DoDrawBeziers(const TStrokePen& pen, std::span<const TDevicePoint> points)
{
    if (!impl_->Active())
        return;
    // Reads the first point unchecked, so the caller must supply at least one. Curves are added as
    // in DoPolyBezier, but stroked in copy mode.
    QPainterPath path(QPointF(points[0].X, points[0].Y));
    for (size_t i = 1; i + 2 < points.size(); i += 3)
        path.cubicTo(QPointF(points[i].X, points[i].Y), QPointF(points[i + 1].X, points[i + 1].Y),
                     QPointF(points[i + 2].X, points[i + 2].Y));
    impl_->BeginCopy();
    impl_->painter->strokePath(path, StrokeQPen(pen));
}

void TPainterCanvas::DrawPath(const TStrokePen& pen, const TDevicePath& path)
{
    if (path.Empty() || !impl_->Active())
        return;
    impl_->BeginCopy();
    impl_->painter->strokePath(ToQPainterPath(path), StrokeQPen(pen));
}

void TPainterCanvas::FillPath(const TFillBrush& brush, const TDevicePath& path)
{
    if (path.Empty() || !impl_->Active())
        return;
    impl_->BeginCopy();
    // The fill rule travels inside the converted path, so holes or a union follow from
    // path.Winding.
    impl_->painter->fillPath(ToQPainterPath(path), FillQBrush(brush));
}

void TPainterCanvas::DrawString(const std::string& text, const TSurfaceFont& font,
                                TDevicePoint origin, const TFillBrush& brush, double angleDegrees)
{
    if (text.empty() || !impl_->Active())
        return;
    const TTextStyle style = StyleOf(font);
    if (!(style.EmPixels > 0))
        return;
    QPainter& p = *impl_->painter;
    p.save();
    impl_->BeginCopy();
    if (angleDegrees != 0) {
        // Turning about the text origin and shifting back lets LayoutString place its lines as if
        // unrotated. A positive angle turns counter-clockwise.
        p.translate(origin.X, origin.Y);
        p.rotate(-angleDegrees);
        p.translate(-origin.X, -origin.Y);
    }
    p.setFont(impl_->MakeFont(style));
    // Qt paints text with the pen's brush, so putting the fill brush into a pen lets a hatch fill
    // the letters as well as a plain colour.
    p.setPen(QPen(FillQBrush(brush), 0));
    for (const TTextLine& line : LayoutString(text, style, origin))
        p.drawText(QPointF(line.Baseline.X, line.Baseline.Y), ToQStringView(line.Text));
    p.restore();
}

bool TPainterCanvas::FontFamilyExists(const std::string& family) const
{
    return FontFamilyDrawable(family);
}

TCanvas::TTextMetrics TPainterCanvas::FontMetrics(const TTextStyle& style) const
{
    if (!(style.EmPixels > 0))
        return {};
    // Passing the device makes Qt resolve point sizes at its resolution; otherwise fractional
    // sizes on a printer would be measured for the screen.
    const QFontMetricsF fm(impl_->MakeFont(style), impl_->device);
    return {fm.ascent(), fm.descent(), fm.lineSpacing()};
}

double TPainterCanvas::TextAdvance(const TTextStyle& style, std::string_view line) const
{
    if (line.empty() || !(style.EmPixels > 0))
        return 0;
    const QFontMetricsF fm(impl_->MakeFont(style), impl_->device);
    // This is the distance to where the next text would begin, not the width of the visible ink.
    return fm.horizontalAdvance(ToQStringView(line));
}

double TPainterCanvas::DeviceDpi() const
{
    return impl_->Dpi();
}

} // namespace tarn
