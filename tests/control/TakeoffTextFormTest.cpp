/*
 * Checks how the main form tells takeoff cells from other cell text, and how it writes a cell's
 * drawing data and reads it back. The fixture starts a form and gives it two drawings of different
 * scale. Some tests pass a text straight to IsSirvellaCell and look at the values it fills in;
 * others store an area cell on drawing 1, take its text from the form and feed it to
 * IsSirvellaCell or Append. Errors reported on the way end up as unanswered dialogs in answers_.
 */
#include "MainFormFixture.h"

#include "model/AdvDrawListOS.h"
#include "takeoff/TarnAdvDigifOSM.h"

namespace tarn::test {
namespace {

class TakeoffTextFormTest : public MainFormTest {
protected:
    TakeoffTextFormTest() : form(StartForm())
    {
        // Drops the requests left by the start, so that the later checks of Unanswered() see the
        // test's own dialogs.
        answers_->Clear();
        // The new entry becomes the current drawing, so the units, scale and factor set after it
        // belong to it: index 0 gets 1/8" with 96, index 1 gets 1/4" with 48.
        list().AddDrawingEntry("A.pdf", 1, 200, 200, 1700, 2200, -1);
        list().SetUnits(1);
        list().SetScale("1/8\"");
        list().SetFactor(96);
        list().AddDrawingEntry("B.pdf", 1, 200, 200, 1700, 2200, -1);
        list().SetUnits(1);
        list().SetScale("1/4\"");
        list().SetFactor(48);
    }

    TTarnDrawingListOS& list()
    {
        return form.TarnDigitizer_InterfaceOSM()->Engine()->DrawingListOS();
    }

    // The takeoff text of an area cell B4 of drawing 1, as the host stores it.
    std::string AreaCellText()
    {
        // celllist() takes no index, so drawing 1 has to be current before the cell is added.
        list().SetDrawingIndex(1);
        TTarnCustomCellList& cells = *list().celllist();
        cells.newCellInfo("B4");
        cells.SetDrawingIndex(1);
        cells.SetTabletAction(taArea);
        // GetDrawingData is not told which cell to write either; the controller must hold B4
        // first.
        form.TarnDigitizer_InterfaceOSM()->SetSRC("B4");
        return form.GetDrawingData();
    }

    TSirvella_IF_Adv& form;
};

// The number and the texts start at values that neither drawing has, so an output left alone can
// be told from one that was written.
struct DisplayValues {
    int DrawingNo = 77;
    std::string CellScale = "scale";
    std::string FactorString = "factor";
    std::string CellType = "type";
    bool NewCell = false;
};

TEST_F(TakeoffTextFormTest, TextsThatAreNoTakeoffCellLeaveTheValuesAsTheyCame)
{
    const std::string marker = "//Drawing Data//\r\n";
    // In order: no cell line, a second line numbered 3, a lone line again but with LF, source XL
    // in spite of 30 commas, and an unknown source with 24 commas, one short of what a takeoff
    // cell needs.
    const std::string texts[] = {
        marker + "1,=a,b,c,d,OS\r\n",
        marker + "1,=a,b,c,d,OS\r\n3,=x\r\n",
        "//Drawing Data//\n1,=a,b,c,d,OS\n",
        marker + "1,=a,b,c,d,XL\r\n2,=B4=" + std::string(30, ',') + "\r\n",
        marker + "1,=a,b,c,d,ZZ\r\n2,=B4=" + std::string(24, ',') + "\r\n",
    };
    for (const std::string& text : texts) {
        DisplayValues v;
        EXPECT_FALSE(form.IsSirvellaCell(text, v.DrawingNo, v.CellScale, v.FactorString, v.CellType,
                                         v.NewCell))
            << text;
        EXPECT_EQ(v.DrawingNo, 77);
        EXPECT_EQ(v.CellScale, "scale");
        EXPECT_EQ(v.FactorString, "factor");
        EXPECT_EQ(v.CellType, "type");
        EXPECT_FALSE(v.NewCell);
        EXPECT_FALSE(form.IsSirvellaCellInt(text));
    }
}

TEST_F(TakeoffTextFormTest, EmptyTextIsANewCellOfTheCurrentDrawing)
{
    // Drawing 1 was added last and is still current; without this line its scale would be the one
    // returned.
    list().SetDrawingIndex(0);
    DisplayValues v;
    EXPECT_TRUE(
        form.IsSirvellaCell("", v.DrawingNo, v.CellScale, v.FactorString, v.CellType, v.NewCell));
    EXPECT_EQ(v.DrawingNo, 0);
    EXPECT_EQ(v.CellScale, "1/8\"");
    EXPECT_EQ(v.FactorString, "96.0000");
    EXPECT_EQ(v.CellType, "None");
    EXPECT_TRUE(v.NewCell);
}

TEST_F(TakeoffTextFormTest, StoredTakeoffCellGivesItsDisplayValuesWithCrLfOrLf)
{
    const std::string crlf = AreaCellText();
    ASSERT_EQ(crlf.rfind("//Drawing Data//\r\n1,", 0), 0u);
    std::string lf = crlf;
    // Removes just the CR after the marker; the data lines keep their CR LF.
    lf.erase(lf.find('\r'), 1);
    for (const std::string& text : {crlf, lf}) {
        // The current drawing differs from the cell's, so 1/4" and 48.0000 can come only from the
        // drawing named in the text.
        list().SetDrawingIndex(0);
        DisplayValues v;
        ASSERT_TRUE(form.IsSirvellaCell(text, v.DrawingNo, v.CellScale, v.FactorString, v.CellType,
                                        v.NewCell));
        EXPECT_EQ(v.DrawingNo, 1);
        EXPECT_EQ(v.CellScale, "1/4\"");
        EXPECT_EQ(v.FactorString, "48.0000");
        EXPECT_EQ(v.CellType, "Area");
        EXPECT_FALSE(v.NewCell);
    }
    // A hidden drawing before it shifts the visible number.
    list().SetDrawingIndex(0);
    list().SetHide(true);
    DisplayValues v;
    ASSERT_TRUE(
        form.IsSirvellaCell(crlf, v.DrawingNo, v.CellScale, v.FactorString, v.CellType, v.NewCell));
    EXPECT_EQ(v.DrawingNo, 0);
}

TEST_F(TakeoffTextFormTest, DrawingDataOpensWithTheMarkerAndAppendRestoresTheCell)
{
    const std::string text = AreaCellText();
    EXPECT_EQ(text, "//Drawing Data//\r\n" + form.TarnDigitizer_InterfaceOSM()->compressDrawing());

    form.ClearCells();
    EXPECT_EQ(form.GetSRC(), "**");
    EXPECT_EQ(form.TarnDigitizer_InterfaceOSM()->SRC(), "**");
    EXPECT_TRUE(form.TarnDigitizer_InterfaceOSM()->Engine()->ListCleared);
    EXPECT_EQ(list().getCellCount(1), 0);

    // Blank lines and a lone LF after the opening line do not lose the cell.
    std::string stored = text;
    // 18 is the 16 characters of the marker plus its CR LF.
    stored.replace(0, 18, "//Drawing Data//\n\r\n  \r\n");
    form.Append("Sheet1!$B$4", stored);
    form.CellsLoaded();
    EXPECT_FALSE(form.TarnDigitizer_InterfaceOSM()->Engine()->ListCleared);
    EXPECT_EQ(list().getCellCount(1), 1);
    EXPECT_TRUE(answers_->Unanswered().empty());
}

TEST_F(TakeoffTextFormTest, LoadAndAppendReportTheControllersErrorAndReturn)
{
    form.Append("Sheet1!$B$4", AreaCellText() + "9zz\r\n");
    // Load is given no cell address, which leaves a gap of two spaces where the message names the
    // cell.
    form.Load("//Drawing Data//\r\nXYZ\r\n");
    ASSERT_EQ(answers_->Unanswered().size(), 2u);
    EXPECT_EQ(answers_->Unanswered()[0].Text,
              "Invalid drawing format in cell B4 on line 3 of 3 - \"9zz\".");
    EXPECT_EQ(answers_->Unanswered()[1].Text,
              "Invalid drawing format in cell  on line 1 of 1 - \"XYZ\".");
}

} // namespace
} // namespace tarn::test
