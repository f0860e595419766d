// The takeoff window's style tools while styles are in use: the Style toolbar (style tree and
// style example), the palette over its dock with its auto-hide, the style legend and its
// restore message, the window's colour style, and the style sets the engine always draws
// with.

#include "takeoff/fAdvDigCtrl_vb.h"

#include "model/CustomCellList.h"
#include "platform/qt/QtConvert.h"
#include "ui/AdvStyleLegendDlg.h"
#include "ui/TarnAdvStylePalette.h"
#include "ui/TarnStyleExample.h"
#include "ui/dlgAdvStyleLegend.h"
#include "widgets/AdvStyleSet.h"
#include "widgets/FormStyler.h"
#include "widgets/StyleColors.h"
#include "widgets/StyleNode.h"
#include "widgets/TarnAdvEdit.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvTreeCombo.h"

#include "tests/takeoff/DigCtrlTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QEnterEvent>
#include <QFrame>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <fstream>

namespace tarn {
namespace {

class DigCtrlStyleBarTest : public testing_support::TakeoffEngineTest {
protected:
    DigCtrlStyleBarTest()
    {
        std::ofstream(styles, std::ios::binary)
            << "[Default]=0\r\n  Default=0,0,0,1,2,1\r\n[Walls]=2\r\n"
               "  Exterior Wall=255,12,0,2,3,3,4,EX\r\n  Interior=65280,1,2,1,4,4\r\n";
        window.SetDrawList(&engine);
        window.SetINIFile(ini);
        window.SetUseStyles(true);
        window.SetInternalStyleFile(styles);
        // The first run restores the settings: done here, so that the options a test sets
        // stay.
        window.RestoreSettings();
        Cell("A1", taArea);
    }

    // The tree node of that caption, nullptr when none has it.
    TStyleNode* StyleBarNode(const QString& caption) const
    {
        const QList<QStandardItem*> found =
            window.cmbStyle->Model()->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : static_cast<TStyleNode*>(found.front());
    }
    // A click on a node of the open style tree.
    void ClickStyleBarNode(const QString& caption)
    {
        TStyleNode* node = StyleBarNode(caption);
        ASSERT_NE(nullptr, node) << caption.toStdString();
        window.cmbStyle->Select(node);
        emit window.cmbStyle->Tree()->clicked(node->index());
    }
    bool ExampleShown() const
    {
        for (QAction* a : window.atbStyle->actions())
            if (window.atbStyle->widgetForAction(a) == window.StyleExample)
                return a->isVisible();
        return false;
    }
    int Run(TTabletAction action)
    {
        steps.Start([this] { return window.Running() && window.isVisible(); });
        return window.StartFunction("Takeoff", action);
    }
    // Ends the run with Cancel, also when a step before it stopped at a failed assertion.
    void CancelStep()
    {
        steps.Add([this] { window.Action("actCancel")->trigger(); });
    }
    void EnterDock()
    {
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(window.pnlPaletteDock, &enter);
    }

    std::string styles = dir.File("StyleSets.ini");
    TfrmAdvDigCtrl_VB window;
};

TEST_F(DigCtrlStyleBarTest, StyleTreeChoosesTheStyleAndTheExampleShowsOnlyForStyles)
{
    steps.Add([this] {
        EXPECT_TRUE(window.atbStyle->isVisible());
        EXPECT_FALSE(window.atbSimpleStyle->isVisible());
        // The tree: the root, the sets under it and their styles.
        QStandardItem* root = window.cmbStyle->Model()->item(0);
        ASSERT_NE(nullptr, root);
        EXPECT_EQ("Style Sets", root->text().toStdString());
        ASSERT_EQ(2, root->rowCount());
        EXPECT_EQ("Walls", root->child(1)->text().toStdString());
        EXPECT_EQ(2, root->child(1)->rowCount());

        ClickStyleBarNode("Interior");
        EXPECT_TRUE(ExampleShown());
        EXPECT_EQ(4, window.StyleSetControl().StyleIndex());
        EXPECT_EQ(4, engine.Style());
        EXPECT_EQ("Interior", window.sbInfo[1]->text().toStdString());
        EXPECT_EQ(65280u, window.StyleExample->LineColor);

        // A set is no style: the example hides and the takeoff keeps its style.
        ClickStyleBarNode("Walls");
        EXPECT_FALSE(ExampleShown());
        EXPECT_EQ(4, engine.Style());

        // The Style menu selects the node of its style.
        EXPECT_TRUE(window.SelectStyle(3));
        EXPECT_EQ("Exterior Wall", window.cmbStyle->Selected()->text().toStdString());
        window.ApplySelectedStyle();
        EXPECT_TRUE(ExampleShown());
        EXPECT_EQ("EX", window.StyleExample->PointText);
        QCoreApplication::processEvents();
        tarn::test::SaveScreenshot(window, "style-toolbar");
    });
    CancelStep();
    EXPECT_EQ(2, Run(taArea));
}

// Edit Styles on the Style toolbar keeps the share rule while the toolbar's controls are
// enabled for the takeoff, also when the share options change after styles were switched on
// (as the setup writes them back).
TEST_F(DigCtrlStyleBarTest, EditStylesFollowsTheShareRuleDuringARun)
{
    struct Case {
        bool share;
        bool allowWriting;
        bool enabled;
    } cases[] = {{false, false, true}, {true, false, false}, {true, true, true}};
    for (const Case& c : cases) {
        window.ShareStyles = c.share;
        window.AllowWriting = c.allowWriting;
        steps.Add([this, c] {
            EXPECT_EQ(c.enabled, window.Action("actChangeStyles")->isEnabled())
                << c.share << c.allowWriting;
        });
        CancelStep();
        EXPECT_EQ(2, Run(taArea));
    }
}

TEST_F(DigCtrlStyleBarTest, SimpleStyleToolbarWithoutStylesAndNoStyleToolsOutsideMeasuring)
{
    window.SetUseStyles(false);
    Cell("B1", taNone);
    steps.Add([this] {
        EXPECT_FALSE(window.atbStyle->isVisible());
        EXPECT_TRUE(window.atbSimpleStyle->isVisible());
    });
    CancelStep();
    EXPECT_EQ(2, Run(taCount));

    window.SetUseStyles(true);
    window.ShowStylePalette = true;
    window.AutoHideStylePalette = false;
    steps.Add([this] {
        EXPECT_FALSE(window.atbStyle->isVisible());
        EXPECT_FALSE(window.pnlPaletteDock->isVisible());
    });
    CancelStep();
    Cell("Z9", taNone);
    EXPECT_EQ(2, Run(taNone));
}

TEST_F(DigCtrlStyleBarTest, PaletteOpensOverItsDockAndHidesAsAsked)
{
    window.ShowStylePalette = true;
    window.AutoHideStylePalette = false;
    steps.Add([this] {
        ASSERT_TRUE(window.pnlPaletteDock->isVisible());
        ASSERT_TRUE(window.pnlPalette->isVisible());
        // Over the dock: its position and height, a scroll bar plus the set's palette width.
        EXPECT_EQ(window.pnlPaletteDock->geometry().topLeft(), window.pnlPalette->pos());
        EXPECT_EQ(window.pnlPaletteDock->height(), window.pnlPalette->height());
        EXPECT_EQ(window.PaletteWidth(), window.pnlPalette->width());
        EXPECT_GT(window.StyleSetControl().StylePaletteWidth(), 68);
        EXPECT_EQ(5, window.AdvStylePalette->Grid->rowCount());

        // A style chosen in the palette becomes the takeoff's.
        window.AdvStylePalette->CellClick(4);
        EXPECT_EQ(4, engine.Style());
        EXPECT_EQ("Interior", window.cmbStyle->Selected()->text().toStdString());
        QCoreApplication::processEvents();
        tarn::test::SaveScreenshot(window, "style-palette");

        // Hidden by its button: the next entry of the dock does not reopen it, the one
        // after does (auto-hide on).
        window.AutoHideStylePalette = true;
        window.Action("actStyleHidePalette")->trigger();
        EXPECT_FALSE(window.pnlPalette->isVisible());
        EnterDock();
        EXPECT_FALSE(window.pnlPalette->isVisible());
        EnterDock();
        EXPECT_TRUE(window.pnlPalette->isVisible());
    });
    CancelStep();
    EXPECT_EQ(2, Run(taArea));
}

TEST_F(DigCtrlStyleBarTest, AutoHideShrinksThePaletteAndHidesIt)
{
    window.ShowStylePalette = true;
    window.AutoHideStylePalette = true;
    steps.Add([this] {
        // Auto-hide keeps the palette closed until the pointer enters the dock.
        EXPECT_TRUE(window.pnlPaletteDock->isVisible());
        EXPECT_FALSE(window.pnlPalette->isVisible());
        EnterDock();
        ASSERT_TRUE(window.pnlPalette->isVisible());
        const int width = window.pnlPalette->width();
        window.StartPaletteAutoHide();
        QTest::qWait(1000);
        EXPECT_EQ(width, window.pnlPalette->width()) << "shrinks only after two seconds";
        EXPECT_TRUE(QTest::qWaitFor([this] { return !window.pnlPalette->isVisible(); }, 5000));
        // Shown again, it has its full width.
        window.Action("actStyleShowPalette")->trigger();
        EXPECT_EQ(window.PaletteWidth(), window.pnlPalette->width());
    });
    CancelStep();
    EXPECT_EQ(2, Run(taArea));
}

TEST_F(DigCtrlStyleBarTest, LegendListsTheCellsStylesAndFollowsTheWindow)
{
    for (const auto& [ref, style] : {std::pair{"A1", 3}, {"A2", 4}, {"A3", 3}}) {
        Cell(ref, taArea);
        engine.SetStyle(style);
    }
    Cell("A1", taArea);
    window.ShowStyleLegend = true;
    steps.Add([this] {
        ASSERT_TRUE(window.StyleLegend().LegendVisible());
        TdlgAdvStyleLegend* legend = window.StyleLegend().Legend();
        EXPECT_EQ("3;4;", legend->ShownStyles());
        EXPECT_EQ("Exterior Wall", legend->RowCaption(0));
        tarn::test::SaveScreenshot(*legend, "style-legend");

        // Minimised, the legend hides; restored, it comes back a message cycle later.
        window.showMinimized();
        QCoreApplication::processEvents();
        EXPECT_FALSE(legend->isVisible());
        window.showNormal();
        EXPECT_TRUE(QTest::qWaitFor([legend] { return legend->isVisible(); }, 2000));

        // "Style Legend" switches it off and on.
        emit window.mnuStyle->aboutToShow();
        EXPECT_TRUE(window.mnuStyleLegend->isChecked());
        window.mnuStyleLegend->trigger();
        EXPECT_FALSE(window.ShowStyleLegend);
        EXPECT_FALSE(window.StyleLegend().LegendVisible());
        window.mnuStyleLegend->trigger();
        EXPECT_TRUE(window.ShowStyleLegend);
        ASSERT_TRUE(window.StyleLegend().LegendVisible());

        // Its own Close clears the option.
        window.StyleLegend().Legend()->btnOK->click();
        EXPECT_FALSE(window.ShowStyleLegend);
        EXPECT_FALSE(window.StyleLegend().LegendVisible());
    });
    CancelStep();
    EXPECT_EQ(2, Run(taArea));
    EXPECT_FALSE(window.StyleLegend().LegendVisible());

    // Open when the run ends, it closes with the window.
    window.ShowStyleLegend = true;
    steps.Add([this] { window.Action("actCancel")->trigger(); });
    EXPECT_EQ(2, Run(taArea));
    EXPECT_FALSE(window.StyleLegend().LegendVisible());
}

TEST_F(DigCtrlStyleBarTest, EngineDrawsWithTheWindowsStyleSetsEvenWithStylesOff)
{
    window.SetUseStyles(false);
    EXPECT_EQ(&window.StyleSetControl(), engine.StyleControl());
    EXPECT_FALSE(engine.UseStyles);
    TTarnAdvDrawListN other;
    window.SetDrawList(&other);
    EXPECT_EQ(&window.StyleSetControl(), other.StyleControl());
    // The engine's point text comes from the style sets.
    ASSERT_TRUE(other.OnGetPointText);
    std::string text;
    other.OnGetPointText(3, text, nullptr);
    EXPECT_EQ("EX", text);
    window.SetDrawList(&engine);

    // The style file as the host names it stays apart from the one the sets are read from.
    window.SetStyleFile("S:/shared/StyleSets.ini");
    EXPECT_EQ("S:/shared/StyleSets.ini", window.StyleFile());
    EXPECT_EQ(styles, window.InternalStyleFile());
    EXPECT_EQ(styles, window.StyleSetControl().StyleFile);
}

TEST_F(DigCtrlStyleBarTest, ThemeColoursTheWindowsControls)
{
    struct Case {
        TTMSStyle style;
        TColor shape;
        bool systemMenuText;
    } cases[] = {
        {tsOffice2013Gray, 0x467321, false},
        {tsOffice2016White, 0xC67200, false},
        {tsWindows10, 0xC67200, true},
        {tsOffice2019Black, 0xC67200, false},
    };
    // The application button is the File menu's.
    EXPECT_EQ(window.mnuFile, window.btnFile->menu());
    for (const Case& c : cases) {
        window.SetTheme(c.style);
        EXPECT_EQ(c.style, window.Theme());
        EXPECT_EQ(c.style, window.FormStyler()->Style());
        const TColor border = StyleBorderColor(ToAdvTarnStyle(c.style));
        EXPECT_EQ(border, static_cast<TTarnAdvEdit*>(window.Edit1)->BorderColor()) << c.style;
        EXPECT_EQ(border, window.cmbStyle->BorderColor()) << c.style;
        EXPECT_EQ(ToQColor(c.shape), window.btnFile->palette().color(QPalette::Button));
        const QColor menuText = window.mnuMain->palette().color(QPalette::HighlightedText);
        EXPECT_EQ(c.systemMenuText, menuText == ToQColor(clWindowText)) << c.style;
    }
    window.SetUseStyles(false);
    window.show();
    tarn::test::SaveScreenshot(window, "theme-office2019black");
    // The window's text stays readable on its dark panels.
    const QPalette p = window.Edit1->palette();
    EXPECT_GT(std::abs(p.color(QPalette::Text).lightness() - p.color(QPalette::Base).lightness()),
              100);
    window.hide();
}

TEST_F(DigCtrlStyleBarTest, OptionsMenuChecksTheStyleItems)
{
    engine.SetLineStyle(psDot);
    engine.SetPointStyle(veskpsCircle);
    EXPECT_EQ("Fill Style ...", window.mnuFillStyle->text().toStdString());
    emit window.mnuOptions->aboutToShow();
    EXPECT_FALSE(window.mnuFillStyle->isEnabled()) << "no takeoff runs";
    for (QAction* item : window.mnuLineStyle->actions())
        EXPECT_EQ(item->text() == "Dot", item->isChecked()) << item->text().toStdString();
    for (QAction* item : window.mnuPointStyle->actions())
        EXPECT_EQ(item->text() == "Circle", item->isChecked()) << item->text().toStdString();
    steps.Add([this] {
        emit window.mnuOptions->aboutToShow();
        EXPECT_TRUE(window.mnuFillStyle->isEnabled());
        EXPECT_TRUE(window.mnuLineStyle->menuAction()->isEnabled());
        EXPECT_TRUE(window.mnuPointStyle->menuAction()->isEnabled());
    });
    CancelStep();
    EXPECT_EQ(2, Run(taContLine));
}

TEST_F(DigCtrlStyleBarTest, HintsOffSwallowTheToolTips)
{
    // A control without a tip of its own leaves the event unaccepted; a swallowed one stays
    // as it was sent.
    const auto tipAccepted = [this] {
        QHelpEvent tip(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
        QApplication::sendEvent(window.pnlMain, &tip);
        return tip.isAccepted();
    };
    window.SetShowHint(false);
    EXPECT_FALSE(window.ShowHint());
    EXPECT_TRUE(tipAccepted());
    window.SetShowHint(true);
    EXPECT_FALSE(tipAccepted());
}

} // namespace
} // namespace tarn
