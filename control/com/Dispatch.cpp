/*
 * Compares interface ids and calls a member by its name, looking up the id first.
 */
#include "control/com/Dispatch.h"

#include <cctype>

namespace tarn {

bool SameGuid(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    // The casts keep bytes above 127 from reaching tolower as negative values, which it does not
    // accept.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

HRESULT InvokeByName(IDispatch& target, const BSTR& name, uint16_t flags, TDispParams& params,
                     TVariant* result, TExcepInfo* excepInfo, uint32_t* argErr)
{
    std::vector<int32_t> ids;
    // A failed lookup returns before Invoke, leaving result, excepInfo and argErr untouched.
    if (const HRESULT hr = target.GetIDsOfNames({name}, ids); FAILED(hr))
        return hr;
    return target.Invoke(ids[0], flags, params, result, excepInfo, argErr);
}

} // namespace tarn
