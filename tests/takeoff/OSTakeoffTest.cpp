#include "takeoff/fAdvOSTakeoff_Base.h"

#include "model/PointList.h"
#include "platform/shell/SoundPlayer.h"
#include "takeoff/dlgAdvScaleDist.h"
#include "ui/TarnAdvFloatEdit.h"
#include "widgets/TarnAdvRoundingCombo.h"

#include "tests/takeoff/DigCtrlTestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTest>

#include <cmath>
#include <fstream>

namespace tarn {
namespace {

using testing_support::ReadAll;

// The window as the multi-drawing level makes it for these tests: a scale run shows the
// window, and viewer positions are drawing points already.
class TestTakeoffWindow : public TfrmAdvOSTakeoff_Base {
public:
    int StartScaleFunction() override
    {
        TfrmAdvOSTakeoff_Base::StartScaleFunction();
        RestoreSettings();
        return RunTakeoffWindow();
    }
};

class OSTakeoffTest : public testing_support::TakeoffEngineTest {
protected:
    OSTakeoffTest()
    {
        window.SetDrawList(&engine);
        window.SetINIFile(ini);
    }

    void Button(TButtonAction button, double x, double y)
    {
        steps.Add([this, button, x, y] { window.ButtonEvent(button, {x, y}); });
    }
    // A click: press and release.
    void Click(double x, double y)
    {
        Button(ba_Point, x, y);
        Button(ba_NoAction, x, y);
    }
    void Step(std::function<void()> step) { steps.Add(std::move(step)); }
    int Run(TTabletAction action)
    {
        steps.Start([this] { return window.Running() && window.isVisible(); });
        return window.StartFunction("Takeoff", action);
    }
    void AnswerDistance(const char* text)
    {
        script->Push({"", [text](QDialog& d) {
                          static_cast<TdlgAdvScaleDist&>(d).edDistance->setText(text);
                          return mrOk;
                      }});
    }
    std::string Panel(int i) const { return window.sbDigitizerPanels[i]->text().toStdString(); }

    TestTakeoffWindow window;
};

// Within 10 pixels of the last added point a press adds nothing until the pointer moves; a
// single-point action adds one point per press, whatever the distance.
TEST_F(OSTakeoffTest, MoveDeltaRule)
{
    Cell("A1", taNone);
    Button(ba_Point, 100, 100);
    Button(ba_Point, 105, 105); // a double click: no movement in between
    Button(ba_Point, 110, 110);
    Button(ba_NoButton, 105, 105); // movement
    Button(ba_Point, 105, 105);
    Button(ba_Point, 116, 105); // more than 10 in X
    Step([this] { window.Action("actCancel")->trigger(); });
    Run(taContLine);
    EXPECT_EQ((std::vector<std::string>{"1,100,100", "3,105,105", "3,116,105"}), Lines());

    Cell("A2", taNone);
    Button(ba_Point, 100, 100);
    Button(ba_Point, 300, 300); // pressed again without a release
    Button(ba_NoAction, 300, 300);
    Button(ba_Point, 100, 100); // the same spot, after a release
    Step([this] { window.Action("actClose")->trigger(); });
    EXPECT_EQ(1, Run(taCount));
    EXPECT_EQ((std::vector<std::string>{"2,100,100", "2,100,100"}), Lines());
}

TEST_F(OSTakeoffTest, StatusPanelsShowSnapRoundingAndPrompt)
{
    Cell("B1", taNone);
    Step([this] {
        EXPECT_EQ("Snap: None", Panel(1));
        EXPECT_EQ("Round: None", Panel(2));
        EXPECT_EQ("Select first point on perimeter of area.", Panel(3));
        window.SetSnapAngle(2);
        EXPECT_EQ("Snap: 45 deg", Panel(1));
        window.SetSnapGrid(2); // a grid size resets the angle
        EXPECT_EQ(0, window.SnapAngle());
        EXPECT_EQ("Snap: 1/4\"", Panel(1));
        window.SetSnapAngle(3);
        EXPECT_EQ(0, window.SnapGrid());
        EXPECT_EQ("Snap: 90 deg", Panel(1));
        window.cmbRounding->setCurrentIndex(4);
        window.cbRoundUp->setChecked(true);
        EXPECT_EQ("Round: 6\" ^", Panel(2));
    });
    Click(100, 100);
    Step([this] { EXPECT_EQ("Select next point on perimeter of area.", Panel(3)); });
    Step([this] { tarn::test::SaveScreenshot(window, "area-status"); });
    Step([this] { window.Action("actCancel")->trigger(); });
    EXPECT_EQ(2, Run(taArea));
}

// The hovered point snaps from the last picked point while a figure is open.
TEST_F(OSTakeoffTest, HoverSnapsByAngleOrGrid)
{
    Cell("B2", taNone);
    Click(100, 100);
    Step([this] {
        window.SetSnapGrid(2); // a quarter inch at 200 pixels per inch: 50 pixels
        const TTarnRealPoint p = window.TrackPoint({176, 124});
        EXPECT_EQ((TTarnRealPoint{200, 100}), p);
        window.SetSnapAngle(3);
        // Projected onto the ray of 0 degrees; the direction is taken to hundredths of a
        // degree, so the length is that of 5.71 degrees, not of the exact angle.
        const TTarnRealPoint q = window.TrackPoint({200, 110});
        EXPECT_NEAR(std::hypot(100.0, 10.0) * std::cos(5.71 * M_PI / 180), q.X - 100, 1e-12);
        EXPECT_NEAR(100, q.Y, 1e-9);
    });
    Step([this] { window.Action("actCancel")->trigger(); });
    Run(taContLine);
}

TEST_F(OSTakeoffTest, ScaleQuestionThenTwoClicks)
{
    Cell("**", taNone);
    engine.SetFactor(1);
    script->Push(mrOk, "Scale");
    AnswerDistance("8");
    Click(100, 100);
    Click(300, 100);
    EXPECT_EQ(1, Run(taScale));
    EXPECT_DOUBLE_EQ(96, engine.Factor());
    EXPECT_EQ(0, window.Skew());
    ASSERT_FALSE(script->Asked().empty());
    EXPECT_EQ((TDialogRequest{"Scale", "Digitize 2 points a known distance apart."}),
              script->Asked()[0]);

    script->Push(mrCancel, "Scale");
    EXPECT_EQ(2, Run(taScale));
    EXPECT_DOUBLE_EQ(96, engine.Factor());
}

// End and Ctrl+F4 close with OK, Alt+F4 with Cancel; Escape does nothing.
TEST_F(OSTakeoffTest, KeysEndTheRun)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int result;
    } cases[] = {
        {Qt::Key_End, Qt::NoModifier, 1},
        {Qt::Key_F4, Qt::ControlModifier, 1},
        {Qt::Key_F4, Qt::AltModifier, 2},
    };
    int n = 0;
    for (const Case& c : cases) {
        Cell("K" + std::to_string(++n), taNone);
        Click(100, 100);
        Step([this] { QTest::keyClick(&window, Qt::Key_Escape); });
        Step([this, c] { QTest::keyClick(&window, c.key, c.modifiers); });
        EXPECT_EQ(c.result, Run(taCount)) << n;
    }
}

TEST_F(OSTakeoffTest, EachPointPlaysTheChosenSound)
{
    TRecordingSoundPlayer sounds;
    ScopedSoundPlayer scoped(&sounds);
    std::ofstream(ini) << "[Main]\r\nTakeoff Point Sound=1\r\n";
    Cell("S1", taNone);
    Click(100, 100);
    Click(200, 100);
    Step([this] { window.Action("actClose")->trigger(); });
    EXPECT_EQ(1, Run(taCount));
    EXPECT_EQ((std::vector<std::string>{"alias:SystemAsterisk", "alias:SystemAsterisk"}),
              sounds.Played);
}

TEST_F(OSTakeoffTest, OnScreenSettingsAreWrittenOnClose)
{
    std::ofstream(ini) << "[Main]\r\nSnap Grid=3\r\nCursor 2=1\r\nCursor 3=0\r\n"
                          "Multiiple Drawing Preview=1\r\nTakeoff Point Sound=8\r\n"
                          "Takeoff Sound File=/s/click.wav\r\n";
    Cell("T1", taNone);
    Step([this] { window.Action("actCancel")->trigger(); });
    Run(taCount);
    EXPECT_EQ(3, window.SnapGrid());
    EXPECT_EQ(1, window.CursorStyle());
    EXPECT_TRUE(window.MultiPreview);
    EXPECT_EQ(8, window.SoundAction);
    const std::string text = ReadAll(ini);
    for (const char* line :
         {"Show Snap Toolbar=0\r\n", "Show View Toolbar=1\r\n", "Snap Angle=0\r\n",
          "Snap Grid=3\r\n", "Scroll Bars=1\r\n", "Cursor 1=0\r\n", "Cursor 2=1\r\n",
          "Cursor 3=0\r\n", "Prompt for Scale=1\r\n", "Show Close Save Prompt=1\r\n",
          "Always Save Changes=0\r\n", "Drawing File Path=\r\n", "Multiiple Drawing Preview=1\r\n",
          "Suppress Acrobat Messages=0\r\n", "Suppress Accept Drawing Dialog=0\r\n",
          "Suppress Print Scale Warning=0\r\n", "Takeoff View Selection=0\r\n",
          "Takeoff Point Sound=8\r\n", "Takeoff Sound File=/s/click.wav\r\n"})
        EXPECT_NE(std::string::npos, text.find(line)) << line;
}

} // namespace
} // namespace tarn
