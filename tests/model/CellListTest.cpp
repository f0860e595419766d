/*
 * Exercises the cell list, which stores each cell as a text line with an attached point list and
 * keeps a cursor holding the decoded values of the current line. Setters change the cursor's cell
 * and write it back to its line, so the tests compare the decoded values, the raw text and the
 * pointer from pointlist() with Objects() at the same index. Most tests add lines, select one with
 * SetCellIndex, act, and then check that all three still agree. Two list classes are covered, and
 * they differ in style marking and in when a drawing index is stored.
 */
#include "model/CellList.h"
#include "model/CellListOS.h"

#include "model/GKernel.h"
#include "model/ModelExceptions.h"

#include <gtest/gtest.h>

using namespace tarn;

namespace {

// A cell line with the given reference and action; every other field at a plain value.
std::string RefCellLine(const std::string& ref, int action)
{
    // The first four values are the extents (min X, max X, min Y, max Y), followed by the line
    // colour and the action. Actions used below: 0 is taNone, 2 taCount, 3 taContLine and 5
    // taArea.
    return ref + "=0,0,0,0,255," + std::to_string(action) + ",0,0,4,0,1/8\",96,2,0,1,0,1,0,0,,0";
}

// Builds a point list from "action,x,y" lines and hands ownership to the caller. Points({}) gives
// an empty list, not a null pointer.
std::unique_ptr<TTarnPointList> Points(std::initializer_list<const char*> lines)
{
    auto p = std::make_unique<TTarnPointList>();
    for (const char* l : lines)
        p->Add(l);
    return p;
}

// A new cell becomes current and takes over colour, fill style and scale data from the cell before
// it, but its action starts again at taNone and it gets a point list of its own.
TEST(CellList, NewCellInfoCopiesTheCurrentCellsSettings)
{
    TTarnCellList list;
    list.newCellInfo("Sheet1!$A$1");
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.CellIndex(), 0);
    EXPECT_EQ(list.TabletAction(), taNone);
    ASSERT_NE(list.pointlist(), nullptr);
    EXPECT_EQ(list.pointlist(), list.Objects(0));

    list.SetTabletAction(taArea);
    list.SetLineColor(clBlue);
    list.SetFillStyle(7);
    list.setScaleInfo(3, "1:100", 1200);
    list.newCellInfo("Sheet1!$A$2");
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.CellIndex(), 1);
    EXPECT_EQ(list.CellRef(), "Sheet1!$A$2");
    EXPECT_EQ(list.TabletAction(), taNone);
    EXPECT_EQ(list.LineColor(), clBlue);
    EXPECT_EQ(list.FillStyle(), 7);
    EXPECT_EQ(list.Scale(), "1:100");
    EXPECT_EQ(list.Factor(), 1200);
    EXPECT_EQ(list.Units(), 3);
    EXPECT_NE(list.Objects(0), list.Objects(1));
}

TEST(CellList, StyleChangesMarkTheStyleModified)
{
    TTarnCellList list;
    list.newCellInfo("A1");
    std::string before = list.CellString();
    list.SetLineColor(clGreen);
    EXPECT_TRUE(list.StyleModified());
    std::string after = list.CellString();
    EXPECT_NE(after, before);
    list.SetStyleModified(false); // not part of the line
    EXPECT_EQ(list.CellString(), after);
    list.SetPointStyle(veskpsBox);
    EXPECT_TRUE(list.StyleModified());

    // TTarnCellListOS leaves StyleModified false for the same colour change that sets it in
    // TTarnCellList.
    TTarnCellListOS os;
    os.newCellInfo("A1");
    os.SetLineColor(clGreen);
    EXPECT_FALSE(os.CellInfo().StyleModified);
}

TEST(CellList, EqualValuesDoNotRewriteTheLine)
{
    TTarnCellList list;
    // The line is deliberately short and spells the factor as 96.0. A rewrite would fill in the
    // remaining fields and reformat the number, so unchanged text proves that nothing was written.
    list.AddObject("A1=0,0,0,0,255,5,0,0,4,0,1/8\",96.0,2", Points({}));
    list.SetCellIndex(0);
    list.SetFactor(96);
    list.SetLineColor(255);
    EXPECT_EQ(list.CellString(), "A1=0,0,0,0,255,5,0,0,4,0,1/8\",96.0,2");
    EXPECT_FALSE(list.StyleModified());
    list.SetFactor(97);
    // One real change writes the whole line anew: 96.0 becomes 97 and the fields after the 2
    // appear with their defaults.
    EXPECT_EQ(list.CellString(), "A1=0,0,0,0,255,5,0,0,4,0,1/8\",97,2,0,1,0,1,0,0,,0");

    TTarnCellListOS os;
    os.AddObject("A1=0,0,0,0,255,5,0,0,4,0,,0,2", Points({}));
    os.SetCellIndex(0);
    // The short line has no zoom field, and -1 is what the cell then holds, so this is an equal
    // value too.
    os.SetZoom(-1);
    EXPECT_EQ(os.CellString(), "A1=0,0,0,0,255,5,0,0,4,0,,0,2");
    os.SetShowColors(os.ShowColors()); // always rewrites
    EXPECT_NE(os.CellString(), "A1=0,0,0,0,255,5,0,0,4,0,,0,2");
}

TEST(CellList, DrawingIndexRules)
{
    TTarnCellList list;
    // The reference before the equals sign is empty, and the last value, 4, is the drawing index.
    list.AddObject("=0,0,0,0,255,5,0,0,4,0,,0,2,4", Points({}));
    list.SetCellIndex(0);
    list.SetDrawingIndex(9); // no reference: not stored
    EXPECT_EQ(list.GetDrawingIndex(), 4);
    list.SetCellRef("B2");
    list.SetDrawingIndex(9);
    EXPECT_EQ(list.GetDrawingIndex(), 9);
    EXPECT_EQ(list.Name(0), "B2");

    TTarnCellListOS os;
    // Here the reference is empty as well, yet TTarnCellListOS stores the index.
    os.AddObject("=", Points({}));
    os.SetCellIndex(0);
    os.SetDrawingIndex(9);
    EXPECT_EQ(os.GetDrawingIndex(), 9);
}

// A hit moves the cursor to the found line and loads its values; a miss returns -1 and leaves the
// cursor where it was.
TEST(CellList, FindCellInfoIgnoresCase)
{
    TTarnCellListOS list;
    EXPECT_EQ(list.FindCellInfo("X"), -1);
    EXPECT_EQ(list.CellIndex(), -1);
    list.AddObject(RefCellLine("Sheet1!$A$1", 5), Points({"1,0,0"}));
    list.AddObject(RefCellLine("Sheet1!$B$7", 2), Points({"2,5,5"}));
    EXPECT_EQ(list.FindCellInfo("sheet1!$b$7"), 1);
    EXPECT_EQ(list.TabletAction(), taCount);
    EXPECT_EQ(list.pointlist(), list.Objects(1));
    EXPECT_EQ(list.FindCellInfo("Sheet1!$C$1"), -1);
    EXPECT_EQ(list.CellRef(), "Sheet1!$B$7"); // the cursor keeps its values
}

TEST(CellList, IndexErrorsCarryTheirTexts)
{
    TTarnCellListOS list;
    list.AddObject(RefCellLine("A1", 5), Points({}));
    list.AddObject(RefCellLine("A2", 5), Points({}));
    // Returns the text of an eCellRefException, or "no error". Other exception types pass through
    // and fail the test. The explicit std::string gives both return statements the same type,
    // which the lambda's deduced return type requires.
    auto message = [&](auto&& f) {
        try {
            f();
        } catch (const eCellRefException& e) {
            return e.Message();
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([&] { list.SetCellIndex(2); }), "Invalid Cell List index: 2");
    EXPECT_EQ(message([&] { list.SetCellIndex(-2); }), "Invalid Cell List index: -2");
    EXPECT_EQ(message([&] { list.Delete(5); }), "Invalid Cell List index: 5");
    // Unlike -2, the index -1 is accepted: it means no current cell. CellString() is then empty
    // and extractCellInfo() raises.
    list.SetCellIndex(-1);
    EXPECT_EQ(message([&] { list.extractCellInfo(); }), "Sheet List entry does not exist");
    // Delete(-1) is expected as EStringListError, so it is checked directly and not through the
    // helper.
    EXPECT_THROW(list.Delete(-1), EStringListError);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.CellString(), "");
}

TEST(CellList, SettingTheCellIndexMovesThePointCursorToTheFirstPoint)
{
    TTarnCellListOS list;
    list.AddObject(RefCellLine("A1", 5), Points({"1,3,4", "3,5,6"}));
    // Moves the point cursor off the first point beforehand; otherwise the check for index 0 would
    // pass even if SetCellIndex left it alone.
    list.Objects(0)->SetIndex(1);
    list.SetCellIndex(0);
    EXPECT_EQ(list.pointlist()->Index(), 0);
    EXPECT_EQ(list.pointlist()->RealPoint(), (TTarnRealPoint{3, 4}));
}

// One starting cursor position for the same four lines, with the names and the cursor index
// expected after the purge.
struct PurgeCase {
    const char* what;
    int current;
    std::vector<std::string> leftNames;
    int leftCurrent;
};

TEST(CellList, PurgePhantomsKeepsOrMovesTheCursor)
{
    // The purge drops the "**" line and B, whose action is 0. C moves from index 3 to 1 because
    // two lines before it go. A cursor on a dropped line falls back to the nearest kept line
    // before it, so both 1 and 2 end at 0, on A.
    const PurgeCase cases[] = {
        {"C current", 3, {"A", "C"}, 1},
        {"the phantom ** current", 1, {"A", "C"}, 0},
        {"B (no action) current", 2, {"A", "C"}, 0},
        {"A current", 0, {"A", "C"}, 0},
    };
    for (const auto& c : cases) {
        TTarnCellListOS list;
        list.AddObject(RefCellLine("A", 5), Points({"1,0,0"}));
        list.AddObject(RefCellLine("**", 5), Points({"1,1,1"}));
        list.AddObject(RefCellLine("B", 0), Points({"1,2,2"}));
        list.AddObject(RefCellLine("C", 2), Points({"2,3,3"}));
        list.SetCellIndex(c.current);
        list.PurgePhantoms();
        ASSERT_EQ(list.Count(), 2) << c.what;
        EXPECT_EQ(list.Name(0), c.leftNames[0]) << c.what;
        EXPECT_EQ(list.Name(1), c.leftNames[1]) << c.what;
        EXPECT_EQ(list.CellIndex(), c.leftCurrent) << c.what;
        // Reference and point list are checked besides the index, since a cursor with the right
        // number could still hold the values of a removed line.
        EXPECT_EQ(list.CellRef(), c.leftNames[static_cast<size_t>(c.leftCurrent)]) << c.what;
        EXPECT_EQ(list.pointlist(), list.Objects(c.leftCurrent)) << c.what;
    }
}

// With no kept line before the removed one, the cursor becomes -1 and does not move on to B,
// although B now sits at index 0.
TEST(CellList, PurgingTheFirstLineWhileCurrentLeavesNoCurrentCell)
{
    TTarnCellListOS list;
    list.AddObject(RefCellLine("**", 5), Points({"1,0,0"}));
    list.AddObject(RefCellLine("B", 5), Points({"1,0,0"}));
    list.SetCellIndex(0);
    list.PurgePhantoms();
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.CellIndex(), -1);
    EXPECT_EQ(list.pointlist(), nullptr); // never the freed list
    // Without a current cell, setters and updateMinMax() must do nothing; B's line stays exactly
    // as it was added.
    list.SetLineColor(clRed);
    list.updateMinMax();
    EXPECT_EQ(list.Get(0), RefCellLine("B", 5));

    TTarnCellListOS allPhantoms;
    allPhantoms.AddObject(RefCellLine("A", 0), Points({"1,0,0"}));
    allPhantoms.SetCellIndex(0);
    allPhantoms.PurgePhantoms();
    EXPECT_EQ(allPhantoms.Count(), 0);
    EXPECT_EQ(allPhantoms.pointlist(), nullptr);
    EXPECT_TRUE(allPhantoms.IsEmpty());
}

TEST(CellList, DeletingLinesKeepsCursorAndLinesConsistent)
{
    auto make = [](TTarnCellListOS& list) {
        list.AddObject(RefCellLine("A", 5), Points({"1,0,0"}));
        list.AddObject(RefCellLine("B", 4), Points({"1,1,1", "3,2,2"}));
        list.AddObject(RefCellLine("C", 2), Points({"2,3,3"}));
    };
    {
        // The current line goes: the cursor reads the cell that moved into its place, so a
        // setter changes that cell and never brings the deleted one back.
        TTarnCellListOS list;
        make(list);
        list.SetCellIndex(1);
        // Delete keeps the index when another line moves into its place, whereas PurgePhantoms
        // falls back to an earlier line.
        list.Delete(1);
        EXPECT_EQ(list.CellIndex(), 1);
        EXPECT_EQ(list.CellRef(), "C");
        EXPECT_EQ(list.pointlist(), list.Objects(1));
        list.SetLineColor(clLime);
        EXPECT_EQ(list.Name(0), "A");
        EXPECT_EQ(list.Name(1), "C");
        EXPECT_EQ(list.TabletAction(), taCount);
    }
    {
        TTarnCellListOS list;
        make(list);
        list.SetCellIndex(2);
        list.Delete(2); // the last line while current: no current cell remains
        EXPECT_EQ(list.CellIndex(), -1);
        EXPECT_EQ(list.pointlist(), nullptr);
        // The setter must not reach B, which is now the last line.
        list.SetTabletAction(taArea);
        EXPECT_EQ(list.Get(1), RefCellLine("B", 4));
    }
    {
        TTarnCellListOS list;
        make(list);
        list.SetCellIndex(0);
        list.Delete(2); // after the cursor: nothing moves
        EXPECT_EQ(list.CellIndex(), 0);
        EXPECT_EQ(list.pointlist(), list.Objects(0));
    }
    {
        TTarnCellListOS list;
        make(list);
        list.SetCellIndex(2);
        list.Clear();
        EXPECT_EQ(list.Count(), 0);
        // Clear leaves the index at 2 and only drops the point list, so CellIndex() alone does not
        // tell whether a current cell exists.
        EXPECT_EQ(list.CellIndex(), 2);
        EXPECT_EQ(list.pointlist(), nullptr);
    }
}

TEST(CellList, AddCellCopiesTheSourceCell)
{
    TTarnCellListOS source;
    source.AddObject(RefCellLine("Sheet1!$A$1", 5), Points({"1,0,0", "3,10,0", "4,10,10"}));
    source.SetCellIndex(0);
    try {
        // A list may not be its own source. The call raises before a line is added, so the count
        // stays at 1.
        source.AddCell(source, "X");
        FAIL();
    } catch (const eCellRefException& e) {
        EXPECT_EQ(e.Message(), "Can not addCell within the same TTarnCustomCellList");
    }
    EXPECT_EQ(source.Count(), 1);

    TTarnCellListOS dest;
    // Copies the source's current cell under the new reference and makes the copy current.
    dest.AddCell(source, "Sheet2!$B$2");
    ASSERT_EQ(dest.Count(), 1);
    EXPECT_EQ(dest.Name(0), "Sheet2!$B$2");
    EXPECT_EQ(dest.TabletAction(), taArea);
    ASSERT_EQ(dest.pointlist(), dest.Objects(0));
    EXPECT_EQ(dest.pointlist()->Lines(), source.pointlist()->Lines());
    // Emptying the copy's points must leave the source's three in place, which shows that the
    // lists are not shared.
    dest.pointlist()->Clear();
    EXPECT_EQ(source.pointlist()->Count(), 3);
    EXPECT_EQ(source.Get(0), RefCellLine("Sheet1!$A$1", 5));
}

TEST(CellList, CellInfoAndPointListSettersReplaceTheLinesPoints)
{
    TTarnCellListOS list;
    list.AddObject(RefCellLine("A1", 5), Points({"1,0,0"}));
    list.SetCellIndex(0);
    list.Setpointlist(Points({"2,4,4", "2,6,6"}));
    EXPECT_EQ(list.Objects(0)->Count(), 2);
    EXPECT_EQ(list.pointlist(), list.Objects(0));

    TTarnCellInfoOS other(1);
    TTarnPointList otherPoints;
    otherPoints.AddPoint(daPoint, {1, 1});
    other.AttachPointList(&otherPoints);
    other.CellRef = "A1";
    other.TabletAction = taCount;
    // The line receives a copy of the attached points in a list of its own, so pointlist() is
    // still Objects(0) and not &otherPoints.
    list.SetCellInfo(other);
    EXPECT_EQ(list.TabletAction(), taCount);
    ASSERT_EQ(list.pointlist(), list.Objects(0));
    EXPECT_EQ(list.pointlist()->Lines(), otherPoints.Lines());
    EXPECT_EQ(list.Get(0).substr(0, 3), "A1=");
    // otherPoints is declared after other and is destroyed first; detaching it keeps other from
    // holding a pointer to a dead list.
    other.AttachPointList(nullptr);

    list.SetCellString(RefCellLine("Z9", 3));
    EXPECT_EQ(list.CellRef(), "Z9");
    EXPECT_EQ(list.TabletAction(), taContLine);
}

TEST(CellList, UpdateMinMaxTakesTheExtentsOfThePoints)
{
    SetTolerance(1e-12);
    TTarnCellListOS list;
    // No single point supplies all extents: min X comes from the first, both maxima from the
    // second and min Y from the third.
    list.AddObject(RefCellLine("A1", 5), Points({"1,-4,2", "3,10,7", "4,3,-1"}));
    list.SetCellIndex(0);
    list.updateMinMax();
    EXPECT_EQ(list.MinX(), -4);
    EXPECT_EQ(list.MaxX(), 10);
    EXPECT_EQ(list.MinY(), -1);
    EXPECT_EQ(list.MaxY(), 7);
    // The fifteenth character, 2, is the first digit of the colour 255, so the check also shows
    // where the extents end.
    EXPECT_EQ(list.Get(0).substr(0, 15), "A1=-4,10,-1,7,2");
}

TEST(CellListOS, GroupedSettersAndLayers)
{
    TTarnCellListOS list;
    list.newCellInfo("A1");
    list.setZoomInfo(10, 20, 0.5);
    list.setSnapInfo(45, 5, true);
    list.setCADInfo(false, false, "0011");
    list.setLayerVisible(5, false);
    list.setRoundingInfo(3, true);
    // Decoding the stored line into a separate cell info proves that the grouped setters wrote
    // their values to the text and not just to the cursor.
    TTarnCellInfoOS back(1);
    back.ExtractFromString(4, list.Get(0));
    EXPECT_EQ(back.ZoomOrigin, (TPoint{10, 20}));
    EXPECT_EQ(back.Zoom, 0.5);
    EXPECT_EQ(back.SnapAngle, 45);
    EXPECT_EQ(back.SnapGrid, 5);
    EXPECT_TRUE(back.SnapObject);
    EXPECT_FALSE(back.ShowColors);
    // Positions count from 0 by layer number. "0011" covers layers 0 to 3; hiding layer 5 extends
    // the string, with 1 for layer 4 and 0 for layer 5.
    EXPECT_EQ(back.LayersVisible, "00111000");
    EXPECT_EQ(back.Rounding, 3);
    EXPECT_TRUE(back.RoundUp);
    EXPECT_FALSE(list.getLayerVisible(5));
    EXPECT_TRUE(list.getLayerVisible(4));
    // A layer beyond the end of the string counts as visible.
    EXPECT_TRUE(list.getLayerVisible(40));
}

} // namespace
