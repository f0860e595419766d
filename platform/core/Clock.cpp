#include "platform/core/Clock.h"

#include <ctime>

namespace tarn {

namespace {
const TDate*& PinnedDate()
{
    static const TDate* pinned = nullptr;
    return pinned;
}
} // namespace

TDate Today()
{
    if (const TDate* pinned = PinnedDate())
        return *pinned;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

ScopedClock::ScopedClock(const TDate& today) : saved_(PinnedDate()), today_(today)
{
    PinnedDate() = &today_;
}

ScopedClock::~ScopedClock()
{
    PinnedDate() = saved_;
}

} // namespace tarn
