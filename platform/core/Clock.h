#pragma once
// Today's date for the whole system, from one injectable clock so tests pin it. The date is
// the local calendar date of the machine, unless the environment variable TARN_TODAY names
// another ("2026-12-14") for the whole process (a test's host runs on the day the test
// chooses), or a ScopedClock replaces it in this process.

#include <optional>

namespace tarn {

struct TDate {
    int Year = 1899;
    // 1 to 12.
    int Month = 12;
    // 1 to 31.
    int Day = 30;
    friend bool operator==(const TDate&, const TDate&) = default;
};

// The pinned date while a ScopedClock lives, else TARN_TODAY when it names a valid date, else
// the local date now.
TDate Today();

// A date written "YYYY-MM-DD"; nothing for a null text or one that is not a valid date so
// written.
std::optional<TDate> ParseIsoDate(const char* text);

// Pins Today() to a date for the lifetime of the guard; guards nest.
class ScopedClock {
public:
    explicit ScopedClock(const TDate& today);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    const TDate* saved_;
    TDate today_;
};

} // namespace tarn
