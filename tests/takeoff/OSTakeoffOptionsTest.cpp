// Options and window handling of the on-screen takeoff window: the help cursor, the selection
// colour, the snap menus, the status panels, a change of screen resolution, the save question
// for a changed drawing and a drawing that cannot be loaded.

#include "takeoff/fAdvOSTakeoff_Base.h"

#include "platform/shell/HelpViewer.h"
#include "takeoff/dlgAdvSaveDrawing.h"
#include "ui/SelectColorDlg.h"
#include "ui/dlgColorSelect.h"
#include "widgets/TarnAdvOfficeCheckBox.h"

#include "tests/takeoff/DigCtrlTestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>

namespace tarn {
namespace {

// A window whose drawing was rotated or resized, as the level with the drawing files reports
// it, and whose saving succeeds as the test says.
class ChangedDrawingWindow : public TfrmAdvOSTakeoff_Base {
public:
    bool CanSaveDrawing() override { return true; }
    bool IsDrawingResized() const override { return true; }
    bool SaveDrawingAs() override
    {
        ++saves;
        return saveSucceeds;
    }
    bool GetDrawingLoaded() const override { return loaded; }
    bool LoadDrawingFile(const std::string& file, int page, bool) override
    {
        loadAsked = file + "#" + std::to_string(page);
        return false;
    }
    void DeskewFromPoints(const RXYCoord& first, const RXYCoord& second) override
    {
        deskewed = {first, second};
    }
    int saves = 0;
    std::vector<RXYCoord> deskewed;
    bool saveSucceeds = true;
    bool loaded = true;
    std::string loadAsked;
};

class OSTakeoffOptionsTest : public testing_support::TakeoffEngineTest {
protected:
    OSTakeoffOptionsTest()
    {
        window.SetDrawList(&engine);
        window.SetINIFile(ini);
        window.HelpFile = "/help/Sirvella.chm";
        window.HelpContext = 3500;
    }
    int Run(TTabletAction action, std::function<void()> during)
    {
        steps.Add(std::move(during));
        steps.Start([this] { return window.Running() && window.isVisible(); });
        return window.StartFunction("Takeoff", action);
    }

    ChangedDrawingWindow window;
};

// With the help cursor on, an action shows its topic and does nothing; a checkable action
// keeps its state; the cursor goes off afterwards.
TEST_F(OSTakeoffOptionsTest, HelpCursorShowsTopicsInsteadOfRunning)
{
    TRecordingHelpViewer help;
    ScopedHelpViewer scoped(&help);
    Cell("H1", taNone);
    QAction* pan = window.Action("actPan");
    pan->setProperty("helpContext", 5820);
    EXPECT_EQ(2, Run(taCount, [&] {
                  window.SetHelpCursor(true);
                  EXPECT_EQ(Qt::WhatsThisCursor, window.cursor().shape());
                  window.Action("actClose")->trigger(); // shows help, does not close
                  EXPECT_FALSE(window.HelpCursor());
                  window.SetHelpCursor(true);
                  pan->trigger();
                  EXPECT_FALSE(pan->isChecked());
                  EXPECT_EQ(osm_Draw, window.MouseAction());
                  window.Action("actCancel")->trigger();
              }));
    EXPECT_EQ((std::vector<TRecordingHelpViewer::Call>{{"topic", "/help/Sirvella.chm", 3500},
                                                       {"topic", "/help/Sirvella.chm", 5820}}),
              help.Calls);
}

TEST_F(OSTakeoffOptionsTest, SelectionColorComesFromTheColourDialog)
{
    script->Push({"", [](QDialog& d) {
                      static_cast<Tdlg_SelectColor&>(d).SetSelectedColor(0x0000FF);
                      return mrOk;
                  }});
    script->Push(mrCancel);
    window.mnuSelectionColor->trigger();
    EXPECT_EQ(0x0000FFu, window.SelectionColor());
    EXPECT_EQ(0x0000FFu, engine.SelectionColor);
    // The window's own colour dialog ran (the one the setup and the style editor share).
    EXPECT_EQ(0x0000FFu, window.SelectColorDlg().SelectedColor);
    EXPECT_FALSE(window.mnuSelectionColor->icon().isNull());
    window.mnuSelectionColor->trigger();
    EXPECT_EQ(0x0000FFu, window.SelectionColor());
    EXPECT_EQ(2u, script->Asked().size());
}

// The snap menus choose the combos' items and take the grid captions of the units; the hidden
// size item appears only with Shift and sizes the window to 1200 by 900.
TEST_F(OSTakeoffOptionsTest, MenusMirrorTheSnapCombosAndSizeTheWindow)
{
    Cell("S1", taContLine);
    window.SetUnits(1);
    window.mnuSnapGrid->actions()[2]->trigger();
    EXPECT_EQ(2, window.SnapGrid());
    window.mnuSnapAngle->actions()[1]->trigger();
    EXPECT_EQ(1, window.SnapAngle());
    EXPECT_EQ(0, window.SnapGrid());
    emit window.mnuSnapAngle->aboutToShow();
    EXPECT_TRUE(window.mnuSnapAngle->actions()[1]->isChecked());

    struct Case {
        int units;
        std::vector<std::string> items;
    } cases[] = {{2, {"None", "0.25cm", "0.5cm", "1cm", "2cm"}},
                 {1, {"None", "1/8\"", "1/4\"", "1/2\"", "1\""}},
                 {4, {"None"}}};
    for (const Case& c : cases) {
        window.SetUnits(c.units);
        emit window.mnuMain->aboutToShow();
        std::vector<std::string> items;
        for (QAction* a : window.mnuSnapGrid->actions())
            if (a->isVisible())
                items.push_back(a->text().toStdString());
        EXPECT_EQ(c.items, items) << c.units;
    }

    emit window.mnuMain->aboutToShow();
    EXPECT_FALSE(window.mnu1200x900->isVisible());
    window.mnu1200x900->trigger();
    EXPECT_EQ(QSize(1200, 900), window.size());
}

TEST_F(OSTakeoffOptionsTest, StatusPanelsShareTheBarWidths)
{
    Cell("W1", taNone);
    Run(taContLine, [this] {
        window.resize(1240, 800);
        QCoreApplication::processEvents();
        const auto width = [this](int i) { return window.sbDigitizerPanels[i]->width(); };
        const int unit = window.sbDigitizer->width() / 6;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(unit, width(i), 12) << i;
        EXPECT_NEAR(3 * unit, width(3), 24);
        EXPECT_EQ(2 * window.sbInfo[2]->width(), window.sbInfo[1]->width());
        EXPECT_GT(window.sbInfo[3]->width(), window.sbInfo[1]->width());
        tarn::test::SaveScreenshot(window, "status-panels");
        window.Action("actCancel")->trigger();
    });
}

TEST_F(OSTakeoffOptionsTest, ScreenResolutionChangeScalesTheSizeLimits)
{
    window.setMinimumSize(600, 400);
    window.HandleDpiChanged(144, QRect(10, 20, 1500, 1100));
    EXPECT_EQ(QSize(900, 600), window.minimumSize());
    EXPECT_EQ(QSize(1500, 1100), window.size());
    EXPECT_EQ(144, window.CurrentDPI());
    window.HandleDpiChanged(96, QRect(10, 20, 1000, 800));
    EXPECT_EQ(QSize(600, 400), window.minimumSize());
}

// OK on a run without takeoff whose drawing was changed asks whether to save it first.
TEST_F(OSTakeoffOptionsTest, CloseAsksToSaveAChangedDrawing)
{
    struct Case {
        const char* what;
        bool prompt;
        bool always;
        int answer; // 0: no question expected
        bool saveSucceeds;
        int saves;
        int result;
    } cases[] = {
        {"yes saves", true, false, mrOk, true, 1, 1},
        {"no closes", true, false, mrCancel, true, 0, 1},
        {"failed save stays", true, false, mrOk, false, 1, 2},
        {"always saves", false, true, 0, true, 1, 1},
        {"never asks", false, false, 0, true, 0, 1},
    };
    int n = 0;
    for (const Case& c : cases) {
        Cell("Q" + std::to_string(++n), taNone);
        window.ShowClosePrompt = c.prompt;
        window.AlwaysSaveChanges = c.always;
        window.saveSucceeds = c.saveSucceeds;
        window.saves = 0;
        const size_t asked = script->Asked().size();
        if (c.answer != 0)
            script->Push({"", [c](QDialog& d) {
                              auto& form = static_cast<Tdlg_AdvSaveDrawing&>(d);
                              form.SetShowAgain(false);
                              form.SetAlwaysSave(true);
                              return c.answer;
                          }});
        EXPECT_EQ(c.result, Run(taNone,
                                [this] {
                                    window.Action("actClose")->trigger();
                                    if (window.isVisible()) // the window stayed open
                                        window.Action("actCancel")->trigger();
                                }))
            << c.what;
        EXPECT_EQ(c.saves, window.saves) << c.what;
        EXPECT_EQ(asked + (c.answer != 0 ? 1 : 0), script->Asked().size()) << c.what;
        if (c.answer != 0 && c.result == 1) {
            // The dialog's boxes are kept after No, or after Yes with a successful save.
            EXPECT_FALSE(window.ShowClosePrompt) << c.what;
            EXPECT_TRUE(window.AlwaysSaveChanges) << c.what;
        }
    }
    EXPECT_TRUE(script->Unanswered().empty());
}

// The second deskew point ends the tool: the two points, in drawing inches, turn the drawing,
// and the run goes on without a takeoff.
TEST_F(OSTakeoffOptionsTest, DeskewHandsItsTwoPointsOn)
{
    Cell("D1", taNone);
    EXPECT_EQ(2, Run(taDeskew, [this] {
                  const auto click = [this](double x, double y) {
                      window.ButtonEvent(ba_Point, {x, y});
                      window.ButtonEvent(ba_NoAction, {x, y});
                  };
                  click(100, 300);
                  EXPECT_EQ("Digitize second point on horizontal line.", window.Prompt());
                  click(500, 320);
                  QCoreApplication::processEvents();
                  EXPECT_EQ(taNone, window.TabletAction());
                  EXPECT_EQ(osm_None, window.MouseAction());
                  EXPECT_FALSE(window.GetTabletOpen());
                  window.Action("actCancel")->trigger();
              }));
    EXPECT_EQ((std::vector<RXYCoord>{{0.5, 1.5}, {2.5, 1.6}}), window.deskewed);
}

// The shortcut editor runs over the window's action list, and not while objects are
// selectable.
TEST_F(OSTakeoffOptionsTest, ShortcutEditorRunsOverTheActionList)
{
    Cell("E1", taCount);
    int listed = 0;
    script->Push({"", [&](QDialog&) {
                      listed = static_cast<int>(window.ActionList().Actions().size());
                      return mrCancel;
                  }});
    window.mnuEditShortcuts->trigger();
    EXPECT_EQ(static_cast<int>(window.Actions().size()), listed);
    EXPECT_EQ(1u, script->Asked().size());
    EXPECT_FALSE(window.fbtnBusy);
    engine.SetShowPoints(true);
    emit window.mnuMain->aboutToShow();
    EXPECT_FALSE(window.mnuEditShortcuts->isEnabled());
}

TEST_F(OSTakeoffOptionsTest, ADrawingThatCannotBeLoadedEndsWithThree)
{
    Cell("L1", taNone);
    window.loaded = false;
    EXPECT_EQ(3, window.StartFunction("Takeoff", taCount));
    EXPECT_EQ(dir.File("plan.tif") + "#1", window.loadAsked);
    EXPECT_FALSE(window.isVisible());
    // Without a takeoff the drawing is not needed.
    steps.Add([this] { window.Action("actCancel")->trigger(); });
    steps.Start([this] { return window.Running() && window.isVisible(); });
    window.ShowClosePrompt = false;
    EXPECT_EQ(2, window.StartFunction("Takeoff", taNone));
}

} // namespace
} // namespace tarn
