#pragma once
// The texts of the host's script: statements split into tokens, literal arguments turned into
// variants, and variants written back as the script prints them.
//
//   call digitize_ChangeScale 1 "1/8\"" "1/8\"" 96 96
//   set DefaultHeader "//Drawing Data//\r\nSource=OS\r\n"
//
// A token is a bare word or a text in double quotes with the C escapes \\ \" \r \n \t and
// \xNN (exactly two hex digits). Numbers use "." as the decimal separator whatever the
// locale, so a script means the same everywhere.

#include "control/com/Variant.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace tarn {

// A statement the host cannot read; its message says why.
class EHostScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct THostToken {
    std::string Text;
    bool Quoted = false;
};

// Throws EHostScriptError for an unterminated text or a bad escape.
std::vector<THostToken> SplitStatement(const std::string& line);

// A literal argument: a quoted text is a string, true and false are booleans, a whole number
// that fits 32 bits is a long, any other number a double. Throws EHostScriptError otherwise.
TVariant LiteralValue(const THostToken& token);

// A number as the script writes it ("." separator); nullopt-like false when it is none.
bool ParseScriptNumber(const std::string& text, double& value);

// The text in double quotes with the escapes above for quotes, backslashes and control
// characters; other bytes (UTF-8 included) pass as they are.
std::string QuoteText(const std::string& utf8);

// A value as the script prints it: strings quoted, numbers in the 15-digit general format
// with ".", booleans true or false, nothing as "empty". A reference prints what it refers to.
std::string FormatValue(const TVariant& value);

} // namespace tarn
