/*
 * Shows a raster page in a scrollable, zoomable view and turns mouse and scroll bar input into
 * panning, zooming or calls to the owner's handlers. fGeom maps between drawing pixels and screen
 * pixels, and layout, scroll bars, hit tests and painting work from it. Painting renders the page
 * into a layer that is reused while fLayerValid holds, composes the canvas from it, then lets
 * OnDraw run before the canvas is shown. Code that changes pixels or layout must therefore clear
 * fLayerValid, and refit the geometry before the scroll bars are set from it. Without an image,
 * the queries return zeros, white or empty text.
 */
#include "display/raster/TarnLEADViewer.h"

#include "Components/oem/FormatSettings.h"
#include "Components/oem/TarnNumbers.h"
#include "platform/core/ScopeExit.h"
#include "platform/qt/QtConvert.h"
#include "platform/raster/RasterCodes.h"
#include "widgets/BusyDialog.h"
#include "widgets/HandlerGuard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyle>
#include <cstring>

namespace tarn {

namespace {

constexpr const char* kShouldNotDoThis = "Should not do this";
constexpr const char* kNotImplemented = "Function not yet imlimented";

// Moves the pixels of an RGB32 image by (dx, dy) in place; what moves in is left as it was.
void ShiftImage(QImage& img, int dx, int dy)
{
    const int w = img.width(), h = img.height();
    const int cols = w - std::abs(dx);
    const int rows = h - std::abs(dy);
    // A shift as large as the image leaves no pixel to keep, so nothing is copied. The absolute
    // values make this hold for both directions.
    if (cols <= 0 || rows <= 0)
        return;
    const size_t bytes = static_cast<size_t>(cols) * 4;
    // Just one of the two offsets can be nonzero. In an 800 pixel wide image, dx = 30 copies 770
    // pixels from column 0 to column 30, and dx = -30 copies 770 pixels from column 30 to column
    // 0.
    const int srcX = std::max(-dx, 0), dstX = std::max(dx, 0);
    const auto move = [&](int y) {
        // With dy = 0 the source and target lie in the same row and overlap, which memmove allows
        // and memcpy does not.
        std::memmove(img.scanLine(y + dy) + dstX * 4, img.constScanLine(y) + srcX * 4, bytes);
    };
    // Rows moving down are copied from the bottom up, so that each source row is read before it is
    // overwritten. With h = 600 and dy = 20 the first copy is row 579 to row 599. The other branch
    // goes top down for the same reason: dy = -20 starts with row 20 to row 0.
    if (dy > 0) {
        for (int y = h - 1 - dy; y >= 0; --y)
            move(y);
    } else {
        for (int y = -dy; y < h; ++y)
            move(y);
    }
}

int ScrollBarExtent(const QWidget* w)
{
    return w->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, w);
}

} // namespace

TTarnLEADViewer::TTarnLEADViewer(QWidget* parent) : TTarnCustomViewer(parent)
{
    // The panel reports its resizes to eventFilter(), which uses fPaintBox. Its geometry is first
    // set by LayoutChildren() at the end of the constructor, when all the child controls exist.
    fImagePanel = new QWidget(this);
    fImagePanel->installEventFilter(this);
    fPaintBox = new TTarnPaintBox(fImagePanel);
    fScrollBarH = new TTarnScrollBar(Qt::Horizontal, this);
    fScrollBarV = new TTarnScrollBar(Qt::Vertical, this);
    for (TTarnScrollBar* bar : {fScrollBarH, fScrollBarV}) {
        bar->setEnabled(false);
        bar->hide();
        bar->OnScroll = [this, bar](TScrollCode code, int& pos, TObject*) {
            ScrollBarScroll(bar, code, pos);
        };
    }
    fPaintBox->OnRender = [this] { PaintView(); };
    fPaintBox->OnMouseDown = [this](TMouseButton b, TShiftState s, int x, int y, TObject*) {
        PaintBoxMouseDown(b, s, x, y);
    };
    fPaintBox->OnMouseMove = [this](TShiftState s, int x, int y, TObject*) {
        PaintBoxMouseMove(s, x, y);
    };
    fPaintBox->OnMouseUp = [this](TMouseButton b, TShiftState s, int x, int y, TObject*) {
        PaintBoxMouseUp(b, s, x, y);
    };
    // The owner's handler is looked up when the event arrives, not here, so it may be assigned or
    // replaced after construction.
    fPaintBox->OnMouseEnter = [this](TObject* sender) {
        if (OnMouseEnter)
            OnMouseEnter(sender);
    };
    fPaintBox->OnMouseLeave = [this](TObject* sender) {
        if (OnMouseExit)
            OnMouseExit(sender);
    };
    SetColor(clBtnFace);
    LayoutChildren();
}

TTarnLEADViewer::~TTarnLEADViewer() = default;

// ---- Layout of the child controls ------------------------------------------------------------

void TTarnLEADViewer::LayoutChildren()
{
    // isVisibleTo(this) tells whether a bar would show with the viewer, even while the viewer
    // itself is still hidden; isVisible() would be false then and the panel would cover the room
    // the bars need. The horizontal bar takes the full width and the vertical one ends above it.
    // At 800 by 600 with an extent of 16 the panel becomes 784 by 584.
    const int extent = ScrollBarExtent(this);
    const int hb = fScrollBarH->isVisibleTo(this) ? extent : 0;
    const int vb = fScrollBarV->isVisibleTo(this) ? extent : 0;
    const int w = width(), h = height();
    fScrollBarH->setGeometry(0, h - hb, w, hb);
    fScrollBarV->setGeometry(w - vb, 0, vb, std::max(h - hb, 0));
    fImagePanel->setGeometry(0, 0, std::max(w - vb, 0), std::max(h - hb, 0));
}

void TTarnLEADViewer::resizeEvent(QResizeEvent* event)
{
    TTarnCustomViewer::resizeEvent(event);
    LayoutChildren();
}

bool TTarnLEADViewer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == fImagePanel && event->type() == QEvent::Resize) {
        // No layout manager sizes the paint box, so it follows the panel here. It is resized
        // before ImagePanelResize() so that an OnResize handler already finds the new
        // LogicalWidth() and LogicalHeight().
        fPaintBox->setGeometry(fImagePanel->rect());
        RunHandler([this] { ImagePanelResize(); });
    }
    return TTarnCustomViewer::eventFilter(watched, event);
}

void TTarnLEADViewer::ImagePanelResize()
{
    // Sizes given to a hidden viewer are not reported and leave fResized alone, so the
    // notification waits for a resize that happens while the viewer is visible. Once fResized is
    // set, later resizes pass without calling OnResize.
    if (!isVisible())
        return;
    if (!fResized && OnResize)
        OnResize(this);
    fResized = true;
}

void TTarnLEADViewer::SetColor(TColor Value)
{
    fColor = Value;
    fPaintBox->SetColor(ToQColor(Value));
}

// ---- Interface operations ---------------------------------------------------------------------

void TTarnLEADViewer::SetAnti_Aliasing(bool Value)
{
    TTarnCustomViewer::SetAnti_Aliasing(Value);
    if (fLEADImage)
        fLEADImage->AntiAliasing = true;
}

void TTarnLEADViewer::SetDithering(bool Value)
{
    TTarnCustomViewer::SetDithering(Value);
    if (fLEADImage)
        fLEADImage->Dithering = true;
}

void TTarnLEADViewer::SetZoomRectangle(bool Value)
{
    TTarnCustomViewer::SetZoomRectangle(Value);
    // Switching the mode off in the middle of a drag has to end that drag. The outline is drawn by
    // inversion, so drawing it once more at the same corners removes it; fRectDrawn tells whether
    // there is one to remove.
    if (!Value && fRectZooming) {
        if (fRectDrawn)
            DrawRubberRectangle();
        fRectZooming = false;
    }
}

// Replaces the stored rotation, in hundredths of a degree, whereas doRotate() turns the bitmap and
// adds to the stored value.
void TTarnLEADViewer::SetRotation(int Value)
{
    TTarnCustomViewer::SetRotation(Value);
    fRotation = Value;
}

TFRect TTarnLEADViewer::DrawingRectangle() const
{
    if (!fLEADImage)
        return {};
    // The far corner is the last pixel, not the size: a page 2550 pixels wide ends at X = 2549.
    // DrawingExtents() returns the full 2550.
    return {{0, 0, 0},
            {static_cast<double>(fLEADImage->BitmapWidth() - 1),
             static_cast<double>(fLEADImage->BitmapHeight() - 1), 0}};
}

QPaintDevice* TTarnLEADViewer::DrawCanvas()
{
    return &fPaintBox->Canvas();
}

int TTarnLEADViewer::DpiX() const
{
    return fLEADImage ? fLEADImage->BitmapXRes() : 0;
}

void TTarnLEADViewer::SetDpiX(int Value)
{
    if (fLEADImage)
        fLEADImage->SetBitmapXRes(Value);
}

int TTarnLEADViewer::DpiY() const
{
    return fLEADImage ? fLEADImage->BitmapYRes() : 0;
}

void TTarnLEADViewer::SetDpiY(int Value)
{
    if (fLEADImage)
        fLEADImage->SetBitmapYRes(Value);
}

// Eight lines with the locale's decimal separator, for example
// "Rotation: 0.00\nWidth(pixels): 2550\nHeight(pixels): 3300\nWidth(in): 8.50\n
//  Height(in): 11.00\nBitsPerPixel: 8\nDpi(H): 300\nDpi(V): 300".
std::string TTarnLEADViewer::DrawingInfo()
{
    const TFormatSettings& fs = FormatSettings();
    const int w = fLEADImage ? fLEADImage->BitmapWidth() : 0;
    const int h = fLEADImage ? fLEADImage->BitmapHeight() : 0;
    const int bits = fLEADImage ? fLEADImage->BitmapBits() : 0;
    const int xRes = DpiX(), yRes = DpiY();
    // The rotation is kept in hundredths of a degree, so 450 prints as 4.50.
    std::string info =
        "Rotation: " + FloatToStrF(fRotation / 100.0, TFloatFormat::ffFixed, 5, 2, fs);
    info += "\nWidth(pixels): " + IntToStr(w);
    info += "\nHeight(pixels): " + IntToStr(h);
    // Each size in inches is left out when its resolution is 0, which avoids a division by zero.
    // Without an image the text therefore has six lines instead of eight.
    if (xRes != 0)
        info += "\nWidth(in): " +
                FloatToStrF(static_cast<double>(SizeX()) / xRes, TFloatFormat::ffFixed, 6, 2, fs);
    if (yRes != 0)
        info += "\nHeight(in): " +
                FloatToStrF(static_cast<double>(SizeY()) / yRes, TFloatFormat::ffFixed, 6, 2, fs);
    info += "\nBitsPerPixel: " + IntToStr(bits);
    info += "\nDpi(H): " + IntToStr(xRes);
    info += "\nDpi(V): " + IntToStr(yRes);
    return info;
}

std::string TTarnLEADViewer::FileName() const
{
    return fLEADImage ? fLEADImage->FileName() : std::string();
}

std::string TTarnLEADViewer::FullFileName() const
{
    return fLEADImage ? fLEADImage->FullFileName() : std::string();
}

void TTarnLEADViewer::SetFullFileName(const std::string& Value)
{
    if (fLEADImage)
        fLEADImage->SetFullFileName(Value);
}

void TTarnLEADViewer::SetFileName(const std::string& /*Value*/)
{
    // The name cannot be set by itself, whether or not there is an image. File and page are chosen
    // together through setFileNamePaged(); the setters for the page count and the page number
    // throw in the same way.
    throw eLEADViewerException(kShouldNotDoThis);
}

int TTarnLEADViewer::LogicalHeight() const
{
    return fPaintBox->height();
}
int TTarnLEADViewer::LogicalWidth() const
{
    return fPaintBox->width();
}
int TTarnLEADViewer::ImageHeight() const
{
    return fImagePanel->height();
}
int TTarnLEADViewer::ImageWidth() const
{
    return fImagePanel->width();
}

int TTarnLEADViewer::Pages() const
{
    return fLEADImage ? fLEADImage->InfoTotalPages() : 0;
}

void TTarnLEADViewer::SetPages(int /*Value*/)
{
    throw eLEADViewerException(kShouldNotDoThis);
}

int TTarnLEADViewer::PageNo() const
{
    return fLEADImage ? fLEADImage->Page() : 0;
}

void TTarnLEADViewer::SetPageNo(int /*Value*/)
{
    throw eLEADViewerException(kShouldNotDoThis);
}

void TTarnLEADViewer::SetScale(double /*Value*/)
{
    throw eLEADViewerException(kNotImplemented);
}

int TTarnLEADViewer::SizeX() const
{
    return fLEADImage ? fLEADImage->BitmapWidth() : 0;
}
int TTarnLEADViewer::SizeY() const
{
    return fLEADImage ? fLEADImage->BitmapHeight() : 0;
}

void TTarnLEADViewer::SetViewScrollBars(bool Value)
{
    fViewScrollBars = Value;
    // Visibility must change before LayoutChildren() runs, because the layout reads it to decide
    // how much room the bars take.
    fScrollBarH->setVisible(Value);
    fScrollBarV->setVisible(Value);
    LayoutChildren();
}

QMenu* TTarnLEADViewer::ViewPopupMenu() const
{
    return fPaintBox->PopupMenu();
}

void TTarnLEADViewer::SetViewPopupMenu(QMenu* Value)
{
    fPaintBox->SetPopupMenu(Value);
    WatchComponent(Value);
}

TCursor TTarnLEADViewer::TakeoffCursor() const
{
    return fPaintBox->CursorId();
}

void TTarnLEADViewer::ChangeTakeoffCursor(TCursor Value)
{
    // The value is also kept for UpdateCursor(), which falls back to it when the active tool is
    // neither a zoom nor a pan tool. The paint box takes the cursor at once, whatever the tool,
    // until the next UpdateCursor().
    fTakeoffCursor = Value;
    if (fPaintBox->CursorId() != Value)
        fPaintBox->SetCursorId(Value);
}

void TTarnLEADViewer::InvalidateControl()
{
    // Clearing the flag makes the next RenderPageLayer() paint the whole page instead of shifting
    // or keeping the pixels it has.
    fLayerValid = false;
    fPaintBox->InvalidatePicture();
    fScrollBarH->update();
    fScrollBarV->update();
}

TPoint TTarnLEADViewer::ZoomOrigin()
{
    return {fGeom.PictureRect.Left, fGeom.PictureRect.Top};
}

TTarnRealPoint TTarnLEADViewer::DrawingExtents() const
{
    return {static_cast<double>(SizeX()), static_cast<double>(SizeY())};
}

TTarnRealPoint TTarnLEADViewer::DrawingOrigin() const
{
    return {static_cast<double>(fGeom.PictureRect.Left),
            static_cast<double>(fGeom.PictureRect.Top)};
}

TPoint TTarnLEADViewer::PictureRectCenter() const
{
    const TRect& r = fGeom.PictureRect;
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

TPoint TTarnLEADViewer::ViewerSize() const
{
    return {fPaintBox->width(), fPaintBox->height()};
}

bool TTarnLEADViewer::Error(std::string& /*ErrorMess*/)
{
    throw eLEADViewerException(kNotImplemented);
}

void TTarnLEADViewer::ResetDrawing()
{
    TTarnCustomViewer::ResetDrawing();
    ReloadDrawing();
    SetRotation(0);
}

void TTarnLEADViewer::RestoreToFullSize()
{
    // The order matters: the fit computes the geometry, the scroll bars take their range from it,
    // and SizeChange() follows once both agree. The repaint comes last and is left out while
    // painting is inhibited.
    InitializeDrawingRects();
    UpdateScrollBars();
    SizeChange();
    if (!PaintInhibit())
        InvalidateControl();
}

TPoint TTarnLEADViewer::GetPoint(const TFPoint& P)
{
    return PointDrawingToScreen({P.X, P.Y});
}

TPoint TTarnLEADViewer::PointDrawingToScreen(const TTarnRealPoint& inPoint)
{
    return fGeom.DrawingToScreen(inPoint);
}

TTarnRealPoint TTarnLEADViewer::PointScreenToDrawing(const TPoint& InPoint)
{
    return fGeom.ScreenToDrawing(InPoint);
}

void TTarnLEADViewer::ReloadDrawing()
{
    // A screen cursor other than the default counts as work in progress, so a reload requested
    // during another one does nothing. It also needs an image and a handler to do the loading.
    if (ScreenCursor() != crDefault || !fLEADImage || !OnResetDrawing)
        return;
    SetScreenCursor(crHourGlass);
    // The default cursor comes back on every way out, including an exception from OnResetDrawing.
    const TScopeExit restore([] { SetScreenCursor(crDefault); });
    // The handler has to set this to true to confirm the reload. Otherwise the present zoom and
    // position stay as they are.
    bool result = false;
    OnResetDrawing(result, this);
    if (result)
        RestoreToFullSize();
}

void TTarnLEADViewer::doRotate(int newRotation, TColor Color)
{
    if (!fLEADImage)
        return;
    constexpr TColor kWhite = 0xFFFFFF;
    bool rotated = false;
    // Angles are in hundredths of a degree, so multiples of 9000 are quarter turns and run
    // directly, without a progress window. An angle such as 450, or 4.5 degrees, takes the path
    // with the busy window.
    if (newRotation % 9000 != 0) {
        BusyDialog = std::make_unique<TBusyDialog>(window());
        // The window lives in a member so that the progress handler can reach it. It is released
        // when this block ends, also when Execute() throws.
        const TScopeExit forget([this] { BusyDialog.reset(); });
        BusyDialog->SetScreenCenter(true);
        BusyDialog->SetDialogCaption("Deskew/Rotate Drawing");
        BusyDialog->SetProgressVisible(true);
        BusyDialog->SetProgressMax(100);
        BusyDialog->SetProgress(0);
        BusyDialog->Tag = newRotation;
        // rotated is captured by reference, so this handler must not run after Execute() has
        // returned.
        BusyDialog->OnExecute = [this, newRotation, &rotated](TObject*) {
            TTarnLEADImage* image = fLEADImage;
            // An exception of the rotation ends the busy window itself (result 3).
            const TScopeExit end([image] {
                // The image outlives the busy window, so the progress handler, which captures this
                // viewer, is removed however the rotation ends.
                image->EnableProgressEvent = false;
                image->OnProgress = nullptr;
            });
            image->OnProgress = [this](int Percent, bool& Cancel, TObject*) {
                if (BusyDialog)
                    BusyDialog->SetProgress(Percent);
                // The rotation runs on this thread, and handling events here lets the busy window
                // repaint in the meantime. Other events are handled too, so code they reach can
                // run while the bitmap is being rotated. Cancel is set to false on every call, so
                // the rotation cannot be stopped from here.
                QCoreApplication::processEvents();
                Cancel = false;
            };
            image->EnableProgressEvent = true;
            BusyDialog->SetStatusMessage("");
            QCoreApplication::processEvents();
            // RotateBitmap() counts angles in the opposite direction to the viewer, hence the
            // sign: 450 here is passed as -450. The quarter turn branch negates in the same way.
            rotated = image->RotateBitmap(-newRotation, kWhite);
            if (BusyDialog)
                BusyDialog->CloseDialog();
        };
        BusyDialog->Execute();
    } else {
        fLEADImage->EnableProgressEvent = false;
        rotated = fLEADImage->RotateBitmap(-newRotation, kWhite);
    }
    // A rotation that did not happen is reported and changes nothing: neither the layout nor
    // the rotation the owner stores with the drawing.
    if (!rotated)
        throw eLEADViewerException("The drawing could not be rotated: " + fLEADImage->ErrorMsg());
    // The drawing bitmap is brought up to date before the view is fitted, because a rotation can
    // change the page size: a quarter turn makes 2550 by 3300 into 3300 by 2550. The stored
    // rotation changes only after both steps, and is summed without wrapping, so 27000 plus 18000
    // gives 45000.
    UpdateDrawingBitmap();
    RestoreToFullSize();
    fRotation += newRotation;
    TTarnCustomViewer::doRotate(newRotation, Color);
}

void TTarnLEADViewer::setAllTools(TTool newTool, TTool newToolShift, TTool newToolControl,
                                  TTool newToolControlShift)
{
    fTool = newTool;
    fToolShift = newToolShift;
    fToolControl = newToolControl;
    fToolControlShift = newToolControlShift;
}

void TTarnLEADViewer::setFileNamePaged(const std::string& newFileName, int newPage)
{
    if (fLEADImage)
        fLEADImage->LoadFile(newFileName, newPage);
}

void TTarnLEADViewer::SetLEADImage(TTarnLEADImage* Value)
{
    // All connections from the old image to this viewer are dropped, so its later signals no
    // longer touch the layer or the load state. Setting the same image again skips both this and
    // the connecting below, since a second set of connections would run each handler twice. Null
    // detaches the viewer.
    if (fLEADImage && fLEADImage != Value)
        disconnect(fLEADImage, nullptr, this, nullptr);
    if (Value && Value != fLEADImage) {
        connect(Value, &TTarnLEADImage::ViewRendered, this, [this] {
            // The page layer is painted again from the pixels the image holds now.
            fLayerValid = false;
            fPaintBox->InvalidatePicture();
        });
        // Whoever waits for this viewer's drawing stops at a load that fails; a new load
        // starts without the drawing and without the error.
        connect(Value, &TTarnLEADImage::LoadStarted, this, [this] { SetDrawingLoaded(false); });
        connect(Value, &TTarnLEADImage::LoadFailed, this, [this] {
            SetDrawingLoaded(false);
            SetDrawingLoadError(true);
            // The page layer shows what the image holds after the failure.
            fLayerValid = false;
            fPaintBox->InvalidatePicture();
        });
    }
    fLEADImage = Value;
    // The layer may still hold the previous image's page. This only marks it as stale; no repaint
    // is requested here.
    fLayerValid = false;
}

// Brings the page layer to its final pixels before returning, for callers that cannot wait for a
// later repaint. The number of passes is limited, so it returns even if each pass asks for more
// pixels.
void TTarnLEADViewer::WaitUntilRendered()
{
    if (!fLEADImage || PaintInhibit())
        return;
    // Each pass paints the page layer, which asks for the pixels it lacks, and waits for
    // them; a pass that asks for nothing leaves the layer finished.
    for (int pass = 0; pass < 4; ++pass) {
        RenderPageLayer();
        if (!fLEADImage->ViewRenderPending())
            break;
        fLEADImage->WaitForViewRender();
    }
    fPaintBox->InvalidatePicture();
}

void TTarnLEADViewer::UpdateMagWindow(const TTarnRealPoint& /*AMagCenter*/) {}

// ---- Own operations ---------------------------------------------------------------------------

int TTarnLEADViewer::BitsPerPixel() const
{
    return fLEADImage ? fLEADImage->BitmapBits() : 0;
}

TPoint TTarnLEADViewer::Center() const
{
    return fGeom.Center(fPaintBox->width(), fPaintBox->height());
}

TRect TTarnLEADViewer::DrawingRect() const
{
    return {0, 0, SizeX() - 1, SizeY() - 1};
}

TRect TTarnLEADViewer::PanRect() const
{
    return fGeom.PanRect(fPaintBox->width(), fPaintBox->height());
}

TColor TTarnLEADViewer::GetColor(const TPoint& thePoint) const
{
    if (!fLEADImage)
        return 0xFFFFFF;
    const TRasterBitmap& bitmap = fLEADImage->BitmapHdl();
    if (!bitmap.Allocated())
        return 0xFFFFFF;
    const TTarnRealPoint d = fGeom.ScreenToDrawing(thePoint);
    // The raster function takes the row before the column, hence Y first. The screen point is
    // converted to drawing pixels and rounded to the nearest one.
    return RasterGetPixelColor(bitmap, static_cast<int>(Round(d.Y)), static_cast<int>(Round(d.X)));
}

// ---- Colour auto-trace -------------------------------------------------------------------------

namespace {

// Marks "no point" in both coordinates of the result. Page pixels start at 0, so a point that was
// found can never equal it.
constexpr int kNoTracePoint = -2147483647;

// Reads the page bitmap's pixels; outside it there are none.
TTracePixelReader BitmapPixels(const TRasterBitmap& bitmap)
{
    // The reader keeps a reference, so the bitmap must outlive it; both users below keep their
    // tracer local to one call. Returning false beyond the edges lets a tracer probe past the page
    // without reading outside the pixels.
    return [&bitmap](int x, int y, TColor& color) {
        if (x < 0 || y < 0 || x >= bitmap.Width() || y >= bitmap.Height())
            return false;
        color = RasterGetPixelColor(bitmap, y, x);
        return true;
    };
}

} // namespace

// Looks for the line pixel nearest to a drawing position and returns kNoTracePoint in both
// coordinates if there is none, so callers must test for that before using the point.
TPoint TTarnLEADViewer::FindTracePoint(double x, double y, TColor BackColor)
{
    const TPoint none{kNoTracePoint, kNoTracePoint};
    // Before the first layout there is no zoom to measure nine screen pixels by.
    if (!fLEADImage || !(fGeom.Zoom > 0))
        return none;
    const TRasterBitmap& bitmap = fLEADImage->BitmapHdl();
    if (!bitmap.Allocated())
        return none;
    const TAutoTracer tracer(BitmapPixels(bitmap), BackColor, fMaxColorVar);
    // The search distance is nine screen pixels converted to drawing pixels, so it feels the same
    // at every zoom: 36 pixels at zoom 0.25, and 5 at zoom 2, where 4.5 is rounded.
    const auto found =
        tracer.NearestLinePixel({static_cast<int>(Round(x)), static_cast<int>(Round(y))},
                                static_cast<int>(Round(9 / fGeom.Zoom)));
    return found ? *found : none;
}

int TTarnLEADViewer::AutoTrace(const TTarnRealPoint& AStart, const TTarnRealPoint& ADir,
                               const TTarnRealPoint& AEnd, int ATraceRes, TColor BackColor,
                               TPointDynArray& APoints)
{
    // Checked before anything else because the resolution is a divisor below. A bad value throws
    // even when there is no image, while a missing image or bitmap is reported through the return
    // value.
    if (ATraceRes < 1)
        throw eLEADViewerException("The trace resolution must be at least 1 point per inch");
    if (!fLEADImage)
        return atNoBitmapOrTooLong;
    const TRasterBitmap& bitmap = fLEADImage->BitmapHdl();
    if (!bitmap.Allocated())
        return atNoBitmapOrTooLong;
    const TAutoTracer tracer(BitmapPixels(bitmap), BackColor, 0.8);
    // Points per inch become page pixels per point, by integer division that drops the remainder:
    // 300 dpi with 100 points per inch gives 3, and with 40 gives 7. The horizontal resolution
    // serves for both directions.
    return tracer.Trace(AStart, ADir, AEnd, DpiX() / ATraceRes, APoints);
}

void TTarnLEADViewer::CopyToClipboard()
{
    if (fLEADImage)
        fLEADImage->Copy(0);
}

void TTarnLEADViewer::UpdateDrawingBitmap()
{
    fLayerValid = false;
    if (fLEADImage)
        fLEADImage->UpdateDrawingBitmap();
}

void TTarnLEADViewer::InitializeDrawingRects()
{
    if (!fLEADImage)
        return;
    fLayerValid = false;
    // The lower zoom limit is passed on only when the fit succeeds; otherwise the previous limit
    // stays in force.
    if (fGeom.Fit(fLEADImage->BitmapWidth(), fLEADImage->BitmapHeight(), fPaintBox->width(),
                  fPaintBox->height()))
        SetMinZoom(fGeom.MinZoom);
}

void TTarnLEADViewer::LoadFromBitmap()
{
    throw eLEADViewerException(kNotImplemented);
}

void TTarnLEADViewer::SaveToBMP(const std::string& /*FileName*/)
{
    throw eLEADViewerException(kNotImplemented);
}

void TTarnLEADViewer::UpdateScrollBars()
{
    // Setting the parameters may make the bars report a scroll. The flag makes ScrollBarScroll()
    // ignore that, so the picture does not move in answer to its own position, and the old value
    // returns at the end of the scope. The track positions are reset to -1, meaning that no thumb
    // drag is under way.
    const QScopedValueRollback<bool> ignoring(fIgnoreScrollBar, true);
    FHTrackPos = -1;
    FVTrackPos = -1;
    fScrollBarH->SetParams(fGeom.HorizontalBar(fPaintBox->width()));
    fScrollBarV->SetParams(fGeom.VerticalBar(fPaintBox->height()));
}

// Turns one bar's scroll events into picture moves. The line and page steps move at once, while
// thumb drags go through tracking(), which follows the thumb or waits for its release depending on
// PanContDisplay().
void TTarnLEADViewer::ScrollBarScroll(TTarnScrollBar* bar, TScrollCode ScrollCode, int& ScrollPos)
{
    if (fIgnoreScrollBar)
        return;
    const bool horizontal = bar == fScrollBarH;
    fPanning = ScrollCode != scEndScroll;
    int& track = horizontal ? FHTrackPos : FVTrackPos;
    const int view = horizontal ? fPaintBox->width() : fPaintBox->height();
    const auto move = [this, horizontal](int d) {
        if (d != 0)
            MovePicture(horizontal ? d : 0, horizontal ? 0 : d, false);
    };
    // The geometry turns the wanted distance into the actual move from the present edge of the
    // picture. DestRect is read at each call, so it reflects the moves made before.
    const auto towardStart = [&](int n) {
        const TRect& D = fGeom.DestRect;
        move(fGeom.ScrollTowardStart(horizontal ? D.Left : D.Top, n));
    };
    const auto towardEnd = [&](int n) {
        const TRect& D = fGeom.DestRect;
        move(fGeom.ScrollTowardEnd(horizontal ? D.Right : D.Bottom, view, n));
    };
    const auto moveFromTo = [&](int q, int p) {
        if (p < q)
            towardStart(q - p);
        else if (p > q)
            towardEnd(p - q);
    };
    // With continuous display, the first event only records the position and later ones move the
    // picture from the bar's position to the new one. Without it, the first event stores the
    // starting position and the picture moves once at the end: a drag from 100 to 160 gives a
    // single towardEnd(60). An end event with track at -1, as after a line or page step, moves
    // nothing.
    const auto tracking = [&](bool final) {
        if (PanContDisplay()) {
            if (track != -1)
                moveFromTo(bar->Position(), ScrollPos);
            // Assigned after the move, because UpdateScrollBars() resets the track positions and
            // would undo a value stored earlier if the move leads to it.
            track = final ? -1 : ScrollPos;
        } else if (final) {
            if (track != -1) {
                moveFromTo(track, ScrollPos);
                track = -1;
            }
        } else if (track == -1) {
            track = bar->Position();
        }
    };
    switch (ScrollCode) {
    case scLineUp:
        if (bar->Position() > bar->Min())
            towardStart(bar->SmallChange());
        break;
    case scLineDown:
        // The bar is at its end when the position plus the page reaches the maximum: with a
        // maximum of 1000 and a page of 400, no step is taken from position 600 on.
        if (bar->Position() + bar->PageSize() < bar->Max())
            towardEnd(bar->SmallChange());
        break;
    case scPageUp:
        if (bar->Position() > bar->Min())
            towardStart(bar->LargeChange());
        break;
    case scPageDown:
        if (bar->Position() + bar->PageSize() < bar->Max())
            towardEnd(bar->LargeChange());
        break;
    case scPosition:
    case scTrack:
        tracking(false);
        break;
    case scEndScroll:
        tracking(true);
        fPanning = false;
        break;
    case scTop:
    case scBottom:
        break;
    }
}

// ---- Mouse tools ----------------------------------------------------------------------------

void TTarnLEADViewer::UpdateCursor(TShiftState Shift)
{
    const bool shift = (Shift & ssShift) != 0, ctrl = (Shift & ssCtrl) != 0;
    // Both modifiers together select their own tool, so that case must be tested before Shift or
    // Ctrl alone.
    const TTool tool = shift && ctrl ? fToolControlShift
                       : shift       ? fToolShift
                       : ctrl        ? fToolControl
                                     : fTool;
    TCursor cursor = fTakeoffCursor;
    if (tool == toolZoom || tool == toolZoom2)
        cursor = crTarnZoomIn;
    else if (tool == toolZoomRect)
        cursor = crTarnZoomSelection;
    else if (tool == toolPan || tool == toolPan2)
        cursor = crTarnHand;
    // Everything below happens only when the cursor changes, so OnUpdateCursor is not called for
    // every mouse move. Its first argument is true when the takeoff cursor is the one now shown.
    if (fPaintBox->CursorId() == cursor)
        return;
    fPaintBox->SetCursorId(cursor);
    fMouseRect = tool == toolZoomRect;
    if (OnUpdateCursor)
        OnUpdateCursor(fPaintBox->CursorId() == fTakeoffCursor, this);
}

void TTarnLEADViewer::PaintBoxMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // A press is ignored while a release is being handled or a zoom rectangle is open, so a second
    // button cannot restart the rectangle.
    if (fMousing || fRectZooming)
        return;
    if (Button == mbMiddle) {
        // The middle button acts as if Ctrl were held and so uses the Ctrl tool; it pans when that
        // is a pan tool. fMiddleDown keeps mouse moves from switching back to the tool of the real
        // modifier keys.
        UpdateCursor(ssCtrl);
        fMiddleDown = true;
    } else {
        UpdateCursor(Shift);
    }
    const TCursor cursor = fPaintBox->CursorId();
    if (cursor == crTarnHand && (Button == mbLeft || fMiddleDown)) {
        fPanX = X;
        fPanY = Y;
        fPanning = true;
    } else if (fMouseRect && Button == mbLeft) {
        fZoomX0 = fZoomX1 = X;
        fZoomY0 = fZoomY1 = Y;
        fRectDrawn = false;
        fRectZooming = true;
    } else if (cursor != crTarnZoomIn && OnMouseDown) {
        OnMouseDown(Button, Shift, X, Y, fPaintBox);
    }
}

void TTarnLEADViewer::PaintBoxMouseMove(TShiftState Shift, int X, int Y)
{
    if (fMousing)
        return;
    if (!fMiddleDown)
        UpdateCursor(Shift);
    // Moves that report the same position are dropped, but only after UpdateCursor(), so a changed
    // modifier key still takes effect.
    if (X == fLastX && Y == fLastY)
        return;
    const TCursor cursor = fPaintBox->CursorId();
    if (fRectZooming) {
        // The old outline must be removed with the corners it was drawn with, before fZoomX1 and
        // fZoomY1 change. On the first move there is none yet, and fRectDrawn is false.
        if (fRectDrawn)
            DrawRubberRectangle();
        fZoomX1 = X;
        fZoomY1 = Y;
        DrawRubberRectangle();
    } else if (cursor == crTarnHand) {
        if (fPanning)
            DragPan(X, Y, fPanX, fPanY);
    } else if (cursor != crTarnZoomIn && OnMouseMove) {
        OnMouseMove(Shift, X, Y, fPaintBox);
    }
    fLastX = X;
    fLastY = Y;
}

void TTarnLEADViewer::PaintBoxMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (fMousing)
        return;
    if (Button == mbMiddle) {
        fMiddleDown = false;
        UpdateCursor(0);
    } else {
        UpdateCursor(Shift);
    }
    // While the release is handled, further mouse events return at once. A zoom or an owner's
    // handler that lets events through therefore cannot start a second action, and the flag is
    // restored even after an exception.
    const QScopedValueRollback<bool> mousing(fMousing, true);
    const TCursor cursor = fPaintBox->CursorId();
    if (cursor == crTarnZoomIn) {
        if (Button == mbLeft)
            ZoomCenterScreen(X, Y, fGeom.Zoom * 100 * 1.2);
        else if (Button == mbRight)
            ZoomCenterScreen(X, Y, fGeom.Zoom * 100 * 0.8333333333333334);
    } else if (cursor == crTarnHand) {
        if (Button == mbLeft) {
            DragPan(X, Y, fPanX, fPanY);
            fPanning = false;
            if (OnDraw)
                OnDraw(this);
        }
    } else if (cursor == crTarnZoomSelection) {
        if (Button == mbLeft)
            ZoomToRectangle();
    } else if (OnMouseUp) {
        OnMouseUp(Button, Shift, X, Y, fPaintBox);
    }
}

void TTarnLEADViewer::DrawRubberRectangle()
{
    QPainter p(&fPaintBox->Canvas());
    // With a black pen this mode inverts the pixels under the line, so a channel of 0x20 becomes
    // 0xDF and a second drawing turns it back. Each call thus toggles the outline, and fRectDrawn
    // records its state.
    p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    p.setPen(QPen(Qt::black, 0, Qt::DashLine));
    const QPoint outline[] = {{fZoomX0, fZoomY0},
                              {fZoomX1, fZoomY0},
                              {fZoomX1, fZoomY1},
                              {fZoomX0, fZoomY1},
                              {fZoomX0, fZoomY0}};
    p.drawPolyline(outline, 5);
    fRectDrawn = !fRectDrawn;
}

// ---- Painting -----------------------------------------------------------------------------------

void TTarnLEADViewer::RenderPageLayer()
{
    // Brings the page layer in line with the geometry at the lowest cost: keep it, shift it and
    // paint the strips laid bare, or paint it all. Callers make sure that there is an image.
    QImage& page = fPaintBox->PageLayer();
    const int w = page.width(), h = page.height();
    const TRect client{0, 0, width(), height()};
    const TRect& picture = fGeom.PictureRect;
    const TRect& dest = fGeom.DestRect;
    // Reuse what is on screen when the layout only moved, with the picture inside the page and
    // the same pixels behind it (read without making a page source render).
    const qint64 pixels =
        static_cast<const TTarnLEADImage*>(fLEADImage)->DrawingBitmap().Pixels.cacheKey();
    // An equal picture part and an equal target size mean an equal scale, so the old and new views
    // can differ only by an offset. The cache key changes when the image's pixels are modified or
    // replaced.
    const bool sameLayout = fLayerValid && fLayerPixels == pixels && fLayerSize == page.size() &&
                            fLayerPicture == picture && fLayerDest.Width() == dest.Width() &&
                            fLayerDest.Height() == dest.Height() && picture.Left >= 0 &&
                            picture.Top >= 0 && picture.Right <= fLEADImage->BitmapWidth() &&
                            picture.Bottom <= fLEADImage->BitmapHeight();
    const int dx = dest.Left - fLayerDest.Left, dy = dest.Top - fLayerDest.Top;
    QPainter painter(&page);
    const auto render = [&](const QRect& strip) {
        painter.setClipRect(strip);
        painter.fillRect(strip, fPaintBox->Color());
        fLEADImage->PaintViewCanvas(painter, picture, dest, client);
    };
    if (sameLayout && dx == 0 && dy == 0) {
        // Nothing moved: the page layer is still right.
    } else if (sameLayout && std::abs(dx) < w && std::abs(dy) < h) {
        // Shifting leaves old pixels in the strips that were laid bare, and these are painted
        // afresh. At 800 by 600, dx = 30 repaints columns 0 to 29 and dy = -20 repaints rows 580
        // to 599. After a diagonal move the strips share a corner that is painted twice, which
        // does no harm because each strip is filled first.
        ShiftImage(page, dx, dy);
        if (dx > 0)
            render(QRect(0, 0, dx, h));
        else if (dx < 0)
            render(QRect(w + dx, 0, -dx, h));
        if (dy > 0)
            render(QRect(0, 0, w, dy));
        else if (dy < 0)
            render(QRect(0, h + dy, w, -dy));
    } else {
        render(QRect(0, 0, w, h));
    }
    // The state the layer was painted for is stored together, as the next call compares against
    // all of it. The layer counts as valid only from here on.
    fLayerPicture = picture;
    fLayerDest = dest;
    fLayerPixels = pixels;
    fLayerSize = page.size();
    fLayerValid = true;
}

void TTarnLEADViewer::PaintView()
{
    if (!fLEADImage || PaintInhibit())
        return;
    // The order is fixed: the page comes first, the canvas is composed from it, and OnDraw follows
    // so that its drawing lies over the page. ShowCanvas() must come last to include it. During a
    // pan OnDraw is left out unless ShowTakeoffWhilePanning() asks for it.
    RenderPageLayer();
    fPaintBox->ComposeFromPage();
    UpdatePanWindow();
    if (OnDraw && (!fPanInProgress || ShowTakeoffWhilePanning()))
        OnDraw(this);
    if (ViewPopupMenu())
        fPaintBox->SetAutoPopup(true);
    fPaintBox->ShowCanvas();
}

} // namespace tarn
