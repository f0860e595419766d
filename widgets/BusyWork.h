#pragma once
// TBusyWork: the part the two busy windows (TdlgBusy, TdlgAdvBusy) share. It holds the work
// (OnExecute) and the state of one run, the gauge, the status line and the "Cancelling"
// label. The work runs on the user-interface thread inside the window's own modal loop,
// started by a queued call (PostStart); an exception of the work ends the window with
// result 3 and is kept for the caller of exec to raise again (TakeException).
//
// A window derives from its dialog class first and from TBusyWork last, and hands itself to
// the constructor; the window owns the controls this part creates.

#include "platform/core/Object.h"
#include "widgets/FormTypes.h"

#include <QTimer>
#include <exception>
#include <string>

class QDialog;
class QLabel;
class QProgressBar;
class QWidget;

namespace tarn {

class TBusyWork {
public:
    virtual ~TBusyWork() = default;
    TBusyWork(const TBusyWork&) = delete;
    TBusyWork& operator=(const TBusyWork&) = delete;

    // The work; its sender is the window.
    TNotifyEvent OnExecute;
    bool ScreenCenter = true;
    int Tag = 0;

    // Work state of one run.
    void InitRun();
    bool Executing() const { return executing_; }
    bool Cancelled() const { return cancelPressed_; }
    void SetCancelled(bool value) { cancelPressed_ = value; }

    int ProgressMax() const { return progressMax_; }
    void SetProgressMax(int value);
    int Progress() const { return progress_; }
    // With UseTimer, waits for the next tick of the half-second timer before returning.
    void SetProgress(int value);
    virtual bool ProgressVisible() const = 0;
    virtual void SetProgressVisible(bool value) = 0;
    bool CancelVisible() const { return cancelVisible_; }
    virtual void SetCancelVisible(bool value) = 0;
    bool UseTimer() const { return useTimer_; }
    void SetUseTimer(bool value) { useTimer_ = value; }
    TFormStyle FormStyle() const { return formStyle_; }
    void SetFormStyle(TFormStyle style);
    std::string StatusMessage() const;
    virtual void SetStatusMessage(const std::string& text) = 0;

    // Queues the start of the work (the window's start message), once until it has run. The
    // work starts only if the window is still shown by then.
    void PostStart();
    // The exception the work raised in the last run, handed over once.
    virtual std::exception_ptr TakeException();

    QLabel* StatusLabel() const { return label3_; }
    QLabel* CancelLabel() const { return lblCancel_; }
    QProgressBar* Gauge() const { return gauge1_; }

protected:
    // `window` is the busy window itself, `sender` the same object as the work's sender.
    TBusyWork(QDialog& window, TObject& sender);

    // The gauge (empty, no text) and the hidden "Cancelling. Please be patient." label, both
    // owned by `parent`.
    QProgressBar* NewGauge(QWidget* parent);
    QLabel* NewCancelLabel(QWidget* parent);
    // The user pressed `cancelButton`: the flag is set at once and the label replaces it.
    void MarkCancelled(QWidget& cancelButton);
    // Called when SetProgress has moved the gauge.
    virtual void ProgressChanged() {}

    QProgressBar* gauge1_ = nullptr;
    QLabel* label3_ = nullptr;
    QLabel* lblCancel_ = nullptr;
    bool cancelVisible_ = true;

private:
    void StartWork();

    QDialog& window_;
    TObject& sender_;
    QTimer timer1_;
    int progressMax_ = 0;
    int progress_ = 0;
    bool executing_ = false;
    bool cancelPressed_ = false;
    bool startPending_ = false;
    bool useTimer_ = false;
    TFormStyle formStyle_ = fsStayOnTop;
    std::exception_ptr error_;
};

} // namespace tarn
