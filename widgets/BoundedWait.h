#pragma once
// A wait for something the application's events bring about (a viewer ending its load), in
// which the events go on running, with an end: it gives up after a bound, and whoever closes
// the window it waits for can end it at once.

#include <chrono>
#include <functional>
#include <string>

class QEventLoop;

namespace tarn {

enum class TWaitEnd { Done, Ended, TimedOut };

class TBoundedWait {
public:
    explicit TBoundedWait(std::function<bool()> done) : done_(std::move(done)) {}
    TBoundedWait(const TBoundedWait&) = delete;
    TBoundedWait& operator=(const TBoundedWait&) = delete;

    // Runs the events until done holds (looked at every 10 ms and at the start), End is
    // called, or `bound` has passed.
    TWaitEnd Run(std::chrono::milliseconds bound);
    // Ends a Run in progress as Ended; nothing when none runs.
    void End();

private:
    std::function<bool()> done_;
    QEventLoop* loop_ = nullptr;
    bool ended_ = false;
};

// What the windows say when a drawing's load was given up.
std::string DrawingWaitGivenUpText(const std::string& fileName, int seconds);

} // namespace tarn
