#pragma once
// One takeoff cell as it stood at a moment: its drawing, its line in that drawing's cell list
// (settings, kind, extents, view) and its point lines. A takeoff request that does not end
// with OK puts the cell back from it, so that nothing the request wrote into the cell, nor
// anything its run took, moved, copied, turned or deleted, reaches the cell's stored text.

#include "model/CellExtents.h"
#include "model/PointList.h"

#include <optional>
#include <string>
#include <vector>

namespace tarn {

class TTarnCustomDrawingList;

class TTarnCellSnapshot {
public:
    // The cell named `cellRef` (a cell part such as "B2") in the first drawing whose cell list
    // holds it, found without moving any cursor; when no drawing holds it, that it is held
    // nowhere.
    TTarnCellSnapshot(const TTarnCustomDrawingList& list, const std::string& cellRef);
    TTarnCellSnapshot(const TTarnCellSnapshot&) = delete;
    TTarnCellSnapshot& operator=(const TTarnCellSnapshot&) = delete;

    // Every line added since for the cell on a drawing that did not hold it (the cell measured
    // where it was moved to, or a new cell's first run) is removed. Then, for a cell that was
    // held, its drawing becomes the current drawing and the cell its current cell, with the
    // line and the points it had, a line removed since added again; nothing more when its
    // drawing is gone.
    void Restore(TTarnCustomDrawingList& list) const;
    // The cell's drawing `drawing` was turned since: the points kept move with it (by the
    // turn's map), so that a cell put back lies on the turned page as every other cell of that
    // drawing, with the extents drawing its points there gives.
    void FollowTurn(int drawing, const TDrawingTurn& turn);

private:
    int fDrawing = -1;
    // Every drawing whose cell list held the cell.
    std::vector<int> fHolders;
    std::string fCellRef;
    std::string fLine;
    TTarnPointList fPoints;
    int fPointCount = 0;
    // The control of the last turn the kept points followed: the line's extents are then
    // grown from them on it.
    std::optional<TExtentControl> fTurnedOn;
};

} // namespace tarn
