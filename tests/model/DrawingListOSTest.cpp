/*
 * Exercises the drawing list through its life: adding, loading, selecting, changing, deleting and
 * writing back drawings. The list keeps an entry text for each drawing, with comment lines, search
 * paths and a cell list beside it, and a path table that the entries refer to by index. Selecting
 * a drawing parses its entry into settings held in memory; most setters change those and write the
 * entry again, so the cursor decides where a change lands. With no current drawing the getters
 * answer for the (None) state. TestDrawingList provides cell lists, which the plain class does
 * without.
 */
#include "model/DrawingListOS.h"

#include "TestDrawList.h"
#include "model/GKernel.h"
#include "model/ModelExceptions.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace tarn;
using tarn::test::TestDrawingList;

namespace {

// A cell line of the on-screen form for the reference with the given scale.
void AddCell(TTarnDrawingListOS& l, const std::string& ref, const std::string& scale)
{
    TTarnCustomCellList* cells = l.celllist();
    // A failed ASSERT returns from this helper but not from the calling test, and it needs a
    // function that returns void.
    ASSERT_NE(cells, nullptr);
    cells->newCellInfo(ref);
    cells->setScaleInfo(1, scale, 96);
    cells->SetTabletAction(taArea);
}

// The (None) state is also what deleting the last drawing, Empty and selecting -1 lead back to, so
// getters must work without a drawing and without a cell list.
TEST(DrawingListOS, ANewListIsInTheNoneState)
{
    TestDrawingList l;
    EXPECT_EQ(l.DrawingNo(), -1);
    EXPECT_EQ(l.GetDrawingIndex(), -1);
    EXPECT_EQ(l.celllist(), nullptr);
    EXPECT_EQ(l.VisibleDrawingCount(), 0);
    EXPECT_FALSE(l.HavePoints());
    EXPECT_FALSE(l.MultipleScales());
    EXPECT_EQ(l.LastDrawingIndex(), -1);
    EXPECT_EQ(l.FileName(), "(None)");
    EXPECT_EQ(l.DpiX(), 200);
    EXPECT_EQ(l.DpiY(), 200);
    EXPECT_EQ(l.SizeX(), 1700);
    EXPECT_EQ(l.SizeY(), 2200);
    EXPECT_EQ(l.GetUnits(), 1);
    EXPECT_EQ(l.Style(), 1);
    EXPECT_EQ(l.LayersVisible(), "11111111");
    EXPECT_EQ(l.LayersFrozen(), "00000000");
    EXPECT_EQ(l.Zoom(), -1);
    EXPECT_EQ(l.Acrobat_Multiplier(), -1);
    EXPECT_EQ(l.DefaultMultiplier(), -1);
    EXPECT_EQ(l.LastTakeoffCell(), "**");
    EXPECT_EQ(l.LineColor(), 0);
    EXPECT_EQ(l.LineWidth(), 0);
    EXPECT_TRUE(l.FirstOpen());
    EXPECT_EQ(l.LastTakeoffCellInfo(), "");
    // The setter must neither fail nor add a drawing here.
    l.SetRotation(900); // no entry to write
    EXPECT_EQ(l.Count(), 0);
}

TEST(DrawingListOS, DefaultsSetWhileEmptyAreAlsoCurrent)
{
    TestDrawingList l;
    // While no drawing is current, a default is also the value the getters return. Once a drawing
    // is current, a changed default leaves its settings alone, as the clBlue step below shows.
    l.SetDefaultLineColor(clRed);
    l.SetDefaultFillStyle(9);
    EXPECT_EQ(l.LineColor(), clRed);
    EXPECT_EQ(l.FillStyle(), 9);
    l.AddDrawing("C:\\Plans\\A.pdf", 1, 4, 4);
    // AddDrawing writes the defaults into the new entry: clRed is 255 in field 13, the line color,
    // and field 15 takes the fill style.
    EXPECT_EQ(EntryField(l.Get(0), 13), "255");
    EXPECT_EQ(EntryField(l.Get(0), 15), "9");
    l.SetDefaultLineColor(clBlue);
    EXPECT_EQ(l.LineColor(), clRed);
}

TEST(DrawingListOS, AddDrawingRegistersTheFolder)
{
    TestDrawingList l;
    l.AddDrawing("C:\\Plans\\A.pdf", 2, 4, 4);
    // The key reads file name, page 2, path index 0; the number after the equals sign is the
    // drawing index. The folder is kept in the path table and not in the entry.
    EXPECT_EQ(l.Get(0).substr(0, 12), "A.pdf,2,0=0,");
    EXPECT_EQ(l.PathData(), "C:\\Plans\\\r\n");
    EXPECT_EQ(l.DrawingNo(), 0);
    EXPECT_EQ(l.LastDrawingIndex(), 0);
    EXPECT_EQ(l.FileName(), "C:\\Plans\\A.pdf");
    EXPECT_EQ(l.Page(), 2);

    // The folder differs from the first in case alone, so path index 0 is used again. The last two
    // arguments are the cell list version, 3, and the viewer version, 2.
    l.AddDrawing("c:\\plans\\B.pdf", 1, 3, 2);
    EXPECT_EQ(l.Get(1).substr(0, 12), "B.pdf,1,0=1,");
    EXPECT_EQ(l.ViewerVersion(), 2);
    EXPECT_EQ(l.getCells(1)->Version(), 3);

    l.AddDrawing("/home/est/plans/C.pdf", 1, 4, 4);
    // Three drawings share two folders. A path with forward slashes is split at its last slash in
    // the same way.
    EXPECT_EQ(l.PathCount(), 2);
    EXPECT_EQ(l.getDrawingAndPath(2), "/home/est/plans/C.pdf");
    EXPECT_NE(dynamic_cast<TTarnCellListOS*>(l.getCells(2)), nullptr);

    // AddDrawingEntry takes a path index instead of a folder, and -1 means none, so FileName below
    // is the bare name.
    l.AddDrawingEntry("D.tif", 1, 300, 300, 5100, 6600, -1);
    EXPECT_EQ(l.Get(3).substr(0, 13), "D.tif,1,-1=3,");
    EXPECT_EQ(l.FileName(), "D.tif");
    EXPECT_EQ(l.DpiX(), 300);
    EXPECT_EQ(l.SizeY(), 6600);
    EXPECT_EQ(l.ViewerVersion(), 4);
}

TEST(DrawingListOS, EntryStringsCarryTheirCommentLines)
{
    TestDrawingList l;
    // The first line is the entry and the rest are comment lines. Empty lines among them are
    // dropped, so 22 directly follows the 20 line when read back.
    l.AddDrawingString("A.pdf,1,-1=7,100\r\n20,1,1,2,0\r\n\r\n22\r\n");
    EXPECT_EQ(l.Get(0), "A.pdf,1,-1=7,100");
    EXPECT_EQ(l.getDrawingComments(0), "20,1,1,2,0\r\n22\r\n");
    EXPECT_EQ(l.getDrawingInfo(0), "A.pdf,1,-1=7,100\r\n20,1,1,2,0\r\n22\r\n");
    // The drawing index comes from the entry text, 7, and not from the position in the list, which
    // is 0.
    EXPECT_EQ(l.LastDrawingIndex(), 7);
    l.AddDrawingString("");
    EXPECT_EQ(l.Get(1), "");
    // An existing empty entry still yields its line break, which sets it apart from the empty text
    // for a number past the end.
    EXPECT_EQ(l.getDrawingInfo(1), "\r\n");
    EXPECT_EQ(l.getDrawingInfo(2), "");
    EXPECT_NE(l.getCells(1), nullptr);
}

TEST(DrawingListOS, GettersAnswerForTheCurrentCellOrTheDrawing)
{
    TestDrawingList l;
    l.AddDrawing("C:\\P\\A.pdf", 1, 4, 4);
    TTarnCustomCellList* cells = l.celllist();
    cells->newCellInfo("A1");
    cells->SetLineColor(clBlue);
    cells->SetPointStyle(veskpsBox);
    // Clearing the cell cursor separates the two kinds of getter. Rule A takes the cell's value
    // when a cell is current and otherwise the drawing's own; rule B asks the cell list as soon as
    // it holds a cell, current or not.
    cells->SetCellIndex(-1);
    EXPECT_EQ(l.LineColor(), 0);          // rule A: no current cell
    EXPECT_EQ(l.PointStyle(), veskpsBox); // rule B: any cell
    cells->SetCellIndex(0);
    EXPECT_EQ(l.LineColor(), clBlue);

    l.SetScale("1/8\""); // the drawing, the current cell and the entry
    EXPECT_EQ(cells->Scale(), "1/8\"");
    EXPECT_EQ(l.Scale_Dwg(), "1/8\"");
    EXPECT_EQ(EntryField(l.Get(0), 8), "1/8\"");
}

TEST(DrawingListOS, WithoutCellListOnlyUnitsWriteTheEntry)
{
    TestDrawingList l;
    // Growing by count adds a line with no cell list, unlike setDrawingInfo past the end, which
    // makes one for the lines it adds.
    l.SetDrawingCount(1); // an empty line without cell list
    EXPECT_EQ(l.getCells(0), nullptr);
    EXPECT_EQ(l.getCellCount(0), 0);
    l.setDrawingInfo(0, "A.pdf,1,-1=0,200,200,1700,2200,0,1,old");
    EXPECT_EQ(l.DrawingNo(), 0);
    // Without a cell list the new scale stays in memory, and field 8 of the entry keeps the old
    // text.
    l.SetScale("new");
    EXPECT_EQ(l.Scale(), "new");
    EXPECT_EQ(EntryField(l.Get(0), 8), "old");
    // SetUnits writes the whole entry from memory, so the scale left pending above reaches the
    // text together with the units.
    l.SetUnits(2);
    EXPECT_EQ(EntryField(l.Get(0), 7), "2");
    EXPECT_EQ(EntryField(l.Get(0), 8), "new");
}

TEST(DrawingListOS, DeletingTheCurrentDrawingRereadsTheEntryAtTheCursor)
{
    TestDrawingList l;
    l.AddDrawing("C:\\P\\A.pdf", 1, 4, 4);
    l.AddDrawing("C:\\P\\B.pdf", 1, 4, 4);
    l.setXRefSearchPaths(0, "X:\\a");
    l.setXRefSearchPaths(1, "Y:\\b");
    // Make the first drawing current and give it a rotation that the second does not have, so that
    // settings left over after the delete would show.
    l.SetDrawingNo(0);
    l.SetRotation(9000);
    l.Delete(0);
    // The cursor number stays 0, but B has moved up into that position, so its entry has to be
    // parsed again.
    EXPECT_EQ(l.DrawingNo(), 0);
    EXPECT_EQ(l.FileName(), "C:\\P\\B.pdf");
    EXPECT_EQ(l.Rotation(), 0);
    // A setter writes the complete entry. With A's settings still in memory, this change of one
    // field would put the rotation 9000 into B as well.
    l.SetDpiX(300); // changes B only; A's settings do not come back
    ASSERT_EQ(l.Count(), 1);
    EXPECT_EQ(l.Get(0).substr(0, 10), "B.pdf,1,0=");
    EXPECT_EQ(EntryField(l.Get(0), 2), "300");
    EXPECT_EQ(EntryField(l.Get(0), 6), "0");
    // Search paths are kept beside the entries and must move up with them, or B would answer with
    // A's.
    EXPECT_EQ(l.getXRefSearchPaths(0), "Y:\\b");

    // With the last drawing gone there is nothing to reread, so the list falls back to the (None)
    // state; a further delete is out of range and throws.
    l.Delete(0);
    EXPECT_EQ(l.Count(), 0);
    EXPECT_EQ(l.DrawingNo(), -1);
    EXPECT_EQ(l.FileName(), "(None)");
    EXPECT_THROW(l.Delete(0), EStringListError);
}

TEST(DrawingListOS, DeletingAnotherDrawingLeavesTheCursorValue)
{
    TestDrawingList l;
    l.AddDrawing("C:\\P\\A.pdf", 1, 4, 4);
    l.AddDrawing("C:\\P\\B.pdf", 1, 4, 4);
    l.AddDrawing("C:\\P\\C.pdf", 1, 4, 4);
    l.SetDrawingNo(0);
    // The deleted line lies behind the cursor, so neither the number nor the current file changes.
    l.Delete(2);
    EXPECT_EQ(l.DrawingNo(), 0);
    EXPECT_EQ(l.FileName(), "C:\\P\\A.pdf");
    // Two drawings are left here, so 3 adds an empty line and 1 then drops both lines behind the
    // first.
    l.SetDrawingCount(3);
    l.SetDrawingCount(1);
    EXPECT_EQ(l.Count(), 1);
}

TEST(DrawingListOS, SelectFindAndEmpty)
{
    TestDrawingList l;
    l.AddDrawing("C:\\P\\A.pdf", 1, 4, 4);
    AddCell(l, "Sheet1!$A$1", "1/8\"");
    l.AddDrawing("C:\\P\\B.pdf", 1, 4, 4);
    AddCell(l, "Sheet1!$B$1", "1/8\"");
    // Selecting a drawing that does not exist keeps the current one instead of clearing the
    // selection; -1 is the value that clears it, as seen further down.
    l.SetDrawingNo(5); // ignored
    EXPECT_EQ(l.DrawingNo(), 1);
    l.SetDrawingIndex(7); // ignored
    EXPECT_EQ(l.DrawingNo(), 1);
    // The search looks through the cell lists of drawings that are not current, too, and ignores
    // case.
    EXPECT_EQ(l.FindDrawingNo("sheet1!$a$1"), 0);
    EXPECT_EQ(l.getCells(0)->CellRef(), "Sheet1!$A$1");
    EXPECT_EQ(l.FindDrawingNo("Sheet1!$Z$9"), -1);
    l.SetDrawingIndex(-1);
    EXPECT_EQ(l.DrawingNo(), -1);
    EXPECT_EQ(l.FileName(), "(None)");
    l.SetDrawingIndex(0);
    EXPECT_EQ(l.FileName(), "C:\\P\\A.pdf");

    l.Empty();
    EXPECT_EQ(l.Count(), 0);
    // Empty resets the numbering along with the entries and the path table, so the next drawing
    // added gets index 0 again.
    EXPECT_EQ(l.LastDrawingIndex(), -1);
    EXPECT_EQ(l.PathCount(), 0);
    EXPECT_EQ(l.DrawingNo(), -1);
    EXPECT_EQ(l.FileName(), "(None)");
    l.AddDrawing("C:\\P\\N.pdf", 1, 4, 4);
    EXPECT_EQ(EntryField(l.Get(0), 1), "0");
}

TEST(DrawingListOS, VisibleAndAbsoluteIndexes)
{
    TestDrawingList l;
    for (const char* f : {"C:\\P\\A.pdf", "C:\\P\\B.pdf", "C:\\P\\C.pdf"})
        l.AddDrawing(f, 1, 4, 4);
    l.SetDrawingNo(1);
    l.SetHide(true);
    // A number past the end counts as not hidden.
    EXPECT_TRUE(l.getHidden(1));
    EXPECT_FALSE(l.getHidden(3));
    EXPECT_EQ(l.VisibleDrawingCount(), 2);
    // Visible numbers skip hidden drawings: with the middle one of three hidden, absolute 2 is
    // visible 1, and the way back turns 1 into 2 again.
    EXPECT_EQ(l.AbsoluteToVisible(2), 1);
    EXPECT_EQ(l.AbsoluteToVisible(0), 0);
    EXPECT_EQ(l.AbsoluteToVisible(-1), -1);
    EXPECT_EQ(l.VisibleToAbsolute(1), 2);
    EXPECT_EQ(l.VisibleToAbsolute(0), 0);
}

TEST(DrawingListOS, CellQueries)
{
    TestDrawingList l;
    l.AddDrawing("C:\\P\\A.pdf", 1, 4, 4);
    AddCell(l, "B1", "1/8\"");
    AddCell(l, "B2", "1/8\"");
    // Two cells with the same scale text do not count as several scales; the different one of B3
    // does.
    EXPECT_FALSE(l.MultipleScales());
    EXPECT_FALSE(l.HavePoints());
    AddCell(l, "B3", "1/4\"");
    l.celllist()->SetCellIndex(1);
    EXPECT_TRUE(l.MultipleScales());
    // Comparing the scales must leave the cell cursor where the caller put it.
    EXPECT_EQ(l.celllist()->CellIndex(), 1);
    // The point goes to B2, the current cell, which is enough for the whole drawing to have
    // points.
    l.celllist()->pointlist()->AddPoint(daPoint, {5, 5});
    EXPECT_TRUE(l.HavePoints());

    l.SetLastTakeoffCell("b3");
    // The stored reference is matched to a cell without regard to case, so b3 finds the line of
    // B3, while field 32 keeps the spelling that was set. A reference with no cell gives empty
    // text.
    EXPECT_EQ(l.LastTakeoffCellInfo().substr(0, 3), "B3=");
    EXPECT_EQ(EntryField(l.Get(0), 32), "b3");
    l.SetLastTakeoffCell("Q1");
    EXPECT_EQ(l.LastTakeoffCellInfo(), "");

    SetTolerance(1e-12);
    l.celllist()->SetCellIndex(0);
    l.celllist()->pointlist()->AddPoint(daMove, {-10, 40});
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    // The range spans all cells of the drawing: -10 and 40 come from B1 and 5 from B2. The lowest
    // y is 0 although the points lie at 5 and 40, so 0 takes part as well.
    l.MinMax(minX, maxX, minY, maxY);
    EXPECT_EQ(minX, -10);
    EXPECT_EQ(maxX, 5);
    EXPECT_EQ(minY, 0);
    EXPECT_EQ(maxY, 40);
}

TEST(DrawingListOS, AListWithoutACellListMakerHoldsEntriesOnly)
{
    // The plain class is used here on purpose. Entries, numbering and the cursor work as usual,
    // but the cell list getters return null, which callers have to expect.
    TTarnDrawingListOS l;
    l.AddDrawing("C:\\Plans\\A.pdf", 2, 4, 4);
    l.AddDrawingString("B.pdf,1,0=1");
    ASSERT_EQ(l.Count(), 2);
    EXPECT_EQ(l.getCells(0), nullptr);
    EXPECT_EQ(l.celllist(), nullptr);
    EXPECT_TRUE(l.getDrawingInfo(0).starts_with("A.pdf,2,0=0,"));
    EXPECT_EQ(l.DrawingNo(), 1);
}

TEST(DrawingListOS, IndexOfDrawingIndexReadsEveryLine)
{
    TestDrawingList l;
    l.AddDrawingString("A.pdf,1,-1=7,1");
    // A count of 2 puts an empty line at position 1, so B lands at position 2.
    l.SetDrawingCount(2);
    l.AddDrawingString("B.pdf,1,-1=4,1");
    // The argument is the number stored in field 1, and the result is a position in the list:
    // number 4 is found at 2.
    EXPECT_EQ(l.IndexOfDrawingIndex(7), 0);
    EXPECT_EQ(l.IndexOfDrawingIndex(4), 2); // the empty line is skipped
    EXPECT_EQ(l.IndexOfDrawingIndex(9), -1);
}

TEST(DrawingListOS, IndexOfDrawingIndexRefusesANumberThatIsNotAnInteger)
{
    // A malformed line must not answer for drawing 0.
    TestDrawingList l;
    l.AddDrawingString("A.pdf,1,-1=5,1");
    l.AddDrawingString("B.pdf,1,-1=abc,1");
    l.AddDrawingString("C.pdf,1,-1=0,1");
    // The search stops at the first match, so the malformed line behind it is not reached.
    EXPECT_EQ(l.IndexOfDrawingIndex(5), 0);
    // Both numbers make the search reach the malformed line. With abc taken as 0, looking for 0
    // would give position 1 instead of the true owner at position 2; 9 matches nothing and must
    // fail there as well.
    for (int number : {0, 9}) {
        SCOPED_TRACE(number);
        try {
            l.IndexOfDrawingIndex(number);
            ADD_FAILURE() << "no exception";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "'abc' is not a valid integer value");
        }
    }
}

TEST(DrawingListOS, LoadingAnEntryWithoutFileNameNamesItInvalid)
{
    TestDrawingList l;
    l.LoadDrawingInfo_V3("=3,300,300\r\n20,1,1,2,0\r\n22");
    ASSERT_EQ(l.Count(), 1);
    // The missing name is built from the position in the list, 0, and not from the drawing index
    // 3. Page and path index become 0, and the fields after the equals sign are kept.
    EXPECT_EQ(l.Get(0), "Invalid Drawing 0,0,0=3,300,300");
    EXPECT_EQ(l.getDrawingComments(0), "20,1,1,2,0\r\n22\r\n");
    EXPECT_EQ(l.PathData(), "C:\\Invalid Path\\\r\n");
    EXPECT_EQ(l.FileName(), "C:\\Invalid Path\\Invalid Drawing 0");
    EXPECT_EQ(l.DpiX(), 300);
    l.LoadDrawingInfo_V3("=4");
    EXPECT_EQ(l.Get(1), "Invalid Drawing 1,0,0=4");
    // The placeholder folder is already in the path table and is used again.
    EXPECT_EQ(l.PathCount(), 1);
}

TEST(DrawingListOS, LoadingMergesIntoTheEntryWithTheSameKey)
{
    TestDrawingList l;
    l.AddDrawing("C:\\P\\A.pdf", 1, 4, 4);
    AddCell(l, "A1", "1/8\"");
    l.AddDrawing("C:\\P\\B.pdf", 1, 4, 4);
    // The key matches the first entry when case is ignored, so its text is replaced in place, the
    // new spelling included, and the cursor moves there from the second drawing.
    l.LoadDrawingInfo_V3("a.PDF,1,0=0,300,300\r\n20,1,1,2,0\r\n22\r\n");
    ASSERT_EQ(l.Count(), 2);
    EXPECT_EQ(l.DrawingNo(), 0);
    EXPECT_EQ(l.Get(0), "a.PDF,1,0=0,300,300");
    EXPECT_EQ(l.getDrawingComments(0), "20,1,1,2,0\r\n22\r\n");
    EXPECT_EQ(l.getCellCount(0), 1); // the cells stay
    // Loading replaces the comment lines even when the new text has none, so the earlier ones are
    // gone.
    l.LoadDrawingInfo_V3("A.pdf,1,0=0,400\r\n");
    EXPECT_EQ(l.DpiX(), 400);
    EXPECT_EQ(l.getDrawingComments(0), "");
    // The page is part of the key: the same file with page 2 is another drawing.
    l.LoadDrawingInfo_V3("A.pdf,2,0=0,500");
    EXPECT_EQ(l.Count(), 3);
    EXPECT_EQ(l.DrawingNo(), 2);

    // The older form carries the folder in its key.
    l.LoadDrawingInfo("D:\\Old\\Site, plan.pdf,2=0,250,250\r\n20,1,1,2,0");
    ASSERT_EQ(l.Count(), 4);
    EXPECT_EQ(l.Get(3), "Site, plan.pdf,2,1=0,250,250");
    EXPECT_EQ(l.FileName(), "D:\\Old\\Site, plan.pdf");
    EXPECT_EQ(l.getDrawingComments(3), "20,1,1,2,0\r\n");
    // The split comes before the comparison, so a folder in other case still finds the same path
    // index and merges.
    l.LoadDrawingInfo("d:\\old\\Site, plan.pdf,2=0,260");
    EXPECT_EQ(l.Count(), 4);
    EXPECT_EQ(l.DpiX(), 260);
}

TEST(DrawingListOS, UpdateDrawingPaths)
{
    // Two drawings share one folder and a third has its own; that is what tells the three modes
    // apart. The first one is current.
    auto make = [](TTarnDrawingListOS& l) {
        l.AddDrawing("C:\\P\\A.pdf", 1, 4, 4);
        l.AddDrawing("C:\\P\\B.pdf", 1, 4, 4);
        l.AddDrawing("C:\\Q\\C.pdf", 1, 4, 4);
        l.SetDrawingNo(0);
    };
    {
        TestDrawingList l;
        make(l);
        // Mode 0 changes the current drawing alone: name, page and folder. The new folder gets
        // index 2 behind the two existing ones, and B stays in the old folder.
        l.UpdateDrawingPaths("D:\\New\\A2.pdf", 3, 0);
        EXPECT_EQ(l.Get(0).substr(0, 11), "A2.pdf,3,2=");
        EXPECT_EQ(l.FileName(), "D:\\New\\A2.pdf");
        EXPECT_EQ(l.Page(), 3);
        EXPECT_EQ(l.getDrawingAndPath(1), "C:\\P\\B.pdf");
    }
    {
        TestDrawingList l;
        make(l);
        // Mode 1 moves the folder of the current drawing: A and B follow and keep their own names,
        // x.pdf lends just its folder, and C stays.
        l.UpdateDrawingPaths("E:\\Moved\\x.pdf", 0, 1);
        EXPECT_EQ(l.getDrawingAndPath(0), "E:\\Moved\\A.pdf");
        EXPECT_EQ(l.getDrawingAndPath(1), "E:\\Moved\\B.pdf");
        EXPECT_EQ(l.getDrawingAndPath(2), "C:\\Q\\C.pdf");
        EXPECT_EQ(l.FileName(), "E:\\Moved\\A.pdf");
    }
    {
        TestDrawingList l;
        make(l);
        // Mode 2 puts the drawings all in one folder. The path table shrinks to that line, so
        // every path index has to become 0.
        l.UpdateDrawingPaths("F:\\All\\a.pdf", 0, 2);
        EXPECT_EQ(l.PathData(), "F:\\All\\\r\n");
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(l.getPath(i), 0);
        EXPECT_EQ(l.getDrawingAndPath(2), "F:\\All\\C.pdf");
        EXPECT_EQ(l.FileName(), "F:\\All\\A.pdf");
    }
    {
        TestDrawingList l;
        make(l);
        std::string before = l.Get(0) + l.PathData();
        // An unknown mode leaves the entries and the path table untouched.
        l.UpdateDrawingPaths("F:\\All\\a.pdf", 0, 7);
        EXPECT_EQ(l.Get(0) + l.PathData(), before);
    }
}

TEST(DrawingListOS, DescriptionsRaiseTheirEventOnChangeOnly)
{
    TestDrawingList l;
    l.AddDrawing("C:\\P\\A.pdf", 1, 4, 4);
    std::vector<std::pair<int, std::string>> events;
    l.OnDescriptionChange = [&](int n, const std::string& d, TObject* sender) {
        EXPECT_EQ(sender, &l);
        events.emplace_back(n, d);
    };
    l.setDescription(0, "North wing");
    // The same text again must not raise a second event.
    l.setDescription(0, "North wing");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], (std::pair<int, std::string>{0, "North wing"}));
    EXPECT_EQ(l.getDescription(0), "North wing");
    // The description has to reach the settings in memory too, since the next setter writes the
    // whole entry from them.
    l.SetRotation(100); // a later write of the current entry keeps it
    EXPECT_EQ(l.getDescription(0), "North wing");

    l.AddDrawingString("S.pdf,0,-1=0,1");
    // Leave drawing 1 so that its description is set while another one is current. Then just its
    // line is patched, and the short entry is not filled up with defaults.
    l.SetDrawingNo(0);
    l.setDescription(1, "Level 2, east");
    // The entry has two fields and the description is field 31, so 31 - 2 = 29 commas are added.
    // The comma in the text becomes a semicolon.
    EXPECT_EQ(l.Get(1), "S.pdf,0,-1=0,1" + std::string(29, ',') + "Level 2; east");
    EXPECT_THROW(l.getDescription(5), EStringListError);
    EXPECT_THROW(l.setDescription(-1, "x"), EStringListError);
}

TEST(DrawingListOS, CommentLinesAndSearchPaths)
{
    TestDrawingList l;
    l.AddDrawing("C:\\P\\A.pdf", 1, 4, 4);
    l.setDrawingComments(0, "20,1,1,2,0\r\n22\r\n");
    EXPECT_EQ(l.getDrawingComments(0), "20,1,1,2,0\r\n22\r\n");
    // Reading comment lines past the end gives empty text, but writing them there throws.
    EXPECT_EQ(l.getDrawingComments(3), "");
    EXPECT_THROW(l.setDrawingComments(3, "x"), EStringListError);

    // A semicolon separates the stored folders. A text that contains one is read as lines, each
    // ended by a line break, so a; gives a second, empty line; a single folder comes back as it
    // is, without a break.
    const std::pair<const char*, const char*> paths[] = {
        {"C:\\X\\;D:\\Y\\", "C:\\X\\\r\nD:\\Y\\\r\n"},
        {"C:\\X\\", "C:\\X\\"},
        {"a;", "a\r\n\r\n"},
    };
    for (auto [stored, read] : paths) {
        l.setXRefSearchPaths(0, stored);
        EXPECT_EQ(l.getXRefSearchPaths(0), read);
    }
    // Unlike comment lines, search paths for a drawing that does not exist are dropped without an
    // exception.
    l.setXRefSearchPaths(4, "ignored");
    EXPECT_EQ(l.getXRefSearchPaths(4), "");
}

// A turned drawing carries its takeoff and annotations: every line that is a position moves,
// the rest of each line (a circle's or a comment's look) stays; comment texts and fonts stay
// whatever digits they hold; the cells' extents are those drawing the moved points gives;
// other drawings keep theirs; the cursor stays on its cell and point.
TEST(DrawingListOS, MapDrawingPointsMovesPositionsOfThatDrawingOnly)
{
    TestDrawingList l;
    l.AddDrawing("C:\\P\\A.tif", 1, 4, 4);
    l.AddDrawing("C:\\P\\B.tif", 1, 4, 4);
    // B was added last and is still current, so this cell belongs to the drawing that must not
    // change.
    AddCell(l, "B1", "1/8\"");
    l.celllist()->pointlist()->AddPoint(daPoint, {5, 5});
    l.SetDrawingIndex(0);
    AddCell(l, "B1", "1/8\"");
    // This reference is used again after the mapping, so the point list has to be changed in place
    // and not replaced by a new object.
    TTarnPointList& points = *l.celllist()->pointlist();
    for (const char* line : {"1,10,20", "3,30,20.5", "4,10,20", "8,1,2,255", "20,40,50,2,0",
                             "27,0,0,1,255,-13,Arial,0,0,10,1,0,0,0", "21,0,0,Check 12,5",
                             "22,0,0", "23,5,5,2,0,255,4", "24,6,5", "25,6,6"})
        points.Add(line);
    AddCell(l, "B2", "1/8\"");
    l.celllist()->pointlist()->AddPoint(daPoint, {7, 8});
    l.setDrawingComments(0, "20,512,330,2,0\r\n27,0,0,1,255,-13,Arial,0,0,10,1,0,0,0\r\n"
                            "21,0,0,Door 3\r\n22\r\n28,600,400,2,0,255,0,5\r\n29,650,450,\r\n"
                            "30\r\n23,100,100,2,0,65535,255\r\n24,200,100,\r\n25,200,200\r\n");
    // Put both cursors at known places; the mapping visits other cells and lines and must bring
    // them back here.
    l.celllist()->SetCellIndex(0);
    l.celllist()->pointlist()->SetIndex(3);
    // Take a copy of the other drawing's entry, comment lines and cell line to compare at the end.
    const std::string other = l.getDrawingInfo(1) + l.getCells(1)->Get(0);

    // A quarter turn on a page 1000 high: x becomes 1000 - y and y becomes the old x, so 10,20
    // gives 980,10.
    const auto quarter = [](const TTarnRealPoint& p) { return TTarnRealPoint{1000 - p.Y, p.X}; };
    l.MapDrawingPoints(0, {quarter, {800, 600}});

    std::vector<std::string> moved;
    for (int i = 0; i < points.Count(); ++i)
        moved.push_back(points.Get(i));
    // The 3 line shows the form of a fraction: 1000 - 20.5 is written with three decimals. The 27
    // and 21 lines hold digits that look like positions but are font data and text.
    EXPECT_EQ(moved, (std::vector<std::string>{
                         "1,980,10", "3,979.500,30", "4,980,10", "8,998,1,255", "20,950,40,2,0",
                         "27,0,0,1,255,-13,Arial,0,0,10,1,0,0,0", "21,0,0,Check 12,5", "22,0,0",
                         "23,995,5,2,0,255,4", "24,995,6", "25,994,6"}));
    EXPECT_EQ(l.getDrawingComments(0),
              "20,670,512,2,0\r\n27,0,0,1,255,-13,Arial,0,0,10,1,0,0,0\r\n21,0,0,Door 3\r\n"
              "22\r\n28,600,600,2,0,255,0,5\r\n29,550,650,\r\n30\r\n"
              "23,900,100,2,0,65535,255\r\n24,900,200,\r\n25,800,200\r\n");
    EXPECT_EQ(l.celllist()->CellIndex(), 0);
    EXPECT_EQ(points.Index(), 3);
    // Drawn on an 800 × 600 control from the first point (980, 10): 980 - 200 … 980 + 600
    // across, 10 - 200 … 10 + 400 down, which hold every other point.
    EXPECT_EQ(l.celllist()->MinX(), 780);
    EXPECT_EQ(l.celllist()->MaxX(), 1580);
    EXPECT_EQ(l.celllist()->MinY(), -190);
    EXPECT_EQ(l.celllist()->MaxY(), 410);
    EXPECT_EQ(TTarnPointList().ParsePoint(l.celllist()->pointlist()->Get(0)).X, 980);
    l.celllist()->SetCellIndex(1);
    // A cell that was not current has been moved as well: 7,8 gives 1000 - 8 = 992 and 7.
    EXPECT_EQ(l.celllist()->pointlist()->Get(0), "2,992,7");
    EXPECT_EQ(l.getDrawingInfo(1) + l.getCells(1)->Get(0), other);
}

TEST(DrawingListOS, PathTable)
{
    TestDrawingList l;
    // LoadPathInfo appends without looking for duplicates, so the same folder stands at 1 and 3 in
    // different case. AddPath searches first and returns the earliest match.
    for (const char* p : {"C:\\A\\", "c:\\plans\\", "D:\\", "C:\\PLANS\\"})
        l.LoadPathInfo(p);
    EXPECT_EQ(l.AddPath("C:\\Plans\\"), 1);
    // FindPath searches backwards, starting below the given index, and -1 means from the end. That
    // gives 3, then 1 when started from 3, and nothing below 0.
    EXPECT_EQ(l.FindPath("C:\\Plans\\", -1), 3);
    EXPECT_EQ(l.FindPath("C:\\Plans\\", 3), 1);
    EXPECT_EQ(l.FindPath("C:\\Plans\\", 0), -1);
    // The closing backslash belongs to the folder text; without it the folder is another one and
    // AddPath makes a new line.
    EXPECT_EQ(l.FindPath("C:\\Plans", -1), -1);
    EXPECT_EQ(l.AddPath("C:\\Plans"), 4);
    EXPECT_EQ(l.getPathString(1), "c:\\plans\\=1");
    // An index past the end reads as empty text, while a negative one throws.
    EXPECT_EQ(l.getPathString(5), "");
    EXPECT_THROW(l.getPathString(-1), EStringListError);
    // LoadPath overwrites an existing line and does not extend the table.
    l.LoadPath("Z:\\", 0);
    EXPECT_EQ(l.PathList().Get(0), "Z:\\");
    EXPECT_THROW(l.LoadPath("Z:\\", 9), EStringListError);
    l.SetPathCount(2);
    EXPECT_EQ(l.PathData(), "Z:\\\r\nc:\\plans\\\r\n");
    l.SetPathCount(3);
    EXPECT_EQ(l.PathData(), "Z:\\\r\nc:\\plans\\\r\n\r\n");
    // Line ends may be LF or CRLF.
    l.SetPathData("E:\\\nF:\\\r\n");
    EXPECT_EQ(l.PathCount(), 2);
}

TEST(DrawingListOS, FileNamesFromKeysAndPathTable)
{
    TestDrawingList l;
    l.AddDrawingEntry("A.pdf", 2, 200, 200, 1700, 2200, -1);
    l.AddDrawing("C:\\P\\B.pdf", 3, 4, 4);
    EXPECT_EQ(l.getFullDrawingFileName(0), "A.pdf, Page 2");
    EXPECT_EQ(l.getDrawing_Page(0), "A.pdf, Page 2");
    // Without a folder getDrawingAndPath still gives the bare name, while getDrawingFilePathName
    // gives empty text.
    EXPECT_EQ(l.getDrawingAndPath(0), "A.pdf");
    EXPECT_EQ(l.getDrawingFilePathName(0), "");
    EXPECT_EQ(l.getFullDrawingFileName(1), "C:\\P\\B.pdf, Page 3");
    EXPECT_EQ(l.getDrawingFilePathName(1), "C:\\P\\B.pdf");
    // Numbers on both sides of the range get neutral answers instead of an exception: no name,
    // page 0, path index -1, units 1 and factor 0.
    for (int bad : {-1, 2}) {
        EXPECT_EQ(l.getFullDrawingFileName(bad), "");
        EXPECT_EQ(l.getDrawingFileName(bad), "");
        EXPECT_EQ(l.getPage(bad), 0);
        EXPECT_EQ(l.getPath(bad), -1);
        EXPECT_EQ(l.getDrawingUnits(bad), 1);
        EXPECT_EQ(l.getDrawingFactor(bad), 0);
    }

    // Just the file name is taken from the argument; its folder is dropped and path index 0 stays.
    l.setDrawingFileName(1, "X:\\other\\C.pdf");
    EXPECT_EQ(l.Get(1).substr(0, 10), "C.pdf,3,0=");
    EXPECT_EQ(l.FileName(), "C:\\P\\C.pdf");
    l.setPage(1, 7);
    EXPECT_EQ(l.Page(), 7);
    l.setPath(0, 0);
    EXPECT_EQ(l.getDrawingAndPath(0), "C:\\P\\A.pdf");
    // Name, page and path index must all match, the name without regard to case. Page 3 no longer
    // matches since setPage changed it to 7.
    EXPECT_EQ(l.IndexOf("c.PDF", 7, 0), 1);
    EXPECT_EQ(l.IndexOf("C.pdf", 3, 0), -1);

    l.SetDrawingNo(1);
    // A saved copy takes the place of the source: the new folder gets path index 1, and the page
    // is 1 because that is the number passed in. Field 27 holds the viewer type.
    l.ReplaceDrawingFileInfo("D:\\Saved\\C - Page 7.tif", 1, tv_Raster);
    EXPECT_EQ(l.Get(1).substr(0, 21), "C - Page 7.tif,1,1=1,");
    EXPECT_EQ(l.FileName(), "D:\\Saved\\C - Page 7.tif");
    EXPECT_EQ(l.ViewerType(), tv_Raster);
    EXPECT_EQ(EntryField(l.Get(1), 27), "1");
    // The new size, resolution, multiplier and rotation go into the current entry together.
    l.UpdateAfterSave(5100, 6600, 300, 300, tv_Raster, 2, 9000);
    EXPECT_EQ(EntryField(l.Get(1), 4), "5100");
    EXPECT_EQ(EntryField(l.Get(1), 28), "2");
    EXPECT_EQ(EntryField(l.Get(1), 6), "9000");
}

TEST(DrawingListOS, APathIndexBeyondThePathTableReadsAsNoFolder)
{
    TestDrawingList l;
    l.AddDrawingString("A.pdf,1,7=0,300,300,1700,2200,0,2,1/4\",48");
    // The table is empty, so index 7 leads nowhere. The name is given without a folder, and the
    // remaining fields must still be read.
    EXPECT_EQ(l.FileName(), "A.pdf");
    EXPECT_EQ(l.PathIdx(), 7);
    EXPECT_EQ(l.DpiX(), 300);
    EXPECT_EQ(l.GetUnits(), 2);
    EXPECT_EQ(l.Factor(), 48);
    l.SetRotation(10);
    // Writing the entry keeps the 7, so the link to the folder is not lost when the paths arrive
    // later. getDrawingAndPath is stricter and throws until then.
    EXPECT_EQ(l.Get(0).substr(0, 10), "A.pdf,1,7=");
    EXPECT_THROW(l.getDrawingAndPath(0), EStringListError);
    for (int i = 0; i < 8; ++i)
        l.LoadPathInfo("P" + std::to_string(i) + "\\");
    // Selecting again parses the entry against the filled table, and the folder P7 is found.
    l.SetDrawingNo(0);
    EXPECT_EQ(l.FileName(), "P7\\A.pdf");
}

TEST(DrawingListOS, SetDrawingInfoAddsMissingDrawings)
{
    TestDrawingList l;
    l.AddDrawing("C:\\P\\A.pdf", 1, 4, 4);
    // Position 3 with one drawing present means that 1 and 2 are added empty first, with cell
    // lists. The 9 after the equals sign plays no part in choosing the position.
    l.setDrawingInfo(3, "D.pdf,1,0=9,150\r\n20,1,1,2,0\r\n22");
    ASSERT_EQ(l.Count(), 4);
    EXPECT_EQ(l.Get(1), "");
    EXPECT_NE(l.getCells(2), nullptr);
    EXPECT_EQ(l.DrawingNo(), 3);
    EXPECT_EQ(l.DpiX(), 150);
    EXPECT_EQ(l.getDrawingComments(3), "20,1,1,2,0\r\n22\r\n");
    // Writing an entry without comment lines clears those stored before.
    l.setDrawingInfo(3, "D.pdf,1,0=9,160");
    EXPECT_EQ(l.getDrawingComments(3), "");
}

// A number past what a project holds would add that many empty drawings first: it is refused
// and the list, its cursor and its numbering stay as they were. Up to that bound the empty
// drawings are added.
TEST(DrawingListOS, SetDrawingInfoPastWhatAProjectHoldsChangesNothing)
{
    TestDrawingList l;
    l.AddDrawing("C:\\P\\A.pdf", 1, 4, 4);
    l.AddDrawing("C:\\P\\B.pdf", 2, 4, 4);
    l.SetDrawingNo(0);
    const std::vector<std::string> before = {l.getDrawingInfo(0), l.getDrawingInfo(1)};
    const int last = l.LastDrawingIndex();
    // The first number is the first position past the bound; the second is so large that adding 1
    // to it would overflow an int.
    for (const int i : {TTarnDrawingListOS::MaxDrawings, std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(i);
        try {
            l.setDrawingInfo(i, "x.pdf,1,0=5");
            ADD_FAILURE() << "written";
        } catch (const EStringListError& e) {
            EXPECT_EQ("List index out of bounds (" + std::to_string(i) +
                          "): a project holds at most 10000 drawings",
                      std::string(e.what()));
        }
        // Stops here where the list grew: the next number would grow it without end.
        ASSERT_EQ(l.Count(), 2);
        EXPECT_EQ(before, (std::vector<std::string>{l.getDrawingInfo(0), l.getDrawingInfo(1)}));
        EXPECT_EQ(l.DrawingNo(), 0);
        EXPECT_EQ(l.FileName(), "C:\\P\\A.pdf");
        EXPECT_EQ(l.LastDrawingIndex(), last);
    }
    // Positions count from 0, so the last one allowed is 9999.
    const int farthest = TTarnDrawingListOS::MaxDrawings - 1;
    l.setDrawingInfo(farthest, "Z.pdf,1,0=9");
    EXPECT_EQ(l.Count(), TTarnDrawingListOS::MaxDrawings);
    EXPECT_EQ(l.DrawingNo(), farthest);
    // A list that holds that many takes every entry it has.
    l.setDrawingInfo(farthest, "Y.pdf,1,0=9");
    EXPECT_EQ(l.getDrawingFileName(farthest), "Y.pdf");
    EXPECT_THROW(l.setDrawingInfo(farthest + 1, "x.pdf,1,0=5"), EStringListError);
}

TEST(DrawingListOS, CopyDrawingInfoCopiesEntriesAndPathsOnly)
{
    TestDrawingList src;
    src.AddDrawing("C:\\P\\A.pdf", 1, 4, 4);
    AddCell(src, "A1", "1/8\"");
    src.setDrawingComments(0, "20,1,1,2,0\r\n22\r\n");
    src.setXRefSearchPaths(0, "X:\\");
    src.AddDrawing("D:\\Q\\B.pdf", 2, 4, 4);
    TestDrawingList dest;
    dest.AddDrawing("Z:\\old.pdf", 1, 4, 4);
    // What the target held is replaced, not added to. The path table must come along because the
    // copied entries refer to it by index; cells, comment lines and search paths stay behind.
    src.CopyDrawingInfo(dest);
    ASSERT_EQ(dest.Count(), 2);
    EXPECT_EQ(dest.Get(0), src.Get(0));
    EXPECT_EQ(dest.Get(1), src.Get(1));
    EXPECT_EQ(dest.PathData(), src.PathData());
    EXPECT_EQ(dest.getDrawingComments(0), "");
    EXPECT_EQ(dest.getCellCount(0), 0);
    EXPECT_EQ(dest.getXRefSearchPaths(0), "");
    EXPECT_EQ(dest.FileName(), "D:\\Q\\B.pdf");
}

TEST(DrawingListOS, ViewSettings)
{
    TestDrawingList l;
    l.AddDrawing("C:\\P\\A.pdf", 1, 4, 4);
    // With a drawing current, the default multiplier is also taken over into its settings and
    // entry; the other way round, setting the drawing's multiplier changes the default.
    l.SetDefaultMultiplier(2.5);
    EXPECT_EQ(l.getAcrobatMultiplier(), 2.5);
    EXPECT_EQ(EntryField(l.Get(0), 28), "2.5");
    l.SetAcrobat_Multiplier(3);
    EXPECT_EQ(l.DefaultMultiplier(), 3);

    // The set has eight layers, so 8 and 9 are added as visible before layer 10 is switched off.
    // Layers outside the set, -1 included, count as visible.
    l.setLayerVisible(10, false);
    EXPECT_EQ(l.LayersVisible(), "11111111110");
    EXPECT_EQ(l.LayerCount(), 11);
    EXPECT_FALSE(l.getLayerVisible(10));
    EXPECT_TRUE(l.getLayerVisible(11));
    EXPECT_TRUE(l.getLayerVisible(-1));
    // Eleven characters are padded with zeros to two bytes: 11111111 11000000 is FFC0.
    EXPECT_EQ(EntryField(l.Get(0), 21), "FFC0");

    // A single coordinate changes the value in memory and leaves the entry alone, whereas
    // SetZoomOrigin writes both coordinates.
    l.SetOriginY(12.5);
    EXPECT_EQ(l.ZoomOrigin(), (TPoint{0, 12})); // halves to even
    EXPECT_EQ(EntryField(l.Get(0), 25), "0");   // not written
    l.SetZoomOrigin({3, 4});
    EXPECT_EQ(EntryField(l.Get(0), 24), "3");

    AddCell(l, "A1", "1/8\"");
    l.SetZoom(0.5); // the drawing, the current cell and the entry
    EXPECT_EQ(dynamic_cast<TTarnCellListOS*>(l.celllist())->Zoom(), 0.5);
    EXPECT_EQ(EntryField(l.Get(0), 23), "0.5");
    // With a cell present but none current, the two getters below take their values from different
    // places.
    l.celllist()->SetCellIndex(-1);
    l.SetZoomOrigin({7, 8});
    EXPECT_EQ(l.ZoomOrigin(), (TPoint{7, 8})); // rule B: the cell list's
    EXPECT_EQ(l.Zoom(), 0.5);                  // rule A fails: the drawing's own
}

TEST(DrawingListOS, AWrittenProjectReadsBackIdentically)
{
    SetTolerance(1e-12);
    TestDrawingList project;
    project.AddDrawing("C:\\Plans\\Level 1.pdf", 1, 4, 4);
    project.SetRotation(9000);
    project.setLayerVisible(12, false);
    AddCell(project, "Sheet1!$A$1", "1/8\"");
    project.celllist()->pointlist()->AddPoint(daMove, {10, 20.5});
    project.celllist()->pointlist()->AddPoint(daClose, {30, 40});
    AddCell(project, "Sheet1!$A$2", "1/4\"");
    project.setDrawingComments(0, "20,5,5,2,0\r\n27,0,0,1,255,-13,Arial,0,0,10,0,0,0,0\r\n"
                                  "21,0,0,See note, sheet 4\r\n22\r\n");
    project.AddDrawing("/srv/plans/Site.tif", 1, 4, 1);
    project.SetDescription("Site, east");
    project.SetScale("1:100");
    // This second text replaces the one with the comma, so the description checked at the end has
    // none.
    project.setDescription(1, "Site east");

    const std::string pathData = project.PathData();
    std::vector<std::string> infos;
    for (int i = 0; i < project.Count(); ++i)
        infos.push_back(project.getDrawingInfo(i));

    TestDrawingList back;
    // The path table goes first, since the entries carry path indexes and the file names depend on
    // it.
    back.SetPathData(pathData);
    for (const auto& info : infos)
        back.LoadDrawingInfo_V3(info);
    // getDrawingInfo holds the entry and the comment lines but no cells, so cells and points are
    // carried over separately, line by line as text.
    for (int i = 0; i < project.Count(); ++i) {
        TTarnCustomCellList* from = project.getCells(i);
        for (int c = 0; c < from->Count(); ++c) {
            auto points = std::make_unique<TTarnPointList>();
            for (const auto& line : from->Objects(c)->Lines())
                points->Add(line);
            // The cell list takes ownership of the new point list, so the two projects share no
            // points.
            back.getCells(i)->AddObject(from->Get(c), std::move(points));
        }
    }

    // The loops below index both lists by the same number, so a difference in count has to end the
    // test here.
    ASSERT_EQ(back.Count(), project.Count());
    EXPECT_EQ(back.PathData(), project.PathData());
    for (int i = 0; i < project.Count(); ++i) {
        EXPECT_EQ(back.getDrawingInfo(i), project.getDrawingInfo(i));
        EXPECT_EQ(back.getFullDrawingFileName(i), project.getFullDrawingFileName(i));
        ASSERT_EQ(back.getCellCount(i), project.getCellCount(i));
        for (int c = 0; c < project.getCellCount(i); ++c) {
            EXPECT_EQ(back.getCells(i)->Get(c), project.getCells(i)->Get(c));
            EXPECT_EQ(back.getCells(i)->Objects(c)->Lines(),
                      project.getCells(i)->Objects(c)->Lines());
        }
        // WriteDrawingEntry works on the current drawing, so both lists must stand on the same one
        // before writing.
        back.SetDrawingNo(i);
        project.SetDrawingNo(i);
        // Every setting reads back: the entries written from both are the same.
        back.WriteDrawingEntry();
        project.WriteDrawingEntry();
        EXPECT_EQ(back.Get(i), project.Get(i));
    }
    EXPECT_EQ(back.getDescription(1), "Site east");
    EXPECT_EQ(back.LastDrawingIndex(), 1);
}

} // namespace
