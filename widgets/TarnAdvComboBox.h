#pragma once
// TTarnAdvComboBox: the styled combo box. It follows the style with its own colours for the
// two grey styles (Office 2016 and 2019 Gray), including the label attached to it.

#include "platform/core/Color.h"
#include "widgets/TMSStyle.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>

namespace tarn {

class TAdvPanelStyler;

class TTarnAdvComboBox : public QComboBox, public ITMSStyle {
    Q_OBJECT
public:
    explicit TTarnAdvComboBox(QWidget* parent = nullptr);

    TAdvPanelStyler* Styler = nullptr;
    // A flat combo takes its parent's colour under Office 2019 Gray.
    bool Flat = false;
    QLabel* Label() const { return label_.data(); }
    void SetLabel(QLabel* label) { label_ = label; }
    TColor BorderColor() const { return borderColor_; }

    void SetComponentStyle(TTMSStyle style) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QLabel> label_;
    TColor borderColor_ = RGB(226, 227, 228);
};

} // namespace tarn
