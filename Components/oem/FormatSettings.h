#pragma once
// Number format settings as the stored texts and result texts use them. Every model object
// keeps its own copy; the process-wide object stands for the user's locale and is injectable
// so tests pin it.

#include <string>

namespace tarn {

struct TDate;

struct TFormatSettings {
    char DecimalSeparator = '.';
    char ThousandSeparator = ',';
    // Date pattern as the class library writes it: d, dd, m, mm, yy, yyyy and "/" standing
    // for DateSeparator ("m/d/yyyy" gives "3/14/2025").
    std::string ShortDateFormat = "m/d/yyyy";
    char DateSeparator = '/';

    // "." decimals, no thousands: the form every comma-separated stored text needs.
    static TFormatSettings Invariant() { return {'.', ','}; }
};

// The date in the settings' short date format.
std::string FormatShortDate(const TDate& date, const TFormatSettings& settings);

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
