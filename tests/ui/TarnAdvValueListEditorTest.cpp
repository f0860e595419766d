/*
 * Drives the key and value grid both through its own calls and through its list of "key=value"
 * lines, and checks that the two stay in step. With column titles on, grid row n shows line n - 1;
 * without them row and line numbers are the same. Cells, SetEditText and CanEditCell take the
 * column first, while the Qt call item takes the row first and does not count the title row. Key
 * options decide which keys may be typed or repeated.
 */
#include "ui/TarnAdvValueListEditor.h"

#include "platform/shell/ScriptedAnswers.h"

#include "tests/support/Screenshot.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace tarn {
namespace {

TEST(TarnAdvValueListEditorTest, EmptyListShowsOneDataRow)
{
    TTarnAdvValueListEditor grid;
    EXPECT_EQ(2, grid.RowCount()) << "title row and one data row";
    EXPECT_EQ(1, grid.Row()) << "the title row is never current";
    EXPECT_EQ("Key", grid.Cells(0, 0));
    EXPECT_EQ("Value", grid.Cells(1, 0));
    EXPECT_EQ("", grid.Cells(0, 1));
    // Leaving out doColumnTitles removes the title row, so from here on row 0 is the first line.
    grid.SetDisplayOptions(doAutoColResize);
    EXPECT_EQ(1, grid.RowCount());
    EXPECT_EQ(0, grid.FixedRows());
    grid.SetStrings({"A=1", "B=2", "C=3"});
    EXPECT_EQ(3, grid.RowCount());
    EXPECT_EQ("B", grid.Cells(0, 1));
    EXPECT_EQ("2", grid.Cells(1, 1));
    // Row 2 no longer exists once the list shrinks to one line, so the current row has to be
    // pulled back to 0.
    grid.SetRow(2);
    grid.SetStrings({"A=1"});
    EXPECT_EQ(0, grid.Row()) << "the current row moves to the new last row";
}

TEST(TarnAdvValueListEditorTest, ColumnsShareTheClientWidthUnlessTheKeyColumnIsFixed)
{
    TTarnAdvValueListEditor grid;
    // Scroll bars would take their share of the client width and upset the exact pixel counts
    // below.
    grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.SetDisplayOptions(doColumnTitles | doAutoColResize);
    grid.show();
    // The resize calls set the outer width, so the frame is added to get a client width of exactly
    // 301 or 401.
    const int frame = grid.width() - grid.ClientWidth();
    grid.resize(301 + frame, 200);
    QApplication::processEvents();
    ASSERT_EQ(301, grid.ClientWidth());
    // The columns together stay 2 pixels below the client width: 149 + 150 = 299 of 301, and with
    // the fixed key column 100 + 299 = 399 of 401.
    EXPECT_EQ(149, grid.columnWidth(0));
    EXPECT_EQ(150, grid.columnWidth(1));

    grid.SetDisplayOptions(doColumnTitles | doAutoColResize | doKeyColFixed);
    grid.setColumnWidth(0, 100);
    grid.resize(401 + frame, 200);
    QApplication::processEvents();
    EXPECT_EQ(100, grid.columnWidth(0));
    EXPECT_EQ(299, grid.columnWidth(1));

    grid.AdjustingColWidths = true; // an owner that sizes the columns itself
    grid.resize(301 + frame, 200);
    QApplication::processEvents();
    // The client width went from 401 back to 301, yet the value column keeps 299 because the flag
    // holds the automatic sizing off.
    EXPECT_EQ(299, grid.columnWidth(1));
    grid.AdjustingColWidths = false;
    grid.SetStrings({"Open=Ctrl+O", "Zoom=F5"});
    tarn::test::SaveScreenshot(grid, "ValueListEditor");
}

TEST(TarnAdvValueListEditorTest, InsertRowFillsAnEmptyCurrentRowElseInsertsOrAppends)
{
    TTarnAdvValueListEditor grid;
    grid.SetStrings({"A=1", "=", "C=3"});
    grid.SetRow(2);
    // Row 2 shows the line "=", which has neither key nor value, so it is filled in place and the
    // count stays 3. The result is a grid row, one more than the line index.
    EXPECT_EQ(2, grid.InsertRow("B", "2", true));
    EXPECT_EQ(3, grid.Strings().Count());
    EXPECT_EQ("B=2", grid.Strings().Strings(1));

    grid.SetRow(1);
    EXPECT_EQ(1, grid.InsertRow("Z", "0", false)) << "inserted before the current line";
    EXPECT_EQ("Z=0", grid.Strings().Strings(0));
    // With the last argument true the line goes to the end although row 1 is current: the fifth
    // line, index 4, shown in row 5.
    EXPECT_EQ(5, grid.InsertRow("Y", "9", true));
    EXPECT_EQ("Y=9", grid.Strings().Strings(4));
    EXPECT_EQ(6, grid.RowCount());

    TTarnAdvValueListEditor empty;
    EXPECT_EQ(1, empty.InsertRow("K", "V", true)) << "no line yet: appended";
    EXPECT_EQ(1, empty.Strings().Count());
}

TEST(TarnAdvValueListEditorTest, ItemPropertiesStayWithTheirLines)
{
    TTarnAdvValueListEditor grid;
    grid.SetStrings({"Zoom=F5", "Open=Ctrl+O", "Move=M"});
    grid.GetItemProp("Zoom").KeyDesc = "Zoom in";
    TTarnAdvItemProp readOnly;
    readOnly.ReadOnly = true;
    readOnly.MaxLength = 3;
    // The 2 is a line index, not a grid row: it means "Move=M", which the sort then brings to
    // index 0 along with its properties.
    grid.PutItemProp(2, readOnly);
    grid.Strings().Sort();
    ASSERT_EQ("Move=M", grid.Strings().Strings(0));
    ASSERT_NE(nullptr, grid.Strings().ItemProp(0));
    EXPECT_TRUE(grid.Strings().ItemProp(0)->ReadOnly);
    EXPECT_EQ(3, grid.Strings().ItemProp(0)->MaxLength);
    EXPECT_EQ(nullptr, grid.Strings().ItemProp(1)) << "Open never asked for one";
    EXPECT_EQ("Zoom in", grid.Strings().ItemProp(2)->KeyDesc);
    // Item row 2 and grid row 3 are the same line, since item leaves out the title row. The
    // description replaces only the shown text; GetKey still returns the real key.
    EXPECT_EQ("Zoom in", grid.item(2, 0)->text().toStdString()) << "shown instead of the key";
    EXPECT_EQ("Zoom", grid.GetKey(3));
    grid.Strings().Exchange(0, 2);
    EXPECT_TRUE(grid.Strings().ItemProp(2)->ReadOnly);
    // After the exchange the order is Zoom, Open, Move; deleting Zoom leaves Open at index 0 and
    // the read-only Move at index 1, which is grid row 2.
    grid.Strings().Delete(0);
    EXPECT_EQ(nullptr, grid.Strings().ItemProp(0));
    EXPECT_FALSE(grid.CanEditCell(1, 2)) << "the read-only line";
    EXPECT_TRUE(grid.CanEditCell(1, 1));
}

TEST(TarnAdvValueListEditorTest, KeysAreCheckedWithTheTextsOfTheClassLibrary)
{
    TTarnAdvValueListEditor grid;
    grid.SetStrings({"A=1", "B=2"});
    try {
        grid.GetItemProp("Q");
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_STREQ("Key \"Q\" not found", e.what());
    }
    try {
        grid.Strings().Add("A=B=C");
        grid.Strings().KeyIsValid("x=y");
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_STREQ("Key may not contain equals sign (\"=\")", e.what());
    }
    EXPECT_NO_THROW(grid.Strings().Add("A=3")) << "keys need not be unique by default";
    // Turning uniqueness on does not object to the repeated key A already in the list; only later
    // changes are checked.
    grid.SetKeyOptions(keyEdit | keyUnique);
    try {
        grid.Strings().Insert(0, "B=9");
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_STREQ("A key with the name of \"B\" already exists", e.what());
    }
    // With false as second argument a bad key is reported by the result instead of an exception.
    EXPECT_FALSE(grid.Strings().KeyIsValid("B", false));
    EXPECT_NO_THROW(grid.Strings().Put(1, "B=7")) << "a line keeps its own key";
    EXPECT_THROW(grid.Strings().Put(1, "A=7"), Exception);
    EXPECT_EQ("7", grid.GetValue("B"));
    // The key is not in the list yet, so setting its value adds it, even with keyAdd left out of
    // the options.
    grid.SetValue("New", "x");
    EXPECT_EQ("x", grid.GetValue("New"));
    EXPECT_EQ("", grid.GetValue("Absent"));
}

TEST(TarnAdvValueListEditorTest, AKeyTypedWithAnEqualsSignIsReportedOnceAndTheListStays)
{
    ScopedScriptedAnswers script;
    // Answers the one message the bad key brings up, so that the test does not wait for a user.
    script->Push(1);
    TTarnAdvValueListEditor grid;
    grid.SetKeyOptions(keyEdit);
    grid.SetStrings({"A=1", "B=2"});
    grid.show();
    QTableWidgetItem* key = grid.item(0, 0);
    ASSERT_NE(nullptr, key);
    // Changing the item's text stands for typing into the cell. The error has to end in a message
    // there and must not leave setText as an exception.
    EXPECT_NO_THROW(key->setText("A=9"));
    ASSERT_EQ(1u, script->Asked().size());
    EXPECT_EQ("Key may not contain equals sign (\"=\")", script->Asked()[0].Text);
    ASSERT_EQ(2, grid.Strings().Count());
    EXPECT_EQ("A=1", grid.Strings().Strings(0));
    EXPECT_EQ("A", grid.Cells(0, 1)) << "the grid shows the list again";
    tarn::test::SaveTestScreenshot(grid);
}

TEST(TarnAdvValueListEditorTest, KeyOptionsCoupleEditAndAdd)
{
    TTarnAdvValueListEditor grid;
    grid.SetKeyOptions(keyAdd);
    EXPECT_EQ(keyAdd | keyEdit, grid.KeyOptions()) << "adding keys needs editing them";
    grid.SetCol(0);
    // Editing was on and is now taken away, which takes adding with it. In the first call adding
    // was new and brought editing along, so the result depends on the options before.
    grid.SetKeyOptions(keyAdd | keyUnique);
    EXPECT_EQ(keyUnique, grid.KeyOptions()) << "no editing: no adding";
    EXPECT_EQ(1, grid.Col()) << "the key column is left";
    grid.SetKeyOptions(keyEdit);
    EXPECT_EQ(keyEdit, grid.KeyOptions());
}

TEST(TarnAdvValueListEditorTest, EditedCellsRebuildTheLine)
{
    TTarnAdvValueListEditor grid;
    grid.SetKeyOptions(keyEdit | keyUnique);
    grid.SetStrings({"A=1", "B=2"});
    EXPECT_TRUE(grid.SetEditText(1, 1, "10"));
    EXPECT_EQ("A=10", grid.Strings().Strings(0));
    // The refusal leaves the line as it was; the same text entered again right after is accepted,
    // even though it makes two keys B under keyUnique.
    EXPECT_FALSE(grid.SetEditText(0, 1, "B")) << "a duplicate key is refused once";
    EXPECT_EQ("A=10", grid.Strings().Strings(0));
    EXPECT_TRUE(grid.SetEditText(0, 1, "B")) << "and taken when typed again";
    EXPECT_EQ("B=10", grid.Strings().Strings(0));
    // Two lines fill rows 1 and 2, so row 3 lies just past them; only a value was given, which
    // leaves the new line's key empty.
    EXPECT_TRUE(grid.SetEditText(1, 3, "new")) << "past the end: a line is added";
    EXPECT_EQ("=new", grid.Strings().Strings(2));
    grid.SetKeyOptions(0);
    EXPECT_FALSE(grid.SetEditText(0, 1, "C")) << "keys are not editable";
}

} // namespace
} // namespace tarn
