// The browser request: the command of the registry store's "http\shell\open\command" cut to
// its program, started without parameters, and the shell's errors reported.

#include "DrawingRequestsTestSupport.h"

#include "platform/settings/RegistryStore.h"
#include "platform/shell/ProcessStarter.h"
#include "widgets/TarnRegistry.h"

namespace tarn::test {
namespace {

class BrowserRequestTest : public DrawingRequestsTest {
protected:
    // Writes the unnamed default value of the key, the one a .reg file spells as @. A failing
    // ASSERT here ends only this helper, not the calling test.
    void SetBrowserCommand(const std::string& command)
    {
        TTarnRegistry reg;
        reg.LazyWrite = false;
        reg.SetRootKey(HKEY_CLASSES_ROOT);
        ASSERT_TRUE(reg.OpenKey("\\http\\shell\\open\\command", true));
        reg.WriteString("", command);
        reg.CloseKey();
    }

    // Declared before the scope that points at it, so it is destroyed after it.
    TRecordingProcessStarter starter;
    ScopedProcessStarter starterScope{&starter};
};

TEST(BrowserProgramTest, TheProgramIsCutFromTheCommandAndQuoted)
{
    // The result is quoted whether or not the command was. An unquoted path with blanks can't
    // simply be cut at the first blank, which would leave C:\Program; it has to run on through
    // browser.exe. An empty command stays empty, without quotes.
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/bin/firefox %u", "\"/usr/bin/firefox\""},
        {"firefox", "\"firefox\""},
        {"\"/opt/web browser/run\" --new-window %u", "\"/opt/web browser/run\""},
        {"C:\\Browser\\browser.exe -url \"%1\"", "\"C:\\Browser\\browser.exe\""},
        {"C:\\Program Files\\Web\\browser.exe -url \"%1\"",
         "\"C:\\Program Files\\Web\\browser.exe\""},
        {"\"C:\\Program Files\\Web\\browser.exe\" -osint -url \"%1\"",
         "\"C:\\Program Files\\Web\\browser.exe\""},
        {"", ""},
    };
    for (const auto& [command, program] : cases)
        EXPECT_EQ(program, TSirvella_IF_Adv::BrowserProgram(command)) << command;
}

TEST_F(BrowserRequestTest, WithoutTheKeyOrWithAnEmptyCommandNoBrowserStarts)
{
    // Must come before the key is written: a missing key and an empty command give different
    // messages.
    EXPECT_FALSE(form->digitize_BrowseDwgFile());
    SetBrowserCommand("");
    EXPECT_FALSE(form->digitize_BrowseDwgFile());
    EXPECT_EQ(std::vector<std::string>(
                  {"Browse for Drawing: Error opening browser - no browser found in registry",
                   "Browse for Drawing: Error opening browser - could not locate browser"}),
              UnansweredTexts());
    EXPECT_TRUE(starter.Started.empty());
}

TEST_F(BrowserRequestTest, TheProgramStartsWithoutItsParameters)
{
    // The key as the README tells to write it, read by the store afresh.
    TRegistryStore::Instance().FlushAll();
    WriteFile(Path("registry") + "/HKEY_CLASSES_ROOT.reg",
              "Windows Registry Editor Version 5.00\r\n\r\n"
              "[HKEY_CLASSES_ROOT\\http\\shell\\open\\command]\r\n"
              "@=\"/usr/bin/firefox -osint -url %u\"\r\n");
    // Set only once the file is written, so that the key is there when the store reads the folder.
    TRegistryStore::Instance().SetFolder(Path("registry"));
    EXPECT_TRUE(form->digitize_BrowseDwgFile());
    // The quotes that BrowserProgram puts around a program don't appear in what the starter
    // records.
    EXPECT_EQ(std::vector<std::string>{"/usr/bin/firefox"}, starter.Started);
    EXPECT_TRUE(answers_->Unanswered().empty());
}

TEST_F(BrowserRequestTest, AFailedStartNamesTheShellsReasonAndTheProgram)
{
    SetBrowserCommand("/opt/browser/run %u");
    const std::pair<int, const char*> cases[] = {
        {2, ": The specified file was not found."},
        {3, ": The specified path was not found."},
        {5, ": The operating system denied access to the specified file."},
        {8, ": There was not enough memory to complete the operation."},
        {26, ": A sharing violation occurred."},
        {31, ": No definition available."},
    };
    for (const auto& [result, reason] : cases) {
        // Drops the previous message, so that each pass compares exactly one.
        answers_->Clear();
        // The outcome the starter will report. With 5 the message gives Error 5, then the denied
        // access, then the quoted program after a blank line.
        starter.Result = result;
        EXPECT_FALSE(form->digitize_BrowseDwgFile()) << result;
        EXPECT_EQ(std::vector<std::string>{"Browse for Drawing: Error opening default browser. "
                                           "\nError " +
                                           std::to_string(result) + reason +
                                           "\n\n\"/opt/browser/run\""},
                  UnansweredTexts());
    }
}

TEST_F(BrowserRequestTest, AMissingProgramIsReportedByTheRealStarter)
{
    // Replaces the fixture's recording starter, so a real start is attempted.
    ScopedProcessStarter spawn(nullptr);
    // The folder itself is missing, so the reason is the path (3) rather than the file (2).
    SetBrowserCommand(Path("no-such-folder") + "/browser %u");
    EXPECT_FALSE(form->digitize_BrowseDwgFile());
    // ASSERT, since the next check indexes the first message.
    ASSERT_EQ(1u, answers_->Unanswered().size());
    EXPECT_NE(std::string::npos,
              answers_->Unanswered()[0].Text.find("\nError 3: The specified path was not found."));
}

} // namespace
} // namespace tarn::test
