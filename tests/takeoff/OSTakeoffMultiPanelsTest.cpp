// The multi-drawing window's panels with a drawing loaded in a run: toolbar widths that follow
// the screen's pixels per inch, the CAD scale panel and the drawing information box.

#include "tests/takeoff/OSTakeoffMultiTestSupport.h"

#include "display/cad/TarnAdvDXFViewer.h"
#include "takeoff/fAdvOSTakeoffMultiRules.h"
#include "tests/display/cad/CadViewerDrawings.h"
#include "widgets/ScreenInfo.h"

#include <QLabel>
#include <QToolBar>
#include <map>

namespace tarn {
namespace {

using testing_support::OSTakeoffMultiTest;
using testing_support::WriteAll;

TEST_F(OSTakeoffMultiTest, CadRunShowsItsFactorPanelScaledToolbarsAndInformation)
{
    // A screen of 144 pixels per inch: the toolbars are half as wide again as at 96.
    ScopedScreenMetrics wide{{144, 1920, 1080, {0, 0, 1920, 1080}}};
    const std::string dxf = dir.File("plan.dxf");
    WriteAll(dxf, test::LayeredDrawing().Ascii());
    Drawing(dxf, 0);
    Cell("C3", taCount, 2);
    Engine().SetFactor(100);
    int measurementWidth = 0, finishWidth = 0;
    std::string factorPanel, statusPanel, information;
    Step([&] {
        measurementWidth = window.atbMeasurement->minimumWidth();
        finishWidth = window.atbFinish->minimumWidth();
        factorPanel = window.Label3->text().toStdString();
        statusPanel = window.sbInfo[3]->text().toStdString();
        information = window.GetDrawingInformation();
        test::SaveScreenshot(window, "multi_cad_panels_144dpi");
    });
    Trigger("actClose");

    EXPECT_EQ(1, Run(taCount));
    EXPECT_EQ(window.CADViewer(), window.SelectedViewer());
    EXPECT_EQ(ScaledToolbarWidth(310, 144), measurementWidth);
    EXPECT_EQ(ScaledToolbarWidth(47, 144), finishWidth);
    EXPECT_EQ(CADFactorText(2, Engine().Factor(), Engine().DualScale(), Engine().FactorY()),
              factorPanel);
    EXPECT_EQ(0u, factorPanel.find("Factor: "));
    EXPECT_EQ(window.Label4->text().toStdString() + "  " + factorPanel, statusPanel)
        << "the status panel repeats the scale and the factor";
    EXPECT_NE(std::string::npos, information.find("\nUnits: Metric\n")) << information;
    EXPECT_NE(std::string::npos, information.find("X Factor: ")) << information;
}

// Every toolbar a run shows is as wide as its width at 96 pixels per inch scaled to the
// screen: the Drawing toolbar of a drawing run and the Style toolbar of a takeoff with styles
// among them.
TEST_F(OSTakeoffMultiTest, EveryShownToolbarIsScaledToTheScreen)
{
    ScopedScreenMetrics wide{{144, 1920, 1080, {0, 0, 1920, 1080}}};
    const std::map<std::string, int> widths96 = {
        {"atbMenu", 94},     {"atbMeasurement", 310}, {"atbScale", 139},    {"atbDrawing", 103},
        {"atbTakeoff", 103}, {"atbZoom", 71},         {"atbStyle", 185},    {"atbSimpleStyle", 287},
        {"atbVector", 100},  {"atbCAD", 200},         {"atbRounding", 117}, {"atbSnap", 121},
        {"atbView", 80},     {"atbFinish", 47}};
    const std::string styles = dir.File("StyleSets.ini");
    WriteAll(styles, "[Default]=0\r\n  Default=0,0,0,1,2,1\r\n");
    window.SetInternalStyleFile(styles);
    Drawing(Tiff("plan.tif", 600, 400), 1);
    struct Case {
        TTabletAction Action;
        bool UseStyles;
        const char* Shown;
    };
    // The takeoff loads the drawing, which the drawing run then shows.
    for (const Case& c : {Case{taCount, true, "atbStyle"}, Case{taNone, false, "atbDrawing"}}) {
        SCOPED_TRACE(c.Shown);
        window.SetUseStyles(c.UseStyles);
        Cell("A1", c.Action);
        std::map<std::string, int> shown;
        Step([&] {
            for (const QToolBar* bar : window.findChildren<QToolBar*>())
                if (bar->isVisible())
                    shown[bar->objectName().toStdString()] = bar->minimumWidth();
            test::SaveScreenshot(window, QString("multi_toolbars_144dpi_") + c.Shown);
        });
        Trigger("actClose");
        Run(c.Action);
        EXPECT_EQ(1u, shown.count(c.Shown));
        for (const auto& [name, width] : shown) {
            const auto width96 = widths96.find(name);
            ASSERT_NE(widths96.end(), width96) << name;
            EXPECT_EQ(ScaledToolbarWidth(width96->second, 144), width) << name;
        }
    }
}

} // namespace
} // namespace tarn
