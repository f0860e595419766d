#pragma once
// The zoom-and-pan viewer made concrete for tests: the operations that only the takeoff level
// supplies (entities, layers, sub-windows, trace) answer fixed values; UpdatePanWindow counts
// its calls.

#include "display/raster/TarnVectorViewer_Base.h"

#include <stdexcept>
#include <string>

namespace tarn::test {

class TestVectorViewer : public TTarnVectorViewer_Base {
public:
    using TTarnVectorViewer_Base::TTarnVectorViewer_Base;

    int panWindowUpdates = 0;
    int snapInvalidations = 0;
    int settled = 0;
    // Set: the work after a pan or zoom fails with this message.
    std::string settleFailure;

    // Exposed for the tests of the mouse states.
    bool RectZooming() const { return fRectZooming; }
    bool Panning() const { return fPanning; }
    bool PanInProgress() const { return fPanInProgress; }
    void SetPanInProgress(bool v) { fPanInProgress = v; }

    std::string EntityType() override { return "No Entity Selected"; }
    int EntityCount() override { return 0; }
    TFPoint GetDrawingCoords(int x, int y, std::string& AUnits) override
    {
        AUnits.clear();
        const TTarnRealPoint p = PointScreenToDrawing({x, y});
        return {p.X, p.Y, 0};
    }
    void IterateEntityPoints() override {}
    void ResetSelectedEntity(bool) override {}
    void UpdateLayersVisible(std::string&) override {}
    int LayerCount() override { return 0; }
    std::string getLayerName(int) override { return {}; }
    bool getLayerVisible(int) override { return true; }
    void setLayerVisible(int, bool) override {}
    TColor getLayerColor(int) override { return clWhite; }
    void CloseWindows() override {}
    void HideWindows() override {}
    void RestoreWindows() override {}
    void UpdatePanWindow() override { ++panWindowUpdates; }
    bool MagWindowVisible() override { return false; }
    void SetMagWindowVisible(bool) override {}
    void SetMagWindowZoom(double) override {}
    double MagWindowZoom() override { return 0; }
    bool PanWindowVisible() override { return false; }
    void SetPanWindowVisible(bool) override {}
    int PanWindowHeight() override { return -1; }
    void SetPanWindowHeight(int) override {}
    int PanWindowWidth() override { return -1; }
    void SetPanWindowWidth(int) override {}
    TPoint FindTracePoint(double, double, TColor) override { return {-1, -1}; }

protected:
    void SnapMatrixInvalid() override { ++snapInvalidations; }
    void PanZoomSettled() override
    {
        ++settled;
        if (!settleFailure.empty())
            throw std::runtime_error(settleFailure);
    }
};

} // namespace tarn::test
