/*
 * Finds the point to snap to by walking sources through a small box round the position and
 * offering the points of what it meets. Construct it, call Walk for each source, then Result.
 * Visit decides whether an entity is worth measuring and whether its contents are walked;
 * AddGeometry breaks it into key points and straight segments. Consider keeps the closest
 * candidate in one of two slots, key_ for distinct points and nearest_ for points anywhere along a
 * line. Crossings wait until Result, because they need segments from the whole walk.
 */
#include "platform/cad/CadSnapper.h"

#include <algorithm>
#include <cmath>

namespace tarn {
namespace {

double Distance(const TFPoint& a, const TFPoint& b)
{
    // Distances are measured in plan; Z plays no part in which point wins.
    double dx = a.X - b.X, dy = a.Y - b.Y;
    return std::sqrt(dx * dx + dy * dy);
}

TFPoint Lerp(const TFPoint& a, const TFPoint& b, double t)
{
    // Z is interpolated too, so a point along a sloping line carries its own elevation.
    return {a.X + (b.X - a.X) * t, a.Y + (b.Y - a.Y) * t, a.Z + (b.Z - a.Z) * t};
}

// Parameter of the point of line a-b nearest to p (unclamped).
double Project(const TFPoint& a, const TFPoint& b, const TFPoint& p)
{
    double dx = b.X - a.X, dy = b.Y - a.Y;
    double len2 = dx * dx + dy * dy;
    // Ends that coincide in plan give 0, which is a itself. For a = (0,0), b = (10,0), p = (4,3)
    // the result is 40 / 100 = 0.4; below 0 or above 1 the foot lies beyond an end.
    return len2 > 0 ? ((p.X - a.X) * dx + (p.Y - a.Y) * dy) / len2 : 0;
}

} // namespace

TCadSnapper::TCadSnapper(const TFPoint& point, double radius, TObjectSnapMask mask,
                         const TFPoint* from)
    : point_(point), radius_(radius), mask_(mask)
{
    if (from)
        from_ = *from;
    // The square encloses the circle of the radius, so it only preselects; Consider turns down
    // what lies in its corners.
    box_ = TCadBox::Of(point.X - radius, point.Y - radius, point.X + radius, point.Y + radius);
}

void TCadSnapper::Walk(const TCadSource& source)
{
    // Written as a negation so that a NaN radius is refused as well.
    if (mask_.Disabled() || !(radius_ > 0))
        return;
    // Consider and the endless lines in AddGeometry read the source's clip and extents through
    // this pointer, which is held only while the walk runs.
    source_ = &source;
    steps_ += WalkSource(source, box_,
                         [this](TsgDXFEntity& e, const TsgCADIterate& params, const TCadBox& box) {
                             return Visit(e, params, box);
                         });
    source_ = nullptr;
}

void TCadSnapper::Consider(std::optional<TFClosestPoint>& best, double& bestDist, const TFPoint& p,
                           TObjectSnapState kind, TsgDXFEntity& e, const TFMatrix& m)
{
    double d = Distance(p, point_);
    // On a tie the candidate found first stays. The radius itself still counts as within reach.
    if (d > radius_ || (best && d >= bestDist))
        return;
    if (source_ && !source_->InsideClip(p.X, p.Y))
        return;
    bestDist = d;
    best = TFClosestPoint{&e, m, kind, p.X, p.Y, p.Z};
}

void TCadSnapper::Key(const TFPoint& world, TObjectSnapState kind, TsgDXFEntity& e,
                      const TFMatrix& m)
{
    // All wanted kinds share one slot, so distance alone decides among them: an end point 3 away
    // beats a centre 5 away.
    if (mask_.Contains(kind))
        Consider(key_, keyDist_, world, kind, e, m);
}

void TCadSnapper::KeepForCrossings(const TSegment& s)
{
    // Ordering by smaller distance makes a heap with the farthest segment at its front, the one to
    // give up when the store is full.
    const auto farther = [](const TSegment& x, const TSegment& y) {
        return x.Distance < y.Distance;
    };
    if (segments_.size() == MaxIntersectionSegments) {
        if (s.Distance >= segments_.front().Distance)
            return;
        // pop_heap moves the farthest segment to the back, where it is overwritten. The push_heap
        // below must follow in both branches, or the front would no longer be the farthest.
        std::pop_heap(segments_.begin(), segments_.end(), farther);
        segments_.back() = s;
    } else {
        segments_.push_back(s);
    }
    std::push_heap(segments_.begin(), segments_.end(), farther);
}

void TCadSnapper::Segment(const TFPoint& a, const TFPoint& b, TsgDXFEntity& e, const TFMatrix& m)
{
    // Counted before any rejection, since the limit tested in Visit bounds the work done and not
    // the points found.
    ++pieces_;
    TCadBox sb;
    sb.Add(a);
    sb.Add(b);
    if (!sb.Intersects(box_))
        return;
    // Clamping makes an end the closest point when the foot lies beyond it: for (0,0)-(10,0) and
    // the position (12,1), 1.2 becomes 1 and the distance is about 2.24.
    double t = std::clamp(Project(a, b, point_), 0.0, 1.0);
    TFPoint closest = Lerp(a, b, t);
    // Only a segment passing within the radius can hold a nearest point or a crossing there.
    bool near = Distance(closest, point_) <= radius_;
    if (near && mask_.Contains(osNearest))
        Consider(nearest_, nearestDist_, closest, osNearest, e, m);
    // The foot of the perpendicular from from_, not from the position: with from_ at (3,8) and the
    // segment (0,0)-(10,0), f is 0.3 and the foot (3,0). It must lie on the segment and, through
    // Consider, within the radius. The length test is needed because Project answers 0 for a
    // segment without length, which would pass as a foot.
    if (from_ && mask_.Contains(osNormal)) {
        double f = Project(a, b, *from_);
        if (f >= 0 && f <= 1 && Distance(a, b) > 0)
            Key(Lerp(a, b, f), osNormal, e, m);
    }
    if (near && mask_.Contains(osIntersection))
        KeepForCrossings({a, b, &e, m, Distance(closest, point_)});
}

void TCadSnapper::Path(const std::vector<TFPoint>& world, TsgDXFEntity& e, const TFMatrix& m)
{
    // Adding to i rather than subtracting from size() keeps an empty path from wrapping round.
    for (size_t i = 0; i + 1 < world.size(); ++i)
        Segment(world[i], world[i + 1], e, m);
}

// `box` is the entity's box as its block keeps it: measuring a text again for every copy of
// its block would cost more than the rest of the snap.
bool TCadSnapper::Visit(TsgDXFEntity& e, const TsgCADIterate& params, const TCadBox& box)
{
    // Past the limit nothing more is measured and no insert is entered. The test comes between
    // entities, so a single one may overrun it.
    if (pieces_ >= MaxWalkPieces)
        return false;
    TsgEntityKind kind = e.Kind();
    // Snapping goes to what the dimension's block contains; the dimension itself offers no point.
    if (kind == ekDimension)
        return true;
    if (kind == ekInsert) {
        const auto& ins = static_cast<const TsgDXFInsert&>(e);
        Key(FMatTransform(params.Matrix, ins.Point), osInsert, e, params.Matrix);
        // Attributes hang on the insert rather than in its block, so their points are offered
        // here, in the same coordinates as the insert's own.
        for (TsgDXFAttrib& a : const_cast<TsgDXFInsert&>(ins).Attribs)
            if (!a.Invisible)
                Key(FMatTransform(params.Matrix, a.Point), osInsert, a, params.Matrix);
        if (!ins.Block)
            return true;
        TCadBox world = box.Transformed(params.Matrix);
        const double dot = radius_ * PlacementDotFraction;
        // A copy of a block within itself that is tiny beside the radius stands for a single
        // point, its centre, and is not entered. This cuts off self-nesting long before its copies
        // become too small to tell apart.
        if (world.Valid() && world.Width() <= dot && world.Height() <= dot &&
            params.WithinPlacementOf(ins.Block)) {
            // One piece, as drawing counts a copy it shows as a dot.
            ++pieces_;
            if (mask_.Contains(osNearest))
                Consider(nearest_, nearestDist_,
                         {(world.Left + world.Right) / 2, (world.Bottom + world.Top) / 2, 0},
                         osNearest, e, params.Matrix);
            return false;
        }
        return true;
    }
    // Rejects far entities before their curves are worked out. An invalid box rules nothing out,
    // so such an entity is measured in full.
    if (box.Valid()) {
        TCadBox world = box.Transformed(params.Matrix);
        world.Grow(radius_);
        if (!world.Intersects(box_) && !world.Contains(point_.X, point_.Y))
            return false;
    }
    AddGeometry(e, e, params.Matrix);
    return false;
}

void TCadSnapper::AddGeometry(TsgDXFEntity& owner, const TsgDXFEntity& e, const TFMatrix& m)
{
    // Items are measured in the compound's own coordinates, and owner stays the compound, so a
    // snap reports the whole entity and not one of its parts.
    if (const TsgDXFCompound* compound = AsCompound(e)) {
        for (const auto& item : compound->Items)
            AddGeometry(owner, *item, m);
        return;
    }
    // Points are transformed before they are measured, because the position and radius are in the
    // source's rotated drawing coordinates.
    auto w = [&](const TFPoint& p) { return FMatTransform(m, p); };
    auto worldPoints = [&](const std::vector<TFPoint>& pts) {
        std::vector<TFPoint> out;
        out.reserve(pts.size());
        for (const TFPoint& p : pts)
            out.push_back(w(p));
        return out;
    };
    switch (e.Kind()) {
    case ekPoint:
        Key(w(static_cast<const TsgDXFPoint&>(e).Point), osNode, owner, m);
        break;
    case ekLine: {
        const auto& l = static_cast<const TsgDXFLine&>(e);
        TFPoint a = w(l.Point), b = w(l.Point1);
        Key(a, osEndPt, owner, m);
        Key(b, osEndPt, owner, m);
        Key(Lerp(a, b, 0.5), osMiddle, owner, m);
        Segment(a, b, owner, m);
        break;
    }
    case ekSolid: {
        auto c = static_cast<const TsgDXFSolid&>(e).Corners();
        std::vector<TFPoint> pts;
        for (const TFPoint& p : c) {
            pts.push_back(w(p));
            Key(pts.back(), osEndPt, owner, m);
        }
        // Repeating the first corner makes Path include the closing edge.
        pts.push_back(pts.front());
        Path(pts, owner, m);
        break;
    }
    case ekCircle:
    case ekArc: {
        const auto& c = static_cast<const TsgDXFCircle&>(e);
        Key(w(c.Center), osCenter, owner, m);
        std::vector<TFPoint> pts = worldPoints(c.Approximation());
        if (e.Kind() == ekArc) {
            const auto& a = static_cast<const TsgDXFArc&>(e);
            Key(pts.front(), osEndPt, owner, m);
            Key(pts.back(), osEndPt, owner, m);
            // Half the sweep is added to the start, which also holds for arcs across zero: from
            // 350 with a sweep of 20 it gives 360, where the mean of 350 and 10 would be 180, the
            // opposite side.
            Key(w(a.PointAt(a.StartAngle + a.SweepDegrees() / 2)), osMiddle, owner, m);
        }
        Path(pts, owner, m);
        break;
    }
    case ekEllipse: {
        const auto& el = static_cast<const TsgDXFEllipse&>(e);
        Key(w(el.Center), osCenter, owner, m);
        const std::vector<TFPoint> pts = worldPoints(el.Approximation());
        // Where the approximation of a full ellipse begins is no end of anything, so no end points
        // are offered.
        if (!el.IsFull()) {
            Key(pts.front(), osEndPt, owner, m);
            Key(pts.back(), osEndPt, owner, m);
        }
        Path(pts, owner, m);
        break;
    }
    case ekPolyline:
    case ekLWPolyline: {
        const auto& p = static_cast<const TsgDXFPolyline&>(e);
        size_t n = p.Vertices.size();
        for (size_t i = 0; i < n; ++i) {
            const TsgPolyVertex& v = p.Vertices[i];
            TFPoint a = w(v.Point);
            Key(a, osEndPt, owner, m);
            size_t j = i + 1;
            // The last vertex starts an edge only in a closed polyline: with four vertices, a
            // closed one has four edges and an open one three.
            if (j == n) {
                if (!p.Closed() || n < 2)
                    break;
                j = 0;
            }
            TFPoint b = w(p.Vertices[j].Point);
            if (v.Bulge == 0) {
                Key(Lerp(a, b, 0.5), osMiddle, owner, m);
            } else {
                // Arc centre and middle are worked out in block coordinates and transformed
                // afterwards, since an uneven scale would leave no circular arc for the bulge to
                // describe. A bulge of 1 from (0,0) to (2,0) is a half circle centred on (1,0).
                TBulgeArc arc = BulgeToArc(v.Point, p.Vertices[j].Point, v.Bulge);
                Key(w(BulgeMidPoint(v.Point, p.Vertices[j].Point, v.Bulge)), osMiddle, owner, m);
                Key(w(arc.Center), osCenter, owner, m);
            }
        }
        // The loop gave only key points; the segments, arcs included, come from the outline.
        Path(worldPoints(p.Outline(16)), owner, m);
        break;
    }
    case ekSpline: {
        std::vector<TFPoint> pts = worldPoints(static_cast<const TsgDXFSpline&>(e).Curve(16));
        if (!pts.empty()) {
            Key(pts.front(), osEndPt, owner, m);
            Key(pts.back(), osEndPt, owner, m);
        }
        Path(pts, owner, m);
        break;
    }
    case ekText:
    case ekAttrib:
    case ekAttDef:
        Key(w(static_cast<const TsgDXFText&>(e).Point), osInsert, owner, m);
        break;
    case ekXLine:
    case ekRay: {
        const auto& x = static_cast<const TsgDXFXLine&>(e);
        TFPoint a, b;
        // Only the stretch inside the source's extents can be snapped to; a line that misses them
        // offers not even its point.
        if (source_ && x.ClippedTo(source_->Extents, m, a, b)) {
            // A ray ends at its point; a construction line is centred on it.
            Key(w(x.Point), e.Kind() == ekRay ? osEndPt : osMiddle, owner, m);
            Segment(a, b, owner, m);
        }
        break;
    }
    case ekWipeout: {
        const auto& wipe = static_cast<const TsgDXFWipeout&>(e);
        // Without a frame there is no outline to snap to.
        if (!wipe.Frame || wipe.Boundary.empty())
            break;
        std::vector<TFPoint> pts = worldPoints(wipe.Boundary);
        for (const TFPoint& p : pts)
            Key(p, osEndPt, owner, m);
        pts.push_back(pts.front());
        Path(pts, owner, m);
        break;
    }
    case ekMText:
        Key(w(static_cast<const TsgDXFMText&>(e).Point), osInsert, owner, m);
        break;
    case ekLeader: {
        std::vector<TFPoint> pts = worldPoints(static_cast<const TsgDXFLeader&>(e).Points);
        for (const TFPoint& p : pts)
            Key(p, osEndPt, owner, m);
        Path(pts, owner, m);
        break;
    }
    default:
        break;
    }
}

std::optional<TFClosestPoint> TCadSnapper::Result()
{
    if (mask_.Contains(osIntersection)) {
        // Every pair is tried, so the cost grows with the square of the count; the cap in
        // KeepForCrossings keeps that bounded.
        for (size_t i = 0; i < segments_.size(); ++i)
            for (size_t j = i + 1; j < segments_.size(); ++j) {
                const TSegment& s = segments_[i];
                const TSegment& t = segments_[j];
                // Consecutive pieces of one path meet at their shared vertex, which is an
                // end point, not an intersection.
                if (s.Entity == t.Entity && (s.B == t.A || s.A == t.B))
                    continue;
                // Segments whose boxes lie apart cannot cross, which settles many pairs without a
                // division.
                if (std::max(s.A.X, s.B.X) < std::min(t.A.X, t.B.X) ||
                    std::max(t.A.X, t.B.X) < std::min(s.A.X, s.B.X) ||
                    std::max(s.A.Y, s.B.Y) < std::min(t.A.Y, t.B.Y) ||
                    std::max(t.A.Y, t.B.Y) < std::min(s.A.Y, s.B.Y))
                    continue;
                double d1x = s.B.X - s.A.X, d1y = s.B.Y - s.A.Y;
                double d2x = t.B.X - t.A.X, d2y = t.B.Y - t.A.Y;
                double den = d1x * d2y - d1y * d2x;
                // Parallel segments, even overlapping ones, have no single crossing.
                if (std::fabs(den) < 1e-300)
                    continue;
                // For s (0,0)-(4,4) and t (0,4)-(4,0), den is -32 and u and v are both -16 / -32 =
                // 0.5, so they cross at (2,2). Values of exactly 0 or 1 count, so an end touching
                // the other segment is a crossing.
                double u = ((t.A.X - s.A.X) * d2y - (t.A.Y - s.A.Y) * d2x) / den;
                double v = ((t.A.X - s.A.X) * d1y - (t.A.Y - s.A.Y) * d1x) / den;
                if (u < 0 || u > 1 || v < 0 || v > 1)
                    continue;
                // The elevation, entity and matrix are those of s; t only fixes the place.
                Consider(key_, keyDist_, Lerp(s.A, s.B, u), osIntersection, *s.Entity, s.Matrix);
            }
    }
    // A key point wins even when a nearest point is closer, say 8 against 1. Compared by distance,
    // the nearest point on a line would nearly always beat that line's ends and middle.
    return key_ ? key_ : nearest_;
}

} // namespace tarn
