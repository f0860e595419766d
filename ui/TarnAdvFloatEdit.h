#pragma once
// TTarnAdvFloatEdit: the styled number edit of the scale and drawing dialogs. It shows a value
// fixed with Precision decimals (0: the general format) in the process-wide format settings
// and keeps Enter for itself, so that Enter in a number never presses the dialog's default
// button.
//
// A value written through SetFloatValue is kept exactly behind its rounded text: FloatValue
// returns it while the text is unchanged (a fraction 3/32 shown as "0.09" still counts as
// 0.09375); once the user edits the text, the text is the value.

#include "widgets/TarnAdvEdit.h"

namespace tarn {

class TTarnAdvFloatEdit : public TTarnAdvEdit {
    Q_OBJECT
public:
    explicit TTarnAdvFloatEdit(QWidget* parent = nullptr);

    int Precision() const { return precision_; }
    void SetPrecision(int decimals);

    // The value the edit holds; false when its text is not a number.
    bool TryFloatValue(double& value) const;
    // The value, 0 when the text is not a number.
    double FloatValue() const;
    void SetFloatValue(double value);
    // The text a value is shown with.
    QString FormatValue(double value) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int precision_ = 2;
    double exact_ = 0;
    QString exactText_;
};

} // namespace tarn
