#pragma once
// The optional-content layers used on a page of the PDF drawing a viewer shows, as the layer
// panel lists them: entry k (from 0) of page p (from 0) gives a layer number (from 1), its
// group ID and its name. They come from the PDF library behind the viewer's page source;
// a viewer without a PDF page source has none.

#include "display/TarnCustomViewer.h"

#include <string>

namespace tarn {

class TTarnVectorImage;

class TPDFPageLayers {
public:
    explicit TPDFPageLayers(TTarnCustomViewer* viewer);

    // The viewer shows a PDF page through a page source with a library.
    bool HasPageSource() const { return source_ != nullptr; }
    TTarnVectorImage* Source() const { return source_; }
    int Count(int page) const;
    int Layer(int page, int k) const;
    int OCG(int page, int k) const;
    std::string Name(int page, int k) const;

private:
    TTarnVectorImage* source_ = nullptr;
};

} // namespace tarn
