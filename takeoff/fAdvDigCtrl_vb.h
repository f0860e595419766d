#pragma once
// TfrmAdvDigCtrl_VB: the first level of the takeoff window. It holds the measurement, finish,
// takeoff, rounding, scale, simple style and view toolbars, the one action list that every
// toolbar and menu shares, the window's settings and keyboard shortcuts, and one modal run per
// takeoff request (StartFunction). Derived levels extend the virtual operations; a handler of
// an action is a virtual member connected once, here, so a derived level extends it by
// overriding it.
//
// The engine (not owned) holds the current cell's point list; coordinates passed to point
// operations are drawing units (bitmap pixels, or CAD file units).
//
// Exceptions never leave an event handler: every handler runs guarded, and an error is shown
// once in the message box.

#include "model/AdvDrawListOS.h"
#include "model/TarnBaseConst.h"
#include "takeoff/TakeoffActionRules.h"
#include "ui/ActionList.h"
#include "ui/TarnAdvAnnotateDlg.h"
#include "widgets/FormPosSaver.h"
#include "widgets/HandlerGuard.h"
#include "widgets/TarnAdvMessageDlg.h"
#include "widgets/dlgAdvBaseNP.h"
#include "widgets/dlgAdvMessage.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QEventLoop;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QSpinBox;
class QToolBar;
class QRect;
class QToolButton;
class QTimer;

namespace tarn {

class TAdvFormStyler;
class TAdvStyleLegendDlg;
class TSelectColorDlg;
class TTarnADVStylePalette;
class TTarnAdvRoundingCombo;
class TTarnAdvStyleSet;
class TTarnAdvTreeCombo;
class TTarnStyleExample;

class TfrmAdvDigCtrl_VB : public QMainWindow, public THandlerHost {
    Q_OBJECT
public:
    explicit TfrmAdvDigCtrl_VB(QWidget* parent = nullptr);
    ~TfrmAdvDigCtrl_VB() override;

    // --- Engine and run --------------------------------------------------------------

    TTarnAdvDrawListOS* DrawList() const { return fDrawList; }
    // The engine draws with the window's style sets whether or not styles are in use.
    void SetDrawList(TTarnAdvDrawListOS* engine);

    // One takeoff: 1 when ended with OK and the result is valid, 2 when cancelled or refused,
    // 3 when the drawing could not be loaded.
    virtual int StartFunction(const std::string& sCaption, TTabletAction tAction);
    // PrepareRun, then the window shown application-modal until a modal result is set.
    virtual int RunTakeoffWindow();
    virtual int StartPointInput();
    virtual void FinishTakeoffInput();
    // The reason why the run may not end yet, after showing it; empty when it may.
    std::string GetTakeoffEndError();
    virtual void UpdateActions();
    void ReCalculate(TTabletAction action);
    double ReScale();

    // 0 none, 1 OK, 2 Cancel, 3 Abort; a non-zero value set during a run closes the window.
    int ModalResult() const { return fModalResult; }
    void SetModalResult(int value);
    bool Running() const { return fRunning; }
    // True while the run waits in its own modal loop for what a person does; false while a
    // dialog it opened (a question, the scale distance, a busy window) runs its loop above it
    // and while its point input ends.
    bool AwaitsInput() const;
    // Angle of the last scale line in radians; 0 for a horizontal line.
    double Skew() const { return FSkew; }
    void SetSkew(double value) { FSkew = value; }

    TTabletAction TabletAction() const { return fTabletAction; }
    virtual void SetTabletAction(TTabletAction value);
    int Units() const;
    // The engine's units, as a request sets them, then shown.
    virtual void SetUnits(int value);
    // Shows the units in the controls that follow them (the rounding list and menu); a
    // refresh of what the window shows writes nothing.
    virtual void ShowUnits(int value);
    // Real length of one drawing inch (feet, or metres for metric drawings); the vertical
    // factor follows it unless the drawing has a dual scale.
    void SetAdjFactor(double value);
    void SetAdjFactorY(double value);
    double digCount() const;
    double digLength() const;
    double digArea() const;

    virtual void SetFirstPoint(bool value) { fFirstPoint = value; }
    virtual bool GetFirstPoint() const { return fFirstPoint; }
    virtual void SetLastButtonAction(TButtonAction value) { fLastButtonAction = value; }
    virtual TButtonAction GetLastButtonAction() const { return fLastButtonAction; }
    virtual bool GetTabletOpen() const { return fTabletOpen; }
    virtual void SetTabletOpen(bool value) { fTabletOpen = value; }
    virtual int OpenTabletContext() { return 1; }

    // --- Point capture (drawing units) -----------------------------------------------

    virtual void AddTakeoffPoint(double x, double y, bool closing);
    virtual void ShowDrawActionPrompt(TDrawAction action);
    virtual void SetPrompt(const std::string& text);
    const std::string& Prompt() const { return fPrompt; }
    virtual void SetNegative(bool value);
    // Writes a comment of the comment dialog's font and text at the drawing point: a start
    // point there, the font line, one line per text line and an end point at (0, 0):
    //
    //   20,410,220
    //   27,0,0,1,0,-13,Arial,0,0,10,0,0,0,0
    //   21,0,0,Check the span
    //   22,0,0
    virtual void AddAnnotation(double x, double y);
    // Moves the selected comment to the drawing point and returns to the saved action.
    virtual void MoveSelectedPoint(double x, double y);
    // The comment dialog; the level that shows the drawing asks it before a comment is placed.
    TTarnAdvAnnotateDlg AnnotateDlg{this};
    // Repaints the drawing after a style or object change; the level that shows the drawing
    // does it.
    virtual void RefreshAfterStyleChange() {}
    // Moves the engine's cursor (the outline of an object being copied, the comment box) to a
    // drawing point; (-1, -1) takes it away.
    virtual void SetTakeoffCursor(double x, double y);

    // --- Options ---------------------------------------------------------------------

    bool AllCells() const;
    virtual void SetAllCells(bool value);
    bool TakeoffCurrent() const;
    void SetTakeoffCurrent(bool value);
    bool ShowRoundingToolbar() const { return FatbRoundingVisible; }
    void SetShowRoundingToolbar(bool value) { FatbRoundingVisible = value; }
    TColor SelectionColor() const { return fSelectionColor; }
    virtual void SetSelectionColor(TColor value);
    bool UseStyles() const { return fUseStyles; }
    virtual void SetUseStyles(bool value);
    // The window's style sets; its engine draws with their selected style while styles are
    // used.
    TTarnAdvStyleSet& StyleSetControl() { return *fStyleSet; }
    // The style file as the host names it (kept for the host and the setup); the style sets
    // are read from InternalStyleFile, the host's mapped form of it.
    const std::string& StyleFile() const { return fStyleFile; }
    void SetStyleFile(const std::string& fileName) { fStyleFile = fileName; }
    const std::string& InternalStyleFile() const { return fInternalStyleFile; }
    // Loads the style sets of the file when it is not the one loaded, then rebuilds the
    // Style menu.
    void SetInternalStyleFile(const std::string& fileName);
    // Rebuilds the Style menu from the style sets; "Style Legend" stays its last item.
    void ReloadStyles();
    // Selects the style of that index; false when no style has it.
    virtual bool SelectStyle(int styleIndex);
    // Panel 1 of sbInfo: the selected style's name while styles are used.
    virtual void ShowStyleName();
    // The selected style becomes the current takeoff's style.
    virtual void ApplySelectedStyle();
    bool ShareStyles = false;
    bool AllowWriting = true;
    bool ShowStylePalette = false;
    bool AutoHideStylePalette = true;
    bool ShowStyleLegend = false;

    // --- Style toolbar, palette, legend and theme ------------------------------------

    // The style of the current takeoff, read from and written to the engine (the level with
    // the viewers adds its repaint).
    TColor LineColor() const;
    virtual void SetLineColor(TColor value);
    TPenStyle LineStyle() const;
    virtual void SetLineStyle(TPenStyle value);
    TVeskPointStyle PointStyle() const;
    virtual void SetPointStyle(TVeskPointStyle value);
    int FillStyle() const;
    virtual void SetFillStyle(int value);
    int LineWidth() const;
    virtual void SetLineWidth(int value);
    int Rounding() const;
    void SetRounding(int value);
    // The engine's round-up flag; the Round Up box follows it.
    bool RoundUp() const;
    void SetRoundUp(bool value);
    // Shows the palette's dock when the palette is wanted, styles are used and the cell is
    // one of the four measuring kinds; the palette opens over the dock unless auto-hide is on.
    virtual void UpdateStylePalette();
    // Opens the palette over its dock, in front of everything.
    void ShowPalette();
    // Hides the palette; the next mouse entry of the dock does not reopen it.
    void HidePalette();
    // Starts the palette's auto-hide (the pointer entered the drawing): 2000 ms later the
    // palette shrinks every 30 ms and hides. Nothing while the palette is hidden.
    void StartPaletteAutoHide();
    // The palette's width rule: a vertical scroll bar plus the style set's palette width.
    int PaletteWidth() const;
    // The legend of the current drawing's cells: cleared and opened, or refreshed.
    void OpenStyleLegend();
    void RefreshStyleLegend();
    TAdvStyleLegendDlg& StyleLegend() { return *fStyleLegend; }
    // The window's colour dialog, which every colour choice of the window runs.
    TSelectColorDlg& SelectColorDlg() { return *fSelectColorDlg; }
    // The window's colour style: its form styler repaints the window and the styled
    // controls take the style's border colours.
    TTMSStyle Theme() const;
    virtual void SetTheme(TTMSStyle value);
    TAdvFormStyler* FormStyler() const { return fFormStyler; }
    // Tool tips of the window's controls.
    bool ShowHint() const { return fShowHint; }
    void SetShowHint(bool value);
    bool CompressPDF = false;
    bool PrintStyle_2nd = false;
    bool PrintMetaFiles = false;
    bool FastMode = false;
    bool OnlyShowTitleNew = false;
    bool UseProtectedWorksheets = false;
    // True while a dialog or a style change runs: OK and Cancel are ignored then.
    bool fbtnBusy = false;

    // --- Settings --------------------------------------------------------------------

    virtual void SetINIFile(const std::string& fileName);
    void SetINISection(const std::string& section);
    virtual void SetUseRegistry(bool value);
    void SetRegKey(const std::string& key);
    bool HaveRestored() const { return fHaveRestored; }
    // Restores the settings and then the keyboard shortcuts; the first call only counts.
    void RestoreSettings();
    // Writes the settings and the keyboard shortcuts once they were restored.
    void SaveSettings();
    // Writes "Print Meta Files" and "Print Styles 2nd Page" at once.
    void SavePrintSettings();
    TFormPosSaver& Saver() { return *fSaver; }
    TTarnSaver& ShortcutSaver() { return *fShortcutSaver; }

    // --- Actions ---------------------------------------------------------------------

    // The action named as in the action list ("actCloseArea_EndLine"), as the host and the
    // shortcut settings name it; std::out_of_range naming it when no level has that action.
    // The window's own code uses the members below.
    QAction* Action(const std::string& name) const;
    const std::vector<QAction*>& Actions() const { return alMain; }
    // The action's tag: 0 to 999 keeps a user shortcut, 1000 and more or negative do not.
    static int ActionTag(const QAction& action);
    // The action list as the shortcut editor walks it.
    TActionList& ActionList() { return *fActionList; }

    // The actions of this level, each set once when the window is built; the names they carry
    // are the member names.
    QAction* actCloseArea_EndLine = nullptr;
    QAction* actDeleteLast = nullptr;
    QAction* actDeleteAll = nullptr;
    QAction* actResumeDrawing = nullptr;
    QAction* actArc = nullptr;
    QAction* actNegative = nullptr;
    QAction* actCircle = nullptr;
    QAction* actRectangle = nullptr;
    QAction* actClose = nullptr;
    QAction* actCancel = nullptr;
    QAction* actAnnotate = nullptr;
    QAction* actHighlight = nullptr;
    QAction* actPositive = nullptr;
    QAction* actChangeStyles = nullptr;
    QAction* actStyleShowPalette = nullptr;
    QAction* actStyleAutohidePalette = nullptr;
    QAction* actStopTakeoff = nullptr;
    QAction* actSelectObject = nullptr;
    QAction* actStyleHidePalette = nullptr;
    QAction* actTOHelp = nullptr;
    QAction* actViewTakeoffAll = nullptr;
    QAction* actViewTakeoffCurrent = nullptr;
    QAction* actTOEdit = nullptr;
    QAction* actToDelSelObj = nullptr;

    // Help: the window's help file and topic. While the help cursor is on, an action shows
    // its topic (its "helpContext" property, else the window's) instead of running.
    std::string HelpFile;
    int HelpContext = 0;
    bool HelpCursor() const { return fHelpCursor; }
    void SetHelpCursor(bool value);
    // A new screen resolution: the controls and the size constraints are scaled by new over
    // current pixels per inch and the window takes the suggested bounds.
    void HandleDpiChanged(int newDpi, const QRect& suggested);
    int CurrentDPI() const { return FCurrentDPI; }

    // Help events of the Help menu.
    std::function<void(TObject*)> OnHelpAbout;
    std::function<void(TObject*)> OnHelpContents;
    std::function<void(TObject*)> OnHelpIndex;
    std::function<void(TObject*)> OnHelpDigitizerInfo;

    // Draws the takeoff, normally inside a paint of the viewer. The cell's stored points may
    // raise (a coordinate no number rounds); that is shown once per run, after the paint, and
    // the window goes on.
    void DrawTakeoffGuarded(const std::function<void()>& draw);

    // The message event the window gives its components: answered by ShowMessage.
    TTarnMessageDialogEvent MessageEvent();
    // Message events of the engine and the window's components land here.
    int ShowMessage(const std::string& caption, const std::string& text, TMsgDlgType type,
                    TMsgDlgButtons buttons, TMsgDlgBtn defaultButton = mbClose);

    // Controls the tests and derived levels read.
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLabel* lblCount = nullptr;
    QLabel* lblLength = nullptr;
    QLabel* lblArea = nullptr;
    QLabel* lblScale = nullptr;
    QLabel* lblFactor = nullptr;
    QToolBar* atbMeasurement = nullptr;
    QToolBar* atbFinish = nullptr;
    QToolBar* atbTakeoff = nullptr;
    QToolBar* atbRounding = nullptr;
    QToolBar* atbScale = nullptr;
    QToolBar* atbSimpleStyle = nullptr;
    // The Style toolbar (styles in use): Edit Styles, the style example and the style tree.
    QToolBar* atbStyle = nullptr;
    TTarnStyleExample* StyleExample = nullptr;
    TTarnAdvTreeCombo* cmbStyle = nullptr;
    // The palette's dock, a strip at the left of the main panel, and the palette that opens
    // over it.
    QWidget* pnlPaletteDock = nullptr;
    QFrame* pnlPalette = nullptr;
    TTarnADVStylePalette* AdvStylePalette = nullptr;
    QToolButton* btnPaletteHide = nullptr;
    // The pager's application button (its File menu) and the Menu button (the main menu).
    QToolButton* btnFile = nullptr;
    QToolButton* btnMenu = nullptr;
    QToolBar* atbView = nullptr;
    QToolBar* atbMenu = nullptr;
    TTarnAdvRoundingCombo* cmbRounding = nullptr;
    QCheckBox* cbRoundUp = nullptr;
    QComboBox* cmbColor = nullptr;
    QSpinBox* seWidth = nullptr;
    QComboBox* cmbLineStyle = nullptr;
    QComboBox* cmbPointStyle = nullptr;
    QComboBox* cmbFill = nullptr;
    QMenu* mnuMain = nullptr;
    QMenu* mnuEdit = nullptr;
    QMenu* mnuView = nullptr;
    QMenu* mnuOptions = nullptr;
    QMenu* mnuRounding = nullptr;
    QMenu* mnuHelp = nullptr;
    QMenu* mnuStyle = nullptr;
    QAction* mnuStyleLegend = nullptr;
    // The simple Style menu (styles not in use) and its submenus; item tags are the styles.
    QMenu* mnuSimpleStyle = nullptr;
    QMenu* mnuLineStyle = nullptr;
    QMenu* mnuPointStyle = nullptr;
    QMenu* mnuLineWidth = nullptr;
    QAction* mnuColor = nullptr;
    QAction* mnuFillStyle = nullptr;
    QMenu* mnuFile = nullptr;
    QMenu* mnuPopup = nullptr;
    QAction* popMove = nullptr;
    QAction* popCancel = nullptr;
    std::vector<QAction*> RoundingItems; // "None" and the rounding steps, then "Round Up"
    QAction* mnuEditShortcuts = nullptr;
    QAction* mnuSelectionColor = nullptr;
    QAction* mnuHelpDigitizerInfo = nullptr;
    QAction* mnu1200x900 = nullptr;
    QToolButton* btnHelpCursor = nullptr;
    // Status bar sbInfo: panel 1 style name, panel 3 scale and factor.
    std::vector<QLabel*> sbInfo;
    QWidget* pnlMain = nullptr;

protected:
    // The tag of actions whose shortcut is not the user's to change.
    static constexpr int TagNotStored = 1000;
    static constexpr int WM_USER = 0x400;
    // Adds an action to the list and to the window (so its shortcut works); `shortCut` is the
    // stored 16-bit value.
    QAction* AddAction(const std::string& name, const std::string& caption, int shortCut, int tag,
                       bool checkable = false);
    QActionGroup* Group(int groupIndex);
    // Shows or hides a control placed on a toolbar (a toolbar shows its controls through
    // their actions).
    static void SetToolbarWidgetVisible(QWidget* widget, bool visible);
    // A handler's error goes to the window's message box.
    void ShowHandlerError(const std::string& message) override;
    // Runs work on the cell's stored points (measuring, drawing); its error is shown once per
    // run, at once or, inside a paint, once the paint has finished.
    void GuardedStoredPoints(const std::function<void()>& body, bool deferred = false);
    void Connect(QAction* action, void (TfrmAdvDigCtrl_VB::*handler)());
    // Runs an action's work, or shows its help topic while the help cursor is on (a
    // checkable action then takes back its toggle).
    void RunAction(QAction* action, const std::function<void()>& work);
    // Runs a dialog of the window with OK and Cancel ignored meanwhile; answers its result.
    int WhileBusy(const std::function<int()>& dialog);
    // Runs work through RunAction whenever the action triggers.
    void OnTriggered(QAction* action, std::function<void()> work);
    // The Options menu's shortcut editor and selection colour, and the main menu's opening.
    virtual void EditKeyboardShortcuts();
    virtual void ChooseSelectionColor();
    virtual void MainMenuPopup();

    // Settings of this level; derived levels add theirs after calling these.
    virtual void RestoreFormSettings(TTarnSaver& saver);
    virtual void SaveFormSettings(TTarnSaver& saver);

    // The close handling of every end of a run.
    virtual void FormClose();
    // Prepares the window just before it shows.
    virtual void PrepareRun();
    virtual void ScaleFinish();
    void RefreshScaleLabels();
    void ApplyActionStates(const TTakeoffActionStates& states);
    TTakeoffState CurrentState() const;
    int PointCount() const;
    TDrawAction LastDrawAction() const;
    void ShowContLength();
    void ShowSecLength();
    int ShowArea(bool showErrors);
    void ShowSegmentLength(int index, bool negative);
    void AddPointWith(double x, double y, TDrawAction action);
    void ContinueFigure(double x, double y);
    void CloseFigure(bool throughMostDerived);
    void ApplyRounding();
    void ApplyRoundUp();
    void RefreshRounding();
    virtual void RefreshStyleControls();
    // The simple style settings of the current takeoff, as a control or menu item sets them;
    // nothing while the controls are refreshed or another change runs.
    virtual void ChangeLineColor(TColor color);
    virtual void ChangeLineStyle(int style);
    virtual void ChangePointStyle(int style);
    virtual void ChangeFillStyle(int style);
    virtual void ChangeLineWidth(int width);
    // "Color ..." and "Fill Style ..." of the simple Style menu.
    virtual void ChooseLineColor();
    // Edit Styles: the style-set editor; after OK the styles are reloaded and the editor's
    // style, else the one selected before, else style 0 is selected.
    virtual void actChangeStylesExecute();
    virtual void ChooseFillStyle();
    void RelabelRoundingMenu();
    // The form styler's change: the edits, combos and pickers take the style's border
    // colour, the Menu button the style, the application (File) button its colour.
    virtual void FormStylerChange();
    // The Fill, Line and Point items as the Options menu opens: enabled for the measuring
    // actions, the current line and point style checked.
    void CheckStyleItems();
    // A node chosen in the style tree: the example repaints, the name shows and the legend
    // refreshes.
    virtual void StyleComboChange();
    // A style or a group chosen in the palette.
    virtual void PaletteStyleSelect(int styleIndex);
    virtual void PaletteGroupSelect();
    // Selects the node of that style in the style tree and the style in the palette.
    void SelectStyleNode(int styleIndex);
    // The posted legend message: a legend that is open shows again; false for other events.
    bool StyleLegendMessage(QEvent* event);

    // Action handlers (virtual so that a derived level extends them).
    virtual void actCloseExecute();
    virtual void actCancelExecute();
    virtual void actCloseArea_EndLineExecute();
    virtual void actDeleteLastExecute();
    virtual void actDeleteAllExecute();
    virtual void actArcExecute();
    virtual void actCircleExecute();
    virtual void actRectangleExecute();
    virtual void actNegativeExecute();
    virtual void actPositiveExecute();
    virtual void actStopTakeoffExecute();
    virtual void actHighlightExecute();
    virtual void actSelectObjectExecute();
    virtual void actViewTakeoffAllExecute();
    virtual void actViewTakeoffCurrentExecute();
    virtual void ToggleSelectObject();
    // The viewer pop-up's own items: Edit (a comment), Move (a comment), Delete Selected
    // Object and Cancel, and the visibility of its items when it opens.
    virtual void actTOEditExecute();
    virtual void PopupMoveClick();
    virtual void actToDelSelObjExecute();
    virtual void PopupCancelClick();
    virtual void PopupMenuPopup();

    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

    TTarnAdvDrawListOS* fDrawList = nullptr;
    TTabletAction fTabletAction = taNone;
    TTabletAction fSavedTabletAction = taNone;
    bool fTabletOpen = false;
    bool fFirstPoint = true;
    TButtonAction fLastButtonAction = ba_NoButton;
    TButtonAction fButton = ba_NoButton;
    double fFirst_X = 0;
    double fFirst_Y = 0;
    double fOld_X = -1;
    double fOld_Y = -1;
    double FSkew = 0;
    bool fEndingHighlight = false;
    bool fHaveRestored = false;
    bool fInhibitChanges = false;
    bool FatbRoundingVisible = false;
    bool fUseStyles = false;
    TColor fSelectionColor = 0xFFFF00;
    int FLastDPI = 96;
    int FCurrentDPI = 96;
    std::string fPrompt;
    int fModalResult = 0;
    bool fRunning = false;
    bool fClosing = false;
    bool fRoundingMenuBusy = false;
    // An error of the stored points has been shown in this run.
    bool fStoredPointErrorShown = false;
    QPointer<QEventLoop> fLoop;
    // The event loop nesting level of fLoop while it runs.
    int fLoopLevel = 0;
    // Set while the point input ends on the message its last point posted.
    bool fFinishingInput = false;
    std::vector<QAction*> alMain;
    std::map<std::string, QAction*> fActionsByName;
    std::map<int, QActionGroup*> fGroups;
    TFormPosSaver* fSaver = nullptr;
    TTarnSaver* fShortcutSaver = nullptr;
    TTarnAdvMessageDlg fMessageDlg{this};
    TActionList* fActionList = nullptr;
    std::unique_ptr<TTarnAdvStyleSet> fStyleSet;
    std::unique_ptr<TAdvStyleLegendDlg> fStyleLegend;
    std::unique_ptr<TSelectColorDlg> fSelectColorDlg;
    TAdvFormStyler* fFormStyler = nullptr;
    std::string fStyleFile;
    std::string fInternalStyleFile;
    bool fShowHint = true;
    // Palette: the step of its auto-hide animation, its two timers and the dock's flag that
    // the next mouse entry does not reopen it.
    int fWidthDelta = 0;
    QTimer* fPaletteDelay = nullptr;
    QTimer* fPaletteShrink = nullptr;
    bool fDockNoReopen = false;
    // The selected style's index, -1 for none.
    int fSelectedStyle = -1;
    bool fHelpCursor = false;
    bool fScreenHooked = false;
    bool fSelectionColorBusy = false;

private:
    void CreateActions();
    void CreateToolbars();
    void CreateMenus();
    void CreateSimpleStyleMenu();
    void CreateStyleSetMenu();
    void CreateStyleToolbar();
    void CreatePalette();
    void PlacePalette();
    void LoadStyleExample();
    void RestoreShortcuts(TTarnSaver& saver);
    void SaveShortcuts(TTarnSaver& saver);
};

} // namespace tarn
