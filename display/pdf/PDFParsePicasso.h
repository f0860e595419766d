#pragma once
// The recording canvas of the content interpreter: painting draws nothing, the canvas only
// records the path of the next painting operator in page pixels (already transformed by the
// interpreter) and the clipping and fill settings it is given.

#include "display/pdf/PDFGraphicsState.h"
#include "display/pdf/TarnPDFEntity.h"

#include <cstdint>

namespace tarn {

enum TPDFPicassoModel : uint8_t { pmGDIPlus, pmCairo, pmDPLR };

class TPDFParsePicasso {
public:
    explicit TPDFParsePicasso(TPDFPicassoModel model = pmGDIPlus) : FModel(model) {}

    void NullPath() { FPath.clear(); }
    void MoveTo(double x, double y) { FPath.push_back({{x, y}, ept_Move}); }
    void AddLineToPath(double x, double y) { FPath.push_back({{x, y}, ept_Line}); }
    void AddBezierToPath(double x1, double y1, double x2, double y2, double x3, double y3)
    {
        FPath.push_back({{x1, y1}, ept_Curve2});
        FPath.push_back({{x2, y2}, ept_Curve3});
        FPath.push_back({{x3, y3}, ept_Curve4});
    }
    // Closes the last subpath with a line to its start, unless it ends there already.
    void ClosePath();

    void SetClippingPath(TPDFFillMode fillMode);
    intptr_t GetCurrentClipRegion() const { return FLastClipRegion; }
    void SetClippingRegion(intptr_t region) { FLastClipRegion = region; }
    void SetBlendMode(TPDFBlendMode mode) { FBlendMode = mode; }

    // The recorded path; the interpreter takes it over at emission.
    TTarnObjPointArray FPath;
    intptr_t FLastClipRegion = 0;
    TPDFPicassoModel FModel = pmGDIPlus;
    TPDFBlendMode FBlendMode = bmNormal;
    bool FIsClippingPath = false;
    bool FNeedClipRegion = false;
    TPDFFillMode FFillMode = pfUnknown;
};

} // namespace tarn
