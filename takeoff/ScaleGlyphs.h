#pragma once
// The images of the scale dialogs' caption-less buttons, drawn at a given side in pixels
// (the 96 pixels per inch design side scaled to the screen by the caller).

#include <QIcon>

namespace tarn {

// A dimension line between two picked points over a ruler: measure the scale on the drawing.
QIcon DigitizeScaleGlyph(int side);
// A keypad: type the scale in.
QIcon ManualScaleGlyph(int side);

} // namespace tarn
