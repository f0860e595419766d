/*
 * Derives the render resolution, the bitmap size and the zoom limit of a page by plain arithmetic,
 * keeping no state between calls.
 */
#include "display/pdf/PDFRenderResolution.h"

#include "Components/oem/TarnNumbers.h"

#include <algorithm>

namespace tarn {

TPDFRenderResolution PDFRenderResolution(double pageWidth, double pageHeight, int rotation,
                                         int screenPPI)
{
    auto w = static_cast<double>(Round(pageWidth));
    auto h = static_cast<double>(Round(pageHeight));
    const int quarter = rotation / 90;
    if (quarter == 1 || quarter == 3)
        std::swap(w, h);
    const double zoom = w * h == 0 ? 1.5 : 10000.0 / std::max(w, h);
    const double ppi = screenPPI > 0 ? screenPPI : 96;
    TPDFRenderResolution r;
    r.MaxZoom = RoundTo(zoom * 100 * 72 / ppi, -2);
    // The division is in whole numbers: 612 by 792 points at 96 ppi give MaxZoom 946.97, Round
    // gives 909, 909 / 72 is 12, so 864.
    r.Resolution = static_cast<int>(72 * (Round(r.MaxZoom * ppi / 100) / 72));
    if (r.Resolution < 72)
        r.Resolution = 72;
    return r;
}

TSize PDFPageBitmapSize(double pageWidth, double pageHeight, int rotation, int resolution)
{
    // Rounds nearly every fraction up: 100.2 becomes 101, while an exact 100 stays 100.
    const int w = static_cast<int>(Round(pageWidth * resolution / 72.0 + 0.4999));
    const int h = static_cast<int>(Round(pageHeight * resolution / 72.0 + 0.4999));
    if (rotation == 90 || rotation == 270)
        return {h, w};
    return {w, h};
}

double PDFHeldBitmapMaxZoom(int width, int height)
{
    const int longer = std::max(width, height);
    if (longer <= 0)
        return 400;
    return std::min(RoundTo(262144.0 / longer, -2) * 100, 400.0);
}

} // namespace tarn
