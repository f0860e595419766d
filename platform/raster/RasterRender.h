#pragma once
// Painting a raster bitmap into a QPainter: a source rectangle of the bitmap stretched onto a
// destination rectangle, only inside a clip rectangle, so that a view of a huge page costs what
// the visible part costs. Reductions are area averages (thin lines of a scan stay visible as
// grey); enlargements repeat pixels. Reductions of a quarter or less read from a pyramid of
// reduced copies built on first use and kept until the bitmap's pixels change.

#include "platform/core/Geometry.h"
#include "platform/raster/RasterBitmap.h"
#include "platform/raster/RasterPyramid.h"

class QPainter;

namespace tarn {

// Paints src (bitmap pixels; Right and Bottom exclusive) stretched onto dst (device pixels),
// inside clip. Device pixels whose source lies outside the bitmap are left untouched.
// pyramid, when given, must follow this bitmap (it is attached here). Answers RASTER_SUCCESS,
// or RASTER_ERR_NO_BITMAP when nothing is allocated.
int RasterPaint(QPainter& painter, const TRasterBitmap& bitmap, const TRect& src, const TRect& dst,
                const TRect& clip, TRasterPyramid* pyramid);

} // namespace tarn
