/*
 * Turns numbers into text and back without regard to the C locale, and rounds doubles to integers
 * or powers of ten. On the way out, FloatToStrF has FloatToDecimal expand the value with
 * ExactDigits and cut it with RoundDigits, then passes the record to GeneralText or FixedText for
 * layout. On the way in, ScanFloat checks the syntax and builds a copy with "." as separator,
 * which ConvertNormal converts. The Try functions write their output only on success, while
 * ValFloat sets it to 0 first.
 */
#include "Components/oem/TarnNumbers.h"

#include "Components/oem/OemErrors.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace tarn {

namespace {

// value = 0.Digits x 10^Exponent; Digits holds no trailing zeros and is empty for zero.
struct FloatRec {
    bool Negative = false;
    // Place of the decimal point relative to the first digit: 123.45 is "12345" with 3, and
    // 0.00123 is "123" with -2.
    int Exponent = 0;
    std::string Digits;
};

// Decimal expansion of |value| with enough digits that a tie at any kept position is a
// true tie of the binary value.
FloatRec ExactDigits(double value)
{
    FloatRec rec;
    rec.Negative = std::signbit(value);
    double a = std::fabs(value);
    if (a == 0.0)
        return rec;
    // to_chars is exact and ignores the C locale (Qt sets LC_ALL from the environment).
    char buf[128];
    // One digit before the point and 60 after it, plus the exponent, fit well within the buffer.
    // The byte held back is for the NUL that atoi needs.
    auto res = std::to_chars(buf, buf + sizeof buf - 1, a, std::chars_format::scientific, 60);
    *res.ptr = '\0';
    std::string_view s(buf, static_cast<size_t>(res.ptr - buf));
    auto e = s.find('e');
    std::string digits;
    digits.reserve(62);
    for (char c : s.substr(0, e))
        if (c != '.')
            digits.push_back(c);
    int exp10 = std::atoi(buf + e + 1);
    // Scientific form has one digit before the point and FloatRec has none, hence the 1: 1.25e2
    // becomes "125" with exponent 3.
    rec.Exponent = exp10 + 1;
    // Trailing zeros are still present here; RoundDigits strips them, so the rule of FloatRec
    // holds only after that call.
    rec.Digits = std::move(digits);
    return rec;
}

// Keeps `keep` digits of rec, rounding half away from zero on the digit string.
void RoundDigits(FloatRec& rec, int keep)
{
    if (rec.Digits.empty())
        return;
    // The first digit lies beyond the position after the last kept one, so the value is below half
    // a unit: 0.004 to one decimal has exponent -2 and keep -1, and becomes zero.
    if (keep < 0) {
        rec.Digits.clear();
        return;
    }
    if (keep >= static_cast<int>(rec.Digits.size())) {
        while (!rec.Digits.empty() && rec.Digits.back() == '0')
            rec.Digits.pop_back();
        return;
    }
    // With keep 0 the first digit still decides: 0.75 to no decimals sees '7', and the carry below
    // turns the empty string into "1" with exponent 1.
    bool up = rec.Digits[keep] >= '5';
    rec.Digits.resize(keep);
    if (up) {
        int i = keep - 1;
        // The carry runs left through nines. 99.75 to no decimals keeps "99", turns it into "00",
        // then "100" with exponent 3, and the strip at the end leaves "1".
        while (i >= 0 && rec.Digits[i] == '9') {
            rec.Digits[i] = '0';
            --i;
        }
        if (i >= 0) {
            ++rec.Digits[i];
        } else {
            rec.Digits.insert(rec.Digits.begin(), '1');
            ++rec.Exponent;
        }
    }
    while (!rec.Digits.empty() && rec.Digits.back() == '0')
        rec.Digits.pop_back();
}

FloatRec FloatToDecimal(double value, int precision, int decimals, bool useDecimals)
{
    FloatRec rec = ExactDigits(value);
    int keep = precision;
    // Decimals count from the point and kept digits from the first digit: 1234.5678 has exponent
    // 4, so two decimals keep 6 digits, unless the precision allows fewer.
    if (useDecimals)
        keep = std::min(keep, rec.Exponent + decimals);
    RoundDigits(rec, keep);
    // A value that rounded away loses its sign here, so -0.001 with two decimals prints as "0.00".
    if (rec.Digits.empty()) {
        rec.Exponent = 0;
        rec.Negative = false;
    }
    return rec;
}

std::string SpecialText(double value)
{
    if (std::isnan(value))
        return "NAN";
    return value < 0 ? "-INF" : "INF";
}

std::string GeneralText(const FloatRec& rec, int precision, const TFormatSettings& fs)
{
    if (rec.Digits.empty())
        return "0";
    std::string out;
    if (rec.Negative)
        out.push_back('-');
    const std::string& d = rec.Digits;
    // Exponent form starts when the integer part outgrows the precision or more than three zeros
    // would follow the point: 0.0001 stays fixed, 0.00001 becomes "1E-5".
    if (rec.Exponent > precision || rec.Exponent < -3) {
        out.push_back(d[0]);
        if (d.size() > 1) {
            out.push_back(fs.DecimalSeparator);
            out.append(d, 1, std::string::npos);
        }
        out.push_back('E');
        out += std::to_string(rec.Exponent - 1);
        return out;
    }
    if (rec.Exponent <= 0) {
        out.push_back('0');
        out.push_back(fs.DecimalSeparator);
        out.append(static_cast<size_t>(-rec.Exponent), '0');
        out += d;
        return out;
    }
    size_t intLen = static_cast<size_t>(rec.Exponent);
    // Stripped zeros of the integer part are put back: 1200 is held as "12" with exponent 4 and
    // gets two zeros.
    if (d.size() <= intLen) {
        out += d;
        out.append(intLen - d.size(), '0');
    } else {
        out.append(d, 0, intLen);
        out.push_back(fs.DecimalSeparator);
        out.append(d, intLen, std::string::npos);
    }
    return out;
}

std::string FixedText(const FloatRec& rec, int decimals, bool thousands, const TFormatSettings& fs)
{
    std::string out;
    if (rec.Negative && !rec.Digits.empty())
        out.push_back('-');
    const std::string& d = rec.Digits;
    // Positions outside the stored digits read as '0'. 0.05 is "5" with exponent -1, so its two
    // decimals read positions -1 and 0 and give "05".
    auto digitAt = [&](int i) { return (i >= 0 && i < static_cast<int>(d.size())) ? d[i] : '0'; };
    if (rec.Exponent <= 0) {
        out.push_back('0');
    } else {
        for (int i = 0; i < rec.Exponent; ++i) {
            // Groups are counted from the point leftwards: with exponent 7 the separator goes
            // before positions 1 and 4, as in "1,234,567".
            if (thousands && i > 0 && (rec.Exponent - i) % 3 == 0)
                out.push_back(fs.ThousandSeparator);
            out.push_back(digitAt(i));
        }
    }
    if (decimals > 0) {
        out.push_back(fs.DecimalSeparator);
        for (int i = 0; i < decimals; ++i)
            out.push_back(digitAt(rec.Exponent + i));
    }
    return out;
}

int ClampPrecision(int p)
{
    return std::clamp(p, 1, 17);
}

// Guards the casts in Round and Trunc, which are undefined for values outside int64_t. -2^63
// itself fits and is let through.
void CheckRange(double value)
{
    // 2^63 is the first value outside the signed 64-bit range.
    if (!std::isfinite(value) || value >= 9223372036854775808.0 || value < -9223372036854775808.0)
        throw EInvalidOp();
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                        const TFormatSettings& fs)
{
    // Must come before any digit work, because ExactDigits looks for an exponent mark that the
    // text of NaN or an infinity lacks.
    if (!std::isfinite(value))
        return SpecialText(value);
    precision = ClampPrecision(precision);
    digits = std::clamp(digits, 0, 18);
    if (format == TFloatFormat::ffGeneral)
        return GeneralText(FloatToDecimal(value, precision, 0, false), precision, fs);
    FloatRec rec = FloatToDecimal(value, precision, digits, true);
    // Tested after rounding, since a carry can add an integer digit: 999.5 with precision 3 and no
    // decimals becomes 1000, which no longer fits and is written "1E3".
    if (rec.Exponent > precision)
        return GeneralText(FloatToDecimal(value, precision, 0, false), precision, fs);
    return FixedText(rec, digits, format == TFloatFormat::ffNumber, fs);
}

std::string FloatToStr(double value, const TFormatSettings& fs)
{
    return FloatToStrF(value, TFloatFormat::ffGeneral, 15, 0, fs);
}

std::string FloatToStr(double value)
{
    return FloatToStr(value, FormatSettings());
}

std::string FormatFixed(double value, int decimals, int precision, const TFormatSettings& fs)
{
    return FloatToStrF(value, TFloatFormat::ffFixed, precision, decimals, fs);
}

std::string IntToStr(int64_t value)
{
    return std::to_string(value);
}

int64_t Round(double value)
{
    CheckRange(value);
    // nearbyint follows the current floating-point rounding mode; the default one takes halves to
    // even, so 2.5 gives 2 and 3.5 gives 4.
    double r = std::nearbyint(value);
    CheckRange(r);
    return static_cast<int64_t>(r);
}

int64_t Trunc(double value)
{
    // One check is enough here, as moving toward zero cannot leave the range.
    CheckRange(value);
    return static_cast<int64_t>(std::trunc(value));
}

double RoundTo(double value, int digit)
{
    // Scaling uses a whole power of ten on both sides, because 0.01 has no exact binary form while
    // 100 has. RoundTo(0.125, -2) takes 12.5 to 12 and returns 0.12.
    if (digit < 0) {
        double f = std::pow(10.0, -digit);
        return std::nearbyint(value * f) / f;
    }
    double f = std::pow(10.0, digit);
    return std::nearbyint(value / f) * f;
}

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    int64_t n = static_cast<int64_t>(a) * b;
    int64_t q = n / c;
    int64_t r = n % c;
    // The remainder has the sign of n, so magnitudes are compared. For 7 * 1 / 2 the quotient is 3
    // and the remainder 1; twice 1 reaches 2, and the result is 4.
    if (2 * (r < 0 ? -r : r) >= (c < 0 ? -static_cast<int64_t>(c) : c))
        q += ((n < 0) != (c < 0)) ? -1 : 1;
    // A quotient that does not fit an int also gives -1, so callers cannot tell either failure
    // from a true result of -1.
    if (q > std::numeric_limits<int>::max() || q < std::numeric_limits<int>::min())
        return -1;
    return static_cast<int>(q);
}

bool TryStrToInt64(std::string_view text, int64_t& value)
{
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool neg = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        neg = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' &&
               (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= text.size())
        return false;
    // The magnitude is read unsigned because that of the lowest int64_t, 2^63, is one more than
    // the highest positive value.
    uint64_t mag = 0;
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    // For an unsigned type from_chars takes no minus sign, so "--5" fails, and the test of ptr
    // refuses anything left over, trailing blanks included.
    auto [ptr, ec] = std::from_chars(first, last, mag, base);
    if (ec != std::errc() || ptr != last)
        return false;
    if (neg) {
        if (mag > 9223372036854775808ULL)
            return false;
        // Negating 2^63 as int64_t would overflow, so the minimum is assigned directly.
        value = mag == 9223372036854775808ULL ? std::numeric_limits<int64_t>::min()
                                              : -static_cast<int64_t>(mag);
    } else {
        if (mag > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return false;
        value = static_cast<int64_t>(mag);
    }
    return true;
}

bool TryStrToInt(std::string_view text, int& value)
{
    int64_t v = 0;
    // Hex text is a magnitude, not a bit pattern: "$FFFFFFFF" is 4294967295 and is refused rather
    // than read as -1.
    if (!TryStrToInt64(text, v) || v < std::numeric_limits<int>::min() ||
        v > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(v);
    return true;
}

int StrToIntDef(std::string_view text, int def)
{
    int v = 0;
    return TryStrToInt(text, v) ? v : def;
}

int StrToInt(std::string_view text)
{
    int v = 0;
    if (!TryStrToInt(text, v))
        throw EConvertError::NotAnInteger(text);
    return v;
}

namespace {

// Scans [sign] digits [sep digits] [(e|E) [sign] digits] from pos; returns the end of the
// number, or npos when the syntax breaks (errPos then holds the offending index).
size_t ScanFloat(std::string_view t, size_t pos, char sep, std::string& normal, size_t& errPos)
{
    size_t i = pos;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        // from_chars accepts no leading plus, so a plus is skipped and only a minus is copied.
        if (t[i] == '-')
            normal.push_back('-');
        ++i;
    }
    size_t digits = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
        normal.push_back(t[i++]);
        ++digits;
    }
    if (i < t.size() && t[i] == sep) {
        normal.push_back('.');
        ++i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
            normal.push_back(t[i++]);
            ++digits;
        }
    }
    // Digits on both sides of the separator count together, so "5." and ".5" pass while a lone
    // separator fails.
    if (digits == 0) {
        errPos = i;
        return std::string_view::npos;
    }
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        normal.push_back('e');
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            normal.push_back(t[i++]);
        size_t expDigits = 0;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
            normal.push_back(t[i++]);
            ++expDigits;
        }
        if (expDigits == 0) {
            errPos = i;
            return std::string_view::npos;
        }
    }
    return i;
}

bool ConvertNormal(const std::string& normal, double& value)
{
    const char* first = normal.data();
    const char* last = first + normal.size();
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec == std::errc::result_out_of_range && ptr == last) {
        // The 15-digit text of the largest double rounds just above it; take it back.
        long double wide = 0;
        std::from_chars(first, last, wide);
        // The lower bound shuts out numbers too small for a double, which report the same error
        // code; "1e-400" therefore fails instead of becoming the largest double.
        if (std::fabs(wide) > 1.0L && std::fabs(wide) <= 1.79769313486232E308L) {
            value =
                wide < 0 ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
            return true;
        }
        return false;
    }
    return ec == std::errc() && ptr == last && std::isfinite(value);
}

} // namespace

bool TryStrToFloat(std::string_view text, double& value, const TFormatSettings& fs)
{
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    std::string normal;
    size_t err = 0;
    size_t end = ScanFloat(text, i, fs.DecimalSeparator, normal, err);
    if (end == std::string_view::npos)
        return false;
    while (end < text.size() && IsBlank(text[end]))
        ++end;
    // Anything after the trailing blanks fails the whole text; a thousands separator ends the scan
    // early and is caught here.
    if (end != text.size())
        return false;
    double v = 0;
    if (!ConvertNormal(normal, v))
        return false;
    value = v;
    return true;
}

double StrToFloatDef(std::string_view text, double def, const TFormatSettings& fs)
{
    double v = 0;
    return TryStrToFloat(text, v, fs) ? v : def;
}

int ValFloat(std::string_view text, double& value)
{
    value = 0;
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    std::string normal;
    size_t err = 0;
    size_t end = ScanFloat(text, i, '.', normal, err);
    // Positions are 1-based and may lie just past the end: "1e" lacks its exponent digits and
    // returns 3.
    if (end == std::string_view::npos)
        return static_cast<int>(std::max(err, i)) + 1;
    // Unlike TryStrToFloat, trailing blanks are an error here: "12 " returns 3.
    if (end != text.size())
        return static_cast<int>(end) + 1;
    double v = 0;
    // The syntax is sound but the number does not fit a double, so no character is to blame and
    // the position after the text is returned.
    if (!ConvertNormal(normal, v))
        return static_cast<int>(text.size()) + 1;
    value = v;
    return 0;
}

} // namespace tarn
