// The host's scripted answers (the `answer` statement) for a busy window, in-process: an answer
// naming the window lets its work run first; the window ends as its work ends it, and the
// answer's result applies only to a window its work left open.

#include "tools/host/HostSession.h"

#include "platform/shell/ScriptedAnswers.h"
#include "widgets/BusyDialog.h"
#include "widgets/BusyForm.h"

#include "tests/support/Screenshot.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace tarn::testing_support {
namespace {

TEST(HostAnswersTest, AnsweredBusyWindowRunsItsWorkBeforeTheAnswerApplies)
{
    const struct {
        const char* name;
        bool workCloses;
        int result;
    } cases[] = {
        {"the work closes the window", true, 1},
        {"the work leaves the window open", false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedScriptedAnswers script;
        THostSession::QueueAnswer(2, "Deskew/Rotate Drawing", "", std::nullopt);
        TBusyDialog busy;
        busy.SetDialogCaption("Deskew/Rotate Drawing");
        busy.SetProgressVisible(true);
        busy.SetProgressMax(100);
        bool shownDuringTheWork = false;
        busy.OnExecute = [&](TObject*) {
            busy.SetProgress(60);
            shownDuringTheWork = busy.Window()->isVisible();
            test::SaveTestScreenshot(*busy.Window());
            if (c.workCloses)
                busy.CloseDialog();
        };
        busy.Execute();
        QCoreApplication::processEvents();
        EXPECT_TRUE(shownDuringTheWork);
        EXPECT_EQ(c.result, busy.ModalResult());
        EXPECT_FALSE(busy.Window()->isVisible());
        EXPECT_EQ((std::vector<TDialogRequest>{{"Deskew/Rotate Drawing", ""}}), script->Asked());
        EXPECT_EQ(0u, script->Pending());
    }
}

} // namespace
} // namespace tarn::testing_support
