// takeoff-host --script always ends: the drawing chosen in the open dialog is taken at once when
// the settings folders, the working folder and the drawing folder lie under one parent folder
// (as a scripted run lays out its temporary folder); a takeoff window still open once its queued
// steps have run ends with Cancel, while steps a call did not use wait for the next window, named
// on the standard error at that call; and answers and steps nothing took are listed there at the
// end.

#include "tests/tools/HostTestSupport.h"

#include <algorithm>
#include <fstream>
#include <utility>
#include <vector>

namespace tarn::testing_support {
namespace {

bool HasLine(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Every settings folder of the run (the special folders, the registry store, home, data, config
// and temporary folders) lies in settings/, beside the drawing folder and the working folder.
// The file model behind the open dialog's list could then keep the drawing folder's files
// hidden when it sorted while reading the folder, a race that hit about one run in five. Each
// run is a new folder and process, so the race gets its chances; a run that waited would be
// stopped at the bound.
TEST(HostScriptWaitTest, DrawingBesideTheSettingsFoldersIsOpenedAtOnceEveryRun)
{
    constexpr int kRuns = 12;
    constexpr int kBoundSeconds = 60;
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run + 1));
        THostFolder folder;
        QProcessEnvironment env = folder.Environment();
        std::vector<std::pair<std::string, std::string>> settings = {
            {"TARN_REGISTRY_DIR", "registry"},
            {"HOME", "home"},
            {"XDG_CONFIG_HOME", "home/.config"},
            {"XDG_DATA_HOME", "home/.local/share"},
            {"XDG_CACHE_HOME", "home/.cache"},
            {"XDG_RUNTIME_DIR", "runtime"},
            {"XDG_DATA_DIRS", "commondocs"},
            {"XDG_CONFIG_DIRS", "commonappdata"},
            {"TMPDIR", "temp"}};
        for (const auto& [special, name] : THostFolder::kFolders)
            settings.emplace_back(SpecialFolderVariable(special), name);
        for (const auto& [variable, name] : settings) {
            const std::string path = folder.File("settings/" + name);
            std::filesystem::create_directories(path);
            env.insert(QString::fromStdString(variable), QString::fromStdString(path));
        }
        std::filesystem::permissions(folder.File("settings/runtime"),
                                     std::filesystem::perms::owner_all);
        WriteQuietUpdateSettings(folder.File("settings/appdata"));
        std::filesystem::create_directories(folder.File("drawings"));
        std::filesystem::create_directories(folder.File("out"));
        WriteHostTestPlan(folder.File("drawings/plan.pdf"));
        const std::string script = folder.File("open.script");
        std::ofstream(script) << "set SRC \"Sheet1!$B$2\"\n"
                                 "answer 1 \"Open Drawing File\" \"../drawings/plan.pdf\"\n"
                                 "takeoff Ctrl+F4\n"
                                 "answer 2 \"AutoScale\"\n"
                                 "call digitize_OpenDwgFile\n"
                                 "get DrawingCount\n";
        const THostRun result =
            folder.RunScript(script, {}, {env, folder.File("out"), kBoundSeconds});
        ASSERT_EQ(0, result.ExitCode) << result.Err;
        const std::vector<std::string> lines = folder.Lines(result.Out);
        EXPECT_TRUE(HasLine(lines, "call digitize_OpenDwgFile -> true"))
            << result.Out << result.Err;
        EXPECT_TRUE(HasLine(lines, "get DrawingCount -> 1")) << result.Out;
    }
}

// On the sample plan: a count that Enter does not end is cancelled once its steps have run;
// steps queued before a call that shows no takeoff window are used by the next one, which they
// close themselves; an answer nothing asked for is listed at the end.
TEST(HostScriptWaitTest, TakeoffWindowOpenAfterItsQueuedStepsEndsWithCancel)
{
    THostFolder folder;
    const std::string script = folder.File("count.script");
    std::ofstream(script) << "set SRC \"Sheet1!$B$9\"\n"
                             "set VisibleDrawingIndex 0\n"
                             "takeoff 2000,2000 Enter\n"
                             "call digitize_Count 0\n"
                             "set SRC \"Sheet1!$B$10\"\n"
                             "takeoff 2000,2000 2400,2000 Ctrl+F4\n"
                             "call IsSirvellaCell \"\" 5 \"\" \"\" \"\" false\n"
                             "call digitize_Count 0\n"
                             "answer 1 \"Nothing Asks This\"\n";
    const THostRun run = folder.RunScript(script, {TARN_HOST_SAMPLE_DIR "/Sample.takeoff.json"});
    ASSERT_EQ(0, run.ExitCode) << run.Err;
    const std::vector<std::string> lines = folder.Lines(run.Out);
    ASSERT_EQ(9u, lines.size()) << run.Out;
    EXPECT_EQ("call digitize_Count 0 -> 2 Count=0", lines[3]);
    EXPECT_EQ("call digitize_Count 0 -> 1 Count=2", lines[7]);
    const std::vector<std::string> err = folder.Lines(run.Err);
    EXPECT_EQ(1, std::count(err.begin(), err.end(),
                            "takeoff-host: the takeoff window was still open when its queued "
                            "takeoff steps ran out; it ended with Cancel"))
        << run.Err;
    EXPECT_TRUE(HasLine(err, "unused answer: Nothing Asks This")) << run.Err;
}

// Steps queued before a request that shows no window (an area on a cell holding a count,
// "Invalid Cell" answered Cancel) are named at that request, and, when no later window takes
// them, at the end; the script still reads the cell as it was.
TEST(HostScriptWaitTest, StepsNoWindowTookAreNamedAtTheirRequestAndAtTheEnd)
{
    THostFolder folder;
    const std::string script = folder.File("left.script");
    std::ofstream(script) << "set SRC \"Sheet1!$B$9\"\n"
                             "set VisibleDrawingIndex 0\n"
                             "takeoff 2000,2000 2400,2000 Ctrl+F4\n"
                             "call digitize_Count 0\n"
                             "takeoff 864.5,864 Ctrl+F4\n"
                             "answer 2 \"Invalid Cell\"\n"
                             "call digitize_Area 0\n"
                             "get DrawingData\n";
    const THostRun run = folder.RunScript(script, {TARN_HOST_SAMPLE_DIR "/Sample.takeoff.json"});
    ASSERT_EQ(0, run.ExitCode) << run.Err;
    const std::vector<std::string> lines = folder.Lines(run.Out);
    ASSERT_EQ(8u, lines.size()) << run.Out;
    EXPECT_EQ("call digitize_Count 0 -> 1 Count=2", lines[3]);
    EXPECT_EQ("call digitize_Area 0 -> 2 Area=0", lines[6]);
    EXPECT_NE(std::string::npos, lines[7].find("\\r\\n3,2,2000,2000\\r\\n3,2,2400,2000\\r\\n\""))
        << lines[7];
    const std::vector<std::string> err = folder.Lines(run.Err);
    const std::vector<std::string> expected = {
        "takeoff-host: digitize_Area showed no takeoff window; its queued takeoff steps wait for "
        "the next one: 864.5,864 Ctrl+F4",
        "unused takeoff step: 864.5,864", "unused takeoff step: Ctrl+F4"};
    for (const std::string& line : expected)
        EXPECT_EQ(1, std::count(err.begin(), err.end(), line)) << line << "\n" << run.Err;
    // The end lists come after the request's line.
    const auto at = [&err](const std::string& line) {
        return std::find(err.begin(), err.end(), line) - err.begin();
    };
    EXPECT_LT(at(expected[0]), at(expected[1])) << run.Err;
}

} // namespace
} // namespace tarn::testing_support
