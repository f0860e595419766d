// The host's print of a drawing whose cells were measured at scales other than the current
// cell's: every label the preview shows and the sheet prints is the quantity its own cell
// holds at its own stored scales (with dual scales, the vertical one too), whichever cell is
// current when the print starts.

#include "tests/support/Screenshot.h"
#include "tests/tools/HostPrintedLabels.h"
#include "tests/tools/HostSessionTest.h"

#include "control/com/ComTypes.h"

#include <QCoreApplication>
#include <QDialog>
#include <filesystem>
#include <vector>

namespace tarn::testing_support {
namespace {

using TClicks = std::vector<TTarnRealPoint>;

class HostPrintLabelsTest : public THostSessionTest {
protected:
    HostPrintLabelsTest() { WriteHostTestPlan(folder_.File("plan.pdf")); }

    // plan.pdf (864 pixels to the inch) opened on A1; `scales` are the scale dialogs'
    // factors, two with dual scales (the "Multiple Scales" question answered Yes).
    void OpenPlan(const std::vector<std::string>& scales)
    {
        session_->SelectCell("Sheet1!$A$1");
        THostSession::QueueAnswer(1, "Open Drawing File", folder_.File("plan.pdf"));
        session_->QueueTakeoff({}, {"Ctrl+F4"});
        THostSession::QueueAnswer(2, "AutoScale", "");
        ASSERT_TRUE(session_->Invoke("digitize_OpenDwgFile", DISPATCH_METHOD, {}).Succeeded());
        Scale(scales);
    }

    // A Scale request on the current cell with the scale dialogs' factors `scales`.
    void Scale(const std::vector<std::string>& scales)
    {
        THostSession::QueueAnswer(1, "AutoScale", "");
        if (scales.size() > 1) {
            THostSession::QueueAnswer(static_cast<int>(mrYes), "Multiple Scales", "");
            THostSession::QueueAnswer(1, "Horizontal Scale", scales[0]);
            THostSession::QueueAnswer(1, "Vertical Scale", scales[1]);
        } else {
            THostSession::QueueAnswer(1, "Scale", scales[0]);
        }
        const THostCallResult call = session_->Invoke("digitize_Scale", DISPATCH_METHOD, {});
        ASSERT_TRUE(call.Succeeded()) << call.FailureText();
        ASSERT_EQ(1, call.Value.lVal);
    }

    // A takeoff of `member` by `clicks` on cell `ref`, closed with Enter and accepted: the
    // quantity the control answers.
    double Measure(const std::string& ref, const std::string& member, const TClicks& clicks)
    {
        session_->SelectCell(ref);
        session_->QueueTakeoff(clicks, {"Enter", "Ctrl+F4"});
        EXPECT_EQ(1, session_->Takeoff(member)) << ref;
        const THostCell* cell = session_->Workbook().Find(ref);
        return cell != nullptr ? cell->Quantity : -1;
    }

    // The host's print, to a PDF file through the preview: the labels the preview shows and
    // the labels the printed sheet carries.
    struct TPrinted {
        std::vector<std::string> Preview;
        std::vector<std::string> Sheet;
    };
    TPrinted Print()
    {
        TPrinted printed;
        const std::string pdf = folder_.File("printed.pdf");
        THostSession::QueueAnswer(1, "", "");
        script_->Push({"Sirvella XL Print Preview", [&](QDialog& d) {
                           auto& preview = dynamic_cast<TfrmAdvPrintPrvwOS&>(d);
                           preview.PrintPage(true, pdf);
                           // The page as the person sees it, once the preview has prepared it.
                           for (int i = 0; i < 3; ++i)
                               QCoreApplication::processEvents();
                           test::SaveTestScreenshot(preview);
                           printed.Preview = PreviewLabels(preview);
                           TTarnAdvDrawListN& engine = preview.Engine();
                           // The sheet as the print just composed it, without the drawing
                           // image, on a letter page at 300 pixels per inch.
                           TRecordingCanvas sheet({2550, 3300}, 300);
                           engine.SetDrawCanvas(&sheet);
                           engine.PrintDrawing = false;
                           engine.ComposePrintPage(sheet, {0, 0, 2550, 3300}, false, 300, 300, 0, 0,
                                                   "1\" = 30'", 360);
                           engine.SetDrawCanvas(nullptr);
                           printed.Sheet = NumberTexts(sheet);
                           return static_cast<int>(mrOk);
                       }});
        EXPECT_EQ(1, session_->Print());
        EXPECT_TRUE(std::filesystem::exists(pdf));
        return printed;
    }
};

// 600 pixels are 20.83' at 1" = 30' (360) on the plan, 41.67' at 720.
const TClicks kLine{{864, 864}, {1464, 864}};
const TClicks kVerticalLine{{864, 864}, {864, 1464}};
const TClicks kDiagonal{{864, 864}, {1464, 1464}};
const TClicks kSquare{{864, 864}, {1464, 864}, {1464, 1464}, {864, 1464}};

TEST_F(HostPrintLabelsTest, EveryLabelIsItsCellsQuantityWhicheverCellIsCurrent)
{
    OpenPlan({"360"});
    EXPECT_NEAR(20.8333, Measure("Sheet1!$B$1", "digitize_ContLen", kLine), 1e-4);
    EXPECT_NEAR(434.0278, Measure("Sheet1!$C$1", "digitize_Area", kSquare), 1e-4);
    // A new current cell at 720 that holds nothing yet.
    session_->SelectCell("Sheet1!$D$1");
    Scale({"720"});
    const TPrinted printed = Print();
    const std::vector<std::string> labels{"20.83", "434.03"};
    EXPECT_EQ(labels, printed.Preview);
    EXPECT_EQ(labels, printed.Sheet);
}

TEST_F(HostPrintLabelsTest, DualScaleLabelsAreMeasuredByBothScales)
{
    session_->Control().Set(
        "DefaultHeader",
        {TVariant::Str("//Drawing Data//\r\nSource=OS\r\nVersion=3\r\nDefaultUseDualScale=1\r\n"
                       "DefaultDualScale=1\r\nShowPrintTitleDialog=1\r\n")});
    // Horizontally 1" = 30' (360), vertically 1" = 3' (36).
    OpenPlan({"360", "36"});
    EXPECT_NEAR(2.0833, Measure("Sheet1!$B$1", "digitize_ContLen", kVerticalLine), 1e-4);
    EXPECT_NEAR(20.9372, Measure("Sheet1!$C$1", "digitize_ContLen", kDiagonal), 1e-4);
    EXPECT_NEAR(43.4028, Measure("Sheet1!$D$1", "digitize_Area", kSquare), 1e-4);
    const TPrinted printed = Print();
    const std::vector<std::string> labels{"2.08", "20.94", "43.40"};
    EXPECT_EQ(labels, printed.Preview);
    EXPECT_EQ(labels, printed.Sheet);
}

} // namespace
} // namespace tarn::testing_support
