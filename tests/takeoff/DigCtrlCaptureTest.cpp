/*
 * Checks which points a takeoff records for scripted clicks and actions, and which prompt it
 * leaves. Capture turns a script into queued steps, runs them inside the window's modal loop on a
 * new cell and returns that cell's point lines. The table tests pass their cases through Check,
 * which also compares the prompt saved just before Cancel; the other tests call Capture
 * themselves. Dialog answers have to be pushed before Capture, because the question comes up while
 * it is still running.
 */
#include "takeoff/fAdvDigCtrl_vb.h"

#include "model/PointList.h"

#include "tests/takeoff/DigCtrlTestSupport.h"

#include <QAction>

#include <sstream>

namespace tarn {
namespace {

class DigCtrlCaptureTest : public testing_support::TakeoffEngineTest {
protected:
    DigCtrlCaptureTest()
    {
        window.SetDrawList(&engine);
        window.SetINIFile(ini);
    }

    // Runs a takeoff of `action` on a fresh cell: "x,y" picks a point, a name triggers that
    // action; the run ends with Cancel, which keeps the points in the cell.
    std::vector<std::string> Capture(TTabletAction action, const std::vector<std::string>& script)
    {
        // The counter gives each capture in a test its own cell, C1, C2 and so on, so points of an
        // earlier case cannot show up in a later one.
        Cell("C" + std::to_string(++cell_), taNone);
        // The parameter hides the fixture's own `script`, which the tests use for dialog answers.
        for (const std::string& step : script) {
            // True only when the step begins with "act"; everything else is parsed as a point, so
            // "150,50" becomes x = 150 and y = 50.
            if (step.rfind("act", 0) == 0) {
                // The step is captured by value, as the lambda runs later, when the loop variable
                // is gone.
                steps.Add([this, step] { window.Action(step)->trigger(); });
            } else {
                const auto comma = step.find(',');
                const double x = std::stod(step.substr(0, comma));
                const double y = std::stod(step.substr(comma + 1));
                // The on-screen level refreshes the actions after every point.
                steps.Add([this, x, y] {
                    window.AddTakeoffPoint(x, y, false);
                    window.UpdateActions();
                });
            }
        }
        // The prompt is saved while the run is still open, after the last scripted step and before
        // Cancel.
        steps.Add([this] { prompt_ = window.Prompt(); });
        steps.Add([this] { window.Action("actCancel")->trigger(); });
        steps.Start([this] { return window.Running() && window.isVisible(); });
        window.StartFunction("Takeoff", action);
        return Lines();
    }

    // A line reads "code,x,y", where the code tells the point's role in its figure. In an area, 1
    // starts the perimeter, 3 continues it and 4 closes it.
    struct Case {
        const char* what;
        TTabletAction action;
        std::vector<std::string> script;
        std::vector<std::string> lines;
        const char* prompt;
    };
    // Each case's point lines and the prompt shown at its end.
    void Check(const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            // Capture has to come first, since it sets the prompt_ compared on the next line. Both
            // checks let the remaining cases run after a failure.
            EXPECT_EQ(c.lines, Capture(c.action, c.script)) << c.what;
            EXPECT_EQ(c.prompt, prompt_) << c.what;
        }
    }

    TfrmAdvDigCtrl_VB window;
    std::string prompt_;
    int cell_ = 0;
};

using PointLines = std::vector<std::string>;

TEST_F(DigCtrlCaptureTest, PointLinesPerAction)
{
    // Arc, circle and rectangle last for one figure. After the arc's 6 and 7 the line goes on with
    // 3, and after the circle's 8, 9 and 10 the next point starts an area with 1. Closing with
    // Enter adds a point at the figure's start, as in "4,0,0". A negative figure differs only in
    // its first code: 5 for 1, 14 for 8 and 15 for 11.
    Check({
        {"count", taCount, {"10,10", "20,30"}, {"2,10,10", "2,20,30"}, "Select next point."},
        {"line with an arc",
         taContLine,
         {"0,0", "100,0", "actArc", "150,50", "200,0", "300,0"},
         {"1,0,0", "3,100,0", "6,150,50", "7,200,0", "3,300,0"},
         "Select next point on line."},
        {"section line",
         taSecLine,
         {"0,0", "100,0", "0,50", "100,50"},
         {"1,0,0", "3,100,0", "1,0,50", "3,100,50"},
         "Select start point of next line."},
        {"area closed by Enter",
         taArea,
         {"0,0", "100,0", "100,100", "actCloseArea_EndLine"},
         {"1,0,0", "3,100,0", "3,100,100", "4,0,0"},
         "Select first point on perimeter of area."},
        {"negative area",
         taArea,
         {"actNegative", "0,0", "100,0", "100,100", "actCloseArea_EndLine"},
         {"5,0,0", "3,100,0", "3,100,100", "4,0,0"},
         "Select first point on perimeter of area."},
        {"circle in an area, then a new figure",
         taArea,
         {"actCircle", "0,0", "100,0", "50,50", "200,200"},
         {"8,0,0", "9,100,0", "10,50,50", "1,200,200"},
         "Select next point on perimeter of area."},
        {"negative circle",
         taArea,
         {"actNegative", "actCircle", "0,0", "100,0", "50,50"},
         {"14,0,0", "9,100,0", "10,50,50"},
         "Select first point on perimeter of area."},
        {"rectangle",
         taArea,
         {"actRectangle", "0,0", "100,0", "100,80"},
         {"11,0,0", "12,100,0", "13,100,80"},
         "Select first point on perimeter of area."},
        {"negative rectangle",
         taArea,
         {"actNegative", "actRectangle", "0,0", "100,0", "100,80"},
         {"15,0,0", "12,100,0", "13,100,80"},
         "Select first point on perimeter of area."},
        {"circle refused while a figure is open",
         taArea,
         {"0,0", "actCircle", "100,0"},
         {"1,0,0", "3,100,0"},
         "Select next point on perimeter of area."},
    });
}

TEST_F(DigCtrlCaptureTest, DeleteLastPoint)
{
    // Deleting takes back one point and returns the figure to the state before it, so the next
    // point gets the deleted one's code: after "9,100,0" is removed, "90,10" is recorded as 9
    // again. Removing the closing 4 reopens the area, and "0,100" continues it with 3 instead of
    // starting a new one with 1. Removing an arc's middle point also leaves the arc, so the prompt
    // asks for a point on the line.
    Check({
        {"after Enter the figure reopens",
         taArea,
         {"0,0", "100,0", "100,100", "actCloseArea_EndLine", "actDeleteLast", "0,100"},
         {"1,0,0", "3,100,0", "3,100,100", "3,0,100"},
         "Select next point on perimeter of area."},
        {"after the arc's end",
         taContLine,
         {"0,0", "100,0", "actArc", "150,50", "200,0", "actDeleteLast"},
         {"1,0,0", "3,100,0", "6,150,50"},
         "Select last point of arc."},
        {"after the arc's middle",
         taContLine,
         {"0,0", "100,0", "actArc", "150,50", "actDeleteLast"},
         {"1,0,0", "3,100,0"},
         "Select next point on line."},
        {"after the circle's first point",
         taArea,
         {"actCircle", "0,0", "actDeleteLast"},
         {},
         "Select first point on perimeter of area."},
        {"after the circle's second point",
         taArea,
         {"actCircle", "0,0", "100,0", "actDeleteLast", "90,10"},
         {"8,0,0", "9,90,10"},
         "Select last point on circle."},
        {"after the circle's last point",
         taArea,
         {"actCircle", "0,0", "100,0", "50,50", "actDeleteLast", "50,60"},
         {"8,0,0", "9,100,0", "10,50,60"},
         "Select first point on perimeter of area."},
        {"after the rectangle's second corner",
         taArea,
         {"actRectangle", "0,0", "100,0", "actDeleteLast", "120,0", "120,80"},
         {"11,0,0", "12,120,0", "13,120,80"},
         "Select first point on perimeter of area."},
        {"after the rectangle's last corner",
         taArea,
         {"actRectangle", "0,0", "100,0", "100,80", "actDeleteLast"},
         {"11,0,0", "12,100,0"},
         "Select last corner of rectangle."},
        {"count", taCount, {"1,1", "2,2", "actDeleteLast"}, {"2,1,1"}, "Select next point."},
        {"section half done",
         taSecLine,
         {"0,0", "100,0", "0,50", "100,50", "actDeleteLast", "90,50"},
         {"1,0,0", "3,100,0", "1,0,50", "3,90,50"},
         "Select start point of next line."},
    });
}

TEST_F(DigCtrlCaptureTest, DeleteAllIsRefusedWhileAFigureIsOpen)
{
    // The extra parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ((PointLines{"1,0,0", "3,100,0"}), Capture(taArea, {"0,0", "100,0", "actDeleteAll"}));
    // Once Enter has closed the figure, the same action removes all its points, the closing one
    // included.
    EXPECT_EQ(PointLines{},
              Capture(taArea, {"0,0", "100,0", "100,100", "actCloseArea_EndLine", "actDeleteAll"}));
    EXPECT_EQ("Select first point on perimeter of area.", prompt_);
}

// A highlight draws its own figure; Close Area ends it and returns to the area.
TEST_F(DigCtrlCaptureTest, HighlightPoints)
{
    // The highlight has codes of its own, 23 for its start and 24 for the next point, and closing
    // it adds 25 back at 10,10. The 1 at 300,300 shows that the run is drawing areas again.
    EXPECT_EQ((PointLines{"1,0,0", "3,100,0", "3,100,100", "4,0,0", "23,10,10", "24,50,10",
                          "25,10,10", "1,300,300"}),
              Capture(taArea, {"0,0", "100,0", "100,100", "actCloseArea_EndLine", "actHighlight",
                               "10,10", "50,10", "actCloseArea_EndLine", "300,300"}));
    EXPECT_FALSE(window.Action("actHighlight")->isChecked());
}

// Select Object on an open line asks first; Cancel leaves the line open, OK ends it.
TEST_F(DigCtrlCaptureTest, SelectObjectAsksToCompleteTheTakeoff)
{
    // Queued before the run, because the question appears inside it and is answered from this
    // script.
    script->Push(mrCancel, "Complete Takeoff");
    // After Cancel the line is still open, so 200,0 is recorded as its next point with code 3.
    EXPECT_EQ((PointLines{"1,0,0", "3,100,0", "3,200,0"}),
              Capture(taContLine, {"0,0", "100,0", "actSelectObject", "200,0"}));
    EXPECT_FALSE(engine.ShowPoints());
    // Stops the test when no question was asked, before the first entry is read.
    ASSERT_EQ(1u, script->Asked().size());
    EXPECT_EQ("Selecting an object requires closing the current area or ending the current "
              "line. Press OK to have Sirvella XL complete the current area or line.Press Cancel "
              "to complete the current area or line manually.",
              script->Asked()[0].Text);

    // With OK the window closes the area itself and adds the same "4,0,0" that Enter would.
    script->Push(mrOk, "Complete Takeoff");
    EXPECT_EQ((PointLines{"1,0,0", "3,100,0", "3,100,100", "4,0,0"}),
              Capture(taArea, {"0,0", "100,0", "100,100", "actSelectObject"}));
    // The list of questions covers both runs, so the second one brings it to 2.
    EXPECT_EQ(2u, script->Asked().size());
}

} // namespace
} // namespace tarn
