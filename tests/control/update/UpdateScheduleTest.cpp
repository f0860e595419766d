/*
 * Runs the update schedule against a local server object, a settable clock and recorded messages,
 * and checks when it asks the server, what it tells the user and how it starts the updater.
 * Schedule decides whether a check is due, RunUpdateCheck performs one at once, and StartDeferred
 * launches at shutdown whatever an earlier check left waiting. The three share state held by the
 * fixture: the day of the last check, the updated flag and the pending command line. A check
 * therefore has to run before StartDeferred has anything to launch.
 */
#include "control/update/UpdateSchedule.h"
#include "control/update/dlg_UpdateQuery.h"
#include "platform/settings/IniFile.h"
#include "platform/shell/ProcessStarter.h"
#include "platform/shell/ScriptedAnswers.h"

#include "tests/control/update/UpdateTestSupport.h"

#include <filesystem>

namespace tarn {
namespace {

namespace fs = std::filesystem;
using namespace testing_update;
using test::THttpReply;

const char* const kLatest = "This computer has the latest version of Sirvella XL.";
const char* const kThirtyDays = "It has been 30 days or more since your last update check. "
                                "Would you like to check for updates now?";

// Holds the variables the schedule works on, so a test can preset them and read back what a call
// changed. The defaults describe an up-to-date installation whose user answers No.
class UpdateScheduleTest : public UpdateTest {
protected:
    // Members are initialised in declaration order, so the three variables must stay declared
    // above schedule_; they then also outlive it.
    UpdateScheduleTest() : schedule_(lastCheck_, updated_, parameters_)
    {
        host_.InstallPath = appPath_;
        host_.SettingsFile = dir_.filePath("SirvellaXL.ini").toStdString();
        host_.AddInVersion = "7.0.12";
        host_.Theme = 20;
        host_.ShowMessage = Recorder(answer_);
        // Without a queued reply a check gets Result 5, which ends in the latest-version message
        // and the return value 30.
        server_.SetDefaultReply({200, "<Result>5</Result>"});
    }

    void InstallUpdater() { InstallStandInUpdater(appPath_); }
    std::vector<std::string> UpdaterArguments() { return StandInUpdaterArguments(appPath_); }
    // The reply offering an update of the install folder's module.
    void OfferUpdate()
    {
        // The queued reply takes the place of the default one for the next request. Its file name
        // and size come back in ExpectedArguments, so the two must be changed together.
        server_.Queue({200, "<Result>4</Result><UpdFileName>sxl_upd.run</UpdFileName>"
                            "<UpdFileSize>30000</UpdFileSize><Files>" +
                                ListedFile("SirvellaXL.so", "{app}", kNewer) + "</Files>"});
    }
    std::vector<std::string> ExpectedArguments() const
    {
        // The order matters, as the updater receives these by position. The offered file name is
        // used twice, for the path on the server and for the target in the temp folder; 20 is the
        // host's Theme as text.
        return {"/updates/sxl_upd.run",
                tempPath_ + "/sxl_upd.run",
                "30000",
                "20",
                "XlMain",
                "Sirvella XL",
                "Excel"};
    }

    int lastCheck_ = 0;
    bool updated_ = false;
    std::string parameters_;
    int answer_ = mrNo;
    TUpdateHost host_;
    TUpdateSchedule schedule_;
};

TEST_F(UpdateScheduleTest, AutomaticChecksAskTheServerOnOddDaysOnly)
{
    for (const int day : {13, 14, 15, 16}) {
        SCOPED_TRACE(day);
        ScopedClock date(TDate{2026, 12, day});
        // Requests accumulate over the loop, so each day is measured against the count before it:
        // the 13th and 15th add one, the 14th and 16th none.
        const size_t before = server_.Requests().size();
        schedule_.Schedule(host_);
        EXPECT_EQ(before + (day % 2 == 1 ? 1 : 0), server_.Requests().size());
        // The day is recorded on even days too, although no request is sent.
        EXPECT_EQ(TTarnWebUpdate_V3::TodayNumber(), lastCheck_);
        EXPECT_TRUE(messages_.empty());
    }
}

TEST_F(UpdateScheduleTest, ThirtyDaysWithoutACheckAskAndNoAsksAgainTwoDaysLater)
{
    host_.AutoUpdateCheck = false;
    const int today = TTarnWebUpdate_V3::TodayNumber();
    // With automatic checks off, 29 days is still too recent for the question; 30 is the first day
    // that brings it up.
    lastCheck_ = today - 29;
    schedule_.Schedule(host_);
    EXPECT_TRUE(messages_.empty());
    EXPECT_TRUE(server_.Requests().empty());

    lastCheck_ = today - 30;
    schedule_.Schedule(host_);
    ASSERT_EQ(1u, messages_.size());
    EXPECT_EQ("Update Check", messages_[0].Caption);
    EXPECT_EQ(kThirtyDays, messages_[0].Text);
    EXPECT_EQ(mtConfirmation, messages_[0].Type);
    EXPECT_EQ(mbYesNo, messages_[0].Buttons);
    EXPECT_EQ(mbYes, messages_[0].DefaultButton);
    // No moves the last check to 28 days ago instead of today, so the 30 days are full again after
    // two more.
    EXPECT_EQ(today - 28, lastCheck_);
    EXPECT_TRUE(server_.Requests().empty());

    {
        // One day on, the distance is 29 days and nothing is asked. The expected today + 2 on the
        // 15th implies that the test began on the 13th.
        ScopedClock nextDay(TDate{2026, 12, 14});
        schedule_.Schedule(host_);
        EXPECT_EQ(1u, messages_.size());
    }
    ScopedClock twoDaysLater(TDate{2026, 12, 15});
    host_.ShowMessage = Recorder(mrYes);
    schedule_.Schedule(host_);
    // The new recorder still appends to messages_: the first question, the second one, and then
    // the result of the check that Yes started.
    ASSERT_EQ(3u, messages_.size());
    EXPECT_EQ(kThirtyDays, messages_[1].Text);
    EXPECT_EQ(kLatest, messages_[2].Text);
    EXPECT_EQ(1u, server_.Requests().size());
    EXPECT_EQ(today + 2, lastCheck_);
}

TEST_F(UpdateScheduleTest, UpdateCheckReportsTheLatestVersionOnAnyDay)
{
    // One odd and one even day: a check asked for directly does not follow the odd-day rule.
    for (const int day : {13, 14}) {
        messages_.clear();
        ScopedClock date(TDate{2026, 12, day});
        EXPECT_EQ(30, schedule_.RunUpdateCheck(false, host_));
        ASSERT_EQ(1u, messages_.size());
        EXPECT_EQ("Update Check", messages_[0].Caption);
        EXPECT_EQ(kLatest, messages_[0].Text);
        EXPECT_EQ(mtInformation, messages_[0].Type);
    }
    EXPECT_EQ(2u, server_.Requests().size());
    EXPECT_EQ("Basic U1hMX3VwZGF0ZTpxN1J2XzJrV3g5", server_.Requests()[0].Header("Authorization"));
    EXPECT_NE(std::string::npos,
              server_.Requests()[0].Body.find("<AddInVersion>7.0.12</AddInVersion>"));
}

TEST_F(UpdateScheduleTest, AnErrorPageIsReportedOnceAndNeverAsTheLatestVersion)
{
    struct Case {
        THttpReply reply;
        // A failed HTTP status is returned as 12000 plus the status, so 404 gives 12404. An
        // unusable page with status 200 gives 30, the same number as the latest version, so there
        // the message alone tells the two apart.
        int result;
    } cases[] = {
        {{404, "<html><body>404 Not Found</body></html>"}, 12404},
        {{500, "<html><body>Internal Server Error</body></html>"}, 12500},
        {{302, "<html><body>Sign in to the guest network</body></html>"}, 12302},
        // A portal that answers the POST itself with its page.
        {{200, "<html><body>Sign in to the guest network</body></html>"}, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.Body);
        messages_.clear();
        server_.Queue(c.reply);
        EXPECT_EQ(c.result, schedule_.RunUpdateCheck(false, host_));
        // Exactly one message also shows that the latest-version text does not follow the error.
        ASSERT_EQ(1u, messages_.size());
        EXPECT_TRUE(messages_[0].Text.starts_with("Internet error (" + std::to_string(c.result) +
                                                  ")\n"))
            << messages_[0].Text;
        EXPECT_EQ(mtError, messages_[0].Type);
    }
}

TEST_F(UpdateScheduleTest, FirstStartAfterInstallationChecksAtOnceAndOnlyOnce)
{
    // On an even day an automatic check sends nothing, so the request below can come from the
    // marker alone.
    ScopedClock even(TDate{2026, 12, 14});
    const std::string marker = appPath_ + TUpdateSchedule::FirstRunMarker;
    WriteFile(marker, "");
    schedule_.Schedule(host_);
    // The marker is deleted by the first start; if it stayed, each later start would check again.
    // Unlike an automatic check, this one also reports its result.
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_EQ(1u, server_.Requests().size());
    ASSERT_EQ(1u, messages_.size());
    EXPECT_EQ(kLatest, messages_[0].Text);

    schedule_.Schedule(host_);
    EXPECT_EQ(1u, server_.Requests().size()) << "an automatic check on an even day";
}

TEST_F(UpdateScheduleTest, NowStartsTheUpdaterAtOnceWithItsSevenArguments)
{
    InstallUpdater();
    OfferUpdate();
    ScopedScriptedAnswers script;
    script->Push(QueryAnswer(0));
    EXPECT_EQ(-1, schedule_.RunUpdateCheck(true, host_));
    EXPECT_EQ(ExpectedArguments(), UpdaterArguments());
    EXPECT_TRUE(updated_);
    // An immediate start leaves no command line behind, so shutdown has nothing to launch a second
    // time.
    EXPECT_EQ("", parameters_);
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(1u, server_.Requests().size()) << "the control itself never downloads";
}

TEST_F(UpdateScheduleTest, WhenWorkbookClosesStartsTheUpdaterAtShutdownAndMarksUpdated)
{
    InstallUpdater();
    OfferUpdate();
    ScopedScriptedAnswers script;
    script->Push(QueryAnswer(1));
    EXPECT_EQ(-2, schedule_.RunUpdateCheck(false, host_));
    // The deferred start is kept as one string with every argument quoted, since "Sirvella XL"
    // contains a space and has to survive the later split.
    EXPECT_EQ("\"/updates/sxl_upd.run\" \"" + tempPath_ +
                  "/sxl_upd.run\" \"30000\" \"20\" \"XlMain\" \"Sirvella XL\" \"Excel\"",
              parameters_);
    EXPECT_FALSE(fs::exists(TUpdateSchedule::UpdaterPath(appPath_) + ".args"));
    // Choosing to wait does not set the flag; after the start at shutdown the mark is read from
    // the settings file instead.
    EXPECT_FALSE(updated_);

    schedule_.StartDeferred(host_);
    EXPECT_EQ(ExpectedArguments(), UpdaterArguments());
    // The pending line is emptied once the updater has started, so another StartDeferred would
    // find nothing to do.
    EXPECT_EQ("", parameters_);
    EXPECT_EQ("1", TIniFile(host_.SettingsFile).ReadString("Main", "Updated", ""));
    EXPECT_TRUE(messages_.empty());
}

TEST_F(UpdateScheduleTest, NextTimeStartsNothing)
{
    TRecordingProcessStarter starter;
    // The guard is given a pointer to the starter, so the starter is declared first and destroyed
    // last.
    ScopedProcessStarter guard(&starter);
    OfferUpdate();
    ScopedScriptedAnswers script;
    script->Push(QueryAnswer(2));
    EXPECT_EQ(-3, schedule_.RunUpdateCheck(false, host_));
    EXPECT_EQ("", parameters_);
    // An empty command line makes this a no-op: no process, no message and no mark in the
    // settings.
    schedule_.StartDeferred(host_);
    EXPECT_TRUE(starter.Started.empty());
    EXPECT_FALSE(updated_);
    EXPECT_EQ("", TIniFile(host_.SettingsFile).ReadString("Main", "Updated", ""));
    EXPECT_TRUE(messages_.empty());
}

// An updater that cannot be started is reported with the shell's number; its start is tried
// again at shutdown.
TEST_F(UpdateScheduleTest, MissingUpdaterIsReportedAndTriedAgainAtShutdown)
{
    // The updater is left uninstalled here, so the choice Now fails at the launch. RunUpdateCheck
    // still returns -1, which reports the user's choice and not a successful start.
    OfferUpdate();
    ScopedScriptedAnswers script;
    script->Push(QueryAnswer(0));
    EXPECT_EQ(-1, schedule_.RunUpdateCheck(false, host_));
    ASSERT_EQ(1u, messages_.size());
    EXPECT_EQ("Update Check", messages_[0].Caption);
    EXPECT_EQ("Error 2 opening the updater.", messages_[0].Text);
    EXPECT_EQ(mtError, messages_[0].Type);
    EXPECT_FALSE(updated_);
    // Copied before the retry, so that the comparison below shows a failed start leaves the
    // pending line unchanged.
    const std::string pending = parameters_;
    EXPECT_EQ(ExpectedArguments(), TUpdateSchedule::SplitCommandLine(pending));

    schedule_.StartDeferred(host_);
    ASSERT_EQ(2u, messages_.size());
    EXPECT_EQ("Error 2 opening the updater.", messages_[1].Text);
    EXPECT_EQ(pending, parameters_);
    EXPECT_EQ("", TIniFile(host_.SettingsFile).ReadString("Main", "Updated", ""));

    // Once the updater exists, the same pending line works without another check, and only then is
    // Updated written.
    InstallUpdater();
    schedule_.StartDeferred(host_);
    EXPECT_EQ(ExpectedArguments(), UpdaterArguments());
    EXPECT_EQ("", parameters_);
    EXPECT_EQ("1", TIniFile(host_.SettingsFile).ReadString("Main", "Updated", ""));
}

TEST_F(UpdateScheduleTest, CommandLineQuotesEachArgument)
{
    // An empty argument is written as a quoted pair and read back as an empty string. Dropping it
    // would shift the arguments after it, which the updater takes by position.
    EXPECT_EQ("\"a b\" \"\" \"c\"", TUpdateSchedule::CommandLine({"a b", "", "c"}));
    EXPECT_EQ((std::vector<std::string>{"a b", "", "c"}),
              TUpdateSchedule::SplitCommandLine("\"a b\" \"\" \"c\""));
    // The name follows the install path directly, so the path has to bring its own trailing
    // separator.
    EXPECT_EQ(appPath_ + "QuorvanUpdate", TUpdateSchedule::UpdaterPath(appPath_));
}

} // namespace
} // namespace tarn
