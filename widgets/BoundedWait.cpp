/*
 * Waits in a nested event loop that a poll timer, a limit timer or End can quit. End is called
 * from a handler running inside that loop.
 */
#include "widgets/BoundedWait.h"

#include <QEventLoop>
#include <QScopedValueRollback>
#include <QTimer>

namespace tarn {

TWaitEnd TBoundedWait::Run(std::chrono::milliseconds bound)
{
    if (done_())
        return TWaitEnd::Done;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done_())
            loop.quit();
    });
    poll.start(10);
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(bound);
    // Both members get their earlier values back on leaving, so a Run nested in another's events
    // leaves the outer one able to end.
    const QScopedValueRollback running(loop_, &loop);
    const QScopedValueRollback ended(ended_, false);
    loop.exec();
    if (ended_)
        return TWaitEnd::Ended;
    // The condition may have come true between the last poll and the limit, which still counts as
    // Done.
    return done_() ? TWaitEnd::Done : TWaitEnd::TimedOut;
}

void TBoundedWait::End()
{
    if (loop_ == nullptr)
        return;
    ended_ = true;
    loop_->quit();
}

std::string DrawingWaitGivenUpText(const std::string& fileName, int seconds)
{
    return "The drawing " + fileName + " did not finish loading within " +
           std::to_string(seconds) + " seconds.";
}

} // namespace tarn
