#pragma once
// TAdvBusyDialog: the styled busy dialog of the takeoff window and the open dialog. Like
// TBusyDialog it runs its work (OnExecute, sender: the busy window) after the window has
// appeared; the work reports progress and status, polls Cancelled and calls CloseDialog when
// done. An exception of the work ends the window with result 3 and is raised again from
// Execute. The window keeps its position in the settings file, in the section the owner
// gives (its own section followed by " - Busy Dialog"). Each run gets a new window.

#include "ui/base/FormTypes.h"
#include "ui/base/TarnAdvBasePanelDlgNP.h"
#include "ui/base/UiExceptions.h"

#include <QPointer>
#include <vector>

namespace tarn {

class TdlgAdvBusy;

class TAdvBusyDialog : public TTarnAdvBasePanelDlgNP {
public:
    explicit TAdvBusyDialog(QWidget* owner = nullptr);
    ~TAdvBusyDialog() override;

    TNotifyEvent OnExecute;
    int Tag = 0;

    // Raises eNoExecuteException "Busy Dialog OnExecute not assigned." without a handler and
    // raises again what the work raised; true otherwise. A window already on screen starts
    // the work again and Execute returns at once.
    bool Execute() override;
    // Ends the window with result 1 and closes it; the next Execute makes a new one.
    void CloseDialog();
    void FocusOnDialog();

    bool ScreenCenter() const;
    void SetScreenCenter(bool value);
    TFormStyle FormStyle() const;
    void SetFormStyle(TFormStyle style);
    int ProgressMax() const;
    void SetProgressMax(int value);
    int Progress() const;
    void SetProgress(int value);
    bool ProgressVisible() const;
    void SetProgressVisible(bool value);
    bool CancelVisible() const;
    void SetCancelVisible(bool value);
    bool UseTimer() const;
    void SetUseTimer(bool value);
    // Empty without a window.
    std::string StatusMessage() const;
    void SetStatusMessage(const std::string& text);
    // False without a window; setting it without a window does nothing.
    bool Cancelled() const;
    void SetCancelled(bool value);

    int ModalResult() const { return modalResult_; }
    TdlgAdvBusy* Window() const { return window_.data(); }

private:
    void ReleaseClosedWindows();

    QPointer<TdlgAdvBusy> window_;
    std::vector<QPointer<TdlgAdvBusy>> closed_;
    bool screenCenter_ = true;
    TFormStyle formStyle_ = fsStayOnTop;
    int progressMax_ = 0;
    int progress_ = 0;
    bool progressVisible_ = false;
    bool cancelVisible_ = false;
    bool useTimer_ = false;
    int modalResult_ = 0;
};

} // namespace tarn
