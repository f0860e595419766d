#include "platform/shell/ScriptedAnswers.h"

#include "tests/support/Screenshot.h"

#include <QDialog>
#include <QLineEdit>
#include <QShowEvent>
#include <QTimer>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarn {
namespace {

TEST(ScriptedAnswersTest, AnswersRunInTheShownDialogInOrder)
{
    ScopedScriptedAnswers script;
    QDialog dialog;
    dialog.setWindowTitle("Scale");
    auto* edit = new QLineEdit(&dialog);
    script->Push({"Scale", [&](QDialog& d) {
                      EXPECT_TRUE(d.isVisible());
                      edit->setText("1/8\" = 1'");
                      return 1;
                  }});
    script->Push(7);
    EXPECT_EQ(1, ExecModal(dialog));
    EXPECT_EQ("1/8\" = 1'", edit->text().toStdString());
    dialog.setProperty("tarnMessage", "Save changes?");
    EXPECT_EQ(7, ExecModal(dialog));
    EXPECT_EQ((std::vector<TDialogRequest>{{"Scale", ""}, {"Scale", "Save changes?"}}),
              script->Asked());
    EXPECT_TRUE(script->Unanswered().empty());
    EXPECT_FALSE(dialog.isVisible());
}

TEST(ScriptedAnswersTest, MissingOrMismatchedAnswerCancelsWithoutShowing)
{
    ScopedScriptedAnswers script;
    QDialog dialog;
    dialog.setWindowTitle("Print");
    EXPECT_EQ(2, ExecModal(dialog));
    script->Push(1, "Scale");
    EXPECT_EQ(2, ExecModal(dialog));
    EXPECT_EQ(1u, script->Pending()) << "a mismatched answer stays queued";
    EXPECT_EQ((std::vector<TDialogRequest>{{"Print", ""}, {"Print", ""}}), script->Unanswered());
    EXPECT_TRUE(script->Asked().empty());
}

// A dialog that shows a message of its own while it is shown, as the print preview shows "Nothing
// to print.": its answer, queued first, waits until the message has been answered and the dialog
// is on top, and then ends it. Given at once, it ended the dialog before its modal loop ran,
// which then waited for ever on the hidden dialog; the bound ends such a wait with 99 (a hidden
// dialog's done() leaves its loop running, so it is shown first).
TEST(ScriptedAnswersTest, AnAnswerWaitsForTheMessageItsDialogShowsAsItIsShown)
{
    class TDialogWithMessage : public QDialog {
    public:
        std::vector<std::string> Steps;

    protected:
        void showEvent(QShowEvent* event) override
        {
            QDialog::showEvent(event);
            QDialog message(this);
            message.setWindowTitle("Print Error");
            Steps.push_back("message " + std::to_string(ExecModal(message)));
        }
    };
    ScopedScriptedAnswers script;
    TDialogWithMessage dialog;
    dialog.setWindowTitle("Print Preview");
    script->Push({"Print Preview", [&](QDialog& d) {
                      test::SaveTestScreenshot(d);
                      dialog.Steps.push_back("dialog answered");
                      return 5;
                  }});
    script->Push(1, "Print Error");
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, &dialog, [&dialog] {
        dialog.show();
        dialog.done(99);
    });
    bound.start(30000);
    EXPECT_EQ(5, ExecModal(dialog));
    EXPECT_EQ((std::vector<std::string>{"message 1", "dialog answered"}), dialog.Steps);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(0u, script->Pending());
}

TEST(ScriptedAnswersTest, GuardRestoresTheInactiveState)
{
    ASSERT_FALSE(TScriptedAnswers::Instance().Active());
    {
        ScopedScriptedAnswers script;
        EXPECT_TRUE(script->Active());
        script->Push(1);
    }
    EXPECT_FALSE(TScriptedAnswers::Instance().Active());
    EXPECT_EQ(0u, TScriptedAnswers::Instance().Pending());
}

} // namespace
} // namespace tarn
