/*
 * Checks how a date is read from text and which source Today uses: a pinned clock first, then the
 * TARN_TODAY variable, then the calendar.
 */
#include "platform/core/Clock.h"

#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

using testing_support::ScopedEnvironment;

// Both the form and the calendar are checked: 2025 has no 29 February, a one-digit day or a
// trailing space is refused, and a null pointer gives no date.
TEST(ClockTest, OnlyAWholeValidIsoDateIsRead)
{
    struct Case {
        const char* text;
        std::optional<TDate> date;
    };
    const Case cases[] = {
        {"2026-12-15", TDate{2026, 12, 15}},
        {"2024-02-29", TDate{2024, 2, 29}},
        {"2025-02-29", std::nullopt},
        {"2026-13-01", std::nullopt},
        {"2026-12-00", std::nullopt},
        {"2026-12-1", std::nullopt},
        {"2026-12-15 ", std::nullopt},
        {"2026/12/15", std::nullopt},
        {"", std::nullopt},
        {nullptr, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.date, ParseIsoDate(c.text)) << (c.text ? c.text : "(null)");
}

TEST(ClockTest, TheNamedDayStandsForTheCalendarAndAPinnedDateForBoth)
{
    {
        // Both scoped objects end with this block, so neither affects the check after it.
        const ScopedEnvironment named("TARN_TODAY", "2026-12-14");
        EXPECT_EQ((TDate{2026, 12, 14}), Today());
        const ScopedClock pinned({2023, 3, 20});
        EXPECT_EQ((TDate{2023, 3, 20}), Today()) << "a test's pinned date comes first";
    }
    // A text that is not a whole date names none: the calendar's day is taken (never 1999's).
    const ScopedEnvironment unnamed("TARN_TODAY", "1999-01-01 ");
    EXPECT_GT(Today().Year, 1999);
}

} // namespace
} // namespace tarn
