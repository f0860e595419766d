#pragma once
// TdlgAdvDwgMgr_OS: the on-screen project and drawing manager, the only one ever created. Its
// Drawings page lists the drawings of a private drawing list (filled by the host entry by
// entry and read back after OK), edits the properties of the selected drawings, previews the
// selected drawing through the host's open dialog, lets the user annotate it, and writes what
// the preview learns (resolution, size, multiplier, viewer type, layout, layers, hatches,
// comments) into the drawing's entry at once.
//
// Coordinates: annotation points are drawing coordinates of the selected viewer (page pixels
// for raster and PDF pages, CAD units for CAD drawings); mouse events arrive in the viewer's
// screen coordinates and are converted through the selected viewer.
//
// The drawing that was shown last is the pending drawing: its description is stored while it
// is typed, its comments when another drawing is shown, drawings are loaded, or the window
// closes with OK. A drawing takes over the annotation component as soon as it becomes
// pending, so a failed show stores that drawing's own comments back unchanged.

#include "display/TarnCursors.h"
#include "files/DrawingFileChange.h"
#include "files/dlgAdvDwgMgr_Base.h"
#include "files/dlgShellOpenAdv.h"
#include "model/Annotation.h"
#include "model/DrawingListOS.h"

#include <QPointer>
#include <memory>

class QComboBox;
class QListWidget;
class QSplitter;

namespace tarn {

class TSelectColorDlg;
class TTarnAdvAnnotateDlg;
class TTarnAdvDXFViewer;
class TTarnAdvDrawListN;
class TTarnAdvVectorViewer;
class TTarnCustomViewer;
class TKeptPanelWidth;
class TTarnLayerPanel_II;
class TTarnRubberband;
class TTarnViewerMouseIF;

// Locating a missing drawing: the host asks for the file; iResult 0 means not located.
using TBrowseDrawingFileEvent =
    std::function<void(std::string& sFileName, int& iPage, int& iResult, bool SingleDrawing,
                       bool DrawingManager, TObject* Sender)>;
// The host resizes the open dialog's raster image; Multiplier -1 lets it choose.
using TOnResizeTifEvent = std::function<void(double& Multiplier, TObject* Sender)>;
// The save-changes question of a rotated or resized page (the owner shows its save-drawing
// dialog): answers 6 (Yes) or 7 (No) and may change both flags.
using TSaveDrawingPromptEvent =
    std::function<int(bool& AlwaysSave, bool& ShowAgain, TObject* Sender)>;

class TdlgAdvDwgMgr_OS : public TdlgAdvDwgMgr_Base {
    Q_OBJECT
public:
    explicit TdlgAdvDwgMgr_OS(QWidget* parent = nullptr);
    ~TdlgAdvDwgMgr_OS() override;

    static constexpr int WM_USER = 0x400;
    static constexpr int ShownMessage = WM_USER + 25;

    TTarnDrawingListOS& PrivateList() const { return *fList; }

    // ---- Host options ---------------------------------------------------------------------
    bool UseAcrobat = false;
    bool UseVector = true;
    bool AlwaysSaveChanges = false;
    bool ShowClosePrompt = true;
    bool DefaultCADColor() const;
    void SetDefaultCADColor(bool v);
    bool DefaultCADThickLines() const;
    void SetDefaultCADThickLines(bool v);
    bool DefaultCADBonW() const;
    void SetDefaultCADBonW(bool v);
    bool HideEmptyLayers() const;
    void SetHideEmptyLayers(bool value);
    bool ShowScrollBars() const;
    void SetShowScrollBars(bool value);
    TdlgShellOpenAdv* OpenDialog() const { return fOpenDialog; }
    // The raster/PDF viewer displays the open dialog's image.
    void SetOpenDialog(TdlgShellOpenAdv* value);
    std::string PathData() const { return fList->PathData(); }
    void SetPathData(const std::string& value) { fList->SetPathData(value); }
    TSelectColorDlg* SelectColorDlg() const;
    void SetSelectColorDlg(TSelectColorDlg* value);
    // The selected list item's drawing.
    std::string DrawingFileName() const;
    int DrawingPage() const;
    std::string getXRefSearchPaths(int ADrawingNo) const;
    void setXRefSearchPaths(int ADrawingNo, const std::string& Value);
    void SetSelectionColor(TColor value) override;
    // The settings location also reaches the comment dialog, whose section is the manager's
    // followed by " Annotation Dialog".
    void SetINIFile(const std::string& value) override;
    void SetINISection(const std::string& value) override;
    void SetRegKey(const std::string& value) override;
    void SetUseINI(bool value) override;

    TNotifyEvent OnOpenDrawing;
    TNotifyEvent OnRotateDrawing;
    TBrowseDrawingFileEvent OnBrowseDrawingFile;
    TOnResizeTifEvent OnResizeTif;
    TSaveDrawingPromptEvent OnSaveDrawingPrompt;

    // ---- Drawing list and properties ------------------------------------------------------
    void SetDrawingIndex(int value) override;
    void RefreshDrawingList() override;
    std::string getDrawingInfo(int DrawingNo) const override;
    void setDrawingInfo(int DrawingNo, const std::string& Value) override;
    void ClearDrawingList();
    void Clear() override;
    void EnableDrawingControls(bool E) override;
    void ArrangeDrawingsToolbars() override;
    void SetShortcutsToTakeoffWindow() override;
    // Fills the property controls from the current drawing.
    void ShowDrawingProperties(bool Enable);
    void DisplayScaleandFactor();
    int SelectedCount() const;
    // The list item's drawing index in the whole list (-1 for none).
    int ItemDrawing(int item) const;
    // Selects exactly these list items, the first becoming current.
    void SelectItems(const std::vector<int>& items);

    // ---- Preview --------------------------------------------------------------------------
    void ShowSelectedDrawing(bool Reload) override;
    TTarnCustomViewer* SelectedViewer() const { return fSelectedViewer; }
    void SetSelectedViewer(TTarnCustomViewer* V);
    void SaveDrawingChanges(int DrawingNo);
    bool SavePageAsPng(int DrawingNo);
    int PendingDrawing() const { return fPendingDrawing; }
    bool DrawingShown() const { return fShown; }

    // ---- View tools and layers ------------------------------------------------------------
    virtual void ApplyMouseTool(QAction* action, int tool);
    void UpdateLayerPanel();
    void LoadCADLayers();
    void LoadPDFLayers(int Page);
    void SetHatchState(bool checked);
    bool LayerPanelShown() const;
    // The viewers' status feedback: selection radius, and a zoom ends Zoom to Selection.
    void ViewerStatusChange();
    // A wheel step at a point of the window's client area; true when the raster/PDF viewer
    // took it.
    bool RouteMouseWheel(const QPoint& clientPos, int delta);

    // ---- Annotations ----------------------------------------------------------------------
    TAnnotation Annotation1;
    TAnnotationType AnnotationType() const { return fAnnotationType; }
    const std::vector<TTarnRealPoint>& AnnotationPoints() const { return fPoints; }
    TColor LastLineColor = 255;
    int LastLineWidth = 2;
    TPenStyle LastLineStyle = psSolid;
    void EnableAnnotationActions(bool Enable);
    void BeginAnnotation();
    void EndAnnotation();
    bool ExecuteArrowDialog(int& Width, TPenStyle& Style, TColor& Color, int& Comment,
                            int& Location);
    bool ExecuteHighlightDialog(int& Width, TPenStyle& Style, TColor& Color, TAnnotationType Kind);
    void StartHighlight(TAnnotationType Kind);
    // Mouse input in the selected viewer's screen coordinates.
    void ViewerMouseMove(int X, int Y);
    void ViewerLeftPoint(int X, int Y);
    // The context menu's enabling for the selection, as opening it does.
    void PrepareContextMenu();
    TTarnAdvAnnotateDlg& AnnotateDlg() const { return *fAnnotateDlg; }
    // The viewer's takeoff cursor as the annotations use it: 1781 while capturing or moving,
    // 1784 in select mode.
    TCursor TakeoffCursorMode() const { return fCursorMode; }
    void SetTakeoffCursorMode(TCursor cursor);
    // Screen box of the comment being placed (empty when none).
    TRect CommentCursor() const { return fCommentCursor; }

    // ---- Controls -------------------------------------------------------------------------
    QSplitter* splList = nullptr;
    QListWidget* lbDrawings = nullptr;
    QLineEdit* edPath = nullptr;
    QLineEdit* edDescription = nullptr;
    TTarnAdvOfficeCheckBox* cbHidden = nullptr;
    TTarnAdvOfficeRadioGroup* rgUnits = nullptr;
    TTarnAdvGroupBox* gbRounding = nullptr;
    QLabel* lblRounding = nullptr;
    TTarnAdvRoundingCombo* cmbRounding = nullptr;
    TTarnAdvOfficeCheckBox* cbRoundUp = nullptr;
    TTarnAdvOfficeCheckBox* cbDualScale = nullptr;
    QLabel* lblScale = nullptr;
    QLabel* lblFactor = nullptr;
    TTarnAdvGroupBox* gbCAD = nullptr;
    TTarnAdvOfficeCheckBox* cbColor = nullptr;
    TTarnAdvOfficeCheckBox* cbThickLines = nullptr;
    TTarnAdvOfficeCheckBox* cbBonW = nullptr;
    TTarnAdvGroupBox* gbProjectCAD = nullptr;
    TTarnAdvOfficeCheckBox* cbProjectCADColor = nullptr;
    TTarnAdvOfficeCheckBox* cbProjectCADThick = nullptr;
    TTarnAdvOfficeCheckBox* cbProjectCADBonW = nullptr;
    TTarnAdvToolbar* atbHidden = nullptr;
    TTarnAdvToolbar* atbDrawing = nullptr;
    TTarnAdvToolbar* atbZoom = nullptr;
    TTarnAdvToolbar* atbAnnotate = nullptr;
    TTarnAdvToolbar* atbCAD = nullptr;
    TTarnAdvToolbar* atbVectorPDF = nullptr;
    QLabel* lblLayouts = nullptr;
    QComboBox* cmbLayouts = nullptr;
    QWidget* pnlLayersViewer = nullptr;
    QWidget* pnlViewer = nullptr;
    TTarnAdvVectorViewer* LEADViewer = nullptr;
    TTarnAdvDXFViewer* DXFViewer = nullptr;
    QWidget* pnlNoFile = nullptr;
    QLabel* imgNotFound = nullptr;
    TTarnLayerPanel_II* LayerPanel = nullptr;
    QMenu* popDrawing = nullptr;
    QAction* popLayersSeparator = nullptr;
    QMenu* popHighlight = nullptr;
    QAction* popShowLayers = nullptr;
    std::unique_ptr<TTarnAdvDrawListN> DrawList;
    std::unique_ptr<TTarnRubberband> Rubberband;
    std::unique_ptr<TTarnViewerMouseIF> MouseIF;

    // ---- Handlers (the controls' and the tests') ----------------------------------------
    void lbDrawingsClick();
    void rgUnitsClick();
    void cmbRoundingCloseUp();
    void cbRoundUpClick();
    void cbDualScaleClick();
    void cbHiddenClick();
    void cbCADClick(TTarnAdvOfficeCheckBox* box);
    void edDescriptionKeyPress(QChar key);
    void edDescriptionChange();
    void actDeleteAllExecute();
    void actUndeleteAllExecute();
    void actShowHiddenExecute();
    void actOpenDrawingExecute();
    void actScaleDrawingExecute();
    void actRotateDrawingExecute();
    void actDrawingInfoExecute();
    void actZoomInOutExecute();
    void actPanExecute();
    void actZoomSelExecute();
    void actFitInWindowExecute();
    void actScrollBarsExecute();
    void actShowLayersExecute();
    void actLayersExecute();
    void actHideEmptyExecute();
    void actCADShowHatchesExecute();
    void cmbLayoutsChange();
    void actAddCommentExecute();
    void actAddArrowExecute();
    void actCloseExecute();
    void actCancelAnnotationExecute();
    void actSelectObjectExecute();
    void actEditObjectExecute();
    void actDeleteObjectExecute();
    void actMoveObjectExecute();
    // Entering the Drawings page and the posted message after showing.
    void EnterDrawingsPage();
    // How long the preview waits for its viewer to end a load before it gives up.
    int DrawingWaitSeconds = 60;

protected:
    // Whether the viewer has ended its load (loaded, or with a load error).
    virtual bool ViewerLoadEnded(const TTarnCustomViewer& viewer) const;
    void FormShow() override;
    void RestoreFormSettings() override;
    void SaveFormSettings() override;
    void FormClose(int result) override;
    void ApplyStyle() override;
    void UpdateDualScaleBox() override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateDrawingsPage();
    void CreateListPanel(QWidget* parent);
    void CreateViewerPanel(QWidget* parent);
    void CreateActions();
    void CreateToolbars();
    void CreatePopupMenu();
    void ConnectViewers();
    // The property edit rule: the change is written to the current item's drawing, then to
    // every other selected item's drawing.
    void ApplyToSelected(const std::function<void(int drawing)>& apply);
    // "Hide All" (hide) and "Show All" after their question.
    void SetHiddenFlags(const std::string& caption, const std::string& question, bool hide);
    // The hidden flags set or cleared with changes suppressed (SetHiddenFlags' work).
    void SetHiddenFlagsOf(bool hide);
    // The items of the old list mapped through the hidden flags.
    int AbsoluteToVisible(int index);
    int VisibleToAbsolute(int index);
    int CurrentItem() const;
    void SetCurrentItem(int item);
    void UpdatePathBox();
    // The path box shows its folder (its hint) shortened to the box's width less 4 pixels.
    void ElidePathText();
    // Preview steps; false when the show stops.
    bool LocateMissingFile();
    bool LoadRaster(bool Reload);
    bool LoadPdf(bool Reload);
    // A drawing's file read again: "Drawing Changed" when it no longer fits the entry, which
    // stays as it is (`read` as the file gives it, `shown` as the preview shows it).
    void TellIfFileChanged(const TDrawingExtent& read, const TDrawingExtent& shown, bool resized);
    bool LoadCad();
    void FinishShow();
    void FitViewer(TTarnCustomViewer* viewer);
    // Fits the selected viewer when a fit waits for it to show.
    void FitViewerOnShow();
    void ViewerResized(TTarnCustomViewer* viewer);
    // The drawing's comments become the annotation component's.
    void TakeComments(int drawing);
    // The annotation component's text becomes the pending drawing's comments.
    void StorePendingComments();
    // The zoom comments are drawn at and the pick radius, both taken from the selected viewer
    // as it shows its drawing at the moment they are used: a viewer shown or zoomed without a
    // status change would otherwise leave those of the drawing shown before.
    double AnnotationZoom() const;
    void TakeSelectRadius();
    TPoint DrawingToScreen(double x, double y) const;
    TTarnRealPoint ScreenToDrawing(int x, int y) const;
    void DrawAnnotations();
    void RubberbandTo(const TTarnRealPoint& anchor1, const TTarnRealPoint& anchor2,
                      const TTarnRealPoint& mouse, int count);
    void RubberbandOff();
    void AddAnnotationPoint(const TTarnRealPoint& P);
    void FinishMove(const TTarnRealPoint& P);
    int CellCountOf(int drawing) const;
    void ApplyScaleRotateRule();

    std::unique_ptr<TTarnDrawingListOS> fList;
    QPointer<TdlgShellOpenAdv> fOpenDialog;
    TTarnCustomViewer* fSelectedViewer = nullptr;
    std::unique_ptr<TTarnAdvAnnotateDlg> fAnnotateDlg;
    int fSelectedCount = 1;
    // The list panel's width as restored or as last dragged ("List Panel Size").
    TKeptPanelWidth* fListPanelWidth = nullptr;
    // The layer panel's width as restored or as last dragged ("Layer Panel Width").
    TKeptPanelWidth* fLayerPanelWidth = nullptr;
    bool fShown = false;
    bool fSkipSave = false;
    bool fRestoreOnShow = false;
    int fListEnterItem = 0;
    // Annotation in progress.
    TAnnotationType fAnnotationType = at_None;
    std::vector<TTarnRealPoint> fPoints;
    bool fAttached = false;
    int fAttachComment = -1;
    int fAttachLocation = 0;
    bool fMoving = false;
    int fMoveIndex = -1;
    int fMovePoint = -1;
    int fMoveNeighbours = 1;
    TTarnRealPoint fMoveAnchor1;
    TTarnRealPoint fMoveAnchor2;
    TTarnRealPoint fLastMouse;
    TRect fCommentCursor;
    TCursor fCursorMode = crTarnTakeoff1;
    // The pending drawing's comments could not be read: they are never written back.
    bool fCommentsUnreadable = false;
    // An error of drawing the shown drawing's annotations has been shown.
    bool fAnnotationErrorShown = false;
    // The selected viewer's scale after its last fit.
    double fFittedScale = 0;
};

} // namespace tarn
