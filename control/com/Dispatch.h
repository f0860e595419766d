#pragma once
// IUnknown and IDispatch as the control's host sees them. Interface ids are GUID texts in
// braces ("{00020400-0000-0000-C000-000000000046}"), compared without regard to case.
//
// Objects are reference counted: a pointer handed out by QueryInterface or a factory carries
// one reference, which its holder gives back with Release.

#include "control/com/Variant.h"

#include <string>
#include <vector>

namespace tarn {

inline constexpr const char* IID_IUnknown = "{00000000-0000-0000-C000-000000000046}";
inline constexpr const char* IID_IDispatch = "{00020400-0000-0000-C000-000000000046}";

bool SameGuid(const std::string& a, const std::string& b);

class IUnknown {
public:
    // S_OK with one reference in `object`, or E_NOINTERFACE with `object` set to nullptr.
    virtual HRESULT QueryInterface(const std::string& iid, void** object) = 0;
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    virtual ~IUnknown() = default;
};

// The invoke kinds of IDispatch::Invoke; a host that reads `x = obj.Name(...)` sends
// DISPATCH_METHOD | DISPATCH_PROPERTYGET.
enum : uint16_t {
    DISPATCH_METHOD = 1,
    DISPATCH_PROPERTYGET = 2,
    DISPATCH_PROPERTYPUT = 4,
};

constexpr int32_t DISPID_UNKNOWN = -1;

// The arguments of one Invoke, in reverse order as IDispatch passes them: the last parameter
// first. For a property write the new value is rgvarg[0].
struct TDispParams {
    std::vector<TVariant> rgvarg;
};

class IDispatch : public IUnknown {
public:
    // names[0] is a member, further names are its parameters; each found name gets its
    // dispatch id (a parameter its position), each other DISPID_UNKNOWN and the answer
    // DISP_E_UNKNOWNNAME. Names match without regard to case.
    virtual HRESULT GetIDsOfNames(const std::vector<BSTR>& names,
                                  std::vector<int32_t>& dispIds) = 0;
    // Calls member `dispId` of the kinds in `flags`. On DISP_E_EXCEPTION `excepInfo` holds the
    // member's failure; on DISP_E_TYPEMISMATCH `argErr` is the rgvarg index of the argument.
    virtual HRESULT Invoke(int32_t dispId, uint16_t flags, TDispParams& params, TVariant* result,
                           TExcepInfo* excepInfo, uint32_t* argErr) = 0;
};

// GetIDsOfNames for `name`, then Invoke with the id found.
HRESULT InvokeByName(IDispatch& target, const BSTR& name, uint16_t flags, TDispParams& params,
                     TVariant* result, TExcepInfo* excepInfo, uint32_t* argErr = nullptr);

} // namespace tarn
