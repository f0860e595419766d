#pragma once
// TAdvPanelStyler: the style of a form's panels, with the colours that controls drawing on
// a styled panel take (panel colour and its text colour).

#include "platform/core/Color.h"
#include "platform/core/Object.h"
#include "widgets/TMSStyle.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace tarn {

class TAdvPanelStyler : public QObject, public TObject {
    Q_OBJECT
public:
    // `form` holds the panels styled (and is the styler's parent); may be none.
    explicit TAdvPanelStyler(QWidget* form = nullptr);

    TTMSStyle Style() const { return style_; }
    // Passes the style to every panel of the form.
    void SetStyle(TTMSStyle style);
    TColor Color() const { return color_; }
    void SetColor(TColor color) { color_ = color; }
    TColor FontColor() const { return fontColor_; }
    void SetFontColor(TColor color) { fontColor_ = color; }

private:
    QPointer<QWidget> form_;
    TTMSStyle style_ = tsWindows10;
    TColor color_ = clWhite;
    TColor fontColor_ = clWindowText;
};

} // namespace tarn
