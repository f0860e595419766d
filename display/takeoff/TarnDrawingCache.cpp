/*
 * Moves drawings between the viewers and a bounded list of entries found by file name and page.
 * Caching copies the raster viewer's image into an entry, or shares the CAD viewer's graphic.
 * Restoring picks a loader by the entry's viewer type, loads the content first and then tells the
 * owner to switch viewer and tool bar. The viewers are held weakly, so each use checks that they
 * still exist.
 */
#include "display/takeoff/TarnDrawingCache.h"

#include "display/takeoff/TarnAdvVectorViewer.h"
#include "platform/core/ScopeExit.h"

namespace tarn {

TTarnAdvVectorViewer* TTarnDrawingCache::VectorViewer() const
{
    // The cast from QObject is valid because SetVectorViewer is the one place that fills this
    // pointer, and it accepts no other type.
    return static_cast<TTarnAdvVectorViewer*>(FVectorViewer.data());
}

void TTarnDrawingCache::SetVectorViewer(TTarnAdvVectorViewer* Value)
{
    FVectorViewer = Value;
}

void TTarnDrawingCache::CacheDrawing(const std::string& AFileName, TTarnViewerType AViewerType,
                                     int AIndex, int APage)
{
    if (AIndex < 0)
        return;
    const int found = FDrawingCache.IsInCache(AFileName, APage);
    if (found != -1) {
        // A hit refreshes the existing entry instead of adding a second one for the same file and
        // page.
        TDrawingCacheItem& item = FDrawingCache.Items(found);
        FDrawingCache.Touch(item);
        TakeContent(item);
        return;
    }
    // Makes room before adding, so the count ends at the limit at most. With a limit lowered to 2
    // and 5 entries held, four are removed and the new one makes two.
    while (FMaxCacheCount > 0 && FDrawingCache.Count() >= FMaxCacheCount)
        FDrawingCache.RemoveOldest();
    TDrawingCacheItem& item = FDrawingCache.Add();
    item.fDrawingIndex = AIndex;
    // Must be set before TakeContent, which chooses the viewer to read from by this type.
    item.fViewerType = AViewerType;
    TakeContent(item);
    item.fFileName = AFileName;
    item.fPage = APage;
}

void TTarnDrawingCache::TakeContent(TDrawingCacheItem& Item)
{
    if (Item.fViewerType == tv_CAD) {
        Item.fCADGraphic = CADViewerGraphic();
        return;
    }
    TTarnAdvVectorViewer* viewer = VectorViewer();
    if (viewer == nullptr || viewer->LEADImage() == nullptr)
        return;
    // A refreshed entry reuses the image it already has.
    if (!Item.fLEADImage)
        Item.fLEADImage = std::make_unique<TTarnVectorImage>();
    Item.fLEADImage->Assign(*viewer->LEADImage());
    // The copy keeps its page bitmap; the display bitmap is made again when restored.
    static_cast<TTarnLEADImage&>(*Item.fLEADImage).TTarnLEADImage::DrawingBitmap() =
        TRasterBitmap{};
    Item.FPDFDocument = viewer->PDFDocument();
}

void TTarnDrawingCache::ChangeViewer(TTarnViewerType AViewerType)
{
    if (OnChangeViewer)
        OnChangeViewer(AViewerType, this);
}

void TTarnDrawingCache::HandlePDFToolbar(TTarnViewerType AViewerType)
{
    if (OnHandlePDFToolbar)
        OnHandlePDFToolbar(AViewerType, this);
}

void TTarnDrawingCache::DeCacheDrawing(int ACacheIndex)
{
    // -1 is also what IsInCache gives for a miss, so a lookup result can be passed straight in.
    if (ACacheIndex == -1)
        return;
    // This reference is used until OnFinishLoad has been called, so the event handlers must not
    // remove the entry.
    const TDrawingCacheItem& item = FDrawingCache.Items(ACacheIndex);
    if (OnStartLoad)
        OnStartLoad(item.fViewerType, this);
    switch (item.fViewerType) {
    case tv_Raster:
    case tv_Acrobat:
    case tv_RasterPDF:
        LoadRaster(item);
        break;
    case tv_CAD:
        LoadCAD(item);
        break;
    case tv_Vector:
        LoadVector(item);
        break;
    // Other types load nothing, but the owner still gets the start and finish events as a pair.
    default:
        break;
    }
    if (OnFinishLoad)
        OnFinishLoad(item.fDrawingIndex, this);
}

// Restores the image only; unlike LoadVector it sets neither the PDF document nor the page number.
void TTarnDrawingCache::LoadRaster(const TDrawingCacheItem& Item)
{
    TTarnAdvVectorViewer* viewer = VectorViewer();
    if (viewer && viewer->LEADImage() && Item.fLEADImage) {
        viewer->LEADImage()->Assign(*Item.fLEADImage);
        viewer->UpdateDrawingBitmap();
    }
    ChangeViewer(Item.fViewerType);
    HandlePDFToolbar(Item.fViewerType);
}

void TTarnDrawingCache::LoadVector(const TDrawingCacheItem& Item)
{
    TTarnAdvVectorViewer* viewer = VectorViewer();
    // The owner still switches its viewer and tool bars when there is no viewer to load.
    const TScopeExit timerAgain([viewer = QPointer<TTarnAdvVectorViewer>(viewer)] {
        if (viewer)
            viewer->SetEnableResizeTimer(true);
    });
    if (viewer) {
        // The resize timer stays off during the load, and the scope guard turns it on again on
        // every way out, an exception included. The guard's weak pointer covers a viewer destroyed
        // by one of the owner's handlers.
        viewer->SetEnableResizeTimer(false);
        // The snap points belong to the drawing being replaced.
        viewer->SetSnapMatrixValid(false);
    }
    if (viewer && viewer->LEADImage() && Item.fLEADImage) {
        viewer->LEADImage()->Assign(*Item.fLEADImage);
        viewer->SetPDFDocument(Item.FPDFDocument);
        viewer->SetPageNo(Item.fPage);
        // Needed after Assign, because the cached copy was stored without its display bitmap.
        viewer->UpdateDrawingBitmap();
    }
    ChangeViewer(Item.fViewerType);
    HandlePDFToolbar(Item.fViewerType);
}

} // namespace tarn
