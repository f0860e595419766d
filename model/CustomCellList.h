#pragma once
// The takeoff items of one drawing: one line per item, "ref=" and the item's cell info
// string, each line owning the item's point list. One cell info is the cursor: moving it
// parses the current line into it and attaches that line's point list; every setter below
// changes the cursor and rewrites the current line at once (when the value differs).
//
// The cursor never refers to a freed point list: deleting or purging the current line
// re-reads the line now at the cursor, or clears the cursor when none is left there.

#include "model/CellExtents.h"
#include "model/CustomCellInfo.h"

#include <memory>
#include <string>
#include <vector>

namespace tarn {

class TTarnCustomCellList {
public:
    virtual ~TTarnCustomCellList();
    TTarnCustomCellList(const TTarnCustomCellList&) = delete;
    TTarnCustomCellList& operator=(const TTarnCustomCellList&) = delete;

    // Lines.
    int Count() const { return static_cast<int>(fLines.size()); }
    // Line text; EStringListError out of range.
    const std::string& Get(int index) const;
    // The cell reference of a line (before its first "=").
    std::string Name(int index) const;
    TTarnPointList* Objects(int index) const;
    // First line whose name equals name ignoring case; -1 when none.
    int IndexOfName(const std::string& name) const;
    // Appends a line owning points; the cursor does not move. Returns its index.
    int AddObject(std::string line, std::unique_ptr<TTarnPointList> points);
    // Removes every line and its points; the cursor keeps its index, loses its points.
    void Clear();
    // Index in -1 .. Count-1, else eCellRefException "Invalid Cell List index: <i>"; -1
    // then fails with EStringListError. A cursor on or after the line is re-read.
    virtual void Delete(int Index);

    // The cursor.
    int CellIndex() const { return fCellIndex; }
    // Whether the cursor stands on a line of the cell `cellRef` (case ignored).
    bool CursorOn(const std::string& cellRef) const;
    // -1 .. Count-1, else eCellRefException; -1 changes only the index. Otherwise the
    // line is parsed and its point list's cursor moves to its first line.
    void SetCellIndex(int i);
    TTarnCustomCellInfo& CellInfo() { return *fCellInfo; }
    const TTarnCustomCellInfo& CellInfo() const { return *fCellInfo; }
    // Assigns value to the cursor; its point copy becomes the current line's points.
    void SetCellInfo(const TTarnCustomCellInfo& value);
    // Case-insensitive search by reference; parses the line found. Returns CellIndex.
    int FindCellInfo(const std::string& sCellRef);
    // Parses line CellIndex into the cursor; eCellRefException "Sheet List entry does not
    // exist" for CellIndex -1.
    virtual void extractCellInfo();
    // Rewrites line CellIndex from the cursor when it lies within the lines.
    virtual void UpdateCellString();
    // A new line for the reference, with every setting of the current cell and action 0;
    // the cursor moves to it.
    virtual void newCellInfo(const std::string& sCellRef);
    // A copy of source's current cell under newCellRef.
    virtual void AddCell(TTarnCustomCellList& theCellList, const std::string& newCellRef);
    // The cursor takes source's current cell (no lines are copied).
    void Assign(const TTarnCustomCellList& source);
    // Removes lines whose reference is "**" or whose action is taNone.
    virtual void PurgePhantoms();
    // Sets the extents from the current points.
    void updateMinMax();
    // The current item's extents, as its stored line keeps them.
    void SetExtents(const TCellExtents& extents);
    // Carries the points of every item through the turn's map: each item's point lines
    // follow, and its extents become what drawing them on the turned drawing gives. The cursor
    // stays on its item and point.
    void MapPoints(const TDrawingTurn& turn);

    std::string CellRef() const { return fCellInfo->CellRef; }
    void SetCellRef(const std::string& value);
    // Current line's text, "" when CellIndex is out of range.
    std::string CellString() const;
    void SetCellString(const std::string& value);
    int Version() const { return fVersion; }
    void SetVersion(int value) { fVersion = value; }

    TTarnPointList* pointlist() const { return fCellInfo->pointlist(); }
    // Takes ownership; the current line's previous points are released.
    virtual void Setpointlist(std::unique_ptr<TTarnPointList> value);

    virtual int GetDrawingIndex() const = 0;
    virtual void SetDrawingIndex(int value) = 0;

    // Settings of the current cell.
    bool DualScale() const { return fCellInfo->DualScale; }
    void SetDualScale(bool v);
    TColor LineColor() const { return fCellInfo->LineColor; }
    virtual void SetLineColor(TColor v);
    double Factor() const { return fCellInfo->Factor; }
    void SetFactor(double v);
    double FactorY() const { return fCellInfo->FactorY; }
    void SetFactorY(double v);
    int FillStyle() const { return fCellInfo->FillStyle; }
    virtual void SetFillStyle(int v);
    TPenStyle LineStyle() const { return fCellInfo->LineStyle; }
    virtual void SetLineStyle(TPenStyle v);
    int LineWidth() const { return fCellInfo->LineWidth; }
    virtual void SetLineWidth(int v);
    TVeskPointStyle PointStyle() const { return fCellInfo->PointStyle; }
    virtual void SetPointStyle(TVeskPointStyle v);
    double MinX() const { return fCellInfo->MinX; }
    void SetMinX(double v);
    double MaxX() const { return fCellInfo->MaxX; }
    void SetMaxX(double v);
    double MinY() const { return fCellInfo->MinY; }
    void SetMinY(double v);
    double MaxY() const { return fCellInfo->MaxY; }
    void SetMaxY(double v);
    int Rounding() const { return fCellInfo->Rounding; }
    void SetRounding(int v);
    bool RoundUp() const { return fCellInfo->RoundUp; }
    void SetRoundUp(bool v);
    std::string Scale() const { return fCellInfo->Scale; }
    void SetScale(const std::string& v);
    double ScaleSkew() const { return fCellInfo->ScaleSkew; }
    void SetScaleSkew(double v);
    std::string ScaleY() const { return fCellInfo->ScaleY; }
    void SetScaleY(const std::string& v);
    int Style() const { return fCellInfo->Style; }
    void SetStyle(int v);
    TTabletAction TabletAction() const { return fCellInfo->TabletAction; }
    void SetTabletAction(TTabletAction v);
    int Units() const { return fCellInfo->Units; }
    void SetUnits(int v);

    // Grouped setters: store every value, then rewrite the line once.
    void setStyleInfo(int newFillStyle, TColor newLineColor, TPenStyle newLineStyle,
                      int newLineWidth, TVeskPointStyle newPointStyle);
    virtual void setScaleInfo(int newUnits, const std::string& newScale, double newFactor) = 0;
    virtual void setRoundingInfo(int newRounding, bool newRoundUp) = 0;

protected:
    explicit TTarnCustomCellList(std::unique_ptr<TTarnCustomCellInfo> cursor);

    // Stores v in the cursor field and rewrites the line when it differs.
    template <class T> void Change(T& field, const T& v)
    {
        if (field == v)
            return;
        field = v;
        UpdateCellString();
    }
    // The new, still empty point list newCellInfo hands to the new line.
    std::unique_ptr<TTarnPointList> MakePointList() const;
    bool InRange(int i) const { return i >= 0 && i < Count(); }

private:
    struct Line {
        std::string Text;
        std::unique_ptr<TTarnPointList> Points;
    };
    // Frees line i and its points; a cursor referring to them lets go first.
    void RemoveLine(int i);
    // The line at the cursor after lines were removed: re-read, or no current cell.
    void ResettleCursor();

    std::vector<Line> fLines;
    std::unique_ptr<TTarnCustomCellInfo> fCellInfo;
    int fVersion = 4;
    int fCellIndex = 0;
};

} // namespace tarn
