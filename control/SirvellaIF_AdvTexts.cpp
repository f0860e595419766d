// The workbook's texts on TSirvella_IF_Adv: the per-cell takeoff text (load, append, test)
// and the project header and data texts; new project and clear.

#include "Components/oem/TarnNumbers.h"
#include "Components/oem/TarnStrings.h"
#include "control/SirvellaIF_Adv.h"
#include "control/TakeoffTexts.h"
#include "model/AdvDrawListOS.h"
#include "model/LineList.h"
#include "model/ModelExceptions.h"
#include "takeoff/TarnAdvDigifOSM.h"
#include "widgets/TarnSaver.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace tarn {

namespace {

constexpr const char* kEarlierVersion = "Earlier than 9.0.1.14";

// Key=value lines looked up as a name=value string list: the first line whose name (the text
// before its first "=") equals the key without regard to case. A line without "=" has no name,
// so a path or entry line that happens to read "Version" never answers for a key.
class TKeyValues {
public:
    explicit TKeyValues(std::string_view text) { lines_.SetText(text); }
    bool Has(const std::string& key) const { return Find(key) != nullptr; }
    // Empty for a missing key.
    std::string Value(const std::string& key) const
    {
        const std::string* line = Find(key);
        return line != nullptr ? line->substr(line->find('=') + 1) : std::string();
    }
    int Int(const std::string& key, int def) const { return StrToIntDef(Value(key), def); }
    // A number equal to 1; `def` stands for a value that is not a number.
    bool Flag(const std::string& key, bool def) const { return Int(key, def ? 1 : 0) == 1; }
    const TLineList& Lines() const { return lines_; }

private:
    const std::string* Find(const std::string& key) const
    {
        for (const std::string& line : lines_.Lines()) {
            const size_t equals = line.find('=');
            if (equals != std::string::npos &&
                SameText(std::string_view(line).substr(0, equals), key))
                return &line;
        }
        return nullptr;
    }

    TLineList lines_;
};

// Whether a line after a drawing entry in the project data is one of the entry's comment
// lines, the drawing's annotations in their text form ("20,4100,2400,2,0", "27,0,0,<font>",
// "21,0,0,NOTE", "22", "28,...", "23,..."): it starts with a number code. An entry line always
// holds "=" after its key ("plan.pdf,0,0=3,200,..."), which an annotation line holds only in
// the free text of a comment's font or text line, after its third ",".
bool IsDrawingCommentLine(const std::string& line)
{
    const size_t comma = line.find(',');
    const std::string_view code = std::string_view(line).substr(0, comma);
    if (code.empty() ||
        !std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const size_t equals = line.find('=');
    if (equals == std::string::npos)
        return true;
    if (code != "21" && code != "27")
        return false;
    size_t third = comma;
    for (int n = 1; n < 3 && third != std::string::npos; ++n)
        third = line.find(',', third + 1);
    return third != std::string::npos && third < equals;
}

// The texts of `count` drawings from line `first` on: each entry line, and when comment lines
// follow it, a line break and those lines, each ended by one, as the control gives a
// drawing's text. Fewer texts when the lines run out.
std::vector<std::string> DrawingTexts(const TLineList& lines, int first, int count)
{
    std::vector<std::string> texts;
    for (int i = first; i < lines.Count() && static_cast<int>(texts.size()) < count; ++i) {
        std::string text = lines.Get(i);
        if (i + 1 < lines.Count() && IsDrawingCommentLine(lines.Get(i + 1)))
            text += "\r\n";
        for (; i + 1 < lines.Count() && IsDrawingCommentLine(lines.Get(i + 1)); ++i)
            text += lines.Get(i + 1) + "\r\n";
        texts.push_back(std::move(text));
    }
    return texts;
}

// The number of a "Created With Version" text; texts of versions before 9.0.1.14 count 0.
int CreationVersionNumber(const std::string& text)
{
    if (text.find("Earlier") != std::string::npos)
        return 0;
    return static_cast<int>(TTarnGetVersionInfo::StringToVersion(text));
}

} // namespace

// --- Per-cell takeoff text ----------------------------------------------------------------

std::string TSirvella_IF_Adv::GetDrawingData()
{
    const std::string marker = std::string(kDrawingDataMarker) + "\r\n";
    // The controller writes the cell its list stands on, which need not be the current cell:
    // after a drawing was opened or printed, or the last cell measured when this one holds
    // nothing yet. The cell's text is its line on its own drawing, or, for a cell moved to
    // another drawing and not measured there yet, where it was measured; a cell no drawing
    // holds has no line and no points, only its scale. With no cell ("**", as while a
    // workbook's cells are loaded) it is the controller's.
    const TTarnCellInfoOS& cell = *fCurrentCell_Info;
    TTarnDrawingListOS* list = DrawingList();
    if (list == nullptr || cell.DrawingIndex < 0 || cell.CellRef == "**")
        return marker + IF_Takeoff->compressDrawing();
    TTarnCustomCellList* cells = list->getCells(cell.DrawingIndex);
    if (cells == nullptr || cells->IndexOfName(cell.CellRef) < 0) {
        const int holder = list->FindDrawingNo(cell.CellRef);
        cells = holder >= 0 ? list->getCells(holder) : nullptr;
    }
    if (cells == nullptr)
        return marker + TTarnAdvDrawListOS::DrawingDataHeader(cell.Units, cell.Scale, cell.Factor);
    if (!cells->CursorOn(cell.CellRef))
        cells->FindCellInfo(cell.CellRef);
    return marker + TTarnAdvDrawListOS::CompressCell(*cells, cells->Factor());
}

void TSirvella_IF_Adv::SetDrawingData(const std::string& Value)
{
    Load(Value);
}

void TSirvella_IF_Adv::Load(const std::string& DwgData)
{
    Guarded([&] {
        IF_Takeoff->Clear();
        ForgetProjectDrawings();
        IF_Takeoff->Load(DrawingDataBody(DwgData));
    });
}

void TSirvella_IF_Adv::Append(const std::string& SRC, const std::string& DwgData)
{
    // A cell stays marked unread unless its text is read in full and the cell is filed under
    // a drawing: the reader stops without a word on a drawing it already reported missing.
    const std::string cellRef = TTarnCustomDrawList::CellPartOf(SRC);
    fUnreadCells.insert(cellRef);
    Guarded([&] {
        int drawingNo = 0;
        std::string cellScale, factorString, cellType;
        bool newCell = false;
        const bool takeoffCell =
            IsSirvellaCell(DwgData, drawingNo, cellScale, factorString, cellType, newCell);
        if (takeoffCell)
            IF_Takeoff->Append(DrawingDataBody(DwgData), cellRef);
        TTarnDrawingListOS* list = DrawingList();
        const bool filed = list != nullptr && list->FindDrawingNo(cellRef) >= 0;
        if (!takeoffCell || newCell || filed)
            fUnreadCells.erase(cellRef);
    });
}

bool TSirvella_IF_Adv::IsSirvellaCell(const std::string& DwgData, int& DrawingNo,
                                      std::string& CellScale, std::string& FactorString,
                                      std::string& CellType, bool& NewCell)
{
    const TCellTextTest test = TestCellText(DwgData);
    if (test.Kind == TCellTextKind::Foreign)
        return false;
    const TTarnDrawingListOS* list = DrawingList();
    auto displayValues = [&](const TTarnCellInfoOS& cell) {
        DrawingNo =
            list != nullptr ? list->AbsoluteToVisible(cell.DrawingIndex) : cell.DrawingIndex;
        CellScale = DualText(cell.Scale, cell.DualScale, cell.ScaleY);
        FactorString = FactorText(cell);
    };
    if (test.Kind == TCellTextKind::NewCell) {
        TTarnCellInfoOS scratch(IF_Takeoff->Units());
        CellDefaultsFromDrawing(scratch);
        displayValues(scratch);
        CellType = CellTypeText(taNone);
        NewCell = true;
        return true;
    }
    TTarnCellInfoOS scratch(fProjectUnits);
    // "2,B4=..." carries the cell info string after its kind.
    scratch.ExtractFromString(4, test.CellLine.substr(2));
    displayValues(scratch);
    CellType = CellTypeText(scratch.TabletAction);
    NewCell = false;
    return true;
}

bool TSirvella_IF_Adv::IsSirvellaCellInt(const std::string& DwgData)
{
    int drawingNo = 0;
    std::string cellScale;
    std::string factorString;
    std::string cellType;
    bool newCell = false;
    return IsSirvellaCell(DwgData, drawingNo, cellScale, factorString, cellType, newCell);
}

void TSirvella_IF_Adv::ClearCells()
{
    IF_Takeoff->SetSRC("**");
    fCurrentCell_Info->CellRef = "**";
    fOpenedDrawing = -1;
    fUnreadCells.clear();
    IF_Takeoff->ClearCells();
    if (TTarnAdvDrawListOS* engine = IF_Takeoff->Engine())
        engine->ListCleared = true;
}

void TSirvella_IF_Adv::CellsLoaded()
{
    if (TTarnAdvDrawListOS* engine = IF_Takeoff->Engine())
        engine->ListCleared = false;
}

// --- Project texts ------------------------------------------------------------------------

std::string TSirvella_IF_Adv::GetDefaultHeader()
{
    TProjectHeaderValues v;
    v.Job = IF_Takeoff->Job();
    v.Location = IF_Takeoff->Location();
    v.Measurement = IF_Takeoff->Measurement();
    v.UpdatedWithVersion = GetVersionInfo1.FileVerNum();
    v.CreatedWithVersion = fCreationVersion.empty() ? v.UpdatedWithVersion : fCreationVersion;
    // Until a cell is chosen the project's last drawing is still the one its text named.
    v.LastDrawing =
        fCurrentCell_Info->DrawingIndex >= 0 ? fCurrentCell_Info->DrawingIndex : fLastDrawing;
    v.LastManagerTab = FDwgMgrVisibleTab;
    v.DualScale = fDualScale;
    v.ProjectUnits = fProjectUnits;
    v.DrawingCount = IF_Takeoff->DrawingCount();
    v.CADColor = fProjectCADColor;
    v.CADWhiteBackground = fProjectCADBonW;
    v.CADThickLines = fProjectCADThickLines;
    v.LengthRounding = fProjectLengthRounding;
    v.RoundUp = fProjectRoundUp;
    v.UseDualScale = fUseDualScaleProject;
    v.DualScaleDefault = fDualScaleProject;
    v.PrintCaption1 = fPrintCaption1;
    v.PrintCaption2 = fPrintCaption2;
    v.PrintCaption3 = fPrintCaption3;
    v.ShowPrintTitleDialog = fShowPrintTitleDialog;
    return MakeProjectHeader(v);
}

void TSirvella_IF_Adv::SetDefaultHeader(const std::string& Value)
{
    const size_t start = DrawingDataStart(Value);
    if (start == std::string::npos) {
        IF_Takeoff->SetJob("");
        IF_Takeoff->SetLocation("");
        IF_Takeoff->SetMeasurement("");
        IF_Takeoff->SetVersion(3);
        fLastDrawing = -1;
        fDualScale = false;
        ProjectCADDefaultsFromSettings();
        fPrintCaption1 = IF_Takeoff->ReportTitle1;
        fPrintCaption2 = IF_Takeoff->ReportTitle2;
        fPrintCaption3 = IF_Takeoff->ReportTitle3;
        fShowPrintTitleDialog = true;
        fCreationVersion = GetVersionInfo1.FileVerNum();
        IF_Takeoff->SetCreationVersion(CreationVersionNumber(fCreationVersion));
        fUpdateVersion = fCreationVersion;
        ForgetProjectDrawings();
        return;
    }
    const TKeyValues keys(std::string_view(Value).substr(start));
    IF_Takeoff->SetJob(keys.Value("Job"));
    IF_Takeoff->SetLocation(keys.Value("Location"));
    IF_Takeoff->SetMeasurement(keys.Value("Measurement"));
    IF_Takeoff->SetVersion(keys.Int("Version", 0));
    fLastDrawing = keys.Int("LastDrawing", -1);
    fUpdateRequired = IF_Takeoff->Version() < 3;
    fCreationVersion = keys.Value("Created With Version");
    if (fCreationVersion.empty())
        fCreationVersion = kEarlierVersion;
    IF_Takeoff->SetCreationVersion(CreationVersionNumber(fCreationVersion));
    fUpdateVersion = keys.Value("Updated With Version");
    fDualScale = keys.Value("DualScale") == "1";
    FDwgMgrVisibleTab = keys.Int("Last Manager Tab", 0);
    fProjectUnits = keys.Int("ProjectUnits", IF_Takeoff->DefaultUnits);
    fProjectCADColor = keys.Flag("DefaultCADColor", IF_Takeoff->DefaultCADColor);
    // Black on white is no project choice any more: whatever the text holds reads as true.
    fProjectCADBonW = true;
    fProjectCADThickLines = keys.Flag("DefaultCADThickLines", IF_Takeoff->DefaultCADThickLines);
    fProjectLengthRounding = keys.Int("DefaultLengthRounding", IF_Takeoff->DefaultLengthRounding);
    fProjectRoundUp = keys.Flag("DefaultRound Up", IF_Takeoff->DefaultRoundUp);
    fUseDualScaleProject = keys.Flag("DefaultUseDualScale", IF_Takeoff->UseDualScaleDefault);
    fDualScaleProject = keys.Flag("DefaultDualScale", IF_Takeoff->DualScaleDefault);
    fPrintCaption1 =
        keys.Has("PrintCaption1") ? keys.Value("PrintCaption1") : IF_Takeoff->ReportTitle1;
    fPrintCaption2 =
        keys.Has("PrintCaption2") ? keys.Value("PrintCaption2") : IF_Takeoff->ReportTitle2;
    fPrintCaption3 =
        keys.Has("PrintCaption3") ? keys.Value("PrintCaption3") : IF_Takeoff->ReportTitle3;
    fShowPrintTitleDialog = keys.Value("ShowPrintTitleDialog") == "1";
    ForgetProjectDrawings();
}

void TSirvella_IF_Adv::ForgetProjectDrawings()
{
    IF_Takeoff->InitDrawingData();
    fOpenedDrawing = -1;
    // The current cell was measured in the last project: only its units stay, which the
    // control's Units answer until a cell of this project is chosen.
    TTarnCellInfoOS& cell = *fCurrentCell_Info;
    const std::string cellRef = cell.CellRef;
    cell.Initialize(cell.Units);
    cell.CellRef = cellRef;
    cell.DrawingIndex = -1;
}

std::string TSirvella_IF_Adv::GetDefaultData()
{
    return fDefaultHeader;
}

// The project data text: header keys, then the path table and the drawing entries.
//
//   //Drawing Data//
//   Job=Job 12
//   Version=3
//   PathCount=1
//   DrawingCount=2
//   //Drawing Data Part 2//
//   <PathCount path-table lines>
//   <DrawingCount drawing entry lines, each followed by its comment lines>
//
// A drawing's comment lines are its annotations, which the control gives with its entry and
// so reads back with it. The counts are checked against the lines present before anything
// changes, so a text cut short fails as a whole and the project in the controller stays as
// it was.
void TSirvella_IF_Adv::SetDefaultData(const std::string& Value)
{
    const size_t marker = Value.find(kDrawingDataMarker);
    if (marker == std::string::npos) {
        fDefaultHeader = Value;
        return;
    }
    const TKeyValues keys(Value);
    const TLineList& lines = keys.Lines();
    const int version = keys.Int("Version", 0);
    const int part2 = version > 1 ? lines.IndexOf(kDrawingDataPart2) : -1;
    const int pathCount = keys.Int("PathCount", 0);
    const int drawingCount = keys.Int("DrawingCount", 0);
    const bool loadPaths = part2 > 0 && part2 < lines.Count() - 1 && pathCount > 0;
    // Line numbers in 64 bits: counts near the integer limits are malformed text, never a
    // wrapped index.
    const int64_t firstDrawing = int64_t{part2} + pathCount + 1;
    std::vector<std::string> drawings;
    if (part2 >= 0) {
        if (loadPaths && int64_t{part2} + pathCount >= lines.Count())
            throw EStringListError::IndexOutOfBounds(lines.Count());
        if (drawingCount > 0 && (firstDrawing < 0 || firstDrawing + drawingCount > lines.Count())) {
            // The first drawing line the text does not hold.
            const int64_t missing =
                firstDrawing < 0 ? firstDrawing : std::max<int64_t>(firstDrawing, lines.Count());
            throw EStringListError::IndexOutOfBounds(
                static_cast<int>(std::min<int64_t>(missing, INT_MAX)));
        }
        if (drawingCount > 0) {
            drawings = DrawingTexts(lines, static_cast<int>(firstDrawing), drawingCount);
            if (static_cast<int>(drawings.size()) < drawingCount)
                throw EStringListError::IndexOutOfBounds(lines.Count());
        }
    }

    fDefaultHeader = Value.substr(0, marker);
    IF_Takeoff->SetJob(keys.Value("Job"));
    IF_Takeoff->SetLocation(keys.Value("Location"));
    IF_Takeoff->SetMeasurement(keys.Value("Measurement"));
    IF_Takeoff->SetVersion(version);
    fLastDrawing = keys.Int("LastDrawing", -1);
    fCreationVersion = keys.Value("Created With Version");
    IF_Takeoff->SetCreationVersion(CreationVersionNumber(fCreationVersion));
    fUpdateVersion = keys.Value("Updated With Version");
    ForgetProjectDrawings();
    fUpdateRequired = IF_Takeoff->Version() < 3;
    // Data of version 2 and above without its second part carries no paths or drawings.
    if (part2 < 0)
        return;
    if (loadPaths)
        for (int i = 1; i <= pathCount; ++i)
            IF_Takeoff->LoadPathInfo(lines.Get(part2 + i));
    for (const std::string& drawing : drawings)
        IF_Takeoff->LoadDrawingInfo(drawing, version);
    if (drawingCount > 0) {
        const int last = keys.Int("LastDrawing", 0);
        IF_Takeoff->SetDrawingIndex(last >= 0 && last < drawingCount ? last : 0);
        // Until a cell is chosen, a new cell is measured on the drawing the project last
        // worked on.
        fCurrentCell_Info->DrawingIndex = IF_Takeoff->DrawingIndex();
    }
}

void TSirvella_IF_Adv::NewProject()
{
    fDwgMgrTab = 0;
    ProjectCADDefaultsFromSettings();
    CellDefaultsFromDrawing(*fCurrentCell_Info);
    Clear(true);
}

void TSirvella_IF_Adv::Clear(bool ARestore)
{
    TBrenn_IF_Adv::Clear(ARestore);
    fUnreadCells.clear();
    IF_Takeoff->Clear();
    ForgetProjectDrawings();
    IF_Takeoff->SetJob("");
    IF_Takeoff->SetLocation("");
    IF_Takeoff->SetMeasurement("");
}

void TSirvella_IF_Adv::ApplyDefaults()
{
    IF_Takeoff->SetDrawingIndex(fLastDrawing);
}

} // namespace tarn
