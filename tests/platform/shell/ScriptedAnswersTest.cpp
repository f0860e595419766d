#include "platform/shell/ScriptedAnswers.h"

#include <QDialog>
#include <QLineEdit>
#include <gtest/gtest.h>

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
