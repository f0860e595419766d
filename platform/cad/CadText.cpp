/*
 * Turns the raw text values of a drawing into UTF-8 text as shown, and works out the frame a text
 * is drawn in. The decoders walk a value by index and share two helpers that either append a
 * character and return how many bytes they took, or return 0 with the output untouched, so that
 * the caller copies the byte itself. Output is not scanned again. The placing functions take a
 * width measured beforehand and fill a TTextPlacement, whose Box turns it into a rectangle. No
 * state is kept between calls.
 */
#include "platform/cad/CadText.h"

#include "platform/cad/CadEntities.h"
#include "platform/core/HexDigit.h"
#include "platform/core/Unicode.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tarn {
namespace {

// "\U+XXXX" at s[i]: appends the character and returns the characters consumed, 0 if none.
size_t TakeUnicodeEscape(std::string_view s, size_t i, std::string& out)
{
    // The bound makes the last of the four digits, s[i + 6], readable; an escape cut off by the
    // end of the value stays plain text.
    if (i + 6 < s.size() && s[i] == '\\' && (s[i + 1] == 'U' || s[i + 1] == 'u') &&
        s[i + 2] == '+') {
        // The digits build up from the left: 00B0 gives 0, 0, 11, then 11 * 16 + 0 = 176, the
        // degree sign. Anything but a hex digit returns before the output is touched.
        uint32_t cp = 0;
        for (size_t k = 3; k < 7; ++k) {
            int d = HexDigitValue(s[i + k]);
            if (d < 0)
                return 0;
            cp = cp * 16 + static_cast<uint32_t>(d);
        }
        AppendUtf8(out, cp);
        return 7;
    }
    return 0;
}

// "%%c" and friends at s[i]; returns the characters consumed, 0 if none.
size_t TakePercentCode(std::string_view s, size_t i, std::string& out)
{
    // A code needs a third character, so "%%" at the very end of a value is copied as it stands.
    if (i + 2 >= s.size() || s[i] != '%' || s[i + 1] != '%')
        return 0;
    switch (s[i + 2]) {
    case 'c':
    case 'C':
        AppendUtf8(out, 0x2300);
        return 3;
    case 'd':
    case 'D':
        AppendUtf8(out, 0xB0);
        return 3;
    case 'p':
    case 'P':
        AppendUtf8(out, 0xB1);
        return 3;
    case '%':
        out += '%';
        return 3;
    case 'u':
    case 'U':
    case 'o':
    case 'O':
        return 3;
    default:
        if (s[i + 2] >= '0' && s[i + 2] <= '9') {
            // At most three decimal digits name the character: "%%065" appends "A" and returns 5,
            // while "%%65x" stops at the x and returns 4.
            size_t k = i + 2;
            uint32_t cp = 0;
            while (k < s.size() && k < i + 5 && s[k] >= '0' && s[k] <= '9')
                cp = cp * 10 + static_cast<uint32_t>(s[k++] - '0');
            AppendUtf8(out, cp);
            return k - i;
        }
        return 0;
    }
}

// Counts characters, not bytes: continuation bytes have the form 10xxxxxx and are passed over, so
// a two-byte letter counts once.
size_t Utf8Length(std::string_view s)
{
    size_t n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    return n;
}

} // namespace

std::string AnsiToUtf8(std::string_view ansi)
{
    // Windows-1252 0x80-0x9F; the rest of the upper half equals Latin-1.
    static constexpr uint16_t high[32] = {
        0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    std::string out;
    out.reserve(ansi.size());
    for (char ch : ansi) {
        auto c = static_cast<unsigned char>(ch);
        // 0x80 becomes U+20AC through the table, while 0xE9 is its own code point. The unsigned
        // copy matters here, as a signed char would put the upper half below zero and into the
        // ASCII branch.
        if (c < 0x80)
            out += ch;
        else if (c < 0xA0)
            AppendUtf8(out, high[c - 0x80]);
        else
            AppendUtf8(out, c);
    }
    return out;
}

std::string DecodeDxfName(std::string_view utf8)
{
    // Without a backslash there can be no escape, so the usual name is copied in one go.
    if (utf8.find('\\') == std::string_view::npos)
        return std::string(utf8);
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        size_t used = TakeUnicodeEscape(utf8, i, out);
        if (used) {
            i += used;
        } else {
            out += utf8[i++];
        }
    }
    return out;
}

std::string DecodeDxfText(std::string_view utf8)
{
    if (utf8.find('\\') == std::string_view::npos && utf8.find("%%") == std::string_view::npos)
        return std::string(utf8);
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        size_t used = TakeUnicodeEscape(utf8, i, out);
        // "%%%%c" shows as "%%c": the first three characters give one percent sign, and the "%c"
        // left over is no code.
        if (!used)
            used = TakePercentCode(utf8, i, out);
        if (used) {
            i += used;
        } else {
            out += utf8[i++];
        }
    }
    return out;
}

std::vector<std::string> MTextLines(std::string_view s)
{
    // Starting with one line keeps lines.back() valid throughout and makes an empty value give one
    // empty line; ToleranceCells relies on that when it takes front().
    std::vector<std::string> lines(1);
    // Gives the index just past the end character, or the value's length when a switch is not
    // closed, which ends the loop.
    auto skipTo = [&](size_t i, char end) {
        size_t k = s.find(end, i);
        return k == std::string_view::npos ? s.size() : k + 1;
    };
    for (size_t i = 0; i < s.size();) {
        char c = s[i];
        // Bare braces only group formatting, which is dropped here; escaped ones are handled in
        // the switch below.
        if (c == '{' || c == '}') {
            ++i;
            continue;
        }
        if (c == '%') {
            size_t used = TakePercentCode(s, i, lines.back());
            if (used) {
                i += used;
                continue;
            }
        }
        if (c != '\\' || i + 1 >= s.size()) {
            lines.back() += c;
            ++i;
            continue;
        }
        // Must come before the switch, whose default branch would take just the "\U" and leave
        // "+00B0" in the text.
        size_t used = TakeUnicodeEscape(s, i, lines.back());
        if (used) {
            i += used;
            continue;
        }
        char code = s[i + 1];
        switch (code) {
        case 'P':
        case 'X':
            lines.emplace_back();
            i += 2;
            break;
        case '~':
            lines.back() += ' ';
            i += 2;
            break;
        case '\\':
        case '{':
        case '}':
            lines.back() += code;
            i += 2;
            break;
        case 'L':
        case 'l':
        case 'O':
        case 'o':
        case 'K':
        case 'k':
            i += 2;
            break;
        case 'S': {
            // For "\S1#2;" at index 0, end is 5, the stack is "1#2", the line gets "1/2" and
            // reading goes on at 6.
            size_t end = s.find(';', i + 2);
            if (end == std::string_view::npos)
                end = s.size();
            std::string_view stack = s.substr(i + 2, end - i - 2);
            for (char sc : stack)
                lines.back() += (sc == '^' || sc == '#') ? '/' : sc;
            i = std::min(s.size(), end + 1);
            break;
        }
        default:
            // Font, height, width, oblique, tracking, alignment, colour and paragraph
            // switches run up to a semicolon.
            if (std::string_view("fFHWQTACcp").find(code) != std::string_view::npos)
                i = skipTo(i + 2, ';');
            else
                i += 2;
            break;
        }
    }
    return lines;
}

std::vector<std::string> WrapMTextLines(const std::vector<std::string>& lines, double width,
                                        const std::function<double(const std::string&)>& measure)
{
    // Written as a negation so that a NaN width also returns the lines unwrapped.
    if (!(width > 0))
        return lines;
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        std::string current;
        size_t i = 0;
        bool any = false;
        // Running up to and including line.size() gives an empty line one empty word, so blank
        // lines survive the wrapping.
        while (i <= line.size()) {
            size_t end = line.find(' ', i);
            if (end == std::string::npos)
                end = line.size();
            std::string word = line.substr(i, end - i);
            std::string candidate = current.empty() ? word : current + " " + word;
            // At one unit a letter and width 10, "aaaa bbbb" (9) fits but adding " cc" makes 12,
            // so the line is closed and "cc" starts the next. With current empty there is no
            // break, which keeps an overlong word whole.
            if (!current.empty() && measure(candidate) > width) {
                out.push_back(current);
                current = word;
            } else {
                current = candidate;
            }
            any = true;
            i = end + 1;
        }
        if (any)
            out.push_back(current);
    }
    return out;
}

double EstimateTextWidth(std::string_view utf8, double height, double widthFactor)
{
    // Four characters at height 2 and factor 1 give 4 * 0.75 * 2 = 6.
    return static_cast<double>(Utf8Length(utf8)) * 0.75 * height * widthFactor;
}

TCadBox TTextPlacement::Box() const
{
    TCadBox b;
    double a = DegToRad(Angle);
    // (dx, dy) runs along the baseline; (ux, uy) is the same vector turned a quarter left, which
    // points up the letters.
    double dx = std::cos(a), dy = std::sin(a);
    double ux = -dy, uy = dx;
    double w = Width;
    double top = Height;
    double bottom = -0.3 * Height - LineAdvance * (LineCount - 1);
    // Under rotation a different corner can be the outermost on each side, so the box takes in all
    // four.
    for (double along : {0.0, w})
        for (double up : {bottom, top})
            b.Add(Origin.X + dx * along + ux * up, Origin.Y + dy * along + uy * up);
    return b;
}

double WidthFactorOf(const TsgDXFText& text)
{
    return text.WidthFactor > 0 ? text.WidthFactor : 1;
}

TTextPlacement PlaceText(const TsgDXFText& t, double naturalWidth)
{
    TTextPlacement p;
    p.Height = t.Height;
    p.Angle = t.Rotation;
    p.Width = naturalWidth;
    p.XScale = WidthFactorOf(t);
    p.Mirrored = t.Mirrored;
    p.UpsideDown = t.UpsideDown;
    p.Origin = t.Point;
    if (!t.UsesAlignPoint())
        return p;
    if (t.HAlign == 3 || t.HAlign == 5) {
        // Aligned and fit texts run from the first to the second point.
        double dx = t.Point1.X - t.Point.X;
        double dy = t.Point1.Y - t.Point.Y;
        double len = std::hypot(dx, dy);
        // Coinciding points or a zero width would divide by zero or leave no direction; the text
        // then keeps its own angle and size at the first point.
        if (len > 0 && naturalWidth > 0) {
            p.Angle = std::atan2(dy, dx) * 180 / Pi;
            // A text 10 wide between points 20 apart gets stretch 2. HAlign 3 scales the height
            // too and keeps the letters' proportions; 5 widens them only.
            double stretch = len / naturalWidth;
            p.XScale *= stretch;
            if (t.HAlign == 3)
                p.Height *= stretch;
            p.Width = len;
        }
        return p;
    }
    double a = DegToRad(p.Angle);
    double dx = std::cos(a), dy = std::sin(a);
    double ux = -dy, uy = dx;
    double along = 0;
    if (t.HAlign == 1 || t.HAlign == 4)
        along = -naturalWidth / 2;
    else if (t.HAlign == 2)
        along = -naturalWidth;
    // The shift moves the baseline so that the chosen edge meets Point1; 0.3 of the height is the
    // descender room Box also uses.
    double up = 0;
    if (t.HAlign == 4 || t.VAlign == 2)
        up = -t.Height / 2;
    else if (t.VAlign == 3)
        up = -t.Height;
    else if (t.VAlign == 1)
        up = 0.3 * t.Height;
    // Width 10, height 2, HAlign 2, VAlign 3 and no rotation put a text with Point1 (100, 50) at
    // (90, 48).
    p.Origin = {t.Point1.X + dx * along + ux * up, t.Point1.Y + dy * along + uy * up, t.Point1.Z};
    return p;
}

TTextPlacement PlaceMText(const TsgDXFMText& t, double width, int lineCount)
{
    TTextPlacement p;
    p.Height = t.Height;
    p.Angle = t.Rotation;
    p.Width = width;
    p.LineCount = std::max(1, lineCount);
    p.LineAdvance = t.Height * 5.0 / 3.0 * (t.LineSpacing > 0 ? t.LineSpacing : 1);
    int attach = std::clamp(t.Attachment, 1, 9);
    // Attachments count row by row from the top left: 6 gives column 2 and row 1, the right edge
    // at mid height.
    int column = (attach - 1) % 3;
    int row = (attach - 1) / 3;
    p.AlignFraction = column / 2.0;
    double total = t.Height + p.LineAdvance * (p.LineCount - 1);
    double a = DegToRad(p.Angle);
    double dx = std::cos(a), dy = std::sin(a);
    double ux = -dy, uy = dx;
    double along = -width * p.AlignFraction;
    double up = total * row / 2.0 - t.Height;
    p.Origin = {t.Point.X + dx * along + ux * up, t.Point.Y + dy * along + uy * up, t.Point.Z};
    return p;
}

} // namespace tarn
