#pragma once
// TdlgAdvBusy: the styled busy window (see AdvBusyDialog.h): an animated hourglass with
// "Please wait.", a status line that shows only while it has text, an optional gauge, and a
// Cancel button on the bottom panel. It keeps its position in the settings file but always
// opens in the normal state. The work starts once, when the window is shown.

#include "platform/core/Object.h"
#include "ui/base/dlgAdvBasePanelNP.h"

#include <QTimer>
#include <exception>

class QLabel;
class QProgressBar;

namespace tarn {

class THourglassView;

class TdlgAdvBusy : public TdlgAdvBasePanelNP {
    Q_OBJECT
public:
    explicit TdlgAdvBusy(QWidget* parent = nullptr);

    void InitRun();
    bool Executing() const { return executing_; }
    bool Cancelled() const { return cancelPressed_; }
    void SetCancelled(bool value) { cancelPressed_ = value; }

    TNotifyEvent OnExecute;
    bool ScreenCenter = true;
    int Tag = 0;

    int ProgressMax() const { return progressMax_; }
    void SetProgressMax(int value);
    int Progress() const { return progress_; }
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
    void HideStatus();

    void PostStart();
    // The exception of the work or of the window in the last run, handed over once.
    std::exception_ptr TakeException();

    TTarnAdvGroupBox* OuterBox() const { return outerBox_; }
    TTarnAdvGroupBox* StatusBox() const { return statusBox_; }
    QLabel* StatusLabel() const { return label3_; }
    QLabel* CancelLabel() const { return lblCancel_; }
    THourglassView* Hourglass() const { return hourglass_; }

public slots:
    void CancelClick();

protected:
    void showEvent(QShowEvent* event) override;
    void FormActivate() override;
    void PosSaverRestoring(TObject* sender) override;
    void afsDialogChange(TObject* sender) override;
    void pnlButtonsResize(TObject* sender) override;

private:
    void StartWork();
    void LayoutMain();
    void CentreStatus();

    TTarnAdvGroupBox* outerBox_ = nullptr;
    TTarnAdvGroupBox* glassBox_ = nullptr;
    TTarnAdvGroupBox* statusBox_ = nullptr;
    TTarnAdvGroupBox* gaugeRow_ = nullptr;
    THourglassView* hourglass_ = nullptr;
    QLabel* pleaseWait_ = nullptr;
    QLabel* label3_ = nullptr;
    QLabel* lblCancel_ = nullptr;
    QProgressBar* gauge1_ = nullptr;
    QTimer timer1_;

    bool executing_ = false;
    bool cancelPressed_ = false;
    bool startPending_ = false;
    bool cancelVisible_ = true;
    bool useTimer_ = false;
    int progressMax_ = 0;
    int progress_ = 0;
    TFormStyle formStyle_ = fsStayOnTop;
    std::exception_ptr error_;
};

} // namespace tarn
