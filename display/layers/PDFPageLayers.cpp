/*
 * Finds the PDF library behind a viewer once, in the constructor, and forwards page layer queries
 * to it, answering 0, -1 or an empty name when there is none.
 */
#include "display/layers/PDFPageLayers.h"

#include "display/pdf/TarnVectorImage.h"
#include "display/raster/TarnLEADViewer.h"

namespace tarn {

TPDFPageLayers::TPDFPageLayers(TTarnCustomViewer* viewer)
{
    auto* raster = dynamic_cast<TTarnLEADViewer*>(viewer);
    auto* source = raster ? dynamic_cast<TTarnVectorImage*>(raster->LEADImage()) : nullptr;
    // A source without a library is not kept, so the other methods need to test only source_.
    if (source && source->QuickPDF)
        source_ = source;
}

int TPDFPageLayers::Count(int page) const
{
    return source_ ? source_->QuickPDF->GetPageLayerCount(page) : 0;
}

int TPDFPageLayers::Layer(int page, int k) const
{
    return source_ ? source_->QuickPDF->GetPageLayerLayer(page, k) : -1;
}

int TPDFPageLayers::OCG(int page, int k) const
{
    return source_ ? source_->QuickPDF->GetPageLayerOCG(page, k) : -1;
}

std::string TPDFPageLayers::Name(int page, int k) const
{
    return source_ ? source_->QuickPDF->GetPageLayerName(page, k) : std::string();
}

} // namespace tarn
