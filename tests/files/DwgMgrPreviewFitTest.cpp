// The manager's preview as the host opens the manager: the drawing it was given is shown
// fitted to the viewer at once, with or without scroll bars, and the list beside the preview
// keeps its width from one opening to the next.

#include "tests/files/DwgMgrTestSupport.h"
#include "tests/support/RectText.h"
#include "tests/support/Screenshot.h"

#include "display/TarnCustomViewer.h"

#include <QApplication>
#include <QSplitter>

#include <cstdlib>

namespace tarn {
namespace {

using test::RectText;
using testing_support::DwgMgrFixture;

class DwgMgrPreviewFitTest : public DwgMgrFixture {
protected:
    // A bilevel scan of 1200 x 900 pixels at 200 dpi in a black frame 12 pixels wide.
    int AddFramedTiff(const std::string& name)
    {
        TRasterBitmap b = test::MonoBitmap(
            1200, 900, [](int x, int y) { return x < 12 || y < 12 || x >= 1188 || y >= 888; });
        b.XResolution = b.YResolution = 200;
        EXPECT_EQ(RASTER_SUCCESS, RasterSaveFile(Path(name), b, rffTiffG4, 0, 0, 0));
        return AddEntry(Path(name), 1, false, 0);
    }
    // A letter page whose edges are a black frame 12 points wide.
    int AddFramedPdf(const std::string& name)
    {
        testing_support::WriteAll(Path(name),
                                  test::MakeTestPdf(test::Pages({"12 w 6 6 600 780 re S"})));
        return AddEntry(Path(name), 1, false, 0);
    }
};

// Where the drawing lies in the selected viewer's drawing area as the window shows it, once
// the pixels its page asked of the render thread have arrived: the box of its dark or coloured
// pixels (the frames of the scan and the page, the DXF's coloured lines).
QRect DrawingShown(TTarnCustomViewer& viewer, const QRect& area)
{
    test::FinishRenderedViews(viewer);
    const QImage shown = viewer.grab().toImage();
    QRect drawing;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb c = shown.pixel(x, y);
            const int spread =
                std::max({qRed(c), qGreen(c), qBlue(c)}) - std::min({qRed(c), qGreen(c), qBlue(c)});
            if (qGray(c) < 90 || spread > 90)
                drawing |= QRect(x, y, 1, 1);
        }
    return drawing;
}

// The selected viewer's drawing area, in its own pixels.
QRect ViewerArea(TTarnCustomViewer& viewer)
{
    return {QPoint(0, 0), QSize(viewer.ViewerSize().X, viewer.ViewerSize().Y)};
}

// Runs the events the window has pending, round after round, until a round leaves the
// preview's drawing where it was, in the same viewer (at most twenty rounds): the picture the
// window keeps.
void RunEventsUntilThePreviewStays(TdlgAdvDwgMgr_OS& mgr)
{
    const auto shown = [&mgr] {
        TTarnCustomViewer* viewer = mgr.SelectedViewer();
        return std::pair(viewer, viewer ? DrawingShown(*viewer, ViewerArea(*viewer)) : QRect());
    };
    for (int round = 0; round < 20; ++round) {
        const auto before = shown();
        QApplication::processEvents();
        if (shown() == before)
            return;
    }
}

// The host chooses the drawing before the manager shows, with Scroll Bars as the takeoff window
// has them, and the manager opens on its Project page: when the Drawings page is brought up,
// its first picture, and the one it keeps once its events have run, has the whole drawing
// fitted to the viewer's drawing area and centred in it.
TEST_F(DwgMgrPreviewFitTest, TheDrawingChosenBeforeShowingIsShownFittedAtOnce)
{
    testing_support::WriteAll(Path("SirvellaXL.ini"), "[Drawing Manager]\r\nDefault Tab=1\r\n");
    const int tif = AddFramedTiff("scan.tif");
    const int pdf = AddFramedPdf("page.pdf");
    const int dxf = AddDxf("site.dxf");
    const struct {
        const char* Name;
        int Drawing;
    } drawings[] = {{"tif", tif}, {"pdf", pdf}, {"dxf", dxf}};
    for (const bool scrollBars : {true, false})
        for (const auto& [name, drawing] : drawings) {
            const std::string shot =
                std::string("DwgMgrPreviewFit_") + name + (scrollBars ? "_scroll_bars" : "");
            SCOPED_TRACE(shot);
            mgr.SetShowScrollBars(scrollBars);
            mgr.RefreshDrawingList();
            Show(drawing);
            mgr.show();
            ASSERT_EQ(mgr.tsProject, mgr.pcMain->currentWidget());
            mgr.pcMain->setCurrentWidget(mgr.tsDrawings);
            for (const bool settled : {false, true}) {
                const std::string when = settled ? "settled" : "shown";
                SCOPED_TRACE(when);
                if (settled)
                    RunEventsUntilThePreviewStays(mgr);
                TTarnCustomViewer* viewer = mgr.SelectedViewer();
                ASSERT_NE(nullptr, viewer);
                const QRect area = ViewerArea(*viewer);
                const QRect shown = DrawingShown(*viewer, area);
                test::SaveScreenshot(mgr, QString::fromStdString(shot + "_" + when));
                ASSERT_FALSE(shown.isNull()) << "the drawing is drawn";
                EXPECT_TRUE(area.contains(shown)) << RectText(shown) << " in " << RectText(area);
                EXPECT_TRUE(shown.width() >= area.width() * 9 / 10 ||
                            shown.height() >= area.height() * 9 / 10)
                    << RectText(shown) << " in " << RectText(area);
                EXPECT_LE(std::abs(shown.left() + shown.right() - area.right()), 4)
                    << RectText(shown) << " in " << RectText(area);
                EXPECT_LE(std::abs(shown.top() + shown.bottom() - area.bottom()), 4)
                    << RectText(shown) << " in " << RectText(area);
            }
            mgr.done(1);
            QApplication::processEvents();
        }
}

// Each opening shows the list panel as wide as the last one left it.
TEST_F(DwgMgrPreviewFitTest, TheListKeepsItsWidthFromOneOpeningToTheNext)
{
    testing_support::WriteAll(Path("SirvellaXL.ini"), "[Drawing Manager]\r\nDefault Tab=2\r\n");
    AddFramedTiff("scan.tif");
    mgr.RefreshDrawingList();
    std::vector<int> rights;
    for (int opening = 1; opening <= 4; ++opening) {
        mgr.show();
        QApplication::processEvents();
        QWidget* list = mgr.splList->widget(0);
        rights.push_back(list->mapTo(&mgr, QPoint(list->width(), 0)).x());
        if (opening == 1)
            test::SaveScreenshot(mgr, "DwgMgrListWidthFirstOpening");
        if (opening == 4)
            test::SaveScreenshot(mgr, "DwgMgrListWidthFourthOpening");
        mgr.done(1);
        QApplication::processEvents();
    }
    EXPECT_EQ(std::vector<int>(4, rights.front()), rights);
    // The width stored is the list panel's design width.
    EXPECT_EQ(330, mgr.splList->widget(0)->width());
}

} // namespace
} // namespace tarn
