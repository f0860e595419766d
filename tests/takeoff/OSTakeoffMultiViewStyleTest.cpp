// Style handling of the multi-drawing window: the Style menu's enabling per tablet action,
// simple style changes kept as the drawing list's defaults (and saved), the style setters
// tied to the rubber band, a new cell taking the toolbar's style, and style sets applied
// through SetStyle.

#include "tests/takeoff/OSTakeoffMultiTestSupport.h"

#include "platform/shell/HelpViewer.h"
#include "ui/TarnAdvStylePalette.h"
#include "widgets/AdvStyleSet.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>

#include <fstream>

namespace tarn {
namespace {

using testing_support::OSTakeoffMultiTest;
using testing_support::ReadAll;

TEST_F(OSTakeoffMultiTest, StyleMenuIsDisabledWhileNoTakeoffIsMeasured)
{
    Drawing(dir.File("plan.tif"), 1);
    Cell("A1", taCount);
    const std::pair<TTabletAction, bool> cases[] = {
        {taNone, false},         {taScale, false}, {taPrint, false}, {taDeskew, false},
        {taRotateDeskew, false}, {taCount, true},  {taArea, true},   {taAnnotate, true},
    };
    for (const auto& [action, enabled] : cases) {
        window.SetTabletAction(action);
        emit window.mnuMain->aboutToShow();
        EXPECT_EQ(enabled, window.mnuStyle->isEnabled()) << action;
        EXPECT_EQ(enabled, window.mnuSimpleStyle->isEnabled()) << action;
    }
    window.SetTabletAction(taNone);
}

// Each change of the Style toolbar becomes the drawing list's default, so the next start
// saves it as "Last Line Color" and the other four.
TEST_F(OSTakeoffMultiTest, SimpleStyleChangesBecomeTheDefaultsThatAreSaved)
{
    Drawing(Tiff("plan.tif", 600, 400), 1);
    Cell("A1", taArea);
    // The drawing's own colour is red; the takeoff changes it to black.
    Step([this] {
        window.cmbColor->setCurrentIndex(window.cmbColor->findText("Black"));
        window.seWidth->setValue(3);
        window.cmbLineStyle->setCurrentIndex(2);
        window.cmbPointStyle->setCurrentIndex(3);
        window.cmbFill->setCurrentIndex(7);
    });
    Trigger("actClose");
    Run(taArea);
    const TTarnDrawingListOS& list = Engine().DrawingListOS();
    EXPECT_EQ(0u, list.DefaultLineColor());
    EXPECT_EQ(3, list.DefaultLineWidth());
    EXPECT_EQ(psDot, list.DefaultLineStyle());
    EXPECT_EQ(veskpsCircle, list.DefaultPointStyle());
    EXPECT_EQ(7, list.DefaultFillStyle());
    EXPECT_EQ(0u, Engine().LineColor()) << "the takeoff itself has the colour";

    const std::string text = ReadAll(ini);
    for (const char* key : {"Last Line Color=0", "Last Line Width=3", "Last Line Style=2",
                            "Last Point Style=3", "Last Fill Pattern=7"})
        EXPECT_NE(std::string::npos, text.find(key)) << key;
}

TEST_F(OSTakeoffMultiTest, StyleSettersColourTheRubberBandAndRefuseWhileBusy)
{
    Drawing(Tiff("plan.tif", 600, 400), 1);
    Cell("A1", taContLine);
    TColor bandColour = 0;
    TColor refused = 0;
    Step([&] {
        window.SetLineColor(0x00FF00);
        bandColour = window.RubberBand.LineColor();
        window.fbtnBusy = true;
        window.SetLineColor(0x123456);
        refused = Engine().LineColor();
        window.fbtnBusy = false;
        window.SetLineWidth(4);
        window.SetLineStyle(psDash);
        window.SetPointStyle(veskpsTriangle);
        window.SetFillStyle(9);
    });
    Trigger("actClose");
    Run(taContLine);
    EXPECT_EQ(0x00FF00u, bandColour);
    EXPECT_EQ(0x00FF00u, refused) << "no colour while another button operation runs";
    EXPECT_EQ(4, Engine().LineWidth());
    EXPECT_EQ(psDash, Engine().LineStyle());
    EXPECT_EQ(veskpsTriangle, Engine().PointStyle());
    EXPECT_EQ(9, Engine().FillStyle());
}

// A cell the engine makes during a run asks for its style: it takes the toolbar's choices.
TEST_F(OSTakeoffMultiTest, ANewCellTakesTheToolbarsStyle)
{
    Drawing(Tiff("plan.tif", 600, 400), 1);
    Cell("A1", taCount);
    Step([this] {
        window.cmbColor->setCurrentIndex(window.cmbColor->findText("Black"));
        window.seWidth->setValue(5);
        window.cmbPointStyle->setCurrentIndex(4);
        Engine().ChangeSRC("B7");
    });
    Trigger("actClose");
    Run(taCount);
    EXPECT_EQ("B7", Engine().SRC());
    EXPECT_EQ(0u, Engine().LineColor()) << "not the drawing's red";
    EXPECT_EQ(5, Engine().LineWidth());
    EXPECT_EQ(veskpsTriangle, Engine().PointStyle());
}

class OSTakeoffMultiStyleSetTest : public OSTakeoffMultiTest {
protected:
    OSTakeoffMultiStyleSetTest()
    {
        std::ofstream(styles, std::ios::binary)
            << "[Default]=0\r\n  Default=0,0,0,1,2,1\r\n[Walls]=2\r\n"
               "  Exterior=255,12,0,2,3,3,4,EX\r\n  Interior=65280,1,2,1,4,4\r\n";
        window.SetUseStyles(true);
        window.SetInternalStyleFile(styles);
    }
    std::string styles = dir.File("StyleSets.ini");
};

// A different style index is selected and applied; the same one again changes nothing.
TEST_F(OSTakeoffMultiStyleSetTest, SetStyleSelectsAndReappliesTheStyle)
{
    Drawing(Tiff("plan.tif", 600, 400), 1);
    Cell("A1", taArea);
    std::vector<int> indexes;
    TColor band = 0;
    std::string name;
    Step([&] {
        window.SetStyle(4);
        indexes.push_back(Engine().Style());
        band = window.RubberBand.LineColor();
        name = window.sbInfo[1]->text().toStdString();
        window.StyleSetControl().SetStyleIndex(3);
        window.SetStyle(4); // the engine's own style: nothing happens
        indexes.push_back(window.StyleSetControl().StyleIndex());
        window.SetStyle(3);
        indexes.push_back(Engine().Style());
    });
    Trigger("actClose");
    Run(taArea);
    EXPECT_EQ((std::vector<int>{4, 3, 3}), indexes);
    EXPECT_EQ(65280u, band) << "the rubber band takes the style's colour";
    EXPECT_EQ("Interior", name);
    EXPECT_EQ(3, window.Style());
    EXPECT_EQ(255u, Engine().LineColor());
    EXPECT_EQ(3, Engine().DrawingListOS().Style());
}

// "Style Palette" (shown only with styles) switches the palette on and off; styles switched
// off take the palette away.
TEST_F(OSTakeoffMultiStyleSetTest, StylePaletteItemAndUseStylesShowAndHideThePalette)
{
    Drawing(Tiff("plan.tif", 600, 400), 1);
    Cell("A1", taArea);
    std::vector<bool> shown;
    bool itemVisible = false, itemChecked = false;
    Step([&] {
        window.AutoHideStylePalette = false; // the settings are restored when the run starts
        emit window.mnuView->aboutToShow();
        itemVisible = window.mnuStylePalette->isVisible();
        window.mnuStylePalette->trigger();
        shown.push_back(window.pnlPalette->isVisible());
        emit window.mnuView->aboutToShow();
        itemChecked = window.mnuStylePalette->isChecked();
        window.SetUseStyles(false);
        shown.push_back(window.pnlPalette->isVisible());
        window.SetUseStyles(true);
        shown.push_back(window.pnlPalette->isVisible());
        window.mnuStylePalette->trigger();
        shown.push_back(window.pnlPalette->isVisible());
    });
    Trigger("actClose");
    Run(taArea);
    EXPECT_TRUE(itemVisible);
    EXPECT_TRUE(itemChecked);
    EXPECT_EQ((std::vector<bool>{true, false, true, false}), shown);
    EXPECT_FALSE(window.ShowStylePalette);
}

// A palette click under the help cursor shows help and chooses no style.
TEST_F(OSTakeoffMultiStyleSetTest, PaletteClickUnderTheHelpCursorShowsHelpOnly)
{
    Drawing(dir.File("plan.tif"), 1);
    Cell("A1", taArea);
    TRecordingHelpViewer help;
    ScopedHelpViewer scopedHelp(&help);
    window.HelpContext = 3600;
    window.SetHelpCursor(true);
    window.AdvStylePalette->OnStyleSelect(4, nullptr);
    EXPECT_FALSE(window.HelpCursor());
    EXPECT_NE(4, Engine().Style());
    ASSERT_EQ(1u, help.Calls.size());
    EXPECT_EQ(3600, help.Calls[0].Context);
    window.AdvStylePalette->OnStyleSelect(4, nullptr);
    EXPECT_EQ(4, Engine().Style());
    EXPECT_EQ(65280u, Engine().LineColor());
}

} // namespace
} // namespace tarn
