/*
 * Runs pieces of work inside the busy dialog and checks what the window shows and how the run
 * ends. Execute creates the window, shows it and calls OnExecute; the handler has to call
 * CloseDialog, or throw, for Execute to return. Most window state is therefore read inside the
 * handler and compared after the run. Caption, progress and cancel settings made beforehand are
 * kept by the component and handed to the window.
 */
#include "ui/base/AdvBusyDialog.h"
#include "ui/base/FormStyler.h"
#include "ui/base/Hourglass.h"
#include "ui/base/ScreenInfo.h"
#include "ui/base/TarnAdvGlowButton.h"
#include "ui/base/TarnAdvGroupBox.h"
#include "ui/base/dlgAdvBusy.h"

#include "tests/platform/settings/TempFolder.h"

#include <QLabel>
#include <gtest/gtest.h>
#include <stdexcept>

namespace tarn {
namespace {

using testing_support::ReadAll;
using testing_support::TempFolder;
using testing_support::WriteAll;

class AdvBusyDialogTest : public ::testing::Test {
protected:
    // The dialog needs both the file and the section before a run, since it reads its position
    // from there and writes it back.
    AdvBusyDialogTest()
    {
        busy.SetINIFile(ini);
        busy.SetINISection("Main - Busy Dialog");
    }
    // Fixed screen metrics keep window positions independent of the display the tests run on.
    ScopedScreenMetrics screen{{96, 1024, 768, {0, 0, 1024, 728}}};
    // Must stay above ini, whose initialiser asks this folder for the file path.
    TempFolder dir;
    std::string ini = dir.File("SirvellaXL.ini");
    TAdvBusyDialog busy;
};

TEST_F(AdvBusyDialogTest, ExecuteWithoutHandlerRaisesAndMakesNoWindow)
{
    EXPECT_THROW(busy.Execute(), eNoExecuteException);
    // The missing handler is noticed before a window is made, so none is left behind.
    EXPECT_EQ(nullptr, busy.Window());
}

TEST_F(AdvBusyDialogTest, WorkRunsInAShownWindowAndEachRunGetsANewOne)
{
    busy.Caption = "Loading Drawings";
    busy.SetProgressVisible(true);
    busy.SetProgressMax(3);
    TdlgAdvBusy* first = nullptr;
    busy.OnExecute = [&](TObject* sender) {
        auto* w = dynamic_cast<TdlgAdvBusy*>(sender);
        ASSERT_NE(nullptr, w);
        first = w;
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ("Loading Drawings", w->windowTitle().toStdString());
        EXPECT_FALSE(w->StatusLabel()->isVisible()) << "an empty status is hidden";
        EXPECT_TRUE(w->Hourglass()->isVisible());
        busy.SetStatusMessage("A101.pdf");
        EXPECT_TRUE(w->StatusLabel()->isVisible());
        for (int p = 1; p <= 3; ++p)
            busy.SetProgress(p);
        EXPECT_EQ(3, w->Progress());
        busy.CloseDialog();
        // The component lets go of the window at once, but the object itself still exists while
        // the handler runs, so w can be asked whether it is visible.
        EXPECT_EQ(nullptr, busy.Window());
        EXPECT_FALSE(w->isVisible());
    };
    EXPECT_TRUE(busy.Execute());
    EXPECT_EQ(1, busy.ModalResult());
    TdlgAdvBusy* second = nullptr;
    busy.OnExecute = [&](TObject* sender) {
        second = dynamic_cast<TdlgAdvBusy*>(sender);
        busy.CloseDialog();
    };
    EXPECT_TRUE(busy.Execute());
    EXPECT_NE(nullptr, second);
    EXPECT_NE(first, second);
}

TEST_F(AdvBusyDialogTest, ExceptionOfTheWorkEndsWithAbortAndIsRaisedAgain)
{
    busy.OnExecute = [](TObject*) { throw std::runtime_error("cannot read A101.pdf"); };
    try {
        busy.Execute();
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ("cannot read A101.pdf", e.what());
    }
    // A run that ends by CloseDialog gives 1 and one that ends by an exception gives 3. The latter
    // also reads as cancelled, though nobody pressed the button.
    EXPECT_EQ(3, busy.ModalResult());
    EXPECT_TRUE(busy.Cancelled());
}

TEST_F(AdvBusyDialogTest, CancelIsSeenAtOnceAndTheWorkCloses)
{
    busy.SetCancelVisible(true);
    bool sawCancel = false;
    busy.OnExecute = [&](TObject*) {
        TdlgAdvBusy* w = busy.Window();
        w->btnCancel->click();
        // Pressing Cancel only sets the flag and swaps the button for a label. The window stays
        // until the work notices and closes it, and so the result below is 1, as after any normal
        // end.
        sawCancel = busy.Cancelled() && w->isVisible() && w->CancelLabel()->isVisible() &&
                    !w->btnCancel->isVisible();
        busy.CloseDialog();
    };
    busy.Execute();
    EXPECT_TRUE(sawCancel);
    EXPECT_EQ(1, busy.ModalResult());
}

TEST_F(AdvBusyDialogTest, PositionIsKeptInTheOwnersSectionButNeverMinimised)
{
    WriteAll(ini, "[Main - Busy Dialog]\r\nTop=100\r\nLeft=120\r\nWidth=500\r\nHeight=320\r\n"
                  "WindowState=1\r\n");
    QRect shown;
    // Starts as true so that the check below fails if the handler never runs.
    bool minimised = true;
    busy.OnExecute = [&](TObject*) {
        shown = busy.Window()->geometry();
        minimised = busy.Window()->isMinimized();
        busy.CloseDialog();
    };
    busy.Execute();
    // QRect takes left before top, the reverse of the order in the file. The stored WindowState=1
    // is not applied.
    EXPECT_EQ(QRect(120, 100, 500, 320), shown);
    EXPECT_FALSE(minimised);
    EXPECT_NE(std::string::npos, ReadAll(ini).find("Height Adjusted=1"));
}

TEST_F(AdvBusyDialogTest, CancelRowChangesTheHeightOnlyWhenItChanges)
{
    int withRow = 0;
    int withoutRow = 0;
    busy.SetCancelVisible(true);
    busy.OnExecute = [&](TObject*) {
        withRow = busy.Window()->height();
        busy.SetCancelVisible(false);
        withoutRow = busy.Window()->height();
        // Hiding a row that is already hidden must not take another 49 pixels off the height.
        busy.SetCancelVisible(false);
        EXPECT_EQ(withoutRow, busy.Window()->height());
        busy.CloseDialog();
    };
    busy.Execute();
    EXPECT_EQ(withRow - 49, withoutRow);
}

TEST_F(AdvBusyDialogTest, StyleSetsTheBorderColourOfTheBoxes)
{
    TAdvFormStyler styler(nullptr);
    styler.SetStyle(tsOffice2019Gray);
    busy.FormStyler = &styler;
    TColor outer = 0;
    TColor status = 0;
    busy.OnExecute = [&](TObject*) {
        outer = busy.Window()->OuterBox()->BorderColor();
        status = busy.Window()->StatusBox()->BorderColor();
        busy.CloseDialog();
    };
    busy.Execute();
    EXPECT_EQ(RGB(212, 212, 212), outer);
    EXPECT_EQ(RGB(212, 212, 212), status);
}

TEST_F(AdvBusyDialogTest, WithoutAWindowStateReadsDefaults)
{
    EXPECT_FALSE(busy.Cancelled());
    // The cancel flag belongs to a window, so setting it without one has no effect, whereas the
    // progress maximum is stored for the next run.
    busy.SetCancelled(true);
    EXPECT_FALSE(busy.Cancelled());
    EXPECT_EQ("", busy.StatusMessage());
    busy.SetProgressMax(10);
    EXPECT_EQ(10, busy.ProgressMax());
}

} // namespace
} // namespace tarn
