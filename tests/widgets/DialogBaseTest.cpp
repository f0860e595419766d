/*
 * Tests the dialog components and the forms they run. A component holds the settings, copies them
 * to a form made for the run, shows it modally and frees it afterwards. A test queues a function
 * as the scripted answer; it receives the running form, inspects or drives it, and its return
 * value is the modal result unless the form has already ended itself. What is seen there is kept
 * in captured locals, because the form is gone once Execute returns. The layout and scaling tests
 * use a form directly, without a component.
 */
#include "platform/shell/HelpViewer.h"
#include "platform/shell/ScriptedAnswers.h"
#include "widgets/AlignLayout.h"
#include "widgets/FormPosSaver.h"
#include "widgets/FormStyler.h"
#include "widgets/ScreenInfo.h"
#include "widgets/TarnAdvBasePanelDlgNP.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvGroupBox.h"
#include "widgets/UiExceptions.h"
#include "widgets/dlgAdvBasePanelNP.h"

#include "tests/platform/settings/TempFolder.h"
#include "tests/support/Screenshot.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace tarn {
namespace {

using testing_support::ReadAll;
using testing_support::TempFolder;
using testing_support::WriteAll;

// A dialog component whose form is made by the test; Execute follows the descendants'
// pattern, Execute_Int does the same and keeps the modal result.
class TTestDialog : public TTarnAdvBasePanelDlgNP {
public:
    using TTarnAdvBasePanelDlgNP::TTarnAdvBasePanelDlgNP;
    // Tests replace this before the run to supply another form. The form is allocated with new and
    // handed over to the component, which frees it.
    std::function<TdlgAdvBaseNP*()> MakeForm = [] { return new TdlgAdvBasePanelNP(); };
    bool copied = false;
    bool Execute() override
    {
        // The lambda takes the place of copying the form's values back; copied shows that the run
        // got that far.
        return RunForm(MakeForm(), [this] { copied = true; });
    }
    int Execute_Int() override
    {
        // A form that is already set belongs to a run in progress: it is used as it is, and
        // freeing it is left to whoever set it.
        if (Form() != nullptr)
            return TTarnAdvBasePanelDlgNP::Execute_Int();
        fForm = MakeForm();
        int result = 0;
        try {
            result = TTarnAdvBasePanelDlgNP::Execute_Int();
        } catch (...) {
            // The form is freed on the failing path as well, so Form() is null again before the
            // exception reaches the caller.
            FreeForm();
            throw;
        }
        FreeForm();
        return result;
    }
};

// Records the order in which InitDialog reaches the form.
class RecordingForm : public TdlgAdvBaseNP {
public:
    // The log is held by reference and has to outlive the form, which the component deletes at the
    // end of the run.
    explicit RecordingForm(std::vector<std::string>& log) : log_(log) {}
    // The overridden setters log first and then call the base, so anything the base triggers
    // appears after its cause. That is how "style" can follow "INIFile" in the expected order.
    void SetINIFile(const std::string& v) override
    {
        log_.push_back("INIFile");
        TdlgAdvBaseNP::SetINIFile(v);
    }
    void SetINISection(const std::string& v) override
    {
        log_.push_back("INISection");
        TdlgAdvBaseNP::SetINISection(v);
    }
    void SetRegKey(const std::string& v) override
    {
        log_.push_back("RegKey");
        TdlgAdvBaseNP::SetRegKey(v);
    }
    void SetUseINI(bool v) override
    {
        log_.push_back("UseINI");
        TdlgAdvBaseNP::SetUseINI(v);
    }

protected:
    // Recorded only, without calling the base, so a style change has no further effect on this
    // form.
    void afsDialogChange(TObject*) override { log_.push_back("style"); }
    bool event(QEvent* e) override
    {
        // QWidget's font and title setters are not virtual, so these two steps are observed
        // through the change events they send.
        if (e->type() == QEvent::FontChange)
            log_.push_back("font");
        if (e->type() == QEvent::WindowTitleChange)
            log_.push_back("caption");
        return TdlgAdvBaseNP::event(e);
    }

private:
    std::vector<std::string>& log_;
};

class DialogBaseTest : public ::testing::Test {
protected:
    // The member order matters: ini is built from dir, and scopedHelp takes the address of help.
    // Destruction runs in reverse, so scopedHelp ends before the viewer it points to.
    TempFolder dir;
    std::string ini = dir.File("SirvellaXL.ini");
    ScopedScriptedAnswers script;
    TRecordingHelpViewer help;
    ScopedHelpViewer scopedHelp{&help};
};

TEST_F(DialogBaseTest, WithoutAFormNothingIsShownAndTheResultIsCancel)
{
    TTarnAdvBaseDlgNP dialog;
    // 2 is the cancel result, and the script records no unanswered dialog because none was shown.
    EXPECT_EQ(2, dialog.Execute_Int());
    EXPECT_FALSE(dialog.Execute());
    EXPECT_TRUE(script->Unanswered().empty());
}

TEST_F(DialogBaseTest, InitDialogCopiesSettingsInOrderAndRoutesMessages)
{
    std::vector<std::string> log;
    TTestDialog dialog;
    TAdvFormStyler styler(nullptr);
    styler.SetStyle(tsOffice2019Gray);
    QFont font("Arial", 14);
    dialog.FormStyler = &styler;
    dialog.SetFont(&font);
    dialog.SetINIFile(ini);
    dialog.SetINISection("Print Options");
    dialog.HelpFile = "/opt/help/SirvellaXL.chm";
    dialog.HelpContext = 2600;
    dialog.AppColor = clRed;
    int received = -1;
    TObject* sender = nullptr;
    // The handler answers through the result reference; the 6 set here comes back as the return
    // value of DoMessage.
    dialog.OnMessageEvent = [&](const std::string& caption, const std::string& message, TMsgDlgType,
                                TMsgDlgButtons, int, TMsgDlgBtn, int& result, TObject* s) {
        EXPECT_EQ("Print", caption);
        EXPECT_EQ("Nothing to print.", message);
        sender = s;
        result = 6;
    };
    dialog.MakeForm = [&] { return new RecordingForm(log); };
    script->Push({"", [&](QDialog& d) {
                      auto& form = static_cast<TdlgAdvBaseNP&>(d);
                      EXPECT_EQ("", form.windowTitle().toStdString());
                      EXPECT_EQ(ini, form.INIFile());
                      EXPECT_EQ("Print Options", form.INISection());
                      EXPECT_TRUE(form.UseINI());
                      EXPECT_EQ(clRed, form.AppColor());
                      EXPECT_EQ(tsOffice2019Gray, form.Theme());
                      EXPECT_EQ(2600, form.HelpContext);
                      EXPECT_FALSE(form.ShowHint());
                      received = form.DoMessage("Print", "Nothing to print.", mtWarning,
                                                TMsgDlgButtons{mbOK}, 0, mbOK);
                      return 1;
                  }});
    // Drops anything logged before the run, so the first entry is the first step of InitDialog.
    log.clear();
    EXPECT_TRUE(dialog.Execute());
    EXPECT_TRUE(dialog.copied);
    EXPECT_EQ(nullptr, dialog.Form()) << "the form exists only while the dialog runs";
    EXPECT_EQ(6, received);
    // The sender is the component, not the form that raised the message. The cast makes both sides
    // TObject pointers.
    EXPECT_EQ(static_cast<TObject*>(&dialog), sender);
    // The application colour reaches the form styler second ("style"), the theme last.
    const std::vector<std::string> initOrder(log.begin(), log.begin() + 8);
    // Only the first eight entries are compared, so whatever showing and running the form logs
    // afterwards does not matter.
    EXPECT_EQ((std::vector<std::string>{"INIFile", "style", "INISection", "RegKey", "UseINI",
                                        "caption", "font", "style"}),
              initOrder);
}

TEST_F(DialogBaseTest, DoMessageWithoutHandlerGivesZero)
{
    TdlgAdvBaseNP form;
    EXPECT_EQ(0, form.DoMessage("a", "b", mtError, TMsgDlgButtons{mbOK}, 0, mbOK));
}

TEST_F(DialogBaseTest, FixedSizeDialogOpensAtItsDesignSizeInsideTheDesktop)
{
    // The design size is 265 x 218. At 144 pixels per inch, 100 becomes 150 and 265 x 218 becomes
    // 398 x 327 (397.5 rounded up). A stored width of 265 lets the stored height of 300 stand.
    // Left 809 would end at 1074, so it moves to 1024 - 265 = 759; top 560 moves to 728 - 218 =
    // 510. A negative left centres the form: (1024 - 265) / 2 = 379 and (768 - 218) / 2 = 275, the
    // latter from the full screen height and not the desktop's 728.
    struct Case {
        int ppi;
        const char* stored;
        QRect shown;
    } cases[] = {
        {96, "Top=100\r\nLeft=100\r\nWidth=300\r\nHeight=250\r\n", {100, 100, 265, 218}},
        {144, "Top=100\r\nLeft=100\r\nWidth=300\r\nHeight=250\r\n", {150, 150, 398, 327}},
        {96, "Top=100\r\nLeft=100\r\nWidth=265\r\nHeight=300\r\n", {100, 100, 265, 300}},
        {96, "Top=100\r\nLeft=809\r\nWidth=200\r\nHeight=150\r\n", {759, 100, 265, 218}},
        {96, "Top=560\r\nLeft=100\r\nWidth=200\r\nHeight=150\r\n", {100, 510, 265, 218}},
        {96, "Top=560\r\nLeft=-5\r\nWidth=200\r\nHeight=150\r\n", {379, 275, 265, 218}},
    };
    for (const Case& c : cases) {
        // The screen grows with the resolution, to 1536 x 1152 at 144, while the desktop rectangle
        // stays 1024 x 728 in both.
        ScopedScreenMetrics screen({c.ppi, 1024 * c.ppi / 96, 768 * c.ppi / 96, {0, 0, 1024, 728}});
        // Written anew for every case, because closing the form saves its bounds to the same file.
        WriteAll(ini, std::string("[Test Dialog]\r\n") + c.stored);
        TTestDialog dialog;
        dialog.SetINIFile(ini);
        dialog.SetINISection("Test Dialog");
        dialog.MakeForm = [] { return new TdlgAdvBaseNP(); };
        QRect shown;
        script->Push({"", [&](QDialog& d) {
                          shown = d.geometry();
                          return 2;
                      }});
        EXPECT_FALSE(dialog.Execute());
        EXPECT_EQ(c.shown, shown) << c.ppi << " " << c.stored;
    }
}

TEST_F(DialogBaseTest, ClosingSavesTheBoundsAndTheResolutionByteExact)
{
    ScopedScreenMetrics screen({96, 1024, 768, {0, 0, 1024, 728}});
    TTestDialog dialog;
    dialog.SetINIFile(ini);
    dialog.SetINISection("Print Margin Dialog");
    dialog.MakeForm = [] { return new TdlgAdvBaseNP(); };
    script->Push({"", [](QDialog& d) {
                      // Moved while shown, so the saved numbers can only come from the state at
                      // closing.
                      d.setGeometry(40, 30, 265, 218);
                      return 2;
                  }});
    dialog.Execute();
    // The whole file is compared as one string, so the order of the keys and the CRLF line ends
    // are part of the expectation.
    EXPECT_EQ("[Print Margin Dialog]\r\nTop=30\r\nLeft=40\r\nWidth=265\r\nHeight=218\r\n"
              "WindowState=0\r\nHeight Adjusted=1\r\nLast Screen Pixels per Inch=96\r\n",
              ReadAll(ini));
}

TEST_F(DialogBaseTest, EnterWithoutAFocusedButtonPressesCancel)
{
    TTestDialog dialog;
    dialog.SetINIFile(ini);
    QLineEdit* edit = nullptr;
    dialog.MakeForm = [&] {
        auto* form = new TdlgAdvBasePanelNP();
        // The form owns the edit through its panel, so this pointer is valid only during the run.
        edit = new QLineEdit(form->pnlDlgMain);
        return form;
    };
    script->Push({"", [&](QDialog& d) {
                      d.activateWindow();
                      edit->setFocus();
                      // A line edit does not consume Enter; QDialog passes it to the default
                      // button, which on this form is Cancel.
                      QTest::keyClick(edit, Qt::Key_Return);
                      QCoreApplication::processEvents();
                      // 99 is no button's result. It would surface below if the key had not ended
                      // the dialog by itself.
                      return 99;
                  }});
    EXPECT_EQ(2, dialog.Execute_Int());
}

TEST_F(DialogBaseTest, OkHandlerMayKeepTheDialogOpen)
{
    TTestDialog dialog;
    dialog.SetINIFile(ini);
    bool stillOpen = false;
    dialog.MakeForm = [&] {
        auto* form = new TdlgAdvBasePanelNP();
        // Setting the modal result back to 0 in the click handler withdraws the result of the OK
        // button, so the dialog stays open.
        QObject::connect(form->btnOK, &QPushButton::clicked, form,
                         [form] { form->SetModalResult(0); });
        return form;
    };
    script->Push({"", [&](QDialog& d) {
                      auto& form = static_cast<TdlgAdvBasePanelNP&>(d);
                      form.btnOK->click();
                      // Gives a pending close the chance to happen before visibility is read;
                      // otherwise the check could pass too early.
                      QCoreApplication::processEvents();
                      stillOpen = form.isVisible();
                      form.btnCancel->click();
                      QCoreApplication::processEvents();
                      return 99;
                  }});
    EXPECT_EQ(2, dialog.Execute_Int());
    EXPECT_TRUE(stillOpen);
}

TEST_F(DialogBaseTest, CloseBoxCancels)
{
    TTestDialog dialog;
    dialog.SetINIFile(ini);
    script->Push({"", [](QDialog& d) {
                      // close() sends the same close event as the window's close box.
                      d.close();
                      QCoreApplication::processEvents();
                      return 99;
                  }});
    EXPECT_EQ(2, dialog.Execute_Int());
}

TEST_F(DialogBaseTest, HelpFollowsTheHelpFileAndContext)
{
    struct Case {
        const char* helpFile;
        int context;
        std::vector<TRecordingHelpViewer::Call> shown;
    } cases[] = {
        {"", 1160, {}},
        {"/opt/SirvellaXL.chm", 1160, {{"topic", "/opt/SirvellaXL.chm", 1160}}},
        {"/opt/SirvellaXL.chm", 0, {{"contents", "/opt/SirvellaXL.chm", 0}}},
    };
    for (const Case& c : cases) {
        // The viewer belongs to the fixture and would otherwise carry the calls of the previous
        // case over.
        help.Calls.clear();
        TTestDialog dialog;
        dialog.SetINIFile(ini);
        dialog.HelpFile = c.helpFile;
        dialog.HelpContext = c.context;
        script->Push({"", [](QDialog& d) {
                          QTest::keyClick(&d, Qt::Key_F1);
                          return 2;
                      }});
        dialog.Execute();
        std::vector<TRecordingHelpViewer::Call> shown;
        // The initialize and uninitialize calls are left out here and checked below, so the first
        // case can expect an empty list.
        for (const auto& call : help.Calls)
            if (call.Command == "topic" || call.Command == "contents")
                shown.push_back(call);
        EXPECT_EQ(c.shown, shown) << c.helpFile << " " << c.context;
        // front() and back() need a non-empty list; the case without a help file records the
        // framing calls as well.
        ASSERT_FALSE(help.Calls.empty());
        EXPECT_EQ("initialize", help.Calls.front().Command);
        EXPECT_EQ("uninitialize", help.Calls.back().Command);
    }
}

TEST_F(DialogBaseTest, ButtonPanelLaysOutTheButtonsOnTheSideOrAtTheBottom)
{
    TdlgAdvBasePanelNP form;
    form.SetINIFile(ini);
    form.resize(275, 202);
    form.show();
    EXPECT_EQ(88, form.pnlButtons->width());
    // The main panel takes what the buttons leave: 275 - 88 = 187.
    EXPECT_EQ(187, form.pnlDlgMain->width());
    EXPECT_EQ(form.pnlButtons, form.btnOK->parentWidget());
    EXPECT_EQ(QPoint(8, 8), form.btnOK->pos());
    // The second button follows the first with a gap of 8: 8 + 33 + 8 = 49.
    EXPECT_EQ(QPoint(8, 49), form.btnCancel->pos());
    form.AlignButtonPanelBottom(49);
    form.resize(400, 300);
    EXPECT_EQ(400, form.pnlButtons->width());
    // At the bottom the buttons are placed from the right edge: Cancel at 400 - 72 - 8 = 320, OK
    // one button and gap further left at 240.
    EXPECT_EQ(QPoint(400 - 72 - 8, 8), form.btnCancel->pos());
    EXPECT_EQ(QPoint(400 - 72 - 8 - 72 - 8, 8), form.btnOK->pos());
    EXPECT_TRUE(form.btnCancel->isDefault());
    EXPECT_FALSE(form.btnOK->isDefault());
}

TEST_F(DialogBaseTest, SaverErrorsOfTheShownFormAreShownByTheFormNotRaisedInTheCaller)
{
    TTestDialog dialog;
    // No INI file is set on the dialog, which is what makes the form's position saver fail.
    dialog.MakeForm = [] {
        auto* form = new TdlgAdvBaseNP();
        form->setObjectName("dlgTest");
        return form;
    };
    std::vector<std::string> messages;
    // The form's errors arrive here as messages, so the test can count them without a message box
    // opening.
    dialog.OnMessageEvent = [&](const std::string&, const std::string& text, TMsgDlgType,
                                TMsgDlgButtons, int, TMsgDlgBtn, int& result, TObject*) {
        messages.push_back(text);
        result = mrOk;
    };
    script->Push(1);
    EXPECT_NO_THROW(dialog.Execute()) << "the caller never sees the form's error";
    // Restoring on showing and saving on closing, each once.
    EXPECT_EQ((std::vector<std::string>{"dlgTest - INI file not assigned.",
                                        "dlgTest - INI file not assigned."}),
              messages);
    EXPECT_EQ(nullptr, dialog.Form());
}

// A form moved from a screen of 96 pixels per inch to one of 144: its constraints, its
// bounds and its controls grow by half; back at 96 the controls are as they were.
TEST_F(DialogBaseTest, AFormMovedFrom96To144PixelsPerInchScalesItsControls)
{
    ScopedScreenMetrics screen({96, 1024, 768, {0, 0, 1024, 728}});
    TdlgAdvBasePanelNP form;
    form.SetINIFile(ini);
    form.setWindowTitle("Drawing Scale");
    form.setMinimumSize(200, 100);
    form.setMaximumSize(600, 400);
    auto* edit = new QLineEdit("1/8\" = 1'-0\"", form.pnlDlgMain);
    edit->setGeometry(8, 16, 100, 21);
    edit->setMinimumWidth(60);
    // The title gets a font of its own and needs its own scaling, while the note inherits the
    // form's font.
    QFont bold = form.font();
    bold.setBold(true);
    bold.setPixelSize(13);
    auto* title = new QLabel("Scale", form.pnlDlgMain);
    title->setFont(bold);
    title->setGeometry(8, 44, 80, 16);
    auto* note = new QLabel("Horizontal and vertical", form.pnlDlgMain);
    note->setGeometry(8, 64, 160, 16);
    form.show();
    test::SaveScreenshot(form, "dpi-96");

    // Called directly with the new resolution and the window rectangle, in place of moving the
    // window to another screen.
    form.HandleDpiChanged(144, QRect(10, 20, 413, 303));
    test::SaveScreenshot(form, "dpi-144");
    EXPECT_EQ(QSize(300, 150), form.minimumSize());
    EXPECT_EQ(QSize(900, 600), form.maximumSize());
    EXPECT_EQ(QRect(10, 20, 413, 303), form.geometry());
    EXPECT_EQ(144, form.LastDPI());
    // Each value is multiplied by 144 / 96 = 1.5 and rounded: 8 to 12, 16 to 24, 100 to 150, and
    // 21 to 31.5, hence 32.
    EXPECT_EQ(QRect(12, 24, 150, 32), edit->geometry());
    EXPECT_EQ(90, edit->minimumWidth());
    EXPECT_EQ(QRect(12, 66, 120, 24), title->geometry());
    EXPECT_EQ(17, form.font().pixelSize());
    // 11 x 1.5 = 16.5 gives 17. Scaling the note again on top of the inherited size would give
    // about 26.
    EXPECT_EQ(17, note->font().pixelSize()) << "an inherited font is scaled once";
    EXPECT_EQ(20, title->font().pixelSize());
    EXPECT_TRUE(title->font().bold());
    EXPECT_EQ(132, form.pnlButtons->width());
    EXPECT_EQ(QSize(108, 50), form.btnOK->size());
    EXPECT_EQ(QSize(108, 50), form.btnCancel->size());
    EXPECT_EQ(QSize(24, 24), form.btnOK->iconSize());
    EXPECT_GE(form.btnCancel->y(), form.btnOK->geometry().bottom()) << "the buttons do not overlap";
    EXPECT_TRUE(form.pnlButtons->contentsRect().contains(form.btnCancel->geometry()));

    form.HandleDpiChanged(96, QRect(10, 20, 300, 202));
    // Rounding has to survive the way back: 32 / 1.5 = 21.3 gives 21, font size 17 gives 11, 20
    // gives 13, and button height 50 gives 33.
    EXPECT_EQ(QRect(8, 16, 100, 21), edit->geometry());
    EXPECT_EQ(QRect(8, 44, 80, 16), title->geometry());
    EXPECT_EQ(11, form.font().pixelSize());
    EXPECT_EQ(13, title->font().pixelSize());
    EXPECT_EQ(88, form.pnlButtons->width());
    EXPECT_EQ(QSize(72, 33), form.btnOK->size());
    EXPECT_EQ(QSize(16, 16), form.btnOK->iconSize());
}

} // namespace
} // namespace tarn
