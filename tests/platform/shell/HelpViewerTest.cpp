/*
 * Checks which page a help file and a context number lead to, and which viewer the calls reach.
 * The desktop viewer works on real pages in a temporary folder, while a recording launcher stands
 * in for the desktop, so the test compares what would have been opened. The last test puts a
 * recording viewer in place through a guard and compares the current viewer's address before and
 * after.
 */
#include "platform/shell/HelpViewer.h"
#include "platform/shell/DesktopLauncher.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace tarn {
namespace {

TEST(HelpViewerTest, PagesLieInAFolderNamedAfterTheHelpFile)
{
    // The folder is the help file's path without its extension. Context 0 selects index.html, and
    // backslashes come out as slashes.
    struct Case {
        const char* helpFile;
        int context;
        const char* page;
    } cases[] = {
        {"/opt/app/SirvellaXL.chm", 1160, "/opt/app/SirvellaXL/1160.html"},
        {"/opt/app/SirvellaXL.chm", 0, "/opt/app/SirvellaXL/index.html"},
        {"C:\\Program Files\\App\\Help.chm", 121, "C:/Program Files/App/Help/121.html"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.page, HelpPagePath(c.helpFile, c.context)) << c.helpFile;
}

TEST(HelpViewerTest, DesktopViewerOpensExistingPagesOnly)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tarn-XXXXXX").string();
    const std::string dir = ::mkdtemp(pattern.data());
    std::filesystem::create_directory(dir + "/Help");
    std::ofstream(dir + "/Help/376.html") << "<html></html>";
    std::ofstream(dir + "/Help/index.html") << "<html></html>";
    TRecordingLauncher launcher;
    ScopedDesktopLauncher scoped(&launcher);
    TDesktopHelpViewer viewer;
    const std::string helpFile = dir + "/Help.chm";
    viewer.Initialize(helpFile);
    viewer.Initialize(helpFile);
    // Two initializations less one leave 1. Of the next two calls the first reaches 0, and the
    // second, one too many, must not take the count below it.
    viewer.Uninitialize(helpFile);
    EXPECT_EQ(1, viewer.InitializeCount());
    viewer.Uninitialize(helpFile);
    viewer.Uninitialize(helpFile);
    EXPECT_EQ(0, viewer.InitializeCount());
    EXPECT_TRUE(viewer.ShowTopic(helpFile, 376));
    EXPECT_FALSE(viewer.ShowTopic(helpFile, 999));
    EXPECT_TRUE(viewer.ShowContents(helpFile));
    EXPECT_FALSE(viewer.ShowTopic("", 376));
    EXPECT_EQ((std::vector<std::string>{"document:" + dir + "/Help/376.html",
                                        "document:" + dir + "/Help/index.html"}),
              launcher.Opened);
    // A failed EXPECT does not end the test, so the folder is removed then too.
    std::filesystem::remove_all(dir);
}

TEST(HelpViewerTest, ReplacedViewerReceivesTheCallsUntilTheGuardEnds)
{
    THelpViewer* before = &HelpViewer();
    {
        TRecordingHelpViewer recorder;
        ScopedHelpViewer scoped(&recorder);
        HelpViewer().Initialize("a.chm");
        HelpViewer().ShowTopic("a.chm", 5);
        HelpViewer().Uninitialize("a.chm");
        EXPECT_EQ((std::vector<TRecordingHelpViewer::Call>{{"initialize", "a.chm", 0},
                                                           {"topic", "a.chm", 5},
                                                           {"uninitialize", "a.chm", 0}}),
                  recorder.Calls);
    }
    EXPECT_EQ(before, &HelpViewer());
}

} // namespace
} // namespace tarn
