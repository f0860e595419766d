#pragma once
// TdlgAdvDwgMgr_Base: the project and drawing manager, one modal window with the pages
// "Project" and "Drawings". This level holds the Project page (report fields, captions and
// the defaults new drawings receive), the window's settings, keyboard shortcuts, help cursor
// and page choice; the on-screen manager (TdlgAdvDwgMgr_OS) adds the Drawings page. The host
// creates the manager for one run, fills it, runs ShowModal and reads it back after OK.
//
// Settings live in the host's section of the settings file, written when the window closes:
//
//   [Drawing Manager]
//   Last Screen Pixels per Inch=96
//   Default Tab=0
//   Scale... Shortcut=-1
//   Zoom to Selection Shortcut=32851
//
// -1 keeps an action's own shortcut. Window bounds are kept in the pixels of the screen they
// were saved on and scaled by now over then when restored.
//
// Keyboard shortcuts are dispatched by the manager itself: a key held by several actions goes
// to the first of them in the action list, and does nothing there while it is disabled.
// Handlers never let an exception reach the event loop: it is shown in the message box.

#include "model/CustomDrawingList.h"
#include "platform/core/Object.h"
#include "ui/ShortCutKeys.h"
#include "widgets/HandlerGuard.h"
#include "widgets/TMSStyle.h"
#include "widgets/TarnAdvMessageDlg.h"
// The message box member needs its form complete.
#include "widgets/dlgAdvMessage.h"

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTabWidget;
class QToolButton;

namespace tarn {

class TActionList;
class TAdvFormStyler;
class TFormPosSaver;
class TTarnAdvGroupBox;
class TTarnAdvOfficeCheckBox;
class TTarnAdvOfficeRadioGroup;
class TTarnAdvRoundingCombo;
class TTarnAdvToolbar;

using TOnScaleDrawingEvent = std::function<void(int Units, TObject* Sender)>;
using TOnVisibleToAbsoluteEvent = std::function<void(int& Index, TObject* Sender)>;
using TOnGetShortcutEvent =
    std::function<void(const std::string& AName, int& AShortcut, TObject* Sender)>;

class TdlgAdvDwgMgr_Base : public QDialog, public TObject, public THandlerHost {
    Q_OBJECT
public:
    explicit TdlgAdvDwgMgr_Base(QWidget* parent = nullptr);
    ~TdlgAdvDwgMgr_Base() override;

    // Runs the window modally (answered by the script when one is active): 1 OK, 2 Cancel.
    int ShowModal();
    // Ends the run with OK (1) or Cancel (2); the window may always close.
    void done(int result) override;
    // Escape and the window's close box: Cancel.
    void reject() override { done(2); }

    // ---- Project fields -------------------------------------------------------------------
    std::string Job() const;
    void SetJob(const std::string& value);
    std::string Location() const;
    void SetLocation(const std::string& value);
    std::string Measurement() const;
    void SetMeasurement(const std::string& value);
    // n = 1 to 3; writing one also sets the label of project field n.
    std::string PrintCaption(int n) const;
    void SetPrintCaption(int n, const std::string& value);
    bool ShowReportTitleDialog() const;
    void SetShowReportTitleDialog(bool value);
    int DefaultUnits() const;
    void SetDefaultUnits(int value);
    int DefaultLengthRounding() const;
    void SetDefaultLengthRounding(int value);
    bool DefaultRoundUp() const;
    void SetDefaultRoundUp(bool value);
    // "Use Dual Scales"; writing it also enables the "Dual Scales" group exactly when true.
    bool UseDualScaleDefault() const;
    void SetUseDualScaleDefault(bool value);
    // The same box, written without touching the "Dual Scales" group.
    bool DualScale() const;
    void SetDualScale(bool value);
    // "Dual Scales": true "On", false "Off".
    bool DualScaleDefault() const;
    void SetDualScaleDefault(bool value);

    // ---- Drawings -------------------------------------------------------------------------
    // The private drawing list, owned by the on-screen manager.
    TTarnCustomDrawingList* DrawingList() const { return fDrawingList; }
    // Index of the current drawing in the whole list.
    int DrawingIndex() const { return fDrawingIndex; }
    virtual void SetDrawingIndex(int value) { fDrawingIndex = value; }
    bool DrawingDualScale() const;
    // The host's current cell has no takeoff yet.
    bool EmptyCell = false;
    // Takeoff cells per drawing. Reading past the end raises EArgumentOutOfRangeException;
    // writing at or past the end appends the value.
    int GetCellCount(int DrawingNo) const;
    void SetCellCount(int DrawingNo, int Value);
    int CellCountSize() const { return static_cast<int>(fCellCounts.size()); }

    int HelpContextProject = 0;
    int HelpContextDrawing = 0;
    std::string HelpFile;
    TColor SelectionColor() const { return fSelectionColor; }
    virtual void SetSelectionColor(TColor value) { fSelectionColor = value; }
    TTMSStyle Style() const { return fStyle; }
    // Applied only when it differs.
    void SetStyle(TTMSStyle value);
    // Read: the active page (0 Project, 1 Drawings). Write: the page last used.
    int VisibleTab() const;
    void SetVisibleTab(int value) { fLastTab = value; }
    // The "Tab Display" choice: 0 last used, 1 Project, 2 Drawings.
    int DefaultTab() const { return fDefaultTab; }
    void SetDefaultTab(int value);
    // The window keeps its caption "Project/Drawing Manager".
    void SetDialogCaption(const std::string&) {}

    // ---- Settings location ----------------------------------------------------------------
    virtual std::string GetINIFile() const;
    virtual std::string GetINISection() const;
    virtual std::string GetRegKey() const;
    virtual bool GetUseINI() const;
    virtual void SetINIFile(const std::string& value);
    virtual void SetINISection(const std::string& value);
    virtual void SetRegKey(const std::string& value);
    virtual void SetUseINI(bool value);
    TFormPosSaver& Saver() const { return *fSaver; }

    // ---- Events ---------------------------------------------------------------------------
    TNotifyEvent OnGetDefaults;
    TOnScaleDrawingEvent OnScaleDrawing;
    TOnVisibleToAbsoluteEvent OnAbsoluteToVisible;
    TOnVisibleToAbsoluteEvent OnVisibleToAbsolute;
    TOnGetShortcutEvent OnGetShortcut;

    // ---- Virtual operations ---------------------------------------------------------------
    virtual void RefreshDrawingList() = 0;
    virtual void ShowSelectedDrawing(bool Reload) = 0;
    virtual std::string getDrawingInfo(int DrawingNo) const = 0;
    virtual void setDrawingInfo(int DrawingNo, const std::string& Value) = 0;
    // The drawing's units, rounding and "Round Up" follow E; "Dual Scale" also needs "Use
    // Dual Scales".
    virtual void EnableDrawingControls(bool E);
    // With the help cursor shown: shows the topic, restores the normal cursor, true.
    virtual bool ShowContextHelp(int Topic);
    virtual void ArrangeDrawingsToolbars();
    virtual void ArrangeProjectToolbars();
    virtual void Clear() = 0;

    // ---- Actions and shortcuts ------------------------------------------------------------
    TActionList& Actions() const { return *fActions; }
    // By object name ("actScaleDrawing"); std::out_of_range naming it when no action has it.
    QAction* Action(const std::string& name) const;
    // By caption ("Scale..."); nullptr when unknown.
    QAction* ActionByCaption(const std::string& caption) const;
    // Runs the first action holding the key; false (key not taken) when none holds it or the
    // first is disabled.
    bool DispatchShortcut(TShortCut key);
    // A new screen resolution: the size constraints become round(new ÷ current × value), the
    // window takes the suggested rectangle and the new resolution becomes the current one.
    void HandleDpiChanged(int newDpi, const QRect& suggested);
    int CurrentDPI() const { return FCurrentDPI; }

    // "Set to Takeoff Window".
    virtual void SetShortcutsToTakeoffWindow();
    // "Edit...": the shortcut editor over the action list.
    void EditShortcuts();

    // ---- Controls -------------------------------------------------------------------------
    QTabWidget* pcMain = nullptr;
    QWidget* tsProject = nullptr;
    QWidget* tsDrawings = nullptr;
    QWidget* pnlProjectToolbars = nullptr;
    QWidget* pnlDrawingsToolbars = nullptr;
    QToolButton* btnHelpCursor = nullptr;
    // The File button in the room before the tabs: a flat caption with neither menu nor
    // picture; under the help cursor a click shows its topic.
    QToolButton* btnFile = nullptr;
    TTarnAdvGroupBox* gbReports = nullptr;
    std::vector<QLabel*> lblFields;     // "Project:", "Location:", "Estimator:"
    std::vector<QLineEdit*> edFields;   // Edit1..Edit3
    std::vector<QLabel*> lblCaptions;   // "Report Line n Caption:"
    std::vector<QLineEdit*> edCaptions; // Edit4..Edit6
    TTarnAdvOfficeCheckBox* cbShowReportTitle = nullptr;
    TTarnAdvGroupBox* gbInitialSettings = nullptr;
    TTarnAdvOfficeRadioGroup* rgProjectUnits = nullptr;
    TTarnAdvOfficeCheckBox* cbUseDualScales = nullptr;
    TTarnAdvOfficeRadioGroup* rgDualScales = nullptr;
    TTarnAdvGroupBox* gbProjectRounding = nullptr;
    TTarnAdvRoundingCombo* cmbProjectRounding = nullptr;
    TTarnAdvOfficeCheckBox* cbProjectRoundUp = nullptr;
    TTarnAdvToolbar* atbSetup = nullptr;
    TTarnAdvToolbar* atbFinish = nullptr;
    QMenu* mnuSetup = nullptr;
    // "Tab Display" items with the values 0, 1, 2.
    std::vector<QAction*> TabDisplayItems;
    QAction* mniResetDefaults = nullptr;
    QAction* mniSetToTakeoff = nullptr;
    QAction* mniEditShortcuts = nullptr;
    TAdvFormStyler* afsManager = nullptr;
    TTarnAdvMessageDlg MessageDlg{this};

    // ---- Handlers (the controls' and the tests') ----------------------------------------
    void rgProjectUnitsClick();
    void cbUseDualScalesClick();
    void rgDualScalesClick();
    void cbShowReportTitleClick();
    void cbProjectRoundUpClick();
    void actDefaultExecute();
    void TabDisplayClick(int value);
    void PageChanged();

protected:
    // Adds an action to the list and the window. `shortCut` is the 16-bit value; `help` the
    // topic an action run under the help cursor shows.
    QAction* AddAction(const std::string& name, const std::string& caption, const std::string& hint,
                       TShortCut shortCut, int tag, int help, bool checkable = false);
    // Connects an action to a handler; under the help cursor it shows the action's topic.
    void OnTrigger(QAction* action, std::function<void()> handler);
    // A handler's error goes to the manager's message box, captioned "Error".
    void ShowHandlerError(const std::string& message) override;
    // The help cursor's click rule: with the help cursor a click shows the topic and is
    // undone (a check box is set back, a radio group returns to its remembered item).
    bool HelpInstead(int topic, QCheckBox* clicked);
    bool HelpInstead(int topic, TTarnAdvOfficeRadioGroup* clicked, int remembered);
    // Shows the message through the manager's box and returns its result.
    int ShowMessage(const std::string& caption, const std::string& text, TMsgDlgType type,
                    TMsgDlgButtons buttons, int help = 0);

    virtual void FormShow();
    // Settings of this level; a derived level calls these and adds its own.
    virtual void RestoreFormSettings();
    virtual void SaveFormSettings();
    // Before the window closes; OK only when result is 1.
    virtual void FormClose(int result);
    // The drawing's "Dual Scale" box is enabled exactly when "Use Dual Scales" is checked.
    virtual void UpdateDualScaleBox() {}
    // Restyles the window for a new style.
    virtual void ApplyStyle();
    // A menu of the manager in the current style: its selected item in the window text colour
    // where the style says so.
    void StyleMenu(QMenu* menu) const;
    // Places a toolbar at x on the toolbar panel's row, 1 pixel after the previous one, and
    // starts a new row below when the bar would pass the panel's right edge. `pos` is the
    // next place; the panel grows to hold every row.
    static void PlaceToolbar(QWidget* bar, QWidget* panel, QPoint& pos);
    void LayoutProjectPage();

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    TTarnCustomDrawingList* fDrawingList = nullptr;
    int fDrawingIndex = 0;
    int fPendingDrawing = -1;
    std::vector<int> fCellCounts;
    // Raised while the manager itself changes the list; the list handlers then do nothing.
    bool fInhibitChanges = false;
    int fUnitsItem = 0;
    int fDualScalesItem = 0;
    int fDrawingUnitsItem = 0;
    int FLastDPI = 96;
    int FCurrentDPI = 96;
    int fLastTab = 0;
    int fDefaultTab = 0;
    TColor fSelectionColor = 0xFFFF00;
    TTMSStyle fStyle = tsWindows10;
    bool fLoading = true;
    bool fScreenHooked = false;
    TFormPosSaver* fSaver = nullptr;
    TActionList* fActions = nullptr;
    // Shortcuts each action had when the window was made (-1 in the settings keeps them).
    std::vector<TShortCut> fDesignShortcuts;

private:
    void CreateProjectPage();
    void CreateSetupToolbars();
    void CreateBaseActions();
    void RestoreShortcuts();
    void SaveShortcuts();
    void ApplyCaptionLabel(int n);
};

} // namespace tarn
