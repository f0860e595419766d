/*
 * Takes delimited and tagged texts apart, formats values to significant digits, measures UTF-8 in
 * UTF-16 units and offers ASCII case and trim helpers. The cutting functions change the caller's
 * string in place: each returns one piece and leaves the remainder, so the order of calls decides
 * which field is read. SplitDrawingKey builds on this, cutting once from the left at "=" and then
 * twice from the right at commas.
 */
#include "Components/oem/TarnStrings.h"

#include "Components/oem/FormatSettings.h"
#include "Components/oem/OemErrors.h"
#include "Components/oem/TarnNumbers.h"
#include "Components/oem/TarnPaths.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tarn {

std::string NextToken(std::string& source, char delimiter)
{
    auto p = source.find(delimiter);
    if (p == std::string::npos) {
        std::string token = std::move(source);
        // A moved-from string has unspecified content, so it is emptied explicitly; further calls
        // then return "".
        source.clear();
        return token;
    }
    std::string token = source.substr(0, p);
    source.erase(0, p + 1);
    return token;
}

std::string NextCommaToken(std::string& source)
{
    return NextToken(source, ',');
}
std::string NextEqualsToken(std::string& source)
{
    return NextToken(source, '=');
}
std::string NextTabToken(std::string& source)
{
    return NextToken(source, '\t');
}
std::string NextBarToken(std::string& source)
{
    return NextToken(source, '|');
}
std::string NextDotToken(std::string& source)
{
    return NextToken(source, '.');
}

std::string CutBeforeLastDelimiter(std::string& source, char delimiter)
{
    auto p = source.rfind(delimiter);
    if (p == std::string::npos) {
        std::string token = std::move(source);
        source.clear();
        return token;
    }
    std::string token = source.substr(0, p);
    // Utf16Left builds a new string from the view before the assignment replaces the text that the
    // view points into.
    source = Utf16Left(std::string_view(source).substr(p + 1), 999);
    return token;
}

std::string CutBeforeLastComma(std::string& source)
{
    return CutBeforeLastDelimiter(source, ',');
}

TDrawingKey SplitDrawingKey(const std::string& line)
{
    TDrawingKey key;
    key.Rest = line;
    std::string head = NextEqualsToken(key.Rest);
    std::string tail = head;
    // Cutting from the right keeps commas in the file name: "a,b.pdf,2,1" leaves "1" in tail, then
    // "2" in pageText, and "a,b.pdf" remains. With a single comma the number is read as the path
    // index and the page stays 0.
    head = CutBeforeLastComma(tail);
    key.PathIndex = StrToIntDef(tail, -1);
    std::string pageText = head;
    key.FileName = CutBeforeLastComma(pageText);
    key.Page = StrToIntDef(pageText, 0);
    return key;
}

std::string TrimTrailingCRLF(const std::string& s)
{
    if (s.size() >= 2 && s[s.size() - 2] == '\r' && s.back() == '\n')
        return s.substr(0, s.size() - 2);
    return s;
}

std::string PageFileName(const std::string& fileName, int page)
{
    size_t folderEnd = LastDelimiter(fileName);
    size_t nameStart = folderEnd == std::string::npos ? 0 : folderEnd + 1;
    // The folder is set aside first so that a dot in it is not taken for the start of an
    // extension.
    std::string folder = fileName.substr(0, nameStart);
    std::string name = fileName.substr(nameStart);
    std::string ext;
    auto dot = name.rfind('.');
    if (dot != std::string::npos) {
        ext = name.substr(dot);
        name.erase(dot);
    }
    return folder + name + " - Page " + std::to_string(page) + ext;
}

int FindAnsiText(std::string_view subText, std::string_view text)
{
    // An empty search text counts as not found, although find would report a match at the start.
    if (subText.empty() || text.empty() || subText.size() > text.size())
        return 0;
    auto p = text.find(subText);
    return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

std::string GetTagText(std::string_view tag, std::string_view data)
{
    std::string open = "<" + std::string(tag) + ">";
    std::string close = "</" + std::string(tag) + ">";
    int o = FindAnsiText(open, data);
    int c = FindAnsiText(close, data);
    if (o == 0 || c == 0)
        return {};
    size_t start = static_cast<size_t>(o - 1) + open.size();
    size_t end = static_cast<size_t>(c - 1);
    // Covers an empty element and a closing tag ahead of the opening one; both read like a missing
    // tag. In "<a>x</a>" start is 3 and end is 4, giving "x".
    if (end <= start)
        return {};
    return std::string(data.substr(start, end - start));
}

std::string AfterTag(std::string_view tag, std::string_view data)
{
    std::string close = "</" + std::string(tag) + ">";
    int c = FindAnsiText(close, data);
    if (c == 0)
        return {};
    return std::string(data.substr(static_cast<size_t>(c - 1) + close.size()));
}

std::string FormatSignificant(double value, int digits)
{
    return FormatSignificant(value, digits, FormatSettings());
}

std::string FormatSignificant(double value, int digits, const TFormatSettings& fs)
{
    // A programming error, caught in every build: fewer than one digit has no meaning.
    if (digits < 1)
        throw EAssertionFailed("FormatSignificant needs at least one digit");
    if (value == 0)
        value = 0; // drops the sign of a negative zero
    // d is the count of decimals: 0.01234 with 3 digits has a floored logarithm of -2, so d is 4
    // and the text "0.0123". Zero with 3 digits gives "0.00".
    int d = value == 0 ? digits - 1
                       : digits - static_cast<int>(std::floor(std::log10(std::fabs(value)))) - 1;
    // to_chars rounds the exact binary value (exact halves to even) and ignores the C locale.
    char buf[1100];
    std::to_chars_result res;
    if (d >= 0) {
        res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed,
                            std::min(d, 1000));
    } else {
        // A negative d rounds left of the point: 1234.5 with 3 digits has d = -1, is scaled to
        // 123.45, rounded to 123 and scaled back to 1230.
        double m = std::pow(10.0, d);
        double r = std::nearbyint(value * m) / m;
        if (r == 0)
            r = 0;
        res = std::to_chars(buf, buf + sizeof buf, r, std::chars_format::fixed, 0);
    }
    // If to_chars reports an error the result is an empty text.
    std::string out(buf, res.ec == std::errc() ? res.ptr : buf);
    char sep = fs.DecimalSeparator;
    if (sep != '.')
        for (char& c : out)
            if (c == '.')
                c = sep;
    return out;
}

size_t Utf16Length(std::string_view s)
{
    size_t n = 0;
    for (unsigned char c : s) {
        // Continuation bytes add nothing; a lead byte from 0xF0 starts a code point above U+FFFF,
        // which takes a surrogate pair.
        if ((c & 0xC0) == 0x80)
            continue;
        n += (c >= 0xF0) ? 2 : 1;
    }
    return n;
}

std::string Utf16Left(std::string_view s, size_t units)
{
    size_t n = 0;
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        size_t w = c >= 0xF0 ? 2 : 1;
        // A character that needs two units is left out whole when one remains, so no surrogate
        // pair is split.
        if (n + w > units)
            break;
        n += w;
        i += len;
    }
    // A multi-byte sequence cut off at the end of s can carry i past the size.
    return std::string(s.substr(0, std::min(i, s.size())));
}

std::string LowerCase(std::string_view s)
{
    std::string out(s);
    // Only ASCII letters change; the bytes of longer UTF-8 sequences are 0x80 or above and stay
    // intact.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string UpperCase(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool SameText(std::string_view a, std::string_view b)
{
    // Letters outside ASCII must therefore match byte for byte, case included.
    return LowerCase(a) == LowerCase(b);
}

std::string Trim(std::string_view s)
{
    size_t b = 0, e = s.size();
    // Control characters such as tab, CR and LF go too. Without the unsigned cast, UTF-8 bytes
    // could be negative and be trimmed as well.
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ')
        --e;
    return std::string(s.substr(b, e - b));
}

} // namespace tarn
