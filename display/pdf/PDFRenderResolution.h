#pragma once
// The resolution at which the PDF page source renders a page, and the bitmap that gives.
// Drawing coordinates of a PDF drawing are pixels of this bitmap, so stored takeoff points
// depend on every digit here: page sizes are PDF points, Round halves to even, and RoundTo
// keeps two decimals the same way.

#include "platform/core/Geometry.h"

namespace tarn {

struct TPDFRenderResolution {
    int Resolution = 72; // dots per inch, a multiple of 72
    double MaxZoom = 0;  // percent
};

// For a page whose owner preset no resolution: the longer side renders at about 10,000
// pixels, in steps of 72 dots per inch (72 at least). A page with a zero side takes zoom 1.5
// and so 72 dots per inch. rotation in degrees (0, 90, 180, 270); screenPPI the screen's
// pixels per inch, which MaxZoom is counted in.
TPDFRenderResolution PDFRenderResolution(double pageWidth, double pageHeight, int rotation,
                                         int screenPPI);

// Size of the page bitmap: each side Round(points * resolution / 72 + 0.4999), width and
// height exchanged for a page rotated by 90 or 270 degrees.
TSize PDFPageBitmapSize(double pageWidth, double pageHeight, int rotation, int resolution);

// MaxZoom once the page source holds a bitmap of that size: the zoomed page stays within
// 262,144 pixels and never above 400 percent.
double PDFHeldBitmapMaxZoom(int width, int height);

} // namespace tarn
