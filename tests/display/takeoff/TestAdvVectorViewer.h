#pragma once
// The takeoff raster/PDF viewer for tests: the raster viewer's colour trace answers (-1, -1),
// and the pan-in-progress flag and a settled paint can be read and forced.

#include "display/takeoff/TarnAdvVectorViewer.h"

namespace tarn::test {

class TestAdvVectorViewer : public TTarnAdvVectorViewer {
public:
    using TTarnAdvVectorViewer::TTarnAdvVectorViewer;
    TPoint FindTracePoint(double, double, TColor) override { return {-1, -1}; }
    bool PanInProgress() const { return fPanInProgress; }
    // What the pan-zoom timer does 250 ms after painting settled.
    void Settle() { PanZoomTimer().Elapse(); }
};

} // namespace tarn::test
