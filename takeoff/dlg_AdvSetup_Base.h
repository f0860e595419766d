#pragma once
// TdlgAdvSetup_Base: the setup dialog's base form. It shows the program-wide options of the
// takeoff system on six pages (Options, Project, Takeoff Window, Reports, Styles, Themes) and
// keeps its controls consistent; the caller fills the properties, runs it modally and reads
// them back after OK. The button panel (OK, Cancel, Default, Backup, Restore, Help) moves onto
// whichever page is active.
//
// The style rule: the Styles page is offered while styles are used and the shared style file
// may be written; a style file that does not exist blocks OK while styles are used.

#include "model/TarnBaseConst.h"
#include "platform/core/Color.h"
#include "widgets/dlgAdvBaseNP.h"

#include <functional>
#include <string>

class QLabel;
class QListWidget;
class QTabWidget;
class QVBoxLayout;

namespace tarn {

class TImageList;
class TSelectColorDlg;
class TStyleStringList;
class TTarnAdvColorLookup;
class TTarnAdvEdit;
class TTarnAdvOfficeCheckBox;
class TTarnAdvOfficeRadioGroup;
class TTarnAdvRoundingCombo;
class TfrmAdvStyleSet;

// Another style file was chosen: the handler answers the set list the style frame shows from
// now on (nullptr keeps the frame's list).
using TStyleFileChangeEvent =
    std::function<void(const std::string& fileName, TStyleStringList*& setList, TObject* sender)>;
// Asks the host for the form of a folder or file that the program keeps (a network path
// through a mapped drive); `mapped` stays empty when the host does not map it.
using TOnMapRedirect =
    std::function<void(const std::string& path, std::string& mapped, TObject* sender)>;

class TdlgAdvSetup_Base : public TdlgAdvBaseNP {
    Q_OBJECT
public:
    explicit TdlgAdvSetup_Base(QWidget* parent = nullptr);
    ~TdlgAdvSetup_Base() override;

    // Page indexes of the tab control.
    enum TSetupPage { pgOptions, pgProject, pgTakeoffWindow, pgReports, pgStyles, pgThemes };

    // --- Options ---------------------------------------------------------------------
    bool AutomaticV5Conversion() const;
    void SetAutomaticV5Conversion(bool value);
    bool AutoUpdate() const;
    void SetAutoUpdate(bool value);
    bool FastMode() const;
    void SetFastMode(bool value);
    bool UseStyles() const;
    void SetUseStyles(bool value);
    bool ShareStyles() const;
    void SetShareStyles(bool value);
    bool AllowWriting() const;
    void SetAllowWriting(bool value);
    std::string StyleFile() const;
    void SetStyleFile(const std::string& value);
    std::string InternalStyleFile() const { return fInternalStyleFile; }
    void SetInternalStyleFile(const std::string& value) { fInternalStyleFile = value; }

    // --- Project ---------------------------------------------------------------------
    // 1 English Architectural, 3 English Engineering, 2 Metric; other codes select the first.
    int DefaultUnits() const;
    void SetDefaultUnits(int value);
    bool UseDualScaleDefault() const;
    void SetUseDualScaleDefault(bool value);
    bool DualScaleDefault() const;
    void SetDualScaleDefault(bool value);
    int DefaultLengthRounding() const;
    void SetDefaultLengthRounding(int value);
    bool DefaultRoundUp() const;
    void SetDefaultRoundUp(bool value);

    // --- Takeoff window --------------------------------------------------------------
    bool ShowStylePanel() const;
    void SetShowStylePanel(bool value);
    bool AutoHideStylePanel() const;
    void SetAutoHideStylePanel(bool value);
    bool ShowRoundingToolbar() const;
    void SetShowRoundingToolbar(bool value);
    bool ShowSnapToolbar() const;
    void SetShowSnapToolbar(bool value);
    // "Show Current Cell" and "Show All Cells"; each setter selects its item for true and the
    // other item for false, so the one set last wins.
    bool TakeoffCurrent() const;
    void SetTakeoffCurrent(bool value);
    bool ShowAll() const;
    void SetShowAll(bool value);
    TColor SelectionColor() const { return FSelectionColor; }
    void SetSelectionColor(TColor value);

    // --- Reports ---------------------------------------------------------------------
    std::string ReportTitle1() const;
    void SetReportTitle1(const std::string& value);
    std::string ReportTitle2() const;
    void SetReportTitle2(const std::string& value);
    std::string ReportTitle3() const;
    void SetReportTitle3(const std::string& value);
    bool OnlyShowTitleNew() const;
    void SetOnlyShowTitleNew(bool value);
    bool PrintStyle_2nd() const;
    void SetPrintStyle_2nd(bool value);
    bool CompressPDF() const;
    void SetCompressPDF(bool value);
    // Pages always print as pictures.
    bool PrintMetaFiles() const { return false; }
    void SetPrintMetaFiles(bool value);

    // --- Styles ----------------------------------------------------------------------
    // Not owned: the style set's list, the pictures of the style tree and of the style combos.
    TStyleStringList* SetList() const;
    void SetSetList(TStyleStringList* list);
    void SetImages(TImageList* images);
    void SetStyleImages(TImageList* images);
    bool StylesChanged() const;
    // Not owned; handed to the style frame and the selection-colour lookup.
    TSelectColorDlg* SelectColorDialog() const { return fSelectColorDialog; }
    void SetSelectColorDialog(TSelectColorDlg* dialog);

    // --- Themes ----------------------------------------------------------------------
    int SetupTheme() const { return fSetupTheme; }
    // Stores the number and highlights its item, or "Windows 10" when no item carries it.
    void SetSetupTheme(int value);
    int DefaultTheme() const { return fDefaultTheme; }
    void SetDefaultTheme(int value) { fDefaultTheme = value; }
    std::string InstallPath() const { return FInstallPath; }
    void SetInstallPath(const std::string& value) { FInstallPath = value; }

    TStyleFileChangeEvent OnChangeStyleFile;
    TNotifyEvent OnEditMenuShortcuts;
    TOnMapRedirect OnMapRedirect;

    // --- Controls ----------------------------------------------------------------------
    QTabWidget* pcSetup = nullptr;
    QWidget* tsOptions = nullptr;
    QWidget* tsProject = nullptr;
    QWidget* tsTakeoffWindow = nullptr;
    QWidget* tsReports = nullptr;
    QWidget* tsStyles = nullptr;
    QWidget* tsThemes = nullptr;
    TTarnAdvGroupBox* pnlButtons = nullptr;
    TTarnAdvGlowButton* btnDefault = nullptr;
    TTarnAdvGlowButton* btnBackup = nullptr;
    TTarnAdvGlowButton* btnRestore = nullptr;
    TTarnAdvGlowButton* btnHelp = nullptr;

    TTarnAdvOfficeCheckBox* cbAutoConvert = nullptr;
    TTarnAdvOfficeCheckBox* cbFastMode = nullptr;
    TTarnAdvOfficeCheckBox* cbAutoUpdate = nullptr;
    TTarnAdvOfficeCheckBox* cbUseStyles = nullptr;
    TTarnAdvOfficeCheckBox* cbShareStyles = nullptr;
    TTarnAdvOfficeCheckBox* cbAllowWriting = nullptr;
    TTarnAdvGroupBox* gbStyleFile = nullptr;
    TTarnAdvEdit* edtStyleFile = nullptr;
    TTarnAdvGlowButton* btnBrowseStyleFile = nullptr;
    TTarnAdvGlowButton* btnEditShortcuts = nullptr;

    TTarnAdvOfficeRadioGroup* rgDefaultUnits = nullptr;
    TTarnAdvOfficeCheckBox* cbUseDualScale = nullptr;
    TTarnAdvOfficeRadioGroup* rgDualScales = nullptr;
    TTarnAdvGroupBox* gbRounding = nullptr;
    TTarnAdvRoundingCombo* cmbRounding = nullptr;
    TTarnAdvOfficeCheckBox* cbRoundUp = nullptr;

    TTarnAdvOfficeCheckBox* cbShowStylePanel = nullptr;
    TTarnAdvOfficeCheckBox* cbAutoHideStylePanel = nullptr;
    TTarnAdvGroupBox* gbToolbars = nullptr;
    TTarnAdvOfficeCheckBox* cbShowRoundingToolbar = nullptr;
    TTarnAdvOfficeCheckBox* cbShowSnapToolbar = nullptr;
    TTarnAdvOfficeRadioGroup* rgTakeoff = nullptr;
    TTarnAdvColorLookup* clSelectionColor = nullptr;

    TTarnAdvEdit* edtTitle1 = nullptr;
    TTarnAdvEdit* edtTitle2 = nullptr;
    TTarnAdvEdit* edtTitle3 = nullptr;
    TTarnAdvOfficeCheckBox* cbOnlyShowTitleNew = nullptr;
    TTarnAdvOfficeCheckBox* cbPrintStyle2nd = nullptr;
    TTarnAdvOfficeCheckBox* cbCompressPDF = nullptr;
    TTarnAdvOfficeCheckBox* cbPrintMetaFiles = nullptr;

    TfrmAdvStyleSet* StyleFrame = nullptr;
    QListWidget* lbThemes = nullptr;

    // The button handlers, as a click runs them.
    void btnBrowseStyleFileClick();
    // Alt held down resets every page, in page order; otherwise the active page.
    virtual void btnDefaultClick(bool altDown);
    void btnBackupClick();
    void btnRestoreClick();
    void btnHelpClick();
    void btnOKClick();
    // The internal style file becomes the edit's text; the style frame takes the set list
    // that OnChangeStyleFile answers.
    void ApplyStyleFile();
    // The Styles tab, the style groups and the file check (see the class comment).
    void StyleRule();
    // The button panel's double click.
    void ResizeToSmall();

protected:
    // Columns of the pages; derived forms add their controls to them.
    QVBoxLayout* OptionsLeft = nullptr;
    QVBoxLayout* OptionsRight = nullptr;
    QVBoxLayout* ProjectLeft = nullptr;
    QVBoxLayout* ProjectRight = nullptr;
    QVBoxLayout* TakeoffLeft = nullptr;
    QVBoxLayout* TakeoffRight = nullptr;
    QVBoxLayout* ReportsLeft = nullptr;
    QVBoxLayout* ReportsRight = nullptr;
    QLabel* lblProjectNote = nullptr;

    void FormShow() override;
    void FormActivate() override;
    void afsDialogChange(TObject* sender) override;

    // The message box of this dialog; returns its modal result.
    int ShowMessage(const std::string& caption, const std::string& text, TMsgDlgType type,
                    TMsgDlgButtons buttons);
    // `previous` is the page that was active before.
    void PageChanged(int page, int previous);
    void ReloadRounding();
    // The style frame takes a new set list and builds its tree again.
    void ReinitStyleFrame(TStyleStringList* list);
    std::string fAppName;

private:
    QWidget* AddPage(const char* caption, QVBoxLayout*& left, QVBoxLayout*& right);
    void BuildOptionsPage();
    void BuildProjectPage();
    void BuildTakeoffPage();
    void BuildReportsPage();
    void BuildThemesPage();
    void BuildButtonPanel();
    void PlaceButtonPanel();
    void FastModeClicked(bool checked);

    std::string fInternalStyleFile;
    std::string FInstallPath;
    TColor FSelectionColor = 0xFFFF00;
    int fSetupTheme = tsWindows10;
    int fDefaultTheme = tsWindows10;
    int fCurrentPage = pgOptions;
    TSelectColorDlg* fSelectColorDialog = nullptr;
    // The style file last reported missing on activation, so that returning from the
    // message box does not ask again.
    std::string fWarnedStyleFile;
    bool fWarning = false;
};

} // namespace tarn
