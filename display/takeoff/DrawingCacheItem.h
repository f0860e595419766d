#pragma once
// One drawing kept by the drawing cache, keyed by file name and page: the item's own copy of
// the raster or PDF page image (its display bitmap cut away to save memory) with the PDF
// document of the page, or the CAD drawing's graphic. The graphic is shared: a viewer still
// showing it keeps it alive after the item is gone.

#include "display/pdf/TarnVectorImage.h"
#include "model/TarnScreenConst.h"
#include "platform/cad/TGraphic.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tarn {

struct TDrawingCacheItem {
    std::unique_ptr<TTarnVectorImage> fLEADImage;
    std::shared_ptr<TGraphic> fCADGraphic;
    // When the entry was last cached, as the cache's access count: larger is more recent.
    uint64_t fLastAccess = 0;
    TTarnViewerType fViewerType = tv_Default;
    std::string fFileName;
    int fPage = 0;
    // The drawing's number in the drawing list.
    int fDrawingIndex = 0;
    // The PDF library's document of the page.
    int FPDFDocument = 0;

    // Lets go of the image and the graphic.
    void Release()
    {
        fLEADImage.reset();
        fCADGraphic.reset();
    }
};

} // namespace tarn
