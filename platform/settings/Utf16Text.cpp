#include "platform/settings/Utf16Text.h"

#include "platform/core/Unicode.h"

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
    out.reserve(text.size() * 2 + 2);
    size_t i = 0;
    while (i < text.size()) {
        const uint32_t cp = DecodeUtf8(text, i);
        if (cp >= 0x10000) {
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

} // namespace tarn
