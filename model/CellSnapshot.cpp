/*
 * Keeps a copy of one cell and puts it back into a drawing list. The constructor copies the line
 * and the points from the first drawing that holds the cell, and notes each drawing that does.
 * FollowTurn may then turn the kept points along with the page, and Restore writes them back
 * through the cell list's cursor.
 */
#include "model/CellSnapshot.h"

#include "model/CustomDrawingList.h"

#include <algorithm>
#include <memory>

namespace tarn {

TTarnCellSnapshot::TTarnCellSnapshot(const TTarnCustomDrawingList& list, const std::string& cellRef)
    : fCellRef(cellRef)
{
    for (int drawing = 0; drawing < list.Count(); ++drawing) {
        const TTarnCustomCellList* cells = list.getCells(drawing);
        const int line = cells != nullptr ? cells->IndexOfName(cellRef) : -1;
        if (line < 0)
            continue;
        fHolders.push_back(drawing);
        // The search goes on after the first match only to complete fHolders.
        if (fDrawing >= 0)
            continue;
        fDrawing = drawing;
        fCellRef = cells->Name(line);
        fLine = cells->Get(line);
        if (const TTarnPointList* points = cells->Objects(line)) {
            fPoints.SetLocaleSettings(points->LocaleSettings());
            fPoints.Assign(*points);
            fPointCount = points->PointCount();
        }
    }
}

void TTarnCellSnapshot::Restore(TTarnCustomDrawingList& list) const
{
    for (int drawing = 0; drawing < list.Count(); ++drawing) {
        TTarnCustomCellList* cells = list.getCells(drawing);
        if (cells == nullptr || std::find(fHolders.begin(), fHolders.end(), drawing) != fHolders.end())
            continue;
        // Searched anew after each removal, because the later lines move down and the name may
        // occur more than once.
        for (int line = cells->IndexOfName(fCellRef); line >= 0; line = cells->IndexOfName(fCellRef))
            cells->Delete(line);
    }
    if (fDrawing < 0 || fDrawing >= list.Count())
        return;
    if (list.DrawingNo() != fDrawing)
        list.SetDrawingNo(fDrawing);
    TTarnCustomCellList* cells = list.celllist();
    if (cells == nullptr)
        return;
    int line = cells->IndexOfName(fCellRef);
    if (line < 0) {
        auto points = std::make_unique<TTarnPointList>();
        points->SetLocaleSettings(fPoints.LocaleSettings());
        line = cells->AddObject(fLine, std::move(points));
    }
    // The cell must be current first, because SetCellString writes to the current line.
    cells->SetCellIndex(line);
    cells->SetCellString(fLine);
    if (TTarnPointList* points = cells->pointlist()) {
        points->Assign(fPoints);
        points->SetPointCount(fPointCount);
        // The kept line text still has the extents from before the turn, so they are computed anew
        // from the turned points.
        if (fTurnedOn && points->Count() > 0)
            cells->SetExtents(DrawnExtents(*points, *fTurnedOn));
    }
}

void TTarnCellSnapshot::FollowTurn(int drawing, const TDrawingTurn& turn)
{
    if (drawing != fDrawing || fPoints.Count() == 0)
        return;
    fPoints.MapPoints(turn.Map);
    fTurnedOn = turn.Control;
}

} // namespace tarn
