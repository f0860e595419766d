/*
 * Closes a subpath by appending to the recorded points, and stores clipping requests as flags.
 */
#include "display/pdf/PDFParsePicasso.h"

namespace tarn {

void TPDFParsePicasso::ClosePath()
{
    if (FPath.empty())
        return;
    // Stays 0 when no move was recorded, so the first point serves as the start.
    size_t start = 0;
    for (size_t i = FPath.size(); i-- > 0;) {
        if (FPath[i].PointType == ept_Move) {
            start = i;
            break;
        }
    }
    const TTarnRealPoint s = FPath[start].Point;
    const TTarnRealPoint last = FPath.back().Point;
    // Compared exactly, so even a tiny gap gets a closing line.
    if (last.X != s.X || last.Y != s.Y)
        FPath.push_back({s, ept_Line});
}

void TPDFParsePicasso::SetClippingPath(TPDFFillMode fillMode)
{
    FFillMode = fillMode;
    FIsClippingPath = true;
    if (FModel == pmGDIPlus)
        FNeedClipRegion = true;
}

} // namespace tarn
