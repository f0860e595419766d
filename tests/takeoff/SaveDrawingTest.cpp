/*
 * Checks the question shown after a drawing was rotated or resized: its texts, its two linked
 * check boxes, its Yes and No results and its help call. Choices go in through setters, are
 * changed by clicks inside a scripted modal run, and are read back through ShowAgain() and
 * AlwaysSave() after the dialog has ended. The scripted handler has to be pushed before ExecModal.
 */
#include "takeoff/dlgAdvSaveDrawing.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvGroupBox.h"
#include "widgets/TarnAdvLabel.h"
#include "widgets/TarnAdvOfficeCheckBox.h"

#include "tests/takeoff/ScaleTestSupport.h"

namespace tarn {
namespace {

class SaveDrawingTest : public testing_support::DialogTest {};

TEST_F(SaveDrawingTest, TextsAreExact)
{
    Tdlg_AdvSaveDrawing form;
    EXPECT_EQ("Save Drawing Changes", form.windowTitle().toStdString());
    // The comparison is character for character, so the spacing counts too, including the two
    // spaces before "makes".
    EXPECT_EQ("You have rotated or resized the drawing. Would you like to save the changes? "
              "Saving the changes  makes opening the file faster. Press Yes to save the file, "
              "No to skip saving the file.",
              form.lblMessage->text().toStdString());
    EXPECT_EQ("Do not show this dialog again.", form.cbDoNotShow->text().toStdString());
    EXPECT_EQ("Always save changed drawings.", form.cbAlwaysSave->text().toStdString());
    // Qt uses the ampersand to mark the shortcut letter, and text() returns it with the caption.
    EXPECT_EQ("&Yes", form.btnOK->text().toStdString());
    EXPECT_EQ("&No", form.btnCancel->text().toStdString());
    EXPECT_EQ("Help", form.btnHelp->text().toStdString());
}

// "Always save" can only be chosen together with "Do not show this dialog again.".
TEST_F(SaveDrawingTest, AlwaysSaveFollowsDoNotShowAgain)
{
    // showAgain is the inverse of the check box: false means "Do not show" is checked, which
    // enables "Always save".
    struct Case {
        bool showAgain;
        bool alwaysEnabled;
    } cases[] = {{false, true}, {true, false}};
    for (const Case& c : cases) {
        Tdlg_AdvSaveDrawing form;
        form.SetINIFile(ini);
        form.SetShowAgain(c.showAgain);
        form.SetAlwaysSave(true);
        EXPECT_EQ(!c.showAgain, form.cbDoNotShow->isChecked());
        bool enabledOnShow = false;
        bool enabledAfterClick = false;
        script->Push({"Save Drawing Changes", [&](QDialog& d) {
                          // Read before and after the click, because the one click must flip the
                          // enabled state at once, without reopening the dialog.
                          enabledOnShow = form.cbAlwaysSave->isEnabled();
                          if (!c.showAgain)
                              tarn::test::SaveScreenshot(d, "SaveDrawingDialog");
                          form.cbDoNotShow->click();
                          enabledAfterClick = form.cbAlwaysSave->isEnabled();
                          return mrCancel;
                      }});
        ExecModal(form);
        EXPECT_EQ(c.alwaysEnabled, enabledOnShow) << c.showAgain;
        EXPECT_EQ(!c.alwaysEnabled, enabledAfterClick) << c.showAgain;
        EXPECT_EQ(!c.showAgain, form.ShowAgain()) << "the click changed the choice";
        // Disabling the box does not clear it: in the first row the click disables it, and
        // AlwaysSave() still returns the true set above.
        EXPECT_TRUE(form.AlwaysSave());
    }
}

TEST_F(SaveDrawingTest, YesAndNoEndTheDialog)
{
    struct Case {
        bool yes;
        int result;
    } cases[] = {{true, mrOk}, {false, mrCancel}};
    for (const Case& c : cases) {
        Tdlg_AdvSaveDrawing form;
        form.SetINIFile(ini);
        // Both positions are taken before the click ends the dialog; Yes must stand left of No on
        // the same line.
        QPoint yesAt;
        QPoint noAt;
        script->Push({"", [&](QDialog&) {
                          yesAt = form.btnOK->pos();
                          noAt = form.btnCancel->pos();
                          (c.yes ? form.btnOK : form.btnCancel)->click();
                          ProcessMessages();
                          // 99 is neither expected result, so mrOk and mrCancel must come from the
                          // clicked button.
                          return 99;
                      }});
        EXPECT_EQ(c.result, ExecModal(form));
        EXPECT_EQ(8, yesAt.y());
        EXPECT_EQ(8, noAt.y());
        EXPECT_LT(yesAt.x(), noAt.x());
    }
}

TEST_F(SaveDrawingTest, HelpShowsTheFormsTopic)
{
    // The form is never shown here; click() runs the button's handler without that.
    Tdlg_AdvSaveDrawing form;
    form.HelpFile = "/opt/SirvellaXL.chm";
    form.HelpContext = 5910;
    form.btnHelp->click();
    // Stops the test on an empty list, where back() would be undefined.
    ASSERT_FALSE(help.Calls.empty());
    EXPECT_EQ((TRecordingHelpViewer::Call{"topic", "/opt/SirvellaXL.chm", 5910}),
              help.Calls.back());
}

} // namespace
} // namespace tarn
