// The setup dialog: its two-property choices, the style rule and style file checks, the
// Default button per page and with Alt, backup and restore, the sound test and the decimal
// settings that only OK writes.

#include "takeoff/dlg_AdvSetupOS_V4.h"

#include "platform/settings/IniFile.h"
#include "platform/shell/ScriptedAnswers.h"
#include "platform/shell/SoundPlayer.h"
#include "ui/frmAdvStyleSet.h"
#include "widgets/ScreenInfo.h"
#include "widgets/StyleStringList.h"
#include "widgets/TarnAdvComboBox.h"
#include "widgets/TarnAdvEdit.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvOfficeCheckBox.h"
#include "widgets/TarnAdvOfficeRadioGroup.h"
#include "widgets/TarnAdvSpinEdit.h"

#include "tests/platform/settings/TempFolder.h"
#include "tests/support/Screenshot.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace tarn {
namespace {

using testing_support::ReadAll;
using testing_support::TempFolder;
using testing_support::WriteAll;

// Two sections with one style each, with CRLF line ends because files are compared byte for byte.
// As list lines, Default is at index 1 and Exterior at index 3. The -1 in Exterior reads as 12
// once loaded, which the restore test checks.
const char* const kStyles = "[Default]=0\r\n  Default=0,0,0,1,2,1\r\n[Walls]=2\r\n"
                            "  Exterior=255,-1,0,2,3,3,4,EX\r\n";

// Gives each test a form with a real style file in a fresh folder and a loaded style list. The
// member order matters: styleFile is built from dir, and the form comes last so that it is
// destroyed before the list it points to.
class SetupDialogTest : public ::testing::Test {
protected:
    // The two variables send the application data and common documents folders into the test's own
    // folder, so backups and the shared style file don't touch the user's. The members are built
    // before this body runs, so the redirection holds for lookups made from here on. The style
    // file must be written before the list loads it.
    SetupDialogTest()
    {
        ::setenv("TARN_LOCAL_APPDATA_DIR", dir.File("appdata").c_str(), 1);
        ::setenv("TARN_COMMON_DOCUMENTS_DIR", dir.File("common").c_str(), 1);
        WriteAll(styleFile, kStyles);
        list.LoadFromFile(styleFile);
        form.SetInternalStyleFile(styleFile);
        form.SetStyleFile(styleFile);
        form.SetSetList(&list);
    }
    // The environment belongs to the whole process; left set, the variables would point later
    // tests to a folder that is gone.
    ~SetupDialogTest() override
    {
        ::unsetenv("TARN_LOCAL_APPDATA_DIR");
        ::unsetenv("TARN_COMMON_DOCUMENTS_DIR");
    }

    // Joins caption and text into one string, so that a single comparison covers both and a
    // failure prints them together.
    std::vector<std::string> Asked() const
    {
        std::vector<std::string> asked;
        for (const TDialogRequest& r : script->Asked())
            asked.push_back(r.Caption + "|" + r.Text);
        return asked;
    }

    // Fixes resolution and screen size, on which the exact form sizes expected below may depend.
    ScopedScreenMetrics screen{{96, 1280, 1024, {0, 0, 1280, 1024}}};
    ScopedScriptedAnswers script;
    TempFolder dir;
    std::string styleFile = dir.File("StyleSets.ini");
    TStyleStringList list;
    TdlgAdvOSSetup_V4 form;
};

TEST_F(SetupDialogTest, EveryPageShowsItsControlsWithTheButtonPanelOnIt)
{
    // Sharing with writing allowed keeps the Styles tab visible. With writing off the rule would
    // hide it, and the loop could not step through all the pages.
    form.SetUseStyles(true);
    form.SetShareStyles(true);
    form.SetAllowWriting(true);
    form.StyleRule();
    form.show();
    // Indexed by page number, so the order has to match the tabs, and a new page needs a name here
    // before the loop reaches it.
    const char* names[] = {"Options", "Project", "TakeoffWindow", "Reports", "Styles", "Themes"};
    for (int page = 0; page < form.pcSetup->count(); ++page) {
        form.pcSetup->setCurrentIndex(page);
        QApplication::processEvents();
        ASSERT_EQ(page, form.pcSetup->currentIndex());
        // There is a single button panel, which moves to whichever page is active. Its Backup
        // button shows on the Styles page alone.
        EXPECT_EQ(form.pnlButtons->parentWidget(), form.pcSetup->widget(page));
        EXPECT_EQ(!form.btnBackup->isHidden(), page == TdlgAdvSetup_Base::pgStyles);
        tarn::test::SaveScreenshot(form, QString("Setup_") + names[page]);
    }
    EXPECT_EQ("Sirvella XL Setup", form.windowTitle().toStdString());
    EXPECT_EQ(642, form.width());
    EXPECT_EQ(498, form.height());
}

TEST_F(SetupDialogTest, ProjectAndReportsPagesCarryTheirNotes)
{
    // The notes of the two pages share this text but end differently, in lower case on Project and
    // with capitals on Reports, so the endings are kept in the table.
    const std::string start = "These values define the initial settings when a project is "
                              "created. To change the settings of the current project, without "
                              "affecting these settings, use the ";
    const std::string program = "These settings are defined at the program level. They can not "
                                "be modified on a project basis.";
    struct Case {
        TdlgAdvSetup_Base::TSetupPage Page;
        std::vector<std::string> Notes;
    };
    const Case cases[] = {
        {TdlgAdvSetup_Base::pgProject, {start + "project/drawing manager."}},
        {TdlgAdvSetup_Base::pgReports, {program, start + "Project/Drawing Manager."}},
    };
    form.show();
    for (const Case& c : cases) {
        form.pcSetup->setCurrentIndex(c.Page);
        QApplication::processEvents();
        std::vector<std::string> notes;
        // Finds the notes by their first word; another label starting with "These " on one of the
        // pages would be collected as well.
        for (const QLabel* label : form.pcSetup->widget(c.Page)->findChildren<QLabel*>())
            if (label->text().startsWith("These "))
                notes.push_back(label->text().toStdString());
        // The order of the labels in the widget tree doesn't matter then, but the expected notes
        // must be listed alphabetically: "These settings" before "These values".
        std::sort(notes.begin(), notes.end());
        EXPECT_EQ(c.Notes, notes) << "page " << c.Page;
        tarn::test::SaveScreenshot(form, QString("Setup_Notes_%1").arg(c.Page));
    }
}

TEST_F(SetupDialogTest, TwoPropertyRadioGroupsFollowTheOrderTheControllerSetsThem)
{
    struct Case {
        bool always, show;
        int item;
    };
    // ShowSave true ends on item 1 whatever AlwaysSave was. With ShowSave false, AlwaysSave
    // decides between item 0 and item 2.
    const Case saves[] = {{true, true, 1}, {true, false, 0}, {false, true, 1}, {false, false, 2}};
    for (const Case& c : saves) {
        // Every row starts from item 1, because the outcome of setting ShowSave to false depends
        // on the item selected at that moment.
        form.rgChangedDrawings->SetItemIndex(1);
        form.SetAlwaysSave(c.always);
        form.SetShowSave(c.show);
        EXPECT_EQ(c.item, form.rgChangedDrawings->ItemIndex()) << c.always << c.show;
    }
    // A "Never Save" set by AlwaysSave stays when ShowSave is set false from another item.
    form.rgChangedDrawings->SetItemIndex(2);
    form.SetShowSave(false);
    EXPECT_EQ(2, form.rgChangedDrawings->ItemIndex());

    // These rows run on from one another without a reset: the third starts on item 1 and must come
    // back to 0. ShowAll wins when both are true.
    const Case takeoff[] = {{true, false, 0}, {false, true, 1}, {false, false, 0}, {true, true, 1}};
    for (const Case& c : takeoff) {
        form.SetTakeoffCurrent(c.always);
        form.SetShowAll(c.show);
        EXPECT_EQ(c.item, form.rgTakeoff->ItemIndex()) << c.always << c.show;
    }
    // Item 2 reads as false for both properties, yet setting both to false above selected item 0.
    // The two properties therefore can't carry this choice from one form to another.
    form.rgTakeoff->SetItemIndex(2);
    EXPECT_FALSE(form.TakeoffCurrent());
    EXPECT_FALSE(form.ShowAll());
}

TEST_F(SetupDialogTest, UnitsThemesRubberbandAndAcceptanceMapTheirValues)
{
    // Items 0, 1 and 2 stand for units 1, 3 and 2, so the index must not be taken for the value.
    // An unknown value such as 7 falls back to item 0 and reads back as 1.
    form.SetDefaultUnits(3);
    EXPECT_EQ(1, form.rgDefaultUnits->ItemIndex());
    form.SetDefaultUnits(7);
    EXPECT_EQ(0, form.rgDefaultUnits->ItemIndex());
    EXPECT_EQ(1, form.DefaultUnits());
    form.rgDefaultUnits->SetItemIndex(2);
    EXPECT_EQ(2, form.DefaultUnits());

    form.SetSetupTheme(14);
    EXPECT_EQ("Office 2013 Light Gray", form.lbThemes->currentItem()->text().toStdString());
    form.SetSetupTheme(16);
    EXPECT_EQ("Windows 10", form.lbThemes->currentItem()->text().toStdString());
    EXPECT_EQ(16, form.SetupTheme());
    // Raising the signal by hand does not itself move the current row, so the theme has to come
    // from the item passed along. It is 17 for row 3: theme numbers are not row numbers.
    emit form.lbThemes->itemClicked(form.lbThemes->item(3));
    EXPECT_EQ(17, form.SetupTheme());

    // 5 and 0 are not accepted and leave the last good width, 2, in place instead of being moved
    // to the nearest allowed one.
    form.SetRubberbandWidth(2);
    form.SetRubberbandWidth(5);
    form.SetRubberbandWidth(0);
    EXPECT_EQ(2, form.RubberbandWidth());

    // The check box has the opposite sense of the property: suppressing the acceptance unchecks
    // it.
    form.SetSuppressAcceptDrawing(true);
    EXPECT_FALSE(form.cbAcceptSingle->isChecked());
    EXPECT_TRUE(form.SuppressAcceptDrawing());

    // The choice of dual scales is enabled together with its check box, both when the property is
    // set and when the user clicks.
    form.SetUseDualScaleDefault(true);
    EXPECT_TRUE(form.rgDualScales->isEnabled());
    form.cbUseDualScale->click();
    EXPECT_FALSE(form.rgDualScales->isEnabled());
    EXPECT_FALSE(form.PrintMetaFiles());
}

TEST_F(SetupDialogTest, StyleRuleHidesTheStylesTabWhenSharingWithoutWriting)
{
    // The tab shows when styles are used and are either not shared or may be written. The Allow
    // Writing box shows when styles are both used and shared, even where the tab is hidden, so the
    // user can get the tab back.
    struct Case {
        bool use, share, allow;
        bool tab, allowVisible;
    };
    const Case cases[] = {{true, false, false, true, false},
                          {true, true, true, true, true},
                          {true, true, false, false, true},
                          {false, true, true, false, false}};
    for (const Case& c : cases) {
        form.SetUseStyles(c.use);
        form.SetShareStyles(c.share);
        form.SetAllowWriting(c.allow);
        form.StyleRule();
        EXPECT_EQ(c.tab, form.pcSetup->isTabVisible(TdlgAdvSetup_Base::pgStyles))
            << c.use << c.share;
        EXPECT_EQ(c.allowVisible, !form.cbAllowWriting->isHidden()) << c.use << c.share;
        EXPECT_EQ(c.use, !form.gbStyleFile->isHidden());
        EXPECT_EQ(c.use, !form.cbShowStylePanel->isHidden());
    }
    // Checking Share Styles clears Allow Writing first.
    form.SetUseStyles(true);
    // Starts with writing allowed and not shared, so the tab is visible at first and it is the
    // click that hides it.
    form.SetShareStyles(false);
    form.SetAllowWriting(true);
    form.cbShareStyles->click();
    EXPECT_FALSE(form.AllowWriting());
    EXPECT_FALSE(form.pcSetup->isTabVisible(TdlgAdvSetup_Base::pgStyles));
}

TEST_F(SetupDialogTest, OkIsBlockedByAMissingStyleFileWhileStylesAreUsed)
{
    form.SetUseStyles(true);
    // The folder "gone" is not created, so the path cannot exist.
    form.SetStyleFile(dir.File("gone/StyleSets.ini"));
    script->Push(mrOk, "Style File Error");
    form.btnOKClick();
    // A modal result of 0 means that the form was not closed: the user stays in Setup after the
    // message.
    EXPECT_EQ(0, form.ModalResult());
    EXPECT_EQ(std::vector<std::string>{"Style File Error|Style file does not exist. Please "
                                       "correct before leaving Setup."},
              Asked());

    // The same missing path no longer blocks OK, because the file is checked only while styles are
    // in use.
    form.SetUseStyles(false);
    form.btnOKClick();
    EXPECT_EQ(mrOk, form.ModalResult());
}

TEST_F(SetupDialogTest, BrowseTakesStyleSetsOfTheChosenFolderOrFallsBack)
{
    std::vector<std::string> changed;
    TStyleStringList other;
    // The owner supplies the list for the new file through the reference parameter. The form must
    // take over that pointer, which the comparison with &other checks.
    form.OnChangeStyleFile = [&](const std::string& file, TStyleStringList*& setList, TObject*) {
        changed.push_back(file);
        setList = &other;
    };
    std::filesystem::create_directories(dir.File("shared"));
    WriteAll(dir.File("shared/StyleSets.ini"), kStyles);
    other.LoadFromFile(dir.File("shared/StyleSets.ini"));
    // Queues an answer for the next file dialog, so it has to be called before the browse click.
    // The path is captured by value because the answer runs after this function has returned. The
    // dialog must come up with StyleSets.ini already selected.
    auto choose = [this](const std::string& file) {
        script->Push({"Style File", [file](QDialog& d) {
                          auto& dialog = dynamic_cast<QFileDialog&>(d);
                          EXPECT_EQ("StyleSets.ini",
                                    dialog.selectedFiles().front().section('/', -1).toStdString());
                          dialog.selectFile(QString::fromStdString(file));
                          return static_cast<int>(QDialog::Accepted);
                      }});
    };

    // Any file of the folder gives its StyleSets.ini, which is applied.
    choose(dir.File("shared/Other.ini"));
    form.btnBrowseStyleFileClick();
    const std::string shared = dir.File("shared/StyleSets.ini");
    EXPECT_EQ(shared, form.StyleFile());
    EXPECT_EQ(shared, form.InternalStyleFile());
    EXPECT_EQ(std::vector<std::string>{shared}, changed);
    EXPECT_EQ(&other, form.SetList());

    // A folder without one reverts to the internal file, which is not applied again.
    std::filesystem::create_directories(dir.File("empty"));
    choose(dir.File("empty/StyleSets.ini"));
    script->Push(mrOk, "Invalid Style File");
    form.btnBrowseStyleFileClick();
    // Reverts to the shared file, not to the one the fixture set, because the first browse made
    // the shared file the internal one.
    EXPECT_EQ(shared, form.StyleFile());
    EXPECT_EQ(1u, changed.size());
    EXPECT_EQ("Invalid Style File|The selected style file (" + dir.File("empty/StyleSets.ini") +
                  ") does not exist. Reverting to previous file.",
              Asked().back());
}

TEST_F(SetupDialogTest, DefaultResetsTheActivePageOnly)
{
    // Puts values of several pages away from their defaults, so that each reset shows both what it
    // changes and what it leaves alone.
    form.SetReportTitle1("Job");
    form.SetCompressPDF(true);
    form.SetDecimalPlaces(4);
    form.SetCursorStyle(0);
    form.SetSoundAction(3);
    form.SetShowLayerPanel(false);
    form.pcSetup->setCurrentIndex(TdlgAdvSetup_Base::pgReports);
    form.btnDefaultClick(false);
    EXPECT_EQ("Project:", form.ReportTitle1());
    EXPECT_EQ("Location:", form.ReportTitle2());
    EXPECT_EQ("Estimator:", form.ReportTitle3());
    EXPECT_FALSE(form.CompressPDF());
    // These two are not on the Reports page and keep their values; the cursor style returns to 2
    // only with the reset of the Takeoff page.
    EXPECT_EQ(4, form.DecimalPlaces());
    EXPECT_EQ(0, form.CursorStyle());

    form.pcSetup->setCurrentIndex(TdlgAdvSetup_Base::pgTakeoffWindow);
    form.btnDefaultClick(false);
    EXPECT_EQ(2, form.CursorStyle());
    EXPECT_EQ(0, form.SoundAction());
    EXPECT_TRUE(form.ShowLayerPanel());
    EXPECT_TRUE(form.ShowAll());
    EXPECT_TRUE(form.ShowViewToolbar());
    // Resetting these two pages asks nothing. The question about styles belongs to the Styles page
    // and to a reset of all pages.
    EXPECT_TRUE(Asked().empty());
}

TEST_F(SetupDialogTest, AltDefaultResetsEveryPageAndRestoresTheInstalledStyles)
{
    const std::string install = dir.File("install");
    std::filesystem::create_directories(install);
    WriteAll(install + "/StyleSets.ini", "[Default]=0\r\n  Installed=0,0,0,1,2,1\r\n");
    const std::string target = TdlgAdvOSSetup_V4::CommonStyleFile();
    std::filesystem::create_directories(std::filesystem::path(target).parent_path());
    // The target already holds other styles, so the restore has to overwrite an existing file and
    // not merely create one.
    WriteAll(target, kStyles);
    form.SetInstallPath(install);
    // The theme has no fixed default: the reset takes the one given here, hence 22 further down.
    form.SetDefaultTheme(22);
    std::vector<std::string> changed;
    // Loads the restored file into the fixture's own list, so the last check can see that the
    // event came after the copy had been made.
    form.OnChangeStyleFile = [&](const std::string& file, TStyleStringList*& setList, TObject*) {
        changed.push_back(file);
        list.LoadFromFile(file);
        setList = &list;
    };
    form.SetUseVector(false);
    form.SetDefaultUnits(2);
    form.SetDefaultCADColor(false);
    form.SetSnapGrid(3);
    form.SetOnlyShowTitleNew(true);
    form.SetShareStyles(true);
    // Themes is the active page, so the settings of other pages can return to their defaults only
    // through the reset of every page.
    form.pcSetup->setCurrentIndex(TdlgAdvSetup_Base::pgThemes);

    script->Push(mrYes, "Sirvella XL");
    form.btnDefaultClick(true);
    EXPECT_TRUE(form.UseVector());
    EXPECT_FALSE(form.ShareStyles());
    EXPECT_TRUE(form.AllowWriting());
    EXPECT_TRUE(form.ShowSave());
    EXPECT_EQ(1, form.DefaultUnits());
    EXPECT_TRUE(form.DefaultCADColor());
    EXPECT_EQ(0, form.SnapGrid());
    EXPECT_FALSE(form.OnlyShowTitleNew());
    EXPECT_EQ(22, form.SetupTheme());
    EXPECT_EQ(std::vector<std::string>{"Sirvella XL|Are you sure you want to restore the styles "
                                       "to the installed values?"},
              Asked());
    // The installed file is copied byte for byte to the common location, which then becomes both
    // the selected and the internal style file, announced by a single event.
    EXPECT_EQ("[Default]=0\r\n  Installed=0,0,0,1,2,1\r\n", ReadAll(target));
    EXPECT_EQ(target, form.StyleFile());
    EXPECT_EQ(target, form.InternalStyleFile());
    EXPECT_EQ(std::vector<std::string>{target}, changed);
    EXPECT_EQ("  Installed=0,0,0,1,2,1", list.Lines.at(1));
}

TEST_F(SetupDialogTest, RestoringInstalledStylesReportsAFailedCopyAndANoLeavesAll)
{
    // This folder does not exist, so the copy is bound to fail once the question is answered with
    // Yes.
    form.SetInstallPath(dir.File("nowhere"));
    form.pcSetup->setCurrentIndex(TdlgAdvSetup_Base::pgStyles);
    // After a No there is nothing further to answer, so one scripted answer is enough here, while
    // Yes needs a second for the failure message.
    script->Push(mrNo, "Sirvella XL");
    form.btnDefaultClick(false);
    EXPECT_EQ(styleFile, form.StyleFile());

    script->Push(mrYes, "Sirvella XL");
    script->Push(mrOk, "Sirvella XL");
    form.btnDefaultClick(false);
    EXPECT_EQ("Sirvella XL|Restoring the styles failed.", Asked().back());
    EXPECT_EQ(styleFile, form.StyleFile());
}

TEST_F(SetupDialogTest, BackupAndRestoreGoThroughTheLocalBackupFile)
{
    // Built from the redirected application data folder. The subfolders are not created here, so
    // the backup has to make them.
    const std::string backup = dir.File("appdata") + "/Quorvan/Sirvella XL/StyleSets.ini";
    // Restoring comes first, while no backup exists, to get the message about the missing file.
    script->Push(mrOk, "Restore Styles");
    form.btnRestoreClick();
    EXPECT_EQ("Restore Styles|Backup file " + backup + " does not exist.", Asked().back());

    script->Push(mrOk, "Backup Styles");
    form.btnBackupClick();
    EXPECT_EQ("Backup Styles|Styles are backed up in " + backup + ".", Asked().back());
    EXPECT_EQ(kStyles, ReadAll(backup));

    // Changes both the file and the loaded list, so the checks below prove that the restore wrote
    // the one and reloaded the other.
    WriteAll(styleFile, "[Default]=0\r\n  Changed=0,0,0,1,2,1\r\n");
    list.LoadFromFile(styleFile);
    script->Push(mrOk, "Restore Styles");
    form.btnRestoreClick();
    EXPECT_EQ("Restore Styles|Styles have been restored from " + backup + ".", Asked().back());
    EXPECT_EQ(kStyles, ReadAll(styleFile));
    // The file has -1 where the list has 12: loading replaces that value, so the list cannot be
    // compared with the file's text.
    EXPECT_EQ("  Exterior=255,12,0,2,3,3,4,EX", list.Lines.at(3));
}

TEST_F(SetupDialogTest, SoundFileFollowsTheWavItemAndTestPlaysTheChosenSound)
{
    // The path is kept but reads as empty while another sound is chosen. Selecting item 8 brings
    // it back without setting it again.
    form.SetSoundAction(0);
    form.SetSoundFile("/sounds/click.wav");
    EXPECT_EQ("", form.SoundFile());
    EXPECT_FALSE(form.edtSoundFile->isEnabled());
    form.SetSoundAction(8);
    EXPECT_EQ("/sounds/click.wav", form.SoundFile());
    EXPECT_TRUE(form.btnSoundFile->isEnabled());

    TRecordingSoundPlayer player;
    ScopedSoundPlayer scoped(&player);
    // The six clicks, counting the one after the path is cleared, leave four entries. The file
    // comes last in the list, so item 8 with an empty path plays nothing.
    for (int item : {0, 1, 6, 7, 8}) {
        form.SetSoundAction(item);
        form.btnSoundTestClick();
    }
    form.edtSoundFile->clear();
    form.btnSoundTestClick();
    EXPECT_EQ((std::vector<std::string>{"alias:SystemAsterisk", "alias:SystemExclamation",
                                        "alias:.Default", "file:/sounds/click.wav"}),
              player.Played);

    const std::string ding = dir.File("ding.wav");
    WriteAll(ding, "RIFF");
    script->Push({"Sound File", [ding](QDialog& d) {
                      dynamic_cast<QFileDialog&>(d).selectFile(QString::fromStdString(ding));
                      return static_cast<int>(QDialog::Accepted);
                  }});
    form.btnSoundFileClick();
    EXPECT_EQ(ding, form.SoundFile());
}

TEST_F(SetupDialogTest, DecimalSettingsAreWrittenOnlyAfterOk)
{
    const std::string ini = dir.File("SirvellaXL.ini");
    // The misspelled key is the one the dialog reads and writes; correcting it here would make the
    // settings invisible to it.
    WriteAll(ini, "[Print Preview]\r\nDecimal Places=3\r\nThousands Seperator=1\r\n");
    // Cancel has to come first. Both passes use one file and expect to open with 3 and 1, and an
    // OK run leaves 0 and 2 behind.
    for (int result : {mrCancel, mrOk}) {
        TTarnAdvOSSetupDlg dialog;
        dialog.SetINIFile(ini);
        dialog.SetINISection("Setup");
        // The form is created ahead of the run so that styles can be switched off; this form gets
        // no style file, and OK checks for one while styles are in use.
        TdlgAdvOSSetup_V4* shown = dialog.CreateForm();
        shown->SetUseStyles(false);
        script->Push({"Sirvella XL Setup", [result](QDialog& d) {
                          auto& setup = static_cast<TdlgAdvOSSetup_V4&>(d);
                          EXPECT_EQ(3, setup.DecimalPlaces());
                          EXPECT_EQ(1, setup.DecimalSeparator());
                          setup.SetDecimalPlaces(0);
                          setup.SetDecimalSeparator(2);
                          return result;
                      }});
        EXPECT_EQ(result, dialog.Execute_Int());
        dialog.FreeForm();
        // Opened after the run has ended, so that it reads what the dialog left in the file.
        TIniFile file(ini);
        EXPECT_EQ(result == mrOk ? "0" : "3",
                  file.ReadString("Print Preview", "Decimal Places", ""));
        EXPECT_EQ(result == mrOk ? "2" : "1",
                  file.ReadString("Print Preview", "Thousands Seperator", ""));
        // The width is stored after Cancel too, unlike the decimal settings.
        EXPECT_EQ("642", file.ReadString("Setup", "Width", ""));
    }
}

TEST_F(SetupDialogTest, EditShortcutsRaisesItsEventAndTheButtonPanelDoubleClickShrinks)
{
    int edits = 0;
    form.OnEditMenuShortcuts = [&](TObject*) { ++edits; };
    form.btnEditShortcuts->click();
    EXPECT_EQ(1, edits);
    EXPECT_EQ("dit Keyboard Shortcuts", form.btnEditShortcuts->toolTip().toStdString());

    // The form must be visible so that the double click reaches the panel as it would for a user;
    // it then shrinks from 642 by 498 to 600 by 392.
    form.show();
    QTest::mouseDClick(form.pnlButtons, Qt::LeftButton);
    EXPECT_EQ(QSize(600, 392), form.size());
}

// A click on Default resets the active page; a click with Alt held resets all six.
TEST_F(SetupDialogTest, DefaultClickResetsAllPagesOnlyWithAltHeld)
{
    form.show();
    form.pcSetup->setCurrentIndex(TdlgAdvSetup_Base::pgReports);
    form.SetReportTitle1("Job");
    form.SetCursorStyle(0);
    // Clicks the real button, whereas the tests above pass the Alt state as an argument. This
    // covers the step that reads the modifier from the event.
    QTest::mouseClick(form.btnDefault, Qt::LeftButton);
    EXPECT_EQ("Project:", form.ReportTitle1());
    EXPECT_EQ(0, form.CursorStyle());
    EXPECT_TRUE(Asked().empty());

    // No declines just the restoring of the styles; the other settings are reset all the same, as
    // the cursor style shows.
    script->Push(mrNo, "Sirvella XL");
    QTest::mouseClick(form.btnDefault, Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(2, form.CursorStyle());
    EXPECT_EQ(1u, Asked().size()) << "the styles question";
    form.hide();
}

} // namespace
} // namespace tarn
