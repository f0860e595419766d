#pragma once
// Snapping of the hovered point while a figure is open, and the snap and rounding texts of the
// status bar. Every point here is in drawing units (bitmap pixels or CAD file units); the
// anchor is the last picked point of the figure.

#include "platform/core/Geometry.h"

#include <string>
#include <vector>

namespace tarn {

// Items of the snap-angle combo: "None", "30 deg", "45 deg", "90 deg".
const std::vector<std::string>& SnapAngleItems();
// Items of the snap-grid combo: "None" and four sizes for feet-inch units (1 and 3) or metric
// units (2); other units give "None" alone.
std::vector<std::string> SnapGridItems(int units);

// The step of an angle item in hundredths of a degree: 3000 for item 1, 4500 for item 2,
// 9000 for any other item.
int SnapAngleStep(int angleItem);

// The hovered point projected onto the nearest direction from the anchor that is a multiple of
// the item's step. The direction is rounded to hundredths of a degree (halves to even) before
// the step is chosen; a direction exactly half way between two steps goes away from zero.
TTarnRealPoint SnapToAngle(TTarnRealPoint anchor, TTarnRealPoint hovered, int angleItem);

// Grid spacing in drawing units for a grid item (1 to 4) at the horizontal resolution R,
// which is pixels per inch for units 1 and 3 and pixels per centimetre for units 2; 0 for
// item 0, items past 4 and other units (no grid).
double SnapGridSpacing(int units, int gridItem, double resolution);

// The hovered point moved onto the grid of the spacing laid from the anchor; each axis is
// rounded to a whole number of steps, halves to even. A spacing of 0 or less leaves the point.
TTarnRealPoint SnapToGrid(TTarnRealPoint anchor, TTarnRealPoint hovered, double spacing);

// Status panel 1: "Snap: None", "Snap: " + the angle text, or "Snap: " + the grid text; the
// grid wins when both are chosen. Index 0 of either list means none.
std::string SnapStatusText(int angleItem, int gridItem, int units);

// Status panel 2: "Round: " + the rounding combo's text ("None" for no rounding), with " ^"
// appended while Round Up is set.
std::string RoundStatusText(const std::string& roundingText, bool roundUp);

} // namespace tarn
