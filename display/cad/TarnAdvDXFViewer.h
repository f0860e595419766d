#pragma once
// TTarnAdvDXFViewer: the CAD viewer that the takeoff window and the drawing manager place on
// their forms. Beside the drawing it keeps a magnifier and a pan (overview) window of its own
// in step with the view, hands them its settings, and zooms to a rectangle of the drawing.
// Every mouse release recentres the magnifier on the released drawing point.

#include "display/cad/TarnAdvCMag.h"
#include "display/cad/TarnAdvCPan.h"
#include "display/cad/TarnDXFViewer_Base.h"

#include <memory>

namespace tarn {

class TTarnAdvDXFViewer : public TTarnDXFViewer_Base {
    Q_OBJECT
public:
    explicit TTarnAdvDXFViewer(QWidget* parent = nullptr);
    ~TTarnAdvDXFViewer() override;

    TTarnAdvCPan& PanWindow() const { return *fTarnCPan; }
    TTarnAdvCMag& MagWindow() const { return *fTarnCMag; }

    void Initialize() override;
    void ChangeBuffer() override;
    // Tells the pan window the visible rectangle, the scale and the fitted scale.
    void UpdatePanWindow() override;
    void UpdateMagWindow(const TTarnRealPoint& AMagCenter) override;
    void MouseUpAt(const TTarnRealPoint& P) override;
    bool MagWindowVisible() override;
    void SetMagWindowVisible(bool Value) override;
    double MagWindowZoom() override;
    void SetMagWindowZoom(double Value) override;
    bool PanWindowVisible() override;
    // Hiding needs AllowShowHide; the window is brought up to date either way.
    void SetPanWindowVisible(bool Value) override;
    // The pan window's saved size, handed to its form whenever it is shown.
    int PanWindowHeight() override;
    void SetPanWindowHeight(int Value) override;
    int PanWindowWidth() override;
    void SetPanWindowWidth(int Value) override;
    // With AllowShowHide: both windows hidden, or restored.
    void HideWindows() override;
    void RestoreWindows() override;
    // Both windows closed, keeping their size.
    void CloseWindows() override;
    void SetEntitySnap(bool Value) override;
    void SetSelectEntityEnable(bool Value) override;
    void SetPanContDisplay(bool Value) override;
    void SetFont(QFont* Value) override;
    void SetFormStyler(TAdvFormStyler* Value) override;
    void SetININame(const std::string& Value) override;
    void SetUseRegistry(bool Value) override;
    void SetMagPanMessageHandle(QObject* Value) override;
    void SetRegistryKey(const std::string& Value) override;
    // The windows show the layers' new states too.
    void UpdateLayout() override;

    // Zooms to the drawing rectangle whose top left corner is AOrigin and which spans
    // AExtents.X to the right and AExtents.Y downwards. From drawing index 1 on, the screen
    // box of all four corners is used (rotated drawings); below it two opposite corners.
    void ZoomProject(const TTarnRealPoint& AOrigin, const TTarnRealPoint& AExtents,
                     int ADrawingIndex);

private:
    std::unique_ptr<TTarnAdvCPan> fTarnCPan;
    std::unique_ptr<TTarnAdvCMag> fTarnCMag;
};

} // namespace tarn
