#pragma once
// TAeroWizardButton: the Back and Forward buttons of the open dialog with a drop-down arrow
// that shows the recent-folder menu. OnDropDown runs before the menu opens so that the owner
// can fill it.

#include "platform/core/Object.h"

#include <QWidget>

class QMenu;
class QToolButton;

namespace tarn {

class TAeroWizardButton : public QWidget {
    Q_OBJECT
public:
    explicit TAeroWizardButton(QWidget* parent = nullptr);

    QToolButton* BackButton() const { return back_; }
    QToolButton* ForwardButton() const { return forward_; }
    QToolButton* DropDownButton() const { return drop_; }
    void SetBackEnabled(bool enabled);
    void SetForwardEnabled(bool enabled);
    bool BackEnabled() const;
    bool ForwardEnabled() const;
    // Not owned.
    void SetDropDownMenu(QMenu* menu);

    TNotifyEvent OnBackClick;
    TNotifyEvent OnForwardClick;
    TNotifyEvent OnDropDown;

private:
    QToolButton* back_;
    QToolButton* forward_;
    QToolButton* drop_;
};

} // namespace tarn
