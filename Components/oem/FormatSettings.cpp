/*
 * Derives the number and date settings from the user's locale, writes dates by a pattern and swaps
 * the process-wide settings for the length of a scope. The shared object is built at the first
 * call of FormatSettings(), by FromUserLocale and then ReadShortDate. It is handed out by
 * reference, so a change made through it reaches each later caller that reads it.
 */
#include "Components/oem/FormatSettings.h"

#include "platform/core/Clock.h"

#include <langinfo.h>

#include <cctype>
#include <clocale>
#include <locale>

namespace tarn {

namespace {
// The locale's date order from its strftime pattern ("%m/%d/%y" gives "mm/dd/yy").
void ReadShortDate(TFormatSettings& s)
{
    const char* saved = std::setlocale(LC_TIME, nullptr);
    // The next setlocale call may overwrite the text behind this pointer, so it is copied before
    // the locale changes.
    const std::string previous = saved ? saved : "C";
    if (!std::setlocale(LC_TIME, ""))
        return;
    // Copied as well, because the pattern belongs to the locale that the next line switches away
    // from.
    const std::string pattern = nl_langinfo(D_FMT);
    std::setlocale(LC_TIME, previous.c_str());
    std::string format;
    char separator = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            // The first literal character becomes the separator and each literal is written as
            // "/": "%d.%m.%Y" gives "dd/mm/yyyy" with '.'.
            if (!separator)
                separator = pattern[i];
            format += '/';
            continue;
        }
        if (++i >= pattern.size())
            return;
        switch (pattern[i]) {
        case 'd': format += "dd"; break;
        case 'e': format += "d"; break;
        case 'm': format += "mm"; break;
        case 'y': format += "yy"; break;
        case 'Y': format += "yyyy"; break;
        default: return; // a pattern beyond plain day, month and year: keep the default
        }
    }
    // The C locale's "%m/%d/%y" stands for no choice of the user.
    if (format.empty() || pattern == "%m/%d/%y")
        return;
    s.ShortDateFormat = format;
    s.DateSeparator = separator ? separator : '/';
}

TFormatSettings FromUserLocale()
{
    TFormatSettings s;
    try {
        std::locale loc("");
        const auto& np = std::use_facet<std::numpunct<char>>(loc);
        s.DecimalSeparator = np.decimal_point();
        char t = np.thousands_sep();
        // Locales without grouping report the decimal point or a NUL here.
        s.ThousandSeparator =
            (t == '\0' || t == s.DecimalSeparator) ? (s.DecimalSeparator == ',' ? '.' : ',') : t;
    } catch (const std::exception&) {
        // An unknown locale name in the environment: keep the invariant form.
    }
    ReadShortDate(s);
    return s;
}
} // namespace

std::string FormatShortDate(const TDate& date, const TFormatSettings& settings)
{
    const std::string& f = settings.ShortDateFormat;
    std::string out;
    auto twoDigits = [&out](int v) {
        out += static_cast<char>('0' + (v / 10) % 10);
        out += static_cast<char>('0' + v % 10);
    };
    size_t i = 0;
    // A run of the same letter, in either case, is one field, and its length picks the width: "mm"
    // writes March as "03", "m" as "3".
    while (i < f.size()) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(f[i])));
        size_t n = 1;
        while (i + n < f.size() &&
               std::tolower(static_cast<unsigned char>(f[i + n])) == static_cast<unsigned char>(c))
            ++n;
        if (c == 'd') {
            n == 1 ? void(out += std::to_string(date.Day)) : twoDigits(date.Day);
        } else if (c == 'm') {
            n == 1 ? void(out += std::to_string(date.Month)) : twoDigits(date.Month);
        } else if (c == 'y') {
            // One or two letters give the last two digits (2025 as "25"), three or more the whole
            // year.
            n <= 2 ? twoDigits(date.Year % 100) : void(out += std::to_string(date.Year));
        } else if (c == '/') {
            out.append(n, settings.DateSeparator);
        } else {
            out.append(f, i, n);
        }
        i += n;
    }
    return out;
}

TFormatSettings& FormatSettings()
{
    static TFormatSettings settings = FromUserLocale();
    return settings;
}

// The copy is taken before the body overwrites the settings. Nested guards must end in reverse
// order, since each puts back what it found.
ScopedFormatSettings::ScopedFormatSettings(const TFormatSettings& s) : saved_(FormatSettings())
{
    FormatSettings() = s;
}

ScopedFormatSettings::~ScopedFormatSettings()
{
    FormatSettings() = saved_;
}

} // namespace tarn
