#pragma once
// Draws a viewer's missing page pixels on a thread of its own, so that the user-interface
// thread waits for the renderer no longer than it chooses (WaitFor) while the view pans or
// zooms.
//
// One worker thread draws one request at a time from the page's recorded drawing straight
// into the memory the tile store keeps, and hands the finished area back to the
// user-interface thread through a queued call (OnRendered). The worker records the page's
// drawing itself when the document keeps none yet, so the user-interface thread waits for a
// recording no longer than it chooses to wait for a view. A new request stops the one in
// flight: only the newest request of a view is ever handed over. With nothing to draw, the
// worker lays white paper on the memory of views let go, for the views to come. The worker
// reads nothing but the page's drawing and the request; it never touches the library, a
// viewer or a widget.
//
// Threads: every member is called from the thread that made the renderer (the user-interface
// thread), and OnRendered runs there too.

#include "display/pdf/PDFTileCache.h"
#include "platform/pdf/PdfLibrary.h"

#include <QImage>
#include <QObject>
#include <QRect>
#include <QSize>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace tarn {

class TPdfViewRenderer : public QObject {
    Q_OBJECT
public:
    // Area of the page scaled to Scaled pixels, drawn from Page's list; Key says what the
    // pixels show, for the tile store that takes them.
    struct TRequest {
        TPdfPageDrawingPtr Page;
        QSize Scaled;
        QRect Area;
        TPdfTileCache::TKey Key;
    };
    struct TResult {
        TPdfTileCache::TKey Key;
        QRect Area;
        QImage Pixels; // null when the drawing failed
        std::string Error;
    };

    TPdfViewRenderer();
    ~TPdfViewRenderer() override;
    TPdfViewRenderer(const TPdfViewRenderer&) = delete;
    TPdfViewRenderer& operator=(const TPdfViewRenderer&) = delete;

    // Called with each finished request, on this object's thread.
    std::function<void(TResult)> OnRendered;

    // Draws request, stopping the request in flight first.
    void Request(TRequest request);
    // The request in flight: asked for and not yet handed over.
    const TRequest* InFlight() const { return inFlight_ ? &inFlight_->Request : nullptr; }
    // Stops the request in flight; nothing is handed over for it.
    void Stop();
    // Blocks until the request in flight is drawn, then hands it over at once.
    void Wait();
    // Waits at most `most` for the request in flight and hands it over when it is drawn by
    // then; true when nothing is in flight any more.
    bool WaitFor(std::chrono::microseconds most);

    // Page pixels drawn to the end through page lists: what the view cost the renderer.
    qint64 DrawnArea() const;
    // Requests stopped because a newer one came or the view was dropped.
    int StoppedCount() const { return stopped_; }
    // Page lists the worker recorded because the document kept none.
    int RecordedCount() const;
    // Views drawn into memory whose paper was laid while the worker had nothing to draw.
    int DrawnOnLaidPaperCount() const;
    // Views have let memory go: the worker lays paper on it when it has nothing to draw.
    void LayPaperSoon();
    // Blocks until the worker has nothing to draw and no paper to lay.
    void WaitIdle() const;

private:
    struct TJob {
        TRequest Request;
        std::shared_ptr<TPdfRenderStop> Stop;
        uint64_t Serial = 0;
    };
    struct TDone {
        TResult Result;
        uint64_t Serial = 0;
    };

    void Run();
    // Lays paper on the idle memory of views until a request comes.
    void LayPaper();
    // Hands over the finished request waiting in the mailbox, if it is still the newest.
    void Deliver();

    // The user-interface thread's own view of the work.
    std::optional<TJob> inFlight_;
    uint64_t serial_ = 0;
    int stopped_ = 0;

    // Shared with the worker.
    mutable std::mutex lock_;
    mutable std::condition_variable changed_;
    std::optional<TJob> next_;
    bool drawing_ = false;
    bool layPaper_ = false; // asked for and not yet laid
    bool laying_ = false;
    bool quit_ = false;
    std::optional<TDone> mailbox_;
    qint64 drawnArea_ = 0;
    int recorded_ = 0;
    int onLaidPaper_ = 0;

    std::thread worker_;
};

} // namespace tarn
