/*
 * Tests TTarnWebUpdate_V3 from the inquiry to the start of the downloaded program. A test queues
 * replies on the fixture's loopback server, or writes a reply file for local mode, scripts the
 * answer to the question dialog and calls Execute; it then looks at ResultCode, the collected
 * messages, the requests received and the processes a recorder was asked to start. Execute(true)
 * stops after preparing the download, Execute(false) carries it out. Replies are served in the
 * order they were queued, so an inquiry reply has to be queued before the download it leads to.
 */
#include "control/update/TarnUpdate.h"
#include "control/update/dlg_UpdateQuery.h"
#include "control/update/frm_UpdateProgress.h"
#include "platform/http/TarnHTTP.h"
#include "platform/shell/ProcessStarter.h"
#include "platform/shell/ScriptedAnswers.h"
#include "widgets/TarnAdvGlowButton.h"

#include "Components/oem/FormatSettings.h"
#include "tests/control/update/UpdateTestSupport.h"
#include "tests/support/Screenshot.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace tarn {
namespace {

namespace fs = std::filesystem;
using namespace testing_update;
using test::THttpReply;

// The closing sentence of the error messages, compared word for word in the tests below.
const std::string kContact = "If you need help, please contact Quorvan technical support "
                             "through the Contact page of our web site.";

// Question for an update within the installed version, whose time is worked out from UpdFileSize.
std::string UpdateQuestion(const std::string& time)
{
    return "There is an update available for Sirvella XL. It will take approximately " + time +
           " to download with a 10 megabit connection.\n\nWhen do you want to install it?";
}

// Question for a new version, whose time comes from UpgradeFileSize. Only the first sentence
// differs from UpdateQuestion, so a mix-up of the two kinds shows in the text.
std::string NewVersionQuestion(const std::string& time)
{
    return "There is a new version of Sirvella XL available. It will take approximately " + time +
           " to download with a 10 megabit connection.\n\nWhen do you want to install it?";
}

class TarnUpdateTest : public UpdateTest {
protected:
    // A file list with a single entry. Passing kNewer or kInstalled decides whether the reply
    // really offers something newer than what is on disk.
    std::string Files(uint32_t version) const
    {
        return "<Files>" + ListedFile("SirvellaXL.so", "{app}", version) + "</Files>";
    }
    // Describes both downloads at once with different sizes, so the time in the question tells
    // which was chosen: 30000 kilobytes give "30 seconds", 120000 give "2.0 minutes".
    std::string UpdateFiles() const
    {
        return "<UpdFileName>sxl_upd.run</UpdFileName><UpdFileSize>30000</UpdFileSize>"
               "<MajorUpdFileName>sxl_8.run</MajorUpdFileName>"
               "<UpgradeFileSize>120000</UpgradeFileSize>";
    }
};

// Each class of reply ends with its result code, message or question.
TEST_F(TarnUpdateTest, EachReplyEndsWithItsCodeMessageOrQuestion)
{
    // One server reply and all it should lead to. Answering item 0, 1 or 2 ends in -1, -2 or -3.
    // Result 30 occurs both silently, when there is nothing to install, and with a message, when
    // the reply can't be read, so code and message have to be checked together. Result 14 asks
    // about the update if a listed file is newer, otherwise about the new version, and without a
    // file name it only shows a message. An upgrade size of 0 is announced as "10 seconds".
    struct Case {
        const char* name;
        std::string reply;
        int answer; // question item, -1 for no question expected
        int result;
        std::string message; // caption + ": " + text, empty for none
        std::string question;
    } cases[] = {
        {"0 newer", "<Result>0</Result>" + UpdateFiles() + Files(kNewer), 0, -1, "",
         UpdateQuestion("30 seconds")},
        {"3 newer", "<Result>3</Result>" + UpdateFiles() + Files(kNewer), 1, -2, "",
         UpdateQuestion("30 seconds")},
        {"4 newer", "<Result>4</Result>" + UpdateFiles() + Files(kNewer), 2, -3, "",
         UpdateQuestion("30 seconds")},
        {"6 newer", "<Result>6</Result>" + UpdateFiles() + Files(kNewer), 0, -1, "",
         UpdateQuestion("30 seconds")},
        {"0 current", "<Result>0</Result>" + UpdateFiles() + Files(kInstalled), -1, 30, "", ""},
        {"5 newer", "<Result>5</Result>" + UpdateFiles() + Files(kNewer), -1, 30, "", ""},
        {"7 newer", "<Result>7</Result>" + UpdateFiles() + Files(kNewer), -1, 30, "", ""},
        {"10", "<Result>10</Result>" + UpdateFiles() + Files(kInstalled), 2, -3, "",
         NewVersionQuestion("2.0 minutes")},
        {"13", "<Result>13</Result>" + UpdateFiles() + Files(kInstalled), 0, -1, "",
         NewVersionQuestion("2.0 minutes")},
        {"16 free",
         "<Result>16</Result><MajorUpdFileName>sxl_8.run</MajorUpdFileName>"
         "<UpgradeFileSize>0</UpgradeFileSize>" +
             Files(kInstalled),
         1, -2, "", NewVersionQuestion("10 seconds")},
        {"14 current", "<Result>14</Result>" + UpdateFiles() + Files(kInstalled), 0, -1, "",
         NewVersionQuestion("2.0 minutes")},
        {"14 newer", "<Result>14</Result>" + UpdateFiles() + Files(kNewer), 0, -1, "",
         UpdateQuestion("30 seconds")},
        {"14 without file", "<Result>14</Result>" + Files(kInstalled), -1, 14,
         "Update Check: There is a new version of Sirvella XL available. \n\n" + kContact, ""},
        {"Fail 7", "<Result>Fail</Result><Code>7</Code>" + UpdateFiles(), -1, 30, "", ""},
        {"Fail 25", "<Result>Fail</Result><Code>25</Code>", -1, 25,
         "Update Check: Internet error (25)\n" + kContact, ""},
        {"Fail -1", "<Result>Fail</Result><Code>-1</Code>" + Files(kNewer), -1, 31,
         "Update Check: Internet error (31)\n" + kContact, ""},
        {"Fail no number", "<Result>Fail</Result><Code>x</Code>", -1, 30,
         "Update Check: Internet error (30)\n" + kContact, ""},
        {"not a number", "<Result>abc</Result>", -1, 30,
         "Update Check: Internet error (30)\n" + kContact, ""},
        {"1", "<Result>1</Result>" + UpdateFiles(), -1, 31,
         "Update Check: Internet error (31)\n" + kContact, ""},
        {"11", "<Result>11</Result>" + UpdateFiles(), -1, 31,
         "Update Check: Internet error (31)\n" + kContact, ""},
        {"missing file",
         "<Result>0</Result>" + UpdateFiles() + "<Files>" + ListedFile("Gone.so", "{app}", kNewer) +
             "</Files>",
         -1, 40, "Update Check: Unknown result code (40)\n" + kContact, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages_.clear();
        // A new script for each case, so answers or questions left from one reply can't count for
        // the next.
        ScopedScriptedAnswers script;
        // Cases with -1 get no answer, since no question should open for them.
        if (c.answer >= 0)
            script->Push(QueryAnswer(c.answer));
        server_.Queue({200, c.reply});
        auto update = NewUpdate();
        update->Execute(true);
        EXPECT_TRUE(update->CheckComplete);
        EXPECT_EQ(c.result, update->ResultCode);
        if (c.message.empty()) {
            // The streamed text is evaluated only when the check fails, and then the list has a
            // first element.
            EXPECT_TRUE(messages_.empty()) << messages_.front().Text;
        } else {
            ASSERT_EQ(1u, messages_.size());
            EXPECT_EQ(c.message, messages_[0].Caption + ": " + messages_[0].Text);
        }
        if (c.question.empty()) {
            EXPECT_TRUE(script->Asked().empty());
        } else {
            ASSERT_EQ(1u, script->Asked().size());
            EXPECT_EQ(c.question, script->Asked()[0].Text);
        }
        // An answer left over would mean that the expected question was not asked.
        EXPECT_TRUE(script->Unanswered().empty());
    }
}

TEST_F(TarnUpdateTest, MessagesCarryTheirKindButtonsAndHelpTopic)
{
    // Result 14 without a file name is the one outcome here that informs and does not report an
    // error, hence mtConfirmation in place of mtError.
    server_.Queue({200, "<Result>14</Result>" + Files(kInstalled)});
    auto update = NewUpdate();
    update->HelpContext = 1380;
    update->Execute(true);
    ASSERT_EQ(1u, messages_.size());
    EXPECT_EQ(mtConfirmation, messages_[0].Type);
    EXPECT_EQ((TMsgDlgButtons{mbOK}), messages_[0].Buttons);
    EXPECT_EQ(1380, messages_[0].HelpContext);

    messages_.clear();
    auto unnamed = NewUpdate();
    // Without an application name the check ends as 23, an internal error. The help topic is back
    // at 0 because it was set on the other object only.
    unnamed->Application.clear();
    unnamed->Execute(true);
    EXPECT_EQ(23, unnamed->ResultCode);
    ASSERT_EQ(1u, messages_.size());
    EXPECT_EQ("Internal error. " + kContact, messages_[0].Text);
    EXPECT_EQ(mtError, messages_[0].Type);
    EXPECT_EQ(0, messages_[0].HelpContext);
}

// Compares the request as the server received it, byte for byte. The document follows
// "update_inquiry=" unescaped, with its line breaks, although the content type is that of a form.
TEST_F(TarnUpdateTest, InquiryPostsTheDocumentWithItsFormHeaderAndCredentials)
{
    server_.Queue({200, "<Result>5</Result>"});
    auto update = NewUpdate();
    update->Execute(true);
    const auto requests = server_.Requests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("POST /registrations/update_inquiry.php HTTP/1.1", requests[0].RequestLine);
    EXPECT_EQ("application/x-www-form-urlencoded", requests[0].Header("Content-Type"));
    EXPECT_EQ("update_inquiry=<UpdateInquire>\r\n"
              "<Application>Sirvella XL</Application>\r\n"
              "<ModuleVersion>" +
                  ModuleFileVersion() +
                  "</ModuleVersion>\r\n"
                  "<AddInVersion>7.0.12</AddInVersion>\r\n"
                  "</UpdateInquire>\r\n",
              requests[0].Body);
    // base64 of "SXL_update:q7Rv_2kWx9"
    EXPECT_EQ("Basic U1hMX3VwZGF0ZTpxN1J2XzJrV3g5", requests[0].Header("Authorization"));
}

// The credentials go into the Authorization header only: never into a message, an error
// text or anything written to the log or the standard error stream.
TEST_F(TarnUpdateTest, CredentialsNeverReachAMessageOrTheLog)
{
    // Static, because a Qt message handler is a plain function pointer: the lambda can't capture
    // anything and may only use variables of static duration. It is cleared since its contents
    // would survive a repeated run of the test.
    static std::vector<std::string> logged;
    logged.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            logged.push_back(text.toStdString());
        });
    const std::string errFile = dir_.filePath("stderr.txt").toStdString();
    // Flushed before the switch so that earlier output does not end up in the captured file.
    fflush(stderr);
    const int savedErr = dup(STDERR_FILENO);
    FILE* capture = std::fopen(errFile.c_str(), "w");
    // Redirects the descriptor and not just the stream, so text written directly to standard error
    // is caught too.
    dup2(fileno(capture), STDERR_FILENO);

    const std::string downloads[] = {"<Result>Fail</Result><Code>12029</Code>",
                                     "<Result>abc</Result>", "<Result>2</Result>" + Files(kNewer),
                                     "<Result>0</Result>" + UpdateFiles() + Files(kNewer)};
    for (const std::string& reply : downloads) {
        ScopedScriptedAnswers script;
        script->Push(QueryAnswer(0));
        TRecordingProcessStarter starter;
        ScopedProcessStarter startGuard(&starter);
        server_.Queue({200, reply});
        server_.Queue({404, "no such file"});
        NewUpdate()->Execute(false);
    }
    {
        // Nothing listens on this port, so the connection fails and the check ends in an error
        // message. The braces put the fixture's server name back afterwards.
        ScopedUpdateServer refused("127.0.0.1:" +
                                   std::to_string(test::TLoopbackHttpServer::ClosedPort()));
        NewUpdate()->Execute(true);
    }

    // The stream, the descriptor and the message handler are restored before the first assertion.
    // A failed ASSERT returns at once and would otherwise leave the rest of the test program
    // writing into the captured file.
    fflush(stderr);
    dup2(savedErr, STDERR_FILENO);
    close(savedErr);
    std::fclose(capture);
    qInstallMessageHandler(previous);

    // All the places where text can surface are gathered in one list: the Qt log, the standard
    // error stream and the shown messages.
    std::vector<std::string> texts = logged;
    texts.push_back(ReadFile(errFile));
    for (const TShownMessage& m : messages_)
        texts.push_back(m.Caption + " " + m.Text);
    // Without messages the search below would find nothing and prove nothing, so at least as many
    // are required as there were runs: four replies and the refused connection.
    ASSERT_GE(messages_.size(), 5u);
    EXPECT_EQ("Internet error (12029)\n" + kContact, messages_.back().Text);
    for (const std::string& text : texts) {
        EXPECT_EQ(std::string::npos, text.find(kUser)) << text;
        EXPECT_EQ(std::string::npos, text.find(kPassword)) << text;
    }
}

// The time is kilobytes divided by 1000, in seconds: 2500 is 2.5 and goes to 2, 3500 is 3.5 and
// goes to 4. The unit is chosen before rounding, so 59999 still reads "60 seconds" and 60000 is
// the first in minutes. 125000 is 125 seconds, or 2.08 minutes, shown as 2.1.
TEST_F(TarnUpdateTest, DownloadTimeInSecondsWithHalvesToEvenOrInMinutes)
{
    struct Case {
        int kilobytes;
        const char* text;
    } cases[] = {
        {0, "0 seconds"},        {2500, "2 seconds"},     {3500, "4 seconds"},
        {30000, "30 seconds"},   {59999, "60 seconds"},   {60000, "1.0 minutes"},
        {120000, "2.0 minutes"}, {125000, "2.1 minutes"}, {-1, "0 seconds"},
    };
    ScopedFormatSettings pinned(TFormatSettings::Invariant());
    for (const Case& c : cases)
        EXPECT_EQ(c.text, TTarnWebUpdate_V3::DownloadTime(c.kilobytes)) << c.kilobytes;
    // Minutes have a decimal place and follow the separator in force, which is why the cases above
    // run under fixed settings.
    ScopedFormatSettings comma({',', '.'});
    EXPECT_EQ("2,0 minutes", TTarnWebUpdate_V3::DownloadTime(120000));
}

TEST_F(TarnUpdateTest, DayFilterChecksOnlyOnDaysLeavingTheRemainder)
{
    ScopedClock odd(TDate{2026, 12, 13});
    const int day = TTarnWebUpdate_V3::TodayNumber();
    // The number of days from 30 December 1899 to 13 December 2026.
    EXPECT_EQ(46369, day);
    server_.SetDefaultReply({200, "<Result>5</Result>"});
    // Four days in a row, so both remainders come up twice: 46369 leaves 1 and asks the server,
    // 46370 leaves 0 and does not.
    for (const int shift : {0, 1, 2, 3}) {
        SCOPED_TRACE(shift);
        ScopedClock date(TDate{2026, 12, 13 + shift});
        const size_t before = server_.Requests().size();
        auto update = NewUpdate();
        update->SetModulus(2);
        update->SetRemainder(1);
        update->Execute(true);
        const bool checkDay = (day + shift) % 2 == 1;
        // 24 stands for a day that is skipped; 30 is the silent end of a check that found nothing.
        // Neither shows a message.
        EXPECT_EQ(checkDay ? 30 : 24, update->ResultCode);
        EXPECT_EQ(before + (checkDay ? 1 : 0), server_.Requests().size());
        EXPECT_TRUE(messages_.empty());
    }
}

// The remainder is reduced whenever a modulus is in force, whichever of the two is set first. 7
// becomes 1 once the modulus is 2, and a later 4 becomes 0.
TEST_F(TarnUpdateTest, ModulusZeroIsRefusedAndTheRemainderFollowsTheModulus)
{
    auto update = NewUpdate();
    update->SetRemainder(7);
    EXPECT_EQ(7, update->Remainder());
    update->SetModulus(2);
    EXPECT_EQ(1, update->Remainder());
    // A modulus of zero would make the day filter divide by zero, so the call leaves the old value
    // of 2 in place.
    update->SetModulus(0);
    EXPECT_EQ(2, update->Modulus());
    update->SetRemainder(4);
    EXPECT_EQ(0, update->Remainder());
}

// Without a download the accepted update is only prepared: server path, local file in the
// temporary folder (an old file of that name deleted) and size; nothing but the inquiry is
// requested and nothing is started.
TEST_F(TarnUpdateTest, NoDownloadPreparesTheDownloadWithoutARequest)
{
    // Result 4 takes the update file from /updates, result 10 the new version from /downloads,
    // even though both replies name both files and list a newer one.
    struct Case {
        const char* reply;
        const char* url;
        const char* file;
        int size;
    } cases[] = {
        {"<Result>4</Result>", "/updates/sxl_upd.run", "sxl_upd.run", 30000},
        {"<Result>10</Result>", "/downloads/sxl_8.run", "sxl_8.run", 120000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        const std::string local = tempPath_ + "/" + c.file;
        // An old file of the same name is planted so that its removal can be seen.
        WriteFile(local, "old");
        ScopedScriptedAnswers script;
        script->Push(QueryAnswer(1));
        // Records what would be started and runs nothing. Its guard is declared after it and so
        // lets go of it first.
        TRecordingProcessStarter starter;
        ScopedProcessStarter startGuard(&starter);
        const size_t before = server_.Requests().size();
        server_.Queue({200, c.reply + UpdateFiles() + Files(kNewer)});
        auto update = NewUpdate();
        update->Execute(true);
        EXPECT_EQ(-2, update->ResultCode);
        EXPECT_EQ(c.url, update->DownLoadURL);
        EXPECT_EQ(local, update->UpdateFile);
        EXPECT_EQ(c.size, update->DownLoadSize);
        EXPECT_FALSE(fs::exists(local));
        EXPECT_EQ(before + 1, server_.Requests().size());
        EXPECT_TRUE(starter.Started.empty());
        // The reply text is dropped when Execute ends.
        EXPECT_TRUE(update->XML.empty());
    }
}

// A reply file name that is not a plain file name would delete, or have the updater write,
// a file outside the temporary folder: such replies end as 31 with nothing deleted, asked,
// downloaded or started.
TEST_F(TarnUpdateTest, ReplyFileNamesOutsideTheTemporaryFolderAreRefused)
{
    const std::string victim = dir_.filePath("victim").toStdString();
    // Steps to a parent folder, a full path, the two dot names, a backslash path, a drive letter,
    // a quotation mark and a line break.
    const std::string names[] = {"../victim", "../../.profile", victim, "..", ".", "a\\..\\b",
                                 "c:x",       "a\"b",           "a\nb"};
    for (const std::string& field : {std::string("UpdFileName"), std::string("MajorUpdFileName")}) {
        for (const std::string& name : names) {
            SCOPED_TRACE(field + " " + name);
            // Written again for each name, so a file deleted by one case can't hide the outcome of
            // the next.
            WriteFile(victim, "keep");
            messages_.clear();
            ScopedScriptedAnswers script;
            TRecordingProcessStarter starter;
            ScopedProcessStarter startGuard(&starter);
            const size_t before = server_.Requests().size();
            server_.Queue({200, "<Result>4</Result><" + field + ">" + name + "</" + field +
                                    "><UpdFileSize>10</UpdFileSize>" + Files(kNewer)});
            auto update = NewUpdate();
            // Run with the download enabled, so a name that got through would show up as a second
            // request or a started program.
            update->Execute(false);
            EXPECT_EQ(31, update->ResultCode);
            ASSERT_EQ(1u, messages_.size());
            EXPECT_EQ("Internet error (31)\n" + kContact, messages_[0].Text);
            EXPECT_EQ("keep", ReadFile(victim));
            EXPECT_TRUE(script->Asked().empty());
            EXPECT_EQ(before + 1, server_.Requests().size());
            EXPECT_TRUE(starter.Started.empty());
        }
    }
    // An update offered with no file name at all.
    messages_.clear();
    ScopedScriptedAnswers script;
    server_.Queue({200, "<Result>4</Result>" + Files(kNewer)});
    auto update = NewUpdate();
    update->Execute(true);
    EXPECT_EQ(31, update->ResultCode);
    EXPECT_TRUE(script->Asked().empty());
    // Joining no file name to the temporary path leaves the folder itself, so the removal of an
    // old file must not be applied to it.
    EXPECT_TRUE(fs::is_directory(tempPath_));
    EXPECT_TRUE(update->XML.empty());

    // DownloadUpdate called on its own refuses such a name as well.
    WriteFile(victim, "keep");
    auto direct = NewUpdate();
    // Set directly, without a reply, so the check has to sit in DownloadUpdate and not only where
    // replies are read.
    direct->UpdateFileName = "../victim";
    EXPECT_FALSE(direct->DownloadUpdate(false, true));
    EXPECT_EQ(31, direct->ResultCode);
    // Neither path is filled in on refusal, so a caller finds no half-prepared download.
    EXPECT_EQ("", direct->UpdateFile);
    EXPECT_EQ("", direct->DownLoadURL);
    EXPECT_EQ("keep", ReadFile(victim));
}

// A program run by a test is pointed at the test's server through the environment; a server
// named in the process comes first.
TEST_F(TarnUpdateTest, ServerNameFromTheGuardThenTheEnvironmentThenTheConstant)
{
    ScopedEnvironment environment("TARN_UPDATE_SERVER", "");
    {
        ScopedUpdateServer none("");
        EXPECT_EQ("updates.quorvan.com", UpdateServerName());
    }
    ScopedEnvironment named("TARN_UPDATE_SERVER", server_.Address());
    {
        ScopedUpdateServer none("");
        EXPECT_EQ(server_.Address(), UpdateServerName());
        server_.Queue({200, "<Result>5</Result>"});
        auto update = NewUpdate();
        update->Execute(true);
        EXPECT_EQ(30, update->ResultCode);
        // The address is not only returned but used: the inquiry reaches the server named in the
        // environment.
        EXPECT_EQ(1u, server_.Requests().size());
    }
    // The environment variable still holds the fixture's address here, so this shows which of the
    // two wins.
    ScopedUpdateServer other("127.0.0.1:1");
    EXPECT_EQ("127.0.0.1:1", UpdateServerName());
}

TEST_F(TarnUpdateTest, PlainFileNames)
{
    // Two dots inside a longer name and a leading dot are harmless; only "." and ".." as the whole
    // name are refused below, along with separators, colons, quotation marks and control
    // characters.
    for (const char* name : {"sxl_upd.run", "Update 7.0.1.exe", ".hidden", "a..b"})
        EXPECT_TRUE(TTarnWebUpdate_V3::IsPlainFileName(name)) << name;
    for (const char* name : {"", ".", "..", "a/b", "a\\b", "c:x", "a\"b", "a\tb", "a\x7f"})
        EXPECT_FALSE(TTarnWebUpdate_V3::IsPlainFileName(name)) << name;
}

// Listed files are compared in order: {app} and {sys} name the install and the system folder,
// a revision text stands in for the version when Use_Revision is set.
TEST_F(TarnUpdateTest, ListedFilesAreComparedWithTheInstalledVersions)
{
    // A system folder made for the test, to which {sys} is led through the environment variable
    // set below.
    const std::string sys = dir_.filePath("sys").toStdString();
    fs::create_directories(sys + "/drivers");
    WriteFile(sys + "/drivers/helper.so", MakeVersionBlock("9.1.7.0", ""));
    ScopedEnvironment sysDir(SpecialFolderVariable(sfSystem), sys);
    struct Case {
        const char* name;
        std::string files;
        bool newer;
        int result;
    } cases[] = {
        {"all current",
         ListedFile("SirvellaXL.so", "{app}", kInstalled) +
             ListedFile("helper.so", "{sys}\\drivers", 0x09010700),
         false, 5},
        {"system file newer", ListedFile("helper.so", "{sys}\\drivers", 0x09010701), true, 5},
        {"revision newer", ListedFile("SirvellaXL.xlam", "{app}", 0x07000D00, 1), true, 5},
        {"revision current", ListedFile("SirvellaXL.xlam", "{app}", 0x07000C00, 1), false, 5},
        {"other folder", ListedFile("SirvellaXL.so", "C:\\Program Files", kInstalled), false, 40},
        {"after a newer one",
         ListedFile("SirvellaXL.so", "{app}", kNewer) + ListedFile("Gone.so", "{app}", kNewer),
         true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto update = NewUpdate();
        // Preset to a value other than 40, so it can be seen whether the comparison changes the
        // code or leaves it alone.
        update->ResultCode = 5;
        update->XML = "<Result>5</Result><Files>" + c.files + "</Files>";
        EXPECT_EQ(c.newer, update->CheckFileVersions());
        EXPECT_EQ(c.result, update->ResultCode);
    }
    // The comparison also records both versions of a file, not just the verdict.
    auto update = NewUpdate();
    update->XML = "<Files>" + ListedFile("SirvellaXL.so", "{app}", kNewer) + "</Files>";
    update->CheckFileVersions();
    ASSERT_EQ(1u, update->Files.size());
    EXPECT_EQ("SirvellaXL.so", update->Files[0].FileName);
    EXPECT_EQ(kInstalled, update->Files[0].CurrentVersion);
    EXPECT_EQ(kNewer, update->Files[0].NewVersion);
}

// Adds the second half of the exchange, the transfer of the update file, to the replies of the
// base class.
class TarnUpdateDownloadTest : public TarnUpdateTest {
protected:
    // The inquiry offering a 5-kilobyte update, then the download's reply.
    void Serve(const THttpReply& download, int announcedKilobytes = 5)
    {
        server_.Queue({200, "<Result>4</Result><UpdFileName>sxl_upd.run</UpdFileName>"
                            "<UpdFileSize>" +
                                std::to_string(announcedKilobytes) + "</UpdFileSize>" +
                                Files(kNewer)});
        // Queued second, because the server hands out replies in order and the inquiry comes
        // first.
        server_.Queue(download);
    }
    // 5020 bytes, 100 short of the 5120 announced as 5 kilobytes. The announced size is in whole
    // kilobytes, so a small difference like this has to be accepted.
    std::string Body() const { return std::string(5 * 1024 - 100, 'u'); }
    std::string Local() const { return tempPath_ + "/sxl_upd.run"; }
};

TEST_F(TarnUpdateDownloadTest, WholeDownloadIsStartedAfterTheInstallEvents)
{
    // The default of 5 kilobytes matches Body, so the size check passes.
    Serve({200, Body()});
    ScopedScriptedAnswers script;
    script->Push(QueryAnswer(0));
    TRecordingProcessStarter starter;
    ScopedProcessStarter startGuard(&starter);
    std::vector<std::string> events;
    auto update = NewUpdate();
    // The handlers note their names, which fixes the order: OnBeforeInstall is called ahead of
    // OnAfterDownload.
    update->OnBeforeInstall = [&](TObject*) { events.push_back("before"); };
    update->OnAfterDownload = [&](TObject*) { events.push_back("after"); };
    update->Execute(false);
    EXPECT_EQ(-1, update->ResultCode);
    EXPECT_EQ(Body(), ReadFile(Local()));
    EXPECT_EQ("GET /updates/sxl_upd.run HTTP/1.1", server_.Requests().back().RequestLine);
    // The program started is the copy in the temporary folder, and it is started once.
    EXPECT_EQ(std::vector<std::string>{Local()}, starter.Started);
    EXPECT_EQ((std::vector<std::string>{"before", "after"}), events);
    EXPECT_TRUE(messages_.empty());
}

// A download that fails or is cancelled is reported with its number, its file is deleted
// and nothing is started; a local file that cannot be written is such a failure too, not an
// exception for the caller.
TEST_F(TarnUpdateDownloadTest, FailedDownloadIsDeletedAndNeverStarted)
{
    // Four ways to fail: a status other than 200, a body that ends before its stated length of
    // 5000, a complete body of 3000 bytes where about 5 kilobytes were announced, and a local file
    // that can't be created.
    struct Case {
        const char* name;
        THttpReply reply;
        int announced;
        int result;
        // The case that sets this has to stay last, because nothing in the loop creates the
        // temporary folder again.
        bool tempFolderMissing = false;
    } cases[] = {
        {"not found", {404, "<html>missing</html>"}, 5, 404},
        {"short body", {200, std::string(3000, 'u'), 5000}, 5, HttpErrorIncompleteBody},
        {"size far from the reply's", {200, std::string(3000, 'u')}, 5, UpdateSizeMismatch},
        {"file not writable", {200, Body()}, 5, UpdateFileNotWritten, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages_.clear();
        if (c.tempFolderMissing)
            fs::remove_all(tempPath_);
        Serve(c.reply, c.announced);
        ScopedScriptedAnswers script;
        script->Push(QueryAnswer(0));
        TRecordingProcessStarter starter;
        ScopedProcessStarter startGuard(&starter);
        auto update = NewUpdate();
        update->Execute(false);
        // The answer to the question had given -1; the number of the download error replaces it.
        EXPECT_EQ(c.result, update->ResultCode);
        ASSERT_EQ(1u, messages_.size());
        EXPECT_EQ("Download Error", messages_[0].Caption);
        EXPECT_EQ("Error " + std::to_string(c.result) + " downloading update file.",
                  messages_[0].Text);
        EXPECT_FALSE(fs::exists(Local()));
        EXPECT_TRUE(starter.Started.empty());
    }
}

TEST_F(TarnUpdateDownloadTest, CancelOnTheProgressFormEndsTheDownload)
{
    // 400 kilobytes in place of 5, to give the progress form updates during which the button can
    // be pressed. The announced size is raised too, so it agrees with the body.
    Serve({200, std::string(400 * 1024, 'u')}, 400);
    ScopedScriptedAnswers script;
    script->Push(QueryAnswer(0));
    TRecordingProcessStarter starter;
    ScopedProcessStarter startGuard(&starter);
    // Shows that the form was really found; without it a download that ended for another reason
    // could be taken for a cancelled one.
    bool pressed = false;
    QObject timers; // pending looks end with the test
    // Looks for the progress form whenever pending events run (the question dialog's loop
    // first, then the progress form's own updates during the download) and presses Cancel.
    std::function<void()> pressCancel = [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* form = qobject_cast<Tfrm_UpdateProgress*>(w);
            if (form == nullptr || !form->isVisible())
                continue;
            EXPECT_EQ("Download Progress", form->windowTitle().toStdString());
            test::SaveScreenshot(*form, "DownloadProgress");
            form->btnCancel->click();
            pressed = true;
            // Leaves without setting the timer again, so Cancel is pressed once.
            return;
        }
        // Not found yet, so it looks again on the next pass through the event loop. A
        // std::function is needed because the lambda names itself.
        QTimer::singleShot(0, &timers, pressCancel);
    };
    // Set before Execute, which does not return until the download is over.
    QTimer::singleShot(0, &timers, pressCancel);
    auto update = NewUpdate();
    update->Execute(false);
    EXPECT_TRUE(pressed);
    EXPECT_EQ(HttpDownloadCancelled, update->ResultCode);
    ASSERT_EQ(1u, messages_.size());
    // The 3 in the text is the value of HttpDownloadCancelled, so a cancelled download is reported
    // like a failed one.
    EXPECT_EQ("Error 3 downloading update file.", messages_[0].Text);
    EXPECT_FALSE(fs::exists(Local()));
    EXPECT_TRUE(starter.Started.empty());
}

TEST_F(TarnUpdateDownloadTest, UpdateFileThatCannotStartIsReported)
{
    Serve({200, Body()});
    ScopedScriptedAnswers script;
    script->Push(QueryAnswer(2));
    TRecordingProcessStarter starter;
    // Makes the recorder report a failed start with this number, which then appears in the
    // message.
    starter.Result = 5;
    ScopedProcessStarter startGuard(&starter);
    auto update = NewUpdate();
    update->Execute(false);
    ASSERT_EQ(1u, messages_.size());
    EXPECT_EQ("Execute Error", messages_[0].Caption);
    EXPECT_EQ("Error 5 starting the update file.", messages_[0].Text);
    // Unlike a download error, a failed start leaves the code of the chosen answer in place.
    EXPECT_EQ(-3, update->ResultCode);
}

// Local mode reads the reply from a file and copies the update file from its folder.
TEST_F(TarnUpdateTest, LocalModeReadsTheVersionFile)
{
    const std::string folder = dir_.filePath("local").toStdString();
    fs::create_directories(folder);
    // ReadLocalVersionFile returns 20 without a file, 21 for a result of 5 and 22 for one that is
    // not a number. Results 0 and 10 are passed on as they stand.
    struct Case {
        const char* content; // nullptr: no file
        int read;
    } cases[] = {{nullptr, 20},
                 {"<Result>5</Result>", 21},
                 {"<Result>x</Result>", 22},
                 {"<Result>10</Result>", 10},
                 {"<Result>0</Result>", 0}};
    for (const Case& c : cases) {
        auto update = NewUpdate();
        update->UpdateType = LocalFile;
        update->VersionFile = folder + "/reply.xml";
        // Clears what the previous case wrote; the first case depends on there being no file.
        fs::remove(update->VersionFile);
        if (c.content != nullptr)
            WriteFile(update->VersionFile, c.content);
        EXPECT_EQ(c.read, update->ReadLocalVersionFile()) << (c.content ? c.content : "none");
    }
    WriteFile(folder + "/reply.xml",
              "<Result>0</Result><UpdFileName>sxl_upd.run</UpdFileName>" + Files(kNewer));
    // Lies next to the reply file, since local mode looks for the update file in that folder. The
    // reply gives no size, and the copy is accepted without one.
    WriteFile(folder + "/sxl_upd.run", "program");
    ScopedScriptedAnswers script;
    script->Push(QueryAnswer(0));
    TRecordingProcessStarter starter;
    ScopedProcessStarter startGuard(&starter);
    auto update = NewUpdate();
    update->UpdateType = LocalFile;
    update->SetModulus(2);
    update->VersionFile = folder + "/reply.xml";
    update->Execute(false);
    EXPECT_EQ(-1, update->ResultCode);
    EXPECT_EQ("program", ReadFile(tempPath_ + "/sxl_upd.run"));
    // The copy in the temporary folder is started, not the original beside the reply file.
    EXPECT_EQ(std::vector<std::string>{tempPath_ + "/sxl_upd.run"}, starter.Started);
    // Neither the inquiry nor the file may go through the server in local mode.
    EXPECT_TRUE(server_.Requests().empty());
}

} // namespace
} // namespace tarn
