#pragma once
// The plain busy window: an hourglass, "Please wait.", a status line, an optional gauge and
// an optional Cancel row. The work (OnExecute, see BusyWork.h) starts once the window is
// shown.

#include "platform/core/Object.h"
#include "widgets/ActivationLatch.h"
#include "widgets/BusyWork.h"

#include <QDialog>
#include <string>

class QPushButton;
class QFrame;

namespace tarn {

class TdlgBusy : public QDialog, public TObject, public TBusyWork {
    Q_OBJECT
public:
    explicit TdlgBusy(QWidget* parent = nullptr);

    // Centres the window on the screen, or over the application's main form when
    // ScreenCenter is false.
    void PlaceWindow();

    bool ProgressVisible() const override;
    void SetProgressVisible(bool value) override;
    void SetCancelVisible(bool value) override;
    void SetStatusMessage(const std::string& text) override;

    QPushButton* CancelButton() const { return btnCancel_; }

    // Escape: the Cancel button's key; it never closes the window by itself.
    void reject() override;

public slots:
    void CancelClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void ProgressChanged() override;

private:
    void FormActivate();
    void LayoutControls();

    QFrame* panel2_;
    QFrame* mainPanel_;
    QFrame* panel1_;
    QPushButton* btnCancel_;
    QLabel* pleaseWait_;
    class THourglassView* hourglass_;
    TActivationLatch activation_;
};

} // namespace tarn
