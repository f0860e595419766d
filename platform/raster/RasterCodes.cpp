/*
 * Turns result codes into text and holds the settings that the raster callers share. The callback,
 * the display mode and the PDF options live in one function-local static, reached through a single
 * accessor. The setters and getters work on that object directly and take no lock.
 */
#include "platform/raster/RasterCodes.h"

namespace tarn {

std::string RasterErrorText(int code)
{
    switch (code) {
    case RASTER_SUCCESS:
        return "Success";
    case RASTER_ERR_NO_MEMORY:
        return "Not enough memory available";
    case RASTER_ERR_NO_BITMAP:
        return "No bitmap is allocated";
    case RASTER_ERR_INVALID_PARAMETER:
        return "Invalid parameter passed";
    case RASTER_ERR_FILE_NOT_FOUND:
        return "File not found";
    case RASTER_ERR_FILE_READ:
        return "Error reading from file";
    case RASTER_ERR_FILE_FORMAT:
        return "Invalid file format";
    case RASTER_ERR_FILE_CORRUPT:
        return "The file is damaged and cannot be decoded";
    case RASTER_ERR_PAGE_NOT_FOUND:
        return "The page does not exist in the file";
    case RASTER_ERR_BITS_PER_PIXEL:
        return "Invalid number of bits per pixel";
    case RASTER_ERR_FILE_WRITE:
        return "Error writing to file";
    case RASTER_ERR_SAVE_FORMAT:
        return "Images cannot be saved in this file format";
    case RASTER_ERR_CLIPBOARD_EMPTY:
        return "The clipboard holds no image";
    case RASTER_ERR_COMPRESSION:
        return "The compression of the file is not supported";
    case RASTER_ERR_TOO_LARGE:
        return "The image is too large to open: a page may hold at most 2,147,483,648 pixels "
               "and take at most 2 GB";
    case RASTER_ERR_LEAD_CMP:
        return "LEAD CMP files cannot be read on this system";
    case RASTER_ERR_WMF:
        return "Windows Metafile (WMF) files cannot be read on this system";
    case RASTER_ERR_POSTSCRIPT:
        return "PostScript files cannot be read on this system";
    case RASTER_ERR_PDF:
        return "PDF files are opened as PDF drawings, not as raster images";
    case RASTER_ERR_USER_ABORT:
        return "The operation was cancelled";
    case RASTER_ERR_EXCEPTION:
        return "An unexpected error occurred while loading the image";
    default:
        // Any value without a case lands here with its number kept, so 0 gives "Raster imaging
        // error 0".
        return "Raster imaging error " + std::to_string(code);
    }
}

namespace {

struct RasterProcessState {
    TRasterStatusCallback status;
    int displayMode = 0;
    TRasterPdfOptions pdf;
};

RasterProcessState& ProcessState()
{
    // Built on the first call, so the state is ready even when another static initialiser asks for
    // it.
    static RasterProcessState state;
    return state;
}

} // namespace

TRasterStatusCallback RasterSetStatusCallback(TRasterStatusCallback callback)
{
    TRasterStatusCallback previous = std::move(ProcessState().status);
    // The move above leaves the stored callback unspecified; this assignment gives it a definite
    // value again, empty or not.
    ProcessState().status = std::move(callback);
    return previous;
}

int RasterReportStatus(int percent)
{
    const TRasterStatusCallback& cb = ProcessState().status;
    // Without a callback the answer is success, so long operations can report without first asking
    // whether one is installed.
    return cb ? cb(percent) : RASTER_SUCCESS;
}

int RasterSetDisplayMode(int mask, int flags)
{
    int& mode = ProcessState().displayMode;
    const int previous = mode;
    // Bits outside mask survive and bits of flags outside mask are dropped: mode 5 with mask 3 and
    // flags 2 becomes 4 | 2 = 6.
    mode = (mode & ~mask) | (flags & mask);
    return previous;
}

int RasterDisplayMode()
{
    return ProcessState().displayMode;
}

int RasterGetPdfOptions(TRasterPdfOptions& options)
{
    options = ProcessState().pdf;
    return RASTER_SUCCESS;
}

int RasterSetPdfOptions(const TRasterPdfOptions& options)
{
    // Both values are checked before anything is stored, so a rejected call leaves the earlier
    // options in force. Flags is taken unchecked.
    if ((options.TextAlpha != 1 && options.TextAlpha != 2) ||
        (options.GraphicsAlpha != 1 && options.GraphicsAlpha != 2))
        return RASTER_ERR_INVALID_PARAMETER;
    ProcessState().pdf = options;
    return RASTER_SUCCESS;
}

} // namespace tarn
