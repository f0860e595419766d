/*
 * Steps a number with two arrow buttons and keeps it in step with a line edit. Arrow clicks run
 * Click, which works out the next value, stores it through SetPosition and then calls OnClick.
 * SetPosition writes the number into the edit, while typed text comes back through
 * AssociateTextChanged, which sets position_ without rewriting the edit.
 */
#include "widgets/TarnAdvUpDown.h"

#include "widgets/HandlerGuard.h"
#include "widgets/StyleColors.h"

#include <QLineEdit>
#include <QPainter>
#include <QToolButton>
#include <algorithm>

namespace tarn {

TTarnAdvUpDown::TTarnAdvUpDown(QWidget* parent)
    : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this))
{
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    up_->setAutoRepeat(true);
    down_->setAutoRepeat(true);
    connect(up_, &QToolButton::clicked, this, [this] { RunHandler([this] { Click(btNext); }); });
    connect(down_, &QToolButton::clicked, this, [this] { RunHandler([this] { Click(btPrev); }); });
    resize(17, 21);
    Layout();
}

void TTarnAdvUpDown::SetPosition(int position)
{
    // std::clamp needs its lower bound first, so the bounds are sorted in case Min is above Max.
    position_ = std::clamp(position, std::min(Min, Max), std::max(Min, Max));
    if (!associate_.isNull())
        associate_->setText(QString::number(position_));
}

void TTarnAdvUpDown::SetAssociate(QLineEdit* edit)
{
    // The former edit must stop driving the position before another takes its place. The new
    // edit's text is then overwritten with the current position.
    disconnect(associateText_);
    associate_ = edit;
    if (edit)
        associateText_ = connect(edit, &QLineEdit::textChanged, this,
                                 [this](const QString& text) { AssociateTextChanged(text); });
    SetPosition(position_);
}

void TTarnAdvUpDown::AssociateTextChanged(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (ok)
        position_ = std::clamp(value, std::min(Min, Max), std::max(Min, Max));
}

void TTarnAdvUpDown::Click(TUDBtnType button)
{
    // Wrapping jumps to the opposite bound and drops the excess: with 0 to 100 and Increment 5, a
    // step up from 98 gives 103 and so 0, not 3.
    int next = position_ + (button == btNext ? Increment : -Increment);
    if (next > Max)
        next = Wrap ? Min : Max;
    else if (next < Min)
        next = Wrap ? Max : Min;
    SetPosition(next);
    if (OnClick)
        OnClick(button, this);
}

void TTarnAdvUpDown::SetBorderColor(TColor color)
{
    borderColor_ = color;
    Layout();
    update();
}

void TTarnAdvUpDown::SetStyle(TTMSStyle style)
{
    SetBorderColor(StyleBorderColor(ToAdvTarnStyle(style)));
}

void TTarnAdvUpDown::Layout()
{
    const int inset = borderColor_ == clNone ? 0 : 1;
    const QRect inner = rect().adjusted(inset, inset, -inset, -inset);
    const int half = inner.height() / 2;
    up_->setGeometry(inner.left(), inner.top(), inner.width(), half);
    // The lower button takes the odd pixel: a height of 21 without a border splits into 10 and 11.
    down_->setGeometry(inner.left(), inner.top() + half, inner.width(), inner.height() - half);
}

void TTarnAdvUpDown::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Layout();
}

void TTarnAdvUpDown::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintControlBorder(painter, rect(), borderColor_);
}

} // namespace tarn
