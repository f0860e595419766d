/*
 * Builds variants of each supported type and converts them from one type to another. The factory
 * functions set the type number and the one field it selects, and leave the other fields at their
 * defaults. VariantChangeType first follows a reference to the value behind it, reads that value
 * as a number, text or boolean, and then assigns a fresh variant to the destination. A failed
 * conversion leaves the destination as it was.
 */
#include "control/com/Variant.h"

#include "Components/oem/FormatSettings.h"
#include "Components/oem/TarnNumbers.h"

#include <cmath>
#include <limits>
#include <utility>

namespace tarn {

TVariant TVariant::I2(int16_t value)
{
    TVariant v;
    v.vt = VT_I2;
    v.lVal = value;
    return v;
}

TVariant TVariant::I4(int32_t value)
{
    TVariant v;
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

TVariant TVariant::R8(double value)
{
    TVariant v;
    v.vt = VT_R8;
    v.dblVal = value;
    return v;
}

TVariant TVariant::Str(BSTR value)
{
    TVariant v;
    v.vt = VT_BSTR;
    v.bstrVal = std::move(value);
    return v;
}

TVariant TVariant::BoolValue(VARIANT_BOOL value)
{
    TVariant v;
    v.vt = VT_BOOL;
    v.boolVal = value;
    return v;
}

// The type is read once, here: if target changes type later, the reference keeps the old one. A
// target holding VT_I4 gives 0x4003.
TVariant TVariant::ByRef(TVariant& target)
{
    TVariant v;
    v.vt = static_cast<uint16_t>(VT_BYREF | target.vt);
    v.pvarVal = &target;
    return v;
}

TVariant TVariant::ByRefVariant(TVariant& target)
{
    TVariant v;
    v.vt = VT_BYREF | VT_VARIANT;
    v.pvarVal = &target;
    return v;
}

// Follows a chain of references to its end by recursion, so a chain must not lead back to itself.
// A reference with a null pointer comes back as itself, still marked VT_BYREF, and NumberOf then
// finds no number in it.
const TVariant& TVariant::Deref() const
{
    return IsByRef() && pvarVal != nullptr ? pvarVal->Deref() : *this;
}

// Type and value must both match, without conversion: a VT_I2 of 5 differs from a VT_I4 of 5, and
// a VARIANT_BOOL of 1 from one of -1. References compare by the address they hold, not by the
// values behind it.
bool TVariant::operator==(const TVariant& other) const
{
    if (vt != other.vt)
        return false;
    switch (vt) {
    case VT_EMPTY:
        return true;
    case VT_I2:
    case VT_I4:
        return lVal == other.lVal;
    case VT_R8:
        return dblVal == other.dblVal;
    case VT_BSTR:
        return bstrVal == other.bstrVal;
    case VT_BOOL:
        return boolVal == other.boolVal;
    default:
        return pvarVal == other.pvarVal;
    }
}

namespace {

// The number a variant holds, or nothing for text that is no number.
bool NumberOf(const TVariant& v, double& number)
{
    switch (v.vt) {
    case VT_EMPTY:
        number = 0;
        return true;
    case VT_I2:
    case VT_I4:
        number = v.lVal;
        return true;
    case VT_R8:
        number = v.dblVal;
        return true;
    case VT_BOOL:
        number = v.boolVal != 0 ? -1 : 0;
        return true;
    case VT_BSTR: {
        const std::string text = FromBSTR(v.bstrVal);
        int whole = 0;
        if (TryStrToInt(text, whole)) {
            number = whole;
            return true;
        }
        return TryStrToFloat(text, number, FormatSettings());
    }
    default:
        return false;
    }
}

// Ignores case for the letters A to Z only. The length test at the end rejects longer text, so
// "Trues" does not match "True".
bool SameText(const BSTR& text, const char* ascii)
{
    size_t i = 0;
    for (; ascii[i] != '\0'; ++i) {
        if (i >= text.size())
            return false;
        char16_t c = text[i];
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
        char a = ascii[i];
        if (a >= 'A' && a <= 'Z')
            a = static_cast<char>(a - 'A' + 'a');
        if (c != static_cast<char16_t>(a))
            return false;
    }
    return i == text.size();
}

HRESULT ToInteger(TVariant& dest, const TVariant& src, uint16_t vt, double low, double high)
{
    double number = 0;
    if (!NumberOf(src, number) || !std::isfinite(number))
        return DISP_E_TYPEMISMATCH;
    // The range is tested after rounding: for VT_I2, 32767.4 becomes 32767 and passes, while
    // 32767.5 becomes 32768 and is refused.
    const double rounded = std::nearbyint(number);
    if (rounded < low || rounded > high)
        return DISP_E_TYPEMISMATCH;
    // dest is reset only once src has been read, because both may be the same variant.
    dest = TVariant();
    dest.vt = vt;
    dest.lVal = static_cast<int32_t>(rounded);
    return S_OK;
}

} // namespace

HRESULT VariantChangeType(TVariant& dest, const TVariant& source, uint16_t vt)
{
    const TVariant& src = source.Deref();
    switch (vt) {
    case VT_EMPTY:
        dest = TVariant();
        return S_OK;
    case VT_I2:
        return ToInteger(dest, src, VT_I2, std::numeric_limits<int16_t>::min(),
                         std::numeric_limits<int16_t>::max());
    case VT_I4:
        return ToInteger(dest, src, VT_I4, std::numeric_limits<int32_t>::min(),
                         std::numeric_limits<int32_t>::max());
    case VT_R8: {
        double number = 0;
        if (!NumberOf(src, number))
            return DISP_E_TYPEMISMATCH;
        dest = TVariant::R8(number);
        return S_OK;
    }
    case VT_BSTR:
        switch (src.vt) {
        case VT_EMPTY:
            dest = TVariant::Str(BSTR());
            return S_OK;
        case VT_I2:
        case VT_I4:
            dest = TVariant::Str(IntToStr(src.lVal));
            return S_OK;
        case VT_R8:
            dest = TVariant::Str(FloatToStr(src.dblVal, FormatSettings()));
            return S_OK;
        case VT_BOOL:
            dest = TVariant::Str(std::string(src.boolVal != 0 ? "True" : "False"));
            return S_OK;
        case VT_BSTR:
            dest = TVariant::Str(src.bstrVal);
            return S_OK;
        default:
            return DISP_E_TYPEMISMATCH;
        }
    case VT_BOOL: {
        // Copied as it is, so a true value of 1 stays 1 instead of becoming -1.
        if (src.vt == VT_BOOL) {
            dest = TVariant::BoolValue(src.boolVal);
            return S_OK;
        }
        if (src.vt == VT_BSTR &&
            (SameText(src.bstrVal, "True") || SameText(src.bstrVal, "False"))) {
            dest = TVariant::Bool(SameText(src.bstrVal, "True"));
            return S_OK;
        }
        // Other text counts by its number: "0" gives false, "2" gives true, and a word such as
        // "yes" is a mismatch.
        double number = 0;
        if (!NumberOf(src, number))
            return DISP_E_TYPEMISMATCH;
        dest = TVariant::Bool(number != 0);
        return S_OK;
    }
    default:
        return DISP_E_TYPEMISMATCH;
    }
}

} // namespace tarn
