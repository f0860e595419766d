#pragma once
// TTarnAdvVectorViewer: the final raster and PDF viewer that the takeoff window, the drawing
// manager and the print preview place. It adds the two floating sub-windows: a magnifier
// (section "Mag Window") and a pan window (section "Pan Window"), created with the viewer,
// captioned SubWindowCaption + " Mag Window" / " Pan Window", and fed through its handlers:
// they paint part of the page through the page source, the pan window's track bar zooms the
// view about its centre and dragging its rectangle pans the view (takeoff drawing is held
// back meanwhile unless ShowTakeoffWhilePanning).
//
// Every zoom, move and paint updates the pan window (UpdatePanWindow); the owner centres the
// magnifier on the drawing point under the pointer (UpdateMagWindow). The owner decides the
// magnifier's visibility from its own menu: MagWindowVisible always reads false.

#include "display/takeoff/TarnAdvLMag.h"
#include "display/takeoff/TarnAdvLPan.h"
#include "display/takeoff/TarnVectorEntityViewer.h"

#include <memory>

namespace tarn {

// The viewer's refusals ("Function not yet implimented" and "Function not yet imlimented").
class eVectorViewerException : public Exception {
public:
    using Exception::Exception;
};

class TTarnAdvVectorViewer : public TTarnVectorEntityViewer {
    Q_OBJECT
public:
    explicit TTarnAdvVectorViewer(QWidget* parent = nullptr);
    ~TTarnAdvVectorViewer() override;

    TTarnAdvLMag* MagWindow() const { return FMagWindow.get(); }
    TTarnAdvLPan* PanWindow() const { return FPanWindow.get(); }

    bool MagWindowVisible() override { return false; }
    void SetMagWindowVisible(bool Value) override;
    // Refused both ways with eVectorViewerException.
    double MagWindowZoom() override;
    void SetMagWindowZoom(double Value) override;
    bool PanWindowVisible() override;
    void SetPanWindowVisible(bool Value) override;
    // The pan window's saved size; -1 without a pan window. Writing keeps the value for the
    // next time the window is shown.
    int PanWindowHeight() override;
    void SetPanWindowHeight(int Value) override;
    int PanWindowWidth() override;
    void SetPanWindowWidth(int Value) override;
    void HideWindows() override;
    void RestoreWindows() override;
    // Closes both windows, keeping their size for the next show, and frees their forms; no
    // close message is posted.
    void CloseWindows() override;
    void SetININame(const std::string& Value) override;
    void SetMagPanMessageHandle(QObject* Value) override;
    void UpdateMagWindow(const TTarnRealPoint& AMagCenter) override;
    void UpdatePanWindow() override;

private:
    void PaintDrawing(QPainter& Canvas, const TRect& SrcRect, const TRect& DestRect);
    void ConfigureSubWindow(TTarnAdvLMagPan_Base& window, const std::string& section);

    std::unique_ptr<TTarnAdvLMag> FMagWindow;
    std::unique_ptr<TTarnAdvLPan> FPanWindow;
};

} // namespace tarn
