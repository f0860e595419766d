#pragma once
// TTarnAdvUpDown: up and down arrows that step a position between Min and Max and write it
// into an associated edit. Text typed into the edit becomes the position (held inside Min to
// Max) as soon as it changes; text that is no whole number leaves the position as it was.
// With a border colour set (none after creation) a 1-pixel frame in that colour is drawn along
// the control's edges.

#include "platform/core/Color.h"
#include "platform/core/Object.h"
#include "widgets/TMSStyle.h"

#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <functional>

class QToolButton;

namespace tarn {

enum TUDBtnType : uint8_t { btNext, btPrev };

class TTarnAdvUpDown : public QWidget, public ITMSStyle, public TObject {
    Q_OBJECT
public:
    explicit TTarnAdvUpDown(QWidget* parent = nullptr);

    int Min = 0;
    int Max = 100;
    int Increment = 1;
    bool Wrap = false;
    int Position() const { return position_; }
    void SetPosition(int position);
    QLineEdit* Associate() const { return associate_.data(); }
    void SetAssociate(QLineEdit* edit);

    // A click on an arrow, after the position moved (btNext is up).
    std::function<void(TUDBtnType button, TObject* sender)> OnClick;
    // Steps the position as a click on that arrow does.
    void Click(TUDBtnType button);

    TColor BorderColor() const { return borderColor_; }
    void SetBorderColor(TColor color);
    void SetStyle(TTMSStyle style);
    void SetComponentStyle(TTMSStyle style) override { SetStyle(style); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Layout();
    void AssociateTextChanged(const QString& text);

    QToolButton* up_;
    QToolButton* down_;
    QPointer<QLineEdit> associate_;
    QMetaObject::Connection associateText_;
    int position_ = 0;
    TColor borderColor_ = clNone;
};

} // namespace tarn
