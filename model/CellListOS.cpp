/*
 * Changes the view, scale and rounding of the current on-screen cell. Each setter writes straight
 * into the cursor and then calls UpdateCellString, which turns the whole cursor back into the text
 * of the current line. With no current line only the cursor changes.
 */
#include "model/CellListOS.h"

namespace tarn {

TTarnCellListOS::TTarnCellListOS()
    : TTarnCustomCellList(std::make_unique<TTarnCellInfoOS>(0)),
      fCursor(static_cast<TTarnCellInfoOS*>(&CellInfo()))
{
}

bool TTarnCellListOS::IsEmpty() const
{
    // The list is missing when the cursor is attached to none, as after a Clear, so it is tested
    // before its count.
    const TTarnPointList* points = fCursor->pointlist();
    return !points || points->Count() == 0;
}

void TTarnCellListOS::SetShowColors(bool v)
{
    fCursor->ShowColors = v;
    UpdateCellString();
}

void TTarnCellListOS::SetShowThickLines(bool v)
{
    fCursor->ShowThickLines = v;
    UpdateCellString();
}

void TTarnCellListOS::SetWhiteBackground(bool v)
{
    fCursor->WhiteBackground = v;
    UpdateCellString();
}

void TTarnCellListOS::setLayerVisible(int Index, bool value)
{
    fCursor->setLayerVisible(Index, value);
    UpdateCellString();
}

void TTarnCellListOS::setZoomInfo(int newOrgX, int newOrgY, double newZoom)
{
    // Origin and zoom belong together, so both are set before the line is rewritten.
    fCursor->ZoomOrigin = {newOrgX, newOrgY};
    fCursor->Zoom = newZoom;
    UpdateCellString();
}

void TTarnCellListOS::setSnapInfo(int newSnapAngle, int newSnapGrid, bool newSnapObject)
{
    fCursor->SnapAngle = newSnapAngle;
    fCursor->SnapGrid = newSnapGrid;
    fCursor->SnapObject = newSnapObject;
    UpdateCellString();
}

void TTarnCellListOS::setCADInfo(bool newShowColors, bool newShowThickLines,
                                 const std::string& newLayersVisible)
{
    // The layer text replaces the old one whole, unlike setLayerVisible, which changes one
    // position.
    fCursor->ShowColors = newShowColors;
    fCursor->ShowThickLines = newShowThickLines;
    fCursor->LayersVisible = newLayersVisible;
    UpdateCellString();
}

void TTarnCellListOS::setScaleInfo(int newUnits, const std::string& newScale, double newFactor)
{
    fCursor->Units = newUnits;
    fCursor->Scale = newScale;
    fCursor->Factor = newFactor;
    UpdateCellString();
}

void TTarnCellListOS::setRoundingInfo(int newRounding, bool newRoundUp)
{
    fCursor->Rounding = newRounding;
    fCursor->RoundUp = newRoundUp;
    UpdateCellString();
}

} // namespace tarn
