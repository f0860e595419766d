#include "MainFormFixture.h"

#include "tests/support/Screenshot.h"

#include "control/ControlFolders.h"
#include "control/Themes.h"
#include "takeoff/TarnAdvDigifOSM.h"
#include "ui/base/FormStyler.h"

#include <QDialog>

namespace tarn::test {
namespace {

TEST_F(MainFormTest, FirstExcelVersionPicksTheThemeAndLaterWritesKeepIt)
{
    for (int version : {0, 7, 14, 15, 16, 17, 99}) {
        TSirvella_IF_Adv& form = MakeForm();
        form.SetExcelVersion(version);
        const int theme = ThemeForExcelVersion(version);
        EXPECT_EQ(form.Theme(), theme) << version;
        EXPECT_EQ(form.SetupTheme(), theme) << version;
        EXPECT_EQ(form.TarnDigitizer_InterfaceOSM()->DefaultTheme, theme) << version;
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
    const Case cases[] = {
        {12, 15, 13, "Office 2010 Black is no longer supported. Changing to Office 2013 Gray"},
        {4, 16, 19, "Office 2003 Silver is no longer supported. Changing to Office 2016 White"},
        {1, 17, 21, "Office 2007 Obsidian is no longer supported. Changing to Office 2019 Black"},
    };
    for (const Case& c : cases) {
        WriteFile(PerUserSettingsFile(), "[Main]\r\nTheme=" + std::to_string(c.stored) + "\r\n");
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
        ASSERT_FALSE(answers_->Asked().empty());
        EXPECT_EQ(answers_->Asked().front(), expected) << c.stored;
        form_.reset();
        EXPECT_NE(ReadFile(PerUserSettingsFile()).find("Theme=" + std::to_string(c.theme)),
                  std::string::npos);
    }
}

TEST_F(MainFormTest, ThemeNumberOutsideTheTableShowsAsWindows10WithoutMessage)
{
    WriteFile(PerUserSettingsFile(), "[Main]\r\nTheme=30\r\n");
    WriteFile(DefaultStyleFilePath(), "[Style Sets]\r\n");
    TSirvella_IF_Adv& form = StartForm(16);
    EXPECT_EQ(form.Theme(), 30);
    EXPECT_EQ(form.afsMain->Style(), tsWindows10);
    EXPECT_TRUE(answers_->Unanswered().empty());
}

} // namespace
} // namespace tarn::test
