/*
 * Checks how the main form picks its theme, replaces a stored one and takes a new one from the
 * setup dialog. A theme comes from the host version or from the settings file read at the start,
 * and the form then shows it as a style. Since dialogs open inside StartForm and digitize_Setup,
 * settings and scripted answers have to be in place before those calls. Afterwards the tests
 * compare the form's theme, its style, the dialogs asked and the saved file.
 */
#include "MainFormFixture.h"

#include "tests/support/Screenshot.h"

#include "control/ControlFolders.h"
#include "control/Themes.h"
#include "takeoff/TarnAdvDigifOSM.h"
#include "takeoff/dlg_AdvSetupOS_V4.h"
#include "widgets/FormStyler.h"
#include "widgets/TarnSaver.h"

#include <QDialog>

namespace tarn::test {
namespace {

TEST_F(MainFormTest, FirstExcelVersionPicksTheThemeAndLaterWritesKeepIt)
{
    for (int version : {0, 7, 14, 15, 16, 17, 99}) {
        // A fresh form for each version, because the first version written settles the theme for
        // good.
        TSirvella_IF_Adv& form = MakeForm();
        form.SetExcelVersion(version);
        const int theme = ThemeForExcelVersion(version);
        EXPECT_EQ(form.Theme(), theme) << version;
        EXPECT_EQ(form.SetupTheme(), theme) << version;
        EXPECT_EQ(form.TarnDigitizer_InterfaceOSM()->DefaultTheme, theme) << version;
        // Writes a version other than the first: 15, or 16 where 15 came first. The version
        // changes and the theme stays.
        form.SetExcelVersion(version == 15 ? 16 : 15);
        EXPECT_EQ(form.Theme(), theme) << version;
        EXPECT_EQ(form.fExcelVersion, version == 15 ? 16 : 15);
    }
    // -1 is "not set yet": the next write still picks.
    TSirvella_IF_Adv& form = MakeForm();
    form.SetExcelVersion(-1);
    EXPECT_EQ(form.Theme(), 20);
    form.SetExcelVersion(16);
    EXPECT_EQ(form.Theme(), 19);
}

TEST_F(MainFormTest, FirstStartInHostVersion16ShowsOffice2016White)
{
    TSirvella_IF_Adv& form = StartForm(16);
    EXPECT_EQ(form.Theme(), 19);
    EXPECT_EQ(form.afsMain->Style(), tsOffice2016White);
}

TEST_F(MainFormTest, StoredThemesNoLongerOfferedAreReplacedWithAMessage)
{
    struct Case {
        int stored;
        int excelVersion;
        int theme;
        const char* message;
    };
    // Each row gives the stored theme, the host version and the theme that must replace it. For
    // example, 4 stored and version 16 lead to 19, and the message names both themes.
    const Case cases[] = {
        {12, 15, 13, "Office 2010 Black is no longer supported. Changing to Office 2013 Gray"},
        {4, 16, 19, "Office 2003 Silver is no longer supported. Changing to Office 2016 White"},
        {1, 17, 21, "Office 2007 Obsidian is no longer supported. Changing to Office 2019 Black"},
    };
    for (const Case& c : cases) {
        WriteFile(PerUserSettingsFile(), "[Main]\r\nTheme=" + std::to_string(c.stored) + "\r\n");
        // Forgets the dialogs of the previous round, so that the first one asked below belongs to
        // this start.
        answers_->Clear();
        answers_->Push({"Unsupported Theme", [&](QDialog& dialog) {
                            SaveScreenshot(dialog, QString("UnsupportedTheme%1").arg(c.stored));
                            return 1;
                        }});
        TSirvella_IF_Adv& form = StartForm(c.excelVersion);
        EXPECT_EQ(form.Theme(), c.theme) << c.stored;
        EXPECT_EQ(form.SetupTheme(), c.theme) << c.stored;
        EXPECT_EQ(form.afsMain->Style(), ThemeStyle(c.theme));
        const TDialogRequest expected{"Unsupported Theme", c.message};
        // front() on an empty list is undefined, so the test stops here if nothing was asked.
        ASSERT_FALSE(answers_->Asked().empty());
        EXPECT_EQ(answers_->Asked().front(), expected) << c.stored;
        // The file is read after the form has shut down, when it must hold the replacement instead
        // of the stored number.
        ShutDownForm();
        EXPECT_NE(ReadFile(PerUserSettingsFile()).find("Theme=" + std::to_string(c.theme)),
                  std::string::npos);
    }
}

TEST_F(MainFormTest, ThemeNumberOutsideTheTableShowsAsWindows10WithoutMessage)
{
    WriteFile(PerUserSettingsFile(), "[Main]\r\nTheme=30\r\n");
    WriteFile(DefaultStyleFilePath(), "[Style Sets]\r\n");
    TSirvella_IF_Adv& form = StartForm(16);
    // The number is kept as stored although it has no style of its own; the fallback affects the
    // look alone.
    EXPECT_EQ(form.Theme(), 30);
    EXPECT_EQ(form.afsMain->Style(), tsWindows10);
    EXPECT_TRUE(answers_->Unanswered().empty());
}

// Answers the setup dialog with `theme` chosen, ending it with `result`.
TScriptedAnswer SetupAnswer(int theme, int result, const QString& picture)
{
    // Captures by value: the answer runs after this function has returned, when a reference to the
    // picture name could be dangling.
    return {"Sirvella XL Setup", [=](QDialog& dialog) {
                // The cast is unchecked and relies on the caption above to select the setup
                // dialog.
                static_cast<TdlgAdvOSSetup_V4&>(dialog).SetSetupTheme(theme);
                SaveScreenshot(dialog, picture);
                return result;
            }};
}

TEST_F(MainFormTest, SetupOkAppliesTheChosenThemeAndSavesTheSettings)
{
    WriteFile(DefaultStyleFilePath(), "[Style Sets]\r\n");
    TSirvella_IF_Adv& form = StartForm(16);
    answers_->Push(SetupAnswer(21, mrOk, "SetupOk"));
    EXPECT_EQ(form.digitize_Setup(), 1);
    EXPECT_EQ(form.SetupTheme(), 21);
    EXPECT_EQ(form.Theme(), 21);
    EXPECT_EQ(form.afsMain->Style(), tsOffice2019Black);
    // The form is still running, so the theme must have been saved by the setup itself and not at
    // shutdown.
    EXPECT_NE(ReadFile(form.SettingsFile()).find("Theme=21\r\n"), std::string::npos);
    EXPECT_TRUE(answers_->Unanswered().empty());
}

TEST_F(MainFormTest, SetupCancelChangesNothing)
{
    TSirvella_IF_Adv& form = StartForm(16);
    // Saves first to have a text to compare with. The check at the end looks at that many leading
    // characters, which leaves room for a section added behind them.
    form.TarnSaver1->Save();
    const std::string saved = ReadFile(form.SettingsFile());
    answers_->Push(SetupAnswer(21, mrCancel, "SetupCancel"));
    EXPECT_EQ(form.digitize_Setup(), mrCancel);
    EXPECT_EQ(form.SetupTheme(), 19);
    EXPECT_EQ(form.Theme(), 19);
    // The dialog keeps only its own place ([Setup]); "Main" stays as it was.
    EXPECT_EQ(ReadFile(form.SettingsFile()).substr(0, saved.size()), saved);
}

TEST_F(MainFormTest, OldThemeChosenInSetupWaitsForTheNextStart)
{
    TSirvella_IF_Adv& form = StartForm(-1);
    ASSERT_EQ(form.Theme(), 20);
    // Clears the requests of the start, since exactly one unanswered dialog is expected below.
    answers_->Clear();
    // Answers the setup dialog but not the notice that follows it, which is therefore found among
    // the unanswered ones.
    answers_->Push(SetupAnswer(5, mrOk, "SetupOldTheme"));
    EXPECT_EQ(form.digitize_Setup(), 1);
    ASSERT_EQ(answers_->Unanswered().size(), 1u);
    EXPECT_EQ(answers_->Unanswered()[0],
              (TDialogRequest{"Change Theme", "The selected theme change will be applied the "
                                              "next time Excel is started."}));
    // The running form stays at 20 with its style, while the file already holds 5.
    EXPECT_EQ(form.Theme(), 20);
    EXPECT_EQ(form.afsMain->Style(), tsWindows10);
    EXPECT_NE(ReadFile(form.SettingsFile()).find("Theme=5\r\n"), std::string::npos);
}

} // namespace
} // namespace tarn::test
