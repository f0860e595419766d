#include "widgets/AdvPanel.h"

#include "platform/qt/QtConvert.h"
#include "widgets/AlignLayout.h"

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
    AlignControls(this);
}

// Under the light styles the panel keeps its own colour, so its text (and that of the controls
// on it) takes the style's text colour only where that stays readable on the panel. The black
// styles paint tab pages, buttons and boxes dark and give every control light text: there the
// panel takes the style's dark window colour, since on a light panel either the light text or
// the dark pages could not be read.
void TAdvPanel::SetComponentStyle(TTMSStyle style)
{
    QPalette p = StylePalette(style);
    if (p.color(QPalette::Window).lightness() < 128) {
        setPalette(p);
        update();
        return;
    }
    const QColor own = ToQColor(color_);
    p.setColor(QPalette::Window, own);
    const bool lightPanel = own.lightness() >= 128;
    if (lightPanel != (p.color(QPalette::WindowText).lightness() < 128)) {
        const QColor text = lightPanel ? QColor(Qt::black) : QColor(Qt::white);
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            p.setColor(group, QPalette::WindowText, text);
            p.setColor(group, QPalette::Text, text);
            p.setColor(group, QPalette::Base, own);
        }
    }
    setPalette(p);
    update();
}

void TAdvPanel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    AlignControls(this);
}

} // namespace tarn
