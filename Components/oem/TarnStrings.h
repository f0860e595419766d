#pragma once
// The free functions with which every comma-separated text of the model is taken apart.
// Readers take fields from the left with NextCommaToken, so a field missing at the end of a
// line reads as "" and the reader's default applies. Texts are UTF-8.

#include "Components/oem/FormatSettings.h"

#include <string>
#include <string_view>

namespace tarn {

// Token before the first delimiter; the source keeps the text after it. A source without
// the delimiter is returned whole and becomes empty.
std::string NextToken(std::string& source, char delimiter);
std::string NextCommaToken(std::string& source);
std::string NextEqualsToken(std::string& source);
std::string NextTabToken(std::string& source);
std::string NextBarToken(std::string& source);
std::string NextDotToken(std::string& source);

// Text before the last delimiter; the source keeps at most 999 characters after it.
std::string CutBeforeLastDelimiter(std::string& source, char delimiter);
std::string CutBeforeLastComma(std::string& source);

// Splits a drawing entry line "C:\a,b.pdf,2,1=..." into the file name (which may hold
// commas), the page (0 when not an integer), the path index (-1 when not an integer) and
// the text after the first "=".
struct TDrawingKey {
    std::string FileName;
    int Page = 0;
    int PathIndex = -1;
    std::string Rest;
};
TDrawingKey SplitDrawingKey(const std::string& line);

// S without a final CR LF; unchanged when it ends otherwise.
std::string TrimTrailingCRLF(const std::string& s);

// "C:\Plans\Level 1.pdf", 3 -> "C:\Plans\Level 1 - Page 3.pdf".
std::string PageFileName(const std::string& fileName, int page);

// Tag functions over 8-bit reply texts. Positions count from 1; 0 means not found.
int FindAnsiText(std::string_view subText, std::string_view text);
std::string GetTagText(std::string_view tag, std::string_view data);
std::string AfterTag(std::string_view tag, std::string_view data);

// Value with `digits` significant digits; halves to even, the process-wide decimal separator.
// Fewer than one digit is a programming error and throws EAssertionFailed.
std::string FormatSignificant(double value, int digits);
// The same with the decimal separator of `fs` (comma-separated stored texts pass
// TFormatSettings::Invariant()).
std::string FormatSignificant(double value, int digits, const TFormatSettings& fs);

// Length in UTF-16 code units, the unit of the stored texts' length limits.
size_t Utf16Length(std::string_view s);
// The longest prefix of s holding at most `units` UTF-16 code units.
std::string Utf16Left(std::string_view s, size_t units);

std::string LowerCase(std::string_view s);
std::string UpperCase(std::string_view s);
bool SameText(std::string_view a, std::string_view b);
std::string Trim(std::string_view s);

} // namespace tarn
