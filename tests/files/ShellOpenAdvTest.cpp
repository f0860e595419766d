/*
 * Drives the open dialog over a small folder tree of its own: type filters, moving between
 * folders, typed names, closing, stored settings and layout. Tests call the dialog directly, or
 * inside Run, which shows it modally and lets a scripted answer act on it. The list reads folders
 * in the background, so after a move or a filter change a test waits through Names for the entries
 * it needs before it selects one. Folders reached by the shortcut buttons enter a list of recent
 * folders, which Back, Forward and the folder menu walk and which closing with a drawing saves.
 */
#include "files/dlgShellOpenAdv.h"

#include "display/TarnCursors.h"
#include "files/AeroWizardButton.h"
#include "files/JamShellList.h"
#include "files/TarnJamShellCombo.h"
#include "platform/shell/NetworkMounts.h"
#include "platform/shell/ScriptedAnswers.h"
#include "widgets/AdvPanel.h"
#include "widgets/MRUFileList.h"
#include "widgets/ScreenInfo.h"
#include "widgets/TarnAdvComboBox.h"
#include "widgets/TarnAdvEdit.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvGroupBox.h"

#include "tests/files/DrawingTestFiles.h"
#include "tests/platform/settings/TempFolder.h"
#include "tests/support/Screenshot.h"

#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace tarn {
namespace {

using testing_support::ReadAll;
using testing_support::TempFolder;
using testing_support::WriteAll;

// Pairs of caption and patterns, four types in all, so valid filter indexes run from 0 to 3. Index
// 3 lists all files.
const char* const kFilter = "AutoCAD DWG |*.dwg|Tagged Image File (TIFF) |*.tif;*.tiff|"
                            "Adobe PDF |*.pdf|All Files |*.*|";

// Sets environment variables for the life of a test.
class ScopedEnvironment {
public:
    void Set(const char* name, const std::string& value)
    {
        // The pointer is kept, not a copy of the text, so names must outlive this object; string
        // literals do.
        names_.push_back(name);
        ::setenv(name, value.c_str(), 1);
    }
    // Variables are removed, whether or not they had a value before the test.
    ~ScopedEnvironment()
    {
        for (const char* name : names_)
            ::unsetenv(name);
    }

private:
    std::vector<const char*> names_;
};

// A dialog over a folder tree of its own: documents, desktop, temporary and drawings folders
// with a few files, and a settings file in the same place.
class ShellOpenAdvTest : public ::testing::Test {
protected:
    ShellOpenAdvTest()
    {
        for (const char* sub : {"Documents", "Desktop", "Temp", "Drawings", "Drawings/Level 2"})
            std::filesystem::create_directories(dir.File(sub));
        // The dialog member is already constructed when these are set, so they reach it through
        // lookups it makes later.
        env.Set("TARN_DOCUMENTS_DIR", Path("Documents"));
        env.Set("TARN_DESKTOP_DIR", Path("Desktop"));
        env.Set("TARN_TEMP_DIR", Path("Temp"));
        // The extensions mix upper and lower case to show that filters ignore it. The contents are
        // a dummy letter; a test that needs a real drawing overwrites its file. With the folder
        // Level 2 and the three links below, Drawings holds ten entries, the number several tests
        // wait for.
        for (const char* name :
             {"A101.PDF", "site.dxf", "scan.Tif", "notes.txt", "cover.ps", "old plans.lnk"})
            WriteAll(Path("Drawings/") + name, "x");
        // The links cover three targets: a folder beside them, a folder elsewhere and a file.
        std::filesystem::create_symlink(Path("Drawings/Level 2"), Path("Drawings/to level 2"));
        std::filesystem::create_symlink(Path("Documents"), Path("Drawings/docs link"));
        WriteAll(Path("Drawings/Level 2/L2.pdf"), "x");
        std::filesystem::create_symlink(Path("Drawings/Level 2/L2.pdf"), Path("Drawings/L2 link"));

        dlg.SetINISection("Open Dialog");
        dlg.SetINIFile(ini);
        dlg.SetFilter(kFilter);
        dlg.SetCustomButtonCaption("Drawings");
        dlg.SetCustomButtonPath(Path("Drawings"));
        // A fixed number instead of chance makes what the dialog derives from it the same in each
        // run.
        dlg.Random = [](int) { return 2; };
    }
    std::string Path(const std::string& sub) const { return dir.File(sub); }

    // The list once the model has read its folder and shows what `ready` waits for.
    QStringList Names(const std::function<bool(const QStringList&)>& ready = nullptr)
    {
        QStringList names;
        // Without `ready` the wait is for any entry at all, so an empty folder would run into the
        // timeout and fail. After a filter change pass a condition, such as the expected count,
        // because the earlier entries may still be showing.
        const bool loaded = QTest::qWaitFor(
            [&] {
                names = dlg.JamShellList1->ItemNames();
                return dlg.JamShellList1->Loaded() && (ready ? ready(names) : !names.isEmpty());
            },
            5000);
        EXPECT_TRUE(loaded) << names.join(", ").toStdString();
        // Sorted without regard to case, so the expected lists do not depend on the view's order:
        // "docs link" comes before "L2 link".
        names.sort(Qt::CaseInsensitive);
        return names;
    }
    // Shows the dialog; `act` runs with it shown and answers its result.
    int Run(const std::function<int()>& act)
    {
        // The script lives for this one call. The screenshot is taken after `act`, so it shows the
        // state that `act` leaves behind, and the value of `act` is what ShowModal returns.
        ScopedScriptedAnswers script;
        script->Push({"", [&](QDialog& d) {
                          const int result = act();
                          test::SaveTestScreenshot(d);
                          return result;
                      }});
        return dlg.ShowModal();
    }
    std::string Section() const
    {
        // Reads the file anew and returns everything from the section's heading to the end, or an
        // empty string when the section was never written.
        const std::string text = ReadAll(ini);
        const size_t at = text.find("[Open Dialog]");
        return at == std::string::npos ? std::string() : text.substr(at);
    }

    ScopedScreenMetrics screen{{96, 1600, 1000, {0, 0, 1600, 960}}};
    TempFolder dir;
    ScopedEnvironment env;
    // Initialised from `dir`, so it must stay declared after it; the dialog comes last and is
    // destroyed first.
    std::string ini = dir.File("SirvellaXL.ini");
    TdlgShellOpenAdv dlg;
};

TEST_F(ShellOpenAdvTest, TypeItemsFilterTheListAndAnIndexOutOfRangeIsIgnored)
{
    EXPECT_EQ("AutoCAD DWG (*.dwg)|Tagged Image File (TIFF) (*.tif;*.tiff)|Adobe PDF (*.pdf)|"
              "All Files (*.*)",
              dlg.Filter());
    // The list gets *.lnk added to each type's patterns, so Windows shortcuts stay listed whatever
    // type is chosen. The combo's captions do not show the addition.
    const char* listFilters[] = {"*.dwg;*.lnk", "*.tif;*.tiff;*.lnk", "*.pdf;*.lnk", "*.*;*.lnk"};
    for (int i = 0; i < 4; ++i) {
        dlg.SetFilterIndex(i);
        EXPECT_EQ(i, dlg.FilterIndex());
        EXPECT_EQ(listFilters[i], dlg.JamShellList1->Filter().toStdString());
    }
    // One past the end and one before the start: both leave the index at 3, where the loop ended.
    dlg.SetFilterIndex(4);
    dlg.SetFilterIndex(-1);
    EXPECT_EQ(3, dlg.FilterIndex());
}

// Folders and links are always listed; files match their patterns in any case.
TEST_F(ShellOpenAdvTest, TheListShowsFoldersLinksAndMatchingFilesWithoutRegardToCase)
{
    ASSERT_TRUE(dlg.GoToFolder(Path("Drawings")));
    // Five entries appear in all three cases: Level 2, the three links and old plans.lnk. With
    // index 1, for example, scan.Tif joins them and makes six; "L2 link" is listed there although
    // its target is a PDF.
    const struct {
        int index;
        QStringList names;
    } cases[] = {
        {1, {"docs link", "L2 link", "Level 2", "old plans.lnk", "scan.Tif", "to level 2"}},
        {2, {"A101.PDF", "docs link", "L2 link", "Level 2", "old plans.lnk", "to level 2"}},
        {3,
         {"A101.PDF", "cover.ps", "docs link", "L2 link", "Level 2", "notes.txt", "old plans.lnk",
          "scan.Tif", "site.dxf", "to level 2"}},
    };
    for (const auto& c : cases) {
        dlg.SetFilterIndex(c.index);
        EXPECT_EQ(c.names, Names([&](const QStringList& n) { return n.size() == c.names.size(); }))
            << c.index;
    }
}

TEST_F(ShellOpenAdvTest, DoubleClickEntersFoldersFollowsLinksAndIgnoresWindowsShortcuts)
{
    dlg.SetFilterIndex(3);
    ASSERT_TRUE(dlg.GoToFolder(Path("Drawings")));
    Names([](const QStringList& n) { return n.size() == 10; });
    // An empty `selected` means that only the folder is checked. A link to a file leads to the
    // folder of its target and selects the target, while the .lnk file stays selected where it is.
    const struct {
        const char* item;
        std::string folder;
        std::string selected;
    } cases[] = {
        {"Level 2", Path("Drawings/Level 2"), ""},
        {"to level 2", Path("Drawings/Level 2"), ""},
        {"docs link", Path("Documents"), ""},
        {"L2 link", Path("Drawings/Level 2"), Path("Drawings/Level 2/L2.pdf")},
        {"old plans.lnk", Path("Drawings"), Path("Drawings/old plans.lnk")},
    };
    for (const auto& c : cases) {
        // The previous case may have moved to another folder, so each one starts again from
        // Drawings with the list complete.
        ASSERT_TRUE(dlg.GoToFolder(Path("Drawings")));
        Names([](const QStringList& n) { return n.size() == 10; });
        ASSERT_TRUE(
            dlg.JamShellList1->SelectPath(QString::fromStdString(Path("Drawings/") + c.item)));
        dlg.JamShellList1DblClick();
        EXPECT_EQ(c.folder, dlg.ListFolder()) << c.item;
        if (!c.selected.empty()) {
            // The condition does the selecting itself: it is retried until the new folder has been
            // read far enough to contain the file.
            Names([&](const QStringList&) {
                return dlg.JamShellList1->SelectPath(QString::fromStdString(c.selected));
            });
            EXPECT_EQ(c.selected, dlg.FileName()) << c.item;
        }
    }
}

TEST_F(ShellOpenAdvTest, WithNoStoredFoldersBackAndForwardAreDisabled)
{
    // Both start as true, so a false result must have come from the dialog.
    bool back = true, forward = true;
    Run([&] {
        back = dlg.AeroWizardButton1->BackEnabled();
        forward = dlg.AeroWizardButton1->ForwardEnabled();
        return 2;
    });
    EXPECT_FALSE(back);
    EXPECT_FALSE(forward);
}

// Each click puts its folder at the front of the recent list, which is why the front is compared
// inside the loop.
TEST_F(ShellOpenAdvTest, ShortcutButtonsGoToTheirFoldersAndRememberThem)
{
    const struct {
        QToolButton* button;
        std::string folder;
    } cases[] = {
        {dlg.sbMyDocs, Path("Documents")},
        {dlg.sbDesktop, Path("Desktop")},
        {dlg.sbTemp, Path("Temp")},
        {dlg.sbCustom, Path("Drawings")},
    };
    for (const auto& c : cases) {
        c.button->click();
        EXPECT_EQ(c.folder, dlg.ListFolder()) << c.button->text().toStdString();
        EXPECT_EQ(c.folder, dlg.mruFolder->Items().front());
    }
    dlg.sbMyComp->click();
    // The computer view has no path of its own, so the folder is empty and the root appears as a
    // named entry. The recent list stays at the four folders visited before.
    EXPECT_EQ("", dlg.ListFolder());
    EXPECT_TRUE(dlg.JamShellList1->ItemNames().contains("File System (/)"));
    EXPECT_EQ(4u, dlg.mruFolder->Items().size()) << "Computer is not remembered";

    // Without a drawings folder the button goes to the documents.
    dlg.SetCustomButtonPath("");
    dlg.sbCustom->click();
    EXPECT_EQ(Path("Documents"), dlg.ListFolder());
}

TEST_F(ShellOpenAdvTest, BackForwardAndTheRecentFolderMenuWalkTheRememberedFolders)
{
    dlg.sbMyDocs->click();
    dlg.sbDesktop->click();
    dlg.sbTemp->click();
    // Most recent first: Temp, Desktop, Documents.
    EXPECT_FALSE(dlg.AeroWizardButton1->ForwardEnabled());
    EXPECT_TRUE(dlg.AeroWizardButton1->BackEnabled());
    // Walking moves a position through the list without reordering it: Temp is 0, Back goes to
    // Desktop at 1 and Documents at 2, where Back ends, and Forward returns to 1.
    dlg.BackClick();
    EXPECT_EQ(Path("Desktop"), dlg.ListFolder());
    dlg.BackClick();
    EXPECT_EQ(Path("Documents"), dlg.ListFolder());
    EXPECT_FALSE(dlg.AeroWizardButton1->BackEnabled());
    EXPECT_TRUE(dlg.AeroWizardButton1->ForwardEnabled());
    dlg.ForwardClick();
    EXPECT_EQ(Path("Desktop"), dlg.ListFolder());

    // The menu is filled on this call, so it is rebuilt before its items are read. Temp still
    // comes first, which confirms that walking left the order alone.
    dlg.RebuildFolderMenu();
    const QList<QAction*> items = dlg.popFolder->actions();
    ASSERT_EQ(3, items.size());
    EXPECT_EQ(QString::fromStdString(Path("Temp")), items[0]->text());
    // Choosing from the menu counts as a new visit, unlike Back: Documents moves to the front and
    // the position with it, so nothing lies ahead and Back is available again.
    items[2]->trigger();
    EXPECT_EQ(Path("Documents"), dlg.ListFolder());
    EXPECT_EQ(Path("Documents"), dlg.mruFolder->Items().front());
    EXPECT_FALSE(dlg.AeroWizardButton1->ForwardEnabled());
    EXPECT_TRUE(dlg.AeroWizardButton1->BackEnabled());
}

TEST_F(ShellOpenAdvTest, AltClickOnDrawingsOffersTheSelectedItemsFolder)
{
    ASSERT_TRUE(dlg.GoToFolder(Path("Drawings/Level 2")));
    dlg.SetFilterIndex(3);
    Names();
    ASSERT_TRUE(
        dlg.JamShellList1->SelectPath(QString::fromStdString(Path("Drawings/Level 2/L2.pdf"))));
    ScopedScriptedAnswers script;
    // 6 is the value of Yes, the answer that changes the button's folder.
    script->Push(6, "Change Folder");
    // A real mouse event is sent because click() carries no modifier keys.
    QTest::mouseClick(dlg.sbCustom, Qt::LeftButton, Qt::AltModifier);
    ASSERT_EQ(1u, script->Asked().size());
    EXPECT_EQ("Press Yes to change the folder for the Drawingsbutton to \r\n" +
                  Path("Drawings/Level 2") + ".\r\n\r\nOtherwise Press No.",
              script->Asked()[0].Text);
    EXPECT_EQ(Path("Drawings/Level 2"), dlg.CustomButtonPath());
    EXPECT_EQ(Path("Drawings/Level 2"), dlg.ListFolder()) << "the question does not move";
}

TEST_F(ShellOpenAdvTest, TypedNamesFilterEnterFoldersAndSelectFiles)
{
    int result = Run([&] {
        dlg.SetFilterIndex(3);
        EXPECT_TRUE(dlg.GoToFolder(Path("Drawings")));
        // Waits for the complete listing, since the selections further down need their files to be
        // there.
        Names([](const QStringList& n) { return n.size() == 10; });
        // OK without a selection does nothing, whatever is typed.
        dlg.FilenameEd->setText("*.pdf");
        dlg.btnOK->click();
        // Lets pending events run, so a close set off by the click would have happened before
        // visibility is checked.
        QTest::qWait(20);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ("*.*;*.lnk", dlg.JamShellList1->Filter().toStdString());

        // With a file that is not a drawing selected, a pattern filters without closing.
        EXPECT_TRUE(
            dlg.JamShellList1->SelectPath(QString::fromStdString(Path("Drawings/notes.txt"))));
        dlg.btnOK->click();
        QTest::qWait(20);
        EXPECT_TRUE(dlg.isVisible());
        // A typed pattern replaces the filter as it stands, without *.lnk added. That is why old
        // plans.lnk is missing from the five names, while the folder and the real links remain.
        EXPECT_EQ("*.pdf", dlg.JamShellList1->Filter().toStdString());
        EXPECT_EQ((QStringList{"A101.PDF", "docs link", "L2 link", "Level 2", "to level 2"}),
                  Names([](const QStringList& n) { return n.size() == 5; }));

        // A folder of the list is entered, with the typed text selected.
        dlg.SetFilterIndex(3);
        Names([](const QStringList& n) { return n.size() == 10; });
        EXPECT_TRUE(
            dlg.JamShellList1->SelectPath(QString::fromStdString(Path("Drawings/cover.ps"))));
        dlg.FilenameEd->setText("Level 2");
        dlg.btnOK->click();
        QTest::qWait(20);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(Path("Drawings/Level 2"), dlg.ListFolder());
        EXPECT_EQ(dlg.FilenameEd->text(), dlg.FilenameEd->selectedText());

        // Typing an existing file of the list selects it and asks for its preview.
        Names([](const QStringList& n) { return n.contains("L2.pdf"); });
        // The key press below has to reach the edit box, so the window must be active and the box
        // focused first.
        dlg.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dlg));
        dlg.FilenameEd->setFocus();
        const QString typed = QString::fromStdString(Path("Drawings/Level 2/L2.pdf"));
        // The path is set up to "L2.pd" and the last letter arrives as a key press, so a single
        // keystroke completes the name, just as with a user typing.
        dlg.FilenameEd->setText(typed.chopped(1));
        dlg.FilenameEd->end(false);
        QTest::keyClicks(dlg.FilenameEd, typed.right(1));
        EXPECT_EQ(Path("Drawings/Level 2/L2.pdf"), dlg.FileName());
        // The preview follows the selection with a delay; SelItemPath catching up with FileName is
        // the sign that it was asked for.
        EXPECT_TRUE(QTest::qWaitFor([&] { return dlg.SelItemPath() == dlg.FileName(); }, 2000));
        test::SaveScreenshot(dlg, "open-dialog-typed-file");
        return 2;
    });
    EXPECT_EQ(2, result);
}

TEST_F(ShellOpenAdvTest, OkPagesAndFilesCloseWithTheDrawingAndSaveTheSettings)
{
    const struct {
        TTarnAdvGlowButton* button;
        bool pages, files;
    } cases[] = {{dlg.btnOK, false, false},
                 {dlg.OpenPagesBtn, true, false},
                 {dlg.OpenFilesBtn, false, true}};
    // The buttons take a drawing once its preview has loaded it: two pages for "Pages".
    testing_support::WriteTestTiff(Path("Drawings/scan.Tif"), 60, 40, 2);
    // The same dialog is shown three times, so the flags set by one button must not carry over to
    // the next: OpenPagesBtn sets the first one and OpenFilesBtn has to clear it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button->text().toStdString());
        const int result = Run([&] {
            dlg.sbCustom->click();
            dlg.SetFilterIndex(1);
            Names([](const QStringList& n) { return n.contains("scan.Tif"); });
            EXPECT_TRUE(
                dlg.JamShellList1->SelectPath(QString::fromStdString(Path("Drawings/scan.Tif"))));
            // The button becomes enabled after the preview has loaded the file, so clicking
            // straight after the selection would be too early.
            EXPECT_TRUE(QTest::qWaitFor([&] { return c.button->isEnabled(); }, 2000));
            c.button->click();
            // The button closes the dialog by itself. The answer then passes on the result the
            // dialog already has, so the 1 expected below comes from the button.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !dlg.isVisible(); }, 2000));
            return dlg.result();
        });
        EXPECT_EQ(1, result);
        EXPECT_EQ(c.pages, dlg.LoadAllPages());
        EXPECT_EQ(c.files, dlg.LoadAllFiles());
        EXPECT_EQ(Path("Drawings/scan.Tif"), dlg.FileName());
        EXPECT_EQ(Path("Drawings"), dlg.InitialPath());
    }
    const std::string section = Section();
    // The comparison starts here because the keys before this one are not all checked. Three
    // visits to Drawings leave one folder item, as the next key is already the tree width.
    const size_t tail = section.find("Folder List Item 1=");
    ASSERT_NE(std::string::npos, tail) << section;
    EXPECT_EQ("Folder List Item 1=" + Path("Drawings") +
                  "\r\n"
                  "Tree Width=200\r\n"
                  "Show Preview Panel=1\r\n"
                  "Preview Width=225\r\n"
                  "Last Drawing Path=" +
                  Path("Drawings") +
                  "\r\n"
                  "View Style=3\r\n"
                  "Acrobat Nag Count=7\r\n",
              section.substr(tail));
    EXPECT_NE(std::string::npos, section.find("Height Adjusted=0\r\n"));
}

TEST_F(ShellOpenAdvTest, CancelWritesNoSettings)
{
    Run([&] {
        // Moves first, so there is a changed recent folder that could have been saved.
        dlg.sbMyDocs->click();
        return 2;
    });
    EXPECT_EQ("", Section());
}

TEST_F(ShellOpenAdvTest, StoredSettingsComeBackWhenShown)
{
    // Written before the second dialog exists, with values that differ from those saved in the
    // test above, so defaults cannot pass for stored settings.
    WriteAll(ini, "[Open Dialog]\r\nFolder List Item 1=" + Path("Desktop") +
                      "\r\nFolder List Item 2=" + Path("Temp") +
                      "\r\nTree Width=150\r\nShow Preview Panel=0\r\nLast Drawing Path=" +
                      Path("Drawings") + "\r\nView Style=2\r\nAcrobat Nag Count=9\r\n");
    TdlgShellOpenAdv fresh;
    fresh.SetFilter(kFilter);
    fresh.SetFilterIndex(3);
    // The section is set before the file, because naming the file reads the settings at once.
    fresh.SetINISection("Open Dialog");
    fresh.SetINIFile(ini);
    EXPECT_FALSE(fresh.PreviewEnabled()) << "read as soon as the file is named";
    EXPECT_EQ(Path("Drawings"), fresh.InitialPath());
    ScopedScriptedAnswers script;
    script->Push({"", [&](QDialog&) {
                      // The dialog opens in the last drawing folder, although the recent list
                      // holds only Desktop and Temp. Back is available from there, Forward is not.
                      EXPECT_EQ(Path("Drawings"), fresh.ListFolder());
                      EXPECT_EQ((std::vector<std::string>{Path("Desktop"), Path("Temp")}),
                                fresh.mruFolder->Items());
                      EXPECT_FALSE(fresh.AeroWizardButton1->ForwardEnabled());
                      EXPECT_TRUE(fresh.AeroWizardButton1->BackEnabled());
                      EXPECT_EQ(TJamShellList::vsList, fresh.JamShellList1->ViewStyle());
                      EXPECT_TRUE(fresh.ListBtn->isChecked());
                      EXPECT_FALSE(fresh.pnlPreview->isVisible());
                      EXPECT_EQ(150, fresh.Splitter1->sizes().value(0));
                      EXPECT_EQ(9, fresh.AcrobatNagCount());
                      EXPECT_TRUE(QTest::qWaitFor(
                          [&] { return fresh.JamShellList1->ItemNames().size() == 10; }));
                      test::SaveScreenshot(fresh, "open-dialog-list-view-no-preview");
                      return 2;
                  }});
    fresh.ShowModal();
}

TEST_F(ShellOpenAdvTest, AStoredFolderThatDoesNotExistFallsBackToTheDocuments)
{
    // The stored default "C:\" has no meaning here.
    std::string folder;
    Run([&] {
        folder = dlg.ListFolder();
        return 2;
    });
    EXPECT_EQ(Path("Documents"), folder);
}

// A folder on a network share is reached where the share is mounted; one whose share is not
// mounted does not exist here.
TEST_F(ShellOpenAdvTest, NetworkPathsAreShownWhereTheirShareIsMounted)
{
    const std::string mountPoint = Path("Drawings");
    // One made-up mount line places the share //srv/plans at the Drawings folder, so the rest of
    // the network path, "Level 2", is looked up below it. The server is found although its name is
    // written in capitals.
    SetMountTableReader([&] { return "//srv/plans " + mountPoint + " cifs rw 0 0\n"; });
    EXPECT_TRUE(dlg.GoToFolder("\\\\SRV\\plans\\Level 2"));
    EXPECT_EQ(Path("Drawings/Level 2"), dlg.ListFolder());
    EXPECT_FALSE(dlg.GoToFolder("\\\\other\\share"));
    // The reader refers to a local variable and must be taken out before the test returns.
    SetMountTableReader(nullptr);
}

// With the help cursor, a click shows help instead of doing its work.
TEST_F(ShellOpenAdvTest, AClickWithTheHelpCursorOnlyResetsTheCursor)
{
    ASSERT_TRUE(dlg.GoToFolder(Path("Drawings/Level 2")));
    // The cursor is shared by the whole application. The first click uses it up and restores the
    // default, so the second click on the same button moves up.
    SetScreenCursor(crHelp);
    dlg.MoveUpBtn->click();
    EXPECT_EQ(Path("Drawings/Level 2"), dlg.ListFolder());
    EXPECT_EQ(crDefault, ScreenCursor());
    dlg.MoveUpBtn->click();
    EXPECT_EQ(Path("Drawings"), dlg.ListFolder());
}

TEST_F(ShellOpenAdvTest, LocateNameSetsTheCaption)
{
    dlg.SetLocateName("A101.pdf");
    EXPECT_EQ("Locate Drawing File: A101.pdf", dlg.windowTitle().toStdString());
    dlg.SetLocateName("");
    EXPECT_EQ("Open Drawing File", dlg.windowTitle().toStdString());
    dlg.setWindowTitle("Changed");
    // The name was already empty, so this call changes nothing and the title set by hand remains.
    dlg.SetLocateName("");
    EXPECT_EQ("Changed", dlg.windowTitle().toStdString()) << "only a change resets it";
}

TEST_F(ShellOpenAdvTest, LookupModeAndSingleFileModeSetTheButtons)
{
    // Turning lookup mode on takes OK away until something enables it again; turning it off gives
    // it back.
    dlg.SetIsLookup(true);
    EXPECT_FALSE(dlg.btnOK->isEnabled());
    dlg.SetIsLookup(false);
    EXPECT_TRUE(dlg.btnOK->isEnabled());
    EXPECT_FALSE(dlg.SingleFileMode());
    dlg.SetSingleFileMode(true);
    EXPECT_TRUE(dlg.SingleFileMode());
    // isHidden() tells whether the button itself was hidden. isVisible() would be false in either
    // case, as the dialog is never shown here.
    EXPECT_TRUE(dlg.OpenFilesBtn->isHidden());
}

// The top row: a wide form keeps the combo 400 wide with the buttons after it; a narrow one
// aligns the buttons to the right edge. The bottom row: laid out at the page panel, or at the
// file list's right edge.
TEST_F(ShellOpenAdvTest, BothLayoutsOfTheTwoButtonRows)
{
    Run([&] {
        dlg.sbCustom->click();
        dlg.SetFilterIndex(3);
        Names([](const QStringList& n) { return n.size() == 10; });
        dlg.resize(1116, 620);
        QTest::qWait(20);
        // Called directly, so the row is certainly laid out for the new size before it is
        // measured.
        dlg.Panel1Resize();
        EXPECT_EQ(400, dlg.JamShellCombo1->width());
        // The row is checked as a chain from the combo onwards, with gaps of 8, 8, 1, 8 and 24. As
        // right() is a button's last pixel, 1 is added to get its outer edge.
        EXPECT_EQ(dlg.JamShellCombo1->geometry().right() + 1 + 8, dlg.MoveUpBtn->x());
        EXPECT_EQ(dlg.MoveUpBtn->geometry().right() + 1 + 8, dlg.ListBtn->x());
        EXPECT_EQ(dlg.ListBtn->geometry().right() + 1 + 1, dlg.DetailsBtn->x());
        EXPECT_EQ(dlg.DetailsBtn->geometry().right() + 1 + 8, dlg.PreviewBtn->x());
        EXPECT_EQ(dlg.PreviewBtn->geometry().right() + 1 + 24, dlg.HelpBtn->x());
        test::SaveScreenshot(dlg, "open-dialog-wide");

        dlg.resize(600, 500);
        QTest::qWait(20);
        dlg.Panel1Resize();
        // Now the chain is fixed at the other end: the help button ends 8 before the panel's edge,
        // and the combo gives up width to keep its gap of 8.
        EXPECT_EQ(dlg.Panel1->width() - 8, dlg.HelpBtn->geometry().right() + 1);
        EXPECT_EQ(dlg.MoveUpBtn->x() - 8, dlg.JamShellCombo1->geometry().right() + 1);
        EXPECT_LT(dlg.JamShellCombo1->width(), 400);
        test::SaveScreenshot(dlg, "open-dialog-narrow");

        dlg.resize(1116, 620);
        QTest::qWait(20);
        dlg.LayoutButtonsToPanel();
        // The buttons form two columns, OK with Cancel and Pages with Files. The columns are 4
        // apart and end 8 before the page panel, and the name box ends 8 before the first column.
        EXPECT_EQ(dlg.pnlPage->x() - 8, dlg.OpenPagesBtn->geometry().right() + 1);
        EXPECT_EQ(dlg.OpenPagesBtn->x() - 4, dlg.btnOK->geometry().right() + 1);
        EXPECT_EQ(dlg.btnOK->x(), dlg.btnCancel->x());
        EXPECT_EQ(dlg.OpenPagesBtn->x(), dlg.OpenFilesBtn->x());
        EXPECT_EQ(dlg.btnOK->x() - 8, dlg.FilenameEd->geometry().right() + 1);

        dlg.LayoutButtonsToList();
        // The list and the buttons may sit in different parents, so both edges are converted to
        // dialog coordinates before they are compared.
        const int listRight =
            dlg.JamShellList1->mapTo(&dlg, QPoint(dlg.JamShellList1->width(), 0)).x();
        EXPECT_EQ(listRight,
                  dlg.OpenPagesBtn->mapTo(&dlg, QPoint(dlg.OpenPagesBtn->width(), 0)).x());
        EXPECT_EQ(dlg.OpenPagesBtn->x() - dlg.OpenPagesBtn->width() - 4, dlg.btnOK->x());
        EXPECT_EQ(dlg.btnCancel->x() - 8, dlg.TypeCb->geometry().right() + 1);
        // Single file mode does without the second column, so OK moves to the list's right edge.
        // The layout is run again because it depends on the mode.
        dlg.SetSingleFileMode(true);
        dlg.LayoutButtonsToList();
        EXPECT_EQ(listRight, dlg.btnOK->mapTo(&dlg, QPoint(dlg.btnOK->width(), 0)).x());
        test::SaveScreenshot(dlg, "open-dialog-single-file");

        // Without the preview the page panel keeps its own width.
        dlg.SetPreviewEnabled(false);
        EXPECT_FALSE(dlg.pnlPreview->isVisible());
        dlg.LayoutButtonsToPanel();
        // The panel no longer takes its width from the preview: it is 276 wide and ends flush with
        // the button row.
        EXPECT_EQ(276, dlg.pnlPage->width());
        EXPECT_EQ(dlg.pnlButtons->width(), dlg.pnlPage->geometry().right() + 1);
        return 2;
    });
}

} // namespace
} // namespace tarn
