/*
 * Forwards style, units, scale and factor to the drawing list, answering with a default or the
 * base class's value when there is none. The point, line and fill setters write to the list and
 * the base class alike, while SetStyle also updates the current cells and raises the edit notice.
 * Stored cell text comes in through Append, and DrawingData gives the list's entries back as text.
 */
#include "model/AdvCustomDrawListVB.h"

#include "model/CellList.h"
#include "model/LineList.h"

namespace tarn {

TTarnAdvCustomDrawListVB::~TTarnAdvCustomDrawListVB()
{
    // The registered callback captures this engine, so it must be withdrawn before the engine goes
    // away.
    if (fStyleControl)
        fStyleControl->RemoveFreeNotification(this);
}

std::unique_ptr<TTarnCustomCellList> TTarnAdvCustomDrawListVB::newCellList()
{
    return std::make_unique<TTarnCellList>();
}

void TTarnAdvCustomDrawListVB::SetStyleControl(TTarnCustomStyleSet* value)
{
    // Setting the same set again must not register a second notification.
    if (value == fStyleControl)
        return;
    // If the old set kept its callback, its later destruction would clear the pointer to the new
    // set.
    if (fStyleControl)
        fStyleControl->RemoveFreeNotification(this);
    fStyleControl = value;
    if (fStyleControl)
        fStyleControl->FreeNotification(this, [this] { fStyleControl = nullptr; });
}

std::string TTarnAdvCustomDrawListVB::DrawingData() const
{
    std::string text;
    if (TTarnCustomDrawingList* list = DrawingList())
        for (int i = 0; i < list->Count(); ++i) {
            text += list->Get(i);
            text += sLineBreak;
        }
    return text;
}

int TTarnAdvCustomDrawListVB::Style() const
{
    return DrawingList() ? DrawingList()->Style() : 0;
}

void TTarnAdvCustomDrawListVB::SetStyle(int value)
{
    TTarnCustomDrawingList* list = DrawingList();
    if (!list)
        return;
    // Compared before the drawing list writes the cell: it sets the current cell's style too.
    TTarnCustomCellList* cells = CurrentCells();
    // The notice needs a selected cell whose style really differs: a cell of style 2 given 5
    // raises it, one already at 5 does not. The drawing list receives the value in either case.
    bool changes =
        cells && cells->Count() > 0 && cells->CellIndex() != -1 && cells->Style() != value;
    list->SetStyle(value);
    if (changes) {
        cells->SetStyle(value);
        setEdit();
    }
}

// Answers 1 while there is no drawing list; SetUnits then has no effect.
int TTarnAdvCustomDrawListVB::Units() const
{
    return DrawingList() ? DrawingList()->GetUnits() : 1;
}

void TTarnAdvCustomDrawListVB::SetUnits(int value)
{
    if (DrawingList())
        DrawingList()->SetUnits(value);
}

std::string TTarnAdvCustomDrawListVB::Scale() const
{
    return DrawingList() ? DrawingList()->Scale() : std::string();
}

void TTarnAdvCustomDrawListVB::SetScale(const std::string& value)
{
    if (DrawingList())
        DrawingList()->SetScale(value);
}

double TTarnAdvCustomDrawListVB::Factor() const
{
    return DrawingList() ? DrawingList()->Factor() : TTarnCustomDrawList::Factor();
}

void TTarnAdvCustomDrawListVB::SetFactor(double value)
{
    if (DrawingList())
        DrawingList()->SetFactor(value);
}

TColor TTarnAdvCustomDrawListVB::LineColor() const
{
    // The one getter here that asks the style set. Otherwise the colour comes from the base class,
    // not from the drawing list.
    if (UseStyles && fStyleControl)
        return fStyleControl->LineColor();
    return TTarnCustomDrawList::LineColor();
}

TVeskPointStyle TTarnAdvCustomDrawListVB::PointStyle() const
{
    return DrawingList() ? DrawingList()->PointStyle() : veskpsCross;
}

void TTarnAdvCustomDrawListVB::SetPointStyle(TVeskPointStyle value)
{
    if (DrawingList())
        DrawingList()->SetPointStyle(value);
    // The base class gets the value even without a drawing list, though PointStyle answers
    // veskpsCross until there is one. Line style, width and fill follow the same pattern with
    // their own defaults.
    TTarnCustomDrawList::SetPointStyle(value);
}

TPenStyle TTarnAdvCustomDrawListVB::LineStyle() const
{
    return DrawingList() ? DrawingList()->LineStyle() : psSolid;
}

void TTarnAdvCustomDrawListVB::SetLineStyle(TPenStyle value)
{
    if (DrawingList())
        DrawingList()->SetLineStyle(value);
    TTarnCustomDrawList::SetLineStyle(value);
}

int TTarnAdvCustomDrawListVB::LineWidth() const
{
    return DrawingList() ? DrawingList()->LineWidth() : 1;
}

void TTarnAdvCustomDrawListVB::SetLineWidth(int value)
{
    if (DrawingList())
        DrawingList()->SetLineWidth(value);
    TTarnCustomDrawList::SetLineWidth(value);
}

int TTarnAdvCustomDrawListVB::FillStyle() const
{
    return DrawingList() ? DrawingList()->FillStyle() : 0;
}

void TTarnAdvCustomDrawListVB::SetFillStyle(int value)
{
    if (DrawingList())
        DrawingList()->SetFillStyle(value);
    TTarnCustomDrawList::SetFillStyle(value);
}

void TTarnAdvCustomDrawListVB::Append(const std::string& buffer, const std::string& AppendCell)
{
    // Text is split into lines and parsed for the named cell; only an empty buffer goes on to the
    // deletion below.
    if (!buffer.empty()) {
        ParseDrawing(SplitLines(buffer), AppendCell);
        return;
    }
    if (TTarnCustomCellList* cells = CurrentCells()) {
        // A name that is not in the current cells gives a negative index and leaves them
        // untouched.
        int i = cells->IndexOfName(AppendCell);
        if (i >= 0)
            cells->Delete(i);
    }
}

bool TTarnAdvCustomDrawListVB::getHidden(int iDwg) const
{
    // Without a drawing list the answer is false, whatever the index.
    return DrawingList() && DrawingList()->getHidden(iDwg);
}

void SetDrawListAllCells(TTarnAdvCustomDrawListVB& engine, bool value)
{
    engine.SetAllCells(value);
}

bool DrawingHidden(const TTarnAdvCustomDrawListVB& engine, int i)
{
    return engine.getHidden(i);
}

} // namespace tarn
