/*
 * Hosts a takeoff controller behind a hidden widget and supplies it with settings, themes,
 * dialogs, cursors, help and drive mapping. The constructor builds the dialogs and the settings
 * saver; CreateBase must follow before settings are restored or saved, because both directions go
 * through the controller it stores. Setting an Excel version picks a default theme, the session
 * start restores settings, and setup copies accepted choices back, applies the theme and saves.
 * The theme in force and the theme chosen in setup are held apart, so a choice can wait for a
 * restart. Shutdown and DestroyBase end the cycle.
 */
#include "control/BrennIF_Adv.h"

#include "Components/oem/TarnNumbers.h"
#include "Components/oem/TarnPaths.h"
#include "control/ControlFolders.h"
#include "control/TakeoffTexts.h"
#include "control/Themes.h"
#include "control/update/FormUpdateHost.h"
#include "display/TarnCursors.h"
#include "model/GKernel.h"
#include "platform/canvas/FontResolver.h"
#include "platform/shell/DesktopLauncher.h"
#include "platform/shell/HelpViewer.h"
#include "takeoff/TarnAdvDigifOSM.h"
#include "takeoff/TarnAdvScaleDlg_v2.h"
#include "ui/AdvTitleDlg.h"
#include "ui/VeskAdvAboutBox.h"
#include "widgets/FormStyler.h"
#include "widgets/ScreenInfo.h"
#include "widgets/TarnAdvMessageDlg.h"
#include "widgets/TarnSaver.h"
#include "widgets/dlgAdvMessage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

// Qt resources of a static library are registered by hand, outside any namespace.
static void InitHostImages()
{
    Q_INIT_RESOURCE(HostImages);
}

namespace tarn {

namespace {

// LoadImageList asks for indexes 0 to 19, so the resource must hold BITMAP_0.xpm to BITMAP_19.xpm;
// a new image needs both a file and a higher count.
constexpr int kHostImageCount = 20;
// Magenta is the mask colour. Its first and last bytes are equal, so it reads the same in RGB and
// BGR order.
constexpr TColor kHostImageTransparent = 0xFF00FF;

// The addresses ShellToWeb opens: 0 the remote-meeting join page, 1 the product's page, 2
// the maker's contact page.
constexpr const char* kWebAddresses[] = {
    "https://www.quorvan.com/support/join-meeting",
    "https://www.quorvan.com/products/sirvella-xl",
    "https://www.quorvan.com/contact",
};

} // namespace

// The message dialog is created first because the handlers wired below end in it. The controller
// pointer isn't available here yet, so what depends on it waits for CreateBase.
TBrenn_IF_Adv::TBrenn_IF_Adv(QWidget* parent) : QWidget(parent)
{
    setVisible(false);
    TarnAdvMessageDlg = std::make_unique<TTarnAdvMessageDlg>(this);
    afsMain = new TAdvFormStyler(this);

    TitleDlg = std::make_unique<TAdvTitleDlg>(this);
    TitleDlg->SetINISection("Report Title Dialog");
    // ScaleDlg and AboutBox take this same handler further down, so it has to be assigned before
    // they are set up. Messages of all three dialogs then end in TitleDlgMessageEvent.
    TitleDlg->OnMessageEvent = [this](const std::string& c, const std::string& m, TMsgDlgType t,
                                      TMsgDlgButtons b, int h, TMsgDlgBtn d, int& r,
                                      TObject* s) { TitleDlgMessageEvent(c, m, t, b, h, d, r, s); };

    TarnSaver1 = new TTarnSaver(this);
    TarnSaver1->SetIniSection("Main");
    TarnSaver1->SetUseRegistry(false);
    // The saver calls back into this class: Restore leads to TarnSaver1Restoring and Save to
    // TarnSaver1Saving, where the keys are read and written.
    TarnSaver1->Restoring = [this](TObject*) { TarnSaver1Restoring(); };
    TarnSaver1->Saving = [this](TObject*) { TarnSaver1Saving(); };

    ScaleDlg = std::make_unique<TTarnAdvScaleDlg_v2>(this);
    ScaleDlg->SetINISection("CAD Scale Dialog");
    ScaleDlg->SetUnits(1);
    ScaleDlg->SetScale("1/8\"");
    // The factor has to agree with the scale text above: 1/8 inch on paper for one foot is 12 /
    // 0.125 = 96.
    ScaleDlg->SetFactor(96.0);
    ScaleDlg->Caption = "Scale";
    ScaleDlg->OnMessageEvent = TitleDlg->OnMessageEvent;

    AboutBox = std::make_unique<TVeskAdvAboutBox>(this);
    AboutBox->VersionReader = &fVersionReader;
    AboutBox->OnMessageEvent = TitleDlg->OnMessageEvent;
}

TBrenn_IF_Adv::~TBrenn_IF_Adv() = default;

// Stores the controller without taking ownership, so it must outlive its use here. Resets the
// session fields to their starting values before any settings are read, then wires the help
// callbacks, which read fHelpFile only when they run and so follow a later SetHelpFile.
void TBrenn_IF_Adv::CreateBase(TTarnAdvDigitizer_InterfaceOSM* controller)
{
    IF_Takeoff = controller;
    SetTolerance(1e-12);
    // -1 means that no Excel version has been reported yet; SetExcelVersion tests for it to decide
    // whether to derive a theme.
    fExcelVersion = -1;
    FUpdated = false;
    FLastUpdateCheck = 0;
    fDriveMapper = std::make_unique<TTarnDriveMapper>();
    fDriveMapper->OnMessageEvent = [this](const std::string& c, const std::string& m, TMsgDlgType t,
                                          TMsgDlgButtons b, int h, TMsgDlgBtn d, int& r,
                                          TObject* s) { ShowMessageEvent(c, m, t, b, h, d, r, s); };
    // The system's dialog font of current Windows versions, drawn by its stand-in here.
    fFont = QFont(QString::fromStdString(ResolveFontFamily("Segoe UI")));
    fFont.setPointSize(9);
    fLocaleSettings = FormatSettings();
    // The dialog receives the address of the member, so fFont must stay alive as long as the
    // dialog can use it.
    TarnAdvMessageDlg->Font = &fFont;
    TarnAdvMessageDlg->FormStyler = afsMain;

    IF_Takeoff->SetUseRegistry(false);
    IF_Takeoff->SetFont(&fFont);
    IF_Takeoff->SetINISection("Main");
    IF_Takeoff->SetOnHelpAbout([this](TObject*) { ShowAboutBox(); });
    IF_Takeoff->SetOnHelpContents([this](TObject*) { HelpViewer().ShowContents(fHelpFile); });
    // The help pages have one contents page, which is their index too.
    IF_Takeoff->SetOnHelpIndex([this](TObject*) { HelpViewer().ShowContents(fHelpFile); });
    ScaleDlg->SetFont(&fFont);
    LoadCursors();
}

void TBrenn_IF_Adv::Shutdown()
{
    if (fShutDown)
        return;
    // Set before the work starts, so a second call, even one made while ShutdownForm is running,
    // returns at once.
    fShutDown = true;
    Guarded([this] { ShutdownForm(); });
    // Guarded apart from ShutdownForm, so that the deferred update start is a step of its own. It
    // passes an empty version and false for automatic checking.
    Guarded([this] {
        TUpdateSchedule(FLastUpdateCheck, FUpdated, FParameters)
            .StartDeferred(UpdateHostOf(*this, {}, false));
    });
}

// Counterpart of CreateBase for cursors and mapped drives. Drives are unmapped while the mapper
// still exists; the reset then leaves a null pointer, so a repeated call skips this part and
// MapFolderToDrive falls back to the plain folder.
void TBrenn_IF_Adv::DestroyBase()
{
    UnloadTarnCursors();
    if (fDriveMapper) {
        fDriveMapper->UnMapAll();
        fDriveMapper.reset();
    }
}

// Returns paths that aren't on the network unchanged. Otherwise only the folder is mapped and the
// file name is put back: //srv/styles/a.sty splits into //srv/styles/ and a.sty, and a mapping to
// Z: gives Z:, a delimiter and a.sty. Without a mapper the folder stands for itself.
std::string TBrenn_IF_Adv::MapFolderToDrive(const std::string& Path)
{
    if (!IsNetworkFolderPath(Path))
        return Path;
    const size_t last = LastDelimiter(Path);
    const std::string folder = Path.substr(0, last + 1);
    const std::string rest = Path.substr(last + 1);
    const std::string mapped = fDriveMapper ? fDriveMapper->MapDrive(folder) : folder;
    // An empty result means that mapping failed. The user is told, the widget is closed, and the
    // caller still gets a path, made of a delimiter and the file name.
    if (mapped.empty()) {
        ShowMessage("Map Drive", "Unable to map folder " + folder, mtError);
        close();
        return std::string(1, PathDelim) + rest;
    }
    return IncludeTrailingPathDelimiter(mapped) + rest;
}

// Common end point of the message handlers. It refreshes the help file on each call, so a path set
// later is picked up, and returns the pressed button through AResult.
void TBrenn_IF_Adv::TitleDlgMessageEvent(const std::string& ACaption, const std::string& AMessage,
                                         TMsgDlgType AMessageType, TMsgDlgButtons AButtonSet,
                                         int AHelpContext, TMsgDlgBtn ADefaultButton, int& AResult,
                                         TObject*)
{
    TarnAdvMessageDlg->HelpFile = fHelpFile;
    AResult = TarnAdvMessageDlg->TarnMessageDlg(ACaption, AMessage, AMessageType, AButtonSet,
                                                AHelpContext, ADefaultButton);
}

void TBrenn_IF_Adv::ShowMessageEvent(const std::string& ACaption, const std::string& AMessage,
                                     TMsgDlgType AMessageType, TMsgDlgButtons AButtonSet,
                                     int AHelpContext, TMsgDlgBtn ADefaultButton, int& AResult,
                                     TObject* Sender)
{
    // The message dialog is shared and keeps its Wide setting between calls, so messages arriving
    // by this route put it back to normal first.
    TarnAdvMessageDlg->Wide = false;
    TitleDlgMessageEvent(ACaption, AMessage, AMessageType, AButtonSet, AHelpContext, ADefaultButton,
                         AResult, Sender);
}

int TBrenn_IF_Adv::ShowMessage(const std::string& caption, const std::string& message,
                               TMsgDlgType type)
{
    int result = 0;
    TitleDlgMessageEvent(caption, message, type, TMsgDlgButtons{mbOK}, 0, mbClose, result, nullptr);
    return result;
}

void TBrenn_IF_Adv::ShowHandlerError(const std::string& message)
{
    ShowMessage("", message, mtError);
}

// --- Settings -----------------------------------------------------------------------------

void TBrenn_IF_Adv::TarnSaver1Restoring()
{
    fDefaultStyleFile = MapFolderToDrive(DefaultStyleFilePath());
    // Needs fDefaultStyleFile from the line above, which is the fallback for the "Style File" key.
    RestoreBaseSettings();
    // A theme number compared with a style number, as the settings have always done.
    if (fTheme != static_cast<int>(afsMain->Style()))
        ApplyTheme();
    // Tells StartSession that the settings are already loaded, so it doesn't restore them a second
    // time.
    fSaver1Restored = true;
}

// The keys of section "Main" that the base reads, in this order:
//
//   [Main]
//   Updated=0
//   Last Update Check=46001
//   Use Styles=1
//   ...
void TBrenn_IF_Adv::RestoreBaseSettings()
{
    TTarnSaver& s = *TarnSaver1;
    // A missing key counts as updated, which makes StartSession clear the flag and write the
    // settings on a first run.
    FUpdated = s.restoreBool("Updated", true);
    // Keeps the later of the stored and the current value, so restoring never moves the last check
    // back: 46001 in the file and 46010 in memory leave 46010.
    FLastUpdateCheck = std::max(s.restoreInteger("Last Update Check", 0), FLastUpdateCheck);
    IF_Takeoff->SetUseStyles(s.restoreBool("Use Styles", true));
    IF_Takeoff->EnableAutoUpdate = s.restoreBool("Auto Update Check", true);
    IF_Takeoff->ReportTitle1 = s.restoreString("Report Title 1", "Project:");
    IF_Takeoff->ReportTitle2 = s.restoreString("Report Title 2", "Location:");
    IF_Takeoff->ReportTitle3 = s.restoreString("Report Title 3", "Estimator:");
    IF_Takeoff->AutoConvert = s.restoreBool("Automatic Conversion", true);
    fStyleFile = s.restoreString("Style File", fDefaultStyleFile);
    // The mapped path is held separately, so that the saved setting stays the path as configured
    // and not a drive letter that may differ next time.
    fInternalStyleFile = MapFolderToDrive(fStyleFile);
    IF_Takeoff->SetFastMode(s.restoreBool("Fast Comment Selection", true));
    IF_Takeoff->SetOnlyShowTitleNew(s.restoreBool("Only Show Title on New Project", false));
    IF_Takeoff->DefaultUnits = s.restoreInteger("Default Units", 1);
    IF_Takeoff->DefaultLengthRounding = s.restoreInteger("Default Length Rounding", 0);
    IF_Takeoff->DefaultRoundUp = s.restoreBool("Default Round Up", false);
    IF_Takeoff->DualScaleDefault = s.restoreBool("Default Dual Scale", false);
    IF_Takeoff->UseDualScaleDefault = s.restoreBool("Default Use Dual Scale", false);
    // Without a stored theme the fallback depends on fExcelVersion, so the version should be known
    // before the settings are restored.
    fTheme = s.restoreInteger("Theme", ThemeForExcelVersion(fExcelVersion));
    fSetupTheme = fTheme;
}

// Written in this order; "Automatic Conversion" is only ever read.
void TBrenn_IF_Adv::TarnSaver1Saving()
{
    TTarnSaver& s = *TarnSaver1;
    s.saveBool("Updated", FUpdated);
    s.saveInteger("Last Update Check", FLastUpdateCheck);
    s.saveBool("Use Styles", IF_Takeoff->UseStyles());
    s.saveBool("Auto Update Check", IF_Takeoff->EnableAutoUpdate);
    s.saveString("Style File", fStyleFile);
    s.saveBool("Only Show Title on New Project", IF_Takeoff->OnlyShowTitleNew());
    s.saveString("Report Title 1", IF_Takeoff->ReportTitle1);
    s.saveString("Report Title 2", IF_Takeoff->ReportTitle2);
    s.saveString("Report Title 3", IF_Takeoff->ReportTitle3);
    s.saveBool("Fast Comment Selection", IF_Takeoff->FastMode());
    // Saves the theme chosen in setup, not the one in force. A change that waits for a restart is
    // thereby stored and becomes fTheme at the next restore.
    s.saveInteger("Theme", fSetupTheme);
    s.saveInteger("Default Units", IF_Takeoff->DefaultUnits);
    s.saveInteger("Default Length Rounding", IF_Takeoff->DefaultLengthRounding);
    s.saveBool("Default Round Up", IF_Takeoff->DefaultRoundUp);
    s.saveBool("Default Use Dual Scale", IF_Takeoff->UseDualScaleDefault);
    s.saveBool("Default Dual Scale", IF_Takeoff->DualScaleDefault);
    s.saveBool("Suppress Autoscale Messages", IF_Takeoff->SuppressAutoscale);
    s.saveBool("Default CAD Color", IF_Takeoff->DefaultCADColor);
    s.saveBool("Default CAD Black on White", IF_Takeoff->DefaultCADBonW);
    s.saveBool("Default CAD Thick Lines", IF_Takeoff->DefaultCADThickLines);
}

// Copies the setup defaults into the project fields. These are copies, so a later change of the
// defaults reaches the project only when this runs again.
void TBrenn_IF_Adv::ProjectDefaultsFromSettings()
{
    fProjectUnits = IF_Takeoff->DefaultUnits;
    fPrintCaption1 = IF_Takeoff->ReportTitle1;
    fPrintCaption2 = IF_Takeoff->ReportTitle2;
    fPrintCaption3 = IF_Takeoff->ReportTitle3;
    fProjectLengthRounding = IF_Takeoff->DefaultLengthRounding;
    fProjectRoundUp = IF_Takeoff->DefaultRoundUp;
    fUseDualScaleProject = IF_Takeoff->UseDualScaleDefault;
    fDualScaleProject = IF_Takeoff->DualScaleDefault;
}

// --- Themes -------------------------------------------------------------------------------

void TBrenn_IF_Adv::SetExcelVersion(int Value)
{
    // Only a call made while the version is still -1 derives a theme; later calls just store the
    // number. That derived theme replaces whatever fTheme holds, so a first call after the restore
    // would override the stored theme.
    if (fExcelVersion == -1) {
        fTheme = ThemeForExcelVersion(Value);
        IF_Takeoff->DefaultTheme = fTheme;
        fSetupTheme = fTheme;
    }
    fExcelVersion = Value;
}

// Puts fTheme through the rules for the Excel version and the current style, then gives the
// resulting style to both the form styler and the controller, so that dialogs and takeoff window
// match.
void TBrenn_IF_Adv::ApplyTheme()
{
    const TThemeApplication applied =
        ApplyThemeRules(fTheme, fExcelVersion, static_cast<int>(afsMain->Style()));
    if (applied.Replaced) {
        fTheme = applied.Theme;
        if (applied.Message) {
            // Set before the message appears, because the message dialog draws with this styler
            // and should already show the replacement style.
            afsMain->SetStyle(static_cast<TTMSStyle>(applied.Style));
            ShowMessage("Unsupported Theme", *applied.Message, mtInformation);
        }
        // The setup choice follows the replacement; otherwise the next save would store the
        // rejected theme again.
        fSetupTheme = fTheme;
    }
    afsMain->SetStyle(static_cast<TTMSStyle>(applied.Style));
    IF_Takeoff->SetStyle(static_cast<TTMSStyle>(applied.Style));
}

// Acts only when the setup choice differs from the theme in force. If the change has to wait,
// fTheme is left alone and only fSetupTheme, which is what gets saved, carries the new choice.
void TBrenn_IF_Adv::ChangeThemeAfterSetup()
{
    if (fSetupTheme == fTheme)
        return;
    if (ThemeChangeWaitsForRestart(fTheme, fSetupTheme)) {
        ShowMessage("Change Theme",
                    "The selected theme change will be applied the next time Excel is started.",
                    mtInformation);
        return;
    }
    fTheme = fSetupTheme;
    ApplyTheme();
}

// --- Cursors, images, web pages, about box ---------------------------------------------------

void TBrenn_IF_Adv::LoadCursors()
{
    // Cursor scale is relative to 96 pixels per inch: a 144 ppi screen gives 1.5.
    LoadTarnCursors(ScreenMetrics().PixelsPerInch / 96.0);
}

void TBrenn_IF_Adv::LoadImageList()
{
    InitHostImages();
    // Emptied first, so a repeated load doesn't append a second set and image i stays at index i.
    ImageList1.Clear();
    for (int i = 0; i < kHostImageCount; ++i) {
        const QImage image(QStringLiteral(":/host/BITMAP_%1.xpm").arg(i));
        ImageList1.AddMasked(image, kHostImageTransparent);
    }
}

void TBrenn_IF_Adv::CopyImage(int ImageIndex)
{
    QImage bitmap;
    // An index outside the list leaves the bitmap null, and that null image is what goes to the
    // clipboard.
    if (ImageIndex >= 0 && ImageIndex < ImageList1.Count())
        bitmap = ImageList1.Image(ImageIndex);
    QGuiApplication::clipboard()->setImage(bitmap);
}

void TBrenn_IF_Adv::ShellToWeb(int Value)
{
    // The upper bound matches the three entries of kWebAddresses and must change along with that
    // table; other values are ignored.
    if (Value < 0 || Value > 2)
        return;
    DesktopLauncher().OpenUrl(kWebAddresses[Value]);
}

// Passes the current settings file, font, program and help paths on each opening, so the box
// reflects paths changed since the last time.
void TBrenn_IF_Adv::ShowAboutBox()
{
    THourglassCursor hourglass;
    AboutBox->SetINIFile(fSettingsFile);
    AboutBox->SetFont(&fFont);
    AboutBox->ExeName = fAppFile;
    AboutBox->FormStyler = afsMain;
    AboutBox->HelpFile = fHelpFile;
    AboutBox->Execute();
}

void TBrenn_IF_Adv::digitize_HelpAbout()
{
    ShowAboutBox();
}

// --- Paths --------------------------------------------------------------------------------

void TBrenn_IF_Adv::SetAppFile(const std::string& Value)
{
    fAppFile = Value;
    GetVersionInfo1.FileName = Value;
    AboutBox->ExeName = Value;
}

void TBrenn_IF_Adv::SetHelpFile(const std::string& Value)
{
    fHelpFile = Value;
    HelpViewer().Initialize(Value);
    TitleDlg->HelpFile = Value;
    ScaleDlg->HelpFile = Value;
}

// The file names are appended directly, so Value must end with a path delimiter. Program and help
// file are both derived from it, and their setters pass them on to the dialogs.
void TBrenn_IF_Adv::SetInstallPath(const std::string& Value)
{
    fInstallPath = Value;
    SetAppFile(Value + ModuleFileName);
    SetHelpFile(Value + "SirvellaXL.chm");
}

bool TBrenn_IF_Adv::GetShowHints()
{
    return fShowHints;
}

void TBrenn_IF_Adv::SetShowHints(bool Value)
{
    fShowHints = Value;
    TarnAdvMessageDlg->ShowHints = Value;
}

// --- Start-up -----------------------------------------------------------------------------

void TBrenn_IF_Adv::digitize_setVersion(const std::string& Version, bool Use_XLAM)
{
    AboutBox->XLAVersion = Version;
    AboutBox->XLAName = fInstallPath + (Use_XLAM ? "SirvellaXL_7.xlam" : "SirvellaXL.xla");
    AboutBox->Caption = "About Sirvella XL";
    // Must come before the update schedule: it restores the last check date and the automatic
    // check option and clears the updated flag, all of which are passed on below.
    StartSession();
    TUpdateSchedule(FLastUpdateCheck, FUpdated, FParameters)
        .Schedule(UpdateHostOf(*this, Version, IF_Takeoff->EnableAutoUpdate));
}

void TBrenn_IF_Adv::StartSession()
{
    fDualScale = false;
    fDwgMgrTab = 0;
    // Skipped if a restore has already run, so that values changed in memory since then aren't
    // overwritten from the file.
    if (!fSaver1Restored)
        TarnSaver1->Restore();
    GetVersionInfo1.Execute();
    // The flag is cleared and saved at once, so it is seen by one session start only and doesn't
    // depend on a later save.
    if (FUpdated) {
        FUpdated = false;
        TarnSaver1->Save();
    }
}

// Returns the controller's result, or 3 if an exception is caught, after showing its message. Only
// result 1 takes over the choices; with other results the settings here stay as they were.
int TBrenn_IF_Adv::digitize_Setup()
{
    try {
        IF_Takeoff->SetupTheme = fSetupTheme;
        IF_Takeoff->InstallPath = fInstallPath;
        const int result = IF_Takeoff->Digitize_Setup();
        if (result == 1) {
            // Has to be read back before ChangeThemeAfterSetup, which compares it with fTheme to
            // find out whether anything changed.
            fSetupTheme = IF_Takeoff->SetupTheme;
            ProjectDefaultsFromSettings();
            ChangeThemeAfterSetup();
            // The choices hold although they cannot be stored.
            Guarded([this] { TarnSaver1->Save(); });
            fStyleFile = IF_Takeoff->StyleFile();
            fInternalStyleFile = MapFolderToDrive(fStyleFile);
            IF_Takeoff->SetInternalStyleFile(fInternalStyleFile);
        }
        return result;
    } catch (const std::exception& e) {
        ShowMessage("", e.what(), mtError);
        return 3;
    }
}

// --- Current cell -------------------------------------------------------------------------

std::string TBrenn_IF_Adv::GetSRC()
{
    return fCurrentCell_Info->CellRef;
}

std::string TBrenn_IF_Adv::GetCellType()
{
    return CellTypeText(fCurrentCell_Info->TabletAction);
}

std::string TBrenn_IF_Adv::GetCellScale()
{
    const TTarnCellInfoOS& c = *fCurrentCell_Info;
    return DualText(c.Scale, c.DualScale, c.ScaleY);
}

std::string TBrenn_IF_Adv::GetScale()
{
    return fCurrentCell_Info->Scale;
}

std::string TBrenn_IF_Adv::GetScaleY()
{
    return fCurrentCell_Info->ScaleY;
}

double TBrenn_IF_Adv::GetFactor()
{
    return fCurrentCell_Info->Factor;
}

double TBrenn_IF_Adv::GetFactorY()
{
    return fCurrentCell_Info->FactorY;
}

std::string TBrenn_IF_Adv::GetFactorString()
{
    // Both factors are formatted with fLocaleSettings, and DualText receives the dual flag along
    // with them, in the same way as GetCellScale does for the scale texts.
    const TTarnCellInfoOS& c = *fCurrentCell_Info;
    return DualText(FormatFixed(c.Factor, 4, 10, fLocaleSettings), c.DualScale,
                    FormatFixed(c.FactorY, 4, 10, fLocaleSettings));
}

int TBrenn_IF_Adv::GetUnits()
{
    return fCurrentCell_Info->Units;
}

TColor TBrenn_IF_Adv::GetLineColor()
{
    return fCurrentCell_Info->LineColor;
}

int TBrenn_IF_Adv::Get_CurrentCellStyle()
{
    return fCurrentCell_Info->Style;
}

// A cell counts as new while its action is taNone or taDisplay; any other action means that it
// already holds a takeoff.
bool TBrenn_IF_Adv::GetNewCell()
{
    const TTabletAction action = fCurrentCell_Info->TabletAction;
    return action == taNone || action == taDisplay;
}

// Checks a run of cells for one scale type. Start with OldType at -1: the first cell stores its
// type (0 single, 1 dual) and passes. For single, single, dual the results are true, true, false,
// and OldType stays 0.
bool TBrenn_IF_Adv::IsSameScaleType(int& OldType)
{
    const int dual = fCurrentCell_Info->DualScale ? 1 : 0;
    if (OldType == -1) {
        OldType = dual;
        return true;
    }
    return dual == OldType;
}

// --- Project ------------------------------------------------------------------------------

void TBrenn_IF_Adv::Clear(bool ARestore)
{
    // Unlike StartSession this ignores fSaver1Restored, so the stored settings replace the ones in
    // memory whenever ARestore is true.
    if (ARestore)
        TarnSaver1->Restore();
    fUpdateRequired = false;
    fLastDrawing = -1;
    fShowPrintTitleDialog = true;
    // The current units are passed back in, so resetting the cell record keeps the unit system.
    fCurrentCell_Info->Initialize(fCurrentCell_Info->Units);
    fCreationVersion.clear();
}

} // namespace tarn
