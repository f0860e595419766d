/*
 * Runs handler bodies so that an exception becomes a message. RunHandler catches and reports;
 * RunPaintHandler and Guarded build on it, the first by queuing the report until after the paint,
 * the second by sending it to ShowHandlerError.
 */
#include "widgets/HandlerGuard.h"

#include "widgets/TarnAdvMessageDlg.h"
#include "widgets/dlgAdvMessage.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QtDebug>
#include <exception>

namespace tarn {

bool RunHandler(const std::function<void()>& body, const TErrorReport& report)
{
    std::string message;
    try {
        body();
        return true;
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "Unknown exception";
    }
    // Reporting can throw as well, so it has its own guard; such a failure goes to the log and is
    // not reported again.
    try {
        if (report)
            report(message);
        else
            ShowErrorMessage(message);
    } catch (const std::exception& e) {
        qWarning("%s (and showing it failed: %s)", message.c_str(), e.what());
    } catch (...) {
        qWarning("%s (and showing it failed)", message.c_str());
    }
    return false;
}

void ShowErrorMessage(const std::string& message)
{
    TTarnAdvMessageDlg box(QApplication::activeWindow());
    box.TarnMessageDlg("", message, mtError, TMsgDlgButtons{mbOK}, 0, mbOK);
}

bool RunPaintHandler(QObject& context, bool& reported, const std::function<void()>& body,
                     const TErrorReport& report)
{
    return RunHandler(body, [&context, &reported, report](const std::string& message) {
        if (reported)
            return;
        // Set before the message is shown, so paints that fail while the box is open queue no
        // second one.
        reported = true;
        // Report and message are copied because this call runs after the paint has returned; Qt
        // drops it if context is destroyed first.
        QTimer::singleShot(0, &context, [report, message] {
            RunHandler([&] {
                if (report)
                    report(message);
                else
                    ShowErrorMessage(message);
            });
        });
    });
}

bool THandlerHost::Guarded(const std::function<void()>& body)
{
    return RunHandler(body, [this](const std::string& message) { ShowHandlerError(message); });
}

} // namespace tarn
