#include "platform/pdf/PdfStrings.h"

#include "platform/core/HexDigit.h"
#include "platform/core/Unicode.h"

#include <algorithm>
#include <cstdint>

namespace tarn {

namespace {

// Code page 1252 in 0x80 to 0x9F; 0 marks the five unassigned codes (shown as U+FFFD).
constexpr uint16_t Cp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The bytes between the outer parentheses of a literal token; an unterminated string runs
// to the end.
std::string_view LiteralBody(std::string_view t)
{
    const size_t end = t.size() >= 2 && t.back() == ')' ? t.size() - 1 : t.size();
    return t.substr(1, end - 1);
}

std::string DecodeLiteral(std::string_view token)
{
    const std::string_view t = LiteralBody(token);
    std::string out;
    out.reserve(t.size());
    const size_t end = t.size();
    for (size_t i = 0; i < end; ++i) {
        char c = t[i];
        if (c == '\r') {
            // An end of line inside a string is one line feed.
            if (i + 1 < end && t[i + 1] == '\n')
                ++i;
            out += '\n';
            continue;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i >= end)
            break;
        c = t[i];
        switch (c) {
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'b':
            out += '\b';
            break;
        case 'f':
            out += '\f';
            break;
        case '\r':
            if (i + 1 < end && t[i + 1] == '\n')
                ++i;
            break;
        case '\n':
            break;
        default:
            if (c >= '0' && c <= '7') {
                int v = c - '0';
                for (int k = 0; k < 2 && i + 1 < end && t[i + 1] >= '0' && t[i + 1] <= '7'; ++k)
                    v = v * 8 + (t[++i] - '0');
                out += static_cast<char>(v & 0xFF);
            } else {
                out += c; // "\(", "\)", "\\" and unknown escapes give the character
            }
        }
    }
    return out;
}

std::string DecodeHex(std::string_view t)
{
    // Sized once and written in place: most hexadecimal strings of drawings are one or two
    // glyph codes, where appending byte by byte costs more than the decoding.
    std::string out((t.size() + 1) / 2, '\0');
    size_t n = 0;
    int high = -1;
    for (size_t i = 1; i < t.size() && t[i] != '>'; ++i) {
        int v = HexDigitValue(t[i]);
        if (v < 0)
            continue;
        if (high < 0) {
            high = v;
        } else {
            out[n++] = static_cast<char>(high * 16 + v);
            high = -1;
        }
    }
    if (high >= 0)
        out[n++] = static_cast<char>(high * 16);
    out.resize(n);
    return out;
}

} // namespace

std::string DecodePdfStringToken(std::string_view token)
{
    if (token.empty())
        return {};
    if (token[0] == '(')
        return DecodeLiteral(token);
    if (token[0] == '<')
        return DecodeHex(token);
    return std::string(token);
}

std::string PdfContentStringToUtf8(std::string_view token)
{
    // A literal of plain ASCII without escapes or line ends, most drawing texts, is its own
    // text.
    if (!token.empty() && token[0] == '(') {
        const std::string_view body = LiteralBody(token);
        if (std::all_of(body.begin(), body.end(), [](char c) {
                return static_cast<unsigned char>(c) < 0x80 && c != '\\' && c != '\r';
            }))
            return std::string(body);
    }
    std::string bytes = DecodePdfStringToken(token);
    // Plain ASCII, most drawing texts, is its own UTF-8.
    if (std::all_of(bytes.begin(), bytes.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return bytes;
    std::string out;
    out.reserve(bytes.size());
    bool utf16 = !token.empty() && token[0] == '<' && bytes.size() > 2 &&
                 static_cast<unsigned char>(bytes[0]) == 0xFE &&
                 static_cast<unsigned char>(bytes[1]) == 0xFF;
    if (utf16) {
        out = Utf16ToUtf8((bytes.size() - 2) / 2, [&bytes](size_t k) {
            return (static_cast<uint32_t>(static_cast<unsigned char>(bytes[2 + 2 * k])) << 8) |
                   static_cast<unsigned char>(bytes[3 + 2 * k]);
        });
        return out;
    }
    for (unsigned char c : bytes) {
        if (c >= 0x80 && c <= 0x9F)
            AppendUtf8(out, Cp1252High[c - 0x80] ? Cp1252High[c - 0x80] : 0xFFFD);
        else
            AppendUtf8(out, c);
    }
    return out;
}

} // namespace tarn
