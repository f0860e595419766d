/*
 * Runs whole takeoffs through the digitizing window and checks how they end, what they store and
 * what they ask. A test picks a cell, queues steps and dialog answers, and only then calls Run,
 * because StartFunction returns when the takeoff has ended and the queued steps work the window in
 * between. Run gives 1 for a takeoff that ended with OK and 2 for a cancelled one. The stored
 * points are then read back with Lines, and the dialogs that came up with script->Asked. The
 * ReScale test needs no run and measures the cell directly.
 */
#include "takeoff/fAdvDigCtrl_vb.h"

#include "Components/oem/OemErrors.h"
#include "model/PointList.h"
#include "platform/canvas/PainterCanvas.h"
#include "takeoff/dlgAdvScaleDist.h"
#include "ui/TarnAdvFloatEdit.h"

#include "tests/takeoff/DigCtrlTestSupport.h"

#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QStatusBar>

#include <cmath>

namespace tarn {
namespace {

class DigCtrlRunTest : public testing_support::TakeoffEngineTest {
protected:
    DigCtrlRunTest()
    {
        window.SetDrawList(&engine);
        window.SetINIFile(ini);
    }

    // Only queues the click. The pointer is kept, not the text, so the action name must outlive
    // the run, as a literal does.
    void Trigger(const char* action)
    {
        steps.Add([this, action] { window.Action(action)->trigger(); });
    }
    // Hands the point straight to the window when its turn comes, without a mouse event; the
    // coordinates are copied into the step.
    void Point(double x, double y)
    {
        steps.Add([this, x, y] { window.AddTakeoffPoint(x, y, false); });
    }
    // The steps are started first because StartFunction does not return before the run is over.
    // The condition holds them back until the window is running and visible.
    int Run(TTabletAction action)
    {
        steps.Start([this] { return window.Running() && window.isVisible(); });
        return window.StartFunction("Takeoff", action);
    }

    // Holds a pointer to the inherited engine; as a member of the derived class it is destroyed
    // before the engine.
    TfrmAdvDigCtrl_VB window;
};

TEST_F(DigCtrlRunTest, CountEndsWithOkAndItsCount)
{
    Cell("B1", taNone);
    Point(100, 100);
    Point(200, 100);
    Point(300, 150);
    // Queued ahead of actClose, since the window is hidden once the run has ended.
    steps.Add([this] { tarn::test::SaveScreenshot(window, "count-run"); });
    Trigger("actClose");
    EXPECT_EQ(1, Run(taCount));
    EXPECT_EQ(3, window.digCount());
    EXPECT_EQ((std::vector<std::string>{"2,100,100", "2,200,100", "2,300,150"}), Lines());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(taNone, window.TabletAction());
}

// A line of one point is no line; a line without points ends as OK.
TEST_F(DigCtrlRunTest, LineResults)
{
    struct Case {
        TTabletAction action;
        int points;
        int result;
    } cases[] = {
        {taContLine, 1, 2}, {taContLine, 0, 1}, {taContLine, 2, 1},
        {taSecLine, 1, 2},  {taSecLine, 2, 1},
    };
    int cell = 1;
    for (const Case& c : cases) {
        // A new cell for each case, C1 to C5, so that the points of one case do not count in the
        // next.
        Cell("C" + std::to_string(cell++), taNone);
        for (int i = 0; i < c.points; ++i)
            Point(100 + 100 * i, 100);
        Trigger("actClose");
        EXPECT_EQ(c.result, Run(c.action)) << int(c.action) << " " << c.points;
    }
}

TEST_F(DigCtrlRunTest, OkIsRefusedWhileAnAreaIsUnfinished)
{
    Cell("D1", taNone);
    Point(100, 100);
    Point(900, 100);
    // The refusal's message needs an answer. The run then goes on with its two points, so a
    // separate Cancel has to end it.
    script->Push(mrOk, "Area Takeoff");
    Trigger("actClose");
    steps.Add([this] { EXPECT_TRUE(window.isVisible()); });
    Trigger("actCancel");
    EXPECT_EQ(2, Run(taArea));
    ASSERT_EQ(1u, script->Asked().size());
    EXPECT_EQ((TDialogRequest{"Area Takeoff", "Complete the area before ending the takeoff."}),
              script->Asked()[0]);
}

// OK with three points closes the figure back to its first point and ends with the area.
TEST_F(DigCtrlRunTest, OkClosesAnAreaOfThreePoints)
{
    Cell("D2", taNone);
    Point(100, 100);
    Point(900, 100);
    Point(900, 700);
    Trigger("actClose");
    EXPECT_EQ(1, Run(taArea));
    EXPECT_EQ((std::vector<std::string>{"1,100,100", "3,900,100", "3,900,700", "4,100,100"}),
              Lines());
    EXPECT_TRUE(script->Unanswered().empty());
}

TEST_F(DigCtrlRunTest, OkInTheMiddleOfACircleIsRefused)
{
    Cell("D3", taNone);
    Point(100, 100);
    Point(200, 100);
    // This refusal shows no message: the one dialog counted at the end is that of the refused OK.
    Trigger("actCircle"); // refused: the figure is open
    steps.Add([this] { window.Action("actCloseArea_EndLine")->trigger(); });
    Trigger("actCircle");
    // Leaves the circle begun but incomplete, which is the state OK must refuse.
    Point(300, 300);
    script->Push(mrOk, "Line Takeoff");
    Trigger("actClose");
    Trigger("actCancel");
    EXPECT_EQ(2, Run(taContLine));
    ASSERT_EQ(1u, script->Asked().size());
    EXPECT_EQ("Complete the circle before ending the takeoff.", script->Asked()[0].Text);
}

TEST_F(DigCtrlRunTest, CloseBoxAndAbortEndAsCancel)
{
    Cell("E1", taNone);
    Point(100, 100);
    Point(200, 100);
    steps.Add([this] { window.close(); });
    EXPECT_EQ(2, Run(taCount));
    EXPECT_EQ(2, window.digCount()); // the points stay in the cell

    // Second run on the same cell: a modal result of mrAbort is also reported as 2.
    steps.Add([this] { window.SetModalResult(mrAbort); });
    EXPECT_EQ(2, Run(taCount));
}

TEST_F(DigCtrlRunTest, InvalidCellCancelLeavesTheCellAndOkClearsIt)
{
    Cell("F1", taCount);
    engine.AddPoint(10, 10, daPoint);
    // No step is queued for this run; the Cancel answer alone ends it.
    script->Push(mrCancel, "Invalid Cell");
    EXPECT_EQ(2, Run(taArea));
    ASSERT_EQ(1u, script->Asked().size());
    EXPECT_EQ("This cell currently contains count information. You are trying to digitize area "
              "information.\n\nPress OK to clear the current information and start digitizing. "
              "Press Cancel to save the current information and return to the workbook.",
              script->Asked()[0].Text);
    EXPECT_EQ(1u, Lines().size());

    script->Push(mrOk, "Invalid Cell");
    Point(100, 100);
    Point(200, 100);
    Point(200, 200);
    Trigger("actClose");
    EXPECT_EQ(1, Run(taArea));
    EXPECT_EQ(4u, Lines().size()); // the count point went, the closed area came
}

class DigCtrlScaleTest : public DigCtrlRunTest {
protected:
    // The cast is unchecked, so the answer must meet the distance dialog; queue it in the order in
    // which the dialogs will come up.
    void AnswerDistance(const char* text)
    {
        script->Push({"", [text](QDialog& d) {
                          static_cast<TdlgAdvScaleDist&>(d).edDistance->setText(text);
                          return mrOk;
                      }});
    }
};

// Both directions give the same factor and skew; a horizontal line has no skew.
TEST_F(DigCtrlScaleTest, TwoPointsAndADistanceGiveTheFactor)
{
    struct Case {
        double x1, y1, x2, y2;
        // The diagonal is 200 * sqrt(2) long against 200 for the horizontal line, so the same
        // distance of 8 gives 96 / sqrt(2) instead of 96.
        double factor, skew;
    } cases[] = {
        {100, 100, 300, 100, 96, 0},
        {300, 100, 100, 100, 96, 0},
        {100, 100, 300, 300, 96 / std::sqrt(2.0), M_PI / 4},
        {300, 300, 100, 100, 96 / std::sqrt(2.0), M_PI / 4},
    };
    for (const Case& c : cases) {
        Cell("**", taNone);
        // Reset for each case; otherwise the 96 left by the first case would let the second pass
        // without computing anything.
        engine.SetFactor(1);
        Point(c.x1, c.y1);
        Point(c.x2, c.y2); // the second point ends the run by itself
        AnswerDistance("8");
        EXPECT_EQ(1, Run(taScale));
        EXPECT_NEAR(c.factor, engine.Factor(), 1e-9);
        // Only the size of the skew is compared, not its sign.
        EXPECT_NEAR(c.skew, std::abs(window.Skew()), 1e-12);
        // The two scale points are not stored in the cell.
        EXPECT_TRUE(Lines().empty());
    }
}

TEST_F(DigCtrlScaleTest, ANumberIsAskedAgainAndCancelEndsTheRun)
{
    Cell("**", taNone);
    engine.SetFactor(48);
    Point(100, 100);
    Point(300, 100);
    // Three dialogs in order: the distance with a word typed in, the message refusing it, and the
    // distance again, now cancelled. The factor of 48 must survive.
    AnswerDistance("eight");
    script->Push(mrOk, "");
    script->Push(mrCancel);
    EXPECT_EQ(2, Run(taScale));
    EXPECT_EQ(48, engine.Factor());
    ASSERT_EQ(3u, script->Asked().size());
    EXPECT_EQ("Number can only contain digits and decimal.", script->Asked()[1].Text);
}

// With fewer than two points, or two at one spot, no distance is asked and nothing changes.
TEST_F(DigCtrlScaleTest, NoFactorFromFewerThanTwoDistinctPoints)
{
    const std::vector<std::vector<TTarnRealPoint>> cases{
        {}, {{100, 100}}, {{150, 150}, {150, 150}}};
    for (const auto& points : cases) {
        Cell("**", taNone);
        engine.SetFactor(48);
        for (const TTarnRealPoint& p : points)
            Point(p.X, p.Y);
        // Two points end the run by themselves, even at one spot, so only the shorter cases need a
        // step to end it.
        if (points.size() < 2)
            Trigger("actClose"); // OK reaches the finish with too few points

        EXPECT_EQ(2, Run(taScale)) << points.size();
        EXPECT_EQ(48, engine.Factor());
    }
    EXPECT_TRUE(script->Asked().empty());
}

} // namespace
} // namespace tarn

namespace tarn {
namespace {

// ReScale recomputes the current cell's quantity for its own kind.
TEST_F(DigCtrlRunTest, ReScaleAnswersTheQuantityOfTheCellsKind)
{
    // The expected values work out to 8 / 200 = 0.04 per drawing unit: lines of 200 + 100 units
    // give 12, and the 200 by 100 area gives 8 * 4 = 32. In the taSecLine case the daMove between
    // the two segments adds no length.
    engine.SetAdjFactor(8);
    engine.SetAdjFactorY(8);
    struct Pt {
        TDrawAction Action;
        double X, Y;
    };
    struct Case {
        TTabletAction kind;
        std::vector<Pt> points;
        double quantity;
    };
    const Case cases[] = {
        {taCount, {{daPoint, 10, 10}, {daPoint, 20, 20}}, 2},
        {taContLine, {{daMove, 0, 0}, {daLine, 200, 0}, {daLine, 200, 100}}, 12},
        {taSecLine, {{daMove, 0, 0}, {daLine, 200, 0}, {daMove, 0, 100}, {daLine, 100, 100}}, 12},
        {taArea,
         {{daMove, 0, 0}, {daLine, 200, 0}, {daLine, 200, 100}, {daLine, 0, 100}, {daClose, 0, 0}},
         32},
        {taNone, {}, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        Cell("R" + std::to_string(++n), c.kind);
        for (const Pt& p : c.points)
            engine.AddPoint(p.X, p.Y, p.Action);
        EXPECT_DOUBLE_EQ(c.quantity, window.ReScale()) << int(c.kind);
    }
}

// A cell whose stored points lie near the largest double opens, is measured and drawn, and
// ends with OK or Cancel; nothing escapes the window's handlers.
TEST_F(DigCtrlRunTest, ACellOfHugeStoredCoordinatesOpensAndEnds)
{
    HugeLineCell("X1");
    const std::pair<const char*, int> ends[] = {{"actClose", 1}, {"actCancel", 2}};
    for (const auto& [end, result] : ends) {
        // Draws into an image of its own, so the huge points are certain to be drawn whether or
        // not the window paints during the run.
        steps.Add([this] {
            QImage image(800, 600, QImage::Format_RGB32);
            TPainterCanvas canvas(image);
            engine.SetDrawCanvas(&canvas);
            window.DrawTakeoffGuarded([this] { engine.Draw(); });
            // The canvas is local to this step, so the engine must let go of it before the step
            // returns.
            engine.SetDrawCanvas(nullptr);
        });
        Trigger(end);
        EXPECT_EQ(result, Run(taContLine)) << end;
        EXPECT_EQ(2u, Lines().size()) << end;
    }
    EXPECT_TRUE(script->Unanswered().empty());
}

// An error of drawing the stored points inside a paint is shown after the paint, once per
// run however often the paint repeats, and the run still ends as asked.
TEST_F(DigCtrlRunTest, DrawingErrorsAreShownOncePerRun)
{
    Cell("Y1", taNone);
    const std::pair<const char*, int> ends[] = {{"actClose", 1}, {"actCancel", 2}};
    // Dialogs asked in earlier runs; the script's list keeps growing, so each run is checked
    // against this count.
    size_t shown = 0;
    for (const auto& [end, result] : ends) {
        script->Push(mrOk);
        // Three failing paints raise one message. In the first run the count is still 0 after the
        // loop and 1 after the events are processed; the second run takes it from 1 to 2, so the
        // limit starts afresh with each run.
        steps.Add([this, &shown] {
            for (int paint = 0; paint < 3; ++paint)
                window.DrawTakeoffGuarded([] { throw EInvalidOp(); });
            // Shown once the paint has finished, not inside it.
            EXPECT_EQ(shown, script->Asked().size());
            // Lets the pending message appear and be answered before the next step ends the run.
            QCoreApplication::processEvents();
        });
        Trigger(end);
        EXPECT_EQ(result, Run(taCount)) << end;
        ASSERT_EQ(shown + 1, script->Asked().size()) << end;
        EXPECT_EQ((TDialogRequest{"", "Invalid floating point operation"}), script->Asked().back())
            << end;
        shown = script->Asked().size();
    }
    EXPECT_TRUE(script->Unanswered().empty());
}

} // namespace
} // namespace tarn
