#pragma once
// Context help. A help file names a folder of HTML pages beside it, "SirvellaXL.chm" giving
// "SirvellaXL/": one page per topic number ("SirvellaXL/1160.html") and "index.html" as the
// table of contents. Pages open in the desktop's browser through the desktop launcher.
//
// Forms initialise help when shown and uninitialise it when they close; with this viewer
// those calls only keep count, so a host can tell whether help is in use.
//
// The process-wide viewer can be replaced; tests use TRecordingHelpViewer.

#include <string>
#include <vector>

namespace tarn {

class THelpViewer {
public:
    virtual ~THelpViewer() = default;
    virtual void Initialize(const std::string& helpFile) = 0;
    virtual void Uninitialize(const std::string& helpFile) = 0;
    // Shows the topic of a context number; false when there is no page to show.
    virtual bool ShowTopic(const std::string& helpFile, int context) = 0;
    virtual bool ShowContents(const std::string& helpFile) = 0;
};

// The page of a topic ("/opt/x/SirvellaXL/1160.html"), or of the contents with context 0.
std::string HelpPagePath(const std::string& helpFile, int context);

class TDesktopHelpViewer : public THelpViewer {
public:
    void Initialize(const std::string& helpFile) override;
    void Uninitialize(const std::string& helpFile) override;
    bool ShowTopic(const std::string& helpFile, int context) override;
    bool ShowContents(const std::string& helpFile) override;
    int InitializeCount() const { return initialized_; }

private:
    int initialized_ = 0;
};

// Records every call ("initialize", "uninitialize", "topic", "contents") and shows nothing.
class TRecordingHelpViewer : public THelpViewer {
public:
    struct Call {
        std::string Command;
        std::string HelpFile;
        int Context = 0;
        friend bool operator==(const Call&, const Call&) = default;
    };
    void Initialize(const std::string& helpFile) override;
    void Uninitialize(const std::string& helpFile) override;
    bool ShowTopic(const std::string& helpFile, int context) override;
    bool ShowContents(const std::string& helpFile) override;

    std::vector<Call> Calls;
};

// The viewer in use: a desktop viewer unless replaced.
THelpViewer& HelpViewer();
// Replaces the viewer (not owned); nullptr goes back to the desktop viewer.
void SetHelpViewer(THelpViewer* viewer);

class ScopedHelpViewer {
public:
    explicit ScopedHelpViewer(THelpViewer* viewer);
    ~ScopedHelpViewer();
    ScopedHelpViewer(const ScopedHelpViewer&) = delete;
    ScopedHelpViewer& operator=(const ScopedHelpViewer&) = delete;

private:
    THelpViewer* saved_;
};

} // namespace tarn
