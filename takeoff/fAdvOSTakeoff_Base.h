#pragma once
// TfrmAdvOSTakeoff_Base: the on-screen level of the takeoff window. It adds the prompt, snap
// and rounding status bar (sbDigitizer), the snap-angle and snap-grid choices, the elastic
// line, the pointing-device handler that turns clicks into points, the scale question, the
// takeoff point sound, End / Ctrl+F4 / Alt+F4, the zoom, pan and cursor actions and the
// settings of this level. The viewers and the drawing files belong to the level above, which
// converts viewer positions (ScreenToDrawing) and draws the elastic line on its viewer.

#include "display/TarnRubberband.h"
#include "takeoff/fAdvDigCtrl_vb.h"

#include <optional>
#include <string>

class QStatusBar;

namespace tarn {

class TfrmAdvOSTakeoff_Base : public TfrmAdvDigCtrl_VB {
    Q_OBJECT
public:
    explicit TfrmAdvOSTakeoff_Base(QWidget* parent = nullptr);
    ~TfrmAdvOSTakeoff_Base() override;

    // Prepares the status bars, the measurement edits, the drawing and the toolbars, then runs
    // the two-point scale (taScale) or the first level's run.
    int StartFunction(const std::string& sCaption, TTabletAction tAction) override;

    // Hooks of the level that shows the drawing; they do nothing here. LoadDrawingFile loads
    // the file's page into the selected viewer and answers whether it could.
    virtual bool LoadDrawingFile(const std::string& sFileName, int iPage, bool bPreview);
    virtual void RestoreView() {}
    // Puts back the entity snap and selection a scale or deskew run set aside.
    virtual void RestoreEntityOptions() {}
    // A measuring run that a deskew interrupts goes on once the drawing is turned: its action,
    // its cell and where its point input stood are kept meanwhile, as the deskew's two points
    // go to the drawing's entry without a cell.
    void KeepRunForDeskew();
    // The figure being drawn, after its drawing turned, takes its first point (which closes an
    // area) and the anchor of its next point (which snaps and bands it) from the cell's points
    // as the turn left them; an interrupted run does so as it resumes.
    void TakeOpenFigure();
    // Turns the drawing so that the line between the two points (drawing inches, or
    // centimetres for metric drawings) becomes horizontal; the level with the drawing does it.
    virtual void DeskewFromPoints(const RXYCoord& first, const RXYCoord& second)
    {
        (void)first;
        (void)second;
    }
    // Waits until the drawing is shown; false when the window was closed meanwhile, which
    // ends the run before it opens.
    virtual bool WaitForDrawing() { return true; }
    virtual void AfterDrawingLoaded() {}
    // The engine's file and page of the current drawing (pass-through for the controller).
    void setFileInfo(const std::string& fileName, int page);
    // The engine's current drawing file and page.
    virtual std::string GetFileName() const;
    virtual int GetPageNo() const;

    // The engine's view of the current drawing: zoom in percent (-1 fits), zoom origin and
    // origin in screen pixels, rotation in hundredths of a degree.
    double Zoom() const;
    void SetZoom(double value);
    TPoint ZoomOrigin() const;
    void SetZoomOrigin(const TPoint& value);
    double OrgX() const;
    void SetOrgX(double value);
    double OrgY() const;
    void SetOrgY(double value);
    int Rotation() const;
    void SetRotation(int value);

    // The common handler of the viewer's mouse events, at a drawing point.
    virtual void ButtonEvent(TButtonAction button, TTarnRealPoint drawingPoint);
    // A click as a hand makes it at a drawing point: the pointer moves there, then presses
    // and releases. The move is what lets a spot near the last one be taken again.
    void ClickAt(TTarnRealPoint drawingPoint);
    // A hovered drawing point snapped by angle or grid while a figure is open; the elastic
    // line follows it.
    virtual TTarnRealPoint TrackPoint(TTarnRealPoint drawingPoint);
    void ShowCurrentDistance(TTarnRealPoint drawingPoint);
    void AddTakeoffPoint(double x, double y, bool closing) override;
    // The grid sizes and the grid menu follow the units.
    void ShowUnits(int value) override;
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
    // Whether a changed drawing may be saved, whether it was changed (rotated, or a raster
    // drawing resized) and saving it under a new name; the level with the drawing files
    // answers, nothing here.
    virtual bool CanSaveDrawing() { return false; }
    virtual bool IsDrawingResized() const { return false; }
    virtual bool SaveDrawingAs() { return false; }
    // Asks whether the changed drawing of a taNone run is saved before the window closes;
    // false keeps the window open.
    bool ConfirmCloseWithChanges();
    // Sizes the panels of the two status bars (at creation, and as the window's status bar
    // changes width or the style name or scale panel its text).
    void LayoutStatusPanels();
    void ShowStyleName() override;

    // Gives the selected viewer the takeoff cursor in use; the level with the viewers does.
    virtual void RestoreTakeoffCursor() {}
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
    QMenu* mnuZoom = nullptr;
    QMenu* mnuSnapAngle = nullptr;
    QMenu* mnuSnapGrid = nullptr;
    QMenu* mnuCursor = nullptr;
    QComboBox* cmbSnapAngle = nullptr;
    QComboBox* cmbSnapGrid = nullptr;
    TTarnRubberband RubberBand;

    // The actions this level adds, each set once when the window is built; the names they
    // carry are the member names.
    QAction* actCursorShadowCross = nullptr;
    QAction* actCursorThinCross = nullptr;
    QAction* actCursorCrossBox = nullptr;
    QAction* actScrollBars = nullptr;
    QAction* actZoomPanOff = nullptr;
    QAction* actZoom = nullptr;
    QAction* actZoomSelection = nullptr;
    QAction* actZoomMax = nullptr;
    QAction* actPan = nullptr;
    QAction* actSnapEntityPoint = nullptr;
    QAction* actCADColor = nullptr;
    QAction* actCADMono = nullptr;
    QAction* ACTCADThickLines = nullptr;
    QAction* actCADThinLines = nullptr;
    QAction* actLayers = nullptr;
    QAction* actCADBonW = nullptr;
    QAction* actCADWonB = nullptr;
    QAction* actFileSave = nullptr;
    QAction* actFileSaveAs = nullptr;
    QAction* actSelectEntity = nullptr;
    QAction* actViewTakeoffSelection = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void RestoreFormSettings(TTarnSaver& saver) override;
    void SaveFormSettings(TTarnSaver& saver) override;
    void PrepareRun() override;
    void FinishTakeoffInput() override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void MainMenuPopup() override;
    void actCloseExecute() override;
    void actCancelExecute() override;
    void actDeleteLastExecute() override;
    void actDeleteAllExecute() override;
    void actCloseArea_EndLineExecute() override;
    void PopupCancelClick() override;
    virtual void SetViewerTools(QAction* action, TOSMouseAction mouseAction, int toolNumber);
    // The engine's hit test of object selection at a drawing point.
    virtual void HitTest(TTarnRealPoint drawingPoint);
    // The scale question, asked when the scale message arrives.
    void AskScaleQuestion();
    void DrawRubberBand(TTarnRealPoint point);
    void ReloadSnapGrid();
    // Also the elastic line's colour, and the takeoff's style chosen in the style tree (style
    // 0 when no style has its index) and applied while styles are used.
    void RefreshStyleControls() override;

    TOSMouseAction fMouseAction = osm_None;
    TTarnRealPoint fRubberBand;
    bool fLoadingSnap = false;
    int fLastCursor = 1782;

private:
    void CreateOnScreenActions();
    void CreateOnScreenMenus();
    void OptionsMenuPopup();
    void RelabelSnapGridMenu();
    // ButtonEvent's work between taking the engine's cursor away and drawing it again.
    void HandleButton(TButtonAction button, TButtonAction previous, TTarnRealPoint drawingPoint);
    // The run KeepRunForDeskew kept takes its cell, its action and its point input back.
    void ResumeDeskewedRun();

    struct TDeskewedRun {
        TTabletAction Action;
        std::string SRC;
        bool FirstPoint;
        TDrawAction LastAction;
    };
    std::optional<TDeskewedRun> fDeskewedRun;
};

} // namespace tarn
