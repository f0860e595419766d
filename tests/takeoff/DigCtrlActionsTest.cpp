/*
 * Checks how the takeoff window's actions, settings and style controls work against the takeoff
 * engine and a settings file. The fixture hands one window the engine and the file; a test then
 * calls the window directly or starts a modal run, whose queued steps work the controls and end it
 * with Cancel. The first run reads the file and its close writes it, so file contents and screen
 * metrics must be in place before that run. Changes made in the window reach the engine during the
 * run and outlast the Cancel.
 */
#include "takeoff/fAdvDigCtrl_vb.h"

#include "ui/ShortCutKeys.h"
#include "widgets/TarnAdvRoundingCombo.h"

#include "tests/takeoff/DigCtrlTestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QStatusBar>

#include <fstream>

namespace tarn {
namespace {

using testing_support::ReadAll;

// GoogleTest builds a new fixture for each test, so each one starts with a window that has not
// restored its settings yet. The window is a member of the derived class and is destroyed before
// the inherited engine whose address it was given.
class DigCtrlActionsTest : public testing_support::TakeoffEngineTest {
protected:
    DigCtrlActionsTest()
    {
        // The engine and the file name must be set before a run starts, because the first run
        // already reads the settings.
        window.SetDrawList(&engine);
        window.SetINIFile(ini);
    }

    // A run that ends with Cancel after `during` ran inside it.
    void CancelledRun(TTabletAction action, std::function<void()> during = {})
    {
        // Steps run in the order they are added, so `during` has to be queued ahead of the Cancel
        // that ends the run. An empty function is left out, since calling one throws.
        if (during)
            steps.Add(std::move(during));
        steps.Add([this] { window.Action("actCancel")->trigger(); });
        // StartFunction returns only when the run is over, so the steps are armed before it and
        // wait until the window is both running and visible.
        steps.Start([this] { return window.Running() && window.isVisible(); });
        // A run ended by actCancel returns 2.
        EXPECT_EQ(2, window.StartFunction("Takeoff", action));
    }

    // Returns the raw lines below a section's header, line ends included, or an empty string when
    // the header is absent. With "[A]\r\nx=1\r\n[B]" the body starts at 5 and the end is found at
    // 9, which gives the 5 characters "x=1\r\n".
    std::string Section(const std::string& name) const
    {
        const std::string text = ReadAll(ini);
        const auto start = text.find("[" + name + "]");
        if (start == std::string::npos)
            return {};
        const auto body = text.find('\n', start) + 1;
        // The line break is part of the search, so a bracket inside a value does not end the
        // section; the + 1 below keeps that break in the result.
        const auto end = text.find("\n[", body);
        return text.substr(body, end == std::string::npos ? std::string::npos : end + 1 - body);
    }

    TfrmAdvDigCtrl_VB window;
};

TEST_F(DigCtrlActionsTest, DefaultShortcuts)
{
    // A shortcut is a key code plus modifier bits, 0x4000 for Ctrl and 0x8000 for Alt. Ctrl+F4 is
    // 0x4000 + 0x73 = 0x4073, and Ctrl+Alt+N is 0xC000 + 0x4E = 0xC04E. An action without a
    // shortcut has 0 and an empty text.
    struct Case {
        const char* action;
        int shortCut;
        const char* text;
    } cases[] = {
        {"actCloseArea_EndLine", 0x0D, "Enter"},
        {"actDeleteLast", 0x08, "BkSp"},
        {"actStopTakeoff", 0x23, "End"},
        {"actClose", 0x4073, "Ctrl+F4"},
        {"actCancel", 0x8073, "Alt+F4"},
        {"actNegative", 0x6D, "Num -"},
        {"actPositive", 0x6B, "Num +"},
        {"actArc", 0x8041, "Alt+A"},
        {"actCircle", 0x8043, "Alt+C"},
        {"actRectangle", 0x8052, "Alt+R"},
        {"actAnnotate", 0xC04E, "Ctrl+Alt+N"},
        {"actHighlight", 0, ""},
        {"actDeleteAll", 0, ""},
        {"actSelectObject", 0, ""},
    };
    for (const Case& c : cases) {
        QAction* action = window.Action(c.action);
        // Ends the test on an unknown name, before the pointer is dereferenced below.
        ASSERT_NE(nullptr, action) << c.action;
        EXPECT_EQ(c.shortCut, ActionShortCut(*action)) << c.action;
        EXPECT_EQ(c.text, ShortCutToText(ActionShortCut(*action))) << c.action;
    }
    // Counts the actions without a default shortcut and the hidden one too, so adding an action to
    // the window means changing this number.
    EXPECT_EQ(24u, window.Actions().size());
    EXPECT_FALSE(window.Action("actResumeDrawing")->isVisible());
    EXPECT_TRUE(window.Action("actViewTakeoffAll")->isChecked());
}

// A stored value replaces the default, -1 keeps it; actions whose tag is 1000 or more and
// hidden actions are not read.
TEST_F(DigCtrlActionsTest, StoredShortcutsFollowTheTagRules)
{
    // Ctrl+E differs from the stored 16467 (0x4053, Ctrl+S), so finding it unchanged afterwards
    // proves that the stored value was passed over.
    window.Action("actChangeStyles")->setShortcut(QKeySequence("Ctrl+E"));
    // The keys are the action captions, ampersand included, followed by "Shortcut". The temporary
    // stream closes at the end of the statement, so the text is in the file before RestoreSettings
    // reads it.
    std::ofstream(ini) << "[Keyboard Shortcuts]\r\n"
                          "&Delete Last Point Shortcut=46\r\n"
                          "Stop Takeoff Shortcut=-1\r\n"
                          "E&xit (Cancel) Shortcut=16472\r\n"
                          "Edit Styles Shortcut=16467\r\n"
                          "&ResumeDrawing Shortcut=65\r\n";
    window.RestoreSettings();
    EXPECT_EQ(0x2E, ActionShortCut(*window.Action("actDeleteLast")));
    EXPECT_EQ(0x23, ActionShortCut(*window.Action("actStopTakeoff")));
    EXPECT_EQ(0x4058, ActionShortCut(*window.Action("actCancel")));
    EXPECT_EQ("Ctrl+E", window.Action("actChangeStyles")->shortcut().toString());
    EXPECT_EQ(0, ActionShortCut(*window.Action("actResumeDrawing")));
}

TEST_F(DigCtrlActionsTest, CloseWritesTheShortcutSectionByteForByte)
{
    Cell("B1", taNone);
    CancelledRun(taCount);
    // The values are the default shortcuts in decimal: Ctrl+F4 is 0x4073 = 16499 and Alt+A is
    // 0x8041 = 32833. Actions without a shortcut are written as 0, and the order of the lines
    // counts as well.
    EXPECT_EQ("&Close Area/End Line Shortcut=13\r\n"
              "&Delete Last Point Shortcut=8\r\n"
              "Delete &All Points Shortcut=0\r\n"
              "Arc Shortcut=32833\r\n"
              "Negative area or line Shortcut=109\r\n"
              "Circle Shortcut=32835\r\n"
              "Rectangle Shortcut=32850\r\n"
              "&Close (OK) Shortcut=16499\r\n"
              "E&xit (Cancel) Shortcut=32883\r\n"
              "Comment Shortcut=49230\r\n"
              "Highlight Shortcut=0\r\n"
              "Positive area or line Shortcut=107\r\n"
              "Stop Takeoff Shortcut=35\r\n"
              "Select Object Shortcut=0\r\n"
              "Edit Selected Object Shortcut=0\r\n"
              "Delete Selected Object Shortcut=0\r\n",
              Section("Keyboard Shortcuts"));
    // Here each line is only searched for, so the order and other entries of the section are free.
    const std::string main = Section("Main");
    for (const char* line :
         {"Last Screen Pixels per Inch=96\r\n", "Compress PDF Files=0\r\n",
          "Print Styles 2nd Page=0\r\n", "Print Meta Files=0\r\n", "Share Styles=0\r\n",
          "Allow Writing=1\r\n", "Show Style Panel=0\r\n", "Auto Hide Style Palette=1\r\n",
          "Show Style Legend=0\r\n", "Show Rounding Toolbar=0\r\n", "Show All Takeoffs=1\r\n",
          "Selection Color=16776960\r\n"})
        EXPECT_NE(std::string::npos, main.find(line)) << line;
}

// Settings are read on the first run only: a later change of the file is not read back, and
// the window's own values are written over it on the next close.
TEST_F(DigCtrlActionsTest, SettingsAreRestoredOnTheFirstRunOnly)
{
    // The three values are the opposite of, or differ from, what a window with default settings
    // writes, so the checks below can pass only if the file was read.
    std::ofstream(ini) << "[Main]\r\nSelection Color=255\r\nShow All Takeoffs=0\r\n"
                          "Share Styles=1\r\n";
    Cell("B1", taNone);
    CancelledRun(taCount);
    EXPECT_EQ(255u, window.SelectionColor());
    EXPECT_TRUE(window.TakeoffCurrent());
    EXPECT_TRUE(window.ShareStyles);
    EXPECT_FALSE(window.AllowWriting); // defaults to not Share Styles

    // This replaces the whole file; a second read would turn the selection color into 65280.
    std::ofstream(ini) << "[Main]\r\nSelection Color=65280\r\n";
    CancelledRun(taCount);
    EXPECT_EQ(255u, window.SelectionColor());
    EXPECT_NE(std::string::npos, Section("Main").find("Selection Color=255\r\n"));
}

TEST_F(DigCtrlActionsTest, NothingIsWrittenBeforeTheFirstRestore)
{
    // No run and no RestoreSettings came before, so saving must leave the file empty instead of
    // filling it with defaults.
    window.SaveSettings();
    EXPECT_EQ("", ReadAll(ini));
}

TEST_F(DigCtrlActionsTest, RoundingMenuFollowsTheUnitsAndTheEngineCode)
{
    struct Case {
        int units;
        int code;
        std::vector<std::string> items;
        // Position in RoundingItems, hidden items counted, and not the engine's code: with units
        // 1, code 7 checks item 1 and code 5 checks item 3.
        int checked;
    } cases[] = {
        {1, 7, {"None", "2'", "1'", "8\"", "6\"", "4\"", "3\"", "1\""}, 1},
        {3, 6, {"None", "2'", "1'", "8\"", "6\"", "4\"", "3\"", "1\""}, 7},
        {1, 5, {"None", "2'", "1'", "8\"", "6\"", "4\"", "3\"", "1\""}, 3},
        {2, 3, {"None", "1m", "50cm", "10cm", "1cm"}, 3},
        {2, 0, {"None", "1m", "50cm", "10cm", "1cm"}, 0},
    };
    for (const Case& c : cases) {
        Cell("R" + std::to_string(c.units), taContLine, c.units);
        window.SetUnits(c.units);
        engine.SetRounding(c.code);
        // The menu brings its items up to date when it is about to show, so the signal is sent by
        // hand and no popup has to open.
        emit window.mnuRounding->aboutToShow();
        std::vector<std::string> visible;
        int checked = -1;
        for (size_t i = 0; i < window.RoundingItems.size(); ++i) {
            QAction* item = window.RoundingItems[i];
            if (!item->isVisible())
                continue;
            visible.push_back(item->text().toStdString());
            if (item->isChecked())
                checked = static_cast<int>(i);
        }
        EXPECT_EQ(c.items, visible) << c.units;
        EXPECT_EQ(c.checked, checked) << c.units << " " << c.code;
    }
}

// Choosing a menu item selects the combo's item and gives the engine its code.
TEST_F(DigCtrlActionsTest, ChoosingARoundingItemAppliesItsCode)
{
    Cell("B2", taContLine, 1);
    // The checks sit inside the run because the choice has to reach the engine at once, not when
    // the window closes.
    CancelledRun(taContLine, [this] {
        window.RoundingItems[4]->trigger(); // 6"
        // Item 4 stands for code 2, so passing the item's index on as the code would fail here.
        EXPECT_EQ(2, engine.Rounding());
        EXPECT_EQ(4, window.cmbRounding->currentIndex());
        window.cbRoundUp->setChecked(true);
        EXPECT_TRUE(engine.RoundUp());
    });
}

TEST_F(DigCtrlActionsTest, SimpleStyleControlsWriteToTheEngine)
{
    Cell("B3", taArea);
    // Set before the run, so that the color combo has to pick up the engine's value when the
    // window opens.
    engine.SetLineColor(255);
    CancelledRun(taArea, [this] {
        EXPECT_EQ("Red", window.cmbColor->currentText().toStdString());
        window.cmbColor->setCurrentIndex(window.cmbColor->findText("Black"));
        window.seWidth->setValue(5);
        window.cmbLineStyle->setCurrentIndex(2);
        window.cmbPointStyle->setCurrentIndex(3);
        window.cmbFill->setCurrentIndex(1);
    });
    // Read after the Cancel: the style changes stay in the engine.
    EXPECT_EQ(0u, engine.LineColor());
    EXPECT_EQ(5, engine.LineWidth());
    EXPECT_EQ(psDot, engine.LineStyle());
    EXPECT_EQ(veskpsCircle, engine.PointStyle());
    EXPECT_EQ(1, engine.FillStyle());
}

TEST_F(DigCtrlActionsTest, ScaleLabelsForSingleAndDualScales)
{
    Cell("B4", taCount, 1);
    engine.SetScale("1/8\" = 1'-0\"");
    engine.SetFactor(96);
    CancelledRun(taCount, [this] {
        EXPECT_EQ("Scale: 1/8\" = 1'-0\"", window.lblScale->text().toStdString());
        EXPECT_EQ("Factor: 96.0000", window.lblFactor->text().toStdString());
        // The status bar panel joins both labels with two spaces.
        EXPECT_EQ("Scale: 1/8\" = 1'-0\"  Factor: 96.0000", window.sbInfo[3]->text().toStdString());
    });
    Cell("B5", taCount, 2);
    engine.SetScale("1:100");
    engine.SetFactor(10000);
    engine.SetDualScale(true);
    engine.SetYScale("1:50");
    engine.SetFactorY(5000);
    CancelledRun(taCount, [this] {
        EXPECT_EQ("Scale: 1:100-1:50(Metric)", window.lblScale->text().toStdString());
        EXPECT_EQ("Factor: 10000.0000-5000.0000", window.lblFactor->text().toStdString());
    });
}

} // namespace
} // namespace tarn

namespace tarn {
namespace {

// Bounds saved on a 96 dpi screen come back scaled by 144 / 96 on a 144 dpi screen, and are
// saved again in the pixels of that screen with its resolution.
TEST_F(DigCtrlActionsTest, SavedBoundsFollowTheScreenResolution)
{
    // Must exist before the run, which scales the bounds when it restores them, and stay until the
    // close has written them.
    ScopedScreenMetrics hiDpi{{144, 1920, 1200, {0, 0, 1920, 1200}}};
    std::ofstream(ini) << "[Main]\r\nLast Screen Pixels per Inch=96\r\nTop=20\r\nLeft=10\r\n"
                          "Width=700\r\nHeight=500\r\nWindowState=0\r\n";
    Cell("B1", taNone);
    // 700 * 144 / 96 = 1050 and 500 * 144 / 96 = 750.
    CancelledRun(taCount, [this] {
        EXPECT_EQ(1050, window.width());
        EXPECT_EQ(750, window.height());
    });
    const std::string main = Section("Main");
    for (const char* line :
         {"Last Screen Pixels per Inch=144\r\n", "Width=1050\r\n", "Height=750\r\n"})
        EXPECT_NE(std::string::npos, main.find(line)) << line << main;
}

} // namespace
} // namespace tarn
