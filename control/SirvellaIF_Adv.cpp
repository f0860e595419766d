/*
 * Builds the control's main form, prepares its settings file and carries the form through session
 * start, shutdown and destruction. The constructor creates the dialogs and the controller, wires
 * their events to the form, and then hands the settings path and font around. StartSession later
 * gives the controller its drawings folder and style files. ShutdownForm saves while the
 * controller still exists, and the destructor only frees. The settings path and the controller
 * pointer IF_Takeoff are shared by nearly all these steps, so their order matters.
 */
#include "control/SirvellaIF_Adv.h"

#include "Components/oem/TarnPaths.h"
#include "control/ControlClassId.h"
#include "control/ControlFolders.h"
#include "files/dlgShellOpenAdv.h"
#include "platform/settings/IniFile.h"
#include "platform/shell/HelpViewer.h"
#include "takeoff/TarnAdvDigifOSM.h"
#include "takeoff/TarnAdvScaleDlg_CAD.h"
#include "takeoff/TarnAdvScaleDlg_v2.h"
#include "ui/AdvTitleDlg.h"
#include "ui/TarnAdvCreditsDlg.h"
#include "ui/VeskAdvAboutBox.h"
#include "widgets/FormStyler.h"
#include "widgets/TarnSaver.h"

#include <filesystem>
#include <fstream>

namespace tarn {

namespace {

namespace fs = std::filesystem;

// Caption and pattern alternate, with semicolons between the patterns of one entry.
// CreateOpenDialog preselects an entry by its position, so a pair inserted ahead of that entry
// changes the preselection.
const char* const kOpenDialogFilter =
    "AutoCAD DWF |*.dwf|AutoCAD DWG |*.dwg|AutoCAD DXF |*.dxf|CALS |*.cal|Hewlett-Packard HPGL "
    "|*.plt|LEAD CMP |*.cmp|JPEG |*.jpeg;*.jpg|Portable Document |*.pdf|Portable Network "
    "Graphics |*.png|PostScript |*.eps;*.ps|Tagged Image File (TIFF) |*.tif;*.tiff|Windows "
    "Bitmap |*.bmp|Windows Metafile |*.wmf|All |*.*|";

// The libraries and people the credits dialog thanks.
const std::vector<std::string> kCredits = {
    "Qt - The Qt Company and the Qt Project",
    "qpdf - Jay Berkenbilt and the qpdf contributors",
    "LibTIFF - Sam Leffler, Silicon Graphics and the LibTIFF contributors",
    "libcurl - Daniel Stenberg and the curl contributors",
    "GoogleTest - Google",
};

} // namespace

TSirvella_IF_Adv::TSirvella_IF_Adv(QWidget* parent) : TBrenn_IF_Adv(parent)
{
    ScaleDlg_CAD = std::make_unique<TTarnAdvScaleDlg_CAD>(this);
    ScaleDlg_CAD->Caption = "CAD Drawing Unit";
    ScaleDlg_CAD->HelpContext = 5400;
    ScaleDlg_CAD->SetINISection("CAD Scale Dialog");
    ScaleDlg_CAD->SetUnits(1);
    ScaleDlg_CAD->SetFactor(1.0);
    // Relies on the base constructor having created TitleDlg and set its handler, which the
    // dialogs and the controller here take over so that their messages end in the same message
    // box.
    ScaleDlg_CAD->OnMessageEvent = TitleDlg->OnMessageEvent;
    CreditsDlg = std::make_unique<TTarnAdvCreditsDlg>(this);
    CreditsDlg->SetINISection("Credits Dialog");
    CreditsDlg->SetCredits(kCredits);
    CreditsDlg->OnMessageEvent = TitleDlg->OnMessageEvent;
    AboutBox->OnDoubleClick = [this](TObject*) { CreditsDlg->Execute(); };
    TitleDlg->Caption = "Title Block Entries";
    TitleDlg->HelpContext = 1270;

    fController = std::make_unique<TTarnAdvDigitizer_InterfaceOSM>();
    fController->Caption = "Digitizer Control ";
    fController->OnMapRedirect = [this](const std::string& path, std::string& mapped, TObject*) {
        mapped = MapFolderToDrive(path);
    };
    fController->OnMessageEvent = TitleDlg->OnMessageEvent;
    fController->Loaded();

    // Has to come before CreateSettingsFile and CreateOpenDialog, which both use IF_Takeoff; that
    // pointer is null until the base receives the controller.
    CreateBase(fController.get());
    ConnectRequestEvents();

    fLastUnits = -1;
    fLastScale.clear();
    fLastFactor = 0;
    fLastScaleType = ls_Unknown;
    fRestored = false;
    fShowPrintTitleDialog = true;
    setObjectName("Sirvella_IF");

    // Sets fSettingsFile, which every SetINIFile call further down passes on; a dialog set up
    // earlier would get an empty path.
    CreateSettingsFile();
    const std::string installPath = RegisteredInstallPath(CLASS_ISirvella_IF);
    // An unregistered class gives an empty path, and the install path then stays as it was until
    // the host writes one.
    if (!installPath.empty())
        SetInstallPath(installPath);

    CreateOpenDialog();
    ScaleDlg->SetINIFile(fSettingsFile);
    ScaleDlg->HelpContext = 5400;
    ScaleDlg_CAD->SetFont(&fFont);
    ScaleDlg_CAD->SetINIFile(fSettingsFile);
    TitleDlg->SetFont(&fFont);
    TitleDlg->SetINIFile(fSettingsFile);
    CreditsDlg->SetINIFile(fSettingsFile);
    CreditsDlg->SetFont(&fFont);
    CreditsDlg->HelpFile = fHelpFile;

    // CurrentCell() dereferences this pointer without a check, so nothing may ask for the current
    // cell before this point.
    fCurrentCell_Info = std::make_unique<TTarnCellInfoOS>(IF_Takeoff->DefaultUnits);
    LoadImageList();
    Clear(false);
}

TSirvella_IF_Adv::~TSirvella_IF_Adv()
{
    fCurrentCell_Info.reset();
    // The open dialog's buffer holds the drawing the controller's window shows.
    IF_Takeoff = nullptr;
    // IF_Takeoff is only a second pointer to this object, so it is cleared first and never
    // dangles. The open dialog has the form as its parent and is still alive here.
    fController.reset();
    DestroyBase();
}

void TSirvella_IF_Adv::ShutdownForm()
{
    // The controller's style file is cleared only after the save, so the save still finds the
    // controller as the session left it.
    HelpViewer().Uninitialize(fHelpFile);
    // Settings that cannot be written are reported; the close goes on all the same.
    Guarded([this] { TarnSaver1->Save(); });
    IF_Takeoff->SetStyleFile("");
    IF_Takeoff->SetHelpFile(fHelpFile);
}

// The saver's file, made on the first start: copied from the documents folder when a file
// of the same name is there (never over an existing one), else empty.
void TSirvella_IF_Adv::CreateSettingsFile()
{
    fSettingsFile = PerUserSettingsFile();
    TarnSaver1->SetIniName(fSettingsFile);
    // The takeoff window keeps its settings in the same file, section "Main".
    IF_Takeoff->SetINIFile(fSettingsFile);
    // The calls taking this error code report failure through it instead of throwing, so a folder
    // that cannot be created does not stop the form's creation. An existence test that fails reads
    // as "not there"; skip_existing then still protects a file that is present.
    std::error_code error;
    const fs::path file = fs::u8path(fSettingsFile);
    if (fs::exists(file, error))
        return;
    fs::create_directories(file.parent_path(), error);
    // The count tells a new mapping from a reused one. If it goes from 2 to 3, the last entry was
    // added for this copy and is unmapped below; if the share was already mapped it stays 2 and
    // the mapping is kept.
    const size_t mappingsBefore = fDriveMapper->Mappings().size();
    const std::string source = MapFolderToDrive(DocumentsSettingsFile());
    // Without a source an empty file is created; append mode leaves the content alone should the
    // file exist after all.
    if (fs::exists(fs::u8path(source), error))
        fs::copy_file(fs::u8path(source), file, fs::copy_options::skip_existing, error);
    else
        std::ofstream(file, std::ios::binary | std::ios::app);
    // A share mapped only for the copy is released again.
    if (fDriveMapper->Mappings().size() > mappingsBefore)
        fDriveMapper->UnMapDrive(fDriveMapper->Mappings().back().MountPoint);
}

void TSirvella_IF_Adv::CreateOpenDialog()
{
    fOpenDialog = new TdlgShellOpenAdv(this);
    fOpenDialog->SetAppColor(afsMain->AppColor());
    fOpenDialog->SetINIFile(fSettingsFile);
    fOpenDialog->SetINISection("Open Dialog");
    fOpenDialog->SetUseINI(true);
    fOpenDialog->SetFilter(kOpenDialogFilter);
    fOpenDialog->SetFilterIndex(13);
    fOpenDialog->SetCustomButtonCaption("Drawings");
    fOpenDialog->SetLookForInvalid(true);
    fOpenDialog->SetAppName("Sirvella XL");
    fOpenDialog->Buffer().SetAcrobatMultiplier(-1.0);
    fOpenDialog->HelpContext = 1160;
    fOpenDialog->setFont(fFont);
    fOpenDialog->SetDialogCaption("Open Drawing File");
    fOpenDialog->OnMessageEvent = [this](const std::string& c, const std::string& m, TMsgDlgType t,
                                         TMsgDlgButtons b, int h, TMsgDlgBtn d, int& r,
                                         TObject* s) { ShowMessageEvent(c, m, t, b, h, d, r, s); };
    fOpenDialog->OnTestAlreadyOpened = [this](TObject* s, const std::string& f, int p, bool& a) {
        OpenDialogTestAlreadyOpened(s, f, p, a);
    };
    // The controller gets the form's own dialog rather than a second one, so both work with the
    // same buffer.
    IF_Takeoff->SetOpenDialog(fOpenDialog);
}

void TSirvella_IF_Adv::SetHelpFile(const std::string& Value)
{
    TBrenn_IF_Adv::SetHelpFile(Value);
    ScaleDlg_CAD->HelpFile = Value;
    IF_Takeoff->SetHelpFile(Value);
}

void TSirvella_IF_Adv::TarnSaver1Restoring()
{
    // The base's keys are read first. The second argument of each restoreBool below is the value
    // used when the key is missing.
    TBrenn_IF_Adv::TarnSaver1Restoring();
    TTarnSaver& s = *TarnSaver1;
    IF_Takeoff->SuppressAutoscale = s.restoreBool("Suppress Autoscale Messages", false);
    IF_Takeoff->DefaultCADColor = s.restoreBool("Default CAD Color", true);
    IF_Takeoff->DefaultCADBonW = s.restoreBool("Default CAD Black on White", true);
    IF_Takeoff->DefaultCADThickLines = s.restoreBool("Default CAD Thick Lines", true);
    // Must follow the reads above, because it copies the controller's defaults into the project's
    // fields; run earlier, it would copy the values from before the restore.
    ProjectCADDefaultsFromSettings();
    fRestored = true;
}

void TSirvella_IF_Adv::ProjectCADDefaultsFromSettings()
{
    ProjectDefaultsFromSettings();
    fProjectCADColor = IF_Takeoff->DefaultCADColor;
    fProjectCADBonW = IF_Takeoff->DefaultCADBonW;
    fProjectCADThickLines = IF_Takeoff->DefaultCADThickLines;
}

void TSirvella_IF_Adv::StartSession()
{
    TBrenn_IF_Adv::StartSession();
    // The machine's drawings folder, which the control only reads:
    //
    //   [Folders]
    //   Drawings=/srv/plans/
    const TIniFile machine(PerMachineSettingsFile());
    // A missing key falls back to the common drawings folder. A local path such as /srv/plans/
    // passes through unchanged, while one beginning with two slashes is replaced by its mapped
    // form.
    IF_Takeoff->SetDefaultDrawingFilePath(
        MapFolderToDrive(machine.ReadString("Folders", "Drawings", DefaultDrawingsFolder())));

    // The file is looked for where it is reached here: a style file on a share ("\\srv\...")
    // exists only through its mount point.
    std::error_code error;
    // With styles switched off nothing is checked and both paths are handed on as they are. With
    // styles on, an empty fStyleFile or an internal path that is not a regular file, including one
    // that cannot be queried, leads to the warning.
    if (IF_Takeoff->UseStyles() &&
        (fStyleFile.empty() || !fs::is_regular_file(fs::u8path(fInternalStyleFile), error))) {
        ShowMessage("Style File",
                    "Style file location is invalid. Please use Setup to find correct location "
                    "for style file.",
                    mtWarning);
        // Only the controller's two paths are emptied; fStyleFile and fInternalStyleFile keep
        // their values. The return is needed, as the lines after the block would set the rejected
        // paths again.
        IF_Takeoff->SetStyleFile("");
        IF_Takeoff->SetInternalStyleFile("");
        return;
    }
    IF_Takeoff->SetStyleFile(fStyleFile);
    IF_Takeoff->SetInternalStyleFile(fInternalStyleFile);
}

bool TSirvella_IF_Adv::GetFastMode()
{
    return IF_Takeoff->FastMode();
}

bool TSirvella_IF_Adv::GetAutomaticConversion()
{
    return IF_Takeoff->AutoConvert;
}

} // namespace tarn
