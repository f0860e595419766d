// A takeoff accepted as it stands after the host did something else in between (showed another
// drawing, ran the drawing manager, rescaled the drawing, opened a drawing with the cell
// selected): the control gives its takeoff text back as it came, apart from the view that OK
// writes; and a run of another kind on such a cell still asks "Invalid Cell" first.

#include "tests/support/Screenshot.h"
#include "tests/tools/HostSessionTest.h"

#include "Components/oem/TarnStrings.h"
#include "control/ControlFolders.h"
#include "control/com/ComTypes.h"
#include "display/takeoff/TarnAdvVectorViewer.h"
#include "model/LineList.h"
#include "takeoff/fAdvOSTakeoffMulti.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

namespace tarn::testing_support {
namespace {

class HostAcceptUnchangedTest : public THostSessionTest {
protected:
    HostAcceptUnchangedTest()
    {
        WriteHostTestPlan(folder_.File("plan.pdf"));
        WriteHostTestPlan(folder_.File("second.pdf"));
    }

    // Opens `file` with the current cell selected; the scale asked for after it is given the
    // factor `factor`, or not set when it is empty.
    void Open(const std::string& file, const std::string& factor = {})
    {
        THostSession::QueueAnswer(1, "Open Drawing File", folder_.File(file));
        session_->QueueTakeoff({}, {"Ctrl+F4"});
        THostSession::QueueAnswer(factor.empty() ? 2 : 1, "AutoScale", "");
        if (!factor.empty())
            THostSession::QueueAnswer(1, "Scale", factor);
        ASSERT_TRUE(session_->Invoke("digitize_OpenDwgFile", DISPATCH_METHOD, {}).Succeeded());
    }

    // `member` on the current cell with the clicks and keys queued: its result and quantity.
    std::pair<int, double> Request(const std::string& member,
                                   const std::vector<TTarnRealPoint>& points,
                                   std::vector<std::string> keys)
    {
        keys.push_back("Ctrl+F4");
        session_->QueueTakeoff(points, keys);
        session_->QueueTakeoffStep(
            [this] { test::SaveTestScreenshot(session_->Control().TakeoffWindow()); });
        const THostCallResult call = session_->Invoke(member, DISPATCH_METHOD, {TVariant::R8(0)});
        EXPECT_TRUE(call.Succeeded()) << call.FailureText();
        return {call.Value.lVal, call.InOut.size() == 1 ? call.InOut[0].second.Deref().dblVal : -1};
    }

    std::string Stored(const std::string& ref)
    {
        const THostCell* cell = session_->Workbook().Find(ref);
        return cell != nullptr ? cell->Takeoff : std::string();
    }

    // Field `field` (1-based, after the "=") of the cell line of a takeoff text.
    static std::string CellField(const std::string& text, int field)
    {
        for (const std::string& line : SplitLines(text)) {
            if (line.rfind("2,", 0) != 0)
                continue;
            size_t at = line.find('=');
            for (int n = 1; n < field && at != std::string::npos; ++n)
                at = line.find(',', at + 1);
            if (at == std::string::npos)
                return {};
            return line.substr(at + 1, line.find(',', at + 1) - at - 1);
        }
        return {};
    }

    // A host started anew, its workbook read from `workbook`.
    void Restart(const std::string& workbook)
    {
        session_.reset();
        session_ = std::make_unique<THostSession>(folder_.File("install") + "/", "7.0.0.0");
        session_->OpenWorkbook(workbook);
    }

    // A takeoff text with the view its cell line carries (zoom, field 17; zoom origin, fields
    // 35 and 36) left out: OK writes the view the window showed.
    static std::string WithoutView(const std::string& text)
    {
        std::string result;
        for (const std::string& line : SplitLines(text)) {
            if (line.rfind("2,", 0) != 0) {
                result += line + "\n";
                continue;
            }
            // Field n of the cell info string follows the n-th comma after the "=".
            size_t at = line.find('=');
            result += line.substr(0, at + 1);
            for (int field = 1; at != std::string::npos; ++field) {
                const size_t end = line.find(',', at + 1);
                const bool view = field == 17 || field == 35 || field == 36;
                result += view ? std::string("<view>") : line.substr(at + 1, end - at - 1);
                if (end != std::string::npos)
                    result += ",";
                at = end;
            }
            result += "\n";
        }
        return result;
    }
};

// What happens between measuring B2 and accepting it unchanged: each of these left the cell's
// extents at -1 in its accepted text.
TEST_F(HostAcceptUnchangedTest, CellAcceptedUnchangedKeepsItsText)
{
    const std::vector<TTarnRealPoint> room = {{864, 864}, {1728, 864}, {1728, 1728}, {864, 1728}};
    struct TCase {
        const char* Name;
        std::function<void()> Between;
    };
    const TCase cases[] = {
        {"another drawing shown",
         [this] {
             session_->SelectCell("Sheet1!$C$2");
             Open("second.pdf");
             Scale("1200");
             ASSERT_EQ(1, Request("digitize_ContLen", {{864, 864}, {1728, 864}}, {}).first);
         }},
        {"the drawing manager accepted",
         [this] {
             THostSession::QueueAnswer(1, "Sirvella XL Project/Drawing Manager", "");
             const THostCallResult call = session_->Invoke(
                 "digitize_ManageDrawings", DISPATCH_METHOD, {TVariant::Bool(false)});
             ASSERT_TRUE(call.Succeeded()) << call.FailureText();
             ASSERT_EQ(VARIANT_TRUE, call.Value.boolVal);
         }},
        {"the drawing scaled again", [this] { Scale("1200"); }},
        {"a drawing opened with the cell selected and scaled at the prompt",
         [this] { Open("second.pdf", "1200"); }},
        {"a drawing opened with the cell selected", [this] { Open("second.pdf"); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A session of its own, as a host started anew.
        session_.reset();
        session_ = std::make_unique<THostSession>(folder_.File("install") + "/", "7.0.0.0");
        session_->SelectCell("Sheet1!$B$2");
        Open("plan.pdf");
        Scale("1200");
        const std::pair<int, double> measured = Request("digitize_Area", room, {"Enter"});
        ASSERT_EQ(1, measured.first);
        const std::string taken = Stored("Sheet1!$B$2");
        ASSERT_NE(std::string::npos, taken.find("\r\n3,")) << taken;

        c.Between();
        session_->SelectCell("Sheet1!$B$2");
        const std::pair<int, double> accepted = Request("digitize_Area", {}, {});
        EXPECT_EQ(measured, accepted);
        EXPECT_EQ(WithoutView(taken), WithoutView(Stored("Sheet1!$B$2")));
    }
}

// A count stored with the first drawing, taken up again as an area once another drawing was
// shown: the run asks "Invalid Cell" before its points could join the count's.
TEST_F(HostAcceptUnchangedTest, RunOfAnotherKindAfterAnotherDrawingAsksInvalidCell)
{
    session_->SelectCell("Sheet1!$B$2");
    Open("plan.pdf");
    Scale("1200");
    ASSERT_EQ(1, Request("digitize_Count", {{1000, 1000}, {1100, 1000}}, {}).first);
    const std::string count = Stored("Sheet1!$B$2");
    session_->SelectCell("Sheet1!$C$2");
    Open("second.pdf");
    Scale("1200");
    ASSERT_EQ(1, Request("digitize_ContLen", {{864, 864}, {1728, 864}}, {}).first);

    session_->SelectCell("Sheet1!$B$2");
    const std::pair<int, double> area =
        Request("digitize_Area", {{864, 864}, {1728, 864}, {1728, 1728}}, {"Enter"});
    EXPECT_EQ(2, area.first);
    const std::vector<TDialogRequest>& asked = script_->Unanswered();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ("Invalid Cell", asked.back().Caption);
    EXPECT_EQ(count, Stored("Sheet1!$B$2"));
    EXPECT_EQ(count, FromBSTR(session_->Control().Get("DrawingData").bstrVal));
}

// The shared style file with a red style 3 and a blue style 4, or without style 4.
static void WriteStyleFile(bool withStyle4)
{
    const std::filesystem::path file = DefaultStyleFilePath();
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::trunc);
    out << "[Default]=0\r\n  Default=0,0,0,1,2,1,4,\r\n[Walls]=2\r\n  Exterior=255,0,0,3,3,3,4,\r\n";
    if (withStyle4)
        out << "  Interior=16711680,0,0,2,5,4,4,\r\n";
}

// A style deleted from the style file between sessions: the cell of that style keeps its number
// and the default look whether it is reopened first or after a cell of another style, and a
// print and cancelled reopens in between change neither.
TEST_F(HostAcceptUnchangedTest, CellWhoseStyleIsGoneKeepsItsNumberWhateverWasOpenedBefore)
{
    WriteStyleFile(true);
    session_.reset();
    session_ = std::make_unique<THostSession>(folder_.File("install") + "/", "7.0.0.0");
    const auto styled = [this](int style) {
        session_->QueueTakeoffStep([this, style] {
            session_->Control().TakeoffWindow().SetStyle(style);
        }, "style");
    };
    session_->SelectCell("Sheet1!$B$2");
    Open("plan.pdf");
    Scale("1200");
    styled(3);
    ASSERT_EQ(1, Request("digitize_ContLen", {{864, 864}, {1728, 864}}, {}).first);
    session_->SelectCell("Sheet1!$C$2");
    styled(4);
    ASSERT_EQ(1, Request("digitize_ContLen", {{864, 1200}, {1728, 1200}}, {}).first);
    ASSERT_EQ("3", CellField(Stored("Sheet1!$B$2"), 28));
    ASSERT_EQ("4", CellField(Stored("Sheet1!$C$2"), 28));
    const std::string workbook = folder_.File("styles.takeoff.json");
    session_->SaveWorkbook(workbook);
    WriteStyleFile(false);

    // Reopened first, in a host of its own: what every other order must store too.
    Restart(workbook);
    session_->SelectCell("Sheet1!$C$2");
    ASSERT_EQ(1, Request("digitize_ContLen", {}, {}).first);
    const std::string first = Stored("Sheet1!$C$2");
    EXPECT_EQ("4", CellField(first, 28));
    // The drawing's entry without the cell it was shown for last (a cancelled run names none).
    const auto drawing = [this] {
        std::string text =
            FromBSTR(session_->Control().Get("DrawingInfo", {TVariant::I4(0)}).Deref().bstrVal);
        for (const char* ref : {",B2,", ",C2,"})
            if (const size_t at = text.find(ref); at != std::string::npos)
                text.replace(at, 4, ",,");
        return text;
    };
    const std::string entry = drawing();

    Restart(workbook);
    session_->SelectCell("Sheet1!$B$2");
    ASSERT_EQ(1, Request("digitize_ContLen", {}, {}).first);
    session_->SelectCell("Sheet1!$C$2");
    ASSERT_EQ(1, Request("digitize_ContLen", {}, {}).first);
    EXPECT_EQ(WithoutView(first), WithoutView(Stored("Sheet1!$C$2")));
    EXPECT_EQ("3", CellField(Stored("Sheet1!$B$2"), 28));

    // A print, then two reopens cancelled, after the cell of style 3: the drawing's entry holds
    // what it held when the cell was reopened first.
    session_->SelectCell("Sheet1!$B$2");
    ASSERT_EQ(1, Request("digitize_ContLen", {}, {}).first);
    session_->SelectCell("Sheet1!$C$2");
    THostSession::QueueAnswer(1, "", "");
    THostSession::QueueAnswer(2, "", folder_.File("printed.pdf"));
    EXPECT_EQ(1, session_->Print());
    EXPECT_TRUE(std::filesystem::exists(folder_.File("printed.pdf")));
    for (int i = 0; i < 2; ++i) {
        session_->QueueTakeoff({}, {"Esc"});
        session_->Invoke("digitize_ContLen", DISPATCH_METHOD, {TVariant::R8(0)});
    }
    EXPECT_EQ(WithoutView(first), WithoutView(Stored("Sheet1!$C$2")));
    EXPECT_EQ(entry, drawing());
}

// Two cells of one drawing taken at different views: each opens at its own stored view, in the
// session that took them and in a new one, and accepted unchanged gives its text back as it came.
// A new cell has no view of its own yet: it opens at the view last shown, its reopened
// neighbour's, and keeps it.
TEST_F(HostAcceptUnchangedTest, CellOpensAtItsOwnStoredView)
{
    // The view the window shows, as the step before the close sees it.
    std::string shown;
    const auto seen = [this, &shown] {
        session_->QueueTakeoffStep([this, &shown] {
            const TfrmAdvOSTakeoffMulti& window = session_->Control().TakeoffWindow();
            shown = FormatSignificant(window.LEADViewer->Scale(), 4, TFormatSettings::Invariant());
        }, "view");
    };
    const auto zoomed = [this](int x, int y, double zoom) {
        session_->QueueTakeoffStep([this, x, y, zoom] {
            session_->Control().TakeoffWindow().ZoomAt(x, y, zoom);
        }, "zoom");
    };
    // A2 at the view the drawing opens with, B2 and C2 zoomed.
    session_->SelectCell("Sheet1!$A$2");
    Open("plan.pdf");
    Scale("1200");
    ASSERT_EQ(1, Request("digitize_ContLen", {{864, 700}, {1728, 700}}, {}).first);
    session_->SelectCell("Sheet1!$B$2");
    zoomed(286, 294, 20);
    ASSERT_EQ(1, Request("digitize_ContLen", {{864, 864}, {1728, 864}}, {}).first);
    session_->SelectCell("Sheet1!$C$2");
    zoomed(100, 120, 10);
    ASSERT_EQ(1, Request("digitize_ContLen", {{864, 1200}, {1728, 1200}}, {}).first);
    std::map<std::string, std::string> taken;
    for (const char* ref : {"Sheet1!$A$2", "Sheet1!$B$2", "Sheet1!$C$2"})
        taken[ref] = Stored(ref);
    ASSERT_NE(CellField(taken.at("Sheet1!$B$2"), 17), CellField(taken.at("Sheet1!$C$2"), 17));
    const std::string workbook = folder_.File("views.takeoff.json");
    session_->SaveWorkbook(workbook);

    for (const bool restarted : {false, true}) {
        SCOPED_TRACE(restarted ? "a new host" : "the host that took them");
        if (restarted)
            Restart(workbook);
        for (const char* ref : {"Sheet1!$B$2", "Sheet1!$A$2", "Sheet1!$C$2", "Sheet1!$A$2",
                                "Sheet1!$B$2"}) {
            SCOPED_TRACE(ref);
            session_->SelectCell(ref);
            seen();
            ASSERT_EQ(1, Request("digitize_ContLen", {}, {}).first);
            EXPECT_EQ(CellField(taken.at(ref), 17), shown);
            EXPECT_EQ(taken.at(ref), Stored(ref));
        }
        const std::string fresh = restarted ? "Sheet1!$E$2" : "Sheet1!$D$2";
        session_->SelectCell(fresh);
        seen();
        ASSERT_EQ(1, Request("digitize_ContLen", {{864, 1400}, {1728, 1400}}, {}).first);
        EXPECT_EQ(CellField(taken.at("Sheet1!$B$2"), 17), shown);
        EXPECT_EQ(CellField(taken.at("Sheet1!$B$2"), 17), CellField(Stored(fresh), 17));
    }
}

} // namespace
} // namespace tarn::testing_support

