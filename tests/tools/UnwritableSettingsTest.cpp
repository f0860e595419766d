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
#include "platform/settings/RegistryStore.h"
#include "platform/shell/ScriptedAnswers.h"

#include "tests/support/Screenshot.h"
#include "tests/tools/HostSessionTest.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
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
        script_->Push(answer);
        for (int i = 0; i < 40; ++i)
            script_->Push({"", [this](QDialog& dialog) {
                               test::SaveTestScreenshot(dialog);
                               if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
                                   hostMessages_.push_back(box->text().toStdString());
                                   return 1;
                               }
                               return dialog.property("tarnMessage").isValid() ? 1 : 2;
                           }});
        QPushButton* button = window.Button(caption);
        ASSERT_NE(nullptr, button);
        EXPECT_NO_THROW(button->click());
        QApplication::processEvents();
        // Reported by the window that failed, never again by its caller or the host.
        const std::vector<std::string> failures = WriteFailures();
        std::string listed;
        for (const std::string& text : failures)
            listed += "\n  " + text;
        EXPECT_EQ(failedSaves, failures.size()) << listed;
        EXPECT_TRUE(hostMessages_.empty()) << "the request itself went through";
        EXPECT_TRUE(window.isVisible());
    }
    test::SaveTestScreenshot(window);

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

} // namespace
} // namespace tarn::testing_support
