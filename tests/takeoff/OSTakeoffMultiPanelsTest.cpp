// The multi-drawing window's panels with a drawing loaded in a run: toolbar widths that follow
// the screen's pixels per inch, the CAD scale panel and the drawing information box.

#include "tests/takeoff/OSTakeoffMultiTestSupport.h"

#include "display/cad/TarnAdvDXFViewer.h"
#include "takeoff/fAdvOSTakeoffMultiRules.h"
#include "tests/display/cad/CadViewerDrawings.h"
#include "ui/base/ScreenInfo.h"

#include <QLabel>
#include <QToolBar>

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

} // namespace
} // namespace tarn
