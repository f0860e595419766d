/*
 * Lays out a button inside a line edit and routes clicks, text changes and loss of focus through
 * virtual methods that raise the user's events by default. Those calls run inside RunHandler.
 * PlaceButton ties the button's geometry to the text margin and runs again on every resize.
 */
#include "ui/AdvEditBtn.h"

#include "widgets/HandlerGuard.h"
#include "widgets/StyleColors.h"

#include <QFocusEvent>
#include <QPainter>
#include <QToolButton>

namespace tarn {

TAdvEditBtn::TAdvEditBtn(QWidget* parent) : QLineEdit(parent), button_(new QToolButton(this))
{
    button_->setText(QStringLiteral("..."));
    button_->setCursor(Qt::ArrowCursor);
    // Clicking the button leaves the focus in the edit, so a click alone does not run TextExit.
    button_->setFocusPolicy(Qt::NoFocus);
    connect(button_, &QToolButton::clicked, this,
            [this] { RunHandler([this] { ButtonClick(); }); });
    // textChanged also fires when code calls setText, so TextChange is not limited to typing.
    connect(this, &QLineEdit::textChanged, this, [this] { RunHandler([this] { TextChange(); }); });
    resize(121, 21);
    PlaceButton();
}

QRect TAdvEditBtn::ButtonRect() const
{
    return button_->geometry();
}

void TAdvEditBtn::SetBorderColor(TColor color)
{
    borderColor_ = color;
    update();
}

void TAdvEditBtn::SetComponentStyle(TTMSStyle style)
{
    SetBorderColor(StyleBorderColor(ToAdvTarnStyle(style)));
}

void TAdvEditBtn::ButtonClick()
{
    if (OnButtonClick)
        OnButtonClick(this);
}

void TAdvEditBtn::TextChange()
{
    if (OnChange)
        OnChange(this);
}

void TAdvEditBtn::TextExit()
{
    if (OnExit)
        OnExit(this);
}

void TAdvEditBtn::PaintOver(QPainter&) {}

int TAdvEditBtn::ReservedRight() const
{
    return ButtonRect().width() + 2;
}

void TAdvEditBtn::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    PaintOver(painter);
    // Drawn last, so the border lies over whatever PaintOver painted; clNone leaves the edit's own
    // frame.
    if (borderColor_ != clNone)
        PaintControlBorder(painter, rect(), borderColor_);
}

void TAdvEditBtn::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    PlaceButton();
}

void TAdvEditBtn::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    RunHandler([this] { TextExit(); });
}

// The button is as wide as the control is high, inside the frame.
void TAdvEditBtn::PlaceButton()
{
    // At the initial 121 x 21 the side is 17, the button starts at x = 102 and 19 pixels are
    // reserved. The geometry is set first because ReservedRight reads it.
    const int side = std::max(height() - 4, 1);
    button_->setGeometry(width() - side - 2, 2, side, side);
    const QMargins m = textMargins();
    setTextMargins(m.left(), m.top(), ReservedRight(), m.bottom());
}

} // namespace tarn
