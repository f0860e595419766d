#include "display/pdf/PDFViewRenderer.h"

#include "widgets/HandlerGuard.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace tarn {

namespace {

// The memory of views the tile stores let go, kept for the next view's pixels. Fresh memory of
// a view's size (megabytes) is faulted in a page at a time as the paper is laid, which costs
// more than drawing a small page; memory used before is mapped already and often still in the
// cache. A few buffers are kept, for every viewer of the process. A render thread with nothing
// to draw lays white paper on them (LayPaper), so that a view drawn into one skips that pass.
class TViewPixelPool {
public:
    static TViewPixelPool& Instance()
    {
        // It lives as long as the process: views may be dropped after static objects are gone.
        static TViewPixelPool* pool = new TViewPixelPool();
        return *pool;
    }

    // Pixels of size in format, their memory taken from the pool when it holds a buffer large
    // enough and not much larger; null when no memory can be had. white: every byte is 0xff.
    QImage NewImage(QSize size, QImage::Format format, bool& white)
    {
        const qsizetype rowBytes = (qsizetype(size.width()) * 32 + 31) / 32 * 4;
        const size_t bytes = size_t(rowBytes) * size_t(size.height());
        TBuffer taken;
        {
            std::lock_guard lock(lock_);
            auto best = idle_.end();
            for (auto it = idle_.begin(); it != idle_.end(); ++it)
                if (it->Length >= bytes && it->Length <= bytes * 2 &&
                    (best == idle_.end() || it->Length < best->Length ||
                     (it->Length == best->Length && it->White && !best->White)))
                    best = it;
            if (best != idle_.end()) {
                taken = *best;
                idleBytes_ -= taken.Length;
                idle_.erase(best);
            }
        }
        if (!taken.Memory)
            taken = {std::malloc(bytes), bytes, false};
        white = taken.White;
        if (!taken.Memory)
            return QImage();
        auto* held = new THeld{taken.Memory, taken.Length};
        QImage image(static_cast<uchar*>(taken.Memory), size.width(), size.height(), rowBytes,
                     format, Release, held);
        if (image.isNull())
            Release(held);
        return image;
    }

    // Lays white paper on the idle buffers that have none, a megabyte at a time, until busy()
    // answers true.
    void LayPaper(const std::function<bool()>& busy)
    {
        constexpr size_t Step = size_t(1) << 20;
        while (!busy()) {
            TBuffer buffer;
            {
                std::lock_guard lock(lock_);
                auto it = std::find_if(idle_.begin(), idle_.end(),
                                       [](const TBuffer& b) { return !b.White; });
                if (it == idle_.end())
                    return;
                // Out of the pool while the paper is laid: no view takes it half white.
                buffer = *it;
                idleBytes_ -= buffer.Length;
                idle_.erase(it);
            }
            size_t done = 0;
            for (; done < buffer.Length && !busy(); done += Step)
                std::memset(static_cast<char*>(buffer.Memory) + done, 0xff,
                            std::min(Step, buffer.Length - done));
            buffer.White = done >= buffer.Length;
            Give(buffer);
        }
    }

private:
    struct TBuffer {
        void* Memory = nullptr;
        size_t Length = 0;
        bool White = false;
    };
    struct THeld {
        void* Memory;
        size_t Length;
    };
    static constexpr size_t MostIdle = 3;
    static constexpr size_t MostIdleBytes = size_t(96) << 20;

    static void Release(void* info)
    {
        auto* held = static_cast<THeld*>(info);
        Instance().Give({held->Memory, held->Length, false});
        delete held;
    }
    void Give(const TBuffer& buffer)
    {
        std::vector<void*> drop;
        {
            std::lock_guard lock(lock_);
            idle_.push_back(buffer);
            idleBytes_ += buffer.Length;
            // The buffers given back first go first.
            while (idle_.size() > MostIdle || idleBytes_ > MostIdleBytes) {
                drop.push_back(idle_.front().Memory);
                idleBytes_ -= idle_.front().Length;
                idle_.erase(idle_.begin());
            }
        }
        for (void* p : drop)
            std::free(p);
    }

    std::mutex lock_;
    std::vector<TBuffer> idle_;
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

int TPdfViewRenderer::DrawnOnLaidPaperCount() const
{
    std::lock_guard lock(lock_);
    return onLaidPaper_;
}

void TPdfViewRenderer::Run()
{
    for (;;) {
        TJob job;
        {
            std::unique_lock lock(lock_);
            changed_.wait(lock, [&] { return quit_ || next_ || layPaper_; });
            if (quit_)
                return;
            if (!next_) {
                lock.unlock();
                LayPaper();
                continue;
            }
            job = std::move(*next_);
            next_.reset();
            drawing_ = true;
        }
        const TRequest& request = job.Request;
        TResult result{request.Key, request.Area, QImage(), std::string()};
        bool drawn = false, recorded = false, white = false;
        TPdfPageListPtr list;
        if (!job.Stop->Stopped())
            list = request.Page->List(result.Error, &recorded);
        if (list && !job.Stop->Stopped()) {
            // The pixels become the tile store's own; the renderer lays the paper on them
            // unless it is laid already.
            QImage pixels = TViewPixelPool::Instance().NewImage(request.Area.size(),
                                                                QImage::Format_RGB32, white);
            if (pixels.isNull()) {
                result.Error = "Not enough memory for the view";
            } else {
                drawn = list->Draw(request.Scaled, request.Area, pixels.bits(),
                                   pixels.bytesPerLine(), result.Error, job.Stop.get(), white);
                if (drawn)
                    result.Pixels = std::move(pixels);
            }
        }
        list.reset();
        {
            std::lock_guard lock(lock_);
            drawing_ = false;
            recorded_ += recorded ? 1 : 0;
            if (drawn) {
                drawnArea_ += qint64(request.Area.width()) * request.Area.height();
                onLaidPaper_ += white ? 1 : 0;
            }
            if (!job.Stop->Stopped())
                mailbox_ = TDone{std::move(result), job.Serial};
        }
        changed_.notify_all();
        QMetaObject::invokeMethod(
            this, [this] { RunHandler([this] { Deliver(); }); }, Qt::QueuedConnection);
        LayPaper();
    }
}

void TPdfViewRenderer::LayPaper()
{
    // Until the next request, paper for the views to come.
    {
        std::lock_guard lock(lock_);
        layPaper_ = false;
        laying_ = true;
    }
    TViewPixelPool::Instance().LayPaper([this] {
        std::lock_guard lock(lock_);
        return quit_ || next_.has_value();
    });
    {
        std::lock_guard lock(lock_);
        laying_ = false;
    }
    changed_.notify_all();
}

void TPdfViewRenderer::LayPaperSoon()
{
    {
        std::lock_guard lock(lock_);
        if (layPaper_)
            return;
        layPaper_ = true;
    }
    changed_.notify_all();
}

void TPdfViewRenderer::WaitIdle() const
{
    std::unique_lock lock(lock_);
    changed_.wait(lock, [&] { return quit_ || (!next_ && !drawing_ && !layPaper_ && !laying_); });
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
