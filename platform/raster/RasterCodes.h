#pragma once
// Result codes of the raster imaging layer: every call answers an integer, 1 meaning
// success; failures are negative and have a text. The layer also keeps the process-wide
// state its callers share: the progress callback of long operations, the display mode and the
// PDF options.

#include <functional>
#include <string>

namespace tarn {

enum TRasterResult : int {
    RASTER_SUCCESS = 1,
    RASTER_ERR_NO_MEMORY = -1,
    RASTER_ERR_NO_BITMAP = -2,
    RASTER_ERR_INVALID_PARAMETER = -3,
    RASTER_ERR_FILE_NOT_FOUND = -4,
    RASTER_ERR_FILE_READ = -5,
    RASTER_ERR_FILE_FORMAT = -6,
    RASTER_ERR_FILE_CORRUPT = -7,
    RASTER_ERR_PAGE_NOT_FOUND = -8,
    RASTER_ERR_BITS_PER_PIXEL = -9,
    RASTER_ERR_FILE_WRITE = -10,
    RASTER_ERR_SAVE_FORMAT = -11,
    RASTER_ERR_CLIPBOARD_EMPTY = -12,
    RASTER_ERR_COMPRESSION = -13,
    RASTER_ERR_TOO_LARGE = -14,
    // Formats with no reader on this system.
    RASTER_ERR_LEAD_CMP = -20,
    RASTER_ERR_WMF = -21,
    RASTER_ERR_POSTSCRIPT = -22,
    RASTER_ERR_PDF = -23,
    // A progress callback asked the operation to stop.
    RASTER_ERR_USER_ABORT = -100,
    // An exception escaped the imaging code while loading.
    RASTER_ERR_EXCEPTION = -284,
};

// The English text for a result code ("Success" for 1, a generic text for unknown codes).
std::string RasterErrorText(int code);

// Progress of rotation, resizing and sharpening in percent (0 to 100). The callback answers
// RASTER_SUCCESS to continue; any other value stops the operation, which then answers that
// value and leaves its bitmap unchanged. One callback serves the whole process.
using TRasterStatusCallback = std::function<int(int percent)>;
// Installs the callback (an empty one removes it) and returns the previous one.
TRasterStatusCallback RasterSetStatusCallback(TRasterStatusCallback callback);
// Reports progress to the installed callback; RASTER_SUCCESS when there is none.
int RasterReportStatus(int percent);

// Display-mode flags used when painting; process-wide. Only the flags in mask change.
constexpr int RASTER_DISPLAY_ALL_FLAGS = -1;
int RasterSetDisplayMode(int mask, int flags);
int RasterDisplayMode();

// The imaging layer's PDF options, process-wide. Bit 4096 of Flags asks the layer to read PDF
// files itself; this system reads PDF files through its PDF layer, so the raster loader
// refuses them whatever the option says.
struct TRasterPdfOptions {
    int TextAlpha = 1;     // 1 off, 2 on: smoothing of text
    int GraphicsAlpha = 1; // 1 off, 2 on: smoothing of line art
    int Flags = 0;
};
constexpr int RASTER_PDF_USE_ENGINE = 4096;
int RasterGetPdfOptions(TRasterPdfOptions& options);
int RasterSetPdfOptions(const TRasterPdfOptions& options);

} // namespace tarn
