#pragma once
// The hit radius of a pick on a viewer: how far, in drawing units, the pick reaches around the
// pointer. It spans a fixed number of screen pixels, so it follows the drawing shown, its
// units and its zoom at the moment of the pick. Comments are sized the same way: at the
// viewer's zoom at the moment they are drawn.

namespace tarn {

class TTarnCustomViewer;

// Screen pixels a pick reaches from the pointer.
constexpr int kSelectionPixels = 8;

// The drawing distance that kSelectionPixels screen pixels span on `viewer` now.
double SelectionRadius(TTarnCustomViewer& viewer);

// The zoom comments and arrows are drawn at on `viewer` as it shows its drawing now (a CAD
// viewer's scale counts a quarter of a raster viewer's percent).
double AnnotationZoom(const TTarnCustomViewer& viewer, bool cad);

} // namespace tarn
