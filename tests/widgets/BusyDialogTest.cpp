/*
 * Runs the busy dialog component through gtest, with the work supplied as an OnExecute lambda.
 * Execute shows the window, calls the handler inside it and returns after the window has ended;
 * the test then reads ModalResult and Cancelled from the component. State that exists only while
 * the window is up is checked in the handler or carried out in captured locals. The results seen
 * here are 1 after CloseDialog, 2 after closing the window, and 3 after an exception or a second
 * start message.
 */
#include "widgets/BusyDialog.h"
#include "platform/shell/ScriptedAnswers.h"
#include "widgets/BusyForm.h"

#include "tests/support/Screenshot.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

namespace tarn {
namespace {

TEST(BusyDialogTest, ExecuteWithoutHandlerRaisesAndShowsNothing)
{
    TBusyDialog busy;
    try {
        busy.Execute();
        // FAIL returns from the test body, so a run that raises nothing is reported here and the
        // checks after the catch are skipped.
        FAIL() << "no exception";
    } catch (const eNoExecuteException& e) {
        EXPECT_STREQ("Busy Dialog OnExecute not assigned.", e.what());
    }
    EXPECT_FALSE(busy.Window()->isVisible());
}

TEST(BusyDialogTest, WorkRunsInTheShownWindowAndCloseDialogEndsWithOk)
{
    TBusyDialog busy;
    busy.SetDialogCaption("Deskew/Rotate Drawing");
    busy.SetProgressVisible(true);
    busy.SetProgressMax(100);
    // Tag is set on the component but read back from the window in the handler, so Execute has to
    // hand it on.
    busy.Tag = 9000;
    int runs = 0;
    busy.OnExecute = [&](TObject* sender) {
        ++runs;
        auto* window = dynamic_cast<TdlgBusy*>(sender);
        // A failed ASSERT leaves only the lambda, not the test. It keeps the calls below from
        // going through a null cast.
        ASSERT_EQ(busy.Window(), window);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ("Deskew/Rotate Drawing", window->windowTitle().toStdString());
        EXPECT_EQ(9000, window->Tag);
        for (int p = 0; p <= 100; p += 25)
            busy.SetProgress(p);
        EXPECT_EQ(100, window->Progress());
        EXPECT_EQ(100, busy.ProgressMax());
        busy.SetStatusMessage("Rotating");
        EXPECT_EQ("Rotating", busy.StatusMessage());
        busy.CloseDialog();
    };
    busy.Execute();
    EXPECT_EQ(1, runs);
    EXPECT_EQ(1, busy.ModalResult());
    EXPECT_FALSE(busy.Window()->isVisible());
    EXPECT_FALSE(busy.Cancelled());
}

// The lowered panel of the raster busy window is framed on all four sides against the white
// window, and its full gauge is navy.
TEST(BusyDialogTest, TheLoweredPanelIsFramedOnAllSidesAndTheFullGaugeIsNavy)
{
    TBusyDialog busy;
    busy.SetDialogCaption("Deskew/Rotate Drawing");
    busy.SetProgressVisible(true);
    busy.SetProgressMax(100);
    // Filled in the handler while the window is up and judged after the run; the vector stays
    // empty if the handler leaves early.
    std::vector<std::pair<const char*, QColor>> edges;
    QColor fill;
    busy.OnExecute = [&](TObject* sender) {
        auto& window = dynamic_cast<TdlgBusy&>(*sender);
        busy.SetProgress(100);
        test::SaveScreenshot(window, "busy-dialog-full");
        const QImage grab = window.grab().toImage();
        const QFrame* panel = window.findChild<QFrame*>("pnlMain");
        ASSERT_NE(nullptr, panel);
        const QRect r = panel->geometry();
        const QPoint c = r.center();
        // QRect::right() is left + width - 1 and bottom() likewise, so all four samples lie on the
        // outermost pixels of the panel itself. Panel coordinates serve directly as image
        // coordinates, which needs a panel placed directly in the window and a grab at pixel ratio
        // 1.
        edges = {{"left", grab.pixelColor(r.left(), c.y())},
                 {"top", grab.pixelColor(c.x(), r.top())},
                 {"right", grab.pixelColor(r.right(), c.y())},
                 {"bottom", grab.pixelColor(c.x(), r.bottom())}};
        const QProgressBar& gauge = *window.Gauge();
        // The gauge may sit inside other widgets, so its centre is mapped to window coordinates
        // before sampling.
        fill = grab.pixelColor(gauge.mapTo(&window, gauge.rect().center()));
        busy.CloseDialog();
    };
    busy.Execute();
    ASSERT_EQ(4u, edges.size());
    // White has lightness 255; an edge without a frame would stay near that and miss the limit of
    // 230.
    for (const auto& [side, colour] : edges)
        EXPECT_LT(colour.lightness(), 230) << side << " edge " << colour.name().toStdString();
    // Blue has to dominate: navy (0, 0, 128) gives 128 > 40, while a grey (128, 128, 128) gives
    // 128 > 296 and fails.
    EXPECT_GT(fill.blue(), 2 * std::max(fill.red(), fill.green()) + 40)
        << fill.name().toStdString();
}

TEST(BusyDialogTest, WithTheTimerEveryProgressStepWaitsForOneTick)
{
    TBusyDialog busy;
    busy.SetUseTimer(true);
    QElapsedTimer clock;
    busy.OnExecute = [&](TObject*) {
        // Started inside the handler so that the time needed to show the window does not count
        // towards the wait.
        clock.start();
        busy.SetProgress(1);
        busy.SetProgress(2);
        busy.CloseDialog();
    };
    busy.Execute();
    // Two steps of 500 ms each give at least 1000 ms. Only the lower bound is checked, since a
    // busy machine may take longer.
    EXPECT_GE(clock.elapsed(), 2 * 500);
}

TEST(BusyDialogTest, ExceptionOfTheWorkEndsWithAbortAndIsRaisedAfterTheWindowCloses)
{
    TBusyDialog busy;
    busy.OnExecute = [](TObject*) { throw std::runtime_error("disk full"); };
    try {
        busy.Execute();
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ("disk full", e.what());
    }
    // A failed run reads as cancelled too, so code that looks only at Cancelled also notices it.
    EXPECT_EQ(3, busy.ModalResult());
    EXPECT_TRUE(busy.Cancelled());
    EXPECT_FALSE(busy.Window()->isVisible());

    // The next run starts clean and does not raise the old exception again.
    busy.OnExecute = [&](TObject*) { busy.CloseDialog(); };
    EXPECT_NO_THROW(busy.Execute());
    EXPECT_EQ(1, busy.ModalResult());
    EXPECT_FALSE(busy.Cancelled());
}

TEST(BusyDialogTest, CancelSetsTheFlagAtOnceAndLeavesTheWindowOpen)
{
    TBusyDialog busy;
    busy.SetCancelVisible(true);
    busy.OnExecute = [&](TObject*) {
        TdlgBusy* w = busy.Window();
        EXPECT_FALSE(w->CancelLabel()->isVisibleTo(w));
        // click() emits its signal synchronously, so the flag and the labels can be checked on the
        // next line without processing events.
        w->CancelButton()->click();
        EXPECT_TRUE(busy.Cancelled());
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->CancelLabel()->isVisibleTo(w));
        EXPECT_EQ("Cancelling. Please be patient.", w->CancelLabel()->text().toStdString());
        EXPECT_FALSE(w->CancelButton()->isVisibleTo(w));
        busy.CloseDialog();
    };
    busy.Execute();
    // Cancelling is only a request to the work: the run that closes itself normally still ends
    // with 1.
    EXPECT_EQ(1, busy.ModalResult());
}

TEST(BusyDialogTest, EscapePressesCancelInsteadOfClosing)
{
    TBusyDialog busy;
    busy.SetCancelVisible(true);
    bool openAfterEscape = false;
    busy.OnExecute = [&](TObject*) {
        // QDialog turns the Escape key into reject(); calling it directly avoids depending on
        // keyboard focus.
        busy.Window()->reject();
        openAfterEscape = busy.Window()->isVisible() && busy.Cancelled();
        busy.CloseDialog();
    };
    busy.Execute();
    EXPECT_TRUE(openAfterEscape);
}

TEST(BusyDialogTest, HandlerReturningWithoutCloseLeavesTheWindowOpenUntilClosed)
{
    TBusyDialog busy;
    bool openLater = false;
    busy.OnExecute = [&](TObject*) {
        // The zero timer fires only after the handler has returned to the event loop, which proves
        // that the return alone did not close the window.
        QTimer::singleShot(0, [&] {
            openLater = busy.Window()->isVisible();
            busy.Window()->close();
        });
    };
    busy.Execute();
    EXPECT_TRUE(openLater);
    EXPECT_EQ(2, busy.ModalResult());
}

TEST(BusyDialogTest, StartMessageWhileTheWorkRunsAborts)
{
    TBusyDialog busy;
    int runs = 0;
    busy.OnExecute = [&](TObject*) {
        ++runs;
        // The handler does not call CloseDialog, so the queued start is what ends the run: it
        // aborts with 3 instead of running the work a second time.
        busy.Window()->PostStart();
    };
    busy.Execute();
    EXPECT_EQ(1, runs);
    EXPECT_EQ(3, busy.ModalResult());
}

// The window runs modally as every dialog does, but it asks nothing: under a script an
// answer naming its caption runs with it (one that waits lets the work run, one that ends the
// window first ends the run without the work); with no answer for it, or the next answer
// meant for another dialog, the work runs and the window ends itself, and the answer stays.
TEST(BusyDialogTest, UnderAScriptTheWindowRunsItsWorkUnlessAnsweredByName)
{
    const struct {
        const char* name;
        const char* answerCaption; // nullptr: no answer queued
        bool waits;
        bool workRuns;
        int result;
    } cases[] = {
        {"answer waiting for the work", "Deskew/Rotate Drawing", true, true, 1},
        {"answer ending the window", "Deskew/Rotate Drawing", false, false, 1},
        {"no answer", nullptr, false, true, 1},
        {"answer for another dialog", "Rotate", false, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TBusyDialog busy;
        busy.SetDialogCaption("Deskew/Rotate Drawing");
        ScopedScriptedAnswers script;
        const bool named =
            c.answerCaption && std::string(c.answerCaption) == "Deskew/Rotate Drawing";
        bool shownBeforeTheWork = false;
        if (c.answerCaption)
            script->Push({c.answerCaption, [&, waits = c.waits](QDialog& d) {
                              // The answer is called between showing the window and starting the
                              // work, hence visible but not yet Executing.
                              shownBeforeTheWork = d.isVisible() && !busy.Window()->Executing();
                              if (waits) {
                                  // Waiting spins the event loop, which lets the work start and
                                  // its CloseDialog hide the window.
                                  EXPECT_TRUE(QTest::qWaitFor([&d] { return !d.isVisible(); }));
                              }
                              return 1;
                          }});
        bool ran = false;
        busy.OnExecute = [&](TObject*) {
            ran = true;
            busy.CloseDialog();
        };
        busy.Execute();
        // Delivers whatever is still queued, so a late start of the work after an early end would
        // show up in ran.
        QCoreApplication::processEvents();
        EXPECT_EQ(c.workRuns, ran);
        EXPECT_EQ(c.result, busy.ModalResult());
        EXPECT_EQ(named, shownBeforeTheWork);
        const std::vector<TDialogRequest> asked{{"Deskew/Rotate Drawing", ""}};
        EXPECT_EQ(named ? asked : std::vector<TDialogRequest>{}, script->Asked());
        EXPECT_TRUE(script->Unanswered().empty());
        // Only the answer for "Rotate" is left over; the named ones were used and the null case
        // queued nothing.
        EXPECT_EQ(c.answerCaption && !named ? 1u : 0u, script->Pending());
    }
}

TEST(BusyDialogTest, ExecuteWhileShownStartsTheWorkAgainInTheSameWindow)
{
    TBusyDialog busy;
    int runs = 0;
    busy.OnExecute = [&](TObject*) {
        // The first pass leaves the closing to the second, so the outer Execute returns only if
        // the work really started again.
        if (++runs == 1)
            busy.Execute();
        else
            busy.CloseDialog();
    };
    busy.Execute();
    EXPECT_EQ(2, runs);
    EXPECT_EQ(1, busy.ModalResult());
}

TEST(BusyDialogTest, CancelRowChangesTheWindowHeightOnlyWhenItChanges)
{
    TBusyDialog busy;
    TdlgBusy* w = busy.Window();
    const int withRow = w->height();
    busy.SetCancelVisible(false);
    EXPECT_EQ(withRow - 49, w->height());
    // Hiding a row that is already hidden must not take off the 49 pixels twice.
    busy.SetCancelVisible(false);
    EXPECT_EQ(withRow - 49, w->height());
    busy.SetCancelVisible(true);
    EXPECT_EQ(withRow, w->height());
}

TEST(BusyDialogTest, StatusIsClearedAtEveryRunAndAnEmptyStatusLeavesAnEmptyLabel)
{
    TBusyDialog busy;
    busy.SetStatusMessage("old");
    bool labelShownEmpty = false;
    busy.OnExecute = [&](TObject*) {
        QLabel* status = busy.Window()->StatusLabel();
        labelShownEmpty = status->isVisible() && status->text().isEmpty();
        busy.CloseDialog();
    };
    busy.Execute();
    EXPECT_TRUE(labelShownEmpty);
}

TEST(BusyDialogTest, WithoutWindowStateReadsDefaults)
{
    TBusyDialog busy;
    // Window() has to read as null after an outside delete rather than keep the old pointer.
    delete busy.Window();
    EXPECT_EQ(nullptr, busy.Window());
    EXPECT_FALSE(busy.Cancelled());
    EXPECT_EQ("", busy.StatusMessage());
    busy.SetCancelled(true);
    // The flag lives in the window, so setting it without one has no effect, whereas the progress
    // below is kept by the component.
    EXPECT_FALSE(busy.Cancelled());
    busy.SetProgress(5);
    EXPECT_EQ(5, busy.Progress());
}

} // namespace
} // namespace tarn
