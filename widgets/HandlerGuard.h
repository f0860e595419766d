#pragma once
// The one way a slot, event override, timer or posted call of ours runs. Qt's event loop must
// never see an exception (Qt only warns and goes on in a broken state), so one that leaves a
// handler stops here: it is shown once, by its owner's own message box (THandlerHost), else
// by the system's, and the program goes on. A nested dialog shows its own errors; its caller
// never sees them again.

#include <QObject>
#include <functional>
#include <string>

namespace tarn {

// Shows the message of an error a handler let out.
using TErrorReport = std::function<void(const std::string& message)>;

// Runs `body`; true when it returned normally. The message of an exception it lets out
// ("Unknown exception" for one that is no std::exception) goes to `report`, or to the
// system's message box without one. A report that fails itself is written to the log.
bool RunHandler(const std::function<void()>& body, const TErrorReport& report = {});

// The system's message box (no caption, an error sign, OK) owned by the active window.
void ShowErrorMessage(const std::string& message);

// For paint handlers: a paint draws what it can and opens no window, so the error is
// reported after the paint (queued on `context`), and only while `reported` is clear; the
// owner clears it when the painted content changes.
bool RunPaintHandler(QObject& context, bool& reported, const std::function<void()>& body,
                     const TErrorReport& report = {});

// The owner of handlers: a window, a form, the COM object. Its handlers run through Guarded,
// the one wrapper; the owner only says how it shows an error (its own message box, the COM
// error information).
class THandlerHost {
protected:
    THandlerHost() = default;
    ~THandlerHost() = default;

    // RunHandler with the error shown by ShowHandlerError; true when `body` returned normally.
    bool Guarded(const std::function<void()>& body);
    virtual void ShowHandlerError(const std::string& message) = 0;
};

} // namespace tarn
