/*
 * Converts between UTF-8 strings and UTF-16 bytes, and reads and writes whole file contents whose
 * encoding is told by a leading mark. Both byte orders are decoded by the same routine, fed by a
 * lambda that assembles one unit from two bytes. Encoding produces little-endian bytes first and
 * swaps the pairs for big-endian. The encoding reported on reading can be passed back on writing
 * to keep a file's format.
 */
#include "platform/settings/Utf16Text.h"

#include "platform/core/Unicode.h"

#include <string_view>

namespace tarn {

namespace {

void AppendUnit(std::vector<uint8_t>& out, uint32_t unit)
{
    out.push_back(static_cast<uint8_t>(unit & 0xFF));
    out.push_back(static_cast<uint8_t>(unit >> 8));
}

} // namespace

std::vector<uint8_t> Utf8ToUtf16LE(const std::string& text, bool terminate)
{
    std::vector<uint8_t> out;
    // Two bytes per input byte is enough: ASCII doubles, while a four-byte sequence becomes a
    // four-byte surrogate pair. The extra two are for the terminator.
    out.reserve(text.size() * 2 + 2);
    size_t i = 0;
    while (i < text.size()) {
        const uint32_t cp = DecodeUtf8(text, i);
        if (cp >= 0x10000) {
            // Splits the 20 bits left after the subtraction into a surrogate pair: U+1F600 leaves
            // 0xF600, giving 0xD83D and 0xDE00.
            const uint32_t v = cp - 0x10000;
            AppendUnit(out, 0xD800 | (v >> 10));
            AppendUnit(out, 0xDC00 | (v & 0x3FF));
        } else {
            AppendUnit(out, cp);
        }
    }
    if (terminate)
        AppendUnit(out, 0);
    return out;
}

std::string Utf16LEToUtf8(const uint8_t* data, size_t size)
{
    return Utf16ToUtf8(size / 2, [data](size_t k) {
        return data[2 * k] | (static_cast<uint32_t>(data[2 * k + 1]) << 8);
    });
}

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LEMark = "\xFF\xFE";
constexpr std::string_view kUtf16BEMark = "\xFE\xFF";

} // namespace

std::string DecodeMarkedText(const std::string& bytes, TTextEncoding& encoding)
{
    const std::string_view view(bytes);
    if (view.starts_with(kUtf8Mark)) {
        encoding = TTextEncoding::Utf8WithMark;
        return bytes.substr(kUtf8Mark.size());
    }
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data()) + 2;
    if (view.starts_with(kUtf16LEMark)) {
        encoding = TTextEncoding::Utf16LE;
        // The matched mark guarantees at least two bytes, so the subtraction cannot wrap.
        return Utf16LEToUtf8(data, bytes.size() - 2);
    }
    if (view.starts_with(kUtf16BEMark)) {
        encoding = TTextEncoding::Utf16BE;
        return Utf16ToUtf8((bytes.size() - 2) / 2, [data](size_t k) {
            return (static_cast<uint32_t>(data[2 * k]) << 8) | data[2 * k + 1];
        });
    }
    encoding = TTextEncoding::Utf8;
    return bytes;
}

std::string EncodeMarkedText(const std::string& text, TTextEncoding encoding)
{
    switch (encoding) {
    case TTextEncoding::Utf8:
        return text;
    case TTextEncoding::Utf8WithMark:
        return std::string(kUtf8Mark) + text;
    case TTextEncoding::Utf16LE:
    case TTextEncoding::Utf16BE:
        break;
    }
    // No terminator here, or a null character would end up in the file's text.
    const std::vector<uint8_t> units = Utf8ToUtf16LE(text, false);
    const bool bigEndian = encoding == TTextEncoding::Utf16BE;
    std::string out(bigEndian ? kUtf16BEMark : kUtf16LEMark);
    out.reserve(out.size() + units.size());
    for (size_t k = 0; k + 1 < units.size(); k += 2) {
        const char low = static_cast<char>(units[k]);
        const char high = static_cast<char>(units[k + 1]);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    }
    return out;
}

} // namespace tarn
