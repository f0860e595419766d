#pragma once
// The basic types of the control's COM layer, written here because Linux has no COM: result
// codes with the Windows numbers, the exception record IDispatch fills, the per-thread error
// information a failing member leaves behind, and the wide string type (BSTR) as UTF-16.

#include <cstdint>
#include <string>

namespace tarn {

using HRESULT = int32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003u);
constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005u);
constexpr HRESULT DISP_E_UNKNOWNNAME = static_cast<HRESULT>(0x80020006u);
constexpr HRESULT DISP_E_EXCEPTION = static_cast<HRESULT>(0x80020009u);
constexpr HRESULT DISP_E_BADPARAMCOUNT = static_cast<HRESULT>(0x8002000Eu);
constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111u);

inline bool SUCCEEDED(HRESULT hr)
{
    return hr >= 0;
}
inline bool FAILED(HRESULT hr)
{
    return hr < 0;
}

// "DISP_E_EXCEPTION" for the codes above; "0x80004005" style for others.
std::string HResultName(HRESULT hr);

// A COM wide string: UTF-16 code units, so length limits count as the host counts them.
using BSTR = std::u16string;
BSTR ToBSTR(const std::string& utf8);
std::string FromBSTR(const BSTR& text);

// What Invoke reports for DISP_E_EXCEPTION: the member's failure code and its message.
struct TExcepInfo {
    HRESULT scode = S_OK;
    BSTR bstrDescription;
};

// The error information of the calling thread (SetErrorInfo / GetErrorInfo): a member that
// fails leaves its message here, and the caller that looks at the failure takes it.
void SetErrorInfo(const BSTR& description);
// The description set last, cleared by reading it; empty when none was set.
BSTR TakeErrorInfo();

} // namespace tarn
