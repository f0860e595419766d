/*
 * Loads small DXF drawings into a panel widget and checks that the panel and the navigator inside
 * it agree on view, scroll bars, panning, painting, settings and events. A drawing enters through
 * LoadFromFile or SetPicture, and the results are read back from the navigator's picture
 * rectangle, scale and state flags. Tests about movement first load, then call FitToSize, and only
 * then read a starting position, because fitting sets the rectangle they measure from. Bar and pan
 * steps call the panel's handlers directly, while wheel and mouse input goes to the navigator as
 * Qt events. The panel is a QWidget, so a QApplication must exist before a test's fixture is
 * built.
 */
#include "display/cad/TarnsgImage.h"
#include "platform/cad/CadExceptions.h"
#include "tests/display/cad/CadTestDrawings.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace tarn {
namespace {

using test::FrameDrawing;
using test::TDxfTestFile;
using test::TTempFolder;

// Gives each test its own folder and panel, so no drawing, setting or handler carries over from
// one test to the next.
class TarnsgImageTest : public testing::Test {
protected:
    // The fixed size is what later checks count on: the navigator is 400 by 300 without bars, and
    // narrower by the vertical bar's width with them.
    TarnsgImageTest() { panel.resize(400, 300); }
    // Calls that leave out the name share plan.dxf; a test that wants a second file beside the
    // first passes its own name.
    std::string Write(const TDxfTestFile& f, const std::string& name = "plan.dxf")
    {
        return dir.Write(name, f.Ascii());
    }
    // The client rectangle of the navigator.
    TRect Client() const { return {0, 0, panel.Navigator()->width(), panel.Navigator()->height()}; }

    // Declared before the panel, so it is destroyed after it and the folder object outlives the
    // panel that loaded files from it.
    TTempFolder dir;
    TTarnsgImage panel;
};

TEST_F(TarnsgImageTest, LoadingADrawingEndsOnItsSavedView)
{
    // The third argument is the height of the saved view. At 600 the view holds the whole drawing,
    // so the load ends on that view instead of a fit.
    panel.LoadFromFile(Write(FrameDrawing(500, 250, 600, 2)), true);
    EXPECT_EQ(panel.FullFileName, (dir.Path() / "plan.dxf").string());
    ASSERT_NE(panel.Image(), nullptr);
    EXPECT_TRUE(panel.Navigator()->VportOpened);
    EXPECT_FALSE(panel.Navigator()->UsingFit);
    EXPECT_TRUE(panel.Image()->IsShowLineWeight);
    EXPECT_EQ(panel.Image()->BackgroundColor, clWhite);
    EXPECT_EQ(ScreenCursor(), crDefault);
}

TEST_F(TarnsgImageTest, AFailedLoadLeavesThePanelEmptyAndTheCursorRestored)
{
    // A good drawing goes in first; otherwise the null checks below would pass on a panel that had
    // never held anything.
    panel.LoadFromFile(Write(FrameDrawing()), false);
    ASSERT_NE(panel.Graphic(), nullptr);
    // DXF alternates group codes and values, so "xx" stands where a number is due and reading
    // stops with an exception.
    std::string broken = dir.Write("broken.dxf", "0\nSECTION\n2\nENTITIES\nxx\n");
    // The exception reaches the caller, so the clearing and the cursor reset checked below must
    // also happen on the way out of a failed load.
    EXPECT_THROW(panel.LoadFromFile(broken, true), eCADReadException);
    EXPECT_EQ(panel.Graphic(), nullptr);
    EXPECT_EQ(panel.Image(), nullptr);
    EXPECT_TRUE(panel.FullFileName.empty());
    EXPECT_EQ(ScreenCursor(), crDefault);
}

TEST_F(TarnsgImageTest, EveryDrawingOpenedGetsTheResolversAndSearchFolders)
{
    // Three entries go in and two are expected in the converter: the middle one is not passed on.
    std::vector<std::string> folders{"refs", "", "more"};
    int resolved = 0;
    panel.CADXRefResolver = [&](TsgDXFBlock&, std::string&, bool&) { ++resolved; };
    // The panel is given a pointer to the caller's list, so the vector must still be alive when a
    // load reads it.
    panel.XRefSearchPath = &folders;
    // A reference that is nowhere is offered to the resolver while the file loads.
    TDxfTestFile f;
    // Flag 4 in group 70 marks the block as an external reference, and group 1 names the file it
    // refers to.
    f.Begin("BLOCKS").G(0, "BLOCK").G(2, "X").G(70, 4).Point(10, 0, 0).G(1, "gone.dxf");
    f.G(0, "ENDBLK").End().Begin("ENTITIES").Line("0", 0, 0, 1, 1).End().Eof();
    panel.LoadFromFile(Write(f), true);
    EXPECT_EQ(resolved, 1);
    EXPECT_EQ(panel.Image()->Converter().XRefSearchPaths,
              (std::vector<std::string>{"refs", "more"}));
    // The same graphic again changes nothing.
    panel.DoPictureChange(panel.Navigator());
    // Still two: a second pass that appended the folders again would give four.
    EXPECT_EQ(panel.Image()->Converter().XRefSearchPaths.size(), 2u);
    // A list assigned later serves only the next drawing.
    std::vector<std::string> later{"other"};
    panel.XRefSearchPath = &later;
    EXPECT_EQ(panel.Image()->Converter().XRefSearchPaths.size(), 2u);
    panel.LoadFromFile(Write(FrameDrawing(), "next.dxf"), false);
    // The new drawing's list equals the later one exactly, so nothing from the first list is
    // carried over.
    EXPECT_EQ(panel.Image()->Converter().XRefSearchPaths, later);
}

TEST_F(TarnsgImageTest, TheFirstViewIsTheSavedOneOnlyWhenItIsWorthOpening)
{
    // The first and third cases share the height 600, so paper space alone accounts for their
    // different results.
    struct Case {
        const char* Name;
        double Height;
        bool Paper;
        bool Opened;
    } cases[] = {{"view holds the drawing", 600, false, true},
                 {"view shows a part", 200, false, false},
                 {"paper space is always fitted", 600, true, false}};
    for (const Case& c : cases) {
        TDxfTestFile f = FrameDrawing(500, 250, c.Height, 2);
        panel.LoadFromFile(Write(f), false);
        // The load may already have opened the saved view, so the flag is cleared to make sure a
        // true value below comes from OpenDrawing.
        panel.Navigator()->VportOpened = false;
        if (c.Paper) {
            TsgDXFConverter& db = panel.Image()->Converter();
            TsgDXFBlock& paper = db.BlockByName("*Paper_Space");
            auto line = std::make_unique<TsgDXFLine>();
            line->Point1 = {10, 10, 0};
            // Ownership of the line passes to the block, and the local pointer is null afterwards.
            paper.Entities.push_back(std::move(line));
            panel.Image()->SetCurrentLayout(db.AddLayout("Sheet", paper, 1));
        }
        panel.OpenDrawing();
        EXPECT_EQ(panel.Navigator()->VportOpened, c.Opened) << c.Name;
        // The two flags are expected to be opposites here: the view comes either from the saved
        // view or from a fit.
        EXPECT_EQ(panel.Navigator()->UsingFit, !c.Opened) << c.Name;
    }
}

TEST_F(TarnsgImageTest, ScrollBarsShowWhenZoomedInAndOnlyWhenAllowed)
{
    panel.LoadFromFile(Write(FrameDrawing()), true);
    panel.SetShowScrollBars(true);
    panel.FitToSize();
    // Fitted: the expanded rectangle is twice the view, so both bars are needed.
    EXPECT_TRUE(panel.HScrollVisible());
    // The panel is never shown, so isVisible would be false for any child. isVisibleTo tells
    // whether the bar would show if the panel did.
    EXPECT_TRUE(panel.HScrollBar()->isVisibleTo(&panel));
    EXPECT_EQ(panel.Navigator()->ptInversion, (TPoint{1, 1}));
    EXPECT_EQ(panel.Navigator()->width(), 400 - panel.VScrollBar()->width());
    const TScrollBarState& h = panel.HBarState();
    // The bar counts how far the picture's left edge lies beyond the client's, so a left edge at
    // -200 gives position 200.
    EXPECT_EQ(h.Position, -panel.Navigator()->GetTarnPictureRect().Left);
    // The real Qt bar must carry the same value as the computed state, not just the state itself.
    EXPECT_EQ(panel.HScrollBar()->value(), h.Position);
    // Without bars the need is still known and the navigator takes the whole panel.
    panel.SetShowScrollBars(false);
    EXPECT_TRUE(panel.HScrollVisible());
    EXPECT_FALSE(panel.HScrollBar()->isVisibleTo(&panel));
    EXPECT_EQ(panel.Navigator()->width(), 400);
    EXPECT_EQ(panel.Navigator()->height(), 300);
}

TEST_F(TarnsgImageTest, MousePanningStaysWithinTheExpandedInitialRectangle)
{
    panel.LoadFromFile(Write(FrameDrawing()), false);
    panel.FitToSize();
    // Far to the right: the expanded rectangle's left edge stops at the client's left.
    panel.DoMousePan(5000, 150, 200, 150);
    // The requested move is 5000 - 200 = 4800 pixels, far more than the slack, so it is cut to the
    // distance that brings the left edge to 0.
    EXPECT_EQ(panel.Navigator()->GetTarnPictureRect().Left, 0);
    TRect before = panel.Navigator()->GetTarnPictureRect();
    panel.DoMousePan(5000, 150, 200, 150); // nothing left to move
    EXPECT_EQ(panel.Navigator()->GetTarnPictureRect(), before);
    // The other way the request is -5000 - 200 = -5200, and now the right edge meeting the
    // client's right sets the limit.
    panel.DoMousePan(-5000, 150, 200, 150);
    EXPECT_EQ(panel.Navigator()->GetTarnPictureRect().Right, Client().Right);
}

TEST_F(TarnsgImageTest, LineAndPageStepsMoveThePictureTowardsAnEnd)
{
    panel.LoadFromFile(Write(FrameDrawing()), false);
    panel.SetShowScrollBars(true);
    panel.FitToSize();
    QScrollBar* bar = panel.HScrollBar();
    int left = panel.Navigator()->GetTarnPictureRect().Left;
    // The position handed over is the one the bar would reach after the step, one small change
    // beyond its current value.
    int pos = bar->value() + panel.HBarState().SmallChange;
    panel.ScrollEvent(bar, scLineDown, pos);
    // Picture and bar run in opposite directions: moving the bar forward shifts the left edge down
    // by the same amount.
    EXPECT_EQ(panel.Navigator()->GetTarnPictureRect().Left, left - panel.HBarState().SmallChange);
    EXPECT_TRUE(panel.Panning);
    // While the picture is being moved a bar's event is ignored.
    panel.Navigator()->IncludeState(dnsMoving);
    panel.ScrollEvent(bar, scPageUp, pos);
    panel.Navigator()->ExcludeState(dnsMoving);
    // The left edge is still one small step from the start, so the page event sent during
    // dnsMoving has added nothing.
    EXPECT_EQ(panel.Navigator()->GetTarnPictureRect().Left, left - panel.HBarState().SmallChange);
    panel.ScrollEvent(bar, scEndScroll, pos);
    EXPECT_FALSE(panel.Panning);
}

TEST_F(TarnsgImageTest, DraggingTheThumbMovesAtTheEndOrAllAlong)
{
    // Loading and fitting again in each round gives both modes a fresh starting position.
    for (bool continuous : {false, true}) {
        panel.LoadFromFile(Write(FrameDrawing()), false);
        panel.SetShowScrollBars(true);
        panel.FitToSize();
        panel.Navigator()->ContinuousPanning = continuous;
        QScrollBar* bar = panel.HScrollBar();
        int start = panel.Navigator()->GetTarnPictureRect().Left;
        int pos = bar->value();
        // The first track event carries the bar's present value, so it begins the drag without a
        // shift.
        panel.ScrollEvent(bar, scTrack, pos);
        for (int step : {10, 20, 30}) {
            int p = bar->value() + 10;
            // The event goes out before the bar takes its new value, so at this moment p is 10
            // ahead of the bar.
            panel.ScrollEvent(bar, scTrack, p);
            bar->setValue(p);
            // Continuous panning gives start - 10, start - 20 and start - 30; otherwise the
            // picture stays at start until the drag ends.
            EXPECT_EQ(panel.Navigator()->GetTarnPictureRect().Left,
                      continuous ? start - step : start)
                << continuous;
        }
        EXPECT_TRUE(panel.Navigator()->HasState(dnsZooming));
        int end = bar->value();
        panel.ScrollEvent(bar, scEndScroll, end);
        // Both modes finish 30 from the start: one makes the whole move now, the other has already
        // made it and must not add to it.
        EXPECT_EQ(panel.Navigator()->GetTarnPictureRect().Left, start - 30) << continuous;
        EXPECT_FALSE(panel.Navigator()->HasState(dnsZooming));
    }
}

TEST_F(TarnsgImageTest, TheOwnersPaintWaitsWhilePanningUnlessAskedNotTo)
{
    panel.LoadFromFile(Write(FrameDrawing()), true);
    int paints = 0;
    // The sender is expected to be the navigator, not the panel on which the handler was assigned.
    panel.OnPaint = [&](QImage* canvas, const TRect& r, TObject* sender) {
        EXPECT_EQ(canvas, panel.Canvas());
        EXPECT_EQ(r, Client());
        EXPECT_EQ(sender, panel.Navigator());
        ++paints;
    };
    panel.OnImagePaint(panel.Navigator());
    panel.Panning = true;
    panel.ShowTakeoffWhilePanning = false;
    panel.OnImagePaint(panel.Navigator());
    panel.ShowTakeoffWhilePanning = true;
    panel.OnImagePaint(panel.Navigator());
    // Of three calls, the first paints because nothing is panning, the second is held back, and
    // the third paints because the panel was told to go on while panning.
    EXPECT_EQ(paints, 2);
}

TEST_F(TarnsgImageTest, SwitchingTheWheelOffReachesTheNavigator)
{
    panel.LoadFromFile(Write(FrameDrawing()), true);
    panel.SetAllowWheelZoom(false);
    EXPECT_FALSE(panel.Navigator()->AllowWheelZoom);
    double before = panel.Scale();
    // An angle delta of 120 is one notch of a standard wheel, turned away from the user.
    QWheelEvent e(QPointF(100, 100), QPointF(100, 100), QPoint(), QPoint(0, 120), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent delivers the event before it returns, so the scale can be compared at once.
    QCoreApplication::sendEvent(panel.Navigator(), &e);
    EXPECT_EQ(panel.Scale(), before);
    panel.SetAllowWheelZoom(true);
    QCoreApplication::sendEvent(panel.Navigator(), &e);
    EXPECT_GT(panel.Scale(), before);
}

TEST_F(TarnsgImageTest, TheNavigatorsSettingsAndEventsPassThroughThePanel)
{
    TTarnCustomNav& nav = *panel.Navigator();
    auto drawing = test::LoadDrawing(dir, FrameDrawing());
    panel.SetPicture(drawing);
    EXPECT_EQ(nav.Graphic(), drawing);
    EXPECT_EQ(panel.Picture(), drawing);
    EXPECT_EQ(panel.Image(), drawing.get());
    panel.FitToSize();

    // Events assigned through the panel are raised by the navigator, as its own.
    std::vector<std::string> fired;
    // Records the event's name and checks that the navigator is the sender; the cast gives the
    // base pointer that the handlers receive.
    auto raised = [&](const char* name, TObject* sender) {
        fired.push_back(name);
        EXPECT_EQ(sender, static_cast<TObject*>(&nav)) << name;
    };
    // Both start at the same value, so events without coordinates pass the comparison in the loop,
    // while a mouse event must deliver the point that was sent.
    TPoint sent{-1, -1};
    TPoint received{-1, -1};
    panel.SetOnChangeScale([&](TObject* s) { raised("OnChangeScale", s); });
    panel.SetOnPictureMove([&](TObject* s) { raised("OnPictureMove", s); });
    panel.SetOnUpdateCursor([&](bool, TObject* s) { raised("OnUpdateCursor", s); });
    panel.SetOnMouseDown([&](TMouseButton, TShiftState, int X, int Y, TObject* s) {
        received = {X, Y};
        raised("OnMouseDown", s);
    });
    panel.SetOnMouseMove([&](TShiftState, int X, int Y, TObject* s) {
        received = {X, Y};
        raised("OnMouseMove", s);
    });
    panel.SetOnMouseUp([&](TMouseButton, TShiftState, int X, int Y, TObject* s) {
        received = {X, Y};
        raised("OnMouseUp", s);
    });
    // The mouse over the drawing's centre.
    auto mouse = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons) {
        // Worked out anew for each event, because the scale change and the move earlier in the
        // table shift the point where the centre appears.
        sent = panel.TarnGetPoint({500, 250, 0});
        QPointF local(sent.X, sent.Y);
        QMouseEvent e(type, local, nav.mapToGlobal(local), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&nav, &e);
    };
    // The table is run from top to bottom, so the press comes before the move and the release. For
    // the move, the left button is given as held and not as the button that changed.
    struct Event {
        const char* Name;
        std::function<void()> Raise;
    } events[] = {
        {"OnChangeScale", [&] { nav.SetScale(nav.Scale() * 2); }},
        {"OnPictureMove", [&] { nav.MovePictureRect(10, 0); }},
        {"OnUpdateCursor", [&] { nav.UpdateCursor(0); }},
        {"OnMouseDown", [&] { mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton); }},
        {"OnMouseMove", [&] { mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton); }},
        {"OnMouseUp", [&] { mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton); }},
    };
    for (const Event& ev : events) {
        fired.clear();
        sent = received = {-1, -1};
        ev.Raise();
        // A search rather than an exact match, since one action may raise further events besides
        // the one named.
        EXPECT_NE(std::find(fired.begin(), fired.end(), std::string(ev.Name)), fired.end())
            << ev.Name;
        EXPECT_EQ(received, sent) << ev.Name;
    }

    // Settings written through the panel are the navigator's. Each value differs from its
    // start value, and the tools from one another, so a setter writing the wrong member shows.
    panel.SetAutoFocus(false);
    panel.SetCenterAlignment(true);
    panel.SetContinuousPanning(true);
    panel.SetMouseDragging(true);
    panel.SetRectZooming(true);
    panel.SetTool(toolZoom);
    panel.SetToolShift(toolZoomRect);
    panel.SetToolControl(toolPan);
    panel.SetToolControlShift(toolPan2);
    panel.SetVportOpened(true);
    // 1.5 and 0.5 are exact in binary, so the float values can be compared with the doubles below
    // without a tolerance.
    panel.SetZoomInChange(1.5f);
    panel.SetZoomOutChange(0.5f);
    panel.SetMinZoom(25);
    // Switches, tools and numbers are all turned into doubles to fit one table. They are read
    // after all the setters have run, so a setter that overwrites another's value is noticed.
    struct Setting {
        const char* Name;
        double Expected;
        double Navigator;
        double Panel;
    } settings[] = {
        {"AutoFocus", false, double(nav.AutoFocus), double(panel.AutoFocus())},
        {"CenterAlignment", true, double(nav.CenterAlignment), double(panel.CenterAlignment())},
        {"ContinuousPanning", true, double(nav.ContinuousPanning),
         double(panel.ContinuousPanning())},
        {"MouseDragging", true, double(nav.MouseDragging), double(panel.MouseDragging())},
        {"RectZooming", true, double(nav.RectZooming), double(panel.RectZooming())},
        {"Tool", toolZoom, double(nav.Tool), double(panel.Tool())},
        {"ToolShift", toolZoomRect, double(nav.ToolShift), double(panel.ToolShift())},
        {"ToolControl", toolPan, double(nav.ToolControl), double(panel.ToolControl())},
        {"ToolControlShift", toolPan2, double(nav.ToolControlShift),
         double(panel.ToolControlShift())},
        {"VportOpened", true, double(nav.VportOpened), double(panel.VportOpened())},
        {"ZoomInChange", 1.5, nav.ZoomInChange, panel.ZoomInChange()},
        {"ZoomOutChange", 0.5, nav.ZoomOutChange, panel.ZoomOutChange()},
        {"MinZoom", 25, nav.MinZoom, panel.MinZoom()},
    };
    for (const Setting& s : settings) {
        // The navigator's member is checked apart from the panel's getter, because a setter and
        // getter that both used the same wrong member would still agree with each other.
        EXPECT_EQ(s.Navigator, s.Expected) << s.Name;
        EXPECT_EQ(s.Panel, s.Expected) << s.Name;
    }

    // The view is wider than high, so sizes read from the wrong side show.
    TRect shown = nav.PictureRect();
    // With equal sides a swapped width and height would go unnoticed, so the test stops here
    // rather than pass without proving anything.
    ASSERT_NE(nav.width(), nav.height());
    ASSERT_NE(shown.Width(), shown.Height());
    // PictureWidth and PictureHeight follow the navigator widget, while the PictureRect sizes
    // follow the rectangle the drawing is shown in.
    EXPECT_EQ(panel.PictureWidth(), nav.width());
    EXPECT_EQ(panel.PictureHeight(), nav.height());
    EXPECT_EQ(panel.PictureRectWidth(), shown.Width());
    EXPECT_EQ(panel.PictureRectHeight(), shown.Height());
}

} // namespace
} // namespace tarn
