// The CAD side of the drawing cache. Kept apart from the raster viewer's headers, which
// cannot share a translation unit with the CAD viewer's; the library builds this file on
// its own.
#include "display/cad/TarnAdvDXFViewer.h"
#include "display/takeoff/TarnDrawingCache.h"
#include "platform/core/ScopeExit.h"

namespace tarn {

TTarnAdvDXFViewer* TTarnDrawingCache::CADViewer() const
{
    return static_cast<TTarnAdvDXFViewer*>(FCADViewer.data());
}

void TTarnDrawingCache::SetCADViewer(TTarnAdvDXFViewer* Value)
{
    FCADViewer = Value;
}

std::shared_ptr<TGraphic> TTarnDrawingCache::CADViewerGraphic() const
{
    TTarnAdvDXFViewer* viewer = CADViewer();
    return viewer ? viewer->CADGraphic() : nullptr;
}

void TTarnDrawingCache::LoadCAD(const TDrawingCacheItem& Item)
{
    TTarnAdvDXFViewer* viewer = CADViewer();
    // Painting comes back however the loading ends. The owner still switches its viewer and
    // tool bars when there is no viewer to load.
    const TScopeExit paintAgain([viewer = QPointer<TTarnAdvDXFViewer>(viewer)] {
        if (viewer)
            viewer->SetPaintInhibit(false);
    });
    if (viewer) {
        viewer->SetPaintInhibit(true);
        viewer->SetFileNamePaged(Item.fFileName, Item.fPage, Item.fCADGraphic);
    }
    if (DrawingFileType(Item.fFileName) != bsft_CAD2 && OnUpdateLayout)
        OnUpdateLayout(this);
    if (OnHandleCADToolbar)
        OnHandleCADToolbar(Item.fViewerType, this);
    ChangeViewer(Item.fViewerType);
}

} // namespace tarn
