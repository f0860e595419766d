#pragma once
// The own colours the styled controls use on top of the styles' tables, and small helpers to
// set a control's colours through its palette.

#include "platform/core/Color.h"

class QWidget;
class QRect;
class QPainter;
class QPalette;

namespace tarn {

constexpr TColor clStyleDarkText = RGB(37, 36, 35);
constexpr TColor clStyleGreyBackground = RGB(190, 187, 184);
constexpr TColor clStyleMidGrey = RGB(178, 178, 178);
constexpr TColor clStyleLabelGrey80 = RGB(80, 80, 80);
constexpr TColor clStyleLabelGrey66 = RGB(66, 66, 66);
constexpr TColor clStyleLabelGrey166 = RGB(166, 166, 166);

// The colour a control's text is painted in (its palette's window and text roles).
void SetWidgetFontColor(QWidget* control, TColor color);
TColor WidgetFontColor(const QWidget* control);
// Disabled controls keep grey text whatever colour the style gives the enabled ones.
void GreyDisabledText(QPalette& palette);
// The colour a control's background is filled with (window and base roles).
void SetWidgetBackground(QWidget* control, TColor color);
TColor WidgetBackground(const QWidget* control);
// A 1-pixel frame along the inside of the rectangle (right and bottom edges included).
void PaintControlBorder(QPainter& painter, const QRect& rect, TColor color);

} // namespace tarn
