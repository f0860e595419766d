// The host's takeoff requests on the main form: the gates and their questions, the four
// takeoffs run in the takeoff window with the quantity and the cell written back, the length
// check of the cell's takeoff text after every takeoff, and the scale change of a measured
// cell.

#include "RequestsTestSupport.h"

#include "com/ControlFixture.h"
#include "control/TakeoffTexts.h"
#include "model/CellInfoOS.h"
#include "model/LineList.h"
#include "model/PointList.h"

#include <limits>

namespace tarn::test {
namespace {

class RequestsTakeoffTest : public RequestsTest {
protected:
    // A drawing of 1/8" to the foot (200 dpi: 200 drawing units are 8 ft) and a new cell on it.
    void ScaledDrawingAndCell(const std::string& src)
    {
        const int drawing = LoadTiff("plan.tif");
        SetDrawingScale(1, "1/8\"", 96);
        SelectCell(src, drawing);
    }

    // A continuous length of 2 in (200 dpi) taken off in the current cell: 16 ft at 1/8".
    int TakeOffTwoInches(double& length)
    {
        steps.Click(200, 200);
        steps.Click(600, 200);
        steps.Trigger("actClose");
        steps.Start();
        return form->digitize_ContLen(length);
    }
};

using TFormTakeoff = int (TSirvella_IF_Adv::*)(double&);

TEST_F(RequestsTakeoffTest, EachTakeoffWritesItsQuantityAndKindBack)
{
    struct Case {
        const char* name;
        TFormTakeoff request;
        std::vector<std::pair<double, double>> points;
        const char* close;
        double quantity;
        const char* cellType;
        int kind;
    };
    const std::vector<std::pair<double, double>> line = {{200, 200}, {600, 200}};
    const Case cases[] = {
        {"count",
         &TSirvella_IF_Adv::digitize_Count,
         {{200, 200}, {300, 200}, {400, 200}},
         "actClose",
         3,
         "Count",
         taCount},
        {"continuous", &TSirvella_IF_Adv::digitize_ContLen, line, "actClose", 16, "Cont. Ln.",
         taContLine},
        {"section", &TSirvella_IF_Adv::digitize_SecLen, line, "actClose", 16, "Sec. Ln.",
         taSecLine},
        {"area",
         &TSirvella_IF_Adv::digitize_Area,
         {{200, 200}, {600, 200}, {600, 400}, {200, 400}},
         "actCloseArea_EndLine",
         128,
         "Area",
         taArea},
    };
    LoadTiff("plan.tif");
    SetDrawingScale(1, "1/8\"", 96);
    int row = 2;
    for (const Case& c : cases) {
        const std::string cellRef = "B" + std::to_string(row++);
        SelectCell("Sheet1!" + cellRef, 0);
        EXPECT_TRUE(form->GetNewCell()) << c.name;
        for (const auto& [x, y] : c.points)
            steps.Click(x, y);
        const std::string shot = std::string("requests_takeoff_") + c.name;
        steps.Add([this, shot] { SaveScreenshot(window(), QString::fromStdString(shot)); });
        steps.Trigger(c.close);
        if (std::string(c.close) != "actClose")
            steps.Trigger("actClose");
        steps.Start();
        double quantity = -1;
        EXPECT_EQ(1, (form->*c.request)(quantity)) << c.name;
        EXPECT_NEAR(c.quantity, quantity, 1e-9) << c.name;
        EXPECT_EQ(c.cellType, form->GetCellType()) << c.name;
        EXPECT_FALSE(form->GetNewCell()) << c.name;
        EXPECT_EQ(cellRef, list().LastTakeoffCell()) << c.name;
        // The host stores the takeoff text of the cell just measured.
        const std::string text = form->GetDrawingData();
        EXPECT_EQ(0u, text.find("//Drawing Data//\r\n1,=")) << c.name;
        EXPECT_NE(std::string::npos, text.find("\r\n2," + cellRef + "=")) << c.name;
        int drawingNo = -1;
        std::string cellScale, factorString, cellType;
        bool newCell = true;
        EXPECT_TRUE(
            form->IsSirvellaCell(text, drawingNo, cellScale, factorString, cellType, newCell));
        EXPECT_EQ(c.cellType, cellType) << c.name;
        EXPECT_EQ("1/8\"", cellScale);
        EXPECT_EQ(0, drawingNo);
        EXPECT_EQ(c.kind, form->CurrentCell().TabletAction);
    }
    EXPECT_TRUE(answers_->Unanswered().empty());
}

TEST_F(RequestsTakeoffTest, CancelledTakeoffLeavesQuantityAndCellAsTheyWere)
{
    ScaledDrawingAndCell("Sheet1!C3");
    steps.Click(200, 200);
    steps.Trigger("actCancel");
    steps.Start();
    double count = 7;
    EXPECT_EQ(2, form->digitize_Count(count));
    EXPECT_EQ(7, count);
    EXPECT_EQ("None", form->GetCellType());
    EXPECT_TRUE(form->GetNewCell());
    EXPECT_NE("C3", list().LastTakeoffCell());
}

// A takeoff whose points were all deleted before OK is a takeoff without points: its text
// opens again without a word, as the same kind of cell with no points.
TEST_F(RequestsTakeoffTest, TakeoffWithEveryPointDeletedOpensAgainAsAnEmptyCell)
{
    struct Case {
        const char* name;
        TFormTakeoff request;
        int kind;
        std::vector<std::pair<double, double>> points;
        std::vector<const char*> deletion;
    };
    const std::vector<std::pair<double, double>> room = {
        {200, 200}, {600, 200}, {600, 400}, {200, 400}};
    const Case cases[] = {
        {"count_delete_all",
         &TSirvella_IF_Adv::digitize_Count,
         taCount,
         {{200, 200}, {300, 200}, {400, 200}},
         {"actDeleteAll"}},
        {"area_delete_all",
         &TSirvella_IF_Adv::digitize_Area,
         taArea,
         room,
         {"actCloseArea_EndLine", "actDeleteAll"}},
        {"area_delete_last",
         &TSirvella_IF_Adv::digitize_Area,
         taArea,
         {{200, 200}, {600, 200}, {600, 400}},
         {"actDeleteLast", "actDeleteLast", "actDeleteLast"}},
        {"continuous_delete_last",
         &TSirvella_IF_Adv::digitize_ContLen,
         taContLine,
         {{200, 200}, {600, 200}},
         {"actDeleteLast", "actDeleteLast"}},
    };
    LoadTiff("plan.tif");
    SetDrawingScale(1, "1/8\"", 96);
    int row = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string cellRef = "C" + std::to_string(row++);
        const std::string src = "Sheet1!" + cellRef;
        SelectCell(src, 0);
        for (const auto& [x, y] : c.points)
            steps.Click(x, y);
        for (const char* action : c.deletion)
            steps.Trigger(action);
        const std::string shot = std::string("requests_takeoff_emptied_") + c.name;
        steps.Add([this, shot] { SaveScreenshot(window(), QString::fromStdString(shot)); });
        steps.Trigger("actClose");
        steps.Start();
        double quantity = -1;
        ASSERT_EQ(1, (form->*c.request)(quantity));
        EXPECT_EQ(0, quantity);
        const std::string text = form->GetDrawingData();
        ASSERT_EQ(std::string::npos, text.find("\r\n3,")) << text;

        // The workbook opened again: its cells are appended to a cleared list.
        form->ClearCells();
        form->Append(src, text);
        form->CellsLoaded();
        EXPECT_TRUE(answers_->Unanswered().empty())
            << (answers_->Unanswered().empty() ? "" : answers_->Unanswered()[0].Text);
        answers_->Clear();
        EXPECT_EQ(1, list().getCellCount(0));
        if (list().getCellCount(0) != 1)
            continue;
        TTarnCustomCellList& cells = *list().celllist();
        EXPECT_EQ(cellRef, cells.CellRef());
        EXPECT_EQ(c.kind, cells.TabletAction());
        EXPECT_EQ(0, cells.pointlist()->Count());
        EXPECT_EQ(text, form->GetDrawingData());
    }
}

TEST_F(RequestsTakeoffTest, GatesAskForADrawingAndAScaleAndRefuseWithTwo)
{
    // No drawing: the question, and Cancel refuses without the takeoff window.
    form->SetSRC("Sheet1!B2");
    answers_->Push({"Load Drawing", [](QDialog& d) {
                        SaveScreenshot(d, "requests_load_drawing_question");
                        return static_cast<int>(mrCancel);
                    }});
    double area = 5;
    EXPECT_EQ(2, form->digitize_Area(area));
    EXPECT_EQ(5, area);
    ASSERT_EQ(1u, answers_->Asked().size());
    EXPECT_EQ((TDialogRequest{"Load Drawing", "Please load a drawing before digitizing."}),
              answers_->Asked()[0]);
    EXPECT_FALSE(window().isVisible());

    // OK loads a drawing and the same call goes on to the scale gate.
    answers_->Clear();
    int opened = 0;
    form->OpenDrawing = [&] {
        ++opened;
        form->CurrentCell().DrawingIndex = LoadTiff("plan.tif");
        return true;
    };
    answers_->Push(mrOk, "Load Drawing");
    answers_->Push(mrCancel, "Set Scale");
    EXPECT_EQ(2, form->digitize_Area(area));
    EXPECT_EQ(1, opened);
    EXPECT_EQ((std::vector<std::string>{"Load Drawing", "Set Scale"}), AskedCaptions());
    EXPECT_EQ("Please set scale before digitizing.", answers_->Asked()[1].Text);
    EXPECT_EQ(5, area);

    // OK on the scale question runs the scale dialog; its acceptance opens the gate.
    answers_->Clear();
    answers_->Push(mrOk, "Set Scale");
    answers_->Push({"Scale", [](QDialog&) { return static_cast<int>(mrOk); }});
    steps.Click(200, 200);
    steps.Click(600, 200);
    steps.Click(600, 400);
    steps.Click(200, 400);
    steps.Trigger("actCloseArea_EndLine");
    steps.Trigger("actClose");
    steps.Start();
    EXPECT_EQ(1, form->digitize_Area(area));
    EXPECT_EQ((std::vector<std::string>{"Set Scale", "Scale"}), AskedCaptions());
    EXPECT_EQ("1/8\"", form->GetScale());
    EXPECT_NEAR(128, area, 1e-9);
    EXPECT_EQ(1, opened);
}

TEST_F(RequestsTakeoffTest, GateWithAnUnsetScaleAsksEvenWithAScaleText)
{
    LoadTiff("plan.tif");
    struct Case {
        int units;
        const char* scale;
        double factor;
    };
    // A scale text without a factor, units outside 1 to 3, and no scale text.
    const Case cases[] = {{1, "1/8\"", 0}, {4, "1/8\"", 96}, {1, "", 96}};
    for (const Case& c : cases) {
        SelectCell("Sheet1!D4", 0);
        TTarnCellInfoOS& cell = form->CurrentCell();
        cell.Units = c.units;
        cell.Scale = c.scale;
        cell.Factor = c.factor;
        answers_->Clear();
        answers_->Push(mrCancel, "Set Scale");
        double count = 1;
        EXPECT_EQ(2, form->digitize_Count(count)) << c.units << c.scale << c.factor;
        EXPECT_EQ((std::vector<std::string>{"Set Scale"}), AskedCaptions());
    }
}

TEST_F(RequestsTakeoffTest, OverlongTakeoffTextIsReportedAfterEveryTakeoffEvenWithoutOne)
{
    ScaledDrawingAndCell("Sheet1!E5");
    // The engine's current cell holds more points than its text may carry.
    controller().SetSRC("E5");
    TTarnPointList& points = *engine().CurrentList();
    for (int i = 0; i < 2500; ++i)
        points.AddPoint(daPoint, {1000.0 + i, 1500});
    ASSERT_GT(form->GetDrawingData().size(), kMaxTakeoffTextUnits);
    const std::string error =
        "Drawing data is larger than allowed. Try breaking the measurement into several parts";

    // The window warns of the size when it opens; the user cancels the takeoff.
    int help = 0;
    answers_->Push(mrOk, "Takeoff Size");
    answers_->Push(MessageAnswer(mrOk, &help));
    steps.Trigger("actCancel");
    steps.Start();
    double count = 9;
    EXPECT_EQ(3, form->digitize_Count(count));
    EXPECT_EQ(9, count);
    EXPECT_EQ((std::vector<std::string>{"Takeoff Size", ""}), AskedCaptions());
    EXPECT_EQ(error, answers_->Asked().back().Text);
    EXPECT_EQ(376, help);

    // A cell without drawing whose gate is refused: the controller's cell is still reported.
    form->SetSRC("Sheet1!F6");
    form->CurrentCell().DrawingIndex = -1;
    answers_->Clear();
    answers_->Push(mrCancel, "Load Drawing");
    help = 0;
    answers_->Push(MessageAnswer(mrOk, &help));
    EXPECT_EQ(3, form->digitize_Count(count));
    EXPECT_EQ((std::vector<std::string>{"Load Drawing", ""}), AskedCaptions());
    EXPECT_EQ(error, answers_->Asked()[1].Text);
    EXPECT_EQ(376, help);
}

TEST_F(RequestsTakeoffTest, ChangeScaleMeasuresTheCellAgainOrRefusesWithTwo)
{
    // Refused at either gate: 2.0 and no measurement.
    form->SetSRC("Sheet1!B2");
    answers_->Push(mrCancel, "Load Drawing");
    EXPECT_EQ(2.0, form->digitize_ChangeScale(1, "1/4\"", "1/4\"", 48, 48));
    LoadTiff("plan.tif");
    SelectCell("Sheet1!B3", 0);
    form->CurrentCell().Scale.clear();
    answers_->Clear();
    answers_->Push(mrCancel, "Set Scale");
    EXPECT_EQ(2.0, form->digitize_ChangeScale(1, "1/4\"", "1/4\"", 48, 48));
    EXPECT_EQ((std::vector<std::string>{"Set Scale"}), AskedCaptions());

    // A continuous length of 2 in at 1/8" is 16 ft, and 8 ft at 1/4".
    SetDrawingScale(1, "1/8\"", 96);
    SelectCell("Sheet1!B4", 0);
    double length = 0;
    ASSERT_EQ(1, TakeOffTwoInches(length));
    EXPECT_NEAR(16, length, 1e-9);
    answers_->Clear();
    EXPECT_NEAR(8, form->digitize_ChangeScale(1, "1/4\"", "1/4\"", 48, 48), 1e-9);
    EXPECT_EQ("1/4\"", controller().Scale());
    EXPECT_EQ(48, controller().Factor());
    EXPECT_EQ(taContLine, engine().TabletAction());
    EXPECT_TRUE(answers_->Asked().empty());
    // The cell holds the new scale: its readings, and the next run, which hands the cell over
    // again, keep it.
    EXPECT_EQ("1/4\"", form->GetCellScale());
    EXPECT_EQ(48, form->GetFactor());
    EXPECT_EQ("Cont. Ln.", form->GetCellType());
    steps.Trigger("actClose");
    steps.Start();
    ASSERT_EQ(1, form->digitize_ContLen(length));
    EXPECT_NEAR(8, length, 1e-9);
    EXPECT_NE(std::string::npos, form->GetDrawingData().find("1,=1,1/4\",48,4,OS"));
}

// A factor that cannot be a scale (not above 0, not finite, or beyond any drawing's scale) is
// refused with the scale run's own warning, and units no scale table knows with theirs, before
// any question, and the cell stays as it was; the vertical factor counts where the cell has one.
// Each refusal is captioned as the scale gate beside it is.
TEST_F(RequestsTakeoffTest, ChangeScaleRefusesAFactorThatIsNoScaleOrUnknownUnits)
{
    ScaledDrawingAndCell("Sheet1!B2");
    double length = 0;
    ASSERT_EQ(1, TakeOffTwoInches(length));
    const std::string text = form->GetDrawingData();
    const double inf = std::numeric_limits<double>::infinity();
    const std::string factorRefused = "Number can only contain digits and decimal.";
    const std::string unitsRefused =
        "Units must be 1 (architectural), 2 (metric) or 3 (engineering).";
    const struct {
        int units;
        double factor;
        double factorY;
        bool dual;
        const std::string& message;
    } cases[] = {{1, -1, 48, false, factorRefused},
                 {1, 0, 48, false, factorRefused},
                 {1, 1e308, 48, false, factorRefused},
                 {1, inf, inf, false, factorRefused},
                 {1, std::numeric_limits<double>::quiet_NaN(), 48, false, factorRefused},
                 {1, 48, -1, true, factorRefused},
                 {1, 48, 2e15, true, factorRefused},
                 {0, 48, 48, false, unitsRefused},
                 {4, 48, 48, false, unitsRefused},
                 {7, 48, 48, true, unitsRefused}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.units << " " << c.factor << " " << c.factorY);
        form->CurrentCell().DualScale = c.dual;
        answers_->Clear();
        std::string title;
        const bool units = &c.message == &unitsRefused;
        answers_->Push({"", [&title, units](QDialog& dialog) {
                            title = dialog.windowTitle().toStdString();
                            SaveScreenshot(dialog, units ? "requests_change_scale_units_refused"
                                                         : "requests_change_scale_refused");
                            return static_cast<int>(mrOk);
                        }});
        EXPECT_EQ(2.0, form->digitize_ChangeScale(c.units, "1/4\"", "1/4\"", c.factor, c.factorY));
        ASSERT_EQ(1u, answers_->Asked().size()) << Dialogs();
        EXPECT_EQ(c.message, answers_->Asked()[0].Text);
        EXPECT_EQ("Set Scale", title);
        form->CurrentCell().DualScale = false;
        EXPECT_EQ("1/8\"", form->GetCellScale());
        EXPECT_EQ(96, form->GetFactor());
        EXPECT_EQ(1, form->GetUnits());
        EXPECT_EQ(text, form->GetDrawingData());
        EXPECT_EQ(96, controller().Factor());
    }
    // Without a vertical scale the vertical factor is not read.
    answers_->Clear();
    EXPECT_NEAR(8, form->digitize_ChangeScale(1, "1/4\"", "", 48, 0), 1e-9);
    EXPECT_TRUE(answers_->Asked().empty()) << Dialogs();
}

// A takeoff or a scale change on a cell whose stored text could not be read (a damaged line,
// or a drawing the reader did not find) is refused before any window opens: it would replace
// the takeoff the workbook keeps with one measured from nothing; the refusal is captioned
// "Invalid Cell". The cell read again whole is measured as any other.
TEST_F(RequestsTakeoffTest, CellWhoseStoredTextWasNotReadIsRefused)
{
    ScaledDrawingAndCell("Sheet1!B2");
    for (const auto& [x, y] : {std::pair{200, 200}, {600, 200}, {600, 400}})
        steps.Click(x, y);
    steps.Trigger("actCloseArea_EndLine");
    steps.Trigger("actClose");
    steps.Start();
    double area = 0;
    ASSERT_EQ(1, form->digitize_Area(area));
    ASSERT_NEAR(64, area, 1e-9);
    const std::string text = form->GetDrawingData();
    const std::vector<std::string> lines = SplitLines(text);
    TTarnCellInfoOS elsewhere(1);
    elsewhere.ExtractFromString(4, lines[2].substr(2));
    elsewhere.DrawingIndex = 9;
    std::string lost = lines[0] + "\r\n" + lines[1] + "\r\n2," + elsewhere.MakeCellInfoString(4);
    for (size_t i = 3; i < lines.size(); ++i)
        lost += "\r\n" + lines[i];
    const struct {
        const char* name;
        std::string text;
        bool noCurrentDrawing;
    } cases[] = {
        {"damaged line", text + "3,3,6O0,400\r\n", false},
        {"drawing not found", lost + "\r\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form->ClearCells();
        if (c.noCurrentDrawing)
            list().SetDrawingIndex(-1);
        answers_->Clear();
        answers_->Push(mrOk);
        form->Append("Sheet1!$B$2", c.text);
        form->CellsLoaded();
        ASSERT_EQ(1u, answers_->Asked().size()) << Dialogs();
        form->SetSRC("Sheet1!C1");
        form->SetSRC("Sheet1!$B$2");
        answers_->Clear();
        answers_->Push({"", [](QDialog& dialog) {
                            SaveScreenshot(dialog, "requests_takeoff_not_read_refused");
                            return static_cast<int>(mrOk);
                        }});
        answers_->Push(mrOk);
        // Should a window open after all, it ends with OK at once.
        steps.Trigger("actClose");
        steps.Start();
        double quantity = 7;
        EXPECT_EQ(2, form->digitize_Area(quantity));
        EXPECT_EQ(7, quantity);
        EXPECT_EQ(2.0, form->digitize_ChangeScale(1, "1/4\"", "", 48, 48));
        const std::string refusal = "The takeoff stored in cell B2 could not be read. It is kept "
                                    "as it is and cannot be measured again until the cell's "
                                    "takeoff text is corrected or cleared and loaded again.";
        EXPECT_EQ((std::vector<std::string>{"Invalid Cell", "Invalid Cell"}), AskedCaptions())
            << Dialogs();
        for (const TDialogRequest& asked : answers_->Asked())
            EXPECT_EQ(refusal, asked.Text);
        EXPECT_TRUE(steps.Pending());
        steps.Clear();
    }

    form->ClearCells();
    form->Append("Sheet1!$B$2", text);
    form->CellsLoaded();
    form->SetSRC("Sheet1!C1");
    form->SetSRC("Sheet1!$B$2");
    answers_->Clear();
    steps.Trigger("actClose");
    steps.Start();
    EXPECT_EQ(1, form->digitize_Area(area));
    EXPECT_NEAR(64, area, 1e-9);
    EXPECT_TRUE(answers_->Asked().empty()) << Dialogs();
}

TEST_F(RequestsTakeoffTest, ControlPassesTheTakeoffMembersToTheForm)
{
    // The control owns the form; this fixture's form is handed over to it.
    ControlRef control(new TISirvella_IF(std::move(form_)));
    ScaledDrawingAndCell("Sheet1!B2");
    VARIANT_BOOL test = VARIANT_FALSE;
    EXPECT_EQ(S_OK, control->digitize_Test(test));
    EXPECT_EQ(VARIANT_TRUE, test);

    steps.Click(200, 200);
    steps.Click(300, 200);
    steps.Trigger("actClose");
    steps.Start();
    double count = 0;
    int32_t result = 0;
    EXPECT_EQ(S_OK, control->digitize_Count(count, result));
    EXPECT_EQ(1, result);
    EXPECT_EQ(2, count);

    double changed = 0;
    EXPECT_EQ(S_OK, control->digitize_ChangeScale(1, u"1/4\"", u"1/4\"", 48, 48, changed));
    EXPECT_EQ(2, changed);
}

} // namespace
} // namespace tarn::test
