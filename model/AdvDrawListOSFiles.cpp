// Drawing file registration and the queries about a cell of the on-screen takeoff engine.

#include "model/AdvDrawListOS.h"

#include "Components/oem/TarnPaths.h"
#include "Components/oem/TarnStrings.h"

namespace tarn {

namespace {

// Actions without a case of their own, and no action at all, share the text "None", which
// get_CellInfo also uses as its default.
const char* CellTypeName(TTabletAction action)
{
    switch (action) {
    case taCount:
        return "Count";
    case taContLine:
        return "Cont. Ln.";
    case taSecLine:
        return "Sec. Ln.";
    case taArea:
        return "Area";
    default:
        return "None";
    }
}

} // namespace

// Looks up without registering anything, unlike AddPath. Folders are compared without regard to
// case, and the search goes on after a matching folder that lacks the file, so a later path entry
// equal to it still gets its turn. The result is -1 when no folder holds this name and page.
int TTarnAdvDrawListOS::FindDrawingEntry(const std::string& fileName, int page) const
{
    const TTarnDrawingListOS& list = *fDrawingListOS;
    const std::string folder = ExtractFilePath(fileName);
    const std::string name = ExtractFileName(fileName);
    const TLineList& paths = list.PathList();
    for (int p = 0; p < paths.Count(); ++p) {
        if (!SameText(paths.Get(p), folder))
            continue;
        if (int i = list.IndexOf(name, page, p); i >= 0)
            return i;
    }
    return -1;
}

void TTarnAdvDrawListOS::setFileInfo(const std::string& AFileName, int APage, bool ANoAdd)
{
    // Name and page are remembered before the lookup, so they change even when ANoAdd stops an
    // unknown drawing from being registered.
    fDrawingFileName = AFileName;
    fPage = APage;
    TTarnDrawingListOS& list = *fDrawingListOS;
    if (int i = FindDrawingEntry(AFileName, APage); i >= 0) {
        list.SetDrawingNo(i);
        return;
    }
    if (ANoAdd)
        return;
    int path = list.AddPath(ExtractFilePath(AFileName));
    // The drawing's real measures are not known here: 200 by 200 goes in as its dpi and 17000 by
    // 22000 as its size. setDrawingFileInfo can overwrite them later.
    list.AddDrawingEntry(ExtractFileName(AFileName), APage, 200, 200, 17000, 22000, path);
}

void TTarnAdvDrawListOS::setDrawingFileInfo(const std::string& sName, int newPage, int iDpiX,
                                            int iDpiY, int iSizeX, int iSizeY)
{
    TTarnDrawingListOS& list = *fDrawingListOS;
    fPath = list.AddPath(ExtractFilePath(sName));
    const std::string name = ExtractFileName(sName);
    if (int i = list.IndexOf(name, fPage, fPath); i < 0) {
        list.AddDrawingEntry(name, newPage, iDpiX, iDpiY, iSizeX, iSizeY, fPath);
    } else {
        // The entry has to be selected first, because the setters below take no index and work on
        // the current drawing.
        list.SetDrawingNo(i);
        list.SetDpiX(iDpiX);
        list.SetDpiY(iDpiY);
        list.SetSizeX(iSizeX);
        list.SetSizeY(iSizeY);
    }
    fDrawingFileName = sName;
    fPage = newPage;
    // Runs for new and existing entries alike, so the engine's resolution follows the dpi just
    // passed in.
    SetResolutionFromDpi(iDpiX, iDpiY);
}

void TTarnAdvDrawListOS::ReplaceDrawingFileInfo(const std::string& AOldName,
                                                const std::string& ANewName, int AOldPage,
                                                int ANewPage, TTarnViewerType AViewerType)
{
    TTarnDrawingListOS& list = *fDrawingListOS;
    int oldPath = list.AddPath(ExtractFilePath(AOldName));
    int i = list.IndexOf(ExtractFileName(AOldName), AOldPage, oldPath);
    int newPath = list.AddPath(ExtractFilePath(ANewName));
    // With no entry under the old name there is nothing to rename, so the new name is registered
    // with the same default dpi and size as in setFileInfo.
    if (i < 0) {
        fPath = newPath;
        list.AddDrawingEntry(ExtractFileName(ANewName), ANewPage, 200, 200, 17000, 22000, newPath);
    } else {
        // Only the key of the entry changes; its settings and cells stay.
        list.SetDrawingNo(i);
        list.ReplaceDrawingFileInfo(ANewName, ANewPage, AViewerType);
    }
    // Placed after both branches, so that a newly added entry receives the viewer type too.
    list.SetViewerType(AViewerType);
    fDrawingFileName = ANewName;
    fPage = ANewPage;
}

void TTarnAdvDrawListOS::UpdateDrawingPaths(const std::string& sFileName, int iPage, int UpdateType)
{
    fDrawingListOS->UpdateDrawingPaths(sFileName, iPage, UpdateType);
}

// --- Queries about a cell -----------------------------------------------------------------

void TTarnAdvDrawListOS::getFileInfo(const std::string& SRC, std::string& PrintFileName, int& Page,
                                     int& Rotation)
{
    // These are the answers for an empty SRC and for a cell found on no drawing: the engine's
    // current file, page 0 and no rotation.
    PrintFileName = fDrawingFileName;
    Page = 0;
    Rotation = 0;
    if (SRC.empty())
        return;
    const std::string cell = CellPartOf(SRC);
    TTarnDrawingListOS& list = *fDrawingListOS;
    for (int i = 0; i < list.Count(); ++i) {
        TTarnCustomCellList* cells = list.getCells(i);
        // A drawing may have no cell list, so that is tested before the search. The first drawing
        // that holds the cell wins.
        if (!cells || cells->FindCellInfo(cell) < 0)
            continue;
        // Name, rotation and page are all read through the index stored in the cell list, not
        // through the loop counter.
        int d = cells->GetDrawingIndex();
        PrintFileName = list.getDrawingAndPath(d);
        Rotation = list.getDrawing_Rotation(d);
        Page = list.getPage(d);
        return;
    }
}

std::string TTarnAdvDrawListOS::getFullDrawingName(const std::string& newSRC)
{
    TTarnDrawingListOS& list = *fDrawingListOS;
    if (list.Count() == 0)
        return {};
    int d = list.FindDrawingNo(CellPartOf(newSRC));
    // A cell without a drawing gets the name of the current drawing, which suits a cell about to
    // be measured there.
    return list.getDrawingAndPath(d >= 0 ? d : list.DrawingNo());
}

std::string TTarnAdvDrawListOS::ExtDrawingName(const std::string& newSRC)
{
    TTarnDrawingListOS& list = *fDrawingListOS;
    if (list.Count() == 0)
        return {};
    int d = list.FindDrawingNo(CellPartOf(newSRC));
    if (d < 0)
        d = list.DrawingNo();
    // The page text is returned only for a drawing that has a file name. As in getFullDrawingName,
    // an unknown cell has been pointed at the current drawing by now.
    if (list.getDrawingFileName(d).empty())
        return {};
    return list.getDrawing_Page(d);
}

std::string TTarnAdvDrawListOS::ExtDescription(const std::string& newSRC)
{
    TTarnDrawingListOS& list = *fDrawingListOS;
    if (list.Count() == 0)
        return {};
    int d = list.FindDrawingNo(CellPartOf(newSRC));
    // There is no fallback to the current drawing here: an unknown cell has an empty description.
    return d < 0 ? std::string() : list.getDescription(d);
}

// An empty SRC counts as new here, whereas get_CellInfo reports NewCell as false for it.
bool TTarnAdvDrawListOS::IsNewCell(const std::string& SRC)
{
    if (SRC.empty())
        return true;
    return fDrawingListOS->FindDrawingNo(CellPartOf(SRC)) < 0;
}

void TTarnAdvDrawListOS::get_CellInfo(const std::string& SRC, std::string& Scale,
                                      std::string& DwgFileName, std::string& CellType,
                                      TColor& LineColor, bool& NewCell, int& Drawing_Index)
{
    // Outputs get neutral values first, so an empty SRC returns without stale text from the
    // caller's variables.
    Scale.clear();
    DwgFileName.clear();
    CellType = "None";
    LineColor = 0;
    NewCell = false;
    SetDrawingIndex(-1);
    if (SRC.empty())
        return;
    TTarnDrawingListOS& list = *fDrawingListOS;
    const std::string cell = CellPartOf(SRC);
    Drawing_Index = list.FindDrawingNo(cell);
    NewCell = Drawing_Index == -1;
    if (!NewCell) {
        DwgFileName = list.getDrawingAndPath(Drawing_Index);
        TTarnCustomCellList* cells = list.getCells(Drawing_Index);
        // The search comes before the getters because they take no cell argument. If the drawing
        // has no cell list or the cell is not in it, the file name is still reported, while scale
        // and type keep their defaults.
        if (cells && cells->FindCellInfo(cell) >= 0) {
            Scale = cells->Scale();
            LineColor = cells->LineColor();
            CellType = CellTypeName(cells->TabletAction());
        }
    }
    if (NewCell) {
        DwgFileName = list.getDrawingFileName(Drawing_Index);
        Scale = list.getDrawingScale(Drawing_Index);
        CellType = "None";
    }
}

void TTarnAdvDrawListOS::get_ScaleInfo(const std::string& SRC, std::string& Scale, int& Units,
                                       double& Factor, bool& NewCell)
{
    // An empty SRC leaves all the outputs as the caller set them, so the caller must initialise
    // them.
    if (SRC.empty())
        return;
    TTarnDrawingListOS& list = *fDrawingListOS;
    const std::string cell = CellPartOf(SRC);
    int d = list.FindDrawingNo(cell);
    // A cell that is on no drawing takes scale, units and factor from the drawing list itself, as
    // the starting values for a new measurement.
    if (d < 0) {
        NewCell = true;
        Scale = list.Scale();
        Units = list.GetUnits();
        Factor = list.Factor();
        return;
    }
    TTarnCustomCellList* cells = list.getCells(d);
    NewCell = cells->FindCellInfo(cell) < 0;
    if (!NewCell) {
        Scale = cells->Scale();
        Units = cells->Units();
        Factor = cells->Factor();
    }
}

} // namespace tarn
