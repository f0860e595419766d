#pragma once
// A point list with indexed access and the nearest-segment searches with which the object
// editor changes a finished item. None of these operations moves the cursor, except
// InsertPoint.

#include "model/PointList.h"
#include "model/TarnBaseConst.h"

namespace tarn {

class TTarnEditPointList : public TTarnPointList {
public:
    // Index must lie in -1 .. Count-1, else eCellRefException "Invalid Point List index";
    // -1 then fails with the string list's index error.
    TTarnRealPoint getPoint(int Index) const;
    TDrawAction getPointAction(int Index) const;
    // Keeps the line's action text and writes Value's coordinates.
    void setPoint(int Index, const TTarnRealPoint& Value);
    // Writes the new action before the unchanged rest of the line (from its first ",").
    void setPointAction(int Index, TDrawAction Value);

    // Inserts before AIndex (0 .. Count) and moves the cursor to AIndex + 1, or to the new
    // line when it is the last; PointCount + 1.
    void InsertPoint(TDrawAction AAction, const TTarnRealPoint& APoint, int AIndex);

    // Distance from APoint to the line through the points of two lines, the largest Double
    // when either line is not a path point or APoint lies strictly between neither their X
    // nor their Y values.
    double PointLineDistance(const TTarnRealPoint& APoint, int AStartIndex, int AEndIndex) const;
    // Nearest consecutive pair (the closing pair too for taArea and taHighlight); the first
    // of equal pairs wins. StartIndex and EndIndex stay unchanged when no pair qualifies.
    double ClosestLineDistance(const TTarnRealPoint& APoint, int& StartIndex, int& EndIndex,
                               TTabletAction TakeoffType) const;
    // Nearest line point; Index stays unchanged for an empty list.
    double ClosestPointDistance(const TTarnRealPoint& APoint, int& Index) const;

private:
    void CheckIndex(int Index) const;
};

} // namespace tarn
