#pragma once
// TTarnAdvGroupBox: the styled group box that carries groups of controls and, without a
// border, the dialogs' main and button panels. Its aligned children are laid out inside the
// border width (see AlignLayout.h); OnResize follows every size change.

#include "platform/core/Color.h"
#include "platform/core/Object.h"
#include "widgets/TMSStyle.h"

#include <QFrame>
#include <QString>

namespace tarn {

class TTarnAdvGroupBox : public QFrame, public ITMSStyle, public TObject {
    Q_OBJECT
public:
    explicit TTarnAdvGroupBox(QWidget* parent = nullptr);

    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    // Whether the 1-pixel frame is drawn.
    bool Border() const { return border_; }
    void SetBorder(bool border);
    int BorderWidth() const;
    void SetBorderWidth(int width);
    TColor BorderColor() const { return borderColor_; }
    void SetBorderColor(TColor color);
    TColor FontColor() const;
    void SetFontColor(TColor color);

    TNotifyEvent OnResize;

    void SetComponentStyle(TTMSStyle style) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateMargins();

    QString caption_;
    bool border_ = true;
    TColor borderColor_ = RGB(226, 227, 228);
    TColor fontColor_ = clWindowText;
};

} // namespace tarn
