// The multi-drawing window's viewer set-up for each kind of drawing, its tablet context and
// its mouse and key input: modifier keys and the pop-up put aside while Shift is held.

#include "tests/takeoff/OSTakeoffMultiTestSupport.h"

#include "display/cad/TarnAdvDXFViewer.h"
#include "tests/display/cad/CadViewerDrawings.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QToolBar>
#include <QWheelEvent>

namespace tarn {
namespace {

using testing_support::OSTakeoffMultiTest;
using testing_support::WriteAll;

// The viewer chosen for each kind of drawing, with its move step, layer actions and toolbars.
TEST_F(OSTakeoffMultiTest, SelectedViewerIsSetUpForEachKindOfDrawing)
{
    const std::string tif = Tiff("plan.tif", 1000, 800);
    const std::string dxf = dir.File("plan.dxf");
    WriteAll(dxf, test::LayeredDrawing().Ascii());
    struct Case {
        std::string File;
        int Page;
        bool Cad;
        bool Layers;
        double MoveDelta;
    };
    for (const Case& c : std::vector<Case>{{tif, 1, false, false, 10.0},
                                           {dxf, 0, true, true, 0.01},
                                           {tif, 1, false, false, 10.0}}) {
        SCOPED_TRACE(c.File);
        ASSERT_TRUE(window.LoadDrawingFile(c.File, c.Page, false));
        EXPECT_EQ(c.Cad, window.SelectedIsCAD());
        EXPECT_EQ(c.Cad ? window.CADViewer() : static_cast<TTarnCustomViewer*>(window.LEADViewer),
                  window.SelectedViewer());
        EXPECT_EQ(c.Cad, window.DXFViewer->isVisibleTo(&window));
        EXPECT_EQ(!c.Cad, window.LEADViewer->isVisibleTo(&window));
        EXPECT_EQ(c.MoveDelta, window.fMoveDelta);
        EXPECT_EQ(c.Cad, window.GetCADScaling());
        EXPECT_EQ(c.Layers, window.Action("actViewLayerList")->isEnabled());
        EXPECT_EQ(c.Layers, window.Action("actSelectLayers")->isEnabled());
        EXPECT_EQ(c.Layers, window.Action("actSelectEntity")->isEnabled());
        EXPECT_EQ(c.Cad, window.atbCAD->isVisibleTo(&window));
        EXPECT_FALSE(window.atbVector->isVisibleTo(&window));
        EXPECT_EQ(window.popView, window.SelectedViewer()->ViewPopupMenu());
    }
}

// The tablet context takes the viewer's resolution: per inch, per centimetre for metric
// cells, and the screen's when the drawing has none.
TEST_F(OSTakeoffMultiTest, TabletContextTakesTheResolutionOfTheDrawing)
{
    const std::string tif = Tiff("plan.tif", 1000, 800);
    ASSERT_TRUE(window.LoadDrawingFile(tif, 1, false));
    struct Case {
        int Units;
        int Dpi;
        double Res;
        int AxisUnits;
    };
    for (const Case& c : std::vector<Case>{
             {1, 200, 200, 1}, {3, 200, 200, 1}, {2, 200, 200 / 2.54, 2}, {2, 0, 96, 1}}) {
        SCOPED_TRACE(std::to_string(c.Units) + " " + std::to_string(c.Dpi));
        window.SetUnits(c.Units);
        window.LEADViewer->SetDpiX(c.Dpi);
        window.LEADViewer->SetDpiY(c.Dpi);
        EXPECT_EQ(1, window.OpenTabletContext());
        EXPECT_DOUBLE_EQ(c.Res, Engine().XRes());
        EXPECT_DOUBLE_EQ(c.Res, Engine().YRes());
        EXPECT_EQ(c.AxisUnits, Engine().XAxis()->axUnits);
        EXPECT_EQ(c.AxisUnits, Engine().YAxis()->axUnits);
    }
}

// Clicks with Shift or Control held take no point; Shift puts the viewer's pop-up aside
// until it is released.
TEST_F(OSTakeoffMultiTest, ShiftOrControlClicksTakeNoPointAndShiftPutsThePopupAside)
{
    const std::string tif = Tiff("plan.tif", 1000, 800);
    Drawing(tif, 1);
    Cell("A1", taCount);
    Click(100, 100);
    Click(200, 100, ssShift);
    Click(300, 100, ssCtrl);
    QMenu* whileShift = nullptr;
    QMenu* afterShift = nullptr;
    Step([&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
        QCoreApplication::sendEvent(&window, &press);
        whileShift = window.LEADViewer->ViewPopupMenu();
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &release);
        afterShift = window.LEADViewer->ViewPopupMenu();
    });
    Click(400, 100);
    Trigger("actClose");

    EXPECT_EQ(1, Run(taCount));
    EXPECT_EQ(2, window.digCount()) << "only the plain clicks";
    EXPECT_EQ(nullptr, whileShift);
    EXPECT_EQ(window.popView, afterShift);
}

// Mouse events as Qt delivers them to the viewer. A double click on one spot adds one point;
// any move in between, even one within the move step, lets the second click add its point.
TEST_F(OSTakeoffMultiTest, DoubleClickAddsOnePointUnlessTheMouseMovedBetween)
{
    const std::string tif = Tiff("plan.tif", 1000, 800);
    Drawing(tif, 1);
    enum TKind { Press, Release, DoubleClick, Move };
    struct Event {
        TKind Kind;
        double X, Y; // drawing point
    };
    struct Case {
        const char* Name;
        std::vector<Event> Events;
        size_t Points;
    };
    const std::vector<Event> thenElsewhere = {{Press, 600, 200}, {Release, 600, 200}};
    const auto with = [&](std::vector<Event> events) {
        events.insert(events.end(), thenElsewhere.begin(), thenElsewhere.end());
        return events;
    };
    const Case cases[] = {
        {"double click",
         with({{Press, 200, 200},
               {Release, 200, 200},
               {DoubleClick, 200, 200},
               {Release, 200, 200}}),
         2},
        {"two clicks on one spot",
         with({{Press, 200, 200}, {Release, 200, 200}, {Press, 200, 200}, {Release, 200, 200}}), 2},
        {"a small move between two clicks",
         with({{Press, 200, 200},
               {Release, 200, 200},
               {Move, 205, 200},
               {Press, 205, 200},
               {Release, 205, 200}}),
         3},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Cell("A" + std::to_string(++row), taContLine);
        Step([&] {
            QWidget* box = window.LEADViewer->PaintBox();
            for (const Event& e : c.Events) {
                const TPoint p = Screen(e.X, e.Y);
                const QPointF at(p.X, p.Y);
                const QPointF global = box->mapToGlobal(at);
                const auto send = [&](QEvent::Type type, Qt::MouseButton button,
                                      Qt::MouseButtons buttons) {
                    QMouseEvent event(type, at, global, button, buttons, Qt::NoModifier);
                    QCoreApplication::sendEvent(box, &event);
                };
                switch (e.Kind) {
                case Press:
                    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
                    break;
                case DoubleClick:
                    send(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton);
                    break;
                case Release:
                    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
                    break;
                case Move:
                    send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
                    break;
                }
            }
            test::SaveScreenshot(window, "multi_double_click");
        });
        Trigger("actClose");
        EXPECT_EQ(1, Run(taContLine));
        EXPECT_EQ(c.Points, Lines().size()) << ::testing::PrintToString(Lines());
    }
}

// Resting near an edge scrolls after 2 s and then every 150 ms; leaving the edge stops it.
TEST_F(OSTakeoffMultiTest, AutoScrollAtAnEdgeAfterTwoSecondsThenEvery150Ms)
{
    const std::string tif = Tiff("plan.tif", 4000, 3000);
    Drawing(tif, 1);
    Cell("A1", taCount);
    struct Seen {
        TTarnScrollMode Mode = 0;
        bool Enabled = false;
        int Interval = 0;
    };
    std::vector<Seen> seen;
    const auto record = [&] {
        seen.push_back(
            {window.ScrollMode(), window.timScroll.Enabled(), window.timScroll.Interval()});
    };
    Step([&] {
        window.SetEnableAutoScroll(true);
        // The run shows the takeoff cursor, under which the view scrolls.
        EXPECT_GE(window.LEADViewer->TakeoffCursor(), 1781);
        EXPECT_LE(window.LEADViewer->TakeoffCursor(), 1783);
        const int w = window.LEADViewer->ImageWidth();
        const int h = window.LEADViewer->ImageHeight();
        window.ViewerMouseMove(0, w - 2, h / 2); // the right edge
        record();
        window.timScroll.Elapse(); // 2 s later
        record();
        window.timScroll.Elapse(); // 150 ms later
        record();
        window.ViewerMouseMove(0, w / 2, h / 2); // back in the middle
        record();
        window.ViewerMouseMove(0, 2, 2); // the top-left corner
        record();
    });
    Trigger("actClose");

    EXPECT_EQ(1, Run(taCount));
    ASSERT_EQ(5u, seen.size());
    EXPECT_EQ(2, seen[0].Mode);
    EXPECT_TRUE(seen[0].Enabled);
    EXPECT_EQ(2000, seen[0].Interval);
    EXPECT_TRUE(seen[1].Enabled);
    EXPECT_EQ(150, seen[1].Interval);
    EXPECT_EQ(150, seen[2].Interval);
    EXPECT_EQ(0, seen[3].Mode);
    EXPECT_FALSE(seen[3].Enabled);
    EXPECT_EQ(1 | 4, seen[4].Mode);
    EXPECT_EQ(2000, seen[4].Interval);
}

// Close Area is ignored while a circle waits for its radius point.
TEST_F(OSTakeoffMultiTest, CloseAreaIsIgnoredInsideACircle)
{
    const std::string tif = Tiff("plan.tif", 1000, 800);
    Drawing(tif, 1);
    Cell("A1", taArea);
    Trigger("actCircle");
    Click(500, 400);
    size_t before = 0, after = 0;
    Step([&] {
        before = Lines().size();
        window.Action("actCloseArea_EndLine")->trigger();
        after = Lines().size();
    });
    Trigger("actCancel");
    Run(taArea);
    EXPECT_GT(before, 0u);
    EXPECT_EQ(before, after) << "no closing point inside the circle";
    EXPECT_TRUE(script->Unanswered().empty()) << "ignored without a message";
}

// The wheel zooms the raster viewer only while the pointer is over it.
TEST_F(OSTakeoffMultiTest, WheelZoomsOnlyOverTheRasterViewer)
{
    const std::string tif = Tiff("plan.tif", 2000, 1600);
    Drawing(tif, 1);
    Cell("A1", taCount);
    double fit = 0, outside = 0, over = 0;
    const auto wheel = [this](QPoint inWindow) {
        QWheelEvent event(QPointF(inWindow), QPointF(window.mapToGlobal(inWindow)), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&window, &event);
    };
    Step([&] {
        fit = window.LEADViewer->Scale();
        // The viewer gathers wheel steps and zooms when its wheel timer elapses.
        wheel(window.sbInfo[0]->mapTo(&window, QPoint(2, 2)));
        window.LEADViewer->WheelTimer().Elapse();
        outside = window.LEADViewer->Scale();
        wheel(window.LEADViewer->mapTo(&window, window.LEADViewer->rect().center()));
        window.LEADViewer->WheelTimer().Elapse();
        over = window.LEADViewer->Scale();
    });
    Trigger("actClose");
    EXPECT_EQ(1, Run(taCount));
    EXPECT_EQ(fit, outside) << "over the status bar";
    EXPECT_GT(over, fit) << "wheel up over the viewer zooms in";
}

} // namespace
} // namespace tarn
