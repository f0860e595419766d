#pragma once
// TTarnDrawingCache: keeps recently shown drawings so that the multi-drawing takeoff window
// can switch back to a drawing without reading its file again. The owner sets the limit
// (MaxCacheCount; 0, the value at creation, sets none), caches the shown drawing before it
// shows another one, and looks a drawing up (IsInCache) before loading its file; restoring an
// entry (DeCacheDrawing) loads it into the matching viewer and tells the owner through events
// so that it can switch its viewer and tool bars.
//
// The viewers are the owner's and not owned; each is forgotten when destroyed. The CAD side
// lives in a source file of its own, apart from the raster viewer's headers.

#include "display/takeoff/DrawingCache.h"

#include <QPointer>
#include <functional>

namespace tarn {

class TTarnAdvDXFViewer;
class TTarnAdvVectorViewer;

using TChangeViewerEvent = std::function<void(TTarnViewerType AViewerType, TObject* Sender)>;
using THandleToolbarEvent = std::function<void(TTarnViewerType AViewerType, TObject* Sender)>;
using TFinishLoadEvent = std::function<void(int ADrawingIndex, TObject* Sender)>;

class TTarnDrawingCache : public TObject {
public:
    TTarnDrawingCache() = default;
    TTarnDrawingCache(const TTarnDrawingCache&) = delete;
    TTarnDrawingCache& operator=(const TTarnDrawingCache&) = delete;

    TTarnAdvDXFViewer* CADViewer() const;
    void SetCADViewer(TTarnAdvDXFViewer* Value);
    TTarnAdvVectorViewer* VectorViewer() const;
    void SetVectorViewer(TTarnAdvVectorViewer* Value);
    TDrawingCache& DrawingCache() { return FDrawingCache; }
    const TDrawingCache& DrawingCache() const { return FDrawingCache; }
    int MaxCacheCount() const { return FMaxCacheCount; }
    void SetMaxCacheCount(int Value) { FMaxCacheCount = Value; }

    // Keeps (or refreshes) the drawing the viewer of AViewerType shows as entry (AFileName,
    // APage) of drawing number AIndex; when the cache is full the entry cached longest ago
    // goes first. Nothing for a negative AIndex.
    void CacheDrawing(const std::string& AFileName, TTarnViewerType AViewerType, int AIndex,
                      int APage);
    // Loads entry ACacheIndex into its viewer: OnStartLoad, the loading with OnChangeViewer and
    // the tool-bar events, then OnFinishLoad. Nothing for -1.
    void DeCacheDrawing(int ACacheIndex);

    int IsInCache(const std::string& AFileName, int APage) const
    {
        return FDrawingCache.IsInCache(AFileName, APage);
    }
    void RemoveEntry(const std::string& AFileName, int APage)
    {
        FDrawingCache.RemoveEntry(AFileName, APage);
    }
    void DeleteEntry(const std::string& AFileName, int APage)
    {
        FDrawingCache.DeleteEntry(AFileName, APage);
    }
    void UpdateDrawingInfo(const std::string& AOldFilename, const std::string& ANewFilename,
                           int AOldPage, int ANewPage)
    {
        FDrawingCache.UpdateDrawingInfo(AOldFilename, ANewFilename, AOldPage, ANewPage);
    }
    void Clear() { FDrawingCache.Clear(); }

    TChangeViewerEvent OnChangeViewer;
    THandleToolbarEvent OnHandleCADToolbar;
    THandleToolbarEvent OnHandlePDFToolbar;
    TNotifyEvent OnUpdateLayout;
    TFinishLoadEvent OnFinishLoad;
    TChangeViewerEvent OnStartLoad;

private:
    // Takes what the item's viewer shows.
    void TakeContent(TDrawingCacheItem& Item);
    // The CAD viewer's current graphic.
    std::shared_ptr<TGraphic> CADViewerGraphic() const;
    void LoadRaster(const TDrawingCacheItem& Item);
    void LoadCAD(const TDrawingCacheItem& Item);
    void LoadVector(const TDrawingCacheItem& Item);
    void ChangeViewer(TTarnViewerType AViewerType);
    void HandlePDFToolbar(TTarnViewerType AViewerType);

    // Kept as QObjects so that this header needs neither viewer's.
    QPointer<QObject> FCADViewer;
    QPointer<QObject> FVectorViewer;
    TDrawingCache FDrawingCache;
    int FMaxCacheCount = 0;
};

} // namespace tarn
