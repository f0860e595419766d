// The host's Scale button on a cell of a project with several drawings: the scale is measured
// on the cell's own drawing, and a scale dialog cancelled after a measurement leaves the cell's
// takeoff as it was. Dual scales switched on for a drawing after its scale was set measure
// down the sheet by the vertical scale the drawing names, in the session and read back.

#include "tests/platform/cad/DxfTestFile.h"
#include "tests/support/Screenshot.h"
#include "tests/tools/HostSessionTest.h"

#include "control/com/ComTypes.h"
#include "files/dlgAdvDwgMgr_OS.h"
#include "takeoff/dlgAdvScale_base.h"
#include "tools/host/HostWorkbook.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvOfficeCheckBox.h"
#include "widgets/TarnAdvOfficeRadioGroup.h"

#include <QDialog>
#include <QPushButton>
#include <QTabWidget>
#include <filesystem>
#include <fstream>
#include <functional>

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

    // A length run on cell `ref` by `clicks`, ended by `ending`: the request's result.
    int Length(const std::string& ref, const std::vector<TTarnRealPoint>& clicks,
               const std::string& ending = "Ctrl+F4")
    {
        session_->SelectCell(ref);
        session_->QueueTakeoff(clicks, {ending});
        return session_->Takeoff("digitize_ContLen");
    }

    // The quantity the host keeps for `ref`.
    double Kept(const std::string& ref)
    {
        const THostCell* cell = session_->Workbook().Find(ref);
        return cell != nullptr ? cell->Quantity : -1;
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

// Units chosen in the Scale dialog reach the cell and its drawing at once (a scale measured in
// the dialog is measured in them); the dialog cancelled puts both back: the cell opened again,
// and a new cell on its drawing, have the units and the scale they had, and measure by them.
TEST_F(HostScaleRequestTest, UnitsChosenInACancelledScaleDialogChangeNothing)
{
    session_->SelectCell("Sheet1!$B$2");
    Open("plan.pdf", "AutoScale", "", 2);
    Scale("96");
    // The wall of the room: 2.5" at 1/8".
    ASSERT_EQ(1, Length("Sheet1!$B$2", {{864, 864}, {3024, 864}}));
    ASSERT_EQ(20, Kept("Sheet1!$B$2"));

    const size_t unanswered = script_->Unanswered().size();
    THostSession::QueueAnswer(1, "AutoScale", "");
    script_->Push({"Scale", [](QDialog& d) {
                       auto& dialog = dynamic_cast<TdlgAdvScale_base&>(d);
                       dialog.rgUnits->SetItemIndex(1);
                       dialog.rgUnits->OnClick(dialog.rgUnits);
                       test::SaveTestScreenshot(dialog);
                       return static_cast<int>(mrCancel);
                   }});
    // Called as the add-in calls it: the host's own store after a Scale request measures the
    // cell again when its text changed, which would write the cell back over what the
    // cancelled dialog left in it.
    EXPECT_EQ(2, session_->Control().Call("digitize_Scale").Deref().lVal);
    EXPECT_EQ(unanswered, script_->Unanswered().size());
    EXPECT_EQ(0u, script_->Pending());

    const auto units = [this] { return session_->Control().Get("Units").Deref().lVal; };
    const auto cellScale = [this] {
        return FromBSTR(session_->Control().Get("CellScale").Deref().bstrVal);
    };
    for (const char* ref : {"Sheet1!$B$2", "Sheet1!$B$3"}) {
        SCOPED_TRACE(ref);
        session_->SelectCell("Sheet1!$C$9");
        session_->SelectCell(ref);
        EXPECT_EQ(1, units());
        EXPECT_EQ("1/8\"", cellScale());
        EXPECT_EQ(1, Length(ref, ref == std::string("Sheet1!$B$2")
                                     ? std::vector<TTarnRealPoint>{}
                                     : std::vector<TTarnRealPoint>{{864, 864}, {3024, 864}}));
        EXPECT_EQ(20, Kept(ref));
    }
}

// Dual scales switched on for a drawing after its one scale was set, as the estimator does it
// in the drawing manager (and, on a drawing without cells, sets both scales there as they are
// shown) or the host writes the drawing's entry: a line down the sheet then measures by the
// vertical scale the drawing names beside its factor, which is its one scale, on the cell set
// up before the switch and on a new one; and so does each cell read back from the saved
// workbook in a new process. The First Floor and Site Plan (page 1 of a real set)
// is shown at 216 pixels to the inch: 150 pixels down it are 25/36" of sheet, 20.83' at
// 1" = 30' (360) and 41.67' at 1" = 60' (720).
TEST_F(HostScaleRequestTest, DualScalesSwitchedOnLaterMeasureByTheVerticalScaleNamed)
{
    const std::string fixtures = TARN_FIXTURES_DIR;
    if (fixtures.empty() || !std::filesystem::is_directory(fixtures))
        GTEST_SKIP() << "../shared/fixtures is absent";
    const std::string sheet = fixtures + "/pdf/od_aalseth_lane_set_archE1_16p.pdf";
    const std::vector<TTarnRealPoint> down{{1000, 3700}, {1000, 3850}};
    const std::vector<TTarnRealPoint> downNew{{1200, 3700}, {1200, 3850}};
    const char* const cellRef = "Sheet1!$B$3";
    const char* const newRef = "Sheet1!$B$4";

    struct TSetup {
        const char* Name;
        // Leaves B3 set up on the opened sheet; true when it already holds the line down.
        std::function<bool()> Run;
        double Factor;
        // The drawing holds cells then, so the drawing manager does not scale it.
        bool Cells;
    };
    const TSetup setups[] = {
        {"a cell scaled once",
         [&] {
             session_->SelectCell(cellRef);
             Scale("360");
             return false;
         },
         360, false},
        {"a new cell whose first run was cancelled, then accepted",
         [&] {
             Scale("360");
             EXPECT_EQ(2, Length(cellRef, {{1000, 3700}}, "Alt+F4"));
             EXPECT_EQ(1, Length(cellRef, {}));
             return false;
         },
         360, true},
        {"a measured cell after a Scale request",
         [&] {
             Scale("360");
             EXPECT_EQ(1, Length(cellRef, down));
             Scale("720");
             return true;
         },
         720, true},
    };
    struct TSwitch {
        const char* Name;
        std::function<void()> Run;
        // The drawing manager's Scale button is pressed after its box is ticked.
        bool Scales = false;
    };
    // The drawing manager with the drawing's Dual Scale box ticked; with `scales`, its Scale
    // button then sets both scales, each accepted as its dialog shows it.
    const auto manage = [this](bool scales) {
        script_->Push({"Sirvella XL Project/Drawing Manager", [scales](QDialog& d) {
                           auto& manager = dynamic_cast<TdlgAdvDwgMgr_OS&>(d);
                           manager.pcMain->setCurrentWidget(manager.tsDrawings);
                           if (!manager.cbUseDualScales->isChecked())
                               manager.cbUseDualScales->click();
                           if (!manager.cbDualScale->isChecked())
                               manager.cbDualScale->click();
                           if (scales) {
                               THostSession::QueueAnswer(1, "AutoScale", "");
                               THostSession::QueueAnswer(1, "Horizontal Scale", "");
                               THostSession::QueueAnswer(1, "Vertical Scale", "");
                               EXPECT_TRUE(manager.Action("actScaleDrawing")->isEnabled());
                               manager.Action("actScaleDrawing")->trigger();
                           }
                           test::SaveTestScreenshot(manager);
                           return static_cast<int>(mrOk);
                       }});
        const THostCallResult call = session_->Invoke("digitize_ManageDrawings", DISPATCH_METHOD,
                                                      {TVariant::Bool(false)});
        ASSERT_TRUE(call.Succeeded()) << call.FailureText();
        EXPECT_TRUE(script_->Unanswered().empty()) << script_->Unanswered().front().Caption;
        EXPECT_EQ(0u, script_->Pending());
    };
    const TSwitch switches[] = {
        {"in the drawing manager", [&] { manage(false); }},
        {"in the drawing manager, which then sets both scales", [&] { manage(true); }, true},
        {"by the host writing the drawing's entry", [&] { SwitchDualScalesOn(0); }},
    };

    for (const TSetup& setup : setups) {
        for (const TSwitch& on : switches) {
            if (on.Scales && setup.Cells)
                continue;
            SCOPED_TRACE(std::string(setup.Name) + ", dual scales switched on " + on.Name);
            // A new host for each, as after the person closed the program and started it again.
            session_->Close();
            session_.reset();
            session_ = std::make_unique<THostSession>(folder_.File("install") + "/", "7.0.0.0");
            script_->Clear();
            session_->SelectCell("Sheet1!$B$2");
            THostSession::QueueAnswer(1, "Open Drawing File", sheet, 1);
            session_->QueueTakeoff({}, {"Ctrl+F4"});
            THostSession::QueueAnswer(2, "AutoScale", "");
            ASSERT_TRUE(session_->Invoke("digitize_OpenDwgFile", DISPATCH_METHOD, {}).Succeeded());
            const std::string entry =
                FromBSTR(session_->Control().Get("DrawingInfo", {TVariant::I4(0)}).bstrVal);
            ASSERT_NE(std::string::npos, entry.find("=0,216,216,")) << entry;
            // Feet per pixel down the sheet at the vertical scale: factor / 12 / resolution.
            const double trueDown = 150 * setup.Factor / 12 / 216;

            const bool measured = setup.Run();
            on.Run();
            const auto factors = [this] {
                return "factors " + FromBSTR(session_->Control().Get("FactorString").bstrVal);
            };
            EXPECT_EQ(1, measured ? Length(cellRef, {}) : Length(cellRef, down));
            EXPECT_NEAR(trueDown, Kept(cellRef), 1e-9) << factors();
            EXPECT_EQ(1, Length(newRef, downNew));
            EXPECT_NEAR(trueDown, Kept(newRef), 1e-9) << factors();

            const std::string book = folder_.File("dual.json");
            session_->SaveWorkbook(book);
            THostWorkbook saved;
            saved.Read(book);
            std::string script = "open \"" + book + "\"\n";
            for (const char* ref : {cellRef, newRef}) {
                ASSERT_NE(nullptr, saved.Find(ref)) << ref;
                EXPECT_NEAR(trueDown, saved.Find(ref)->Quantity, 1e-9) << ref;
                script += "set SRC \"" + std::string(ref) +
                          "\"\ntakeoff Ctrl+F4\ncall digitize_ContLen 0\n";
            }
            const std::string again = folder_.File("again.json");
            script += "save \"" + again + "\"\n";
            std::ofstream(folder_.File("reopen.script")) << script;
            const THostRun run = folder_.RunScript(folder_.File("reopen.script"));
            ASSERT_EQ(0, run.ExitCode) << run.Err;
            THostWorkbook reread;
            reread.Read(again);
            for (const char* ref : {cellRef, newRef}) {
                ASSERT_NE(nullptr, reread.Find(ref)) << ref << "\n" << run.Out;
                EXPECT_NEAR(trueDown, reread.Find(ref)->Quantity, 1e-9)
                    << ref << "\n" << run.Out;
            }
        }
    }
}

} // namespace
} // namespace tarn::testing_support
