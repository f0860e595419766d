#pragma once
// TTarnVectorImage: the page source of a PDF drawing. It opens documents in the shared PDF
// library, renders the selected page at a resolution of its own choosing, and asks the
// library to parse the page's vector content into entities. Drawing coordinates of a PDF
// page are the pixels of the page rendered at that resolution (RenderResolution, which is the
// drawing's DpiX and DpiY); page points map to them exactly as the entity extraction maps
// them.
//
// Rendering follows what is read: selecting a page fixes the resolution and the bitmap size
// (BitmapWidth, BitmapHeight, BitmapXRes) at once, but the whole-page bitmap is rendered only
// when its pixels are read (EnsurePageBitmap: saving, the drawing cache, tracing). Viewers
// paint through PaintCanvas or RenderPageRect, which render just the part shown at the zoom
// shown.
//
// PaintCanvas keeps the tiles of the page at the zoom shown, so a pan renders only the strip
// that comes into view (one render call for all tiles missing from the view).
//
// PaintViewCanvas, the viewer's paint, never renders on the user-interface thread: it asks its
// render thread for the missing tiles and waits for them a little (ViewWait); then it paints
// the tiles of the view it holds and the pixels shown before (scaled) where it holds none
// yet. ViewRendered tells when tiles it did not wait for arrive. The view keeps tiles of its
// own, so other paints (pan and magnifier windows, previews) never take them away.
//
// Threads: user-interface thread only (the render thread reads the page list alone); the library and its entity store are shared by every
// page source of the control.

#include "display/pdf/PDFExceptions.h"
#include "display/pdf/PDFTileCache.h"
#include "display/pdf/PDFViewRenderer.h"
#include "display/pdf/TarnPDFLibrary.h"
#include "display/raster/TarnLEADImage.h"

#include <QImage>
#include <QSize>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

class QIODevice;

namespace tarn {

// Result codes of the page source (LastError reads them negated).
enum : int {
    pdfRenderFailed = -100001,      // the library could not render the page
    pdfNotVectorDocument = -100002, // neither in use through UsingPDFLibrary nor vector
    pdfLoadFailedBase = -100003,    // minus the library's load error code
};

class TTarnVectorImage : public TTarnLEADImage {
    Q_OBJECT
public:
    explicit TTarnVectorImage(QWidget* parent = nullptr);
    ~TTarnVectorImage() override;

    // The shared library; not owned, set by the owner.
    TTarnPDFLibrary* QuickPDF = nullptr;
    // The page comes from the library (set by the owner after a successful load): page
    // number, page count and rotation are then the library's.
    bool UsingPDFLibrary = false;
    // How long the viewer's paint waits for the render thread before it shows the pixels of
    // the zoom before (scaled) or paper where the view has none yet: a view drawn in less is
    // shown by the paint that asks for it. Zero: the paint never waits.
    std::chrono::microseconds ViewWait{std::chrono::milliseconds(10)};
    // The last page change failed to render.
    bool QuickPDFError = false;
    TTarnEnumerateEntityEvent OnEnumerateEntity;
    // The screen's pixels per inch, in which MaxZoom is counted.
    int ScreenPPI = 96;

    // Opens a file in the library, or (ADocument >= 0) uses that open document, which the
    // caller has selected. Raises ePDFException without a library.
    bool LoadPDFFile(const std::string& AFileName, int APage, int ADocument);
    // The same from a stream holding a PDF file.
    bool LoadPDFStream(QIODevice& AStream, int iPage);
    // Selects the page, fixes its resolution and size (ADraw) and parses it; false with a
    // message event when the document or page cannot be selected, or with pdfRenderFailed.
    bool QuickPDFToBitmap(bool ADraw);

    int Page() const override;
    void SetPage(int Value) override;
    int InfoTotalPages() const override;
    int PageRotation() const;
    // Whole inches.
    double PageWidth() const;
    // The page has layers and entities; false while the source shows no document of the
    // library (a raster page).
    bool IsVector() const;
    bool PageParsed() const;

    // Layers: "Order" items of the default configuration, counted from 1; groups by the
    // library's group IDs.
    int LayerCount() const;
    std::string getLayerName(int Index) const;
    bool getLayerVisible(int Layer) const;
    void setLayerVisible(int Layer, bool value);
    int GetPDFOCGItemID(int Layer) const;
    int GetPDFLayer(int AOCGItemID) const;
    int GetPageLayerCount(int APage) const;
    int GetPageEntityCount(int APage) const;
    int EntityCount() const;
    int DocumentIndex() const;
    TRect ImageRect() const;
    // The ID of the open document loaded from that file (case ignored); -1 when none.
    int IsPDFLoaded(const std::string& sFileName);
    void IterateEntities(int Layer);
    void SelectDocument(int Document);
    int PDFDocument() const { return fPDFDocument; }
    // Selects the document; the next page selection renders.
    void SetPDFDocument(int Value);
    // The tiles PaintCanvas keeps.
    const TPdfTileCache& Tiles() const { return fTiles; }
    bool PDFPaintInhibit() const { return fPDFPaintInhibit; }
    // Becoming false draws the page again.
    void SetPDFPaintInhibit(bool Value);
    // Puts the flag back without drawing, for a change that ended by an error.
    void RestorePDFPaintInhibit(bool Value) { fPDFPaintInhibit = Value; }
    bool DoNotParse() const { return fDoNotParse; }
    void SetDoNotParse(bool Value) { fDoNotParse = Value; }
    int RenderResolution() const { return fRenderResolution; }
    bool CanRemove(int ADocumentID) const;
    bool CanDelete(int ADocumentID, int APage) const;
    void DeleteDrawing(const std::string& AFileName, int APage);

    // The raster loading of the base; the PDF page this source held is forgotten, so that a
    // raster page loaded after it is never painted or measured as that page.
    bool Load(const std::string& sFileName, int iBitsPerPixel, int iPage, int iPages) override;
    void Assign(const TTarnLEADImage& Value) override;
    std::string ErrorMsg() const override;

    // The page bitmap's size, also before its pixels are rendered.
    int BitmapWidth() const override;
    int BitmapHeight() const override;
    int BitmapXRes() const override;
    int BitmapYRes() const override;

    // Renders the whole page into the drawing and raster bitmaps (8 bits per pixel, at the
    // render resolution) unless they hold it already; false with pdfRenderFailed recorded.
    bool EnsurePageBitmap();
    // Whether the whole-page pixels exist (false while they are still to be rendered).
    bool PageBitmapRendered() const { return !fPagePending; }
    // The page pixels of ASrcRect (Right and Bottom exclusive) scaled to ADestSize, rendered
    // from the PDF at that zoom; white outside the page. Null on failure.
    QImage RenderPageRect(const TRect& ASrcRect, QSize ADestSize);
    // Paints ASrcRect of the page onto ADestRect like the raster source, rendering only the
    // tiles inside the painter's clip at the zoom shown that it does not hold yet.
    void PaintCanvas(QPainter& ACanvas, const TRect& ASrcRect, const TRect& ADestRect,
                     const TRect& AClientRect) override;
    void PaintViewCanvas(QPainter& ACanvas, const TRect& ASrcRect, const TRect& ADestRect,
                         const TRect& AClientRect) override;
    bool ViewRenderPending() const override;
    void WaitForViewRender() override;
    // The tiles of the viewer's view, and its render thread (null before its first request).
    const TPdfTileCache& ViewTiles() const { return fViewTiles; }
    const TPdfViewRenderer* ViewRenderer() const { return fViewRenderer.get(); }

    // Readers of the whole-page pixels: the page is rendered first.
    using TTarnLEADImage::BitmapHdl;
    using TTarnLEADImage::DrawingBitmap;
    TRasterBitmap& BitmapHdl() override;
    TRasterBitmap& DrawingBitmap() override;
    bool Save(const std::string& sFileName, int iFormat, int iBitsPerPixel, int iQuality,
              int iFlags) override;
    std::optional<TRasterBitmap> Bitmap() override;
    bool PaintDC(QPainter& hDevContext, const TRect& ASrcRect, const TRect& ADestRect,
                 const TRect& AClipRect) override;
    bool Copy(int iFlags) override;

private:
    // Drops the PDF page shown: its document, the page due for rendering and its tiles.
    void ForgetPDFPage();
    // Whole-page pixels rendered before a layer was shown or hidden become due again.
    void DropStalePixels();
    // Selects the document in the library; false after the message event.
    bool SelectForRender();
    // Renders a rectangle of the page scaled to scaledPage pixels for the whole page.
    bool RenderScaled(QSize scaledPage, const QRect& clip, QImage& out);
    // Where a paint of ASrcRect onto ADestRect puts the page: its size at that zoom, its top
    // left corner on the device, and the device pixels of the page to paint (empty when
    // none, and when no page is pending or a rectangle is empty: the raster source paints).
    struct TPagePlace {
        QSize Scaled;
        QPoint Origin;
        QRect Visible;
        QRect Device;
    };
    TPagePlace PlacePage(const QPainter& ACanvas, const TRect& ASrcRect,
                         const TRect& ADestRect) const;
    // The raster source's bands and background, around place.Visible only when it can.
    void PaintAroundPage(QPainter& ACanvas, const TPagePlace& place, const TRect& ASrcRect,
                         const TRect& ADestRect, const TRect& AClientRect);
    // The page for the render thread, which records its drawing when it is not recorded yet;
    // null (failure recorded) when the renderer cannot read the document or the page.
    TPdfPageDrawingPtr ViewPageDrawing();
    // Takes the pixels the render thread drew for the view.
    void ViewPixelsArrived(TPdfViewRenderer::TResult result);
    int StoredPage() const { return FileInfo().PageNumber; }
    TPdfOCGConfigOrderItems OrderItems() const;

    int fPDFDocument = -1;
    bool fPDFPaintInhibit = false;
    bool fDoNotParse = false;
    int fRenderResolution = 0;
    // The page whose bitmap is due: its number, size at the render resolution, and whether
    // its pixels are still to be rendered.
    int fPendingPage = 0;
    TSize fPageSize;
    bool fPagePending = false;
    // The library's visibility count when the whole-page pixels were rendered.
    int fBitmapVisibility = -1;
    // Tiles of 64 pixels cover a view with little more than its own pixels, so a fresh view
    // renders hardly more than it shows.
    TPdfTileCache fTiles{64};
    // The viewer's view: its tiles, the tiles it showed at the zoom before (painted scaled
    // until the new ones arrive), the render thread, and a view that failed to render (not
    // asked for again).
    TPdfTileCache fViewTiles{64};
    TPdfTileCache fShownTiles{64};
    std::unique_ptr<TPdfViewRenderer> fViewRenderer;
    std::optional<TPdfTileCache::TKey> fViewFailed;
    // The paint takes the view's pixels itself: they need no further paint.
    bool fTakingViewInPaint = false;
};

} // namespace tarn
