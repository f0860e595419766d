/*
 * Exercises the comment annotation dialog from two sides: some tests work on a bare
 * TdlgAdvAnnotate that is never shown, others run TTarnAdvAnnotateDlg, whose Execute opens the
 * same form. In the second kind, Run queues a scripted answer before Execute; the answer receives
 * the open form, works its controls and returns the modal result. The tests then check what came
 * back into the component. The fixture collects messages, help calls and the INI file inside the
 * test, so no real message box, help window or user settings take part.
 */
#include "platform/canvas/RecordingCanvas.h"
#include "platform/shell/HelpViewer.h"
#include "platform/shell/ScriptedAnswers.h"
#include "ui/TarnAdvAnnotateDlg.h"
#include "ui/TarnAdvColorLookup.h"
#include "ui/dlgAdvAnnotate.h"
#include "widgets/TarnAdvComboBox.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvSpinEdit.h"

#include "tests/platform/settings/TempFolder.h"
#include "tests/support/Screenshot.h"

#include <QCoreApplication>
#include <QFontDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace tarn {
namespace {

class AnnotateDialogTest : public ::testing::Test {
protected:
    AnnotateDialogTest()
    {
        dialog.SetINIFile(dir.File("SirvellaXL.ini"));
        dialog.SetINISection("Main Annotation Dialog");
        dialog.HelpFile = "/opt/help/SirvellaXL.chm";
        dialog.HelpContext = 4210;
        // Answers a message with OK and stores it as caption, text and numeric type joined by
        // bars, so that a test can compare a whole list at once. Only an OK button is expected.
        dialog.OnMessageEvent = [this](const std::string& caption, const std::string& text,
                                       TMsgDlgType type, TMsgDlgButtons buttons, int, TMsgDlgBtn,
                                       int& result, TObject*) {
            EXPECT_EQ(TMsgDlgButtons{mbOK}, buttons);
            messages.push_back(caption + "|" + text + "|" + std::to_string(type));
            result = mrOk;
        };
    }

    // Returns what Execute returns: true when the form's values were taken over. The cast holds
    // because the form opening under this caption is a TdlgAdvAnnotate.
    bool Run(const std::function<int(TdlgAdvAnnotate&)>& act)
    {
        script->Push({"Comment Properties",
                      [act](QDialog& d) { return act(static_cast<TdlgAdvAnnotate&>(d)); }});
        return dialog.Execute();
    }

    testing_support::TempFolder dir;
    ScopedScriptedAnswers script;
    TRecordingHelpViewer help;
    ScopedHelpViewer scopedHelp{&help};
    TTarnAdvAnnotateDlg dialog;
    std::vector<std::string> messages;
};

TEST_F(AnnotateDialogTest, OutOfRangeWidthAndStyleShowTheirDefaults)
{
    TdlgAdvAnnotate form;
    // Each pair is the width set and the width shown. Values from 1 to 8 stand; one outside is
    // replaced by 2 and not moved to the nearest limit, so 9 gives 2, not 8.
    const std::pair<int, int> widths[] = {{0, 2}, {9, 2}, {-3, 2}, {1, 1}, {8, 8}, {5, 5}};
    for (auto [set, shown] : widths) {
        form.SetLineWidth(set);
        EXPECT_EQ(shown, form.seLineWidth->value()) << set;
        EXPECT_EQ(shown, form.LineWidth());
    }
    // The index picks the list entry, 3 giving Dash Dot; 7 and -1 lie outside and fall back to
    // Solid, the entry of index 0.
    const std::pair<int, const char*> styles[] = {
        {7, "Solid"}, {-1, "Solid"}, {0, "Solid"}, {3, "Dash Dot"}, {4, "Dash Dot Dot"}};
    for (auto [set, shown] : styles) {
        form.SetLineStyle(set);
        EXPECT_EQ(shown, form.cmbLineStyle->currentText().toStdString()) << set;
    }
    form.SetLineStyle(2);
    EXPECT_EQ(psDot, form.LineStyle());
    EXPECT_EQ("Select Line Style", form.cmbLineStyle->toolTip().toStdString());
    // The form is never shown, so isVisible would be false for any child; isVisibleTo tells
    // whether the button would appear along with the form.
    EXPECT_FALSE(form.btnTestText->isVisibleTo(&form));
}

TEST_F(AnnotateDialogTest, TakeoffCellCommentHidesTheColourAndKeepsTheCellsColour)
{
    TdlgAdvAnnotate form;
    form.SetLineColor(clRed);
    // Takeoff mode is on before the blue font arrives: ApplyChosenFont then takes the font's name
    // but replaces its blue with the red already set as line colour.
    form.SetTakeoffCell(true);
    EXPECT_FALSE(form.cmbLineColor->isVisibleTo(&form));
    EXPECT_FALSE(form.lblColor->isVisibleTo(&form));
    TarnFont blueArial;
    blueArial.Name = "Arial";
    blueArial.SetSize(14);
    blueArial.Color = clBlue;
    form.ApplyChosenFont(blueArial);
    EXPECT_EQ(clRed, form.LineColor());
    EXPECT_EQ(clRed, form.AnnotateFont().Color);
    EXPECT_EQ("Arial", form.AnnotateFont().Name);
    EXPECT_EQ(QColor(Qt::red), form.memAnnotate->palette().color(QPalette::Text));
    EXPECT_EQ("Arial", form.memAnnotate->font().family().toStdString());
    // A 14 point choice shows at 12 points in the edit field, so read the size from AnnotateFont
    // and not from the memo.
    EXPECT_EQ(12, form.memAnnotate->font().pointSize());

    // Not a takeoff cell: the font's colour becomes the line colour.
    form.SetTakeoffCell(false);
    EXPECT_TRUE(form.cmbLineColor->isVisibleTo(&form));
    form.ApplyChosenFont(blueArial);
    EXPECT_EQ(clBlue, form.LineColor());
    EXPECT_EQ("Blue", form.cmbLineColor->text().toStdString());
}

TEST_F(AnnotateDialogTest, MeasuredRectangleFollowsTheZoom)
{
    TdlgAdvAnnotate form; // form font: 11 pixels, 8 points
    TRecordingCanvas canvas;
    form.MeasureCanvas = &canvas;
    form.SetText("AB\r\nCDE");
    form.SetLineWidth(3);
    // At 8 pixels the recording canvas measures 3 x 4 + 2 x 8 / 6 = 14.67 wide and
    // 2 x 9.6 = 19.2 high.
    form.Zoom = 0.5; // e = 4: the box halved (7.33 x 9.6), plus w + 2 = 5 on each side
    // Right is 7.33 + 5 = 12.33, rounded to 12, and bottom 9.6 + 5 = 14.6, rounded to 15.
    EXPECT_EQ((TRect{-5, -5, 12, 15}), form.AnnotateRect());
    form.Zoom = 1; // e = 8: measured at 8, plus 2w + 4 = 10 on each side
    EXPECT_EQ((TRect{-10, -10, 25, 29}), form.AnnotateRect());
}

TEST_F(AnnotateDialogTest, OkTakesTheCommentAndAnEmptyCommentChangesNothing)
{
    dialog.SetText("Old note");
    dialog.LineColor = clRed;
    dialog.LineStyle = psDash;
    dialog.LineWidth = 4;
    dialog.Zoom = 1;
    EXPECT_FALSE(Run([](TdlgAdvAnnotate& form) {
        EXPECT_EQ("Old note", form.Text());
        EXPECT_EQ(clRed, form.LineColor());
        // The new width must be lost together with the emptied text: OK on an empty comment makes
        // Execute return false, and the component keeps width 4.
        form.SetLineWidth(6);
        form.memAnnotate->clear();
        form.btnOK->click();
        return form.ModalResult();
    }));
    EXPECT_EQ("Old note", dialog.Text());
    EXPECT_EQ(4, dialog.LineWidth);

    EXPECT_TRUE(Run([](TdlgAdvAnnotate& form) {
        // The memo separates lines with a bare line feed; the component stores two lines and joins
        // them with CR LF in Text.
        form.memAnnotate->setPlainText("Verify with\nstructural");
        form.SetLineStyle(3);
        form.SetLineWidth(2);
        tarn::test::SaveScreenshot(form, "CommentProperties");
        form.btnOK->click();
        return form.ModalResult();
    }));
    EXPECT_EQ(2, dialog.Count());
    EXPECT_EQ("structural", dialog.getLine(1));
    EXPECT_EQ("", dialog.getLine(2));
    EXPECT_EQ("Verify with\r\nstructural", dialog.Text());
    EXPECT_EQ(psDashDot, dialog.LineStyle);
    EXPECT_EQ(2, dialog.LineWidth);
    EXPECT_LT(dialog.AnnotateRect().Left, 0);
    EXPECT_GT(dialog.AnnotateRect().Right, 0);
}

TEST_F(AnnotateDialogTest, UnusableFontIsReportedAndNotTaken)
{
    // The stored colour 255 is red; it must give way to the line colour set below.
    dialog.SetFontInfo("1,255,-13,Arial,0,0,10,0,0,0,0");
    dialog.TakeoffCell = true;
    dialog.LineColor = RGB(0, 128, 0);
    EXPECT_TRUE(Run([&](TdlgAdvAnnotate& form) {
        EXPECT_FALSE(form.cmbLineColor->isVisible());
        TarnFont odd;
        odd.Name = "No Such Family Anywhere";
        odd.SetSize(10);
        form.ApplyChosenFont(odd);
        EXPECT_EQ("Arial", form.AnnotateFont().Name);
        // Through the font dialog: an installed family is taken.
        script->Push({"Font", [](QDialog& d) {
                          static_cast<QFontDialog&>(d).setCurrentFont(QFont("DejaVu Sans", 14));
                          return int(QDialog::Accepted);
                      }});
        // The answer above is queued while the comment form is already open, because this click
        // opens the font dialog inside it and needs its answer by then.
        form.btnFont->click();
        EXPECT_EQ("DejaVu Sans", form.AnnotateFont().Name);
        EXPECT_EQ(14, form.AnnotateFont().Size());
        form.memAnnotate->setPlainText("Note");
        tarn::test::SaveScreenshot(form, "CommentPropertiesTakeoffCell");
        return mrOk;
    }));
    EXPECT_EQ((std::vector<std::string>{
                  "Annotation Font|The selected font is not supported. Select a different font.|" +
                  std::to_string(mtWarning)}),
              messages);
    EXPECT_EQ("DejaVu Sans", dialog.AnnotationFont.Name);
    EXPECT_EQ(RGB(0, 128, 0), dialog.AnnotationFont.Color) << "the cell's colour stays";
    // 32768 is the green of the cell, 128 x 256, in place of the 255 stored before. rfind with
    // position 0 tests for a prefix.
    EXPECT_EQ(0, dialog.FontInfo().rfind("1,32768,-19,DejaVu Sans,0,0,14,", 0))
        << dialog.FontInfo();
}

// The font dialog opens on the comment's font as it is: an upright DejaVu Sans (whose upright
// face is named "Book") accepted as shown stays upright in the stored font.
TEST_F(AnnotateDialogTest, AnUprightFontAcceptedInTheFontDialogStaysUpright)
{
    dialog.SetFontInfo("1,255,-16,DejaVu Sans,0,0,12,0,0,0,0");
    EXPECT_TRUE(Run([&](TdlgAdvAnnotate& form) {
        script->Push({"Font", [](QDialog&) { return int(QDialog::Accepted); }});
        form.btnFont->click();
        form.memAnnotate->setPlainText("Note");
        tarn::test::SaveScreenshot(form, "CommentPropertiesUprightFont");
        return mrOk;
    }));
    // Neither bold nor italic, underlined nor struck out.
    EXPECT_TRUE(dialog.FontInfo().ends_with(",-16,DejaVu Sans,0,0,12,0,0,0,0"))
        << dialog.FontInfo();
}

TEST_F(AnnotateDialogTest, HelpShowsItsTopicAndKeepsTheCommentOpen)
{
    dialog.SetText("Typed so far");
    EXPECT_TRUE(Run([&](TdlgAdvAnnotate& form) {
        form.btnHelp->click();
        // Lets events queued by the help click run first, so that a close waiting in the queue
        // would show in the next check.
        QCoreApplication::processEvents();
        EXPECT_TRUE(form.isVisible());
        return mrOk;
    }));
    EXPECT_NE(help.Calls.end(),
              std::find(help.Calls.begin(), help.Calls.end(),
                        TRecordingHelpViewer::Call{"topic", "/opt/help/SirvellaXL.chm", 4210}));
    EXPECT_EQ("Typed so far", dialog.Text());
}

TEST_F(AnnotateDialogTest, ComponentLinesAndFontText)
{
    dialog.Append("one");
    dialog.Append("two");
    EXPECT_EQ(2, dialog.GetCount());
    EXPECT_EQ("", dialog.getLine(-1));
    dialog.Clear();
    EXPECT_EQ(0, dialog.Count());
    const TarnFont before = dialog.AnnotationFont;
    dialog.SetFontInfo("");
    EXPECT_EQ(before, dialog.AnnotationFont) << "an empty text leaves the font";
}

} // namespace
} // namespace tarn
