// The theme in force reaches the takeoff window through the controller, and message text
// stays readable under the black styles.

#include "MainFormFixture.h"

#include "tests/support/Screenshot.h"

#include "control/ControlFolders.h"
#include "control/Themes.h"
#include "takeoff/TarnAdvDigifOSM.h"
#include "takeoff/dlg_AdvSetupOS_V4.h"
#include "takeoff/fAdvOSTakeoffMulti.h"
#include "widgets/AdvPanel.h"
#include "widgets/AdvStyleSet.h"
#include "widgets/FormStyler.h"
#include "widgets/dlgAdvMessage.h"

#include <QDialog>
#include <QLabel>

namespace tarn::test {
namespace {

// Asks the window itself and not the controller, so a theme that stops at the controller is
// noticed.
TTMSStyle WindowThemeOf(TSirvella_IF_Adv& form)
{
    return form.TarnDigitizer_InterfaceOSM()->MultiWindow().Theme();
}

TEST_F(MainFormTest, AppliedThemeStylesTheTakeoffWindow)
{
    WriteFile(DefaultStyleFilePath(), "[Style Sets]\r\n");
    TSirvella_IF_Adv& form = StartForm(16);
    EXPECT_EQ(tsOffice2016White, form.TarnDigitizer_InterfaceOSM()->Style());
    EXPECT_EQ(tsOffice2016White, WindowThemeOf(form));
    // Compares pointers: window and controller must share one styler object, not two with equal
    // settings.
    EXPECT_EQ(form.TarnDigitizer_InterfaceOSM()->MultiWindow().FormStyler(),
              form.TarnDigitizer_InterfaceOSM()->FormStyler());

    // A theme chosen in setup reaches the window too.
    answers_->Push({"Sirvella XL Setup", [](QDialog& dialog) {
                        static_cast<TdlgAdvOSSetup_V4&>(dialog).SetSetupTheme(21);
                        return static_cast<int>(mrOk);
                    }});
    EXPECT_EQ(1, form.digitize_Setup());
    EXPECT_EQ(tsOffice2019Black, WindowThemeOf(form));
    EXPECT_EQ(tsOffice2019Black, form.TarnDigitizer_InterfaceOSM()->Style());
}

TEST_F(MainFormTest, ReplacedThemeStylesTheTakeoffWindowAndItsMessageIsReadable)
{
    // Theme 1 (Office 2007 Obsidian) in host version 17 becomes Office 2019 Black, announced
    // by a message in the new style.
    WriteFile(PerUserSettingsFile(), "[Main]\r\nTheme=1\r\n");
    // Stays 0 if the message never appears, which makes the final check fail.
    int contrast = 0;
    // Queued before StartForm because the message is shown during the start. The colours have to
    // be read in here, while the dialog exists.
    answers_->Push({"Unsupported Theme", [&](QDialog& dialog) {
                        auto& box = static_cast<TdlgAdvMessage&>(dialog);
                        const QColor text = box.Label1->palette().color(QPalette::WindowText);
                        const QColor panel = box.pnlDialog->palette().color(QPalette::Window);
                        // Qt gives lightness from 0 to 255. Text at 230 on a panel at 40 would
                        // give 190, and so would the reverse; a difference of 100 or less fails.
                        contrast = std::abs(text.lightness() - panel.lightness());
                        SaveScreenshot(dialog, "message-office2019black");
                        return 1;
                    }});
    TSirvella_IF_Adv& form = StartForm(17);
    EXPECT_EQ(21, form.Theme());
    EXPECT_EQ(tsOffice2019Black, WindowThemeOf(form));
    EXPECT_GT(contrast, 100);
}

// Another style file chosen in setup reaches the takeoff window, whose style file the form
// keeps and saves.
TEST_F(MainFormTest, StyleFileChosenInSetupIsTheWindowsAndIsSaved)
{
    WriteFile(DefaultStyleFilePath(), "[Style Sets]\r\n");
    const std::string other = Path("styles/StyleSets.ini");
    WriteFile(other, "[Walls]=0\r\n  Exterior=255,0,0,1,2,0\r\n");
    TSirvella_IF_Adv& form = StartForm(16);
    TTarnAdvDigitizer_InterfaceOSM& controller = *form.TarnDigitizer_InterfaceOSM();
    // The control is dereferenced in the answer and again after the setup, so a null pointer ends
    // the test here.
    ASSERT_NE(nullptr, controller.StyleSetControl());
    EXPECT_EQ(DefaultStyleFilePath(), controller.StyleFile());
    answers_->Push({"Sirvella XL Setup", [&](QDialog& dialog) {
                        auto& setup = static_cast<TdlgAdvOSSetup_V4&>(dialog);
                        setup.SetStyleFile(other);
                        // Starts as null and is filled in by the handler, which takes it by
                        // reference.
                        TStyleStringList* list = nullptr;
                        // Calls the handler directly, as no one picks a file in the dialog during
                        // the test.
                        setup.OnChangeStyleFile(other, list, &setup);
                        // The addresses must match: the dialog gets the controller's own list, not
                        // a copy of it.
                        EXPECT_EQ(&controller.StyleSetControl()->SetList(), list);
                        return static_cast<int>(mrOk);
                    }});
    EXPECT_EQ(1, form.digitize_Setup());
    // The path is held in several places, and after OK the controller, its internal style file,
    // the window and the style set control must all agree on it.
    EXPECT_EQ(other, controller.StyleFile());
    EXPECT_EQ(other, controller.MultiWindow().StyleFile());
    EXPECT_EQ(other, controller.InternalStyleFile());
    EXPECT_EQ(other, controller.StyleSetControl()->StyleFile);
    // Shuts the form down before the settings file is read.
    ShutDownForm();
    // The CR LF is part of the search, so a longer path that merely begins the same way does not
    // match.
    EXPECT_NE(ReadFile(PerUserSettingsFile()).find("Style File=" + other + "\r\n"),
              std::string::npos);
}

} // namespace
} // namespace tarn::test
