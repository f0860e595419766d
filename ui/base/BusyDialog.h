#pragma once
// TBusyDialog: runs a long piece of work (OnExecute) while a modal busy window shows an
// hourglass, a status line, an optional gauge and an optional Cancel button. The work runs
// on the user-interface thread after the window has appeared; it reports progress through
// the setters, polls Cancelled, and calls CloseDialog when done. An exception of the work
// ends the window with result 3 and is raised again from Execute.
//
// The window is created with the component and kept for its lifetime.

#include "platform/core/Object.h"
#include "ui/base/FormTypes.h"
#include "ui/base/UiExceptions.h"

#include <QPointer>
#include <string>

class QWidget;

namespace tarn {

class TdlgBusy;

class TBusyDialog : public TObject {
public:
    // `owner` is the parent of the busy window (none: a top-level window).
    explicit TBusyDialog(QWidget* owner = nullptr);
    ~TBusyDialog() override;
    TBusyDialog(const TBusyDialog&) = delete;
    TBusyDialog& operator=(const TBusyDialog&) = delete;

    // The work; its sender is the busy window.
    TNotifyEvent OnExecute;
    // Handed to the window at every run.
    int Tag = 0;

    // Shows the window modally and runs OnExecute in it; returns when the window closes.
    // Raises eNoExecuteException "Busy Dialog OnExecute not assigned." without a handler,
    // and raises again what the work raised. When the window is already on screen, the work
    // is started again in it and Execute returns at once.
    void Execute();
    // Ends the window with modal result 1.
    void CloseDialog();
    void FocusOnDialog();

    bool ScreenCenter() const;
    void SetScreenCenter(bool value);
    const std::string& DialogCaption() const { return dialogCaption_; }
    void SetDialogCaption(const std::string& caption);
    TFormStyle FormStyle() const;
    void SetFormStyle(TFormStyle style);
    int ProgressMax() const;
    void SetProgressMax(int value);
    int Progress() const;
    void SetProgress(int value);
    bool ProgressVisible() const;
    void SetProgressVisible(bool value);
    bool CancelVisible() const;
    void SetCancelVisible(bool value);
    bool UseTimer() const;
    void SetUseTimer(bool value);
    // The status line; empty without a window.
    std::string StatusMessage() const;
    void SetStatusMessage(const std::string& text);
    // The user pressed Cancel; false without a window.
    bool Cancelled() const;
    void SetCancelled(bool value);

    // The last result of the window (1 closed by the work, 3 aborted, 2 closed by the user).
    int ModalResult() const { return modalResult_; }
    TdlgBusy* Window() const;

private:
    QPointer<TdlgBusy> form_;
    bool screenCenter_ = true;
    std::string dialogCaption_;
    TFormStyle formStyle_ = fsStayOnTop;
    int progressMax_ = 0;
    int progress_ = 0;
    bool progressVisible_ = false;
    bool cancelVisible_ = false;
    bool useTimer_ = false;
    int modalResult_ = 0;
};

} // namespace tarn
