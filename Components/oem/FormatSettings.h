#pragma once
// Number format settings as the stored texts and result texts use them. Every model object
// keeps its own copy; the process-wide object stands for the user's locale and is injectable
// so tests pin it.

namespace tarn {

struct TFormatSettings {
    char DecimalSeparator = '.';
    char ThousandSeparator = ',';

    // "." decimals, no thousands: the form every comma-separated stored text needs.
    static TFormatSettings Invariant() { return {'.', ','}; }
};

// The user's locale at first use (LC_NUMERIC / LANG), unless replaced.
TFormatSettings& FormatSettings();

// Replaces the process-wide settings for the lifetime of the guard.
class ScopedFormatSettings {
public:
    explicit ScopedFormatSettings(const TFormatSettings& s);
    ~ScopedFormatSettings();
    ScopedFormatSettings(const ScopedFormatSettings&) = delete;
    ScopedFormatSettings& operator=(const ScopedFormatSettings&) = delete;

private:
    TFormatSettings saved_;
};

} // namespace tarn
