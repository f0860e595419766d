// The TIFF and CALS readers of the raster layer under fuzzing, through the layer's file
// functions as the raster viewer calls them.

#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"
#include "platform/raster/RasterFile.h"
#include "platform/raster/TiffCodec.h"

#include <QByteArray>

#include <algorithm>

namespace tarn::fuzz {
namespace {

// The raster layer's own tests of its two formats; everything else would go to Qt's image
// plug-ins, which are not ours to fuzz.
bool IsTiffOrCals(std::string_view input)
{
    const QByteArray head = QByteArray::fromRawData(
        input.data(), static_cast<qsizetype>(std::min<size_t>(input.size(), 2048)));
    return tiffcodec::LooksLikeTiff(head) || head.startsWith("srcdocid:") ||
           head.contains("rpelcnt:");
}

} // namespace

void ReadRaster(std::string_view input)
{
    if (!IsTiffOrCals(input))
        return;
    Refusable([&] {
        const std::string file = WriteScratchFile("fuzz.tif", input);
        TRasterFileInfo info;
        RasterFileInfo(file, info, RASTER_INFO_TOTALPAGES, nullptr);
        // The first page at the file's depth, the second expanded to 8 bits as the viewer's
        // grey levels ask for.
        const int bitsOfPage[] = {0, 8};
        for (int page = 1; page <= 2; ++page) {
            TRasterLoadOptions options;
            options.PageNumber = page;
            TRasterBitmap bitmap;
            RasterLoadBitmap(file, bitmap, bitsOfPage[page - 1], 0, &options, &info);
        }
    });
}

} // namespace tarn::fuzz
