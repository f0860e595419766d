#pragma once
// Today's date for the whole system, from one injectable clock so tests pin it. The date is
// the local calendar date of the machine unless a ScopedClock replaces it.

namespace tarn {

struct TDate {
    int Year = 1899;
    // 1 to 12.
    int Month = 12;
    // 1 to 31.
    int Day = 30;
    friend bool operator==(const TDate&, const TDate&) = default;
};

// The local date now, or the pinned date while a ScopedClock lives.
TDate Today();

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
