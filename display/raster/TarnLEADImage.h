#pragma once
// TTarnLEADImage: the raster page source. It holds the page image of a raster drawing (the
// raster bitmap) and the drawing bitmap the viewers paint from, and does everything the system
// does to a page: load a page of an image file, file information, painting, rotation,
// resizing, sharpening, colour reduction, clipboard and saving. The PDF page source derives
// from it and fills the same two bitmaps from a rendered PDF page.
//
// Every imaging call answers a result code, 1 meaning success; the image keeps the last code
// and its operations answer true exactly when that code is 1. Bitmaps share their pixels (copy
// on write): the drawing bitmap normally shares the raster bitmap's, so a page is held once.
// Coordinates are bitmap pixels, origin top left, Right and Bottom exclusive.
//
// Threads: user-interface thread only. The display mode, the PDF option and the progress
// callback are process-wide settings of the imaging layer.

#include "display/TarnCustomViewer.h"
#include "model/TarnBaseConst.h"
#include "platform/core/Color.h"
#include "platform/core/Geometry.h"
#include "platform/core/MsgDlg.h"
#include "platform/core/Object.h"
#include "platform/raster/RasterBitmap.h"
#include "platform/raster/RasterFile.h"
#include "platform/raster/RasterRender.h"

#include <QWidget>
#include <functional>
#include <optional>
#include <string>

class QPainter;

namespace tarn {

// Progress of a long raster operation in percent; setting Cancel stops it.
using TTarnLEADProgressEvent = std::function<void(int Percent, bool& Cancel, TObject* Sender)>;

class TTarnLEADImage : public QWidget, public TObject {
    Q_OBJECT
public:
    // Display-mode flags applied at creation, without and with painting through GDI+ (4096).
    static constexpr int kDisplayModeDefault = 1096;
    static constexpr int kDisplayModeGdiPlus = 4096;
    static constexpr int kDisplayModeDither = 8;

    explicit TTarnLEADImage(QWidget* parent = nullptr);
    ~TTarnLEADImage() override;

    TControlStyle ControlStyle() const { return csCaptureMouse | csClickEvents | csDoubleClicks; }

    // ---- Loading and files --------------------------------------------------------------
    // Loads page iPage (from 1) at iBitsPerPixel (0 keeps the file's depth) and reduces it to 8
    // bits per pixel; the page count of FileInfo is kept from before (iPages is not used).
    virtual bool Load(const std::string& sFileName, int iBitsPerPixel, int iPage, int iPages);
    // Reads the file's information, then loads page iPage at the file's depth.
    virtual bool LoadFile(const std::string& sFileName, int iPage);
    // Fills FileInfo without loading; iPage does not select a page.
    bool GetFileInfo(const std::string& sName, int iPage);
    // Emits LoadFailed when `loaded` is false (also for a file its reader refuses); answers
    // `loaded`.
    bool ReportLoad(bool loaded);
    // iFormat rffPng (75) or a TIFF format (platform/raster/RasterFile.h).
    virtual bool Save(const std::string& sFileName, int iFormat, int iBitsPerPixel, int iQuality,
                      int iFlags);

    // ---- Pixel operations -----------------------------------------------------------------
    bool ChangeTo8Bit();
    bool ColorResBitmap(int nBits);
    bool Grayscale(int nValue);
    // theAngle in hundredths of a degree, positive clockwise as shown; the bitmap grows to
    // hold the whole picture and uncovered corners take FillColor.
    bool RotateBitmap(int theAngle, TColor FillColor);
    // The turn RotateBitmap gave the page since it was read or drawn afresh (hundredths of a
    // degree, within one whole turn): 0 for a page as its file holds it.
    int TurnSinceRead() const { return fTurnSinceRead; }
    bool Size(int X, int Y, int Resample);
    bool Sharpen(int iChange);

    // ---- Clipboard and device images ----------------------------------------------------------
    virtual bool Copy(int iFlags);
    bool ClipboardReady();
    // Replaces the raster bitmap with the clipboard's image; the window is not needed here.
    bool CopyFromClipboard(QWidget* hWnd);
    // Replaces the raster bitmap with a copy of a device image.
    bool SetDDB(const QImage& theDDB);

    // ---- Painting -----------------------------------------------------------------------------
    // Paints ASrcRect of the raster bitmap onto ADestRect (device pixels) of the painter's
    // device; false at once when no raster bitmap is allocated. AClipRect plays no part.
    virtual bool PaintDC(QPainter& hDevContext, const TRect& ASrcRect, const TRect& ADestRect,
                         const TRect& AClipRect);
    // Makes ABitmap the raster bitmap's picture at 8 bits per pixel (sharing its pixels when
    // they are 8 bits or fewer already).
    void LEADToBitmap(TRasterBitmap& ABitmap);
    // A copy of the raster bitmap's picture that the caller keeps; none, with the code -2
    // (RASTER_ERR_NO_BITMAP) recorded, when no raster bitmap is allocated.
    virtual std::optional<TRasterBitmap> Bitmap();
    // Builds the paint palette again. Screens here show every colour, so realising it never
    // changes colours and the answer is false.
    bool QueryNewPalette();
    // Paints ASrcRect of the drawing bitmap stretched onto ADestRect, then fills with the
    // control's colour the bands of AClientRect around the destination and the shares of the
    // client that correspond to source parts outside the bitmap. Only what lies inside the
    // painter's clip is drawn.
    virtual void PaintCanvas(QPainter& ACanvas, const TRect& ASrcRect, const TRect& ADestRect,
                             const TRect& AClientRect);
    // PaintCanvas for a viewer that repaints at ViewRendered: a page source that renders its
    // pixels may paint what it holds now (the pixels shown before, scaled, where it holds
    // none) and render the rest off the user-interface thread. Here it is PaintCanvas.
    virtual void PaintViewCanvas(QPainter& ACanvas, const TRect& ASrcRect, const TRect& ADestRect,
                                 const TRect& AClientRect)
    {
        PaintCanvas(ACanvas, ASrcRect, ADestRect, AClientRect);
    }
    // Whether pixels PaintViewCanvas asked for are still being rendered.
    virtual bool ViewRenderPending() const { return false; }
    // Waits until the pixels PaintViewCanvas asked for are rendered and hands them over
    // (ViewRendered) before it returns.
    virtual void WaitForViewRender() {}
    void UpdateDrawingBitmap();
    bool ForceRepaint();
    // The control's own drawing surface.
    QPaintDevice* DrawCanvas() { return this; }
    QPaintDevice* GetClientDC() { return this; }

    // ---- Backup -------------------------------------------------------------------------------
    bool CreateBackupBitmap();
    bool RestoreFromBackupBitmap();
    void ReleaseBackupBitmap();
    void FreeBitmap();

    // ---- File information and resolution ------------------------------------------------------
    void UpdateDPI(int DPIX, int DPIY);
    void UpdateFileInfo(const std::string& Filename, int iPage, int iPageCount);
    // FileInfo.Name; writing keeps the first 511 characters.
    std::string FileName() const { return fFileInfo.Name; }
    virtual void SetFileName(const std::string& Value);
    const std::string& FullFileName() const { return fFullFileName; }
    void SetFullFileName(const std::string& Value) { fFullFileName = Value; }

    // ---- Messages and errors ------------------------------------------------------------------
    // Raises OnMessageEvent and answers the result its handler set; 0 without a handler.
    int DoMessage(const std::string& ACaption, const std::string& AMessage,
                  TMsgDlgType AMessageType, TMsgDlgButtons AButtonSet, int AHelpContext,
                  TMsgDlgBtn ADefaultButton);
    // The last result code, negated (a failed load of a missing file reads 4).
    int LastError() const { return -fLastError; }
    // The text for the last result code.
    virtual std::string ErrorMsg() const;

    // ---- Derived properties -------------------------------------------------------------------
    // The raster bitmap's size when it is allocated, else the drawing bitmap's.
    virtual int BitmapWidth() const;
    virtual int BitmapHeight() const;
    // The raster bitmap's bits per pixel; 8 when none is allocated.
    virtual int BitmapBits() const;
    // Dots per inch; 0 when no raster bitmap is allocated, and writes are then ignored.
    virtual int BitmapXRes() const;
    virtual int BitmapYRes() const;
    virtual void SetBitmapXRes(int Value);
    virtual void SetBitmapYRes(int Value);
    int InfoWidth() const { return fFileInfo.Width; }
    int InfoHeight() const { return fFileInfo.Height; }
    int InfoBits() const { return fFileInfo.BitsPerPixel; }
    int InfoXRes() const { return fFileInfo.XResolution; }
    // The last Load read a file that ended before all of its page's data.
    bool InfoIncomplete() const { return fFileInfo.Incomplete; }
    int InfoYRes() const { return fFileInfo.YResolution; }
    int InfoFormat() const { return fFileInfo.Format; }
    int64_t InfoSizeMem() const { return fFileInfo.SizeMem; }
    virtual int InfoTotalPages() const { return fFileInfo.TotalPages; }
    // The page of the file, from 1.
    virtual int Page() const { return fFileInfo.PageNumber; }
    virtual void SetPage(int Value) { fFileInfo.PageNumber = Value; }
    int ViewPerspective() const { return fBitmapHdl.ViewPerspective; }
    // Turns the raster bitmap to the perspective when it differs.
    void SetViewPerspective(int Value);
    // Distinct colours of the raster bitmap; 0 on failure or when none is allocated.
    int ColorCount();
    int IsGrayScaleBitmap() const;
    bool UsePDFEngine() const;
    void SetUsePDFEngine(bool Value);

    // The largest zoom in percent that a viewer allows for this page. The PDF page source
    // computes it per render; the owner sets it for raster files.
    virtual double MaxZoom() const { return fMaxZoom; }
    virtual void SetMaxZoom(double Value) { fMaxZoom = Value; }

    // ---- Settings -----------------------------------------------------------------------------
    int DisplayMode() const { return fDisplayMode; }
    // Stores the value (plus 4096 with UseGDIPlus) and applies it to the imaging layer.
    void SetDisplayMode(int Value);
    int PaintDither() const { return fPaintDither; }
    // Replaces the display mode's dithering flag (8) by the value's.
    void SetPaintDither(int Value);
    bool UseGDIPlus() const { return fUseGDIPlus; }
    void SetUseGDIPlus(bool Value) { fUseGDIPlus = Value; }
    bool Dithering = true;
    bool AntiAliasing = true;
    bool EnableProgressEvent = false;
    bool AutoRepaint = true;
    bool AutoSetRects = false;
    bool Floater = false;
    int PaintPalette = 0;
    int PaintScaling = 0;
    int PaintSizeMode = 0;
    int RasterizeViewMode = 0;
    // The control's colour (TColor): the background of its own paint and of PaintCanvas bands.
    TColor Color() const { return fColor; }
    void SetColor(TColor Value);

    // Copies another image's bitmap, settings and file information.
    virtual void Assign(const TTarnLEADImage& Value);

    // ---- Events -------------------------------------------------------------------------------
    TTarnLEADProgressEvent OnProgress;
    TTarnMessageDialogEvent OnMessageEvent;

    // ---- Bitmaps and records (derived page sources fill them) ---------------------------------
    // The non-const readers are virtual so that a page source that renders on demand can fill
    // the bitmaps before they are read; the viewers read through them.
    virtual TRasterBitmap& BitmapHdl() { return fBitmapHdl; }
    const TRasterBitmap& BitmapHdl() const { return fBitmapHdl; }
    TRasterBitmap& BackupBitmapHdl() { return fBackupBitmapHdl; }
    virtual TRasterBitmap& DrawingBitmap() { return fDrawingBitmap; }
    const TRasterBitmap& DrawingBitmap() const { return fDrawingBitmap; }
    TRasterFileInfo& FileInfo() { return fFileInfo; }
    const TRasterFileInfo& FileInfo() const { return fFileInfo; }
    TRasterLoadOptions& LoadOptions() { return fLoadOptions; }

Q_SIGNALS:
    // Pixels PaintViewCanvas asked for have arrived: the views painted from it paint again.
    void ViewRendered();
    // A load of a file or page began; the pixels held before are no longer the drawing.
    void LoadStarted();
    // A load ended without a drawing (missing or damaged file, failed page, cancelled).
    void LoadFailed();

protected:
    void paintEvent(QPaintEvent* event) override;
    // The work of Load, without its notifications.
    bool LoadPage(const std::string& sFileName, int iBitsPerPixel, int iPage);
    // Records a result code and answers whether it is success.
    bool Record(int code);
    // Runs a long operation with the progress callback installed when OnProgress is assigned
    // and EnableProgressEvent is set.
    int WithProgress(const std::function<int()>& operation);

    TRasterBitmap fBitmapHdl;
    TRasterBitmap fBackupBitmapHdl;
    TRasterBitmap fDrawingBitmap;
    TRasterFileInfo fFileInfo;
    TRasterLoadOptions fLoadOptions;
    int fLastError = 0;
    int fTurnSinceRead = 0;
    bool fPaintErrorShown = false;
    std::string fFullFileName;
    int fDisplayMode = 0;
    int fPaintDither = 0;
    bool fUseGDIPlus = true;
    double fMaxZoom = 400;
    TColor fColor = clBtnFace;
    // The paint palette: the colours of the raster bitmap's view, built before painting.
    std::optional<QList<QRgb>> fPaintPaletteColors;
    // Reduced copies of the drawing bitmap for painting at small zooms.
    TRasterPyramid fPyramid;
};

} // namespace tarn
