#pragma once
// TIFF reading and writing of the raster layer (libtiff stays inside TiffCodec.cpp). A source
// is a file, or bytes in memory (a CALS page wrapped as a TIFF).

#include "platform/raster/RasterFile.h"

#include <QByteArray>
#include <string>

namespace tarn::tiffcodec {

struct Source {
    std::string path;  // file to read when memory is empty
    QByteArray memory; // a whole TIFF file in memory
};

// True when the bytes start like a TIFF file (classic or big, either byte order).
bool LooksLikeTiff(const QByteArray& head);

// page counts from 1.
int ReadInfo(const Source& source, int page, bool countPages, TRasterFileInfo& info);
int ReadPage(const Source& source, int page, TRasterBitmap& bitmap, TRasterFileInfo& info);

// Writes image (Mono, Indexed8, Grayscale8, Grayscale16, RGB888 or ARGB32) as a TIFF page.
int Write(const std::string& path, const QImage& image, int viewPerspective, int xRes, int yRes,
          int format, bool append);

int64_t DecodeOnly(const std::string& path, int page);

// A TIFF file in memory holding one strip of Group 4 data as given.
QByteArray WrapGroup4(const QByteArray& data, int width, int height, int orientation, int xRes,
                      int yRes);

} // namespace tarn::tiffcodec
