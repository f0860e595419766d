#pragma once
// The plain cell list, whose cursor is a TTarnCellInfo. A change of the colour or of a line,
// fill or point style marks the cell's style as modified.

#include "model/CellInfo.h"
#include "model/CustomCellList.h"

namespace tarn {

class TTarnCellList : public TTarnCustomCellList {
public:
    TTarnCellList();

    TTarnCellInfo& Cursor() { return *fCursor; }

    // Stored only for a cell with a reference.
    int GetDrawingIndex() const override { return fCursor->DrawingIndex; }
    void SetDrawingIndex(int value) override;

    void SetLineColor(TColor v) override;
    void SetFillStyle(int v) override;
    void SetLineStyle(TPenStyle v) override;
    void SetLineWidth(int v) override;
    void SetPointStyle(TVeskPointStyle v) override;

    // Not part of the string; stays set in the cursor.
    bool StyleModified() const { return fCursor->StyleModified; }
    void SetStyleModified(bool v) { Change(fCursor->StyleModified, v); }

    void setScaleInfo(int newUnits, const std::string& newScale, double newFactor) override;
    void setRoundingInfo(int newRounding, bool newRoundUp) override;

private:
    template <class T> void ChangeStyle(T& field, const T& v)
    {
        if (field == v)
            return;
        field = v;
        fCursor->StyleModified = true;
        UpdateCellString();
    }

    TTarnCellInfo* fCursor;
};

} // namespace tarn
