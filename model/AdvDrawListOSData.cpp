// The drawing data text of one takeoff cell: what the host stores in the workbook after its
// "//Drawing Data//" line and hands back to restore the cell. Each line ends with CR LF and
// its kind is its first character:
//
//   1,=1,1/8",96,4,OS                       the group header: units, scale, factor, version 4
//   2,B12=120,512,80,330,255,5,0,0,4,0,...  the cell info string of the cell (one line)
//   3,1,512,330.250                         one point line of the cell, in order
//
// A text may start with "0,Job|Location|Version". The drawing of a cell is its drawing
// number (cell info field 27), or in texts of version 1 the file name and page it carries.

#include "model/AdvDrawListOS.h"

#include "Components/oem/TarnNumbers.h"
#include "Components/oem/TarnPaths.h"
#include "Components/oem/TarnStrings.h"
#include "model/DrawingEntry.h"
#include "model/LineList.h"
#include "model/ModelExceptions.h"
#include "model/TarnScreenConst.h"

namespace tarn {

namespace {

bool StartsWithKind(const std::string& line, char kind)
{
    return !line.empty() && line[0] == kind;
}

// The content of a line: from its third character on.
std::string LineContent(const std::string& line)
{
    return line.size() > 2 ? line.substr(2) : std::string();
}

// The drawing of a cell of an old text: its file name (cell info field 14) and, after
// field 24, its page.
void OldDrawingKey(const std::string& cellInfo, std::string& fileName, int& page)
{
    std::string rest = cellInfo;
    NextEqualsToken(rest);
    for (int field = 1; field <= 13; ++field)
        NextCommaToken(rest);
    fileName = NextCommaToken(rest);
    for (int field = 15; field <= 24; ++field)
        NextCommaToken(rest);
    page = StrToIntDef(rest, 1);
}

// How far from 0 a coordinate of a point line may lie: pixels of a page, or units of a CAD
// drawing, where whole units stay exact in a double. Anything beyond was never placed on the
// drawing, and a number such as 1E308 overflows the cell's quantities.
constexpr double kPageCoordinateBound = 1e9;
constexpr double kCadCoordinateBound = 1e15;

double CoordinateBound(const std::string& drawingFileName)
{
    const TbsFileType kind = DrawingFileType(drawingFileName);
    return kind == bsft_CAD || kind == bsft_CAD2 ? kCadCoordinateBound : kPageCoordinateBound;
}

// The cell info string of a cell with no points: its extents unset, as a new cell writes
// them. Extents grow as points are placed and stay when they are deleted. The cell keeps its
// own extents: later points grow from them as before.
std::string CellInfoWithoutExtents(TTarnCustomCellInfo& cell)
{
    const double kept[] = {cell.MinX, cell.MaxX, cell.MinY, cell.MaxY};
    cell.MinX = cell.MaxX = cell.MinY = cell.MaxY = -1;
    std::string text = cell.MakeCellInfoString(4);
    cell.MinX = kept[0];
    cell.MaxX = kept[1];
    cell.MinY = kept[2];
    cell.MaxY = kept[3];
    return text;
}

// The reader's error for a line that is not where its kind may stand, or that does not read
// back as written.
eDrawListException InvalidFormat(const std::string& AppendCell,
                                 const std::vector<std::string>& lines, size_t line)
{
    const std::string cellPart =
        AppendCell.empty() ? std::string() : TTarnCustomDrawList::CellPartOf(AppendCell);
    return eDrawListException("Invalid drawing format in cell " + cellPart + " on line " +
                              IntToStr(static_cast<int64_t>(line) + 1) + " of " +
                              IntToStr(static_cast<int64_t>(lines.size())) + " - \"" + lines[line] +
                              "\".");
}

} // namespace

std::string TTarnAdvDrawListOS::DrawingDataHeader(int units, const std::string& scale,
                                                  double factor)
{
    // The factor is written with "." whatever the settings: a "," would become a field of
    // its own and hide the version.
    return "1,=" + IntToStr(units) + "," + scale + "," +
           FloatToStr(factor, TFormatSettings::Invariant()) + ",4,OS" + std::string(sLineBreak);
}

std::string TTarnAdvDrawListOS::compressDrawing()
{
    TTarnCustomCellList* cells = CurrentCells();
    return cells ? CompressCell(*cells, Factor()) : std::string();
}

std::string TTarnAdvDrawListOS::CompressCell(TTarnCustomCellList& cells, double factor)
{
    std::string text = DrawingDataHeader(cells.Units(), cells.Scale(), factor);
    if (cells.Count() == 0)
        return text;
    TTarnPointList* points = cells.pointlist();
    text += "2," + (points && points->Count() > 0 ? cells.CellInfo().MakeCellInfoString(4)
                                                  : CellInfoWithoutExtents(cells.CellInfo()));
    text += sLineBreak;
    if (points)
        for (const std::string& line : points->Lines()) {
            text += "3," + line;
            text += sLineBreak;
        }
    return text;
}

void TTarnAdvDrawListOS::ShowMissingDrawing(const std::string& AppendCell)
{
    if (fDefaultCellMessage)
        return;
    fDefaultCellMessage = true;
    int result = 0;
    if (OnMessageBox)
        OnMessageBox("Missing Information",
                     "The default cell containing drawing information appears to be missing. "
                     "Sirvella is unable to correctly process takeoff cell " +
                         AppendCell + ".",
                     mtError, TMsgDlgButtons{mbOK}, 0, mbOK, result, this);
}

bool TTarnAdvDrawListOS::ReadCell(const std::vector<std::string>& lines, size_t& next,
                                  const std::string& AppendCell)
{
    TTarnDrawingListOS& list = *fDrawingListOS;
    const size_t cellLine = next;
    // A cell line without point lines is a takeoff without points, as the writer writes one
    // whose points were all deleted, whatever kind and extents it keeps.
    const std::string content = LineContent(lines[next++]);

    int drawing = 0;
    if (Version >= 2) {
        // An empty field is drawing 0 as ever; a number that does not read as a whole would
        // file the cell under another drawing.
        const std::string number = EntryField(content, 27);
        if (!number.empty() && !TryStrToInt(number, drawing))
            throw InvalidFormat(AppendCell, lines, cellLine);
    } else {
        std::string fileName;
        int page = 1;
        OldDrawingKey(content, fileName, page);
        int path = list.AddPath(ExtractFilePath(fileName));
        drawing = list.IndexOf(ExtractFileName(fileName), page, path);
        if (drawing < 0) {
            list.AddDrawing(fileName, page, 4, 1);
            drawing = list.DrawingNo();
        }
    }
    // A number that names no drawing leaves the current drawing current: the cell is filed
    // there. Only without a current drawing (one with a cell list) is the cell lost.
    list.SetDrawingNo(drawing);
    TTarnCustomCellList* cells = list.celllist();
    if (!cells) {
        if (Version >= 2)
            ShowMissingDrawing(AppendCell);
        return false;
    }

    // The points are read before the cell changes: a point that would not read back as
    // written stops the reading and leaves the cell as it was.
    auto read = std::make_unique<TTarnPointList>();
    read->SetLocaleSettings(LocaleSettings());
    const double bound = CoordinateBound(list.FileName());
    while (next < lines.size() && StartsWithKind(lines[next], '3')) {
        const std::string point = LineContent(lines[next]);
        if (!read->IsReadableLine(point, bound))
            throw InvalidFormat(AppendCell, lines, next);
        read->Add(point);
        ++next;
        while (next < lines.size() && lines[next].size() < 3)
            ++next;
    }

    const std::string key = AppendCell.empty() ? std::string() : CellPartOf(AppendCell);
    int existing = cells->IndexOfName(key);
    if (ListCleared || existing < 0) {
        cells->SetCellIndex(cells->AddObject(content, std::move(read)));
    } else {
        cells->SetCellIndex(existing);
        cells->SetCellString(content);
        TTarnPointList* points = cells->pointlist();
        points->Clear();
        for (const std::string& point : read->Lines())
            points->Add(point);
    }
    if (!AppendCell.empty())
        cells->SetCellRef(key);
    cells->SetDrawingIndex(drawing);
    return true;
}

void TTarnAdvDrawListOS::ParseDrawing(const std::vector<std::string>& theList,
                                      const std::string& AppendCell)
{
    if (!theList.empty() && theList[0].starts_with("Scale="))
        return;
    size_t next = 0;
    if (!theList.empty() && StartsWithKind(theList[0], '0')) {
        std::string rest = LineContent(theList[0]);
        Job = NextBarToken(rest);
        Location = NextBarToken(rest);
        Version = StrToIntDef(NextBarToken(rest), 1);
        next = 1;
    }
    while (next < theList.size()) {
        const std::string& line = theList[next];
        if (line.size() < 3) {
            ++next;
            continue;
        }
        if (!StartsWithKind(line, '1'))
            throw InvalidFormat(AppendCell, theList, next);
        std::string rest = LineContent(line);
        NextEqualsToken(rest);
        for (int field = 1; field <= 3; ++field)
            NextCommaToken(rest);
        Version = StrToIntDef(NextCommaToken(rest), 1);
        ++next;
        while (next < theList.size() && theList[next].size() < 3)
            ++next;
        while (next < theList.size() && StartsWithKind(theList[next], '2'))
            if (!ReadCell(theList, next, AppendCell))
                return;
    }
}

} // namespace tarn
