/*
 * Runs the owner's work behind a busy window that is made when Execute needs one and given up by
 * CloseDialog. The fields keep the settings between windows; while a window exists, the setters
 * write to both and the getters answer from the window. Execute copies the fields into the window
 * and enters its modal loop, and the work calls back into this component from inside that loop. A
 * closed window waits in closed_ until the next new window or the destructor deletes it.
 */
#include "ui/base/AdvBusyDialog.h"

#include "ui/base/ScreenInfo.h"
#include "ui/base/dlgAdvBusy.h"

namespace tarn {

TAdvBusyDialog::TAdvBusyDialog(QWidget* owner) : TTarnAdvBasePanelDlgNP(owner) {}

TAdvBusyDialog::~TAdvBusyDialog()
{
    ReleaseClosedWindows();
    // fForm points at the same window as window_, so it is cleared before that window is deleted
    // and the base destructor runs.
    fForm = nullptr;
    delete window_.data();
}

void TAdvBusyDialog::ReleaseClosedWindows()
{
    // A QPointer turns null when its window is destroyed elsewhere, for instance by its parent,
    // which prevents a second delete.
    for (QPointer<TdlgAdvBusy>& w : closed_)
        if (!w.isNull() && !w->isVisible())
            delete w.data();
    closed_.clear();
}

bool TAdvBusyDialog::Execute()
{
    if (!OnExecute)
        throw eNoExecuteException("Busy Dialog OnExecute not assigned.");
    if (window_.isNull()) {
        // Windows of earlier runs are deleted here and not in CloseDialog, which the work may call
        // while that window's exec is still on the stack.
        ReleaseClosedWindows();
        window_ = new TdlgAdvBusy(Owner());
        fForm = window_.data();
        InitDialog();
    }
    TdlgAdvBusy& w = *window_;
    w.ScreenCenter = screenCenter_;
    w.Tag = Tag;
    w.InitRun();
    w.HideStatus();
    w.OnExecute = OnExecute;
    w.SetProgressMax(progressMax_);
    w.SetProgress(progress_);
    w.SetProgressVisible(progressVisible_);
    w.SetFormStyle(formStyle_);
    w.SetCancelVisible(cancelVisible_);
    w.SetUseTimer(useTimer_);
    // A visible window gets its work queued again instead of a second exec, and modalResult_ keeps
    // its earlier value.
    if (w.isVisible()) {
        w.PostStart();
        return true;
    }
    // CloseDialog clears window_ while exec is running, so this copy is what still reaches the
    // window for its exception. It is null if the window was destroyed meanwhile.
    QPointer<TdlgAdvBusy> running = window_;
    modalResult_ = w.exec();
    if (!running.isNull())
        if (std::exception_ptr e = running->TakeException())
            std::rethrow_exception(e);
    return true;
}

void TAdvBusyDialog::CloseDialog()
{
    if (window_.isNull())
        return;
    TdlgAdvBusy* w = window_.data();
    w->SetModalResult(mrOk);
    // Lets the window act on the result first; if it is still visible afterwards, done hides it
    // and ends its loop.
    ProcessMessages();
    if (w->isVisible())
        w->done(mrOk);
    closed_.push_back(window_);
    // From here the getters answer from the fields again, Cancelled is false and the status text
    // is empty.
    window_ = nullptr;
    fForm = nullptr;
}

void TAdvBusyDialog::FocusOnDialog()
{
    if (!window_.isNull()) {
        window_->activateWindow();
        window_->setFocus();
    }
}

bool TAdvBusyDialog::ScreenCenter() const
{
    return window_.isNull() ? screenCenter_ : window_->ScreenCenter;
}

void TAdvBusyDialog::SetScreenCenter(bool value)
{
    screenCenter_ = value;
    if (!window_.isNull())
        window_->ScreenCenter = value;
}

TFormStyle TAdvBusyDialog::FormStyle() const
{
    return window_.isNull() ? formStyle_ : window_->FormStyle();
}

void TAdvBusyDialog::SetFormStyle(TFormStyle style)
{
    formStyle_ = style;
    if (!window_.isNull())
        window_->SetFormStyle(style);
}

int TAdvBusyDialog::ProgressMax() const
{
    return window_.isNull() ? progressMax_ : window_->ProgressMax();
}

void TAdvBusyDialog::SetProgressMax(int value)
{
    progressMax_ = value;
    if (!window_.isNull())
        window_->SetProgressMax(value);
}

int TAdvBusyDialog::Progress() const
{
    return window_.isNull() ? progress_ : window_->Progress();
}

void TAdvBusyDialog::SetProgress(int value)
{
    // Progress reported by the work stays in the field as well: after a run that last reported 80,
    // the next Execute starts its window with 80 unless the owner resets it.
    progress_ = value;
    if (!window_.isNull())
        window_->SetProgress(value);
}

bool TAdvBusyDialog::ProgressVisible() const
{
    return window_.isNull() ? progressVisible_ : window_->ProgressVisible();
}

void TAdvBusyDialog::SetProgressVisible(bool value)
{
    progressVisible_ = value;
    if (!window_.isNull())
        window_->SetProgressVisible(value);
}

bool TAdvBusyDialog::CancelVisible() const
{
    return window_.isNull() ? cancelVisible_ : window_->CancelVisible();
}

void TAdvBusyDialog::SetCancelVisible(bool value)
{
    cancelVisible_ = value;
    if (!window_.isNull())
        window_->SetCancelVisible(value);
}

bool TAdvBusyDialog::UseTimer() const
{
    return window_.isNull() ? useTimer_ : window_->UseTimer();
}

void TAdvBusyDialog::SetUseTimer(bool value)
{
    useTimer_ = value;
    if (!window_.isNull())
        window_->SetUseTimer(value);
}

std::string TAdvBusyDialog::StatusMessage() const
{
    return window_.isNull() ? std::string() : window_->StatusMessage();
}

void TAdvBusyDialog::SetStatusMessage(const std::string& text)
{
    if (!window_.isNull())
        window_->SetStatusMessage(text);
}

bool TAdvBusyDialog::Cancelled() const
{
    return !window_.isNull() && window_->Cancelled();
}

void TAdvBusyDialog::SetCancelled(bool value)
{
    if (!window_.isNull())
        window_->SetCancelled(value);
}

} // namespace tarn
