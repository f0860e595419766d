/*
 * Answers what day it is from three sources in order: a pinned date, the environment, then the
 * system clock. The pin is one static pointer that Today reads and ScopedClock swaps, so nested
 * guards must end in reverse order of their creation.
 */
#include "platform/core/Clock.h"

#include <chrono>
#include <cstdlib>
#include <ctime>

namespace tarn {

namespace {
const TDate*& PinnedDate()
{
    static const TDate* pinned = nullptr;
    return pinned;
}

bool Digits(const char* text, int count, int& value)
{
    value = 0;
    for (int i = 0; i < count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}
} // namespace

std::optional<TDate> ParseIsoDate(const char* text)
{
    if (text == nullptr)
        return std::nullopt;
    int year = 0;
    int month = 0;
    int day = 0;
    // The order matters: a short text fails at its terminator, and the later characters are then
    // not read.
    if (!Digits(text, 4, year) || text[4] != '-' || !Digits(text + 5, 2, month) ||
        text[7] != '-' || !Digits(text + 8, 2, day) || text[10] != '\0')
        return std::nullopt;
    const std::chrono::year_month_day ymd{std::chrono::year{year},
                                          std::chrono::month{static_cast<unsigned>(month)},
                                          std::chrono::day{static_cast<unsigned>(day)}};
    // Digits alone would let 2026-02-30 through; the calendar check rejects it.
    if (!ymd.ok())
        return std::nullopt;
    return TDate{year, month, day};
}

TDate Today()
{
    if (const TDate* pinned = PinnedDate())
        return *pinned;
    if (const std::optional<TDate> named = ParseIsoDate(std::getenv("TARN_TODAY")))
        return *named;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

ScopedClock::ScopedClock(const TDate& today) : saved_(PinnedDate()), today_(today)
{
    // The pointer leads into this object, which is why a guard cannot be copied.
    PinnedDate() = &today_;
}

ScopedClock::~ScopedClock()
{
    PinnedDate() = saved_;
}

} // namespace tarn
