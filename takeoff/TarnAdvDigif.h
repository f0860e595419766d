#pragma once
// The takeoff controller: the host's only way to the takeoff window. It is a plain object the
// main form owns; each request runs the window modally and returns only when its run has
// ended. Result codes of every takeoff request: 1 the user accepted and the value is valid,
// 2 nothing was done (cancelled, the cell holds another kind of takeoff, no drawing loaded),
// 3 the window is missing or an error occurred.
//
// TTarnAdvCustomDigitizerInterface forwards properties to the window (FrmDigCtrl, not owned
// at this level) and to its takeoff engine and answers fixed values when either is missing.
// TTarnAdvCustomDigitizerInterfaceVB adds the drawing list, styles, report titles, project
// defaults, help events and the setup exchange.

#include "display/TarnCursors.h"
#include "model/TarnBaseConst.h"
#include "platform/core/Color.h"
#include "platform/core/Object.h"
#include "takeoff/dlg_AdvSetup_Base.h"
#include "widgets/TMSStyle.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class QFont;

namespace tarn {

class TAdvFormStyler;
class TTarnAdvDrawListOS;
class TTarnAdvOSSetupDlg;
class TTarnAdvStyleSet;
class TTarnDrawingListOS;
class TdlgAdvOSSetup_V4;
class TfrmAdvDigCtrl_VB;
class TfrmAdvPrintPrvw;

// The controller's exception; what() is the exact English message.
class eInvalidCall : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The host answers 1 to print after its report-title dialog.
using TOnExecuteTitleDialog = std::function<void(int& result, TObject* sender)>;

class TTarnAdvCustomDigitizerInterface : public TObject {
public:
    TTarnAdvCustomDigitizerInterface();
    ~TTarnAdvCustomDigitizerInterface() override;
    TTarnAdvCustomDigitizerInterface(const TTarnAdvCustomDigitizerInterface&) = delete;
    TTarnAdvCustomDigitizerInterface& operator=(const TTarnAdvCustomDigitizerInterface&) = delete;

    // Runs once the owner has set Caption and the events: an empty caption becomes
    // "Digitizer Control " (with its trailing blank).
    virtual void Loaded();

    // --- Events and plain settings ---------------------------------------------------
    std::string Caption;
    TNotifyEvent OnSheetChange;
    TOnMapRedirect OnMapRedirect;
    TTarnMessageDialogEvent OnMessageEvent;
    bool EnableAutoUpdate = false;
    bool AutoConvert = false;
    int DefaultUnits = 1;
    int SetupTheme = tsWindows10;
    int DefaultTheme = tsWindows10;

    // The window (not owned here) and its engine; nullptr when missing.
    TfrmAdvDigCtrl_VB* FrmDigCtrl() const { return fFrmDigCtrl; }
    void SetFrmDigCtrl(TfrmAdvDigCtrl_VB* window) { fFrmDigCtrl = window; }
    TTarnAdvDrawListOS* Engine() const;

    // --- Forwarding properties (see the fallbacks in each getter) -----------------------
    std::string Scale() const;
    // Also the vertical scale without a dual scale; a preset name of the units' table sets
    // Factor (exact, case-sensitive comparison).
    void SetScale(const std::string& value);
    std::string ScaleY() const;
    void SetScaleY(const std::string& value);
    bool DualScale() const;
    void SetDualScale(bool value);
    double ScaleSkew() const;
    void SetScaleSkew(double value);
    double Factor() const;
    double FactorY() const;
    // Acts only with a dual scale.
    void SetFactorY(double value);
    int Units() const;
    void SetUnits(int value);
    // Virtual operations in their slot order: the Rounding setter and getter and
    // RunDigitizeFunction come first, then the Factor, SRC and settings setters (below).
    virtual void SetRounding(int value);
    virtual int Rounding() const;
    // One modal run with the caption Caption + suffix; 3 without a window.
    virtual int RunDigitizeFunction(const std::string& ASuffix, TTabletAction AAction);
    // The engine's factor and the window's drawing-inch factors.
    virtual void SetFactor(double value);
    std::string Job() const;
    void SetJob(const std::string& value);
    std::string Location() const;
    void SetLocation(const std::string& value);
    std::string Measurement() const;
    void SetMeasurement(const std::string& value);
    std::string AppProgram() const;
    void SetAppProgram(const std::string& value);
    std::string SheetDescription() const;
    void SetSheetDescription(const std::string& value);
    std::string SRC() const;
    // The engine's current cell, then OnSheetChange (also without a window).
    virtual void SetSRC(const std::string& value);
    // Always empty; assigning refreshes the window's factor and fires OnSheetChange.
    std::string Sheet() const { return {}; }
    void SetSheet(const std::string& value);
    TColor LineColor() const;
    // The window's line colour (its setter, which the level with the viewers extends).
    void SetLineColor(TColor value);
    // The window's colour style; tsCustom without a window.
    TTMSStyle Style() const;
    void SetStyle(TTMSStyle value);
    // The window's form styler; nullptr without a window.
    TAdvFormStyler* FormStyler() const;
    // The window's native handle; 0 without a window.
    uintptr_t Handle() const;
    // The window's hint setting, else the controller's; every run and every scale change
    // hands the controller's to the window.
    bool ShowHint() const;
    void SetShowHint(bool value);
    // The window's style-file path its style sets are read from (the host's mapped form of
    // the style file); assigning a new path makes the window load its style sets from it.
    std::string InternalStyleFile() const;
    void SetInternalStyleFile(const std::string& value);
    bool OnlyShowTitleNew() const;
    void SetOnlyShowTitleNew(bool value);

    std::string RegKey() const { return fRegKey; }
    virtual void SetRegKey(const std::string& value);
    std::string INIFile() const { return fINIFile; }
    virtual void SetINIFile(const std::string& value);
    std::string INISection() const { return fINISection; }
    virtual void SetINISection(const std::string& value);
    bool UseRegistry() const { return fUseRegistry; }
    virtual void SetUseRegistry(bool value);
    virtual bool MultiDrawingPrint() = 0;

    // --- Requests ----------------------------------------------------------------------
    // True when the window exists.
    virtual bool Digitize_Test();
    virtual int Digitize_Count(double& nCount);
    virtual int Digitize_SecLength(double& nLength);
    virtual int Digitize_ContLength(double& nLength);
    virtual int Digitize_Area(double& nArea);
    virtual int Digitize_Print(const std::vector<std::string>* sPrintCells);
    // The current cell measured again with the current scale; 0 without a window.
    virtual double Digitize_ChangeScale();

    void ClearCells();
    void NewDrawing();
    // The window's saver restores its settings.
    void Restore();

protected:
    // Raises OnMessageEvent (when assigned); answers the result.
    int Message(const std::string& caption, const std::string& text, TMsgDlgType type,
                TMsgDlgButtons buttons, TMsgDlgBtn defaultButton);
    // The units' preset factor of an exact name; false when no row has it.
    bool PresetFactor(const std::string& name, double& factor) const;
    // The window's drawing-inch factor of a real factor: /100 for metric, else /12.
    double AdjustedFactor(double value) const;

    std::string fHelpFile;
    bool fShowHint = true;
    std::string fBtnKey;
    std::string fRegKey;
    std::string fINIFile;
    std::string fINISection;
    bool fUseRegistry = false;
    // The setup dialog while a setup runs.
    std::unique_ptr<TTarnAdvOSSetupDlg> fSetupDialog;
    const QFont* fFont = nullptr;
    TfrmAdvDigCtrl_VB* fFrmDigCtrl = nullptr;
    int FMessageResult = 0;

private:
    int Request(const std::string& suffix, TTabletAction action, double& value);
};

class TTarnAdvCustomDigitizerInterfaceVB : public TTarnAdvCustomDigitizerInterface {
public:
    TTarnAdvCustomDigitizerInterfaceVB();
    ~TTarnAdvCustomDigitizerInterfaceVB() override;

    TOnExecuteTitleDialog OnExecuteTitleDialog;
    std::string ReportTitle1;
    std::string ReportTitle2;
    std::string ReportTitle3;
    std::string InstallPath;
    int DefaultLengthRounding = 0;
    bool DefaultRoundUp = false;
    bool DualScaleDefault = false;
    bool UseDualScaleDefault = false;

    // The style file of the style-set component; empty without one.
    std::string StyleFile() const;
    void SetStyleFile(const std::string& value);
    bool UseStyles() const;
    void SetUseStyles(bool value);
    TColor SelectionColor() const;
    void SetSelectionColor(TColor value);
    bool RoundUp() const;
    void SetRoundUp(bool value);
    bool AllCells() const;
    void SetAllCells(bool value);
    bool FastMode() const;
    void SetFastMode(bool value);
    int Version() const;
    void SetVersion(int value);
    const QFont* Font() const { return fFont; }
    void SetFont(const QFont* font) { fFont = font; }
    // The window's help file, else the controller's.
    std::string HelpFile() const;
    // Kept here and given to the window.
    void SetHelpFile(const std::string& value);
    std::string ButtonKey() const { return fBtnKey; }
    // The window's saver keeps its place under the key followed by "Control Form".
    void SetButtonKey(const std::string& value);
    void SetRegKey(const std::string& value) override;
    // The drawing list's entry lines, each ended by CR LF; empty without a window.
    std::string DrawingData() const;
    // The number of drawings of the project; -1 without a window. Assigning does nothing.
    virtual int DrawingCount() const;
    virtual void SetDrawingCount(int value);
    TNotifyEvent OnHelpContents() const;
    void SetOnHelpContents(TNotifyEvent value);
    TNotifyEvent OnHelpIndex() const;
    void SetOnHelpIndex(TNotifyEvent value);
    TNotifyEvent OnHelpAbout() const;
    void SetOnHelpAbout(TNotifyEvent value);
    TNotifyEvent OnHelpDigitizerInfo() const;
    void SetOnHelpDigitizerInfo(TNotifyEvent value);

    // The window's style-set component; nullptr without one.
    virtual TTarnAdvStyleSet* StyleSetControl() const = 0;
    // The name of the style set in use.
    std::string StyleSet() const { return fStyleSet; }
    virtual void SetStyleSet(const std::string& value);
    virtual std::string getDrawingInfo(int DrawingNo) = 0;
    virtual void setDrawingInfo(int DrawingNo, const std::string& Value) = 0;
    virtual void Append(const std::string& buffer, const std::string& AppendCell) = 0;
    // The text as UTF-16, through LoadW.
    void Load(const std::string& buffer);
    void Clear();
    int getCellCount(int DrawingNo) const;
    // Whether drawing iDwg of the project is hidden; false without a window.
    bool getHidden(int iDwg) const;
    virtual std::string getDrawingNameExt(const std::string& SRC);
    virtual void InitDrawingData();
    virtual void LoadDrawingInfo(const std::string& DrawingInfo, int Ver);
    virtual void LoadW(const std::u16string& buffer) = 0;
    virtual std::string compressDrawing() = 0;
    // Shows the setup dialog made by the level above and writes its settings back on OK;
    // returns its modal result.
    virtual int Digitize_Setup();

    // Printing, in the host's order: PrintInitiate (the level above makes the preview),
    // PrintSetup, PrintAppend once per takeoff cell, Digitize_Print, PrintTerminate.
    // PrintSetup raises eInvalidCall without a preview. PrintTerminate frees the preview.
    virtual void PrintTerminate();
    virtual void PrintAppend(const std::string& buffer, const std::string& AppendCell);
    virtual void PrintSetup();
    TfrmAdvPrintPrvw* Preview() const { return frmPreview.get(); }

    // The current drawing of the project's list; 0 without a window. The multi-drawing level
    // replaces both.
    virtual int DrawingIndex() const;
    virtual void SetDrawingIndex(int value);

protected:
    // The engine's drawing list; nullptr without a window.
    TTarnDrawingListOS* DrawingList() const;
    TdlgAdvOSSetup_V4* SetupForm() const;
    // The dialog's new style file: the window takes it and its mapped form; the dialog's
    // frame keeps the style set's list.
    void ChangeStyleFile(const std::string& fileName, TStyleStringList*& setList);

    std::string fStyleSet;
    // The print preview while a print runs.
    std::unique_ptr<TfrmAdvPrintPrvw> frmPreview;
};

// The hourglass as the screen cursor for a scope; the cursor shown before comes back
// afterwards, also when an exception passes.
class THourglassCursor {
public:
    THourglassCursor() : cursor_(crHourGlass) {}

private:
    TScopedScreenCursor cursor_;
};

} // namespace tarn
