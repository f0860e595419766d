/*
 * Converts single fields of stored texts to and from numbers, with a default in place of a parse
 * error, and joins fields into one line.
 */
#include "model/StoredFields.h"

#include "Components/oem/TarnNumbers.h"

namespace tarn::fields {

int IntOr(const std::string& text, int def)
{
    return StrToIntDef(text, def);
}

double DecimalOr(const std::string& text, double def)
{
    double v = 0;
    // A nonzero result means the text did not parse, and v is then ignored.
    return ValFloat(text, v) == 0 ? v : def;
}

std::string Decimal(double value)
{
    return FloatToStr(value, TFormatSettings::Invariant());
}

std::string Join(const std::vector<std::string>& fields)
{
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) {
        // Empty fields keep their place: "a", "", "b" gives "a,,b".
        if (i > 0)
            out.push_back(',');
        out += fields[i];
    }
    return out;
}

} // namespace tarn::fields
