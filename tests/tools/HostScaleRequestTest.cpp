// The host's Scale button on a cell of a project with several drawings: the scale is measured
// on the cell's own drawing, and a scale dialog cancelled after a measurement leaves the cell's
// takeoff as it was.

#include "tests/platform/cad/DxfTestFile.h"
#include "tests/support/Screenshot.h"
#include "tests/tools/HostSessionTest.h"

#include "control/com/ComTypes.h"
#include "takeoff/dlgAdvScale_base.h"
#include "widgets/TarnAdvGlowButton.h"

#include <QDialog>
#include <QPushButton>
#include <fstream>

namespace tarn::testing_support {
namespace {

class HostScaleRequestTest : public THostSessionTest {
protected:
    HostScaleRequestTest()
    {
        WriteHostTestPlan(folder_.File("plan.pdf"));
        test::TDxfTestFile sheet;
        sheet.Begin("HEADER").G(9, "$INSUNITS").G(70, 4).End().Begin("ENTITIES");
        sheet.Line("SHEET", 0, 0, 1220, 0).Line("SHEET", 1220, 0, 1220, 2440);
        std::ofstream(folder_.File("sheet.dxf")) << sheet.End().Eof().Ascii();
    }

    // Opens `file` on the current cell as a person does from the host, with the answers the
    // opening asks for.
    void Open(const std::string& file, const std::string& scaleCaption,
              const std::string& scaleValue, int scaleAnswer)
    {
        THostSession::QueueAnswer(1, "Open Drawing File", folder_.File(file));
        session_->QueueTakeoff({}, {"Ctrl+F4"});
        THostSession::QueueAnswer(scaleAnswer, scaleCaption, scaleValue);
        const THostCallResult call =
            session_->Invoke("digitize_OpenDwgFile", DISPATCH_METHOD, {});
        ASSERT_TRUE(call.Succeeded()) << call.FailureText();
    }

    // The current cell's takeoff of `member` accepted as it stands, from a quantity of 0 so
    // that the control measures what the cell holds: its result and quantity.
    std::pair<int, double> Accept(const std::string& member)
    {
        session_->QueueTakeoff({}, {"Ctrl+F4"});
        const THostCallResult call =
            session_->Invoke(member, DISPATCH_METHOD, {TVariant::R8(0)});
        EXPECT_TRUE(call.Succeeded()) << call.FailureText();
        return {call.Value.lVal,
                call.InOut.size() == 1 ? call.InOut[0].second.Deref().dblVal : -1};
    }

    std::string DrawingData()
    {
        return FromBSTR(session_->Control().Get("DrawingData").bstrVal);
    }
};

// A room on the PDF, a count on the DXF opened after it, then the room's Scale: its digitize
// run starts on the PDF, the dialog is cancelled, and the room still measures its area.
TEST_F(HostScaleRequestTest, CancelledScaleOfACellOnTheFirstDrawingKeepsItsTakeoff)
{
    session_->SelectCell("Sheet1!$B$2");
    Open("plan.pdf", "AutoScale", "", 2);
    THostSession::QueueAnswer(1, "AutoScale", "");
    THostSession::QueueAnswer(1, "Scale", "48");
    ASSERT_TRUE(session_->Invoke("digitize_Scale", DISPATCH_METHOD, {}).Succeeded());
    session_->QueueTakeoff({{864, 864}, {3024, 864}, {3024, 2484}, {864, 2484}},
                           {"Enter", "Ctrl+F4"});
    ASSERT_EQ(1, session_->Takeoff("digitize_Area"));
    const std::pair<int, double> room = Accept("digitize_Area");
    ASSERT_EQ(1, room.first);
    ASSERT_GT(room.second, 0);
    const std::string roomData = DrawingData();
    ASSERT_NE(std::string::npos, roomData.find("\r\n3,")) << roomData;

    session_->SelectCell("Sheet1!$B$3");
    Open("sheet.dxf", "CAD Drawing Unit", "3.937", 1);
    session_->QueueTakeoff({{0, 0}, {1220, 0}}, {"Ctrl+F4"});
    ASSERT_EQ(1, session_->Takeoff("digitize_Count"));

    // The room's Scale: its digitize run started on the plan, then Cancel. With no screen and
    // nothing queued the run itself ends at once; starting it is what cleared the room.
    session_->SelectCell("Sheet1!$B$2");
    int measured = -1;
    script_->Push({"Scale", [this, &measured](QDialog& d) {
                       auto& dialog = dynamic_cast<TdlgAdvScale_base&>(d);
                       THostSession::QueueAnswer(1, "Scale", "");
                       dialog.btnDigitize->click();
                       measured = static_cast<int>(script_->Asked().size());
                       test::SaveTestScreenshot(dialog);
                       return static_cast<int>(mrCancel);
                   }});
    const THostCallResult scale = session_->Invoke("digitize_Scale", DISPATCH_METHOD, {});
    ASSERT_TRUE(scale.Succeeded()) << scale.FailureText();
    EXPECT_EQ(2, scale.Value.lVal);
    ASSERT_GT(measured, 0);

    EXPECT_EQ(room, Accept("digitize_Area"));
    // The room's points, after its cell line.
    const auto points = [](const std::string& data) {
        const size_t at = data.find("\r\n3,");
        return at == std::string::npos ? std::string() : data.substr(at);
    };
    EXPECT_EQ(points(roomData), points(DrawingData()));
}

} // namespace
} // namespace tarn::testing_support
