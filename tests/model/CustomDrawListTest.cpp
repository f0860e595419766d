/*
 * Exercises the drawing-list engine through TestDrawList, which notes drawing calls, point marks,
 * lifecycle steps and parsed lines in plain vectors. A test makes a cell current with SetSRC or
 * NewCell, feeds it points through AddPoint or the Lines helper, and checks the comma-separated
 * lines stored in the current point list, the recorded calls and the events raised. Adding a point
 * needs a current cell first. Tests share no state; one that needs an engine builds its own.
 */
#include "model/CustomDrawList.h"

#include "TestDrawList.h"
#include "model/ModelExceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace tarn;
using tarn::test::Pt;
using tarn::test::TestControl;
using tarn::test::TestDrawList;

namespace {

// --- Cell references ----------------------------------------------------------------------

TEST(DrawListCellRef, ParseCellRefSplitsAtTheLastBang)
{
    // The dollar signs disappear from the cell part, while quotes round a sheet name stay.
    // "A!B!$D$4" gives the sheet "A!B" and the cell "D4". Without a bang the whole text is the
    // cell and the sheet is empty.
    struct {
        const char* ref;
        const char* sheet;
        const char* cell;
    } cases[] = {
        {"Sheet1!$B$12", "Sheet1", "B12"},
        {"'My Sheet'!$C$3", "'My Sheet'", "C3"},
        {"A!B!$D$4", "A!B", "D4"},
        {"$E$5", "", "E5"},
        {"**", "", "**"},
        {"", "", ""},
        {"Sheet1!", "Sheet1", ""},
    };
    for (const auto& c : cases) {
        // The sheet starts as "x" so that the rows expecting an empty sheet fail unless
        // ParseCellRef overwrites what the caller passed in.
        std::string sheet = "x", cell;
        TTarnCustomDrawList::ParseCellRef(c.ref, sheet, cell);
        EXPECT_EQ(sheet, c.sheet) << c.ref;
        EXPECT_EQ(cell, c.cell) << c.ref;
    }
    // The cell part after a "!" keeps at most 255 characters.
    std::string sheet, cell;
    TTarnCustomDrawList::ParseCellRef("S!" + std::string(300, 'A'), sheet, cell);
    EXPECT_EQ(cell.size(), 255u);
}

// --- Current cell -------------------------------------------------------------------------

TEST(DrawListCore, SettingTheSameReferenceDoesNothingButStarStarAlwaysChanges)
{
    TestDrawList e;
    int changes = 0;
    e.OnChangeCell = [&](TObject*) { ++changes; };
    e.SetSRC("Sheet1!$B$2");
    e.SetSRC("Sheet1!$B$2");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(e.CellRef(), "B2");
    e.SetSRC("**");
    e.SetSRC("**");
    EXPECT_EQ(changes, 3);
    e.SetSRC("");
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(e.SRC(), "");
}

TEST(DrawListCore, ChangeSRCMakesANewCellNamedByItsCellPart)
{
    TestDrawList e;
    int styles = 0;
    e.OnGetStyle = [&](TObject*) { ++styles; };
    e.SetSRC("Sheet1!$C$7");
    TTarnCustomCellList* cells = e.List.celllist();
    ASSERT_EQ(cells->Count(), 1);
    EXPECT_EQ(cells->Name(0), "C7");
    EXPECT_EQ(styles, 1);
    // An existing cell becomes current without a new line or a style request.
    e.SetSRC("Sheet1!$D$1");
    // Cells are looked up by the cell part alone: the sheet differs from "Sheet1", yet C7 is found
    // again, so the count stays at 2 and no third style is requested.
    e.SetSRC("Other!$C$7");
    EXPECT_EQ(cells->Count(), 2);
    EXPECT_EQ(cells->CellRef(), "C7");
    EXPECT_EQ(styles, 2);
}

TEST(DrawListCore, ANewCellInheritsTheEngineScaleOnlyFromVersionOne)
{
    for (int version : {0, 1}) {
        SCOPED_TRACE(version);
        // Passing false starts the engine without a drawing, so the scale and factor set here go
        // to the engine and not to a drawing.
        TestDrawList e(false);
        e.SetScale("1/2\"");
        e.SetFactor(24);
        e.AttachList();
        e.Version = version;
        e.SetSRC("A1");
        EXPECT_EQ(e.List.celllist()->Scale(), version ? "1/2\"" : "");
        EXPECT_EQ(e.List.celllist()->Factor(), version ? 24 : 0);
    }
}

TEST(DrawListCore, ReadThroughAccessorsPreferTheDrawing)
{
    TestDrawList e(false);
    e.SetUnits(3);
    e.SetScale("1\" = 10'");
    e.SetFactor(120);
    EXPECT_EQ(e.Units(), 3);
    e.AttachList();
    // The drawing's units code 1 wins; 0 or above 3 leave the engine's own.
    EXPECT_EQ(e.Units(), 1);
    for (int code : {0, 4}) {
        e.List.SetUnits(code);
        EXPECT_EQ(e.Units(), 3) << code;
    }
    // An empty scale and a zero factor on the drawing leave the engine's own.
    EXPECT_EQ(e.Scale(), "1\" = 10'");
    EXPECT_EQ(e.Factor(), 120);
    e.List.SetScale("1/8\"");
    e.List.SetFactor(96);
    EXPECT_EQ(e.Scale(), "1/8\"");
    EXPECT_EQ(e.Factor(), 96);
    // Setters write the drawing also when the engine's own value is unchanged: that value is
    // only the one it was given last, here 120 while the drawing holds 96. An edit is raised
    // when the drawing or the engine held another value.
    int edits = 0;
    e.OnSetEdit = [&](TObject*) { ++edits; };
    e.SetFactor(120);
    EXPECT_EQ(e.List.Factor(), 120);
    EXPECT_EQ(edits, 1);
    e.SetFactor(120);
    EXPECT_EQ(edits, 1);
    e.SetFactor(48);
    EXPECT_EQ(e.List.Factor(), 48);
    EXPECT_EQ(edits, 2);
    // The same for every scale setting the engine keeps a copy of.
    e.SetYScale("1/4\"");
    e.SetFactorY(48);
    e.SetScaleSkew(0.25);
    // Writing to the drawing directly makes the two disagree while the engine still holds the old
    // values. A setter that compared only with the engine's copy would skip the write, and the
    // checks below would read 1/2", 24 and 0.
    e.List.SetScaleY("1/2\"");
    e.List.SetFactorY(24);
    e.List.SetScaleSkew(0);
    e.SetYScale("1/4\"");
    e.SetFactorY(48);
    e.SetScaleSkew(0.25);
    EXPECT_EQ(e.List.ScaleY(), "1/4\"");
    EXPECT_EQ(e.List.FactorY(), 48);
    EXPECT_EQ(e.List.ScaleSkew(), 0.25);
}

TEST(DrawListCore, SkewSetsBothSlopes)
{
    TestDrawList e;
    EXPECT_EQ(e.SlopeX(), 0);
    // With no skew the angle is pi / 2, whose tangent is infinite in theory. The nearest double
    // lies slightly below it and gives about 1.63e16, hence a lower bound instead of an exact
    // value.
    EXPECT_GT(e.SlopeY(), 1.6e16);
    e.SetScaleSkew(0.5);
    EXPECT_DOUBLE_EQ(e.SlopeX(), std::tan(0.5));
    // The Y axis is at a right angle to the skewed X axis, so its slope is the negative
    // reciprocal: tan(0.5) is about 0.546 and this about -1.83.
    EXPECT_DOUBLE_EQ(e.SlopeY(), std::tan(0.5 + std::numbers::pi / 2));
    EXPECT_DOUBLE_EQ(e.List.ScaleSkew(), 0.5);
}

TEST(DrawListCore, AdjustedFactorsFollowTheDualScale)
{
    TestDrawList e;
    e.SetAdjFactor(8);
    e.SetAdjFactorY(4);
    EXPECT_EQ(e.AdjFactorY(), 8);
    e.SetDualScale(true);
    EXPECT_TRUE(e.List.DualScale());
    e.SetAdjFactorY(4);
    // Without dual scale the Y factor read as the X factor, 8. With it on, setting X after Y shows
    // that X no longer carries over: Y stays 4 while X becomes 12.
    e.SetAdjFactor(12);
    EXPECT_EQ(e.AdjFactor(), 12);
    EXPECT_EQ(e.AdjFactorY(), 4);
}

TEST(DrawListCore, LoadCallsTheEnginesOwnEmptyBeforeReadingTheLines)
{
    TestDrawList e;
    e.SetSRC("A1");
    e.Load("");
    EXPECT_EQ(e.Lifecycle, std::vector<std::string>{"Empty"});
    EXPECT_EQ(e.SRC(), "");
    e.Lifecycle.clear();
    e.SetSRC("A1");
    // The text is split at CR LF, and the break after the last line adds no empty fourth line. The
    // three lines arrive in one Parse call, after Empty has run.
    e.Load("1,=1,,96,4,OS\r\n2,A1=\r\n3,1,0,0\r\n");
    EXPECT_EQ(e.Lifecycle, (std::vector<std::string>{"Empty", "Parse"}));
    ASSERT_EQ(e.Parsed.size(), 1u);
    EXPECT_EQ(e.Parsed[0], (std::vector<std::string>{"1,=1,,96,4,OS", "2,A1=", "3,1,0,0"}));
    EXPECT_EQ(e.SRC(), "");
}

TEST(DrawListCore, LoadWTakesTheHostsUtf16Text)
{
    TestDrawList e;
    e.LoadW(u"1,=1,,96,4,OS\r\n2,Bü1=\r\n");
    ASSERT_EQ(e.Parsed.size(), 1u);
    // The ü becomes the two UTF-8 bytes C3 BC. The literal is broken after BC because a hex escape
    // takes in every hex digit that follows, so the 1 would otherwise become part of the escape.
    EXPECT_EQ(e.Parsed[0], (std::vector<std::string>{"1,=1,,96,4,OS", "2,B\xC3\xBC"
                                                                      "1="}));
}

TEST(DrawListCore, ClearKeepsTheCreationVersion)
{
    TestDrawList e;
    e.Job = "J";
    e.Location = "L";
    e.Measurement = "M";
    e.CreationVersion = 7;
    e.SetSRC("A1");
    e.Clear();
    EXPECT_EQ(e.Job + e.Location + e.Measurement + e.SRC() + e.CellRef(), "");
    EXPECT_EQ(e.CreationVersion, 7);
    e.Empty();
    EXPECT_EQ(e.CreationVersion, 0);
}

TEST(DrawListCore, ClearCellListsEmptiesEveryDrawing)
{
    TestDrawList e;
    e.NewCell("A1", taArea);
    e.List.AddDrawing("C:\\Plans\\B.pdf", 1, 4, 4);
    e.NewCell("B1", taCount);
    e.ClearCellLists();
    EXPECT_EQ(e.List.getCellCount(0), 0);
    EXPECT_EQ(e.List.getCellCount(1), 0);
    EXPECT_EQ(e.TabletAction(), taNone);
}

TEST(DrawListCore, StyleAccessorsActOnTheCurrentCell)
{
    TestDrawList e;
    EXPECT_EQ(e.Rounding(), 0);
    e.SetSRC("A1");
    int edits = 0;
    e.OnSetEdit = [&](TObject*) { ++edits; };
    e.SetPointStyle(veskpsBox);
    e.SetLineStyle(psDash);
    e.SetLineWidth(5);
    e.SetFillStyle(9);
    e.SetRounding(3);
    EXPECT_EQ(edits, 5);
    e.SetLineWidth(5);
    EXPECT_EQ(edits, 5);
    e.SetLineColor(clBlue);
    EXPECT_EQ(edits, 6);
    // Reading from the cell list, not through the engine, shows that the setters stored the values
    // in the cell itself.
    const TTarnCustomCellList& cells = *e.List.celllist();
    EXPECT_EQ(cells.PointStyle(), veskpsBox);
    EXPECT_EQ(cells.LineStyle(), psDash);
    EXPECT_EQ(cells.LineWidth(), 5);
    EXPECT_EQ(cells.FillStyle(), 9);
    EXPECT_EQ(cells.Rounding(), 3);
    EXPECT_EQ(cells.LineColor(), clBlue);
    EXPECT_EQ(e.LineColor(), clBlue);
}

TEST(DrawListCore, ShowPointsRedrawsOnAChangeOnly)
{
    TestDrawList e;
    int status = 0;
    e.OnStatusChange = [&](TObject*) { ++status; };
    // A value other than taNone makes the reset visible: both SetShowPoints and, further down,
    // SetEditObject put the action back to taNone.
    e.ShowPointAction = taMovePoint;
    e.SetShowPoints(true);
    e.SetShowPoints(true);
    EXPECT_EQ(e.Calls, std::vector<std::string>{"Draw"});
    EXPECT_EQ(status, 1);
    EXPECT_EQ(e.ShowPointAction, taNone);
    e.ShowPointAction = taMovePoint;
    e.SetEditObject(true);
    EXPECT_EQ(e.ShowPointAction, taNone);
}

// --- Adding points ------------------------------------------------------------------------

TEST(DrawListPoints, AddPointStoresTheLineAndAnnouncesIt)
{
    TestDrawList e;
    TestControl control;
    e.SetLinkedControl(&control);
    e.NewCell("A1", taContLine);
    std::vector<std::string> events;
    e.OnProcessMessages = [&] {
        // The line is stored before pending messages run, and nothing is drawn yet.
        events.push_back("pump " + e.CurrentList()->Get(e.CurrentList()->Count() - 1) + " " +
                         std::to_string(e.Calls.size()));
    };
    e.OnChangeLastPoint = [&](TObject*) { events.push_back("last"); };
    e.OnSetEdit = [&](TObject*) { events.push_back("edit"); };
    e.AddPoint(512, 330.25, daMove);
    // The stored line is the action code followed by X and Y. Whole numbers are written bare and
    // fractions with three decimals, so 512 stays 512 and 330.25 becomes 330.250.
    EXPECT_EQ(e.CurrentList()->Get(0), "1,512,330.250");
    EXPECT_EQ(e.CurrentList()->Index(), 0);
    EXPECT_EQ(e.LastDrawAction(), daMove);
    // The order matters: the pump comes first, so code run by pending messages already finds the
    // new line, and the last-point and edit events follow.
    EXPECT_EQ(events, (std::vector<std::string>{"pump 1,512,330.250 0", "last", "edit"}));
    EXPECT_EQ(e.StartPoint(), (TTarnRealPoint{512, 330.25}));
}

TEST(DrawListPoints, AddPointWithoutACellRaises)
{
    TestDrawList e(false);
    EXPECT_THROW(e.AddPoint(1, 1, daPoint), eCellRefException);
}

TEST(DrawListPoints, ExtentsGrowForNewPointsAndAskForARedraw)
{
    TestDrawList e;
    TestControl control;
    e.SetLinkedControl(&control);
    e.NewCell("A1", taCount);
    TTarnCustomCellList& cells = *e.List.celllist();
    cells.SetMaxX(-2147483648.0);
    cells.SetMaxY(-2147483648.0);
    // Unset: a quarter of the width before, three quarters after; a third of the height
    // before, two thirds after.
    e.AddPoint(500, 300, daPoint);
    // The figures come from a control 800 wide and 600 high: X runs from 500 - 200 to 500 + 600,
    // and Y from 300 - 200 to 300 + 400.
    EXPECT_EQ(cells.MinX(), 300);
    EXPECT_EQ(cells.MaxX(), 1100);
    EXPECT_EQ(cells.MinY(), 100);
    EXPECT_EQ(cells.MaxY(), 700);
    EXPECT_EQ(e.Calls.back(), "Draw");
    // Inside: only the new piece is drawn.
    e.AddPoint(600, 400, daPoint);
    EXPECT_EQ(e.Calls.back(), "Marker 1");
    // Beyond the maximum by 10 % of the coordinate, below the minimum likewise.
    e.AddPoint(1200, 50, daPoint);
    // 1200 lies beyond 1100, so the maximum becomes 1200 * 1.1 = 1320; 50 lies below 100, so the
    // minimum becomes 50 * 0.9 = 45.
    EXPECT_EQ(cells.MaxX(), 1320);
    EXPECT_EQ(cells.MinY(), 45);
    EXPECT_EQ(e.Calls.back(), "Draw");
    // A circle's third point leaves the extents alone.
    e.AddPoint(5000, 5000, daCircle3);
    EXPECT_EQ(cells.MaxX(), 1320);
    EXPECT_EQ(cells.MaxY(), 700);
}

struct PieceCase {
    TDrawAction action;
    TTabletAction kind;
    bool negative;
    const char* drawn; // "" for nothing
};

TEST(DrawListPoints, EachActionDrawsItsPiece)
{
    // The negative flag whitens lines and arcs of line cells, but an area keeps its own colour:
    // daArc3 gives "Arc 1 white" in the one and "Arc 1" in the other. daHighlightLine stays as it
    // is even in a negative taContLine. Closing an area draws the point list, closing a taSecLine
    // one line.
    const PieceCase cases[] = {
        {daPoint, taCount, false, "Marker 1"},
        {daLine, taContLine, false, "Line"},
        {daLine, taContLine, true, "Line white"},
        {daLine, taArea, true, "Line"},
        {daClose, taArea, false, "PointList"},
        {daClose, taSecLine, true, "Line white"},
        {daArc2, taContLine, false, "Middle"},
        {daCircle2, taArea, false, "Middle"},
        {daRect2, taArea, false, "Middle"},
        {daArc3, taContLine, true, "Arc 1 white"},
        {daArc3, taArea, true, "Arc 1"},
        {daCircle3, taArea, false, "Draw"},
        {daRect3, taArea, false, "Draw"},
        {daMove, taContLine, false, "Start"},
        {daNegMove, taArea, false, "Start"},
        {daCircle1, taArea, false, "Start"},
        {daRect1, taArea, false, "Start"},
        {daHighlightStart, taArea, false, "Start"},
        {daAnnotateEnd, taCount, false, "PointList"},
        {daHighlightEnd, taCount, false, "PointList"},
        {daHighlightLine, taContLine, true, "Line"},
        {daNone, taCount, false, ""},
        {daNegCircle1, taArea, false, ""},
        {daNegPoint, taCount, false, ""},
        {daAnnotateLine, taCount, false, ""},
        {daBez4, taCount, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.action));
        TestDrawList e;
        e.NewCell("A1", c.kind);
        e.Lines({{daMove, 0, 0}});
        TTarnCustomCellList& cells = *e.List.celllist();
        // The wide extents keep 10, 10 inside, so AddPoint has no reason to grow them and redraw
        // everything. A "Draw" seen here therefore comes from the action itself, as with
        // daCircle3.
        cells.SetMinX(-1e6);
        cells.SetMaxX(1e6);
        cells.SetMinY(-1e6);
        cells.SetMaxY(1e6);
        e.Negative = c.negative;
        e.AddPoint(10, 10, c.action);
        std::vector<std::string> expected;
        if (*c.drawn)
            expected.push_back(c.drawn);
        EXPECT_EQ(e.Calls, expected);
    }
}

TEST(DrawListPoints, PointCountFollowsThePrimitive)
{
    TestDrawList e;
    e.NewCell("A1", taArea);
    TTarnCustomCellList& cells = *e.List.celllist();
    cells.SetMinX(-1e6);
    cells.SetMaxX(1e6);
    cells.SetMinY(-1e6);
    cells.SetMaxY(1e6);
    struct {
        TDrawAction action;
        int count;
    } steps[] = {{daMove, 1},    {daLine, 2},    {daLine, 3},    {daClose, 3},
                 {daCircle1, 1}, {daCircle2, 2}, {daCircle3, 3}, {daPoint, 1}};
    // The steps run on one engine, so their order matters. A move or a first circle point starts
    // again at 1, lines and later circle points add one, and daClose leaves the 3 as it is.
    for (const auto& s : steps) {
        e.AddPoint(1, 1, s.action);
        EXPECT_EQ(e.PointCount(), s.count) << static_cast<int>(s.action);
    }
}

// --- Deleting -----------------------------------------------------------------------------

TEST(DrawListPoints, DeleteLastOnAnEmptyListOnlyAnnouncesAndRedraws)
{
    TestDrawList e;
    e.NewCell("A1", taCount);
    int last = 0;
    e.OnChangeLastPoint = [&](TObject*) { ++last; };
    e.DeleteLast();
    EXPECT_EQ(last, 1);
    EXPECT_EQ(e.Calls, std::vector<std::string>{"Draw"});
    EXPECT_EQ(e.LastDrawAction(), daNone);
}

TEST(DrawListPoints, DeleteLastTakesThePreviousActionAndRefusesComments)
{
    TestDrawList e;
    e.NewCell("A1", taContLine);
    e.Lines({{daMove, 0, 0}, {daLine, 5, 5}, {daArc2, 6, 6}});
    e.DeleteLast();
    EXPECT_EQ(e.CurrentList()->Count(), 2);
    EXPECT_EQ(e.LastDrawAction(), daLine);

    std::string caption, text;
    // The handler stands in for the dialog and answers OK through the reference r, which the
    // engine later returns as MessageResult.
    e.OnMessageEvent = [&](const std::string& c, const std::string& t, TMsgDlgType, TMsgDlgButtons,
                           int, TMsgDlgBtn, int& r, TObject*) {
        caption = c;
        text = t;
        r = mrOk;
    };
    // The refused line sits at index 2, so a count of 3 means it was kept. It is removed by hand
    // at the end, so that the next action starts from the same two lines.
    for (TDrawAction a : {daAnnotateEnd, daHighlightLine, daAnnotateFont}) {
        e.Lines({{a, 0, 0}});
        e.Calls.clear();
        e.DeleteLast();
        EXPECT_EQ(e.CurrentList()->Count(), 3);
        EXPECT_TRUE(e.Calls.empty());
        EXPECT_EQ(caption, "Annotation");
        EXPECT_EQ(text, "You can not delete an annotation or highlight using delete last point. "
                        "Select the annotation or highlight and use Delete Object.");
        e.CurrentList()->Delete(2);
    }
    EXPECT_EQ(e.MessageResult(), mrOk);
}

TEST(DrawListPoints, DeleteSelectedPointRemovesTheWholePrimitive)
{
    struct {
        TTabletAction kind;
        TDrawAction after;
    } cases[] = {{taContLine, daClose}, {taArea, daClose}, {taSecLine, daLine}};
    for (const auto& c : cases) {
        TestDrawList e;
        e.NewCell("A1", c.kind);
        e.Lines({{daMove, 0, 0},
                 {daLine, 10, 0},
                 {daCircle1, 100, 100},
                 {daCircle2, 120, 100},
                 {daCircle3, 110, 110}});
        e.SetSelectRad(3);
        // 120, 101 is 1 away from the circle's middle point, inside the radius of 3. The two other
        // circle lines go with it, which leaves 5 - 3 = 2 lines and no selection.
        e.DeletePoint(120, 101);
        EXPECT_EQ(e.CurrentList()->Count(), 2);
        EXPECT_EQ(e.SelectedPoint(), -1);
        // DeletePoint takes the last line's action in the end, whatever the kind.
        EXPECT_EQ(e.LastDrawAction(), daLine);
        e.Lines({{daPoint, 7, 7}});
        e.TestPoint(7, 7);
        // Called directly, DeleteSelectedPoint leaves an action that depends on the cell kind:
        // daClose for taContLine and taArea, daLine for taSecLine. The deleted point is a
        // primitive of its own, so one line goes and 2 remain.
        e.DeleteSelectedPoint();
        EXPECT_EQ(e.LastDrawAction(), c.after);
        EXPECT_EQ(e.CurrentList()->Count(), 2);
    }
}

TEST(DrawListPoints, DeleteAllClearsPointsAndResults)
{
    TestDrawList e;
    e.NewCell("A1", taArea);
    e.Lines({{daMove, 0, 0}, {daLine, 100, 0}, {daLine, 100, 100}, {daClose, 0, 0}});
    e.CalcArea(false);
    e.CalcContLength();
    // Guards the test: if the triangle gave no area, the zero after DeleteAll would prove nothing.
    ASSERT_NE(e.digArea(), 0);
    e.DeleteAll();
    EXPECT_EQ(e.CurrentList()->Count(), 0);
    EXPECT_EQ(e.digArea(), 0);
    EXPECT_EQ(e.digLength(), 0);
    EXPECT_EQ(e.digAreaString() + e.digLengthString() + e.digSegmentString(), "");
    EXPECT_EQ(e.Calls.back(), "Draw");
}

TEST(DrawListPoints, DeleteAnnotationStopsAfterTheBlock)
{
    TestDrawList e;
    e.NewCell("A1", taCount);
    TTarnPointList& p = *e.CurrentList();
    for (const char* line : {"2,1,1", "20,5,5,2,0", "27,0,0,1,255,-13,Arial,0,0,10,1,0,0,0",
                             "21,0,0,Check, twice", "22", "2,9,9", "20,6,6,2,0", "2,3,3"})
        p.Add(line);
    // The block starts with code 20 at index 1 and runs up to and including the code 22 line, so
    // four lines go and "2,9,9" moves up to index 1.
    e.DeleteAnnotation(1);
    EXPECT_EQ(p.Lines(), (std::vector<std::string>{"2,1,1", "2,9,9", "20,6,6,2,0", "2,3,3"}));
    // A comment without its end line stops at the next takeoff line.
    e.DeleteAnnotation(2);
    EXPECT_EQ(p.Lines(), (std::vector<std::string>{"2,1,1", "2,9,9", "2,3,3"}));
    e.DeleteAnnotation(0);
    EXPECT_EQ(p.Count(), 3);
}

TEST(DrawListPoints, GetAnnotateLineAnswersTheTextAfterTheCoordinates)
{
    TestDrawList e;
    e.NewCell("A1", taCount);
    TTarnPointList& p = *e.CurrentList();
    for (const char* line :
         {"20,5,5,2,0", "27,0,0,1,255,-13,Arial", "21,0,0,Check, twice", "21,0,0,second", "22"})
        p.Add(line);
    bool more = false;
    // The code and the two coordinates are cut off and the rest is returned whole, so the comma in
    // "Check, twice" does not end it. The flag tells whether another text line comes before code
    // 22: true for index 2, false for index 3.
    EXPECT_EQ(e.GetAnnotateLine(1, more), "1,255,-13,Arial");
    EXPECT_TRUE(more);
    EXPECT_EQ(e.GetAnnotateLine(2, more), "Check, twice");
    EXPECT_TRUE(more);
    EXPECT_EQ(e.GetAnnotateLine(3, more), "second");
    EXPECT_FALSE(more);
    EXPECT_EQ(e.GetAnnotateLine(4, more), "");
    EXPECT_FALSE(more);
}

// --- Selection ----------------------------------------------------------------------------

TEST(DrawListPoints, TestPointSelectsTheLaterLineAndMarksItsPrimitive)
{
    TestDrawList e;
    e.NewCell("A1", taArea);
    e.Lines({{daMove, 0, 0},
             {daLine, 100, 0},
             {daLine, 101, 1},
             {daClose, 0, 0},
             {daCircle1, 200, 200},
             {daCircle2, 220, 200},
             {daCircle3, 210, 210}});
    // A radius of 0 never finds anything.
    e.TestPoint(100, 0);
    EXPECT_EQ(e.SelectedPoint(), -1);
    e.SetSelectRad(3);
    e.TestPoint(100, 0);
    EXPECT_EQ(e.SelectedPoint(), 2);
    EXPECT_EQ(e.SelectedPolyStart(), 0);
    EXPECT_EQ(e.SelectedPolyEnd(), 3);
    EXPECT_EQ(e.Marks.size(), 4u);
    EXPECT_EQ(std::get<2>(e.Marks[0]), clRed);
    // The middle of a circle selects its three lines; the previous range is unmarked first.
    e.Marks.clear();
    e.TestPoint(220, 200);
    EXPECT_EQ(e.SelectedPoint(), 5);
    EXPECT_EQ(e.SelectedPolyStart(), 4);
    EXPECT_EQ(e.SelectedPolyEnd(), 6);
    ASSERT_EQ(e.Marks.size(), 7u);
    EXPECT_EQ(std::get<2>(e.Marks[0]), clAqua);
    EXPECT_EQ(std::get<2>(e.Marks[4]), clRed);
    EXPECT_EQ(e.Marks[4], std::make_tuple(200.0, 200.0, clRed));
    // The same selection again draws nothing.
    e.Marks.clear();
    e.TestPoint(219, 201);
    EXPECT_TRUE(e.Marks.empty());
    EXPECT_EQ(e.SelectedPointType(), daCircle2);
    EXPECT_EQ(e.SelectedPointXY(), (TTarnRealPoint{220, 200}));
}

TEST(DrawListPoints, ChangingTheSelectedPointLeavesTheCursor)
{
    TestDrawList e;
    e.NewCell("A1", taArea);
    e.Lines({{daMove, 0, 0}, {daLine, 100, 0}, {daLine, 100, 100}});
    e.CurrentList()->SetIndex(2);
    e.SetSelectedPoint(1);
    e.ChangeSelectedPointXY({150.5, 5});
    EXPECT_EQ(e.CurrentList()->Get(1), "3,150.500,5");
    EXPECT_EQ(e.CurrentList()->Index(), 2);
    // 9 is past the last of three lines. Reads then answer daNone and 0, 0, and the change below
    // is dropped, leaving the last point at 100, 100.
    e.SetSelectedPoint(9);
    EXPECT_EQ(e.SelectedPointType(), daNone);
    EXPECT_EQ(e.SelectedPointXY(), (TTarnRealPoint{0, 0}));
    e.ChangeSelectedPointXY({1, 1});
    EXPECT_EQ(e.LastPoint(), (TTarnRealPoint{100, 100}));
    e.CurrentList()->Clear();
    EXPECT_EQ(e.LastPoint(), (TTarnRealPoint{0, 0}));
}

TEST(DrawListPoints, TestEditPointMarksTheOldAndNewPoint)
{
    TestDrawList e;
    TTarnEditPointList edited;
    TTarnEditPointList* held = &edited;
    e.TestEditPoint(0, 0); // no edited object: nothing
    EXPECT_EQ(e.SelectedPoint(), -1);
    e.SetEditPointList(&held);
    edited.Add("1,0,0");
    edited.Add("3,50,50");
    e.SetSelectRad(2);
    e.TestEditPoint(51, 49);
    EXPECT_EQ(e.SelectedPoint(), 1);
    e.TestEditPoint(0, 1);
    EXPECT_EQ(e.SelectedPoint(), 0);
    // The first hit has no earlier point to unmark; the second repaints 50, 50 in clAqua and then
    // marks 0, 0 in clRed.
    EXPECT_EQ(e.Marks, (std::vector<std::tuple<double, double, TColor>>{
                           {50, 50, clRed}, {50, 50, clAqua}, {0, 0, clRed}}));
}

TEST(DrawListPoints, CopyOutlineIsRelativeToItsFirstPoint)
{
    TestDrawList e;
    TTarnEditPointList edited;
    TTarnEditPointList* held = &edited;
    e.SetEditPointList(&held);
    for (const char* line : {"1,0,0", "3,1,1", "3,2,2"})
        edited.Add(line);
    e.InitCopyCursor();
    EXPECT_EQ(e.CopyCursor().Count, 3);
    e.AddCopyPoint(0, {100, 50});
    e.AddCopyPoint(1, {110, 70});
    e.AddCopyPoint(2, {90, 40});
    // The outline has places 0 to 2, as many as the edited object has lines. Indexes 3 and -1 are
    // ignored and do not reach the result.
    e.AddCopyPoint(3, {1, 1});
    e.AddCopyPoint(-1, {1, 1});
    EXPECT_FALSE(e.CopyCursor().Allocated);
    e.FinalizeCopyCursor();
    EXPECT_TRUE(e.CopyCursor().Allocated);
    // Points are stored as offsets from the first, 100, 50: 110, 70 becomes 10, 20 and 90, 40
    // becomes -10, -10. The outline counts as allocated once FinalizeCopyCursor has run.
    EXPECT_EQ(e.CopyCursor().Cursor, (std::vector<TPoint>{{0, 0}, {10, 20}, {-10, -10}}));
    e.SetCopyObject(true);
    EXPECT_TRUE(e.CopyCursor().Allocated);
    // Leaving copy mode is what releases the outline; entering it keeps one that was already
    // built.
    e.SetCopyObject(false);
    EXPECT_FALSE(e.CopyCursor().Allocated);
    EXPECT_EQ(e.CopyCursor().Count, 0);
    EXPECT_TRUE(e.CopyCursor().Cursor.empty());
}

} // namespace
