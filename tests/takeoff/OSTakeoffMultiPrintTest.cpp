#include "takeoff/TarnAdvDigifOSM.h"

#include "tests/takeoff/OSTakeoffMultiTestSupport.h"

#include <QPrintDialog>

namespace tarn {
namespace {

using testing_support::OSTakeoffMultiTest;
using testing_support::TempFolder;

// A drawing with count cells A1 (one point), B2 (two points) and C3 (three points); C3 is
// the current cell.
class OSTakeoffMultiPrintTest : public OSTakeoffMultiTest {
protected:
    OSTakeoffMultiPrintTest()
    {
        Drawing(Tiff("plan.tif", 1000, 800), 1);
        for (int cell = 1; cell <= 3; ++cell) {
            const std::string ref =
                std::string(1, static_cast<char>('A' + cell - 1)) + std::to_string(cell);
            Cell(ref, taCount);
            for (int p = 0; p < cell; ++p)
                Engine().CurrentList()->AddPoint(daPoint, {100.0 * cell, 10.0 * p});
        }
    }

    void Choose(const char* choice)
    {
        for (const char* name :
             {"actViewTakeoffAll", "actViewTakeoffCurrent", "actViewTakeoffSelection"})
            window.Action(name)->setChecked(std::string(name) == choice);
    }

    // Every (reference, number of point lines) the window hands out until the text is empty.
    std::vector<std::pair<std::string, int>> PrintedCells()
    {
        std::vector<std::pair<std::string, int>> printed;
        for (int guard = 0; guard < 10; ++guard) {
            std::string text;
            std::string ref;
            window.GetNextPrintCell(text, ref);
            if (text.empty())
                break;
            int points = 0;
            for (size_t at = text.find("\n3,"); at != std::string::npos;
                 at = text.find("\n3,", at + 1))
                ++points;
            printed.emplace_back(ref, points);
        }
        return printed;
    }
};

TEST_F(OSTakeoffMultiPrintTest, PrintCellsFollowTheViewTakeoffChoice)
{
    using Printed = std::vector<std::pair<std::string, int>>;
    const int current = Engine().CurrentCells()->CellIndex();

    Choose("actViewTakeoffAll");
    EXPECT_EQ((Printed{{"A1", 1}, {"B2", 2}, {"C3", 3}}), PrintedCells());
    EXPECT_EQ(current, Engine().CurrentCells()->CellIndex()) << "the current cell comes back";
    EXPECT_EQ("C3", Engine().CurrentCells()->CellRef());

    window.RestartPrintCells();
    Choose("actViewTakeoffCurrent");
    EXPECT_EQ((Printed{{"C3", 3}}), PrintedCells());

    // The second selected cell has no takeoff on this drawing: only the first is printed.
    window.RestartPrintCells();
    Engine().CellSelection = {"B2", "Z9", "A1"};
    Choose("actViewTakeoffSelection");
    EXPECT_EQ((Printed{{"B2", 2}}), PrintedCells());
    EXPECT_EQ("C3", Engine().CurrentCells()->CellRef());
}

// A controller whose cell-by-cell enumeration the test can drive.
class PrintCellsController : public TTarnAdvDigitizer_InterfaceOSM {
public:
    using TTarnAdvDigitizer_InterfaceOSM::NextPrintCell;
};

// "Print..." (help 7170) lets the controller print; the controller asks the window for the
// cells it shows, from the first one again at every print.
TEST(OSTakeoffMultiPrintControllerTest, PrintAsksTheWindowForEveryCellItShows)
{
    ScopedScriptedAnswers script;
    TempFolder dir;
    PrintCellsController controller;
    controller.Loaded();
    controller.SetINIFile(dir.File("SirvellaXL.ini"));
    TfrmAdvOSTakeoffMulti& window = controller.MultiWindow();
    TTarnAdvDrawListN& engine = window.TarnDrawListOS1;
    engine.setDrawingFileInfo(dir.File("plan.tif"), 1, 200, 200, 1000, 800);
    for (const char* ref : {"A1", "B2"}) {
        engine.SetSRC(ref);
        auto& cells = dynamic_cast<TTarnCellListOS&>(*engine.DrawingListOS().celllist());
        cells.SetDrawingIndex(engine.DrawingIndex());
        cells.SetTabletAction(taCount);
        engine.CurrentList()->AddPoint(daPoint, {10, 10});
    }
    window.SetAllCells(true);

    const auto all = [&controller] {
        std::vector<std::string> refs;
        std::string text;
        std::string ref;
        while (refs.size() < 5 && controller.NextPrintCell(text, ref))
            refs.push_back(ref);
        return refs;
    };
    EXPECT_EQ((std::vector<std::string>{"A1", "B2"}), all());

    QAction* print = window.Action("actFilePrint");
    ASSERT_NE(nullptr, print);
    EXPECT_EQ(7170, print->property("helpContext").toInt());
    // Print's shortcut is the user's to store; Print Setup's is not.
    EXPECT_EQ(0, TfrmAdvDigCtrl_VB::ActionTag(*print));
    EXPECT_GE(TfrmAdvDigCtrl_VB::ActionTag(*window.Action("actFilePrintSetup")), 1000);
    int titleAsked = 0;
    controller.OnExecuteTitleDialog = [&](int& result, TObject*) {
        ++titleAsked;
        result = 0;
    };
    print->trigger();
    EXPECT_EQ(1, titleAsked) << "the controller printed from the takeoff";
    EXPECT_EQ((std::vector<std::string>{}), all()) << "that print took every cell";
}

// "Print Setup..." runs the printer dialog over the printer of the printed sheets.
TEST_F(OSTakeoffMultiPrintTest, PrintSetupRunsThePrinterDialog)
{
    window.PrinterIndex = -1;
    bool printerDialog = false;
    script->Push({"Print Setup", [&](QDialog& d) {
                      printerDialog = dynamic_cast<QPrintDialog*>(&d) != nullptr;
                      return int(QDialog::Rejected);
                  }});
    window.Action("actFilePrintSetup")->trigger();
    EXPECT_TRUE(printerDialog);
    EXPECT_EQ(-1, window.PrinterIndex) << "a cancelled setup keeps the printer";
    EXPECT_TRUE(script->Unanswered().empty());
}

} // namespace
} // namespace tarn
