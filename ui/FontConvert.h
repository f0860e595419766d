#pragma once
// Fonts across the Qt boundary: the model's stored font (TarnFont) and the canvas font
// (TCanvasFont) to and from QFont. Sizes are kept in pixels when the QFont has a pixel size,
// otherwise in points at 96 pixels per inch.

#include "model/TarnFont.h"
#include "platform/canvas/CanvasTypes.h"

#include <QFont>

namespace tarn {

QFont ToQFont(const TarnFont& font);
// The font a font dialog opens on: ToQFont named by the style of the face it matches (such as
// "Book"). Without that name the dialog picks the family's first face, which may be oblique.
QFont ToDialogQFont(const TarnFont& font);
// The colour is not part of a QFont: the caller's `color` is kept.
TarnFont FromQFont(const QFont& font, TColor color);
TCanvasFont ToCanvasFont(const QFont& font);

} // namespace tarn
