#pragma once
// TBusyDialog: runs a long piece of work (OnExecute) while a modal busy window shows an
// hourglass, a status line, an optional gauge and an optional Cancel button. The work runs
// on the user-interface thread after the window has appeared; it reports progress through
// the setters, polls Cancelled, and calls CloseDialog when done. An exception of the work
// ends the window with result 3 and is raised again from Execute.
//
// The window runs modally as every dialog does (ExecModal). It asks nothing, so under an
// active script it runs its work unless the next answer names its caption; such an answer
// runs with the shown window before the work has started, and one that ends the window first
// ends the run without the work.
//
// The window is created with the component and kept for its lifetime.

#include "platform/core/Object.h"
#include "widgets/BusyProperties.h"
#include "widgets/UiExceptions.h"

#include <QPointer>
#include <string>

class QWidget;

namespace tarn {

class TdlgBusy;

class TBusyDialog : public TObject, public TBusyProperties {
public:
    // `owner` is the parent of the busy window (none: a top-level window).
    explicit TBusyDialog(QWidget* owner = nullptr);
    ~TBusyDialog() override;
    TBusyDialog(const TBusyDialog&) = delete;
    TBusyDialog& operator=(const TBusyDialog&) = delete;

    // Shows the window modally and runs OnExecute in it; returns when the window closes.
    // Raises eNoExecuteException "Busy Dialog OnExecute not assigned." without a handler,
    // and raises again what the work raised. When the window is already on screen, the work
    // is started again in it and Execute returns at once.
    void Execute();
    // Ends the window with modal result 1.
    void CloseDialog();
    void FocusOnDialog();

    const std::string& DialogCaption() const { return dialogCaption_; }
    void SetDialogCaption(const std::string& caption);

    TdlgBusy* Window() const;

protected:
    TBusyWork* BusyWindow() const override;

private:
    QPointer<TdlgBusy> form_;
    std::string dialogCaption_;
};

} // namespace tarn
