#pragma once
// The Qt side of a page picture, for the layer's own sources only.

#include "platform/canvas/Canvas.h"
#include "platform/report/PageBitmap.h"

#include <QImage>
#include <memory>

namespace tarn {

struct TPageBitmap::TImpl {
    QImage Image;
    // The canvas painting on Image, while one is open.
    mutable std::unique_ptr<TCanvas> Canvas;
    // The pixels with the canvas ended.
    const QImage& Finished() const;
};

} // namespace tarn
