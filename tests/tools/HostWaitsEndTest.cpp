// Every request of the host ends, so a script goes on: a takeoff step or a scripted answer that
// throws ends its window or dialog with Cancel and its error is written once; without a screen,
// every takeoff window a request shows ends once its queued steps have run, also the third one
// of a request. Each run is bounded here: a window or dialog still waiting after the bound is
// ended by the test, which then fails instead of hanging.

#include "tests/support/Screenshot.h"
#include "tests/tools/HostSessionTest.h"

#include "control/com/ComTypes.h"
#include "platform/qt/QtConvert.h"
#include "takeoff/dlgAdvScale_base.h"
#include "takeoff/fAdvOSTakeoffMulti.h"
#include "widgets/TarnAdvGlowButton.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tarn::testing_support {
namespace {

// Ends what still waits after the bound: the takeoff window with Cancel, else the modal dialog
// on top; `Fired` tells the test that it had to.
class THostRunBound {
public:
    THostRunBound(TfrmAdvOSTakeoffMulti& window, int seconds)
    {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this, &window] {
            Fired = true;
            if (window.Running())
                window.SetModalResult(mrCancel);
            else if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->done(mrCancel);
        });
        timer_.start(seconds * 1000);
    }
    bool Fired = false;

private:
    QTimer timer_;
};

constexpr int kRunBoundSeconds = 90;

class HostWaitsEndTest : public THostSessionTest {
protected:
    HostWaitsEndTest()
    {
        WriteHostTestPlan(folder_.File("plan.pdf"));
        ::testing::internal::CaptureStderr();
    }
    ~HostWaitsEndTest() override { TakeStderr(); }

    // The standard error written since the test started (or since the last call).
    std::string TakeStderr()
    {
        if (!capturing_)
            return {};
        capturing_ = false;
        return ::testing::internal::GetCapturedStderr();
    }

    // The plan opened and scaled on the current cell, as a person does it from the host.
    void OpenScaledPlan()
    {
        THostSession::QueueAnswer(1, "Open Drawing File", folder_.File("plan.pdf"));
        session_->QueueTakeoff({}, {"Ctrl+F4"});
        THostSession::QueueAnswer(2, "AutoScale", "");
        ASSERT_TRUE(session_->Invoke("digitize_OpenDwgFile", DISPATCH_METHOD, {}).Succeeded());
        THostSession::QueueAnswer(1, "AutoScale", "");
        THostSession::QueueAnswer(1, "Scale", "96");
        ASSERT_TRUE(session_->Invoke("digitize_Scale", DISPATCH_METHOD, {}).Succeeded());
    }

    // A count request on the current cell: its result and count.
    std::pair<int, double> Count()
    {
        const THostCallResult call =
            session_->Invoke("digitize_Count", DISPATCH_METHOD, {TVariant::R8(0)});
        EXPECT_TRUE(call.Succeeded()) << call.FailureText();
        return {call.Value.lVal,
                call.InOut.size() == 1 ? call.InOut[0].second.Deref().dblVal : -1};
    }

    bool capturing_ = true;
};

// A step that throws in the middle of a count: the window ends with Cancel at once, the steps
// queued after it (which would have accepted the count) are dropped and named with the error,
// and the next count's window, on another cell, gets only its own steps.
TEST_F(HostWaitsEndTest, AStepThatThrowsEndsItsWindowWithCancelAndDropsTheRest)
{
    session_->SelectCell("Sheet1!$B$2");
    OpenScaledPlan();
    const THostRunBound bound(Window(), kRunBoundSeconds);
    session_->QueueTakeoff({{1000, 1000}}, {});
    session_->QueueTakeoffStep(
        [this] {
            test::SaveTestScreenshot(Window());
            throw std::runtime_error("the pointing device went away");
        },
        "device");
    session_->QueueTakeoff({{1500, 1000}, {2000, 1000}}, {"Ctrl+F4"});
    EXPECT_EQ(std::make_pair(2, 0.0), Count());
    EXPECT_FALSE(Window().isVisible());
    EXPECT_TRUE(session_->PendingTakeoffSteps().empty());

    session_->SelectCell("Sheet1!$B$3");
    session_->QueueTakeoff({{2500, 1000}}, {"Ctrl+F4"});
    EXPECT_EQ(std::make_pair(1, 1.0), Count());
    EXPECT_FALSE(bound.Fired) << "a window was still waiting";

    const std::string err = TakeStderr();
    const std::string line = "takeoff-host: takeoff step device failed: the pointing device went "
                             "away; the takeoff window ended with Cancel; the steps after it "
                             "were dropped: 1500,1000 2000,1000 Ctrl+F4\n";
    EXPECT_NE(std::string::npos, err.find(line)) << err;
    EXPECT_EQ(err.find("pointing device"), err.rfind("pointing device")) << "reported once\n"
                                                                         << err;
}

// A count on a cell of no drawing shows three takeoff windows: the drawing opened at the "Load
// Drawing" question is accepted in one, its scale is measured in another from the "Set Scale"
// question's dialog, then the count runs. Only the first has a step queued; the others, nobody
// can work in, end with Cancel each.
TEST_F(HostWaitsEndTest, EveryTakeoffWindowOfARequestEnds)
{
    session_->SelectCell("Sheet1!$B$2");
    const THostRunBound bound(Window(), kRunBoundSeconds);
    THostSession::QueueAnswer(1, "Load Drawing", "");
    THostSession::QueueAnswer(1, "Open Drawing File", folder_.File("plan.pdf"));
    session_->QueueTakeoff({}, {"Ctrl+F4"});
    THostSession::QueueAnswer(2, "AutoScale", "");
    THostSession::QueueAnswer(1, "Set Scale", "");
    THostSession::QueueAnswer(1, "AutoScale", "");
    bool measured = false;
    script_->Push({"Scale", [&measured](QDialog& d) {
                       auto& dialog = dynamic_cast<TdlgAdvScale_base&>(d);
                       // The measuring window's prompt to take two points, taken.
                       THostSession::QueueAnswer(1, "Scale", "");
                       dialog.btnDigitize->click();
                       measured = true;
                       test::SaveTestScreenshot(dialog);
                       dialog.ApplyFactor(96, false);
                       return static_cast<int>(mrOk);
                   }});
    EXPECT_EQ(std::make_pair(2, 0.0), Count());
    EXPECT_TRUE(measured);
    EXPECT_FALSE(bound.Fired) << "a takeoff window was still waiting";
    EXPECT_FALSE(Window().isVisible());
    const std::string err = TakeStderr();
    size_t cancelled = 0;
    for (size_t at = err.find("; it ended with Cancel\n"); at != std::string::npos;
         at = err.find("; it ended with Cancel\n", at + 1))
        ++cancelled;
    EXPECT_EQ(2u, cancelled) << err;
}

// An answer that throws while its dialog is open (the open dialog here) ends that dialog with
// Cancel; the request returns as cancelled and the error is recorded and written once.
TEST_F(HostWaitsEndTest, AnAnswerThatThrowsEndsItsDialogWithCancel)
{
    session_->SelectCell("Sheet1!$B$2");
    const THostRunBound bound(Window(), kRunBoundSeconds);
    QPointer<QDialog> answered;
    script_->Push({"Open Drawing File", [&answered](QDialog& dialog) -> int {
                       answered = &dialog;
                       test::SaveTestScreenshot(dialog);
                       throw std::runtime_error("the folder cannot be read");
                   }});
    const THostCallResult call = session_->Invoke("digitize_OpenDwgFile", DISPATCH_METHOD, {});
    ASSERT_TRUE(call.Succeeded()) << call.FailureText();
    EXPECT_EQ(VARIANT_FALSE, call.Value.boolVal);
    EXPECT_FALSE(bound.Fired) << "the dialog was still waiting";
    ASSERT_FALSE(answered.isNull());
    EXPECT_FALSE(answered->isVisible());
    EXPECT_EQ(std::vector<std::string>{"Open Drawing File: the folder cannot be read"},
              script_->Failed());
    const std::string err = TakeStderr();
    EXPECT_NE(std::string::npos, err.find("the answer to Open Drawing File failed: the folder "
                                          "cannot be read; the dialog ended with Cancel"))
        << err;
    EXPECT_EQ(err.find("the folder cannot be read"), err.rfind("the folder cannot be read"))
        << err;
}

} // namespace
} // namespace tarn::testing_support
