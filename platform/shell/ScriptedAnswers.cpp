#include "platform/shell/ScriptedAnswers.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <exception>
#include <functional>
#include <iostream>
#include <utility>

namespace tarn {

namespace {

constexpr int kScriptCancelResult = 2;
// While another modal window is above its dialog (a message, a busy window running its work),
// an answer looks again this often rather than keeping the event loop spinning.
constexpr int kAnswerRecheckMilliseconds = 10;

// Gives the answer from the event loop once the dialog is the modal window on top, where a
// person would act on it. A dialog may show a message of its own while it is being shown (the
// print preview's "Nothing to print."): the answer would otherwise run in that message's loop
// and end the dialog before its own modal loop starts, which then waits for ever on a hidden
// dialog. An answer is a handler run from the event loop: what it throws ends here, and the
// dialog still ends, so that its modal loop does not wait for ever.
void AnswerOnTop(QPointer<QDialog> guard, TDialogRequest request, std::function<int(QDialog&)> act,
                 int delayMilliseconds = 0)
{
    QTimer::singleShot(
        delayMilliseconds, guard,
        [guard, request = std::move(request), act = std::move(act)]() mutable {
            if (guard.isNull())
                return;
            if (guard->isVisible() && QApplication::activeModalWidget() != guard) {
                AnswerOnTop(guard, std::move(request), std::move(act), kAnswerRecheckMilliseconds);
                return;
            }
            int result = kScriptCancelResult;
            try {
                if (act)
                    result = act(*guard);
            } catch (const std::exception& e) {
                TScriptedAnswers::Instance().AnswerFailed(request, e.what());
            } catch (...) {
                TScriptedAnswers::Instance().AnswerFailed(request, "Unknown exception");
            }
            if (!guard.isNull() && guard->isVisible())
                guard->done(result);
        });
}

} // namespace

TScriptedAnswers& TScriptedAnswers::Instance()
{
    static TScriptedAnswers answers;
    return answers;
}

void TScriptedAnswers::Push(int result, const std::string& caption)
{
    answers_.push_back({caption, [result](QDialog&) { return result; }});
}

void TScriptedAnswers::Push(TScriptedAnswer answer)
{
    answers_.push_back(std::move(answer));
}

std::vector<std::string> TScriptedAnswers::PendingCaptions() const
{
    std::vector<std::string> captions;
    for (const TScriptedAnswer& answer : answers_)
        captions.push_back(answer.Caption);
    return captions;
}

void TScriptedAnswers::Clear()
{
    answers_.clear();
    asked_.clear();
    unanswered_.clear();
    failed_.clear();
}

void TScriptedAnswers::AnswerFailed(const TDialogRequest& request, const std::string& message)
{
    failed_.push_back(request.Caption + ": " + message);
    std::cerr << QCoreApplication::applicationName().toStdString() << ": the answer to "
              << request.Caption << " failed: " << message << "; the dialog ended with Cancel"
              << std::endl;
}

bool TScriptedAnswers::Take(const TDialogRequest& request, TScriptedAnswer& answer)
{
    if (answers_.empty() ||
        (!answers_.front().Caption.empty() && answers_.front().Caption != request.Caption)) {
        unanswered_.push_back(request);
        return false;
    }
    answer = std::move(answers_.front());
    answers_.erase(answers_.begin());
    asked_.push_back(request);
    return true;
}

ScopedScriptedAnswers::ScopedScriptedAnswers() : wasActive_(TScriptedAnswers::Instance().Active())
{
    TScriptedAnswers::Instance().Clear();
    TScriptedAnswers::Instance().SetActive(true);
}

ScopedScriptedAnswers::~ScopedScriptedAnswers()
{
    TScriptedAnswers::Instance().Clear();
    TScriptedAnswers::Instance().SetActive(wasActive_);
}

int ExecModal(QDialog& dialog)
{
    TScriptedAnswers& script = TScriptedAnswers::Instance();
    if (!script.Active() || (dialog.property(kRunsItsWorkProperty).toBool() &&
                             !script.NextNames(dialog.windowTitle().toStdString())))
        return dialog.exec();
    const TDialogRequest request{dialog.windowTitle().toStdString(),
                                 dialog.property("tarnMessage").toString().toStdString()};
    TScriptedAnswer answer;
    if (!script.Take(request, answer))
        return kScriptCancelResult;
    AnswerOnTop(&dialog, request, std::move(answer.Act));
    return dialog.exec();
}

} // namespace tarn
