/*
 * Drives the style legend, a tool window that lists each style used by the cells of a list once,
 * in the order the cells first use it. The fixture loads three styles from a file into a style set
 * and gives both to the legend component, which creates its window on opening. The tests then
 * follow the window through refresh, clear, close, hide and destruction. They check the rows it
 * shows, the state it must leave unchanged in the cells and styles, and when its place is written
 * to the settings file.
 */
#include "model/CellListOS.h"
#include "platform/shell/HelpViewer.h"
#include "ui/AdvStyleLegendDlg.h"
#include "ui/TarnStyleExample.h"
#include "ui/dlgAdvStyleLegend.h"
#include "widgets/AdvStyleSet.h"
#include "widgets/TarnAdvGlowButton.h"

#include "tests/platform/settings/TempFolder.h"
#include "tests/support/Screenshot.h"
#include "tests/support/UnwritableSettings.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tarn {
namespace {

using testing_support::TempFolder;
using testing_support::WriteAll;

class StyleLegendTest : public ::testing::Test {
protected:
    StyleLegendTest()
    {
        // The fields after the name are line color, marker, line style, line width, fill and style
        // index, then a number these tests do not check and the marker text. So Exterior Walls has
        // index 11 and the custom marker -1 with the text EX, and Slab has index 12.
        WriteAll(styleFile, "[Default]=0\r\n"
                            "  Default=0,0,0,1,2,1,4,\r\n"
                            "  Exterior Walls  =255,-1,1,3,5,11,4,EX\r\n"
                            "  Slab=16711680,3,0,2,0,12,4,\r\n");
        styles.StyleFile = styleFile;
        styles.LoadStyleSets();
        // A1 and A3 share style 11, so three cells make two rows: 11, then 1.
        for (auto [ref, style] : {std::pair{"A1", 11}, {"A2", 1}, {"A3", 11}})
            AddCell(ref, style);
        legend.SetINIFile(dir.File("SirvellaXL.ini"));
        legend.SetStyleset(&styles);
    }

    // The new cell must be the current one after newCellInfo, since the two setters name no cell.
    void AddCell(const char* ref, int style)
    {
        cells.newCellInfo(ref);
        cells.SetStyle(style);
        cells.SetTabletAction(taCount);
    }

    // Reads the style index that each row widget carries as a dynamic property, from the top row
    // down.
    std::vector<int> RowStyles() const
    {
        std::vector<int> out;
        for (QWidget* row : legend.Legend()->Rows())
            out.push_back(row->property("styleIndex").toInt());
        return out;
    }

    // The order matters: styleFile is built from dir, scopedHelp takes the address of help, and
    // legend comes last so that it is destroyed before the style set it points to.
    TempFolder dir;
    std::string styleFile = dir.File("StyleSets.ini");
    TRecordingHelpViewer help;
    ScopedHelpViewer scopedHelp{&help};
    TTarnAdvStyleSet styles;
    TTarnCellListOS cells;
    TAdvStyleLegendDlg legend;
};

TEST_F(StyleLegendTest, EachStyleOnceInCellOrderAndAgainAfterAClear)
{
    legend.StyleLegendOpen(&cells);
    ASSERT_TRUE(legend.LegendVisible());
    TdlgAdvStyleLegend* window = legend.Legend();
    EXPECT_EQ("Style Legend", window->windowTitle().toStdString());
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ("Close", window->btnOK->text().toStdString());
    EXPECT_FALSE(window->btnCancel->isVisible());
    // Rows follow the cells, not the style file, where Default with index 1 stands first.
    EXPECT_EQ((std::vector<int>{11, 1}), RowStyles());
    EXPECT_EQ("11;1;", window->ShownStyles());
    EXPECT_EQ("Exterior Walls", window->RowCaption(0));
    EXPECT_EQ("Default", window->RowCaption(1));
    const auto rows = window->Rows();
    EXPECT_EQ(0, rows[0]->y());
    EXPECT_EQ(TdlgAdvStyleLegend::RowHeight, rows[0]->height());
    EXPECT_EQ(TdlgAdvStyleLegend::RowHeight + TdlgAdvStyleLegend::RowGap, rows[1]->y());
    EXPECT_EQ(TdlgAdvStyleLegend::SampleWidth, window->RowSample(0)->width());

    // A refresh adds only styles not shown yet.
    AddCell("B1", 1);
    // B1 repeats style 1 and B2 brings in 12, so the refresh appends a single row and keeps the
    // first two in place.
    AddCell("B2", 12);
    legend.StyleLegendRefresh(&cells);
    EXPECT_EQ((std::vector<int>{11, 1, 12}), RowStyles());
    QCoreApplication::processEvents();
    tarn::test::SaveScreenshot(*window, "StyleLegend");

    // Clearing forgets what was shown: the next open lists every style again.
    legend.StyleLegendClear();
    EXPECT_TRUE(window->Rows().empty());
    EXPECT_EQ("", window->ShownStyles());
    legend.StyleLegendOpen(&cells);
    EXPECT_EQ(window, legend.Legend()) << "the open window is reused";
    EXPECT_EQ((std::vector<int>{11, 1, 12}), RowStyles());
}

TEST_F(StyleLegendTest, CustomMarkerRowCarriesItsTextAndStyle)
{
    legend.StyleLegendOpen(&cells);
    // Row 0 is style 11, Exterior Walls; the values below are the fields of its line in the
    // fixture's file.
    const TTarnStyleExample* sample = legend.Legend()->RowSample(0);
    EXPECT_EQ(veskpsCustom, sample->PointStyle);
    EXPECT_EQ("EX", sample->PointText);
    EXPECT_EQ(255, sample->LineColor);
    EXPECT_EQ(psDash, sample->LineStyle);
    EXPECT_EQ(3, sample->LineWidth);
    EXPECT_EQ(5, sample->FillStyle);
    EXPECT_FALSE(sample->LargeExample);
}

TEST_F(StyleLegendTest, RefreshRestoresTheSelectedStyleAndTheCurrentCell)
{
    // No cell uses style 12, so it is still selected afterwards only if filling the legend puts
    // the selection back. Cell 1, counted from zero, is A2.
    styles.SetStyleIndex(12);
    cells.SetCellIndex(1);
    legend.StyleLegendOpen(&cells);
    EXPECT_EQ(12, styles.StyleIndex());
    EXPECT_EQ(1, cells.CellIndex());
    EXPECT_EQ("A2", cells.CellRef());
}

TEST_F(StyleLegendTest, CloseRunsTheCloseHandlingThenOnDialogClose)
{
    legend.StyleLegendOpen(&cells);
    // A QPointer turns null when its window is deleted, which lets the test tell a hidden window
    // from a freed one.
    QPointer<TdlgAdvStyleLegend> window = legend.Legend();
    bool visibleInHandler = true;
    int closed = 0;
    legend.OnDialogClose = [&](TObject* sender) {
        EXPECT_EQ(&legend, sender);
        visibleInHandler = legend.LegendVisible();
        ++closed;
    };
    window->btnOK->click();
    EXPECT_EQ(1, closed);
    EXPECT_FALSE(visibleInHandler) << "StyleLegendClose runs first";
    ASSERT_FALSE(window.isNull());
    EXPECT_FALSE(window->isVisible());
    // The window outlives the click of its own button, because its deletion is only posted.
    // Sending the deferred deletions by hand carries it out without an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull()) << "a window without an owner window is freed";
    // The caller set only the settings file: the window's place goes under its own section.
    EXPECT_NE(std::string::npos,
              testing_support::ReadAll(dir.File("SirvellaXL.ini")).find("[Style Legend]\r\n"));
}

TEST_F(StyleLegendTest, HideFreesTheWindowAndAFreedStyleSetIsForgotten)
{
    legend.StyleLegendOpen(&cells);
    QPointer<TdlgAdvStyleLegend> window = legend.Legend();
    legend.StyleLegendHide();
    // Unlike the close button, hiding frees the window at once, with no events processed in
    // between.
    EXPECT_TRUE(window.isNull());
    EXPECT_FALSE(legend.LegendVisible());
    legend.StyleLegendRefresh(&cells); // no window: nothing happens

    // Held by a raw pointer because the test deletes it while the legend is open; the component
    // and its window must both drop their pointers to it.
    auto* owned = new TTarnAdvStyleSet;
    legend.SetStyleset(owned);
    legend.StyleLegendOpen(&cells);
    delete owned;
    EXPECT_EQ(nullptr, legend.Styleset());
    EXPECT_EQ(nullptr, legend.Legend()->Styleset());
    legend.StyleLegendClear();
    legend.StyleLegendRefresh(&cells);
    EXPECT_TRUE(legend.Legend()->Rows().empty()) << "without a style set nothing is added";
    legend.StyleLegendRefresh(nullptr);
}

// The legend's place is saved when the takeoff window hides it, on the normal path, where a
// save that fails is reported once with the file; a component destroyed with the legend shown
// only frees the window and writes nothing.
TEST_F(StyleLegendTest, ThePlaceIsSavedWhenTheLegendIsHiddenNeverByTheDestructor)
{
    const std::string file = dir.File("Owner.ini");
    std::vector<std::string> shown;
    // Makes a new component on the same settings file and waits until its window is really on the
    // screen. Message texts of all the components gather in shown.
    const auto open = [&] {
        auto component = std::make_unique<TAdvStyleLegendDlg>();
        component->SetINIFile(file);
        component->SetStyleset(&styles);
        component->OnMessageEvent = test::KeepMessageTexts(shown);
        component->StyleLegendOpen(&cells);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(component->Legend()));
        return component;
    };

    // The file starts empty, so a single byte written by the destructor would show in the
    // comparison below.
    WriteAll(file, "");
    std::unique_ptr<TAdvStyleLegendDlg> component = open();
    test::SaveScreenshot(*component->Legend(), "StyleLegendShown");
    QPointer<TdlgAdvStyleLegend> window = component->Legend();
    component.reset();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ("", testing_support::ReadAll(file));

    component = open();
    component->StyleLegendHide();
    EXPECT_NE(std::string::npos, testing_support::ReadAll(file).find("[Style Legend]\r\nTop="));
    component.reset();

    test::MakeSettingsUnwritable(file);
    component = open();
    component->StyleLegendHide();
    component.reset();
    // Comparing the whole list proves that neither the earlier components nor the last destructor
    // reported anything.
    EXPECT_EQ(std::vector<std::string>{"Unable to write to " + file}, shown);
}

} // namespace
} // namespace tarn
