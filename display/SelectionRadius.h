#pragma once
// The hit radius of a pick on a viewer: how far, in drawing units, the pick reaches around the
// pointer. It spans a fixed number of screen pixels, so it follows the drawing shown, its
// units and its zoom at the moment of the pick.

namespace tarn {

class TTarnCustomViewer;

// Screen pixels a pick reaches from the pointer.
constexpr int kSelectionPixels = 8;

// The drawing distance that kSelectionPixels screen pixels span on `viewer` now.
double SelectionRadius(TTarnCustomViewer& viewer);

} // namespace tarn
