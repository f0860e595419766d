// Renders into Qt images. A file of its own, outside the library's unity batch: a program
// that draws through DrawStrips alone (a render process) then needs no Qt GUI library.
#include "platform/pdf/PdfLibrary.h"

#include "platform/qt/LargeImage.h"

namespace tarn {

int TPdfLibrary::RenderPage(int pageNumber, QSize pageSize, QRect clip, QImage& result,
                            QImage::Format format)
{
    lastRenderError_.clear();
    if (format != QImage::Format_RGB32 && format != QImage::Format_RGB888) {
        lastRenderError_ = "Unsupported pixel format";
        return 0;
    }
    if (pageSize.isEmpty()) {
        if (CheckRenderPage(pageNumber))
            lastRenderError_ = "Invalid page size";
        return 0;
    }
    TPdfPageListPtr list = PageList(pageNumber);
    if (!list)
        return 0;
    if (clip.isEmpty())
        clip = QRect(QPoint(0, 0), pageSize);
    // A whole sheet is hundreds of megabytes: memory the kernel may hand over in large pages.
    QImage image = NewImage(clip.width(), clip.height(), format);
    if (image.isNull()) {
        lastRenderError_ = "Not enough memory for the page image";
        return 0;
    }
    // Three bytes a pixel are drawn as four and packed strip by strip: no image of four bytes
    // a pixel is made and converted afterwards.
    const bool drawn =
        format == QImage::Format_RGB32
            ? list->Draw(pageSize, clip, image.bits(), image.bytesPerLine(), lastRenderError_)
            : list->DrawRgb888(pageSize, clip, image.bits(), image.bytesPerLine(),
                               lastRenderError_);
    if (!drawn)
        return 0;
    result = std::move(image);
    return 1;
}

} // namespace tarn
