#include "Components/oem/FormatSettings.h"

#include <locale>

namespace tarn {

namespace {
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
    return s;
}
} // namespace

TFormatSettings& FormatSettings()
{
    static TFormatSettings settings = FromUserLocale();
    return settings;
}

ScopedFormatSettings::ScopedFormatSettings(const TFormatSettings& s) : saved_(FormatSettings())
{
    FormatSettings() = s;
}

ScopedFormatSettings::~ScopedFormatSettings()
{
    FormatSettings() = saved_;
}

} // namespace tarn
