#pragma once
// Numbers exactly as the stored texts carry them: the general float format with 15
// significant digits ("1.79769313486232E308"), fixed notation with a precision and a count
// of decimals, rounding with halves to even, and parsers that fall back to a default.
//
// Formatting rounds the decimal expansion of the value half away from zero at the last kept
// digit (2.675 is 2.67499999... in binary and gives "2.67"; 0.125 gives "0.13"), as the
// original writer of these texts did. Integer rounding (Round, RoundTo) is half to even.

#include "Components/oem/FormatSettings.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tarn {

enum class TFloatFormat { ffGeneral, ffFixed, ffNumber };

// Precision is the count of significant digits (1 to 17), Digits the count of decimals
// (fixed and number formats). Fixed and number formats fall back to the general format
// when the value has more integer digits than Precision. Zero, also negative zero and values
// that round to zero, is written without a sign.
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                        const TFormatSettings& fs);

// General format, 15 significant digits.
std::string FloatToStr(double value, const TFormatSettings& fs);
std::string FloatToStr(double value);

// Fixed notation with exactly `decimals` decimals and at most `precision` significant digits.
std::string FormatFixed(double value, int decimals, int precision, const TFormatSettings& fs);

std::string IntToStr(int64_t value);

// Nearest integer, halves to even. Throws EInvalidOp (Components/oem/OemErrors.h) for NaN,
// infinities and values beyond the 64-bit range.
int64_t Round(double value);
// Toward zero; same range rule as Round.
int64_t Trunc(double value);
// Rounds to a power of ten: RoundTo(x, -2) keeps two decimals, RoundTo(x, 2) rounds to
// hundreds. Halves to even at that position.
double RoundTo(double value, int digit);

// a * b / c rounded to the nearest integer, halves away from zero, with a 64-bit
// intermediate; -1 when c is 0 (the Windows MulDiv contract).
int MulDiv(int a, int b, int c);

// Integer text: optional blanks before, optional sign, decimal digits or "$"/"0x" hex.
bool TryStrToInt(std::string_view text, int& value);
int StrToIntDef(std::string_view text, int def);
// As TryStrToInt; a text that is not an integer throws EConvertError
// (Components/oem/OemErrors.h).
int StrToInt(std::string_view text);
bool TryStrToInt64(std::string_view text, int64_t& value);

// Float text with the given decimal separator: blanks around it, sign, digits with one
// separator, exponent. Thousands separators are not accepted.
bool TryStrToFloat(std::string_view text, double& value, const TFormatSettings& fs);
double StrToFloatDef(std::string_view text, double def, const TFormatSettings& fs);

// Pascal Val for reals: "." is the only decimal separator, leading blanks are skipped and
// nothing may follow the number. Returns 0 on success, else the 1-based position of the
// first offending character (value is then 0).
int ValFloat(std::string_view text, double& value);

} // namespace tarn
