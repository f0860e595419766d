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
#include "control/ControlFolders.h"
#include "control/com/ComTypes.h"
#include "control/update/TarnUpdate.h"
#include "files/JamShellList.h"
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
#include "ui/dlgAdvStyleSet.h"
#include "ui/dlgColorSelect.h"
#include "ui/fAdvPrintPrvw.h"
#include "ui/frmAdvStyleSet.h"
#include "widgets/StyleNode.h"
#include "widgets/TarnAdvGlowButton.h"

#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/Screenshot.h"
#include "tests/tools/HostSessionTest.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>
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
        // An installation with its style sets, so that the style editor has styles to work on:
        // the control reads them as it starts.
        session_.reset();
        InstallStyleSets();
        session_ = std::make_unique<THostSession>(folder_.File("install") + "/", "7.0.0.0");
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

    // A room taken off while the settings can still be written: what must not be lost.
    void TakeOffARoom(THostWindow& window)
    {
        window.SelectRow(1);
        session_->QueueTakeoff({{1200, 1200}, {2592, 1200}, {2592, 2232}, {1200, 2232}},
                               {"Enter", "Ctrl+F4"});
        window.Button("Area")->click();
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

    // The style sets an installation starts with, in the shared documents folder (which stays
    // writable).
    static void InstallStyleSets()
    {
        const std::filesystem::path file = DefaultStyleFilePath();
        std::filesystem::create_directories(file.parent_path());
        std::filesystem::copy_file(std::filesystem::path(TARN_HOST_PROGRAM).parent_path() /
                                       "StyleSets.ini",
                                   file, std::filesystem::copy_options::overwrite_existing);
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

    // Answers the next dialog with `answer` after `press` has pressed its buttons and its
    // picture is taken, and every dialog they open: messages with OK (the host's own boxes
    // recorded), other dialogs with Cancel.
    void AnswerWalk(int answer, std::function<void(QDialog&)> press = {})
    {
        script_->Push({"", [answer, press](QDialog& dialog) {
                           if (press)
                               press(dialog);
                           test::SaveTestScreenshot(dialog);
                           return answer;
                       }});
        AnswerTheRest();
    }
    void AnswerTheRest()
    {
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

    // The captions of the dialogs, not messages, that took an answer, in order.
    std::vector<std::string> DialogsShown() const
    {
        std::vector<std::string> dialogs;
        for (const TDialogRequest& request : script_->Asked())
            if (request.Text.empty())
                dialogs.push_back(request.Caption);
        return dialogs;
    }
    // The captions of every dialog and message that took an answer, in order, but for the
    // reports of failed saves.
    std::vector<std::string> ShownBesidesFailures() const
    {
        std::vector<std::string> shown;
        for (const TDialogRequest& request : script_->Asked())
            if (request.Text.find("Unable to write to") == std::string::npos)
                shown.push_back(request.Caption);
        return shown;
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
    TakeOffARoom(window);
    const std::vector<THostCell> cells = session_->Workbook().Cells;
    ASSERT_FALSE(cells.empty());
    const std::string project = session_->Workbook().Project;
    BlockSettings();

    // The update server offers an update, so that the update question is shown.
    test::TLoopbackHttpServer updates;
    updates.SetDefaultReply(
        {200, "<Result>4</Result><UpdFileName>sxl_upd.run</UpdFileName><UpdFileSize>30000"
              "</UpdFileSize><Files><File><Name>libSirvellaXL.so</Name><Path>{app}</Path>"
              "<Version>4294967294</Version></File></Files>"});
    const ScopedUpdateServer updateServer(updates.Address());

    // Each window is shown, its buttons pressed and answered (its first window with `answer`,
    // the others with Cancel), and the messages it raises with OK. Every save that fails is
    // reported once, by the part that saves: Setup's OK stores the Setup dialog's place, the
    // takeoff window's settings and the control's, printing the preview's and the takeoff
    // window's print settings; every other dialog its own place, the open dialog only on OK.
    // Setup's style backup names the file it could not create.
    const auto setup = [this](QDialog& d) {
        auto& dialog = dynamic_cast<TdlgAdvSetup_Base&>(d);
        dialog.btnDefault->click();
        dialog.pcSetup->setCurrentIndex(TdlgAdvSetup_Base::pgStyles);
        ASSERT_TRUE(dialog.btnBackup->isVisible());
        dialog.btnBackup->click();
        ASSERT_FALSE(script_->Asked().empty());
        EXPECT_NE(std::string::npos, script_->Asked().back().Text.find("StyleSets"))
            << script_->Asked().back().Text;
        dialog.btnRestore->click();
    };
    const auto preview = [](QDialog& d) {
        auto& dialog = dynamic_cast<TfrmAdvPrintPrvw&>(d);
        for (TTarnAdvGlowButton* button :
             {dialog.btnPrintOptions, dialog.btnMargins, dialog.btnFont, dialog.btnBorder,
              dialog.btnStyleLegend}) {
            EXPECT_TRUE(button->isEnabled()) << button->toolTip().toStdString();
            button->click();
        }
    };
    struct Case {
        const char* button;
        std::function<void(QDialog&)> press;
        int answer;
        std::vector<std::string> dialogs;
        size_t failedSaves;
    };
    const Case cases[] = {
        {"Setup", setup, mrOk, {"Sirvella XL Setup", "Backup Styles", "Restore Styles"}, 3},
        {"Scale", nullptr, mrOk, {"AutoScale", "Scale"}, 1},
        {"Print",
         preview,
         mrOk,
         {"Sirvella XL Print Preview", "Print Options", "Page Margins", "Font"},
         4},
        {"Manage Drawings", nullptr, mrOk, {"Sirvella XL Project/Drawing Manager"}, 1},
        {"Update Check", nullptr, mrCancel, {"Update Available"}, 1},
        {"Open Drawing", nullptr, mrCancel, {"Open Drawing File"}, 0},
    };
    for (const auto& [caption, press, answer, dialogs, failedSaves] : cases) {
        SCOPED_TRACE(caption);
        script_->Clear();
        hostMessages_.clear();
        AnswerWalk(answer, press);
        QPushButton* button = window.Button(caption);
        ASSERT_NE(nullptr, button);
        EXPECT_NO_THROW(button->click());
        QApplication::processEvents();
        EXPECT_EQ(dialogs, ShownBesidesFailures()) << Listed(ShownBesidesFailures());
        // Reported by the window that failed, never again by its caller or the host.
        const std::vector<std::string> failures = WriteFailures();
        EXPECT_EQ(failedSaves, failures.size()) << Listed(failures);
        EXPECT_TRUE(hostMessages_.empty()) << "the request itself went through";
        EXPECT_TRUE(window.isVisible());
    }
    test::SaveTestScreenshot(window);
    ExpectNothingLost(cells, project);
}

// OK in the open dialog with settings that cannot be written: the dialog says so itself and
// still closes with OK, so the drawing chosen opens; the caller's file open error, which is
// about the file, is not raised for it.
TEST_F(UnwritableSettingsTest, OpenDialogOkReportsItsFailedSaveAndTheChosenDrawingOpens)
{
    THostWindow window(*session_);
    window.show();
    const std::string folder = folder_.File("drawings");
    std::filesystem::create_directories(folder);
    const std::string plan = folder + "/plan.pdf";
    WriteHostTestPlan(plan);
    const std::vector<THostCell> cells = session_->Workbook().Cells;
    const int32_t drawings = session_->Control().Get("DrawingCount").lVal;
    BlockSettings();

    std::string settings;
    AnswerWalk(mrOk, [&](QDialog& d) {
        auto& dialog = dynamic_cast<TdlgShellOpenAdv&>(d);
        settings = dialog.INIFile();
        ASSERT_TRUE(dialog.GoToFolder(folder));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return dialog.JamShellList1->Loaded() &&
                       dialog.JamShellList1->SelectPath(QString::fromStdString(plan));
            },
            5000));
        dialog.UpdatePreview();
    });
    session_->QueueTakeoff({}, {"Ctrl+F4"});
    EXPECT_NO_THROW(window.Button("Open Drawing")->click());
    QApplication::processEvents();

    // The new drawing asks for its scale, which is cancelled.
    EXPECT_EQ((std::vector<std::string>{"Open Drawing File", "AutoScale", "Scale"}),
              ShownBesidesFailures())
        << Listed(ShownBesidesFailures());
    ASSERT_EQ(drawings + 1, session_->Control().Get("DrawingCount").lVal);
    EXPECT_EQ(
        "plan.pdf, Page 1",
        FromBSTR(session_->Control().Get("VisibleDrawingName", {TVariant::I4(drawings)}).bstrVal));
    // The dialog's own report comes as it closes, before the drawing loads; the takeoff window
    // and the scale dialog of the new drawing report theirs as they close.
    ASSERT_FALSE(settings.empty());
    ASSERT_GE(script_->Asked().size(), 2u);
    EXPECT_EQ((TDialogRequest{"", "Unable to write to " + settings}), script_->Asked()[1]);
    const std::vector<std::string> failures = WriteFailures();
    EXPECT_EQ(3, std::count(failures.begin(), failures.end(), "Unable to write to " + settings))
        << Listed(failures);
    for (const TDialogRequest& request : script_->Asked())
        EXPECT_EQ(std::string::npos, request.Text.find("BrowseDrawingFile")) << request.Text;
    EXPECT_TRUE(hostMessages_.empty());
    for (const std::string& message : qtMessages_)
        EXPECT_EQ(std::string::npos, message.find("Qt has caught an exception")) << message;
    ASSERT_EQ(cells.size(), session_->Workbook().Cells.size());
    for (size_t i = 0; i < cells.size(); ++i)
        EXPECT_EQ(cells[i].Takeoff, session_->Workbook().Cells[i].Takeoff) << cells[i].Ref;
}

// The dialogs a person opens from the takeoff window while it runs: the line colour and fill
// of the style bar, the selection colour, the style editor and the shortcut editor. Each is
// answered, closes, and the run is cancelled. The window reports its own failed save as it
// closes; each dialog, keeping its place in the settings file, reports its own once more.
TEST_F(UnwritableSettingsTest, TakeoffWindowDialogsReportTheirFailedSaveAndNothingIsLost)
{
    THostWindow window(*session_);
    window.show();
    TakeOffARoom(window);
    const std::vector<THostCell> cells = session_->Workbook().Cells;
    ASSERT_FALSE(cells.empty());
    const std::string project = session_->Workbook().Project;
    const std::string ref = session_->CurrentRef();
    BlockSettings();

    TfrmAdvOSTakeoffMulti& takeoff = session_->Control().TakeoffWindow();
    // Every button of the style editor, on a style of its own and a set of its own, and the
    // fill dialog of that style; the editor is then cancelled.
    const auto styleEditor = [](QDialog& d) {
        auto& editor = dynamic_cast<TdlgAdvStyleSet&>(d);
        TfrmAdvStyleSet& frame = *editor.StyleFrame;
        ASSERT_GT(frame.Root()->rowCount(), 0);
        QStandardItem* firstSet = frame.Root()->child(0);
        ASSERT_GT(firstSet->rowCount(), 0);
        frame.Select(static_cast<TStyleNode*>(firstSet->child(0)));
        frame.btnAddStyle->click();
        frame.btnMoveDown->click();
        frame.btnMoveUp->click();
        frame.FillButtonClick();
        frame.btnDelete->click();
        frame.btnAddGroup->click();
        frame.btnDelete->click();
        editor.btnBackup->click();
        editor.btnRestore->click();
    };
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
        {"style editor", [&] { return takeoff.Action("actChangeStyles"); }, styleEditor, mrCancel,
         2, 3},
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
        EXPECT_EQ(opened, DialogsShown().size()) << Listed(DialogsShown());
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
