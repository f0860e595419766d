#pragma once
// The top level of the takeoff model: one entry line per drawing (TDrawingEntry), each owning
// the drawing's cell list, its comment lines and its external-reference search paths. The
// cursor is the current drawing, whose settings are held parsed; every setter of a
// current-drawing setting writes the entry line back at once.
//
// Getters answer for the current drawing: rule A takes the current cell's value when the
// drawing's cell list has cells and a current cell, rule B the cell list's when it has any
// cell; otherwise the drawing's own value. Setters set the drawing's own value and, when the
// drawing has a cell list, the cell list's too and write the entry.

#include "model/CustomCellList.h"
#include "model/DrawingEntry.h"
#include "platform/core/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace tarn {

class TTarnCustomDrawingList : public TObject {
public:
    ~TTarnCustomDrawingList() override;
    TTarnCustomDrawingList(const TTarnCustomDrawingList&) = delete;
    TTarnCustomDrawingList& operator=(const TTarnCustomDrawingList&) = delete;

    // Lines.
    int Count() const { return static_cast<int>(fEntries.size()); }
    // EStringListError out of range.
    const std::string& Get(int i) const;
    // Frees the drawing's cell list, comments and search paths and removes the line. A
    // cursor on or after it re-reads the entry now at the cursor ("(None)" when none is
    // left there), so a setter never writes the deleted drawing over another.
    void Delete(int i);
    // Deletes the last drawings, or appends empty lines without cell lists.
    void SetDrawingCount(int value);
    int DrawingCount() const { return Count(); }

    // The cursor.
    int DrawingNo() const { return fDrawingNo; }
    // 0 .. Count-1 moves the cursor and reads the entry; other values are ignored.
    void SetDrawingNo(int value);
    virtual int GetDrawingIndex() const = 0;
    virtual void SetDrawingIndex(int value) = 0;
    // Highest stored drawing number seen; -1 when empty.
    int LastDrawingIndex() const { return fLastDrawingIndex; }

    // Defaults for new drawings; set while the list has no entries, also the current value.
    int DefaultFillStyle() const { return fDefaults.FillStyle; }
    void SetDefaultFillStyle(int v);
    TColor DefaultLineColor() const { return fDefaults.LineColor; }
    void SetDefaultLineColor(TColor v);
    TPenStyle DefaultLineStyle() const { return static_cast<TPenStyle>(fDefaults.LineStyle); }
    void SetDefaultLineStyle(TPenStyle v);
    int DefaultLineWidth() const { return fDefaults.LineWidth; }
    void SetDefaultLineWidth(int v);
    TVeskPointStyle DefaultPointStyle() const
    {
        return static_cast<TVeskPointStyle>(fDefaults.PointStyle);
    }
    void SetDefaultPointStyle(TVeskPointStyle v);

    // The current drawing's cell list; nullptr when there is none.
    TTarnCustomCellList* celllist() const;
    // nullptr out of range or without cell list.
    TTarnCustomCellList* getCells(int i) const;
    int getCellCount(int i) const;

    // Settings of the current drawing.
    virtual int GetUnits() const;
    virtual void SetUnits(int v);
    std::string Scale() const;
    void SetScale(const std::string& v);
    std::string ScaleY() const;
    void SetScaleY(const std::string& v);
    double Factor() const;
    void SetFactor(double v);
    double FactorY() const;
    void SetFactorY(double v);
    double ScaleSkew() const;
    void SetScaleSkew(double v);
    bool DualScale() const;
    void SetDualScale(bool v);
    int FillStyle() const;
    void SetFillStyle(int v);
    TColor LineColor() const;
    void SetLineColor(TColor v);
    TPenStyle LineStyle() const;
    void SetLineStyle(TPenStyle v);
    int LineWidth() const;
    void SetLineWidth(int v);
    TVeskPointStyle PointStyle() const;
    void SetPointStyle(TVeskPointStyle v);
    virtual int Style() const;
    virtual void SetStyle(int v);
    virtual int Rounding() const;
    virtual void SetRounding(int v);
    virtual bool RoundUp() const;
    virtual void SetRoundUp(bool v);
    bool Deleted() const { return fDwg.Deleted; }
    void SetDeleted(bool v);
    virtual bool Hide() const = 0;
    virtual void SetHide(bool v) = 0;
    const std::string& LastTakeoffCell() const { return fDwg.LastTakeoffCell; }
    void SetLastTakeoffCell(const std::string& v);

    // Per-line readers that leave the cursor alone.
    virtual bool getDrawingDualScale(int i) const = 0;
    virtual std::string getDrawingScale(int i) const = 0;
    virtual bool getHidden(int i) const = 0;
    // The entry line and its comment lines, each ended by a line break.
    virtual std::string getDrawingInfo(int i) const = 0;
    virtual void setDrawingInfo(int i, const std::string& text) = 0;

    virtual void ReadDrawingEntry(const std::string& line) = 0;
    virtual void WriteDrawingEntry() = 0;
    virtual void ClearCellLists() = 0;
    virtual void Empty() = 0;
    virtual void LoadDrawingInfo(const std::string& DrawingInfo) = 0;

    // Widens the four values (initialised by the caller) by the extents of the current
    // drawing's points.
    void MinMax(double& dMinX, double& dMaxX, double& dMinY, double& dMaxY) const;
    void PurgePhantoms();
    int VisibleToAbsolute(int v) const;
    int AbsoluteToVisible(int i) const;
    int VisibleDrawingCount() const;

    // First drawing whose cell list holds the reference (its cell cursor moves there).
    int FindDrawingNo(const std::string& RowCol);
    // First line whose stored drawing number is I; -1 when none. Empty lines are skipped; a
    // line met before the match whose number is not an integer throws EConvertError.
    int IndexOfDrawingIndex(int I) const;
    // The current drawing's cells use more than one scale.
    bool MultipleScales() const;
    bool HavePoints() const;
    // The line of the last takeoff cell in the current drawing; "" when not found.
    std::string LastTakeoffCellInfo();

protected:
    TTarnCustomDrawingList() = default;

    struct Entry {
        std::string Text;
        std::unique_ptr<TTarnCustomCellList> Cells;
        std::string Comments;
        std::string XRefSearchPaths;
    };

    bool InRange(int i) const { return i >= 0 && i < Count(); }
    TTarnCustomCellList* CurrentCells() const { return getCells(fDrawingNo); }
    TTarnCustomCellList* RuleA() const;
    TTarnCustomCellList* RuleB() const;
    // Own value, then the cell list's and the entry when the drawing has a cell list.
    template <class T, class F> void SetterRule(T& own, const T& v, F&& onCells)
    {
        own = v;
        if (TTarnCustomCellList* cells = CurrentCells()) {
            onCells(*cells);
            WriteDrawingEntry();
        }
    }
    // After lines were removed: re-reads the entry at the cursor, or takes the "(None)"
    // state when no line is left there.
    void ResettleCursor();

    std::vector<Entry> fEntries;
    // The current drawing's own settings and key.
    TDrawingEntry fDwg;
    int fDrawingNo = -1;
    int fLastDrawingIndex = -1;
    TEntryDefaults fDefaults;
};

} // namespace tarn
