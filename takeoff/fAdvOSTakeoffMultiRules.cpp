/*
 * Turns plain values such as file kinds, flags, sizes and point counts into a loader, a number, a
 * draw action or a text for the takeoff window. The functions keep no state and show nothing
 * themselves, so a caller may use them in whatever order it needs and acts on the result.
 * ChooseLoader leans on DefaultViewerType when a stored entry has no viewer type yet; the other
 * rules stand alone. Texts with figures take their number format from the shared FormatSettings(),
 * and DrawingNameText leaves measuring and shortening to functions its caller passes in.
 */
#include "takeoff/fAdvOSTakeoffMultiRules.h"

#include "Components/oem/FormatSettings.h"
#include "Components/oem/TarnNumbers.h"

#include <algorithm>

namespace tarn {

TTarnViewerType DefaultViewerType(TbsFileType fileType, bool useVector, bool useAcrobat)
{
    switch (fileType) {
    case bsft_LEAD:
        return tv_Raster;
    case bsft_CAD:
    case bsft_CAD2:
        return tv_CAD;
    case bsft_PDF:
        // useVector wins when both flags are set; with neither, a PDF becomes tv_RasterPDF.
        return useVector ? tv_Vector : useAcrobat ? tv_Acrobat : tv_RasterPDF;
    default:
        return tv_Default;
    }
}

TDwgLoader ChooseLoader(bool known, TTarnViewerType viewerType, TbsFileType fileType,
                        bool useVector, bool useAcrobat)
{
    if (known) {
        // An entry still at tv_Default is resolved first. A known PDF with both flags off becomes
        // tv_RasterPDF and so VectorFit, while the same PDF without an entry gets RasterPDFEngine
        // below. A file kind without a default stays tv_Default and ends as UnexpectedViewer.
        if (viewerType == tv_Default)
            viewerType = DefaultViewerType(fileType, useVector, useAcrobat);
        switch (viewerType) {
        case tv_Raster:
            return fileType == bsft_PDF ? TDwgLoader::VectorFit : TDwgLoader::Raster;
        case tv_Acrobat:
            return TDwgLoader::AcrobatToVector;
        case tv_CAD:
            return TDwgLoader::CADReload;
        case tv_Vector:
            return TDwgLoader::Vector;
        case tv_RasterPDF:
            return TDwgLoader::VectorFit;
        case tv_RasterPDF_L:
            return TDwgLoader::RasterPDFEngine;
        default:
            return TDwgLoader::UnexpectedViewer;
        }
    }
    switch (fileType) {
    case bsft_LEAD:
        return TDwgLoader::RasterPDFEngine;
    case bsft_CAD:
    case bsft_CAD2:
        return TDwgLoader::CAD;
    case bsft_PDF:
        // Acrobat never answers here, so UseAcrobat alone leads to the raster library's engine.
        return useVector ? TDwgLoader::Vector : TDwgLoader::RasterPDFEngine;
    default:
        return TDwgLoader::UnknownType;
    }
}

std::string UnknownFileTypeText(const std::string& extension)
{
    return "The file type you have selected (" + extension + ") can not be used in Sirvella XL.";
}

std::string UnexpectedViewerText(const std::string& loadName)
{
    return "An error has occurred opening " + loadName + ". Unexpected viewer type.";
}

double ReopenMultiplier(double stored, bool isPDF, int entryDpi, int bitmapDpi)
{
    // A bitmap without a resolution leaves the ratio at 1, which also avoids dividing by zero. For
    // a PDF with a stored 1.5, an entry at 200 dpi and a bitmap at 100 dpi, the ratio is 2 and the
    // result 3.
    const double ratio = bitmapDpi > 0 ? static_cast<double>(entryDpi) / bitmapDpi : 1.0;
    if (stored > 0)
        return isPDF ? stored * ratio : stored;
    if (stored == -1 && isPDF)
        return ratio;
    return 1;
}

double LargestZoom(int width, int height)
{
    const int side = std::max(width, height);
    if (side <= 0)
        return 400;
    // A side of 100000 gives 2.62144, rounded to 2.62, so 262 percent. From 65536 pixels down the
    // cap of 400 applies.
    return std::min(RoundTo(262144.0 / side, -2) * 100, 400.0);
}

std::string BlankSheetName(int sizeX, int sizeY, int dpiX, int dpiY)
{
    // Without a resolution no size in inches can be worked out, so the sheet is the same one that
    // oversized drawings get.
    if (dpiX == 0 || dpiY == 0)
        return "blank_f.tif";
    const double w = static_cast<double>(sizeX) / dpiX;
    const double h = static_cast<double>(sizeY) / dpiY;
    const char* names[] = {"blank_b.tif", "blank_c.tif", "blank_d.tif", "blank_e.tif"};
    const double landscape[] = {17, 22, 34, 44};
    const double portrait[] = {11, 17, 22, 34};
    const bool wide = w > h;
    // The sheets run from small to large, so the first that fits is the smallest. A 3400 x 2200
    // drawing at 100 dpi is 34 inches wide: it passes 17 and 22 and stops at blank_d.tif.
    for (int i = 0; i < 4; ++i)
        if ((wide ? w : h) <= (wide ? landscape[i] : portrait[i]))
            return names[i];
    return "blank_f.tif";
}

std::string TakeoffSizeText(size_t length)
{
    const double p = static_cast<double>(length) / 32767 * 100;
    // Exactly 75 percent still gives no text. A length of 25000 is about 76.3 percent and reads
    // "Suggest"; 30000 is about 91.6 percent and reads "Strongly suggest".
    if (p <= 75)
        return {};
    return "Takeoff size is at " + FormatFixed(p, 1, 3, FormatSettings()) + "%of Maximum. " +
           "\n\n" + (p > 90 ? "Strongly suggest" : "Suggest") +
           " using an additional cell for more takeoffs.";
}

std::string CADFactorText(int units, double factor, bool dualScale, double factorY)
{
    const TFormatSettings& fs = FormatSettings();
    if (units == 2) {
        // Metric figures divide by the factor, hence the zero tests here and for Y: a zero X is
        // reported as unknown, a zero Y just drops the second figure. The other units divide by a
        // constant and need no test.
        if (factor == 0)
            return "Factor: Unknown";
        std::string text = "Factor: " + FormatFixed(3936.9996 / factor, 4, 6, fs);
        if (dualScale && factorY != 0)
            text += "-" + FormatFixed(3936.9996 / factorY, 4, 6, fs);
        return text;
    }
    std::string text = "Factor: " + FormatFixed(factor / 1200, 4, 10, fs);
    if (dualScale)
        text += "-" + FormatFixed(factorY / 1200, 4, 10, fs);
    return text;
}

std::string DrawingNameText(const std::string& name, int page, int pages, int panelWidth,
                            const std::function<int(const std::string&)>& width,
                            const std::function<std::string(const std::string&, int)>& shorten)
{
    const bool paged = pages >= 2;
    // The label and the page suffix are taken off the panel width first, with XX in place of the
    // number, so the name is measured against what is left for it.
    const int room = panelWidth - width(paged ? "Dwg: , Page XX" : "Dwg: ");
    std::string text;
    if (width(name) <= room) {
        text = "Dwg: " + name;
    } else if (const std::string shortName = shorten(name, room); width(shortName) <= room) {
        text = "Dwg: " + shortName;
    } else {
        // Each pass of the loop measures the text again and drops one character, so keeping the
        // last 255 characters bounds the work for very long paths. The end of the name survives,
        // not its start.
        std::string rest = name.size() > 255 ? name.substr(name.size() - 255) : name;
        const int limit = room - width(" ... ");
        // Stops at the empty name when even " ... " does not fit.
        while (!rest.empty() && width(rest) >= limit)
            rest.erase(0, 1);
        text = "Dwg: ..." + rest;
    }
    if (paged)
        text += ", Page " + std::to_string(page);
    return text;
}

std::string DrawingInformationText(const TDrawingInfoValues& v)
{
    const TFormatSettings& fs = FormatSettings();
    const auto number = [&](double value) { return FormatFixed(value, 2, 8, fs); };
    std::string text = v.ViewerInfo + "\n";
    if (v.Units == 1)
        text += "Units: English (Arch)\n";
    else if (v.Units == 2)
        text += "Units: Metric\n";
    else if (v.Units == 3)
        text += "Units: English (Eng)\n";
    text += "X Scale: " + v.ScaleName + "\n";
    text += "X Factor: " + number(v.Factor) + "\n";
    text += "Adj X Factor: " + number(v.AdjFactor) + "\n";
    text += "Y Scale: " + v.ScaleNameY + "\n";
    text += "Y Factor: " + number(v.FactorY) + "\n";
    text += "Adj Y Factor: " + number(v.AdjFactorY) + "\n";
    return text;
}

bool EntityFitsAction(TTabletAction action, int pointCount)
{
    switch (action) {
    case taCount:
        return pointCount == 1;
    case taContLine:
    case taSecLine:
        return pointCount >= 2;
    case taArea:
        return pointCount >= 3;
    default:
        return false;
    }
}

std::string EntityRefusalText(TTabletAction action, const std::string& entityType)
{
    // An action other than the first three falls through to the area wording.
    const char* tail = action == taCount      ? ") is invalid for a count."
                       : action == taContLine ? ") is invalid for an continuous line."
                       : action == taSecLine  ? ") is invalid for a section line."
                                              : ") is invalid for an area.";
    return "The selected entity (" + entityType + tail;
}

TDrawAction EntityDrawAction(TTarnEntityPointType pointType, bool first, bool last, bool negative)
{
    // Curve and arc points keep their own action even when they come first or last. For the other
    // points `first` is tested before `last`, so a lone point is a move, and `negative` matters
    // just there.
    switch (pointType) {
    case ept_Curve2:
        return daBez2;
    case ept_Curve3:
        return daBez3;
    case ept_Curve4:
        return daBez4;
    case ept_Arc2:
        return daArc2;
    case ept_Arc3:
        return daArc3;
    default:
        break;
    }
    if (first)
        return negative ? daNegMove : daMove;
    return last ? daClose : daLine;
}

TTarnScrollMode EdgeScrollMode(int x, int y, int width, int height)
{
    TTarnScrollMode mode = 0;
    // The band is 5 percent of each side: at a width of 1000, x below 50 scrolls left and x above
    // 950 scrolls right, while 50 and 950 do nothing. The axes are tested apart, so a corner sets
    // two bits.
    if (x < Round(0.05 * width))
        mode |= ScrollBit(sm_Left);
    else if (x > Round(0.95 * width))
        mode |= ScrollBit(sm_Right);
    if (y < Round(0.05 * height))
        mode |= ScrollBit(sm_Up);
    else if (y > Round(0.95 * height))
        mode |= ScrollBit(sm_Down);
    return mode;
}

int ScaledToolbarWidth(int width96, int dpi)
{
    // A width of 200 at 144 dpi becomes 300.
    return static_cast<int>(Round(static_cast<double>(width96) * dpi / 96));
}

} // namespace tarn
