// Point capture and editing of the takeoff engine: appending points with their actions,
// deleting points, primitives and comment blocks, point selection and the copy outline.

#include "model/CustomDrawList.h"

#include "Components/oem/TarnNumbers.h"
#include "model/ModelExceptions.h"

#include <algorithm>
#include <cmath>

namespace tarn {

namespace {

// DeleteAnnotation uses this test to find where a comment block stops. Highlight actions are not
// in it, so a highlight line ends the run.
bool IsCommentBlockLine(TDrawAction a)
{
    return a == daAnnotateStart || a == daAnnotateLine || a == daAnnotateEnd || a == daAnnotateFont;
}

} // namespace

// Stores the line first, then grows the extents and draws, so the drawing code finds the new piece
// already in the list. Without a current list it throws before any state has changed.
void TTarnCustomDrawList::AddPoint(double X, double Y, TDrawAction theAction)
{
    TTarnPointList* points = CurrentList();
    if (!points)
        throw eCellRefException("Sheet List entry does not exist");
    // DrawNewPiece redraws the whole takeoff while this flag is set; clearing it lets the new
    // piece be drawn alone.
    fRedraw = false;
    points->Add(points->MakeLine(theAction, {X, Y}));
    int line = points->Count() - 1;
    points->SetIndex(line);
    // The third circle point is stored and drawn like the others but leaves the extents as they
    // were.
    if (theAction != daCircle3) {
        GrowExtentsX(static_cast<int>(Round(X)));
        GrowExtentsY(static_cast<int>(Round(Y)));
    }
    // Set before the callbacks below, so their handlers already see the new action.
    fLastDrawAction = theAction;
    if (OnProcessMessages)
        OnProcessMessages();
    DrawNewPiece(theAction, X, Y, line);
    if (OnChangeLastPoint)
        OnChangeLastPoint(this);
    setEdit();
}

// Works in two passes: the first switch updates the point count, the second draws. The count comes
// first because the fRedraw branch returns early and must still leave it right.
void TTarnCustomDrawList::DrawNewPiece(TDrawAction action, double X, double Y, int iLine)
{
    // The count of points of the primitive being drawn follows each piece, whether the piece
    // is drawn alone or the whole takeoff is drawn again.
    TTarnPointList* points = CurrentList();
    bool area = TabletAction() == taArea;
    // Inside an area, single lines are drawn as positive even when Negative is set.
    bool lineNegative = Negative && !area;
    auto grow = [points](int by) { points->SetPointCount(points->PointCount() + by); };
    switch (action) {
    case daPoint:
        points->SetPointCount(1);
        break;
    case daLine:
    case daArc2:
    case daCircle2:
    case daRect2:
    case daArc3:
    case daHighlightLine:
        grow(1);
        break;
    // The closing piece counts as a point only outside areas. Move, line, line, close gives 1, 2,
    // 3, 4 for a line takeoff, but stays at 3 for an area.
    case daClose:
        if (!area)
            grow(1);
        break;
    case daCircle3:
    case daRect3:
        // Set outright rather than grown, so a finished circle or rectangle ends at 3 whatever the
        // count was before.
        points->SetPointCount(3);
        break;
    case daMove:
    case daNegMove:
    case daCircle1:
    case daRect1:
    case daHighlightStart:
        points->SetPointCount(1);
        fStartPoint = {X, Y};
        break;
    default:
        break;
    }
    if (fRedraw) {
        Draw();
        return;
    }
    switch (action) {
    case daPoint:
        DrawCountMarker(X, Y, iLine);
        break;
    case daLine:
        DrawLineToPoint(X, Y, lineNegative);
        break;
    // Closing an area draws the point list as a whole, while any other takeoff needs just the last
    // line.
    case daClose:
        if (area)
            DrawPointList();
        else
            DrawLineToPoint(X, Y, lineNegative);
        break;
    case daArc2:
    case daCircle2:
    case daRect2:
        DrawMiddlePoint(X, Y);
        break;
    case daArc3:
        DrawArcToPoint(iLine, lineNegative);
        break;
    case daCircle3:
    case daRect3:
        Draw();
        break;
    case daMove:
    case daNegMove:
    case daCircle1:
    case daRect1:
    case daHighlightStart:
        DrawStartPoint(X, Y);
        break;
    case daAnnotateEnd:
    case daHighlightEnd:
        DrawPointList();
        break;
    case daHighlightLine:
        DrawLineToPoint(X, Y, false);
        break;
    default:
        break;
    }
}

void TTarnCustomDrawList::DeleteLast()
{
    TTarnPointList* points = CurrentList();
    if (!points)
        return;
    // A markup line is refused here with a message, and the list, the last action and the drawing
    // all stay untouched.
    if (points->Count() > 0 && IsMarkupLine(points->ActionAt(points->Count() - 1))) {
        ShowMessage("Annotation", "You can not delete an annotation or highlight using delete "
                                  "last point. Select the annotation or highlight and use Delete "
                                  "Object.");
        return;
    }
    if (points->Count() > 0)
        points->Delete(points->Count() - 1);
    // An emptied list falls back to daNone. This runs for a list that was already empty too, so
    // the handler and the redraw still follow.
    fLastDrawAction = points->Count() > 0 ? points->ActionAt(points->Count() - 1) : daNone;
    if (OnChangeLastPoint)
        OnChangeLastPoint(this);
    Draw();
}

// A selection outside the list deletes nothing, but OnChangeLastPoint is still called.
void TTarnCustomDrawList::DeleteSelectedPoint()
{
    TTarnPointList* points = CurrentList();
    if (points && fSelectedPoint >= 0 && fSelectedPoint < points->Count()) {
        points->DeletePoint(fSelectedPoint);
        TTabletAction kind = TabletAction();
        // Continuous lines and areas report daClose here whatever line is now last; other takeoffs
        // report the action of their last remaining line.
        if (kind == taContLine || kind == taArea)
            fLastDrawAction = daClose;
        else
            fLastDrawAction = points->Count() > 0 ? points->ActionAt(points->Count() - 1) : daNone;
        fSelectedPoint = -1;
    }
    if (OnChangeLastPoint)
        OnChangeLastPoint(this);
}

// TestPoint replaces the earlier selection with the point under X, Y, or with -1 on a miss, so a
// miss deletes nothing. A hit calls OnChangeLastPoint twice, once inside DeleteSelectedPoint and
// once at the end.
void TTarnCustomDrawList::DeletePoint(double X, double Y)
{
    TestPoint(X, Y);
    TTarnPointList* points = CurrentList();
    if (!points)
        return;
    if (fSelectedPoint != -1)
        DeleteSelectedPoint();
    fLastDrawAction = points->Count() > 0 ? points->ActionAt(points->Count() - 1) : daNone;
    fSelectedPoint = -1;
    SetShowPoints(false);
    if (OnChangeLastPoint)
        OnChangeLastPoint(this);
}

void TTarnCustomDrawList::DeleteAll()
{
    if (TTarnPointList* points = CurrentList())
        points->Clear();
    // The totals and their texts are reset even when there is no current list, and before the
    // handler runs, so it reads cleared values.
    fArea = 0;
    fCount = 0;
    fLength = 0;
    fSubTotal = 0;
    fAreaString.clear();
    fCountString.clear();
    fLengthString.clear();
    fSubTotalString.clear();
    fSegmentString.clear();
    if (OnChangeLastPoint)
        OnChangeLastPoint(this);
    Draw();
}

void TTarnCustomDrawList::DeleteAnnotation(int StartPoint)
{
    TTarnPointList* points = CurrentList();
    if (!points || StartPoint < 0)
        return;
    // The index stays put because each delete moves the next line into its place. A block of
    // start, font, line and end at 4 to 7 takes four deletes at index 4. The action is read before
    // the delete, since afterwards that index names another line.
    while (StartPoint < points->Count()) {
        TDrawAction a = points->ActionAt(StartPoint);
        if (!IsCommentBlockLine(a))
            break;
        points->Delete(StartPoint);
        if (a == daAnnotateEnd)
            break;
    }
}

std::string TTarnCustomDrawList::GetAnnotateLine(int iLine, bool& bReturn) const
{
    bReturn = false;
    TTarnPointList* points = CurrentList();
    if (!points || iLine < 0 || iLine + 1 >= points->Count())
        return {};
    // Tells the caller that another text line of the same block follows.
    bReturn = points->ActionAt(iLine + 1) == daAnnotateLine;
    // The text after the action and the two coordinates; it may hold commas of its own.
    const std::string& line = points->Get(iLine);
    size_t pos = 0;
    // Skips exactly three commas, so "a,10,20,Wall, north" yields "Wall, north". A line with fewer
    // commas yields an empty text.
    for (int field = 0; field < 3; ++field) {
        pos = line.find(',', pos);
        if (pos == std::string::npos)
            return {};
        ++pos;
    }
    return line.substr(pos);
}

void TTarnCustomDrawList::SelectRange(TTarnPointList& points, int i)
{
    int first = fSelectedPolyStart;
    int last = fSelectedPolyEnd;
    switch (points.ActionAt(i)) {
    case daNone:
    case daPoint:
    case daAnnotateStart:
        first = last = i;
        break;
    case daMove:
    case daLine:
    case daClose:
    case daNegMove:
    case daArc2:
    case daArc3:
    case daHighlightStart:
    case daHighlightLine:
    case daHighlightEnd:
        first = points.FindFirst(i);
        last = points.FindLast(i);
        break;
    // A three-point shape is found from whichever of its points was hit: a second point at index 5
    // gives 4 to 6, a third point at 6 gives the same.
    case daCircle1:
    case daRect1:
    case daNegCircle1:
    case daNegRect1:
        first = i;
        last = i + 2;
        break;
    case daCircle2:
    case daRect2:
        first = i - 1;
        last = i + 1;
        break;
    case daCircle3:
    case daRect3:
        first = i - 2;
        last = i;
        break;
    default:
        break;
    }
    // Clipping covers shapes not yet complete. A first circle point at 7 in a list of 9 lines asks
    // for 7 to 9 and gets 7 to 8.
    fSelectedPolyStart = std::max(first, 0);
    fSelectedPolyEnd = std::min(last, points.Count() - 1);
}

void TTarnCustomDrawList::TestPoint(double X, double Y)
{
    TTarnPointList* points = CurrentList();
    if (!points) {
        fSelectedPoint = -1;
        return;
    }
    int candidate = -1;
    for (int i = 0; i < points->Count(); ++i) {
        TTarnRealPoint p = points->ParsePoint(points->Get(i));
        // The hit area is a square, not a circle, and its edge is outside. With fSelectRad at 5, a
        // point at 100, 100 is hit from 104, 104 but not from 105, 100. Where several points
        // match, the one latest in the list wins.
        if (std::fabs(p.X - X) < fSelectRad && std::fabs(p.Y - Y) < fSelectRad)
            candidate = i;
    }
    if (candidate == fSelectedPoint)
        return;
    // The old range must be repainted before SelectRange overwrites its bounds. The check against
    // Count matters because lines may have been deleted since the range was set.
    if (fSelectedPoint != -1 && fSelectedPolyEnd > fSelectedPolyStart)
        for (int i = fSelectedPolyStart; i <= fSelectedPolyEnd && i < points->Count(); ++i)
            DrawSelectionMark(points->ParsePoint(points->Get(i)), SelectionColor);
    if (candidate != -1) {
        SelectRange(*points, candidate);
        for (int i = fSelectedPolyStart; i <= fSelectedPolyEnd; ++i)
            DrawSelectionMark(points->ParsePoint(points->Get(i)), clRed);
    }
    fSelectedPoint = candidate;
}

// Uses the same hit test as TestPoint, but on the edit list, and marks one point instead of a
// range. Both store their result in fSelectedPoint.
void TTarnCustomDrawList::TestEditPoint(double X, double Y)
{
    TTarnEditPointList* points = EditPointList();
    if (!points)
        return;
    int candidate = -1;
    for (int i = 0; i < points->Count(); ++i) {
        TTarnRealPoint p = points->ParsePoint(points->Get(i));
        if (std::fabs(p.X - X) < fSelectRad && std::fabs(p.Y - Y) < fSelectRad)
            candidate = i;
    }
    if (candidate == fSelectedPoint)
        return;
    // The old index is checked against this list because it may have been set from a longer one.
    if (fSelectedPoint >= 0 && fSelectedPoint < points->Count())
        DrawSelectionMark(points->ParsePoint(points->Get(fSelectedPoint)), SelectionColor);
    if (candidate != -1)
        DrawSelectionMark(points->ParsePoint(points->Get(candidate)), clRed);
    fSelectedPoint = candidate;
}

TDrawAction TTarnCustomDrawList::SelectedPointType() const
{
    TTarnPointList* points = CurrentList();
    if (!points || fSelectedPoint < 0 || fSelectedPoint >= points->Count())
        return daNone;
    return points->ActionAt(fSelectedPoint);
}

TTarnRealPoint TTarnCustomDrawList::SelectedPointXY() const
{
    TTarnPointList* points = CurrentList();
    if (!points || fSelectedPoint < 0 || fSelectedPoint >= points->Count())
        return {};
    return points->ParsePoint(points->Get(fSelectedPoint));
}

void TTarnCustomDrawList::ChangeSelectedPointXY(const TTarnRealPoint& value)
{
    TTarnPointList* points = CurrentList();
    if (!points || fSelectedPoint < 0 || fSelectedPoint >= points->Count())
        return;
    // SetRealPoint writes at the list's current index, so the index is moved to the selected point
    // and put back afterwards, or set to -1 if it no longer fits the list.
    int cursor = points->Index();
    points->SetIndex(fSelectedPoint);
    points->SetRealPoint(value);
    points->SetIndex(cursor < points->Count() ? cursor : -1);
}

// Gives the count for the primitive being drawn, as kept by DrawNewPiece, not the number of lines
// in the list.
int TTarnCustomDrawList::PointCount() const
{
    TTarnPointList* points = CurrentList();
    return points ? points->PointCount() : 0;
}

TTarnRealPoint TTarnCustomDrawList::LastPoint() const
{
    TTarnPointList* points = CurrentList();
    if (!points || points->Count() == 0)
        return {};
    return points->ParsePoint(points->Get(points->Count() - 1));
}

// Starts the copy outline with one slot for each edit point. AddCopyPoint then fills the slots by
// index, and FinalizeCopyCursor must come last because it shifts what they hold.
void TTarnCustomDrawList::InitCopyCursor()
{
    TTarnEditPointList* points = EditPointList();
    fCopyCursor.Count = points ? points->Count() : 0;
    fCopyCursor.Cursor.assign(static_cast<size_t>(fCopyCursor.Count), TPoint{});
    fCopyCursor.Allocated = false;
}

void TTarnCustomDrawList::AddCopyPoint(int AIndex, const TPoint& APoint)
{
    // Indexes outside the slots made by InitCopyCursor are ignored; the outline never grows here.
    if (AIndex < 0 || AIndex >= static_cast<int>(fCopyCursor.Cursor.size()))
        return;
    fCopyCursor.Cursor[static_cast<size_t>(AIndex)] = APoint;
}

void TTarnCustomDrawList::FinalizeCopyCursor()
{
    if (!fCopyCursor.Cursor.empty()) {
        // Taken by value because the loop turns the first element into 0, 0; a reference would
        // then subtract nothing from the rest. Points 10, 20 and 15, 26 become 0, 0 and 5, 6.
        TPoint first = fCopyCursor.Cursor.front();
        for (TPoint& p : fCopyCursor.Cursor)
            p = {p.X - first.X, p.Y - first.Y};
    }
    fCopyCursor.Allocated = true;
}

} // namespace tarn
