#pragma once
// TRasterBitmap: one bitmap of the raster imaging layer. Pixels live in a QImage, so copies
// share them and the first write detaches (copy on write).
//
// Storage and reported depth: BitsPerPixel is what callers see; the storage may be more
// compact. A bilevel page stays one bit per pixel (QImage::Format_Mono) even after it has been
// reduced to 8 bits per pixel: it then reads as 8-bit grey, each bit expanding to the grey
// level of its colour-table entry, row by row where a caller reads rows.
//   storage          reported bits   8-bit view
//   Mono             1               indices 0/1 into the two-entry palette
//   Mono (grey)      8               grey levels 0..255 (palette: the grey ramp)
//   Indexed8         1, 2, 4 or 8    indices into the colour table
//   Grayscale8       8               grey levels
//   Grayscale16      16 (or 12)      -
//   RGB888           24              -
//   RGB32 / ARGB32   32              -
// Coordinates are pixels with the origin at the top left; rows count from the top once the
// view perspective is 1.

#include "platform/core/Color.h"

#include <QImage>
#include <QList>
#include <cstdint>

namespace tarn {

// View perspective: where the first stored pixel sits, numbered as TIFF orientations.
enum TRasterViewPerspective : int {
    vpTopLeft = 1,
    vpTopRight = 2,
    vpBottomRight = 3,
    vpBottomLeft = 4,
    vpLeftTop = 5,
    vpRightTop = 6,
    vpRightBottom = 7,
    vpLeftBottom = 8,
};

struct TRasterBitmap {
    QImage Pixels;
    int BitsPerPixel = 0;
    // Dots per inch; kept whether or not pixels are allocated (-1 asks a renderer to choose).
    int XResolution = 0;
    int YResolution = 0;
    int ViewPerspective = vpTopLeft;
    // Colour order requested at load or creation (1 RGB, 2 BGR); pixels are stored alike.
    int Order = 1;

    bool Allocated() const { return !Pixels.isNull(); }
    int Width() const { return Pixels.width(); }
    int Height() const { return Pixels.height(); }
    // Frees the pixels; resolution and perspective stay.
    void Free();

    // True when the bitmap reads as 8-bit grey: grey storage, or a bilevel or palette bitmap
    // reported as 8 bits whose colour table is a grey ramp or a pair of greys.
    bool IsGreyView() const;
    // The palette of the 8-bit (or lower) view: the grey ramp for grey views, the colour table
    // otherwise; empty above 8 bits per pixel.
    QList<QRgb> ViewPalette() const;
    // Reads count pixels of row y from column x0 as 8-bit values of the view (grey levels or
    // palette indices). Only for bitmaps of at most 8 bits per pixel.
    void ReadRow8(int y, int x0, int count, uint8_t* out) const;
    // Reads count pixels of row y from column x0 as grey levels 0..255, for any storage
    // (colours through their luminance).
    void ReadRowGrey(int y, int x0, int count, uint8_t* out) const;
    // Reads count pixels of row y from column x0 as opaque colours, for any storage.
    void ReadRowRgb(int y, int x0, int count, QRgb* out) const;
    QRgb PixelRgb(int x, int y) const;
};

// Shares the pixels of src (flags are accepted for the callers' sake and unused).
int RasterCopyBitmap(TRasterBitmap& dst, const TRasterBitmap& src, int flags);
// Allocates a white (index 0) bitmap. bitsPerPixel 1, 4, 8, 16, 24 or 32; palette, when given,
// becomes the colour table of 1 to 8 bit bitmaps (else a grey ramp).
int RasterCreateBitmap(TRasterBitmap& bitmap, int width, int height, int bitsPerPixel, int order,
                       const QList<QRgb>* palette, int viewPerspective);
// Replaces the colour table of a bitmap of at most 8 bits per pixel.
int RasterSetBitmapPalette(TRasterBitmap& bitmap, const QList<QRgb>& palette);
// Copies one row of pixels in the bitmap's own layout (bytes as the reported depth packs them:
// 1 bit MSB first, 8-bit indices, 16-bit grey, 24-bit R,G,B, 32-bit B,G,R,A) into row y.
int RasterPutBitmapRow(TRasterBitmap& bitmap, const uint8_t* data, int y, int bytes);
// Makes the bitmap a copy of a device image (the screen's own format) as 24 bits per pixel,
// or 8 bits when the image is indexed or grey.
int RasterConvertFromImage(TRasterBitmap& bitmap, const QImage& image);
// The bitmap as an image the screen can show; a null image when none is allocated.
QImage RasterToImage(const TRasterBitmap& bitmap);
// Colour of the pixel at (col, row); white when the position lies outside or nothing is
// allocated.
TColor RasterGetPixelColor(const TRasterBitmap& bitmap, int row, int col);

} // namespace tarn
