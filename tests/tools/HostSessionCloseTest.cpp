// The host's end releases the control (THostSession::Close): the control's settings are
// saved then, on the host's normal path; the session object that goes afterwards writes
// nothing more.

#include "control/ControlFolders.h"

#include "tests/tools/HostSessionTest.h"
#include "tests/tools/HostTestSupport.h"

#include <QProcess>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tarn::testing_support {
namespace {

std::string FileText(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class HostSessionCloseTest : public THostSessionTest {};

TEST_F(HostSessionCloseTest, TheHostsEndSavesTheControlsSettingsAndNothingAfterIt)
{
    const std::string file = PerUserSettingsFile();
    ASSERT_TRUE(std::filesystem::exists(file));
    std::ofstream(file, std::ios::binary | std::ios::trunc);
    session_->Close();
    EXPECT_NE(FileText(file).find("[Main]\r\n"), std::string::npos);

    std::ofstream(file, std::ios::binary | std::ios::trunc);
    session_->Close();
    session_.reset();
    EXPECT_EQ(FileText(file), "");
}

// A host that ends without closing the control, as an error path that missed its close would:
// the control is only freed. Its close would save the settings and, the settings folder being
// blocked, show a message from a destructor; neither happens.
TEST_F(HostSessionCloseTest, ASessionEndedWithoutItsCloseOnlyFreesTheControl)
{
    const std::string file = PerUserSettingsFile();
    ASSERT_TRUE(std::filesystem::exists(file));
    std::ofstream(file, std::ios::binary | std::ios::trunc);
    session_.reset();
    EXPECT_EQ(FileText(file), "");

    session_ = std::make_unique<THostSession>(folder_.File("install") + "/", "7.0.0.0");
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    std::filesystem::remove_all(folder);
    std::ofstream(folder) << "not a folder\n";
    const auto& shown = TScriptedAnswers::Instance().Unanswered();
    const size_t before = shown.size();
    session_.reset();
    EXPECT_EQ(shown.size(), before) << shown.back().Text;
    EXPECT_EQ(FileText(folder.string()), "not a folder\n");
}

// A script run whose settings folder can no longer be written when the script runs: the
// control's close at the end of the run cannot save the settings, and its message is listed
// with the dialogs the script left unanswered, once, with the file. The script is read from a
// pipe, which the host opens only when it has started, so the folder is blocked after the
// start-up's writes and before the script's end.
TEST(HostScriptCloseTest, ASaveTheCloseCannotMakeIsListedAsUnanswered)
{
    THostFolder folder;
    const std::string script = folder.File("script.pipe");
    ASSERT_EQ(::mkfifo(script.c_str(), 0600), 0);
    QProcess host;
    host.setProcessEnvironment(folder.Environment());
    host.setWorkingDirectory(QString::fromStdString(folder.Path()));
    host.start(TARN_HOST_PROGRAM, {"--script", QString::fromStdString(script)});
    ASSERT_TRUE(host.waitForStarted());
    int pipe = -1;
    while (pipe < 0 && host.state() != QProcess::NotRunning) {
        pipe = ::open(script.c_str(), O_WRONLY | O_NONBLOCK);
        if (pipe < 0)
            host.waitForFinished(20);
    }
    ASSERT_GE(pipe, 0) << host.readAllStandardError().toStdString();

    const std::string product = folder.File("appdata") + "/Quorvan/Sirvella XL";
    std::filesystem::remove_all(product);
    std::ofstream(product) << "not a folder\n";
    const std::string statement = "get DrawingCount\n";
    ASSERT_EQ(::write(pipe, statement.data(), statement.size()),
              static_cast<ssize_t>(statement.size()));
    ::close(pipe);
    ASSERT_TRUE(host.waitForFinished(300 * 1000));

    const std::string err = host.readAllStandardError().toStdString();
    EXPECT_EQ(host.exitCode(), 0) << err;
    std::vector<std::string> failures;
    for (const std::string& line : SplitLines(err))
        if (line.rfind("unanswered: ", 0) == 0 &&
            line.find("Unable to write to") != std::string::npos)
            failures.push_back(line);
    ASSERT_EQ(failures.size(), 1u) << err;
    EXPECT_NE(failures[0].find(product), std::string::npos) << failures[0];
}

} // namespace
} // namespace tarn::testing_support
