#pragma once
// The system clipboard as the raster layer uses it: a bitmap goes out as an image, an image
// comes in as a bitmap.

#include "platform/raster/RasterBitmap.h"

namespace tarn {

// Puts the bitmap on the clipboard as an image (flags are accepted for the callers' sake).
int RasterCopyToClipboard(const TRasterBitmap& bitmap, int flags);
// Replaces bitmap with the clipboard's image (24 bits per pixel, or 8 or 1 for indexed and
// bilevel images); RASTER_ERR_CLIPBOARD_EMPTY when it holds none.
int RasterCopyFromClipboard(TRasterBitmap& bitmap);
// True when the clipboard holds an image.
bool RasterClipboardReady();

} // namespace tarn
