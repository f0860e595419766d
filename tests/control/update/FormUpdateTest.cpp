// The update schedule as the main form runs it: at the end of digitize_setVersion and, for an
// update accepted "When Workbook Closes", when the form is destroyed.

#include "control/ControlFolders.h"
#include "control/update/TarnUpdate.h"
#include "control/update/UpdateSchedule.h"
#include "control/update/dlg_UpdateQuery.h"
#include "platform/core/Clock.h"
#include "platform/settings/IniFile.h"

#include "tests/control/MainFormFixture.h"
#include "tests/control/update/UpdateTestSupport.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/Screenshot.h"

namespace tarn::test {
namespace {

namespace fs = std::filesystem;

// Runs the main form against a loopback server. Unless a test queues another reply, the server
// answers with result 5, which offers no update.
class FormUpdateTest : public MainFormTest {
protected:
    FormUpdateTest()
    {
        WriteFile(DefaultStyleFilePath(), "[Style Sets]\r\n");
        server_.SetDefaultReply({200, "<Result>5</Result>"});
    }

    // Declared before serverName_, whose initializer needs the address of the running server.
    // Members are destroyed in reverse order, so the name is taken back before the server goes.
    TLoopbackHttpServer server_;
    ScopedUpdateServer serverName_{server_.Address()};
};

// Day numbers alternate between odd and even, and only the odd one leads to a request.
// FLastUpdateCheck holds today's number in both passes, so it does not tell whether the server was
// asked.
TEST_F(FormUpdateTest, SetVersionEndsWithTheAutomaticCheckOnOddDays)
{
    for (const int day : {13, 14}) {
        ScopedClock date(TDate{2026, 12, day});
        // The server lives through both passes, so requests are counted from here and not from
        // zero.
        const size_t before = server_.Requests().size();
        TSirvella_IF_Adv& form = StartForm();
        EXPECT_EQ(TTarnWebUpdate_V3::TodayNumber(), form.FLastUpdateCheck);
        ASSERT_EQ(before + (day == 13 ? 1 : 0), server_.Requests().size()) << day;
        EXPECT_TRUE(answers_->Asked().empty());
        EXPECT_TRUE(answers_->Unanswered().empty());
    }
    EXPECT_NE(std::string::npos,
              server_.Requests()[0].Body.find("<AddInVersion>7.2.0.1</AddInVersion>"));
}

TEST_F(FormUpdateTest, FirstStartAfterInstallationReportsTheLatestVersionInTheMessageBox)
{
    // On an even day the schedule alone would send nothing, so the one request must come from the
    // marker file written below.
    ScopedClock even(TDate{2026, 12, 14});
    WriteFile(InstallFolder() + TUpdateSchedule::FirstRunMarker, "");
    // The answer is scripted before the form starts, because the message box opens inside
    // StartForm.
    answers_->Push({"Update Check", [](QDialog& dialog) {
                        SaveScreenshot(dialog, "LatestVersion");
                        return 1;
                    }});
    StartForm();
    ASSERT_EQ(1u, answers_->Asked().size());
    EXPECT_EQ(
        (TDialogRequest{"Update Check", "This computer has the latest version of Sirvella XL."}),
        answers_->Asked()[0]);
    EXPECT_EQ(1u, server_.Requests().size());
}

// The interface's UpdateCheck asks the server on any day and reports an installation that is
// up to date; an update taken "Now" goes to the updater at once.
TEST_F(FormUpdateTest, UpdateCheckAsksOnAnyDayAndHandsAnUpdateTakenNowToTheUpdater)
{
    ScopedClock even(TDate{2026, 12, 14});
    TSirvella_IF_Adv& form = StartForm();
    ASSERT_TRUE(server_.Requests().empty());
    // StartForm has already set this to today's number. Clearing it lets the later comparison show
    // that UpdateCheck writes it itself.
    form.FLastUpdateCheck = 0;
    answers_->Push(1, "Update Check");
    form.UpdateCheck();
    ASSERT_EQ(1u, server_.Requests().size());
    EXPECT_NE(std::string::npos,
              server_.Requests()[0].Body.find("<AddInVersion>7.2.0.1</AddInVersion>"));
    ASSERT_EQ(1u, answers_->Asked().size());
    EXPECT_EQ(
        (TDialogRequest{"Update Check", "This computer has the latest version of Sirvella XL."}),
        answers_->Asked()[0]);
    EXPECT_EQ(TTarnWebUpdate_V3::TodayNumber(), form.FLastUpdateCheck);

    testing_update::InstallStandInUpdater(InstallFolder());
    server_.Queue({200, "<Result>4</Result><UpdFileName>sxl_upd.run</UpdFileName>"
                        "<UpdFileSize>30000</UpdFileSize><Files><File><Name>libSirvellaXL.so"
                        "</Name><Path>{app}</Path><Version>151062272</Version></File></Files>"});
    answers_->Push({"Update Available", [](QDialog& dialog) {
                        // Item 0 is "Now". RunUpdateCheck reports it as -1, the result code for
                        // that item.
                        static_cast<TfrmUpdateQuery&>(dialog).SetUpdateRequest(0);
                        return 1;
                    }});
    EXPECT_EQ(-1, form.RunUpdateCheck(false));
    EXPECT_EQ(
        (std::vector<std::string>{"/updates/sxl_upd.run", Path("temp") + "/sxl_upd.run", "30000",
                                  std::to_string(form.Theme()), "XlMain", "Sirvella XL", "Excel"}),
        testing_update::StandInUpdaterArguments(InstallFolder()));
    // An update handed over at once leaves nothing waiting: FParameters is empty and FUpdated is
    // set. After "When Workbook Closes" both are the other way round until the form closes.
    EXPECT_TRUE(form.FUpdated);
    EXPECT_TRUE(form.FParameters.empty());
    // One is the message box from UpdateCheck, the other the question about the update.
    EXPECT_EQ(2u, answers_->Asked().size());
    EXPECT_TRUE(answers_->Unanswered().empty());
}

// "When Workbook Closes" starts the updater when the control is released (the form's close)
// and writes "Updated" = 1; the next start clears it again.
TEST_F(FormUpdateTest, UpdaterStartsWhenTheFormShutsDownAndUpdatedIsClearedNextStart)
{
    // An odd day, so the automatic check inside StartForm fetches the reply queued below.
    ScopedClock odd(TDate{2026, 12, 13});
    testing_update::InstallStandInUpdater(InstallFolder());
    server_.Queue({200, "<Result>4</Result><UpdFileName>sxl_upd.run</UpdFileName>"
                        "<UpdFileSize>30000</UpdFileSize><Files><File><Name>libSirvellaXL.so"
                        "</Name><Path>{app}</Path><Version>151062272</Version></File></Files>"});
    answers_->Push({"Update Available", [](QDialog& dialog) {
                        auto& query = static_cast<TfrmUpdateQuery&>(dialog);
                        query.SetUpdateRequest(1);
                        SaveScreenshot(query, "UpdateAvailableFromTheForm");
                        return 1;
                    }});
    TSirvella_IF_Adv& form = StartForm();
    // Kept now, because the form is gone by the time the updater's arguments are compared.
    const std::string theme = std::to_string(form.Theme());
    EXPECT_FALSE(form.FParameters.empty());
    EXPECT_FALSE(form.FUpdated);
    // The updater's arguments would be in this file, so its absence shows that nothing has run
    // before the form closes.
    EXPECT_FALSE(fs::exists(TUpdateSchedule::UpdaterPath(InstallFolder()) + ".args"));

    ShutDownForm();
    EXPECT_EQ((std::vector<std::string>{"/updates/sxl_upd.run", Path("temp") + "/sxl_upd.run",
                                        "30000", theme, "XlMain", "Sirvella XL", "Excel"}),
              testing_update::StandInUpdaterArguments(InstallFolder()));
    EXPECT_EQ("1", TIniFile(PerUserSettingsFile()).ReadString("Main", "Updated", ""));

    // The even day keeps the second start from asking the server again, so the question count
    // below stays at 1.
    ScopedClock even(TDate{2026, 12, 14});
    TSirvella_IF_Adv& next = StartForm();
    EXPECT_FALSE(next.FUpdated);
    EXPECT_EQ("0", TIniFile(PerUserSettingsFile()).ReadString("Main", "Updated", ""));
    EXPECT_EQ(1u, answers_->Asked().size());
    EXPECT_TRUE(answers_->Unanswered().empty());
}

} // namespace
} // namespace tarn::test
