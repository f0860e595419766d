#pragma once
// TAdvGlowButton: the styled push button. A button with a modal result gives it to its
// dialog before the click handlers run; the dialog closes with it after them unless a handler
// has cleared the dialog's modal result again (how dialogs validate before OK closes them).

#include "widgets/TMSStyle.h"

#include <QPushButton>

namespace tarn {

// A dialog that takes modal results from its buttons.
class IModalForm {
public:
    virtual ~IModalForm() = default;
    virtual int ModalResult() const = 0;
    // A result other than 0 closes the form once pending handlers have run.
    virtual void SetModalResult(int result) = 0;
};

class TAdvGlowButton : public QPushButton, public ITMSStyle {
    Q_OBJECT
public:
    explicit TAdvGlowButton(const QString& caption = QString(), QWidget* parent = nullptr);

    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result) { modalResult_ = result; }

    void SetComponentStyle(TTMSStyle style) override;

private:
    int modalResult_ = 0;
};

} // namespace tarn
