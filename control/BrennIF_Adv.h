#pragma once
// TBrenn_IF_Adv: the control's window, hidden until the host shows it. It declares the host
// operations as virtual methods (the order of their declaration is the order of the host's
// interface slots) and owns what every host request shares: the per-user settings and their
// saver, the dialog font, the nine drawing cursors, the host images, the message box, the
// about, title and scale dialogs, the version reader and the themes. TSirvella_IF_Adv
// implements the operations through the takeoff controller.
//
// Every call arrives on the user-interface thread.

#include "control/ModuleVersionReader.h"
#include "display/ImageList.h"
#include "model/CellInfoOS.h"
#include "model/TarnBaseConst.h"
#include "platform/version/GetVersionInfo.h"
#include "widgets/HandlerGuard.h"
#include "widgets/TarnDriveMapper.h"

#include <QFont>
#include <QWidget>
#include <memory>
#include <string>

namespace tarn {

class TAdvFormStyler;
class TAdvTitleDlg;
class TTarnAdvDigitizer_InterfaceOSM;
class TTarnAdvMessageDlg;
class TTarnAdvScaleDlg_v2;
class TTarnSaver;
class TVeskAdvAboutBox;

class TBrenn_IF_Adv : public QWidget, public THandlerHost {
    Q_OBJECT
public:
    explicit TBrenn_IF_Adv(QWidget* parent = nullptr);
    ~TBrenn_IF_Adv() override;

    // Host operations, in the order of the interface slots.
    virtual void SetAppFile(const std::string& Value);
    virtual void SetHelpFile(const std::string& Value);
    virtual int GetAbsoluteDrawingIndex() = 0;
    virtual std::string GetCellScale();
    virtual std::string GetCellType();
    virtual std::string GetDefaultData() = 0;
    virtual void SetDefaultData(const std::string& Value) = 0;
    virtual std::string GetDefaultHeader() = 0;
    virtual void SetDefaultHeader(const std::string& Value) = 0;
    virtual std::string GetDrawingData() = 0;
    virtual void SetDrawingData(const std::string& Value) = 0;
    // Entry texts of drawings by absolute index; an index out of range raises.
    virtual std::string getDrawingInfo(int DrawingNo) = 0;
    virtual void setDrawingInfo(int DrawingNo, const std::string& Value) = 0;
    virtual void SetExcelVersion(int Value);
    virtual double GetFactor();
    virtual std::string GetFactorString();
    virtual double GetFactorY();
    virtual bool GetFastMode() = 0;
    virtual void SetInstallPath(const std::string& Value);
    virtual std::string GetLastTakeoffInfo() = 0;
    virtual void SetLastTakeoffInfo(const std::string& Value) = 0;
    virtual TColor GetLineColor();
    // The drawing manager's entries while it runs; without a manager they raise.
    virtual std::string getManagerDrawingInfo(int DrawingNo) = 0;
    virtual void setManagerDrawingInfo(int DrawingNo, const std::string& Value) = 0;
    virtual int GetManagerDrawingCount() = 0;
    virtual bool GetNewCell();
    virtual std::string GetScaleY();
    virtual std::string GetScale();
    virtual bool GetShowHints();
    virtual void SetShowHints(bool Value);
    virtual std::string GetSRC();
    virtual void SetSRC(const std::string& Value) = 0;
    virtual int GetUnits();
    virtual std::string Get_VisibleDrawingName(int Index) = 0;
    virtual void StartSession();
    virtual void Append(const std::string& SRC, const std::string& DwgData) = 0;
    virtual void ApplyDefaults() = 0;
    virtual void CellsLoaded() = 0;
    virtual void Clear(bool ARestore);
    virtual void ClearCells() = 0;
    // The takeoff requests answer 1 done, 2 nothing done, 3 error; the quantity is written
    // only on 1.
    virtual int digitize_Area(double& Area) = 0;
    virtual double digitize_ChangeScale(int iUnits, const std::string& sScale,
                                        const std::string& sScaleY, double fFactor,
                                        double fFactorY) = 0;
    virtual void digitize_ChangeStyle(int& Style) = 0;
    virtual int digitize_ContLen(double& Length) = 0;
    virtual int digitize_Count(double& Count) = 0;
    virtual void digitize_HelpAbout();
    virtual bool digitize_ManageDrawings(bool NewCell) = 0;
    virtual int digitize_Print() = 0;
    virtual int digitize_Scale() = 0;
    virtual int digitize_SecLen(double& Length) = 0;
    virtual int digitize_Setup();
    virtual void digitize_setVersion(const std::string& Version, bool Use_XLAM);
    virtual bool digitize_Test() = 0;
    virtual int Get_CurrentCellStyle();
    virtual bool IsSameScaleType(int& OldType);
    virtual void Load(const std::string& DwgData) = 0;
    // Kept for the host's manager calls; they do nothing.
    virtual void Manager_Initiate() {}
    virtual void Manager_Terminate() {}
    virtual void NewProject() = 0;
    virtual void Print_Append(const std::string& DwgData) = 0;
    virtual void Print_Initiate() = 0;
    virtual void Print_Setup() = 0;
    virtual void ShellToWeb(int Value);
    // The web update check asked for by the user: RunUpdateCheck(false). The update members
    // are defined with the update schedule (control/update/FormUpdateHost.cpp).
    virtual void UpdateCheck();

    // One update check with the form's font, settings, theme and message box; answers its
    // result code. "Now" starts the updater at once, "When Workbook Closes" leaves it for
    // shutdown in FParameters.
    int RunUpdateCheck(bool Automatic);

    // Puts image ImageIndex of the host images on the clipboard; an index outside the list
    // puts an empty picture there.
    void CopyImage(int ImageIndex);
    // The local form of a folder or file path: paths not beginning "\\" (or "//") come back
    // unchanged; a share's folder goes through the drive mapper.
    std::string MapFolderToDrive(const std::string& Path);

    // The per-user settings file (local application data).
    const std::string& SettingsFile() const { return fSettingsFile; }

    // The form's close as the control is released: the derived form's part (ShutdownForm:
    // the settings saved), then the base's (a deferred updater started). Runs once; what
    // fails is shown by the form's message box. The destructor only frees, so a form
    // destroyed without it saves and starts nothing.
    void Shutdown();

    // Fields the interface reads directly.
    std::string fHelpFile;
    std::string fAppFile;
    int fExcelVersion = -1;
    std::string fInstallPath;
    bool fUpdateRequired = false;
    bool FUpdated = false;
    std::string FParameters;
    int FLastUpdateCheck = 0;

    // Components of the form; the saver and the styler are its Qt children.
    std::unique_ptr<TAdvTitleDlg> TitleDlg;
    TTarnSaver* TarnSaver1 = nullptr;
    TImageList ImageList1{16, 16};
    std::unique_ptr<TTarnAdvScaleDlg_v2> ScaleDlg;
    TAdvFormStyler* afsMain = nullptr;
    TTarnGetVersionInfo GetVersionInfo1;
    std::unique_ptr<TVeskAdvAboutBox> AboutBox;
    std::unique_ptr<TTarnAdvMessageDlg> TarnAdvMessageDlg;

    // The dialogs' message event: the form's message box answers.
    void TitleDlgMessageEvent(const std::string& ACaption, const std::string& AMessage,
                              TMsgDlgType AMessageType, TMsgDlgButtons AButtonSet, int AHelpContext,
                              TMsgDlgBtn ADefaultButton, int& AResult, TObject* Sender);
    // The same for the drive mapper, the open dialog and the update check, with the message
    // box at its normal width.
    void ShowMessageEvent(const std::string& ACaption, const std::string& AMessage,
                          TMsgDlgType AMessageType, TMsgDlgButtons AButtonSet, int AHelpContext,
                          TMsgDlgBtn ADefaultButton, int& AResult, TObject* Sender);

    const QFont& Font() const { return fFont; }
    int Theme() const { return fTheme; }
    int SetupTheme() const { return fSetupTheme; }
    TTarnCellInfoOS& CurrentCell() const { return *fCurrentCell_Info; }

protected:
    // The base's part of creation; the derived form calls it once its controller exists.
    void CreateBase(TTarnAdvDigitizer_InterfaceOSM* controller);
    // The derived form's part of Shutdown.
    virtual void ShutdownForm() {}
    // The base's part of destruction, last: the drawing cursors, the drive mappings.
    void DestroyBase();

    // The settings events: the base's keys, then the derived ones.
    virtual void TarnSaver1Restoring();
    virtual void TarnSaver1Saving();
    void RestoreBaseSettings();
    void LoadCursors();
    void LoadImageList();
    void ShowAboutBox();
    // Applies fTheme to the styler and the controller, replacing a style no longer offered.
    void ApplyTheme();
    // After setup returned OK: applies the chosen theme now or announces it for the next start.
    void ChangeThemeAfterSetup();
    void ProjectDefaultsFromSettings();
    int ShowMessage(const std::string& caption, const std::string& message, TMsgDlgType type);
    // A request's error goes to the message box (error, OK).
    void ShowHandlerError(const std::string& message) override;

    TTarnAdvDigitizer_InterfaceOSM* IF_Takeoff = nullptr;
    std::unique_ptr<TTarnCellInfoOS> fCurrentCell_Info;
    TModuleVersionReader fVersionReader;
    std::unique_ptr<TTarnDriveMapper> fDriveMapper;
    QFont fFont;
    TFormatSettings fLocaleSettings;
    std::string fSettingsFile;

    int fLastDrawing = -1;
    bool fDualScale = false;
    std::string fCreationVersion;
    std::string fUpdateVersion;
    bool fShowPrintTitleDialog = true;
    int fDwgMgrTab = 0;
    std::string fPrintCaption1;
    std::string fPrintCaption2;
    std::string fPrintCaption3;
    int fProjectUnits = 1;
    int fProjectLengthRounding = 0;
    bool fProjectRoundUp = false;
    bool fDualScaleProject = false;
    bool fUseDualScaleProject = false;
    std::string fDefaultHeader;
    std::string fStyleFile;
    std::string fInternalStyleFile;
    int fTheme = 20;
    int fSetupTheme = 20;
    bool fRestored = false;
    int fLastUnits = -1;
    std::string fLastScale;
    double fLastFactor = 0;
    std::string fDefaultStyleFile;
    bool fSaver1Restored = false;
    bool fShutDown = false;
    // The form's hint setting, handed to the controller with every request.
    bool fShowHints = false;
};

} // namespace tarn
