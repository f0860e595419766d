#pragma once
// The styled panel that carries every dialog's controls: a frame filled with its colour that
// lays out its aligned children (see AlignLayout.h) whenever it is resized.

#include "platform/core/Color.h"
#include "widgets/FormTypes.h"
#include "widgets/TMSStyle.h"

#include <QFrame>

namespace tarn {

class TAdvPanel : public QFrame, public ITMSStyle {
    Q_OBJECT
public:
    enum TBevel : uint8_t { bvNone, bvLowered, bvRaised };

    explicit TAdvPanel(QWidget* parent = nullptr);

    TColor Color() const { return color_; }
    void SetColor(TColor color);
    void SetBevel(TBevel bevel);

    void SetComponentStyle(TTMSStyle style) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TColor color_ = clWhite;
};

} // namespace tarn
