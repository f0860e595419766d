// The path table and the keys, names, descriptions, comment lines and search paths of the
// drawing entries of TTarnDrawingListOS.

#include "model/DrawingListOS.h"

#include "model/Annotation.h"

#include "Components/oem/TarnNumbers.h"
#include "Components/oem/TarnPaths.h"
#include "Components/oem/TarnStrings.h"
#include "model/ModelExceptions.h"

#include <algorithm>

namespace tarn {

// A folder already in the table keeps its index, so drawings of one folder share a line and the
// indexes stored in entry keys stay valid; only an unknown folder is added at the end.
int TTarnDrawingListOS::AddPath(const std::string& PathString)
{
    int i = fPathList.IndexOf(PathString);
    return i >= 0 ? i : fPathList.Add(PathString);
}

int TTarnDrawingListOS::FindPath(const std::string& PathString, int AStart) const
{
    if (fPathList.Count() == 0 || AStart == 0)
        return -1;
    int start = AStart == -1 ? fPathList.Count() - 1 : std::min(AStart - 1, fPathList.Count() - 1);
    for (int i = start; i >= 0; --i)
        if (SameText(fPathList.Get(i), PathString))
            return i;
    return -1;
}

std::string TTarnDrawingListOS::getPathString(int iPathIdx) const
{
    if (iPathIdx < 0)
        throw EStringListError::IndexOutOfBounds(iPathIdx);
    if (iPathIdx >= fPathList.Count())
        return {};
    return fPathList.Get(iPathIdx) + "=" + IntToStr(iPathIdx);
}

// Shrinks or grows the table at its end only, so the indexes of the remaining lines hold. Entry
// keys are not rewritten: one that names a removed line makes Folder fail.
void TTarnDrawingListOS::SetPathCount(int v)
{
    // The test against 0 ends the loop for a negative v, which an empty table would still exceed.
    while (fPathList.Count() > v && fPathList.Count() > 0)
        fPathList.Delete(fPathList.Count() - 1);
    while (fPathList.Count() < v)
        fPathList.Add({});
}

const std::string& TTarnDrawingListOS::Folder(int idx) const
{
    return fPathList.Get(idx);
}

std::string TTarnDrawingListOS::getDrawingFileName(int i) const
{
    return InRange(i) ? SplitDrawingKey(Get(i)).FileName : std::string();
}

int TTarnDrawingListOS::getPage(int i) const
{
    return InRange(i) ? SplitDrawingKey(Get(i)).Page : 0;
}

// -1 stands both for an index out of range and for a drawing without a folder.
int TTarnDrawingListOS::getPath(int i) const
{
    return InRange(i) ? SplitDrawingKey(Get(i)).PathIndex : -1;
}

std::string TTarnDrawingListOS::getDrawingAndPath(int i) const
{
    if (!InRange(i))
        return {};
    TDrawingKey key = SplitDrawingKey(Get(i));
    // Only -1 means "no folder" and gives the bare name; any other index must name a line or
    // Folder throws.
    return key.PathIndex == -1 ? key.FileName : Folder(key.PathIndex) + key.FileName;
}

std::string TTarnDrawingListOS::getDrawingFilePathName(int i) const
{
    if (!InRange(i))
        return {};
    TDrawingKey key = SplitDrawingKey(Get(i));
    // Unlike getDrawingAndPath, a drawing without a folder gives an empty string here, not its
    // bare name.
    return key.PathIndex < 0 ? std::string() : Folder(key.PathIndex) + key.FileName;
}

std::string TTarnDrawingListOS::getFullDrawingFileName(int i) const
{
    if (!InRange(i))
        return {};
    return getDrawingAndPath(i) + ", Page " + IntToStr(getPage(i));
}

std::string TTarnDrawingListOS::getDrawing_Page(int i) const
{
    if (!InRange(i))
        return {};
    TDrawingKey key = SplitDrawingKey(Get(i));
    return key.FileName + ", Page " + IntToStr(key.Page);
}

// Replaces what stands before the first "=" and keeps the values behind it, so "A.pdf,1,0=..."
// becomes "B.pdf,2,0=..." with the same settings. A line without "=" gets one with no values. The
// index is not checked here; callers do that, and they also update fDwg when the entry is the
// current one.
void TTarnDrawingListOS::RewriteKey(int i, const std::string& fileName, int page, int pathIdx)
{
    std::string& line = fEntries[static_cast<size_t>(i)].Text;
    auto eq = line.find('=');
    std::string values = eq == std::string::npos ? std::string() : line.substr(eq + 1);
    line = fileName + "," + IntToStr(page) + "," + IntToStr(pathIdx) + "=" + values;
}

void TTarnDrawingListOS::setDrawingFileName(int i, const std::string& Value)
{
    if (!InRange(i))
        return;
    TDrawingKey key = SplitDrawingKey(Get(i));
    // A folder in Value is dropped: the entry stays in the folder its path index names.
    std::string name = ExtractFileName(Value);
    bool current = i == fDrawingNo;
    // The folder is looked up first: a bad path index fails before anything changed.
    std::string full = current && key.PathIndex != -1 ? Folder(key.PathIndex) + name : name;
    RewriteKey(i, name, key.Page, key.PathIndex);
    if (current) {
        fFileName = full;
        fDwg.FileName = name;
    }
}

void TTarnDrawingListOS::setPage(int i, int Value)
{
    if (!InRange(i))
        return;
    TDrawingKey key = SplitDrawingKey(Get(i));
    RewriteKey(i, key.FileName, Value, key.PathIndex);
    if (i == fDrawingNo)
        fDwg.Page = Value;
}

// Value is not checked against the path table, and fFileName keeps its old folder even for the
// current drawing.
void TTarnDrawingListOS::setPath(int i, int Value)
{
    if (!InRange(i))
        return;
    TDrawingKey key = SplitDrawingKey(Get(i));
    RewriteKey(i, key.FileName, key.Page, Value);
    if (i == fDrawingNo)
        fDwg.PathIdx = Value;
}

int TTarnDrawingListOS::IndexOf(const std::string& FileName, int Page, int PathIdx) const
{
    const std::string key = FileName + "," + IntToStr(Page) + "," + IntToStr(PathIdx);
    for (int i = 0; i < Count(); ++i) {
        const std::string& line = Get(i);
        // Compares the whole key ignoring case, so "a.PDF,2,0=..." matches A.pdf, page 2, path 0.
        // The first of several equal keys wins.
        if (SameText(std::string_view(line).substr(0, line.find('=')), key))
            return i;
    }
    return -1;
}

void TTarnDrawingListOS::ReplaceDrawingFileInfo(const std::string& ANewName, int ANewPage,
                                                TTarnViewerType AViewerType)
{
    if (!InRange(fDrawingNo))
        return;
    int pathIdx = AddPath(ExtractFilePath(ANewName));
    std::string name = ExtractFileName(ANewName);
    // The key is rewritten directly because SetViewerType below writes the entry only when the
    // type changes; with the same type the new name would otherwise not reach the list.
    RewriteKey(fDrawingNo, name, ANewPage, pathIdx);
    fFileName = ANewName;
    fDwg.FileName = name;
    fDwg.Page = ANewPage;
    fDwg.PathIdx = pathIdx;
    SetViewerType(AViewerType);
}

void TTarnDrawingListOS::UpdateAfterSave(int ASizeX, int ASizeY, int AXRes, int AYRes, int AViewer,
                                         int AMultiplier, int ARotation)
{
    // The fields are set directly so that the entry is written once, not after each setter.
    // DefaultMultiplier stays as it is, unlike in SetAcrobat_Multiplier.
    fDwg.SizeX = ASizeX;
    fDwg.SizeY = ASizeY;
    fDwg.DpiX = AXRes;
    fDwg.DpiY = AYRes;
    fDwg.ViewerType = static_cast<TTarnViewerType>(AViewer);
    fDwg.Acrobat_Multiplier = AMultiplier;
    fDwg.Rotation = ARotation;
    WriteDrawingEntry();
}

void TTarnDrawingListOS::UpdateDrawingPaths(const std::string& sFileName, int iPage, int UpdateType)
{
    if (Count() == 0)
        return;
    std::string folder = ExtractFilePath(sFileName);
    // Kept so that the same drawing can be selected again once the keys and the path table have
    // their new values.
    int current = fDrawingNo;
    switch (UpdateType) {
    case 0:
        // The name goes first, and looks up the old folder; SetPathIdx then writes the entry with
        // the new one.
        setDrawingFileName(current, sFileName);
        SetPathIdx(AddPath(folder));
        setPage(current, iPage);
        break;
    case 1:
        // A drawing without a folder line has none to re-point.
        if (fDwg.PathIdx >= 0 && fDwg.PathIdx < fPathList.Count())
            fPathList.Put(fDwg.PathIdx, folder);
        break;
    case 2:
        // Emptying the table first makes the new folder index 0, which every key then takes:
        // "A.pdf,1,3" becomes "A.pdf,1,0". Names and pages stay.
        fPathList.Clear();
        fPathList.Add(folder);
        for (int i = 0; i < Count(); ++i)
            setPath(i, 0);
        break;
    default:
        break;
    }
    SetDrawingNo(current);
}

std::string TTarnDrawingListOS::getDescription(int iDwg) const
{
    return EntryField(Get(iDwg), 31);
}

void TTarnDrawingListOS::setDescription(int iDwg, const std::string& Value)
{
    const std::string& line = Get(iDwg);
    // Compared in its stored form, so setting the same description again neither rewrites the
    // entry nor raises the event. Listeners also get this form, not Value.
    std::string stored = EntryText(Value);
    if (EntryField(line, 31) == stored)
        return;
    fEntries[static_cast<size_t>(iDwg)].Text = ReplaceEntryField(line, 31, stored);
    // The current drawing writes its entry from memory: without this the next setter
    // would put the old description back.
    if (iDwg == fDrawingNo)
        fDwg.Description = stored;
    if (OnDescriptionChange)
        OnDescriptionChange(iDwg, stored, this);
}

std::string TTarnDrawingListOS::getDrawingComments(int iIndex) const
{
    return InRange(iIndex) ? fEntries[static_cast<size_t>(iIndex)].Comments : std::string();
}

void TTarnDrawingListOS::setDrawingComments(int iIndex, const std::string& Value)
{
    // Reading comments out of range gives an empty string, but writing them fails, so that text is
    // not lost silently.
    if (!InRange(iIndex))
        throw EStringListError::IndexOutOfBounds(iIndex);
    fEntries[static_cast<size_t>(iIndex)].Comments = Value;
}

void TTarnDrawingListOS::MapDrawingPoints(int iIndex, const TDrawingTurn& turn)
{
    // Checked before anything moves, so a bad index leaves cells and comments as they were.
    if (!InRange(iIndex))
        throw EStringListError::IndexOutOfBounds(iIndex);
    if (TTarnCustomCellList* cells = getCells(iIndex))
        cells->MapPoints(turn);
    // Comment lines are stored as text, so they are parsed, moved and written back; a drawing
    // without any skips this.
    if (const std::string comments = getDrawingComments(iIndex); !comments.empty()) {
        TAnnotation annotations;
        annotations.SetText(comments);
        annotations.MapPoints(turn.Map);
        setDrawingComments(iIndex, annotations.Text());
    }
    // Raised last, when the drawing's own cells and comments already lie on the turned map.
    if (OnDrawingPointsMapped)
        OnDrawingPointsMapped(iIndex, turn);
}

void TTarnDrawingListOS::setXRefSearchPaths(int ADrawingNo, const std::string& Value)
{
    if (InRange(ADrawingNo))
        fEntries[static_cast<size_t>(ADrawingNo)].XRefSearchPaths = Value;
}

std::string TTarnDrawingListOS::getXRefSearchPaths(int ADrawingNo) const
{
    if (!InRange(ADrawingNo))
        return {};
    const std::string& paths = fEntries[static_cast<size_t>(ADrawingNo)].XRefSearchPaths;
    // A single path is returned as stored, without a line break.
    if (paths.find(';') == std::string::npos)
        return paths;
    std::string out;
    size_t start = 0;
    // "C:\A;D:\B" gives two lines, each ended by a break. The last piece is added before the loop
    // ends, so a text ending in ";" gives an empty last line.
    while (true) {
        size_t semi = paths.find(';', start);
        out += paths.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
        out += sLineBreak;
        if (semi == std::string::npos)
            break;
        start = semi + 1;
    }
    return out;
}

} // namespace tarn
