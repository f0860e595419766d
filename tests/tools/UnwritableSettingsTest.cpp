// Settings that cannot be written, through every window the host's buttons reach: each window
// opens, is answered and closes; its failed save is reported by the window that failed, once
// per save, and no error reaches Qt's event dispatch. The workbook and the takeoff texts it
// stores stay as they were.
//
// The settings folders are made unwritable by putting a regular file where the product's
// folder would be: the settings files' parent is then no folder, which fails for root too
// (permission bits do not stop root).

#include "tools/host/HostSession.h"
#include "tools/host/HostWindow.h"

#include "Components/oem/FormatSettings.h"
#include "control/update/TarnUpdate.h"
#include "files/dlgAdvDwgMgr_OS.h"
#include "files/dlgShellOpenAdv.h"
#include "platform/settings/RegistryStore.h"
#include "platform/shell/ScriptedAnswers.h"
#include "takeoff/TakeoffStepDriver.h"
#include "takeoff/dlg_AdvSetup_Base.h"
#include "takeoff/fAdvOSTakeoffMulti.h"
#include "ui/TarnAdvColorLookup.h"
#include "ui/TarnAdvFillStyleLookup.h"
#include "ui/dlgAdvFillStyle.h"
#include "ui/dlgAdvShortcutEditor.h"
#include "ui/dlgColorSelect.h"
#include "ui/frmAdvStyleSet.h"
#include "widgets/TarnAdvGlowButton.h"

#include "tests/support/Screenshot.h"
#include "tests/tools/HostSessionTest.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace tarn::testing_support {
namespace {

// The warnings Qt writes when an exception leaves an event handler.
std::vector<std::string>* g_qtMessages = nullptr;

void RecordQtMessage(QtMsgType, const QMessageLogContext&, const QString& text)
{
    if (g_qtMessages != nullptr)
        g_qtMessages->push_back(text.toStdString());
}

class UnwritableSettingsTest : public THostSessionTest {
protected:
    UnwritableSettingsTest()
    {
        session_->OpenWorkbook(TARN_HOST_SAMPLE_DIR "/Sample.takeoff.json");
        g_qtMessages = &qtMessages_;
        previousHandler_ = qInstallMessageHandler(RecordQtMessage);
    }
    ~UnwritableSettingsTest() override
    {
        qInstallMessageHandler(previousHandler_);
        g_qtMessages = nullptr;
        // Closing the control may still report a failed save, into this test's lists.
        session_.reset();
    }

    void BlockSettings()
    {
        for (const char* folder : {"appdata", "documents", "commonappdata"}) {
            const std::string product = folder_.File(folder) + "/Quorvan/Sirvella XL";
            std::filesystem::remove_all(product);
            std::filesystem::create_directories(folder_.File(folder) + "/Quorvan");
            std::ofstream(product) << "not a folder\n";
        }
    }

    // The messages, answered or not, that name a settings file that could not be written.
    std::vector<std::string> WriteFailures() const
    {
        std::vector<std::string> found;
        for (const auto* list : {&script_->Asked(), &script_->Unanswered()})
            for (const TDialogRequest& request : *list)
                if (request.Text.find("Unable to write to") != std::string::npos &&
                    request.Text.find("Sirvella XL") != std::string::npos)
                    found.push_back(request.Text);
        for (const std::string& text : hostMessages_)
            if (text.find("Unable to write to") != std::string::npos)
                found.push_back("host: " + text);
        return found;
    }

    // Answers the next dialog with `answer` after its picture is taken and `press` has pressed
    // its buttons, and every dialog they open: messages with OK (the host's own boxes
    // recorded), other dialogs with Cancel.
    void AnswerWalk(int answer, std::function<void(QDialog&)> press = {})
    {
        script_->Push({"", [this, answer, press](QDialog& dialog) {
                           test::SaveTestScreenshot(dialog);
                           if (press)
                               press(dialog);
                           return answer;
                       }});
        for (int i = 0; i < 40; ++i)
            script_->Push({"", [this](QDialog& dialog) {
                               test::SaveTestScreenshot(dialog);
                               if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
                                   hostMessages_.push_back(box->text().toStdString());
                                   return 1;
                               }
                               return dialog.property("tarnMessage").isValid() ? 1 : 2;
                           }});
    }

    // No error reached Qt's event dispatch, and the workbook holds what it held.
    void ExpectNothingLost(const std::vector<THostCell>& cells, const std::string& project)
    {
        for (const std::string& message : qtMessages_)
            EXPECT_EQ(std::string::npos, message.find("Qt has caught an exception")) << message;
        ASSERT_EQ(cells.size(), session_->Workbook().Cells.size());
        for (size_t i = 0; i < cells.size(); ++i) {
            EXPECT_EQ(cells[i].Ref, session_->Workbook().Cells[i].Ref);
            EXPECT_EQ(cells[i].Takeoff, session_->Workbook().Cells[i].Takeoff) << cells[i].Ref;
            EXPECT_EQ(cells[i].Quantity, session_->Workbook().Cells[i].Quantity) << cells[i].Ref;
        }
        EXPECT_EQ(project, session_->Workbook().Project);
    }

    static std::string Listed(const std::vector<std::string>& texts)
    {
        std::string listed;
        for (const std::string& text : texts)
            listed += "\n  " + text;
        return listed;
    }

    std::vector<std::string> qtMessages_;
    // The host window's own message boxes (a request that failed).
    std::vector<std::string> hostMessages_;
    QtMessageHandler previousHandler_ = nullptr;
};

TEST_F(UnwritableSettingsTest, EveryWindowReportsItsFailedSaveAndClosesAndNothingIsLost)
{
    THostWindow window(*session_);
    window.show();
    // A room taken off while the settings can still be written: what must not be lost.
    window.SelectRow(1);
    session_->QueueTakeoff({{1200, 1200}, {2592, 1200}, {2592, 2232}, {1200, 2232}},
                           {"Enter", "Ctrl+F4"});
    window.Button("Area")->click();
    const std::vector<THostCell> cells = session_->Workbook().Cells;
    ASSERT_FALSE(cells.empty());
    const std::string project = session_->Workbook().Project;
    BlockSettings();

    // Each window and dialog is shown and answered (its first window with `answer`, the
    // others with Cancel), and the messages it raises with OK. Every save that fails is
    // reported once, by the part that saves: Setup's OK stores the Setup dialog's place, the
    // takeoff window's settings and the control's, printing the preview's and the takeoff
    // window's print settings; what is cancelled stores nothing.
    struct Case {
        const char* button;
        int answer;
        size_t failedSaves;
    };
    const Case cases[] = {
        {"Setup", mrOk, 3},           {"Scale", mrCancel, 0},        {"Print", mrOk, 2},
        {"Manage Drawings", mrOk, 1}, {"Update Check", mrCancel, 0}, {"Open Drawing", mrCancel, 0}};
    for (const auto& [caption, answer, failedSaves] : cases) {
        SCOPED_TRACE(caption);
        script_->Clear();
        hostMessages_.clear();
        AnswerWalk(answer);
        QPushButton* button = window.Button(caption);
        ASSERT_NE(nullptr, button);
        EXPECT_NO_THROW(button->click());
        QApplication::processEvents();
        // Reported by the window that failed, never again by its caller or the host.
        const std::vector<std::string> failures = WriteFailures();
        EXPECT_EQ(failedSaves, failures.size()) << Listed(failures);
        EXPECT_TRUE(hostMessages_.empty()) << "the request itself went through";
        EXPECT_TRUE(window.isVisible());
    }
    test::SaveTestScreenshot(window);
    ExpectNothingLost(cells, project);
}

// The dialogs a person opens from the takeoff window while it runs: the line colour and fill
// of the style bar, the selection colour, the style editor and the shortcut editor. Each is
// answered, closes, and the run is cancelled. The window reports its own failed save as it
// closes; each dialog, keeping its place in the settings file, reports its own once more.
TEST_F(UnwritableSettingsTest, TakeoffWindowDialogsReportTheirFailedSaveAndNothingIsLost)
{
    THostWindow window(*session_);
    window.show();
    window.SelectRow(1);
    session_->QueueTakeoff({{1200, 1200}, {2592, 1200}, {2592, 2232}, {1200, 2232}},
                           {"Enter", "Ctrl+F4"});
    window.Button("Area")->click();
    const std::vector<THostCell> cells = session_->Workbook().Cells;
    ASSERT_FALSE(cells.empty());
    const std::string project = session_->Workbook().Project;
    const std::string ref = session_->CurrentRef();
    BlockSettings();

    TfrmAdvOSTakeoffMulti& takeoff = session_->Control().TakeoffWindow();
    struct Case {
        const char* name;
        std::function<QAction*()> item;
        std::function<void(QDialog&)> press;
        int answer;
        size_t opened;
        size_t failedSaves;
    };
    const Case cases[] = {
        {"the window alone", nullptr, nullptr, mrCancel, 0, 1},
        {"line colour", [&] { return takeoff.mnuColor; },
         [](QDialog& d) { dynamic_cast<Tdlg_SelectColor&>(d).agbMore->click(); }, mrOk, 1, 2},
        {"fill style", [&] { return takeoff.mnuFillStyle; }, nullptr, mrCancel, 1, 2},
        {"selection colour", [&] { return takeoff.mnuSelectionColor; }, nullptr, mrCancel, 1, 2},
        {"style editor", [&] { return takeoff.Action("actChangeStyles"); }, nullptr, mrCancel, 1,
         2},
        {"shortcut editor", [&] { return takeoff.mnuEditShortcuts; },
         [](QDialog& d) { dynamic_cast<TdlgAdvShortcutEditor&>(d).btnChange->click(); }, mrOk, 2,
         3},
    };
    for (const auto& [name, item, press, answer, opened, failedSaves] : cases) {
        SCOPED_TRACE(name);
        script_->Clear();
        hostMessages_.clear();
        AnswerWalk(answer, press);
        // The request the host's Area button makes, with the window's menu item chosen and
        // the run cancelled by steps of this test.
        TTakeoffStepDriver steps;
        steps.Add([&] {
            if (!item)
                return;
            QAction* action = item();
            ASSERT_NE(nullptr, action);
            EXPECT_TRUE(action->isEnabled());
            test::SaveTestScreenshot(takeoff);
            action->trigger();
        });
        steps.Add([&] { takeoff.Action("actCancel")->trigger(); });
        steps.Start([&] { return takeoff.Running() && takeoff.isVisible(); });
        session_->SelectCell(ref);
        THostCallResult call;
        EXPECT_NO_THROW(call = session_->Control().Invoke(
                            "digitize_Area", DISPATCH_METHOD,
                            {TVariant::R8(session_->Workbook().Find(ref)->Quantity)}));
        EXPECT_TRUE(call.Succeeded()) << call.FailureText();
        EXPECT_EQ(mrCancel, call.Value.lVal);
        QApplication::processEvents();
        EXPECT_EQ(opened, script_->Asked().size() - failedSaves) << "the dialogs opened";
        EXPECT_FALSE(takeoff.isVisible());
        const std::vector<std::string> failures = WriteFailures();
        EXPECT_EQ(failedSaves, failures.size()) << Listed(failures);
        EXPECT_TRUE(hostMessages_.empty());
    }
    ExpectNothingLost(cells, project);
}

// The dialogs a person opens from Setup (the shortcut editor, the selection colour) and from the
// drawing manager (the line dialog of a new arrow): each reports its failed save once, itself,
// and its caller goes on, is cancelled and reports its own.
TEST_F(UnwritableSettingsTest, DialogsOfSetupAndTheDrawingManagerReportTheirFailedSaveOnce)
{
    THostWindow window(*session_);
    window.show();
    const std::vector<THostCell> cells = session_->Workbook().Cells;
    const std::string project = session_->Workbook().Project;
    BlockSettings();

    struct Case {
        const char* name;
        const char* button;
        std::function<void(QDialog&)> press;
        size_t opened;
        size_t failedSaves;
    };
    const Case cases[] = {
        {"Setup alone", "Setup", nullptr, 1, 1},
        {"shortcut editor", "Setup",
         [](QDialog& d) { dynamic_cast<TdlgAdvSetup_Base&>(d).btnEditShortcuts->click(); }, 2, 2},
        {"selection colour", "Setup",
         [](QDialog& d) {
             dynamic_cast<TdlgAdvSetup_Base&>(d).clSelectionColor->Button()->click();
         },
         2, 2},
        {"manager alone", "Manage Drawings", nullptr, 1, 1},
        {"arrow line", "Manage Drawings",
         [](QDialog& d) {
             auto& manager = dynamic_cast<TdlgAdvDwgMgr_OS&>(d);
             ASSERT_GT(manager.lbDrawings->count(), 0);
             manager.lbDrawings->setCurrentRow(0);
             manager.lbDrawingsClick();
             auto* arrow = manager.findChild<QAction*>("actAddArrow");
             ASSERT_NE(nullptr, arrow);
             EXPECT_TRUE(arrow->isEnabled());
             arrow->trigger();
         },
         2, 2},
    };
    for (const auto& [name, button, press, opened, failedSaves] : cases) {
        SCOPED_TRACE(name);
        script_->Clear();
        hostMessages_.clear();
        AnswerWalk(mrCancel, press);
        EXPECT_NO_THROW(window.Button(button)->click());
        QApplication::processEvents();
        std::vector<std::string> dialogs;
        for (const TDialogRequest& request : script_->Asked())
            if (request.Text.empty())
                dialogs.push_back(request.Caption);
        EXPECT_EQ(opened, dialogs.size()) << "the dialogs shown:" << Listed(dialogs);
        const std::vector<std::string> failures = WriteFailures();
        EXPECT_EQ(failedSaves, failures.size()) << Listed(failures);
        EXPECT_TRUE(hostMessages_.empty());
        EXPECT_TRUE(window.isVisible());
    }
    ExpectNothingLost(cells, project);
}

} // namespace
} // namespace tarn::testing_support
