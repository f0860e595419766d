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
#include "control/update/dlg_UpdateQuery.h"
#include "files/JamShellList.h"
#include "files/dlgAdvDwgMgr_OS.h"
#include "files/dlgShellOpenAdv.h"
#include "platform/settings/RegistryStore.h"
#include "platform/shell/ScriptedAnswers.h"
#include "takeoff/TakeoffStepDriver.h"
#include "takeoff/dlgAdvScaleDist.h"
#include "takeoff/dlgAdvScale_base.h"
#include "takeoff/dlg_AdvSetup_Base.h"
#include "takeoff/fAdvOSTakeoffMulti.h"
#include "ui/TarnAdvColorLookup.h"
#include "ui/TarnAdvFillStyleLookup.h"
#include "ui/TarnAdvFloatEdit.h"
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
#include <QGuiApplication>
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
#include <memory>

namespace tarn::testing_support {
namespace {

// The kinds of takeoff cells (as IsSirvellaCell names them) and the takeoff request of each.
const std::pair<std::string, std::string> kTakeoffKinds[] = {{"Count", "digitize_Count"},
                                                             {"Cont. Ln.", "digitize_ContLen"},
                                                             {"Sec. Ln.", "digitize_SecLen"},
                                                             {"Area", "digitize_Area"}};

// The host window's row of the takeoff a test makes.
constexpr int kTakeoffRow = 1;
// The CAD plan: a 100 x 100 square.
constexpr const char* kCadPlan = "0\nSECTION\n2\nENTITIES\n"
                                 "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n100\n21\n0\n"
                                 "0\nLINE\n8\n0\n10\n100\n20\n0\n11\n100\n21\n100\n"
                                 "0\nLINE\n8\n0\n10\n100\n20\n100\n11\n0\n21\n100\n"
                                 "0\nLINE\n8\n0\n10\n0\n20\n100\n11\n0\n21\n0\n"
                                 "0\nENDSEC\n0\nEOF\n";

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
        window.SelectRow(kTakeoffRow);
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
    // picture is taken, and every dialog they open as AnswerOther does.
    void AnswerWalk(int answer, std::function<void(QDialog&)> press = {})
    {
        script_->Push({"", [answer, press](QDialog& dialog) {
                           if (press)
                               press(dialog);
                           test::SaveTestScreenshot(dialog);
                           return answer;
                       }});
        AnswerByCaption({});
    }
    // What the walk does in the first window of a caption: presses its buttons, then answers.
    struct TPress {
        std::string Caption;
        std::function<void(QDialog&)> Press;
        int Answer;
    };
    // Answers the dialogs to come: the first of each caption in `presses` as given, any other
    // as AnswerOther does.
    void AnswerByCaption(std::vector<TPress> presses)
    {
        auto pending = std::make_shared<std::vector<TPress>>(std::move(presses));
        for (int i = 0; i < 40; ++i)
            script_->Push({"", [this, pending](QDialog& dialog) {
                               const auto own = std::find_if(
                                   pending->begin(), pending->end(), [&dialog](const TPress& p) {
                                       return dialog.windowTitle().toStdString() == p.Caption;
                                   });
                               if (own == pending->end())
                                   return AnswerOther(dialog);
                               const TPress press = *own;
                               pending->erase(own);
                               if (press.Press)
                                   press.Press(dialog);
                               test::SaveTestScreenshot(dialog);
                               return press.Answer;
                           }});
    }
    // In a scale dialog: the factor typed in (its dialog cancelled), then the scale measured on
    // the drawing between two points whose distance kScaleDistance types in.
    std::function<void(QDialog&)> ScalePress(TTarnRealPoint from, TTarnRealPoint to)
    {
        return [this, from, to](QDialog& d) {
            auto& dialog = dynamic_cast<TdlgAdvScale_base&>(d);
            dialog.btnManual->click();
            session_->QueueTakeoff({from, to}, {});
            dialog.btnDigitize->click();
        };
    }
    inline static const TPress kScaleDistance{
        "Scale Distance",
        [](QDialog& d) { dynamic_cast<TdlgAdvScaleDist&>(d).edDistance->setText("10"); }, mrOk};

    // Messages with OK (the host's own boxes recorded), other dialogs with Cancel, once their
    // picture is taken.
    int AnswerOther(QDialog& dialog)
    {
        test::SaveTestScreenshot(dialog);
        if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
            hostMessages_.push_back(box->text().toStdString());
            return 1;
        }
        return dialog.property("tarnMessage").isValid() ? 1 : 2;
    }

    // What must not be lost: the workbook and what the control itself holds for it.
    struct THeld {
        std::vector<THostCell> Workbook;
        // Each takeoff cell's quantity and takeoff text as the control reports them.
        std::vector<THostCell> Control;
        std::string Project;
    };
    // The workbook and, read through the interface as the add-in reads it, the project text and
    // each takeoff cell of the workbook: the cell made current, the takeoff request of its kind
    // accepted as it stands (from a quantity of 0, so that the control measures it), then
    // DrawingData. The dialogs of the reading are answered here; the script's records are
    // cleared after it.
    THeld Held()
    {
        THeld held{session_->Workbook().Cells, {}, {}};
        script_->Clear();
        for (int i = 0; i < 10; ++i)
            script_->Push({"", [](QDialog& dialog) {
                               return dialog.property("tarnMessage").isValid() ? 1 : 2;
                           }});
        const std::string current = session_->CurrentRef();
        for (const THostCell& cell : held.Workbook) {
            // The kind as the add-in learns it, from the cell's text.
            const std::string kind = session_->Display(cell).Kind;
            SelectAfresh(cell.Ref);
            const auto member =
                std::find_if(std::begin(kTakeoffKinds), std::end(kTakeoffKinds),
                             [&kind](const auto& known) { return kind == known.first; });
            if (member == std::end(kTakeoffKinds)) {
                ADD_FAILURE() << cell.Ref << " is no takeoff cell: " << kind;
                continue;
            }
            session_->QueueTakeoff({}, {"Ctrl+F4"});
            const THostCallResult call =
                session_->Control().Invoke(member->second, DISPATCH_METHOD, {TVariant::R8(0)});
            EXPECT_TRUE(call.Succeeded()) << cell.Ref << ": " << call.FailureText();
            EXPECT_EQ(1, call.Value.lVal) << cell.Ref;
            held.Control.push_back(
                {cell.Ref, call.InOut.size() == 1 ? call.InOut[0].second.Deref().dblVal : -1,
                 FromBSTR(session_->Control().Get("DrawingData").bstrVal)});
        }
        if (!current.empty())
            SelectAfresh(current);
        held.Project = THostWorkbook::AssembleProject(session_->Control());
        script_->Clear();
        return held;
    }
    // Makes the cell current as read from the control's cell list: the control keeps its
    // record of the current cell when that cell is named again, so another cell is named
    // first.
    void SelectAfresh(const std::string& ref)
    {
        session_->Control().Set("SRC", {TVariant::Str("Sheet1!$A$1")});
        session_->SelectCell(ref);
    }

    // No error reached Qt's event dispatch, and neither the workbook nor the control lost
    // anything of what they held.
    void ExpectNothingLost(const THeld& before)
    {
        for (const std::string& message : qtMessages_)
            EXPECT_EQ(std::string::npos, message.find("Qt has caught an exception")) << message;
        const THeld now = Held();
        const auto expectSame = [](const std::vector<THostCell>& was,
                                   const std::vector<THostCell>& is, const char* holder) {
            ASSERT_EQ(was.size(), is.size()) << holder;
            for (size_t i = 0; i < was.size(); ++i) {
                EXPECT_EQ(was[i].Ref, is[i].Ref) << holder;
                EXPECT_EQ(was[i].Takeoff, is[i].Takeoff) << holder << " " << was[i].Ref;
                EXPECT_EQ(was[i].Quantity, is[i].Quantity) << holder << " " << was[i].Ref;
            }
        };
        expectSame(before.Workbook, now.Workbook, "the workbook");
        expectSame(before.Control, now.Control, "the control");
        EXPECT_EQ(before.Project, now.Project) << "the control's project text";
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
    ASSERT_FALSE(session_->Workbook().Cells.empty());
    const THeld held = Held();
    BlockSettings();

    // The update server offers an update, so that the update question is shown.
    test::TLoopbackHttpServer updates;
    updates.SetDefaultReply(
        {200, "<Result>4</Result><UpdFileName>sxl_upd.run</UpdFileName><UpdFileSize>30000"
              "</UpdFileSize><Files><File><Name>libSirvellaXL.so</Name><Path>{app}</Path>"
              "<Version>4294967294</Version></File></Files>"});
    const ScopedUpdateServer updateServer(updates.Address());

    // Each window is shown, its buttons that keep settings pressed and answered, the dialogs
    // they open cancelled and the messages answered with OK. Every save that fails is reported
    // once, by the part that saves: Setup's OK stores the Setup dialog's place, the takeoff
    // window's settings and the control's, printing the preview's and the takeoff window's
    // print settings; every other dialog its own place, the open dialog only on OK (its view
    // buttons, pressed, are kept then). Setup's style backup names the file it could not
    // create.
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
    // The manager's shortcut editor (the drawing, which holds a takeoff, is neither scaled nor
    // turned here).
    const auto manager = [](QDialog& d) {
        dynamic_cast<TdlgAdvDwgMgr_OS&>(d).mniEditShortcuts->trigger();
    };
    const auto update = [](QDialog& d) {
        auto& dialog = dynamic_cast<TfrmUpdateQuery&>(d);
        dialog.SetUpdateRequest(2);
        dialog.btnOK->click();
    };
    const auto open = [](QDialog& d) {
        auto& dialog = dynamic_cast<TdlgShellOpenAdv&>(d);
        for (TTarnAdvGlowButton* button :
             {dialog.ListBtn, dialog.DetailsBtn, dialog.PreviewBtn, dialog.PreviewBtn})
            button->click();
    };
    struct Case {
        const char* name;
        const char* button;
        std::vector<TPress> presses;
        std::vector<std::string> shown;
        size_t failedSaves;
    };
    const Case cases[] = {
        {"Setup",
         "Setup",
         {{"Sirvella XL Setup", setup, mrOk}},
         {"Sirvella XL Setup", "Backup Styles", "Restore Styles"},
         3},
        {"Scale",
         "Scale",
         {{"Scale", ScalePress({1200, 1200}, {2592, 1200}), mrCancel}, kScaleDistance},
         {"AutoScale", "Scale", "Enter Scale Factor", "Scale", "Scale Distance"},
         4},
        {"Print",
         "Print",
         {{"Sirvella XL Print Preview", preview, mrOk}},
         {"Sirvella XL Print Preview", "Print Options", "Page Margins", "Font"},
         4},
        {"Manage Drawings",
         "Manage Drawings",
         {{"Sirvella XL Project/Drawing Manager", manager, mrOk}},
         {"Sirvella XL Project/Drawing Manager", "Edit Keyboard Shortcuts"},
         2},
        {"Update Check",
         "Update Check",
         {{"Update Available", update, mrOk}},
         {"Update Available"},
         1},
        {"Open Drawing",
         "Open Drawing",
         {{"Open Drawing File", open, mrCancel}},
         {"Open Drawing File"},
         0},
    };
    for (const auto& [name, caption, presses, shown, failedSaves] : cases) {
        SCOPED_TRACE(name);
        script_->Clear();
        hostMessages_.clear();
        window.SelectRow(kTakeoffRow);
        AnswerByCaption(presses);
        QPushButton* button = window.Button(caption);
        ASSERT_NE(nullptr, button);
        EXPECT_NO_THROW(button->click());
        QApplication::processEvents();
        EXPECT_EQ(shown, ShownBesidesFailures()) << Listed(ShownBesidesFailures());
        // Reported by the window that failed, never again by its caller or the host.
        const std::vector<std::string> failures = WriteFailures();
        EXPECT_EQ(failedSaves, failures.size()) << Listed(failures);
        EXPECT_TRUE(hostMessages_.empty()) << "the request itself went through";
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(nullptr, QGuiApplication::overrideCursor()) << "no hourglass is left";
        ExpectNothingLost(held);
    }
    test::SaveTestScreenshot(window);
}

// The scale dialog of a CAD drawing, with the dialogs it opens: the factor typed in and the
// scale measured on the drawing, whose distance dialog reports its failed save as the
// measuring window does.
TEST_F(UnwritableSettingsTest, CadScaleDialogsReportTheirFailedSaveAndNothingIsLost)
{
    THostWindow window(*session_);
    window.show();
    // A CAD drawing opened into the project (its drawing unit set) with a count on it.
    const std::string plan = folder_.File("cadplan.dxf");
    std::ofstream(plan, std::ios::binary) << kCadPlan;
    THostSession::QueueAnswer(mrOk, "Open Drawing File", plan);
    THostSession::QueueAnswer(mrOk, "CAD Drawing Unit", "1");
    session_->QueueTakeoff({}, {"Ctrl+F4"});
    window.Button("Open Drawing")->click();
    window.SelectRow(kTakeoffRow);
    session_->QueueTakeoff({{50, 50}}, {"Ctrl+F4"});
    window.Button("Count")->click();
    ASSERT_EQ(1u, session_->Workbook().Cells.size()) << Listed(ShownBesidesFailures());
    const THeld held = Held();
    BlockSettings();

    script_->Clear();
    AnswerByCaption({{"CAD Drawing Unit", ScalePress({0, 0}, {100, 0}), mrCancel}, kScaleDistance});
    EXPECT_NO_THROW(window.Button("Scale")->click());
    QApplication::processEvents();
    EXPECT_EQ((std::vector<std::string>{"CAD Drawing Unit", "Enter Scale Factor", "Scale",
                                        "Scale Distance"}),
              ShownBesidesFailures())
        << Listed(ShownBesidesFailures());
    const std::vector<std::string> failures = WriteFailures();
    EXPECT_EQ(4u, failures.size()) << Listed(failures);
    EXPECT_TRUE(hostMessages_.empty());
    ExpectNothingLost(held);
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
    ASSERT_FALSE(session_->Workbook().Cells.empty());
    const THeld held = Held();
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
        // The captions of the dialogs opened, not the messages.
        std::vector<std::string> opened;
        size_t failedSaves;
    };
    const Case cases[] = {
        {"the window alone", nullptr, nullptr, mrCancel, {}, 1},
        {"line colour",
         [&] { return takeoff.mnuColor; },
         [](QDialog& d) { dynamic_cast<Tdlg_SelectColor&>(d).agbMore->click(); },
         mrOk,
         {"Select Color"},
         2},
        {"fill style",
         [&] { return takeoff.mnuFillStyle; },
         nullptr,
         mrCancel,
         {"Select Fill Pattern"},
         2},
        {"selection colour",
         [&] { return takeoff.mnuSelectionColor; },
         nullptr,
         mrCancel,
         {"Select Color"},
         2},
        {"style editor",
         [&] { return takeoff.Action("actChangeStyles"); },
         styleEditor,
         mrCancel,
         {"Style Sets", "Select Fill Pattern"},
         3},
        {"shortcut editor",
         [&] { return takeoff.mnuEditShortcuts; },
         [](QDialog& d) { dynamic_cast<TdlgAdvShortcutEditor&>(d).btnChange->click(); },
         mrOk,
         {"Edit Keyboard Shortcuts", "\"90 Degree Snap\""},
         3},
    };
    for (const auto& [name, item, press, answer, opened, failedSaves] : cases) {
        SCOPED_TRACE(name);
        script_->Clear();
        hostMessages_.clear();
        AnswerWalk(answer, press);
        // The request the host's Area button makes, with the window's menu item chosen and
        // the run cancelled by steps of this test.
        session_->QueueTakeoffStep([&] {
            if (!item)
                return;
            QAction* action = item();
            ASSERT_NE(nullptr, action);
            EXPECT_TRUE(action->isEnabled());
            test::SaveTestScreenshot(takeoff);
            action->trigger();
        });
        session_->QueueTakeoffStep([&] { takeoff.Action("actCancel")->trigger(); });
        session_->SelectCell(ref);
        int result = 0;
        EXPECT_NO_THROW(result = session_->Takeoff("digitize_Area"));
        EXPECT_EQ(mrCancel, result);
        QApplication::processEvents();
        EXPECT_EQ(opened, DialogsShown()) << Listed(DialogsShown());
        EXPECT_FALSE(takeoff.isVisible());
        const std::vector<std::string> failures = WriteFailures();
        EXPECT_EQ(failedSaves, failures.size()) << Listed(failures);
        EXPECT_TRUE(hostMessages_.empty());
        ExpectNothingLost(held);
    }
}

// The dialogs a person opens from Setup (the shortcut editor, the selection colour) and from the
// drawing manager (the line dialog of a new arrow): each reports its failed save once, itself,
// and its caller goes on, is cancelled and reports its own.
TEST_F(UnwritableSettingsTest, DialogsOfSetupAndTheDrawingManagerReportTheirFailedSaveOnce)
{
    THostWindow window(*session_);
    window.show();
    // The cell the requests work on is the control's current cell from the start: the project
    // text names its drawing. The drawing has been shown in the manager before (scaling it
    // from the manager hands the manager's entries to the control, with the drawing's first
    // opening behind it).
    session_->SelectCell("Sheet1!$B$2");
    script_->Push({"Sirvella XL Project/Drawing Manager", [](QDialog& d) {
                       auto& manager = dynamic_cast<TdlgAdvDwgMgr_OS&>(d);
                       manager.lbDrawings->setCurrentRow(0);
                       manager.lbDrawingsClick();
                       return static_cast<int>(mrOk);
                   }});
    window.Button("Manage Drawings")->click();
    const THeld held = Held();
    BlockSettings();

    // The manager's scale of its first drawing, which holds no takeoff.
    const auto scaleDrawing = [](QDialog& d) {
        auto& manager = dynamic_cast<TdlgAdvDwgMgr_OS&>(d);
        ASSERT_GT(manager.lbDrawings->count(), 0);
        manager.lbDrawings->setCurrentRow(0);
        manager.lbDrawingsClick();
        QAction* scale = manager.Action("actScaleDrawing");
        ASSERT_NE(nullptr, scale);
        EXPECT_TRUE(scale->isEnabled());
        scale->trigger();
    };
    struct Case {
        const char* name;
        const char* button;
        std::function<void(QDialog&)> press;
        // The captions of the dialogs opened, not the messages.
        std::vector<std::string> opened;
        size_t failedSaves;
    };
    const Case cases[] = {
        {"Setup alone", "Setup", nullptr, {"Sirvella XL Setup"}, 1},
        {"shortcut editor",
         "Setup",
         [](QDialog& d) { dynamic_cast<TdlgAdvSetup_Base&>(d).btnEditShortcuts->click(); },
         {"Sirvella XL Setup", "Edit Keyboard Shortcuts"},
         2},
        {"selection colour",
         "Setup",
         [](QDialog& d) {
             dynamic_cast<TdlgAdvSetup_Base&>(d).clSelectionColor->Button()->click();
         },
         {"Sirvella XL Setup", "Select Color"},
         2},
        {"manager alone", "Manage Drawings", nullptr, {"Sirvella XL Project/Drawing Manager"}, 1},
        {"arrow line",
         "Manage Drawings",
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
         {"Sirvella XL Project/Drawing Manager", "Arrow Properties"},
         2},
        {"drawing scaled",
         "Manage Drawings",
         scaleDrawing,
         {"Sirvella XL Project/Drawing Manager", "Scale"},
         2},
    };
    for (const auto& [name, button, press, opened, failedSaves] : cases) {
        SCOPED_TRACE(name);
        script_->Clear();
        hostMessages_.clear();
        AnswerWalk(mrCancel, press);
        EXPECT_NO_THROW(window.Button(button)->click());
        QApplication::processEvents();
        EXPECT_EQ(opened, DialogsShown()) << Listed(DialogsShown());
        const std::vector<std::string> failures = WriteFailures();
        EXPECT_EQ(failedSaves, failures.size()) << Listed(failures);
        EXPECT_TRUE(hostMessages_.empty());
        EXPECT_TRUE(window.isVisible());
        ExpectNothingLost(held);
    }
}

} // namespace
} // namespace tarn::testing_support
