/*
 * Works out the bounds of CAD entities, the point lists that stand in for their curves, and the
 * matrices that place blocks and viewports. Curved entities get their points from a few shared
 * formulas, and several bounds are taken from those same points. Containers such as inserts and
 * compounds build their box from the boxes of what they hold. A box to which nothing was added
 * stays as constructed, which is how an entity without extent is reported.
 */
#include "platform/cad/CadEntities.h"

#include "platform/cad/CadTables.h"
#include "platform/cad/CadText.h"
#include "platform/cad/CadTextMetrics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace tarn {
namespace {

TCadBox BoxOfPoints(const std::vector<TFPoint>& points)
{
    TCadBox b;
    for (const TFPoint& p : points)
        b.Add(p);
    return b;
}

// The test is exact: the slightest tilt takes the general path through FMatOCS. The length of the
// normal does not matter here, since callers use only the sign of Z.
bool IsPlanNormal(const TFPoint& n)
{
    return n.X == 0 && n.Y == 0 && n.Z != 0;
}

} // namespace

TCadBox TsgDXFPoint::Box() const
{
    TCadBox b;
    b.Add(Point);
    return b;
}

TCadBox TsgDXFLine::Box() const
{
    TCadBox b;
    b.Add(Point);
    b.Add(Point1);
    return b;
}

TCadBox TsgDXFSolid::Box() const
{
    TCadBox b;
    for (const TFPoint& p : {Point, Point1, Point2, Point3})
        b.Add(p);
    return b;
}

TFPoint TsgDXFCircle::PointAt(double degrees) const
{
    double a = DegToRad(degrees);
    if (IsPlanNormal(Extrusion)) {
        // Seen from below, object X runs along world -X.
        double c = Radius * std::cos(a) * (Extrusion.Z > 0 ? 1 : -1);
        return {Center.X + c, Center.Y + Radius * std::sin(a), Center.Z};
    }
    TFMatrix ocs = FMatOCS(Extrusion);
    TFPoint v = FMatTransformVector(ocs, {Radius * std::cos(a), Radius * std::sin(a), 0});
    return {Center.X + v.X, Center.Y + v.Y, Center.Z + v.Z};
}

// Must agree with PointAt: Center + u is its point at 0 degrees, Center + v the one at 90. With
// Radius 2 and Extrusion (0, 0, -1), u is (-2, 0, 0) and v is (0, 2, 0), so angles run clockwise
// seen from above.
void TsgDXFCircle::Axes(TFPoint& u, TFPoint& v) const
{
    if (IsPlanNormal(Extrusion)) {
        u = {Extrusion.Z > 0 ? Radius : -Radius, 0, 0};
        v = {0, Radius, 0};
        return;
    }
    TFMatrix ocs = FMatOCS(Extrusion);
    u = FMatTransformVector(ocs, {Radius, 0, 0});
    v = FMatTransformVector(ocs, {0, Radius, 0});
}

std::vector<TFPoint> TsgDXFCircle::Approximation() const
{
    std::vector<TFPoint> points;
    points.reserve(NumberOfPartsInCircle + 1);
    // Yields 49 points 7.5 degrees apart. The remainder turns the last angle into 0, so the last
    // point equals the first exactly, which the sine of 360 degrees would not guarantee.
    for (int i = 0; i <= NumberOfPartsInCircle; ++i)
        points.push_back(PointAt(360.0 * (i % NumberOfPartsInCircle) / NumberOfPartsInCircle));
    return points;
}

TCadBox TsgDXFCircle::Box() const
{
    TCadBox b;
    if (IsPlanNormal(Extrusion)) {
        b.Add(Center.X - Radius, Center.Y - Radius);
        b.Add(Center.X + Radius, Center.Y + Radius);
        return b;
    }
    for (const TFPoint& p : Approximation())
        b.Add(p);
    return b;
}

double TsgDXFArc::SweepDegrees() const
{
    // From 350 to 10 the remainder is -340, which becomes 20. Equal angles, or angles a whole turn
    // apart, give 0 and so a full 360.
    double sweep = std::fmod(EndAngle - StartAngle, 360.0);
    if (sweep <= 0)
        sweep += 360;
    return sweep;
}

std::vector<TFPoint> TsgDXFArc::Approximation() const
{
    double sweep = SweepDegrees();
    // Keeps the step of the full circle: 90 degrees give 12 pieces. The minimum of two leaves even
    // a tiny arc a point between its ends.
    int parts = std::max(2, static_cast<int>(std::ceil(NumberOfPartsInCircle * sweep / 360)));
    std::vector<TFPoint> points;
    points.reserve(static_cast<size_t>(parts) + 1);
    for (int i = 0; i <= parts; ++i)
        points.push_back(PointAt(StartAngle + sweep * i / parts));
    return points;
}

TCadBox TsgDXFArc::Box() const
{
    TCadBox b;
    b.Add(PointAt(StartAngle));
    b.Add(PointAt(StartAngle + SweepDegrees()));
    if (!IsPlanNormal(Extrusion)) {
        for (const TFPoint& p : Approximation())
            b.Add(p);
        return b;
    }
    // The extreme points of the quadrants the arc passes: at most four, counted, since far
    // from zero adding 90 to a double changes nothing.
    const double sweep = SweepDegrees();
    // From 350 with a sweep of 20, first is 360, which lies below 370, so the rightmost point is
    // added; 450 ends the loop.
    const double first = std::ceil(StartAngle / 90.0) * 90.0;
    for (int i = 0; i < 4 && first + 90.0 * i < StartAngle + sweep; ++i)
        b.Add(PointAt(first + 90.0 * i));
    return b;
}

bool TsgDXFEllipse::IsFull() const
{
    double sweep = EndParam - StartParam;
    // The tolerance accepts a full turn that lost its last digits in storage. Equal parameters
    // also mean the whole ellipse, not an empty arc.
    return std::fabs(sweep) >= 2 * Pi - 1e-9 || sweep == 0;
}

const std::vector<TFPoint>& TsgDXFEllipse::Approximation() const
{
    // The cache key: a field that comes to influence the points must be added here, or old points
    // would be returned. A clone copies key and points together, so its cache remains usable.
    const std::array<double, 9> of{Center.X,    Center.Y, Center.Z,   MajorAxis.X, MajorAxis.Y,
                                   MajorAxis.Z, Ratio,    StartParam, EndParam};
    // Compared bit for bit, so that a value that is not a number still matches itself.
    if (!approximation_.empty() && std::memcmp(of.data(), approximationOf_.data(), sizeof of) == 0)
        return approximation_;
    double start = StartParam;
    double end = EndParam;
    // A full ellipse starts at 0 whatever StartParam says. Otherwise an end before the start is
    // moved on one turn: 5 to 1 becomes 5 to about 7.28, cut into 18 pieces.
    if (IsFull()) {
        start = 0;
        end = 2 * Pi;
    } else if (end < start) {
        end += 2 * Pi;
    }
    int parts =
        std::max(2, static_cast<int>(std::ceil(NumberOfPartsInCircle * (end - start) / (2 * Pi))));
    approximation_.clear();
    AppendEllipsePoints(approximation_, Center, MajorAxis, Ratio, start, end, parts);
    approximationOf_ = of;
    return approximation_;
}

TCadBox TsgDXFEllipse::Box() const
{
    return BoxOfPoints(Approximation());
}

TCadBox TsgDXFPolyline::Box() const
{
    TCadBox b;
    for (const TsgPolyVertex& v : Vertices)
        b.Add(v.Point);
    // A bulge arc may leave the hull of the vertices by its sagitta.
    for (size_t i = 0; i < Vertices.size(); ++i) {
        const TsgPolyVertex& v = Vertices[i];
        if (v.Bulge == 0)
            continue;
        // A bulge belongs to the segment that follows its vertex. The last vertex's bulge
        // therefore counts only when the polyline is closed, for the segment back to the first.
        size_t j = i + 1;
        if (j == Vertices.size()) {
            if (!Closed())
                break;
            j = 0;
        }
        AddBulgeToBox(b, v.Point, Vertices[j].Point, v.Bulge);
    }
    if (ConstWidth > 0)
        b.Grow(ConstWidth / 2);
    return b;
}

std::vector<TFPoint> TsgDXFPolyline::Outline(int arcSegments) const
{
    return Outline([arcSegments](const TBulgeArc& arc) {
        // With 16 segments per half turn a quarter turn gets 8. The absolute value is needed
        // because the sweep can be negative.
        return static_cast<int>(std::ceil(arcSegments * std::fabs(arc.Sweep) / Pi));
    });
}

std::vector<TFPoint>
TsgDXFPolyline::Outline(const std::function<int(const TBulgeArc&)>& segmentsFor) const
{
    std::vector<TFPoint> out;
    out.reserve(Vertices.size() + 1);
    size_t n = Vertices.size();
    for (size_t i = 0; i < n; ++i) {
        const TsgPolyVertex& v = Vertices[i];
        size_t j = i + 1;
        bool last = j == n;
        if (last && !Closed()) {
            out.push_back(v.Point);
            break;
        }
        if (last)
            j = 0;
        // Vertices that coincide in X and Y have no chord to build an arc on, so the bulge is
        // ignored.
        if (v.Bulge == 0 ||
            (v.Point.X == Vertices[j].Point.X && v.Point.Y == Vertices[j].Point.Y)) {
            out.push_back(v.Point);
        } else {
            TBulgeArc arc = BulgeToArc(v.Point, Vertices[j].Point, v.Bulge);
            // At least two pieces, whatever the callback answers, so the arc keeps a point between
            // its vertices.
            const int segs = std::max(2, segmentsFor(arc));
            std::vector<TFPoint> pts;
            AppendArcPoints(pts, arc.Center, arc.Radius, arc.StartAngle, arc.Sweep, segs);
            pts.pop_back(); // the next vertex follows
            // Puts back the stored vertex in place of the computed arc point, so the outline
            // passes through it without rounding error.
            pts.front() = v.Point;
            out.insert(out.end(), pts.begin(), pts.end());
        }
    }
    if (Closed() && n > 1)
        out.push_back(Vertices.front().Point);
    return out;
}

TCadBox TsgDXFSpline::Box() const
{
    // With positive weights a B-spline stays inside the hull of its control points, so this box
    // holds the curve but may be larger than it.
    TCadBox b = BoxOfPoints(ControlPoints);
    b.Add(BoxOfPoints(FitPoints));
    return b;
}

std::vector<TFPoint> TsgDXFSpline::Curve(int segmentsPerSpan) const
{
    size_t n = ControlPoints.size();
    int p = Degree;
    // A usable knot vector has one knot per control point plus Degree + 1: four points of a cubic
    // need 8. Otherwise the control points, or failing those the fit points, are joined directly.
    if (n < 2 || p < 1 || Knots.size() != n + static_cast<size_t>(p) + 1)
        return n >= 2 ? ControlPoints : FitPoints;
    // Decided by the number of weights; Flags is not consulted.
    bool rational = Weights.size() == n;
    double t0 = Knots[static_cast<size_t>(p)];
    double t1 = Knots[n];
    // With knots in ascending order this also catches too few control points for the degree, so
    // the subtraction below cannot wrap around.
    if (!(t1 > t0))
        return ControlPoints;
    size_t spans = n - static_cast<size_t>(p);
    // Seven control points of degree 3 have 4 spans; at 10 segments each that is 40 equal steps in
    // t and 41 points.
    size_t count = std::max<size_t>(2, spans * static_cast<size_t>(std::max(segmentsPerSpan, 1)));
    std::vector<TFPoint> out;
    out.reserve(count + 1);
    std::vector<double> wx(static_cast<size_t>(p) + 1), wy(wx.size()), wz(wx.size()), ww(wx.size());
    for (size_t s = 0; s <= count; ++s) {
        double t = t0 + (t1 - t0) * static_cast<double>(s) / static_cast<double>(count);
        // The knot span holding t.
        size_t k = static_cast<size_t>(p);
        // Stops at the last span, so that t1 itself is evaluated there and not past the end. Spans
        // of zero length are stepped over.
        while (k + 1 < n && Knots[k + 1] <= t)
            ++k;
        // de Boor on homogeneous coordinates.
        for (size_t j = 0; j <= static_cast<size_t>(p); ++j) {
            const TFPoint& c = ControlPoints[j + k - static_cast<size_t>(p)];
            double w = rational ? Weights[j + k - static_cast<size_t>(p)] : 1.0;
            wx[j] = c.X * w;
            wy[j] = c.Y * w;
            wz[j] = c.Z * w;
            ww[j] = w;
        }
        // j runs downwards because each entry needs its lower neighbour from the previous round.
        // Repeated knots make den zero, and a is then 0.
        for (size_t r = 1; r <= static_cast<size_t>(p); ++r)
            for (size_t j = static_cast<size_t>(p); j >= r; --j) {
                size_t i = j + k - static_cast<size_t>(p);
                double den = Knots[i + static_cast<size_t>(p) + 1 - r] - Knots[i];
                double a = den != 0 ? (t - Knots[i]) / den : 0;
                wx[j] = (1 - a) * wx[j - 1] + a * wx[j];
                wy[j] = (1 - a) * wy[j - 1] + a * wy[j];
                wz[j] = (1 - a) * wz[j - 1] + a * wz[j];
                ww[j] = (1 - a) * ww[j - 1] + a * ww[j];
            }
        double w = ww[static_cast<size_t>(p)];
        if (w == 0)
            w = 1;
        out.push_back({wx[static_cast<size_t>(p)] / w, wy[static_cast<size_t>(p)] / w,
                       wz[static_cast<size_t>(p)] / w});
    }
    return out;
}

TCadBox TsgDXFText::Box() const
{
    return PlaceText(*this, TCadTextMetrics().Width(*this)).Box();
}

std::vector<std::string> TsgDXFMText::Lines() const
{
    return MTextLines(Text);
}

TCadBox TsgDXFMText::Box() const
{
    const TCadTextMetrics metrics;
    auto measure = [&](const std::string& s) { return metrics.Width(s, Height); };
    // Wrapping comes first because the placement needs the final number of lines. Without a
    // reference width the widest line sets the width.
    std::vector<std::string> lines = WrapMTextLines(Lines(), RefWidth, measure);
    double width = RefWidth;
    if (width <= 0)
        for (const std::string& l : lines)
            width = std::max(width, measure(l));
    TTextPlacement pl = PlaceMText(*this, width, static_cast<int>(lines.size()));
    return pl.Box();
}

TCadBox TsgCADPolyPolygon::Box() const
{
    TCadBox b;
    for (const auto& loop : Boundaries)
        for (const TFPoint& p : loop)
            b.Add(p);
    return b;
}

// Steps apply in the order they are multiplied: base point to the origin, scale, rotate, move,
// then tilt into the plane of Extrusion. The array offset is rotated but not scaled: with
// ColSpacing 10 and Angle 90, column 1 lies 10 units up, whatever Scale is.
TFMatrix TsgDXFInsert::Matrix(int column, int row) const
{
    TFPoint base = Block ? Block->BasePoint : TFPoint{};
    // For a dimension only the block's base point counts; Point, Scale, Angle, Extrusion and the
    // array fields are ignored.
    if (Kind() == ekDimension)
        return FMatTranslate(-base.X, -base.Y, -base.Z);
    TFMatrix m = FMatMultiply(FMatTranslate(-base.X, -base.Y, -base.Z),
                              FMatScale(Scale.X, Scale.Y, Scale.Z));
    m = FMatMultiply(m, FMatRotateZ(Angle));
    TFPoint offset = FMatTransform(FMatRotateZ(Angle), {column * ColSpacing, row * RowSpacing, 0});
    m = FMatMultiply(m, FMatTranslate(Point.X + offset.X, Point.Y + offset.Y, Point.Z));
    return FMatMultiply(m, FMatOCS(Extrusion));
}

TCadBox TsgDXFInsert::Box() const
{
    TCadBox b;
    if (Block) {
        const TCadBox& inner = Block->Box();
        // A count of zero or less is treated as one placement.
        int cols = std::max(1, ColCount);
        int rows = std::max(1, RowCount);
        if (inner.Valid()) {
            // The corner placements bound the whole array.
            for (int c : {0, cols - 1})
                for (int r : {0, rows - 1})
                    b.Add(inner.Transformed(Matrix(c, r)));
        }
    }
    // Attributes already lie in the coordinates of the insert's owner, so the matrix must not be
    // applied to them.
    for (const TsgDXFAttrib& a : Attribs)
        if (!a.Invisible)
            b.Add(a.Box());
    return b;
}

TCadBox TsgDXFLeader::Box() const
{
    TCadBox b = BoxOfPoints(Points);
    if (ArrowHead)
        b.Grow(ArrowSize);
    return b;
}

// A Height of 5 showing a ViewHeight of 100 gives a scale of 0.05. ViewCenter is subtracted after
// the twist, so it is measured along the turned axes of the view; swapping the two steps would
// shift twisted views.
TFMatrix TsgDXFViewport::ModelToPaper() const
{
    double s = ViewHeight > 0 ? Height / ViewHeight : 1;
    TFMatrix m = FMatTranslate(-ViewTarget.X, -ViewTarget.Y, 0);
    m = FMatMultiply(m, FMatRotateZ(-TwistAngle));
    m = FMatMultiply(m, FMatTranslate(-ViewCenter.X, -ViewCenter.Y, 0));
    m = FMatMultiply(m, FMatScale(s, s, s));
    return FMatMultiply(m, FMatTranslate(PaperCenter.X, PaperCenter.Y, 0));
}

TCadBox TsgDXFViewport::Box() const
{
    TCadBox b;
    if (Id == 1)
        return b;
    b.Add(PaperCenter.X - Width / 2, PaperCenter.Y - Height / 2);
    b.Add(PaperCenter.X + Width / 2, PaperCenter.Y + Height / 2);
    return b;
}

TCadBox TsgDXFImageEnt::Box() const
{
    TCadBox b;
    // The vectors span one pixel, so 200 pixels of 0.5 units make an edge of 100. All four corners
    // are added because the image may be rotated or skewed.
    TFPoint u{UVector.X * SizeU, UVector.Y * SizeU, 0};
    TFPoint v{VVector.X * SizeV, VVector.Y * SizeV, 0};
    b.Add(Point);
    b.Add(Point.X + u.X, Point.Y + u.Y);
    b.Add(Point.X + v.X, Point.Y + v.Y);
    b.Add(Point.X + u.X + v.X, Point.Y + u.Y + v.Y);
    return b;
}

// Gives the copy its own items, each cloned as its actual kind. Clone of the derived compounds
// relies on this, since a vector of unique_ptr cannot be copied.
TsgDXFCompound::TsgDXFCompound(const TsgDXFCompound& other) : TsgDXFEntity(other)
{
    Items.reserve(other.Items.size());
    for (const auto& item : other.Items)
        Items.push_back(item->Clone());
}

TCadBox TsgDXFCompound::Box() const
{
    TCadBox b;
    for (const auto& item : Items)
        b.Add(item->Box());
    return b;
}

// The cast is valid only because every kind listed derives from TsgDXFCompound. A new compound
// kind has to be added here, or its items stay hidden from callers.
const TsgDXFCompound* AsCompound(const TsgDXFEntity& e)
{
    switch (e.Kind()) {
    case ekProxy:
    case ekMLine:
    case ekMLeader:
    case ekTolerance:
        return static_cast<const TsgDXFCompound*>(&e);
    default:
        return nullptr;
    }
}

TCadBox TsgDXFWipeout::Box() const
{
    return BoxOfPoints(Boundary);
}

bool TsgDXFXLine::ClippedTo(const TCadBox& box, const TFMatrix& toBox, TFPoint& a, TFPoint& b) const
{
    const TFPoint p = FMatTransform(toBox, Point);
    const TFPoint d = FMatTransformVector(toBox, Direction);
    // After the transform the line may run straight along Z and has no direction left in the
    // plane.
    if (d.X == 0 && d.Y == 0)
        return false;
    constexpr double Endless = std::numeric_limits<double>::infinity();
    // Points are p + d * t. A ray from (4, 5) along X in a box from 0 to 10 keeps t from 0 to 6, a
    // construction line from -4 to 6.
    double t0 = Kind() == ekRay ? 0 : -Endless;
    double t1 = Endless;
    if (!ClipLineToBox(p.X, p.Y, d.X, d.Y, box, t0, t1))
        return false;
    a = {p.X + d.X * t0, p.Y + d.Y * t0, p.Z};
    b = {p.X + d.X * t1, p.Y + d.Y * t1, p.Z};
    return true;
}

} // namespace tarn
