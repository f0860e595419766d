#pragma once
// TAdvEditBtn: an edit with a button at its right end, the base of the colour and fill
// lookups. Its user handlers are the events OnButtonClick, OnChange and OnExit; a lookup
// overrides ButtonClick, TextChange and TextExit to do its own work and decides there when
// the user's handler runs. Descendants paint over the edit area in PaintOver.

#include "platform/core/Color.h"
#include "platform/core/Object.h"
#include "widgets/TMSStyle.h"

#include <QLineEdit>

class QPainter;
class QToolButton;

namespace tarn {

class TAdvEditBtn : public QLineEdit, public ITMSStyle, public TObject {
    Q_OBJECT
public:
    explicit TAdvEditBtn(QWidget* parent = nullptr);

    TNotifyEvent OnButtonClick;
    TNotifyEvent OnChange;
    TNotifyEvent OnExit;

    QToolButton* Button() const { return button_; }
    // Control pixels of the button.
    QRect ButtonRect() const;

    TColor BorderColor() const { return borderColor_; }
    void SetBorderColor(TColor color);
    // Border colour of the style (StyleBorderColor).
    void SetComponentStyle(TTMSStyle style) override;

protected:
    // The button was clicked; runs OnButtonClick.
    virtual void ButtonClick();
    // The text changed; runs OnChange.
    virtual void TextChange();
    // The focus left the control; runs OnExit.
    virtual void TextExit();
    // Runs after the edit's own painting, with a painter on the control.
    virtual void PaintOver(QPainter& painter);
    // Pixels at the right end kept free of text, the button included.
    virtual int ReservedRight() const;
    // Places the button and keeps the text out of the reserved part (descendants call it
    // again from their constructor, once ReservedRight answers for them).
    void PlaceButton();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QToolButton* button_;
    TColor borderColor_ = clNone;
};

} // namespace tarn
