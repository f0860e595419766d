#pragma once
// TdlgAdvBusy: the styled busy window (see AdvBusyDialog.h): an animated hourglass with
// "Please wait.", a status line that shows only while it has text, an optional gauge, and a
// Cancel button on the bottom panel. It keeps its position in the settings file but always
// opens in the normal state. The work (OnExecute, see BusyWork.h) starts once, when the window
// is shown.

#include "platform/core/Object.h"
#include "widgets/BusyWork.h"
#include "widgets/dlgAdvBasePanelNP.h"

#include <exception>

namespace tarn {

class THourglassView;

class TdlgAdvBusy : public TdlgAdvBasePanelNP, public TBusyWork {
    Q_OBJECT
public:
    explicit TdlgAdvBusy(QWidget* parent = nullptr);

    bool ProgressVisible() const override;
    void SetProgressVisible(bool value) override;
    void SetCancelVisible(bool value) override;
    void SetStatusMessage(const std::string& text) override;
    void HideStatus();

    // The exception of the work or of the window in the last run, handed over once.

    TTarnAdvGroupBox* OuterBox() const { return outerBox_; }
    TTarnAdvGroupBox* StatusBox() const { return statusBox_; }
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
    void LayoutMain();
    void CentreStatus();
    void ColourGauge();

    TTarnAdvGroupBox* outerBox_ = nullptr;
    TTarnAdvGroupBox* glassBox_ = nullptr;
    TTarnAdvGroupBox* statusBox_ = nullptr;
    TTarnAdvGroupBox* gaugeRow_ = nullptr;
    THourglassView* hourglass_ = nullptr;
    QLabel* pleaseWait_ = nullptr;
};

} // namespace tarn
