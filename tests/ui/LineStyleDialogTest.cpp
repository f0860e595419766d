/*
 * Exercises the line properties dialog in its two modes: arrow, where the line can be attached to
 * one of eight points around a comment, and annotation line, where that part is hidden and the
 * form is shorter. Most tests set properties on the unshown form and read the controls back; the
 * mode tests also run it modally through a scripted answer. Comments come in as text lines, and an
 * attachment needs an existing comment to select.
 */
#include "platform/shell/HelpViewer.h"
#include "platform/shell/ScriptedAnswers.h"
#include "ui/PaintBox.h"
#include "ui/TarnAdvColorLookup.h"
#include "ui/dlgAdvLineStyle.h"
#include "widgets/FormPosSaver.h"
#include "widgets/TarnAdvComboBox.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvGroupBox.h"
#include "widgets/TarnAdvOfficeCheckBox.h"
#include "widgets/TarnAdvSpinEdit.h"
#include "widgets/TarnAdvUpDown.h"

#include "tests/platform/settings/TempFolder.h"
#include "tests/support/Screenshot.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace tarn {
namespace {

// Each line holds a colour number, a comma and the text. The second has no valid number, and the
// third has a comma in its text, so only the first comma may split a line.
const char* const kThreeComments = "255,First\r\nx,Second\r\n65280,Third, with a comma\r\n";

class LineStyleDialogTest : public ::testing::Test {
protected:
    LineStyleDialogTest() { form.SetINIFile(dir.File("SirvellaXL.ini")); }

    // The caption is a parameter because it changes with the mode, and the scripted answer is
    // queued under it. The value returned by `act` becomes the result of the modal run.
    int Run(const std::string& caption, const std::function<int(TdlgAdvLineStyle&)>& act)
    {
        script->Push(
            {caption, [act](QDialog& d) { return act(static_cast<TdlgAdvLineStyle&>(d)); }});
        return ExecModal(form);
    }

    // The folder, script and help viewer are declared before the form so that they outlive it:
    // destruction runs in reverse order.
    testing_support::TempFolder dir;
    ScopedScriptedAnswers script;
    TRecordingHelpViewer help;
    ScopedHelpViewer scopedHelp{&help};
    TdlgAdvLineStyle form;
};

TEST_F(LineStyleDialogTest, CommentsCarryTheirColoursAndNoCommentsDisableAttaching)
{
    EXPECT_FALSE(form.cbAttach->isEnabled());
    EXPECT_EQ(-1, form.AssociatedComment());
    form.SetCommentLines(kThreeComments);
    EXPECT_TRUE(form.cbAttach->isEnabled());
    EXPECT_EQ(3, form.cmbComment->count());
    EXPECT_EQ(255, form.CommentColor(0));
    EXPECT_EQ("First", form.cmbComment->itemText(0).toStdString());
    EXPECT_EQ(0, form.CommentColor(1)) << "a colour that is not a number";
    EXPECT_EQ("Second", form.cmbComment->itemText(1).toStdString());
    EXPECT_EQ("Third, with a comma", form.cmbComment->itemText(2).toStdString());
    // 65280 is 0x00FF00, pure green; the item's text is drawn in the comment's colour.
    EXPECT_EQ(QColor(0, 255, 0), form.cmbComment->itemData(2, Qt::ForegroundRole).value<QColor>());
    // The text comes back unchanged, including the "x" whose colour reads as 0, so it cannot be
    // rebuilt from the parsed colours alone.
    EXPECT_EQ(kThreeComments, form.CommentLines());

    form.SetCommentLines("");
    EXPECT_FALSE(form.cbAttach->isEnabled());
    EXPECT_FALSE(form.cbAttach->isChecked());
    EXPECT_EQ(-1, form.AssociatedComment());
}

TEST_F(LineStyleDialogTest, AttachingSelectsACommentOnlyWhenItExists)
{
    form.SetCommentLines(kThreeComments);
    // Index 5 lies past the three comments: attaching is switched on, but nothing is selected.
    form.SetAssociatedComment(5);
    EXPECT_TRUE(form.cbAttach->isChecked());
    EXPECT_EQ(-1, form.AssociatedComment());
    // isVisibleTo tells whether the control would show once the form does. isVisible would be
    // false here for every child, since the form is not shown.
    EXPECT_TRUE(form.cmbComment->isVisibleTo(&form));
    EXPECT_FALSE(form.pbComment->isVisibleTo(&form)) << "no comment selected: no picker";
    EXPECT_FALSE(form.udComment->isVisibleTo(&form));

    form.SetAssociatedComment(2);
    EXPECT_EQ(2, form.AssociatedComment());
    EXPECT_TRUE(form.pbComment->isVisibleTo(&form));
    EXPECT_TRUE(form.lblStartPosition->isVisibleTo(&form));

    // Choosing a comment in the list takes its colour.
    form.cmbComment->setCurrentIndex(0);
    // Called by hand because setting the index in code does not open and close the list as a user
    // would.
    form.cmbCommentCloseUp();
    EXPECT_EQ(255, form.LineColor());
    EXPECT_EQ("Red", form.cmbLineColor->text().toStdString());

    form.cbAttach->click();
    EXPECT_FALSE(form.cbAttach->isChecked());
    EXPECT_EQ(-1, form.AssociatedComment());
    EXPECT_FALSE(form.cmbComment->isVisibleTo(&form));
    EXPECT_FALSE(form.pbComment->isVisibleTo(&form));
}

TEST_F(LineStyleDialogTest, UpDownCyclesThroughTheEightPoints)
{
    // Starts at the last point, so one step forward wraps to 0 and one step back wraps to 7 again.
    form.SetAssociatedLocation(7);
    form.udComment->Click(btNext);
    // Delivers the events posted to the form by the click, so that the new location is in place
    // before it is read.
    QCoreApplication::sendPostedEvents(&form);
    EXPECT_EQ(0, form.AssociatedLocation());
    form.udComment->Click(btPrev);
    QCoreApplication::sendPostedEvents(&form);
    EXPECT_EQ(7, form.AssociatedLocation());
    form.udComment->Click(btPrev);
    QCoreApplication::sendPostedEvents(&form);
    EXPECT_EQ(6, form.AssociatedLocation());
}

TEST_F(LineStyleDialogTest, ClickPicksTheNearestPointAndTheLowerOnATie)
{
    form.pbComment->resize(240, 80); // frame (12, 12) to (228, 68)
    // Points are numbered from the top left corner down the left side, along the bottom, up the
    // right side and back along the top: 2 is the bottom left corner, 4 the bottom right and 6 the
    // top right. The middles follow from the frame: (12 + 228) / 2 = 120 and (12 + 68) / 2 = 40.
    EXPECT_EQ(QPoint(12, 12), form.AttachmentPoint(0));
    EXPECT_EQ(QPoint(12, 40), form.AttachmentPoint(1));
    EXPECT_EQ(QPoint(120, 68), form.AttachmentPoint(3));
    EXPECT_EQ(QPoint(228, 40), form.AttachmentPoint(5));
    EXPECT_EQ(QPoint(120, 12), form.AttachmentPoint(7));
    // The first four clicks are exact ties: (12, 26) is 14 from both points 0 and 1, and (174, 68)
    // is 54 from both 3 and 4. The last two lie off the frame line: (225, 15) is 3 pixels each way
    // from point 6.
    struct Case {
        QPoint at;
        int point;
    } cases[] = {
        {{12, 26}, 0},  // midway between 0 and 1
        {{12, 54}, 1},  // midway between 1 and 2
        {{174, 68}, 3}, // midway between 3 and 4
        {{66, 12}, 0},  // midway between 7 and 0: 0 is lower
        {{225, 15}, 6}, {{130, 60}, 3},
    };
    for (const Case& c : cases) {
        // Press and release go in pairs, so no button is still held when the next case starts.
        QTest::mousePress(form.pbComment, Qt::LeftButton, {}, c.at);
        QTest::mouseRelease(form.pbComment, Qt::LeftButton, {}, c.at);
        EXPECT_EQ(c.point, form.AssociatedLocation()) << c.at.x() << "," << c.at.y();
    }
}

TEST_F(LineStyleDialogTest, OutOfRangeStyleSelectsSolidAndWidthKeepsItsValue)
{
    form.SetLineStyle(7);
    EXPECT_EQ(0, form.LineStyle());
    EXPECT_EQ("Solid", form.cmbLineStyle->currentText().toStdString());
    form.SetLineStyle(-1);
    EXPECT_EQ(0, form.LineStyle());
    form.SetLineStyle(4);
    EXPECT_EQ(4, form.LineStyle());
    EXPECT_EQ("Dash Dot Dot", form.cmbLineStyle->currentText().toStdString());
    form.SetLineWidth(5);
    // Widths 9 and 0 are ignored, not clamped: clamping to a limit would have replaced the 5.
    form.SetLineWidth(9);
    form.SetLineWidth(0);
    EXPECT_EQ(5, form.LineWidth());
    form.SetLineColor(RGB(0, 0, 255));
    EXPECT_EQ(RGB(0, 0, 255), form.LineColor());
    EXPECT_FALSE(form.btnCancel->isDefault());
}

TEST_F(LineStyleDialogTest, ArrowModeShowsTheAttachment)
{
    form.SetShowArrow(true);
    form.SetCommentLines(kThreeComments);
    // Has to follow SetCommentLines, because an index without a comment selects nothing.
    form.SetAssociatedComment(1);
    form.SetAssociatedLocation(3);
    form.SetLineWidth(3);
    form.SetLineColor(RGB(0, 128, 0));
    EXPECT_EQ(mrOk, Run("Arrow Properties", [](TdlgAdvLineStyle& f) {
                  EXPECT_EQ(6450, f.HelpCtx());
                  EXPECT_TRUE(f.pnlArrow->isVisible());
                  EXPECT_TRUE(f.pbComment->isVisible());
                  EXPECT_EQ(400, f.height());
                  tarn::test::SaveScreenshot(f, "ArrowProperties");
                  return mrOk;
              }));
    // Read after the dialog has closed: the attachment must survive the modal run for the caller
    // to fetch it.
    EXPECT_TRUE(form.AssociatedArrow());
    EXPECT_EQ(1, form.AssociatedComment());
    EXPECT_EQ(3, form.AssociatedLocation());
}

TEST_F(LineStyleDialogTest, AnnotationLineModeHidesTheAttachmentAndShortensTheForm)
{
    // Taken before the mode changes, since SetShowArrow(false) itself shortens the form.
    const int arrowHeight = form.height();
    form.SetShowArrow(false);
    EXPECT_EQ("Annotation Line Properties", form.windowTitle().toStdString());
    EXPECT_EQ(6470, form.HelpCtx());
    EXPECT_EQ(arrowHeight - 190, form.height());
    // The minimum has to shrink too, because Qt does not let a widget get smaller than its minimum
    // height.
    EXPECT_EQ(arrowHeight - 190, form.minimumHeight());
    // The position saver's default must match, or a first run without stored settings could bring
    // back the tall form.
    EXPECT_EQ(arrowHeight - 190, form.PosSaver->DefaultHeight);
    EXPECT_EQ(mrCancel, Run("Annotation Line Properties", [&](TdlgAdvLineStyle& f) {
                  EXPECT_FALSE(f.pnlArrow->isVisible());
                  // Checked again on the shown form, after any size handling that happens on
                  // opening.
                  EXPECT_EQ(arrowHeight - 190, f.height());
                  tarn::test::SaveScreenshot(f, "AnnotationLineProperties");
                  return mrCancel;
              }));
}

} // namespace
} // namespace tarn
