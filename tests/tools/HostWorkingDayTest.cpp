// A day's work in one host session, as an estimator does it: cells on the pages of a drawing
// set (two sheet sizes), on a second PDF, on a scan and on a DXF; between them drawings
// switched, an open page chosen again, runs cancelled (first runs of new cells among them),
// drawings rotated and deskewed (one in a new cell's cancelled first run), scales changed, typed
// into Scale requests, measured on the sheet and given without a name, dual scales, a cell
// restyled, a print, the workbook saved and reopened, and at the end read by a new host
// process. After every step the workbook is saved and read back
// first: each stored cell must hold what the control holds for it and the quantity of what was
// drawn on its sheet, and a cell that holds nothing is stored with nothing. Then every cell is
// reopened and accepted as it stands: each must give that quantity and the takeoff text it was
// given when last measured, and every drawing keeps the turn and size it was last given.

#include "tests/files/DrawingTestFiles.h"
#include "tests/platform/cad/DxfTestFile.h"
#include "tests/support/Screenshot.h"
#include "tests/tools/HostPrintedLabels.h"
#include "tests/tools/HostSessionTest.h"
#include "tests/tools/TakeoffWindowSteps.h"

#include "Components/oem/TarnNumbers.h"
#include "control/com/ComTypes.h"
#include "takeoff/fAdvOSTakeoffMulti.h"
#include "tools/host/HostScript.h"
#include "tools/host/HostValues.h"
#include "tools/host/HostWorkbook.h"

#include <QAction>
#include <QCoreApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace tarn::testing_support {
namespace {

// A PDF at 72 units per inch whose pages have the given sizes, each drawn by its function.
void WriteWorkingDayPdf(const std::string& file,
                        const std::vector<std::pair<QPageSize, std::function<void(QPainter&)>>>& pages)
{
    QPdfWriter writer(QString::fromStdString(file));
    writer.setResolution(72);
    writer.setPageLayout(QPageLayout(pages.front().first, QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    for (size_t i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            writer.setPageLayout(QPageLayout(pages[i].first, QPageLayout::Portrait, QMarginsF()));
            writer.newPage();
        }
        painter.setPen(QPen(Qt::black, 1));
        pages[i].second(painter);
    }
}

// A printed takeoff text with the view its window last showed (zoom and zoom origin, which OK
// writes) left out of its cell line.
std::string WithoutView(const std::string& text)
{
    const size_t line = text.find("\\r\\n2,");
    if (line == std::string::npos)
        return text;
    const size_t end = text.find("\\r\\n", line + 4);
    std::string cell = text.substr(line, end - line);
    // The fields after the "=": the zoom is the 17th, the zoom origin the 35th and 36th.
    std::vector<std::string> fields;
    const size_t equals = cell.find('=');
    size_t start = equals + 1;
    for (size_t comma; (comma = cell.find(',', start)) != std::string::npos; start = comma + 1)
        fields.push_back(cell.substr(start, comma - start));
    fields.push_back(cell.substr(start));
    for (size_t field : {17u, 35u, 36u})
        if (field <= fields.size())
            fields[field - 1] = "<view>";
    std::string masked = cell.substr(0, equals + 1);
    for (size_t i = 0; i < fields.size(); ++i)
        masked += (i ? "," : "") + fields[i];
    return text.substr(0, line) + masked + text.substr(end);
}

// One takeoff cell and what it must give back whenever it is reopened.
struct TDayCell {
    std::string Member;  // the request that measures it
    double Quantity = 0; // what its sheet's dimension is at its scale
    std::string Text;    // its takeoff text when last measured
};

class HostWorkingDayTest : public THostSessionTest {
protected:
    HostWorkingDayTest()
    {
        // The set: page 1 a 20' x 15' room at 1/8" (2.5" x 1.875"), page 2 a 20' wall at 1/4"
        // (5"), both letter pages shown at 864 pixels per inch.
        WriteWorkingDayPdf(folder_.File("set.pdf"),
                           {{QPageSize(QPageSize::Letter),
                             [](QPainter& p) { p.drawRect(QRectF(72, 72, 180, 135)); }},
                            {QPageSize(QPageSize::Letter),
                             [](QPainter& p) { p.drawLine(QPointF(72, 72), QPointF(432, 72)); }},
                            // Page 3 a tabloid sheet, shown at 576 pixels per inch: an 8' x 4'
                            // pad at 1/4" (2" x 1").
                            {QPageSize(QPageSize::Tabloid),
                             [](QPainter& p) { p.drawRect(QRectF(72, 72, 144, 72)); }}});
        // A tabloid sheet, shown at 576 pixels per inch: an 8' x 4' slab at 1/4" (2" x 1").
        WriteWorkingDayPdf(folder_.File("sheet.pdf"),
                           {{QPageSize(QPageSize::Tabloid),
                             [](QPainter& p) { p.drawRect(QRectF(72, 72, 144, 72)); }}});
        // A scan at 200 pixels per inch, and a smaller one scanned crooked.
        WriteTestTiff(folder_.File("scan.tif"), 1700, 1400, 1);
        WriteTestTiff(folder_.File("crooked.tif"), 1000, 600, 1);
        // Two more scans at 200 pixels per inch: one opened for a new cell whose first run
        // turns it, one measured by dual scales.
        WriteTestTiff(folder_.File("turned.tif"), 1000, 600, 1);
        WriteTestTiff(folder_.File("dual.tif"), 1000, 600, 1);
        // A DXF in millimetres: a 1220 mm edge.
        test::TDxfTestFile dxf;
        dxf.Begin("HEADER").G(9, "$INSUNITS").G(70, 4).End().Begin("ENTITIES");
        dxf.Line("SHEET", 0, 0, 1220, 0).Line("SHEET", 1220, 0, 1220, 2440);
        std::ofstream(folder_.File("plan.dxf")) << dxf.End().Eof().Ascii();
    }

    // Runs script statements; a statement that fails ends the test.
    std::string Run(const std::string& statement)
    {
        const std::string line = host_.Run(statement);
        const size_t arrow = line.find(" -> ");
        EXPECT_NE(std::string::npos, arrow) << line;
        return arrow == std::string::npos ? line : line.substr(arrow + 4);
    }

    void Select(const std::string& cell) { Run("set SRC \"Sheet1!$" + cell + "\""); }

    // Opens `file` (page `page`) on `cell` through Open Drawing, the first window accepted and
    // the scale question that follows answered as `afterOpen` says. A page already open is
    // chosen again with no window.
    void Open(const std::string& cell, const std::string& file, int page = 1,
              const std::string& afterOpen = "answer 2 \"AutoScale\"", bool window = true)
    {
        Select(cell);
        Run("answer 1 \"Open Drawing File\" \"" + folder_.File(file) + "\" " +
            std::to_string(page));
        if (window)
            Run("takeoff Ctrl+F4");
        Run(afterOpen);
        ASSERT_EQ("true", Run("call digitize_OpenDwgFile"));
    }

    // A Scale request answered with `factor`; the AutoScale note comes before the first scale
    // of a drawing only.
    void Scale(int factor, bool autoScaleNote = true)
    {
        if (autoScaleNote)
            Run("answer 1 \"AutoScale\"");
        Run("answer 1 \"Scale\" " + std::to_string(factor));
        ASSERT_EQ("1", Run("call digitize_Scale"));
    }

    // Measures `cell` with `member` by the clicks and keys of `steps`, and records what it must
    // give from now on.
    void Measure(const std::string& cell, const std::string& member, const std::string& steps,
                 double quantity)
    {
        Select(cell);
        Run("takeoff " + steps);
        const std::string result = Run("call " + member + " 0");
        ExpectQuantity(result, quantity, cell + " measured");
        cells_[cell] = {member, quantity, Run("get DrawingData")};
        empty_.erase(cell);
    }

    void ExpectQuantity(const std::string& result, double quantity, const std::string& where)
    {
        const size_t equals = result.find('=');
        ASSERT_EQ(0u, result.rfind("1 ", 0)) << where << ": " << result;
        ASSERT_NE(std::string::npos, equals) << where << ": " << result;
        EXPECT_NEAR(quantity, std::stod(result.substr(equals + 1)), 5e-4 * std::max(1.0, quantity))
            << where << ": " << result;
    }

    // The rotation (hundredths of a degree), width and height in the entry of `drawing`.
    std::string Turn(int drawing)
    {
        const std::string info = FromBSTR(
            session_->Control().Get("DrawingInfo", {TVariant::I4(drawing)}).Deref().bstrVal);
        std::string rest = info.substr(0, info.find_first_of("\r\n"));
        rest = rest.substr(rest.find('=') + 1);
        std::vector<std::string> fields;
        for (size_t start = 0, comma = 0; fields.size() < 6 && comma != std::string::npos;
             start = comma + 1) {
            comma = rest.find(',', start);
            fields.push_back(rest.substr(start, comma - start));
        }
        fields.resize(6);
        return fields[5] + " " + fields[3] + "x" + fields[4];
    }

    // Each drawing keeps the turn and size it was given when it was opened.
    void ExpectEveryDrawingAsTurned(const std::string& after)
    {
        const int count = std::stoi(Run("get DrawingCount"));
        for (int drawing = 0; drawing < count; ++drawing) {
            const auto [kept, added] = turns_.emplace(drawing, Turn(drawing));
            if (!added) {
                EXPECT_EQ(kept->second, Turn(drawing))
                    << "drawing " << drawing << " after " << after;
            }
        }
    }

    // The workbook saved and read back, before any cell is accepted again: each measured cell is
    // stored with the quantity of its sheet and the text the control holds for it, and a cell
    // that holds nothing is stored with nothing and has no takeoff in the control.
    void ExpectWorkbookAsControl(const std::string& after)
    {
        const std::string file = folder_.File("check.json");
        Run("save \"" + file + "\"");
        THostWorkbook saved;
        saved.Read(file);
        for (const auto& [cell, day] : cells_) {
            const std::string where = cell + " saved after " + after;
            const THostCell* stored = saved.Find("Sheet1!$" + cell);
            ASSERT_NE(nullptr, stored) << where;
            EXPECT_NEAR(day.Quantity, stored->Quantity, 5e-4 * std::max(1.0, day.Quantity))
                << where;
            Select(cell);
            EXPECT_EQ(Run("get DrawingData"), QuoteText(stored->Takeoff)) << where;
        }
        for (const std::string& cell : empty_) {
            const std::string where = cell + " (holds nothing) after " + after;
            const THostCell* stored = saved.Find("Sheet1!$" + cell);
            if (stored != nullptr) {
                EXPECT_EQ(0, stored->Quantity) << where;
                EXPECT_EQ(std::string::npos, stored->Takeoff.find("\\r\\n3,")) << where;
            }
            Select(cell);
            EXPECT_EQ("\"None\"", Run("get CellType")) << where;
            EXPECT_EQ(std::string::npos, Run("get DrawingData").find("\\r\\n3,")) << where;
        }
    }

    // The measured cell `cell` opened again and accepted as it stands gives its quantity.
    void Accept(const std::string& cell, const std::string& where)
    {
        const TDayCell& day = cells_.at(cell);
        Select(cell);
        Run("takeoff Ctrl+F4");
        ExpectQuantity(Run("call " + day.Member + " 0"), day.Quantity, where);
    }

    // Every cell reopened and accepted as it stands gives its quantity and keeps its text.
    void ExpectEveryCellAsMeasured(const std::string& after)
    {
        for (const auto& [cell, day] : cells_) {
            const std::string where = cell + " after " + after;
            Select(cell);
            EXPECT_EQ(WithoutView(day.Text), WithoutView(Run("get DrawingData")))
                << where << " (as selected)";
            Accept(cell, where);
            EXPECT_EQ(WithoutView(day.Text), WithoutView(Run("get DrawingData")))
                << where << " (accepted)";
        }
    }

    // A changed scale: the cell now measures `quantity`, with the text the change gave it.
    void Rescaled(const std::string& cell, double quantity)
    {
        TDayCell& day = cells_.at(cell);
        day.Quantity = quantity;
        day.Text = Run("get DrawingData");
    }

    // A Scale request whose dialog measures by its AutoScale button: `first` to `second` is
    // `distance`. The AutoScale note comes as for Scale.
    void MeasureScale(const std::string& first, const std::string& second,
                      const std::string& distance, bool autoScaleNote)
    {
        if (autoScaleNote)
            Run("answer 1 \"AutoScale\"");
        for (const std::string& statement :
             SplitLines(MeasuredScaleAnswers("Scale", first, second, distance)))
            if (!statement.empty())
                Run(statement);
        ASSERT_EQ("1", Run("call digitize_Scale"));
    }

    // The workbook saved and read by a new host process: every cell opened there and accepted
    // as it stands gives its quantity, and a new cell on each drawing of `newCells` takes the
    // scale given with it.
    void ExpectNewProcessReadsTheWorkbook(const std::map<int, std::string>& newCells)
    {
        const std::string book = folder_.File("process.json");
        Run("save \"" + book + "\"");
        std::string script = "open \"" + book + "\"\n";
        for (const auto& [cell, day] : cells_)
            script += "set SRC \"Sheet1!$" + cell + "\"\ntakeoff Ctrl+F4\ncall " + day.Member +
                      " 0\n";
        for (const auto& [drawing, scale] : newCells)
            script += "set SRC \"Sheet1!$Z" + std::to_string(drawing + 1) +
                      "\"\nset VisibleDrawingIndex " + std::to_string(drawing) +
                      "\nget CellScale\n";
        std::ofstream(folder_.File("process.script")) << script;
        const THostRun run = folder_.RunScript(folder_.File("process.script"));
        ASSERT_EQ(0, run.ExitCode) << run.Err;
        std::vector<std::string> answers;
        for (const std::string& line : folder_.Lines(run.Out))
            if (line.rfind("call digitize_", 0) == 0 || line.rfind("get CellScale", 0) == 0)
                answers.push_back(line.substr(line.find(" -> ") + 4));
        ASSERT_EQ(cells_.size() + newCells.size(), answers.size()) << run.Out;
        auto answer = answers.begin();
        for (const auto& [cell, day] : cells_)
            ExpectQuantity(*answer++, day.Quantity, cell + " in a new process");
        for (const auto& [drawing, scale] : newCells)
            EXPECT_EQ(QuoteText(scale), *answer++) << "a new cell on drawing " << drawing;
    }

    // A window step: the action `name` is chosen.
    void Trigger(const char* name)
    {
        session_->QueueTakeoffStep([this, name] { Window().Action(name)->trigger(); });
    }

    // A window step: Deskew by the points `first` and `second`.
    void Deskew(const TTarnRealPoint& first, const TTarnRealPoint& second)
    {
        session_->QueueTakeoffStep([this, first, second] {
            DeskewByTwoPoints(Window(), first, second);
            test::SaveTestScreenshot(Window());
        });
    }

    THostScript host_{*session_};
    std::map<std::string, TDayCell> cells_;
    // Cells whose runs all ended without OK so far.
    std::set<std::string> empty_;
    std::map<int, std::string> turns_;
    int scan_ = -1;
    // The scans opened for the turn in a cancelled first run and for dual scales; no drawing
    // of the day is hidden, so their visible and absolute indexes agree.
    int turned_ = -1;
    int dual_ = -1;
};

TEST_F(HostWorkingDayTest, EveryCellKeepsItsQuantityAndTextThroughTheDay)
{
    struct TStep {
        const char* Name;
        std::function<void()> Do;
    };
    const TStep steps[] = {
        {"the room on page 1 of the set",
         [&] {
             Open("B2", "set.pdf");
             Scale(96);
             Measure("B2", "digitize_Area", "864,864 3024,864 3024,2484 864,2484 Enter Ctrl+F4",
                     300);
         }},
        {"the slab on the tabloid sheet",
         [&] {
             Open("B4", "sheet.pdf");
             Scale(48);
             Measure("B4", "digitize_Area", "576,576 1728,576 1728,1152 576,1152 Enter Ctrl+F4",
                     32);
         }},
        {"three fixtures counted on the scan",
         [&] {
             Open("B5", "scan.tif");
             scan_ = std::stoi(Run("get DrawingCount")) - 1;
             Scale(96);
             Measure("B5", "digitize_Count", "100,100 200,100 300,100 Ctrl+F4", 3);
         }},
        {"a 5-inch run on the scan",
         [&] { Measure("C5", "digitize_SecLen", "100,300 1100,300 Ctrl+F4", 40); }},
        {"the wall on page 2 of the set",
         [&] {
             Open("B3", "set.pdf", 2);
             Scale(48);
             Measure("B3", "digitize_ContLen", "864,864 5184,864 Enter Ctrl+F4", 20);
         }},
        {"the edge on the DXF",
         [&] {
             Open("B6", "plan.dxf", 1, "answer 1 \"CAD Drawing Unit\" \"0.00328084\"");
             Measure("B6", "digitize_ContLen", "0,0 1220,0 Enter Ctrl+F4", 1220 * 0.00328084);
         }},
        {"a count cancelled after two clicks",
         [&] {
             Select("B5");
             Run("takeoff 400,100 500,100 Esc");
             EXPECT_EQ("2 Count=0", Run("call digitize_Count 0"));
         }},
        {"first runs of new cells on the scan ended without OK: each kind, one after an edit tool",
         [&] {
             Select("D5");
             Run("takeoff 400,400 500,500 Esc");
             EXPECT_EQ("2 Count=0", Run("call digitize_Count 0"));
             Select("E5");
             Run("takeoff 100,500 1100,500 Alt+F4");
             EXPECT_EQ("2 Length=0", Run("call digitize_ContLen 0"));
             Select("F5");
             Run("takeoff 100,700 300,700 300,900 100,900 Enter Alt+F4");
             EXPECT_EQ("2 Area=0", Run("call digitize_Area 0"));
             Select("J5");
             Run("takeoff 100,300 900,300 Alt+F4");
             EXPECT_EQ("2 Length=0", Run("call digitize_SecLen 0"));
             Select("G5");
             session_->QueueTakeoff({{1100, 700}, {1300, 700}, {1300, 900}, {1100, 900}},
                                    {"Enter"});
             Trigger("actSelectObject");
             session_->QueueTakeoff({{1300, 700}}, {});
             Trigger("actTOCopy");
             session_->QueueTakeoff({{1500, 1100}}, {});
             Trigger("actTOStopCopy");
             session_->QueueTakeoff({}, {"Alt+F4"});
             EXPECT_EQ("2 Area=0", Run("call digitize_Area 0"));
             empty_.insert({"D5", "E5", "F5", "G5", "J5"});
         }},
        {"the new cells measured after their cancelled first runs",
         [&] {
             Measure("D5", "digitize_Count", "600,600 Ctrl+F4", 1);
             // Accepted as it stands, the length holds nothing of the cancelled run.
             Select("E5");
             Run("takeoff Ctrl+F4");
             const std::string empty = Run("call digitize_ContLen 0");
             EXPECT_EQ(std::string::npos, empty.find("=2")) << empty;
             Measure("E5", "digitize_ContLen", "100,500 1100,500 Enter Ctrl+F4", 40);
             Measure("F5", "digitize_Area", "100,700 300,700 300,900 100,900 Enter Ctrl+F4", 64);
             Measure("G5", "digitize_Area", "1100,700 1300,700 1300,900 1100,900 Enter Ctrl+F4",
                     64);
         }},
        {"a style chosen for a new cell before its first count, and the count on the scan restyled",
         [&] {
             Select("H5");
             Run("call digitize_ChangeStyle 10");
             Measure("H5", "digitize_Count", "700,700 Ctrl+F4", 1);
             EXPECT_EQ("10", Run("get CellStyle"));
             Select("B5");
             Run("call digitize_ChangeStyle 3");
             EXPECT_EQ("3", Run("get CellStyle"));
             Rescaled("B5", 3);
         }},
        {"page 2 chosen again for a new cell",
         [&] {
             Open("B7", "set.pdf", 2, "answer 1 \"Already Loaded\"", false);
             Measure("B7", "digitize_SecLen", "864,864 5184,864 Ctrl+F4", 20);
         }},
        {"an area cancelled half drawn",
         [&] {
             Select("B2");
             Run("takeoff 1000,1000 2000,1000 Alt+F4");
             EXPECT_EQ("2 Area=0", Run("call digitize_Area 0"));
         }},
        {"the room's object deleted, its sign changed, copied and moved, each run cancelled",
         [&] {
             Select("B2");
             const TTarnRealPoint corner{3024, 864}, elsewhere{4000, 4000};
             const std::function<void()> tools[] = {
                 [&] { Trigger("actToDelSelObj"); },
                 [&] { Trigger("actTOChangeSign"); },
                 [&] {
                     Trigger("actTOCopy");
                     session_->QueueTakeoff({elsewhere}, {});
                     Trigger("actTOStopCopy");
                 },
                 [&] {
                     Trigger("actTOMove");
                     session_->QueueTakeoff({elsewhere}, {});
                 },
             };
             for (const std::function<void()>& use : tools) {
                 Trigger("actSelectObject");
                 session_->QueueTakeoff({corner}, {});
                 use();
                 session_->QueueTakeoff({}, {"Alt+F4"});
                 EXPECT_EQ("2 Area=0", Run("call digitize_Area 0"));
             }
         }},
        {"the crooked scan opened, turned a quarter and deskewed, then counted",
         [&] {
             Select("B8");
             Run("answer 1 \"Open Drawing File\" \"" + folder_.File("crooked.tif") + "\" 1");
             Trigger("actRotCW90");
             Deskew({0, 0}, {1000, 10});
             session_->QueueTakeoffStep([this] {
                 // The turned file is kept as it is; the scale is set below.
                 THostSession::QueueAnswer(2, "Save Drawing Changes", "");
                 THostSession::QueueAnswer(2, "AutoScale", "");
                 test::SaveTestScreenshot(Window());
             });
             Run("takeoff Ctrl+F4");
             ASSERT_EQ("true", Run("call digitize_OpenDwgFile"));
             const std::string turn = Turn(std::stoi(Run("get DrawingCount")) - 1);
             EXPECT_NE('0', turn[0]) << turn;
             EXPECT_NE(std::string::npos, turn.find(" 6")) << turn;
             Scale(96);
             Measure("B8", "digitize_Count", "200,200 300,300 Ctrl+F4", 2);
         }},
        {"a length and an area on the turned and deskewed scan",
         [&] {
             // Its count accepted as it stands shows the scan, which new cells then lie on.
             Accept("B8", "B8");
             Measure("C8", "digitize_ContLen", "200,200 700,200 Enter Ctrl+F4", 20);
             Measure("D8", "digitize_Area", "200,300 400,300 400,500 200,500 Enter Ctrl+F4", 64);
         }},
        {"the pad on page 3 of the set, a tabloid page after letter pages",
         [&] {
             Open("B9", "set.pdf", 3);
             Scale(48);
             Measure("B9", "digitize_Area", "576,576 1728,576 1728,1152 576,1152 Enter Ctrl+F4",
                     32);
         }},
        {"the pad's scale set again by measuring an inch of its page as 8'",
         [&] {
             Select("B9");
             MeasureScale("576,1728", "1152,1728", "8", false);
             EXPECT_EQ("\"1/8\\\"\"", Run("get CellScale"));
             Rescaled("B9", 128);
         }},
        {"a new scan opened for a new cell whose first run turns it a quarter and is cancelled",
         [&] {
             Open("K2", "turned.tif");
             turned_ = std::stoi(Run("get VisibleDrawingIndex"));
             Scale(96);
             Trigger("actRotCW90");
             Run("takeoff Alt+F4");
             EXPECT_EQ("2 Length=0", Run("call digitize_ContLen 0"));
             EXPECT_EQ(std::to_string(turned_), Run("get VisibleDrawingIndex"));
             Measure("K2", "digitize_ContLen", "100,100 100,500 Enter Ctrl+F4", 16);
             EXPECT_EQ("\"1/8\\\"\"", Run("get CellScale"));
         }},
        {"dual scales on a scan, one cell rescaled, a page at the vertical factor, the other "
         "reopened, then a new cell",
         [&] {
             // Opened on L1; the cell chosen after the switch is the first on the scan.
             Open("L1", "dual.tif");
             dual_ = std::stoi(Run("get VisibleDrawingIndex"));
             SwitchDualScalesOn(dual_);
             Select("L2");
             Run("answer 1 \"AutoScale\"");
             Run("answer 6 \"Multiple Scales\"");
             Run("answer 1 \"Horizontal Scale\" 48");
             Run("answer 1 \"Vertical Scale\" 96");
             ASSERT_EQ("1", Run("call digitize_Scale"));
             // An inch down the scan: 8' at 1/8".
             Measure("L2", "digitize_ContLen", "100,100 100,300 Enter Ctrl+F4", 8);
             Measure("L3", "digitize_ContLen", "300,100 300,300 Enter Ctrl+F4", 8);
             Select("L2");
             EXPECT_NEAR(
                 2, std::stod(Run("call digitize_ChangeScale 1 \"1/2\\\"\" \"1/2\\\"\" 24 24")),
                 1e-9);
             Rescaled("L2", 2);
             // The room on page 1 is at 1/8", the scan's vertical factor.
             Accept("B2", "B2");
             Accept("L3", "L3");
             Select("L4");
             EXPECT_EQ("\"1/4\\\"-1/8\\\"\"", Run("get CellScale"));
             Measure("L4", "digitize_ContLen", "500,100 500,300 Enter Ctrl+F4", 8);
         }},
        {"the run on the scan rescaled to 1/4\" while the scan is shown",
         [&] {
             Select("C5");
             EXPECT_NEAR(20, std::stod(Run("call digitize_ChangeScale 1 \"1/4\\\"\" \"\" 48 48")),
                         0.01);
             Rescaled("C5", 20);
         }},
        {"a Scale request on the measured run on the scan, and on a new cell",
         [&] {
             Select("C5");
             Scale(96, false);
             Rescaled("C5", 40);
             Select("I5");
             Scale(48, false);
             empty_.insert("I5");
         }},
        {"the scan turned a quarter after it holds cells",
         [&] {
             const char* onScan[] = {"B5", "C5", "D5", "E5", "F5", "G5", "H5"};
             std::map<std::string, std::string> before;
             for (const char* cell : onScan)
                 before[cell] = cells_.at(cell).Text;
             Select("B5");
             Trigger("actRotCW90");
             Run("takeoff Ctrl+F4");
             ExpectQuantity(Run("call digitize_Count 0"), 3, "B5 turned");
             // Every mark moved with its sheet: the texts hold other points now.
             for (const char* cell : onScan) {
                 Select(cell);
                 const std::string turned = Run("get DrawingData");
                 EXPECT_NE(WithoutView(before[cell]), WithoutView(turned)) << cell;
                 cells_.at(cell).Text = turned;
             }
             turns_.erase(scan_);
         }},
        {"the wall on page 2 rescaled to 1/8\" while another drawing is shown",
         [&] {
             Select("B3");
             EXPECT_NEAR(40, std::stod(Run("call digitize_ChangeScale 1 \"1/8\\\"\" \"\" 96 96")),
                         0.01);
             Rescaled("B3", 40);
         }},
        {"page 2 rescaled through a cell, a cell elsewhere measured, then page 2 chosen again "
         "as Already Loaded for a new cell whose run is cancelled, and a new cell after it",
         [&] {
             Select("B7");
             EXPECT_NEAR(40, std::stod(Run("call digitize_ChangeScale 1 \"1/8\\\"\" \"\" 96 96")),
                         0.01);
             Rescaled("B7", 40);
             Accept("B5", "B5");
             Open("M3", "set.pdf", 2, "answer 1 \"Already Loaded\"", false);
             EXPECT_EQ("\"1/8\\\"\"", Run("get CellScale"));
             Run("takeoff 864,1728 Alt+F4");
             EXPECT_EQ("2 Count=0", Run("call digitize_Count 0"));
             empty_.insert("M3");
             Select("M4");
             EXPECT_EQ("\"1/8\\\"\"", Run("get CellScale"));
             Measure("M4", "digitize_SecLen", "864,864 5184,864 Ctrl+F4", 40);
         }},
        {"a factor changed with no scale name on the length on the crooked scan",
         [&] {
             Select("C8");
             EXPECT_NEAR(40, std::stod(Run("call digitize_ChangeScale 1 \"\" \"\" 192 192")), 0.01);
             EXPECT_EQ("\"1/16\\\"\"", Run("get CellScale"));
             Rescaled("C8", 40);
         }},
        {"the scan's cells printed to a PDF through the preview, the new cell at 1/4\" current",
         [&] {
             session_->Control().Call("Print_Initiate");
             session_->Control().Call("Print_Setup");
             for (const char* cell : {"B5", "C5", "F5"}) {
                 Select(cell);
                 session_->Control().Call("Print_Append", {session_->Control().Get("DrawingData")});
             }
             Select("I5");
             std::vector<std::string> labels;
             Run("answer 1");
             script_->Push({"Sirvella XL Print Preview", [&](QDialog& d) {
                                auto& preview = dynamic_cast<TfrmAdvPrintPrvwOS&>(d);
                                preview.PrintPage(true, folder_.File("printed.pdf"));
                                labels = PreviewLabels(preview);
                                // The page as the person sees it, once the preview prepared it.
                                for (int i = 0; i < 3; ++i)
                                    QCoreApplication::processEvents();
                                test::SaveTestScreenshot(preview);
                                return static_cast<int>(mrOk);
                            }});
             const size_t unanswered = script_->Unanswered().size();
             EXPECT_EQ("1", Run("call digitize_Print"));
             for (size_t i = unanswered; i < script_->Unanswered().size(); ++i)
                 ADD_FAILURE() << "unanswered " << script_->Unanswered()[i].Caption << ": "
                               << script_->Unanswered()[i].Text;
             EXPECT_TRUE(std::filesystem::exists(folder_.File("printed.pdf")));
             // Each length and area label is its cell's quantity at the cell's own scale (a
             // count is marked, not labelled).
             const TFormatSettings fs{'.', ','};
             std::vector<std::string> expected{FormatFixed(cells_.at("C5").Quantity, 2, 15, fs),
                                               FormatFixed(cells_.at("F5").Quantity, 2, 15, fs)};
             std::sort(expected.begin(), expected.end());
             EXPECT_EQ(expected, labels);
         }},
        {"the workbook saved and reopened",
         [&] {
             Run("save \"" + folder_.File("day.json") + "\"");
             Run("open \"" + folder_.File("day.json") + "\"");
         }},
        {"the slab rescaled to 1/8\" straight after the reopen",
         [&] {
             Run("save \"" + folder_.File("day.json") + "\"");
             Run("open \"" + folder_.File("day.json") + "\"");
             Select("B4");
             EXPECT_NEAR(128, std::stod(Run("call digitize_ChangeScale 1 \"1/8\\\"\" \"\" 96 96")), 0.01);
             Rescaled("B4", 128);
         }},
        {"the workbook read by a new host process",
         [&] {
             // The scales each drawing was last measured by: the turned scan's, the dual
             // scan's as its last cell L4 has them, page 2's as M4 has it.
             Select("M4");
             const int page2 = std::stoi(Run("get VisibleDrawingIndex"));
             ExpectNewProcessReadsTheWorkbook(
                 {{turned_, "1/8\""}, {dual_, "1/4\"-1/8\""}, {page2, "1/8\""}});
         }},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.Name);
        step.Do();
        if (HasFatalFailure())
            return;
        ExpectWorkbookAsControl(step.Name);
        if (HasFatalFailure())
            return;
        ExpectEveryCellAsMeasured(step.Name);
        ExpectEveryDrawingAsTurned(step.Name);
    }
}

} // namespace
} // namespace tarn::testing_support
