/*
 * Checks the component between a viewer's mouse events and the program. It turns presses, releases
 * and moves into point events, depending on the mouse action, the shift keys, the trace setting
 * and whether it is enabled. The tests raise the viewer's own events, and the fixture records what
 * the component passes on in a single list, so contents and order are compared together. Other
 * tests cover the cursor and menu given to the viewer, the lifetimes of viewer, component and
 * menu, and the copy area outline drawn by inverting pixels.
 */
#include "display/TarnViewerMouseIF.h"
#include "tests/display/FakeViewer.h"

#include <QImage>
#include <QMenu>
#include <gtest/gtest.h>

#include <memory>

namespace tarn {
namespace {

// A viewer with a settable zoom, a takeoff cursor that reads back and a drawing canvas.
class MouseViewer : public test::FakeViewer {
public:
    // Zoom in percent: at 100 one pixel is one drawing unit.
    double scale = 100;
    TCursor cursor = crDefault;
    QImage canvas{200, 200, QImage::Format_RGB32};

    double Scale() const override { return scale; }
    TCursor TakeoffCursor() const override { return cursor; }
    void SetTakeoffCursor(TCursor Value) override { cursor = Value; }
    QPaintDevice* DrawCanvas() override { return &canvas; }
};

// One record for every kind of event. Events that carry no button store -1, and those without a
// position store 0, 0.
struct TPointCall {
    std::string Event;
    int Button;
    int X, Y;
    bool Moved;
    // Compares all members, so comparing two lists checks the events, their values and their order
    // at once.
    friend bool operator==(const TPointCall&, const TPointCall&) = default;
};

class ViewerMouseIFTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mouse.SetViewer(&viewer);
        mouse.OnMousePoint = Recorder("Point");
        mouse.OnMouseDown = Recorder("Down");
        mouse.OnMouseUp = Recorder("Up");
        mouse.OnMouseMove = [this](TShiftState, int X, int Y, TObject*) {
            calls.push_back({"Move", -1, X, Y, false});
        };
        mouse.OnRubberBandOff = [this](TObject*) { calls.push_back({"BandOff", -1, 0, 0, false}); };
        // With these two settings a plain left press counts as a point. Neither call may record an
        // event, since some tests compare the list from its very start.
        mouse.SetEnabled(true);
        mouse.SetMouseAction(osm_Draw);
    }
    TMousePointEvent Recorder(const std::string& name)
    {
        return [this, name](int Button, TShiftState, int X, int Y, bool Moved, TObject* Sender) {
            // The viewer raises its events with itself as sender; the component has to pass on its
            // own address instead.
            EXPECT_EQ(Sender, &mouse);
            calls.push_back({name, Button, X, Y, Moved});
        };
    }
    // The viewer's own events, as its drawing area raises them.
    void Down(TMouseButton b, int x, int y, TShiftState s = 0)
    {
        viewer.OnMouseDown(b, s, x, y, &viewer);
    }
    void Up(TMouseButton b, int x, int y) { viewer.OnMouseUp(b, 0, x, y, &viewer); }
    void Move(int x, int y, TShiftState s = 0) { viewer.OnMouseMove(s, x, y, &viewer); }

    MouseViewer viewer;
    TTarnViewerMouseIF mouse;
    std::vector<TPointCall> calls;
};

TEST_F(ViewerMouseIFTest, LeftPressAndReleaseInDrawingModeArePoints)
{
    Down(mbLeft, 10, 20);
    EXPECT_EQ(mouse.Button(), 1);
    Up(mbLeft, 12, 22);
    EXPECT_EQ(mouse.Button(), 0);
    // The point comes after Down but before Up, so Down and Up enclose both points. The release
    // already reports button 0.
    const std::vector<TPointCall> expected = {{"Down", 1, 10, 20, false},
                                              {"Point", 1, 10, 20, false},
                                              {"Point", 0, 12, 22, false},
                                              {"Up", 0, 12, 22, false}};
    EXPECT_EQ(calls, expected);
}

TEST_F(ViewerMouseIFTest, PressesThatAreNoPoints)
{
    const struct {
        const char* name;
        TMouseButton button;
        TShiftState shift;
        TOSMouseAction action;
        bool bandOff;
    } cases[] = {
        {"right button", mbRight, 0, osm_Draw, false},
        {"zoom mode", mbLeft, 0, osm_ZoomIn, false},
        {"ctrl", mbLeft, ssCtrl, osm_Draw, true},
        {"shift in pan mode", mbLeft, ssShift, osm_Pan, true},
    };
    for (const auto& c : cases) {
        // Cleared before the mouse action changes, so an event raised by the change itself would
        // also fail the case.
        calls.clear();
        mouse.SetMouseAction(c.action);
        Down(c.button, 5, 5, c.shift);
        const std::vector<TPointCall> expected =
            c.bandOff ? std::vector<TPointCall>{{"BandOff", -1, 0, 0, false}}
                      : std::vector<TPointCall>{};
        EXPECT_EQ(calls, expected) << c.name;
        EXPECT_EQ(mouse.Button(), 0) << c.name;
        // Releases the button so that the next case does not start with one held.
        Up(c.button, 5, 5);
    }
}

TEST_F(ViewerMouseIFTest, AMoveToTheSamePositionIsReportedOnce)
{
    Move(30, 40);
    // The component remembers the last position, so the repeated event raises neither Move nor
    // Point.
    Move(30, 40);
    const std::vector<TPointCall> expected = {{"Move", -1, 30, 40, false},
                                              {"Point", 0, 30, 40, true}};
    EXPECT_EQ(calls, expected);
}

TEST_F(ViewerMouseIFTest, WithoutTraceMovesWithTheButtonDownRaiseNoPoint)
{
    // With tracing off, a move while the button is held still raises Move but no Point; after the
    // release, moves are points again.
    mouse.SetAllowTrace(false);
    Down(mbLeft, 10, 10);
    calls.clear();
    Move(20, 10);
    EXPECT_EQ(calls, (std::vector<TPointCall>{{"Move", -1, 20, 10, false}}));
    Up(mbLeft, 20, 10);
    calls.clear();
    Move(30, 10);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].Event, "Point");
    EXPECT_EQ(calls[1].Button, 0);
}

TEST_F(ViewerMouseIFTest, MovesWithShiftOrCtrlOnlyDropTheRubberBand)
{
    // Move is still reported, but BandOff takes the place of the Point that a move without these
    // keys would raise.
    Move(5, 5, ssShift);
    const std::vector<TPointCall> expected = {{"Move", -1, 5, 5, false},
                                              {"BandOff", -1, 0, 0, false}};
    EXPECT_EQ(calls, expected);
}

TEST_F(ViewerMouseIFTest, MovedNeedsTheMinimumMoveInDrawingUnits)
{
    // The distance is pixels x 100 / scale and must exceed the minimum, not just reach it. At 200
    // % a move of 21 pixels is 10.5 units and counts, while 20 pixels are exactly 10 and do not.
    mouse.SetMinimumMove(10);
    EXPECT_DOUBLE_EQ(mouse.MinMoveDistance(), 10);
    const struct {
        double scale;
        int x;
        bool moved;
    } cases[] = {
        {100, 110, false},                    // 10 pixels, 10 units: not beyond the minimum
        {100, 111, true},  {200, 120, false}, // 20 pixels at 200 % are 10 units
        {200, 121, true},  {50, 106, true},   // 6 pixels at 50 % are 12 units
        {0, 111, true},                       // a scale of 0 counts pixels
    };
    int y = 0;
    for (const auto& c : cases) {
        viewer.scale = c.scale;
        // The old position is set by hand in the same row as the move, so the distance is simply x
        // - 100.
        mouse.SetOld_X(100);
        mouse.SetOld_Y(++y);
        calls.clear();
        Move(c.x, y);
        ASSERT_EQ(calls.size(), 2u);
        // The first entry is the plain Move; the second is the Point that carries the flag.
        EXPECT_EQ(calls[1].Moved, c.moved) << "scale " << c.scale << " x " << c.x;
    }
}

TEST_F(ViewerMouseIFTest, SwitchingOnGivesTheViewerItsCursorAndMenu)
{
    QMenu menu;
    // Cursors and menu are set while the component is off, so the viewer must receive them at the
    // moment of switching on.
    mouse.SetEnabled(false);
    mouse.SetTakeOffCursor(crTarnTakeoff1);
    mouse.SetSelectionCursor(crTarnEdit);
    mouse.SetPopupMenu(&menu);
    std::vector<bool> opened;
    mouse.OnOpenChange = [&](bool Open, TObject*) { opened.push_back(Open); };
    const struct {
        bool copyArea, editMode;
        // Copy area wins over edit mode: with both set the cursor is crNone. Edit mode alone gives
        // the selection cursor, and neither gives the takeoff cursor.
        TCursor cursor;
    } cases[] = {{false, false, crTarnTakeoff1}, {false, true, crTarnEdit}, {true, true, crNone}};
    for (const auto& c : cases) {
        mouse.SetCopyArea(c.copyArea);
        mouse.SetEditMode(c.editMode);
        mouse.SetEnabled(true);
        EXPECT_EQ(viewer.cursor, c.cursor);
        EXPECT_EQ(viewer.ViewPopupMenu(), &menu);
        // Switching on resets the old position, so the first move afterwards is not mistaken for a
        // repeated one.
        EXPECT_EQ(mouse.Old_X(), -1);
        mouse.SetEnabled(false);
        EXPECT_EQ(viewer.cursor, crDefault);
    }
    EXPECT_EQ(opened, (std::vector<bool>{true, false, true, false, true, false}));
    mouse.SetEnabled(false); // unchanged: nothing happens
    EXPECT_EQ(opened.size(), 6u);
}

TEST_F(ViewerMouseIFTest, DisabledComponentIgnoresTheMouseButReportsTheExit)
{
    mouse.OnMouseEnter = [this](TObject*) { calls.push_back({"Enter", -1, 0, 0, false}); };
    mouse.OnMouseExit = [this](TObject*) { calls.push_back({"Exit", -1, 0, 0, false}); };
    viewer.OnMouseEnter(&viewer);
    EXPECT_EQ(calls.size(), 2u); // band off, enter
    mouse.SetEnabled(false);
    calls.clear();
    Down(mbLeft, 1, 1);
    Move(2, 2);
    Up(mbLeft, 2, 2);
    viewer.OnMouseEnter(&viewer);
    // Leaving is reported even while disabled, and the rubber band is dropped first, as it is on
    // entering.
    viewer.OnMouseExit(&viewer);
    const std::vector<TPointCall> expected = {{"BandOff", -1, 0, 0, false},
                                              {"Exit", -1, 0, 0, false}};
    EXPECT_EQ(calls, expected);
}

TEST_F(ViewerMouseIFTest, ChangingTheMouseActionReleasesTheButton)
{
    Down(mbLeft, 1, 1);
    // The press began in drawing mode, so it must not stay held in the new mode.
    mouse.SetMouseAction(osm_Pan);
    EXPECT_EQ(mouse.Button(), 0);
}

TEST_F(ViewerMouseIFTest, AViewerOutlivingTheComponentReachesNothing)
{
    auto other = std::make_unique<TTarnViewerMouseIF>();
    // The second component takes the viewer's events over from the fixture's own, so after its
    // destruction the events must reach neither of them. A handler left in place would call into a
    // dead object.
    other->SetViewer(&viewer);
    other->SetEnabled(true);
    other->SetMouseAction(osm_Draw);
    other.reset();
    Down(mbLeft, 3, 3);
    Move(4, 4);
    viewer.OnMouseExit(&viewer);
    EXPECT_TRUE(calls.empty());
}

TEST_F(ViewerMouseIFTest, ADestroyedPopupMenuIsForgotten)
{
    auto menu = std::make_unique<QMenu>();
    mouse.SetPopupMenu(menu.get());
    // The test owns the menu and the component only refers to it, so destroying it must clear that
    // reference rather than leave it dangling.
    menu.reset();
    EXPECT_EQ(mouse.PopupMenu(), nullptr);
}

TEST_F(ViewerMouseIFTest, CopyAreaOutlineFollowsTheCursorByInvertingPixels)
{
    viewer.canvas.fill(Qt::white);
    const QImage blank = viewer.canvas.copy();
    mouse.SetCopyArea(true);
    TCopyAreaCursor& outline = mouse.CopyAreaCursor();
    outline.Allocated = true;
    // The outline is given relative to the cursor point, 20 wide and 10 high; the first corner is
    // repeated at the end to close it.
    outline.Cursor = {{0, 0}, {20, 0}, {20, 10}, {0, 10}, {0, 0}};
    mouse.SetShowCursor(true);
    // The point (-1, -1) means no position: nothing is drawn there, so the next move has no old
    // outline to erase.
    mouse.SetCursorXY({-1, -1});
    mouse.SetCursorXY({50, 50});
    // At (50, 50) the upper edge runs from x = 50 to 70 in row 50, so (60, 50) lies on it, while
    // (60, 55) is inside the outline and stays white.
    EXPECT_EQ(viewer.canvas.pixelColor(60, 50), QColor(Qt::black)); // white xor white
    EXPECT_EQ(viewer.canvas.pixelColor(60, 55), QColor(Qt::white));
    mouse.SetCursorXY({100, 100}); // erased at the old point, drawn at the new one
    EXPECT_EQ(viewer.canvas.pixelColor(60, 50), QColor(Qt::white));
    EXPECT_EQ(viewer.canvas.pixelColor(110, 100), QColor(Qt::black));
    mouse.SetCursorVisible(false);
    mouse.SetCursorXY({150, 150}); // hidden cursor: nothing moves
    EXPECT_EQ(mouse.CursorXY(), (TPoint{100, 100}));
    mouse.SetCursorVisible(true);
    // The cursor has to be visible again for this move to erase the outline, because a hidden
    // cursor ignores new positions.
    mouse.SetCursorXY({-1, -1});
    // Ending the copy area also discards the outline, so a later one must be filled in again.
    mouse.SetCopyArea(false);
    EXPECT_FALSE(mouse.CopyAreaCursor().Allocated);
    EXPECT_TRUE(mouse.CopyAreaCursor().Cursor.empty());
    EXPECT_EQ(viewer.canvas.pixelColor(110, 100), QColor(Qt::white));
}

} // namespace
} // namespace tarn
