/*
 * Turns the text of a script line into values for control calls, and values back into text. A line
 * is first split into tokens, and an unquoted token's type is then decided from its spelling
 * alone, while a quoted one is always text. In the other direction a value is printed so that its
 * text form uses the same escapes the splitter reads. Malformed input ends in EHostScriptError,
 * and numbers use one fixed format both ways.
 */
#include "tools/host/HostValues.h"

#include "Components/oem/FormatSettings.h"
#include "Components/oem/TarnNumbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace tarn {

namespace {

bool HostIsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The script's number format: "." and no thousands separator.
const TFormatSettings& ScriptFormat()
{
    static const TFormatSettings format{'.', ','};
    return format;
}

} // namespace

// Blanks separate tokens only outside quotes. A quote opens a text only at the start of a token:
// a"b is one plain word, while "a"b gives the text a and then the word b. An empty pair of quotes
// still yields a token, and a blank line yields none.
std::vector<THostToken> SplitStatement(const std::string& line)
{
    std::vector<THostToken> tokens;
    size_t i = 0;
    while (i < line.size()) {
        if (HostIsBlank(line[i])) {
            ++i;
            continue;
        }
        THostToken token;
        if (line[i] != '"') {
            while (i < line.size() && !HostIsBlank(line[i]))
                token.Text += line[i++];
            tokens.push_back(std::move(token));
            continue;
        }
        token.Quoted = true;
        ++i;
        bool closed = false;
        while (i < line.size()) {
            const char c = line[i++];
            if (c == '"') {
                closed = true;
                break;
            }
            if (c != '\\') {
                token.Text += c;
                continue;
            }
            // A backslash as the last character leaves the text unclosed, so the check after the
            // loop throws.
            if (i >= line.size())
                break;
            const char e = line[i++];
            switch (e) {
            case '\\':
            case '"':
                token.Text += e;
                break;
            case 'r':
                token.Text += '\r';
                break;
            case 'n':
                token.Text += '\n';
                break;
            case 't':
                token.Text += '\t';
                break;
            case 'x': {
                unsigned int code = 0;
                const char* first = line.data() + i;
                const char* last = line.data() + std::min(line.size(), i + 2);
                // Exactly two digits must be consumed, so \x4 followed by the closing quote
                // throws. \x414 is the character 0x41 followed by a plain 4.
                const auto parsed = std::from_chars(first, last, code, 16);
                if (parsed.ec != std::errc() || parsed.ptr != first + 2)
                    throw EHostScriptError("\\x needs two hex digits");
                token.Text += static_cast<char>(code);
                i += 2;
                break;
            }
            default:
                throw EHostScriptError(std::string("unknown escape \\") + e);
            }
        }
        if (!closed)
            throw EHostScriptError("text without its closing quote");
        tokens.push_back(std::move(token));
    }
    return tokens;
}

bool ParseScriptNumber(const std::string& text, double& value)
{
    if (text.empty())
        return false;
    // The character filter runs first so that blanks, thousands separators and words such as "inf"
    // never reach the conversion.
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return false;
    return TryStrToFloat(text, value, ScriptFormat()) && std::isfinite(value);
}

TVariant LiteralValue(const THostToken& token)
{
    if (token.Quoted)
        return TVariant::Str(token.Text);
    if (token.Text == "true")
        return TVariant::Bool(true);
    if (token.Text == "false")
        return TVariant::Bool(false);
    double number = 0;
    if (!ParseScriptNumber(token.Text, number))
        throw EHostScriptError("not a value: " + token.Text +
                               " (texts are written in double quotes)");
    // The spelling decides the type: 3 becomes an I4, but 3.0 and 1e3 become R8. The range test
    // must precede the cast, which is undefined for a double outside int32_t; 3000000000 therefore
    // stays an R8.
    const bool whole = token.Text.find_first_of(".eE") == std::string::npos;
    if (whole && number >= std::numeric_limits<int32_t>::min() &&
        number <= std::numeric_limits<int32_t>::max())
        return TVariant::I4(static_cast<int32_t>(number));
    return TVariant::R8(number);
}

std::string QuoteText(const std::string& utf8)
{
    std::string quoted = "\"";
    for (const char c : utf8) {
        switch (c) {
        case '\\':
            quoted += "\\\\";
            break;
        case '"':
            quoted += "\\\"";
            break;
        case '\r':
            quoted += "\\r";
            break;
        case '\n':
            quoted += "\\n";
            break;
        case '\t':
            quoted += "\\t";
            break;
        default:
            // Without the unsigned cast, UTF-8 bytes from 0x80 up would count as negative where
            // char is signed and be escaped as control characters. Byte 0x1B becomes \x1B, always
            // two digits as SplitStatement requires.
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
                quoted += hex;
            } else {
                quoted += c;
            }
        }
    }
    return quoted + "\"";
}

std::string FormatValue(const TVariant& value)
{
    const TVariant& v = value.Deref();
    switch (v.vt) {
    case VT_I2:
    case VT_I4:
        return std::to_string(v.lVal);
    case VT_R8:
        return FloatToStr(v.dblVal, ScriptFormat());
    case VT_BSTR:
        return QuoteText(FromBSTR(v.bstrVal));
    case VT_BOOL:
        return v.boolVal != VARIANT_FALSE ? "true" : "false";
    default:
        // Unquoted, so it differs from a text holding that word; LiteralValue does not accept it
        // as input.
        return "empty";
    }
}

} // namespace tarn
