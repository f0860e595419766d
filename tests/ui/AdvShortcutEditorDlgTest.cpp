/*
 * Drives the shortcut editor and the change form it opens, then checks what reaches the actions.
 * Actions or menu items become "caption=shortcut" rows; an accepted change goes into its row, and
 * only OK in the editor writes the rows back. The scripted answers nest: the editor's is pushed
 * before Execute, the change form's inside the editor's callback, just before btnChange is
 * clicked. A shortcut is a number with the key in the low byte and modifier bits above it, so
 * 0x4049 reads as Ctrl+I.
 */
#include "ui/AdvShortcutEditorDlg.h"

#include "platform/shell/ScriptedAnswers.h"
#include "ui/ActionList.h"
#include "ui/TarnAdvValueListEditor.h"
#include "ui/TarnShortcutEditor.h"
#include "ui/dlgAdvShortcutChange.h"
#include "ui/dlgAdvShortcutEditor.h"
#include "widgets/TarnAdvGlowButton.h"

#include "tests/platform/settings/TempFolder.h"
#include "tests/support/Screenshot.h"

#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tarn {
namespace {

TEST(CleanShortcutCaptionTest, DropsTheFirstAmpersandAndTheEllipsis)
{
    // Only the first ampersand goes, so "Center && Radius" keeps one. The cut runs from the
    // ellipsis to the end of the text: "&Open... file" becomes "Open".
    const std::pair<const char*, const char*> cases[] = {
        {"Scale...", "Scale"},       {"Circle - Center && Radius", "Circle - Center & Radius"},
        {"E&xit (OK)", "Exit (OK)"}, {"Load...", "Load"},
        {"&Open... file", "Open"},   {"Plain", "Plain"},
    };
    for (const auto& [caption, cleaned] : cases)
        EXPECT_EQ(cleaned, CleanShortcutCaption(caption)) << caption;
}

// One call of the message event, kept so that a test can check caption, text and type after the
// dialogs have closed.
struct MessageRecord {
    std::string Caption;
    std::string Text;
    TMsgDlgType Type;
};

// Holds an editor bound to an empty action list, a private INI file and a recorder for its
// messages. Tests fill the list or swap in a menu before they call Run.
class AdvShortcutEditorDlgTest : public ::testing::Test {
protected:
    AdvShortcutEditorDlgTest()
    {
        dialog.SetINIFile(dir.File("SirvellaXL.ini"));
        dialog.SetINISection("Keyboard Shortcuts Editor");
        dialog.ActionList = &list;
        // Sets up the reserved shortcuts, against which the clash test has Ctrl+S refused.
        dialog.UseReservedShortCuts();
        // Records each message and answers OK in its place. Tests that need another reaction
        // assign their own handler over this one.
        dialog.OnMessageEvent = [this](const std::string& caption, const std::string& text,
                                       TMsgDlgType type, TMsgDlgButtons, int, TMsgDlgBtn,
                                       int& result, TObject*) {
            messages.push_back({caption, text, type});
            result = mrOk;
        };
    }

    QAction* AddAction(const char* caption, TShortCut shortCut, int tag = 0, bool visible = true,
                       const char* category = "File")
    {
        // The list is the QObject parent and deletes the action, so the returned pointer is good
        // only as long as the list lives.
        auto* action = new QAction(caption, &list);
        SetActionShortCut(*action, shortCut);
        SetActionTag(*action, tag);
        SetActionCategory(*action, category);
        action->setVisible(visible);
        list.Add(action);
        return action;
    }

    // Runs the editor; `act` works on the shown list form and returns its result.
    bool Run(const std::function<int(TdlgAdvShortcutEditor&)>& act)
    {
        script->Push({"Edit Keyboard Shortcuts", [act](QDialog& d) {
                          auto& form = static_cast<TdlgAdvShortcutEditor&>(d);
                          const int result = act(form);
                          // Taken after `act`, so the picture shows the state the test left
                          // behind, while the form still exists.
                          tarn::test::SaveTestScreenshot(form);
                          return result;
                      }});
        return dialog.Execute();
    }

    // The next change form: selects `row`, presses Change and answers with `act`.
    static void Change(TdlgAdvShortcutEditor& f, int row, const std::string& function,
                       const std::function<int(TdlgAdvShortcutChange&)>& act)
    {
        // Row 0 is the header, so entry i of the list is at row i + 1.
        f.vleShortCut->SetRow(row);
        // A static function cannot reach the fixture's `script`, so it goes through the shared
        // instance. The quotes are part of the text, which keeps "Zoom" from standing for "Zoomed
        // Sheet".
        TScriptedAnswers::Instance().Push({"\"" + function + "\"", [act](QDialog& d) {
                                               return act(static_cast<TdlgAdvShortcutChange&>(d));
                                           }});
        // The change form runs modally inside this click. When it returns, the row holds the new
        // value or the old one.
        f.btnChange->click();
    }

    static std::vector<std::string> Lines(const TdlgAdvShortcutEditor& f)
    {
        std::vector<std::string> lines;
        for (int i = 0; i < f.EntryCount(); ++i)
            lines.push_back(f.EntryLine(i));
        return lines;
    }

    testing_support::TempFolder dir;
    ScopedScriptedAnswers script;
    // Declared before the dialog that points to it, so the dialog is destroyed first.
    TActionList list;
    TAdvShortcutEditorDlg dialog;
    std::vector<MessageRecord> messages;
};

TEST_F(AdvShortcutEditorDlgTest, ListsVisibleActionsBelowTag1000SortedAndCleaned)
{
    AddAction("&Scale...", 0x0053);
    AddAction("Zoom In", 0x006B);
    AddAction("Hidden", 0x0048, 0, false);
    AddAction("Internal", 0x0049, 1000);
    AddAction("Negative", 0x004E, -1);
    AddAction("E&xit (OK)", 0);
    // The tag limit works upwards only: 1000 is left out, -1 is listed. Order follows the cleaned
    // captions, and a shortcut of 0 leaves the text after the equals sign empty.
    Run([&](TdlgAdvShortcutEditor& f) {
        EXPECT_EQ(
            (std::vector<std::string>{"Exit (OK)=", "Negative=N", "Scale=S", "Zoom In=Num +"}),
            Lines(f));
        // Four entries and the header row.
        EXPECT_EQ(5, f.vleShortCut->RowCount());
        EXPECT_EQ("Function", f.vleShortCut->Cells(0, 0));
        EXPECT_EQ("Shortcut", f.vleShortCut->Cells(1, 0));
        tarn::test::SaveScreenshot(f, "ShortcutEditor");
        return mrCancel;
    });
    // The list is built anew for each run, so options changed in between take effect. "Hidden" now
    // appears, but "Internal" stays out because its tag still excludes it.
    dialog.ShowNotVisible = true;
    dialog.UseCategory = true;
    Run([&](TdlgAdvShortcutEditor& f) {
        EXPECT_EQ(
            (std::vector<std::string>{"File: Exit (OK)=", "File: Hidden=H", "File: Negative=N",
                                      "File: Scale=S", "File: Zoom In=Num +"}),
            Lines(f));
        return mrCancel;
    });
}

TEST_F(AdvShortcutEditorDlgTest, MenusAreWalkedWithTheirPathWhenRecursing)
{
    // Without an action list, the entries come from the menu set below.
    dialog.ActionList = nullptr;
    QMenu menu;
    QAction* open = menu.addAction("&Open...");
    SetActionShortCut(*open, 0x004F);
    menu.addSeparator();
    QMenu* view = menu.addMenu("&View");
    QAction* zoom = view->addAction("Zoom &In");
    SetActionShortCut(*zoom, 0x4049);
    menu.addAction("Gone")->setVisible(false);
    dialog.ShortcutMenu = &menu;
    // Without Recurse the submenu gives no row at all, neither for itself nor for its items. The
    // separator and the invisible item are skipped too.
    Run([&](TdlgAdvShortcutEditor& f) {
        EXPECT_EQ((std::vector<std::string>{"Open=O"}), Lines(f));
        return mrCancel;
    });
    dialog.Recurse = true;
    Run([&](TdlgAdvShortcutEditor& f) {
        EXPECT_EQ((std::vector<std::string>{"Open=O", "View->Zoom In=Ctrl+I"}), Lines(f));
        Change(f, 2, "View->Zoom In", [](TdlgAdvShortcutChange& c) {
            // Only the key is replaced. The form opened with 0x4049, so its Ctrl bit stays: 0x4000
            // + 0x5A = 0x405A.
            QTest::keyClick(c.edtShortcut, Qt::Key_Z);
            return mrOk;
        });
        return mrOk;
    });
    EXPECT_EQ(0x405A, ActionShortCut(*zoom)) << "the menu item gets the new key, Ctrl kept";

    dialog.ShortcutMenu = nullptr;
    // The submenu is now the starting point, so its name no longer stands in front of the item.
    // The text shows the shortcut written by the run before.
    dialog.ShortcutItem = view->menuAction();
    Run([&](TdlgAdvShortcutEditor& f) {
        EXPECT_EQ((std::vector<std::string>{"Zoom In=Ctrl+Z"}), Lines(f));
        return mrCancel;
    });
}

TEST_F(AdvShortcutEditorDlgTest, ClashesAreRefusedWithTheirMessages)
{
    QAction* save = AddAction("Save Drawing", 0x0044);
    QAction* zoom = AddAction("Zoom", 0x005A);
    QAction* store = AddAction("Zoomed Sheet", 0x4043);
    Run([&](TdlgAdvShortcutEditor& f) {
        // Rows: 1 Save Drawing=D, 2 Zoom=Z, 3 Zoomed Sheet=Ctrl+C (reserved, and its own).
        Change(f, 3, "Zoomed Sheet", [](TdlgAdvShortcutChange& c) {
            EXPECT_EQ(0x4043, c.Shortcut());
            return mrOk; // its own shortcut, reserved or not
        });
        // Z belongs to row 2, so this is refused with the first message and the row keeps D.
        Change(f, 1, "Save Drawing", [](TdlgAdvShortcutChange& c) {
            QTest::keyClick(c.edtShortcut, Qt::Key_Z);
            return mrOk;
        });
        // No row uses Ctrl+S; it is refused because it is reserved, which gives the second
        // message.
        Change(f, 1, "Save Drawing", [](TdlgAdvShortcutChange& c) {
            c.btnCtrl->click();
            QTest::keyClick(c.edtShortcut, Qt::Key_S);
            EXPECT_EQ("Ctrl+S", c.edtShortcut->text().toStdString());
            tarn::test::SaveScreenshot(c, "ChangeShortcut");
            return mrOk;
        });
        EXPECT_EQ((std::vector<std::string>{"Save Drawing=D", "Zoom=Z", "Zoomed Sheet=Ctrl+C"}), Lines(f));
        // The form opens with D again, so neither refused key was left in the entry. An entry's
        // own shortcut does not count as a clash.
        Change(f, 1, "Save Drawing", [](TdlgAdvShortcutChange& c) {
            EXPECT_EQ(0x44, c.Shortcut());
            return mrOk; // its own shortcut
        });
        Change(f, 2, "Zoom", [](TdlgAdvShortcutChange& c) {
            c.btnClear->click();
            return mrOk;
        });
        // Zoom was cleared just before. No shortcut, value 0, may be shared by many entries, so
        // this raises no message.
        Change(f, 1, "Save Drawing", [](TdlgAdvShortcutChange& c) {
            c.btnClear->click();
            return mrOk; // 0 while another entry has none
        });
        // A cleared row shows a space after the equals sign, unlike a row that had no shortcut
        // from the start, where nothing follows it.
        EXPECT_EQ((std::vector<std::string>{"Save Drawing= ", "Zoom= ", "Zoomed Sheet=Ctrl+C"}), Lines(f));
        return mrOk;
    });
    // Six changes were tried and just the two refused ones may leave a message. An ASSERT, because
    // the entries are indexed next.
    ASSERT_EQ(2u, messages.size());
    EXPECT_EQ("Change Shortcut", messages[0].Caption);
    EXPECT_EQ("Z is already used, please select another shortcut", messages[0].Text);
    EXPECT_EQ(mtWarning, messages[0].Type);
    EXPECT_EQ("Ctrl+S is reserved for another use, please select a different shortcut",
              messages[1].Text);
    EXPECT_EQ(0, ActionShortCut(*save));
    EXPECT_EQ(0, ActionShortCut(*zoom));
    EXPECT_EQ(0x4043, ActionShortCut(*store));
}

TEST_F(AdvShortcutEditorDlgTest, ModifiersComeOnlyFromTheButtons)
{
    QAction* save = AddAction("Save", 0x0041);
    Run([&](TdlgAdvShortcutEditor& f) {
        Change(f, 1, "Save", [](TdlgAdvShortcutChange& c) {
            EXPECT_FALSE(c.btnCtrl->isChecked());
            QTest::keyClick(c.edtShortcut, Qt::Key_Control, Qt::ControlModifier);
            QTest::keyClick(c.edtShortcut, Qt::Key_S, Qt::ControlModifier);
            EXPECT_EQ(0x0053, c.Shortcut()) << "Ctrl held down is not taken";
            QTest::keyClick(c.edtShortcut, Qt::Key_VolumeUp);
            EXPECT_EQ(0x0053, c.Shortcut()) << "a key with no code is ignored";
            c.btnShift->click();
            c.btnAlt->click();
            // 0x53 for S, plus 0x2000 for Shift and 0x8000 for Alt.
            EXPECT_EQ(0xA053, c.Shortcut());
            EXPECT_EQ("Shift+Alt+S", c.edtShortcut->text().toStdString());
            return mrOk;
        });
        // The form now starts from the row's value, 0xA053, although the action itself still holds
        // 0x0041 until the editor is closed with OK.
        Change(f, 1, "Save", [](TdlgAdvShortcutChange& c) {
            EXPECT_TRUE(c.btnShift->isChecked()) << "buttons follow the entry's value";
            EXPECT_TRUE(c.btnAlt->isChecked());
            EXPECT_FALSE(c.btnCtrl->isChecked());
            c.btnClear->click();
            // Without a key the value is plain 0; the pressed Shift and Alt buttons alone must not
            // leave 0xA000 behind.
            EXPECT_EQ(0, c.Shortcut());
            EXPECT_TRUE(c.btnShift->isChecked()) << "Clear keeps the buttons";
            return mrCancel;
        });
        return mrCancel;
    });
    EXPECT_EQ(0x0041, ActionShortCut(*save)) << "Cancel writes nothing";
    Run([&](TdlgAdvShortcutEditor& f) {
        Change(f, 1, "Save", [](TdlgAdvShortcutChange& c) {
            // Qt tells the number pad's 0 from the main one only by this modifier. It does count,
            // unlike a held Ctrl, and gives 0x60.
            QTest::keyClick(c.edtShortcut, Qt::Key_0, Qt::KeypadModifier);
            return mrOk;
        });
        return mrOk;
    });
    EXPECT_EQ(0x0060, ActionShortCut(*save)) << "OK writes the actions";
}

TEST_F(AdvShortcutEditorDlgTest, ChangeOnARowWithoutAnEntryDoesNothing)
{
    QAction* hidden = AddAction("Hidden", 0x0048, 0, false);
    QAction* internal = AddAction("Internal", 0x0049, 1000);
    EXPECT_TRUE(Run([&](TdlgAdvShortcutEditor& f) {
        EXPECT_EQ(0, f.EntryCount());
        EXPECT_EQ(2, f.vleShortCut->RowCount()) << "the grid still shows a data row";
        EXPECT_EQ(1, f.vleShortCut->Row());
        // Row 1 is selected but there is no entry 0 behind it, so the click must stop before it
        // looks one up.
        f.btnChange->click();
        return mrOk;
    }));
    // No answer was queued for a change form, so one that opened would be recorded here. The
    // single request below is the editor itself.
    EXPECT_TRUE(script->Unanswered().empty()) << "no change form was shown";
    EXPECT_EQ(1u, script->Asked().size());
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(0x0048, ActionShortCut(*hidden));
    EXPECT_EQ(0x0049, ActionShortCut(*internal));
}

TEST_F(AdvShortcutEditorDlgTest, AChangeFormThatCannotSaveItsSettingsSaysSoOnceAndTheKeyHolds)
{
    // The settings file's folder is a regular file: no one, root included, can write it.
    std::ofstream(dir.File("blocker")) << "a file, not a folder\n";
    const std::string ini = dir.File("blocker") + "/SirvellaXL.ini";
    dialog.SetINIFile(ini);
    QAction* save = AddAction("Save", 0x0041);
    bool ok = false;
    // The result is assigned inside the macro, so that both the absence of an exception and the
    // return value can be checked.
    EXPECT_NO_THROW(ok = Run([&](TdlgAdvShortcutEditor& f) {
                        // The change form answers first; the error messages after it take the OKs.
                        f.vleShortCut->SetRow(1);
                        // Queued by hand, not through Change(), because the plain OKs must be in
                        // the queue behind this answer before the button is clicked.
                        script->Push({"\"Save\"", [](QDialog& d) {
                                          QTest::keyClick(
                                              static_cast<TdlgAdvShortcutChange&>(d).edtShortcut,
                                              Qt::Key_Z);
                                          return mrOk;
                                      }});
                        for (int i = 0; i < 4; ++i)
                            script->Push(mrOk);
                        f.btnChange->click();
                        EXPECT_EQ((std::vector<std::string>{"Save=Z"}), Lines(f));
                        EXPECT_TRUE(f.isVisible()) << "the editor goes on";
                        return mrOk;
                    }));
    EXPECT_TRUE(ok);
    EXPECT_EQ(0x005A, ActionShortCut(*save)) << "the new key is kept";
    // The change form's settings and the editor's, each reported once by the form that failed.
    std::vector<std::string> failures;
    // A report may arrive through the message event or as a dialog request, answered or not, so
    // all three records are searched for the same text.
    for (const MessageRecord& m : messages)
        if (m.Text == "Unable to write to " + ini)
            failures.push_back(m.Caption);
    // This `list` is a loop variable that hides the fixture's action list.
    for (const auto* list : {&script->Asked(), &script->Unanswered()})
        for (const TDialogRequest& r : *list)
            if (r.Text == "Unable to write to " + ini)
                failures.push_back(r.Caption);
    EXPECT_EQ(2u, failures.size());
}

// The host's message handler fails while Change refuses a clash: the failure is the editor's
// error, shown once through the same handler, and the editor goes on.
TEST_F(AdvShortcutEditorDlgTest, AFailingMessageHandlerDuringChangeIsShownOnceAndTheEditorGoesOn)
{
    AddAction("Save Drawing", 0x0044);
    AddAction("Zoom", 0x005A);
    const std::string failure = "The host cannot show messages now.";
    bool fail = true;
    dialog.OnMessageEvent = [&](const std::string& caption, const std::string& text,
                                TMsgDlgType type, TMsgDlgButtons, int, TMsgDlgBtn, int& result,
                                TObject*) {
        // exchange() returns the old value and stores false, so only the first call throws. That
        // call is the warning about Z; the second one brings the error about the failed handler
        // and is recorded.
        if (std::exchange(fail, false))
            throw std::runtime_error(failure);
        messages.push_back({caption, text, type});
        result = mrOk;
    };
    bool goesOn = false;
    EXPECT_TRUE(Run([&](TdlgAdvShortcutEditor& f) {
        // The exception must not leave the button's click, and the refused key must not reach the
        // row.
        EXPECT_NO_THROW(Change(f, 1, "Save Drawing", [](TdlgAdvShortcutChange& c) {
            QTest::keyClick(c.edtShortcut, Qt::Key_Z);
            return mrOk;
        }));
        goesOn = f.isVisible();
        EXPECT_EQ((std::vector<std::string>{"Save Drawing=D", "Zoom=Z"}), Lines(f));
        return mrOk;
    }));
    EXPECT_TRUE(goesOn);
    // The clash warning itself was never recorded, as its call threw. The one entry is the report
    // of that failure.
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ(failure, messages[0].Text);
    EXPECT_EQ(mtError, messages[0].Type);
}

TEST_F(AdvShortcutEditorDlgTest, ExecuteIsTrueAfterCancelAndWithNothingToEdit)
{
    AddAction("Save", 0x0041);
    EXPECT_TRUE(Run([](TdlgAdvShortcutEditor&) { return mrCancel; }));
    // Neither a list nor a menu is set now, so Execute returns true without showing a form. The
    // count below is still 1, from the run before.
    dialog.ActionList = nullptr;
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(1u, script->Asked().size()) << "nothing to edit shows nothing";
    // An index past the end reads as 0, and a write there is ignored: it neither stores 5 nor
    // enlarges the array, whose size is still 8 at the end.
    EXPECT_EQ(0, dialog.UsedShortCut(300));
    dialog.SetUsedShortCut(300, 5);
    EXPECT_EQ(0, dialog.UsedShortCut(300));
    EXPECT_EQ(0x4060, dialog.UsedShortCut(7));
    EXPECT_EQ(8, dialog.ShortCutArraySize);
}

TEST_F(AdvShortcutEditorDlgTest, ForgetsADestroyedActionList)
{
    {
        // The inner scope destroys the list while the dialog still refers to it. The reference
        // must turn null by itself, or Execute would read a dead object.
        TActionList gone;
        dialog.ActionList = &gone;
    }
    EXPECT_TRUE(dialog.ActionList.isNull());
    EXPECT_TRUE(dialog.Execute());
    EXPECT_TRUE(script->Asked().empty());
}

} // namespace
} // namespace tarn
