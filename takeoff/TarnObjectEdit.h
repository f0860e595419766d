#pragma once
// The object editor: it edits one takeoff object of the current cell (one figure, from its
// daMove or daNegMove line to its last line, or one highlight) on a working copy of its point
// lines, keeps an undo stack of the steps and writes the copy back or drops it. It also
// copies, moves, rotates and flips whole objects. It shows nothing; the multi-drawing window
// drives it and the engine draws the working copy.
//
// Coordinates are drawing coordinates as the point lines store them (page pixels, CAD units).
// Indexes named "working" are indexes into the working copy, the others lines of the cell's
// point list.

#include "model/DrawAction.h"
#include "model/EditPointList.h"
#include "model/PointList.h"
#include "model/TarnBaseConst.h"
#include "platform/core/Geometry.h"

#include <memory>
#include <variant>
#include <vector>

namespace tarn {

enum TTarnUndoAction : uint8_t { uaAddPoint, uaMovePoint, uaDeletePoint, uaChangeToArc };

// One undoable step on the working copy. UIndex is a working index; ULastAction the action the
// step added, moved or deleted the point with, or the former action of the point changed to
// an arc. The other part holds either the point (add, move, delete) or the former action of
// the point after UIndex (change to arc: daNone when the arc end was appended; an add that
// made the point it was inserted before a daLine, as an insertion on the closing segment
// does).
struct TTarnUndoEntry {
    TTarnUndoAction UAction = uaAddPoint;
    int UIndex = -1;
    TDrawAction ULastAction = daNone;
    std::variant<TTarnRealPoint, TDrawAction> UPointOrNextAction;
};

class TTarnEditObject {
public:
    // Starts on the object that holds line AIndex of APointList (not owned; it must outlive
    // the edit). With AEditing, the closing point of a closed area or highlight is left out
    // of the working copy (FinishEdit puts it back); copy, move and rotate start without
    // editing. A previous working copy is dropped. AIndex outside the list raises
    // eCellRefException "Invalid Point List index".
    void Initialize(TTarnPointList& APointList, int AIndex, TTabletAction AObjectType,
                    bool AEditing);

    // Saving replaces the object's lines in the point list with the working copy, closed
    // again when Initialize opened it. Either way the editor becomes idle.
    void FinishEdit(bool SaveChanges);

    // -1 clears the selection; an index beyond the working copy changes nothing.
    int SelectedPoint() const { return fSelectedPoint; }
    void SetSelectedPoint(int Value);

    // Moves the selected point to Value (undoable); nothing without a selection.
    void UpdateSelectedPoint(const TTarnRealPoint& Value);
    // Inserts APoint into the working segment nearest to it (the closing one of areas and
    // highlights too) and selects it; nothing when no segment lies beside the point.
    void NewPoint(const TTarnRealPoint& APoint);
    // Inserts before the selected working index, or before AIndex (0 .. PointCount).
    void AddPoint(TDrawAction AAction, const TTarnRealPoint& APoint);
    void AddPoint(TDrawAction AAction, const TTarnRealPoint& APoint, int AIndex);
    // Deletes the selected point and repairs the actions of its neighbours; clears the
    // selection.
    void DeleteSelectedPoint();
    // Working point AIndex becomes an arc's middle point; the next point, or a copy of the
    // first point appended after the last, its end.
    void ChangeToArc(int AIndex);
    void Undo();

    // Appends a copy of the working copy to the point list, its first point at (AX, AY).
    void CopyObject(double AX, double AY);
    // As CopyObject, after deleting the object's lines: the object moves to the list's end.
    void MoveObject(double AX, double AY);
    // Turns the object by AAngle radians about the mean of its points (a closing point that
    // repeats the first counts once), or mirrors it: AMirrorHoriz mirrors Y ("Flip
    // Vertically"), else AMirrorVert mirrors X ("Flip Horizontally"). The object moves to the
    // list's end.
    void RotateObject(double AAngle, bool AMirrorHoriz, bool AMirrorVert);
    // The window's rotate and flip actions by their tag: 10 flips vertically, 20 flips
    // horizontally, any other tag turns by tag degrees. A circle (last point daCircle1,
    // daCircle2 or daCircle3) is left alone: false.
    bool RotateObjectByTag(int ATag);

    TTarnPointList* PointList() const { return fPointList; }
    void SetPointList(TTarnPointList* Value) { fPointList = Value; }
    // nullptr while idle.
    TTarnEditPointList* WorkingPointList() const { return fWorkingPointList.get(); }
    // A stable slot that always holds WorkingPointList(), for the engine's SetEditPointList.
    TTarnEditPointList* const* WorkingPointListSlot() const { return &fWorkingView; }
    int StartIndex() const { return fStartIndex; }
    void SetStartIndex(int Value) { fStartIndex = Value; }
    int EndIndex() const { return fEndIndex; }
    void SetEndIndex(int Value) { fEndIndex = Value; }
    TTabletAction ObjectType() const { return fObjectType; }
    void SetObjectType(TTabletAction Value) { fObjectType = Value; }
    bool Busy() const { return fBusy; }
    void SetBusy(bool Value) { fBusy = Value; }
    bool Dragging() const { return fDragging; }
    void SetDragging(bool Value) { fDragging = Value; }

    bool AllowArc() const;
    bool AllowDelete() const;
    // Points of this object may be inserted and deleted at all.
    bool AllowInsert() const { return fAllowDelete; }
    bool AllowUndo() const { return !fUndoStack.empty(); }
    // Points of the working copy; 0 while idle.
    int PointCount() const;
    // The selected working point as it is now; (0, 0) without a selection.
    TTarnRealPoint SelectedPointReal() const;
    TDrawAction SelectedAction() const { return fSelectedAction; }
    TDrawAction SelectedAction_Next() const { return fSelectedAction_Next; }
    TDrawAction SelectedAction_Previous() const { return fSelectedAction_Prev; }
    TTarnRealPoint SelectedPoint_Next() const { return FSelectedPoint_Next; }
    TTarnRealPoint SelectedPoint_Previous() const { return FSelectedPoint_Prev; }

private:
    bool ValidIndex(int i) const;
    // Remembers the neighbours of the selected index, or clears the selection when the index
    // no longer lies in the working copy.
    void RememberSelection();
    void InsertWorkingPoint(TDrawAction AAction, const TTarnRealPoint& APoint, int AIndex,
                            std::variant<TTarnRealPoint, TDrawAction> AUndoData);
    void RepairAfterDelete(int AIndex, TDrawAction ADeleted);
    void RestoreAfterUndelete(int AIndex, TDrawAction ARestored);
    void SetActionIfValid(int AIndex, TDrawAction AAction);
    // Removes the object's lines from the point list and appends the working copy moved by
    // the offset; the object's indexes then name the appended lines.
    void ReplaceAtEnd(const TTarnRealPoint& AOffset);
    void AppendWorking(const TTarnRealPoint& AOffset);
    void DeleteObjectLines();
    void KeepCursorInList();

    TTarnPointList* fPointList = nullptr;
    std::unique_ptr<TTarnEditPointList> fWorkingPointList;
    TTarnEditPointList* fWorkingView = nullptr;
    int fStartIndex = -1;
    int fEndIndex = -1;
    TTabletAction fObjectType = taNone;
    // Initialize left out the closing point, which FinishEdit must put back.
    bool fClosingRemoved = false;
    int fSelectedPoint = -1;
    TDrawAction fSelectedAction = daNone;
    TDrawAction fSelectedAction_Prev = daNone;
    TDrawAction fSelectedAction_Next = daNone;
    TTarnRealPoint FSelectedPoint_Prev;
    TTarnRealPoint FSelectedPoint_Next;
    bool fAllowDelete = false;
    bool fDragging = false;
    bool fBusy = false;
    std::vector<TTarnUndoEntry> fUndoStack;
};

// "Change Sign": the figure that holds line AIndex becomes a deduction or stops being one by
// its first line's action: daMove <-> daNegMove, daCircle1 <-> daNegCircle1, daRect1 <->
// daNegRect1; any other figure is left alone.
void ChangeSign(TTarnPointList& APointList, int AIndex);

} // namespace tarn
