#pragma once
// TTarnAdvCalcEdit: a number edit with a drop-down button that opens a small calculator
// (TTarnCalculatorPopup) starting from the edit's value; the calculator's result is written
// back with the edit's precision. F4 or Alt+Down opens it from the keyboard. The value is
// what the edit holds (FloatValue).

#include "ui/TarnAdvFloatEdit.h"
#include "takeoff/TarnCalculatorPopup.h"

#include <QPointer>

class QToolButton;

namespace tarn {

class TTarnAdvCalcEdit : public TTarnAdvFloatEdit {
    Q_OBJECT
public:
    explicit TTarnAdvCalcEdit(QWidget* parent = nullptr);

    void ShowCalculator();
    // The calculator while it is open.
    TTarnCalculatorPopup* Calculator() const { return popup_.data(); }
    QToolButton* DropDownButton() const { return dropDown_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* dropDown_;
    QPointer<TTarnCalculatorPopup> popup_;
};

} // namespace tarn
