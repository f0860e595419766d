/*
 * Finds the HTML page for a help file and topic number and opens it through the desktop launcher.
 * The viewer in use comes from one static pointer, with a desktop viewer as the fallback when it
 * is null. The recording viewer logs the same calls instead of showing anything.
 */
#include "platform/shell/HelpViewer.h"

#include "platform/shell/DesktopLauncher.h"

#include <filesystem>

namespace tarn {

namespace {

THelpViewer*& InstalledHelpViewer()
{
    static THelpViewer* viewer = nullptr;
    return viewer;
}

} // namespace

std::string HelpPagePath(const std::string& helpFile, int context)
{
    // The help file may be written with Windows separators by a stored setting.
    std::string file = helpFile;
    for (char& c : file)
        if (c == '\\')
            c = '/';
    const std::filesystem::path p(file);
    // Drops the extension to get the folder beside the help file: "docs\App.chm" with context 12
    // becomes "docs/App/12.html".
    const std::filesystem::path folder = p.parent_path() / p.stem();
    const std::string page = context == 0 ? "index.html" : std::to_string(context) + ".html";
    return (folder / page).string();
}

void TDesktopHelpViewer::Initialize(const std::string&)
{
    ++initialized_;
}

void TDesktopHelpViewer::Uninitialize(const std::string&)
{
    // An unmatched call leaves the count at zero instead of making it negative.
    if (initialized_ > 0)
        --initialized_;
}

bool TDesktopHelpViewer::ShowTopic(const std::string& helpFile, int context)
{
    // An empty name would otherwise resolve to a plain "index.html" in the current directory.
    if (helpFile.empty())
        return false;
    const std::string page = HelpPagePath(helpFile, context);
    std::error_code ec;
    // With the error code overload a failed check does not throw; it counts as a missing page.
    if (!std::filesystem::exists(page, ec))
        return false;
    return DesktopLauncher().OpenDocument(page);
}

bool TDesktopHelpViewer::ShowContents(const std::string& helpFile)
{
    return ShowTopic(helpFile, 0);
}

void TRecordingHelpViewer::Initialize(const std::string& helpFile)
{
    Calls.push_back({"initialize", helpFile, 0});
}

void TRecordingHelpViewer::Uninitialize(const std::string& helpFile)
{
    Calls.push_back({"uninitialize", helpFile, 0});
}

bool TRecordingHelpViewer::ShowTopic(const std::string& helpFile, int context)
{
    // The call is logged before answering true, so callers proceed as if the page had been shown.
    Calls.push_back({"topic", helpFile, context});
    return true;
}

bool TRecordingHelpViewer::ShowContents(const std::string& helpFile)
{
    Calls.push_back({"contents", helpFile, 0});
    return true;
}

THelpViewer& HelpViewer()
{
    static TDesktopHelpViewer desktop;
    THelpViewer* installed = InstalledHelpViewer();
    return installed != nullptr ? *installed : desktop;
}

void SetHelpViewer(THelpViewer* viewer)
{
    InstalledHelpViewer() = viewer;
}

ScopedHelpViewer::ScopedHelpViewer(THelpViewer* viewer) : saved_(InstalledHelpViewer())
{
    InstalledHelpViewer() = viewer;
}

// Puts back whatever was installed before, which may be null and so mean the desktop viewer.
ScopedHelpViewer::~ScopedHelpViewer()
{
    InstalledHelpViewer() = saved_;
}

} // namespace tarn
