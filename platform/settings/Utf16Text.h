#pragma once
// UTF-16 text of Windows origin: registry strings stored as UTF-16LE bytes with a terminating
// null character (as the Windows registry stores REG_SZ data), and text files that begin with
// a byte-order mark. These convert between them and UTF-8 text.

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

// How a text file is stored, told by its byte-order mark: Windows programs write settings
// files in UTF-16 with a mark, ours are UTF-8.
enum class TTextEncoding { Utf8, Utf8WithMark, Utf16LE, Utf16BE };

// The UTF-8 text of a file's bytes, and the encoding its mark names (UTF-8 without a mark
// when it has none; such bytes pass through unchanged).
std::string DecodeMarkedText(const std::string& bytes, TTextEncoding& encoding);
// The bytes of UTF-8 `text` stored in `encoding`, its mark first.
std::string EncodeMarkedText(const std::string& text, TTextEncoding encoding);

} // namespace tarn
