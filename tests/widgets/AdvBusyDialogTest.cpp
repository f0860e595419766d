/*
 * Tests the busy dialog as a modal window that runs its caller's work: Execute shows a new window,
 * calls OnExecute inside it and returns once the work calls CloseDialog or throws. Besides window
 * contents, stored position and results, it covers the gauge colour on screen, scripted answers
 * and the override cursor. Values seen by the handler are copied to locals that start out wrong,
 * so a handler that never ran fails the checks after Execute.
 */
#include "widgets/AdvBusyDialog.h"
#include "platform/shell/ScriptedAnswers.h"
#include "widgets/FormStyler.h"
#include "widgets/Hourglass.h"
#include "widgets/ScreenInfo.h"
#include "widgets/TMSStyle.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvGroupBox.h"
#include "widgets/dlgAdvBusy.h"

#include "tests/platform/settings/TempFolder.h"
#include "tests/support/Screenshot.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

namespace tarn {
namespace {

using testing_support::ReadAll;
using testing_support::TempFolder;
using testing_support::WriteAll;

class AdvBusyDialogTest : public ::testing::Test {
protected:
    AdvBusyDialogTest()
    {
        busy.SetINIFile(ini);
        busy.SetINISection("Main - Busy Dialog");
    }
    // The members are built in this order and destroyed in reverse: ini needs dir for its path,
    // and busy goes first, while the folder and the fixed screen metrics still exist.
    ScopedScreenMetrics screen{{96, 1024, 768, {0, 0, 1024, 728}}};
    TempFolder dir;
    std::string ini = dir.File("SirvellaXL.ini");
    TAdvBusyDialog busy;
};

TEST_F(AdvBusyDialogTest, ExecuteWithoutHandlerRaisesAndMakesNoWindow)
{
    // Without a handler nothing could ever close the window, so Execute raises before it makes
    // one.
    EXPECT_THROW(busy.Execute(), eNoExecuteException);
    EXPECT_EQ(nullptr, busy.Window());
}

TEST_F(AdvBusyDialogTest, WorkRunsInAShownWindowAndEachRunGetsANewOne)
{
    busy.Caption = "Loading Drawings";
    busy.SetProgressVisible(true);
    busy.SetProgressMax(3);
    busy.OnExecute = [&](TObject* sender) {
        auto* w = dynamic_cast<TdlgAdvBusy*>(sender);
        ASSERT_NE(nullptr, w);
        // Marks this window object. Comparing addresses would not do, because a new window may be
        // given the memory of a deleted one.
        w->setProperty("firstRun", true);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ("Loading Drawings", w->windowTitle().toStdString());
        EXPECT_FALSE(w->StatusLabel()->isVisible()) << "an empty status is hidden";
        EXPECT_TRUE(w->Hourglass()->isVisible());
        busy.SetStatusMessage("A101.pdf");
        EXPECT_TRUE(w->StatusLabel()->isVisible());
        for (int p = 1; p <= 3; ++p)
            busy.SetProgress(p);
        EXPECT_EQ(3, w->Progress());
        test::SaveScreenshot(*w, "adv-busy-dialog");
        busy.CloseDialog();
        // CloseDialog detaches and hides the window but does not delete it yet, so the handler may
        // still use w on the next line.
        EXPECT_EQ(nullptr, busy.Window());
        EXPECT_FALSE(w->isVisible());
    };
    EXPECT_TRUE(busy.Execute());
    EXPECT_EQ(1, busy.ModalResult());
    // The second run's window is a new one: it does not carry what the first run left on
    // its window, and starts without the first run's status and progress.
    bool ranInANewWindow = false;
    busy.OnExecute = [&](TObject* sender) {
        auto* w = dynamic_cast<TdlgAdvBusy*>(sender);
        // property returns an invalid value for a name that was never set, which tells a new
        // window from the marked one. The empty label shows that "A101.pdf" from the first run was
        // not carried over.
        ranInANewWindow = w != nullptr && w->isVisible() && !w->property("firstRun").isValid() &&
                          w->StatusLabel()->text().isEmpty();
        busy.CloseDialog();
    };
    EXPECT_TRUE(busy.Execute());
    EXPECT_TRUE(ranInANewWindow);
}

// A full gauge shows in the theme's own highlight colour, with or without a theme given, never
// as the black slab the window's default application colour (0, black) made of it.
TEST_F(AdvBusyDialogTest, AFullGaugeShowsInTheThemesColour)
{
    QWidget owner;
    TAdvFormStyler styler(&owner);
    // In the first case the styler gets its style but is not attached, so the window has to find
    // its colours without one.
    const struct {
        const char* Name;
        TAdvFormStyler* Styler;
        TTMSStyle Style;
    } cases[] = {{"unthemed", nullptr, tsOffice2019White},
                 {"office2016black", &styler, tsOffice2016Black}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        styler.SetStyle(c.Style);
        // The same component serves both cases, so the styler is set anew each time, to null
        // included.
        busy.FormStyler = c.Styler;
        busy.SetProgressVisible(true);
        busy.SetProgressMax(4);
        QColor fill, due;
        busy.OnExecute = [&](TObject* sender) {
            // A sender of another type makes the reference cast throw, and Execute passes that on
            // to the test.
            auto& w = dynamic_cast<TdlgAdvBusy&>(*sender);
            // 4 of 4 fills the gauge completely, so its centre pixel lies in the filled part.
            busy.SetProgress(4);
            test::SaveScreenshot(w, QString("adv-busy-dialog-full-%1").arg(c.Name));
            const QProgressBar& gauge = *w.Gauge();
            // The gauge's centre is mapped to window coordinates because the picture is of the
            // whole window.
            fill = w.grab().toImage().pixelColor(gauge.mapTo(&w, gauge.rect().center()));
            due = StylePalette(w.Theme()).color(QPalette::Highlight);
            busy.CloseDialog();
        };
        ASSERT_TRUE(busy.Execute());
        // Black has lightness 0, so this rules it out whatever the theme's highlight is.
        EXPECT_GT(fill.lightness(), 80) << fill.name().toStdString();
        // Each channel may be off by 48, which leaves room for shading of the bar while a
        // different colour still fails.
        for (const auto& [shown, wanted] :
             {std::pair{fill.red(), due.red()}, std::pair{fill.green(), due.green()},
              std::pair{fill.blue(), due.blue()}})
            EXPECT_NEAR(wanted, shown, 48)
                << fill.name().toStdString() << " for " << due.name().toStdString();
    }
}

// The busy window runs modally as every dialog does: the script answers it (here pressing
// Cancel before letting the work run) and the arrow cursor shows meanwhile.
TEST_F(AdvBusyDialogTest, ScriptedAnswersAndTheArrowCursorApplyAsToEveryDialog)
{
    busy.Caption = "Loading Drawings";
    busy.SetCancelVisible(true);
    // The wait cursor is put on the stack before the run, to see that the dialog covers it with
    // the arrow and brings it back afterwards.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    ScopedScriptedAnswers script;
    bool shownBeforeTheWork = false;
    script->Push({"Loading Drawings", [&](QDialog& d) {
                      auto& w = dynamic_cast<TdlgAdvBusy&>(d);
                      // The script gets the window once it is visible but before the work has
                      // started; the Cancel press below relies on that moment.
                      shownBeforeTheWork = w.isVisible() && !w.Executing();
                      test::SaveScreenshot(w, "adv-busy-dialog-scripted");
                      w.btnCancel->click();
                      // Waiting here keeps events going, so the work starts and closes the window
                      // while the script is still in its answer. After 5 seconds the wait gives up
                      // and the check fails.
                      EXPECT_TRUE(QTest::qWaitFor([&w] { return !w.isVisible(); }, 5000));
                      // This answer comes too late to count: the work has already closed the
                      // window with 1, which is the result checked below.
                      return 2;
                  }});
    bool sawCancel = false;
    Qt::CursorShape cursorDuringTheWork = Qt::BlankCursor;
    busy.OnExecute = [&](TObject*) {
        // The press came before the work began, so the flag has to survive the start of the work.
        sawCancel = busy.Cancelled();
        cursorDuringTheWork = QGuiApplication::overrideCursor()->shape();
        busy.CloseDialog();
    };
    EXPECT_TRUE(busy.Execute());
    EXPECT_TRUE(shownBeforeTheWork);
    EXPECT_TRUE(sawCancel);
    EXPECT_EQ(Qt::ArrowCursor, cursorDuringTheWork);
    EXPECT_EQ(1, busy.ModalResult()) << "the work closed the window";
    // The window is recorded by its caption with an empty text, since it puts no question.
    EXPECT_EQ((std::vector<TDialogRequest>{{"Loading Drawings", ""}}), script->Asked());
    // overrideCursor returns null when the stack is empty, so this guards the next line and shows
    // that the dialog removed only its own cursor.
    ASSERT_NE(nullptr, QGuiApplication::overrideCursor());
    EXPECT_EQ(Qt::WaitCursor, QGuiApplication::overrideCursor()->shape());
    // Takes off the wait cursor set above; left on the stack, it would carry over into later
    // tests.
    QGuiApplication::restoreOverrideCursor();
}

// An answer naming the window that ends it before its work has started ends the run without
// the work; the work does not start later either. The window asks nothing, so a script with
// no answer for it lets the work run and close the window.
TEST_F(AdvBusyDialogTest, AScriptEndsTheWindowFirstOnlyByNamingIt)
{
    busy.Caption = "Loading Drawings";
    for (const bool answered : {true, false}) {
        SCOPED_TRACE(answered ? "answered" : "unanswered");
        // A new script for each round, so that the answer of the first cannot reach the second.
        ScopedScriptedAnswers script;
        if (answered)
            script->Push(1, "Loading Drawings");
        bool ran = false;
        busy.OnExecute = [&](TObject*) {
            ran = true;
            busy.CloseDialog();
        };
        EXPECT_TRUE(busy.Execute());
        // Gives a start of the work that is still queued the chance to run, so that ran proves the
        // work was dropped and not merely late.
        QCoreApplication::processEvents();
        EXPECT_EQ(!answered, ran);
        // Both rounds end with 1, once from the script's answer and once from CloseDialog, so the
        // result alone does not tell whether the work ran.
        EXPECT_EQ(1, busy.ModalResult());
        EXPECT_TRUE(script->Unanswered().empty());
    }
}

TEST_F(AdvBusyDialogTest, ExceptionOfTheWorkEndsWithAbortAndIsRaisedAgain)
{
    // The exception is thrown while the window is up, so it has to be carried out of the modal run
    // and raised again with its type and text intact.
    busy.OnExecute = [](TObject*) { throw std::runtime_error("cannot read A101.pdf"); };
    try {
        busy.Execute();
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ("cannot read A101.pdf", e.what());
    }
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
        // All of this holds right after click returns, before any further events are handled. Work
        // that polls Cancelled therefore sees the press without delay.
        sawCancel = busy.Cancelled() && w->isVisible() && w->CancelLabel()->isVisible() &&
                    !w->btnCancel->isVisible();
        busy.CloseDialog();
    };
    busy.Execute();
    EXPECT_TRUE(sawCancel);
    // Cancelling does not show in the result; a caller has to ask Cancelled during the work.
    EXPECT_EQ(1, busy.ModalResult());
}

TEST_F(AdvBusyDialogTest, PositionIsKeptInTheOwnersSectionButNeverMinimised)
{
    WriteAll(ini, "[Main - Busy Dialog]\r\nTop=100\r\nLeft=120\r\nWidth=500\r\nHeight=320\r\n"
                  "WindowState=1\r\n");
    QRect shown;
    bool minimised = true;
    busy.OnExecute = [&](TObject*) {
        shown = busy.Window()->geometry();
        minimised = busy.Window()->isMinimized();
        busy.CloseDialog();
    };
    busy.Execute();
    EXPECT_EQ(QRect(120, 100, 500, 320), shown);
    EXPECT_FALSE(minimised);
    // The file is read after the run, as the mark is written by the dialog and was not in the text
    // stored above.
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
        busy.SetCancelVisible(false);
        EXPECT_EQ(withoutRow, busy.Window()->height());
        busy.CloseDialog();
    };
    busy.Execute();
    // The row is worth 49 pixels, taken off once although it was hidden twice.
    EXPECT_EQ(withRow - 49, withoutRow);
}

TEST_F(AdvBusyDialogTest, StyleSetsTheBorderColourOfTheBoxes)
{
    // The styler has no owner and lives on the stack, so it lasts for the whole run that uses it.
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
    busy.SetCancelled(true);
    EXPECT_FALSE(busy.Cancelled());
    EXPECT_EQ("", busy.StatusMessage());
    busy.SetProgressMax(10);
    // Unlike the cancel flag, this value is kept by the component itself and can be read back with
    // no window.
    EXPECT_EQ(10, busy.ProgressMax());
}

} // namespace
} // namespace tarn
