#pragma once
// Plane constructions of the geometry kernel: circles, lines, point-line distances,
// quadrants and angles about a centre. Each routine clears GeomError() on entry and sets
// it on failure, leaving its outputs unchanged.

#include "model/GKernel.h"

#include <cstdint>

namespace tarn {

// Fills D, E and F from the centre and the radius.
void CircleCoefficients(CircleEq& circle);

// Mode 0: the circle on the diameter p1-p2; 1: through p1, p2, p3 (error 5 when collinear
// or coincident); 2: inscribed in the triangle (sets the normalise flag, which stays set);
// 3: inscribed in the square with corners p1 (smaller coordinates) and p2; other modes
// error 1. Distances are taken without sign for the routine's own run.
void CircleEquation(uint8_t mode, const RXYCoord& p1, const RXYCoord& p2, const RXYCoord& p3,
                    CircleEq& circle);

// Incentre of the triangle; error 9 when a side has zero length.
void IntBisectTriangle(const RXYCoord& p1, const RXYCoord& p2, const RXYCoord& p3,
                       RXYCoord& centre);

// Mode 0 fills implicit, mode 1 param (through p1, direction from p2 to p1); error 2 when the
// points coincide, 1 for other modes.
void LineEquation(uint8_t mode, const RXYCoord& p1, const RXYCoord& p2, LineImplicit& implicit,
                  LineParametric& param);

// Mode 0: A x + B y + C of the implicit line; 1: distance to the parametric line; 2: the
// value against the line through l1 and l2. Without sign when the absolute-distance flag is
// set. Returns 1 after an error.
double DistPntLine(uint8_t mode, const RXYCoord& p, const RXYCoord& l1, const RXYCoord& l2,
                   const LineImplicit& implicit, const LineParametric& param);

// 1 to 4, 0 after an error. Mode 0: of the vector; 1: of an index 0 to 3 in angle;
// 2: of an angle in degrees; 3: in radians.
int Quadrant(uint8_t mode, double angle, const RXYCoord& vector);

// 0 for IsZero(t), else (sqrt(t^2 + 1) - 1) / t: the tangent of half the angle of tangent t.
double HalfAngleTangent(double t);

// Angle of p about the circle's centre, counter-clockwise from +X. Mode 0: pseudo-angle
// (quadrant number minus one plus the half-angle tangent within it), 1: degrees,
// 2: radians. 0 after an error.
double PointAngle(uint8_t mode, const CircleEq& circle, const RXYCoord& p);

// Pseudo-angle to degrees (unit 1) or radians (any other unit); 0 after an error.
double PseudoAngleToAngle(int unit, double s);

} // namespace tarn
