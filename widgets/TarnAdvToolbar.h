#pragma once
// TTarnAdvToolbar: a toolbar with a caption strip and a closing line in BarColor drawn two
// pixels left of the right edge of its button area. The caption height is scaled with the
// screen resolution. Where the strip lies: a floating toolbar has it along its top; a docked
// one with its caption shown has it at its start or end (left or right for horizontal bars,
// top or bottom for vertical ones); otherwise there is none.

#include "platform/core/Color.h"
#include "widgets/TMSStyle.h"

#include <QToolBar>

namespace tarn {

enum TToolBarCaptionPosition : uint8_t { cpStart, cpEnd };

class TTarnAdvToolbar : public QToolBar, public ITMSStyle {
    Q_OBJECT
public:
    explicit TTarnAdvToolbar(const QString& caption = QString(), QWidget* parent = nullptr);

    TColor BarColor() const { return barColor_; }
    void SetBarColor(TColor color);
    // Caption height in pixels for this screen (15 at 96 pixels per inch).
    int CaptionHeight() const { return captionHeight_; }
    bool ShowCaption() const { return showCaption_; }
    void SetShowCaption(bool show);
    TToolBarCaptionPosition CaptionPosition() const { return captionPosition_; }
    void SetCaptionPosition(TToolBarCaptionPosition position);

    QRect CaptionRect() const;
    QRect ButtonRect() const;

    void SetComponentStyle(TTMSStyle style) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void UpdateMargins();

    TColor barColor_ = clNone;
    int captionHeight_;
    bool showCaption_ = false;
    TToolBarCaptionPosition captionPosition_ = cpStart;
};

} // namespace tarn
