/*
 * Checks the functions that step a figure through its points and describe it to the user. A
 * figure's stage is held in a TDrawAction: an arc, circle or rectangle starts at its 0 code, and
 * each continuation moves it on until the 3 code completes it. The same codes decide whether a new
 * circle or rectangle may start, which prompt is shown and which figure button is checked.
 */
#include "takeoff/TakeoffFigure.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

TEST(TakeoffFigureTest, ContinuationTableGivesTheNextPointsAction)
{
    // A negative circle runs daCircle0, daNegCircle1, daCircle2, daCircle3: the flag picks only
    // the code that follows daCircle0, and later stages are shared. Arcs go from daArc0 straight
    // to daArc2. An unset next means there is no figure to continue.
    struct Case {
        TDrawAction last;
        bool negative;
        std::optional<TDrawAction> next;
    } cases[] = {
        {daArc0, false, daArc2},       {daArc2, false, daArc3},
        {daCircle0, false, daCircle1}, {daCircle0, true, daNegCircle1},
        {daCircle1, false, daCircle2}, {daNegCircle1, true, daCircle2},
        {daCircle2, true, daCircle3},  {daRect0, false, daRect1},
        {daRect0, true, daNegRect1},   {daRect1, false, daRect2},
        {daNegRect1, false, daRect2},  {daRect2, true, daRect3},
        {daArc3, false, std::nullopt}, {daCircle3, false, std::nullopt},
        {daLine, true, std::nullopt},  {daMove, false, std::nullopt},
        {daNone, false, std::nullopt}, {daClose, false, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.next, ContinueFigureAction(c.last, c.negative)) << int(c.last);
        // Ties two functions together: an action is unfinished exactly when it has a continuation,
        // so a change to one must be matched in the other.
        EXPECT_EQ(c.next.has_value(), IsUnfinishedFigureAction(c.last)) << int(c.last);
    }
    for (TDrawAction a : {daArc3, daCircle3, daRect3})
        EXPECT_TRUE(CompletesFigure(a));
    for (TDrawAction a : {daArc2, daCircle2, daRect2, daLine, daClose})
        EXPECT_FALSE(CompletesFigure(a));
}

TEST(TakeoffFigureTest, FigureEndingActionsAllowANewCircleOrRectangle)
{
    // Covering the codes by index relies on their running from 0 to DrawActionCount - 1. daArc3
    // must come out false here although it completes its figure above: an arc is followed by the
    // next point on the line, as the prompts below show.
    for (int i = 0; i < DrawActionCount; ++i) {
        const auto a = static_cast<TDrawAction>(i);
        const bool ending = a == daNone || a == daClose || a == daCircle3 || a == daRect3 ||
                            a == daAnnotateEnd || a == daBez4;
        EXPECT_EQ(ending, IsFigureEndingAction(a)) << i;
    }
}

// Every run action with every pending action: a figure prompt names the run's noun, the
// scale and section prompts depend on a pending move, and the rest leave the prompt alone.
TEST(TakeoffFigureTest, PromptsForEveryRunAction)
{
    // Unset rather than an empty string, so that "leave the prompt alone" cannot be confused with
    // a text to show.
    const std::optional<std::string> keep;
    // The same pending code reads differently by run: daNegMove asks for the next point in
    // taContLine but for the beginning in taScale. After daCircle3 or daRect3 an area asks for its
    // first point again.
    struct Case {
        TTabletAction run;
        TDrawAction pending;
        std::optional<std::string> prompt;
    } cases[] = {
        {taScale, daMove, "Select end of known distance."},
        {taScale, daNone, "Select beginning of known distance."},
        {taScale, daNegMove, "Select beginning of known distance."},
        {taCount, daPoint, "Select next point."},
        {taCount, daNone, "Select next point."},
        {taSecLine, daMove, "Select end point of line."},
        {taSecLine, daLine, "Select start point of next line."},
        {taSecLine, daNone, "Select start point of next line."},
        {taContLine, daMove, "Select next point on line."},
        {taContLine, daLine, "Select next point on line."},
        {taContLine, daNegMove, "Select next point on line."},
        {taContLine, daArc3, "Select next point on line."},
        {taContLine, daArc0, "Select second point on arc."},
        {taContLine, daArc2, "Select last point of arc."},
        {taContLine, daNone, "Select first point on line."},
        {taContLine, daClose, "Select first point on line."},
        {taArea, daCircle0, "Select first point on circle."},
        {taArea, daCircle1, "Select second point on circle."},
        {taArea, daNegCircle1, "Select second point on circle."},
        {taArea, daCircle2, "Select last point on circle."},
        {taArea, daCircle3, "Select first point on perimeter of area."},
        {taArea, daRect0, "Select first corner of rectangle."},
        {taArea, daRect1, "Select second corner of rectangle."},
        {taArea, daNegRect1, "Select second corner of rectangle."},
        {taArea, daRect2, "Select last corner of rectangle."},
        {taArea, daRect3, "Select first point on perimeter of area."},
        {taArea, daLine, "Select next point on perimeter of area."},
        {taHighlight, daNone, "Select first point on perimeter of hightlight."},
        {taHighlight, daMove, "Select next point on perimeter of hightlight."},
        {taArea, daPoint, keep},
        {taArea, daCloseArea, keep},
        {taContLine, daAnnotateEnd, keep},
        {taHighlight, daHighlightLine, keep},
        {taNone, daMove, keep},
        {taPrint, daNone, keep},
        {taDeskew, daMove, keep},
        {taAnnotate, daNone, keep},
        {taMovePoint, daNone, keep},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.prompt, DrawActionPrompt(c.run, c.pending))
            << int(c.run) << " " << int(c.pending);
}

TEST(TakeoffFigureTest, FigureButtonsShowCheckedWhileTheirFigureRuns)
{
    // The flags stand for arc, circle and rectangle in that order. The extra parentheses keep the
    // macro from splitting its arguments at the commas inside the braces.
    EXPECT_EQ((TFigureChecks{true, false, false}), FigureChecks(daArc0));
    EXPECT_EQ((TFigureChecks{true, false, false}), FigureChecks(daArc2));
    EXPECT_EQ((TFigureChecks{false, true, false}), FigureChecks(daCircle1));
    EXPECT_EQ((TFigureChecks{false, true, false}), FigureChecks(daCircle2));
    EXPECT_EQ((TFigureChecks{false, false, true}), FigureChecks(daRect1));
    EXPECT_EQ((TFigureChecks{false, false, true}), FigureChecks(daRect2));
    // A circle at daCircle0 is not yet shown as checked, though an arc at daArc0 is.
    EXPECT_EQ((TFigureChecks{}), FigureChecks(daCircle0));
    EXPECT_EQ((TFigureChecks{}), FigureChecks(daNegRect1));
    EXPECT_EQ((TFigureChecks{}), FigureChecks(daLine));
}

} // namespace
} // namespace tarn
