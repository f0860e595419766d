/*
 * Starts the main form in folders of the test and checks what it reads, writes and shows from its
 * creation to its close. Creating the form settles the settings file; the install path, the host
 * version and digitize_setVersion then complete the start, which StartForm runs in that order
 * after writing a module file. Whatever a test wants the form to find, such as stored settings,
 * mounts, a clock day or screen metrics, therefore has to be in place before the form is made.
 * Dialogs take the answers queued beforehand, and the ones shown without an answer are recorded
 * too.
 */
#include "MainFormFixture.h"

#include "tests/support/Screenshot.h"
#include "tests/support/UnwritableSettings.h"

#include "control/ControlFolders.h"
#include "display/TarnCursors.h"
#include "files/dlgShellOpenAdv.h"
#include "platform/core/Clock.h"
#include "platform/shell/NetworkMounts.h"
#include "platform/version/GetVersionInfo.h"
#include "takeoff/TarnAdvDigifOSM.h"
#include "takeoff/TarnAdvScaleDlg_CAD.h"
#include "takeoff/TarnAdvScaleDlg_v2.h"
#include "ui/AdvTitleDlg.h"
#include "ui/TarnAdvAbout_Base_Dlg.h"
#include "ui/TarnAdvCreditsDlg.h"
#include "ui/VeskAdvAboutBox.h"
#include "widgets/FormStyler.h"
#include "widgets/TarnSaver.h"

#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>

namespace tarn::test {
namespace {

// The complete file a save writes when nothing was stored before. It is compared as a whole, so a
// new, moved or dropped key has to change this text too. %STYLES% takes the style file's path,
// which is known only at run time, and Automatic Conversion is absent because a save does not add
// it.
const char* const kSavedDefaults = "[Main]\r\n"
                                   "Updated=0\r\n"
                                   "Last Update Check=0\r\n"
                                   "Use Styles=1\r\n"
                                   "Auto Update Check=1\r\n"
                                   "Style File=%STYLES%\r\n"
                                   "Only Show Title on New Project=0\r\n"
                                   "Report Title 1=Project:\r\n"
                                   "Report Title 2=Location:\r\n"
                                   "Report Title 3=Estimator:\r\n"
                                   "Fast Comment Selection=1\r\n"
                                   "Theme=19\r\n"
                                   "Default Units=1\r\n"
                                   "Default Length Rounding=0\r\n"
                                   "Default Round Up=0\r\n"
                                   "Default Use Dual Scale=0\r\n"
                                   "Default Dual Scale=0\r\n"
                                   "Suppress Autoscale Messages=0\r\n"
                                   "Default CAD Color=1\r\n"
                                   "Default CAD Black on White=1\r\n"
                                   "Default CAD Thick Lines=1\r\n";

// Replaces the first occurrence only and gives the text back unchanged when `from` is not in it; a
// marker that no longer matches then shows as a difference in the file comparison.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

TEST_F(MainFormTest, FirstStartCreatesAnEmptySettingsFileWithItsFolders)
{
    TSirvella_IF_Adv& form = MakeForm();
    EXPECT_EQ(form.SettingsFile(), Path("appdata") + "/Quorvan/Sirvella XL/SirvellaXL.ini");
    EXPECT_TRUE(std::filesystem::exists(form.SettingsFile()));
    // Creating the form makes the file but puts no defaults in it; those are written by a save.
    EXPECT_EQ(ReadFile(form.SettingsFile()), "");
    EXPECT_EQ(form.objectName(), "Sirvella_IF");
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.fExcelVersion, -1);
}

TEST_F(MainFormTest, SettingsFileIsCopiedFromDocumentsButNeverOverwritten)
{
    const std::string documents = Path("documents") + "/Quorvan/Sirvella XL/SirvellaXL.ini";
    const std::string local = Path("appdata") + "/Quorvan/Sirvella XL/SirvellaXL.ini";
    WriteFile(documents, "[Main]\r\nTheme=21\r\n");
    MakeForm();
    EXPECT_EQ(ReadFile(local), "[Main]\r\nTheme=21\r\n");
    // MakeForm builds the new form before it lets the old one go, so the first has to be destroyed
    // here or the two would overlap.
    form_.reset();

    // The themes differ from place to place, so 17 can only come from the local file, and the
    // documents copy with 23 was ignored.
    WriteFile(local, "[Main]\r\nTheme=17\r\n");
    WriteFile(documents, "[Main]\r\nTheme=23\r\n");
    TSirvella_IF_Adv& form = StartForm(16);
    EXPECT_EQ(form.SettingsFile(), local);
    EXPECT_EQ(form.Theme(), 17);
}

TEST_F(MainFormTest, InstallPathIsReadBackFromTheRegisteredClass)
{
    // The class has to be registered before the form is made: its creation reads the path back,
    // and no SetInstallPath follows.
    RegisterControl();
    TSirvella_IF_Adv& form = MakeForm();
    EXPECT_EQ(form.fInstallPath, InstallFolder());
    EXPECT_EQ(form.fAppFile, InstallFolder() + "libSirvellaXL.so");
    EXPECT_EQ(form.fHelpFile, InstallFolder() + "SirvellaXL.chm");
    EXPECT_EQ(form.GetVersionInfo1.FileName, form.fAppFile);
    EXPECT_EQ(form.AboutBox->ExeName, form.fAppFile);
    ASSERT_FALSE(help_.Calls.empty());
    EXPECT_EQ(help_.Calls.front(),
              (TRecordingHelpViewer::Call{"initialize", InstallFolder() + "SirvellaXL.chm", 0}));
}

TEST_F(MainFormTest, DialogsOfTheFormCarryTheirCaptionsSectionsAndTopics)
{
    TSirvella_IF_Adv& form = MakeForm();
    EXPECT_EQ(form.TitleDlg->Caption, "Title Block Entries");
    EXPECT_EQ(form.TitleDlg->HelpContext, 1270);
    EXPECT_EQ(form.TitleDlg->GetINISection(), "Report Title Dialog");
    EXPECT_EQ(form.ScaleDlg->Caption, "Scale");
    EXPECT_EQ(form.ScaleDlg->HelpContext, 5400);
    EXPECT_EQ(form.ScaleDlg->GetINISection(), "CAD Scale Dialog");
    EXPECT_EQ(form.ScaleDlg->GetUnits(), 1);
    EXPECT_EQ(form.ScaleDlg->GetScale(), "1/8\"");
    // An eighth of an inch stands for one foot, so the factor is 12 / 0.125 = 96.
    EXPECT_EQ(form.ScaleDlg->GetFactor(), 96.0);
    EXPECT_EQ(form.ScaleDlg_CAD->Caption, "CAD Drawing Unit");
    EXPECT_EQ(form.ScaleDlg_CAD->HelpContext, 5400);
    EXPECT_EQ(form.ScaleDlg_CAD->GetINISection(), "CAD Scale Dialog");
    EXPECT_EQ(form.ScaleDlg_CAD->GetScale(), "foot");
    EXPECT_EQ(form.ScaleDlg_CAD->GetFactor(), 1.0);
    EXPECT_EQ(form.CreditsDlg->GetINISection(), "Credits Dialog");

    const TdlgShellOpenAdv& open = *form.OpenDialog();
    EXPECT_EQ(form.TarnDigitizer_InterfaceOSM()->OpenDialog(), &open);
    EXPECT_EQ(open.INISection(), "Open Dialog");
    EXPECT_EQ(open.INIFile(), form.SettingsFile());
    // The type combo's items made from the filter; index 13 is "All".
    EXPECT_EQ(open.Filter(),
              "AutoCAD DWF (*.dwf)|AutoCAD DWG (*.dwg)|AutoCAD DXF (*.dxf)|CALS (*.cal)|"
              "Hewlett-Packard HPGL (*.plt)|LEAD CMP (*.cmp)|JPEG (*.jpeg;*.jpg)|Portable Document "
              "(*.pdf)|Portable Network Graphics (*.png)|PostScript (*.eps;*.ps)|Tagged Image File "
              "(TIFF) (*.tif;*.tiff)|Windows Bitmap (*.bmp)|Windows Metafile (*.wmf)|All (*.*)");
    EXPECT_EQ(open.FilterIndex(), 13);
    EXPECT_EQ(open.CustomButtonCaption(), "Drawings");
    EXPECT_TRUE(open.LookForInvalid());
    EXPECT_EQ(open.AppName(), "Sirvella XL");
    EXPECT_EQ(open.HelpContext, 1160);
    EXPECT_EQ(form.TarnDigitizer_InterfaceOSM()->Caption, "Digitizer Control ");
    EXPECT_EQ(form.TarnDigitizer_InterfaceOSM()->INISection(), "Main");
    EXPECT_EQ(form.TarnDigitizer_InterfaceOSM()->INIFile(), form.SettingsFile());
}

TEST_F(MainFormTest, InstallPathWithoutDelimiterGluesTheFileNames)
{
    TSirvella_IF_Adv& form = MakeForm();
    // The file names are appended to the path just as it is given, so a caller must pass the
    // trailing separator, as InstallFolder() does.
    form.SetInstallPath("/opt/sirvella");
    EXPECT_EQ(form.fAppFile, "/opt/sirvellalibSirvellaXL.so");
    EXPECT_EQ(form.fHelpFile, "/opt/sirvellaSirvellaXL.chm");
}

TEST_F(MainFormTest, MainKeysReadTheirDefaultsAndAreWrittenInOrder)
{
    // Day 46370: the start-up's automatic update check records the day and asks nothing.
    ScopedClock day(TDate{2026, 12, 14});
    TSirvella_IF_Adv& form = StartForm(16);
    TTarnAdvDigitizer_InterfaceOSM& c = *form.TarnDigitizer_InterfaceOSM();
    EXPECT_TRUE(c.UseStyles());
    EXPECT_TRUE(c.EnableAutoUpdate);
    EXPECT_EQ(c.ReportTitle1, "Project:");
    EXPECT_EQ(c.ReportTitle3, "Estimator:");
    EXPECT_TRUE(c.AutoConvert);
    EXPECT_TRUE(c.FastMode());
    EXPECT_EQ(c.DefaultUnits, 1);
    EXPECT_TRUE(c.DefaultCADBonW);
    EXPECT_EQ(form.Theme(), 19);

    form.TarnSaver1->Save();
    // The inner call fills in the style path and the outer one the day the check recorded; the
    // other lines must still be the defaults.
    EXPECT_EQ(ReadFile(form.SettingsFile()),
              Replace(Replace(kSavedDefaults, "%STYLES%", DefaultStyleFilePath()),
                      "Last Update Check=0", "Last Update Check=46370"));
}

TEST_F(MainFormTest, StoredMainKeysAreReadAndAutomaticConversionIsNeverWritten)
{
    // The start reads these values, so the file must be there before StartForm. Each one differs
    // from its default, so that a default cannot pass for a stored value.
    WriteFile(PerUserSettingsFile(), "[Main]\r\nAutomatic Conversion=0\r\nDefault Units=2\r\n"
                                     "Report Title 1=Job:\r\nTheme=21\r\nLast Update Check=45000"
                                     "\r\nDefault CAD Thick Lines=0\r\nUse Styles=0\r\n"
                                     "Auto Update Check=0\r\n");
    // Five days after the stored check: no update check changes it.
    ScopedClock day(TDate{2023, 3, 20});
    TSirvella_IF_Adv& form = StartForm(16);
    TTarnAdvDigitizer_InterfaceOSM& c = *form.TarnDigitizer_InterfaceOSM();
    EXPECT_FALSE(c.AutoConvert);
    EXPECT_FALSE(form.GetAutomaticConversion());
    EXPECT_EQ(c.DefaultUnits, 2);
    EXPECT_EQ(c.ReportTitle1, "Job:");
    EXPECT_FALSE(c.DefaultCADThickLines);
    EXPECT_EQ(form.Theme(), 21);
    EXPECT_EQ(form.FLastUpdateCheck, 45000);
    // The controller now says true while the file says 0. The 0 must survive the save, since the
    // key is read but not written back.
    c.AutoConvert = true;
    form.TarnSaver1->Save();
    const std::string saved = ReadFile(form.SettingsFile());
    EXPECT_NE(saved.find("Automatic Conversion=0\r\n"), std::string::npos);
    EXPECT_NE(saved.find("Default Units=2\r\n"), std::string::npos);
}

TEST_F(MainFormTest, SetVersionNamesTheAddInFileAndWarnsOfAMissingStyleFile)
{
    // The first pass queues an answer for the warning and the second queues none, so the same
    // message is looked for once among the answered and once among the unanswered dialogs.
    for (bool xlam : {true, false}) {
        WriteModule("9.1.6.0");
        TSirvella_IF_Adv& form = MakeForm();
        form.SetInstallPath(InstallFolder());
        // Clearing here leaves only the dialogs that digitize_setVersion itself shows.
        answers_->Clear();
        if (xlam)
            answers_->Push({"Style File", [](QDialog& dialog) {
                                SaveScreenshot(dialog, "StyleFileWarning");
                                return 1;
                            }});
        form.digitize_setVersion("7.2.0.1", xlam);
        EXPECT_EQ(form.AboutBox->XLAName,
                  InstallFolder() + (xlam ? "SirvellaXL_7.xlam" : "SirvellaXL.xla"));
        EXPECT_EQ(form.AboutBox->XLAVersion, "7.2.0.1");
        EXPECT_EQ(form.AboutBox->Caption, "About Sirvella XL");
        EXPECT_EQ(form.GetVersionInfo1.FileVerNum(), "9.1.6.0");
        const auto& shown = xlam ? answers_->Asked() : answers_->Unanswered();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0],
                  (TDialogRequest{"Style File", "Style file location is invalid. Please use "
                                                "Setup to find correct location for style file."}));
        // A path that fails the check is not handed on, and the controller's stays empty.
        EXPECT_EQ(form.TarnDigitizer_InterfaceOSM()->InternalStyleFile(), "");
    }
}

TEST_F(MainFormTest, ExistingStyleFileGoesToTheControllerWithoutWarning)
{
    // With no path stored, the default one is used. Once a file exists there, no dialog of any
    // kind may appear, answered or not.
    WriteFile(DefaultStyleFilePath(), "[Style Sets]\r\n");
    TSirvella_IF_Adv& form = StartForm();
    EXPECT_TRUE(answers_->Asked().empty());
    EXPECT_TRUE(answers_->Unanswered().empty());
    EXPECT_EQ(form.TarnDigitizer_InterfaceOSM()->InternalStyleFile(), DefaultStyleFilePath());
}

TEST_F(MainFormTest, StyleFileOnAMountedShareIsFoundThroughItsMountPoint)
{
    const std::string mount = Path("mnt/plans");
    WriteFile(mount + "/Styles/StyleSets.ini", "[Style Sets]\r\n");
    // The reader is called after this statement, so it holds its own copy of the folder. Its line
    // says that //srv/plans is mounted there, which turns \\srv\plans\Styles\StyleSets.ini into
    // Styles/StyleSets.ini below the mount point.
    SetMountTableReader([mount] { return "//srv/plans " + mount + " cifs rw 0 0\n"; });
    WriteFile(PerUserSettingsFile(),
              "[Main]\r\nStyle File=\\\\srv\\plans\\Styles\\StyleSets.ini\r\n");
    TSirvella_IF_Adv& form = StartForm();
    // No scope object restores the reader, so it is taken out by hand, and only after the start
    // has used it; otherwise this mount would stay for tests that follow in the same process.
    SetMountTableReader({});
    EXPECT_TRUE(answers_->Unanswered().empty());
    EXPECT_EQ(form.TarnDigitizer_InterfaceOSM()->InternalStyleFile(),
              mount + "/Styles/StyleSets.ini");
}

TEST_F(MainFormTest, DrawingsFolderComesFromTheMachineFileElseCommonDocuments)
{
    TSirvella_IF_Adv& form = StartForm();
    EXPECT_EQ(form.TarnDigitizer_InterfaceOSM()->DefaultDrawingFilePath(),
              Path("commondocs") + "/Quorvan/Sirvella XL/Drawings/");
    form_.reset();

    const std::string mount = Path("mnt/plans");
    SetMountTableReader([mount] { return "//srv/plans " + mount + " cifs rw 0 0\n"; });
    // The machine's file names the share's folder Job 12 with a closing backslash, and the result
    // is Job 12/ below the mount point. That folder is not created here, so the mapping does not
    // need it to exist.
    WriteFile(Path("commonappdata") + "/Quorvan/Sirvella XL/SirvellaXL.ini",
              "[Folders]\r\nDrawings=\\\\srv\\plans\\Job 12\\\r\n");
    TSirvella_IF_Adv& again = StartForm();
    SetMountTableReader({});
    EXPECT_EQ(again.TarnDigitizer_InterfaceOSM()->DefaultDrawingFilePath(), mount + "/Job 12/");
    // The control only reads the machine's file.
    EXPECT_EQ(ReadFile(Path("commonappdata") + "/Quorvan/Sirvella XL/SirvellaXL.ini"),
              "[Folders]\r\nDrawings=\\\\srv\\plans\\Job 12\\\r\n");
}

// Reads the module produced by the build, without a form or its folders; the form's tests write a
// small file with a version block instead.
TEST(ControlModule, BuiltModuleCarriesTheVersionOfTheBuild)
{
    TTarnGetVersionInfo info;
    info.FileName = TARN_CONTROL_MODULE;
    info.Execute();
    EXPECT_EQ(info.FileVerNum(), TARN_MODULE_VERSION);
    EXPECT_EQ(info.ProdVerNum(), TARN_MODULE_VERSION);
}

TEST_F(MainFormTest, SetVersionFailsForAMissingModule)
{
    // StartForm would write the module, so the steps are run singly here to leave it out.
    TSirvella_IF_Adv& form = MakeForm();
    form.SetInstallPath(InstallFolder());
    try {
        form.digitize_setVersion("7.2.0.1", true);
        FAIL() << "no exception";
    } catch (const eGetVerException& e) {
        EXPECT_EQ(e.Message(), "File does not exist: " + InstallFolder() + "libSirvellaXL.so");
    }
}

TEST_F(MainFormTest, CursorSetsFollowTheScreenResolution)
{
    struct Case {
        int dpi;
        int size;
        int hotSpot;
    };
    // The hot spot is half the size less one: 32 / 2 - 1 = 15, and likewise 23 for 48 and 31 for
    // 64.
    for (const Case& c : {Case{120, 32, 15}, Case{144, 48, 23}, Case{192, 64, 31}}) {
        TScreenMetrics metrics;
        metrics.PixelsPerInch = c.dpi;
        // The metrics must be in force before the form is made, because its creation sets up the
        // cursors for the resolution.
        ScopedScreenMetrics screen(metrics);
        MakeForm();
        EXPECT_EQ(TarnCursorSize(), c.size) << c.dpi;
        for (int id : {crTarnTakeoff1, crTarnTakeoff2, crTarnTakeoff3, crTarnHand}) {
            const QCursor cursor = CursorFromId(id);
            EXPECT_EQ(cursor.pixmap().width(), c.size) << c.dpi;
            EXPECT_EQ(cursor.hotSpot(), QPoint(c.hotSpot, c.hotSpot)) << c.dpi << " " << id;
        }
        form_.reset();
    }
}

TEST_F(MainFormTest, CopyImagePutsAHostImageOrAnEmptyPictureOnTheClipboard)
{
    TSirvella_IF_Adv& form = MakeForm();
    // Twenty images make 0 to 19 valid, so below 19 is the last index and 20 the first one
    // outside.
    ASSERT_EQ(form.ImageList1.Count(), 20);
    QClipboard* clipboard = QGuiApplication::clipboard();
    form.CopyImage(0);
    EXPECT_EQ(clipboard->image().size(), QSize(16, 16));
    // Magenta is the transparent colour of the images.
    EXPECT_EQ(qAlpha(clipboard->image().pixel(0, 0)), 0);
    form.CopyImage(19);
    EXPECT_EQ(clipboard->image().size(), QSize(16, 16));
    EXPECT_NE(clipboard->image(), form.ImageList1.Image(0));
    // An index outside the list replaces the picture with an empty one rather than leaving image
    // 19 on the clipboard.
    for (int outside : {20, 25, -1}) {
        form.CopyImage(outside);
        EXPECT_TRUE(clipboard->image().isNull()) << outside;
    }
}

TEST_F(MainFormTest, ShellToWebOpensItsThreePagesOnly)
{
    TSirvella_IF_Adv& form = MakeForm();
    // Six calls leave three records, in the order of the calls; the other values open nothing.
    for (int value : {0, 1, 2, 3, -1, 275})
        form.ShellToWeb(value);
    ASSERT_EQ(launcher_.Opened.size(), 3u);
    EXPECT_EQ(launcher_.Opened[0], "url:https://www.quorvan.com/support/join-meeting");
    EXPECT_EQ(launcher_.Opened[1], "url:https://www.quorvan.com/products/sirvella-xl");
    EXPECT_EQ(launcher_.Opened[2], "url:https://www.quorvan.com/contact");
}

// The close (releasing the control) saves the settings and lets HTML Help go; destroying the
// form then only frees: a form destroyed without its close saves nothing.
TEST_F(MainFormTest, ShutdownSavesTheSettingsAndTheDestructorOnlyFrees)
{
    TSirvella_IF_Adv& unclosed = StartForm(15);
    unclosed.TarnDigitizer_InterfaceOSM()->ReportTitle2 = "Site:";
    const std::string file = unclosed.SettingsFile();
    const std::string stored = ReadFile(file);
    // Secures the start condition: the new title is in memory only, so a file that holds it later
    // must have been saved in between.
    ASSERT_EQ(stored.find("Report Title 2=Site:"), std::string::npos);
    form_.reset();
    EXPECT_EQ(ReadFile(file), stored);
    // The destructor releases the cursor set even when no close came before it.
    EXPECT_EQ(TarnCursorSize(), 0);

    TSirvella_IF_Adv& form = StartForm(15);
    form.TarnDigitizer_InterfaceOSM()->ReportTitle2 = "Site:";
    ASSERT_GT(TarnCursorSize(), 0);
    const std::string helpFile = form.fHelpFile;
    // The starts above find no style file and show their warning. It is dropped here, so that the
    // checks at the end see only what the close shows.
    answers_->Clear();
    form.Shutdown();
    // The controller still held the title when the settings were saved.
    const std::string saved = ReadFile(file);
    EXPECT_NE(saved.find("Report Title 2=Site:\r\n"), std::string::npos);
    // Theme 14 goes with host version 15; with 16 the saved default is 19.
    EXPECT_NE(saved.find("Theme=14\r\n"), std::string::npos);
    ASSERT_FALSE(help_.Calls.empty());
    EXPECT_EQ(help_.Calls.back(), (TRecordingHelpViewer::Call{"uninitialize", helpFile, 0}));
    // Once only: a second close saves nothing more.
    form.TarnDigitizer_InterfaceOSM()->ReportTitle2 = "Other:";
    form.Shutdown();
    form_.reset();
    EXPECT_EQ(ReadFile(file), saved);
    EXPECT_EQ(TarnCursorSize(), 0);
    EXPECT_TRUE(answers_->Asked().empty());
    EXPECT_TRUE(answers_->Unanswered().empty());
}

// Settings that cannot be written at the close are reported once, with the file's path, by
// the form's message box; the destruction that follows reports nothing more.
TEST_F(MainFormTest, ShutdownThatCannotSaveTheSettingsSaysSoOnceWithTheFile)
{
    TSirvella_IF_Adv& form = StartForm();
    const std::string file = form.SettingsFile();
    // After this a folder stands where the settings file was, so the save cannot write there.
    test::MakeSettingsUnwritable(file);
    answers_->Clear();
    form.Shutdown();
    form_.reset();
    // No answer is queued: the message box ends as unanswered, and is recorded so.
    ASSERT_EQ(answers_->Unanswered().size(), 1u);
    EXPECT_EQ(answers_->Unanswered().front().Text, "Unable to write to " + file);
    EXPECT_TRUE(std::filesystem::is_directory(file));
}

TEST_F(MainFormTest, UpdatedFlagIsClearedAndSavedAtStart)
{
    // No close follows, so the 0 in the file was saved by the start itself.
    WriteFile(PerUserSettingsFile(), "[Main]\r\nUpdated=1\r\n");
    TSirvella_IF_Adv& form = StartForm();
    EXPECT_FALSE(form.FUpdated);
    EXPECT_NE(ReadFile(form.SettingsFile()).find("Updated=0\r\n"), std::string::npos);
}

TEST_F(MainFormTest, FactorStringUsesTheLocaleTheFormWasCreatedWith)
{
    // These settings override the '.' pinned by the fixture and must be in place before the form
    // is made. The factor 12.5 then reads 12,5000, with four decimals.
    ScopedFormatSettings comma(TFormatSettings{',', '.'});
    TSirvella_IF_Adv& form = MakeForm();
    form.CurrentCell().Factor = 12.5;
    EXPECT_EQ(form.GetFactorString(), "12,5000");
}

TEST_F(MainFormTest, MapFolderToDriveLeavesLocalPathsAlone)
{
    TSirvella_IF_Adv& form = MakeForm();
    EXPECT_EQ(form.MapFolderToDrive("/home/estimator/Plans/a.pdf"), "/home/estimator/Plans/a.pdf");
    EXPECT_EQ(form.MapFolderToDrive("a.pdf"), "a.pdf");
    EXPECT_EQ(form.MapFolderToDrive(""), "");
}

TEST_F(MainFormTest, MapFolderToDriveUsesTheMountedShare)
{
    SetMountTableReader([] { return std::string("//srv/plans /mnt/plans cifs rw 0 0\n"); });
    TSirvella_IF_Adv& form = MakeForm();
    // The share \\srv\plans matches the mounted //srv/plans and gives way to /mnt/plans; in the
    // rest of the path the backslashes become slashes.
    EXPECT_EQ(form.MapFolderToDrive("\\\\srv\\plans\\Job 12\\StyleSets.ini"),
              "/mnt/plans/Job 12/StyleSets.ini");
    // A share that is not mounted stays as it is.
    EXPECT_EQ(form.MapFolderToDrive("\\\\other\\x\\a.ini"), "\\\\other\\x\\a.ini");
    SetMountTableReader({});
}

TEST_F(MainFormTest, AboutBoxRunsWithTheModuleAndGivesTheCursorBack)
{
    TSirvella_IF_Adv& form = StartForm();
    QString versionShown;
    answers_->Push({"About Sirvella XL", [&](QDialog& dialog) {
                        SaveScreenshot(dialog, "AboutBox");
                        // The version label is found by its ending, so its place in the box does
                        // not matter. The number in it is the one StartForm wrote into the module
                        // file's version block.
                        for (const QLabel* label : dialog.findChildren<QLabel*>())
                            if (label->text().endsWith("(64bit)"))
                                versionShown = label->text();
                        return 1;
                    }});
    form.digitize_HelpAbout();
    EXPECT_EQ(answers_->Pending(), 0u);
    EXPECT_EQ(ScreenCursor(), crDefault);
    EXPECT_EQ(form.AboutBox->ExeName, InstallFolder() + "libSirvellaXL.so");
    EXPECT_EQ(versionShown, "9.1.6.0 (64bit)");
}

TEST_F(MainFormTest, DoubleClickInTheAboutBoxShowsTheCredits)
{
    TSirvella_IF_Adv& form = StartForm();
    answers_->Push({"About Sirvella XL", [&](QDialog& dialog) {
                        auto& about = static_cast<TTarnAdvAbout_Base_Dlg&>(dialog);
                        // The answer for the credits is queued from inside the about box, just
                        // before the double click opens them. The credits are thus shown and
                        // closed while the about box is still open.
                        answers_->Push({"Credits", [&](QDialog& shown) {
                                            SaveScreenshot(shown, "Credits");
                                            return 1;
                                        }});
                        about.OnDoubleClick(nullptr);
                        return 1;
                    }});
    form.digitize_HelpAbout();
    EXPECT_EQ(answers_->Pending(), 0u);
    // The style file warning of the start had no answer queued and is not in this list, so the two
    // entries are the about box and then the credits.
    ASSERT_EQ(answers_->Asked().size(), 2u);
    EXPECT_EQ(answers_->Asked()[1].Caption, "Credits");
}

} // namespace
} // namespace tarn::test
