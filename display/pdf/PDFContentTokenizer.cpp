#include "display/pdf/PDFContentTokenizer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

namespace tarn {

namespace {

enum : unsigned char { ctWhite = 1, ctEnd = 2 };

// ctWhite: skipped between tokens; ctEnd: ends a regular token.
constexpr std::array<unsigned char, 256> MakeContentCharTable()
{
    std::array<unsigned char, 256> t{};
    for (unsigned char c : {0, 9, 10, 12, 13, 32})
        t[c] = ctWhite | ctEnd;
    for (unsigned char c : {'(', '/', '<', '[', ']', '%'})
        t[c] = ctEnd;
    return t;
}
constexpr std::array<unsigned char, 256> ContentCharTable = MakeContentCharTable();

inline unsigned char ContentCharClass(char c)
{
    return ContentCharTable[static_cast<unsigned char>(c)];
}

} // namespace

std::string_view TPDFContentTokenizer::Next()
{
    // The position lives in a local while scanning: stored in the member, it would be written
    // back before every character read (a char may alias it).
    const char* const s = s_.data();
    const size_t n = s_.size();
    size_t p = p_;
    for (;;) {
        while (p < n && (ContentCharClass(s[p]) & ctWhite))
            ++p;
        if (p < n && s[p] == '%') {
            while (p < n && s[p] != '\r' && s[p] != '\n')
                ++p;
            continue;
        }
        break;
    }
    if (p >= n) {
        p_ = p;
        return {};
    }

    const size_t start = p;
    const char c = s[p];
    if (c == '(') {
        int depth = 0;
        while (p < n) {
            char ch = s[p++];
            if (ch == '\\') {
                ++p;
            } else if (ch == '(') {
                ++depth;
            } else if (ch == ')') {
                if (--depth == 0)
                    break;
            }
        }
        if (p > n)
            p = n;
    } else if (c == '<') {
        if (p + 1 < n && s[p + 1] == '<') {
            size_t close = s_.find(">>", p + 2);
            p = close == std::string_view::npos ? n : close + 2;
        } else {
            size_t close = s_.find('>', p + 1);
            p = close == std::string_view::npos ? n : close + 1;
        }
    } else if (c == '\'' || c == '[' || c == ']') {
        ++p;
    } else {
        ++p;
        while (p < n && !(ContentCharClass(s[p]) & ctEnd))
            ++p;
    }
    p_ = p;
    return s_.substr(start, p - start);
}

namespace {

enum : unsigned char { ecString = 1, ecPainting = 2 };

// ecString: starts a string operand; ecPainting: the letter of a painting operator (S s f F
// B b, alone or with "*").
constexpr std::array<unsigned char, 256> MakeEntityCharTable()
{
    std::array<unsigned char, 256> t{};
    t['('] = t['<'] = ecString;
    for (unsigned char c : {'S', 's', 'f', 'F', 'B', 'b'})
        t[c] = ecPainting;
    return t;
}
constexpr std::array<unsigned char, 256> EntityCharTable = MakeEntityCharTable();

} // namespace

size_t PDFCountEntityTokens(std::string_view content)
{
    const size_t n = content.size();
    size_t count = 0;
    for (size_t i = 0; i < n; ++i) {
        const unsigned char kind = EntityCharTable[static_cast<unsigned char>(content[i])];
        if (kind == 0)
            continue;
        if (kind == ecString) {
            // "<<" opens a dictionary, not a hexadecimal string.
            if (content[i] == '(' ||
                ((i + 1 == n || content[i + 1] != '<') && (i == 0 || content[i - 1] != '<')))
                ++count;
            continue;
        }
        const bool alone =
            (i == 0 || (ContentCharClass(content[i - 1]) & ctWhite)) &&
            (i + 1 == n || content[i + 1] == '*' || (ContentCharClass(content[i + 1]) & ctWhite));
        count += alone;
    }
    return count;
}

namespace {

// The significant digits of a number of digits and at most one point, [start, end), that has
// more digits than a 64-bit mantissa holds: zeros ending the fraction (some writers pad every
// number to 17 places) and zeros leading a small value do not count. False when more than
// 19 digits remain.
bool ShortSignificand(const char* start, const char* end, uint64_t& mantissa, int& fraction)
{
    const char* const point = std::find(start, end, '.');
    if (point != end)
        while (end > point + 1 && end[-1] == '0')
            --end;
    mantissa = 0;
    fraction = 0;
    int significant = 0;
    for (const char* c = start; c < end; ++c) {
        if (c == point)
            continue;
        mantissa = mantissa * 10 + static_cast<unsigned>(*c - '0');
        significant += mantissa != 0;
        fraction += c > point && point != end;
        if (significant > 19)
            return false;
    }
    return true;
}

} // namespace

double PDFStrToFloat(std::string_view token)
{
    // Exact powers of ten: a mantissa below 2^53 divided by one of them is the correctly
    // rounded value, the same double from_chars gives, without its general algorithm.
    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const char* p = token.data();
    const char* const end = p + token.size();
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    bool negative = false;
    while (p < end && (*p == '-' || *p == '+')) {
        negative |= *p == '-';
        ++p;
    }
    const char* const start = p;
    uint64_t mantissa = 0;
    unsigned d = 0;
    while (p < end && (d = static_cast<unsigned char>(*p) - unsigned{'0'}) <= 9) {
        mantissa = mantissa * 10 + d;
        ++p;
    }
    int digits = static_cast<int>(p - start), fraction = 0;
    if (p < end && *p == '.') {
        const char* const first = ++p;
        while (p < end && (d = static_cast<unsigned char>(*p) - unsigned{'0'}) <= 9) {
            mantissa = mantissa * 10 + d;
            ++p;
        }
        fraction = static_cast<int>(p - first);
        digits += fraction;
    }
    if (digits == 0)
        return 0;
    bool exact = true;
    if (digits > 19) {
        exact = ShortSignificand(start, p, mantissa, fraction);
    } else if (mantissa > (uint64_t{1} << 53) || fraction > 22) {
        // Nineteen digits cannot overflow the mantissa. Zeros that end the fraction leave
        // the value as it is (a zero is zero whatever its places); below these bounds they
        // need not go, as the quotient is the same real number either way.
        if (mantissa == 0)
            fraction = 0;
        while (fraction > 0 && mantissa % 10 == 0) {
            mantissa /= 10;
            --fraction;
        }
    }
    double value = 0;
    if (exact && mantissa <= (uint64_t{1} << 53) && fraction <= 22) {
        value = static_cast<double>(mantissa) / kPow10[fraction];
    } else if (std::from_chars(start, p, value).ec != std::errc()) {
        return 0;
    }
    return negative ? -value : value;
}

} // namespace tarn
