#pragma once
// Field helpers shared by the comma-separated stored texts of the model (cell info strings,
// drawing entries, annotation texts). Numbers go through TarnNumbers; these only fix the
// settings every stored text needs.

#include <string>
#include <vector>

namespace tarn::fields {

// Integer text or the default.
int IntOr(const std::string& text, int def);
// Locale-independent decimal (sign, digits, ".", digits, exponent); else the default.
double DecimalOr(const std::string& text, double def);
// General format, 15 significant digits, "." as separator.
std::string Decimal(double value);
inline const char* Flag(bool value)
{
    return value ? "1" : "0";
}
// The fields separated by ",".
std::string Join(const std::vector<std::string>& fields);

} // namespace tarn::fields
