#include "display/pdf/PDFViewRenderer.h"

#include <cstdlib>
#include <vector>

namespace tarn {

namespace {

// The memory of views the tile stores let go, kept for the next view's pixels. Fresh memory of
// a view's size (megabytes) is faulted in a page at a time as the paper is laid, which costs
// more than drawing a small page; memory used before is mapped already and often still in the
// cache. A few buffers are kept, for every viewer of the process.
class TViewPixelPool {
public:
    static TViewPixelPool& Instance()
    {
        // It lives as long as the process: views may be dropped after static objects are gone.
        static TViewPixelPool* pool = new TViewPixelPool();
        return *pool;
    }

    // Pixels of size in format, their memory taken from the pool when it holds a buffer large
    // enough and not much larger; null when no memory can be had.
    QImage NewImage(QSize size, QImage::Format format)
    {
        const qsizetype rowBytes = (qsizetype(size.width()) * 32 + 31) / 32 * 4;
        const size_t bytes = size_t(rowBytes) * size_t(size.height());
        void* memory = nullptr;
        size_t length = 0;
        {
            std::lock_guard lock(lock_);
            auto best = idle_.end();
            for (auto it = idle_.begin(); it != idle_.end(); ++it)
                if (it->second >= bytes && it->second <= bytes * 2 &&
                    (best == idle_.end() || it->second < best->second))
                    best = it;
            if (best != idle_.end()) {
                memory = best->first;
                length = best->second;
                idleBytes_ -= length;
                idle_.erase(best);
            }
        }
        if (!memory) {
            memory = std::malloc(bytes);
            length = bytes;
        }
        if (!memory)
            return QImage();
        auto* held = new THeld{memory, length};
        QImage image(static_cast<uchar*>(memory), size.width(), size.height(), rowBytes, format,
                     Release, held);
        if (image.isNull())
            Release(held);
        return image;
    }

private:
    struct THeld {
        void* Memory;
        size_t Length;
    };
    static constexpr size_t MostIdle = 3;
    static constexpr size_t MostIdleBytes = size_t(96) << 20;

    static void Release(void* info)
    {
        auto* held = static_cast<THeld*>(info);
        Instance().Give(held->Memory, held->Length);
        delete held;
    }
    void Give(void* memory, size_t length)
    {
        std::vector<void*> drop;
        {
            std::lock_guard lock(lock_);
            idle_.emplace_back(memory, length);
            idleBytes_ += length;
            // The buffers given back first go first.
            while (idle_.size() > MostIdle || idleBytes_ > MostIdleBytes) {
                drop.push_back(idle_.front().first);
                idleBytes_ -= idle_.front().second;
                idle_.erase(idle_.begin());
            }
        }
        for (void* p : drop)
            std::free(p);
    }

    std::mutex lock_;
    std::vector<std::pair<void*, size_t>> idle_;
    size_t idleBytes_ = 0;
};

} // namespace

TPdfViewRenderer::TPdfViewRenderer() : worker_([this] { Run(); }) {}

TPdfViewRenderer::~TPdfViewRenderer()
{
    {
        std::lock_guard lock(lock_);
        quit_ = true;
        if (inFlight_)
            inFlight_->Stop->Stop();
    }
    changed_.notify_all();
    worker_.join();
}

void TPdfViewRenderer::Request(TRequest request)
{
    if (inFlight_) {
        inFlight_->Stop->Stop();
        ++stopped_;
    }
    inFlight_ = TJob{std::move(request), std::make_shared<TPdfRenderStop>(), ++serial_};
    {
        std::lock_guard lock(lock_);
        next_ = inFlight_;
    }
    changed_.notify_all();
}

void TPdfViewRenderer::Stop()
{
    if (!inFlight_)
        return;
    inFlight_->Stop->Stop();
    ++stopped_;
    inFlight_.reset();
    std::lock_guard lock(lock_);
    next_.reset();
}

void TPdfViewRenderer::Wait()
{
    if (!inFlight_)
        return;
    {
        std::unique_lock lock(lock_);
        changed_.wait(lock, [&] { return !next_ && !drawing_; });
    }
    Deliver();
}

bool TPdfViewRenderer::WaitFor(std::chrono::microseconds most)
{
    if (!inFlight_)
        return true;
    {
        std::unique_lock lock(lock_);
        if (!changed_.wait_for(lock, most, [&] { return !next_ && !drawing_; }))
            return false;
    }
    Deliver();
    return !inFlight_;
}

qint64 TPdfViewRenderer::DrawnArea() const
{
    std::lock_guard lock(lock_);
    return drawnArea_;
}

int TPdfViewRenderer::RecordedCount() const
{
    std::lock_guard lock(lock_);
    return recorded_;
}

void TPdfViewRenderer::Run()
{
    for (;;) {
        TJob job;
        {
            std::unique_lock lock(lock_);
            changed_.wait(lock, [&] { return quit_ || next_; });
            if (quit_)
                return;
            job = std::move(*next_);
            next_.reset();
            drawing_ = true;
        }
        const TRequest& request = job.Request;
        TResult result{request.Key, request.Area, QImage(), std::string()};
        bool drawn = false, recorded = false;
        TPdfPageListPtr list;
        if (!job.Stop->Stopped())
            list = request.Page->List(result.Error, &recorded);
        if (list && !job.Stop->Stopped()) {
            // The pixels become the tile store's own; the renderer lays the paper on them.
            QImage pixels =
                TViewPixelPool::Instance().NewImage(request.Area.size(), QImage::Format_RGB32);
            if (pixels.isNull()) {
                result.Error = "Not enough memory for the view";
            } else {
                drawn = list->Draw(request.Scaled, request.Area, pixels.bits(),
                                   pixels.bytesPerLine(), result.Error, job.Stop.get());
                if (drawn)
                    result.Pixels = std::move(pixels);
            }
        }
        list.reset();
        {
            std::lock_guard lock(lock_);
            drawing_ = false;
            recorded_ += recorded ? 1 : 0;
            if (drawn)
                drawnArea_ += qint64(request.Area.width()) * request.Area.height();
            if (!job.Stop->Stopped())
                mailbox_ = TDone{std::move(result), job.Serial};
        }
        changed_.notify_all();
        QMetaObject::invokeMethod(this, [this] { Deliver(); }, Qt::QueuedConnection);
    }
}

void TPdfViewRenderer::Deliver()
{
    std::optional<TDone> done;
    {
        std::lock_guard lock(lock_);
        done.swap(mailbox_);
    }
    if (!done || !inFlight_ || done->Serial != inFlight_->Serial)
        return;
    inFlight_.reset();
    if (OnRendered)
        OnRendered(std::move(done->Result));
}

} // namespace tarn
