// Runs of the multi-drawing window on drawings read through the open dialog's loaders.

#include "tests/takeoff/OSTakeoffMultiTestSupport.h"

#include "model/PointList.h"

#include <QAction>

namespace tarn {
namespace {

using testing_support::OSTakeoffMultiTest;

TEST_F(OSTakeoffMultiTest, CountOnARasterDrawingLoadsItThroughTheOpenDialogAndRecordsClicks)
{
    const std::string tif = Tiff("plan.tif", 1000, 800);
    Drawing(tif, 1);
    Cell("A1", taCount);
    Click(100, 100);
    Click(500, 300);
    Click(900, 700);
    Step([this] { test::SaveScreenshot(window, "multi_raster_count"); });
    Trigger("actClose");

    EXPECT_EQ(1, Run(taCount));
    EXPECT_EQ(window.LEADViewer, window.SelectedViewer());
    EXPECT_EQ(tif, window.LEADViewer->FullFileName());
    EXPECT_EQ(3, window.digCount());
    EXPECT_EQ(10.0, window.fMoveDelta);
    EXPECT_EQ(tv_Raster, Engine().ViewerType());
    EXPECT_EQ(200, Engine().DpiX());
    EXPECT_EQ(1000, Engine().SizeX());
    EXPECT_EQ(800, Engine().SizeY());
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(3u, lines.size());
    ASSERT_EQ(3u, Clicked.size());
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(PointLine(2, Clicked[i]), lines[i]);
    EXPECT_NEAR(500, Clicked[1].X, 1) << "the click lands on the drawing point";
}

} // namespace
} // namespace tarn
