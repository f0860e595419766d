/*
 * Runs three modal dialogs (about box, report titles, credits) with scripted answers in place of a
 * person. A test pushes a dialog's text with a callback, then calls Execute; the callback gets the
 * form, checks and drives its widgets, and returns the modal result. The answer must be pushed
 * first, because Execute does not return until the dialog is done. The dialogs keep their settings
 * in an INI file in the test's TempFolder, so a second run in one test sees what the first one
 * saved.
 */
#include "platform/shell/HelpViewer.h"
#include "platform/shell/ScriptedAnswers.h"
#include "ui/AdvTitleDlg.h"
#include "ui/PaintBox.h"
#include "ui/TarnAdvCreditsDlg.h"
#include "ui/VersionReader.h"
#include "ui/VeskAdvAboutBox.h"
#include "ui/VeskAdvAbout_Dlg.h"
#include "ui/dlgAdvCredits.h"
#include "ui/frmAdvTitle.h"
#include "widgets/TarnAdvEdit.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvGroupBox.h"
#include "widgets/TarnAdvOfficeCheckBox.h"

#include "tests/platform/settings/TempFolder.h"
#include "tests/support/Screenshot.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace tarn {
namespace {

// Versions by path and kind, as the module's reader would give them.
class FakeVersionReader : public ITarnVersionReader {
public:
    // The prefix and the echoed path show in an expected text which of the three queries was made
    // and for which module.
    std::string ProductVersion(const std::string& path) override { return "P:" + path; }
    std::string FileVersion(const std::string& path) override { return "F:" + path; }
    std::string InstanceVersion(const std::string& path) override { return "I:" + path; }
};

// isHidden() reads the label's own hidden flag, so a hidden line gives a marker that no version
// text can be mistaken for.
std::string Text(const QLabel* label)
{
    return label->isHidden() ? "<hidden>" : label->text().toStdString();
}

class AboutBoxTest : public ::testing::Test {
protected:
    AboutBoxTest()
    {
        about.SetINIFile(dir.File("SirvellaXL.ini"));
        about.VersionReader = &reader;
        about.CopyRight = "2026 Quorvan";
    }

    // Runs the box and returns the four version line texts.
    std::vector<std::string> Lines(const char* screenshot = nullptr)
    {
        // Gets five texts: the product version first, then caption and value of line one, then
        // caption and value of line two.
        std::vector<std::string> lines;
        script->Push({"About", [&](QDialog& d) {
                          // The cast is unchecked. Only the pushed text "About" ties this callback
                          // to the right form class.
                          auto& f = static_cast<TVeskAdvAbout_Dlg&>(d);
                          lines = {Text(f.labelVersion), Text(f.lblP1), Text(f.lblV1),
                                   Text(f.lblP2), Text(f.lblV2)};
                          if (screenshot != nullptr)
                              tarn::test::SaveScreenshot(f, screenshot);
                          return mrOk;
                      }});
        // The callback has run by the time Execute returns, so the captured vector is filled. It
        // stays empty if the box never came up, and the caller's comparison then fails.
        EXPECT_TRUE(about.Execute());
        return lines;
    }

    // Members are destroyed in reverse order, so the box goes first, while the reader whose
    // address it holds still exists. Keep `about` last.
    testing_support::TempFolder dir;
    ScopedScriptedAnswers script;
    FakeVersionReader reader;
    TVeskAdvAboutBox about;
};

TEST_F(AboutBoxTest, AnAddInLabelsLineOneByItsExtensionWithTheHostsText)
{
    about.XLAName = "C:\\Program Files\\Quorvan\\Sirvella.xlam";
    about.XLAVersion = "7.1 host";
    about.ExeName = "/opt/quorvan/libsirvella.so";
    // "Sirvella.xlam" gives "XLAM Version:" and "libsirvella.so" gives "SO Version:". The host's
    // text appears as set, with no reader prefix, while the module's own value is its instance
    // version (I:).
    EXPECT_EQ((std::vector<std::string>{"P:/opt/quorvan/libsirvella.so (64bit)",
                                        "XLAM Version:", "7.1 host",
                                        "SO Version:", "I:/opt/quorvan/libsirvella.so"}),
              Lines("AboutBox"));
}

TEST_F(AboutBoxTest, AProgramLabelsBothLinesByFileName)
{
    about.XLAName = "C:\\Quorvan\\Host.EXE";
    about.ExeName = "C:\\Quorvan\\Sirvella.dll";
    // XLAVersion is not set here, and the host line shows the reader's file version (F:). The
    // captions keep the case of the file name and drop the backslash path.
    EXPECT_EQ((std::vector<std::string>{"P:C:\\Quorvan\\Sirvella.dll (64bit)",
                                        "Host.EXE Ver:", "F:C:\\Quorvan\\Host.EXE",
                                        "Sirvella.dll Ver:", "I:C:\\Quorvan\\Sirvella.dll"}),
              Lines());
}

TEST_F(AboutBoxTest, LinesStayHiddenUntilFilledAndThePictureAnswersADoubleClick)
{
    int clicks = 0;
    about.OnDoubleClick = [&](TObject* sender) {
        EXPECT_EQ(&about, sender);
        ++clicks;
    };
    script->Push({"About", [&](QDialog& d) {
                      auto& f = static_cast<TVeskAdvAbout_Dlg&>(d);
                      EXPECT_TRUE(f.lblP1->isHidden());
                      EXPECT_TRUE(f.lblP2->isHidden());
                      EXPECT_TRUE(f.btnCancel->isHidden());
                      // OK keeps its place left of the middle although Cancel is hidden. For a
                      // panel at x 10 and 200 wide, its right edge must be at 10 + 100 - 4 = 106.
                      EXPECT_EQ(f.Panel1->x() + f.Panel1->width() / 2 - 4,
                                f.btnOK->x() + f.btnOK->width());
                      // QTest delivers the event before it returns, so the click is counted while
                      // the box is still open.
                      QTest::mouseDClick(f.ProgramIcon, Qt::LeftButton);
                      return mrCancel;
                  }});
    EXPECT_TRUE(about.Execute()) << "true whichever way it closes";
    EXPECT_EQ(1, clicks);
    // The form exists only during the run; afterwards the box must not keep a pointer to it.
    EXPECT_EQ(nullptr, about.Form());
}

// The picture's double click opens the credits; when they fail, the box shows the error once,
// through its own message event, and stays open for the person.
TEST_F(AboutBoxTest, FailedCreditsAreShownOnceAndTheBoxStays)
{
    std::vector<std::string> messages;
    about.OnMessageEvent = [&messages](const std::string& caption, const std::string& text,
                                       TMsgDlgType type, TMsgDlgButtons, int, TMsgDlgBtn,
                                       int& result, TObject*) {
        EXPECT_EQ(mtError, type);
        messages.push_back(caption + "|" + text);
        result = mrOk;
    };
    // The exception starts inside a mouse event. Qt does not support exceptions passing through
    // its event handling, so the box has to catch it before it gets there.
    about.OnDoubleClick = [](TObject*) {
        throw std::runtime_error("The credits cannot be shown.");
    };
    // Must be read inside the callback, since the form is gone once Execute returns.
    bool stayed = false;
    script->Push({"About", [&](QDialog& d) {
                      auto& f = static_cast<TVeskAdvAbout_Dlg&>(d);
                      QTest::mouseDClick(f.ProgramIcon, Qt::LeftButton);
                      stayed = f.isVisible();
                      tarn::test::SaveScreenshot(f, "AboutBoxAfterFailedCredits");
                      return mrOk;
                  }});
    EXPECT_TRUE(about.Execute());
    EXPECT_TRUE(stayed);
    // The leading bar is the separator after an empty caption. Comparing the whole vector also
    // proves that the error came only once.
    EXPECT_EQ(std::vector<std::string>{"|The credits cannot be shown."}, messages);
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(script->Failed().empty()) << script->Failed().front();
}

// Gives each test a title dialog that already holds "Tower", "Leeds" and "Doors", so a value that
// changed or was kept can be told from an empty one.
class TitleDialogTest : public ::testing::Test {
protected:
    TitleDialogTest()
    {
        title.SetINIFile(dir.File("SirvellaXL.ini"));
        title.SetINISection("Report Title Dialog");
        title.Caption = "Report Titles";
        title.HelpFile = "SirvellaXL.chm";
        title.Project = "Tower";
        title.Location = "Leeds";
        title.Measurement = "Doors";
        // Records the message and answers OK in place of a message box. The type check covers each
        // message that a test raises.
        title.OnMessageEvent = [this](const std::string& caption, const std::string& text,
                                      TMsgDlgType type, TMsgDlgButtons, int, TMsgDlgBtn,
                                      int& result, TObject*) {
            messages.push_back(caption + "|" + text);
            EXPECT_EQ(mtError, type);
            result = mrOk;
        };
    }

    // Runs the dialog once and returns its modal result, so that tests can tell OK from Cancel.
    int Run(const std::function<int(TfrmAdvTitle&)>& act)
    {
        // `act` is captured by value, so the queued answer owns its copy and does not depend on
        // the caller's argument.
        script->Push(
            {"Report Titles", [act](QDialog& d) { return act(static_cast<TfrmAdvTitle&>(d)); }});
        return title.Execute_Int();
    }

    testing_support::TempFolder dir;
    ScopedScriptedAnswers script;
    // Has to come before scopedHelp, which takes its address and must be destroyed first.
    TRecordingHelpViewer help;
    ScopedHelpViewer scopedHelp{&help};
    TAdvTitleDlg title;
    std::vector<std::string> messages;
};

TEST_F(TitleDialogTest, UnticksUsePreviousValuesAndNextTimeOpensEmpty)
{
    EXPECT_EQ(mrOk, Run([](TfrmAdvTitle& f) {
                  EXPECT_EQ("Tower", f.Edit1->text().toStdString());
                  EXPECT_EQ("Project:", f.Label1->text().toStdString());
                  EXPECT_TRUE(f.cbUsePrevious->isChecked()) << "on by default";
                  tarn::test::SaveScreenshot(f, "TitleDialog");
                  f.cbUsePrevious->setChecked(false);
                  f.btnOK->click();
                  // Returning the form's own result, not a fixed mrOk, makes the test fail if the
                  // click was refused.
                  return f.ModalResult();
              }));
    const std::string ini = testing_support::ReadAll(dir.File("SirvellaXL.ini"));
    EXPECT_NE(std::string::npos, ini.find("[Report Title Dialog]")) << ini;
    // The line breaks on both sides pin the whole line, including the CRLF ending.
    EXPECT_NE(std::string::npos, ini.find("\nUse Previous Values=0\r\n")) << ini;
    // find() gives npos, the largest value, for a missing text, so this also fails when "Height="
    // was not written.
    EXPECT_GT(ini.find("Use Previous Values=0"), ini.find("Height=")) << "after the base values";

    // The second run takes the unticked box from the INI file. The entries then open empty even
    // though title.Project still holds "Tower".
    EXPECT_EQ(mrCancel, Run([](TfrmAdvTitle& f) {
                  EXPECT_FALSE(f.cbUsePrevious->isChecked());
                  EXPECT_EQ("", f.Edit1->text().toStdString());
                  EXPECT_EQ("", f.Edit2->text().toStdString());
                  EXPECT_EQ("", f.Edit3->text().toStdString());
                  return mrCancel;
              }));
    EXPECT_EQ("Tower", title.Project) << "Cancel keeps the owner's values";
}

TEST_F(TitleDialogTest, ABarInTheProjectIsRefusedAndCancelKeepsTheValues)
{
    title.OnlyShowNew = true;
    EXPECT_EQ(mrCancel, Run([](TfrmAdvTitle& f) {
                  f.Edit1->setText("Tower | North");
                  f.Edit2->setText("York");
                  f.btnOK->click();
                  // Lets pending events run first, so that a close or a focus change still in the
                  // queue would show in the checks below.
                  QCoreApplication::processEvents();
                  EXPECT_TRUE(f.isVisible()) << "the dialog stays open";
                  EXPECT_EQ(mrNone, f.ModalResult());
                  EXPECT_TRUE(f.Edit1->hasFocus());
                  f.btnHelp->click();
                  return mrCancel;
              }));
    // The first bar separates caption and text; the quoted one belongs to the message.
    EXPECT_EQ((std::vector<std::string>{
                  "Title Error|The drawing title can not contain the \"|\" character."}),
              messages);
    EXPECT_EQ("Tower", title.Project);
    EXPECT_EQ("Leeds", title.Location);
    EXPECT_TRUE(title.OnlyShowNew);
    // The Help button must ask for this topic in the file named by title.HelpFile.
    const TRecordingHelpViewer::Call topic{"topic", "SirvellaXL.chm", 1270};
    EXPECT_NE(help.Calls.end(), std::find(help.Calls.begin(), help.Calls.end(), topic));
}

TEST_F(TitleDialogTest, OkReadsTheEntriesAndOnlyShowNewBack)
{
    title.ShowHelpButton = false;
    EXPECT_EQ(mrOk, Run([](TfrmAdvTitle& f) {
                  EXPECT_FALSE(f.cbOnlyShowNew->isChecked());
                  EXPECT_TRUE(f.btnHelp->isHidden());
                  f.Edit1->setText("Depot");
                  f.Edit3->setText("Walls");
                  f.cbOnlyShowNew->setChecked(true);
                  f.btnOK->click();
                  return f.ModalResult();
              }));
    EXPECT_EQ("Depot", title.Project);
    // Edit2 was not touched, so OK reads back the value that the owner had put there.
    EXPECT_EQ("Leeds", title.Location);
    EXPECT_EQ("Walls", title.Measurement);
    EXPECT_TRUE(title.OnlyShowNew);
    // The second run starts ticked and is unticked, which shows that the flag is read back in both
    // directions.
    EXPECT_EQ(mrOk, Run([](TfrmAdvTitle& f) {
                  EXPECT_TRUE(f.cbOnlyShowNew->isChecked());
                  f.cbOnlyShowNew->setChecked(false);
                  f.btnOK->click();
                  return f.ModalResult();
              }));
    EXPECT_FALSE(title.OnlyShowNew);
    EXPECT_EQ(nullptr, title.Form());
}

TEST(CreditsDialogTest, EachRunMakesAndFreesItsOwnForm)
{
    testing_support::TempFolder dir;
    ScopedScriptedAnswers script;
    TTarnAdvCreditsDlg credits;
    credits.SetINIFile(dir.File("SirvellaXL.ini"));
    credits.SetCredits({"Drawing engine: Tarn", "Icons: Quorvan design"});
    // A QPointer turns null when its object is destroyed, so the test can see that a form was
    // freed without touching it.
    std::vector<QPointer<QDialog>> forms;
    // Both answers are queued before the first Execute, and each run takes one.
    for (int run = 0; run < 2; ++run)
        script->Push({"Credits", [&](QDialog& d) {
                          auto& f = static_cast<Tdlg_AdvCredits&>(d);
                          forms.emplace_back(&f);
                          EXPECT_EQ("Drawing engine: Tarn\nIcons: Quorvan design",
                                    f.memCredits->toPlainText().toStdString());
                          EXPECT_TRUE(f.btnCancel->isHidden());
                          // With Cancel hidden, OK is centred: the middle of the button must match
                          // the middle of the panel.
                          EXPECT_EQ(f.pnlButtons->width() / 2, f.btnOK->x() + f.btnOK->width() / 2);
                          tarn::test::SaveScreenshot(f, "CreditsDialog");
                          return mrOk;
                      }});
    EXPECT_TRUE(credits.Execute());
    EXPECT_TRUE(credits.Execute());
    // An ASSERT, because the next lines index the vector.
    ASSERT_EQ(2u, forms.size());
    EXPECT_TRUE(forms[0].isNull());
    EXPECT_TRUE(forms[1].isNull());
    EXPECT_EQ(nullptr, credits.Form());
    // The test sets no section name, so this is the one the dialog uses by itself.
    EXPECT_NE(std::string::npos,
              testing_support::ReadAll(dir.File("SirvellaXL.ini")).find("[Credits Dialog]"));
}

} // namespace
} // namespace tarn
