#include "widgets/BusyWork.h"

#include "platform/core/MsgDlg.h"
#include "platform/qt/QtConvert.h"
#include "platform/shell/ScriptedAnswers.h"
#include "widgets/ScreenInfo.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <algorithm>

namespace tarn {

TBusyWork::TBusyWork(QDialog& window, TObject& sender) : window_(window), sender_(sender)
{
    // It asks nothing: a script lets its work run unless it answers this window by name.
    window.setProperty(kRunsItsWorkProperty, true);
    timer1_.setInterval(500);
    timer1_.setSingleShot(true);
    // A coarse timer may tick up to 5 % early; a paced step lasts at least its 500 ms.
    timer1_.setTimerType(Qt::PreciseTimer);
}

void TBusyWork::InitRun()
{
    executing_ = false;
    cancelPressed_ = false;
    startPending_ = false;
    error_ = nullptr;
}

QProgressBar* TBusyWork::NewGauge(QWidget* parent)
{
    gauge1_ = new QProgressBar(parent);
    gauge1_->setTextVisible(false);
    gauge1_->setRange(0, 1);
    gauge1_->setValue(0);
    return gauge1_;
}

QLabel* TBusyWork::NewCancelLabel(QWidget* parent)
{
    lblCancel_ = new QLabel("Cancelling. Please be patient.", parent);
    lblCancel_->setAlignment(Qt::AlignCenter);
    lblCancel_->hide();
    return lblCancel_;
}

// A gauge whose maximum is 0 shows empty (Qt would show a running indicator for 0 to 0).
void TBusyWork::SetProgressMax(int value)
{
    if (progressMax_ == value)
        return;
    progressMax_ = value;
    gauge1_->setRange(0, std::max(1, value));
    gauge1_->setValue(std::clamp(progress_, 0, std::max(1, value)));
}

void TBusyWork::SetProgress(int value)
{
    if (progress_ != value) {
        progress_ = value;
        gauge1_->setValue(std::clamp(value, 0, gauge1_->maximum()));
        ProgressChanged();
    }
    if (useTimer_) {
        timer1_.start();
        while (timer1_.isActive())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

void TBusyWork::SetFormStyle(TFormStyle style)
{
    formStyle_ = style;
    const bool onTop = style == fsStayOnTop;
    if (onTop != window_.windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        const bool shown = window_.isVisible();
        window_.setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
        if (shown)
            window_.show();
    }
}

std::string TBusyWork::StatusMessage() const
{
    return FromQString(label3_->text());
}

void TBusyWork::PostStart()
{
    if (startPending_)
        return;
    startPending_ = true;
    QMetaObject::invokeMethod(
        &window_, [this] { StartWork(); }, Qt::QueuedConnection);
}

std::exception_ptr TBusyWork::TakeException()
{
    std::exception_ptr e = error_;
    error_ = nullptr;
    return e;
}

void TBusyWork::MarkCancelled(QWidget& cancelButton)
{
    cancelPressed_ = true;
    lblCancel_->show();
    cancelButton.hide();
    ProcessMessages();
}

void TBusyWork::StartWork()
{
    startPending_ = false;
    // A run that ended before its work started (answered by a script) leaves the work undone;
    // it must not start later, outside any run.
    if (!window_.isVisible())
        return;
    if (!OnExecute || executing_) {
        window_.done(mrAbort);
        return;
    }
    executing_ = true;
    try {
        OnExecute(&sender_);
    } catch (...) {
        cancelPressed_ = true;
        error_ = std::current_exception();
        window_.done(mrAbort);
    }
}

} // namespace tarn
