/*
 * Takes one busy window through a run: reset, settings, modal display, then rethrowing what the
 * work threw. The window is held by QPointer and tested again after the modal loop, because its
 * owner may have destroyed it by then.
 */
#include "widgets/BusyDialog.h"

#include "platform/core/MsgDlg.h"
#include "platform/qt/QtConvert.h"
#include "platform/shell/ScriptedAnswers.h"
#include "widgets/BusyForm.h"

namespace tarn {

TBusyDialog::TBusyDialog(QWidget* owner) : form_(new TdlgBusy(owner))
{
    form_->SetFormStyle(fsStayOnTop);
}

TBusyDialog::~TBusyDialog()
{
    delete form_.data();
}

TdlgBusy* TBusyDialog::Window() const
{
    return form_.data();
}

TBusyWork* TBusyDialog::BusyWindow() const
{
    return form_.data();
}

void TBusyDialog::Execute()
{
    CheckExecuteAssigned();
    if (form_.isNull())
        return;
    TdlgBusy& w = *form_;
    // The reset comes before the start is posted: a window still marked as executing would be
    // aborted instead of running the work.
    BeginRun(w);
    w.PlaceWindow();
    w.SetStatusMessage("");
    w.setWindowTitle(ToQString(dialogCaption_));
    HandOver(w);
    // A visible window is already in its modal loop.
    if (w.isVisible()) {
        w.PostStart();
        return;
    }
    modalResult_ = ExecModal(w);
    if (form_.isNull())
        return;
    if (std::exception_ptr e = form_->TakeException())
        std::rethrow_exception(e);
}

void TBusyDialog::CloseDialog()
{
    if (!form_.isNull())
        form_->done(mrOk);
}

void TBusyDialog::FocusOnDialog()
{
    if (!form_.isNull()) {
        form_->activateWindow();
        form_->setFocus();
    }
}

void TBusyDialog::SetDialogCaption(const std::string& caption)
{
    dialogCaption_ = caption;
    if (!form_.isNull())
        form_->setWindowTitle(ToQString(caption));
}

} // namespace tarn
