// The host's window mode in-process: the table of cells with the request buttons, an area
// taken off on the sample plan through the Area button with clicks queued for the takeoff
// window, and the row then showing the kind, scale, quantity and takeoff text; the Scale and
// Manage Drawings buttons leaving the workbook with each cell as the control holds it; a
// workbook the File menu cannot open leaving the open one to be saved unchanged; closing with
// changes asking whether to save them.

#include "tools/host/HostWindow.h"
#include "tools/host/HostSession.h"

#include "Components/oem/FormatSettings.h"
#include "Components/oem/TarnNumbers.h"
#include "control/update/TarnUpdate.h"
#include "platform/qt/QtConvert.h"
#include "platform/settings/RegistryStore.h"
#include "platform/shell/ScriptedAnswers.h"

#include "tests/files/DrawingTestFiles.h"
#include "tests/support/Screenshot.h"
#include "tests/tools/HostSessionTest.h"

#include "files/dlgAdvDwgMgr_OS.h"
#include "model/LineList.h"
#include "takeoff/fAdvOSTakeoffMulti.h"
#include "tools/host/HostWorkbook.h"

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

namespace tarn::testing_support {
namespace {

class HostWindowTest : public THostSessionTest {
protected:
    // The room of the sample plan taken off as an area in the row's cell.
    void TakeOffRoom(THostWindow& window, int row)
    {
        window.SelectRow(row);
        session_->QueueTakeoff({{1200, 1200}, {2592, 1200}, {2592, 2232}, {1200, 2232}},
                               {"Enter", "Ctrl+F4"});
        window.Button("Area")->click();
    }

    // The sample workbook with the room taken off in Sheet1!$B$3, saved as good.json by the
    // host; its bytes.
    std::string SavedWorkbook()
    {
        session_->OpenWorkbook(TARN_HOST_SAMPLE_DIR "/Sample.takeoff.json");
        {
            THostWindow window(*session_);
            TakeOffRoom(window, 1);
        }
        session_->SaveWorkbook(folder_.File("good.json"));
        return ReadAll(folder_.File("good.json"));
    }

    // Triggers the File menu's action of that text, as its menu item or shortcut does.
    static void TriggerFileAction(THostWindow& window, const QString& text)
    {
        for (QAction* action : window.findChildren<QAction*>())
            if (action->text() == text) {
                action->trigger();
                return;
            }
        ADD_FAILURE() << "no action " << text.toStdString();
    }

    // A new host on the same folders, as after the person closed the program and started it
    // again, with the workbook `file` opened.
    void RestartWith(const std::string& file)
    {
        session_.reset();
        session_ = std::make_unique<THostSession>(folder_.File("install") + "/", "7.0.0.0");
        session_->OpenWorkbook(file);
    }

    // The takeoff text the control gives for `ref`.
    std::string ControlText(const std::string& ref)
    {
        session_->SelectCell(ref);
        return FromBSTR(session_->Control().Get("DrawingData").Deref().bstrVal);
    }

    // The points of a takeoff text's point lines ("3," action "," X "," Y), in order.
    static std::vector<TTarnRealPoint> TextPoints(const std::string& text)
    {
        std::vector<TTarnRealPoint> points;
        for (const std::string& line : SplitLines(text)) {
            double x = 0, y = 0;
            int action = 0;
            if (std::sscanf(line.c_str(), "3,%d,%lf,%lf", &action, &x, &y) == 3)
                points.push_back({x, y});
        }
        return points;
    }

    // Saves the workbook as `name` and reads it back.
    THostWorkbook SavedAndRead(const std::string& name)
    {
        session_->SaveWorkbook(folder_.File(name));
        THostWorkbook read;
        read.Read(folder_.File(name));
        return read;
    }

    // The Scale button on the selected row, answered with the factor `factor` after the
    // notice that the drawing's scale may be wrong.
    static void AnswerScale(const std::string& factor)
    {
        THostSession::QueueAnswer(1, "AutoScale", "");
        THostSession::QueueAnswer(1, "Scale", factor);
    }

    // The next workbook file dialog chooses `file`.
    void ChooseWorkbookFile(const std::string& file)
    {
        script_->Push({"Open Workbook", [file](QDialog& dialog) {
                           static_cast<QFileDialog&>(dialog).selectFile(
                               QString::fromStdString(file));
                           return static_cast<int>(QDialog::Accepted);
                       }});
    }
};

TEST_F(HostWindowTest, AreaButtonTakesOffTheSelectedCellAndTheRowShowsIt)
{
    session_->OpenWorkbook(TARN_HOST_SAMPLE_DIR "/Sample.takeoff.json");
    THostWindow window(*session_);
    window.show();
    EXPECT_EQ("Takeoff Host - Sample.takeoff.json", window.windowTitle().toStdString());

    const char* captions[] = {"Count", "Cont. Ln.",    "Sec. Ln.",        "Area",
                              "Scale", "Open Drawing", "Manage Drawings", "Print",
                              "Setup", "Update Check"};
    for (const char* caption : captions)
        EXPECT_NE(nullptr, window.Button(caption)) << caption;
    QTableWidget& table = *window.Table();
    ASSERT_EQ(20, table.rowCount());
    EXPECT_EQ("Sheet1!$B$3", table.item(1, 0)->text().toStdString());

    // Office 101 of the sample plan (576 pixels per inch, 1/8" = 1'-0"): 1392 by 1032 pixels
    // inside its walls, 19'-4" by 14'-4".
    window.SelectRow(1);
    session_->QueueTakeoff({{1200, 1200}, {2592, 1200}, {2592, 2232}, {1200, 2232}},
                           {"Enter", "Ctrl+F4"});
    const size_t unanswered = script_->Unanswered().size();
    window.Button("Area")->click();
    EXPECT_EQ(unanswered, script_->Unanswered().size());

    EXPECT_EQ("Area", table.item(1, 1)->text().toStdString());
    EXPECT_EQ("1/8\"", table.item(1, 2)->text().toStdString());
    const THostCell* cell = session_->Workbook().Find("Sheet1!$B$3");
    ASSERT_NE(nullptr, cell);
    EXPECT_NEAR(19.0 * 14 + (4.0 * 14 + 4 * 19) / 12 + 16.0 / 144, cell->Quantity, 0.01);
    EXPECT_EQ(table.item(1, 3)->text().toStdString(), FloatToStr(cell->Quantity));
    EXPECT_TRUE(table.item(1, 4)->text().startsWith("//Drawing Data// | 1,"));
    EXPECT_EQ("", table.item(0, 1)->text().toStdString());
    test::SaveScreenshot(window, "host_window_area_takeoff");
}

// The Scale button on a measured cell, the new scale typed or measured on the sheet: the row,
// and the workbook saved and read back, show the cell at the new scale with its quantity
// measured again and the control's new text.
TEST_F(HostWindowTest, ScaleButtonOnAMeasuredCellStoresItAtTheNewScale)
{
    struct TCase {
        const char* Name;
        std::function<void()> Answer;
    };
    const TCase cases[] = {
        {"typed", [] { AnswerScale("48"); }},
        // An inch of the sample plan (576 pixels) measured as 4'.
        {"measured",
         [this] {
             AnswerScale("AutoScale");
             THostSession::QueueAnswer(1, "Scale", "");
             session_->QueueTakeoff({{1152, 4248}, {1728, 4248}}, {});
             THostSession::QueueAnswer(1, "Scale Distance", "4");
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        session_->OpenWorkbook(TARN_HOST_SAMPLE_DIR "/Sample.takeoff.json");
        THostWindow window(*session_);
        window.show();
        TakeOffRoom(window, 1);
        const double measured = session_->Workbook().Find("Sheet1!$B$3")->Quantity;

        // 1/8" to 1/4": every length halves, the area is a quarter.
        c.Answer();
        window.SelectRow(1);
        window.Button("Scale")->click();
        EXPECT_TRUE(script_->PendingCaptions().empty());

        const THostCell* cell = session_->Workbook().Find("Sheet1!$B$3");
        ASSERT_NE(nullptr, cell);
        EXPECT_NEAR(measured / 4, cell->Quantity, 1e-9 * measured);
        EXPECT_EQ(FromBSTR(session_->Control().Get("DrawingData").Deref().bstrVal), cell->Takeoff);
        QTableWidget& table = *window.Table();
        EXPECT_EQ("1/4\"", table.item(1, 2)->text().toStdString());
        EXPECT_EQ(FloatToStr(cell->Quantity), table.item(1, 3)->text().toStdString());
        test::SaveScreenshot(window, QString("host_window_scale_%1_on_measured_cell").arg(c.Name));

        session_->SaveWorkbook(folder_.File("scaled.json"));
        THostWorkbook read;
        read.Read(folder_.File("scaled.json"));
        ASSERT_NE(nullptr, read.Find("Sheet1!$B$3"));
        EXPECT_EQ(cell->Quantity, read.Find("Sheet1!$B$3")->Quantity);
        EXPECT_EQ(cell->Takeoff, read.Find("Sheet1!$B$3")->Takeoff);
        // The text holds the new scale: the cell opened again measures the quarter.
        session_->SelectCell("Sheet1!$B$4");
        session_->SelectCell("Sheet1!$B$3");
        session_->QueueTakeoff({}, {"Ctrl+F4"});
        EXPECT_EQ(1, session_->Takeoff("digitize_Area"));
        EXPECT_NEAR(measured / 4, session_->Workbook().Find("Sheet1!$B$3")->Quantity,
                    1e-9 * measured);
    }
}

// The Scale button whose measuring run turns the scan that already holds an area: the area's
// points turn with the page, and the workbook, saved and read back, holds the turned text the
// control holds; opened by a new host, the area reads back turned and is accepted unchanged at
// its quantity.
TEST_F(HostWindowTest, ScaleButtonWhoseRunTurnsTheScanStoresTheTurnedArea)
{
    // 1000 x 600 pixels at 200 per inch; the area 400 x 200 pixels, 2" x 1" of sheet, at
    // 1/4" = 1'-0" is 8' x 4'.
    WriteTestTiff(folder_.File("scan.tif"), 1000, 600, 1);
    THostWindow window(*session_);
    window.show();
    window.SelectRow(0);
    THostSession::QueueAnswer(1, "Open Drawing File", folder_.File("scan.tif"));
    AnswerScale("48");
    session_->QueueTakeoff({}, {"Ctrl+F4"});
    window.Button("Open Drawing")->click();
    session_->QueueTakeoff({{100, 100}, {500, 100}, {500, 300}, {100, 300}}, {"Enter", "Ctrl+F4"});
    window.Button("Area")->click();
    const std::string area = "Sheet1!$B$2";
    ASSERT_NE(nullptr, session_->Workbook().Find(area));
    EXPECT_NEAR(32, session_->Workbook().Find(area)->Quantity, 1e-9);
    const std::vector<TTarnRealPoint> before = TextPoints(session_->Workbook().Find(area)->Takeoff);
    ASSERT_EQ(5u, before.size());

    // The scale of the next row measured: in its run the page is turned a quarter clockwise
    // before the two points.
    window.SelectRow(1);
    AnswerScale("AutoScale");
    THostSession::QueueAnswer(1, "Scale", "");
    THostSession::QueueAnswer(1, "Scale Distance", "10");
    TfrmAdvOSTakeoffMulti& takeoff = session_->Control().TakeoffWindow();
    session_->QueueTakeoffStep([&takeoff] { takeoff.Action("actRotCW90")->trigger(); });
    session_->QueueTakeoff({{100, 100}, {100, 500}}, {});
    window.Button("Scale")->click();
    EXPECT_TRUE(script_->PendingCaptions().empty());

    // A quarter turn clockwise takes (x, y) of the 600 pixels high page to (600 - y, x).
    std::vector<TTarnRealPoint> turned;
    for (const TTarnRealPoint& p : before)
        turned.push_back({600 - p.Y, p.X});
    const std::string held = ControlText(area);
    EXPECT_EQ(turned, TextPoints(held));
    EXPECT_EQ(FromQString(ToQString(held).replace(QStringLiteral("\r\n"), QStringLiteral(" | "))),
              FromQString(window.Table()->item(0, 4)->text()));
    test::SaveTestScreenshot(window);
    THostWorkbook saved = SavedAndRead("turned.json");
    ASSERT_NE(nullptr, saved.Find(area));
    EXPECT_EQ(held, saved.Find(area)->Takeoff);
    EXPECT_NEAR(32, saved.Find(area)->Quantity, 1e-9);

    RestartWith(folder_.File("turned.json"));
    EXPECT_EQ(held, ControlText(area));
    session_->QueueTakeoff({}, {"Ctrl+F4"});
    EXPECT_EQ(1, session_->Takeoff("digitize_Area"));
    EXPECT_NEAR(32, session_->Workbook().Find(area)->Quantity, 1e-9);
    EXPECT_EQ(turned, TextPoints(session_->Workbook().Find(area)->Takeoff));
}

// The Manage Drawings button over a measured cell, the manager closed with OK (its Scale and
// Rotate are not offered for a drawing that holds takeoff cells), then the Scale button on
// that cell: the cell is still an area and is measured at the new scale; the row, the workbook
// saved and read back, and a new host that opens it all hold the control's quantity and text.
TEST_F(HostWindowTest, ManageDrawingsButtonLeavesTheMeasuredCellToBeRescaled)
{
    session_->OpenWorkbook(TARN_HOST_SAMPLE_DIR "/Sample.takeoff.json");
    THostWindow window(*session_);
    window.show();
    TakeOffRoom(window, 1);
    const std::string room = "Sheet1!$B$3";
    const double measured = session_->Workbook().Find(room)->Quantity;

    bool offered = true;
    script_->Push({"Sirvella XL Project/Drawing Manager", [&offered](QDialog& d) {
                       auto& manager = dynamic_cast<TdlgAdvDwgMgr_OS&>(d);
                       manager.pcMain->setCurrentWidget(manager.tsDrawings);
                       manager.SetDrawingIndex(0);
                       offered = manager.Action("actScaleDrawing")->isEnabled() ||
                                 manager.Action("actRotateDrawing")->isEnabled();
                       manager.edDescription->setText(QStringLiteral("Ground floor"));
                       test::SaveTestScreenshot(manager);
                       return static_cast<int>(mrOk);
                   }});
    window.SelectRow(1);
    window.Button("Manage Drawings")->click();
    EXPECT_FALSE(offered);
    EXPECT_EQ("Area", FromBSTR(session_->Control().Get("CellType").Deref().bstrVal));

    // 1/8" to 1/4": the area is a quarter.
    AnswerScale("48");
    window.Button("Scale")->click();
    EXPECT_TRUE(script_->PendingCaptions().empty());
    const THostCell* cell = session_->Workbook().Find(room);
    ASSERT_NE(nullptr, cell);
    EXPECT_NEAR(measured / 4, cell->Quantity, 1e-9 * measured);
    const std::string held = ControlText(room);
    EXPECT_EQ(held, cell->Takeoff);
    QTableWidget& table = *window.Table();
    EXPECT_EQ("Area", table.item(1, 1)->text().toStdString());
    EXPECT_EQ("1/4\"", table.item(1, 2)->text().toStdString());
    EXPECT_EQ(FloatToStr(cell->Quantity), table.item(1, 3)->text().toStdString());
    test::SaveTestScreenshot(window);
    THostWorkbook saved = SavedAndRead("managed.json");
    ASSERT_NE(nullptr, saved.Find(room));
    EXPECT_EQ(cell->Quantity, saved.Find(room)->Quantity);
    EXPECT_EQ(held, saved.Find(room)->Takeoff);

    RestartWith(folder_.File("managed.json"));
    EXPECT_EQ(held, ControlText(room));
    EXPECT_EQ("Area", FromBSTR(session_->Control().Get("CellType").Deref().bstrVal));
    session_->QueueTakeoff({}, {"Ctrl+F4"});
    EXPECT_EQ(1, session_->Takeoff("digitize_Area"));
    EXPECT_NEAR(measured / 4, session_->Workbook().Find(room)->Quantity, 1e-9 * measured);
}

TEST_F(HostWindowTest, AWorkbookTheFileMenuCannotOpenLeavesTheOpenOneToBeSaved)
{
    const std::string saved = SavedWorkbook();
    std::string damaged = saved;
    const size_t at = damaged.find("PathCount=1\\r");
    ASSERT_NE(at, std::string::npos);
    damaged.replace(at, 11, "PathCount=7");
    std::ofstream(folder_.File("bad.json"), std::ios::binary) << damaged;

    THostWindow window(*session_);
    window.show();
    script_->Clear();
    ChooseWorkbookFile(folder_.File("bad.json"));
    script_->Push({"Takeoff Host - good.json", [](QDialog& box) {
                       test::SaveScreenshot(box, "host_failed_open_message");
                       return static_cast<int>(mrOk);
                   }});
    TriggerFileAction(window, "&Open Workbook...");
    ASSERT_EQ(2u, script_->Asked().size());
    const std::string& message = script_->Asked()[1].Text;
    EXPECT_EQ(0u,
              message.rfind("Workbook " + folder_.File("bad.json") +
                                ": the project text cannot be loaded: PathCount=7 (project line ",
                            0))
        << message;
    EXPECT_EQ("Takeoff Host - good.json", window.windowTitle().toStdString());
    EXPECT_EQ(1, session_->Control().Get("DrawingCount").lVal);
    EXPECT_EQ("Area", window.Table()->item(1, 1)->text().toStdString());
    test::SaveScreenshot(window, "host_window_after_failed_open");

    TriggerFileAction(window, "&Save Workbook");
    EXPECT_EQ(saved, ReadAll(folder_.File("good.json")));
}

// One workbook through the steps: opened, it closes without a question; a takeoff changed it;
// Cancel keeps the window, No closes it without saving, Yes saves and closes; with nothing
// changed since, closing asks nothing.
TEST_F(HostWindowTest, ClosingWithChangesAsksWhetherToSaveThem)
{
    session_->OpenWorkbook(TARN_HOST_SAMPLE_DIR "/Sample.takeoff.json");
    {
        // Just opened, shown and closed: nothing to ask.
        THostWindow window(*session_);
        window.show();
        script_->Clear();
        window.close();
        EXPECT_TRUE(script_->Asked().empty() && script_->Unanswered().empty());
        EXPECT_FALSE(window.isVisible());
    }
    session_->SaveWorkbook(folder_.File("good.json"));
    const std::string unchanged = ReadAll(folder_.File("good.json"));
    {
        THostWindow window(*session_);
        TakeOffRoom(window, 1);
    }
    struct Step {
        const char* how;
        int answer;
        bool asked;
        bool stays;
        bool saved;
    };
    const Step steps[] = {
        {"Exit", mrCancel, true, true, false},       {"close box", mrCancel, true, true, false},
        {"close box", mrNo, true, false, false},     {"Exit", mrYes, true, false, true},
        {"close box", mrCancel, false, false, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.how) + " answered " + std::to_string(step.answer));
        THostWindow window(*session_);
        window.show();
        script_->Clear();
        script_->Push({"Takeoff Host - good.json", [&step](QDialog& box) {
                           if (step.answer == mrYes)
                               test::SaveScreenshot(box, "host_save_changes_question");
                           return step.answer;
                       }});
        if (std::string(step.how) == "Exit")
            TriggerFileAction(window, "E&xit");
        else
            window.close();
        ASSERT_EQ(step.asked ? 1u : 0u, script_->Asked().size());
        if (step.asked) {
            EXPECT_EQ("Save changes to good.json?", script_->Asked()[0].Text);
        }
        EXPECT_EQ(step.stays, window.isVisible());
        const std::string now = ReadAll(folder_.File("good.json"));
        EXPECT_EQ(step.saved, now != unchanged);
        if (step.saved) {
            EXPECT_NE(now.find("Sheet1!$B$3"), std::string::npos);
        }
    }
}

// The open dialog chooses a drawing from the folder it lists, and also one written into that
// folder after it was listed, as the estimator prints a sheet to PDF and opens it.
TEST_F(HostWindowTest, OpenDrawingChoosesAFileWrittenAfterTheFolderWasListed)
{
    THostWindow window(*session_);
    window.show();
    for (const char* name : {"first.pdf", "later.pdf"}) {
        SCOPED_TRACE(name);
        WriteHostTestPlan(folder_.File(name));
        script_->Clear();
        THostSession::QueueAnswer(mrOk, "Open Drawing File", folder_.File(name));
        session_->QueueTakeoff({}, {"Ctrl+F4"});
        window.Button("Open Drawing")->click();
        ASSERT_FALSE(script_->Asked().empty())
            << (script_->Unanswered().empty() ? "" : script_->Unanswered()[0].Text);
        EXPECT_EQ("Open Drawing File", script_->Asked()[0].Caption);
        const int32_t count = session_->Control().Get("DrawingCount").lVal;
        ASSERT_GE(count, 1);
        EXPECT_EQ(
            std::string(name) + ", Page 1",
            FromBSTR(
                session_->Control().Get("VisibleDrawingName", {TVariant::I4(count - 1)}).bstrVal));
    }
    EXPECT_EQ(2, session_->Control().Get("DrawingCount").lVal);
}

} // namespace
} // namespace tarn::testing_support
