#pragma once
// TVariant: the argument and result type of late-bound calls, with the Windows type numbers.
// It holds one of the types the control's interface uses (nothing, a 16- or 32-bit integer, a
// double, a wide string, a VARIANT_BOOL) or a reference to another variant, which is how a
// host passes a variable for an [in,out] argument.
//
// A reference of type VT_BYREF | VT_xx stands for a typed variable of the host: the callee
// writes a value of exactly that type back. VT_BYREF | VT_VARIANT stands for a variable that
// takes whatever type the callee writes. The referenced variant must outlive the reference.

#include "control/com/ComTypes.h"

#include <cstdint>

namespace tarn {

enum TVarType : uint16_t {
    VT_EMPTY = 0,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R8 = 5,
    VT_BSTR = 8,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_BYREF = 0x4000,
};

// The boolean of COM: all bits set for true. Any value other than 0 counts as true.
using VARIANT_BOOL = int16_t;
constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;
// A TColor (0x00BBGGRR) as COM passes colours; carried in a variant as VT_I4.
using OLE_COLOR = uint32_t;

struct TVariant {
    uint16_t vt = VT_EMPTY;
    // VT_I2 and VT_I4.
    int32_t lVal = 0;
    double dblVal = 0;
    BSTR bstrVal;
    VARIANT_BOOL boolVal = VARIANT_FALSE;
    // VT_BYREF: the host's variable.
    TVariant* pvarVal = nullptr;

    static TVariant I2(int16_t value);
    static TVariant I4(int32_t value);
    static TVariant R8(double value);
    static TVariant Str(BSTR value);
    static TVariant Str(const std::string& utf8) { return Str(ToBSTR(utf8)); }
    static TVariant Bool(bool value) { return BoolValue(value ? VARIANT_TRUE : VARIANT_FALSE); }
    // A VARIANT_BOOL as the host sent it, kept unchanged (1 is a true value too).
    static TVariant BoolValue(VARIANT_BOOL value);
    // A typed reference to `target`, of target's current type.
    static TVariant ByRef(TVariant& target);
    // A VT_BYREF | VT_VARIANT reference: `target` takes the type the callee writes.
    static TVariant ByRefVariant(TVariant& target);

    bool IsByRef() const { return (vt & VT_BYREF) != 0; }
    // The variant a reference points to; the variant itself when it is no reference.
    const TVariant& Deref() const;

    bool operator==(const TVariant& other) const;
};

// VariantChangeType for the types above: the value of `src` (a reference is followed) as
// type `vt`, the way a late-binding host converts: numbers to numbers (to an integer rounding
// halves to even), numbers to and from text (the 15-digit general format, the process-wide
// decimal separator), booleans as -1 and 0 and the texts "True" and "False", VT_EMPTY as 0,
// "" or false. DISP_E_TYPEMISMATCH for text that is no number or boolean and for a number
// out of the target's range.
HRESULT VariantChangeType(TVariant& dest, const TVariant& src, uint16_t vt);

} // namespace tarn
