/*
 * Sorts an entity into one TEntityClass through ClassOf and lets each public function switch on
 * the result, so the tests for kinds sit in one place. The switch cases cast the entity down
 * statically, which is valid only because ClassOf has already proved the class. Points and strokes
 * are read in block coordinates and pass through the caller's matrix as they are appended to the
 * result. Nothing is kept between calls, and a kind that a switch does not name falls to its
 * default.
 */
#include "display/cad/CadEntityPoints.h"

#include "model/TarnBaseConst.h"

namespace tarn {
namespace {

// Ellipse is kept apart from Curve because a Curve is cast to TsgDXFCircle for its approximation;
// an ellipse shares the description of a curve but yields no points or strokes.
enum class TEntityClass {
    Point,
    Line,
    Solid,
    Curve, // circles and arcs
    Ellipse,
    Polyline,
    Spline,
    Insert,
    Text,
    Polygon,
    Other
};

// Kinds by their classes, most derived first where one derives from another (an arc is a
// circle, a light-weight polyline a polyline, a dimension an insert, a hatch a polygon).
TEntityClass ClassOf(const TsgDXFEntity& e)
{
    if (dynamic_cast<const TsgDXFPoint*>(&e))
        return TEntityClass::Point;
    if (dynamic_cast<const TsgDXFLine*>(&e))
        return TEntityClass::Line;
    if (dynamic_cast<const TsgDXFSolid*>(&e))
        return TEntityClass::Solid;
    if (dynamic_cast<const TsgDXFCircle*>(&e))
        return TEntityClass::Curve;
    if (dynamic_cast<const TsgDXFEllipse*>(&e))
        return TEntityClass::Ellipse;
    if (dynamic_cast<const TsgDXFPolyline*>(&e))
        return TEntityClass::Polyline;
    if (dynamic_cast<const TsgDXFSpline*>(&e))
        return TEntityClass::Spline;
    if (dynamic_cast<const TsgDXFInsert*>(&e))
        return TEntityClass::Insert;
    // Text can stand for either of two classes, so unlike the other named kinds it does not tell a
    // caller which static cast would be valid.
    if (dynamic_cast<const TsgDXFText*>(&e) || dynamic_cast<const TsgDXFMText*>(&e))
        return TEntityClass::Text;
    if (dynamic_cast<const TsgCADPolyPolygon*>(&e))
        return TEntityClass::Polygon;
    return TEntityClass::Other;
}

// Appends the points with type 0 and flags the ends: a single point is both first and last, and an
// empty list adds nothing.
void AddPath(std::vector<TCadIteratedPoint>& out, const std::vector<TFPoint>& points,
             const TFMatrix& m)
{
    for (size_t i = 0; i < points.size(); ++i)
        out.push_back({FMatTransform(m, points[i]), i == 0, i + 1 == points.size(), 0});
}

// Joins neighbours, so n points give n - 1 lines and 0 or 1 point gives none. No line is added
// from the last point back to the first.
void AddLines(std::vector<TSelectionStroke>& out, const std::vector<TFPoint>& points,
              const TFMatrix& m)
{
    for (size_t i = 1; i < points.size(); ++i)
        out.push_back(
            {skLine, FMatTransform(m, points[i - 1]), FMatTransform(m, points[i]), TFPoint{}});
}

// The vertices a polyline runs through: a closed one comes back to its first vertex.
std::vector<TsgPolyVertex> RunOf(const TsgDXFPolyline& p)
{
    std::vector<TsgPolyVertex> run = p.Vertices;
    // The copied first vertex brings its bulge along, but a bulge is read only at the start of a
    // segment, so the copy's is ignored. The closing segment uses the bulge of the last stored
    // vertex.
    if (p.Closed() && !run.empty())
        run.push_back(run.front());
    return run;
}

// Walks the run and hands over an arc as start, middle and end. Example: open vertices A, B, C
// with a bulge on A only give A (first, 0), the middle (ept_Arc2), B (ept_Arc3) and C (last, 0);
// at B nothing is added, since the arc already reported it. With a bulge on B as well, the second
// arc adds only its middle and C, and C then carries ept_Arc3 and the last flag.
void AddPolylinePoints(std::vector<TCadIteratedPoint>& out, const TsgDXFPolyline& p,
                       const TFMatrix& m)
{
    const std::vector<TsgPolyVertex> run = RunOf(p);
    // Set while the vertex at hand was already handed over as the end of the arc before it,
    // so that a point is never reported twice in a row.
    bool reported = false;
    for (size_t i = 0; i < run.size(); ++i) {
        const bool first = i == 0;
        const bool last = i + 1 == run.size();
        const TFPoint& pt = run[i].Point;
        // Testing last first keeps run[i + 1] in range. A bulged segment whose two ends coincide
        // has no arc to describe, so its start is handled as a plain vertex.
        if (!last && run[i].Bulge != 0 && !(run[i + 1].Point == pt)) {
            const TFPoint& q = run[i + 1].Point;
            if (!reported)
                out.push_back({FMatTransform(m, pt), first, false, 0});
            // The middle is computed in block coordinates and transformed afterwards: the sign of
            // a bulge gives the side of the arc, and a mirroring matrix applied first would put
            // the middle on the wrong side.
            out.push_back(
                {FMatTransform(m, BulgeMidPoint(pt, q, run[i].Bulge)), false, false, ept_Arc2});
            // The end of the final arc closes the entity: it carries the last flag.
            out.push_back({FMatTransform(m, q), false, i + 2 == run.size(), ept_Arc3});
            reported = true;
            continue;
        }
        if (!reported)
            out.push_back({FMatTransform(m, pt), first, last, 0});
        // Only the vertex directly after an arc is held back; the next one must be reported again.
        reported = false;
    }
}

// Makes one stroke per segment, taking the bulge from the segment's start vertex. A closed
// triangle gives three strokes, an open one two, and a lone open vertex none.
void AddPolylineStrokes(std::vector<TSelectionStroke>& out, const TsgDXFPolyline& p,
                        const TFMatrix& m)
{
    const std::vector<TsgPolyVertex> run = RunOf(p);
    for (size_t i = 1; i < run.size(); ++i) {
        const TFPoint& a = run[i - 1].Point;
        const TFPoint& b = run[i].Point;
        const double bulge = run[i - 1].Bulge;
        if (bulge == 0)
            out.push_back({skLine, FMatTransform(m, a), FMatTransform(m, b), TFPoint{}});
        else
            out.push_back({skCurve, FMatTransform(m, a), FMatTransform(m, b),
                           FMatTransform(m, BulgeMidPoint(a, b, bulge))});
    }
}

} // namespace

std::vector<TCadIteratedPoint> EntityIterationPoints(const TsgDXFEntity& entity,
                                                     const TFMatrix& matrix)
{
    std::vector<TCadIteratedPoint> out;
    switch (ClassOf(entity)) {
    case TEntityClass::Point:
        out.push_back(
            {FMatTransform(matrix, static_cast<const TsgDXFPoint&>(entity).Point), true, true, 0});
        break;
    case TEntityClass::Line: {
        const auto& l = static_cast<const TsgDXFLine&>(entity);
        AddPath(out, {l.Point, l.Point1}, matrix);
        break;
    }
    case TEntityClass::Solid: {
        const auto& s = static_cast<const TsgDXFSolid&>(entity);
        AddPath(out, {s.Point, s.Point1, s.Point2, s.Point3}, matrix);
        break;
    }
    case TEntityClass::Curve:
        AddPath(out, static_cast<const TsgDXFCircle&>(entity).Approximation(), matrix);
        break;
    case TEntityClass::Spline:
        AddPath(out, static_cast<const TsgDXFSpline&>(entity).FitPoints, matrix);
        break;
    case TEntityClass::Polyline:
        AddPolylinePoints(out, static_cast<const TsgDXFPolyline&>(entity), matrix);
        break;
    default:
        break;
    }
    return out;
}

std::vector<TSelectionStroke> EntitySelectionStrokes(const TsgDXFEntity& entity,
                                                     const TFMatrix& matrix)
{
    std::vector<TSelectionStroke> out;
    switch (ClassOf(entity)) {
    case TEntityClass::Point: {
        TFPoint p = FMatTransform(matrix, static_cast<const TsgDXFPoint&>(entity).Point);
        // A point has no extent, so P1 repeats P0 and M keeps its default.
        out.push_back({skPoint, p, p, TFPoint{}});
        break;
    }
    case TEntityClass::Line: {
        const auto& l = static_cast<const TsgDXFLine&>(entity);
        AddLines(out, {l.Point, l.Point1}, matrix);
        break;
    }
    case TEntityClass::Curve:
        AddLines(out, static_cast<const TsgDXFCircle&>(entity).Approximation(), matrix);
        break;
    case TEntityClass::Polyline:
        AddPolylineStrokes(out, static_cast<const TsgDXFPolyline&>(entity), matrix);
        break;
    case TEntityClass::Spline:
        AddLines(out, static_cast<const TsgDXFSpline&>(entity).FitPoints, matrix);
        break;
    case TEntityClass::Polygon: {
        const auto& p = static_cast<const TsgCADPolyPolygon&>(entity);
        // front() on an empty list is undefined, so a polygon without loops draws nothing. Loops
        // after the first are not drawn.
        if (!p.Boundaries.empty())
            AddLines(out, p.Boundaries.front(), matrix);
        break;
    }
    default:
        break;
    }
    return out;
}

// Counts stored points, not the ones handed to the takeoff: a closed polyline with four straight
// sides counts 4, while EntityIterationPoints returns 5 because it comes back to the first vertex,
// and arcs add their middles there too.
int EntityPointCount(const TsgDXFEntity& entity)
{
    switch (ClassOf(entity)) {
    case TEntityClass::Point:
        return 1;
    case TEntityClass::Line:
        return 2;
    case TEntityClass::Solid:
        return 4;
    case TEntityClass::Curve:
        // The approximation is built again just for its size, so the count agrees with the points
        // that EntityIterationPoints returns for the same circle or arc.
        return static_cast<int>(static_cast<const TsgDXFCircle&>(entity).Approximation().size());
    case TEntityClass::Polyline:
        return static_cast<int>(static_cast<const TsgDXFPolyline&>(entity).Vertices.size());
    case TEntityClass::Spline:
        return static_cast<int>(static_cast<const TsgDXFSpline&>(entity).FitPoints.size());
    default:
        return 0;
    }
}

std::string EntityKindText(const TsgDXFEntity* entity)
{
    // Null means that nothing is selected and must be answered before ClassOf takes a reference.
    if (!entity)
        return "No Entity Selected";
    switch (ClassOf(*entity)) {
    case TEntityClass::Point:
        return "Point Entity";
    case TEntityClass::Line:
        return "Line Entity";
    case TEntityClass::Solid:
        return "Solid Entity";
    case TEntityClass::Curve:
    case TEntityClass::Ellipse:
        return "Curve Entity";
    case TEntityClass::Polyline:
        return "PolyLine Entity";
    case TEntityClass::Spline:
        return "Spline Entity";
    case TEntityClass::Insert:
        return "Insert Entity";
    case TEntityClass::Text:
        return "Text Entity";
    case TEntityClass::Polygon:
        return "Polygon Entity";
    default:
        return "Unknown Entity";
    }
}

// Solids, splines, inserts, texts and unknown kinds answer false; a kind added to TEntityClass
// does too until it is listed here.
bool EntityShowsElevation(const TsgDXFEntity& entity)
{
    switch (ClassOf(entity)) {
    case TEntityClass::Point:
    case TEntityClass::Line:
    case TEntityClass::Curve:
    case TEntityClass::Ellipse:
    case TEntityClass::Polyline:
    case TEntityClass::Polygon:
        return true;
    default:
        return false;
    }
}

} // namespace tarn
