/*
 * Names result codes, converts text between UTF-8 and UTF-16, and keeps one error message per
 * thread, which SetErrorInfo replaces and TakeErrorInfo empties.
 */
#include "control/com/ComTypes.h"

#include "platform/core/Unicode.h"

#include <cstdio>

namespace tarn {

namespace {

thread_local BSTR t_errorInfo;

} // namespace

std::string HResultName(HRESULT hr)
{
    struct Named {
        HRESULT hr;
        const char* name;
    };
    static constexpr Named kNames[] = {
        {S_OK, "S_OK"},
        {S_FALSE, "S_FALSE"},
        {E_NOTIMPL, "E_NOTIMPL"},
        {E_NOINTERFACE, "E_NOINTERFACE"},
        {E_POINTER, "E_POINTER"},
        {E_UNEXPECTED, "E_UNEXPECTED"},
        {DISP_E_MEMBERNOTFOUND, "DISP_E_MEMBERNOTFOUND"},
        {DISP_E_TYPEMISMATCH, "DISP_E_TYPEMISMATCH"},
        {DISP_E_UNKNOWNNAME, "DISP_E_UNKNOWNNAME"},
        {DISP_E_EXCEPTION, "DISP_E_EXCEPTION"},
        {DISP_E_BADPARAMCOUNT, "DISP_E_BADPARAMCOUNT"},
        {CLASS_E_NOAGGREGATION, "CLASS_E_NOAGGREGATION"},
        {CLASS_E_CLASSNOTAVAILABLE, "CLASS_E_CLASSNOTAVAILABLE"},
    };
    for (const Named& n : kNames)
        if (n.hr == hr)
            return n.name;
    // The prefix, eight digits and the terminator take 11 of the 16 characters.
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<uint32_t>(hr));
    return text;
}

BSTR ToBSTR(const std::string& utf8)
{
    BSTR out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        // DecodeUtf8 moves i past the character it reads, which is why the loop has no step of its
        // own.
        const uint32_t cp = DecodeUtf8(utf8, i);
        if (cp >= 0x10000) {
            // A character above 0xFFFF becomes a surrogate pair: 0x1F600 less 0x10000 is 0xF600,
            // whose upper bits 0x3D give 0xD83D and whose lower ten bits 0x200 give 0xDE00.
            out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string FromBSTR(const BSTR& text)
{
    return Utf16ToUtf8(text.size(), [&](size_t k) { return static_cast<uint32_t>(text[k]); });
}

void SetErrorInfo(const BSTR& description)
{
    t_errorInfo = description;
}

BSTR TakeErrorInfo()
{
    BSTR taken;
    // The swap leaves the thread's slot empty, so this message cannot turn up again with a later
    // failure.
    taken.swap(t_errorInfo);
    return taken;
}

} // namespace tarn
