#pragma once
// Pieces of printed takeoff sheets shared by the engine levels: the abstract-method error of
// the print operations a level does not fill, and the quarter turn of a landscape page.

#include "platform/core/Exception.h"
#include "platform/core/Object.h"

namespace tarn {

class TCanvas;
class TPageBitmap;

// The sender of the drawing image's print event: the print canvas, not the engine.
class TPrintCanvasSender : public TObject {
public:
    explicit TPrintCanvasSender(TCanvas& canvas) : Canvas(canvas) {}
    TCanvas& Canvas;
};

// A print operation that the engine's class does not fill.
class EAbstractError : public Exception {
public:
    EAbstractError() : Exception("Abstract Error") {}
};

// The page turned a quarter turn counter-clockwise (its top edge becomes the left edge): the
// pixel in column x and row y of page lands in row (page width - 1 - x) and column y. Reads
// and writes 3-byte pixels only.
TPageBitmap TurnPageQuarter(const TPageBitmap& page);

} // namespace tarn
