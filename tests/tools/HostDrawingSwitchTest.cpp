// The host across drawings: a drawing shown again after another one was shown (from the
// takeoff window's drawing cache or read afresh) measures in its own resolution, page size and
// scale, keeps its own rotation and lists its own layers, for the cells it holds and for a new
// cell on it; a drawing chosen again in the open dialog takes the next new cell.

#include "tests/support/Screenshot.h"
#include "tests/tools/HostSessionTest.h"
#include "tests/tools/HostSwitchDrawings.h"
#include "tests/tools/HostTestSupport.h"

#include "control/com/ComTypes.h"
#include "display/layers/TarnLayerPanel_II.h"
#include "display/takeoff/TarnAdvVectorViewer.h"
#include "takeoff/fAdvOSTakeoffMulti.h"
#include "tools/host/HostValues.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace tarn::testing_support {
namespace {

// One drawing of a switch: how the script opens it and scales it to 1/4" = 1'-0", the clicks
// along the top edge of its rectangle, and the length of that edge.
struct TSwitchSheet {
    const char* Name;
    std::string Open;
    const char* Edge;
    const char* Length;
};

class HostDrawingSwitchTest : public THostDrawingsTest {};

// Each drawing measured on its cell, the second shown after the first; then each measured
// again on its cell and on a new cell after the other one was shown, and once more after that.
TEST_F(HostDrawingSwitchTest, ADrawingShownAgainMeasuresInItsOwnResolution)
{
    const TSwitchSheet letter{"set.pdf page 1", OpenScaled("set.pdf", 1, 48), "864,864 3024,864",
                              "10"};
    const TSwitchSheet archD{"set.pdf page 2", OpenScaled("set.pdf", 2, 48), "432,432 2592,432",
                             "40"};
    const TSwitchSheet tabloid{"tabloid.pdf", OpenScaled("tabloid.pdf", 1, 48), "7488,576 9216,576",
                               "12"};
    const TSwitchSheet photo{"plan.jpg", OpenScaled("plan.jpg", 1, 48), "100,100 700,100", "24"};
    const TSwitchSheet sheet{"sheet.dxf",
                             "answer 1 \"Open Drawing File\" \"sheet.dxf\"\ntakeoff Ctrl+F4\n"
                             "answer 1 \"CAD Drawing Unit\" \"foot\"\ncall digitize_OpenDwgFile\n",
                             "0,2440 1220,2440", "1220"};
    const struct {
        const TSwitchSheet& First;
        const TSwitchSheet& Second;
    } cases[] = {
        {letter, archD},   // pages of one PDF, of different sizes
        {letter, tabloid}, // two PDFs of different sizes, one of them turned
        {photo, archD},    // a PDF after a raster drawing, and back
        {sheet, archD},    // a PDF after a CAD drawing, and back
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.First.Name) + " then " + c.Second.Name);
        const std::vector<std::string> lengths = Values(
            Run("set SRC \"Sheet1!$B$2\"\n" + c.First.Open + Measure("B$2", 0, c.First.Edge) +
                "set SRC \"Sheet1!$C$2\"\n" + c.Second.Open + Measure("C$2", 1, c.Second.Edge) +
                Measure("B$2") + Measure("B$3", 0, c.First.Edge) + Measure("C$2") +
                Measure("C$3", 1, c.Second.Edge) + Measure("B$2") + Measure("C$2")),
            "call digitize_ContLen 0");
        const std::string first = "1 Length=" + std::string(c.First.Length);
        const std::string second = "1 Length=" + std::string(c.Second.Length);
        const std::vector<std::string> expected = {first,  second, first, first,
                                                   second, second, first, second};
        EXPECT_EQ(expected, lengths);
    }
}

// Real sheets: an A3 sheet, then an ARCH E1 plan on a second cell; each reads again what it
// read when measured, and a new cell on the A3 sheet reads the same.
TEST_F(HostDrawingSwitchTest, RealSheetsShownAgainReadAsMeasured)
{
    const std::string fixtures = TARN_FIXTURES_DIR;
    if (fixtures.empty() || !std::filesystem::is_directory(fixtures))
        GTEST_SKIP() << "../shared/fixtures is absent";
    const std::string a3 = fixtures + "/pdf/qcad_flange_A3.pdf";
    const std::string e1 = fixtures + "/pdf/mapmystuff_mit_n51_floor_plan_archE1.pdf";
    const char* const clicks = "1000,1000 2000,1000";
    const std::vector<std::string> lengths =
        Values(Run("set SRC \"Sheet1!$B$2\"\n" + OpenScaled(a3, 1, 48) + Measure("B$2", 0, clicks) +
                   "set SRC \"Sheet1!$C$2\"\n" + OpenScaled(e1, 1, 48) + Measure("C$2", 1, clicks) +
                   Measure("B$2") + Measure("C$2") + Measure("B$3", 0, clicks)),
               "call digitize_ContLen 0");
    ASSERT_EQ(5u, lengths.size());
    // 1000 pixels at the A3 sheet's 576 dpi, at 1/4" = 1'-0".
    EXPECT_EQ("1 Length=6.94444444444445", lengths[0]);
    // And at the ARCH E1 plan's 216 dpi, with snap to its entity points on.
    EXPECT_EQ("1 Length=18.5185185185185", lengths[1]);
    EXPECT_EQ(lengths[0], lengths[2]);
    EXPECT_EQ(lengths[1], lengths[3]);
    EXPECT_EQ(lengths[0], lengths[4]);
}

// Cells on page 2 of a set and on a JPEG, the JPEG shown last; page 2 chosen again in the open
// dialog: the cell still current keeps its own text, the next new cell is measured on page 2
// at its own scale, and the cells on both drawings keep theirs.
TEST_F(HostDrawingSwitchTest, AnOpenPageChosenAgainTakesTheNextNewCell)
{
    const char* const edge = "432,432 2592,432";
    const std::vector<std::string> lines =
        Run("set SRC \"Sheet1!$B$2\"\n" + OpenScaled("set.pdf", 2, 48) + Measure("B$2", 0, edge) +
            "set SRC \"Sheet1!$C$2\"\n" + OpenScaled("plan.jpg", 1, 4) +
            Measure("C$2", 1, "100,100 700,100") + "get DrawingData\n" +
            "answer 1 \"Open Drawing File\" \"set.pdf\" 2\n"
            "answer 1 \"Already Loaded\"\n"
            "call digitize_OpenDwgFile\n"
            "get DrawingData\n"
            "set SRC \"Sheet1!$B$3\"\n"
            "get AbsoluteDrawingIndex\n"
            "get CellScale\n" +
            Measure("B$3", -1, edge) + Measure("C$2") + Measure("B$2"));
    EXPECT_EQ(std::vector<std::string>({"true", "true", "true"}),
              Values(lines, "call digitize_OpenDwgFile"));
    // C2, measured and still current, keeps its own text.
    const std::vector<std::string> data = Values(lines, "get DrawingData");
    ASSERT_EQ(2u, data.size());
    EXPECT_NE(std::string::npos, data[0].find("\\r\\n2,C2=")) << data[0];
    EXPECT_EQ(data[0], data[1]);
    EXPECT_EQ(std::vector<std::string>({"0"}), Values(lines, "get AbsoluteDrawingIndex"));
    EXPECT_EQ(std::vector<std::string>({"\"1/4\\\"\""}), Values(lines, "get CellScale"));
    // 10" at 1/4" = 1'-0" on page 2; 6" of the JPEG at 3" = 1'-0".
    EXPECT_EQ(std::vector<std::string>(
                  {"1 Length=40", "1 Length=2", "1 Length=40", "1 Length=2", "1 Length=40"}),
              Values(lines, "call digitize_ContLen 0"));
    EXPECT_EQ(std::string::npos, last.Err.find("unused answer")) << last.Err;
}

// The statements that measure the area of the rectangle on a page of set.pdf on the current
// cell: 300 sq ft on page 1 at 1/8" = 1'-0", 960 on page 2 at 1/4" = 1'-0"; without a page,
// the cell again as it holds it. No Ctrl+F4 leaves the window to the host's Cancel.
std::string SetArea(int page, bool accept = true)
{
    const char* const corners[] = {"", "864,864 3024,864 3024,2484 864,2484 Enter ",
                                   "432,432 2592,432 2592,1728 432,1728 Enter "};
    return std::string("takeoff ") + corners[page] + (accept ? "Ctrl+F4" : "") +
           "\ncall digitize_Area 0\n";
}

// Each cell selected and its takeoff text read.
std::string ReadTexts(const std::vector<std::string>& cells)
{
    std::string text;
    for (const std::string& cell : cells)
        text += "set SRC \"Sheet1!$" + cell + "\"\nget DrawingData\n";
    return text;
}

// B2 measured on page 1 of set.pdf, C2 on page 2.
std::string TwoPageWorkbook()
{
    return "set SRC \"Sheet1!$B$2\"\n" + OpenScaled("set.pdf", 1, 96) + SetArea(1) +
           "set SRC \"Sheet1!$C$2\"\n" + OpenScaled("set.pdf", 2, 48) + SetArea(2);
}

// B2 measured on page 1 and moved to page 2: a scale request and a takeoff that end without
// OK leave it as it was on page 1; the accepted takeoff holds only the points measured on page
// 2, measured there, and so does the reopened workbook.
TEST_F(HostDrawingSwitchTest, AMeasuredCellMovedToAnotherDrawingHoldsOnlyWhatWasMeasuredThere)
{
    const std::vector<std::string> lines =
        Run(TwoPageWorkbook() + ReadTexts({"B$2", "C$2"}) +
            "set SRC \"Sheet1!$B$2\"\nset VisibleDrawingIndex 1\nget NewCell\n"
            "answer 2 \"AutoScale\"\ncall digitize_Scale\nget DrawingData\n" +
            SetArea(2, false) + "get DrawingData\nset VisibleDrawingIndex 1\n" + SetArea(2) +
            ReadTexts({"B$2", "C$2"}) + "save \"book.json\"\nopen \"book.json\"\n" +
            ReadTexts({"B$2", "C$2"}) + "set SRC \"Sheet1!$B$2\"\n" + SetArea(0) +
            "set SRC \"Sheet1!$C$2\"\n" + SetArea(0));
    EXPECT_EQ(std::vector<std::string>({"1 Area=300", "1 Area=960", "2 Area=0", "1 Area=960",
                                        "1 Area=960", "1 Area=960"}),
              Values(lines, "call digitize_Area 0"));
    EXPECT_EQ(std::vector<std::string>({"true"}), Values(lines, "get NewCell"));
    EXPECT_EQ("2", Values(lines, "call digitize_Scale").back());
    const std::vector<std::string> texts = Values(lines, "get DrawingData");
    ASSERT_EQ(8u, texts.size());
    const std::string& measured = texts[0];
    EXPECT_NE(std::string::npos, measured.find("\\r\\n3,1,864,864\\r\\n")) << measured;
    EXPECT_EQ(measured, texts[2]) << "after the scale request";
    EXPECT_EQ(measured, texts[3]) << "after the cancelled takeoff";
    const std::string& moved = texts[4];
    EXPECT_EQ(std::string::npos, moved.find("864,864")) << moved;
    EXPECT_NE(std::string::npos, moved.find("\\r\\n3,1,432,432\\r\\n")) << moved;
    EXPECT_EQ(texts[1], texts[5]) << "C2";
    EXPECT_EQ(moved, texts[6]) << "B2 reopened";
    EXPECT_EQ(texts[1], texts[7]) << "C2 reopened";
}

// A workbook opened while the cell of another one stood on its second drawing: its project
// text names the drawing it last worked on, and a new cell is measured there, whether the
// workbook has that second drawing or not; its own cells come back as they were saved.
TEST_F(HostDrawingSwitchTest, AReopenedWorkbookDecidesTheDrawingOfANewCell)
{
    const std::vector<std::string> small =
        Values(Run("set SRC \"Sheet1!$E$5\"\n" + OpenScaled("set.pdf", 1, 96) + SetArea(1) +
                   ReadTexts({"E$5"}) + "save \"small.json\"\n"),
               "get DrawingData");
    ASSERT_EQ(1u, small.size());
    const struct {
        const char* Name;
        std::string Save;
        const char* Workbook;
        std::vector<std::string> Cells;
    } cases[] = {
        {"two drawings",
         "set SRC \"Sheet1!$B$2\"\nsave \"zero.json\"\n",
         "zero.json",
         {"B$2", "C$2"}},
        {"one drawing", "", "small.json", {"E$5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<std::string> lines = Run(
            TwoPageWorkbook() + c.Save + ReadTexts(c.Cells) + "set SRC \"Sheet1!$C$2\"\n" +
            "open \"" + c.Workbook + "\"\nget DefaultHeader\n" +
            "set SRC \"Sheet1!$D$2\"\nget VisibleDrawingIndex\n" + SetArea(1) + ReadTexts(c.Cells));
        const std::vector<std::string> header = Values(lines, "get DefaultHeader");
        ASSERT_EQ(1u, header.size());
        EXPECT_NE(std::string::npos, header[0].find("\\r\\nLastDrawing=0\\r\\n")) << header[0];
        EXPECT_EQ(std::vector<std::string>({"0"}), Values(lines, "get VisibleDrawingIndex"));
        EXPECT_EQ("1 Area=300", Values(lines, "call digitize_Area 0").back());
        const std::vector<std::string> texts = Values(lines, "get DrawingData");
        const size_t n = c.Cells.size();
        ASSERT_EQ(2 * n, texts.size());
        for (size_t i = 0; i < n; ++i)
            EXPECT_EQ(c.Save.empty() ? small[i] : texts[i], texts[n + i]) << c.Cells[i];
    }
}

// Two drawings and a CAD drawing measured and saved; in a new process, whose drawings are all
// shown for the first time, each cell is reopened and accepted unchanged, then the first two
// again after the CAD drawing was shown: each reads what it was measured at and its entry keeps
// its own resolution and size, in the process and in the workbook it saves.
TEST_F(HostDrawingSwitchTest, ANewProcessShowsEachDrawingAgainInItsOwnResolution)
{
    const TSwitchSheet letter{"set.pdf page 1", OpenScaled("set.pdf", 1, 48), "864,864 3024,864",
                              "10"};
    const TSwitchSheet archD{"set.pdf page 2", OpenScaled("set.pdf", 2, 48), "432,432 2592,432",
                             "40"};
    const TSwitchSheet photo{"plan.jpg", OpenScaled("plan.jpg", 1, 48), "100,100 700,100", "24"};
    const std::string sheet = "answer 1 \"Open Drawing File\" \"sheet.dxf\"\ntakeoff Ctrl+F4\n"
                              "answer 1 \"CAD Drawing Unit\" \"foot\"\ncall digitize_OpenDwgFile\n";
    const struct {
        const TSwitchSheet& First;
        const TSwitchSheet& Second;
    } cases[] = {
        {archD, photo},  // a raster drawing after a PDF page
        {photo, archD},  // a PDF page after a raster drawing
        {letter, archD}, // a page after another page of the same PDF
    };
    const std::string entries = "get DrawingInfo 0\nget DrawingInfo 1\nget DrawingInfo 2\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.First.Name) + " then " + c.Second.Name);
        const std::vector<std::string> measured = Values(
            Run("set SRC \"Sheet1!$B$2\"\n" + c.First.Open + Measure("B$2", 0, c.First.Edge) +
                "set SRC \"Sheet1!$C$2\"\n" + c.Second.Open + Measure("C$2", 1, c.Second.Edge) +
                "set SRC \"Sheet1!$D$2\"\n" + sheet + Measure("D$2", 2, "0,2440 1220,2440") +
                entries + "save \"three.json\"\n"),
            "call digitize_ContLen 0");
        const std::string first = "1 Length=" + std::string(c.First.Length);
        const std::string second = "1 Length=" + std::string(c.Second.Length);
        ASSERT_EQ(std::vector<std::string>({first, second, "1 Length=1220"}), measured);
        const std::vector<std::string> saved = Values(folder.Lines(last.Out), "get DrawingInfo");

        const std::vector<std::string> lines =
            Run("open \"three.json\"\n" + Measure("B$2") + Measure("C$2") + Measure("D$2") +
                Measure("B$2") + Measure("C$2") + entries + "save \"again.json\"\n");
        EXPECT_EQ(std::vector<std::string>({first, second, "1 Length=1220", first, second}),
                  Values(lines, "call digitize_ContLen 0"));
        EXPECT_EQ(saved, Values(lines, "get DrawingInfo"));

        EXPECT_EQ(saved, Values(Run("open \"again.json\"\n" + entries), "get DrawingInfo"));
        EXPECT_EQ(SavedCells("three.json"), SavedCells("again.json"));
    }
}

// The same across drawings in one host in this process, where the takeoff window can be
// looked at while it runs.
class HostDrawingSwitchSessionTest : public THostSessionTest {
protected:
    HostDrawingSwitchSessionTest() { WriteSwitchDrawings(folder_); }

    // Opens the drawing on the cell and scales it to 1/4" = 1'-0".
    void Open(const std::string& cell, const std::string& file, int page)
    {
        session_->SelectCell("Sheet1!$" + cell);
        THostSession::QueueAnswer(1, "Open Drawing File", folder_.File(file), page);
        session_->QueueTakeoff({}, {"Ctrl+F4"});
        THostSession::QueueAnswer(2, "AutoScale", "");
        ASSERT_TRUE(session_->Invoke("digitize_OpenDwgFile", DISPATCH_METHOD, {}).Succeeded());
        THostSession::QueueAnswer(1, "AutoScale", "");
        THostSession::QueueAnswer(1, "Scale", "48");
        ASSERT_TRUE(session_->Invoke("digitize_Scale", DISPATCH_METHOD, {}).Succeeded());
    }

    // A count on the cell: `during` runs in its takeoff window before the clicks.
    void Count(const std::string& cell, const std::vector<TTarnRealPoint>& clicks,
               const std::function<void()>& during = {})
    {
        session_->SelectCell("Sheet1!$" + cell);
        if (during)
            session_->QueueTakeoffStep(during);
        session_->QueueTakeoff(clicks, {"Ctrl+F4"});
        ASSERT_EQ(1, session_->Takeoff("digitize_Count"));
    }

    // Fields 4 to 6 of a drawing's entry: width, height and rotation.
    std::string SizeAndRotation(int drawing)
    {
        const std::string entry =
            FromBSTR(session_->Control().Get("DrawingInfo", {TVariant::I4(drawing)}).bstrVal);
        std::vector<std::string> fields;
        std::stringstream values(entry.substr(entry.find('=') + 1));
        for (std::string field; fields.size() < 6 && std::getline(values, field, ',');)
            fields.push_back(field);
        return fields.size() < 6 ? entry : fields[3] + "," + fields[4] + "," + fields[5];
    }
};

// A JPEG turned a quarter in its run, then a PDF page, then the JPEG again (from the drawing
// cache, already turned): the window shows it with its own rotation and keeps it in its entry.
TEST_F(HostDrawingSwitchSessionTest, ARasterDrawingShownAgainKeepsItsRotation)
{
    Open("B$2", "plan.jpg", 1);
    Count("B$2", {{100, 600}}, [this] { Window().Action("actRotCW90")->trigger(); });
    ASSERT_EQ("1100,1700,-9000", SizeAndRotation(0));

    Open("C$2", "set.pdf", 2);
    Count("C$2", {{432, 432}});
    int shown = 0;
    Count("B$2", {}, [this, &shown] { shown = Window().SelectedViewer()->Rotation(); });
    EXPECT_EQ(-9000, shown);
    EXPECT_EQ("1100,1700,-9000", SizeAndRotation(0));
    EXPECT_EQ("5184,7776,0", SizeAndRotation(1));
}

// Page 1 of a PDF with layers, its layers hidden; a page without layers shown after it lists
// none of them, page 2 of the same PDF lists them as its own entry has them (shown), and page 1
// shown again lists them hidden.
TEST_F(HostDrawingSwitchSessionTest, APageListsItsOwnLayersNotThoseShownBefore)
{
    TfrmAdvOSTakeoffMulti& window = Window();
    window.actViewLayerList->setChecked(true);
    // The panel's layers as the window shows them: name and whether shown, one per row.
    const auto listed = [&window] {
        std::vector<std::string> rows;
        for (const TOCGArrayEntry& row : window.LayerPanel->OCGArray())
            rows.push_back(window.LEADViewer->getLayerVisible(row.OCG) ? "shown" : "hidden");
        return rows;
    };
    std::vector<std::string> seen;
    Open("B$2", "layers.pdf", 1);
    Count("B$2", {{864, 864}}, [&] {
        window.LayerPanel->ShowClick(false);
        seen = listed();
    });
    ASSERT_EQ(std::vector<std::string>({"hidden", "hidden"}), seen);

    Open("C$2", "tabloid.pdf", 1);
    Count("C$2", {{7488, 576}}, [&] {
        seen = listed();
        test::SaveTestScreenshot(window);
    });
    EXPECT_TRUE(seen.empty()) << seen.size();

    Open("D$2", "layers.pdf", 2);
    Count("D$2", {{864, 864}}, [&] { seen = listed(); });
    EXPECT_EQ(std::vector<std::string>({"shown", "shown"}), seen);

    Count("B$2", {}, [&] {
        seen = listed();
        test::SaveTestScreenshot(window);
    });
    EXPECT_EQ(std::vector<std::string>({"hidden", "hidden"}), seen);
}

// Clicks given in page pixels on a large vector sheet, with snap to entity points on as a new
// install has it: where no entity point is near, a click lands exactly where it was given, not
// on the screen pixel it falls in; near one, on that point as the view shown has it, never on
// the points of a view left before (the fit, whose points were found, then a zoom whose points
// are not found yet when the clicks come). The same for a length, a count and an area.
TEST_F(HostDrawingSwitchSessionTest, ClicksLandWhereGivenWhateverTheViewBefore)
{
    Open("B$2", "grid.pdf", 1);
    TfrmAdvOSTakeoffMulti& window = Window();
    TTarnAdvVectorViewer& viewer = *window.LEADViewer;
    const auto atFit = [&] {
        EXPECT_TRUE(window.GetSnapEntityPoint());
        viewer.PanZoomTimer().Elapse();
    };
    const auto zoomedIn = [&] {
        atFit();
        viewer.ZoomCenter(6480, 3240, 100);
        // The zoom's points are left to be found later, after the clicks.
        viewer.PanZoomTimer().Stop();
        test::SaveTestScreenshot(window);
    };
    const struct {
        const char* Cell;
        const char* Member;
        std::function<void()> During;
        std::vector<TTarnRealPoint> Clicks;
        std::vector<std::string> Keys;
        std::string Points;
        std::string Quantity;
    } cases[] = {
        // Far from the grid at the fit: 1000 pixels are 4.63" at 216 dpi.
        {"C$2",
         "digitize_ContLen",
         atFit,
         {{1000, 1000}, {2000, 1000}},
         {"Enter", "Ctrl+F4"},
         "3,1,1000,1000|3,3,2000,1000|",
         "1 Length=18.5185185185185"},
        // Zoomed in on the grid: the second click snaps to the line end 10 pixels off; a
        // count takes no line ends (only point entities), so it keeps the click.
        {"C$3",
         "digitize_ContLen",
         zoomedIn,
         {{6264, 3024}, {6490, 3034}},
         {"Enter", "Ctrl+F4"},
         "3,1,6264,3024|3,3,6480,3024|",
         "1 Length=4"},
        {"C$4",
         "digitize_Count",
         zoomedIn,
         {{6264, 3024}, {6490, 3034}, {6696.5, 3240.25}},
         {"Ctrl+F4"},
         "3,2,6264,3024|3,2,6490,3034|3,2,6696.500,3240.250|",
         "1 Count=3"},
        {"C$5",
         "digitize_Area",
         zoomedIn,
         {{6264, 3024}, {6490, 3034}, {6696, 3456}},
         {"Enter", "Ctrl+F4"},
         "3,1,6264,3024|3,3,6480,3024|3,3,6696,3456|3,4,6264,3024|",
         "1 Area=16"},
        // A count snaps to point entities only, whatever the run before found at the fit.
        {"C$6",
         "digitize_Count",
         atFit,
         {{6490, 3034}},
         {"Ctrl+F4"},
         "3,2,6490,3034|",
         "1 Count=1"},
        // The selection type changed after the points were found: a count then snaps to the
        // shapes' points, as the type now says.
        {"C$7",
         "digitize_Count",
         [&] {
             atFit();
             viewer.SetSelectEntity(0);
         },
         {{6490, 3034}},
         {"Ctrl+F4"},
         "3,2,6480,3024|",
         "1 Count=1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Cell);
        session_->SelectCell(std::string("Sheet1!$") + c.Cell);
        session_->QueueTakeoffStep(c.During);
        session_->QueueTakeoff(c.Clicks, c.Keys);
        const THostCallResult call = session_->Invoke(c.Member, DISPATCH_METHOD, {TVariant::R8(0)});
        ASSERT_TRUE(call.Succeeded()) << call.FailureText();
        std::string quantity = FormatValue(call.Value);
        for (const auto& [name, value] : call.InOut)
            quantity += " " + name + "=" + FormatValue(value);
        EXPECT_EQ(c.Quantity, quantity);
        // The takeoff text's point lines, each ended by "|".
        std::string points;
        std::stringstream text(FromBSTR(session_->Control().Get("DrawingData").Deref().bstrVal));
        for (std::string line; std::getline(text, line);)
            if (line.rfind("3,", 0) == 0)
                points += line.substr(0, line.find('\r')) + "|";
        EXPECT_EQ(c.Points, points);
    }
}

} // namespace
} // namespace tarn::testing_support
