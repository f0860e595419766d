/*
 * Edits one object of a point list by copying its lines into a working list, changing them there
 * and writing them back on request. Initialize must come first: it fixes the line range that
 * FinishEdit or ReplaceAtEnd later replaces. The steps that change working points push an undo
 * entry before they do so, and Undo takes back the newest entry. Because an action such as the
 * start of a figure or part of a curve depends on neighbouring points, insertions and deletions
 * also adjust the actions around them. Copying, moving and rotating skip FinishEdit and append
 * their result to the point list at once.
 */
#include "takeoff/TarnObjectEdit.h"

#include "model/ModelExceptions.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace tarn {

namespace {

bool IsHighlightAction(TDrawAction a)
{
    return a == daHighlightStart || a == daHighlightLine || a == daHighlightEnd;
}

bool StartsCircleOrRect(TDrawAction a)
{
    return a == daCircle1 || a == daNegCircle1 || a == daRect1 || a == daNegRect1;
}

bool IsClosedKind(TTabletAction kind)
{
    return kind == taArea || kind == taHighlight;
}

// True when the last point of an area or highlight repeats its first: the figure's closing
// point.
bool EndsOnItsStart(const TTarnEditPointList& points, TTabletAction kind)
{
    // The test for more than one point keeps a lone point from counting as its own closing point.
    int n = points.Count();
    return IsClosedKind(kind) && n > 1 && points.getPoint(n - 1) == points.getPoint(0);
}

} // namespace

void TTarnEditObject::Initialize(TTarnPointList& APointList, int AIndex, TTabletAction AObjectType,
                                 bool AEditing)
{
    if (AIndex < 0 || AIndex >= APointList.Count())
        throw eCellRefException("Invalid Point List index");
    fPointList = &APointList;
    auto working = std::make_unique<TTarnEditPointList>();
    working->SetLocaleSettings(APointList.LocaleSettings());
    // Any line of the object may be passed in; the range is widened to its first and last line,
    // and both ends are inclusive.
    fStartIndex = APointList.FindFirst(AIndex);
    fEndIndex = APointList.FindLast(AIndex);
    fObjectType = AObjectType;
    fSelectedPoint = -1;
    RememberSelection();
    fDragging = false;
    fBusy = false;
    fUndoStack.clear();

    // The lines are copied as they are, so that an unchanged object is written back byte for
    // byte.
    for (int i = fStartIndex; i <= fEndIndex; ++i)
        working->Add(APointList.Get(i));
    working->SetPointCount(working->Count());
    // The stored lines outrank the caller's type: an object that begins with a highlight action is
    // edited as a highlight. This must come before the closing test and the delete rule, as both
    // use the type.
    if (working->Count() > 0 && IsHighlightAction(working->getPointAction(0)))
        fObjectType = taHighlight;
    // A triangle stored as A, B, C, A is edited as A, B, C, so moving A cannot leave a stale
    // second A behind. The flag records the removal for FinishEdit.
    fClosingRemoved = AEditing && EndsOnItsStart(*working, fObjectType);
    if (fClosingRemoved) {
        working->Delete(working->Count() - 1);
        working->SetPointCount(working->Count());
    }
    // Decided once from the first point. Rectangles and circles are left out even when the type is
    // an area.
    fAllowDelete =
        (fObjectType == taContLine || fObjectType == taArea || fObjectType == taHighlight) &&
        working->Count() > 0 && !StartsCircleOrRect(working->getPointAction(0));
    fWorkingPointList = std::move(working);
    // The view must follow each change of the owning pointer, because WorkingPointListSlot hands
    // out its address.
    fWorkingView = fWorkingPointList.get();
}

void TTarnEditObject::FinishEdit(bool SaveChanges)
{
    if (SaveChanges && fPointList && fWorkingPointList) {
        TTarnEditPointList& working = *fWorkingPointList;
        // Only a closing point that Initialize left out is put back: a rectangle or circle of
        // an area never had one.
        if (fClosingRemoved && working.Count() > 0) {
            // The closing line is copied from the first point as it is now, so the figure still
            // closes after that point was moved. The copy also brings the start action along,
            // hence the new action right after.
            working.Add(working.Get(0));
            working.setPointAction(working.Count() - 1,
                                   fObjectType == taHighlight ? daHighlightEnd : daClose);
        }
        DeleteObjectLines();
        for (int i = 0; i < working.Count(); ++i)
            fPointList->Insert(fStartIndex + i, working.Get(i));
        KeepCursorInList();
    }
    fWorkingPointList.reset();
    fWorkingView = nullptr;
    fPointList = nullptr;
    fUndoStack.clear();
    fSelectedPoint = -1;
    // With the working list gone no index is valid, so this resets the remembered neighbours too.
    RememberSelection();
}

bool TTarnEditObject::ValidIndex(int i) const
{
    return fWorkingPointList && i >= 0 && i < fWorkingPointList->Count();
}

void TTarnEditObject::SetSelectedPoint(int Value)
{
    // Selecting the same index again returns without refreshing the neighbours; code that inserts,
    // deletes or changes actions therefore calls RememberSelection itself.
    if (Value == fSelectedPoint || (Value != -1 && !ValidIndex(Value)))
        return;
    fSelectedPoint = Value;
    RememberSelection();
}

void TTarnEditObject::RememberSelection()
{
    if (!ValidIndex(fSelectedPoint)) {
        fSelectedPoint = -1;
        fSelectedAction = fSelectedAction_Prev = fSelectedAction_Next = daNone;
        FSelectedPoint_Prev = FSelectedPoint_Next = {};
        return;
    }
    const TTarnEditPointList& working = *fWorkingPointList;
    int last = working.Count() - 1;
    // Neighbours wrap around whatever the object type. With five points, index 0 has neighbours 4
    // and 1, and index 4 has 3 and 0.
    int prev = fSelectedPoint == 0 ? last : fSelectedPoint - 1;
    int next = fSelectedPoint == last ? 0 : fSelectedPoint + 1;
    fSelectedAction = working.getPointAction(fSelectedPoint);
    fSelectedAction_Prev = working.getPointAction(prev);
    fSelectedAction_Next = working.getPointAction(next);
    FSelectedPoint_Prev = working.getPoint(prev);
    FSelectedPoint_Next = working.getPoint(next);
}

int TTarnEditObject::PointCount() const
{
    return fWorkingPointList ? fWorkingPointList->Count() : 0;
}

TTarnRealPoint TTarnEditObject::SelectedPointReal() const
{
    return ValidIndex(fSelectedPoint) ? fWorkingPointList->getPoint(fSelectedPoint)
                                      : TTarnRealPoint{};
}

void TTarnEditObject::UpdateSelectedPoint(const TTarnRealPoint& Value)
{
    if (!ValidIndex(fSelectedPoint))
        return;
    TTarnEditPointList& working = *fWorkingPointList;
    // The old position goes on the stack first. The remembered neighbours need no refresh, as only
    // the selected point moves.
    fUndoStack.push_back({uaMovePoint, fSelectedPoint, working.getPointAction(fSelectedPoint),
                          working.getPoint(fSelectedPoint)});
    working.setPoint(fSelectedPoint, Value);
}

void TTarnEditObject::InsertWorkingPoint(TDrawAction AAction, const TTarnRealPoint& APoint,
                                         int AIndex,
                                         std::variant<TTarnRealPoint, TDrawAction> AUndoData)
{
    // AUndoData tells Undo what to do beyond removing the point: a point means nothing more, an
    // action is given to the point that slides back to AIndex.
    fUndoStack.push_back({uaAddPoint, AIndex, AAction, AUndoData});
    fWorkingPointList->InsertPoint(AAction, APoint, AIndex);
    RememberSelection();
}

void TTarnEditObject::AddPoint(TDrawAction AAction, const TTarnRealPoint& APoint)
{
    // Without a selection the index is -1, which the overload rejects. Otherwise the new point
    // takes over the selected index, so it becomes the selected one.
    AddPoint(AAction, APoint, fSelectedPoint);
}

void TTarnEditObject::AddPoint(TDrawAction AAction, const TTarnRealPoint& APoint, int AIndex)
{
    if (!fWorkingPointList || AIndex < 0 || AIndex > fWorkingPointList->Count())
        return;
    InsertWorkingPoint(AAction, APoint, AIndex, APoint);
}

void TTarnEditObject::NewPoint(const TTarnRealPoint& APoint)
{
    if (!fWorkingPointList)
        return;
    TTarnEditPointList& working = *fWorkingPointList;
    int start = -1;
    int end = -1;
    // The new point goes in before the segment's end index: for the segment from 2 to 3 it becomes
    // point 3. An end still at -1 means no segment was found, and an end of 0 means the closing
    // segment.
    working.ClosestLineDistance(APoint, start, end, fObjectType);
    if (end < 0)
        return;
    TDrawAction line = fObjectType == taHighlight ? daHighlightLine : daLine;
    if (end != 0) {
        InsertWorkingPoint(line, APoint, end, APoint);
    } else {
        // On the closing segment the new point starts the figure. The entry keeps the old
        // first point's action, so that Undo gives the figure its start point back.
        TDrawAction first = working.getPointAction(0);
        working.setPointAction(0, line);
        InsertWorkingPoint(first, APoint, 0, first);
    }
    // The new point sits at index end in both branches. If that index was already selected this
    // does nothing, but InsertWorkingPoint has already refreshed the neighbours.
    SetSelectedPoint(end);
}

void TTarnEditObject::SetActionIfValid(int AIndex, TDrawAction AAction)
{
    // Callers name neighbours without checking the ends of the list; an index outside it is
    // ignored here.
    if (ValidIndex(AIndex))
        fWorkingPointList->setPointAction(AIndex, AAction);
}

// Runs before the point is removed, so the indexes still count it. If a daMove at 0 is deleted,
// point 1 becomes daMove and then slides to 0. Actions not listed, such as daLine, need no repair.
void TTarnEditObject::RepairAfterDelete(int AIndex, TDrawAction ADeleted)
{
    const int i = AIndex;
    switch (ADeleted) {
    case daMove:
    case daNegMove:
    case daHighlightStart:
    case daArrowStart:
        SetActionIfValid(i + 1, ADeleted);
        break;
    case daHighlightEnd:
    case daArrowEnd:
        SetActionIfValid(i - 1, ADeleted);
        break;
    case daArc2:
        SetActionIfValid(i + 1, daLine);
        break;
    case daArc3:
        SetActionIfValid(i - 1, daLine);
        break;
    case daArc0:
        // When the arc opens the figure, the point after it becomes the first one and must carry
        // the start action.
        SetActionIfValid(i + 1, i == 0 ? daMove : daLine);
        SetActionIfValid(i + 2, daLine);
        break;
    case daCloseArea:
        SetActionIfValid(i - 1, daClose);
        break;
    case daBez1:
        SetActionIfValid(i + 1, i == 0 ? daMove : daLine);
        SetActionIfValid(i + 2, daLine);
        SetActionIfValid(i + 3, daLine);
        break;
    case daBez2:
    case daBez3:
    case daBez4: {
        // Relies on daBez1 to daBez4 having consecutive values. Deleting a daBez3 at 6 gives a
        // curve start of 4, so points 4, 5 and 7 become line points; a curve point at 0 becomes
        // daMove instead.
        const int curveStart = i - (ADeleted - daBez1);
        for (int k = curveStart; k < curveStart + 4; ++k)
            if (k != i)
                SetActionIfValid(k, k == 0 ? daMove : daLine);
        break;
    }
    default:
        break;
    }
}

// Runs after the point is back in the list, so AIndex is the restored point itself and the
// neighbours have their former indexes again.
void TTarnEditObject::RestoreAfterUndelete(int AIndex, TDrawAction ARestored)
{
    const int i = AIndex;
    switch (ARestored) {
    case daMove:
    case daNegMove:
    case daCloseArea:
        SetActionIfValid(i + 1, daLine);
        break;
    case daArc2:
        SetActionIfValid(i + 1, daArc3);
        break;
    case daArc3:
        SetActionIfValid(i - 1, daArc2);
        break;
    case daArc0:
        SetActionIfValid(i + 1, daArc2);
        SetActionIfValid(i + 2, daArc3);
        break;
    case daHighlightStart:
        SetActionIfValid(i + 1, daHighlightLine);
        break;
    case daHighlightEnd:
        SetActionIfValid(i - 1, daHighlightLine);
        break;
    case daArrowStart:
        SetActionIfValid(i + 1, daArrowPoint);
        break;
    case daArrowEnd:
        SetActionIfValid(i - 1, daArrowPoint);
        break;
    case daBez1:
    case daBez2:
    case daBez3:
    case daBez4: {
        // The whole curve gets its four actions back, wherever it starts: the deletion made
        // its other points line points.
        const int curveStart = i - (ARestored - daBez1);
        // The restored point is skipped because its insertion already gave it its action.
        for (int k = 0; k < 4; ++k)
            if (curveStart + k != i)
                SetActionIfValid(curveStart + k, static_cast<TDrawAction>(daBez1 + k));
        break;
    }
    default:
        break;
    }
}

void TTarnEditObject::DeleteSelectedPoint()
{
    if (!ValidIndex(fSelectedPoint))
        return;
    TTarnEditPointList& working = *fWorkingPointList;
    const int i = fSelectedPoint;
    const TDrawAction action = working.getPointAction(i);
    fUndoStack.push_back({uaDeletePoint, i, action, working.getPoint(i)});
    // The repair must precede the deletion, since it addresses neighbours by their old indexes.
    RepairAfterDelete(i, action);
    SetSelectedPoint(-1);
    working.Delete(i);
    working.SetPointCount(working.Count());
}

void TTarnEditObject::ChangeToArc(int AIndex)
{
    if (!ValidIndex(AIndex))
        return;
    TTarnEditPointList& working = *fWorkingPointList;
    const bool isLast = AIndex == working.Count() - 1;
    // daNone stands for "there was no next point" and tells Undo to remove the appended arc end
    // rather than reset an action.
    fUndoStack.push_back({uaChangeToArc, AIndex, working.getPointAction(AIndex),
                          isLast ? daNone : working.getPointAction(AIndex + 1)});
    working.setPointAction(AIndex, daArc2);
    // After the last point the arc runs back to the start of the figure, so its end is a copy of
    // point 0.
    if (isLast)
        working.AddPoint(daArc3, working.getPoint(0));
    else
        working.setPointAction(AIndex + 1, daArc3);
    RememberSelection();
}

void TTarnEditObject::Undo()
{
    if (fUndoStack.empty() || !fWorkingPointList)
        return;
    TTarnEditPointList& working = *fWorkingPointList;
    // Copied before the pop, which destroys the stack's element; the two pointers below point into
    // this copy. Just one of them is set, according to what the entry holds.
    const TTarnUndoEntry entry = fUndoStack.back();
    fUndoStack.pop_back();
    const int i = entry.UIndex;
    const TTarnRealPoint* point = std::get_if<TTarnRealPoint>(&entry.UPointOrNextAction);
    const TDrawAction* nextAction = std::get_if<TDrawAction>(&entry.UPointOrNextAction);
    switch (entry.UAction) {
    case uaAddPoint:
        if (ValidIndex(i)) {
            working.Delete(i);
            if (nextAction)
                SetActionIfValid(i, *nextAction);
        }
        break;
    case uaMovePoint:
        if (ValidIndex(i) && point)
            working.setPoint(i, *point);
        break;
    case uaDeletePoint:
        // An index equal to the count is accepted, because the deleted point may have been the
        // last.
        if (i >= 0 && i <= working.Count() && point) {
            working.InsertPoint(entry.ULastAction, *point, i);
            RestoreAfterUndelete(i, entry.ULastAction);
        }
        break;
    case uaChangeToArc:
        SetActionIfValid(i, entry.ULastAction);
        if (nextAction && *nextAction == daNone) {
            if (ValidIndex(i + 1))
                working.Delete(i + 1);
        } else if (nextAction) {
            SetActionIfValid(i + 1, *nextAction);
        }
        break;
    }
    working.SetPointCount(working.Count());
    RememberSelection();
}

bool TTarnEditObject::AllowArc() const
{
    // The first point is ruled out because an arc's middle point needs a point before it.
    if (!ValidIndex(fSelectedPoint) || fSelectedPoint == 0)
        return false;
    const TTarnEditPointList& working = *fWorkingPointList;
    if (working.getPointAction(fSelectedPoint) != daLine)
        return false;
    const bool hasNext = fSelectedPoint + 1 < working.Count();
    const bool nextIsLine = hasNext && working.getPointAction(fSelectedPoint + 1) == daLine;
    switch (fObjectType) {
    case taArea:
        // The last point of an area qualifies because ChangeToArc can append the start as the
        // arc's end; a continuous line needs a following line point instead.
        return !hasNext || nextIsLine;
    case taContLine:
        return nextIsLine;
    default:
        return false;
    }
}

bool TTarnEditObject::AllowDelete() const
{
    if (!ValidIndex(fSelectedPoint) || !fAllowDelete)
        return false;
    // The limits leave at least two points of a line and three of an area or highlight.
    switch (fObjectType) {
    case taContLine:
        return PointCount() > 2;
    case taArea:
    case taHighlight:
        return PointCount() > 3;
    default:
        return false;
    }
}

void TTarnEditObject::DeleteObjectLines()
{
    if (fStartIndex < 0)
        return;
    // Runs from the last line to the first so that a deletion does not shift the lines still to
    // go. The upper end is clamped in case the list has become shorter than the stored range.
    for (int i = std::min(fEndIndex, fPointList->Count() - 1); i >= fStartIndex; --i)
        fPointList->Delete(i);
}

void TTarnEditObject::KeepCursorInList()
{
    if (fPointList->Index() >= fPointList->Count())
        fPointList->SetIndex(fPointList->Count() - 1);
}

void TTarnEditObject::AppendWorking(const TTarnRealPoint& AOffset)
{
    const TTarnEditPointList& working = *fWorkingPointList;
    for (int i = 0; i < working.Count(); ++i) {
        TTarnRealPoint p = working.getPoint(i);
        fPointList->AddPoint(working.getPointAction(i), {p.X + AOffset.X, p.Y + AOffset.Y});
    }
}

void TTarnEditObject::ReplaceAtEnd(const TTarnRealPoint& AOffset)
{
    DeleteObjectLines();
    fStartIndex = fPointList->Count();
    AppendWorking(AOffset);
    fEndIndex = fPointList->Count() - 1;
    KeepCursorInList();
}

void TTarnEditObject::CopyObject(double AX, double AY)
{
    if (!fPointList || PointCount() == 0)
        return;
    TTarnRealPoint first = fWorkingPointList->getPoint(0);
    // The offset carries the first point to the target: from (10, 20) to (15, 18) it is (5, -2),
    // added to each point.
    AppendWorking({AX - first.X, AY - first.Y});
}

void TTarnEditObject::MoveObject(double AX, double AY)
{
    if (!fPointList || PointCount() == 0)
        return;
    TTarnRealPoint first = fWorkingPointList->getPoint(0);
    ReplaceAtEnd({AX - first.X, AY - first.Y});
}

void TTarnEditObject::RotateObject(double AAngle, bool AMirrorHoriz, bool AMirrorVert)
{
    if (!fPointList || PointCount() == 0)
        return;
    TTarnEditPointList& working = *fWorkingPointList;
    // A closing point that repeats the first would weigh the first point twice and shift the
    // turned figure; it is still turned below, so it stays on the first point.
    const int counted =
        EndsOnItsStart(working, fObjectType) ? working.Count() - 1 : working.Count();
    double cx = 0;
    double cy = 0;
    for (int i = 0; i < counted; ++i) {
        TTarnRealPoint p = working.getPoint(i);
        cx += p.X;
        cy += p.Y;
    }
    cx /= counted;
    cy /= counted;
    constexpr double pi = std::numbers::pi;
    for (int i = 0; i < working.Count(); ++i) {
        TTarnRealPoint p = working.getPoint(i);
        if (AMirrorHoriz) {
            // Reflection about the centre: with cy at 2, a Y of 0 becomes 4.
            p.Y = 2 * cy - p.Y;
        } else if (AMirrorVert) {
            p.X = 2 * cx - p.X;
        } else {
            double r = std::hypot(p.X - cx, p.Y - cy);
            double a = std::atan2(p.Y - cy, p.X - cx) + AAngle;
            while (a > pi)
                a -= 2 * pi;
            while (a < -pi)
                a += 2 * pi;
            p = {cx + r * std::cos(a), cy + r * std::sin(a)};
        }
        working.setPoint(i, p);
    }
    ReplaceAtEnd({0, 0});
}

bool TTarnEditObject::RotateObjectByTag(int ATag)
{
    if (!fPointList || PointCount() == 0)
        return false;
    TDrawAction last = fWorkingPointList->getPointAction(PointCount() - 1);
    if (last == daCircle1 || last == daCircle2 || last == daCircle3)
        return false;
    // Tags 10 and 20 are taken by the flips, so they never mean degrees. A tag of 90 gives pi / 2.
    if (ATag == 10)
        RotateObject(0, true, false);
    else if (ATag == 20)
        RotateObject(0, false, true);
    else
        RotateObject(ATag * 2 * std::numbers::pi / 360, false, false);
    return true;
}

void ChangeSign(TTarnPointList& APointList, int AIndex)
{
    if (AIndex < 0 || AIndex >= APointList.Count())
        return;
    static constexpr std::pair<TDrawAction, TDrawAction> kSigns[] = {
        {daMove, daNegMove}, {daCircle1, daNegCircle1}, {daRect1, daNegRect1}};
    // Action and SetAction work on the list's current line, so the cursor goes to the figure's
    // first line and stays there afterwards.
    APointList.SetIndex(APointList.FindFirst(AIndex));
    const TDrawAction first = APointList.Action();
    for (const auto& [positive, negative] : kSigns) {
        if (first == positive || first == negative) {
            APointList.SetAction(first == positive ? negative : positive);
            return;
        }
    }
}

} // namespace tarn
