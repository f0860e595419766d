#include "platform/shell/ScriptedAnswers.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QVariant>

namespace tarn {

namespace {

constexpr int kScriptCancelResult = 2;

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
    QPointer<QDialog> guard(&dialog);
    QTimer::singleShot(0, &dialog, [guard, act = std::move(answer.Act)] {
        if (guard.isNull())
            return;
        const int result = act ? act(*guard) : kScriptCancelResult;
        if (!guard.isNull() && guard->isVisible())
            guard->done(result);
    });
    return dialog.exec();
}

} // namespace tarn
