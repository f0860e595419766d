/*
 * Keeps the list of drawings and answers for the current one. Moving the cursor has the derived
 * class parse that drawing's line into fDwg; getters then choose between fDwg and the drawing's
 * cell list through RuleA or RuleB, and setters go through SetterRule, which passes the value on
 * and writes the line back. Because fDwg mirrors the line at the cursor, removing lines has to
 * resettle the cursor before another setter runs. The searches and counts further down work by
 * index and leave the drawing cursor where it is.
 */
#include "model/CustomDrawingList.h"

#include "Components/oem/TarnNumbers.h"
#include "model/ModelExceptions.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tarn {

TTarnCustomDrawingList::~TTarnCustomDrawingList() = default;

// The reference points into the entry, so it must not be kept across a call that adds or removes
// lines.
const std::string& TTarnCustomDrawingList::Get(int i) const
{
    if (!InRange(i))
        throw EStringListError::IndexOutOfBounds(i);
    return fEntries[static_cast<size_t>(i)].Text;
}

void TTarnCustomDrawingList::Delete(int i)
{
    if (!InRange(i))
        throw EStringListError::IndexOutOfBounds(i);
    fEntries.erase(fEntries.begin() + i);
    if (i <= fDrawingNo)
        ResettleCursor();
}

void TTarnCustomDrawingList::ResettleCursor()
{
    if (InRange(fDrawingNo))
        ReadDrawingEntry(fEntries[static_cast<size_t>(fDrawingNo)].Text);
    else
        SetDrawingIndex(-1);
}

void TTarnCustomDrawingList::SetDrawingCount(int value)
{
    // Shrinks from the end through Delete, so the cursor is resettled when its line goes. The test
    // against zero stops a negative value from calling Delete on an empty list, which would throw.
    while (Count() > value && Count() > 0)
        Delete(Count() - 1);
    while (Count() < value)
        fEntries.push_back({});
}

// Choosing the current number again still re-reads its line, so fDwg is refreshed from the stored
// text.
void TTarnCustomDrawingList::SetDrawingNo(int value)
{
    if (!InRange(value))
        return;
    fDrawingNo = value;
    ReadDrawingEntry(fEntries[static_cast<size_t>(value)].Text);
}

// With drawings in the list only the default changes, and the current drawing keeps its own value.
// No entry is written in either case. The four setters below work the same way.
void TTarnCustomDrawingList::SetDefaultFillStyle(int v)
{
    fDefaults.FillStyle = v;
    if (Count() == 0)
        fDwg.FillStyle = v;
}

void TTarnCustomDrawingList::SetDefaultLineColor(TColor v)
{
    fDefaults.LineColor = v;
    if (Count() == 0)
        fDwg.LineColor = v;
}

void TTarnCustomDrawingList::SetDefaultLineStyle(TPenStyle v)
{
    fDefaults.LineStyle = v;
    if (Count() == 0)
        fDwg.LineStyle = v;
}

void TTarnCustomDrawingList::SetDefaultLineWidth(int v)
{
    fDefaults.LineWidth = v;
    if (Count() == 0)
        fDwg.LineWidth = v;
}

void TTarnCustomDrawingList::SetDefaultPointStyle(TVeskPointStyle v)
{
    fDefaults.PointStyle = v;
    if (Count() == 0)
        fDwg.PointStyle = v;
}

TTarnCustomCellList* TTarnCustomDrawingList::celllist() const
{
    return CurrentCells();
}

// The entry keeps ownership, so the pointer dies with the drawing. The range test also covers a
// cursor of -1, which is how CurrentCells comes to return nullptr when no drawing is chosen.
TTarnCustomCellList* TTarnCustomDrawingList::getCells(int i) const
{
    return InRange(i) ? fEntries[static_cast<size_t>(i)].Cells.get() : nullptr;
}

// Zero stands for an index out of range, a drawing without a cell list and an empty cell list
// alike.
int TTarnCustomDrawingList::getCellCount(int i) const
{
    TTarnCustomCellList* cells = getCells(i);
    return cells ? cells->Count() : 0;
}

// An empty cell list counts as none, so the caller falls back to the drawing's own value.
TTarnCustomCellList* TTarnCustomDrawingList::RuleB() const
{
    TTarnCustomCellList* cells = CurrentCells();
    return cells && cells->Count() > 0 ? cells : nullptr;
}

// Narrows RuleB further: there must also be a current cell.
TTarnCustomCellList* TTarnCustomDrawingList::RuleA() const
{
    TTarnCustomCellList* cells = RuleB();
    return cells && cells->CellIndex() != -1 ? cells : nullptr;
}

// With a current cell the answer is that cell's; with cells but a cell index of -1 it is fDwg's.
// The getters below follow the same choice, except PointStyle.
int TTarnCustomDrawingList::GetUnits() const
{
    auto* c = RuleA();
    return c ? c->Units() : fDwg.Units;
}

// SetterRule tests for a cell list, not for cells in it, so an empty list also receives the value
// and has the entry written. Without a cell list the value stays in fDwg alone.
void TTarnCustomDrawingList::SetUnits(int v)
{
    SetterRule(fDwg.Units, v, [v](TTarnCustomCellList& c) { c.SetUnits(v); });
}

std::string TTarnCustomDrawingList::Scale() const
{
    auto* c = RuleA();
    return c ? c->Scale() : fDwg.Scale;
}

void TTarnCustomDrawingList::SetScale(const std::string& v)
{
    SetterRule(fDwg.Scale, v, [&v](TTarnCustomCellList& c) { c.SetScale(v); });
}

std::string TTarnCustomDrawingList::ScaleY() const
{
    auto* c = RuleA();
    return c ? c->ScaleY() : fDwg.ScaleY;
}

void TTarnCustomDrawingList::SetScaleY(const std::string& v)
{
    SetterRule(fDwg.ScaleY, v, [&v](TTarnCustomCellList& c) { c.SetScaleY(v); });
}

double TTarnCustomDrawingList::Factor() const
{
    auto* c = RuleA();
    return c ? c->Factor() : fDwg.Factor;
}

void TTarnCustomDrawingList::SetFactor(double v)
{
    SetterRule(fDwg.Factor, v, [v](TTarnCustomCellList& c) { c.SetFactor(v); });
}

double TTarnCustomDrawingList::FactorY() const
{
    auto* c = RuleA();
    return c ? c->FactorY() : fDwg.FactorY;
}

void TTarnCustomDrawingList::SetFactorY(double v)
{
    SetterRule(fDwg.FactorY, v, [v](TTarnCustomCellList& c) { c.SetFactorY(v); });
}

double TTarnCustomDrawingList::ScaleSkew() const
{
    auto* c = RuleA();
    return c ? c->ScaleSkew() : fDwg.ScaleSkew;
}

void TTarnCustomDrawingList::SetScaleSkew(double v)
{
    SetterRule(fDwg.ScaleSkew, v, [v](TTarnCustomCellList& c) { c.SetScaleSkew(v); });
}

bool TTarnCustomDrawingList::DualScale() const
{
    auto* c = RuleA();
    return c ? c->DualScale() : fDwg.DualScale;
}

void TTarnCustomDrawingList::SetDualScale(bool v)
{
    SetterRule(fDwg.DualScale, v, [v](TTarnCustomCellList& c) { c.SetDualScale(v); });
}

int TTarnCustomDrawingList::FillStyle() const
{
    auto* c = RuleA();
    return c ? c->FillStyle() : fDwg.FillStyle;
}

void TTarnCustomDrawingList::SetFillStyle(int v)
{
    SetterRule(fDwg.FillStyle, v, [v](TTarnCustomCellList& c) { c.SetFillStyle(v); });
}

TColor TTarnCustomDrawingList::LineColor() const
{
    auto* c = RuleA();
    return c ? c->LineColor() : fDwg.LineColor;
}

void TTarnCustomDrawingList::SetLineColor(TColor v)
{
    SetterRule(fDwg.LineColor, v, [v](TTarnCustomCellList& c) { c.SetLineColor(v); });
}

TPenStyle TTarnCustomDrawingList::LineStyle() const
{
    auto* c = RuleA();
    return c ? c->LineStyle() : fDwg.LineStyle;
}

void TTarnCustomDrawingList::SetLineStyle(TPenStyle v)
{
    SetterRule(fDwg.LineStyle, v, [v](TTarnCustomCellList& c) { c.SetLineStyle(v); });
}

int TTarnCustomDrawingList::LineWidth() const
{
    auto* c = RuleA();
    return c ? c->LineWidth() : fDwg.LineWidth;
}

void TTarnCustomDrawingList::SetLineWidth(int v)
{
    SetterRule(fDwg.LineWidth, v, [v](TTarnCustomCellList& c) { c.SetLineWidth(v); });
}

// Uses RuleB, so the cell list answers even when it has no current cell.
TVeskPointStyle TTarnCustomDrawingList::PointStyle() const
{
    auto* c = RuleB();
    return c ? c->PointStyle() : fDwg.PointStyle;
}

void TTarnCustomDrawingList::SetPointStyle(TVeskPointStyle v)
{
    SetterRule(fDwg.PointStyle, v, [v](TTarnCustomCellList& c) { c.SetPointStyle(v); });
}

int TTarnCustomDrawingList::Style() const
{
    auto* c = RuleA();
    return c ? c->Style() : fDwg.Style;
}

void TTarnCustomDrawingList::SetStyle(int v)
{
    SetterRule(fDwg.Style, v, [v](TTarnCustomCellList& c) { c.SetStyle(v); });
}

int TTarnCustomDrawingList::Rounding() const
{
    auto* c = RuleA();
    return c ? c->Rounding() : fDwg.Rounding;
}

void TTarnCustomDrawingList::SetRounding(int v)
{
    SetterRule(fDwg.Rounding, v, [v](TTarnCustomCellList& c) { c.SetRounding(v); });
}

bool TTarnCustomDrawingList::RoundUp() const
{
    auto* c = RuleA();
    return c ? c->RoundUp() : fDwg.RoundUp;
}

void TTarnCustomDrawingList::SetRoundUp(bool v)
{
    SetterRule(fDwg.RoundUp, v, [v](TTarnCustomCellList& c) { c.SetRoundUp(v); });
}

// Only marks the drawing; Delete is what removes it. The entry is written even when the drawing
// has no cell list, unlike the setters built on SetterRule.
void TTarnCustomDrawingList::SetDeleted(bool v)
{
    fDwg.Deleted = v;
    WriteDrawingEntry();
}

void TTarnCustomDrawingList::SetLastTakeoffCell(const std::string& v)
{
    // An unchanged reference saves rewriting the entry.
    if (fDwg.LastTakeoffCell == v)
        return;
    fDwg.LastTakeoffCell = v;
    WriteDrawingEntry();
}

// Leaves the four values as they came when there is no cell list. Starting from an inverted range
// such as 1e9 and -1e9, cells spanning 2 to 5 and 4 to 9 in X give 2 and 9.
void TTarnCustomDrawingList::MinMax(double& dMinX, double& dMaxX, double& dMinY,
                                    double& dMaxY) const
{
    TTarnCustomCellList* cells = CurrentCells();
    if (!cells)
        return;
    for (int i = 0; i < cells->Count(); ++i) {
        TTarnPointList* points = cells->Objects(i);
        if (!points)
            continue;
        double minX = 0, minY = 0, maxX = 0, maxY = 0;
        points->GetMinMax(minX, minY, maxX, maxY);
        dMinX = std::min(dMinX, minX);
        dMaxX = std::max(dMaxX, maxX);
        dMinY = std::min(dMinY, minY);
        dMaxY = std::max(dMaxY, maxY);
    }
}

// Goes through the cell lists of all drawings, not just the current one; the drawing entries
// themselves stay.
void TTarnCustomDrawingList::PurgePhantoms()
{
    for (auto& e : fEntries)
        if (e.Cells)
            e.Cells->PurgePhantoms();
}

int TTarnCustomDrawingList::VisibleToAbsolute(int v) const
{
    // Counted in 64 bits: a caller's index near the integer limit stays out of range instead
    // of wrapping round to a negative one.
    int64_t absolute = v;
    for (int line = 0; line <= absolute && line < Count(); ++line)
        if (getHidden(line))
            ++absolute;
    return static_cast<int>(std::min<int64_t>(absolute, std::numeric_limits<int>::max()));
}

int TTarnCustomDrawingList::AbsoluteToVisible(int i) const
{
    if (i < 0)
        return i;
    int visible = i;
    for (int line = 0; line <= i && line < Count(); ++line)
        if (getHidden(line))
            --visible;
    return visible;
}

int TTarnCustomDrawingList::VisibleDrawingCount() const
{
    int n = 0;
    for (int i = 0; i < Count(); ++i)
        if (!getHidden(i))
            ++n;
    return n;
}

// Returns the line without selecting it; a caller that wants the drawing current passes the result
// to SetDrawingNo.
int TTarnCustomDrawingList::FindDrawingNo(const std::string& RowCol)
{
    for (int i = 0; i < Count(); ++i)
        if (TTarnCustomCellList* cells = getCells(i); cells && cells->FindCellInfo(RowCol) >= 0)
            return i;
    return -1;
}

// The number stored in the entry need not equal the line's position, so the result is a line for
// SetDrawingNo, not a drawing number.
int TTarnCustomDrawingList::IndexOfDrawingIndex(int I) const
{
    for (int i = 0; i < Count(); ++i) {
        const std::string& line = fEntries[static_cast<size_t>(i)].Text;
        // SetDrawingCount appends such lines; they hold no number to convert.
        if (line.empty())
            continue;
        if (StrToInt(EntryField(line, 1)) == I)
            return i;
    }
    return -1;
}

bool TTarnCustomDrawingList::MultipleScales() const
{
    TTarnCustomCellList* cells = CurrentCells();
    if (!cells)
        return false;
    // Each cell's scale as the cell cursor would read it in turn: a cell without a scale
    // field keeps the scale read before it.
    const std::string reference = cells->Scale();
    // Starting from the reference lets leading cells without a scale count as equal to it. Fields
    // "1", "", "1" against a reference of "1" give false; "1", "", "2" give true at the third
    // cell.
    std::string scale = reference;
    for (int i = 0; i < cells->Count(); ++i) {
        std::string field = EntryField(cells->Get(i), 11);
        if (!field.empty())
            scale = field;
        if (scale != reference)
            return true;
    }
    return false;
}

// A cell list alone is not enough: at least one cell must have a point list with a point in it.
bool TTarnCustomDrawingList::HavePoints() const
{
    TTarnCustomCellList* cells = CurrentCells();
    if (!cells)
        return false;
    for (int i = 0; i < cells->Count(); ++i)
        if (TTarnPointList* p = cells->Objects(i); p && p->Count() > 0)
            return true;
    return false;
}

// Looks in the current drawing's cells only, and returns a copy of the line, which outlives later
// changes to the list.
std::string TTarnCustomDrawingList::LastTakeoffCellInfo()
{
    TTarnCustomCellList* cells = CurrentCells();
    if (fDwg.LastTakeoffCell.empty() || !cells)
        return {};
    int i = cells->FindCellInfo(fDwg.LastTakeoffCell);
    return i >= 0 ? cells->Get(i) : std::string();
}

} // namespace tarn
