#pragma once
// What the CAD viewer tells its owner about a selected entity, without widgets: the points it
// hands to the takeoff one by one, the strokes that draw its selection, its point count and
// its description. Points come in the entity's block coordinates and leave through the
// transform given (block to rotated drawing coordinates, Y up).

#include "platform/cad/CadEntities.h"

#include <string>
#include <vector>

namespace tarn {

// One point of an entity for the takeoff; PointType is 0, 5 (ept_Arc2: the middle of an arc)
// or 6 (ept_Arc3: the end of an arc).
struct TCadIteratedPoint {
    TFPoint Point;
    bool First = false;
    bool Last = false;
    int PointType = 0;
    friend bool operator==(const TCadIteratedPoint&, const TCadIteratedPoint&) = default;
};

// Points, in order: point; line start and end; the four corners of a solid; the polyline
// approximation of a circle or arc; the fit points of a spline; the vertices of a polyline
// with each bulged segment as its start, the arc's middle and its end. Other kinds give none.
std::vector<TCadIteratedPoint> EntityIterationPoints(const TsgDXFEntity& entity,
                                                     const TFMatrix& matrix);

enum TSelectionStrokeKind : uint8_t { skPoint, skLine, skCurve };

// One piece of a selection drawing: a point (P0), a line (P0 to P1), or an arc segment drawn
// as a Bézier from P0 to P1 with both control points at the arc's middle M.
struct TSelectionStroke {
    TSelectionStrokeKind Kind = skLine;
    TFPoint P0;
    TFPoint P1;
    TFPoint M;
};

// Strokes of the selection drawing: a point; a line; the approximation of a circle or arc as
// lines; a polyline segment by segment (closing back to the first vertex when closed, arcs as
// curves); lines between a spline's fit points; lines between the points of a polygon's
// first loop. Other kinds draw nothing.
std::vector<TSelectionStroke> EntitySelectionStrokes(const TsgDXFEntity& entity,
                                                     const TFMatrix& matrix);

// Points of an entity: point 1, line 2, solid 4, spline and polyline their vertex (fit point)
// count, circle and arc their approximation's, anything else 0.
int EntityPointCount(const TsgDXFEntity& entity);

// "Point Entity", "Line Entity", ... "Unknown Entity"; "No Entity Selected" for none.
std::string EntityKindText(const TsgDXFEntity* entity);
// Whether the description ends with the snapped point's elevation (points, lines, curves,
// polylines and polygons).
bool EntityShowsElevation(const TsgDXFEntity& entity);

} // namespace tarn
