// The manager's layer panel as a person reads it: a layer name that fits the panel is shown
// whole, not shortened with an ellipsis as if the panel were narrower than it is.

#include "tests/files/DwgMgrTestSupport.h"
#include "tests/support/Screenshot.h"

#include "display/layers/TarnLayerGrid.h"
#include "display/layers/TarnLayerPanel_II.h"

#include <QFontMetrics>
#include <QTabWidget>

namespace tarn {
namespace {

using testing_support::DwgMgrFixture;

class DwgMgrLayerNamesTest : public DwgMgrFixture {};

// How wide the ink of the name in row `row` of the grid is, in pixels.
int NameInkWidth(TTarnLayerGrid& grid, int row)
{
    const QRect cell = grid.visualItemRect(grid.item(row, grid.NameColumn));
    const QImage shown = grid.viewport()->grab().toImage();
    // The cell's own background is the commonest colour along its top row.
    const QRgb paper = shown.pixel(cell.right() - 1, cell.top());
    int left = cell.right(), right = cell.left() - 1;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            if (std::abs(qGray(shown.pixel(x, y)) - qGray(paper)) > 80) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return right - left + 1;
}

// "Doors" and "Walls" are shorter than the panel's name column can be: both show whole, on the
// current row too, as the panel shows them at that width anywhere else, also when the panel
// comes back for the CAD drawing after a scan and a PDF page were shown.
TEST_F(DwgMgrLayerNamesTest, AShortLayerNameIsShownWhole)
{
    AddTiff("a.tif");
    AddPdf("plan.pdf");
    const int dxf = AddDxf("site.dxf");
    ShowWindow();
    mgr.pcMain->setCurrentWidget(mgr.tsDrawings);
    QApplication::processEvents();
    for (int i = 0; i <= dxf; ++i) {
        Show(i);
        QApplication::processEvents();
    }
    ASSERT_TRUE(mgr.LayerPanelShown());
    TTarnLayerGrid& grid = *mgr.LayerPanel->Grid;
    Screenshot("DwgMgrLayerNames");
    const QFontMetrics metrics(grid.font());
    int rows = 0;
    for (int row = 0; row < grid.RowCount(); ++row) {
        const std::string name = grid.CellText(grid.NameColumn, row);
        if (name != "Doors" && name != "Walls")
            continue;
        ++rows;
        SCOPED_TRACE(name);
        // The whole name's ink is as wide as the name less its side bearings; "Do..." is
        // narrower by several pixels.
        EXPECT_GE(NameInkWidth(grid, row),
                  metrics.horizontalAdvance(QString::fromStdString(name)) - 3);
    }
    EXPECT_EQ(2, rows);
}

} // namespace
} // namespace tarn
