#pragma once
// String operands of page content: literal "(...)" and hexadecimal "<...>" notation, and
// their conversion to UTF-8 text.

#include <string>
#include <string_view>

namespace tarn {

// The bytes a string token stands for. A literal token resolves escapes (\n, \(, \ddd,
// line continuations); a hexadecimal token ignores white space and pads an odd last digit
// with 0. Any other token is returned unchanged.
std::string DecodePdfStringToken(std::string_view token);

// Text of a shown string: a hexadecimal string of more than two bytes that begins with the
// UTF-16 byte-order mark FE FF is UTF-16 big-endian; every other string is 8-bit text in
// Windows code page 1252. No font encoding applies.
std::string PdfContentStringToUtf8(std::string_view token);

} // namespace tarn
