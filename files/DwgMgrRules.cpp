/*
 * Works out what the drawing manager displays and permits: scale texts, zoom limit, turn, PNG
 * name, command permissions and colours by style. Each answer depends on the arguments and
 * constants alone, so calls can come in any order. The rotation rule builds on the scale rule, and
 * caption colours come from a table while the other style rules compare styles directly.
 */
#include "files/DwgMgrRules.h"

#include "Components/oem/TarnNumbers.h"
#include "Components/oem/TarnPaths.h"
#include "Components/oem/TarnStrings.h"

#include <algorithm>
#include <array>

namespace tarn {

TDwgMgrScaleTexts DwgMgrScaleTexts(TbsFileType kind, int units, bool dualScale,
                                   const std::string& scaleX, const std::string& scaleY,
                                   double factorX, double factorY)
{
    if (kind == bsft_CAD || kind == bsft_CAD2) {
        // CAD factors are divided down for display only: with units other than 2, a factor of 2400
        // becomes 2. The parameters are copies, so the caller's factors stay as they were.
        const double perUnit = units == 2 ? 3936.9996 : 1200;
        factorX /= perUnit;
        factorY /= perUnit;
    }
    auto factor = [](double v) { return FormatFixed(v, 4, 10, FormatSettings()); };
    // An empty Y scale falls back to the single form even when dualScale is set, which avoids a
    // dangling dash.
    if (dualScale && !scaleY.empty())
        return {"Scale: " + scaleX + "-" + scaleY,
                "Factor: " + factor(factorX) + "-" + factor(factorY)};
    return {"Scale: " + scaleX, "Factor: " + factor(factorX)};
}

double DwgMgrMaxZoom(int width, int height)
{
    const int larger = std::max(width, height);
    if (larger <= 0)
        return 0;
    // Rounding comes before the multiplication: a larger side of 1000 gives 262.144, then 262.14,
    // then 26214.
    return RoundTo(262144.0 / larger, -2) * 100;
}

int DwgMgrRotationTurn(int entryRotation, int viewerRotation)
{
    // An entry at 0 with the viewer at 27000 gives -27000, which wraps to 9000. One correction is
    // enough while both angles lie within 0 to 36000.
    int d = entryRotation - viewerRotation;
    if (d < 0)
        d += 36000;
    if (d > 36000)
        d -= 36000;
    return d;
}

std::string DwgMgrPngName(const std::string& drawingPath, int page, bool multiplePage)
{
    const std::string name = multiplePage ? PageFileName(drawingPath, page) : drawingPath;
    return ChangeFileExt(name, ".png");
}

bool DwgMgrScaleAllowed(bool viewerSelected, int cellCount)
{
    return viewerSelected && cellCount == 0;
}

bool DwgMgrRotateAllowed(bool viewerSelected, int cellCount, TbsFileType kind, int selectedCount)
{
    // Only bsft_CAD2 is refused by kind; bsft_CAD may still be rotated. An empty selection fails
    // just as a multiple one does.
    return DwgMgrScaleAllowed(viewerSelected, cellCount) && kind != bsft_CAD2 && selectedCount == 1;
}

namespace {

struct TCaptionRow {
    TTMSStyle Style;
    TDwgMgrCaptionColors Colors;
};

// Rows are found by Style, so their order is free. The array size must follow the number of rows:
// a size too large would leave zeroed rows that could match a style of value 0.
const std::array<TCaptionRow, 13> kDwgMgrCaptionRows{{
    {tsOffice2010Blue, {16181724, 16117737, 16181724, 16117737, 16181724, 5978398, 5978398}},
    {tsOffice2010Silver, {15921133, 15921133, 15921133, 16250355, 15921133, 6774616, 6774616}},
    {tsOffice2010Black, {10987431, 12040119, 10987431, 12040119, 10987431, 2368548, 2368548}},
    {tsWindows8, {clNone, clNone, 16250613, 16250613, clNone, 0, 0}},
    {tsWindows10, {clNone, clNone, 16250613, 16250613, clNone, 0, 0}},
    {tsOffice2013White, {clNone, clNone, 15987699, 15987699, clNone, 4474440, 4474440}},
    {tsOffice2013Gray, {clNone, clNone, 16448250, 16448250, clNone, 0, 0}},
    {tsOffice2016White, {clNone, clNone, 11711154, 11711154, clNone, 0, 0}},
    {tsOffice2016Gray, {clNone, clNone, 3552822, 3552822, clNone, 16777215, 16777215}},
    {tsOffice2016Black, {clNone, clNone, 16777215, 16777215, clNone, 0, 0}},
    {tsOffice2019White, {clNone, clNone, 16777215, 15917525, 16777215, 4474440, 4474440}},
    {tsOffice2019Gray, {clNone, clNone, 12106686, 9672087, 12106686, 2303013, 1974048}},
    {tsOffice2019Black, {657930, clNone, 3881787, 4474440, 3881787, 16777215, 16777215}},
}};

bool DwgMgrIsOffice2013(TTMSStyle style)
{
    // The light gray style counts here although it has no row in the caption table.
    return style == tsOffice2013White || style == tsOffice2013LightGray ||
           style == tsOffice2013Gray;
}

} // namespace

std::optional<TDwgMgrCaptionColors> DwgMgrCaptionColors(TTMSStyle style)
{
    for (const TCaptionRow& row : kDwgMgrCaptionRows)
        if (row.Style == style)
            return row.Colors;
    // A style without a row has no caption colours, so the caller must handle the empty result.
    return std::nullopt;
}

TColor DwgMgrToolbarColor(TTMSStyle style)
{
    return style == tsOffice2019Gray ? 13948116 : 15000546;
}

TColor DwgMgrFileButtonColor(TTMSStyle style)
{
    return DwgMgrIsOffice2013(style) ? 4616993 : 13005312;
}

bool DwgMgrUpperCaseCaptions(TTMSStyle style)
{
    // Exclusion by name means that a style added later gets upper-case captions unless it is
    // listed here.
    return style != tsOffice2010Blue && style != tsOffice2010Silver && style != tsOffice2010Black;
}

bool DwgMgrListInWindowText(TTMSStyle style)
{
    return style == tsOffice2016Gray || style == tsOffice2016Black || style == tsOffice2019Gray ||
           style == tsOffice2019Black;
}

bool DwgMgrMenuSelectionInWindowText(TTMSStyle style)
{
    // No style is in both this list and that of DwgMgrListInWindowText, and some, such as
    // tsOffice2016White, are in neither.
    return style == tsWindows8 || style == tsWindows10 || style == tsOffice2019White;
}

} // namespace tarn
