/*
 * Setters of the plain list that write a field of the cursor, the decoded copy of the current
 * line, and have the base class rewrite the line's text from it.
 */
#include "model/CellList.h"

namespace tarn {

// fCursor is a second, typed pointer to the object the base class owns.
TTarnCellList::TTarnCellList()
    : TTarnCustomCellList(std::make_unique<TTarnCellInfo>(0)),
      fCursor(static_cast<TTarnCellInfo*>(&CellInfo()))
{
}

void TTarnCellList::SetDrawingIndex(int value)
{
    if (!fCursor->CellRef.empty())
        Change(fCursor->DrawingIndex, value);
}

void TTarnCellList::SetLineColor(TColor v)
{
    ChangeStyle(fCursor->LineColor, v);
}
void TTarnCellList::SetFillStyle(int v)
{
    ChangeStyle(fCursor->FillStyle, v);
}
void TTarnCellList::SetLineStyle(TPenStyle v)
{
    ChangeStyle(fCursor->LineStyle, v);
}
void TTarnCellList::SetLineWidth(int v)
{
    ChangeStyle(fCursor->LineWidth, v);
}
void TTarnCellList::SetPointStyle(TVeskPointStyle v)
{
    ChangeStyle(fCursor->PointStyle, v);
}

void TTarnCellList::setScaleInfo(int newUnits, const std::string& newScale, double newFactor)
{
    // All three fields are set before the one rewrite, so the line never pairs a new scale with an
    // old factor.
    fCursor->Units = newUnits;
    fCursor->Scale = newScale;
    fCursor->Factor = newFactor;
    UpdateCellString();
}

void TTarnCellList::setRoundingInfo(int newRounding, bool newRoundUp)
{
    fCursor->Rounding = newRounding;
    fCursor->RoundUp = newRoundUp;
    UpdateCellString();
}

} // namespace tarn
