#pragma once
// The points of one takeoff item as text lines, one per point in capture order, with a
// cursor whose setters rewrite the current line at once. Comment, font and highlight lines
// (codes 20 to 32) live in the same list and keep their whole text.
//
// A point line is the action's ordinal, X and Y in drawing coordinates (page pixels, or CAD
// units): "1,512,330.250" is a move to (512, 330.25). Coordinates without a fraction are
// written as integers, others fixed with three decimals and at most ten significant digits.

#include "Components/oem/FormatSettings.h"
#include "model/DrawAction.h"
#include "model/LineList.h"
#include "platform/core/Geometry.h"

#include <functional>
#include <string>

namespace tarn {

// Where a drawing point lies after its drawing changed (a turn of the page).
using TDrawingPointMap = std::function<TTarnRealPoint(const TTarnRealPoint&)>;

class TTarnPointList : public TLineList {
public:
    TTarnPointList() = default;
    virtual ~TTarnPointList() = default;
    TTarnPointList(const TTarnPointList&) = delete;
    TTarnPointList& operator=(const TTarnPointList&) = delete;

    // Removes every line; Index -1, PointCount 0; Action and RealPoint keep their values.
    void Clear();
    // Copies source's Index, RealPoint and Action, then its lines; PointCount and
    // LocaleSettings stay.
    void Assign(const TTarnPointList& source);

    // Appends a point line; PointCount + 1; the cursor does not move.
    void AddPoint(TDrawAction theAction, const TTarnRealPoint& thePoint);

    std::string CoordToStr(double coord) const;
    // Not a number (also ""): 0.
    double getCoord(const std::string& sCoord) const;

    // The cursor: -1 for none; 0 in a new list until the first Clear or move.
    int Index() const { return fPointIndex; }
    // -1 .. Count-1, else eCellRefException "Invalid Point List index" and nothing changes.
    void SetIndex(int i);

    TDrawAction Action() const { return fAction; }
    void SetAction(TDrawAction value);
    const TTarnRealPoint& RealPoint() const { return fPoint; }
    void SetRealPoint(const TTarnRealPoint& value);

    int PointCount() const { return fPointCount; }
    void SetPointCount(int value) { fPointCount = value; }

    const TFormatSettings& LocaleSettings() const { return fLocaleSettings; }
    // A "," decimal separator would split coordinates into extra fields; "." takes its
    // place.
    void SetLocaleSettings(const TFormatSettings& value);

    // Parses a line into the cursor's action and point.
    void LineToPoint(const std::string& line);
    // Writes the cursor's action and point into the current line.
    void PointToLine();

    // Deletes the point or the primitive that holds line iIndex (the cursor is moved there
    // first and not adjusted afterwards).
    void DeletePoint(int iIndex);
    // First line of the primitive that holds iIndex; iIndex itself for iIndex <= 0.
    int FindFirst(int iIndex);
    // Last line of the primitive that starts at or holds iIndex.
    int FindLast(int iIndex);

    // Extents of the points; the empty extent (largest Double, minus the largest) for no
    // points. A circle's third point adds the circle, its centre and radius rounded to
    // integers. The cursor is restored. A circle's third point on line 0 or 1 raises
    // eCellRefException "Invalid Point List index".
    void GetMinMax(double& MinX, double& MinY, double& MaxX, double& MaxY);

    // Lines of the primitive still being captured; moves the cursor.
    int CurrentPointCount();

    // Action of line i without moving the cursor.
    TDrawAction ActionAt(int i) const;
    // Action and point of a line text.
    TDrawAction ParseAction(const std::string& line) const;
    TTarnRealPoint ParsePoint(const std::string& line) const;
    // Whether a line reads back as written and can be a point of its drawing: its action code
    // a whole integer of 0 to 255 and, for an action that has coordinates, X and Y each a
    // number as a whole, finite and at most `bound` from 0, and no field after them but on the
    // first lines of annotations, which carry their look (MayCarryMoreFields). The two
    // readers above would take anything else as daNone or 0, or drop what follows Y (a lost
    // line break joins two points into one line).
    bool IsReadableLine(const std::string& line, double bound) const;
    std::string MakeLine(TDrawAction action, const TTarnRealPoint& p) const;

    // Every line that carries a drawing point gets map's point in its place; its action and
    // any fields after the point stay as written. The cursor is left where it is.
    void MapPoints(const TDrawingPointMap& map);

private:
    void DeleteRun(int first, int last);

    int fPointIndex = 0;
    TDrawAction fAction = daNone;
    TTarnRealPoint fPoint;
    int fPointCount = 0;
    TFormatSettings fLocaleSettings = TFormatSettings::Invariant();
};

// Status label of a point's action: " - Line", " - Circle 2", " - Other".
std::string DrawActionLabel(TDrawAction action);

} // namespace tarn
