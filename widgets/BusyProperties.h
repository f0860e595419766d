#pragma once
// TBusyProperties: the properties the two busy dialog components (TBusyDialog,
// TAdvBusyDialog) share. While a window exists a property is read from it and set in it as
// well; without one the stored value answers, and the status line and the Cancelled flag read
// empty and false (setting them does nothing).

#include "platform/core/Object.h"
#include "widgets/FormTypes.h"

#include <string>

namespace tarn {

class TBusyWork;

class TBusyProperties {
public:
    virtual ~TBusyProperties() = default;

    // The work; its sender is the busy window.
    TNotifyEvent OnExecute;
    // Handed to the window at every run.
    int Tag = 0;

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
    std::string StatusMessage() const;
    void SetStatusMessage(const std::string& text);
    bool Cancelled() const;
    void SetCancelled(bool value);

    // The last result of the window (1 closed by the work, 3 aborted, 2 closed by the user).
    int ModalResult() const { return modalResult_; }

protected:
    TBusyProperties() = default;

    // The window of the component; none when it has been closed or destroyed.
    virtual TBusyWork* BusyWindow() const = 0;
    // Raises eNoExecuteException "Busy Dialog OnExecute not assigned." without a handler.
    void CheckExecuteAssigned() const;
    // The start of a run: ScreenCenter and Tag, then a clean work state.
    void BeginRun(TBusyWork& window) const;
    // The rest of a run's settings: the work, the gauge, the form style, the cancel row and
    // the timer.
    void HandOver(TBusyWork& window) const;

    int modalResult_ = 0;

private:
    bool screenCenter_ = true;
    TFormStyle formStyle_ = fsStayOnTop;
    int progressMax_ = 0;
    int progress_ = 0;
    bool progressVisible_ = false;
    bool cancelVisible_ = false;
    bool useTimer_ = false;
};

} // namespace tarn
