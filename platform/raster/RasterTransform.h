#pragma once
// Geometric and filter operations of the raster layer: view perspective, rotation, resizing
// and sharpening. Rotation, resizing and sharpening report progress through the process-wide
// status callback (RasterCodes.h); when it asks to stop, the operation answers its code and
// the bitmap is left as it was.

#include "platform/raster/RasterBitmap.h"

namespace tarn {

// Turns src into the given view perspective (pixels rearranged so that the same picture
// shows); with dst null src itself changes. Bilevel bitmaps stay one bit per pixel.
int RasterChangeViewPerspective(TRasterBitmap* dst, TRasterBitmap& src, int viewPerspective);

// Flag of RasterRotate: grow the bitmap so that the whole rotated picture fits.
constexpr int RASTER_ROTATE_RESIZE = 1;
// Rotates by angle hundredths of a degree, positive clockwise as shown. Quarter turns are
// exact; other angles take each pixel's nearest source pixel, and uncovered parts take fill
// (bilevel and palette bitmaps take the nearest entry of their colour table, so a bilevel
// page filled with white stays one bit per pixel).
int RasterRotate(TRasterBitmap& bitmap, int angle, int flags, TColor fill);

// Flags of RasterResize.
constexpr int RASTER_SIZE_NORMAL = 0;   // nearest pixel; bilevel pages stay bilevel
constexpr int RASTER_SIZE_RESAMPLE = 2; // area average; bilevel pages become 8-bit grey
int RasterResize(TRasterBitmap& bitmap, int width, int height, int flags);

// Sharpens (change 1..1000) or blurs (change -1..-1000) with the 3 x 3 neighbourhood; 0 leaves
// the bitmap as it is. Palette bitmaps come back with an optimised palette of their depth.
int RasterSharpen(TRasterBitmap& bitmap, int change);

} // namespace tarn
