/*
 * Seeds the kept pixel height from the resolved font; rescaling then goes through SetFontHeight,
 * which updates field and font together.
 */
#include "ui/base/TarnCustomLabel.h"

#include "Components/oem/TarnNumbers.h"

#include <QFontInfo>

namespace tarn {

TTarnCustomLabel::TTarnCustomLabel(QWidget* parent)
    : QLabel(parent), currentFontHeight_(QFontInfo(font()).pixelSize())
{
}

void TTarnCustomLabel::SetFontHeight(int pixels)
{
    currentFontHeight_ = pixels;
    QFont f = font();
    // Qt needs a positive pixel size; the kept height itself is not clamped.
    f.setPixelSize(std::max(1, pixels));
    setFont(f);
}

void TTarnCustomLabel::ChangeScale(int m, int d)
{
    if (m == d || d == 0)
        return;
    SetFontHeight(MulDiv(m, currentFontHeight_, d));
}

} // namespace tarn
