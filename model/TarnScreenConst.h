#pragma once
// Viewer and file kinds, scrolling directions and the screen-resolution helpers that forms
// and viewers share.

#include <cstdint>
#include <string>

namespace tarn {

// Stored per drawing as its ordinal (drawing entry field 27).
enum TTarnViewerType : uint8_t {
    tv_Default,
    tv_Raster,
    tv_Acrobat,
    tv_CAD,
    tv_Unknown,
    tv_Vector,
    tv_RFU,
    tv_RasterPDF,
    tv_RasterPDF_L
};

enum TbsFileType : uint8_t { bsft_Unknown, bsft_LEAD, bsft_CAD, bsft_PDF, bsft_CAD2 };

enum TTarnScrollDir : uint8_t { sm_Left, sm_Right, sm_Up, sm_Down };

// A set of TTarnScrollDir as bits.
using TTarnScrollMode = uint8_t;
constexpr TTarnScrollMode ScrollBit(TTarnScrollDir d)
{
    return static_cast<TTarnScrollMode>(1u << d);
}

// Decided from the extension alone, by a substring test against fixed extension lists, so
// short extensions match longer entries (".hp" and ".d" are CAD). Never bsft_Unknown.
TbsFileType DrawingFileType(const std::string& fileName);

std::string ViewerTypeName(TTarnViewerType viewerType, bool isVector);

// Enlargement of a preview image of n pixels: sqrt(8323072 / n) to two decimals (halves to
// even), at most 3. n <= 0 gives 3.
double ImageScaleForPixels(double n);

} // namespace tarn
