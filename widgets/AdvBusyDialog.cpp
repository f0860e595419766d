/*
 * Runs work behind a busy window, either modally or by restarting it in a window already on
 * screen. Execute makes a window if none is held, prepares it and then posts the start or enters
 * the modal run. CloseDialog, callable from the work, ends the window and parks it in closed_, to
 * be deleted by a later Execute or the destructor.
 */
#include "widgets/AdvBusyDialog.h"

#include "widgets/ScreenInfo.h"
#include "widgets/dlgAdvBusy.h"

namespace tarn {

TAdvBusyDialog::TAdvBusyDialog(QWidget* owner) : TTarnAdvBasePanelDlgNP(owner) {}

TAdvBusyDialog::~TAdvBusyDialog()
{
    ReleaseClosedWindows();
    fForm = nullptr;
    delete window_.data();
}

void TAdvBusyDialog::ReleaseClosedWindows()
{
    for (QPointer<TdlgAdvBusy>& w : closed_)
        if (!w.isNull() && !w->isVisible())
            delete w.data();
    closed_.clear();
}

TBusyWork* TAdvBusyDialog::BusyWindow() const
{
    return window_.data();
}

bool TAdvBusyDialog::Execute()
{
    CheckExecuteAssigned();
    if (window_.isNull()) {
        ReleaseClosedWindows();
        window_ = new TdlgAdvBusy(Owner());
        fForm = window_.data();
        InitDialog();
    }
    TdlgAdvBusy& w = *window_;
    BeginRun(w);
    w.HideStatus();
    HandOver(w);
    if (w.isVisible()) {
        w.PostStart();
        return true;
    }
    // Kept apart from window_, which CloseDialog empties during the run; the work's exception is
    // still fetched from this window afterwards.
    QPointer<TdlgAdvBusy> running = window_;
    modalResult_ = RunModal(w);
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
    ProcessMessages();
    if (w->isVisible())
        w->done(mrOk);
    // Not deleted here, since the modal run in Execute may still be using it.
    closed_.push_back(window_);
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

} // namespace tarn
