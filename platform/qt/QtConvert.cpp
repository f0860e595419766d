/*
 * Converts colours between TColor and QColor; alpha is dropped on the way to TColor.
 */
#include "platform/qt/QtConvert.h"

namespace tarn {

QColor ToQColor(TColor color)
{
    TColor c = ColorToRGB(color);
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

TColor FromQColor(const QColor& color)
{
    return RGB(color.red(), color.green(), color.blue());
}

} // namespace tarn
