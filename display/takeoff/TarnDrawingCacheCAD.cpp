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
    // The viewer paints once, when the owner has switched its viewer and tool bars (which it
    // does also when there is no viewer to load). A load that ends by an error only lets the
    // viewer paint again at its next change.
    const QPointer<TTarnAdvDXFViewer> held(viewer);
    const TScopeExit restore([held]() noexcept {
        if (held)
            held->RestorePaintInhibit(false);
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
    if (held)
        held->SetPaintInhibit(false);
}

} // namespace tarn
