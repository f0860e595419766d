#pragma once
// Image files of the raster imaging layer: information without loading, loading one page,
// saving. TIFF (any compression libtiff decodes, CCITT Group 3 and 4 included, multi-page,
// tiled, every orientation) is read with libtiff; CALS type 1 files are Group 4 data behind a
// 2048-byte text header; JPEG, PNG, BMP and the other formats Qt's image plug-ins know are read
// with Qt. LEAD CMP, Windows Metafiles and PostScript have no reader here and are refused
// with their own codes. PDF files are refused too (they open as PDF drawings) unless the PDF
// engine option is on (RasterSetPdfOptions): their pages are then rendered to 24-bit images
// at RASTER_PDF_RESOLUTION dots per inch.

#include "platform/raster/RasterBitmap.h"

#include <cstdint>
#include <string>

namespace tarn {

// File formats (TRasterFileInfo::Format and the save format).
enum TRasterFileFormat : int {
    rffUnknown = 0,
    rffTiff = 1,   // uncompressed or any compression not listed
    rffTiffG3 = 2, // CCITT Group 3
    rffTiffG4 = 3, // CCITT Group 4
    rffTiffLzw = 4,
    rffTiffPackBits = 5,
    rffBmp = 6,
    rffTiffJpeg = 7,
    rffTiffDeflate = 8,
    rffJpeg = 10,
    rffGif = 20,
    rffCals = 50,
    rffPng = 75,
    rffPdf = 98,   // a PDF page rendered by the PDF engine
    rffOther = 99, // another format Qt's plug-ins read
};

// The resolution PDF pages are rendered at with the PDF engine option on.
constexpr int RASTER_PDF_RESOLUTION = 150;

// The largest page the layer loads: at most this many pixels, taking at most this many bytes
// at the depth it is loaded at (1, 8, 16, 24 or 32 bits a pixel). A scan of 14,400 x 19,200
// takes 830 MB in colour; a header giving more than the bounds is refused with
// RASTER_ERR_TOO_LARGE before the page's memory is asked for.
constexpr int64_t RASTER_MAX_PAGE_PIXELS = int64_t{1} << 31;
constexpr int64_t RASTER_MAX_PAGE_BYTES = int64_t{1} << 31;

// RASTER_SUCCESS for a page of this size and depth within the bounds above, else
// RASTER_ERR_TOO_LARGE.
int RasterCheckPageSize(int64_t width, int64_t height, int bitsPerPixel);

// The most a coder packs into one byte of coded data, which bounds the page a file's bytes
// can hold: Deflate gives at most this many bytes of pixels for one; JPEG takes at least a bit
// for each block of 64 pixels; the fax codes take at least a bit for each row.
constexpr double RASTER_DEFLATE_MOST_BYTES_PER_BYTE = 1032;
constexpr double RASTER_JPEG_MOST_PIXELS_PER_BYTE = 1024;
constexpr double RASTER_FAX_MOST_ROWS_PER_BYTE = 8;

struct TRasterFileInfo {
    int Format = rffUnknown;
    std::string Name;
    // Size as stored in the file (before any view-perspective change).
    int Width = 0;
    int Height = 0;
    int BitsPerPixel = 0;
    // Bytes the loaded bitmap takes at the file's depth.
    int64_t SizeMem = 0;
    int ViewPerspective = vpTopLeft;
    int PageNumber = 0;
    int TotalPages = 0;
    // Dots per inch; 0 when the file does not say.
    int XResolution = 0;
    int YResolution = 0;
    // Set by a load: the file ended before all of the page's data (a JPEG without its end
    // marker, TIFF strips cut short, a PDF whose last revision is cut short; see
    // TPdfLibrary::DocumentEndsEarly). What could be decoded was loaded; the rest is white.
    bool Incomplete = false;
};

struct TRasterLoadOptions {
    int PageNumber = 1; // counted from 1
    int Flags = 0;
};

// Flags of RasterFileInfo.
constexpr int RASTER_INFO_TOTALPAGES = 1; // count the pages of the file
// Flags of RasterSaveFile.
constexpr int RASTER_SAVE_APPEND = 1; // add the bitmap as a further page of a TIFF file

int RasterGetDefaultLoadFileOption(TRasterLoadOptions& options);

// Reads the information of a page (options' page, page 1 without options).
int RasterFileInfo(const std::string& fileName, TRasterFileInfo& info, int flags,
                   const TRasterLoadOptions* options);

// Loads a page into bitmap (freed first). bitsPerPixel 0 keeps the file's depth; 1, 8, 24 or
// 32 converts after loading. The bitmap keeps the file's view perspective; info, when given,
// receives the page's information with PageNumber and TotalPages.
int RasterLoadBitmap(const std::string& fileName, TRasterBitmap& bitmap, int bitsPerPixel,
                     int order, const TRasterLoadOptions* options, TRasterFileInfo* info);

// Saves as PNG (rffPng) or TIFF (rffTiff uncompressed, rffTiffG3, rffTiffG4 for bilevel
// bitmaps, rffTiffLzw, rffTiffPackBits, rffTiffDeflate). bitsPerPixel 0 keeps the bitmap's
// depth; 1, 8, 24 or 32 converts a copy first. quality 0 is the writer's default, else 1-100
// (PNG: higher is less compression). TIFF files carry the bitmap's view perspective as their
// orientation and its resolution.
int RasterSaveFile(const std::string& fileName, const TRasterBitmap& bitmap, int format,
                   int bitsPerPixel, int quality, int flags);

// Decodes every strip or tile of one TIFF page with libtiff alone and discards the pixels:
// the reference against which loading is measured. Answers the decoded byte count, or a
// negative result code.
int64_t RasterDecodeTiffPageOnly(const std::string& fileName, int page);

} // namespace tarn
