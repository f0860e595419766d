#pragma once
// Opening web pages and local files with the desktop's default programs. The process-wide
// launcher can be replaced (tests use TRecordingLauncher, so nothing is opened for real).

#include <string>
#include <vector>

namespace tarn {

class TDesktopLauncher {
public:
    virtual ~TDesktopLauncher() = default;
    // An address such as "http://..." or "file:///...". False when nothing could open it.
    virtual bool OpenUrl(const std::string& url) = 0;
    // A local file, opened with the program the desktop associates with it.
    virtual bool OpenDocument(const std::string& fileName) = 0;
};

// The launcher in use: the desktop's, unless replaced.
TDesktopLauncher& DesktopLauncher();
// Replaces the launcher (not owned); nullptr goes back to the desktop's.
void SetDesktopLauncher(TDesktopLauncher* launcher);

// Records what it is asked to open and opens nothing.
class TRecordingLauncher : public TDesktopLauncher {
public:
    bool OpenUrl(const std::string& url) override;
    bool OpenDocument(const std::string& fileName) override;

    std::vector<std::string> Opened; // "url:<address>" or "document:<file>"
    bool Result = true;
};

// Installs a launcher for the lifetime of the guard.
class ScopedDesktopLauncher {
public:
    explicit ScopedDesktopLauncher(TDesktopLauncher* launcher);
    ~ScopedDesktopLauncher();
    ScopedDesktopLauncher(const ScopedDesktopLauncher&) = delete;
    ScopedDesktopLauncher& operator=(const ScopedDesktopLauncher&) = delete;

private:
    TDesktopLauncher* saved_;
};

} // namespace tarn
