#pragma once
// Tokens of a decoded content stream, read straight from its bytes (no object tree is built):
// strings "(...)" with nested parentheses, dictionaries "<<...>>" (not nested), hexadecimal
// strings "<...>", the single-character tokens "'", "[" and "]", and regular tokens (numbers,
// names, operators) ending at white space or one of ( / < [ ] %. A "%" outside a string starts
// a comment that runs to the end of its line and is skipped like white space.

#include <cstddef>
#include <string_view>

namespace tarn {

class TPDFContentTokenizer {
public:
    explicit TPDFContentTokenizer(std::string_view content) : s_(content) {}

    // The next token; empty at the end of the content. The view points into the content.
    std::string_view Next();
    // Read position after the last token, counted from 1 (the position error texts name).
    size_t Position() const { return p_ + 1; }
    // Zero-based offset of the next character to read.
    size_t Offset() const { return p_; }
    void SetOffset(size_t offset) { p_ = offset < s_.size() ? offset : s_.size(); }
    std::string_view Content() const { return s_; }

private:
    std::string_view s_;
    size_t p_ = 0;
};

// Painting operators and string operands in content, each of which gives the interpreter one
// entity, counted in one pass without tokenizing: an estimate, as parentheses within strings
// and operator letters inside strings count too.
size_t PDFCountEntityTokens(std::string_view content);

// Number operands as content streams write them: leading blanks, signs (negative when at
// least one minus), digits and an optional point with digits; reading stops at any other
// character, and a token that starts with no number reads as 0.
double PDFStrToFloat(std::string_view token);

} // namespace tarn
