#pragma once
// Colour operations of the raster layer: grey-scale test and conversion, colour reduction
// with an optimised palette, colour count.

#include "platform/raster/RasterBitmap.h"

namespace tarn {

// Grey-scale test results.
enum TRasterGrayKind : int {
    RASTER_GRAY_NO = 0,
    RASTER_GRAY_ORDERED_NORMAL = 1,  // palette runs from black to white, or grey storage
    RASTER_GRAY_ORDERED_INVERSE = 2, // palette runs from white to black
    RASTER_GRAY_NOT_ORDERED = 3,     // grey entries in another order
};
// Bitmaps of at most 8 bits per pixel are grey when every palette entry is grey; 12 and 16 bit
// bitmaps are grey by storage; 24 and 32 bit bitmaps never count as grey.
int RasterIsGrayScale(const TRasterBitmap& bitmap);

// Converts to grey with bitsPerPixel 8, 12 or 16. A bilevel bitmap keeps its one bit per pixel
// in memory and reads as 8-bit grey afterwards.
int RasterGrayScale(TRasterBitmap& bitmap, int bitsPerPixel);

// Flag of RasterColorRes: build the palette from the image's own colours (the only way this
// layer reduces colours; the flag is accepted for the callers that pass it).
constexpr int RASTER_CRF_OPTIMIZED_PALETTE = 2;
// Reduces (or widens) src into dst (which may be the same object) at 1, 2, 4, 8, 24 or 32 bits
// per pixel. At 8 bits and below: with palette given, pixels map to it; otherwise an image
// with no more distinct colours than the depth allows keeps them exactly, and others get an
// optimised palette of `colors` entries (all the depth allows when 0) chosen by median cut,
// each pixel taking the nearest entry. A bitmap already at the requested depth is copied
// unchanged; a bilevel bitmap keeps its one bit per pixel at any depth up to 8.
int RasterColorRes(const TRasterBitmap& src, TRasterBitmap& dst, int bitsPerPixel, int flags,
                   const QList<QRgb>* palette, int colors);

// Number of distinct colours of the pixels.
int RasterColorCount(const TRasterBitmap& bitmap, int& count);

} // namespace tarn
