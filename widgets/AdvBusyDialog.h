#pragma once
// TAdvBusyDialog: the styled busy dialog of the takeoff window and the open dialog. Like
// TBusyDialog it runs its work (OnExecute, sender: the busy window) after the window has
// appeared; the work reports progress and status, polls Cancelled and calls CloseDialog when
// done. An exception of the work ends the window with result 3 and is raised again from
// Execute. The window keeps its position in the settings file, in the section the owner
// gives (its own section followed by " - Busy Dialog"). Each run gets a new window.
//
// The window runs modally as every dialog does (TTarnAdvBaseDlgNP::RunModal): the arrow
// cursor shows while it is open. It asks nothing, so under an active script it runs its work
// unless the next answer names its caption; such an answer runs with the shown window before
// the work has started. The work starts when events are processed (the answer may press
// Cancel first); an answer that ends the window before that ends it without running the work.

#include "widgets/BusyProperties.h"
#include "widgets/TarnAdvBasePanelDlgNP.h"
#include "widgets/UiExceptions.h"
#include "widgets/dlgAdvBusy.h"

#include <QPointer>
#include <vector>

namespace tarn {

class TAdvBusyDialog : public TTarnAdvBasePanelDlgNP, public TBusyProperties {
public:
    explicit TAdvBusyDialog(QWidget* owner = nullptr);
    ~TAdvBusyDialog() override;

    // Raises eNoExecuteException "Busy Dialog OnExecute not assigned." without a handler and
    // raises again what the work raised; true otherwise. A window already on screen starts
    // the work again and Execute returns at once.
    bool Execute() override;
    // Ends the window with result 1 and closes it; the next Execute makes a new one.
    void CloseDialog();
    void FocusOnDialog();

    TdlgAdvBusy* Window() const { return window_.data(); }

protected:
    TBusyWork* BusyWindow() const override;

private:
    void ReleaseClosedWindows();

    QPointer<TdlgAdvBusy> window_;
    std::vector<QPointer<TdlgAdvBusy>> closed_;
};

} // namespace tarn
