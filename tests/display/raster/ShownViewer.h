#pragma once
// A raster viewer as a person first sees it: on the screen, `size` pixels square, showing the
// page its image holds, fitted.

#include "display/raster/TarnLEADViewer.h"

#include <QTest>

#include <utility>

namespace tarn::test {

// `image` holds `page` at `dpi` dots per inch and `viewer` shows it; false when the viewer
// never came on the screen.
[[nodiscard]] inline bool ShowPageFitted(TTarnLEADViewer& viewer, TTarnLEADImage& image,
                                         TRasterBitmap page, int dpi, int size)
{
    image.BitmapHdl() = std::move(page);
    image.UpdateDPI(dpi, dpi);
    image.UpdateDrawingBitmap();
    viewer.resize(size, size);
    viewer.SetLEADImage(&image);
    viewer.show();
    if (!QTest::qWaitForWindowExposed(&viewer))
        return false;
    viewer.SetDrawingLoaded(true);
    viewer.RestoreToFullSize();
    return true;
}

} // namespace tarn::test
