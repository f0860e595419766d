/*
 * Draws the entities of a drawing onto a QPainter as strokes, fills, text and pictures. DrawSource
 * lets WalkSource hand entities to Visit, which settles colour, width and dash pattern, culls by
 * the screen box and passes what remains to DrawEntity. Thin strokes do not reach the painter at
 * once: UsePen selects a bucket, Line and Dot add to it, and Flush draws the buckets. Whatever
 * paints directly therefore calls Flush first, or it would end up below strokes that came before
 * it. Finish must be called at the end to draw the strokes still gathered.
 */
#include "platform/cad/CadRenderer.h"

#include "platform/cad/CadText.h"
#include "platform/qt/QtConvert.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <limits>

namespace tarn {
namespace {

// Painter coordinates beyond this are clipped by us: the raster engine's fixed-point
// coordinates overflow far outside the device.
constexpr double SafeRange = 1e5;

// Strokes gathered before they are drawn: buffers that stay in the processor's cache and are
// reused, not grown anew for every drawing.
constexpr size_t FlushPieces = 16384;

// Liang-Barsky: clips p-q to r; false when nothing is left.
bool ClipSegment(QPointF& p, QPointF& q, const QRectF& r)
{
    // The segment is p + t * (q - p) with t from 0 to 1; each side of r raises t0 or lowers t1.
    // From (-10, 0) to (10, 0) with r reaching from -5 to 5 in x, the left side gives t0 = 0.25
    // and the right side t1 = 0.75, so (-5, 0) to (5, 0) remains.
    double t0 = 0, t1 = 1;
    double dx = q.x() - p.x(), dy = q.y() - p.y();
    const double pv[4] = {-dx, dx, -dy, dy};
    const double qv[4] = {p.x() - r.left(), r.right() - p.x(), p.y() - r.top(), r.bottom() - p.y()};
    for (int i = 0; i < 4; ++i) {
        if (pv[i] == 0) {
            // The segment runs parallel to this side: it lies wholly beyond it, or the side sets
            // no limit. Either way the division below must not be reached.
            if (qv[i] < 0)
                return false;
            continue;
        }
        double t = qv[i] / pv[i];
        if (pv[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    // Both ends are worked out from the old p before either is written. When false is returned, p
    // and q keep their values.
    QPointF a(p.x() + t0 * dx, p.y() + t0 * dy);
    QPointF b(p.x() + t1 * dx, p.y() + t1 * dy);
    p = a;
    q = b;
    return true;
}

bool InSafeRange(const QPointF& p)
{
    // The comparisons are false for NaN, so a point with such a coordinate counts as out of range.
    return std::fabs(p.x()) < SafeRange && std::fabs(p.y()) < SafeRange;
}

} // namespace

// The lengths in painter pixels of one drawing unit along X and along Y, the larger of the two.
// Text heights, line widths and dash lengths are scaled by it, so under unequal scales they follow
// the more stretched axis.
double TCadRenderer::TAffine::MaxScale() const
{
    return std::max(std::hypot(A, B), std::hypot(C, D));
}

// guard_ is the clip widened by 8 pixels on each side, so a stroke cut at it ends outside the
// visible area. clipBox_ is the same rectangle taken back into drawing coordinates; as Y runs up
// there and down in the painter, its lower edge comes from guard_.bottom(). The scales are
// divisors here and must not be zero.
TCadRenderer::TCadRenderer(QPainter& painter, const TCadRenderSettings& settings, double scaleX,
                           double scaleY, double offsetX, double offsetY, const QRectF& clip)
    : painter_(painter), settings_(settings), sx_(scaleX), sy_(scaleY), ox_(offsetX), oy_(offsetY),
      clip_(clip), guard_(clip.adjusted(-8, -8, 8, 8)), font_(TCadTextMetrics::Font())
{
    dpi_ = painter.device() ? painter.device()->logicalDpiX() : 96;
    if (dpi_ <= 0)
        dpi_ = 96;
    // The clip in rotated drawing coordinates.
    clipBox_ = TCadBox::Of((guard_.left() - ox_) / sx_, (oy_ - guard_.bottom()) / sy_,
                           (guard_.right() - ox_) / sx_, (oy_ - guard_.top()) / sy_);
    // Paired with the restore in Finish or, failing that, in the destructor. The brush stays off
    // between fills, and code that sets one puts NoBrush back.
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setBrush(Qt::NoBrush);
}

// Leaves the painter's state as it was even when Finish was not reached; strokes still gathered
// are then dropped, not drawn.
TCadRenderer::~TCadRenderer()
{
    if (!finished_)
        painter_.restore();
}

void TCadRenderer::Finish()
{
    if (finished_)
        return;
    // The strokes must go out before the restore, while the painter still has the state they were
    // meant for. A second call does nothing.
    Flush();
    finished_ = true;
    painter_.restore();
}

// Joins the entity's matrix with the scaling to the painter. The matrix works on row vectors, so
// the translation is read from row 3; its Z terms are left out, which gives a view straight from
// above. The Y parts are negated because the painter's Y runs down.
TCadRenderer::TAffine TCadRenderer::AffineOf(const TFMatrix& m) const
{
    TAffine a;
    a.A = sx_ * m.E[0][0];
    a.C = sx_ * m.E[1][0];
    a.E = ox_ + sx_ * m.E[3][0];
    a.B = -sy_ * m.E[0][1];
    a.D = -sy_ * m.E[1][1];
    a.F = oy_ - sy_ * m.E[3][1];
    return a;
}

QColor TCadRenderer::ColorOf(int32_t color) const
{
    // In black mode neither the entity's colour nor the background matters.
    if (settings_.Mode == dmBlack)
        return ToQColor(settings_.Default);
    // The top byte of a true colour is masked off so that it compares equal to a background of the
    // same RGB value.
    TColor c = IsTrueColor(color) ? (color & 0x00FFFFFF) : IndexToColor(color);
    // Index 7 and anything of the background's colour take the default colour.
    if ((!IsTrueColor(color) && color == 7) || c == (settings_.Background & 0x00FFFFFF))
        c = settings_.Default;
    return ToQColor(c);
}

double TCadRenderer::WidthOf(int16_t lineWeight) const
{
    if (!settings_.LineWeights || lineWeight <= 25)
        return 0;
    return std::max(1.0, std::round(lineWeight / 100.0 * dpi_ / 25.4));
}

QPen TCadRenderer::PenOf(const QColor& color, double width) const
{
    QPen pen(color);
    pen.setWidthF(width);
    pen.setCapStyle(width > 1 ? Qt::RoundCap : Qt::SquareCap);
    pen.setJoinStyle(Qt::RoundJoin);
    // A cosmetic pen keeps its width in pixels whatever transform the painter has.
    pen.setCosmetic(true);
    return pen;
}

// Must come before Line, Dot or Polyline, which write to buckets_[current_]. The bucket in use is
// tried first, as runs of strokes share a pen; otherwise the list is searched and a new bucket is
// added at its end. Adding one may move the others in memory, so no reference to a bucket may be
// held across this call.
void TCadRenderer::UsePen(const QColor& color, double width)
{
    // Pens are told apart by their 32-bit value: every colour here is an RGB one.
    const QRgb rgba = color.rgba();
    if (!buckets_.empty() && buckets_[current_].Rgba == rgba && buckets_[current_].Width == width)
        return;
    for (size_t i = 0; i < buckets_.size(); ++i)
        if (buckets_[i].Rgba == rgba && buckets_[i].Width == width) {
            current_ = i;
            return;
        }
    buckets_.push_back({color, rgba, width, {}, {}});
    current_ = buckets_.size() - 1;
}

// Draws bucket by bucket, so between two flushes strokes of different pens come out in the order
// of the buckets, not of the entities. The buckets themselves stay, emptied, which keeps current_
// valid for the strokes that follow.
void TCadRenderer::Flush()
{
    if (buffered_ == 0)
        return;
    for (TStrokeBucket& b : buckets_) {
        if (b.Lines.isEmpty() && b.Dots.isEmpty())
            continue;
        painter_.setPen(PenOf(b.Color, b.Width));
        if (!b.Lines.isEmpty())
            painter_.drawLines(b.Lines);
        if (!b.Dots.isEmpty())
            painter_.drawPoints(b.Dots.constData(), static_cast<int>(b.Dots.size()));
        b.Lines.clear();
        b.Dots.clear();
    }
    buffered_ = 0;
}

void TCadRenderer::Line(const QPointF& p, const QPointF& q)
{
    // Counted before clipping, so strokes that turn out to be off the view also use up the limit
    // that Visit checks.
    ++pieces_;
    QPointF a = p, b = q;
    // The usual segment with both ends in range is kept as it is and left to the painter to clip;
    // the arithmetic is spent on far-reaching ones.
    if (!(InSafeRange(a) && InSafeRange(b)) && !ClipSegment(a, b, guard_))
        return;
    buckets_[current_].Lines.append(QLineF(a, b));
    if (++buffered_ >= FlushPieces)
        Flush();
}

void TCadRenderer::Dot(const QPointF& p)
{
    ++pieces_;
    // A point has nothing to clip: it is either inside the guard rectangle or dropped.
    if (!guard_.contains(p))
        return;
    buckets_[current_].Dots.append(p);
    if (++buffered_ >= FlushPieces)
        Flush();
}

void TCadRenderer::Polyline(const std::vector<QPointF>& pts)
{
    if (pts.size() < 2)
        return;
    // Dashes are tested first, so a wide dashed path is drawn as separate dashes, without joins.
    if (!dash_.empty()) {
        DashedPath(pts);
        return;
    }
    // The reference stays good across the Flush below, which empties the buckets but neither adds
    // nor removes any.
    const TStrokeBucket& pen = buckets_[current_];
    if (pen.Width > 1 && std::all_of(pts.begin(), pts.end(), InSafeRange)) {
        // Wide lines need their joins.
        Flush();
        painter_.setPen(PenOf(pen.Color, pen.Width));
        painter_.drawPolyline(pts.data(), static_cast<int>(pts.size()));
        // These segments bypass Line, so they are counted here. A wide path with a point out of
        // range falls through to the loop, where each segment is clipped on its own.
        pieces_ += pts.size() - 1;
        return;
    }
    for (size_t i = 0; i + 1 < pts.size(); ++i)
        Line(pts[i], pts[i + 1]);
}

// Walks the pattern over the path: dash_[index] is the current element and left is what remains of
// it, both carried over from one segment to the next. Positive elements are strokes, negative ones
// gaps and zero a dot. dash_ must not be empty and dashLength_ must belong to it, as Visit sets
// them.
void TCadRenderer::DashedPath(const std::vector<QPointF>& pts)
{
    // The pattern runs on along the path from vertex to vertex.
    size_t index = 0;
    double left = std::fabs(dash_[0]);
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        QPointF a = pts[i], b = pts[i + 1];
        double len = std::hypot(b.x() - a.x(), b.y() - a.y());
        QPointF ca = a, cb = b;
        // Copies are clipped, and just to learn whether anything shows. The dashes are still
        // measured from the true start a, or the pattern would shift as the view moves.
        bool visible = (InSafeRange(a) && InSafeRange(b)) || ClipSegment(ca, cb, guard_);
        if (!visible || len == 0 || len / dashLength_ > 10000) {
            // Off the view the pattern only advances; a segment holding too many dashes to
            // see is drawn whole.
            if (visible && len > 0)
                Line(a, b);
            // Whole repeats bring the pattern back to the same place, so the remainder is enough.
            // With dashes 6, -2 and a segment of 20, the remainder is 4 and the next segment
            // starts with the last 2 of the stroke.
            double rest = std::fmod(len, dashLength_);
            while (rest > 0) {
                double step = std::min(rest, left);
                rest -= step;
                left -= step;
                if (left <= 0) {
                    index = (index + 1) % dash_.size();
                    left = std::fabs(dash_[index]);
                }
            }
            continue;
        }
        QPointF dir((b.x() - a.x()) / len, (b.y() - a.y()) / len);
        double pos = 0;
        while (pos < len) {
            double d = dash_[index];
            if (d == 0) {
                // A dot takes no length, so pos stays and the pattern moves on to the next
                // element.
                Dot(a + dir * pos);
            } else {
                double step = std::min(left, len - pos);
                if (d > 0)
                    Line(a + dir * pos, a + dir * (pos + step));
                pos += step;
                left -= step;
                // The segment ended inside this element; index and left are kept so that the next
                // segment continues it.
                if (left > 0)
                    break;
            }
            index = (index + 1) % dash_.size();
            left = std::fabs(dash_[index]);
        }
    }
}

// Maps the points into scratch_ and strokes them with the current pen. A closed outline repeats
// its first point at the end, since Polyline does not close by itself.
void TCadRenderer::DrawPoints(const std::vector<TFPoint>& pts, const TAffine& a, bool close)
{
    scratch_.clear();
    for (const TFPoint& p : pts)
        scratch_.push_back(a.Map(p));
    if (close && !scratch_.empty())
        scratch_.push_back(scratch_.front());
    Polyline(scratch_);
}

// source_ is set for the length of the walk, as Visit asks it for frozen layers and DrawXLine for
// the extents. A clip outline of fewer than three points encloses nothing and is ignored.
void TCadRenderer::DrawSource(const TCadSource& source)
{
    source_ = &source;
    bool clipped = source.Clip.size() >= 3;
    if (clipped) {
        // Strokes gathered before this source must not be cut by its clip, so they are drawn
        // before it is set.
        Flush();
        painter_.save();
        QPolygonF poly;
        TAffine a = AffineOf(FMatIdentity());
        for (const TFPoint& p : source.Clip)
            poly << a.Map(p);
        painter_.setClipRegion(QRegion(poly.toPolygon()), Qt::IntersectClip);
    }
    WalkSource(source, clipBox_,
               [this](TsgDXFEntity& e, const TsgCADIterate& params, const TCadBox& box) {
                   return Visit(e, params, box);
               },
               scan_);
    if (clipped) {
        // The strokes of this source are still in the buckets; drawn after the restore they would
        // escape the clip.
        Flush();
        painter_.restore();
    }
    source_ = nullptr;
}

// Draws one entity, or leaves it out, and returns whether the walk should go on into its contents,
// which is the case for inserts and dimensions that may be in view.
bool TCadRenderer::Visit(TsgDXFEntity& e, const TsgCADIterate& params, const TCadBox& box)
{
    // Tested between entities, so a single entity can still run past the limit before the rest are
    // skipped.
    if (pieces_ >= maxPieces_)
        return false;
    TsgEntityKind kind = e.Kind();
    TAffine a = AffineOf(params.Matrix);
    // Neighbouring entities mostly share a colour: it is converted once for a run of them.
    const int32_t value = params.EntityColor(e);
    if (!lastColorValue_ || *lastColorValue_ != value) {
        lastColor_ = ColorOf(value);
        lastColorValue_ = value;
    }
    const QColor color = lastColor_;
    double width = WidthOf(params.EntityLineWeight(e));
    dash_.clear();
    if (const TsgDXFLineType* lt = params.EntityLineType(e)) {
        // The pattern in painter pixels; finer than a few pixels it reads as a solid line.
        double k = settings_.LineTypeScale * e.LineTypeScale * a.MaxScale();
        // dash_ is filled when one repeat takes at least 4 pixels; left empty, it means a solid
        // line to everything below. A pattern 12 long is dashed at a factor of 0.5 (6 pixels) and
        // solid at 0.25 (3 pixels).
        dashLength_ = lt->Length() * k;
        if (dashLength_ >= 4 && std::isfinite(dashLength_))
            for (double d : lt->Pattern)
                dash_.push_back(d * k);
    }
    // Lines and points are cheaper to draw than to cull; endless lines have no box.
    if (kind == ekLine || kind == ekPoint || e.Unbounded()) {
        DrawEntity(e, a, color, width);
        return false;
    }
    // Cull by the screen box; what is smaller than a pixel is a dot.
    if (!box.Valid())
        return kind == ekInsert || kind == ekDimension;
    // All four corners are mapped, because under a rotation or shear two opposite ones no longer
    // bound the box on the screen.
    QPointF corners[4] = {a.Map({box.Left, box.Bottom, 0}), a.Map({box.Right, box.Bottom, 0}),
                          a.Map({box.Left, box.Top, 0}), a.Map({box.Right, box.Top, 0})};
    double minX = corners[0].x(), maxX = minX, minY = corners[0].y(), maxY = minY;
    for (const QPointF& c : corners) {
        minX = std::min(minX, c.x());
        maxX = std::max(maxX, c.x());
        minY = std::min(minY, c.y());
        maxY = std::max(maxY, c.y());
    }
    // Returning false for an insert skips its whole contents, which is why the box is tested
    // before the insert is handled.
    if (maxX < guard_.left() || minX > guard_.right() || maxY < guard_.top() ||
        minY > guard_.bottom())
        return false;
    if (maxX - minX < 1 && maxY - minY < 1) {
        // Text this small would not show, and a wipeout adds no ink of its own, so neither leaves
        // a dot. An insert or dimension under a pixel becomes one dot and is not entered.
        if (kind != ekText && kind != ekMText && kind != ekAttrib && kind != ekAttDef &&
            kind != ekWipeout) {
            UsePen(color, 0);
            Dot({(minX + maxX) / 2, (minY + maxY) / 2});
        }
        return false;
    }
    if (kind == ekInsert) {
        // The contents are drawn by the walk; the attributes belong to the insert.
        const auto& ins = static_cast<const TsgDXFInsert&>(e);
        TAffine container = AffineOf(params.Matrix);
        for (const TsgDXFAttrib& attrib : ins.Attribs) {
            if (attrib.Invisible)
                continue;
            // An attribute can lie on another layer than its insert, so its visibility is tested
            // separately. One without a layer counts as visible.
            const TsgDXFLayer* layer = params.EntityLayer(attrib);
            if (layer && (!layer->Visible || layer->Frozen || source_->Frozen(layer)))
                continue;
            DrawTextEntity(attrib, container, ColorOf(params.EntityColor(attrib)));
        }
        return true;
    }
    if (kind == ekDimension)
        return true;
    DrawEntity(e, a, color, width);
    return false;
}

void TCadRenderer::DrawEntity(const TsgDXFEntity& e, const TAffine& a, const QColor& color,
                              double width)
{
    // The items of a compound share its transform, width and dash pattern and are drawn without
    // culling of their own. An item coloured by layer or by block takes the colour already found
    // for the compound; any other colour is converted here.
    if (const TsgDXFCompound* compound = AsCompound(e)) {
        for (const auto& item : compound->Items) {
            int32_t c = item->Color;
            QColor ic = (c == ColorByLayer || c == ColorByBlock) ? color : ColorOf(c);
            DrawEntity(*item, a, ic, width);
        }
        return;
    }
    switch (e.Kind()) {
    case ekLine: {
        const auto& l = static_cast<const TsgDXFLine&>(e);
        UsePen(color, width);
        if (dash_.empty())
            Line(a.Map(l.Point), a.Map(l.Point1));
        else
            DashedPath({a.Map(l.Point), a.Map(l.Point1)});
        break;
    }
    case ekPoint:
        UsePen(color, width);
        Dot(a.Map(static_cast<const TsgDXFPoint&>(e).Point));
        break;
    case ekXLine:
    case ekRay:
        UsePen(color, width);
        DrawXLine(static_cast<const TsgDXFXLine&>(e), a);
        break;
    case ekWipeout:
        DrawWipeout(static_cast<const TsgDXFWipeout&>(e), a, color);
        break;
    case ekSolid: {
        const auto& s = static_cast<const TsgDXFSolid&>(e);
        QPolygonF poly;
        for (const TFPoint& p : s.Corners())
            poly << a.Map(p);
        if (!std::all_of(poly.begin(), poly.end(), InSafeRange))
            break;
        // The fill goes straight to the painter, so gathered strokes are drawn first to keep the
        // order of the entities. NoPen may stay set, since whatever strokes next sets its own pen,
        // but the brush must be reset or drawEllipse would fill its circle.
        Flush();
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(color);
        painter_.drawPolygon(poly);
        painter_.setBrush(Qt::NoBrush);
        break;
    }
    case ekCircle:
    case ekArc:
        UsePen(color, width);
        DrawCircle(static_cast<const TsgDXFCircle&>(e), a);
        break;
    case ekEllipse:
        UsePen(color, width);
        DrawPoints(static_cast<const TsgDXFEllipse&>(e).Approximation(), a, false);
        break;
    case ekPolyline:
    case ekLWPolyline: {
        const auto& p = static_cast<const TsgDXFPolyline&>(e);
        // A polyline's own width is in drawing units and grows with the zoom: 2 units at 3 pixels
        // per unit give 6 pixels. The line weight is the lower bound.
        double w = p.ConstWidth > 0 ? std::max(width, p.ConstWidth * a.MaxScale()) : width;
        UsePen(color, w);
        DrawPolyline(p, a);
        break;
    }
    case ekSpline: {
        UsePen(color, width);
        const auto& s = static_cast<const TsgDXFSpline&>(e);
        DrawPoints(s.Curve(16), a, (s.Flags & TsgDXFSpline::FlagClosed) != 0);
        break;
    }
    case ekText:
    case ekAttrib:
    case ekAttDef:
        DrawTextEntity(static_cast<const TsgDXFText&>(e), a, color);
        break;
    case ekMText:
        DrawMText(static_cast<const TsgDXFMText&>(e), a, color);
        break;
    case ekPolyPolygon:
    case ekCurvePolygon:
    case ekHatch:
    case ekGradientPolygon:
        if (settings_.Hatches)
            DrawFill(static_cast<const TsgCADPolyPolygon&>(e), a, color);
        break;
    case ekLeader:
        UsePen(color, width);
        DrawLeader(static_cast<const TsgDXFLeader&>(e), a, color);
        break;
    case ekViewport: {
        const auto& v = static_cast<const TsgDXFViewport&>(e);
        UsePen(color, width);
        // The frame is built from the centre on the paper, half the size to each side.
        double hw = v.Width / 2, hh = v.Height / 2;
        DrawPoints({{v.PaperCenter.X - hw, v.PaperCenter.Y - hh, 0},
                    {v.PaperCenter.X + hw, v.PaperCenter.Y - hh, 0},
                    {v.PaperCenter.X + hw, v.PaperCenter.Y + hh, 0},
                    {v.PaperCenter.X - hw, v.PaperCenter.Y + hh, 0}},
                   a, true);
        break;
    }
    case ekImage:
        DrawImage(static_cast<const TsgDXFImageEnt&>(e), a, color);
        break;
    default:
        break;
    }
}

// Takes one of three ways: a painter curve for large round circles on the screen, a polyline over
// the whole sweep, or, when zoomed far in, a polyline over the visible angles. The pen must have
// been chosen by the caller.
void TCadRenderer::DrawCircle(const TsgDXFCircle& c, const TAffine& a)
{
    bool arc = c.Kind() == ekArc;
    double start = arc ? static_cast<const TsgDXFArc&>(c).StartAngle : 0;
    double sweep = arc ? static_cast<const TsgDXFArc&>(c).SweepDegrees() : 360;
    bool plan = c.Extrusion.X == 0 && c.Extrusion.Y == 0;
    // A similarity (no shear, equal scales) keeps circles round.
    double s1 = std::hypot(a.A, a.B), s2 = std::hypot(a.C, a.D);
    // Both tests are relative, so they hold at any zoom. The first compares the lengths of the
    // mapped axes; the second is their dot product, which is zero when they are still at right
    // angles.
    bool round = plan && std::fabs(s1 - s2) <= 1e-9 * std::max(s1, s2) &&
                 std::fabs(a.A * a.C + a.B * a.D) <= 1e-9 * s1 * s2;
    double rPx = c.Radius * std::max(s1, s2);
    QPointF center = a.Map(c.Center);
    // Small ones are drawn with the other strokes; large ones as exact curves.
    if (settings_.WinEllipse && dash_.empty() && round && rPx >= 64 && rPx < SafeRange &&
        InSafeRange(center)) {
        Flush();
        // Flush leaves the buckets in place, so this is still the pen the caller chose.
        painter_.setPen(PenOf(buckets_[current_].Color, buckets_[current_].Width));
        QRectF r(center.x() - rPx, center.y() - rPx, 2 * rPx, 2 * rPx);
        if (!arc) {
            painter_.drawEllipse(r);
            return;
        }
        QPointF p0 = a.Map(c.PointAt(start));
        double a0 = std::atan2(-(p0.y() - center.y()), p0.x() - center.x()) * 180 / Pi;
        // The drawing's Y is up, the painter's down; a mirrored transform turns the sweep.
        bool mirrored = (a.Det() > 0) == (c.Extrusion.Z > 0);
        double span = mirrored ? -sweep : sweep;
        // Qt takes arc angles in sixteenths of a degree, counted counterclockwise: 90 degrees are
        // 1440.
        painter_.drawArc(r, static_cast<int>(std::lround(a0 * 16)),
                         static_cast<int>(std::lround(span * 16)));
        return;
    }
    // As a polyline, fine enough for its size on the screen and only where it is visible.
    std::vector<std::pair<double, double>> ranges{{start, start + sweep}};
    if (rPx > SafeRange / 4 && round) {
        // Far zoomed in: only the angles that can meet the view.
        double reach = std::hypot(guard_.width(), guard_.height());
        // reach is the full diagonal of the guard rectangle, twice the distance from its centre to
        // a corner, so the test below errs towards drawing. It returns when the view lies wholly
        // outside the circle or wholly inside it, where no part of the outline passes.
        double d = std::hypot(center.x() - guard_.center().x(), center.y() - guard_.center().y());
        if (d - reach > rPx || d + reach < rPx)
            return;
        // Half the angle the view takes up as seen from the centre, with half as much again and
        // one degree added as a margin. A reach of 1000 on a radius of 50000 gives 1.15 degrees,
        // widened to about 2.7.
        double half = std::asin(std::min(1.0, reach / rPx)) * 180 / Pi * 1.5 + 1;
        QPointF toView = guard_.center() - center;
        double mid = std::atan2(-toView.y(), toView.x()) * 180 / Pi;
        // offset is the screen angle at which the circle's own angle 0 appears. Taking it off
        // turns the direction towards the view into an angle of the circle; in a mirrored
        // transform the two run against each other, hence the swapped difference.
        QPointF d0 = a.Map(c.PointAt(0)) - center;
        double offset = std::atan2(-d0.y(), d0.x()) * 180 / Pi;
        bool mirrored = (a.Det() > 0) == (c.Extrusion.Z > 0);
        double local = mirrored ? offset - mid : mid - offset;
        double lo = local - half;
        lo -= std::floor((lo - start) / 360) * 360; // now in [start, start + 360)
        // The window may run past start + 360 and then meets the beginning of the sweep too. For a
        // full circle from 0, a window of 357 to 367 becomes the ranges 357 to 360 and 0 to 7. An
        // arc may meet neither part, and nothing is drawn.
        double hi = lo + 2 * half;
        ranges.clear();
        if (lo < start + sweep)
            ranges.push_back({lo, std::min(hi, start + sweep)});
        if (hi - 360 > start)
            ranges.push_back({start, std::min(hi - 360, start + sweep)});
    }
    // The circle's points are center + cos * u + sin * v; the angle steps by a rotation.
    TFPoint u, v;
    c.Axes(u, v);
    // The axes are mapped as vectors, without the translation, which center already holds.
    const QPointF pu = a.MapVector(u.X, u.Y), pv = a.MapVector(v.X, v.Y);
    for (auto [from, to] : ranges) {
        const int segments = ArcSegmentsFor(DegToRad(to - from), rPx);
        const double step = DegToRad(to - from) / segments;
        const double cs = std::cos(step), sn = std::sin(step);
        double cosA = std::cos(DegToRad(from)), sinA = std::sin(DegToRad(from));
        scratch_.clear();
        // One point more than there are segments, so both ends of the range are included. The sums
        // of angles replace a sine and cosine per point.
        for (int i = 0; i <= segments; ++i) {
            scratch_.push_back(center + pu * cosA + pv * sinA);
            const double next = cosA * cs - sinA * sn;
            sinA = sinA * cs + cosA * sn;
            cosA = next;
        }
        Polyline(scratch_);
    }
}

// Handles four forms: polyface, mesh, plain outline and outline with arcs. The first two go edge
// by edge through Line, so they show no dashes; the outlines are gathered in scratch_ and go
// through Polyline.
void TCadRenderer::DrawPolyline(const TsgDXFPolyline& p, const TAffine& a)
{
    if (p.Flags & TsgDXFPolyline::FlagPolyface) {
        // Faces by vertex numbers from 1; a negative number hides the edge it starts.
        for (const auto& face : p.Faces) {
            // A fourth number of 0 marks a triangle. The face 1, -2, 3, 0 draws the edges 1-2 and
            // 3-1 and hides 2-3: the sign belongs to the edge a vertex starts, so it is ignored
            // where the vertex ends one.
            int n = face[3] != 0 ? 4 : 3;
            for (int i = 0; i < n; ++i) {
                int from = face[static_cast<size_t>(i)];
                int to = face[static_cast<size_t>((i + 1) % n)];
                if (from <= 0 || to == 0)
                    continue;
                size_t fi = static_cast<size_t>(from - 1);
                size_t ti = static_cast<size_t>(std::abs(to) - 1);
                // The numbers come from the drawing and may point past the vertices; such edges
                // are skipped.
                if (fi < p.Vertices.size() && ti < p.Vertices.size())
                    Line(a.Map(p.Vertices[fi].Point), a.Map(p.Vertices[ti].Point));
            }
        }
        return;
    }
    if ((p.Flags & TsgDXFPolyline::FlagMesh) && p.MeshM > 0 && p.MeshN > 0 &&
        static_cast<size_t>(p.MeshM) * static_cast<size_t>(p.MeshN) <= p.Vertices.size()) {
        // Vertices lie row by row, MeshN to a row: with MeshN = 4, vertex (1, 2) is number 6. The
        // size check above keeps each index inside the list.
        auto at = [&](int m, int n) {
            return a.Map(p.Vertices[static_cast<size_t>(m * p.MeshN + n)].Point);
        };
        for (int m = 0; m < p.MeshM; ++m)
            for (int n = 0; n + 1 < p.MeshN; ++n)
                Line(at(m, n), at(m, n + 1));
        for (int n = 0; n < p.MeshN; ++n)
            for (int m = 0; m + 1 < p.MeshM; ++m)
                Line(at(m, n), at(m + 1, n));
        return;
    }
    bool hasBulge = std::any_of(p.Vertices.begin(), p.Vertices.end(),
                                [](const TsgPolyVertex& v) { return v.Bulge != 0; });
    if (!hasBulge) {
        scratch_.clear();
        for (const TsgPolyVertex& v : p.Vertices)
            scratch_.push_back(a.Map(v.Point));
        if (p.Closed() && scratch_.size() > 1)
            scratch_.push_back(scratch_.front());
        Polyline(scratch_);
        return;
    }
    // The outline of TsgDXFPolyline::Outline with each arc as fine as its size on the screen
    // asks, its points stepped by a rotation.
    const double scale = a.MaxScale();
    scratch_.clear();
    const size_t n = p.Vertices.size();
    // Each vertex adds its own point, and a bulge adds the points strictly between it and the next
    // vertex, so no point comes twice. In a closed outline the last vertex leads back to the
    // first, whose point is added again after the loop.
    for (size_t i = 0; i < n; ++i) {
        const TsgPolyVertex& v = p.Vertices[i];
        size_t j = i + 1;
        scratch_.push_back(a.Map(v.Point));
        if (j == n && !p.Closed())
            break;
        if (j == n)
            j = 0;
        const TFPoint& w = p.Vertices[j].Point;
        // AppendBulgeInterior divides by the bulge and by the chord, so a straight segment and one
        // whose ends coincide in the plane must not reach it.
        if (v.Bulge != 0 && (v.Point.X != w.X || v.Point.Y != w.Y))
            AppendBulgeInterior(v.Point, w, v.Bulge, a, scale);
    }
    if (p.Closed() && n > 1)
        scratch_.push_back(a.Map(p.Vertices.front().Point));
    Polyline(scratch_);
}

// Appends the points of the arc from p to q without its ends. For p = (0, 0), q = (2, 0) and bulge
// 1 the chord is 2, the radius 1 and the centre (1, 0); the sweep of 180 degrees runs
// counterclockwise through (1, -1).
void TCadRenderer::AppendBulgeInterior(const TFPoint& p, const TFPoint& q, double bulge,
                                       const TAffine& a, double scale)
{
    if (!std::isfinite(bulge))
        return;
    // Centre and radius as BulgeToArc finds them; the sweep is 4 atan(bulge).
    const double dx = q.X - p.X, dy = q.Y - p.Y;
    const double chord = std::hypot(dx, dy);
    const double radius = chord * (1 + bulge * bulge) / (4 * std::fabs(bulge));
    // The distance of the centre from the chord, negative once the arc is more than a half circle.
    // For bulge 2 on a chord of 2 the radius is 1.25 and h is -0.75, which puts the centre on the
    // other side without a case of its own.
    const double h = radius - std::fabs(bulge) * chord / 2;
    const double side = bulge > 0 ? 1 : -1;
    const double cx = (p.X + q.X) / 2 + side * h * (-dy / chord);
    const double cy = (p.Y + q.Y) / 2 + side * h * (dx / chord);
    const double sweep = 4 * std::atan(bulge);
    // At least two segments, so that even a tiny arc keeps one point off its chord.
    const int segments = std::max(2, ArcSegmentsFor(sweep, radius * scale));
    const double cs = std::cos(sweep / segments), sn = std::sin(sweep / segments);
    double rx = p.X - cx, ry = p.Y - cy;
    for (int k = 1; k < segments; ++k) {
        const double next = rx * cs - ry * sn;
        ry = ry * cs + rx * sn;
        rx = next;
        scratch_.push_back(a.Map({cx + rx, cy + ry, p.Z}));
    }
}

void TCadRenderer::DrawText(const std::string& text, const QPointF& origin, const QPointF& along,
                            const QPointF& up, const QColor& color)
{
    // along and up: painter vectors of one font pixel to the right and one upwards.
    if (text.empty() || !InSafeRange(origin))
        return;
    // Text is painted at once, so older strokes go first. The save and restore keep the
    // antialiasing, font and transform away from the strokes that follow.
    Flush();
    painter_.save();
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    painter_.setRenderHint(QPainter::Antialiasing, true);
    // Font coordinates have Y running down, so the second axis is the negated up vector. The
    // transform is combined with the painter's own, not put in its place.
    QTransform t(along.x(), along.y(), -up.x(), -up.y(), origin.x(), origin.y());
    painter_.setTransform(t, true);
    painter_.setFont(font_);
    painter_.setPen(color);
    painter_.drawText(QPointF(0, 0), QString::fromStdString(text));
    painter_.restore();
}

// Returns true when the text needs no more drawing, be it shown as a line or left out, and false
// when the caller must draw it in full.
bool TCadRenderer::Greeked(double height, const TAffine& a, const TTextPlacement& pl,
                           const QColor& color)
{
    // Under a pixel a text is left out; under ReadableTextPixels it is a line along its
    // middle, which shows where it is without the cost of shaping it.
    double pixels = height * a.MaxScale();
    if (pixels >= ReadableTextPixels)
        return false;
    if (pixels >= 1) {
        double ang = DegToRad(pl.Angle);
        double dx = std::cos(ang), dy = std::sin(ang);
        double mid = pl.Height / 2;
        // The start moves up by half the height, at right angles to the text. At angle 0, origin
        // (10, 5), height 2 and width 8 the line runs from (10, 6) to (18, 6).
        TFPoint from{pl.Origin.X - dy * mid, pl.Origin.Y + dx * mid, 0};
        TFPoint to{from.X + dx * pl.Width, from.Y + dy * pl.Width, 0};
        UsePen(color, 0);
        Line(a.Map(from), a.Map(to));
    }
    return true;
}

void TCadRenderer::DrawTextEntity(const TsgDXFText& t, const TAffine& a, const QColor& color)
{
    // The size is tested here first so that the estimated width and placement are worked out just
    // for small text, and text_.Width just for text that will be read.
    if (t.Height * a.MaxScale() < ReadableTextPixels &&
        Greeked(t.Height, a, PlaceText(t, EstimateTextWidth(t.Text, t.Height, WidthFactorOf(t))),
                color))
        return;
    TTextPlacement pl = PlaceText(t, text_.Width(t));
    // Drawing units per font pixel: a height of 5 with a cap height of 20 gives 0.25. The width
    // factor stretches the direction along the text alone, not the one upwards.
    double k = pl.Height / text_.CapHeight();
    double ang = DegToRad(pl.Angle);
    double xs = pl.XScale * (pl.Mirrored ? -1 : 1);
    double ys = pl.UpsideDown ? -1 : 1;
    QPointF along = a.MapVector(std::cos(ang) * k * xs, std::sin(ang) * k * xs);
    QPointF up = a.MapVector(-std::sin(ang) * k * ys, std::cos(ang) * k * ys);
    TFPoint origin = pl.Origin;
    // Mirrored letters run backwards from their origin, so it moves to the far end and the text
    // fills the same stretch as before.
    if (pl.Mirrored) {
        origin.X += std::cos(ang) * pl.Width;
        origin.Y += std::sin(ang) * pl.Width;
    }
    DrawText(t.Text, a.Map(origin), along, up, color);
}

void TCadRenderer::DrawMText(const TsgDXFMText& t, const TAffine& a, const QColor& color)
{
    bool readable = t.Height * a.MaxScale() >= ReadableTextPixels;
    // One measure serves both the wrapping and the widths below, so the alignment agrees with the
    // line breaks. Text too small to read is estimated.
    auto measure = [&](const std::string& s) {
        return readable ? text_.Width(s, t.Height) : EstimateTextWidth(s, t.Height, 1);
    };
    std::vector<std::string> lines = WrapMTextLines(t.Lines(), t.RefWidth, measure);
    double width = t.RefWidth;
    std::vector<double> widths;
    for (const std::string& l : lines) {
        widths.push_back(measure(l));
        // Without a reference width the widest line sets the width of the block.
        if (t.RefWidth <= 0)
            width = std::max(width, widths.back());
    }
    TTextPlacement pl = PlaceMText(t, width, static_cast<int>(lines.size()));
    double ang = DegToRad(pl.Angle);
    double dx = std::cos(ang), dy = std::sin(ang);
    double k = pl.Height / text_.CapHeight();
    QPointF along = a.MapVector(dx * k, dy * k);
    QPointF up = a.MapVector(-dy * k, dx * k);
    for (size_t i = 0; i < lines.size(); ++i) {
        double shift = (pl.Width - widths[i]) * pl.AlignFraction;
        double down = pl.LineAdvance * static_cast<double>(i);
        // The shift follows the text direction and the line advance goes against the up direction,
        // so the lines stack correctly in rotated text as well.
        TFPoint o{pl.Origin.X + dx * shift + dy * down, pl.Origin.Y + dy * shift - dx * down, 0};
        if (!readable) {
            TTextPlacement line = pl;
            line.Origin = o;
            line.Width = widths[i];
            Greeked(t.Height, a, line, color);
            continue;
        }
        DrawText(lines[i], a.Map(o), along, up, color);
    }
}

// Gathers the loops in one path, where the odd-even rule turns a loop inside another into a hole,
// and then fills it with a pattern, a gradient or plain colour. Loops of fewer than two points are
// skipped.
void TCadRenderer::DrawFill(const TsgCADPolyPolygon& p, const TAffine& a, const QColor& color)
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    for (const auto& loop : p.Boundaries) {
        if (loop.size() < 2)
            continue;
        QPolygonF poly;
        for (const TFPoint& pt : loop) {
            QPointF s = a.Map(pt);
            // Points are clamped, not dropped, so the loop stays closed and an area larger than
            // the view is still filled.
            if (!InSafeRange(s))
                s = QPointF(std::clamp(s.x(), -SafeRange, SafeRange),
                            std::clamp(s.y(), -SafeRange, SafeRange));
            poly << s;
        }
        poly << poly.front();
        path.addPolygon(poly);
    }
    if (path.isEmpty())
        return;
    Flush();
    if (p.Kind() == ekHatch && !static_cast<const TsgCADHatch&>(p).SolidFill) {
        DrawPattern(static_cast<const TsgCADHatch&>(p), a, color, path);
        return;
    }
    if (p.Kind() == ekGradientPolygon) {
        const auto& g = static_cast<const TsgCADGradientPolygon&>(p);
        QRectF r = path.boundingRect();
        double ang = DegToRad(g.Angle);
        QPointF c = r.center();
        // Half the diagonal of the bounds to each side of the centre lets the gradient span the
        // shape at any angle: bounds of 30 by 40 give 25. The sine is negated for the painter's
        // downward Y.
        double half = std::hypot(r.width(), r.height()) / 2;
        QPointF d(std::cos(ang) * half, -std::sin(ang) * half);
        QLinearGradient grad(c - d, c + d);
        grad.setColorAt(0, settings_.Mode == dmBlack ? ToQColor(settings_.Default)
                                                     : ToQColor(g.Color1));
        grad.setColorAt(1, settings_.Mode == dmBlack ? ToQColor(settings_.Default)
                                                     : ToQColor(g.Color2));
        painter_.fillPath(path, grad);
        return;
    }
    painter_.fillPath(path, color);
}

// For each line family of the pattern, finds which parallel lines cross the hatch's box, cuts them
// into dashes and leaves the trimming to the outline set as clip. A family too dense to draw is
// replaced by a tint over the outline.
void TCadRenderer::DrawPattern(const TsgCADHatch& h, const TAffine& a, const QColor& color,
                               const QPainterPath& outline)
{
    TCadBox box = h.Box();
    if (!box.Valid() || h.PatternLines.empty())
        return;
    painter_.save();
    painter_.setClipPath(outline, Qt::IntersectClip);
    QPen pen(color);
    pen.setCosmetic(true);
    pen.setWidthF(0);
    painter_.setPen(pen);
    bool tooDense = false;
    QVector<QLineF> segs;
    for (const THatchPatternLine& pl : h.PatternLines) {
        double ang = DegToRad(pl.Angle);
        double dx = std::cos(ang), dy = std::sin(ang);
        double nx = -dy, ny = dx;
        double spacing = pl.Offset.X * nx + pl.Offset.Y * ny;
        QPointF sv = a.MapVector(pl.Offset.X, pl.Offset.Y);
        QPointF nv = a.MapVector(nx, ny);
        double spacingPx = std::fabs(spacing) * std::hypot(nv.x(), nv.y());
        if (std::fabs(spacing) < 1e-12 || spacingPx < 3 || std::hypot(sv.x(), sv.y()) == 0) {
            tooDense = true;
            continue;
        }
        // Lines base + k * offset + t * direction across the box.
        double kmin = 1e300, kmax = -1e300, tmin = 1e300, tmax = -1e300;
        for (double x : {box.Left, box.Right})
            for (double y : {box.Bottom, box.Top}) {
                double rx = x - pl.Base.X, ry = y - pl.Base.Y;
                double k = (rx * nx + ry * ny) / spacing;
                kmin = std::min(kmin, k);
                kmax = std::max(kmax, k);
            }
        // Written as a negated comparison so that NaN also ends up here and not in the loop.
        if (!(kmax - kmin <= 4000)) {
            tooDense = true;
            continue;
        }
        double patternLength = 0;
        for (double d : pl.Dashes)
            patternLength += std::fabs(d);
        double lengthPx =
            patternLength * std::hypot(a.MapVector(dx, dy).x(), a.MapVector(dx, dy).y());
        // Dashes whose whole repeat is under 2 pixels would merge anyway, so the line is drawn
        // through.
        bool solid = pl.Dashes.empty() || patternLength <= 0 || lengthPx < 2;
        // Counted, not stepped: far from the pattern's base point k + 1 == k.
        const double firstK = std::ceil(kmin), steps = std::floor(kmax) - firstK;
        for (int n = 0; n <= steps; ++n) {
            const double k = firstK + n;
            double bx = pl.Base.X + k * pl.Offset.X, by = pl.Base.Y + k * pl.Offset.Y;
            tmin = 1e300;
            tmax = -1e300;
            for (double x : {box.Left, box.Right})
                for (double y : {box.Bottom, box.Top}) {
                    double t = (x - bx) * dx + (y - by) * dy;
                    tmin = std::min(tmin, t);
                    tmax = std::max(tmax, t);
                }
            auto at = [&](double t) { return a.Map({bx + t * dx, by + t * dy, 0}); };
            // The first repeat starts at a multiple of the pattern length, at or before the box,
            // which ties the dashes to the base point and not to the box. For a length of 3 and a
            // line from 4 to 10 the repeats start at 3, 6 and 9.
            const double firstT = solid ? 0 : std::floor(tmin / patternLength) * patternLength;
            const double repeats = solid ? 0 : std::ceil((tmax - firstT) / patternLength);
            // With more than about 2000 repeats on one line, a single segment takes the place of
            // the dashes, which bounds the number of pieces.
            if (solid || !((tmax - tmin) / patternLength <= 2000) || !(repeats <= 2001)) {
                segs.append(QLineF(at(tmin), at(tmax)));
                continue;
            }
            for (int r = 0; r < repeats; ++r) {
                double t = firstT + r * patternLength;
                for (double d : pl.Dashes) {
                    double len = std::fabs(d);
                    // A stroke, or for zero a segment without length as a dot; a gap adds nothing
                    // and just moves t on.
                    if (d > 0)
                        segs.append(QLineF(at(t), at(t + len)));
                    else if (d == 0)
                        segs.append(QLineF(at(t), at(t)));
                    t += len;
                }
            }
        }
    }
    if (!segs.isEmpty())
        painter_.drawLines(segs);
    // One dense family is enough to tint the whole outline, over the lines that other families
    // have already drawn.
    if (tooDense) {
        // Lines closer than a few pixels read as a tint.
        QColor tint = color;
        tint.setAlpha(96);
        painter_.fillPath(outline, tint);
    }
    painter_.restore();
}

void TCadRenderer::DrawImage(const TsgDXFImageEnt& img, const TAffine& a, const QColor& color)
{
    const QImage* picture = img.ImageDef ? img.ImageDef->Picture() : nullptr;
    // u and v are the full edges of the picture in drawing units. Point is the lower left corner,
    // so adding v gives the upper left one, where the picture's first row begins.
    TFPoint u{img.UVector.X * img.SizeU, img.UVector.Y * img.SizeU, 0};
    TFPoint v{img.VVector.X * img.SizeV, img.VVector.Y * img.SizeV, 0};
    TFPoint topLeft{img.Point.X + v.X, img.Point.Y + v.Y, 0};
    // With no usable picture its frame is drawn, so that its place stays visible.
    if (!picture || picture->isNull() || img.SizeU <= 0 || img.SizeV <= 0) {
        UsePen(color, 0);
        DrawPoints({img.Point,
                    {img.Point.X + u.X, img.Point.Y + u.Y, 0},
                    {topLeft.X + u.X, topLeft.Y + u.Y, 0},
                    topLeft},
                   a, true);
        return;
    }
    Flush();
    QPointF o = a.Map(topLeft);
    // The edges are divided by the loaded picture's own size, not by SizeU and SizeV, so a picture
    // of another resolution still fills the same area: 200 units over 400 pixels are 0.5 a pixel.
    // v is negated because picture rows run downwards.
    QPointF ux = a.MapVector(u.X / picture->width(), u.Y / picture->width());
    QPointF vy = a.MapVector(-v.X / picture->height(), -v.Y / picture->height());
    painter_.save();
    painter_.setTransform(QTransform(ux.x(), ux.y(), vy.x(), vy.y(), o.x(), o.y()), true);
    painter_.drawImage(QPointF(0, 0), *picture);
    painter_.restore();
}

// Covers what lies below by painting the outline in the background colour. Its corners are clamped
// so that a wipeout larger than the view still covers it.
void TCadRenderer::DrawWipeout(const TsgDXFWipeout& w, const TAffine& a, const QColor& color)
{
    if (w.Boundary.size() < 3)
        return;
    QPolygonF poly;
    for (const TFPoint& p : w.Boundary) {
        const QPointF s = a.Map(p);
        poly << QPointF(std::clamp(s.x(), -SafeRange, SafeRange),
                        std::clamp(s.y(), -SafeRange, SafeRange));
    }
    // What was drawn before lies below: strokes gathered so far go first.
    Flush();
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(ToQColor(settings_.Background));
    painter_.drawPolygon(poly);
    painter_.setBrush(Qt::NoBrush);
    // The frame goes into the buckets after the fill, so a later flush draws it on top.
    if (w.Frame) {
        UsePen(color, 0);
        DrawPoints(w.Boundary, a, true);
    }
}

void TCadRenderer::DrawXLine(const TsgDXFXLine& x, const TAffine& a)
{
    // An endless line is cut to the extents of the source being walked, so without a source or
    // valid extents there is nothing to cut it to.
    if (!source_ || !source_->Extents.Valid())
        return;
    // The extents in painter coordinates (an axis-aligned box there as well).
    const TAffine view = AffineOf(FMatIdentity());
    const QPointF p0 = view.Map({source_->Extents.Left, source_->Extents.Bottom, 0});
    const QPointF p1 = view.Map({source_->Extents.Right, source_->Extents.Top, 0});
    TCadBox extents;
    extents.Add(p0.x(), p0.y());
    extents.Add(p1.x(), p1.y());
    // The line may come from a nested block with its own matrix while the extents belong to the
    // source; painter coordinates are where the two can be compared.
    const QPointF p = a.Map(x.Point);
    const QPointF d = a.MapVector(x.Direction.X, x.Direction.Y);
    constexpr double Endless = std::numeric_limits<double>::infinity();
    // A ray starts at its point, t = 0; other lines run both ways. ClipLineToBox must leave finite
    // ends, since they are multiplied by d below. A zero direction is ruled out before it is
    // called.
    double t0 = x.Kind() == ekRay ? 0 : -Endless;
    double t1 = Endless;
    if ((d.x() == 0 && d.y() == 0) || !ClipLineToBox(p.x(), p.y(), d.x(), d.y(), extents, t0, t1))
        return;
    scratch_ = {p + d * t0, p + d * t1};
    Polyline(scratch_);
}

void TCadRenderer::DrawLeader(const TsgDXFLeader& l, const TAffine& a, const QColor& color)
{
    DrawPoints(l.Points, a, false);
    if (!l.ArrowHead || l.Points.size() < 2 || l.ArrowSize <= 0)
        return;
    const TFPoint& tip = l.Points[0];
    const TFPoint& next = l.Points[1];
    // The arrow takes its direction from the first segment; if that has no length, there is no
    // direction and no head is drawn.
    double len = std::hypot(next.X - tip.X, next.Y - tip.Y);
    if (len == 0)
        return;
    double ux = (next.X - tip.X) / len, uy = (next.Y - tip.Y) / len;
    double s = l.ArrowSize;
    // A triangle with its point on the tip, as long as the arrow size and a third as wide. For tip
    // (0, 0), next point (10, 0) and size 3 the back corners are (3, 0.5) and (3, -0.5).
    QPolygonF head;
    head << a.Map(tip) << a.Map({tip.X + ux * s - uy * s / 6, tip.Y + uy * s + ux * s / 6, 0})
         << a.Map({tip.X + ux * s + uy * s / 6, tip.Y + uy * s - ux * s / 6, 0});
    if (!std::all_of(head.begin(), head.end(), InSafeRange))
        return;
    Flush();
    painter_.setPen(PenOf(color, 0));
    painter_.setBrush(color);
    painter_.drawPolygon(head);
    painter_.setBrush(Qt::NoBrush);
}

} // namespace tarn
