/*
 * Holds cells as lines of text, each line owning its point list, with one cursor object that is
 * the decoded form of the current line. Selecting a cell points the cursor at the line's points
 * and decodes its text; a setter changes the cursor, and UpdateCellString writes the whole cursor
 * back as text. The cursor only refers to the points a line owns, so it has to be detached before
 * that line is removed. fCellIndex is -1 when no cell is current, and then changes stay in the
 * cursor.
 */
#include "model/CustomCellList.h"

#include "Components/oem/TarnNumbers.h"
#include "Components/oem/TarnStrings.h"
#include "model/ModelExceptions.h"

namespace tarn {

namespace {
eCellRefException InvalidCellIndex(int i)
{
    return eCellRefException("Invalid Cell List index: " + IntToStr(i));
}
} // namespace

TTarnCustomCellList::TTarnCustomCellList(std::unique_ptr<TTarnCustomCellInfo> cursor)
    : fCellInfo(std::move(cursor))
{
}

TTarnCustomCellList::~TTarnCustomCellList()
{
    // The cursor lets go of the line's points before they are freed.
    fCellInfo->AttachPointList(nullptr);
}

const std::string& TTarnCustomCellList::Get(int index) const
{
    if (!InRange(index))
        throw EStringListError::IndexOutOfBounds(index);
    return fLines[static_cast<size_t>(index)].Text;
}

std::string TTarnCustomCellList::Name(int index) const
{
    const std::string& line = Get(index);
    // A line without "=" is its own name, as find then gives npos and substr takes the whole text.
    return line.substr(0, line.find('='));
}

TTarnPointList* TTarnCustomCellList::Objects(int index) const
{
    if (!InRange(index))
        throw EStringListError::IndexOutOfBounds(index);
    return fLines[static_cast<size_t>(index)].Points.get();
}

int TTarnCustomCellList::IndexOfName(const std::string& name) const
{
    for (int i = 0; i < Count(); ++i)
        if (SameText(Name(i), name))
            return i;
    return -1;
}

int TTarnCustomCellList::AddObject(std::string line, std::unique_ptr<TTarnPointList> points)
{
    // The vector may move its lines as it grows, but the point lists stay at their addresses, so
    // the cursor's pointer still holds.
    fLines.push_back({std::move(line), std::move(points)});
    return Count() - 1;
}

void TTarnCustomCellList::RemoveLine(int i)
{
    Line& line = fLines[static_cast<size_t>(i)];
    // Otherwise erase would free the list while the cursor still points to it.
    if (line.Points && fCellInfo->pointlist() == line.Points.get())
        fCellInfo->AttachPointList(nullptr);
    fLines.erase(fLines.begin() + i);
}

void TTarnCustomCellList::ResettleCursor()
{
    if (InRange(fCellIndex)) {
        extractCellInfo();
        return;
    }
    fCellIndex = -1;
    fCellInfo->AttachPointList(nullptr);
}

void TTarnCustomCellList::Clear()
{
    fCellInfo->AttachPointList(nullptr);
    fLines.clear();
}

void TTarnCustomCellList::Delete(int Index)
{
    // -1 passes this check and gets the string list's own exception below; -2 or Count() ends
    // here.
    if (Index < -1 || Index >= Count())
        throw InvalidCellIndex(Index);
    if (Index == -1)
        throw EStringListError::IndexOutOfBounds(Index);
    RemoveLine(Index);
    // The line at the cursor changed: the cursor must not keep the deleted cell's settings,
    // or the next setter would write them over the cell that moved into its place.
    if (Index <= fCellIndex)
        ResettleCursor();
}

void TTarnCustomCellList::SetCellIndex(int i)
{
    if (i < -1 || i >= Count())
        throw InvalidCellIndex(i);
    fCellIndex = i;
    if (i == -1)
        return;
    extractCellInfo();
    TTarnPointList* points = fCellInfo->pointlist();
    // Selecting a cell starts at its first point; FindCellInfo leaves the point index alone.
    if (points && points->Count() > 0)
        points->SetIndex(0);
}

void TTarnCustomCellList::SetCellInfo(const TTarnCustomCellInfo& value)
{
    fCellInfo->assign(value);
    if (!InRange(fCellIndex))
        return;
    // assign left the cursor owning a copy of value's points. The line takes it over and frees its
    // former list, and the cursor goes on referring to the copy.
    fLines[static_cast<size_t>(fCellIndex)].Points = fCellInfo->TakeOwnedPointList();
    UpdateCellString();
}

bool TTarnCustomCellList::CursorOn(const std::string& cellRef) const
{
    return InRange(fCellIndex) && SameText(Name(fCellIndex), cellRef);
}

int TTarnCustomCellList::FindCellInfo(const std::string& sCellRef)
{
    fCellIndex = Count() == 0 ? -1 : IndexOfName(sCellRef);
    if (fCellIndex >= 0)
        extractCellInfo();
    return fCellIndex;
}

void TTarnCustomCellList::extractCellInfo()
{
    if (fCellIndex == -1)
        throw eCellRefException("Sheet List entry does not exist");
    if (!InRange(fCellIndex))
        throw EStringListError::IndexOutOfBounds(fCellIndex);
    const Line& line = fLines[static_cast<size_t>(fCellIndex)];
    fCellInfo->AttachPointList(line.Points.get());
    fCellInfo->ExtractFromString(fVersion, line.Text);
}

void TTarnCustomCellList::UpdateCellString()
{
    if (InRange(fCellIndex))
        fLines[static_cast<size_t>(fCellIndex)].Text = fCellInfo->MakeCellInfoString(4);
}

std::unique_ptr<TTarnPointList> TTarnCustomCellList::MakePointList() const
{
    auto points = std::make_unique<TTarnPointList>();
    points->SetLocaleSettings(fCellInfo->LocaleSettings());
    return points;
}

void TTarnCustomCellList::newCellInfo(const std::string& sCellRef)
{
    auto points = MakePointList();
    fCellInfo->AttachPointList(points.get());
    AddObject(fCellInfo->MakeDefaultString(4, sCellRef), std::move(points));
    SetCellIndex(Count() - 1);
}

void TTarnCustomCellList::AddCell(TTarnCustomCellList& theCellList, const std::string& newCellRef)
{
    // newCellInfo moves the cursor to the new line, so within one list the cell to copy would be
    // gone before assign reads it.
    if (&theCellList == this)
        throw eCellRefException("Can not addCell within the same TTarnCustomCellList");
    newCellInfo(newCellRef);
    fCellInfo->assign(*theCellList.fCellInfo);
    fLines[static_cast<size_t>(fCellIndex)].Points = fCellInfo->TakeOwnedPointList();
    // assign brought the source's reference along, so the new one is set before the line is
    // written.
    fCellInfo->CellRef = newCellRef;
    UpdateCellString();
}

void TTarnCustomCellList::Assign(const TTarnCustomCellList& source)
{
    fCellInfo->assign(*source.fCellInfo);
    if (InRange(fCellIndex))
        fLines[static_cast<size_t>(fCellIndex)].Points = fCellInfo->TakeOwnedPointList();
}

void TTarnCustomCellList::PurgePhantoms()
{
    if (Count() == 0)
        return;
    int c = fCellIndex;
    int i = 0;
    while (i < Count()) {
        SetCellIndex(i);
        if (fCellInfo->CellRef == "**" || fCellInfo->TabletAction == taNone) {
            // i stays put, because the next line has moved into this place.
            RemoveLine(i);
            if (c >= i)
                --c;
        } else {
            ++i;
        }
    }
    if (c < Count())
        SetCellIndex(c);
    if (fCellIndex == -1)
        fCellInfo->AttachPointList(nullptr);
}

void TTarnCustomCellList::SetExtents(const TCellExtents& extents)
{
    SetMinX(extents.MinX);
    SetMinY(extents.MinY);
    SetMaxX(extents.MaxX);
    SetMaxY(extents.MaxY);
}

void TTarnCustomCellList::updateMinMax()
{
    TTarnPointList* points = fCellInfo->pointlist();
    if (!points)
        return;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    points->GetMinMax(minX, minY, maxX, maxY);
    SetMinX(minX);
    SetMinY(minY);
    SetMaxX(maxX);
    SetMaxY(maxY);
}

void TTarnCustomCellList::MapPoints(const TDrawingTurn& turn)
{
    const int cell = fCellIndex;
    // SetCellIndex puts the point index of a cell it selects back to 0, so the current point is
    // noted here and set again at the end.
    const TTarnPointList* current = fCellInfo->pointlist();
    const int point = current ? current->Index() : -1;
    for (int i = 0; i < Count(); ++i) {
        TTarnPointList* points = Objects(i);
        if (!points || points->Count() == 0)
            continue;
        // The points are turned before the extents are taken from them, and the cell is made
        // current because SetExtents writes to the current line.
        points->MapPoints(turn.Map);
        SetCellIndex(i);
        SetExtents(DrawnExtents(*points, turn.Control));
    }
    if (cell != fCellIndex)
        SetCellIndex(cell);
    if (TTarnPointList* points = fCellInfo->pointlist();
        cell >= 0 && points && point < points->Count())
        points->SetIndex(point);
}

void TTarnCustomCellList::SetCellRef(const std::string& value)
{
    Change(fCellInfo->CellRef, value);
}

std::string TTarnCustomCellList::CellString() const
{
    return InRange(fCellIndex) ? fLines[static_cast<size_t>(fCellIndex)].Text : std::string();
}

void TTarnCustomCellList::SetCellString(const std::string& value)
{
    if (!InRange(fCellIndex))
        return;
    fLines[static_cast<size_t>(fCellIndex)].Text = value;
    // Decodes the new text at once, or the next setter would write the old settings back over it.
    extractCellInfo();
}

void TTarnCustomCellList::Setpointlist(std::unique_ptr<TTarnPointList> value)
{
    if (value.get() == fCellInfo->pointlist())
        return;
    if (!InRange(fCellIndex)) {
        fCellInfo->AdoptPointList(std::move(value));
        return;
    }
    Line& line = fLines[static_cast<size_t>(fCellIndex)];
    line.Points = std::move(value);
    // The assignment above freed the line's former list, so the cursor must be given the new one
    // before it is used.
    fCellInfo->AttachPointList(line.Points.get());
    UpdateCellString();
}

// This and the setters below leave the write to Change; TTarnCellList overrides those for colour,
// fill, line and point style to mark the cell's style as modified.
void TTarnCustomCellList::SetDualScale(bool v)
{
    Change(fCellInfo->DualScale, v);
}
void TTarnCustomCellList::SetLineColor(TColor v)
{
    Change(fCellInfo->LineColor, v);
}
void TTarnCustomCellList::SetFactor(double v)
{
    Change(fCellInfo->Factor, v);
}
void TTarnCustomCellList::SetFactorY(double v)
{
    Change(fCellInfo->FactorY, v);
}
void TTarnCustomCellList::SetFillStyle(int v)
{
    Change(fCellInfo->FillStyle, v);
}
void TTarnCustomCellList::SetLineStyle(TPenStyle v)
{
    Change(fCellInfo->LineStyle, v);
}
void TTarnCustomCellList::SetLineWidth(int v)
{
    Change(fCellInfo->LineWidth, v);
}
void TTarnCustomCellList::SetPointStyle(TVeskPointStyle v)
{
    Change(fCellInfo->PointStyle, v);
}
void TTarnCustomCellList::SetMinX(double v)
{
    Change(fCellInfo->MinX, v);
}
void TTarnCustomCellList::SetMaxX(double v)
{
    Change(fCellInfo->MaxX, v);
}
void TTarnCustomCellList::SetMinY(double v)
{
    Change(fCellInfo->MinY, v);
}
void TTarnCustomCellList::SetMaxY(double v)
{
    Change(fCellInfo->MaxY, v);
}
void TTarnCustomCellList::SetRounding(int v)
{
    Change(fCellInfo->Rounding, v);
}
void TTarnCustomCellList::SetRoundUp(bool v)
{
    Change(fCellInfo->RoundUp, v);
}
void TTarnCustomCellList::SetScale(const std::string& v)
{
    Change(fCellInfo->Scale, v);
}
void TTarnCustomCellList::SetScaleSkew(double v)
{
    Change(fCellInfo->ScaleSkew, v);
}
void TTarnCustomCellList::SetScaleY(const std::string& v)
{
    Change(fCellInfo->ScaleY, v);
}
void TTarnCustomCellList::SetStyle(int v)
{
    Change(fCellInfo->Style, v);
}
void TTarnCustomCellList::SetTabletAction(TTabletAction v)
{
    Change(fCellInfo->TabletAction, v);
}
void TTarnCustomCellList::SetUnits(int v)
{
    Change(fCellInfo->Units, v);
}

void TTarnCustomCellList::setStyleInfo(int newFillStyle, TColor newLineColor,
                                       TPenStyle newLineStyle, int newLineWidth,
                                       TVeskPointStyle newPointStyle)
{
    // Set directly and not through the five setters, so the line is written once and StyleModified
    // keeps its value.
    fCellInfo->FillStyle = newFillStyle;
    fCellInfo->LineColor = newLineColor;
    fCellInfo->LineStyle = newLineStyle;
    fCellInfo->LineWidth = newLineWidth;
    fCellInfo->PointStyle = newPointStyle;
    UpdateCellString();
}

} // namespace tarn
