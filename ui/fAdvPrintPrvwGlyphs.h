#pragma once
// The pictures of the print preview's tool buttons, drawn at a side in pixels (the 96 pixels
// per inch design side scaled to the screen by the caller).

#include <QIcon>

namespace tarn {

enum class TPreviewGlyph {
    Print,
    PrintToFile,
    PrintSetup,
    PrintOptions,
    Margins,
    Orientation,
    Font,
    RotateCCW,
    RotateCW,
    Border,
    Measurements,
    Legend,
    Drawing,
    Takeoff,
    Help,
    Close
};

QIcon PreviewGlyph(TPreviewGlyph glyph, int side);

} // namespace tarn
