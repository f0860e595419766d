#include "display/pdf/PDFViewRenderer.h"

#include <cstring>

namespace tarn {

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

qint64 TPdfViewRenderer::DrawnArea() const
{
    std::lock_guard lock(lock_);
    return drawnArea_;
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
        bool drawn = false;
        if (!job.Stop->Stopped()) {
            // The pixels become the tile store's own. They start as white paper, so the
            // renderer draws only the page's marks onto them.
            QImage pixels(request.Area.size(), QImage::Format_RGB32);
            if (pixels.isNull()) {
                result.Error = "Not enough memory for the view";
            } else {
                std::memset(pixels.bits(), 0xff, static_cast<size_t>(pixels.sizeInBytes()));
                drawn = request.List->Draw(request.Scaled, request.Area, pixels.bits(),
                                           pixels.bytesPerLine(), result.Error, job.Stop.get(),
                                           true);
                if (drawn)
                    result.Pixels = std::move(pixels);
            }
        }
        {
            std::lock_guard lock(lock_);
            drawing_ = false;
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
