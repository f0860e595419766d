#pragma once
// The PDF graphics state the content interpreter keeps while it reads a page, with the
// values a page starts with. Matrices follow the PDF convention: a point (x, y) becomes
// (x*eM11 + y*eM21 + eDx, x*eM12 + y*eM22 + eDy), and applying M then N is M * N.

#include "display/pdf/TarnPDFEntity.h"
#include "platform/core/Color.h"
#include "platform/pdf/PdfColorSpace.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarn {

struct TPDFXForm {
    double eM11 = 1;
    double eM12 = 0;
    double eM21 = 0;
    double eM22 = 1;
    double eDx = 0;
    double eDy = 0;
    friend bool operator==(const TPDFXForm&, const TPDFXForm&) = default;

    static TPDFXForm Identity() { return {}; }
    // This matrix applied first, then n.
    TPDFXForm operator*(const TPDFXForm& n) const
    {
        return {eM11 * n.eM11 + eM12 * n.eM21,       eM11 * n.eM12 + eM12 * n.eM22,
                eM21 * n.eM11 + eM22 * n.eM21,       eM21 * n.eM12 + eM22 * n.eM22,
                eDx * n.eM11 + eDy * n.eM21 + n.eDx, eDx * n.eM12 + eDy * n.eM22 + n.eDy};
    }
    TTarnRealPoint Apply(double x, double y) const
    {
        return {x * eM11 + y * eM21 + eDx, x * eM12 + y * eM22 + eDy};
    }
};

enum TPDFBlendMode : uint8_t {
    bmNormal,
    bmMultiply,
    bmScreen,
    bmOverlay,
    bmDarken,
    bmLighten,
    bmColorDodge,
    bmColorBurn,
    bmHardLight,
    bmSoftLight,
    bmDifference,
    bmExclusion
};

struct TTarnPDFGraphicsState {
    double XPos = 110; // current point, page pixels
    double YPos = 700;
    TColor FillColor = 0;
    TPdfCMYKColor FillColorCMYK;
    TColor StrokeColor = 0;
    std::string FillColorSpace = "DeviceGray";
    std::string StrokeColorSpace = "DeviceGray";
    std::string AlternateFillCS;
    double LineWidth = 1; // user-space units
    int LineCap = 0;
    int LineJoin = 0;
    double MiterLimit = 10;
    TPDFXForm CTM; // the interpreter's device matrix, restored by "Q"
    TPDFXForm TM;
    TPDFXForm TLM;
    double TextScaling = 100;
    double TextSize = 12;
    std::string TextFont;
    double TextLeading = 0;
    double TextRotation = 0; // radians
    double CharSpacing = 0;
    double WordSpacing = 0;
    double TextRise = 0;
    int TextRenderingMode = 0;
    double StrokeAlpha = 1;
    double FillAlpha = 1;
    TPDFFillMode FillMode = pfUnknown;
    TPDFBlendMode BlendMode = bmNormal;
    intptr_t ClipRegion = 0;
    double DashPhase = 0;
    std::vector<double> DashArray;
};

} // namespace tarn
