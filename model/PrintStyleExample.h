#pragma once
// TTarnPrintStyleExample: one row's sample in the printed style legend. Its form follows the
// kind of takeoff (TOType): a marker for counts, a line for lengths, a fill for areas. Device
// pixels of the printer canvas throughout.

#include "model/StyleExample.h"

namespace tarn {

class TTarnPrintStyleExample : public TStyleExample {
public:
    // 0 marker sample, 1 line sample, 2 area sample; see TOTypeForAction.
    int TOType = 0;

    // Marker of half the height - 1; a custom marker centred at left + width / 6 and
    // bottom - height / 3, every other one at the horizontal and vertical middle.
    void DrawPointSample(TCanvas& canvas, const TRect& r) override;
    // The fill sample in r shrunk by 1 pixel on every side, without an outline of r.
    void DrawLineSample(TCanvas& canvas, const TRect& r) override;

    // clearRect filled white, then by TOType: 1 a horizontal line of the style pen through the
    // vertical middle of r from left + 1 to right - 1, 2 the line sample, else the marker.
    void PaintExample(TCanvas& canvas, const TRect& r, const TRect& clearRect);

    // The sample form of a takeoff kind: count 0, continuous and section length 1, area 2,
    // anything else 0.
    static int TOTypeForAction(TTabletAction action);
};

} // namespace tarn
