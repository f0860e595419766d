// The simple Style menu of the takeoff window (styles not in use): colour and fill-pattern
// dialogs, the line and point style items with their tags, and line widths, each written to
// the engine and shown by the toolbar's controls.

#include "takeoff/fAdvDigCtrl_vb.h"

#include "ui/dlgAdvFillStyle.h"
#include "ui/dlgColorSelect.h"

#include "tests/takeoff/DigCtrlTestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QSpinBox>

namespace tarn {
namespace {

// Fixture with the window attached to the engine and a settings file. S1 is made the current area
// cell, so the style items have a takeoff to work on.
class DigCtrlStyleMenuTest : public testing_support::TakeoffEngineTest {
protected:
    DigCtrlStyleMenuTest()
    {
        window.SetDrawList(&engine);
        window.SetINIFile(ini);
        Cell("S1", taArea);
    }
    // Looks only at the menu's own items, not in submenus. A miss is recorded with its caption, so
    // the log names the item that was wanted.
    QAction* Item(QMenu* menu, const char* caption)
    {
        for (QAction* a : menu->actions())
            if (a->text() == caption)
                return a;
        ADD_FAILURE() << caption;
        return nullptr;
    }
    std::string Checked(QMenu* menu)
    {
        // A real opening sends this signal first, and the check marks are brought up to date on
        // it; without it, marks from an earlier opening could be read.
        emit menu->aboutToShow();
        for (QAction* a : menu->actions())
            if (a->isChecked())
                return a->text().toStdString();
        return {};
    }

    // A member of the derived fixture, so it is destroyed before the base's engine, to which it
    // was given a pointer.
    TfrmAdvDigCtrl_VB window;
};

TEST_F(DigCtrlStyleMenuTest, ColourAndFillDialogsSetTheTakeoffsStyle)
{
    engine.SetLineColor(255);
    engine.SetFillStyle(3);
    TColor shownColour = 0;
    int shownPattern = -1;
    // Answers are taken in the order pushed and the dialogs are modal, so all three are queued
    // before the first trigger.
    script->Push({"", [&](QDialog& d) {
                      auto& form = static_cast<Tdlg_SelectColor&>(d);
                      shownColour = form.SelectedColor();
                      form.SetSelectedColor(0);
                      return mrOk;
                  }});
    script->Push({"", [&](QDialog& d) {
                      auto& form = static_cast<TdlgAdvFillStyle&>(d);
                      shownPattern = form.FillPattern();
                      // 0 is the colour chosen in the first dialog, so this holds only while the
                      // colour item is triggered before the fill item.
                      EXPECT_EQ(0u, form.LineColor);
                      EXPECT_EQ(5830, form.HelpContext);
                      form.SetFillPattern(12);
                      return mrOk;
                  }});
    script->Push(mrCancel);
    window.mnuColor->trigger();
    window.mnuFillStyle->trigger();
    window.mnuFillStyle->trigger(); // Cancel keeps the pattern
    EXPECT_EQ(255u, shownColour);
    EXPECT_EQ(3, shownPattern);
    EXPECT_EQ(0u, engine.LineColor());
    EXPECT_EQ("Black", window.cmbColor->currentText().toStdString());
    EXPECT_EQ(12, engine.FillStyle());
    EXPECT_EQ(12, window.cmbFill->currentIndex());
    EXPECT_FALSE(window.fbtnBusy);
    EXPECT_TRUE(script->Unanswered().empty());
}

// Opening a submenu checks the current style's item; an item's tag is the style it sets.
TEST_F(DigCtrlStyleMenuTest, LineStylePointStyleAndWidthItems)
{
    // Set on the engine, not through the window, so the check mark shows that the menu reads the
    // engine when it opens.
    engine.SetLineStyle(psDashDot);
    EXPECT_EQ("Dash Dot", Checked(window.mnuLineStyle));
    Item(window.mnuLineStyle, "Dot")->trigger();
    EXPECT_EQ(psDot, engine.LineStyle());
    EXPECT_EQ("Dot", window.cmbLineStyle->currentText().toStdString());
    EXPECT_EQ("Dot", Checked(window.mnuLineStyle));

    engine.SetPointStyle(static_cast<TVeskPointStyle>(4));
    EXPECT_EQ("Triangle", Checked(window.mnuPointStyle));
    Item(window.mnuPointStyle, "Diamond")->trigger();
    EXPECT_EQ(5, static_cast<int>(engine.PointStyle()));
    Item(window.mnuPointStyle, "Square")->trigger();
    EXPECT_EQ(2, static_cast<int>(engine.PointStyle()));
    EXPECT_EQ("Box", window.cmbPointStyle->currentText().toStdString());

    Item(window.mnuLineWidth, "3")->trigger();
    EXPECT_EQ(3, engine.LineWidth());
    Item(window.mnuLineWidth, "Increase")->trigger();
    EXPECT_EQ(4, engine.LineWidth());
    EXPECT_EQ(4, window.seWidth->value());
    // 1 is the lowest width: Decrease leaves it at 1, while Increase above took 3 to 4.
    Item(window.mnuLineWidth, "1")->trigger();
    Item(window.mnuLineWidth, "Decrease")->trigger();
    EXPECT_EQ(1, engine.LineWidth());
}

TEST_F(DigCtrlStyleMenuTest, MenuShowsForMeasuringRunsWithoutStyles)
{
    const std::pair<TTabletAction, bool> cases[] = {{taArea, true}, {taScale, false}};
    for (const auto& [action, shown] : cases) {
        // Both names come from a structured binding, which a C++17 lambda cannot capture directly,
        // hence the copies by init-capture.
        steps.Add([this, shown = shown, action = action] {
            EXPECT_EQ(shown, window.mnuSimpleStyle->menuAction()->isVisible()) << int(action);
            EXPECT_EQ(shown, window.mnuFillStyle->isEnabled()) << int(action);
            tarn::test::SaveTestScreenshot(window);
            window.Action("actCancel")->trigger();
        });
        // Has to come before StartFunction, which returns only when the run ends. The steps wait
        // for this condition, and their actCancel ends the run so that the loop can go on.
        steps.Start([this] { return window.Running() && window.isVisible(); });
        window.StartFunction("Takeoff", action);
    }
}

} // namespace
} // namespace tarn
