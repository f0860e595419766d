#pragma once
// The takeoff raster/PDF viewer for tests: the pan-in-progress flag can be read and the
// pan-zoom timer's settling run at once.

#include "display/takeoff/TarnAdvVectorViewer.h"

namespace tarn::test {

class TestAdvVectorViewer : public TTarnAdvVectorViewer {
public:
    using TTarnAdvVectorViewer::TTarnAdvVectorViewer;
    bool PanInProgress() const { return fPanInProgress; }
    // What the pan-zoom timer does 250 ms after painting settled.
    void Settle() { PanZoomTimer().Elapse(); }
};

} // namespace tarn::test
