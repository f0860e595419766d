// A takeoff accepted as it stands after the host did something else in between (showed another
// drawing, ran the drawing manager, rescaled the drawing, opened a drawing with the cell
// selected): the control gives its takeoff text back as it came, apart from the view that OK
// writes; and a run of another kind on such a cell still asks "Invalid Cell" first.

#include "tests/support/Screenshot.h"
#include "tests/tools/HostSessionTest.h"

#include "control/com/ComTypes.h"
#include "model/LineList.h"
#include "takeoff/fAdvOSTakeoffMulti.h"

#include <functional>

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

    // The Scale request on the current cell, answered with the factor `factor`.
    void Scale(const std::string& factor)
    {
        THostSession::QueueAnswer(1, "AutoScale", "");
        THostSession::QueueAnswer(1, "Scale", factor);
        const THostCallResult call = session_->Invoke("digitize_Scale", DISPATCH_METHOD, {});
        ASSERT_TRUE(call.Succeeded()) << call.FailureText();
        ASSERT_EQ(1, call.Value.lVal);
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

} // namespace
} // namespace tarn::testing_support
