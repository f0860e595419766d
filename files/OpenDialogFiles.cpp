/*
 * Sorts file names by extension and turns bar-separated filters into type items, and an item back
 * into the patterns the file list understands.
 */
#include "files/OpenDialogFiles.h"

#include "Components/oem/TarnPaths.h"
#include "Components/oem/TarnStrings.h"

namespace tarn {

namespace {

// The list must be in capitals, since the extension is raised to capitals and then searched as a
// substring.
bool ExtensionIn(const std::string& fileName, std::string_view list)
{
    const std::string ext = UpperCase(ExtractFileExt(fileName));
    return !ext.empty() && list.find(ext) != std::string_view::npos;
}

} // namespace

bool IsDrawingFile(const std::string& fileName)
{
    return ExtensionIn(
        fileName, ".JPEG.JPG.PDF.EPS.TIFF.CALS.PLN.DRW.PLT.DXF.DWG.DWF.CGM.HPG.BMP.WMF.PNG.CMP");
}

bool IsShortcutFile(const std::string& fileName)
{
    return UpperCase(ExtractFileExt(fileName)) == ".LNK";
}

bool IsRefusedDrawingName(const std::string& fileName)
{
    return ExtractFileName(fileName).find('=') != std::string::npos;
}

bool IsNeverPreviewed(const std::string& fileName)
{
    return ExtensionIn(fileName, ".LNK.URL.EXE.DLL");
}

std::vector<std::string> FilterToTypeItems(const std::string& filter)
{
    std::vector<std::string> items;
    std::string rest = filter;
    while (!rest.empty()) {
        const std::string name = NextBarToken(rest);
        const std::string patterns = NextBarToken(rest);
        // The pair "AutoCAD DWG " and "*.dwg" becomes "AutoCAD DWG (*.dwg)"; the space comes from
        // the name itself.
        items.push_back(name + "(" + patterns + ")");
    }
    return items;
}

std::string TypeItemsToFilter(const std::vector<std::string>& items)
{
    std::string filter;
    for (const std::string& item : items) {
        if (!filter.empty())
            filter += "|";
        filter += item;
    }
    return filter;
}

std::string TypeItemListFilter(const std::string& item)
{
    std::string text = item;
    size_t open = text.find('(');
    if (open != std::string::npos) {
        // "Tagged Image File (TIFF) (*.tif;*.tiff)" is first cut to "TIFF) (*.tif;*.tiff)", then
        // to "*.tif;*.tiff)", and finally loses its closing parenthesis. At most two opening ones
        // are handled.
        text.erase(0, open + 1);
        open = text.find('(');
        if (open != std::string::npos)
            text.erase(0, open + 1);
    }
    if (!text.empty())
        text.pop_back();
    return text + ";*.lnk";
}

} // namespace tarn
