// Style handling of the multi-drawing window: the Style menu's enabling per tablet action,
// simple style changes kept as the drawing list's defaults (and saved), the style setters
// tied to the rubber band, a new cell taking the toolbar's style, and style sets applied
// through SetStyle.

#include "tests/takeoff/OSTakeoffMultiTestSupport.h"

#include "platform/shell/HelpViewer.h"
#include "tests/support/Screenshot.h"
#include "ui/TarnAdvStylePalette.h"
#include "widgets/AdvStyleSet.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QTest>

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

// In a window 640 pixels wide the style name panel keeps its room while it shows a style's
// name, which is read whole; with styles not in use it is empty and gives its room to the
// drawing name, which then reaches the viewer type panel as that panel reaches the scale's.
// Either way the drawing is named by the end of its file name, and the scale is read whole, also
// that of the next run in the window still that wide.
TEST_F(OSTakeoffMultiStyleSetTest, AtSixHundredFortyPixelsOnlyAnEmptyStylePanelGivesItsRoomToTheName)
{
    const std::string scan = Tiff("A-201 Floor plan level 2 architectural.tif", 600, 400);
    const std::string metricScan = Tiff("A-202 Floor plan level 3 architectural.tif", 600, 400);
    const auto whole = [](const QLabel& panel) {
        return panel.fontMetrics().horizontalAdvance(panel.text()) <= panel.contentsRect().width();
    };
    for (const bool useStyles : {true, false}) {
        SCOPED_TRACE(useStyles ? "styles in use" : "styles not in use");
        window.SetUseStyles(useStyles);
        Drawing(scan, 1);
        Cell("A1", taArea);
        bool styleShown = false;
        std::string style;
        int styleWidth = 0, styleText = 0, styleRoom = 0, typeWidth = 0;
        // The gaps between the name and the type panel and between the type and scale panel.
        int nameGap = 0, typeGap = 0;
        // The window's width and what the name and the scale panel show, each with whether it
        // is read whole, in this run and the next.
        std::vector<int> widths;
        std::vector<std::string> names, scales;
        std::vector<bool> namesWhole, scalesWhole;
        std::vector<std::string> stylesShown;
        const auto read = [&] {
            widths.push_back(window.width());
            names.push_back(window.sbInfo[0]->text().toStdString());
            namesWhole.push_back(whole(*window.sbInfo[0]));
            scales.push_back(window.sbInfo[3]->text().toStdString());
            scalesWhole.push_back(whole(*window.sbInfo[3]));
        };
        Step([&] {
            if (useStyles)
                window.SetStyle(4);
            window.resize(640, window.height());
            QCoreApplication::processEvents();
            tarn::test::SaveScreenshot(window, useStyles ? "status_bar_640_styles"
                                                         : "status_bar_640_no_styles");
            const QLabel& panel = *window.sbInfo[1];
            styleShown = panel.isVisible();
            style = panel.text().toStdString();
            styleWidth = panel.width();
            styleText = panel.fontMetrics().horizontalAdvance(panel.text());
            styleRoom = panel.contentsRect().width();
            const QRect name = window.sbInfo[0]->geometry();
            const QRect type = window.sbInfo[2]->geometry();
            typeWidth = type.width();
            nameGap = type.left() - name.right();
            typeGap = window.sbInfo[3]->geometry().left() - type.right();
            read();
        });
        Trigger("actCancel");
        Run(taArea);
        // The next run measures a drawing at a metric scale, of a longer text.
        Drawing(metricScan, 1);
        Cell("A2", taArea, 2);
        Engine().SetUnits(2);
        Engine().SetScale("1:1000");
        Engine().SetFactor(3.937);
        if (useStyles)
            Engine().SetStyle(4);
        Step([&] {
            EXPECT_TRUE(QTest::qWaitFor([&] { return whole(*window.sbInfo[3]); }, 2000));
            tarn::test::SaveScreenshot(window, useStyles ? "status_bar_640_styles_metric"
                                                         : "status_bar_640_no_styles_metric");
            read();
            stylesShown.push_back(window.sbInfo[1]->text().toStdString());
        });
        Trigger("actCancel");
        Run(taArea);
        EXPECT_EQ(useStyles, styleShown);
        if (useStyles) {
            EXPECT_EQ("Interior", style);
            EXPECT_EQ(2 * typeWidth, styleWidth) << "its room at any size";
            EXPECT_LE(styleText, styleRoom) << "read whole";
        } else {
            EXPECT_EQ(typeGap, nameGap) << "no empty panel between the name and the type";
        }
        EXPECT_EQ((std::vector<int>{640, 640}), widths);
        EXPECT_EQ(std::vector<std::string>{useStyles ? "Interior" : ""}, stylesShown);
        ASSERT_EQ(2u, names.size());
        // "Dwg: ..." and the name's last characters: a dozen of them at least, and still the
        // end of its last word beside the long metric scale.
        const char* const tails[] = {"tectural.tif", "ural.tif"};
        for (size_t i = 0; i < names.size(); ++i)
            EXPECT_TRUE(names[i].starts_with("Dwg: ...") && names[i].ends_with(tails[i]))
                << names[i];
        EXPECT_EQ((std::vector<bool>{true, true}), namesWhole) << names[0] << " / " << names[1];
        EXPECT_EQ("Scale:   Factor: 0.0000", scales[0]);
        EXPECT_EQ("Scale: 1:1000(Metric)  Factor: 3.9370", scales[1]);
        EXPECT_EQ((std::vector<bool>{true, true}), scalesWhole) << scales[0] << " / " << scales[1];
    }
}

// Walls in red, glazing in green and doors in blue, each cell of the drawing taken off in
// its own style and holding that style's look, as the window stores it.
class OSTakeoffMultiAllCellsStyleTest : public OSTakeoffMultiTest {
protected:
    OSTakeoffMultiAllCellsStyleTest()
    {
        std::ofstream(styles, std::ios::binary)
            << "[Default]=0\r\n  Default=0,0,0,1,2,1\r\n[Plan]=2\r\n"
               "  Walls=255,0,0,2,1,3,4\r\n  Glazing=32768,0,0,3,1,4,4\r\n"
               "  Doors=16711680,0,0,2,1,5,4\r\n";
        window.SetUseStyles(true);
        window.SetInternalStyleFile(styles);
    }
    // A continuous line across the drawing at height y in `style`, with `extra` lines after.
    void StyledLine(const std::string& ref, int style, TColor color, int width, double y,
                    const std::vector<std::string>& extra = {})
    {
        Cell(ref, taContLine);
        auto& cells = dynamic_cast<TTarnCellListOS&>(*Engine().DrawingListOS().celllist());
        cells.SetStyle(style);
        cells.setStyleInfo(1, color, psSolid, width, veskpsCross);
        TTarnPointList& points = *Engine().CurrentList();
        points.Add(points.MakeLine(daMove, {60, y}));
        points.Add(points.MakeLine(daLine, {540, y}));
        for (const std::string& line : extra)
            points.Add(line);
    }
    // The selected viewer as painted now: a paint draws the takeoff on the viewer's overlay,
    // which the next paint shows.
    QImage Viewer()
    {
        window.SelectedViewer()->grab();
        QApplication::processEvents();
        return window.SelectedViewer()->grab().toImage();
    }
    // Pixels of each colour within 4 pixels of a drawing point on the viewer.
    struct TColours {
        int Red = 0, Green = 0, Blue = 0;
    };
    TColours Around(const QImage& image, double x, double y)
    {
        const TPoint at = Screen(x, y);
        TColours n;
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx) {
                if (!image.rect().contains(at.X + dx, at.Y + dy))
                    continue;
                const QColor c = image.pixelColor(at.X + dx, at.Y + dy);
                n.Red += c.red() > 200 && c.green() < 80 && c.blue() < 80 ? 1 : 0;
                n.Green += c.green() > 100 && c.red() < 80 && c.blue() < 80 ? 1 : 0;
                n.Blue += c.blue() > 200 && c.red() < 80 && c.green() < 80 ? 1 : 0;
            }
        return n;
    }
    std::string styles = dir.File("StyleSets.ini");
};

// "All Cells" shows every other cell in its own style's colour, its comment too, as the
// print preview does; the current cell keeps the selected style's.
TEST_F(OSTakeoffMultiAllCellsStyleTest, EveryCellIsDrawnInItsOwnStylesColour)
{
    Drawing(Tiff("plan.tif", 600, 400), 1);
    StyledLine(
        "A1", 3, 255, 2, 100,
        {"20,300,180", "27,0,0,1,255,-13,Arial,0,0,10,1,0,0,0", "21,0,0,Wall type W2", "22,0,0"});
    StyledLine("B2", 4, 32768, 3, 250);
    StyledLine("C3", 5, 16711680, 2, 330);
    QImage shown;
    int selected = -1;
    Step([this] { window.SetStyle(5); });
    Trigger("actViewTakeoffAll");
    Step([&] {
        shown = Viewer();
        selected = window.StyleSetControl().StyleIndex();
        tarn::test::SaveScreenshot(window, "AllCellsInTheirStylesColours");
        shown.save(QStringLiteral(TARN_SCREENSHOT_DIR) +
                   "/AllCellsInTheirStylesColours-Viewer.png");
    });
    Trigger("actClose");
    Run(taContLine);
    ASSERT_FALSE(shown.isNull());
    struct TCase {
        const char* Name;
        TTarnRealPoint At;
        int TColours::*Own;
    };
    const TCase cases[] = {
        {"the wall run", {200, 100}, &TColours::Red},
        {"the wall's comment box", {300, 180}, &TColours::Red},
        {"the glazing run", {200, 250}, &TColours::Green},
        {"the current cell's door run", {200, 330}, &TColours::Blue},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TColours n = Around(shown, c.At.X, c.At.Y);
        EXPECT_GT(n.*c.Own, 0) << "in its style's colour";
        EXPECT_EQ(n.Red + n.Green + n.Blue, n.*c.Own) << "in no other style's colour";
    }
    EXPECT_EQ("C3", Engine().CurrentCells()->CellRef());
    EXPECT_EQ(5, selected) << "the style set keeps the current cell's style selected";
    EXPECT_EQ(16711680u, Engine().LineColor());
}

} // namespace
} // namespace tarn
