#pragma once
// Registry strings are stored as UTF-16LE bytes with a terminating null character, as the
// Windows registry stores REG_SZ data; these convert between them and UTF-8 text.

#include <cstdint>
#include <string>
#include <vector>

namespace tarn {

// UTF-16LE bytes of the text, with two zero bytes appended when `terminate` is set. Invalid
// UTF-8 bytes become U+FFFD.
std::vector<uint8_t> Utf8ToUtf16LE(const std::string& text, bool terminate);
// The UTF-8 text of UTF-16LE bytes (an odd last byte is ignored; unpaired surrogates become
// U+FFFD).
std::string Utf16LEToUtf8(const uint8_t* data, size_t size);

} // namespace tarn
