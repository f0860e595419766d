/*
 * Carries bitmaps across the system clipboard, with QImage as the common form and the bitmap layer
 * doing the conversion each way. Copying in tests for a null image before it converts, so an empty
 * clipboard returns an error and leaves the caller's bitmap as it was.
 */
#include "platform/raster/RasterClipboard.h"

#include "platform/raster/RasterCodes.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace tarn {

int RasterCopyToClipboard(const TRasterBitmap& bitmap, int /*flags*/)
{
    if (!bitmap.Allocated())
        return RASTER_ERR_NO_BITMAP;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return RASTER_ERR_INVALID_PARAMETER;
    clipboard->setImage(RasterToImage(bitmap));
    return RASTER_SUCCESS;
}

int RasterCopyFromClipboard(TRasterBitmap& bitmap)
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QImage image = clipboard ? clipboard->image() : QImage();
    if (image.isNull())
        return RASTER_ERR_CLIPBOARD_EMPTY;
    return RasterConvertFromImage(bitmap, image);
}

bool RasterClipboardReady()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    return data && data->hasImage();
}

} // namespace tarn
