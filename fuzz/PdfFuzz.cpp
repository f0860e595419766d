// The PDF layer under fuzzing: a PDF file opened from memory, its pages counted, and page 1
// drawn the two ways the system draws pages: small into 32-bit pixels through a render
// thread's page drawing, as the view draws its tiles, and into 24-bit rows from the document's
// page list, as the raster loader reads a PDF page.

#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"
#include "platform/pdf/PdfLibrary.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace tarn::fuzz {
namespace {

// Drawing cost follows the page's content more than its pixels: a page fitted into a small
// square still runs every operator of the page.
constexpr int kViewPixels = 160;
constexpr int kRasterPixels = 96;

// The selected page's shown area, as turned, fitted into a square of side pixels; a square
// when the page gives no usable size (the renderer reads the page on its own).
QSize FittedPage(const TPdfLibrary& pdf, int side)
{
    double width = pdf.PageWidth(), height = pdf.PageHeight();
    if (pdf.PageRotation() % 180 != 0)
        std::swap(width, height);
    if (!(width > 0 && height > 0 && std::isfinite(width / height) && width / height > 0))
        return QSize(side, side);
    const double scale = side / std::max(width, height);
    return QSize(std::clamp(static_cast<int>(std::lround(width * scale)), 1, side),
                 std::clamp(static_cast<int>(std::lround(height * scale)), 1, side));
}

} // namespace

void ReadPdf(std::string_view input)
{
    Refusable([&] {
        TPdfLibrary pdf;
        if (pdf.LoadFromString(std::string(input), "") != 1)
            return;
        if (pdf.PageCount() < 1 || pdf.SelectPage(1) != 1)
            return;
        std::string error;

        const QSize view = FittedPage(pdf, kViewPixels);
        if (const TPdfPageDrawingPtr drawing = pdf.PageDrawing(1)) {
            if (const TPdfPageListPtr list = drawing->List(error)) {
                std::vector<uchar> pixels(static_cast<size_t>(view.width()) * view.height() * 4);
                TPdfRenderStop stop;
                list->Draw(view, QRect(QPoint(0, 0), view), pixels.data(), view.width() * 4, error,
                           &stop);
            }
        }

        const QSize raster = FittedPage(pdf, kRasterPixels);
        if (const TPdfPageListPtr list = pdf.PageList(1)) {
            const qsizetype bytesPerLine = (raster.width() * 3 + 3) / 4 * 4;
            std::vector<uchar> rows(static_cast<size_t>(bytesPerLine) * raster.height());
            list->DrawRgb888(raster, QRect(QPoint(0, 0), raster), rows.data(), bytesPerLine, error);
        }
    });
}

} // namespace tarn::fuzz
