/*
 * Loads a page image, changes its pixels and paints it. Loading and the pixel operations work on
 * fBitmapHdl, while PaintCanvas draws from fDrawingBitmap, so UpdateDrawingBitmap has to run after
 * a load or a change before the new picture shows. Most imaging calls pass their code through
 * Record, which leaves it in fLastError for LastError and ErrorMsg. Rotating, resizing and
 * sharpening run inside WithProgress, which lends the process-wide status callback to OnProgress
 * for that one call.
 */
#include "display/raster/TarnLEADImage.h"

#include "Components/oem/TarnNumbers.h"
#include "Components/oem/TarnPaths.h"
#include "Components/oem/TarnStrings.h"
#include "platform/core/ScopeExit.h"
#include "platform/qt/QtConvert.h"
#include "platform/raster/RasterClipboard.h"
#include "platform/raster/RasterCodes.h"
#include "platform/raster/RasterColor.h"
#include "platform/raster/RasterTransform.h"
#include "widgets/HandlerGuard.h"

#include <QPaintEvent>
#include <QPainter>
#include <exception>

namespace tarn {

TTarnLEADImage::TTarnLEADImage(QWidget* parent) : QWidget(parent)
{
    // Qt then erases the widget with its background before each paint event, which matters because
    // paintEvent returns early when there is no picture.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    SetColor(clBtnFace);
    // fUseGDIPlus starts out true, so the first mode is 1096 + 4096 = 5192.
    fDisplayMode = kDisplayModeDefault + (fUseGDIPlus ? kDisplayModeGdiPlus : 0);
    RasterSetDisplayMode(RASTER_DISPLAY_ALL_FLAGS, fDisplayMode);
}

TTarnLEADImage::~TTarnLEADImage() = default;

bool TTarnLEADImage::Record(int code)
{
    fLastError = code;
    // Positive codes other than RASTER_SUCCESS also answer false. LoadPage therefore looks at the
    // sign where it must stop only for real errors.
    return code == RASTER_SUCCESS;
}

int TTarnLEADImage::WithProgress(const std::function<int()>& operation)
{
    if (!OnProgress || !EnableProgressEvent)
        return operation();
    // The lambda captures this, so it must not stay installed after the call. The callback found
    // here is kept and put back, which lets operations nest.
    TRasterStatusCallback previous = RasterSetStatusCallback([this](int percent) {
        bool cancel = false;
        OnProgress(percent, cancel, this);
        // The abort code goes back to the running operation, whose own result is then what the
        // caller records.
        return cancel ? static_cast<int>(RASTER_ERR_USER_ABORT) : static_cast<int>(RASTER_SUCCESS);
    });
    // The callback is removed again whatever the operation does.
    const TScopeExit restore([saved = std::move(previous)]() mutable {
        RasterSetStatusCallback(std::move(saved));
    });
    return operation();
}

bool TTarnLEADImage::ReportLoad(bool loaded)
{
    if (!loaded)
        Q_EMIT LoadFailed();
    return loaded;
}

// On success fDrawingBitmap still holds the previous picture until UpdateDrawingBitmap is called.
// When reached through LoadFile, LoadStarted goes out a second time, so slots must accept a
// repeat.
bool TTarnLEADImage::Load(const std::string& sFileName, int iBitsPerPixel, int iPage,
                          int /*iPages*/)
{
    Q_EMIT LoadStarted();
    fTurnSinceRead = 0;
    const bool loaded = LoadPage(sFileName, iBitsPerPixel, iPage);
    // A page load lets the page held before go first: when it fails, no page is left to show,
    // nor a picture of one.
    if (!loaded)
        fDrawingBitmap = TRasterBitmap{};
    return ReportLoad(loaded);
}

bool TTarnLEADImage::LoadPage(const std::string& sFileName, int iBitsPerPixel, int iPage)
{
    fBitmapHdl = TRasterBitmap{};
    fLoadOptions = TRasterLoadOptions{};
    if (!Record(RasterGetDefaultLoadFileOption(fLoadOptions)))
        return false;
    fLoadOptions.PageNumber = iPage;
    // The load fills fFileInfo afresh, so the page count learned earlier, for instance by
    // LoadFile, is carried across by hand.
    const int totalPages = fFileInfo.TotalPages;
    fFileInfo = TRasterFileInfo{};
    int code;
    try {
        // An exception becomes an ordinary result code, so a damaged file takes the same failure
        // path as a refused one.
        code = RasterLoadBitmap(sFileName, fBitmapHdl, iBitsPerPixel, 1, &fLoadOptions, &fFileInfo);
    } catch (const std::exception&) {
        code = RASTER_ERR_EXCEPTION;
    }
    Record(code);
    // Only negative codes end the load; the conversion below then replaces the recorded code.
    if (code < 0)
        return false;
    fFileInfo.TotalPages = totalPages;
    // The pixels are turned to a top left origin, which the coordinates used everywhere else here
    // assume.
    if (fFileInfo.ViewPerspective != vpTopLeft) {
        Record(RasterChangeViewPerspective(nullptr, fBitmapHdl, vpTopLeft));
        if (fLastError < 0)
            return false;
    }
    // Grey pages are reduced as greys; the others get a palette chosen from their own colours. The
    // code of this last step decides the answer.
    if (RasterIsGrayScale(fBitmapHdl) != RASTER_GRAY_NO)
        Record(RasterGrayScale(fBitmapHdl, 8));
    else
        Record(RasterColorRes(fBitmapHdl, fBitmapHdl, 8, RASTER_CRF_OPTIMIZED_PALETTE, nullptr, 0));
    return fLastError == RASTER_SUCCESS;
}

bool TTarnLEADImage::LoadFile(const std::string& sFileName, int iPage)
{
    Q_EMIT LoadStarted();
    FreeBitmap();
    // The information is read first because it supplies the depth passed to Load and the page
    // count that LoadPage keeps.
    if (!Record(RasterGetDefaultLoadFileOption(fLoadOptions)) ||
        !Record(RasterFileInfo(sFileName, fFileInfo, RASTER_INFO_TOTALPAGES, &fLoadOptions)))
        return ReportLoad(false);
    return Load(sFileName, fFileInfo.BitsPerPixel, iPage, fFileInfo.TotalPages);
}

bool TTarnLEADImage::GetFileInfo(const std::string& sName, int /*iPage*/)
{
    fFileInfo = TRasterFileInfo{};
    // A file that cannot even be read is a load that failed.
    return ReportLoad(Record(RasterFileInfo(sName, fFileInfo, RASTER_INFO_TOTALPAGES, nullptr)));
}

bool TTarnLEADImage::Save(const std::string& sFileName, int iFormat, int iBitsPerPixel,
                          int iQuality, int iFlags)
{
    // Reads fBitmapHdl directly and not through the virtual BitmapHdl(), so saving does not itself
    // cause a page to be drawn.
    return Record(RasterSaveFile(sFileName, fBitmapHdl, iFormat, iBitsPerPixel, iQuality, iFlags));
}

bool TTarnLEADImage::ChangeTo8Bit()
{
    // Recording success here clears an older error, so LastError speaks of this call.
    if (fBitmapHdl.Allocated() && fBitmapHdl.BitsPerPixel == 8)
        return Record(RASTER_SUCCESS);
    if (RasterIsGrayScale(fBitmapHdl) != RASTER_GRAY_NO)
        return Record(RasterGrayScale(fBitmapHdl, 8));
    return Record(
        RasterColorRes(fBitmapHdl, fBitmapHdl, 8, RASTER_CRF_OPTIMIZED_PALETTE, nullptr, 0));
}

bool TTarnLEADImage::ColorResBitmap(int nBits)
{
    if (!fBitmapHdl.Allocated())
        return false;
    // Unlike ChangeTo8Bit, the two early answers record nothing, and LastError still tells of an
    // earlier operation.
    if (fBitmapHdl.BitsPerPixel == nBits)
        return true;
    return Record(
        RasterColorRes(fBitmapHdl, fBitmapHdl, nBits, RASTER_CRF_OPTIMIZED_PALETTE, nullptr, 0));
}

bool TTarnLEADImage::Grayscale(int nValue)
{
    return Record(RasterGrayScale(fBitmapHdl, nValue));
}

// The page's own pixels: a page that is drawn only when first needed (a PDF page) is drawn
// before it is turned, resized or sharpened.
bool TTarnLEADImage::RotateBitmap(int theAngle, TColor FillColor)
{
    // BitmapHdl() is called inside the operation, so a page drawn on demand is drawn while the
    // progress callback is installed.
    if (!Record(WithProgress(
            [&] { return RasterRotate(BitmapHdl(), theAngle, RASTER_ROTATE_RESIZE, FillColor); })))
        return false;
    // Counted only after a successful turn. 27000 + 18000 gives 45000 % 36000 = 9000. The
    // remainder keeps its sign in C++, so a quarter turn to the left from 0 is held as -9000, not
    // 27000.
    fTurnSinceRead = (fTurnSinceRead + theAngle) % 36000;
    return true;
}

bool TTarnLEADImage::Size(int X, int Y, int Resample)
{
    return Record(WithProgress([&] { return RasterResize(BitmapHdl(), X, Y, Resample); }));
}

bool TTarnLEADImage::Sharpen(int iChange)
{
    return Record(WithProgress([&] { return RasterSharpen(BitmapHdl(), iChange); }));
}

bool TTarnLEADImage::Copy(int iFlags)
{
    return Record(RasterCopyToClipboard(fBitmapHdl, iFlags));
}

bool TTarnLEADImage::ClipboardReady()
{
    return RasterClipboardReady();
}

bool TTarnLEADImage::CopyFromClipboard(QWidget* /*hWnd*/)
{
    // The page held before is given up before the clipboard is read, so it is gone even if the
    // paste fails.
    if (fBitmapHdl.Allocated())
        fBitmapHdl.Free();
    return Record(RasterCopyFromClipboard(fBitmapHdl));
}

bool TTarnLEADImage::SetDDB(const QImage& theDDB)
{
    return Record(RasterConvertFromImage(fBitmapHdl, theDDB));
}

bool TTarnLEADImage::PaintDC(QPainter& hDevContext, const TRect& ASrcRect, const TRect& ADestRect,
                             const TRect& /*AClipRect*/)
{
    if (!fBitmapHdl.Allocated())
        return false;
    // The mode is shared by the whole process, and another image may have set its own since; each
    // paint applies this image's again.
    RasterSetDisplayMode(RASTER_DISPLAY_ALL_FLAGS, fDisplayMode);
    if (!fPaintPaletteColors)
        fPaintPaletteColors = fBitmapHdl.ViewPalette();
    // The destination is passed a second time as the clip, so nothing is drawn outside it.
    return Record(RasterPaint(hDevContext, fBitmapHdl, ASrcRect, ADestRect, ADestRect, &fPyramid));
}

// ABitmap is written only at the very end: with no raster bitmap, or when the reduction fails, it
// keeps what it held. A failed reduction is not recorded either.
void TTarnLEADImage::LEADToBitmap(TRasterBitmap& ABitmap)
{
    if (!fBitmapHdl.Allocated())
        return;
    RasterSetDisplayMode(RASTER_DISPLAY_ALL_FLAGS, fDisplayMode);
    if (!fPaintPaletteColors)
        fPaintPaletteColors = fBitmapHdl.ViewPalette();
    // The reduction works on this second handle, so fBitmapHdl keeps its full depth for saving and
    // further operations.
    TRasterBitmap picture = fBitmapHdl;
    if (picture.BitsPerPixel > 8) {
        const int code =
            RasterIsGrayScale(picture) != RASTER_GRAY_NO
                ? RasterGrayScale(picture, 8)
                : RasterColorRes(picture, picture, 8, RASTER_CRF_OPTIMIZED_PALETTE, nullptr, 0);
        if (code != RASTER_SUCCESS)
            return;
    }
    // Pictures of fewer than 8 bits skip the reduction and are only marked as 8 here.
    picture.BitsPerPixel = 8;
    ABitmap = picture;
}

std::optional<TRasterBitmap> TTarnLEADImage::Bitmap()
{
    if (!fBitmapHdl.Allocated()) {
        Record(RASTER_ERR_NO_BITMAP);
        return std::nullopt;
    }
    if (!fPaintPaletteColors)
        fPaintPaletteColors = fBitmapHdl.ViewPalette();
    TRasterBitmap copy;
    if (!Record(RasterCopyBitmap(copy, fBitmapHdl, 0)))
        return std::nullopt;
    return copy;
}

bool TTarnLEADImage::QueryNewPalette()
{
    // Dropped first, so that no palette of an earlier page remains when no bitmap is allocated.
    fPaintPaletteColors.reset();
    if (fBitmapHdl.Allocated())
        fPaintPaletteColors = fBitmapHdl.ViewPalette();
    return false;
}

bool TTarnLEADImage::CreateBackupBitmap()
{
    // An existing backup is never overwritten: the first state saved stays until
    // ReleaseBackupBitmap. The answer says whether a backup exists, not whether this call made it.
    if (fBitmapHdl.Allocated() && !fBackupBitmapHdl.Allocated())
        Record(RasterCopyBitmap(fBackupBitmapHdl, fBitmapHdl, 1));
    return fBackupBitmapHdl.Allocated();
}

bool TTarnLEADImage::RestoreFromBackupBitmap()
{
    // A raster bitmap must still be allocated: after FreeBitmap this answers false even though a
    // backup is held. The backup itself survives a restore and can be used again.
    if (!fBitmapHdl.Allocated() || !fBackupBitmapHdl.Allocated())
        return false;
    fBitmapHdl.Free();
    return Record(RasterCopyBitmap(fBitmapHdl, fBackupBitmapHdl, 1));
}

void TTarnLEADImage::ReleaseBackupBitmap()
{
    if (fBackupBitmapHdl.Allocated())
        fBackupBitmapHdl.Free();
}

// The drawing bitmap and the backup are left alone, so viewers can still paint the last picture.
void TTarnLEADImage::FreeBitmap()
{
    if (fBitmapHdl.Allocated())
        fBitmapHdl.Free();
    // The next picture is read or drawn afresh: no turn given to this one holds for it.
    fTurnSinceRead = 0;
}

void TTarnLEADImage::SetDisplayMode(int Value)
{
    // The flag is added, not combined by bits, so Value must come without it: passing back 5192
    // from DisplayMode() would give 9288.
    fDisplayMode = Value + (fUseGDIPlus ? kDisplayModeGdiPlus : 0);
    RasterSetDisplayMode(RASTER_DISPLAY_ALL_FLAGS, fDisplayMode);
}

void TTarnLEADImage::SetPaintDither(int Value)
{
    fPaintDither = Value;
    // Only bit 8 of Value reaches the mode, though fPaintDither keeps the whole value. With Value
    // 0, 5192 becomes 5184.
    fDisplayMode = (fDisplayMode & ~kDisplayModeDither) | (Value & kDisplayModeDither);
    RasterSetDisplayMode(RASTER_DISPLAY_ALL_FLAGS, fDisplayMode);
}

void TTarnLEADImage::SetViewPerspective(int Value)
{
    if (fBitmapHdl.ViewPerspective != Value)
        Record(RasterChangeViewPerspective(nullptr, fBitmapHdl, Value));
}

bool TTarnLEADImage::UsePDFEngine() const
{
    TRasterPdfOptions options;
    RasterGetPdfOptions(options);
    return (options.Flags & RASTER_PDF_USE_ENGINE) != 0;
}

void TTarnLEADImage::SetUsePDFEngine(bool Value)
{
    if (Value == UsePDFEngine())
        return;
    // The options are read, changed and written back so that the settings not touched here
    // survive. They belong to the imaging layer, so the change reaches every image in the process.
    TRasterPdfOptions options;
    RasterGetPdfOptions(options);
    if (Value) {
        options.Flags |= RASTER_PDF_USE_ENGINE;
        options.TextAlpha = options.GraphicsAlpha = 2;
    } else {
        options.Flags &= ~RASTER_PDF_USE_ENGINE;
        options.TextAlpha = options.GraphicsAlpha = 1;
    }
    RasterSetPdfOptions(options);
}

// Writes even when no pixels are allocated, unlike SetBitmapXRes and SetBitmapYRes; Assign relies
// on this for a page whose pixels are still to come.
void TTarnLEADImage::UpdateDPI(int DPIX, int DPIY)
{
    fBitmapHdl.XResolution = DPIX;
    fBitmapHdl.YResolution = DPIY;
}

void TTarnLEADImage::UpdateFileInfo(const std::string& Filename, int iPage, int iPageCount)
{
    // The record keeps only the bare file name, so the full path is stored separately. Height and
    // Width come from the raster bitmap, so call this after the page is in place.
    SetFileName(ExtractFileName(Filename));
    fFullFileName = Filename;
    fFileInfo.Height = fBitmapHdl.Height();
    fFileInfo.Width = fBitmapHdl.Width();
    fFileInfo.PageNumber = iPage;
    fFileInfo.TotalPages = iPageCount;
}

void TTarnLEADImage::SetFileName(const std::string& Value)
{
    fFileInfo.Name = Utf16Left(Value, 511);
}

void TTarnLEADImage::UpdateDrawingBitmap()
{
    // Without a raster bitmap this changes nothing, and the previous picture stays on show.
    LEADToBitmap(fDrawingBitmap);
}

bool TTarnLEADImage::ForceRepaint()
{
    update();
    return true;
}

int TTarnLEADImage::DoMessage(const std::string& ACaption, const std::string& AMessage,
                              TMsgDlgType AMessageType, TMsgDlgButtons AButtonSet, int AHelpContext,
                              TMsgDlgBtn ADefaultButton)
{
    int result = 0;
    if (OnMessageEvent)
        OnMessageEvent(ACaption, AMessage, AMessageType, AButtonSet, AHelpContext, ADefaultButton,
                       result, this);
    return result;
}

std::string TTarnLEADImage::ErrorMsg() const
{
    return RasterErrorText(fLastError);
}

int TTarnLEADImage::BitmapWidth() const
{
    // The fallback lets paintEvent keep its proportions after FreeBitmap, when only the drawing
    // bitmap is left.
    return fBitmapHdl.Allocated() ? fBitmapHdl.Width() : fDrawingBitmap.Width();
}

int TTarnLEADImage::BitmapHeight() const
{
    return fBitmapHdl.Allocated() ? fBitmapHdl.Height() : fDrawingBitmap.Height();
}

int TTarnLEADImage::BitmapBits() const
{
    return fBitmapHdl.Allocated() ? fBitmapHdl.BitsPerPixel : 8;
}

int TTarnLEADImage::BitmapXRes() const
{
    return fBitmapHdl.Allocated() ? fBitmapHdl.XResolution : 0;
}

int TTarnLEADImage::BitmapYRes() const
{
    return fBitmapHdl.Allocated() ? fBitmapHdl.YResolution : 0;
}

void TTarnLEADImage::SetBitmapXRes(int Value)
{
    if (fBitmapHdl.Allocated())
        fBitmapHdl.XResolution = Value;
}

void TTarnLEADImage::SetBitmapYRes(int Value)
{
    if (fBitmapHdl.Allocated())
        fBitmapHdl.YResolution = Value;
}

int TTarnLEADImage::ColorCount()
{
    if (!fBitmapHdl.Allocated())
        return 0;
    int count = 0;
    return Record(RasterColorCount(fBitmapHdl, count)) ? count : 0;
}

int TTarnLEADImage::IsGrayScaleBitmap() const
{
    return RasterIsGrayScale(fBitmapHdl);
}

void TTarnLEADImage::SetColor(TColor Value)
{
    fColor = Value;
    // fColor serves the bands that PaintCanvas fills; the palette entry serves Qt's own erasing of
    // the widget. Both have to change together or the two backgrounds differ.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ToQColor(Value));
    setPalette(pal);
    setAutoFillBackground(true);
}

void TTarnLEADImage::PaintCanvas(QPainter& ACanvas, const TRect& ASrcRect, const TRect& ADestRect,
                                 const TRect& AClientRect)
{
    const QPaintDevice* device = ACanvas.device();
    // Starts from the whole device and is narrowed to the painter's clip, so a partial repaint
    // does not scale pixels that would be thrown away.
    QRect clip = device ? QRect(0, 0, device->width(), device->height()) : QRect();
    if (ACanvas.hasClipping())
        clip = clip.intersected(ACanvas.clipBoundingRect().toAlignedRect());
    if (fDrawingBitmap.Allocated())
        RasterPaint(ACanvas, fDrawingBitmap, ASrcRect, ADestRect, FromQRect(clip), &fPyramid);

    const QColor colour = ToQColor(fColor);
    // Takes edges, not a size, and ignores an empty or reversed span, so the calls below need no
    // checks of their own.
    const auto fill = [&ACanvas, &colour](int l, int t, int r, int b) {
        if (r > l && b > t)
            ACanvas.fillRect(QRect(l, t, r - l, b - t), colour);
    };
    const TRect& d = ADestRect;
    const TRect& c = AClientRect;
    // The bands are filled after the picture is painted, and also when there is no drawing bitmap
    // at all.
    if (d.Left - 1 > c.Left)
        fill(0, 0, d.Left - 1, c.Bottom);
    if (d.Right + 1 < c.Right)
        fill(d.Right + 1, 0, c.Right, c.Bottom);
    if (d.Top - 1 > c.Top)
        fill(0, c.Top, c.Right, d.Top - 1);
    if (d.Bottom + 1 < c.Bottom)
        fill(0, d.Bottom + 1, c.Right, c.Bottom);

    // Shares of the client whose source lies outside the drawing bitmap.
    const int srcW = ASrcRect.Width(), srcH = ASrcRect.Height();
    const int cw = c.Width(), ch = c.Height();
    const int bw = fDrawingBitmap.Width(), bh = fDrawingBitmap.Height();
    if (srcW != 0) {
        // The part of the source before the bitmap is scaled to the client: a source from -100 to
        // 900 in a client 500 wide covers 100 / 1000 x 500 = 50 pixels.
        if (ASrcRect.Left < 0)
            fill(0, 0, static_cast<int>(Round(-ASrcRect.Left / static_cast<double>(srcW) * cw)),
                 c.Bottom);
        // The same for the far side: a source 800 wide ending 200 beyond the bitmap, in a client
        // 400 wide, fills the last 100 pixels.
        if (ASrcRect.Right > bw)
            fill(cw - static_cast<int>(
                          Round((ASrcRect.Right - bw) / static_cast<double>(srcW) * cw)),
                 0, c.Right, c.Bottom);
    }
    if (srcH != 0) {
        if (ASrcRect.Top < 0)
            fill(0, 0, c.Right,
                 static_cast<int>(Round(-ASrcRect.Top / static_cast<double>(srcH) * ch)));
        if (ASrcRect.Bottom > bh)
            fill(c.Left,
                 ch - static_cast<int>(
                          Round((ASrcRect.Bottom - bh) / static_cast<double>(srcH) * ch)),
                 c.Right, c.Bottom);
    }
}

void TTarnLEADImage::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    const int bw = BitmapWidth(), bh = BitmapHeight();
    const int cw = width(), ch = height();
    // An image or a client without area has nothing to show (and no aspect to keep).
    if (bw <= 0 || bh <= 0 || cw <= 0 || ch <= 0)
        return;
    TRect dest{0, 0, cw, ch};
    // The side that needs the stronger reduction fills the client and the other follows. A 1000 x
    // 500 page in a 400 x 300 client has 1.67 against 2.5, so Bottom becomes 500 x 400 / 1000 =
    // 200. The page stays at the top left, and PaintCanvas fills the rest.
    if (static_cast<double>(bh) / ch > static_cast<double>(bw) / cw)
        dest.Right = dest.Left + static_cast<int>(Trunc(static_cast<double>(bw) * ch / bh));
    else
        dest.Bottom = dest.Top + static_cast<int>(Trunc(static_cast<double>(bh) * cw / bw));
    QPainter painter(this);
    painter.setClipRect(rect());
    RunPaintHandler(*this, fPaintErrorShown, [&] {
        PaintCanvas(painter, TRect{0, 0, bw - 1, bh - 1}, dest, TRect{0, 0, cw, ch});
    });
}

// Value must be another image, because this one's bitmap is freed before the copy. The drawing
// bitmap, backup, colour, largest zoom and event handlers are not taken over, so
// UpdateDrawingBitmap is still needed. A failed copy shows only in LastError.
void TTarnLEADImage::Assign(const TTarnLEADImage& Value)
{
    if (fBitmapHdl.Allocated())
        fBitmapHdl.Free();
    if (Value.fBitmapHdl.Allocated())
        Record(RasterCopyBitmap(fBitmapHdl, Value.fBitmapHdl, 1));
    else
        // A page source whose pixels are still to come (a PDF page due for rendering) has its
        // resolution all the same; the one this image held before is another drawing's.
        UpdateDPI(Value.fBitmapHdl.XResolution, Value.fBitmapHdl.YResolution);
    // The turn belongs to the pixels and travels with them.
    fTurnSinceRead = Value.fTurnSinceRead;
    AutoRepaint = Value.AutoRepaint;
    AutoSetRects = Value.AutoSetRects;
    // Copied straight into the field because the value already includes the GDI+ flag, which
    // SetDisplayMode would add again. The imaging layer receives it at the next PaintDC or
    // LEADToBitmap.
    fDisplayMode = Value.fDisplayMode;
    EnableProgressEvent = Value.EnableProgressEvent;
    fFileInfo = Value.fFileInfo;
    fFullFileName = Value.fFullFileName;
    Floater = Value.Floater;
    fLoadOptions = Value.fLoadOptions;
    fPaintDither = Value.fPaintDither;
    PaintPalette = Value.PaintPalette;
    PaintScaling = Value.PaintScaling;
    PaintSizeMode = Value.PaintSizeMode;
    RasterizeViewMode = Value.RasterizeViewMode;
    fUseGDIPlus = Value.fUseGDIPlus;
    SetViewPerspective(Value.ViewPerspective());
    SetUsePDFEngine(Value.UsePDFEngine());
}

} // namespace tarn
