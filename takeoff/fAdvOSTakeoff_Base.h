#pragma once
// TfrmAdvOSTakeoff_Base: the on-screen level of the takeoff window. It adds the prompt, snap
// and rounding status bar (sbDigitizer), the snap-angle and snap-grid choices, the elastic
// line, the pointing-device handler that turns clicks into points, the scale question, the
// takeoff point sound, End / Ctrl+F4 / Alt+F4, the zoom, pan and cursor actions and the
// settings of this level. The viewers and the drawing files belong to the level above, which
// converts viewer positions (ScreenToDrawing) and draws the elastic line on its viewer.

#include "display/TarnRubberband.h"
#include "takeoff/fAdvDigCtrl_vb.h"

class QStatusBar;

namespace tarn {

class TfrmAdvOSTakeoff_Base : public TfrmAdvDigCtrl_VB {
    Q_OBJECT
public:
    explicit TfrmAdvOSTakeoff_Base(QWidget* parent = nullptr);
    ~TfrmAdvOSTakeoff_Base() override;

    // The common handler of the viewer's mouse events, at a drawing point.
    virtual void ButtonEvent(TButtonAction button, TTarnRealPoint drawingPoint);
    // A hovered drawing point snapped by angle or grid while a figure is open; the elastic
    // line follows it.
    virtual TTarnRealPoint TrackPoint(TTarnRealPoint drawingPoint);
    void AddTakeoffPoint(double x, double y, bool closing) override;
    void SetPrompt(const std::string& text) override;
    void UpdateActions() override;
    virtual void UpdateStatusPanels();
    virtual void SnapAngleChanged();
    virtual void SnapGridChanged();
    virtual void BandOff();
    virtual int StartScaleFunction();
    virtual void ResetMouseAction();
    virtual void SetMouseAction(TOSMouseAction value) { fMouseAction = value; }
    TOSMouseAction MouseAction() const { return fMouseAction; }
    virtual bool GetDrawingLoaded() const { return true; }
    virtual bool GetCADScaling() const { return false; }
    // The engine's horizontal resolution while a takeoff runs (pixels per inch, or per
    // centimetre for metric drawings).
    virtual double Resolution() const;

    // Item indexes of the snap combos; setting them chooses the item.
    int SnapAngle() const;
    void SetSnapAngle(int index);
    int SnapGrid() const;
    void SetSnapGrid(int index);
    // 1 Shadow Cross, 2 Thin Cross, 0 Cross/Box.
    int CursorStyle() const;
    void SetCursorStyle(int value);
    bool EnableScrollBars() const;

    double fMoveDelta = 10.0;
    int fScaleState = 0;
    bool ScalePrompt = true;
    bool ShowClosePrompt = true;
    bool AlwaysSaveChanges = false;
    bool MultiPreview = false;
    bool SuppressLoadMessages = false;
    bool SuppressAcrobat = false;
    bool SuppressAcceptDrawing = false;
    bool SuppressScaleMessage = false;
    bool ShowSnapToolbar = false;
    bool ShowViewToolbar = true;
    int SoundAction = 0;
    std::string SoundFile;
    std::string DrawingFilePath;
    std::string DefaultDrawingFilePath;

    QStatusBar* sbDigitizer = nullptr;
    std::vector<QLabel*> sbDigitizerPanels; // 1 snap, 2 rounding, 3 prompt
    QLabel* lblCurrent = nullptr;
    QLineEdit* Edit4 = nullptr;
    QToolBar* atbSnap = nullptr;
    QToolBar* atbZoom = nullptr;
    QComboBox* cmbSnapAngle = nullptr;
    QComboBox* cmbSnapGrid = nullptr;
    TTarnRubberband RubberBand;

protected:
    void RestoreFormSettings(TTarnSaver& saver) override;
    void SaveFormSettings(TTarnSaver& saver) override;
    void PrepareRun() override;
    void FinishTakeoffInput() override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void actCloseExecute() override;
    void actCancelExecute() override;
    void actDeleteLastExecute() override;
    void actDeleteAllExecute() override;
    void actCloseArea_EndLineExecute() override;
    void SetViewerTools(QAction* action, TOSMouseAction mouseAction, int toolNumber);
    // The scale question, asked when the scale message arrives.
    void AskScaleQuestion();
    void DrawRubberBand(TTarnRealPoint point);
    void ReloadSnapGrid();

    TOSMouseAction fMouseAction = osm_None;
    TTarnRealPoint fRubberBand;
    bool fLoadingSnap = false;
    int fLastCursor = 1782;

private:
    void CreateOnScreenActions();
};

} // namespace tarn
