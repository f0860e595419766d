#pragma once
// TComHandlerHost: the handler guard at the COM boundary (the control's members, the class
// factory, the member table, the registration). Nothing crosses it as an exception and nothing
// there opens a window: an error a body lets out, of whatever kind, is left as the calling
// thread's error information and the call answers E_UNEXPECTED.

#include "control/com/ComTypes.h"
#include "widgets/HandlerGuard.h"

#include <functional>
#include <string>

namespace tarn {

class TComHandlerHost : public THandlerHost {
public:
    // A call at the boundary that has no host object of its own: the body's own result when it
    // ran to its end, else as ComResult says.
    static HRESULT GuardedCall(const std::function<HRESULT()>& body)
    {
        HRESULT hr = S_OK;
        const HRESULT ran = ComResult(RunHandler([&] { hr = body(); }, &ReportError));
        return ran == S_OK ? hr : ran;
    }

protected:
    TComHandlerHost() = default;
    ~TComHandlerHost() = default;

    // What a call answers for Guarded's result: S_OK when the body ran to its end.
    static HRESULT ComResult(bool ran) { return ran ? S_OK : E_UNEXPECTED; }

    void ShowHandlerError(const std::string& message) override { ReportError(message); }

private:
    static void ReportError(const std::string& message) { SetErrorInfo(ToBSTR(message)); }
};

} // namespace tarn
