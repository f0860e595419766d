/*
 * Puts a drop-down button into the right margin of a number edit and opens a calculator below it.
 * A button click, F4 and Alt+Down all lead to ShowCalculator, which starts the popup with the
 * current value and takes the result back through a callback. The QPointer turns null once the
 * popup is destroyed, so another can open only after that.
 */
#include "takeoff/TarnAdvCalcEdit.h"

#include "takeoff/TarnCalculatorPopup.h"

#include <QKeyEvent>
#include <QToolButton>

namespace tarn {

namespace {

constexpr int kCalcDropDownWidth = 17;

} // namespace

TTarnAdvCalcEdit::TTarnAdvCalcEdit(QWidget* parent)
    : TTarnAdvFloatEdit(parent), dropDown_(new QToolButton(this))
{
    dropDown_->setArrowType(Qt::DownArrow);
    dropDown_->setCursor(Qt::ArrowCursor);
    dropDown_->setFocusPolicy(Qt::NoFocus);
    dropDown_->setAutoRaise(true);
    setTextMargins(0, 0, kCalcDropDownWidth, 0);
    connect(dropDown_, &QToolButton::clicked, this, &TTarnAdvCalcEdit::ShowCalculator);
}

void TTarnAdvCalcEdit::ShowCalculator()
{
    if (!popup_.isNull())
        return;
    popup_ = new TTarnCalculatorPopup(FloatValue(), this);
    popup_->OnAccept = [this](double value) {
        SetFloatValue(value);
        setFocus();
    };
    // Lines up the right edges: a 120 wide edit with a 200 wide popup gives x = -80.
    popup_->move(mapToGlobal(QPoint(width() - popup_->width(), height())));
    popup_->show();
    popup_->setFocus();
}

void TTarnAdvCalcEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F4 ||
        (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier))) {
        ShowCalculator();
        return;
    }
    TTarnAdvFloatEdit::keyPressEvent(event);
}

void TTarnAdvCalcEdit::resizeEvent(QResizeEvent* event)
{
    TTarnAdvFloatEdit::resizeEvent(event);
    dropDown_->setGeometry(width() - kCalcDropDownWidth - 1, 1, kCalcDropDownWidth, height() - 2);
}

} // namespace tarn
