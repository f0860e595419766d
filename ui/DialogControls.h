#pragma once
// Controls the small dialogs place by hand at fixed positions (in pixels of their parent).

#include <QRect>
#include <QString>

class QWidget;

namespace tarn {

class TTarnAdvFloatEdit;
class TTarnAdvLabel;

// A one-line caption, vertically centred in its bounds.
TTarnAdvLabel* NewDialogLabel(const QString& text, QWidget* parent, const QRect& bounds,
                              Qt::Alignment horizontal = Qt::AlignLeft);
// A text wrapped into its bounds from the top left.
TTarnAdvLabel* NewWrappedText(const QString& text, QWidget* parent, const QRect& bounds);
// A number edit showing `value` with `precision` decimals (0: the general format).
TTarnAdvFloatEdit* NewFloatEdit(QWidget* parent, int precision, double value, const QRect& bounds);

} // namespace tarn
