/*
 * A framed panel that keeps its own background colour through style changes and aligns its
 * children again after a resize or a new bevel.
 */
#include "ui/base/AdvPanel.h"

#include "platform/qt/QtConvert.h"
#include "ui/base/AlignLayout.h"

namespace tarn {

TAdvPanel::TAdvPanel(QWidget* parent) : QFrame(parent)
{
    setAutoFillBackground(true);
    SetColor(clWhite);
}

void TAdvPanel::SetColor(TColor color)
{
    color_ = color;
    QPalette p = palette();
    p.setColor(QPalette::Window, ToQColor(color));
    setPalette(p);
}

void TAdvPanel::SetBevel(TBevel bevel)
{
    switch (bevel) {
    case bvNone:
        setFrameStyle(QFrame::NoFrame);
        break;
    case bvLowered:
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        break;
    case bvRaised:
        setFrameStyle(QFrame::Panel | QFrame::Raised);
        break;
    }
    // A new frame width changes the area inside the frame without a resize event, so the alignment
    // must be run here.
    AlignControls(this);
}

void TAdvPanel::SetComponentStyle(TTMSStyle style)
{
    QPalette p = StylePalette(style);
    // The style's palette replaces the whole old one, so the colour from SetColor is written back
    // over it.
    p.setColor(QPalette::Window, ToQColor(color_));
    setPalette(p);
    update();
}

void TAdvPanel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    AlignControls(this);
}

} // namespace tarn
