/*
 * Sorts drawing files by extension, names viewer types for display and works out how far a preview
 * image is enlarged.
 */
#include "model/TarnScreenConst.h"

#include "Components/oem/TarnNumbers.h"
#include "Components/oem/TarnPaths.h"
#include "Components/oem/TarnStrings.h"

#include <algorithm>
#include <cmath>

namespace tarn {

TbsFileType DrawingFileType(const std::string& fileName)
{
    std::string e = LowerCase(ExtractFileExt(fileName));
    // Without this exit an empty extension would be found at position 0 of the first list and
    // count as CAD.
    if (e.empty())
        return bsft_LEAD;
    static const std::string cad =
        "*.dwg;*.dxf,*.plt;*.hgl;*.hg;*.hpg;*.plo;*.hp;*.hp1,*.hp;*.hpgl2;*.gl2;*.prn;*.spl";
    if (cad.find(e) != std::string::npos)
        return bsft_CAD;
    if (std::string("*.dwf").find(e) != std::string::npos)
        return bsft_CAD2;
    if (std::string("*.pdf").find(e) != std::string::npos)
        return bsft_PDF;
    return bsft_LEAD;
}

std::string ViewerTypeName(TTarnViewerType viewerType, bool isVector)
{
    switch (viewerType) {
    case tv_Default:
        return "Default";
    case tv_Raster:
        return "Raster";
    case tv_Acrobat:
        return "Acrobat";
    case tv_CAD:
        return "CAD";
    case tv_Vector:
        return isVector ? "Vector PDF" : "PDF";
    case tv_RasterPDF:
        return "Raster (PDF)";
    // Reached by tv_Unknown, tv_RFU, tv_RasterPDF_L and ordinals outside the enum.
    default:
        return "Unknown";
    }
}

double ImageScaleForPixels(double n)
{
    // Written as a negation so that a value that is not a number also gives 3.
    if (!(n > 0))
        return 3;
    // 2080768 pixels give sqrt(4) = 2.
    return std::min(RoundTo(std::sqrt(8323072.0 / n), -2), 3.0);
}

} // namespace tarn
