#pragma once
// TTarnAdvEdit: the styled edit. Besides the kind check of its edit type (any text, a whole
// number, or a number with the user's decimal separator) it can require the value to lie
// within MinValue to MaxValue, both included; an invalid text is flagged as a whole.

#include "platform/core/Color.h"
#include "widgets/TMSStyle.h"

#include <QLineEdit>

namespace tarn {

enum TAdvEditType : uint8_t { etString, etNumeric, etFloat };

class TTarnAdvEdit : public QLineEdit, public ITMSStyle {
    Q_OBJECT
public:
    explicit TTarnAdvEdit(QWidget* parent = nullptr);

    TAdvEditType EditType = etString;
    double MinValue = 0;
    double MaxValue = 0;
    bool MinMaxEnable = false;

    // The kind check, then (with MinMaxEnable) the number and its range.
    bool IsValid() const;
    // Checks the text; an invalid one is selected whole and flagged until the next change.
    bool Validate();
    bool ErrorFlagged() const { return errorFlagged_; }

    TColor BorderColor() const { return borderColor_; }
    void SetStyle(TTMSStyle style);
    void SetComponentStyle(TTMSStyle style) override { SetStyle(style); }

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    TColor borderColor_ = RGB(226, 227, 228);
    bool errorFlagged_ = false;
};

} // namespace tarn
