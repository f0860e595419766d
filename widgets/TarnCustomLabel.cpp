/*
 * Adds a caption setter with optional automatic sizing, a click event and resolution scaling to a
 * plain label, with the scaling based on currentFontHeight_.
 */
#include "widgets/TarnCustomLabel.h"

#include "Components/oem/TarnNumbers.h"
#include "widgets/HandlerGuard.h"

#include <QFontInfo>
#include <QMouseEvent>

namespace tarn {

TTarnCustomLabel::TTarnCustomLabel(QWidget* parent)
    : QLabel(parent), currentFontHeight_(QFontInfo(font()).pixelSize())
{
}

void TTarnCustomLabel::SetAutoSize(bool autoSize)
{
    autoSize_ = autoSize;
    if (autoSize_)
        adjustSize();
}

void TTarnCustomLabel::SetCaption(const QString& caption)
{
    setText(caption);
    if (autoSize_)
        adjustSize();
}

void TTarnCustomLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // Releasing the button outside the label cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        OnClick)
        RunHandler([this] { OnClick(this); });
}

void TTarnCustomLabel::SetFontHeight(int pixels)
{
    currentFontHeight_ = pixels;
    QFont f = font();
    // Qt needs a pixel size above zero; the kept height still holds the number as given.
    f.setPixelSize(std::max(1, pixels));
    setFont(f);
}

void TTarnCustomLabel::ChangeScale(int m, int d)
{
    if (m == d || d == 0)
        return;
    // A kept height of 12 scaled by 144/96 becomes 18.
    SetFontHeight(MulDiv(m, currentFontHeight_, d));
    if (autoSize_)
        adjustSize();
}

} // namespace tarn
