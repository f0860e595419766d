/*
 * Checks which cell indexes a print run hands out for each way of choosing cells, and where the
 * run ends. PrintCellsRun calls Next on an object its caller owns, so progress carries over
 * between runs: a second run on the same object yields nothing until Restart is called.
 */
#include "takeoff/TakeoffPrintCells.h"

#include <gtest/gtest.h>

#include <map>

namespace tarn {
namespace {

// Every index a print hands out until it ends (at most ten, so a print that never ends shows).
std::vector<int> PrintCellsRun(TTakeoffPrintCells& cells, TPrintCellChoice choice, int count,
                               const std::vector<std::string>& selection, int current)
{
    const std::map<std::string, int> lines{{"A1", 0}, {"B2", 1}, {"C3", 2}};
    // A reference outside the three lines gives -1, as "Z9" does. That ends a selection run, so
    // "A1" after it is not handed out.
    const auto indexOf = [&](const std::string& ref) {
        const auto found = lines.find(ref);
        return found == lines.end() ? -1 : found->second;
    };
    std::vector<int> indexes;
    while (indexes.size() < 10) {
        const std::optional<int> next = cells.Next(choice, count, selection, indexOf, current);
        // The end is an empty optional, not a negative index: the current cell may have no line,
        // and its -1 is still handed out once.
        if (!next)
            break;
        indexes.push_back(*next);
    }
    return indexes;
}

TEST(TakeoffPrintCellsTest, EachChoiceHandsOutItsCellsOnceThenEnds)
{
    using C = TPrintCellChoice;
    struct Case {
        const char* name;
        C choice;
        int count;
        std::vector<std::string> selection;
        int current;
        std::vector<int> printed;
    } cases[] = {
        {"all cells", C::All, 3, {"C3"}, 1, {0, 1, 2}},
        {"all of an empty list", C::All, 0, {}, -1, {}},
        {"selection in its order", C::Selection, 3, {"C3", "A1"}, 1, {2, 0}},
        {"selection ends at a cell without takeoff", C::Selection, 3, {"B2", "Z9", "A1"}, 1, {1}},
        {"no selection", C::Selection, 3, {}, 1, {}},
        {"current cell", C::Current, 3, {"A1", "B2"}, 2, {2}},
        {"current cell without a line", C::Current, 0, {}, -1, {-1}},
    };
    for (const Case& c : cases) {
        TTakeoffPrintCells cells;
        EXPECT_EQ(c.printed, PrintCellsRun(cells, c.choice, c.count, c.selection, c.current))
            << c.name;
        EXPECT_TRUE(PrintCellsRun(cells, c.choice, c.count, c.selection, c.current).empty())
            << c.name << ": still ended when asked again";
    }
}

TEST(TakeoffPrintCellsTest, RestartPrintsFromTheFirstCellAgain)
{
    TTakeoffPrintCells cells;
    EXPECT_EQ((std::vector<int>{0, 1}), PrintCellsRun(cells, TPrintCellChoice::All, 2, {}, 0));
    // Handing out indexes 0 and 1 leaves the position at 2; the call that found the end did not
    // move it.
    EXPECT_EQ(2, cells.Position());
    cells.Restart();
    EXPECT_EQ((std::vector<int>{0, 1}), PrintCellsRun(cells, TPrintCellChoice::All, 2, {}, 0));
    cells.Restart();
    // After Restart the same object accepts another choice.
    EXPECT_EQ(std::vector<int>{1}, PrintCellsRun(cells, TPrintCellChoice::Current, 2, {}, 1));
}

} // namespace
} // namespace tarn
