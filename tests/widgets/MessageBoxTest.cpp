/*
 * Checks a message box's icon, buttons, default button, size and results with a script in place of
 * a user. RunBox queues one scripted answer and calls TarnMessageDlg; while the form is open, the
 * script copies its looks into a Shown and then runs the test's action. The action's return value
 * becomes the result unless the form has already closed with one of its own, so tests return 99 to
 * recognise a box that stayed open. The fixture fixes the screen at 1024 by 768 and 96 pixels per
 * inch.
 */
#include "platform/shell/ScriptedAnswers.h"
#include "widgets/AdvGlowButton.h"
#include "widgets/ScreenInfo.h"
#include "widgets/TarnAdvMessageDlg.h"
#include "widgets/dlgAdvMessage.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace tarn {
namespace {

// Runs the box with `act` as the user and returns what the form looked like while shown.
struct Shown {
    int result = 0;
    int iconIndex = -1;
    int width = 0;
    int height = 0;
    std::string label;
    std::vector<std::pair<std::string, int>> visibleButtons; // caption, left edge
    // A list, so that no default button and more than one can both be told from the expected
    // single one.
    std::vector<std::string> defaults;
};

// The script holds references to the local result and to the action; both outlive the call that
// uses them. An action that isn't given simply returns 1.
Shown RunBox(
    TTarnAdvMessageDlg& box, TMsgDlgType type, TMsgDlgButtons buttons, const std::string& message,
    TMsgDlgBtn defaultButton,
    std::function<int(TdlgAdvMessage&)> act = [](TdlgAdvMessage&) { return 1; })
{
    ScopedScriptedAnswers script;
    Shown shown;
    script->Push(
        {"", [&](QDialog& d) {
             auto& form = static_cast<TdlgAdvMessage&>(d);
             shown.iconIndex = form.IconIndex();
             shown.width = form.width();
             shown.height = form.height();
             shown.label = form.Label1->text().toStdString();
             // This order, not the position on the form, sets the order of visibleButtons, so
             // expected lists name Cancel before OK even though OK stands further left.
             for (TAdvGlowButton* b : {form.btnYes, form.btnNo, form.btnCancel, form.btnOK}) {
                 if (!b->isHidden())
                     shown.visibleButtons.push_back({b->text().toStdString(), b->x()});
                 if (b->isDefault())
                     shown.defaults.push_back(b->text().toStdString());
             }
             // Runs after everything has been read, because the action may close the form.
             return act(form);
         }});
    shown.result = box.TarnMessageDlg("Caption", message, type, buttons, 0, defaultButton);
    // Also proves that exactly one box was opened, with this caption and text.
    EXPECT_EQ((std::vector<TDialogRequest>{{"Caption", message}}), script->Asked());
    return shown;
}

class MessageBoxTest : public ::testing::Test {
protected:
    ScopedScreenMetrics screen{{96, 1024, 768, {0, 0, 1024, 728}}};
    TTarnAdvMessageDlg box;
};

TEST_F(MessageBoxTest, IconFollowsTheMessageType)
{
    struct Case {
        TMsgDlgType type;
        int icon;
    } cases[] = {
        {mtError, 0}, {mtInformation, 1}, {mtWarning, 2}, {mtConfirmation, 2}, {mtCustom, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(c.icon, RunBox(box, c.type, {mbOK}, "x", mbOK).iconIndex) << int(c.type);
}

// The places start at 212 and go left in steps of 80, and a button that isn't asked for takes no
// place. Yes, No and Cancel get 52, 132 and 212; with OK added, Yes moves to 212 - 3 * 80 = -28.
// Abort and Retry have no button on this form, so none is shown.
TEST_F(MessageBoxTest, ButtonsStandFromTheRightInTheOrderCancelOkNoYes)
{
    struct Case {
        TMsgDlgButtons buttons;
        std::vector<std::pair<std::string, int>> expected;
    } cases[] = {
        {mbYesNoCancel, {{"Yes", 52}, {"No", 132}, {"Cancel", 212}}},
        {{mbOK}, {{"OK", 212}}},
        {mbOKCancel, {{"Cancel", 212}, {"OK", 132}}},
        {{mbYes, mbNo, mbOK, mbCancel}, {{"Yes", -28}, {"No", 52}, {"Cancel", 212}, {"OK", 132}}},
        {{mbAbort, mbRetry}, {}},
    };
    for (const Case& c : cases) {
        // mbClose matches none of the form's buttons, so no default is set.
        const Shown s = RunBox(box, mtConfirmation, c.buttons, "Save?", mbClose);
        EXPECT_EQ(300, s.width);
        EXPECT_EQ(c.expected, s.visibleButtons) << c.buttons.Bits();
    }
}

TEST_F(MessageBoxTest, DefaultButtonIsTheOneAskedForOrNone)
{
    EXPECT_EQ((std::vector<std::string>{"No"}),
              RunBox(box, mtConfirmation, mbYesNoCancel, "Save?", mbNo).defaults);
    EXPECT_TRUE(RunBox(box, mtConfirmation, mbYesNoCancel, "Save?", mbClose).defaults.empty());
    EXPECT_EQ((std::vector<std::string>{"Cancel"}),
              RunBox(box, mtConfirmation, mbYesNoCancel, "Save?", mbCancel).defaults);
    EXPECT_TRUE(RunBox(box, mtConfirmation, mbYesNo, "Save?", mbHelp).defaults.empty());
}

// Enter on a box with a default button closes it with that button's result, which replaces the 99
// returned by the action. A 99 that comes through means that the box was still open.
TEST_F(MessageBoxTest, EnterPressesTheDefaultButtonOnly)
{
    auto pressEnter = [](TdlgAdvMessage& form) {
        QTest::keyClick(&form, Qt::Key_Return);
        QCoreApplication::processEvents();
        return 99;
    };
    EXPECT_EQ(mrYes, RunBox(box, mtConfirmation, mbYesNoCancel, "Save?", mbYes, pressEnter).result);
    EXPECT_EQ(99, RunBox(box, mtConfirmation, mbYesNoCancel, "Save?", mbClose, pressEnter).result)
        << "without a default button Enter closes nothing";
}

TEST_F(MessageBoxTest, ButtonsAndTheCloseBoxGiveTheirResults)
{
    struct Case {
        std::function<void(TdlgAdvMessage&)> press;
        int result;
    } cases[] = {
        {[](TdlgAdvMessage& f) { f.btnYes->click(); }, mrYes},
        {[](TdlgAdvMessage& f) { f.btnNo->click(); }, mrNo},
        {[](TdlgAdvMessage& f) { f.btnCancel->click(); }, mrCancel},
        {[](TdlgAdvMessage& f) { f.btnOK->click(); }, mrOk},
        {[](TdlgAdvMessage& f) { f.close(); }, mrCancel},
    };
    for (const Case& c : cases) {
        // All four buttons are offered so that each press acts on a button that is shown. Closing
        // the window counts as Cancel.
        const Shown s = RunBox(box, mtConfirmation, {mbYes, mbNo, mbOK, mbCancel}, "?", mbClose,
                               [&](TdlgAdvMessage& form) {
                                   c.press(form);
                                   QCoreApplication::processEvents();
                                   return 99;
                               });
        EXPECT_EQ(c.result, s.result);
    }
    EXPECT_EQ(nullptr, box.Form()) << "the box exists only during the call";
}

// A text of one line gets two empty lines in front, while three lines start at the top, whether
// they come from line breaks, a blank line or wrapping.
TEST_F(MessageBoxTest, ShortTextsStartLowerAndLongOnesGrowTheBox)
{
    TdlgAdvMessage probe;
    const QFontMetrics metrics(probe.font());
    const int h = metrics.height();
    const int w = 300 - 64 - 16;
    std::string wide = "x";
    // Grows the text just past two and a half label widths, 550 pixels for w = 220, so it wraps to
    // three lines in whatever font is in use.
    while (metrics.horizontalAdvance(QString::fromStdString(wide)) <= 2 * w + w / 2)
        wide += "x";
    struct Case {
        std::string message;
        std::string labelStart;
        int lines;
    } cases[] = {
        {"One line.", "\n\nOne line.", 4},
        {"a\nb\nc", "a\nb\nc", 4},
        {"a\n\nb", "a\n\nb", 4},
        {wide, wide, 4},
        {"1\n2\n3\n4\n5\n6\n7\n8", "1\n2", 9},
    };
    for (const Case& c : cases) {
        const Shown s = RunBox(box, mtInformation, {mbOK}, c.message, mbOK);
        EXPECT_EQ(0u, s.label.find(c.labelStart)) << c.message;
        // The part of the 197 pixel height that isn't the label, taken as six text lines. Four
        // lines stay below the minimum, so 197 holds; nine give 9h + 2 + 197 - 6h = 199 + 3h, or
        // 244 for h = 15.
        const int designOthers = 197 - 6 * h;
        EXPECT_EQ(std::max(197, c.lines * h + 2 + designOthers), s.height) << c.message;
    }
}

// A wide box takes the smaller of 750 and the screen width: 750 on 1024, 640 on 640. The same box
// object is used throughout, so Wide and the metrics must be read anew on each call.
TEST_F(MessageBoxTest, WideBoxesTakeTheScreenUpTo750Pixels)
{
    box.Wide = true;
    EXPECT_EQ(750, RunBox(box, mtInformation, {mbOK}, "x", mbOK).width);
    {
        ScopedScreenMetrics small({96, 640, 480, {0, 0, 640, 440}});
        EXPECT_EQ(640, RunBox(box, mtInformation, {mbOK}, "x", mbOK).width);
    }
    box.Wide = false;
    EXPECT_EQ(300, RunBox(box, mtInformation, {mbOK}, "x", mbOK).width);
}

TEST_F(MessageBoxTest, EscapeCancelsOnlyABoxThatOffersCancel)
{
    auto escape = [](TdlgAdvMessage& form) {
        // QDialog calls reject when Escape is pressed, so this stands for the key. With OK alone
        // the form ignores it and 99 comes through.
        form.reject();
        QCoreApplication::processEvents();
        return 99;
    };
    EXPECT_EQ(mrCancel, RunBox(box, mtWarning, mbOKCancel, "x", mbOK, escape).result);
    EXPECT_EQ(99, RunBox(box, mtWarning, {mbOK}, "x", mbOK, escape).result);
}

} // namespace
} // namespace tarn
