#include "display/pdf/PDFContentTokenizer.h"

#include <array>
#include <charconv>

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
    const size_t n = s_.size();
    for (;;) {
        while (p_ < n && (ContentCharClass(s_[p_]) & ctWhite))
            ++p_;
        if (p_ < n && s_[p_] == '%') {
            while (p_ < n && s_[p_] != '\r' && s_[p_] != '\n')
                ++p_;
            continue;
        }
        break;
    }
    if (p_ >= n)
        return {};

    const size_t start = p_;
    const char c = s_[p_];
    if (c == '(') {
        int depth = 0;
        while (p_ < n) {
            char ch = s_[p_++];
            if (ch == '\\') {
                ++p_;
            } else if (ch == '(') {
                ++depth;
            } else if (ch == ')') {
                if (--depth == 0)
                    break;
            }
        }
        if (p_ > n)
            p_ = n;
        return s_.substr(start, p_ - start);
    }
    if (c == '<') {
        if (p_ + 1 < n && s_[p_ + 1] == '<') {
            size_t close = s_.find(">>", p_ + 2);
            p_ = close == std::string_view::npos ? n : close + 2;
        } else {
            size_t close = s_.find('>', p_ + 1);
            p_ = close == std::string_view::npos ? n : close + 1;
        }
        return s_.substr(start, p_ - start);
    }
    if (c == '\'' || c == '[' || c == ']') {
        ++p_;
        return s_.substr(start, 1);
    }
    ++p_;
    while (p_ < n && !(ContentCharClass(s_[p_]) & ctEnd))
        ++p_;
    return s_.substr(start, p_ - start);
}

double PDFStrToFloat(std::string_view token)
{
    size_t i = 0;
    while (i < token.size() && (token[i] == ' ' || token[i] == '\t'))
        ++i;
    bool negative = false;
    while (i < token.size() && (token[i] == '-' || token[i] == '+')) {
        negative |= token[i] == '-';
        ++i;
    }
    size_t start = i;
    while (i < token.size() && token[i] >= '0' && token[i] <= '9')
        ++i;
    if (i < token.size() && token[i] == '.') {
        ++i;
        while (i < token.size() && token[i] >= '0' && token[i] <= '9')
            ++i;
    }
    double value = 0;
    if (i == start ||
        std::from_chars(token.data() + start, token.data() + i, value).ec != std::errc())
        return 0;
    return negative ? -value : value;
}

} // namespace tarn
