/*
 * Reads come straight from the cursor, the decoded form of the current line, and writes go to the
 * cursor and on into that line's text. Selecting another cell in the base class refills the same
 * cursor, so what these methods return depends on the cell current at the time of the call.
 */
#pragma once
// The on-screen cell list, whose cursor is a TTarnCellInfoOS with the view of each item.

#include "model/CellInfoOS.h"
#include "model/CustomCellList.h"

namespace tarn {

class TTarnCellListOS : public TTarnCustomCellList {
public:
    TTarnCellListOS();

    // A write through this reference changes the cursor alone; the line keeps its old text until a
    // setter rewrites it.
    TTarnCellInfoOS& Cursor() { return *fCursor; }
    const TTarnCellInfoOS& Cursor() const { return *fCursor; }

    int GetDrawingIndex() const override { return fCursor->DrawingIndex; }
    // Unlike the plain list, this takes the index for a cell without a reference too.
    void SetDrawingIndex(int value) override { Change(fCursor->DrawingIndex, value); }

    // The current cell has no points.
    bool IsEmpty() const;

    bool PDFConverted() const { return fCursor->PDFConverted; }
    void SetPDFConverted(bool v) { Change(fCursor->PDFConverted, v); }
    // The three view flags rewrite the line even when unchanged.
    bool ShowColors() const { return fCursor->ShowColors; }
    void SetShowColors(bool v);
    bool ShowThickLines() const { return fCursor->ShowThickLines; }
    void SetShowThickLines(bool v);
    bool WhiteBackground() const { return fCursor->WhiteBackground; }
    void SetWhiteBackground(bool v);
    int SnapAngle() const { return fCursor->SnapAngle; }
    void SetSnapAngle(int v) { Change(fCursor->SnapAngle, v); }
    int SnapGrid() const { return fCursor->SnapGrid; }
    void SetSnapGrid(int v) { Change(fCursor->SnapGrid, v); }
    bool SnapObject() const { return fCursor->SnapObject; }
    void SetSnapObject(bool v) { Change(fCursor->SnapObject, v); }
    double Zoom() const { return fCursor->Zoom; }
    void SetZoom(double v) { Change(fCursor->Zoom, v); }
    TPoint ZoomOrigin() const { return fCursor->ZoomOrigin; }
    void SetZoomOrigin(const TPoint& v) { Change(fCursor->ZoomOrigin, v); }
    // Refers to the cursor's own text, so copy it to keep it past a change of cell.
    const std::string& LayersVisible() const { return fCursor->LayersVisible; }

    bool getLayerVisible(int Index) const { return fCursor->getLayerVisible(Index); }
    void setLayerVisible(int Index, bool value);

    void setZoomInfo(int newOrgX, int newOrgY, double newZoom);
    void setSnapInfo(int newSnapAngle, int newSnapGrid, bool newSnapObject);
    void setCADInfo(bool newShowColors, bool newShowThickLines,
                    const std::string& newLayersVisible);
    void setScaleInfo(int newUnits, const std::string& newScale, double newFactor) override;
    void setRoundingInfo(int newRounding, bool newRoundUp) override;

private:
    // Not owned: the base class holds the object.
    TTarnCellInfoOS* fCursor;
};

} // namespace tarn
