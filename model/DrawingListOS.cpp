/*
 * Holds drawings as entry lines, each with its comments and cell list, and works on one selected
 * drawing at a time through fDwg, the parsed copy of its line. ReadDrawingEntry fills fDwg and
 * WriteDrawingEntry formats it back into the list, so a change left unwritten is lost when another
 * line is read. Where a getter asks RuleA or RuleB, the cell list it returns takes precedence over
 * fDwg. Getters with an index read the stored line and leave the selection alone, whereas adding
 * or loading a drawing selects it.
 */
#include "model/DrawingListOS.h"

#include "Components/oem/TarnNumbers.h"
#include "Components/oem/TarnPaths.h"
#include "Components/oem/TarnStrings.h"
#include "model/ModelExceptions.h"
#include "model/StoredFields.h"

#include <algorithm>

namespace tarn {

TTarnDrawingListOS::TTarnDrawingListOS(TNewCellListFunc newCellList)
    : fNewCellList(std::move(newCellList))
{
    SetDrawingIndex(-1);
}

void TTarnDrawingListOS::SetDrawingIndex(int value)
{
    if (value == -1) {
        // Field 1 carries fLastDrawingIndex itself, so reading this placeholder leaves the highest
        // number as it is. With 4 the line starts "(None),0,-1=4,200,200", and the path index -1
        // gives the bare name.
        ReadDrawingEntry("(None),0,-1=" + IntToStr(fLastDrawingIndex) +
                         DefaultEntryTail(200, 200, 1700, 2200, 4));
        fDrawingNo = -1;
        return;
    }
    SetDrawingNo(value);
}

TTarnCellListOS* TTarnDrawingListOS::CellsOS(TTarnCustomCellList* cells) const
{
    return dynamic_cast<TTarnCellListOS*>(cells);
}

int TTarnDrawingListOS::GetUnits() const
{
    // Without a cell list from RuleB the entry's own value applies; Style, Rounding and RoundUp
    // follow the same pattern.
    auto* c = RuleB();
    return c ? c->Units() : fDwg.Units;
}

void TTarnDrawingListOS::SetUnits(int v)
{
    TTarnCustomDrawingList::SetUnits(v);
    if (auto* c = RuleB())
        c->SetUnits(v);
    WriteDrawingEntry();
}

int TTarnDrawingListOS::Style() const
{
    auto* c = RuleB();
    return c ? c->Style() : fDwg.Style;
}

void TTarnDrawingListOS::SetStyle(int v)
{
    fDwg.Style = v;
    if (auto* c = RuleB()) {
        c->SetStyle(v);
        WriteDrawingEntry();
    }
}

int TTarnDrawingListOS::Rounding() const
{
    auto* c = RuleB();
    return c ? c->Rounding() : fDwg.Rounding;
}

bool TTarnDrawingListOS::RoundUp() const
{
    auto* c = RuleB();
    return c ? c->RoundUp() : fDwg.RoundUp;
}

bool TTarnDrawingListOS::ShowColors() const
{
    auto* c = CellsOS(RuleB());
    return c ? c->ShowColors() : fDwg.ShowColors;
}

bool TTarnDrawingListOS::ShowThickLines() const
{
    auto* c = CellsOS(RuleB());
    return c ? c->ShowThickLines() : fDwg.ShowThickLines;
}

bool TTarnDrawingListOS::WhiteBackground() const
{
    auto* c = CellsOS(RuleB());
    return c ? c->WhiteBackground() : fDwg.WhiteBackground;
}

double TTarnDrawingListOS::Zoom() const
{
    auto* c = CellsOS(RuleA());
    return c ? c->Zoom() : fDwg.Zoom;
}

void TTarnDrawingListOS::SetZoom(double v)
{
    fDwg.Zoom = v;
    if (auto* c = CellsOS(RuleA()))
        c->SetZoom(v);
    WriteDrawingEntry();
}

TPoint TTarnDrawingListOS::ZoomOrigin() const
{
    auto* c = CellsOS(RuleB());
    return c ? c->ZoomOrigin() : fDwg.ZoomOrigin;
}

void TTarnDrawingListOS::SetZoomOrigin(const TPoint& v)
{
    fDwg.ZoomOrigin = v;
    if (auto* c = CellsOS(CurrentCells()))
        c->SetZoomOrigin(v);
    WriteDrawingEntry();
}

void TTarnDrawingListOS::SetOriginX(double v)
{
    // Changes the working copy alone; the stored line gets the origin with the next
    // WriteDrawingEntry.
    fDwg.ZoomOrigin.X = static_cast<int>(Round(v));
}

void TTarnDrawingListOS::SetOriginY(double v)
{
    fDwg.ZoomOrigin.Y = static_cast<int>(Round(v));
}

double TTarnDrawingListOS::getAcrobatMultiplier()
{
    // -1 marks a multiplier not yet known. Reading it then puts fDefaultMultiplier, which
    // SetAcrobat_Multiplier keeps at the last value set, into the entry, so this getter can change
    // the drawing.
    if (fDwg.Acrobat_Multiplier == -1.0)
        SetAndWrite(fDwg.Acrobat_Multiplier, fDefaultMultiplier);
    return fDwg.Acrobat_Multiplier;
}

void TTarnDrawingListOS::SetAcrobat_Multiplier(double v)
{
    fDefaultMultiplier = v;
    SetAndWrite(fDwg.Acrobat_Multiplier, v);
}

bool TTarnDrawingListOS::getLayerVisible(int Index) const
{
    // Layers beyond the text count as visible, so an entry with no layer text shows them all.
    if (Index < 0 || Index >= static_cast<int>(fDwg.LayersVisible.size()))
        return true;
    return fDwg.LayersVisible[static_cast<size_t>(Index)] == '1';
}

void TTarnDrawingListOS::setLayerVisible(int Index, bool Visible)
{
    if (Index < 0)
        return;
    std::string& layers = fDwg.LayersVisible;
    // Added layers start as visible to agree with getLayerVisible: hiding layer 4 in "10" gives
    // "10110", which leaves layers 2 and 3 as they were.
    if (static_cast<int>(layers.size()) <= Index)
        layers.resize(static_cast<size_t>(Index) + 1, '1');
    layers[static_cast<size_t>(Index)] = Visible ? '1' : '0';
    WriteDrawingEntry();
}

int TTarnDrawingListOS::LayerCount() const
{
    return std::max(1, static_cast<int>(fDwg.LayersVisible.size()));
}

void TTarnDrawingListOS::ReadDrawingEntry(const std::string& line)
{
    TDrawingEntry e = TDrawingEntry::Parse(line);
    // A path index that names no folder reads as a name without one; the index itself is
    // kept, so the entry is written back as it was and a later path table still applies.
    fFileName = e.PathIdx >= 0 && e.PathIdx < fPathList.Count()
                    ? fPathList.Get(e.PathIdx) + e.FileName
                    : e.FileName;
    // Keeps the highest number read, so that the number AddDrawing gives a new drawing lies above
    // those read before it.
    fLastDrawingIndex = std::max(fLastDrawingIndex, e.DrawingIndex);
    fDwg = std::move(e);
}

void TTarnDrawingListOS::WriteDrawingEntry()
{
    // With no drawing selected fDrawingNo is -1 and nothing is stored, so setters may run on the
    // placeholder. Field 1 becomes the position in the list, whatever number the line had.
    if (InRange(fDrawingNo))
        fEntries[static_cast<size_t>(fDrawingNo)].Text = fDwg.Format(fDrawingNo);
}

std::string TTarnDrawingListOS::DefaultEntryTail(int DpiX, int DpiY, int SizeX, int SizeY,
                                                 int ViewerVersion) const
{
    return DefaultEntryTailText(DpiX, DpiY, SizeX, SizeY, ViewerVersion, fDefaults);
}

void TTarnDrawingListOS::AddLine(std::string text, std::string comments, int cellListVersion)
{
    std::unique_ptr<TTarnCustomCellList> cells = fNewCellList ? fNewCellList() : nullptr;
    if (cells)
        cells->SetVersion(cellListVersion);
    fEntries.push_back({std::move(text), std::move(cells), std::move(comments), {}});
    SetDrawingNo(Count() - 1);
}

void TTarnDrawingListOS::AddDrawing(const std::string& DrawingFile, int Page, int newVersion,
                                    int VwrVer)
{
    // Raised before use, so the first drawing after Empty gets 0.
    ++fLastDrawingIndex;
    // "C:\Plans\A.pdf", page 2, gives a line that starts "A.pdf,2,0=" when its folder has index 0
    // in the path table.
    int pathIdx = AddPath(ExtractFilePath(DrawingFile));
    AddLine(ExtractFileName(DrawingFile) + "," + IntToStr(Page) + "," + IntToStr(pathIdx) + "=" +
                IntToStr(fLastDrawingIndex) + DefaultEntryTail(200, 200, 1700, 2200, VwrVer),
            {}, newVersion);
}

void TTarnDrawingListOS::AddDrawingEntry(const std::string& FileName, int Page, int DpiX, int DpiY,
                                         int SizeX, int SizeY, int PathIdx)
{
    ++fLastDrawingIndex;
    AddLine(FileName + "," + IntToStr(Page) + "," + IntToStr(PathIdx) + "=" +
                IntToStr(fLastDrawingIndex) + DefaultEntryTail(DpiX, DpiY, SizeX, SizeY, 4),
            {}, 4);
}

void TTarnDrawingListOS::SplitEntryText(const std::string& text, std::string& entry,
                                        std::string& comments)
{
    std::vector<std::string> lines = SplitLines(text);
    entry = lines.empty() ? std::string() : lines[0];
    comments.clear();
    for (size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty())
            continue;
        comments += lines[i];
        comments += sLineBreak;
    }
}

void TTarnDrawingListOS::AddDrawingString(const std::string& DrawingString)
{
    std::string entry, comments;
    SplitEntryText(DrawingString, entry, comments);
    AddLine(std::move(entry), std::move(comments), 4);
}

std::string TTarnDrawingListOS::getDrawingInfo(int i) const
{
    if (!InRange(i))
        return {};
    const Entry& e = fEntries[static_cast<size_t>(i)];
    return e.Text + std::string(sLineBreak) + e.Comments;
}

void TTarnDrawingListOS::setDrawingInfo(int i, const std::string& text)
{
    if (i < 0)
        throw EStringListError::IndexOutOfBounds(i);
    // Refused before anything changes: the empty drawings up to it would fill the memory.
    if (i >= std::max(Count(), MaxDrawings))
        throw EStringListError("List index out of bounds (" + IntToStr(i) +
                               "): a project holds at most " + IntToStr(MaxDrawings) +
                               " drawings");
    // Gaps are filled with empty entries: with 2 drawings, an i of 4 adds three, at 2, 3 and 4.
    while (Count() <= i)
        AddDrawingString({});
    // Taken after the loop, because adding entries can move the existing ones in memory.
    Entry& e = fEntries[static_cast<size_t>(i)];
    SplitEntryText(text, e.Text, e.Comments);
    // Dropping the selection first leaves nothing of the old values in fDwg, and selecting i is
    // then a change even if i was selected before.
    SetDrawingIndex(-1);
    SetDrawingIndex(i);
}

void TTarnDrawingListOS::CopyDrawingInfo(TTarnDrawingListOS& lDest) const
{
    lDest.Empty();
    if (Count() == 0)
        return;
    // The path table goes first, because the lines refer to folders by index and each line is
    // selected as it is added. Comments and cell lists are not copied.
    lDest.SetPathData(PathData());
    for (const Entry& e : fEntries)
        lDest.AddDrawingString(e.Text);
}

void TTarnDrawingListOS::ClearCellLists()
{
    for (Entry& e : fEntries)
        if (e.Cells)
            e.Cells->Clear();
}

void TTarnDrawingListOS::Empty()
{
    fEntries.clear();
    // Reset before the placeholder is read, which would otherwise carry the old highest number on.
    fLastDrawingIndex = -1;
    SetDrawingIndex(-1);
    fPathList.Clear();
}

void TTarnDrawingListOS::MergeOrAdd(const TDrawingKey& key, const std::string& text)
{
    int i = IndexOf(key.FileName, key.Page, key.PathIndex);
    if (i < 0) {
        AddDrawingString(text);
        return;
    }
    // A drawing with the same name, page and path index gets the new text and comments but keeps
    // its cell list.
    Entry& e = fEntries[static_cast<size_t>(i)];
    SplitEntryText(text, e.Text, e.Comments);
    SetDrawingNo(i);
}

void TTarnDrawingListOS::LoadDrawingInfo_V3(const std::string& DrawingInfo)
{
    TDrawingKey key = SplitDrawingKey(DrawingInfo);
    if (key.FileName.empty()) {
        // A line without a file name is named after the count, so with 3 drawings it becomes
        // "Invalid Drawing 3", page 0; the fields after "=" are kept.
        int n = Count();
        int k = AddPath("C:\\Invalid Path\\");
        auto eq = DrawingInfo.find('=');
        std::string after = eq == std::string::npos ? std::string() : DrawingInfo.substr(eq + 1);
        AddDrawingString("Invalid Drawing " + IntToStr(n) + ",0," + IntToStr(k) + "=" + after);
        return;
    }
    MergeOrAdd(key, DrawingInfo);
}

void TTarnDrawingListOS::LoadDrawingInfo(const std::string& DrawingInfo)
{
    // "C:\Plans\A.pdf,2=0,200,..." : the key carries the folder and the page.
    std::string rest = DrawingInfo;
    std::string pageText = NextEqualsToken(rest);
    // The key is cut at its last comma, so a file name may itself contain commas. The line is then
    // rebuilt with a path index: the example becomes "A.pdf,2,0=0,200,..." when its folder has
    // index 0.
    std::string fullName = CutBeforeLastComma(pageText);
    TDrawingKey key;
    key.FileName = ExtractFileName(fullName);
    key.Page = StrToIntDef(pageText, 0);
    key.PathIndex = AddPath(ExtractFilePath(fullName));
    MergeOrAdd(key, key.FileName + "," + IntToStr(key.Page) + "," + IntToStr(key.PathIndex) + "=" +
                        rest);
}

bool TTarnDrawingListOS::getDrawingDualScale(int i) const
{
    // The field numbers here and below are the positions in Format, counted from 1, and have to
    // follow it when fields move.
    return InRange(i) && StrToIntDef(EntryField(Get(i), 33), 0) == 1;
}

std::string TTarnDrawingListOS::getDrawingScale(int i) const
{
    return InRange(i) ? EntryField(Get(i), 8) : std::string();
}

bool TTarnDrawingListOS::getHidden(int i) const
{
    return InRange(i) && EntryField(Get(i), 29) == "1";
}

TTarnDrawingListOS::TDrawingScale TTarnDrawingListOS::getDrawingScaleOf(int i) const
{
    return {getDrawingUnits(i),   getDrawingScale(i),     getDrawingFactor(i),
            getDrawingScaleY(i),  getDrawingFactorY(i),   getDrawingScaleSkew(i),
            getDrawingDualScale(i)};
}

void TTarnDrawingListOS::putDrawingScale(int i, const TDrawingScale& scale)
{
    if (!InRange(i))
        return;
    const int current = fDrawingNo;
    // fDwg holds one entry at a time, so another drawing is selected for the change; the seven
    // fields are then stored by a single write.
    if (current != i)
        SetDrawingNo(i);
    fDwg.Units = scale.Units;
    fDwg.Scale = scale.Scale;
    fDwg.Factor = scale.Factor;
    fDwg.ScaleY = scale.ScaleY;
    fDwg.FactorY = scale.FactorY;
    fDwg.ScaleSkew = scale.ScaleSkew;
    fDwg.DualScale = scale.DualScale;
    WriteDrawingEntry();
    // Goes through SetDrawingIndex, which handles a current of -1 by restoring the placeholder.
    if (current != i)
        SetDrawingIndex(current);
}

double TTarnDrawingListOS::getDrawingFactor(int i) const
{
    return InRange(i) ? fields::DecimalOr(EntryField(Get(i), 9), 0) : 0;
}

double TTarnDrawingListOS::getDrawingFactorY(int i) const
{
    return InRange(i) ? fields::DecimalOr(EntryField(Get(i), 36), 0) : 0;
}

double TTarnDrawingListOS::getDrawingScaleSkew(int i) const
{
    return InRange(i) ? fields::DecimalOr(EntryField(Get(i), 34), 0) : 0;
}

std::string TTarnDrawingListOS::getDrawingScaleY(int i) const
{
    return InRange(i) ? EntryField(Get(i), 35) : std::string();
}

int TTarnDrawingListOS::getDrawingUnits(int i) const
{
    // Units fall back to 1, the default Parse uses, also for an index out of range.
    return InRange(i) ? StrToIntDef(EntryField(Get(i), 7), 1) : 1;
}

int TTarnDrawingListOS::getDrawing_Rotation(int i) const
{
    return InRange(i) ? StrToIntDef(EntryField(Get(i), 6), 0) : 0;
}

} // namespace tarn
