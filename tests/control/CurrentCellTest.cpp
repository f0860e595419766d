/*
 * Exercises the form's current cell: how choosing a reference or a visible drawing loads it, how
 * its fields are turned into text, and how a style change passes its checks. The form works on the
 * engine's drawing list, which has a current index of its own, so some tests move that index on
 * purpose before a call. SetSRC and SetVisibleDrawingIndex bring cell and list back in step. Other
 * tests write straight into CurrentCell() and read the result through the form's getters.
 */
#include "MainFormFixture.h"

#include "model/AdvDrawListOS.h"
#include "takeoff/TarnAdvDigifOSM.h"

namespace tarn::test {
namespace {

class CurrentCellTest : public MainFormTest {
protected:
    CurrentCellTest() : form(StartForm())
    {
        answers_->Clear();
        // Drawing 0: a PDF in feet at 1/8"; drawing 1: a CAD drawing in metres at 1:100.
        list().AddDrawingEntry("A.pdf", 1, 200, 200, 1700, 2200, -1);
        // The setters name no drawing and write to the entry just added, so each group has to
        // follow its own AddDrawingEntry.
        list().SetUnits(1);
        list().SetScale("1/8\"");
        list().SetFactor(96);
        list().SetStyle(3);
        list().AddDrawingEntry("B.dxf", 1, 200, 200, 1700, 2200, -1);
        list().SetUnits(2);
        list().SetScale("1:100");
        list().SetFactor(100);
        list().SetStyle(4);
    }

    TTarnDrawingListOS& list()
    {
        return form.TarnDigitizer_InterfaceOSM()->Engine()->DrawingListOS();
    }

    // A takeoff cell of `kind` stored with drawing `drawing`.
    void StoreCell(int drawing, const std::string& ref, TTabletAction kind)
    {
        // The list is left on this drawing with the new cell current, which lets a test go on
        // writing to that cell through celllist().
        list().SetDrawingIndex(drawing);
        TTarnCustomCellList& cells = *list().celllist();
        cells.newCellInfo(ref);
        cells.SetDrawingIndex(drawing);
        cells.SetTabletAction(kind);
    }

    TSirvella_IF_Adv& form;
};

TEST_F(CurrentCellTest, SameReferenceKeepsTheCellAsItIs)
{
    form.SetSRC("Sheet1!$B$4");
    form.CurrentCell().TabletAction = taArea;
    // Sheet name and dollar signs are dropped, so this is B4 again and the cell isn't loaded anew;
    // the kind set by hand would otherwise be lost.
    form.SetSRC("'Other Sheet'!B4");
    EXPECT_EQ(form.GetSRC(), "B4");
    EXPECT_EQ(form.GetCellType(), "Area");
}

TEST_F(CurrentCellTest, CellNoDrawingKnowsStaysOnItsDrawingWithItsDefaults)
{
    form.SetVisibleDrawingIndex(1);
    // Puts the list on the other drawing, so that DrawingNo() below shows that SetSRC moved it
    // back.
    list().SetDrawingIndex(0);
    form.SetSRC("Sheet1!$C$9");
    EXPECT_EQ(form.GetSRC(), "C9");
    EXPECT_EQ(form.CurrentCell().DrawingIndex, 1);
    EXPECT_EQ(list().DrawingNo(), 1);
    EXPECT_EQ(form.GetScale(), "1:100");
    EXPECT_EQ(form.GetUnits(), 2);
    EXPECT_EQ(form.GetCellType(), "None");
    EXPECT_TRUE(form.GetNewCell());
}

// A cell is read where it lies: its drawing becomes current and its stored kind and scale are
// the cell's, whichever drawing was current before.
TEST_F(CurrentCellTest, CellOfAnotherDrawingMovesTheListAndReadsItsStoredKind)
{
    StoreCell(1, "B4", taArea);
    // Differs from the drawing's own 1:100, so the checks can tell which of the two was read.
    list().celllist()->SetScale("1:50");
    list().celllist()->SetFactor(50);
    for (const int current : {0, 1}) {
        SCOPED_TRACE(current);
        // Leaves B4 first; in the second pass the reference would otherwise be unchanged and
        // nothing would be read.
        form.SetSRC("Sheet1!$C$1");
        list().SetDrawingIndex(current);
        form.SetSRC("Sheet1!$B$4");
        EXPECT_EQ(form.CurrentCell().DrawingIndex, 1);
        EXPECT_EQ(list().DrawingNo(), 1);
        EXPECT_EQ(form.GetScale(), "1:50");
        EXPECT_EQ(form.GetFactor(), 50);
        EXPECT_EQ(form.GetCellType(), "Area");
        EXPECT_FALSE(form.GetNewCell());
    }
}

TEST_F(CurrentCellTest, KindTextsAndScaleTexts)
{
    TTarnCellInfoOS& cell = form.CurrentCell();
    const std::pair<TTabletAction, const char*> kinds[] = {
        {taNone, "None"},        {taDisplay, "None"}, {taCount, "Count"}, {taContLine, "Cont. Ln."},
        {taSecLine, "Sec. Ln."}, {taArea, "Area"},    {taScale, "None"},  {taPrint, "None"}};
    for (const auto& [kind, text] : kinds) {
        cell.TabletAction = kind;
        EXPECT_EQ(form.GetCellType(), text) << kind;
    }
    cell.TabletAction = taDisplay;
    EXPECT_TRUE(form.GetNewCell());

    cell.Scale = "1/8\"";
    cell.ScaleY = "";
    // The dash comes from the dual flag, not from the second scale, so it appears with an empty
    // ScaleY too. Without the flag ScaleY is ignored, even when set.
    cell.DualScale = true;
    EXPECT_EQ(form.GetCellScale(), "1/8\"-");
    cell.ScaleY = "1/4\"";
    EXPECT_EQ(form.GetCellScale(), "1/8\"-1/4\"");
    cell.DualScale = false;
    EXPECT_EQ(form.GetCellScale(), "1/8\"");
}

TEST_F(CurrentCellTest, IsSameScaleTypeAnswersTheDualFlag)
{
    TTarnCellInfoOS& cell = form.CurrentCell();
    for (bool dual : {false, true}) {
        cell.DualScale = dual;
        // -1 asks for the type: the call answers true and stores 1 for dual or 0 for single. The
        // values 0 and 1 are compared instead, and a mismatch leaves the argument as it was.
        int oldType = -1;
        EXPECT_TRUE(form.IsSameScaleType(oldType));
        EXPECT_EQ(oldType, dual ? 1 : 0);
        int same = dual ? 1 : 0;
        int other = dual ? 0 : 1;
        EXPECT_TRUE(form.IsSameScaleType(same));
        EXPECT_FALSE(form.IsSameScaleType(other));
        EXPECT_EQ(other, dual ? 0 : 1);
    }
}

TEST_F(CurrentCellTest, VisibleDrawingIndexMovesTheCellKeepingItsReference)
{
    form.SetSRC("Sheet1!$D$2");
    form.SetVisibleDrawingIndex(0);
    form.CurrentCell().TabletAction = taCount;
    // The index the cell already has changes nothing.
    form.SetVisibleDrawingIndex(0);
    // A reload would put the kind back to None, as the real move below does.
    EXPECT_EQ(form.GetCellType(), "Count");
    EXPECT_EQ(form.GetVisibleDrawingIndex(), 0);

    form.SetVisibleDrawingIndex(1);
    EXPECT_EQ(form.GetVisibleDrawingIndex(), 1);
    EXPECT_EQ(form.GetSRC(), "D2");
    EXPECT_EQ(form.GetCellType(), "None");
    EXPECT_EQ(form.GetScale(), "1:100");
    EXPECT_EQ(list().DrawingNo(), 1);
}

TEST_F(CurrentCellTest, FactorStringIsDividedWhenTheControllerShowsACadDrawing)
{
    TTarnCellInfoOS& cell = form.CurrentCell();
    cell.DrawingIndex = 0;
    cell.Units = 1;
    cell.Factor = 96;
    cell.FactorY = 48;
    list().SetDrawingIndex(0);
    EXPECT_EQ(form.GetFactorString(), "96.0000");
    cell.DualScale = true;
    EXPECT_EQ(form.GetFactorString(), "96.0000-48.0000");
    // The PDF cell while the CAD drawing is shown.
    list().SetDrawingIndex(1);
    // The shown drawing decides, though the cell belongs to the PDF. 96 becomes 0.0800 and 48
    // becomes 0.0400, which fits a division by 1200 for units 1; for units 2, 3936.9996 becomes
    // 1.0000, so the divisor depends on the units.
    EXPECT_EQ(form.GetFactorString(), "0.0800-0.0400");
    cell.Units = 2;
    cell.DualScale = false;
    cell.Factor = 3936.9996;
    EXPECT_EQ(form.GetFactorString(), "1.0000");
    // No drawing: never divided.
    cell.DrawingIndex = -1;
    EXPECT_EQ(form.GetFactorString(), "3936.9996");
}

TEST_F(CurrentCellTest, ChangeStyleWithRefusedGatesStillHandsTheCellOn)
{
    TTarnCellInfoOS& cell = form.CurrentCell();
    form.SetSRC("Sheet1!$E$5");
    cell.DrawingIndex = -1;
    cell.Style = 6;
    int style = 9;
    // The answer is queued under the dialog's title before the call that asks.
    answers_->Push(2, "Load Drawing");
    form.digitize_ChangeStyle(style);
    EXPECT_EQ(answers_->Asked().back(),
              (TDialogRequest{"Load Drawing", "Please load a drawing before digitizing."}));
    EXPECT_EQ(cell.Style, 6);
    EXPECT_EQ(form.TarnDigitizer_InterfaceOSM()->SRC(), "E5");
    // The new style 9 isn't taken, but the cell's reference and its old style 6 still reach the
    // interface and the list.
    EXPECT_EQ(list().Style(), 6);

    // A drawing but no scale: the scale question, refused.
    cell.DrawingIndex = 0;
    cell.Scale.clear();
    answers_->Push(2, "Set Scale");
    form.digitize_ChangeStyle(style);
    EXPECT_EQ(answers_->Asked().back(),
              (TDialogRequest{"Set Scale", "Please set scale before digitizing."}));
    EXPECT_EQ(cell.Style, 6);

    // Both gates open: the style is taken.
    cell.Scale = "1/8\"";
    // Scale and factor are set together, and this time no answer is queued: a further question
    // would show up in Unanswered().
    cell.Factor = 96;
    form.digitize_ChangeStyle(style);
    EXPECT_EQ(cell.Style, 9);
    EXPECT_EQ(list().Style(), 9);
    EXPECT_TRUE(answers_->Unanswered().empty());
}

TEST_F(CurrentCellTest, SmallReaders)
{
    TTarnCellInfoOS& cell = form.CurrentCell();
    cell.LineColor = 0x00FF8000;
    cell.FactorY = 2.5;
    cell.ScaleY = "1/4\"";
    cell.TabletAction = taArea;
    EXPECT_EQ(form.GetLineColor(), 0x00FF8000);
    EXPECT_EQ(form.GetFactorY(), 2.5);
    EXPECT_EQ(form.GetScaleY(), "1/4\"");
    form.ResetTabletAction();
    EXPECT_EQ(form.GetCellType(), "None");
    form.SetLastTakeoffInfo("anything");
    EXPECT_EQ(form.GetLastTakeoffInfo(), "");
}

} // namespace
} // namespace tarn::test
