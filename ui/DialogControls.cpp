/*
 * Creates labels and number edits for dialogs without layouts, each configured and placed in one
 * call. The parent widget owns the result and deletes it; with a null parent that falls to the
 * caller.
 */
#include "ui/DialogControls.h"

#include "ui/TarnAdvFloatEdit.h"
#include "widgets/TarnAdvLabel.h"

namespace tarn {

TTarnAdvLabel* NewDialogLabel(const QString& text, QWidget* parent, const QRect& bounds,
                              Qt::Alignment horizontal)
{
    auto* label = new TTarnAdvLabel(parent);
    label->setText(text);
    // Callers pass a horizontal flag alone, as the vertical one is added here.
    label->setAlignment(horizontal | Qt::AlignVCenter);
    label->setGeometry(bounds);
    return label;
}

TTarnAdvLabel* NewWrappedText(const QString& text, QWidget* parent, const QRect& bounds)
{
    auto* label = new TTarnAdvLabel(parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setText(text);
    label->setGeometry(bounds);
    return label;
}

TTarnAdvFloatEdit* NewFloatEdit(QWidget* parent, int precision, double value, const QRect& bounds)
{
    auto* edit = new TTarnAdvFloatEdit(parent);
    edit->SetPrecision(precision);
    edit->SetFloatValue(value);
    edit->setGeometry(bounds);
    return edit;
}

} // namespace tarn
