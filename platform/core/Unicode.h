#pragma once
// UTF-8 encoding and decoding shared by the readers of foreign texts (registry values, PDF
// strings, CAD texts). Invalid input becomes U+FFFD; nothing throws.

#include <cstdint>
#include <string>
#include <string_view>

namespace tarn {

void AppendUtf8(std::string& out, uint32_t codePoint);

// Decodes the code point at i and advances i; an invalid sequence gives U+FFFD and one byte.
uint32_t DecodeUtf8(std::string_view s, size_t& i);

// UTF-8 of UTF-16 code units read by `unitAt(k)` for k < count; surrogate pairs combine,
// unpaired surrogates become U+FFFD.
template <typename UnitAt> std::string Utf16ToUtf8(size_t count, UnitAt unitAt)
{
    std::string out;
    out.reserve(count);
    for (size_t k = 0; k < count; ++k) {
        const uint32_t u = unitAt(k);
        if (u >= 0xD800 && u <= 0xDBFF && k + 1 < count) {
            const uint32_t lo = unitAt(k + 1);
            if (lo >= 0xDC00 && lo <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
                ++k;
                continue;
            }
        }
        AppendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? 0xFFFD : u);
    }
    return out;
}

} // namespace tarn
