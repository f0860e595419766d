// The viewer mouse interface over a CAD viewer: every move counts as moved there.
#include "display/TarnViewerMouseIF.h"
#include "display/cad/TarnAdvDXFViewer.h"

#include <QMenu>
#include <gtest/gtest.h>

namespace tarn {
namespace {

TEST(ViewerMouseIFOverCAD, EveryMoveOfACadViewerIsMoved)
{
    TTarnAdvDXFViewer viewer;
    TTarnViewerMouseIF mouse;
    mouse.SetViewer(&viewer);
    mouse.SetMinimumMove(10);
    mouse.SetEnabled(true);
    mouse.SetMouseAction(osm_Draw);
    std::vector<bool> moved;
    mouse.OnMousePoint = [&](int, TShiftState, int, int, bool Moved, TObject*) {
        moved.push_back(Moved);
    };
    mouse.SetOld_X(100);
    mouse.SetOld_Y(100);
    // One pixel from the last point: far below the minimum move a raster viewer needs.
    viewer.OnMouseMove(0, 101, 100, &viewer);
    viewer.OnMouseMove(0, 101, 101, &viewer);
    EXPECT_EQ(moved, (std::vector<bool>{true, true}));
}

} // namespace
} // namespace tarn
