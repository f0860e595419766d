/*
 * Runs the owner's work in a single busy window that is reused from run to run. Execute copies the
 * settings from the fields into the window and enters its modal loop; the work runs inside that
 * loop, so its calls to the setters, Cancelled and CloseDialog arrive before Execute returns.
 * While the window exists, the setters write to both places and the getters answer from the
 * window. A parent can destroy the window first; form_ is then null, and calls use the fields or
 * do nothing.
 */
#include "ui/base/BusyDialog.h"

#include "platform/core/MsgDlg.h"
#include "platform/qt/QtConvert.h"
#include "ui/base/BusyForm.h"

namespace tarn {

TBusyDialog::TBusyDialog(QWidget* owner) : form_(new TdlgBusy(owner))
{
    form_->SetFormStyle(fsStayOnTop);
}

TBusyDialog::~TBusyDialog()
{
    // If the parent has already destroyed the window, the pointer is null and the delete does
    // nothing.
    delete form_.data();
}

TdlgBusy* TBusyDialog::Window() const
{
    return form_.data();
}

void TBusyDialog::Execute()
{
    if (!OnExecute)
        throw eNoExecuteException("Busy Dialog OnExecute not assigned.");
    // Without a window the work is not run, and modalResult_ keeps its earlier value.
    if (form_.isNull())
        return;
    TdlgBusy& w = *form_;
    w.ScreenCenter = screenCenter_;
    w.Tag = Tag;
    w.InitRun();
    // Must follow the ScreenCenter assignment, which decides between the screen and the main form.
    w.PlaceWindow();
    // The window still holds the text of the previous run, so it is emptied here.
    w.SetStatusMessage("");
    w.setWindowTitle(ToQString(dialogCaption_));
    w.OnExecute = OnExecute;
    w.SetProgressMax(progressMax_);
    w.SetProgress(progress_);
    w.SetProgressVisible(progressVisible_);
    w.SetFormStyle(formStyle_);
    w.SetCancelVisible(cancelVisible_);
    w.SetUseTimer(useTimer_);
    if (w.isVisible()) {
        w.PostStart();
        return;
    }
    modalResult_ = w.exec();
    // The window can be destroyed while its loop runs, so form_ is tested again; the reference w
    // would then be dangling.
    if (form_.isNull())
        return;
    if (std::exception_ptr e = form_->TakeException())
        std::rethrow_exception(e);
}

void TBusyDialog::CloseDialog()
{
    // done hides the window and makes the exec in Execute return mrOk; the window object stays for
    // the next run.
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

bool TBusyDialog::ScreenCenter() const
{
    return form_.isNull() ? screenCenter_ : form_->ScreenCenter;
}

void TBusyDialog::SetScreenCenter(bool value)
{
    screenCenter_ = value;
    if (!form_.isNull())
        form_->ScreenCenter = value;
}

void TBusyDialog::SetDialogCaption(const std::string& caption)
{
    // The field is the lasting copy: Execute sets the title from it at every run, so a title set
    // on the window alone would be overwritten.
    dialogCaption_ = caption;
    if (!form_.isNull())
        form_->setWindowTitle(ToQString(caption));
}

TFormStyle TBusyDialog::FormStyle() const
{
    return form_.isNull() ? formStyle_ : form_->FormStyle();
}

void TBusyDialog::SetFormStyle(TFormStyle style)
{
    formStyle_ = style;
    if (!form_.isNull())
        form_->SetFormStyle(style);
}

int TBusyDialog::ProgressMax() const
{
    return form_.isNull() ? progressMax_ : form_->ProgressMax();
}

void TBusyDialog::SetProgressMax(int value)
{
    progressMax_ = value;
    if (!form_.isNull())
        form_->SetProgressMax(value);
}

int TBusyDialog::Progress() const
{
    return form_.isNull() ? progress_ : form_->Progress();
}

void TBusyDialog::SetProgress(int value)
{
    // The last reported value carries over: after a run that ended at 80, the next Execute hands
    // 80 to the window unless the owner sets it back to 0.
    progress_ = value;
    if (!form_.isNull())
        form_->SetProgress(value);
}

bool TBusyDialog::ProgressVisible() const
{
    return form_.isNull() ? progressVisible_ : form_->ProgressVisible();
}

void TBusyDialog::SetProgressVisible(bool value)
{
    progressVisible_ = value;
    if (!form_.isNull())
        form_->SetProgressVisible(value);
}

bool TBusyDialog::CancelVisible() const
{
    return form_.isNull() ? cancelVisible_ : form_->CancelVisible();
}

void TBusyDialog::SetCancelVisible(bool value)
{
    cancelVisible_ = value;
    if (!form_.isNull())
        form_->SetCancelVisible(value);
}

bool TBusyDialog::UseTimer() const
{
    return form_.isNull() ? useTimer_ : form_->UseTimer();
}

void TBusyDialog::SetUseTimer(bool value)
{
    useTimer_ = value;
    if (!form_.isNull())
        form_->SetUseTimer(value);
}

std::string TBusyDialog::StatusMessage() const
{
    return form_.isNull() ? std::string() : form_->StatusMessage();
}

void TBusyDialog::SetStatusMessage(const std::string& text)
{
    if (!form_.isNull())
        form_->SetStatusMessage(text);
}

bool TBusyDialog::Cancelled() const
{
    return !form_.isNull() && form_->Cancelled();
}

void TBusyDialog::SetCancelled(bool value)
{
    // The flag lives only in the window, so without one the call is dropped and Cancelled stays
    // false.
    if (!form_.isNull())
        form_->SetCancelled(value);
}

} // namespace tarn
