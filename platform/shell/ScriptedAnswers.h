#pragma once
// Answers for modal dialogs and message boxes, so that tests and scripted runs go through
// without a person. Every message box and modal dialog of the system runs through ExecModal,
// which consults the script first:
// - while a script is active, the next answer is taken: it runs once the dialog is shown and
//   is the modal window on top, after any message the dialog showed on its way up (it may fill
//   the dialog's fields), and the dialog ends with the result it returns;
// - an active script with no answer left, or whose next answer names another caption, ends
//   the dialog at once with 2 (the system's Cancel result) and records it as unanswered;
// - without an active script the dialog runs for the user;
// - a window that ends itself when its work is done (kRunsItsWorkProperty: the busy windows)
//   asks nothing, so under a script it runs its work unless the next answer names its caption;
// - an answer that throws ends its dialog with 2 as well; its error is recorded and written to
//   the standard error, once, and never reaches the event loop.
// A message box publishes its text as the dialog property "tarnMessage".

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class QDialog;

namespace tarn {

// Dialog property (bool) of windows that run a piece of work and close themselves.
inline constexpr const char* kRunsItsWorkProperty = "tarnRunsItsWork";

struct TDialogRequest {
    std::string Caption;
    std::string Text;
    friend bool operator==(const TDialogRequest&, const TDialogRequest&) = default;
};

struct TScriptedAnswer {
    // When not empty, the caption the dialog must have for this answer.
    std::string Caption;
    // Runs with the shown dialog; returns its modal result.
    std::function<int(QDialog&)> Act;
};

class TScriptedAnswers {
public:
    static TScriptedAnswers& Instance();

    bool Active() const { return active_; }
    void SetActive(bool active) { active_ = active; }

    // Queues an answer that only returns a result.
    void Push(int result, const std::string& caption = {});
    void Push(TScriptedAnswer answer);
    size_t Pending() const { return answers_.size(); }
    // The captions of the answers not taken yet, in order (empty for an answer to any dialog).
    std::vector<std::string> PendingCaptions() const;
    // Forgets queued answers and the records.
    void Clear();

    // Every dialog that took an answer, in order.
    const std::vector<TDialogRequest>& Asked() const { return asked_; }
    // Dialogs met while active with no fitting answer.
    const std::vector<TDialogRequest>& Unanswered() const { return unanswered_; }
    // The errors of answers that threw, in order ("Open Drawing File: <message>").
    const std::vector<std::string>& Failed() const { return failed_; }
    // Records the error of an answer to `request` and writes it to the standard error.
    void AnswerFailed(const TDialogRequest& request, const std::string& message);

    // The next answer for a dialog when it fits; records the request either way.
    bool Take(const TDialogRequest& request, TScriptedAnswer& answer);
    // Whether the next answer names this caption.
    bool NextNames(const std::string& caption) const
    {
        return !answers_.empty() && answers_.front().Caption == caption;
    }

private:
    bool active_ = false;
    std::vector<TScriptedAnswer> answers_;
    std::vector<TDialogRequest> asked_;
    std::vector<TDialogRequest> unanswered_;
    std::vector<std::string> failed_;
};

// Activates a fresh script for its lifetime; the previous state comes back afterwards.
class ScopedScriptedAnswers {
public:
    ScopedScriptedAnswers();
    ~ScopedScriptedAnswers();
    ScopedScriptedAnswers(const ScopedScriptedAnswers&) = delete;
    ScopedScriptedAnswers& operator=(const ScopedScriptedAnswers&) = delete;
    TScriptedAnswers& operator*() const { return TScriptedAnswers::Instance(); }
    TScriptedAnswers* operator->() const { return &TScriptedAnswers::Instance(); }

private:
    bool wasActive_;
};

// Runs a dialog modally, answered by the script when one is active. Returns the modal
// result.
int ExecModal(QDialog& dialog);

} // namespace tarn
