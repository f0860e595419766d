/*
 * Passes addresses and local files to the desktop through Qt, behind a launcher that can be
 * swapped for the whole process. One static pointer holds the replacement, and while it is null
 * the Qt launcher answers.
 */
#include "platform/shell/DesktopLauncher.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace tarn {

namespace {

class TQtDesktopLauncher : public TDesktopLauncher {
public:
    bool OpenUrl(const std::string& url) override
    {
        return QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
    }
    bool OpenDocument(const std::string& fileName) override
    {
        // Built as a local path rather than parsed as an address, so a "#" or "%" in a file name
        // stays part of the name.
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(fileName)));
    }
};

TDesktopLauncher*& InstalledLauncher()
{
    static TDesktopLauncher* launcher = nullptr;
    return launcher;
}

} // namespace

TDesktopLauncher& DesktopLauncher()
{
    static TQtDesktopLauncher desktop;
    TDesktopLauncher* installed = InstalledLauncher();
    return installed != nullptr ? *installed : desktop;
}

void SetDesktopLauncher(TDesktopLauncher* launcher)
{
    InstalledLauncher() = launcher;
}

bool TRecordingLauncher::OpenUrl(const std::string& url)
{
    Opened.push_back("url:" + url);
    return Result;
}

bool TRecordingLauncher::OpenDocument(const std::string& fileName)
{
    Opened.push_back("document:" + fileName);
    return Result;
}

// Remembers the launcher installed before this one, so nested guards unwind correctly when
// destroyed in reverse order.
ScopedDesktopLauncher::ScopedDesktopLauncher(TDesktopLauncher* launcher)
    : saved_(InstalledLauncher())
{
    InstalledLauncher() = launcher;
}

ScopedDesktopLauncher::~ScopedDesktopLauncher()
{
    InstalledLauncher() = saved_;
}

} // namespace tarn
