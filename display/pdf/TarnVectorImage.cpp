/*
 * Shows a page of a PDF document as an image, putting off the work of making pixels until they are
 * needed. A page change measures and parses the page and marks it as due; the page bitmap is
 * rendered only when a caller reads pixels, while the canvas paints draw just the visible part at
 * the zoom shown and keep it in tile caches. PaintCanvas renders that part before it returns,
 * PaintViewCanvas asks a renderer for it and paints what it has meanwhile. The library object can
 * be shared between images, so its selected document and page are set before use and, around
 * renders, put back afterwards. A change of layer visibility makes the held pixels stale, which is
 * checked at each paint or read.
 */
#include "display/pdf/TarnVectorImage.h"

#include "Components/oem/TarnNumbers.h"
#include "Components/oem/TarnStrings.h"
#include "display/pdf/PDFRenderResolution.h"
#include "platform/qt/QtConvert.h"
#include "platform/raster/RasterCodes.h"
#include "platform/raster/RasterColor.h"

#include <QIODevice>
#include <QPainter>
#include <QRegion>
#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>

namespace tarn {

namespace {

// Selects a document in the library for the duration of a render and then selects again
// what was selected before, so rendering never moves the library's selection.
class TLibrarySelection {
public:
    explicit TLibrarySelection(TTarnPDFLibrary* library)
        : library_(library), document_(library->SelectedDocument()), page_(library->SelectedPage())
    {
    }
    // The document goes back first, because a page number only has meaning within the selected
    // document. The page is selected again even when the document never changed, since the render
    // may have moved it.
    ~TLibrarySelection()
    {
        if (document_ > 0 && library_->SelectedDocument() != document_)
            library_->SelectDocument(document_);
        if (page_ > 0)
            library_->SelectPage(page_);
    }
    // A copy would put the selection back a second time, at a moment of its own.
    TLibrarySelection(const TLibrarySelection&) = delete;
    TLibrarySelection& operator=(const TLibrarySelection&) = delete;

private:
    TTarnPDFLibrary* library_;
    int document_;
    int page_;
};

} // namespace

TTarnVectorImage::TTarnVectorImage(QWidget* parent) : TTarnLEADImage(parent) {}

TTarnVectorImage::~TTarnVectorImage() = default;

void TTarnVectorImage::ForgetPDFPage()
{
    // No document of the library is shown, though the library keeps its documents open.
    fPDFDocument = -1;
    // With no page due, PlacePage gives an empty place and the paints fall through to the raster
    // source.
    fPagePending = false;
    fPendingPage = 0;
    fBitmapVisibility = -1;
    fTiles.Clear();
    // The renderer is only stopped, not destroyed: the next view that lacks pixels uses it again.
    if (fViewRenderer)
        fViewRenderer->Stop();
    fViewTiles.Clear();
    fShownTiles.Clear();
    fViewFailed.reset();
}

bool TTarnVectorImage::Load(const std::string& sFileName, int iBitsPerPixel, int iPage, int iPages)
{
    ForgetPDFPage();
    return TTarnLEADImage::Load(sFileName, iBitsPerPixel, iPage, iPages);
}

// A negative ADocument has the file opened; otherwise ADocument is the ID of a document already
// open in the library and the file is not read. Unless UsingPDFLibrary is set, only a document
// that IsVector accepts stays: another is removed from the library, also when the caller passed it
// in, and the load ends with false.
bool TTarnVectorImage::LoadPDFFile(const std::string& AFileName, int APage, int ADocument)
{
    Q_EMIT LoadStarted();
    FreeBitmap();
    fDrawingBitmap = TRasterBitmap{};
    ForgetPDFPage();
    FileInfo() = TRasterFileInfo{};
    fPDFDocument = ADocument;
    if (!QuickPDF)
        throw ePDFException("QuickPDF not assigned");
    if (ADocument < 0) {
        if (QuickPDF->LoadFromFile(AFileName, "") != 1) {
            // The library's code is moved below pdfLoadFailedBase so that it can share fLastError
            // with the raster codes; ErrorMsg undoes the shift.
            Record(-QuickPDF->LastErrorCode() + pdfLoadFailedBase);
            return ReportLoad(false);
        }
        fPDFDocument = QuickPDF->SelectedDocument();
        // Selecting what is already selected is not idle: TTarnPDFLibrary::SelectDocument also
        // sets the document index and points the page parser at it.
        QuickPDF->SelectDocument(fPDFDocument);
    }
    if (UsingPDFLibrary || IsVector()) {
        QuickPDF->SelectPage(APage);
        TTarnLEADImage::SetPage(-1);
        return true;
    }
    Record(pdfNotVectorDocument);
    QuickPDF->RemoveDocument(fPDFDocument);
    fPDFDocument = -1;
    return false;
}

bool TTarnVectorImage::LoadPDFStream(QIODevice& AStream, int iPage)
{
    Q_EMIT LoadStarted();
    FreeBitmap();
    fDrawingBitmap = TRasterBitmap{};
    ForgetPDFPage();
    FileInfo() = TRasterFileInfo{};
    if (!QuickPDF)
        throw ePDFException("QuickPDF not assigned");
    // Takes the stream from its current position to its end; the whole document is in memory
    // before the library sees it.
    QByteArray bytes = AStream.readAll();
    if (QuickPDF->LoadFromString(bytes.toStdString(), "") != 1) {
        Record(-QuickPDF->LastErrorCode() + pdfLoadFailedBase);
        return ReportLoad(false);
    }
    const int document = QuickPDF->SelectedDocument();
    QuickPDF->SelectDocument(document);
    fPDFDocument = document;
    if (UsingPDFLibrary || IsVector()) {
        QuickPDF->SelectPage(iPage);
        TTarnLEADImage::SetPage(-1);
        return true;
    }
    fPDFDocument = -1;
    Record(pdfNotVectorDocument);
    QuickPDF->RemoveDocument(document);
    return false;
}

bool TTarnVectorImage::SelectForRender()
{
    // Another image using the same library may have selected its own document since, so the
    // selection is made anew before page size, content or parse results are asked for.
    if (QuickPDF->SelectDocument(fPDFDocument) != 1) {
        DoMessage("PDF Library", "Error selecting document.", mtError, TMsgDlgButtons{mbOK}, 0,
                  mbRetry);
        return false;
    }
    return true;
}

// Prepares the stored page without rendering it: selects it, settles its resolution and zoom
// limit, marks its bitmap as due when ADraw is true, and parses its content into entities. With
// ADraw false the pixels held stay and only the parse is done.
bool TTarnVectorImage::QuickPDFToBitmap(bool ADraw)
{
    if (!QuickPDF || !SelectForRender())
        return false;
    const int page = StoredPage();
    if (QuickPDF->SelectPage(page) != 1) {
        DoMessage("PDF Library", "Error selecting page.", mtError, TMsgDlgButtons{mbOK}, 0,
                  mbRetry);
        return false;
    }

    // The owner presets the resolution with UpdateDPI; -1 asks for the computed one. A
    // resolution that was never set (0) cannot render a page and is taken as -1 too.
    const int heldWidth = BitmapWidth(), heldHeight = BitmapHeight();
    int resolution = fBitmapHdl.XResolution;
    if (resolution == -1 || resolution <= 0) {
        TPDFRenderResolution r = PDFRenderResolution(QuickPDF->PageWidth(), QuickPDF->PageHeight(),
                                                     QuickPDF->PageRotation(), ScreenPPI);
        SetMaxZoom(r.MaxZoom);
        resolution = r.Resolution;
        QuickPDF->SetPageParsed(page, false); // parsed again at this resolution
    }
    // This replaces the limit set from r.MaxZoom when a page was held at the start. Both sizes
    // were read before FreeBitmap and the new fPageSize, so they belong to the bitmap shown until
    // now.
    if (heldWidth * heldHeight != 0)
        SetMaxZoom(PDFHeldBitmapMaxZoom(heldWidth, heldHeight));

    // ParsePage below works on the string set here, so it must be the content of the page selected
    // above.
    QuickPDF->SetPageString(QuickPDF->GetPageContentToString());

    if (ADraw) {
        const TSize size = PDFPageBitmapSize(QuickPDF->PageWidth(), QuickPDF->PageHeight(),
                                             QuickPDF->PageRotation(), resolution);
        // Checked before FreeBitmap, so a page that cannot be rendered leaves the former bitmap
        // and its size in place.
        if (size.cx <= 0 || size.cy <= 0 || QuickPDF->RenderCheck(page) != 1) {
            Record(pdfRenderFailed);
            return false;
        }
        // The bitmap of the new page is rendered when its pixels are first read.
        FreeBitmap();
        fDrawingBitmap = TRasterBitmap{};
        fPageSize = size;
        fPendingPage = page;
        // From here on the size and resolution getters answer from fPageSize and
        // fRenderResolution, so callers can lay out the page although it has no pixels yet.
        fPagePending = true;
        fRenderResolution = resolution;
        UpdateDPI(resolution, resolution);
        Record(RASTER_SUCCESS);
    }
    // The result is not passed on: a page that gives no entities is still shown. A page flagged as
    // parsed before is not parsed again unless the flag was cleared above.
    QuickPDF->ParsePage(resolution, page, fPDFDocument);
    return true;
}

void TTarnVectorImage::DropStalePixels()
{
    // fPendingPage keeps its number after the render, which tells a bitmap made from a library
    // page from a plain raster one, where it is 0. Page size and resolution are kept as well, so
    // setting the page due again is enough to get the same bitmap with the new visibility.
    if (!fPagePending && QuickPDF && fPendingPage > 0 && fBitmapHdl.Allocated() &&
        fBitmapVisibility != QuickPDF->VisibilityChanges()) {
        FreeBitmap();
        fDrawingBitmap = TRasterBitmap{};
        fPagePending = true;
    }
}

// The one place where the page bitmap is made; the methods that hand out, save, copy or draw the
// bitmap call it first. It is true at once when no page is due, as for a raster image.
// fPagePending is cleared only after both bitmaps are in place, so after a failure the next reader
// tries again.
bool TTarnVectorImage::EnsurePageBitmap()
{
    DropStalePixels();
    if (!fPagePending)
        return true;
    if (!QuickPDF)
        return false;
    // Read before the render: if the visibility changes while it runs, the value kept is the older
    // one and DropStalePixels discards the bitmap at the next read.
    const int visibility = QuickPDF->VisibilityChanges();
    QImage rendered;
    {
        TLibrarySelection keep(QuickPDF);
        if (QuickPDF->SelectDocument(fPDFDocument) != 1 ||
            QuickPDF->RenderPage(fPendingPage, QSize(fPageSize.cx, fPageSize.cy), QRect(),
                                 rendered, QImage::Format_RGB888) != 1)
            return Record(pdfRenderFailed);
    }
    // The drawing bitmap holds the page at 8 bits per pixel; the raster bitmap shares it. The
    // render comes in the 24 bits the conversion takes, so it is not copied on the way.
    TRasterBitmap drawing;
    if (!Record(RasterConvertFromImage(drawing, rendered)))
        return false;
    rendered = QImage();
    if (!Record(RasterColorRes(drawing, drawing, 8, RASTER_CRF_OPTIMIZED_PALETTE, nullptr, 0)))
        return false;
    fDrawingBitmap = drawing;
    fDrawingBitmap.XResolution = fDrawingBitmap.YResolution = fRenderResolution;
    if (!Record(RasterCopyBitmap(fBitmapHdl, fDrawingBitmap, 1)))
        return false;
    UpdateDPI(fRenderResolution, fRenderResolution);
    fPagePending = false;
    fBitmapVisibility = visibility;
    return true;
}

// Draws one rectangle of the page at a zoom. scaledPage is the size of the whole page at that zoom
// and clip is counted in its pixels, so out gets the size of clip and not of the page. On failure
// out is left untouched.
bool TTarnVectorImage::RenderScaled(QSize scaledPage, const QRect& clip, QImage& out)
{
    TLibrarySelection keep(QuickPDF);
    if (QuickPDF->SelectDocument(fPDFDocument) != 1)
        return false;
    const TPdfPageListPtr list = QuickPDF->PageList(fPendingPage);
    if (!list)
        return false;
    // A view's pixels come from the ordinary allocator, which hands the memory of the views
    // dropped before over again; a mapping of its own would be faulted in anew every time.
    QImage pixels(clip.size(), QImage::Format_RGB32);
    std::string error;
    if (pixels.isNull() ||
        !list->Draw(scaledPage, clip, pixels.bits(), pixels.bytesPerLine(), error))
        return false;
    out = std::move(pixels);
    return true;
}

// Renders the part ASrcRect of the page, given in page bitmap pixels, at the size ADestSize. A
// null image means failure or no page; a rectangle wholly off the page gives plain white.
QImage TTarnVectorImage::RenderPageRect(const TRect& ASrcRect, QSize ADestSize)
{
    if (!QuickPDF || fPendingPage < 1 || ASrcRect.Width() <= 0 || ASrcRect.Height() <= 0 ||
        ADestSize.isEmpty())
        return {};
    // For a page of 800 by 1000, a source of 200 by 200 at (100, 200) and a target of 400 by 400,
    // both zooms are 2, the whole page is 1600 by 2000 and the wanted part starts at (200, 400).
    const double zx = static_cast<double>(ADestSize.width()) / ASrcRect.Width();
    const double zy = static_cast<double>(ADestSize.height()) / ASrcRect.Height();
    const QSize scaled(static_cast<int>(Round(fPageSize.cx * zx)),
                       static_cast<int>(Round(fPageSize.cy * zy)));
    const QRect wanted(static_cast<int>(Round(ASrcRect.Left * zx)),
                       static_cast<int>(Round(ASrcRect.Top * zy)), ADestSize.width(),
                       ADestSize.height());
    QImage result(ADestSize, QImage::Format_RGB32);
    result.fill(Qt::white);
    const QRect onPage = wanted.intersected(QRect(QPoint(0, 0), scaled));
    if (onPage.isEmpty())
        return result;
    QImage tile;
    if (!RenderScaled(scaled, onPage, tile))
        return {};
    QPainter painter(&result);
    // Where the wanted rectangle starts off the page, the tile is shifted in: from -100 with the
    // tile at 0, it is drawn at x = 100 and the strip before it stays white.
    painter.drawImage(onPage.topLeft() - wanted.topLeft(), tile);
    return result;
}

// Works out where the due page lies on the canvas: its full size at the zoom shown, the canvas
// position of its top left corner and the part that can be seen. An empty Visible tells the
// callers to leave the painting to the raster source; this also covers a page whose bitmap is
// already rendered.
TTarnVectorImage::TPagePlace TTarnVectorImage::PlacePage(const QPainter& ACanvas,
                                                         const TRect& ASrcRect,
                                                         const TRect& ADestRect) const
{
    TPagePlace place;
    if (!fPagePending || !QuickPDF || ASrcRect.Width() <= 0 || ASrcRect.Height() <= 0 ||
        ADestRect.Width() <= 0 || ADestRect.Height() <= 0)
        return place;
    // A source of 400 by 300 at (50, 20) shown in 800 by 600 at (0, 0) gives zoom 2: a page of
    // 1000 by 1400 becomes 2000 by 2800, with its origin at (-100, -40).
    const double zx = static_cast<double>(ADestRect.Width()) / ASrcRect.Width();
    const double zy = static_cast<double>(ADestRect.Height()) / ASrcRect.Height();
    place.Scaled = QSize(static_cast<int>(Round(fPageSize.cx * zx)),
                         static_cast<int>(Round(fPageSize.cy * zy)));
    place.Origin = QPoint(ADestRect.Left - static_cast<int>(Round(ASrcRect.Left * zx)),
                          ADestRect.Top - static_cast<int>(Round(ASrcRect.Top * zy)));
    place.Visible = ToQRect(ADestRect).intersected(QRect(place.Origin, place.Scaled));
    if (const QPaintDevice* device = ACanvas.device()) {
        place.Device = QRect(0, 0, device->width(), device->height());
        place.Visible = place.Visible.intersected(place.Device);
    }
    // The clip bounds can be fractional; rounding them outwards keeps pixels that are only partly
    // inside.
    if (ACanvas.hasClipping())
        place.Visible = place.Visible.intersected(ACanvas.clipBoundingRect().toAlignedRect());
    return place;
}

void TTarnVectorImage::PaintAroundPage(QPainter& ACanvas, const TPagePlace& place,
                                       const TRect& ASrcRect, const TRect& ADestRect,
                                       const TRect& AClientRect)
{
    // The page's pixels cover every visible pixel of it: the background is filled around
    // them only, not first under them.
    if (!place.Device.isEmpty() && ACanvas.transform().isIdentity()) {
        ACanvas.save();
        // Intersecting keeps the caller's own clip in force, so the background does not spill
        // outside what is being repainted.
        ACanvas.setClipRegion(QRegion(place.Device).subtracted(QRegion(place.Visible)),
                              Qt::IntersectClip);
        TTarnLEADImage::PaintCanvas(ACanvas, ASrcRect, ADestRect, AClientRect);
        ACanvas.restore();
    } else {
        // Under a transform, or without a known device size, the device rectangle cannot be used
        // as a clip in canvas coordinates. The background is painted whole and the page's pixels
        // then go over it.
        TTarnLEADImage::PaintCanvas(ACanvas, ASrcRect, ADestRect, AClientRect);
    }
}

void TTarnVectorImage::PaintCanvas(QPainter& ACanvas, const TRect& ASrcRect, const TRect& ADestRect,
                                   const TRect& AClientRect)
{
    // The raster source paints a rendered bitmap and the bands around it; while the bitmap
    // is not rendered it fills the whole client, and the visible part of the page is
    // rendered over it at the zoom shown.
    DropStalePixels();
    const TPagePlace place = PlacePage(ACanvas, ASrcRect, ADestRect);
    if (place.Visible.isEmpty()) {
        TTarnLEADImage::PaintCanvas(ACanvas, ASrcRect, ADestRect, AClientRect);
        return;
    }
    // The key names what the pixels depend on: document, page, zoom and layer visibility. Leaving
    // one out would let tiles of another state be painted here.
    fTiles.Select({fPDFDocument, fPendingPage, place.Scaled, QuickPDF->VisibilityChanges()});
    // Canvas coordinates become pixels of the scaled page: with the origin at (-100, -40), canvas
    // point (0, 0) is page pixel (100, 40).
    const QRect onPage = place.Visible.translated(-place.Origin);
    const QRect missing = fTiles.Missing(onPage);
    QImage pixels;
    // Rendered before anything is painted, so that on failure the raster source can still fill an
    // untouched canvas.
    if (!missing.isEmpty() && !RenderScaled(place.Scaled, missing, pixels)) {
        TTarnLEADImage::PaintCanvas(ACanvas, ASrcRect, ADestRect, AClientRect);
        return;
    }
    PaintAroundPage(ACanvas, place, ASrcRect, ADestRect, AClientRect);
    if (!missing.isEmpty())
        fTiles.Store(missing, pixels);
    fTiles.Paint(ACanvas, place.Origin, onPage);
}

// Fetches what the view renderer needs to draw the due page, leaving the library's selection as it
// was. Null means the page cannot be drawn, and the error is recorded.
TPdfPageDrawingPtr TTarnVectorImage::ViewPageDrawing()
{
    TLibrarySelection keep(QuickPDF);
    TPdfPageDrawingPtr page;
    if (QuickPDF->SelectDocument(fPDFDocument) == 1)
        page = QuickPDF->PageDrawing(fPendingPage);
    if (!page)
        Record(pdfRenderFailed);
    return page;
}

// Paints the view without waiting for a full render: it requests the visible pixels that are
// missing, paints the former zoom's pixels scaled in their place, and relies on ViewPixelsArrived
// to store the new ones and signal another paint.
void TTarnVectorImage::PaintViewCanvas(QPainter& ACanvas, const TRect& ASrcRect,
                                       const TRect& ADestRect, const TRect& AClientRect)
{
    DropStalePixels();
    const TPagePlace place = PlacePage(ACanvas, ASrcRect, ADestRect);
    if (place.Visible.isEmpty()) {
        TTarnLEADImage::PaintCanvas(ACanvas, ASrcRect, ADestRect, AClientRect);
        return;
    }
    const TPdfTileCache::TKey key{fPDFDocument, fPendingPage, place.Scaled,
                                  QuickPDF->VisibilityChanges()};
    // An empty cache is not kept as the former view. When zooming quickly from A over B to C, with
    // no tile of B arrived, the pixels of A stay on screen until those of C come.
    if (!(fViewTiles.Key() == key)) {
        // What the view showed stays on screen, scaled, until the new zoom's pixels arrive.
        if (fViewTiles.TileCount() > 0)
            fShownTiles = fViewTiles;
        fViewTiles.Select(key);
    }
    const TPdfTileCache::TKey& shown = fShownTiles.Key();
    // Pixels of another document or page must not show through, and an empty size would divide by
    // zero below. Visibility is left out of the test, so after a layer is switched the old pixels
    // stay up until the new ones arrive.
    if (shown.Document != key.Document || shown.Page != key.Page || shown.Scaled.isEmpty())
        fShownTiles.Clear();

    const QRect onPage = place.Visible.translated(-place.Origin);
    QRect missing = fViewTiles.Missing(onPage);
    // A key that failed is not requested again. Since a failure also raises ViewRendered, asking
    // again at each repaint would go round without end.
    if (!missing.isEmpty() && fViewFailed != key) {
        if (!fViewRenderer) {
            fViewRenderer = std::make_unique<TPdfViewRenderer>();
            fViewRenderer->OnRendered = [this](TPdfViewRenderer::TResult result) {
                ViewPixelsArrived(std::move(result));
            };
        }
        // A request in flight that draws all of it is waited for; any other is stale now.
        const int stoppedBefore = fViewRenderer->StoppedCount();
        const TPdfViewRenderer::TRequest* flying = fViewRenderer->InFlight();
        if (!flying || !(flying->Key == key) || !flying->Area.contains(missing)) {
            // The drawing is fetched only when a request really goes out. Without one the key
            // counts as failed, so later paints of the same view do not ask for it again.
            if (TPdfPageDrawingPtr page = ViewPageDrawing())
                fViewRenderer->Request({std::move(page), place.Scaled, missing, key});
            else
                fViewFailed = key;
        }
        // A view drawn within a fraction of a frame is shown by this paint: no paper or
        // enlarged former pixels flash up before it, and no second paint is needed. A paint
        // that stopped a request (the strips of one pan, asked for one after the other) does
        // not wait: the arrival repaints the view, which asks again for what was stopped.
        if (ViewWait.count() > 0 && fViewRenderer->InFlight() &&
            fViewRenderer->StoppedCount() == stoppedBefore) {
            // While this is set, ViewPixelsArrived stores the pixels without raising ViewRendered,
            // as this very paint shows them. The former value comes back at the end of the block,
            // also when an exception leaves it.
            const QScopedValueRollback inPaint(fTakingViewInPaint, true);
            if (fViewRenderer->WaitFor(ViewWait))
                missing = fViewTiles.Missing(onPage);
        }
    }
    if (missing.isEmpty() && fShownTiles.TileCount() > 0) {
        fShownTiles.Clear(); // the view is whole: the pixels shown before are not needed
        if (fViewRenderer)
            fViewRenderer->LayPaperSoon(); // on the memory they let go
    }
    PaintAroundPage(ACanvas, place, ASrcRect, ADestRect, AClientRect);
    if (!missing.isEmpty()) {
        // The gap in canvas coordinates. It is laid white first, so a spot that the former view
        // never covered shows as paper.
        const QRect waiting = missing.translated(place.Origin).intersected(place.Visible);
        ACanvas.fillRect(waiting, Qt::white);
        if (fShownTiles.TileCount() > 0) {
            // From a former width of 1000 to 2000 now, fx is 2, and page pixel 400 of this view is
            // pixel 200 of the former one. The rectangle is widened by one pixel on each side so
            // that rounding and scaling leave no bare edge.
            const double fx = static_cast<double>(key.Scaled.width()) / shown.Scaled.width();
            const double fy = static_cast<double>(key.Scaled.height()) / shown.Scaled.height();
            const QRect before = QRectF(onPage.left() / fx, onPage.top() / fy,
                                        onPage.width() / fx, onPage.height() / fy)
                                     .toAlignedRect()
                                     .adjusted(-1, -1, 1, 1);
            ACanvas.save();
            ACanvas.setClipRect(waiting, Qt::IntersectClip);
            // The move has to come before the scaling: Origin is in canvas pixels and would
            // otherwise be multiplied by the zoom too.
            ACanvas.translate(place.Origin);
            ACanvas.scale(fx, fy);
            fShownTiles.Paint(ACanvas, QPoint(0, 0), before);
            ACanvas.restore();
        }
    }
    // Painted last, so pixels already there at this zoom cover both the paper and the scaled
    // former ones.
    fViewTiles.Paint(ACanvas, place.Origin, onPage);
}

void TTarnVectorImage::ViewPixelsArrived(TPdfViewRenderer::TResult result)
{
    // Pixels asked for before the last change of page, zoom or visibility no longer fit the cache
    // and are dropped; the paint that changed the key has made its own request.
    if (!(result.Key == fViewTiles.Key()))
        return;
    if (result.Pixels.isNull())
        fViewFailed = result.Key; // the paper stays white; the next page or zoom tries again
    else
        fViewTiles.Store(result.Area, result.Pixels);
    if (!fTakingViewInPaint)
        emit ViewRendered();
}

bool TTarnVectorImage::ViewRenderPending() const
{
    return fViewRenderer && fViewRenderer->InFlight();
}

void TTarnVectorImage::WaitForViewRender()
{
    if (fViewRenderer)
        fViewRenderer->Wait();
}

// For a library page the number comes from the library's selection and not from this image, which
// is why renders must restore that selection.
int TTarnVectorImage::Page() const
{
    if (UsingPDFLibrary && QuickPDF)
        return QuickPDF->SelectedPage();
    return TTarnLEADImage::Page();
}

void TTarnVectorImage::SetPage(int Value)
{
    if (!UsingPDFLibrary) {
        TTarnLEADImage::SetPage(Value);
        return;
    }
    if (!QuickPDF)
        return;
    if (Value < 0) {
        TTarnLEADImage::SetPage(Value);
        return;
    }
    // The old page and the parsed flag are read before the base class takes the new number. The
    // document is selected first, because the flag and the page belong to the selected document.
    const int old = StoredPage();
    QuickPDF->SelectDocument(fPDFDocument);
    const bool wasParsed = QuickPDF->GetPageParsed(Value);
    TTarnLEADImage::SetPage(Value);
    QuickPDF->SelectPage(Value);
    if ((Value == old && wasParsed) || fPDFPaintInhibit)
        return;
    // Going from page 3 to 4 renders and parses; setting 3 again after its parsed flag was cleared
    // only parses, and the bitmap stays. While painting is inhibited only the number changes, and
    // SetPDFPaintInhibit catches up later.
    QuickPDFError = !QuickPDFToBitmap(Value != old);
    ReportLoad(!QuickPDFError);
}

int TTarnVectorImage::InfoTotalPages() const
{
    if (UsingPDFLibrary && QuickPDF)
        return QuickPDF->PageCount();
    return TTarnLEADImage::InfoTotalPages();
}

int TTarnVectorImage::PageRotation() const
{
    return UsingPDFLibrary && QuickPDF ? QuickPDF->PageRotation() : 0;
}

double TTarnVectorImage::PageWidth() const
{
    if (UsingPDFLibrary)
        return QuickPDF ? static_cast<double>(Round(QuickPDF->PageWidth() / 72.0)) : 11;
    const int xres = FileInfo().XResolution;
    if (xres <= 0)
        return 0;
    return static_cast<double>(Round(static_cast<double>(fBitmapHdl.Width()) / xres));
}

bool TTarnVectorImage::IsVector() const
{
    // A raster page is none of the library's documents, whichever one the library selects.
    if (!QuickPDF || fPDFDocument < 1 || QuickPDF->DocumentCount() < 1 ||
        QuickPDF->GetOCGConfigOrderCount(1) < 1)
        return false;
    const int page = Page();
    // Layers and entities are known only after the parse, so an unparsed page passes on the
    // document's layer list alone. The counts below number pages from 0, the flag from 1: page 5
    // is asked for as 4.
    if (!QuickPDF->GetPageParsed(page))
        return true;
    return QuickPDF->GetPageLayerCount(page - 1) > 0 && QuickPDF->GetPageEntityCount(page - 1) > 0;
}

bool TTarnVectorImage::PageParsed() const
{
    return QuickPDF && QuickPDF->GetPageParsed(StoredPage());
}

int TTarnVectorImage::LayerCount() const
{
    // A raster page has no layers, whichever document the library selects.
    return QuickPDF && fPDFDocument >= 1 ? QuickPDF->GetOCGConfigOrderCount(1) : 0;
}

TPdfOCGConfigOrderItems TTarnVectorImage::OrderItems() const
{
    if (!QuickPDF)
        return {};
    // Built anew at each call. A layer's number is its position in this list plus one.
    return QuickPDF->BuildOCGConfigOrderItems(QuickPDF->GetOCGConfigDictionary(1).Key("Order"), 1);
}

std::string TTarnVectorImage::getLayerName(int Index) const
{
    TPdfOCGConfigOrderItems items = OrderItems();
    if (Index < 1 || Index > static_cast<int>(items.size()))
        return {};
    return items[Index - 1].ItemLabel;
}

bool TTarnVectorImage::getLayerVisible(int Layer) const
{
    return QuickPDF && QuickPDF->GetOptionalContentGroupVisible(Layer) == 1;
}

void TTarnVectorImage::setLayerVisible(int Layer, bool value)
{
    // Setting the value a layer already has stops here, so it cannot make held pixels stale for
    // nothing.
    if (!IsVector() || getLayerVisible(Layer) == value)
        return;
    // The pixels held show the old visibility; they are rendered again when next read.
    QuickPDF->SetOptionalContentGroupVisible(Layer, value);
}

int TTarnVectorImage::GetPDFOCGItemID(int Layer) const
{
    TPdfOCGConfigOrderItems items = OrderItems();
    // An entry of another type still takes up a layer number: if it comes first and a group
    // second, layer 1 gives 0 and the group is layer 2. GetPDFLayer is the way back, from ID to
    // number.
    if (Layer < 1 || Layer > static_cast<int>(items.size()) || items[Layer - 1].ItemType != 1)
        return 0;
    return QuickPDF->GetOptionalContentGroupIDFor(items[Layer - 1].ItemOCG);
}

int TTarnVectorImage::GetPDFLayer(int AOCGItemID) const
{
    if (!QuickPDF)
        return -1;
    TPdfOCGConfigOrderItems items = OrderItems();
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].ItemType == 1 &&
            QuickPDF->GetOptionalContentGroupIDFor(items[i].ItemOCG) == AOCGItemID)
            return static_cast<int>(i) + 1;
    return -1;
}

int TTarnVectorImage::GetPageLayerCount(int APage) const
{
    return QuickPDF ? QuickPDF->GetPageLayerCount(APage) : 0;
}

int TTarnVectorImage::GetPageEntityCount(int APage) const
{
    return QuickPDF ? QuickPDF->GetPageEntityCount(APage) : 0;
}

int TTarnVectorImage::EntityCount() const
{
    return QuickPDF ? QuickPDF->EntityCount() : 0;
}

int TTarnVectorImage::DocumentIndex() const
{
    return QuickPDF ? QuickPDF->DocumentIndex() : 0;
}

TRect TTarnVectorImage::ImageRect() const
{
    // Right and bottom are the last pixel, not one past it: 800 by 600 gives 799 and 599. For a
    // due page this needs no render.
    return {0, 0, BitmapWidth() - 1, BitmapHeight() - 1};
}

// Returns the ID of the open document with that file name, or -1. The name can be read only from
// the selected document, so each one is selected in turn and the former selection is put back at
// the end.
int TTarnVectorImage::IsPDFLoaded(const std::string& sFileName)
{
    if (!QuickPDF)
        return -1;
    const int selected = QuickPDF->SelectedDocument();
    int found = -1;
    for (int i = 1; i <= QuickPDF->DocumentCount() && found < 0; ++i) {
        int id = QuickPDF->GetDocumentID(i);
        QuickPDF->SelectDocument(id);
        if (SameText(QuickPDF->DocumentFileName(), sFileName))
            found = id;
    }
    if (selected > 0)
        QuickPDF->SelectDocument(selected);
    return found;
}

void TTarnVectorImage::IterateEntities(int Layer)
{
    if (!QuickPDF)
        return;
    // The library has a single handler, so each run puts this image's own in place of whichever
    // was set before.
    QuickPDF->OnEnumerateEntity = OnEnumerateEntity;
    QuickPDF->EnumerateEntities(Layer, Page(), fPDFDocument);
}

void TTarnVectorImage::SelectDocument(int Document)
{
    if (QuickPDF)
        QuickPDF->SelectDocument(Document);
    fPDFDocument = Document;
}

void TTarnVectorImage::SetPDFDocument(int Value)
{
    SelectDocument(Value);
    TTarnLEADImage::SetPage(-1);
}

void TTarnVectorImage::SetPDFPaintInhibit(bool Value)
{
    if (Value == fPDFPaintInhibit)
        return;
    fPDFPaintInhibit = Value;
    // Pages set while painting was inhibited were neither measured nor parsed; this does it once,
    // for the page stored last.
    if (!Value)
        QuickPDFToBitmap(true);
}

bool TTarnVectorImage::CanRemove(int ADocumentID) const
{
    return CanDelete(ADocumentID, 0);
}

bool TTarnVectorImage::CanDelete(int ADocumentID, int APage) const
{
    if (!QuickPDF)
        return false;
    const int index = QuickPDF->FindDocument(ADocumentID);
    // A document that is not in the store has no parsed page that could be lost. Index 0 is the
    // reserved entry, found for ID -1: an image that shows no library document therefore never
    // passes, and DeleteDrawing does nothing for it.
    if (index < 0)
        return true;
    if (index == 0)
        return false;
    return !QuickPDF->Parsed(index, APage);
}

void TTarnVectorImage::DeleteDrawing(const std::string& AFileName, int APage)
{
    if (QuickPDF && FullFileName() == AFileName && CanDelete(fPDFDocument, APage))
        QuickPDF->RemoveDocument(fPDFDocument);
}

void TTarnVectorImage::Assign(const TTarnLEADImage& Value)
{
    TTarnLEADImage::Assign(Value);
    SetMaxZoom(Value.MaxZoom());
    fDrawingBitmap = TRasterBitmap{};
    const auto* source = dynamic_cast<const TTarnVectorImage*>(&Value);
    if (!source) {
        // A plain raster image: its pixels are the page now.
        ForgetPDFPage();
        return;
    }
    if (!QuickPDF)
        QuickPDF = source->QuickPDF;
    // A page still due is taken over as due: its number, size and resolution are copied and
    // nothing is rendered. The drawing bitmap is copied only when the source already has one.
    fPDFPaintInhibit = source->fPDFPaintInhibit;
    fRenderResolution = source->fRenderResolution;
    fPendingPage = source->fPendingPage;
    fPageSize = source->fPageSize;
    fPagePending = source->fPagePending;
    if (source->fDrawingBitmap.Allocated())
        RasterCopyBitmap(fDrawingBitmap, source->fDrawingBitmap, 1);
    if (source->QuickPDF) {
        fPDFDocument = source->fPDFDocument;
        UsingPDFLibrary = source->UsingPDFLibrary;
        source->QuickPDF->SelectDocument(fPDFDocument);
        source->QuickPDF->SelectPage(source->StoredPage());
    }
}

std::string TTarnVectorImage::ErrorMsg() const
{
    if (fLastError == pdfRenderFailed)
        return "Error rendering image - " + (QuickPDF ? QuickPDF->LastRenderError() : "");
    if (fLastError == pdfNotVectorDocument)
        return "Error converting TBitmap to Dib";
    // Takes the library's code back out: a code of 401 was recorded as the base minus 401, and the
    // base minus that value is 401 again.
    if (fLastError <= pdfLoadFailedBase)
        return "PDF Error " + std::to_string(-fLastError + pdfLoadFailedBase);
    return TTarnLEADImage::ErrorMsg();
}

int TTarnVectorImage::BitmapWidth() const
{
    return fPagePending ? fPageSize.cx : TTarnLEADImage::BitmapWidth();
}

int TTarnVectorImage::BitmapHeight() const
{
    return fPagePending ? fPageSize.cy : TTarnLEADImage::BitmapHeight();
}

// The page due is rendered at the render resolution, whatever an owner preset since.
int TTarnVectorImage::BitmapXRes() const
{
    return fPagePending ? fRenderResolution : TTarnLEADImage::BitmapXRes();
}

int TTarnVectorImage::BitmapYRes() const
{
    return fPagePending ? fRenderResolution : TTarnLEADImage::BitmapYRes();
}

// Reading the bitmap triggers the render. The reference comes back even when that fails, so a
// caller must be ready for a bitmap without pixels.
TRasterBitmap& TTarnVectorImage::BitmapHdl()
{
    EnsurePageBitmap();
    return fBitmapHdl;
}

TRasterBitmap& TTarnVectorImage::DrawingBitmap()
{
    EnsurePageBitmap();
    return fDrawingBitmap;
}

bool TTarnVectorImage::Save(const std::string& sFileName, int iFormat, int iBitsPerPixel,
                            int iQuality, int iFlags)
{
    // The base class is called only once the pixels exist; without them the result is false and
    // nothing is saved.
    return EnsurePageBitmap() &&
           TTarnLEADImage::Save(sFileName, iFormat, iBitsPerPixel, iQuality, iFlags);
}

std::optional<TRasterBitmap> TTarnVectorImage::Bitmap()
{
    if (!EnsurePageBitmap())
        return std::nullopt;
    return TTarnLEADImage::Bitmap();
}

bool TTarnVectorImage::PaintDC(QPainter& hDevContext, const TRect& ASrcRect, const TRect& ADestRect,
                               const TRect& AClipRect)
{
    // Unlike PaintCanvas, this draws from the page bitmap, so a due page is rendered in full at
    // its own resolution first.
    return EnsurePageBitmap() &&
           TTarnLEADImage::PaintDC(hDevContext, ASrcRect, ADestRect, AClipRect);
}

bool TTarnVectorImage::Copy(int iFlags)
{
    return EnsurePageBitmap() && TTarnLEADImage::Copy(iFlags);
}

} // namespace tarn
