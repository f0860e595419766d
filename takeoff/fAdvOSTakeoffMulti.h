#pragma once
// TfrmAdvOSTakeoffMulti: the multi-drawing level of the takeoff window, the only level the
// system creates. It shows every drawing of a project through one of two viewers (LEADViewer
// for raster and PDF pages, DXFViewer for CAD drawings; the one in use is the selected
// viewer), keeps recently shown drawings in its drawing cache, lists layers in its layer
// panel, owns the multi-drawing engine TarnDrawListOS1 and reads every file through the open
// dialog's loaders (OpenDialog, not owned).
//
// Coordinates: viewer mouse events arrive in viewer-widget pixels (screen points of the
// selected viewer); they are converted once by ScreenToDrawing, and every snapped, tracked
// or recorded point after that is a drawing point (page pixels, or CAD units).
//
// The raster viewer's headers and the CAD viewer's cannot share a translation unit, so this
// header names both viewers only by declaration and the CAD side lives in a source file of
// its own.

#include "display/ViewerTimer.h"
#include "display/takeoff/TarnDrawingCache.h"
#include "model/AdvDrawListN.h"
#include "model/Annotation.h"
#include "model/LinkedControl.h"
#include "takeoff/TakeoffPrintCells.h"
#include "takeoff/TarnObjectEdit.h"
#include "takeoff/fAdvOSTakeoff_Base.h"
#include "widgets/AdvBusyDialog.h"
// The busy window must be complete wherever the busy dialog is.
#include "widgets/dlgAdvBusy.h"

#include <QPointer>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QFileDialog;
class QMenu;
class QSplitter;

namespace tarn {

class TBoundedWait;
class TdlgShellOpenAdv;
class TTarnAdvDXFViewer;
class TTarnAdvVectorViewer;
class TTarnCustomViewer;
class TKeptPanelWidth;
struct TDrawingExtent;
class TTarnLayerPanel_II;

class TfrmAdvOSTakeoffMulti : public TfrmAdvOSTakeoff_Base {
    Q_OBJECT
public:
    explicit TfrmAdvOSTakeoffMulti(QWidget* parent = nullptr);
    ~TfrmAdvOSTakeoffMulti() override;

    // --- Components ------------------------------------------------------------------
    TTarnAdvVectorViewer* LEADViewer = nullptr;
    TTarnAdvDXFViewer* DXFViewer = nullptr;
    TTarnDrawingCache DrawingCache;
    TTarnLayerPanel_II* LayerPanel = nullptr;
    QSplitter* splLayers = nullptr;
    QWidget* pnlTakeoff = nullptr;
    TTarnAdvDrawListN TarnDrawListOS1;
    TAdvBusyDialog BusyDialog1;
    // Auto-scroll: 2000 ms after the pointer reached an edge, then every 150 ms.
    TViewerTimer timScroll{2000};
    TViewerTimer timSelect{100};
    QMenu* popView = nullptr;
    QMenu* mnuCAD = nullptr;
    QMenu* mnuVector = nullptr;
    QMenu* mnuDrawing = nullptr;
    QToolBar* atbVector = nullptr;
    QToolBar* atbCAD = nullptr;
    QComboBox* cmbLayout = nullptr;
    QLabel* lblLayout = nullptr;
    // The CAD scale panel's two parts (panel 3 of sbInfo).
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;

    // --- Properties --------------------------------------------------------------------
    TdlgShellOpenAdv* OpenDialog() const { return fOpenDialog; }
    void SetOpenDialog(TdlgShellOpenAdv* value) { fOpenDialog = value; }
    bool UseAcrobat() const { return fUseAcrobat; }
    void SetUseAcrobat(bool value) { fUseAcrobat = value; }
    bool UseVector() const { return fUseVector; }
    void SetUseVector(bool value) { fUseVector = value; }
    bool EnableAutoScroll() const { return fEnableAutoScroll; }
    void SetEnableAutoScroll(bool value) { fEnableAutoScroll = value; }
    TbsFileType File_Type() const { return fFileType; }
    bool HideEmptyLayers() const;
    void SetHideEmptyLayers(bool value);
    bool ShowLayerPanel() const;
    int RubberbandWidth() const { return RubberBand.LineWidth(); }
    void SetRubberbandWidth(int value) { RubberBand.SetLineWidth(value); }
    int ViewBufferID() const;
    bool UsingBlank_or_NameChanged() const { return TarnDrawListOS1.UsingBlank_or_NameChanged; }
    bool UseAutoScale() const { return fUseAutoScale; }
    int DwgFileUpdateType() const { return fDwgFileUpdateType; }
    TNotifyEvent OnAfterRotate;

    // --- View and Options menus, style handling ------------------------------------------
    // The Grid menu: "None", three sizes (tags: hundredths of a foot, or millimetres) and
    // "Color".
    QMenu* mnuGrid = nullptr;
    QAction* mnuGridNone = nullptr;
    std::array<QAction*, 3> mnuGridSize{};
    QAction* mnuGridColor = nullptr;
    QAction* mnuPointNumbers = nullptr;
    QAction* mnuStylePalette = nullptr;
    QMenu* mnuRubberband = nullptr;
    QMenu* mnuPanning = nullptr;
    QAction* mnuAutoScroll = nullptr;
    // The current drawing's comments (the drawing list's text of the drawing), drawn over the
    // selected viewer while "Drawing Comments" is checked.
    TAnnotation DrawingComments;
    // The engine's style index; setting another one selects that style and applies it.
    int Style() const;
    void SetStyle(int index);
    void SetUseStyles(bool value) override;
    // The style setters erase the rubber band and repaint during a run; the line colour is
    // refused while another button operation runs and also colours the rubber band.
    void SetLineColor(TColor value) override;
    void SetLineStyle(TPenStyle value) override;
    void SetPointStyle(TVeskPointStyle value) override;
    void SetFillStyle(int value) override;
    void SetLineWidth(int value) override;
    void ApplySelectedStyle() override;
    void RefreshAfterStyleChange() override;
    void SetSelectionColor(TColor value) override;
    void SetAllCells(bool value) override;
    // Also the viewers' settings file (and the busy dialog's) and registry flag.
    void SetINIFile(const std::string& fileName) override;
    void SetUseRegistry(bool value) override;

    // The viewer in use; never null after creation.
    TTarnCustomViewer* SelectedViewer() const { return fSelectedViewer; }
    // DXFViewer as a viewer of the common interface.
    TTarnCustomViewer* CADViewer() const;
    bool SelectedIsCAD() const;

    // --- Run (the drawing is loaded through the open dialog when not shown yet) ------------
    int StartFunction(const std::string& sCaption, TTabletAction tAction) override;
    int StartScaleFunction() override;
    int RunTakeoffWindow() override;
    int OpenTabletContext() override;
    bool GetDrawingLoaded() const override;
    bool GetCADScaling() const override;
    void UpdateStatusPanels() override;
    virtual void SetSelectedViewer(TTarnCustomViewer* viewer);
    void RestoreView() override;
    bool WaitForDrawing() override;
    void AfterDrawingLoaded() override;
    virtual void RestoreEntityOptions();
    void CheckTakeoffSize();
    void doRestoretoFullSize();
    // Ends a WaitForDrawing in progress as ended by closing the window.
    void EndDrawingWait();
    // How long WaitForDrawing waits for the viewer to end its load before it gives up.
    int DrawingWaitSeconds = 60;
    void ZoomAt(int X, int Y, double Zoom);
    void PurgeCache() { DrawingCache.Clear(); }
    // A project replaced: its drawing list is emptied, and nothing the window holds of the
    // last project's drawings is taken for this one's (a drawing index or a file name means
    // nothing in the next project). The drawing cache is emptied, the viewers show no drawing
    // of the project until one is shown, and the open dialog reads every file again.
    void InitDrawingData();
    void ShowDrawingInformation();
    virtual std::string GetDrawingInformation();
    int GetDPI() const;
    // The drawing name in panel 0 of sbInfo (with the bar's hint), and the viewer type name
    // in panel 2.
    void ShowDrawingName();

    // --- Loading -------------------------------------------------------------------------
    bool LoadDrawingFile(const std::string& sFileName, int iPage, bool bPreview) override;
    bool ShowDrawing(const std::string& sFileName, int iPage);
    bool LoadDrawing(const std::string& sFileName, int iPage);
    // Shows the raster file sBlankName (its first page) under the drawing's own name.
    bool LoadBlank(const std::string& sFileName, const std::string& sBlankName, int iPage);
    // The blank sheet file of that name (blank_e.tif): beside the help file, else where the
    // build or the installation put the blank sheets.
    std::string BlankSheetFile(const std::string& sheet) const;
    // A drawing of the project read again from its file: when the file (`read` as it came,
    // `shown` as resized for the entry) no longer fits the entry, or its resolution changed,
    // the estimator is told.
    void TellIfFileChanged(const std::string& fileName, const TDrawingExtent& read,
                           const TDrawingExtent& shown, bool resolutionChanged);
    // The raster page the open dialog's buffer just read for the current drawing, resized as
    // its entry has it: at the entry's resolution (a file that no longer fits it is told when
    // `tellChange`), or, when `entryTakesFile` (EntryTakesFile asked before the read), at its
    // own, whose multiplier the entry takes. Every read of a page, first or again, fits it so.
    void FitPageToEntry(const std::string& fileName, bool isPDF, bool entryTakesFile,
                        bool tellChange);
    // The raster viewer's page was turned since it was read or drawn afresh.
    bool PageTurned() const;
    // The drawing shown takes its stored turn: a picture still `unturned` is turned by it as
    // the stored turn shown again (its size written only when `entryTakesFile`); one already
    // turned only has the viewer told.
    void ShowStoredTurn(bool unturned, bool entryTakesFile);
    // The drawing is shown for the first time: new to the window, or its entry never shown.
    bool FirstOpening() const;
    // Whether the entry takes the resolution and size of the drawing about to be shown; asked
    // before the load, which ends the entry's first opening.
    bool EntryTakesFile() const;
    // One drawing chosen in the open dialog for a missing one; false when none was chosen.
    virtual bool BrowseDrawingFile(const std::string& name, int page, std::string& chosen,
                                   int& chosenPage);
    virtual bool LoadDwg(const std::string& sDisplayName, const std::string& sLoadName,
                         int iDisplayPage, int& iLoadPage);
    virtual bool LoadCADDrawing(const std::string& sDisplayName, const std::string& sLoadName,
                                int iDisplayPage, int& iLoadPage, bool bReload);
    virtual bool LoadRasterDrawing(const std::string& sDisplayName, const std::string& sLoadName,
                                   int iDisplayPage, int& iLoadPage, bool bPDFEngine);
    virtual bool LoadVectorDrawing(const std::string& sDisplayName, const std::string& sLoadName,
                                   int iDisplayPage, int& iLoadPage);
    bool IsDrawingResized() const;
    bool GetEnableAcrobat() const;
    virtual bool GetUseAcrobat() const;
    virtual bool GetUseVector() const { return fUseVector; }

    // --- Mouse input (x, y: drawing points unless named screen) ----------------------------
    void ViewerMouseDown(TMouseButton button, TShiftState shift, int screenX, int screenY);
    void ViewerMouseMove(TShiftState shift, int screenX, int screenY);
    void ViewerMouseUp(TMouseButton button, TShiftState shift, int screenX, int screenY);
    void ViewerMouseEnter();
    void ViewerMouseExit();
    void ViewerIteratePoint(const TFPoint& drawingPoint, bool first, bool last, int pointType);
    void AddTakeoffPoint(double x, double y, bool closing) override;
    virtual TTarnRealPoint AdjustTakeoffPoint(double x, double y, bool closing,
                                              TTabletAction action);
    TTarnRealPoint TrackPoint(TTarnRealPoint drawingPoint) override;
    void SetTakeoffCursor(double x, double y) override;
    void TakeEntity();
    TTarnRealPoint ScreenToDrawing(TPoint screenPoint) const;
    void BandOff() override;
    void RestoreTakeoffCursor();
    bool GetSnapEntityPoint() const;
    void SetSnapEntityPoint(bool value);
    // One auto-scroll tick (timScroll's handler).
    void timScrollTimer();
    TTarnScrollMode ScrollMode() const { return fScrollMode; }

    // --- Drawing files, rotation, PNG save and printing -------------------------------------
    // The open dialog's choice: 0 nothing chosen (or an error, shown as "Load Drawing"), 1 one
    // file and page chosen (sFileName and iPage become them), 2 every file of the chosen
    // file's folder with its extension was added, 3 every page of the chosen file was added.
    int BrowseDrawingFile(std::string& sFileName, int& iPage, bool SingleDrawing,
                          bool DrawingManager);
    // Add the files of StartDir whose names end with FileExt (compared without regard to
    // case), or pages 1 to PageCount of a file, as drawings of the project; in multi-preview
    // mode (not from the drawing manager) each is shown for acceptance inside the busy dialog.
    void OpenFiles(const std::string& StartDir, const std::string& FileExt, bool DrawingManager);
    void OpenPages(const std::string& FileName, int PageCount, bool DrawingManager);
    // Re-points the current drawing at a file chosen in the open dialog; false when none was.
    bool DoReplaceDrawing();
    // OldType -1 takes the current drawing's file kind (TbsFileType) and answers true.
    bool IsSameDrawingType(int& OldType);
    // Saves the reworked raster drawing as a PNG file the user names (sFileName proposes it)
    // and re-points the drawing at it; false only when the save failed.
    bool SaveDialog(std::string& sFileName);
    bool SaveDrawingAs() override;
    bool CanSaveDrawing() override;
    // Turns the selected viewer's drawing by `angle` hundredths of a degree (positive
    // counter-clockwise); the drawing's takeoff and annotations turn with it.
    virtual void RotateDrawing(int angle);
    void DeskewFromPoints(const RXYCoord& first, const RXYCoord& second) override;
    // The next cell of a print from this window (takeoff text and cell reference); an empty
    // text ends the print. "Print..." starts the enumeration at its first cell.
    void GetNextPrintCell(std::string& APrintCell, std::string& ASRC);
    void RestartPrintCells() { fPrintCells.Restart(); }
    // Raised by "Print..."; the controller prints the takeoff cells through its preview.
    TNotifyEvent OnPrintFromTakeoff;
    QToolBar* atbDrawing = nullptr;
    QMenu* mnuRotate = nullptr;
    QAction* mnuDeskew = nullptr;
    QFileDialog* dlgSaveDrawing = nullptr;
    // The printer "Print Setup..." chose: an index of PrinterNames(), -1 the default printer.
    int PrinterIndex = -1;

    // --- CAD and vector-PDF options and layers ----------------------------------------------
    // The menus of the CAD layouts, the entity selection strictness and layer-selection mode.
    QMenu* mnuSelectLayout = nullptr;
    QMenu* mnuEntitySelection = nullptr;
    QMenu* apmSelectLayer = nullptr;
    // Chooses the CAD layout of the shown drawing for `page` (counted from 1 for DWF pages)
    // and stores the layout box's item index in the drawing entry.
    virtual void SelectLayout(int page);
    void SetHatchState(bool enabled, bool checked);
    // The layer panel and its splitter shown only while a takeoff runs on a CAD or vector-PDF
    // drawing with "Layer List" checked.
    void ShowLayerPanelArea();
    // Whether the layer panel shows during a run of `action`.
    bool LayerPanelShown(TTabletAction action) const;
    // A drawing shown fitted is fitted again to the area the viewers have now; a drawing
    // zoomed since its fit keeps its view.
    void RefitToViewerArea();
    // The selected viewer's strictness from the "Entity Selection" menu and the tablet action.
    void ApplyEntitySelectionMode();
    void EnableSnapControls(bool enabled);
    // Layer-selection mode ("Select Layers" checked) and its display list of layer numbers
    // (CAD layer indexes or PDF optional-content layer numbers).
    bool SelectingLayers() const;
    const std::vector<int>& LayerList() const { return fLayerList; }
    // Whether "External References..." and the hatch switch apply to a drawing file: only
    // ".dwg" files, the extension compared without regard to case.
    static bool IsDwgFile(const std::string& fileName);
    // True while the view is restored to full size. The CAD viewer's fit lets queued events
    // run before it has fitted, so they may find this set.
    bool Restoring() const { return fRestoring; }
    // An angle or grid chosen (not "None") unchecks "Snap to Entity Pt.".
    void SnapAngleChanged() override;
    void SnapGridChanged() override;

    // --- Takeoff object editing, copying, moving, rotating and comments --------------------
    // The pop-ups of an object being edited and of a copy or move; the item of apmCopyMove
    // runs "Stop Copying" or "Cancel Move".
    QMenu* apmViewEdit = nullptr;
    QMenu* apmCopyMove = nullptr;
    QAction* apmCopyMoveItem = nullptr;
    QMenu* mnuRotateObject = nullptr;
    // The window's one object editor; idle outside an edit, copy, move or rotation.
    const TTarnEditObject& ObjectEditor() const { return fEditObject; }
    // Ends an edit in progress (keeping or dropping its changes) and a copy or move.
    void EndObjectModes(bool keepChanges);
    void AddAnnotation(double x, double y) override;

    // The actions this level adds, each set once when the window is built; the names they
    // carry are the member names.
    QAction* actViewLayerList = nullptr;
    QAction* actSelectLayers = nullptr;
    QAction* actHideEmpty = nullptr;
    QAction* actPanWindow = nullptr;
    QAction* actMagWindow = nullptr;
    QAction* actDrawingComments = nullptr;
    QAction* actShowTakeoff = nullptr;
    QAction* actAntiAliasing = nullptr;
    QAction* actCADShowHatches = nullptr;
    QAction* actXRefs = nullptr;
    QAction* actSnap90 = nullptr;
    QAction* actTOCopy = nullptr;
    QAction* actTOMove = nullptr;
    QAction* actTOCancelMove = nullptr;
    QAction* actTOStopCopy = nullptr;
    QAction* actTORotateCCW90 = nullptr;
    QAction* actTORotateCW90 = nullptr;
    QAction* actTORotateCW180 = nullptr;
    QAction* actTOMirrorHoriz = nullptr;
    QAction* actTOMirrorVert = nullptr;
    QAction* actTOChangeSign = nullptr;
    QAction* actTOCancelSelect = nullptr;
    QAction* actTOEditDeletePoint = nullptr;
    QAction* actTOEditArc = nullptr;
    QAction* actTOEditUndo = nullptr;
    QAction* actTOEditFinish = nullptr;
    QAction* actTOEditCancel = nullptr;
    QAction* actFilePrint = nullptr;
    QAction* actFilePrintSetup = nullptr;
    QAction* actRotCCW90 = nullptr;
    QAction* actRotCW90 = nullptr;
    QAction* actRotCW180 = nullptr;
    QAction* actRotOther = nullptr;
    QAction* actDeskew = nullptr;
    QAction* actRotReset = nullptr;

protected:
    void RestoreFormSettings(TTarnSaver& saver) override;
    void SaveFormSettings(TTarnSaver& saver) override;
    void PrepareRun() override;
    void ScaleFinish() override;
    void FinishTakeoffInput() override;
    void ToggleSelectObject() override;
    void actCloseExecute() override;
    void actCancelExecute() override;
    void actCloseArea_EndLineExecute() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;

    // Viewer events (both viewers).
    void ViewerDraw(TTarnCustomViewer* viewer);
    void ViewerStatusChange(TTarnCustomViewer* viewer);
    void ViewerResize(TTarnCustomViewer* viewer);
    void ViewChanged();
    void SetViewerTools(QAction* action, TOSMouseAction mouseAction, int toolNumber) override;
    // The engine's selection radius from the selected viewer as it shows its drawing now. A
    // radius kept from a status change may be another drawing's (a CAD sheet's units) or
    // another view's: the viewer shown again reports no change.
    void TakeSelectRadius();
    void HitTest(TTarnRealPoint drawingPoint) override;
    // The zoom comments are drawn at on the selected viewer as it shows its drawing now: a
    // raster or PDF page's at twice its scale as a fraction, a CAD drawing's at half its scale,
    // both by the viewer's resolution over the screen's. Taken whenever comments are drawn or
    // sized, for the same reason as the selection radius.
    double AnnotationZoom() const;
    // Engine events.
    void TarnDrawListOS1ChangeCell();
    void TarnDrawListOS1TestDrawingLoaded(bool& loaded);
    // Drawing cache events.
    void DrawingCacheStartLoad(TTarnViewerType viewerType);
    void DrawingCacheChangeViewer(TTarnViewerType viewerType);
    void DrawingCacheFinishLoad(int drawingIndex);
    void DrawingCacheHandleCADToolbar();
    void DrawingCacheHandlePDFToolbar();

    // The grid rectangle of the engine from the selected viewer (CAD: the picture rectangle).
    void SetGridFromViewer();
    void ShowCADTools(bool show);
    void ShowVectorTools(bool show);
    // The stored zoom and origin applied to the selected viewer, or the full view.
    void ApplyStoredView();
    // Draws on the selected viewer's overlay through the engine's canvas.
    void PaintOnViewer(const std::function<void()>& draw);
    void HandlePDFLayers();
    void HandleCADLayers();
    void ShowMagPanWindows();
    bool IsVectorPage() const;
    // Object editing: the window's part of the viewer mouse events while an object is
    // edited (false when none is, so the ordinary handling runs), and a copy or move click.
    bool EditMouseDown(TMouseButton button, TShiftState shift, int screenX, int screenY);
    bool EditMouseMove(TShiftState shift, int screenX, int screenY);
    bool EditMouseUp(TMouseButton button, TShiftState shift, int screenX, int screenY);
    void CopyMoveClick(double x, double y);
    void actTOEditExecute() override;
    void FormClose() override;
    // The layer panel's width in pixels for a stored width: at least what its grid needs.
    int LayerPanelWidth(int storedWidth) const;
    // The layer panel's width as restored or as last dragged ("Layer Panel Width").
    TKeptPanelWidth* fLayerPanelWidth = nullptr;
    int TakeoffMode(TTabletAction action) const;
    // View and Options menus, style handling (fAdvOSTakeoffMultiView.cpp and
    // fAdvOSTakeoffMultiOptions.cpp).
    void CreateViewMenu();
    void CreateOptionsMenu();
    void ViewMenuPopup();
    void OptionsMenuOpening();
    void MainMenuPopup() override;
    void MagPanWindowClick(QAction* clicked, QAction* other);
    void GridMenuPopup();
    void GridItemClick(int tag);
    void ChooseGridColor();
    void DrawDrawingComments(TTarnCustomViewer& viewer);
    void RepaintViewer();
    void RepaintDuringRun();
    void StyleChangeOnViewer(const std::function<void()>& change);
    bool PaletteHelpClick();
    void WatchToolbarExtensions();
    void PaletteStyleSelect(int styleIndex) override;
    void PaletteGroupSelect() override;
    void actChangeStylesExecute() override;
    void ApplyViewerPopup();
    void EngineStyleRequest();
    void ChangeLineColor(TColor color) override;
    void ChangeLineStyle(int style) override;
    void ChangePointStyle(int style) override;
    void ChangeFillStyle(int style) override;
    void ChangeLineWidth(int width) override;
    void FormStylerChange() override;
    void actDeleteLastExecute() override;
    void actDeleteAllExecute() override;
    void actNegativeExecute() override;
    void actViewTakeoffAllExecute() override;
    void actViewTakeoffCurrentExecute() override;
    void actViewTakeoffSelectionExecute();

    TdlgShellOpenAdv* fOpenDialog = nullptr;
    TTarnCustomViewer* fSelectedViewer = nullptr;
    TbsFileType fFileType = bsft_Unknown;
    bool fFirstTime = false;
    bool fMultiOpen = false;
    // LoadBlank runs: the file read is a blank raster sheet whatever the entry's kind.
    bool fLoadingBlank = false;
    bool fRestoring = false;
    // The selected viewer's scale after its last fit: while it keeps it, the view counts as
    // the fit (the stored zoom tells nothing, as every view change stores it).
    double fFitScale = 0;
    // The wait of WaitForDrawing while it waits.
    TBoundedWait* fDrawingWait = nullptr;
    bool fIgnoreViewChanges = true;
    bool fIgnoreSizeChange = false;
    bool fMouseBusy = false;
    bool fUseAcrobat = false;
    bool fUseVector = true;
    bool fUseAutoScale = false;
    bool fEnableAutoScroll = true;
    bool fHaveSaved = false;
    // A drawing read afresh is turned by its stored rotation: its takeoff is already turned,
    // and its entry keeps the turned size it was measured on unless it takes its file's
    // (EntryTakesFile).
    bool fShowingStoredTurn = false;
    bool fStoredTurnTakesSize = false;
    bool fPaletteModified = false;
    bool FRestoreAfterShow = false;
    // A stored view (zoom origin, zoom) waiting for the viewer's first layout.
    std::optional<std::pair<TPoint, double>> fViewAfterShow;
    bool FSnapToEntityPoint = false;
    bool FSelectEntity = false;
    bool fShiftDown = false;
    bool fDestroying = false;
    QPointer<QMenu> fSavedPopup;
    TTarnScrollMode fScrollMode = 0;
    int fDwgFileUpdateType = -1;

    // The engine's paint box: the selected viewer's size in its own pixels.
    class TViewerPaintBox : public TLinkedControl {
    public:
        explicit TViewerPaintBox(const TfrmAdvOSTakeoffMulti& window) : window_(window) {}
        int Width() const override;
        int Height() const override;

    private:
        const TfrmAdvOSTakeoffMulti& window_;
    };
    TViewerPaintBox fPaintBox{*this};

private:
    void CreateMultiActions();
    // Object editing and comments (their own source files).
    void CreateObjectActions();
    void CreateObjectMenus();
    void ViewPopupOpening();
    void EditPopupOpening();
    void actCommentExecute();
    void StartEdit();
    // Object selection is left and the editor starts on the object of the engine's selected
    // point (closing point left out when editing); false when no point is selected.
    bool StartOnSelectedObject(bool editing);
    void FinishOrCancelEdit(bool keep);
    void StartCopyMove(TTabletAction mode);
    void EndCopyMove();
    void RotateOrFlip(int tag);
    void ChangeSignOfSelected();
    void EditDeletePoint();
    void EditChangeToArc();
    void EditUndo();
    // Closing the window: object selection left, an edit or a copy or move dropped.
    void LeaveObjectModesOnClose();
    // The object kind's rubber band while a point is dragged to a drawing point.
    void DragBand(const TTarnRealPoint& p);
    bool SelectedIsAnnotation() const;
    // A CAD or vector-PDF entity is selected (the "Select Layers" rule).
    bool EntitySelected() const;
    bool CADEntitySelected() const;
    TTarnEditObject fEditObject;
    void CreateViewers();
    // Refits the drawing whenever the viewers' area changes size, and shortens the drawing
    // name again to its status panel whenever that panel changes size or font.
    void WatchViewerArea();
    // The CAD side (its own source file).
    void CreateCADViewer();
    void ApplyCADDisplayOptions();
    void ApplyStoredCADView();
    void SetCADGridFromPicture();
    void RefitCADView();
    std::string CADFileName() const;
    int CADPage() const;
    void FreezeCADLayers(const std::string& frozen);
    std::string CADFrozenLayers() const;
    void RestoreCADSettings(TTarnSaver& saver);
    void SaveCADSettings(TTarnSaver& saver);
    void ConnectViewer(TTarnCustomViewer* viewer);
    bool ViewerShowsEngineDrawing(TTarnCustomViewer* viewer) const;
    void RestartScrollTimer();
    void EdgeTest(int screenX, int screenY);
    // The missing drawing located in the open dialog: the entries are re-pointed and name and
    // page become the chosen ones; false when nothing was chosen or the update was refused.
    bool BrowseForMissing(std::string& name, int& page);

    // --- Drawing files, rotation, PNG save and printing -------------------------------------
    void CreateDrawingActions();
    void CreatePrintActions();
    // The Drawing menu and toolbar for the run's tablet action, and their items' states.
    void ShowDrawingTools();
    void UpdateDrawingActions(bool menuOpening);
    void TakeViewerRotation();
    // The points of the current drawing's takeoff and annotations, and the figure being drawn
    // on them, follow the turn the selected viewer just made by `turn`, the drawing having
    // been `before` in size.
    void CarryTakeoff(int turn, TTarnRealPoint before);
    bool RereadPage();
    void actRotOtherExecute();
    void actDeskewExecute();
    void actRotResetExecute();
    void actFileSaveExecute();
    void actFilePrintExecute();
    void actFilePrintSetupExecute();
    void LEADViewerResetDrawing(bool& result);
    // Writes the raster image as PNG into a temporary file beside `fileName`, then moves it
    // into place; false (with the file left as it was) when either step fails.
    bool WritePNG(const std::string& fileName, int flags);
    void RunMultiLoad(const std::string& caption, int count, bool fromManager,
                      const std::function<void()>& work);
    void LoadFilesWork();
    void LoadPagesWork();
    // The drawing just loaded, shown with "(Open Drawing)" for acceptance; true on OK.
    bool AcceptLoadedDrawing();
    bool HasDrawingEntry(const std::string& fileName, int page) const;
    // A new entry of the project for the file and page, made current; the resolution is
    // left unknown (-1) for pages not yet read.
    void AddNewDrawingEntry(const std::string& fileName, int page, bool unknownResolution);
    void CopyLoadedImageValues();
    TTarnViewerType LoadedDrawingViewerType() const;
    std::string fMultiLoadStartDir;
    std::string fMultiLoadFileExt;
    std::string fMultiLoadFileName;
    int fMultiLoadPageCount = 0;
    std::vector<std::string> fMultiLoadFiles;
    bool fMultiLoadFromManager = false;
    TTakeoffPrintCells fPrintCells;

    // --- CAD and vector-PDF options and layers ----------------------------------------------
    void CreateCADOptions();
    void CreateLayerActions();
    void CADMenuPopup();
    void EntitySelectionMenuPopup();
    void RebuildLayoutMenu();
    // A layout box item chosen (item index of cmbLayout).
    void LayoutBoxSelect(int item);
    void CADPairExecute(QAction* fired);
    void EntityOptionExecute(bool selection);
    // The hint of an action: its tool tip and status bar text.
    static void SetActionHint(QAction* action, const QString& hint);
    // "Layers..." and "Select Layers" offered when the layer panel lists a layer.
    void EnableLayerActions();
    void actSnap90Execute();
    void actXRefsExecute();
    void actLayersExecute();
    void ConnectLayerPanel();
    void actSelectLayersExecute();
    void EnterLayerSelection();
    void LeaveLayerSelection();
    void SelectLayerMenuPopup();
    // The selected entity's layer: the CAD layer index, or the PDF layer number; nullopt when
    // no entity is selected (PDF: its entity number is not above 0) or its layer is not found.
    std::optional<int> SelectedEntityLayer() const;
    void HideSelectedLayer(bool others);
    void FreezeSelectedLayer(bool others);
    void ShowLayerList(bool show);
    void FreezeLayerList(bool freeze);
    void ShowAllLayers();
    void ThawAllLayers();
    std::vector<int> fLayerList;
    TTabletAction fOldTabletAction = taNone;
    int fOldSelectEntity = 0;
    bool fOldSelectEntityEnable = false;
    bool fOldSnapObject = false;
};

} // namespace tarn
