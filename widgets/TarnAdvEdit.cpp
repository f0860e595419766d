/*
 * Checks the typed text when focus leaves the edit and shows a failure as a red border. Validate
 * turns the verdict of IsValid into a flag that paintEvent reads, and the next text change clears
 * it. The style supplies the border colour used while the flag is off.
 */
#include "widgets/TarnAdvEdit.h"

#include "Components/oem/TarnNumbers.h"
#include "widgets/StyleColors.h"

#include <QPainter>

namespace tarn {

TTarnAdvEdit::TTarnAdvEdit(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (errorFlagged_) {
            errorFlagged_ = false;
            update();
        }
    });
}

bool TTarnAdvEdit::IsValid() const
{
    const std::string value = text().toStdString();
    double number = 0;
    int whole = 0;
    switch (EditType) {
    case etString:
        break;
    case etNumeric:
        if (!value.empty() && !TryStrToInt(value, whole))
            return false;
        break;
    case etFloat:
        if (!value.empty() && !TryStrToFloat(value, number, FormatSettings()))
            return false;
        break;
    }
    if (!MinMaxEnable)
        return true;
    // The range applies to each edit type, so even an etString text must parse as a number here;
    // with limits 0 and 10, 10 passes and 11 fails.
    return TryStrToFloat(value, number, FormatSettings()) && number >= MinValue &&
           number <= MaxValue;
}

bool TTarnAdvEdit::Validate()
{
    const bool valid = IsValid();
    if (!valid) {
        selectAll();
        errorFlagged_ = true;
        update();
    }
    return valid;
}

void TTarnAdvEdit::SetStyle(TTMSStyle style)
{
    borderColor_ = StyleBorderColor(ToAdvTarnStyle(style));
    update();
}

void TTarnAdvEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    Validate();
}

void TTarnAdvEdit::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    PaintControlBorder(painter, rect(), errorFlagged_ ? clRed : borderColor_);
}

} // namespace tarn
