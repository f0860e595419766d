/*
 * Shows a number as right-aligned, formatted text while keeping the exact value behind it for
 * reading back.
 */
#include "ui/TarnAdvFloatEdit.h"

#include "Components/oem/TarnNumbers.h"
#include "platform/qt/QtConvert.h"

#include <QKeyEvent>

namespace tarn {

TTarnAdvFloatEdit::TTarnAdvFloatEdit(QWidget* parent) : TTarnAdvEdit(parent)
{
    EditType = etFloat;
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void TTarnAdvFloatEdit::SetPrecision(int decimals)
{
    precision_ = std::max(0, decimals);
}

bool TTarnAdvFloatEdit::TryFloatValue(double& value) const
{
    // With 2 decimals 1.23456 shows as "1.23" but still reads as 1.23456 until the text differs.
    // The null test keeps an empty edit, before the first SetFloatValue, from matching.
    if (!exactText_.isNull() && text() == exactText_) {
        value = exact_;
        return true;
    }
    return TryStrToFloat(text().toStdString(), value, FormatSettings());
}

double TTarnAdvFloatEdit::FloatValue() const
{
    double value = 0;
    return TryFloatValue(value) ? value : 0;
}

QString TTarnAdvFloatEdit::FormatValue(double value) const
{
    // A precision of 0 means general format, not zero decimals.
    if (precision_ == 0)
        return ToQString(FloatToStr(value, FormatSettings()));
    return ToQString(FloatToStrF(value, TFloatFormat::ffFixed, 15, precision_, FormatSettings()));
}

void TTarnAdvFloatEdit::SetFloatValue(double value)
{
    // Both are stored before setText, so a change handler already reads the new value.
    exact_ = value;
    exactText_ = FormatValue(value);
    setText(exactText_);
}

void TTarnAdvFloatEdit::keyPressEvent(QKeyEvent* event)
{
    TTarnAdvEdit::keyPressEvent(event);
    // Accepting Enter keeps it from reaching the parent, where it could press a dialog's default
    // button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        event->accept();
}

} // namespace tarn
