// The manager's drawing list and the properties of the selected drawings, on a private list
// the test fills.

#include "tests/files/DwgMgrTestSupport.h"

#include "display/MagPanExceptions.h"
#include "files/DwgMgrRules.h"
#include "widgets/TarnAdvOfficeCheckBox.h"
#include "widgets/TarnAdvOfficeRadioGroup.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace tarn {
namespace {

using testing_support::DwgMgrFixture;

// Checks the manager's drawing list against the private list behind it, which the tests fill and
// read through List(). Two numberings meet here: rows of the list box, which leave out hidden
// drawings unless Show Hidden is on, and indexes of the private list, which count them all. Edits
// go in through the manager's controls or handlers and are read back per drawing. Message boxes
// are answered from the script, whose answers are queued before the action that asks. Work of
// other dialogs, such as opening or scaling, is replaced by event handlers that write to the list.
class DwgMgrListTest : public DwgMgrFixture {
protected:
    // a, b (hidden), c, d.
    void FourDrawings()
    {
        AddTiff("a.tif");
        AddTiff("b.tif", 1, true);
        AddTiff("c.tif");
        AddTiff("d.tif");
    }
    void SetShowHidden(bool on)
    {
        // Checking the action in code is followed by a direct call of its handler, which relists
        // the drawings.
        mgr.Action("actShowHidden")->setChecked(on);
        mgr.actShowHiddenExecute();
    }
    // Needs a current row: currentItem() is null when there is none, as in an empty list.
    std::string CurrentText() const { return mgr.lbDrawings->currentItem()->text().toStdString(); }
    TTarnDrawingListOS& List() { return mgr.PrivateList(); }
};

TEST_F(DwgMgrListTest, RefreshListsHiddenDrawingsOnlyWithShowHidden)
{
    FourDrawings();
    // Takes an index of the private list, not a row. With b hidden, rows 0, 1 and 2 stand for
    // drawings 0, 2 and 3.
    mgr.SetDrawingIndex(2);
    EXPECT_EQ(std::vector<std::string>({"a.tif, Page 1", "c.tif, Page 1", "d.tif, Page 1"}),
              ItemTexts());
    EXPECT_EQ("c.tif, Page 1", CurrentText()) << "drawing 2 is visible item 1";
    EXPECT_FALSE(mgr.Action("actDeleteAll")->isEnabled()) << "Hide All needs Show Hidden";
    EXPECT_TRUE(mgr.Action("actUndeleteAll")->isEnabled());

    SetShowHidden(true);
    EXPECT_EQ(4, mgr.lbDrawings->count());
    EXPECT_EQ("c.tif, Page 1", CurrentText()) << "the same drawing stays current";
    EXPECT_TRUE(mgr.Action("actDeleteAll")->isEnabled());
    // With hidden drawings listed, rows and indexes coincide; while b was left out, row 1 stood
    // for drawing 2.
    EXPECT_EQ(1, mgr.ItemDrawing(1));

    // A hidden current drawing falls back to the first item when hidden ones go.
    mgr.SetDrawingIndex(1);
    EXPECT_EQ("b.tif, Page 1", CurrentText());
    SetShowHidden(false);
    EXPECT_EQ("a.tif, Page 1", CurrentText());
}

TEST_F(DwgMgrListTest, HidingTheCurrentDrawingKeepsThePositionAndTheLastFallsBack)
{
    FourDrawings();
    mgr.SetDrawingIndex(0);
    // Hiding drawing 0 takes it off the list, so c moves up into row 0 and the current row number
    // stays the same.
    mgr.cbHidden->click();
    EXPECT_TRUE(List().getHidden(0));
    EXPECT_EQ(std::vector<std::string>({"c.tif, Page 1", "d.tif, Page 1"}), ItemTexts());
    EXPECT_EQ(0, mgr.lbDrawings->currentRow());
    EXPECT_EQ("c.tif, Page 1", CurrentText());

    // These are rows: after a has gone, row 1 is d, the last item, with index 3.
    mgr.SelectItems({1});
    mgr.lbDrawingsClick();
    mgr.cbHidden->click();
    EXPECT_EQ(std::vector<std::string>({"c.tif, Page 1"}), ItemTexts());
    EXPECT_EQ("c.tif, Page 1", CurrentText()) << "the new last item";
    // The pending drawing is an index of the private list, so c is 2 here although its row is 0.
    EXPECT_EQ(2, mgr.PendingDrawing()) << "and it is shown";
}

TEST_F(DwgMgrListTest, HideAllSparesDrawingsWithCellsAndShowAllShowsEveryOne)
{
    AddTiff("a.tif");
    // The last argument gives b three takeoff cells, which is what exempts it from Hide All.
    AddTiff("b.tif", 1, false, 3);
    AddTiff("c.tif");
    // Hide All is enabled only while hidden drawings are shown, so its trigger below depends on
    // this.
    SetShowHidden(true);
    mgr.SetDrawingIndex(0);
    script->Push(mrYes, "Hide All");
    mgr.Action("actDeleteAll")->trigger();
    EXPECT_TRUE(List().getHidden(0));
    EXPECT_FALSE(List().getHidden(1)) << "its takeoff cells protect it";
    EXPECT_TRUE(List().getHidden(2));

    script->Push(mrNo, "Show All");
    mgr.Action("actUndeleteAll")->trigger();
    EXPECT_TRUE(List().getHidden(0)) << "No changes nothing";
    script->Push(mrYes, "Show All");
    mgr.Action("actUndeleteAll")->trigger();
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(List().getHidden(i)) << i;

    // The three requests are Hide All, the Show All answered with No and the one answered with
    // Yes; index 2 below is therefore the second Show All.
    ASSERT_EQ(3u, script->Asked().size());
    EXPECT_EQ((TDialogRequest{"Hide All", "This action will check (hide) all shown drawings. Do "
                                          "you want to hide all drawings?"}),
              script->Asked()[0]);
    EXPECT_EQ((TDialogRequest{"Show All", "This action will uncheck (show) all hidden drawings. "
                                          "Do you want to show all drawings?"}),
              script->Asked()[2]);
    EXPECT_TRUE(script->Unanswered().empty());
}

TEST_F(DwgMgrListTest, DescriptionsRefuseTypedCommasAndDropPastedOnes)
{
    AddTiff("a.tif");
    AddTiff("b.tif");
    mgr.SetDrawingIndex(0);
    script->Push(mrOk, "Description");
    mgr.edDescription->setFocus();
    // Typed keys arrive one by one: the comma is refused with the message queued above and the
    // typing goes on, so "Level,1" leaves "Level1".
    QTest::keyClicks(mgr.edDescription, "Level,1");
    EXPECT_EQ("Level1", mgr.edDescription->text().toStdString());
    ASSERT_EQ(1u, script->Asked().size());
    EXPECT_EQ((TDialogRequest{"Description", "Commas are not allowed in the description."}),
              script->Asked()[0]);
    EXPECT_EQ("Level1", List().getDescription(0));

    // Text set as a whole passes no key presses, so the comma is removed from the result instead:
    // "East, wing" keeps its space and becomes "East wing".
    mgr.edDescription->setText("East, wing");
    EXPECT_EQ("East wing", mgr.edDescription->text().toStdString());
    EXPECT_EQ("East wing", List().getDescription(0));
    EXPECT_EQ("", List().getDescription(1));
}

TEST_F(DwgMgrListTest, PropertyEditsReachEverySelectedDrawingAndUnitsKeepTheScales)
{
    FourDrawings();
    for (int i : {0, 2, 3}) {
        // The list's setters write to the drawing chosen here, so the index has to be set before
        // them in each round.
        List().SetDrawingIndex(i);
        List().SetScale("1/8\"=1'");
        List().SetFactor(96);
    }
    // Showing hidden drawings makes rows equal to indexes, so selecting rows 0 and 2 below means a
    // and c.
    SetShowHidden(true);
    mgr.SetDrawingIndex(0);
    mgr.SelectItems({0, 2});
    mgr.rgUnits->SetItemIndex(2);
    // Called directly after the item is set, to apply the choice to the selected drawings.
    mgr.rgUnitsClick();
    mgr.cbRoundUp->click();
    for (int i : {0, 2}) {
        EXPECT_EQ(2, List().getDrawingUnits(i)) << i;
        EXPECT_EQ("1/8\"=1'", List().getDrawingScale(i)) << i;
        EXPECT_EQ(96, List().getDrawingFactor(i)) << i;
        List().SetDrawingIndex(i);
        EXPECT_TRUE(List().RoundUp_Dwg()) << i;
    }
    // Drawing 3 had the same scale as the others but was not selected, so it keeps units 1 and
    // shows that the edit did not spread.
    EXPECT_EQ(1, List().getDrawingUnits(3)) << "not selected";
    List().SetDrawingIndex(3);
    EXPECT_FALSE(List().RoundUp_Dwg());
}

TEST_F(DwgMgrListTest, ScalingOneOfThreeSelectedDrawingsGivesTheOthersItsScale)
{
    AddTiff("a.tif");
    AddTiff("b.tif");
    AddTiff("c.tif");
    SetShowHidden(true);
    mgr.SetDrawingIndex(1);
    mgr.SelectItems({1, 0, 2});
    int askedUnits = 0;
    // Stands in for the scaling dialog and writes to drawing 1 alone, so whatever drawings 0 and 2
    // have afterwards was copied by the manager.
    mgr.OnScaleDrawing = [&](int units, TObject*) {
        askedUnits = units;
        List().SetDrawingIndex(1);
        List().SetUnits(3);
        List().SetDualScale(true);
        List().SetScale("1\"=20'");
        List().SetFactor(240);
        List().SetScaleY("1\"=10'");
        List().SetFactorY(120);
    };
    // With item 1 set, the event receives units 3, whereas item 2 is stored as units 2 elsewhere
    // in these tests; an item index must not be taken for a units value.
    mgr.rgUnits->SetItemIndex(1);
    mgr.Action("actScaleDrawing")->setEnabled(true);
    mgr.actScaleDrawingExecute();
    EXPECT_EQ(3, askedUnits);
    for (int i : {0, 2}) {
        EXPECT_EQ(3, List().getDrawingUnits(i)) << i;
        EXPECT_TRUE(List().getDrawingDualScale(i)) << i;
        EXPECT_EQ("1\"=20'", List().getDrawingScale(i)) << i;
        EXPECT_EQ(240, List().getDrawingFactor(i)) << i;
        EXPECT_EQ("1\"=10'", List().getDrawingScaleY(i)) << i;
        EXPECT_EQ(120, List().getDrawingFactorY(i)) << i;
    }
    EXPECT_EQ("b.tif, Page 1", CurrentText());
    // With dual scale on, the label joins the X and Y scales with a hyphen.
    EXPECT_EQ("Scale: 1\"=20'-1\"=10'", mgr.lblScale->text().toStdString());
}

TEST_F(DwgMgrListTest, LoadGivesNewDrawingsTheProjectDefaultsAndSelectsTheFirstNewOne)
{
    AddTiff("a.tif");
    AddTiff("b.tif", 1, true);
    mgr.SetDrawingIndex(0);
    // The defaults are set before the open action, because the manager gives them to drawings as
    // they are added.
    mgr.SetDefaultUnits(2);
    mgr.SetDefaultLengthRounding(2);
    mgr.SetDefaultRoundUp(true);
    mgr.SetUseDualScaleDefault(true);
    mgr.SetDualScaleDefault(true);
    mgr.SetDefaultCADColor(false);
    testing_support::WriteTestTiff(Path("n1.tif"), 60, 40, 1);
    testing_support::WriteTestTiff(Path("n2.tif"), 60, 40, 1);
    // The handler adds only paths, pages and sizes, so the units, rounding and display settings
    // checked below have to come from the manager.
    mgr.OnOpenDrawing = [this](TObject*) {
        List().AddDrawing(Path("n1.tif"), 1, 4, 4);
        List().AddDrawing(Path("n2.tif"), 1, 4, 4);
    };
    mgr.Action("actOpenDrawing")->trigger();
    // Fatal on purpose: the loop below reads indexes 2 and 3, which exist only if both files were
    // added.
    ASSERT_EQ(4, List().Count());
    for (int i : {2, 3}) {
        List().SetDrawingIndex(i);
        EXPECT_EQ(2, List().Units_Dwg()) << i;
        EXPECT_EQ(2, List().Rounding_Dwg()) << i;
        EXPECT_TRUE(List().RoundUp_Dwg()) << i;
        EXPECT_TRUE(List().DualScale_Dwg()) << i;
        EXPECT_FALSE(List().ShowColors_Dwg()) << i;
        EXPECT_TRUE(List().ShowThickLines_Dwg()) << i;
        EXPECT_TRUE(List().EnableHatches()) << i;
        EXPECT_EQ(0, mgr.GetCellCount(i)) << i;
    }
    EXPECT_EQ("n1.tif, Page 1", CurrentText()) << "the first new drawing, hidden ones not listed";
    // The first new drawing has index 2, behind a and the hidden b, while its row in the list is
    // 1.
    EXPECT_EQ(2, mgr.PendingDrawing());
}

// A CAD factor is shown relative to its units: 3936.9996 with units 2 and 1200 with units 1 both
// read 1.0000, while a raster factor of 96 is shown unchanged. The fourth case is dual but has no
// Y scale, so only the X values appear.
TEST_F(DwgMgrListTest, ScaleAndFactorTextsFollowTheDrawingKind)
{
    const struct {
        TbsFileType Kind;
        int Units;
        bool Dual;
        const char* ScaleY;
        double Factor;
        const char* Scale;
        const char* FactorText;
    } cases[] = {
        {bsft_CAD, 2, false, "", 3936.9996, "Scale: 1:1", "Factor: 1.0000"},
        {bsft_CAD, 1, false, "", 1200, "Scale: 1:1", "Factor: 1.0000"},
        {bsft_LEAD, 1, false, "", 96, "Scale: 1:1", "Factor: 96.0000"},
        {bsft_LEAD, 1, true, "", 96, "Scale: 1:1", "Factor: 96.0000"},
        {bsft_PDF, 3, true, "1:2", 96, "Scale: 1:1-1:2", "Factor: 96.0000-48.0000"},
    };
    for (const auto& c : cases) {
        // The Y factor is 48 in all cases, yet it shows up only in the last one, which is dual and
        // has a Y scale.
        const TDwgMgrScaleTexts texts =
            DwgMgrScaleTexts(c.Kind, c.Units, c.Dual, "1:1", c.ScaleY, c.Factor, 48);
        EXPECT_EQ(c.Scale, texts.Scale) << c.Factor;
        EXPECT_EQ(c.FactorText, texts.Factor) << c.Factor;
    }
    // The labels of the shown drawing use them.
    AddTiff("a.tif");
    List().SetDrawingIndex(0);
    List().SetScale("1/8\"=1'");
    List().SetFactor(96);
    // Showing the drawing fills the labels, so its scale and factor are written to the list
    // beforehand.
    mgr.SetDrawingIndex(0);
    EXPECT_EQ("Scale: 1/8\"=1'", mgr.lblScale->text().toStdString());
    EXPECT_EQ("Factor: 96.0000", mgr.lblFactor->text().toStdString());
}

TEST_F(DwgMgrListTest, ScaleAndRotateNeverReachADrawingWithCellsAndRotateNeedsOneItem)
{
    // Two cells block both actions, and so does a missing viewer. A bsft_CAD2 drawing can be
    // scaled but not rotated, and with two drawings selected scaling remains while rotating does
    // not.
    const struct {
        bool Viewer;
        int Cells;
        TbsFileType Kind;
        int Selected;
        bool Scale;
        bool Rotate;
    } cases[] = {
        {true, 0, bsft_LEAD, 1, true, true},   {true, 2, bsft_LEAD, 1, false, false},
        {false, 0, bsft_PDF, 1, false, false}, {true, 0, bsft_CAD2, 1, true, false},
        {true, 0, bsft_CAD, 2, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.Scale, DwgMgrScaleAllowed(c.Viewer, c.Cells)) << c.Cells << c.Kind;
        EXPECT_EQ(c.Rotate, DwgMgrRotateAllowed(c.Viewer, c.Cells, c.Kind, c.Selected))
            << c.Cells << c.Kind << c.Selected;
    }
    // Every place that enables them follows the rule: showing, and ending an annotation.
    AddTiff("a.tif");
    AddTiff("b.tif", 1, false, 4);
    mgr.SetDrawingIndex(1);
    EXPECT_FALSE(mgr.Action("actScaleDrawing")->isEnabled());
    EXPECT_FALSE(mgr.Action("actRotateDrawing")->isEnabled());
    // Ending an annotation sets the actions' states again, even with none in progress; the four
    // cells of b must keep scaling disabled here as well.
    mgr.EndAnnotation();
    EXPECT_FALSE(mgr.Action("actScaleDrawing")->isEnabled());
    // Drawing 0 has no cells and gets both actions, so it was the cells that held them back for
    // drawing 1.
    mgr.SetDrawingIndex(0);
    EXPECT_TRUE(mgr.Action("actScaleDrawing")->isEnabled());
    EXPECT_TRUE(mgr.Action("actRotateDrawing")->isEnabled());
}

TEST_F(DwgMgrListTest, InfoDescribesTheShownDrawingAndRotateShowsItAgainTurned)
{
    AddTiff("a.tif");
    mgr.SetDrawingIndex(0);
    script->Push(mrOk, "Drawing Information");
    mgr.Action("actDrawingInfo")->trigger();
    ASSERT_EQ(1u, script->Asked().size());
    EXPECT_NE(std::string::npos, script->Asked()[0].Text.find("a.tif"));

    int rotations = 0;
    // The handler only stores the rotation in the list. The viewer can have 9000 afterwards only
    // if the manager shows the drawing again from there.
    mgr.OnRotateDrawing = [&](TObject*) {
        ++rotations;
        List().SetDrawingIndex(0);
        List().SetRotation(9000);
    };
    mgr.Action("actRotateDrawing")->trigger();
    EXPECT_EQ(1, rotations);
    EXPECT_EQ(9000, mgr.LEADViewer->Rotation()) << "shown again with its rotation";
    EXPECT_EQ("a.tif, Page 1", CurrentText());
}

TEST_F(DwgMgrListTest, MissingConversionEventsRaiseAndTheListHandlersRunAgainAfterwards)
{
    AddTiff("a.tif");
    AddTiff("b.tif");
    // Keeps the fixture's handler, so that it can be put back once its absence has been tested.
    const TOnVisibleToAbsoluteEvent saved = mgr.OnAbsoluteToVisible;
    mgr.OnAbsoluteToVisible = nullptr;
    EXPECT_THROW(mgr.RefreshDrawingList(), eTarnMissingEvent);
    mgr.OnAbsoluteToVisible = saved;
    mgr.OnVisibleToAbsolute = nullptr;
    EXPECT_THROW(mgr.RefreshDrawingList(), eTarnMissingEvent);
    // Converts the row to an index in place through its reference argument. With both events set
    // again, the manager can select drawings as before.
    mgr.OnVisibleToAbsolute = [this](int& i, TObject*) { i = List().VisibleToAbsolute(i); };
    mgr.SetDrawingIndex(1);
    // The suppression was lowered by the exceptions: an edit reaches the drawing.
    mgr.rgUnits->SetItemIndex(2);
    // Units 2 differs from the 1 a new drawing has, so the check below fails if the handler is
    // still suppressed and ignores the edit.
    mgr.rgUnitsClick();
    EXPECT_EQ(2, List().getDrawingUnits(1));
}

} // namespace
} // namespace tarn
