#pragma once
// TComHandlerHost: the handler guard at the COM boundary (the control's members, the class
// factory). Nothing crosses it as an exception and nothing there opens a window: an error a
// body lets out is left as the calling thread's error information and the call answers
// E_UNEXPECTED.

#include "control/com/ComTypes.h"
#include "widgets/HandlerGuard.h"

namespace tarn {

class TComHandlerHost : public THandlerHost {
protected:
    TComHandlerHost() = default;
    ~TComHandlerHost() = default;

    // What a call answers for Guarded's result: S_OK when the body ran to its end.
    static HRESULT ComResult(bool ran) { return ran ? S_OK : E_UNEXPECTED; }

    void ShowHandlerError(const std::string& message) override { SetErrorInfo(ToBSTR(message)); }
};

} // namespace tarn
