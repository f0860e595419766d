// The start-up's update schedule in the host program, on the day each case chooses: the
// automatic check runs on odd day numbers only, and with automatic checks off the question
// comes 30 days after the last check. The update server is a loopback port nobody listens on,
// so a check that runs ends in its Internet error.

#include "tests/tools/HostTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tarn::testing_support {
namespace {

std::string ReadText(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(HostUpdateScheduleTest, TheStartUpChecksOnTheDayItIsGivenAsTheSettingsSay)
{
    struct Case {
        const char* name;
        const char* day;
        // The settings file the start-up reads; empty: none (the defaults).
        const char* settings;
        // What the start-up leaves unanswered; empty: nothing.
        const char* unanswered;
        const char* lastCheck;
    };
    const Case cases[] = {
        {"automatic, odd day 46371", "2026-12-15", "", "Update Check: Internet error (12029)",
         "Last Update Check=46371\r\n"},
        {"automatic, even day 46370", "2026-12-14", "", "", "Last Update Check=46370\r\n"},
        {"not automatic, 31 days after the last check", "2026-12-15",
         "[Main]\r\nLast Update Check=46340\r\nAuto Update Check=0\r\n",
         "Update Check: It has been 30 days or more since your last update check.",
         "Last Update Check=46343\r\n"},
        {"not automatic, 29 days after the last check", "2026-12-15",
         "[Main]\r\nLast Update Check=46342\r\nAuto Update Check=0\r\n", "",
         "Last Update Check=46342\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        THostFolder folder;
        const std::string settings = folder.File("appdata/Quorvan/Sirvella XL/SirvellaXL.ini");
        std::filesystem::remove(settings);
        if (*c.settings != '\0')
            std::ofstream(settings, std::ios::binary) << c.settings;
        QProcessEnvironment env = folder.Environment();
        env.insert("TARN_TODAY", c.day);
        const std::string script = folder.File("count.script");
        std::ofstream(script) << "get DrawingCount\n";
        const THostRun run = folder.RunScript(script, {}, {env, folder.Path()});
        ASSERT_EQ(0, run.ExitCode) << run.Err;
        EXPECT_NE(std::string::npos, run.Out.find("get DrawingCount -> 0")) << run.Out;
        std::vector<std::string> unanswered;
        for (const std::string& line : SplitLines(run.Err))
            if (line.rfind("unanswered: ", 0) == 0)
                unanswered.push_back(line.substr(12));
        if (*c.unanswered == '\0') {
            EXPECT_TRUE(unanswered.empty()) << run.Err;
        } else {
            ASSERT_EQ(1u, unanswered.size()) << run.Err;
            EXPECT_EQ(0u, unanswered[0].find(c.unanswered)) << unanswered[0];
        }
        EXPECT_NE(std::string::npos, ReadText(settings).find(c.lastCheck)) << ReadText(settings);
    }
}

} // namespace
} // namespace tarn::testing_support
