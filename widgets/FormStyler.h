#pragma once
// TAdvFormStyler: the style of one form. While enabled, a new style repaints the form in
// the style's palette, passes the style to every styled control on it (SetComponentStyle)
// and raises OnChange.

#include "platform/core/Color.h"
#include "platform/core/Object.h"
#include "widgets/TMSStyle.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace tarn {

class TAdvFormStyler : public QObject, public TObject {
    Q_OBJECT
public:
    // `form` is the window styled (also the styler's parent).
    explicit TAdvFormStyler(QWidget* form);

    TTMSStyle Style() const { return style_; }
    void SetStyle(TTMSStyle style);
    // The application colour (accent) of the style.
    TColor AppColor() const { return appColor_; }
    void SetAppColor(TColor color);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    TNotifyEvent OnChange;

    // Applies the current style to the form and its controls again.
    void Apply();

private:
    QPointer<QWidget> form_;
    TTMSStyle style_ = tsWindows10;
    TColor appColor_ = clNone;
    bool enabled_ = true;
};

} // namespace tarn
