#pragma once
// The plain busy window: an hourglass, "Please wait.", a status line, an optional gauge and
// an optional Cancel row. The work (OnExecute) runs on the user-interface thread inside the
// window's own modal loop, started by a queued call once the window is shown; an exception of
// the work ends the window with result 3 and is kept for the caller of exec to raise again.

#include "platform/core/Object.h"
#include "ui/base/FormTypes.h"

#include <QDialog>
#include <QTimer>
#include <exception>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;
class QFrame;

namespace tarn {

class TdlgBusy : public QDialog, public TObject {
    Q_OBJECT
public:
    explicit TdlgBusy(QWidget* parent = nullptr);

    // Work state of one run.
    void InitRun();
    bool Executing() const { return executing_; }
    bool Cancelled() const { return cancelPressed_; }
    void SetCancelled(bool value) { cancelPressed_ = value; }

    TNotifyEvent OnExecute;
    bool ScreenCenter = true;
    int Tag = 0;

    // Centres the window on the screen, or over the application's main form when
    // ScreenCenter is false.
    void PlaceWindow();

    int ProgressMax() const;
    void SetProgressMax(int value);
    int Progress() const;
    void SetProgress(int value);
    bool ProgressVisible() const;
    void SetProgressVisible(bool value);
    bool CancelVisible() const { return cancelVisible_; }
    void SetCancelVisible(bool value);
    bool UseTimer() const { return useTimer_; }
    void SetUseTimer(bool value) { useTimer_ = value; }
    TFormStyle FormStyle() const { return formStyle_; }
    void SetFormStyle(TFormStyle style);
    std::string StatusMessage() const;
    void SetStatusMessage(const std::string& text);

    // Queues the start of the work (the window's start message), once until it has run.
    void PostStart();
    // The exception the work raised in the last run, handed over once.
    std::exception_ptr TakeException();

    QPushButton* CancelButton() const { return btnCancel_; }
    QLabel* CancelLabel() const { return lblCancel_; }
    QLabel* StatusLabel() const { return label3_; }

    // Escape: the Cancel button's key; it never closes the window by itself.
    void reject() override;

public slots:
    void CancelClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormActivate();
    void StartWork();
    void LayoutControls();
    void WaitForTimerTick();

    QFrame* panel2_;
    QFrame* mainPanel_;
    QFrame* panel1_;
    QPushButton* btnCancel_;
    QLabel* lblCancel_;
    QLabel* pleaseWait_;
    QLabel* label3_;
    QProgressBar* gauge1_;
    class THourglassView* hourglass_;
    QTimer timer1_;
    int progressMax_ = 0;
    int progress_ = 0;

    bool executing_ = false;
    bool cancelPressed_ = false;
    bool startPending_ = false;
    bool active_ = false;
    bool cancelVisible_ = true;
    bool useTimer_ = false;
    TFormStyle formStyle_ = fsStayOnTop;
    std::exception_ptr error_;
};

} // namespace tarn
