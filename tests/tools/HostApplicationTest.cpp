// The host program's application object: an exception that reaches the event dispatch (a
// handler outside the handler guard) is shown in the system's message box, and the program's
// event loop goes on. The test makes the application object itself, as the host's main does,
// so this file is a test program of its own.

#include "tools/host/HostApplication.h"

#include "platform/shell/ScriptedAnswers.h"

#include "tests/support/Screenshot.h"

#include <QDialog>
#include <QEvent>
#include <QThread>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace tarn::testing_support {
namespace {

const QEvent::Type kThrowError = static_cast<QEvent::Type>(QEvent::User + 1);
const QEvent::Type kThrowOther = static_cast<QEvent::Type>(QEvent::User + 2);
const QEvent::Type kLater = static_cast<QEvent::Type>(QEvent::User + 3);

// Handles the posted events: two throw past every guard of ours, the later one ends the run.
class TFailingReceiver : public QObject {
public:
    bool event(QEvent* event) override
    {
        if (event->type() == kThrowError)
            throw std::runtime_error("The drawing list could not be read");
        if (event->type() == kThrowOther)
            throw 42;
        if (event->type() != kLater)
            return QObject::event(event);
        // Taken only by the program's own loop, not by a message box's: the handlers that
        // threw have returned by then.
        if (QThread::currentThread()->loopLevel() > 1) {
            QCoreApplication::postEvent(this, new QEvent(kLater));
            return true;
        }
        laterHandled = true;
        QCoreApplication::exit(0);
        return true;
    }

    bool laterHandled = false;
};

TEST(HostApplicationTest, ErrorsLeavingEventHandlersAreShownAndTheEventLoopGoesOn)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char program[] = "takeoff-host";
    char* argv[] = {program, nullptr};
    THostApplication app(argc, argv);
    ScopedScriptedAnswers script;
    for (int i = 0; i < 2; ++i)
        script->Push({"", [](QDialog& box) {
                          test::SaveTestScreenshot(box);
                          return 1;
                      }});

    TFailingReceiver receiver;
    QCoreApplication::postEvent(&receiver, new QEvent(kThrowError));
    QCoreApplication::postEvent(&receiver, new QEvent(kThrowOther));
    QCoreApplication::postEvent(&receiver, new QEvent(kLater));
    int result = -1;
    EXPECT_NO_THROW(result = QCoreApplication::exec());

    EXPECT_EQ(0, result);
    EXPECT_TRUE(receiver.laterHandled);
    // The system's box: no caption (the error sign and OK are in the screenshots).
    std::vector<std::string> shown;
    for (const TDialogRequest& box : script->Asked())
        shown.push_back("[" + box.Caption + "] " + box.Text);
    EXPECT_EQ(
        (std::vector<std::string>{"[] The drawing list could not be read", "[] Unknown exception"}),
        shown);
    EXPECT_TRUE(script->Unanswered().empty());
}

} // namespace
} // namespace tarn::testing_support
