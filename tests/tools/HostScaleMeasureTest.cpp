// A scale set by measuring, as a person sets it from the host: the Scale dialog's AutoScale
// button, the question answered, two points clicked in the takeoff window, the real distance
// typed into the Scale Distance dialog (feet with a fraction, metres or millimetres); then
// takeoffs measured at that scale, on the measured cell and on a new one. Scripted clicks move
// the pointer first, as a hand does.

#include "tests/files/DrawingTestFiles.h"
#include "tests/support/Screenshot.h"
#include "tests/tools/HostSessionTest.h"

#include "control/com/ComTypes.h"
#include "takeoff/FractionFields.h"
#include "takeoff/fAdvOSTakeoffMulti.h"

#include <QDialog>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace tarn::testing_support {
namespace {

class HostScaleMeasureTest : public THostSessionTest {
protected:
    HostScaleMeasureTest()
    {
        WriteHostTestPlan(folder_.File("plan.pdf"));
        WriteTestTiff(folder_.File("scan.tif"), 1000, 600, 1);
        WriteTestTiff(folder_.File("wide.tif"), 2400, 800, 1);
        script_->Clear();
    }

    // Opens `file` on the current cell as the host's Open Drawing button does; `steps` run in
    // its window before OK. The scale question that follows is cancelled.
    void Open(const std::string& file, const std::vector<THostTakeoffStep>& steps = {},
              bool turned = false)
    {
        THostSession::QueueAnswer(1, "Open Drawing File", file);
        if (turned)
            THostSession::QueueAnswer(2, "Save Drawing Changes", "");
        THostSession::QueueAnswer(2, "AutoScale", "");
        std::vector<THostTakeoffStep> all = steps;
        all.push_back({THostTakeoffStep::TKind::Key, {}, "Ctrl+F4"});
        session_->QueueTakeoff(all);
        const THostCallResult call = session_->Invoke("digitize_OpenDwgFile", DISPATCH_METHOD, {});
        ASSERT_TRUE(call.Succeeded()) << call.FailureText();
        ASSERT_EQ(VARIANT_TRUE, call.Value.boolVal) << file;
    }

    // The Scale button on the current cell, the scale measured from `first` to `second` as
    // `distances` (the Scale Distance dialog's answers, in order; a message between them
    // answered OK), after the notice that the drawing's scale may be wrong. The request's
    // result.
    int MeasureScale(const TTarnRealPoint& first, const TTarnRealPoint& second,
                     const std::vector<std::string>& distances)
    {
        THostSession::QueueAnswer(1, "AutoScale", "");
        THostSession::QueueAnswer(1, "Scale", "AutoScale");
        THostSession::QueueAnswer(1, "Scale", "");
        for (size_t i = 0; i < distances.size(); ++i) {
            if (i > 0)
                THostSession::QueueAnswer(1, "", "");
            THostSession::QueueAnswer(1, "Scale Distance", distances[i]);
        }
        session_->QueueTakeoff({first, second}, {});
        const THostCallResult call = session_->Invoke("digitize_Scale", DISPATCH_METHOD, {});
        EXPECT_TRUE(call.Succeeded()) << call.FailureText();
        return call.Value.lVal;
    }

    double Factor() { return session_->Control().Get("Factor").Deref().dblVal; }

    // A continuous line through `points` on the current cell, accepted: its length.
    double Length(const std::vector<TTarnRealPoint>& points)
    {
        session_->QueueTakeoff(points, {"Ctrl+F4"});
        const THostCallResult call =
            session_->Invoke("digitize_ContLen", DISPATCH_METHOD, {TVariant::R8(0)});
        EXPECT_TRUE(call.Succeeded()) << call.FailureText();
        EXPECT_EQ(1, call.Value.lVal);
        return call.InOut.size() == 1 ? call.InOut[0].second.Deref().dblVal : -1;
    }

    std::string DrawingData()
    {
        return FromBSTR(session_->Control().Get("DrawingData").Deref().bstrVal);
    }

    void ExpectNothingLeft()
    {
        EXPECT_TRUE(script_->Unanswered().empty()) << script_->Unanswered().front().Caption;
        EXPECT_EQ(0u, script_->Pending());
        EXPECT_TRUE(session_->PendingTakeoffSteps().empty());
    }
};

// The ARCH E1 plan drawn at 1/4" = 1'-0" ("1/4 inch to 1 ft scale" on the sheet), shown at 216
// dpi: three pixels a point. From its vector coordinates, a wall runs from (1783.2, 1130.64)
// to (1783.2, 1382.64) points: 252 points, 14' 0", with no other corner near its ends for a
// click to snap to; another from (1387.678, 1962.96) to (2114.631, 1962.96): 726.953 points,
// 40.3863 feet.
TEST_F(HostScaleMeasureTest, ScaleMeasuredOnARealPlanMeasuresItsOtherWalls)
{
    const std::string fixtures = TARN_FIXTURES_DIR;
    if (fixtures.empty() || !std::filesystem::is_directory(fixtures))
        GTEST_SKIP() << "../shared/fixtures is absent";
    session_->SelectCell("Sheet1!$B$2");
    Open(fixtures + "/pdf/mapmystuff_mit_n51_floor_plan_archE1.pdf");
    const auto pixels = [](double x, double y) { return TTarnRealPoint{x * 3, y * 3}; };
    ASSERT_EQ(1, MeasureScale(pixels(1783.2, 1130.64), pixels(1783.2, 1382.64), {"13 12/12"}));
    EXPECT_NEAR(48, Factor(), 48 * 0.001);
    const double trueLength = 726.953 / 18;
    EXPECT_NEAR(trueLength, Length({pixels(1387.678, 1962.96), pixels(2114.631, 1962.96)}),
                trueLength * 0.001);
    // A new cell on the plan measures at the scale just set.
    session_->SelectCell("Sheet1!$B$3");
    EXPECT_NEAR(trueLength, Length({pixels(1387.678, 1962.96), pixels(2114.631, 1962.96)}),
                trueLength * 0.001);
    ExpectNothingLeft();
}

// On a 200 dpi scan 2400 pixels wide, 1890.625 pixels are 9.453125" of paper: 37' 13/16" at 1/4" =
// 1'-0". The fraction counts as its fields read (never "13/1" on the way); a denominator of 0 is
// refused with a message and the distance asked again.
TEST_F(HostScaleMeasureTest, DistanceWithAFractionGivesTheFactor)
{
    struct Case {
        const char* name;
        std::vector<std::string> distances;
    } cases[] = {
        {"whole and fraction", {"37 13/16"}},
        {"a zero denominator, then the fraction", {"37 13/0", "37 13/16"}},
    };
    session_->SelectCell("Sheet1!$B$2");
    Open(folder_.File("wide.tif"));
    for (const Case& c : cases) {
        script_->Clear();
        ASSERT_EQ(1, MeasureScale({100, 300}, {1990.625, 300}, c.distances)) << c.name;
        EXPECT_NEAR(48, Factor(), 1e-9) << c.name;
        const std::vector<TDialogRequest>& asked = script_->Asked();
        EXPECT_EQ(c.distances.size() > 1 ? 1 : 0,
                  std::count_if(asked.begin(), asked.end(),
                                [](const TDialogRequest& r) { return r.Text == kFractionMessage; }))
            << c.name;
        ExpectNothingLeft();
    }
    // 400 pixels, 2" of paper, are 8 feet.
    EXPECT_NEAR(8, Length({{100, 100}, {500, 100}}), 1e-9);
}

// A metric project: the letter page's rectangle, 2.5" x 1.875" of paper (6.35 x 4.7625 cm),
// measured across as 2.5 metres, typed in metres or in millimetres; its side then measures
// 1.875 metres.
TEST_F(HostScaleMeasureTest, MetricDistanceInMetresOrMillimetres)
{
    struct Case {
        const char* distance;
    } cases[] = {{"2.5"}, {"2500 millimeters"}, {"2.5 meters"}};
    session_->Control().Set("DefaultHeader", {TVariant::Str("//Drawing Data//\r\nVersion=3\r\n"
                                                            "ProjectUnits=2\r\n")});
    session_->SelectCell("Sheet1!$B$2");
    Open(folder_.File("plan.pdf"));
    int row = 2;
    for (const Case& c : cases) {
        session_->SelectCell("Sheet1!$B$" + std::to_string(row++));
        script_->Clear();
        ASSERT_EQ(1, MeasureScale({864, 864}, {3024, 864}, {c.distance})) << c.distance;
        EXPECT_NEAR(2.5 / 6.35 * 100, Factor(), 1e-9) << c.distance;
        EXPECT_NEAR(1.875, Length({{864, 864}, {864, 2484}}), 1e-9) << c.distance;
        ExpectNothingLeft();
    }
}

// The scan turned a quarter clockwise from the takeoff window's Drawing menu, by the action's
// name as a script gives it: it is 600 wide and 1000 high then. Its scale is measured on a
// line that runs down the turned scan: 400 pixels at 200 dpi as 16 feet, 1/8" = 1'-0"; a line
// across then measures 300 pixels as 12 feet.
TEST_F(HostScaleMeasureTest, ScaleMeasuredOnATurnedScan)
{
    session_->SelectCell("Sheet1!$B$2");
    Open(folder_.File("scan.tif"), {{THostTakeoffStep::TKind::Action, {}, "Clockwise 90"}}, true);
    const std::string info =
        FromBSTR(session_->Control().Get("DrawingInfo", {TVariant::I4(0)}).Deref().bstrVal);
    ASSERT_NE(std::string::npos, info.find(",200,200,600,1000,")) << info;
    ASSERT_EQ(1, MeasureScale({300, 100}, {300, 500}, {"16"}));
    EXPECT_NEAR(96, Factor(), 1e-9);
    EXPECT_NEAR(12, Length({{100, 700}, {400, 700}}), 1e-9);
    ExpectNothingLeft();
}

// A drawing with dual scales, each measured in its own run: 600 pixels across the 200 dpi scan
// as 1 foot (3" = 1'-0", factor 4), then 300 pixels down it as 4 feet (3/8" = 1'-0", factor
// 32). A line 600 pixels across and 300 down then measures 1 + 4 feet.
TEST_F(HostScaleMeasureTest, DualScalesMeasuredApart)
{
    session_->Control().Set("DefaultHeader",
                            {TVariant::Str("//Drawing Data//\r\nVersion=3\r\nDefaultUseDualScale=1"
                                           "\r\nDefaultDualScale=1\r\n")});
    session_->SelectCell("Sheet1!$B$2");
    Open(folder_.File("scan.tif"));
    script_->Clear();
    THostSession::QueueAnswer(1, "AutoScale", "");
    THostSession::QueueAnswer(mrYes, "Multiple Scales", "");
    for (const char* const caption : {"Horizontal Scale", "Vertical Scale"}) {
        THostSession::QueueAnswer(1, caption, "AutoScale");
        THostSession::QueueAnswer(1, "Scale", "");
        THostSession::QueueAnswer(1, "Scale Distance",
                                  std::string(caption) == "Vertical Scale" ? "4" : "1");
    }
    session_->QueueTakeoff({{100, 100}, {700, 100}, {900, 100}, {900, 400}}, {});
    const THostCallResult call = session_->Invoke("digitize_Scale", DISPATCH_METHOD, {});
    ASSERT_TRUE(call.Succeeded()) << call.FailureText();
    EXPECT_EQ(1, call.Value.lVal);
    EXPECT_EQ("4.0000-32.0000", FromBSTR(session_->Control().Get("FactorString").Deref().bstrVal));
    EXPECT_NEAR(5, Length({{100, 200}, {700, 200}, {700, 500}}), 1e-9);
    ExpectNothingLeft();
}

// Clicks 8 pixels apart, closer than the 10 pixels within which a second click on the same
// spot adds nothing: each scripted click moves the pointer there first, so every one of the
// 11 counts, as it does for a hand.
TEST_F(HostScaleMeasureTest, ZigZagOfCloseClicksStoresEveryPoint)
{
    session_->SelectCell("Sheet1!$B$2");
    Open(folder_.File("scan.tif"));
    ASSERT_EQ(1, MeasureScale({100, 100}, {500, 100}, {"8"}));
    std::vector<TTarnRealPoint> zigZag;
    for (int i = 0; i < 11; ++i)
        zigZag.push_back({200.0 + 8 * i, 200.0 + 8 * (i % 2)});
    // Ten steps of 8 x 8 pixels at 200 dpi, each foot 50 pixels at 1/4" = 1'-0".
    EXPECT_NEAR(10 * std::sqrt(128.0) / 50, Length(zigZag), 1e-9);
    const std::string data = DrawingData();
    size_t points = 0;
    for (size_t at = data.find("\r\n3,"); at != std::string::npos; at = data.find("\r\n3,", at + 1))
        ++points;
    EXPECT_EQ(11u, points) << data;
    test::SaveTestScreenshot(session_->Control().TakeoffWindow());
    ExpectNothingLeft();
}

} // namespace
} // namespace tarn::testing_support
