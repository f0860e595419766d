/*
 * Exercises the update question and the download progress window through their own controls. The
 * first test goes through TTarnWebUpdate_V3, with a script answering the question it opens, and
 * checks the number handed back; the others build the forms directly and read their widgets after
 * each call. Expected positions are computed from the forms' current widths and font heights, so
 * they hold for whichever font is in use. Scripts and screen metrics are scoped objects and are
 * created before the dialog they affect.
 */
#include "control/update/TarnUpdate.h"
#include "control/update/dlg_UpdateQuery.h"
#include "control/update/frm_UpdateProgress.h"
#include "platform/shell/ScriptedAnswers.h"
#include "widgets/ScreenInfo.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvGroupBox.h"
#include "widgets/TarnAdvLabel.h"
#include "widgets/TarnAdvOfficeRadioGroup.h"

#include "tests/support/Screenshot.h"

#include <QProgressBar>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace tarn {
namespace {

const std::string kQuestion = "There is an update available for Sirvella XL. It will take "
                              "approximately 30 seconds to download with a 10 megabit "
                              "connection.\n\nWhen do you want to install it?";

// The three items with OK, and the close box, give the component's three answers.
TEST(UpdateQueryTest, AnswersNowWhenClosingNextTimeAndTheCloseBox)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        // The dialog arrives as a plain QDialog, and static_cast checks nothing, so the casts
        // below hold just as long as AskWhenToInstall shows a TfrmUpdateQuery.
        std::function<int(QDialog&)> act;
        // With OK the answer is -1 minus the selected index: 0 gives -1, 1 gives -2 and 2 gives
        // -3.
        int answer;
    } cases[] = {
        {"Now", [](QDialog&) { return 1; }, -1},
        {"When Workbook Closes",
         [](QDialog& d) {
             static_cast<TfrmUpdateQuery&>(d).SetUpdateRequest(1);
             return 1;
         },
         -2},
        {"Next Time",
         [](QDialog& d) {
             auto& form = static_cast<TfrmUpdateQuery&>(d);
             form.rgUpdate->Button(2)->click();
             test::SaveScreenshot(form, "UpdateQuery");
             return 1;
         },
         -3},
        {"close box",
         [](QDialog& d) {
             // With the first item selected, an answer read from the selection would be -1.
             // Closing has to give -2 instead, the same as choosing to wait for the workbook.
             static_cast<TfrmUpdateQuery&>(d).SetUpdateRequest(0);
             d.close();
             return 2;
         },
         -2},
    };
    for (const Case& c : cases) {
        // A fresh script for each case keeps the count of asked dialogs at one; its entry must be
        // pushed before the question opens.
        ScopedScriptedAnswers script;
        script->Push({"Update Available", c.act});
        TTarnWebUpdate_V3 update;
        update.INIFile = dir.filePath("settings.ini").toStdString();
        EXPECT_EQ(c.answer, update.AskWhenToInstall(kQuestion)) << c.name;
        ASSERT_EQ(1u, script->Asked().size());
        EXPECT_TRUE(script->Unanswered().empty());
    }
}

TEST(UpdateQueryTest, LayoutFollowsThePanelOnEveryResize)
{
    // Shown with its settings file, as the update shows it; a box it opened would be answered
    // and counted rather than wait.
    QTemporaryDir dir;
    ScopedScriptedAnswers script;
    TfrmUpdateQuery form;
    form.SetINIFile(dir.filePath("settings.ini").toStdString());
    form.SetUpdateText(kQuestion);
    EXPECT_EQ("Update Available", form.windowTitle().toStdString());
    // The form is still hidden here, so isVisible() would be false for any child; isVisibleTo()
    // tells whether the button would appear once the form is shown.
    EXPECT_FALSE(form.btnCancel->isVisibleTo(&form));
    EXPECT_EQ(0, form.UpdateRequest());
    EXPECT_EQ((QStringList{"Now", "When Workbook Closes", "Next Time"}), form.rgUpdate->Items());
    EXPECT_EQ(3, form.rgUpdate->Columns());
    EXPECT_EQ("Update Query", form.INISection());
    // Qt delivers resize events at once to a visible widget but delays them for a hidden one, so
    // the form is shown before the sizes are tried.
    form.show();
    for (const QSize size : {QSize(378, 238), QSize(521, 300)}) {
        form.resize(size);
        const int width = form.pnlDlgMain->contentsRect().width();
        EXPECT_EQ((width - form.btnOK->width()) / 2, form.btnOK->x()) << width;
        EXPECT_EQ(QRect(16, 112, width - 32, 57), form.rgUpdate->geometry()) << width;
        // The label starts at 24 and ends 24 above the radio group at 112, which leaves a height
        // of 64 at both sizes.
        EXPECT_EQ(QRect(16, 24, width - 32, 112 - 24 - 24), form.lblUpdate->geometry());
    }
    test::SaveScreenshot(form, "UpdateQueryWide");
    form.resize(378, 238);
    EXPECT_EQ(QSize(378, 238), form.minimumSize());
    EXPECT_TRUE(script->Asked().empty());
    EXPECT_TRUE(script->Unanswered().empty());
}

TEST(UpdateQueryTest, RequestOutsideTheItemsIsIgnoredAndTheProgramVariantRenamesTheSecond)
{
    TfrmUpdateQuery form;
    form.SetUpdateRequest(2);
    // Valid requests are the item indexes 0 to 2. Both 3 and -1 must leave the earlier 2 in place
    // rather than clear or clamp it.
    form.SetUpdateRequest(3);
    form.SetUpdateRequest(-1);
    EXPECT_EQ(2, form.UpdateRequest());
    EXPECT_FALSE(form.IsToskary());
    form.SetIsToskary(true);
    EXPECT_EQ("When Program Closes", form.rgUpdate->Items()[1].toStdString());
    EXPECT_EQ(2, form.UpdateRequest());
}

TEST(UpdateProgressTest, LaysOutByTheLabelHeightAndCountsKilobytes)
{
    for (const int dpi : {96, 72}) {
        // The metrics must be in force before the form is constructed, since its width depends on
        // the dpi: 300 below 96, otherwise 400.
        ScopedScreenMetrics metrics({dpi, 1024, 768, {0, 0, 1024, 768}});
        Tfrm_UpdateProgress form;
        EXPECT_FALSE(form.Cancel());
        // A new QProgressBar reports -1 until a value is set, so the form itself has to start it
        // at 0.
        EXPECT_EQ(0, form.pbDownload->value());
        EXPECT_EQ("", form.lblProgress->text().toStdString());
        form.SetFileName("sxl_upd.run");
        form.SetFileSize(0);
        form.SetFileSize(400);
        form.show();
        form.SetProgress(120);
        const int h = form.lblFileName->fontMetrics().height();
        const int button = form.btnCancel->height();
        EXPECT_EQ(dpi < 96 ? 300 : 400, form.width());
        // Five gaps of 8 make the 40: above the name, between the four rows, and below the button.
        // The two labels take one line height each and the bar takes two.
        EXPECT_EQ(4 * h + button + 40, form.height());
        EXPECT_EQ(8, form.lblFileName->y());
        EXPECT_EQ(h + 16, form.lblProgress->y());
        EXPECT_EQ(QRect(8, 2 * h + 24, form.width() - 16, 2 * h), form.pbDownload->geometry());
        EXPECT_EQ(4 * h + 32, form.btnCancel->y());
        // For a button 33 high this is 2.3 * 33 = 75.9, rounded to 76, which puts it at x = 162 in
        // the 400 wide form and 112 in the 300 wide one.
        EXPECT_EQ(static_cast<int>(std::nearbyint(2.3 * button)), form.btnCancel->width());
        EXPECT_EQ((form.width() - form.btnCancel->width()) / 2, form.btnCancel->x());
        EXPECT_EQ(400, form.pbDownload->maximum());
        EXPECT_EQ(120, form.pbDownload->value());
        EXPECT_EQ("Downloaded 120 of 400 KB.", form.lblProgress->text().toStdString());
        EXPECT_EQ(33, button);
        test::SaveScreenshot(form, QString("UpdateProgress%1").arg(dpi));
        // A body longer than announced: the line shows where the bar stands.
        form.SetProgress(450);
        // QProgressBar ignores a value beyond its maximum, so passing 450 straight on would leave
        // the bar at 120; the form has to limit it to 400 first.
        EXPECT_EQ(400, form.pbDownload->value());
        EXPECT_EQ("Downloaded 400 of 400 KB.", form.lblProgress->text().toStdString());
        form.btnCancel->click();
        EXPECT_TRUE(form.Cancel());
    }
}

} // namespace
} // namespace tarn
