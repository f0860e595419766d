// The host's requests on a project of several drawings, one of them turned: the rotation and
// the turned size belong to the drawing that was turned, in every entry the host reads and
// after the workbook is saved and opened again; the turns are no keyboard shortcuts. A turn
// carries the drawing's takeoff with it, and dual scales follow the drawing's own axes.

#include "tests/files/DrawingTestFiles.h"
#include "tests/platform/cad/DxfTestFile.h"
#include "tests/takeoff/OSTakeoffMultiTestSupport.h"
#include "tests/support/Screenshot.h"
#include "tests/tools/HostSessionTest.h"
#include "tests/tools/HostSwitchDrawings.h"
#include "tests/tools/TakeoffWindowSteps.h"

#include "control/ControlFolders.h"
#include "control/com/ComTypes.h"
#include "display/raster/TarnLEADImage.h"
#include "display/takeoff/TarnAdvVectorViewer.h"
#include "files/dlgAdvDwgMgr_OS.h"
#include "files/dlgShellOpenAdv.h"
#include "takeoff/fAdvOSTakeoffMulti.h"
#include "tools/host/HostWorkbook.h"
#include "ui/ShortCutKeys.h"
#include "ui/dlgAdvShortcutEditor.h"
#include "widgets/TarnAdvOfficeCheckBox.h"

#include <QAction>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QTabWidget>
#include <cmath>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace tarn::testing_support {
namespace {

// Rotation (hundredths of a degree), width and height as a drawing's entry keeps them.
using TEntryTurn = std::tuple<int, int, int>;

class HostDrawingRotationTest : public THostSessionTest {
protected:
    HostDrawingRotationTest()
    {
        WriteTestTiff(folder_.File("plan.tif"), 1700, 1100, 1);
        WriteTestTiff(folder_.File("scan.tif"), 1000, 600, 1);
        WriteHostTestPlan(folder_.File("plan.pdf"));
        // The start-up's warning that the install folder holds no style file is not looked at.
        script_->Clear();
    }

    // Opens `file` on the current cell as the host's Open Drawing button does; `steps` run in
    // the window that shows it, which then closes with OK (keeping the file as it is when the
    // steps turned it). The scale question that follows is cancelled.
    void Open(const std::string& file, const std::vector<std::function<void()>>& steps = {},
              bool turned = false)
    {
        THostSession::QueueAnswer(1, "Open Drawing File",
                                  file.front() == '/' ? file : folder_.File(file));
        if (turned)
            THostSession::QueueAnswer(2, "Save Drawing Changes", "");
        THostSession::QueueAnswer(2, "AutoScale", "");
        for (const std::function<void()>& step : steps)
            session_->QueueTakeoffStep(step);
        session_->QueueTakeoff({}, {"Ctrl+F4"});
        const THostCallResult call = session_->Invoke("digitize_OpenDwgFile", DISPATCH_METHOD, {});
        ASSERT_TRUE(call.Succeeded()) << call.FailureText();
        ASSERT_EQ(VARIANT_TRUE, call.Value.boolVal) << file;
    }

    // Sets the current cell's scale to 1/4" = 1'-0" through the host's Scale button.
    void Scale()
    {
        THostSession::QueueAnswer(1, "AutoScale", "");
        THostSession::QueueAnswer(1, "Scale", "48");
        const THostCallResult call = session_->Invoke("digitize_Scale", DISPATCH_METHOD, {});
        ASSERT_TRUE(call.Succeeded()) << call.FailureText();
    }

    // A count of the current cell at `point`, accepted; `steps` run in its window first.
    void Count(const TTarnRealPoint& point, const std::vector<std::function<void()>>& steps = {})
    {
        for (const std::function<void()>& step : steps)
            session_->QueueTakeoffStep(step);
        session_->QueueTakeoff({point}, {"Ctrl+F4"});
        ASSERT_EQ(1, session_->Takeoff("digitize_Count"));
    }

    // The host's Manage Drawings button: the scale of drawing `scaled` is asked for and
    // cancelled, then drawing `turned` is turned with the Rotate button, whose window runs
    // `steps` and then closes with OK, keeping the file as it is; the manager closes with OK.
    // `beforeRotate` runs as the drawing to turn is chosen, before the button.
    void RotateInManager(int scaled, int turned, const std::vector<std::function<void()>>& steps,
                         std::function<void()> beforeRotate = {})
    {
        for (const std::function<void()>& step : steps)
            session_->QueueTakeoffStep(step);
        TScriptedAnswers::Instance().Push(
            {"Sirvella XL Project/Drawing Manager", [scaled, turned, beforeRotate](QDialog& d) {
                 auto& manager = dynamic_cast<TdlgAdvDwgMgr_OS&>(d);
                 manager.SetDrawingIndex(scaled);
                 THostSession::QueueAnswer(2, "AutoScale", "");
                 manager.Action("actScaleDrawing")->trigger();
                 manager.SetDrawingIndex(turned);
                 if (beforeRotate)
                     beforeRotate();
                 manager.Action("actRotateDrawing")->trigger();
                 test::SaveTestScreenshot(manager);
                 return static_cast<int>(mrOk);
             }});
        const THostCallResult call =
            session_->Invoke("digitize_ManageDrawings", DISPATCH_METHOD, {TVariant::Bool(false)});
        ASSERT_TRUE(call.Succeeded()) << call.FailureText();
    }

    // The rotation, width and height in the entry of `drawing` as the host reads it.
    TEntryTurn Entry(int drawing)
    {
        const std::string info = FromBSTR(
            session_->Control().Get("DrawingInfo", {TVariant::I4(drawing)}).Deref().bstrVal);
        std::string rest = info.substr(0, info.find_first_of("\r\n"));
        rest = rest.substr(rest.find('=') + 1);
        std::vector<int> fields;
        for (int i = 0; i < 6; ++i) {
            const size_t comma = rest.find(',');
            fields.push_back(std::stoi(rest.substr(0, comma)));
            rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
        }
        return {fields[5], fields[3], fields[4]};
    }

    // A window step: the action `name` is chosen, and the window's look kept.
    std::function<void()> Choose(const char* name)
    {
        return [this, name] {
            Window().Action(name)->trigger();
            test::SaveTestScreenshot(Window());
        };
    }

    // A window step that records the shown drawing's turn: the viewer's rotation and the
    // drawing the viewer shows.
    std::function<void()> Record(std::vector<std::pair<int, int>>& seen)
    {
        return [this, &seen] {
            seen.emplace_back(Window().LEADViewer->Rotation(), Window().LEADViewer->DrawingIndex());
        };
    }

    // The last window step: OK. The save questions that follow, `questions` of them, are
    // answered No, keeping the file as it is.
    std::function<void()> CloseKeepingTheFile(int questions)
    {
        return [this, questions] {
            test::SaveTestScreenshot(Window());
            for (int i = 0; i < questions; ++i)
                THostSession::QueueAnswer(2, "Save Drawing Changes", "");
            Window().Action("actClose")->trigger();
        };
    }

    // A window step: "Other..." turns by `degrees`, typed into the rotation dialog.
    std::function<void()> TurnBy(const char* degrees)
    {
        return [this, degrees] { TurnByDegrees(Window(), degrees); };
    }

    // One window step that runs `steps` in order.
    static std::function<void()> InTurn(std::vector<std::function<void()>> steps)
    {
        return [steps] {
            for (const std::function<void()>& step : steps)
                step();
        };
    }

    // A window step: Deskew by the points `first` and `second`.
    std::function<void()> Deskew(const TTarnRealPoint& first, const TTarnRealPoint& second)
    {
        return [this, first, second] { DeskewByTwoPoints(Window(), first, second); };
    }

    // "caption: text" of each dialog.
    static std::vector<std::string> Listed(const std::vector<TDialogRequest>& requests)
    {
        std::vector<std::string> lines;
        for (const TDialogRequest& request : requests)
            lines.push_back(request.Caption + ": " + request.Text);
        return lines;
    }

    // No message said that a drawing could not be turned.
    void ExpectNoRotationError()
    {
        for (const TDialogRequest& asked : script_->Asked())
            EXPECT_EQ(std::string::npos, asked.Text.find("could not be rotated")) << asked.Text;
        for (const TDialogRequest& asked : script_->Unanswered())
            EXPECT_EQ(std::string::npos, asked.Text.find("could not be rotated")) << asked.Text;
    }

    // The takeoff text of a cell as the host reads it.
    std::string TakeoffText(const std::string& ref)
    {
        session_->SelectCell(ref);
        return FromBSTR(session_->Control().Get("DrawingData").Deref().bstrVal);
    }

    // A window step that keeps the page as the raster viewer shows it now.
    std::function<void()> KeepPage(QImage& page)
    {
        return [this, &page] {
            page = Window().LEADViewer->LEADImage()->BitmapHdl().Pixels.copy();
        };
    }

    // The points of a takeoff text's point lines ("3," action "," X "," Y), in order.
    static std::vector<TTarnRealPoint> TextPoints(const std::string& text)
    {
        std::vector<TTarnRealPoint> points;
        for (const std::string& line : SplitLines(text)) {
            if (line.rfind("3,", 0) != 0)
                continue;
            const std::vector<std::string> f = SplitFields(line);
            if (f.size() >= 4)
                points.push_back({std::stod(f[2]), std::stod(f[3])});
        }
        return points;
    }

    // A rotation as the same turn within half a turn either way.
    static int WrappedRotation(int rotation)
    {
        const int r = ((rotation % 36000) + 36000) % 36000;
        return r > 18000 ? r - 36000 : r;
    }

    // The same points, each coordinate within `within` (exactly the same for 0).
    static void ExpectSamePoints(const std::vector<TTarnRealPoint>& expected,
                                 const std::vector<TTarnRealPoint>& actual, double within,
                                 const std::string& where)
    {
        if (within == 0) {
            EXPECT_EQ(expected, actual) << where;
            return;
        }
        ASSERT_EQ(expected.size(), actual.size()) << where;
        for (size_t k = 0; k < expected.size(); ++k) {
            EXPECT_NEAR(expected[k].X, actual[k].X, within) << where << " point " << k;
            EXPECT_NEAR(expected[k].Y, actual[k].Y, within) << where << " point " << k;
        }
    }

    static std::vector<std::string> SplitFields(const std::string& line)
    {
        std::vector<std::string> fields;
        size_t start = 0;
        for (size_t comma; (comma = line.find(',', start)) != std::string::npos;
             start = comma + 1)
            fields.push_back(line.substr(start, comma - start));
        fields.push_back(line.substr(start));
        return fields;
    }

    // Dark pixels of `page` within 4 pixels of `p`: what the page shows under a point.
    static int DarkAround(const QImage& page, const TTarnRealPoint& p)
    {
        int dark = 0;
        const int cx = static_cast<int>(std::floor(p.X));
        const int cy = static_cast<int>(std::floor(p.Y));
        for (int y = cy - 4; y <= cy + 4; ++y)
            for (int x = cx - 4; x <= cx + 4; ++x)
                if (page.valid(x, y) && qGray(page.pixel(x, y)) < 128)
                    ++dark;
        return dark;
    }

    // The longest run of dark pixels along a row (or, `down`, a column) of `page`: a line
    // drawn on the sheet; its first and last pixel centres.
    static std::pair<TTarnRealPoint, TTarnRealPoint> LongestRun(const QImage& page, bool down)
    {
        const int lines = down ? page.width() : page.height();
        const int length = down ? page.height() : page.width();
        int best = 0;
        std::pair<TTarnRealPoint, TTarnRealPoint> run;
        for (int l = 0; l < lines; ++l) {
            int start = -1;
            for (int i = 0; i <= length; ++i) {
                const bool dark =
                    i < length && qGray(down ? page.pixel(l, i) : page.pixel(i, l)) < 128;
                if (dark && start < 0)
                    start = i;
                if (!dark && start >= 0) {
                    if (i - start > best) {
                        best = i - start;
                        const double a = start + 0.5, b = i - 0.5, c = l + 0.5;
                        run = down ? std::make_pair(TTarnRealPoint{c, a}, TTarnRealPoint{c, b})
                                   : std::make_pair(TTarnRealPoint{a, c}, TTarnRealPoint{b, c});
                    }
                    start = -1;
                }
            }
        }
        return run;
    }

    // The body of FreeTurnsInTwoRunsGiveThePageShownAgain for the drawing `scan`, turned by
    // `first` and then `second` degrees, `rotation` in all.
    void FreeTurnsInTwoRuns(const std::string& scan, const char* first, const char* second,
                            int rotation)
    {
        session_->SelectCell("Sheet1!$B$6");
        Open("plan.tif");
        QImage page;
        session_->SelectCell("Sheet1!$B$2");
        Open(scan, {KeepPage(page)});
        ASSERT_FALSE(page.isNull());
        Scale();
        const auto [wallStart, wallEnd] = LongestRun(page, false);
        session_->QueueTakeoff({wallStart, wallEnd}, {"Enter", "Ctrl+F4"});
        ASSERT_EQ(1, session_->Takeoff("digitize_ContLen"));
        const std::string measured = folder_.File("measured.json");
        session_->SaveWorkbook(measured);
        THostWorkbook quantities;
        quantities.Read(measured);

        const auto turn = [this](const char* degrees, QImage* kept) {
            session_->SelectCell("Sheet1!$B$9");
            session_->QueueTakeoffStep(TurnBy(degrees));
            if (kept)
                session_->QueueTakeoffStep(KeepPage(*kept));
            session_->QueueTakeoff({}, {"Alt+F4"});
            EXPECT_EQ(2, session_->Takeoff("digitize_Count"));
        };
        turn(first, nullptr);
        session_->SelectCell("Sheet1!$B$6");
        session_->QueueTakeoff({}, {"Ctrl+F4"});
        ASSERT_EQ(1, session_->Takeoff("digitize_Count"));
        QImage turned;
        turn(second, &turned);
        ASSERT_FALSE(turned.isNull());
        EXPECT_EQ(rotation, std::get<0>(Entry(1)));
        EXPECT_EQ(TEntryTurn(0, 1700, 1100), Entry(0));
        const std::vector<TTarnRealPoint> points = TextPoints(TakeoffText("Sheet1!$B$2"));
        ASSERT_EQ(2u, points.size());
        const std::string workbook = folder_.File("turned.json");
        session_->SaveWorkbook(workbook);

        Restart();
        session_->OpenWorkbook(workbook);
        QImage shown;
        session_->SelectCell("Sheet1!$B$2");
        session_->QueueTakeoffStep(KeepPage(shown));
        session_->QueueTakeoffStep([this] { test::SaveTestScreenshot(Window()); });
        session_->QueueTakeoff({}, {"Ctrl+F4"});
        ASSERT_EQ(1, session_->Takeoff("digitize_ContLen"));
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(turned.size(), shown.size());
        const TTarnRealPoint was[] = {wallStart, wallEnd};
        for (size_t k = 0; k < points.size(); ++k) {
            const int dark = DarkAround(page, was[k]);
            EXPECT_GT(dark, 0) << "point " << k;
            EXPECT_NEAR(dark, DarkAround(turned, points[k]), dark / 3 + 2) << "point " << k;
            EXPECT_NEAR(dark, DarkAround(shown, points[k]), dark / 3 + 2) << "point " << k;
        }
        const std::string reopened = folder_.File("reopened.json");
        session_->SaveWorkbook(reopened);
        THostWorkbook again;
        again.Read(reopened);
        EXPECT_NEAR(quantities.Find("Sheet1!$B$2")->Quantity, again.Find("Sheet1!$B$2")->Quantity,
                    0.01);
        ExpectNoRotationError();
    }
};

// A quarter turn of a raster drawing as it is opened, in a project with a PDF and another
// raster drawing: its entry keeps the turn and the turned size, and the others keep theirs
// through counts on each (the drawings shown again come from the drawing cache), through a
// save of the workbook and its opening by a new host; nothing but the turned drawing is shown
// turned.
TEST_F(HostDrawingRotationTest, QuarterTurnStaysWithItsDrawingThroughRunsAndAReopen)
{
    const struct {
        const char* ref;
        const char* file;
        TTarnRealPoint point;
    } drawings[] = {
        {"Sheet1!$B$2", "plan.pdf", {900, 900}},
        {"Sheet1!$B$3", "plan.tif", {400, 400}},
        {"Sheet1!$B$4", "scan.tif", {300, 300}},
    };
    for (const auto& d : drawings) {
        session_->SelectCell(d.ref);
        const bool turned = std::string(d.file) == "scan.tif";
        Open(d.file,
             turned ? std::vector<std::function<void()>>{Choose("actRotCW90")}
                    : std::vector<std::function<void()>>{},
             turned);
        Scale();
        Count(d.point);
    }
    const TEntryTurn pdf = Entry(0);
    const TEntryTurn plan = Entry(1);
    EXPECT_EQ(0, std::get<0>(pdf));
    EXPECT_EQ(TEntryTurn(0, 1700, 1100), plan);
    const TEntryTurn turned(-9000, 600, 1000);
    EXPECT_EQ(turned, Entry(2));

    // Each cell's count, twice round; the turn each window shows.
    const auto countEach = [&] {
        std::vector<std::pair<int, int>> seen;
        for (int round = 0; round < 2; ++round)
            for (const auto& d : drawings) {
                session_->SelectCell(d.ref);
                Count(d.point, {Record(seen)});
            }
        return seen;
    };
    const std::vector<std::pair<int, int>> shown = {{0, 0}, {0, 1}, {-9000, 2},
                                                    {0, 0}, {0, 1}, {-9000, 2}};
    EXPECT_EQ(shown, countEach());
    EXPECT_EQ(pdf, Entry(0));
    EXPECT_EQ(plan, Entry(1));
    EXPECT_EQ(turned, Entry(2));

    const std::string workbook = folder_.File("project.json");
    session_->SaveWorkbook(workbook);
    Restart();
    session_->OpenWorkbook(workbook);
    EXPECT_EQ(shown, countEach());
    EXPECT_EQ(pdf, Entry(0));
    EXPECT_EQ(plan, Entry(1));
    EXPECT_EQ(turned, Entry(2));
    ExpectNoRotationError();
}

// A scan of the sheets that already holds a wall length, an area and a count is turned while a
// takeoff window shows it (clockwise, counter-clockwise, half a turn, deskewed, and several
// turns in a row, by free angles and quarter turns): every point of its takeoff turns with the
// page, onto the same detail of the sheet; the quantities stay; the count on another drawing
// keeps its points. The host's stored texts follow, so that printing and a reopened workbook
// find the points where they now lie, on a page of the same size as the one turned.
TEST_F(HostDrawingRotationTest, TakeoffTurnsWithItsScanThroughPrintAndReopen)
{
    const std::string fixtures = FixturesDir();
    if (fixtures.empty())
        GTEST_SKIP() << "../shared/fixtures is absent";
    const std::string scan = fixtures + "/tiff/libtiffnet_CCITT_2_circuit_drawing_g4.tif";
    using TMap = std::function<TTarnRealPoint(const TTarnRealPoint&, double w, double h)>;
    struct Case {
        const char* name;
        std::function<std::function<void()>()> turn;
        int rotation;
        // How a point of a w x h page moves when the page turns, for the exact turns.
        std::optional<TMap> moves;
        // How far the host's stored points may lie from the window's: a turn and its reverse
        // leave the angle as it was, so the host does not read the texts again, while the
        // points, kept with three decimals, come back to within a thousandth of a pixel.
        double stale = 0;
    };
    const Case cases[] = {
        {"Clockwise 90", [this] { return Choose("actRotCW90"); }, -9000,
         [](const TTarnRealPoint& p, double, double h) { return TTarnRealPoint{h - p.Y, p.X}; }},
        {"Counterclockwise 90", [this] { return Choose("actRotCCW90"); }, 9000,
         [](const TTarnRealPoint& p, double w, double) { return TTarnRealPoint{p.Y, w - p.X}; }},
        {"Clockwise 180", [this] { return Choose("actRotCW180"); }, 18000,
         [](const TTarnRealPoint& p, double w, double h) {
             return TTarnRealPoint{w - p.X, h - p.Y};
         }},
        {"Deskew", [this] { return Deskew({0, 0}, {1000, 10}); }, 57, std::nullopt},
        // A reopened page is turned once by the whole angle: the page shown after several
        // turns must be that page, whatever turned it.
        {"10 then 15 degrees", [this] { return InTurn({TurnBy("10"), TurnBy("15")}); }, 2500,
         std::nullopt},
        {"10 then -10 degrees", [this] { return InTurn({TurnBy("10"), TurnBy("-10")}); }, 0,
         std::nullopt, 0.0015},
        {"Deskew after 10 degrees",
         [this] { return InTurn({TurnBy("10"), Deskew({0, 0}, {1000, 10})}); }, 1057,
         std::nullopt},
        {"Clockwise 90 after 10 degrees",
         [this] { return InTurn({TurnBy("10"), Choose("actRotCW90")}); }, -8000, std::nullopt},
        {"10 degrees after Clockwise 90",
         [this] { return InTurn({Choose("actRotCW90"), TurnBy("10")}); }, -8000, std::nullopt},
        {"Clockwise 90 five times",
         [this] {
             return InTurn(std::vector<std::function<void()>>(5, Choose("actRotCW90")));
         },
         -9000,
         [](const TTarnRealPoint& p, double, double h) { return TTarnRealPoint{h - p.Y, p.X}; }},
    };
    const char* const refs[] = {"Sheet1!$B$2", "Sheet1!$B$3", "Sheet1!$B$4"};
    const char* const other = "Sheet1!$B$6";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        session_->SelectCell(other);
        Open("plan.tif");
        Scale();
        Count({400, 400});
        const std::string otherText = TakeoffText(other);

        // The wall: the longest line across the sheet; the area spans it and the longest line
        // down; the count marks the middle of each.
        QImage page;
        session_->SelectCell(refs[0]);
        Open(scan, {KeepPage(page)});
        ASSERT_FALSE(page.isNull());
        Scale();
        const auto [wallStart, wallEnd] = LongestRun(page, false);
        const auto [downStart, downEnd] = LongestRun(page, true);
        const auto middle = [](const TTarnRealPoint& a, const TTarnRealPoint& b) {
            return TTarnRealPoint{(a.X + b.X) / 2, (a.Y + b.Y) / 2};
        };
        session_->QueueTakeoff({wallStart, wallEnd}, {"Enter", "Ctrl+F4"});
        ASSERT_EQ(1, session_->Takeoff("digitize_ContLen"));
        session_->SelectCell(refs[1]);
        session_->QueueTakeoff({wallStart, wallEnd, downEnd, downStart}, {"Enter", "Ctrl+F4"});
        ASSERT_EQ(1, session_->Takeoff("digitize_Area"));
        session_->SelectCell(refs[2]);
        session_->QueueTakeoff({middle(wallStart, wallEnd), middle(downStart, downEnd)},
                               {"Ctrl+F4"});
        ASSERT_EQ(1, session_->Takeoff("digitize_Count"));
        std::vector<std::vector<TTarnRealPoint>> before;
        for (const char* ref : refs)
            before.push_back(TextPoints(TakeoffText(ref)));
        const std::string measured = folder_.File("measured.json");
        session_->SaveWorkbook(measured);
        THostWorkbook quantities;
        quantities.Read(measured);

        // The turn, in the run of the measured count, which is then closed: the page stays
        // turned, so the count's own points go with it as the others do.
        QImage turned;
        session_->SelectCell(refs[2]);
        session_->QueueTakeoffStep(c.turn());
        session_->QueueTakeoffStep(KeepPage(turned));
        session_->QueueTakeoff({}, {"Alt+F4"});
        EXPECT_EQ(2, session_->Takeoff("digitize_Count"));
        ASSERT_FALSE(turned.isNull());
        EXPECT_EQ(c.rotation, std::get<0>(Entry(1)));

        std::vector<std::vector<TTarnRealPoint>> after;
        for (size_t i = 0; i < std::size(refs); ++i) {
            after.push_back(TextPoints(TakeoffText(refs[i])));
            ASSERT_EQ(before[i].size(), after[i].size()) << refs[i];
            for (size_t k = 0; k < before[i].size(); ++k) {
                const TTarnRealPoint& was = before[i][k];
                const TTarnRealPoint& is = after[i][k];
                if (c.moves) {
                    const TTarnRealPoint expected = (*c.moves)(was, page.width(), page.height());
                    EXPECT_NEAR(expected.X, is.X, 1e-9) << refs[i] << " point " << k;
                    EXPECT_NEAR(expected.Y, is.Y, 1e-9) << refs[i] << " point " << k;
                }
                // The same detail lies under the point: the line it was put on.
                const int dark = DarkAround(page, was);
                EXPECT_GT(dark, 0) << refs[i] << " point " << k;
                EXPECT_NEAR(dark, DarkAround(turned, is), dark / 3 + 2)
                    << refs[i] << " point " << k << " at " << is.X << "," << is.Y;
            }
        }
        EXPECT_EQ(otherText, TakeoffText(other));

        // The workbook stores the turned texts, and the scan's cells print from them.
        const std::string workbook = folder_.File("turned.json");
        session_->SaveWorkbook(workbook);
        THostWorkbook saved;
        saved.Read(workbook);
        THostControl& control = session_->Control();
        control.Call("Print_Initiate");
        control.Call("Print_Setup");
        for (size_t i = 0; i < std::size(refs); ++i) {
            const THostCell* cell = saved.Find(refs[i]);
            ASSERT_NE(nullptr, cell) << refs[i];
            ExpectSamePoints(after[i], TextPoints(cell->Takeoff), c.stale, refs[i]);
            session_->SelectCell(refs[i]);
            control.Call("Print_Append", {TVariant::Str(cell->Takeoff)});
        }
        script_->Clear();
        THostSession::QueueAnswer(1, "", "");
        THostSession::QueueAnswer(2, "", folder_.File("printed.pdf"));
        EXPECT_EQ(1, control.Call("digitize_Print").lVal)
            << ::testing::PrintToString(Listed(script_->Asked()));
        EXPECT_TRUE(std::filesystem::exists(folder_.File("printed.pdf")));

        // Reopened: the points are the turned ones, on the page turned again, and each cell
        // measures what it measured before the turn.
        Restart();
        session_->OpenWorkbook(workbook);
        const char* const members[] = {"digitize_ContLen", "digitize_Area", "digitize_Count"};
        for (size_t i = 0; i < std::size(refs); ++i) {
            ExpectSamePoints(after[i], TextPoints(TakeoffText(refs[i])), c.stale, refs[i]);
            QImage shown;
            session_->QueueTakeoffStep(KeepPage(shown));
            session_->QueueTakeoffStep([this] { test::SaveTestScreenshot(Window()); });
            session_->QueueTakeoff({}, {"Ctrl+F4"});
            ASSERT_EQ(1, session_->Takeoff(members[i])) << refs[i];
            ASSERT_FALSE(shown.isNull());
            EXPECT_EQ(turned.size(), shown.size()) << refs[i] << ": the page as it was turned";
            for (size_t k = 0; k < after[i].size(); ++k) {
                const TTarnRealPoint& is = after[i][k];
                const int dark = DarkAround(page, before[i][k]);
                EXPECT_NEAR(dark, DarkAround(shown, is), dark / 3 + 2)
                    << refs[i] << " point " << k << " at " << is.X << "," << is.Y;
            }
        }
        const std::string reopened = folder_.File("reopened.json");
        session_->SaveWorkbook(reopened);
        THostWorkbook again;
        again.Read(reopened);
        for (const char* ref : refs)
            EXPECT_NEAR(quantities.Find(ref)->Quantity, again.Find(ref)->Quantity, 0.01) << ref;
        EXPECT_EQ(otherText, TakeoffText(other));
        ExpectNoRotationError();
    }
}

// A scan (and a PDF page) turned by 10 degrees in one run and by 15 in a later one, with
// another drawing shown between: the second turn turns that drawing (not the one shown last)
// into the page that the reopened workbook shows, and its wall length stays on the wall. A PDF
// page turned by a quarter turn and then by a free angle likewise.
TEST_F(HostDrawingRotationTest, FreeTurnsInTwoRunsGiveThePageShownAgain)
{
    const std::string fixtures = FixturesDir();
    if (fixtures.empty())
        GTEST_SKIP() << "../shared/fixtures is absent";
    const std::string scan = fixtures + "/tiff/libtiffnet_CCITT_2_circuit_drawing_g4.tif";
    const std::string pdf = folder_.File("plan.pdf");
    const std::tuple<std::string, const char*, const char*, int> cases[] = {
        {scan, "10", "15", 2500}, {pdf, "10", "15", 2500}, {pdf, "90", "-15", 7500}};
    for (const auto& [file, first, second, rotation] : cases) {
        SCOPED_TRACE(file + " " + first + " then " + second);
        Restart();
        FreeTurnsInTwoRuns(file, first, second, rotation);
    }
}

// A count at two corners of a CAD sheet, the sheet turned clockwise (once, and five times: a
// whole turn and one more) in a later run: the count's points turn with the sheet and lie on
// its corners on screen, in that run and once the workbook is opened again in a new session.
TEST_F(HostDrawingRotationTest, CADTurnsKeepTheCountOnTheSheetsCornersThroughAReopen)
{
    test::TDxfTestFile sheet;
    sheet.Begin("HEADER").G(9, "$INSUNITS").G(70, 4).End().Begin("ENTITIES");
    sheet.Line("SHEET", 0, 0, 1220, 0).Line("SHEET", 1220, 0, 1220, 2440);
    std::ofstream(folder_.File("sheet.dxf")) << sheet.End().Eof().Ascii();
    // A window step: whether the shown sheet has dark pixels within 4 pixels of each point of
    // `points`, each taken where the viewer puts it on screen.
    const auto darkOnScreen = [this](const std::vector<TTarnRealPoint>& points,
                                     std::vector<int>& dark) {
        return [this, &points, &dark] {
            // The whole sheet in view, as a person would look at it.
            Window().Action("actZoomMax")->trigger();
            TTarnCustomViewer& viewer = *Window().SelectedViewer();
            const QImage shown = viewer.grab().toImage();
            test::SaveTestScreenshot(Window());
            dark.clear();
            for (const TTarnRealPoint& p : points) {
                const TPoint s = viewer.PointDrawingToScreen(p);
                dark.push_back(DarkAround(shown, {s.X + 0.5, s.Y + 0.5}) > 0 ? 1 : 0);
            }
        };
    };
    const std::vector<int> onBoth{1, 1};
    for (const int turns : {1, 5}) {
        SCOPED_TRACE(std::to_string(turns) + " clockwise quarter turns");
        Restart();
        session_->SelectCell("Sheet1!$B$2");
        THostSession::QueueAnswer(1, "Open Drawing File", folder_.File("sheet.dxf"));
        session_->QueueTakeoff({}, {"Ctrl+F4"});
        THostSession::QueueAnswer(1, "CAD Drawing Unit", "3.937");
        ASSERT_TRUE(session_->Invoke("digitize_OpenDwgFile", DISPATCH_METHOD, {}).Succeeded());
        const std::vector<TTarnRealPoint> corners{{1220, 0}, {1220, 2440}};
        std::vector<int> dark;
        session_->QueueTakeoff(corners, {});
        session_->QueueTakeoffStep(darkOnScreen(corners, dark));
        session_->QueueTakeoff({}, {"Ctrl+F4"});
        ASSERT_EQ(1, session_->Takeoff("digitize_Count"));
        EXPECT_EQ(onBoth, dark) << "before the turn";
        ASSERT_EQ(corners, TextPoints(TakeoffText("Sheet1!$B$2")));

        session_->SelectCell("Sheet1!$B$9");
        for (int i = 0; i < turns; ++i)
            session_->QueueTakeoffStep(Choose("actRotCW90"));
        session_->QueueTakeoff({}, {"Alt+F4"});
        EXPECT_EQ(2, session_->Takeoff("digitize_Count"));
        EXPECT_EQ(-9000, WrappedRotation(std::get<0>(Entry(0))));
        const std::vector<TTarnRealPoint> turned = TextPoints(TakeoffText("Sheet1!$B$2"));
        ASSERT_EQ(2u, turned.size());
        EXPECT_NE(corners, turned);
        session_->QueueTakeoffStep(darkOnScreen(turned, dark));
        session_->QueueTakeoff({}, {"Ctrl+F4"});
        ASSERT_EQ(1, session_->Takeoff("digitize_Count"));
        EXPECT_EQ(onBoth, dark) << "after the turn";
        const std::string workbook = folder_.File("cad-turned.json");
        session_->SaveWorkbook(workbook);

        Restart();
        session_->OpenWorkbook(workbook);
        EXPECT_EQ(turned, TextPoints(TakeoffText("Sheet1!$B$2")));
        int shownRotation = 0;
        session_->QueueTakeoffStep(darkOnScreen(turned, dark));
        session_->QueueTakeoffStep(
            [this, &shownRotation] { shownRotation = Window().SelectedViewer()->Rotation(); });
        session_->QueueTakeoff({}, {"Ctrl+F4"});
        ASSERT_EQ(1, session_->Takeoff("digitize_Count"));
        EXPECT_EQ(onBoth, dark) << "reopened";
        EXPECT_EQ(-9000, WrappedRotation(shownRotation));
        ExpectNoRotationError();
    }
}

// A wall length on a scan, then another drawing read: the scan shown again comes from the
// drawing cache, not from the open dialog, which read the other drawing last. Turned there by
// 10 and then by 15 degrees in the length's own run, it is the scan that is read again and
// turned, the length on its wall; Reset reads the scan again, unturned, the length back where
// it was measured.
TEST_F(HostDrawingRotationTest, ScanFromTheDrawingCacheIsTheOneTurnedAndReset)
{
    const std::string fixtures = FixturesDir();
    if (fixtures.empty())
        GTEST_SKIP() << "../shared/fixtures is absent";
    QImage page;
    session_->SelectCell("Sheet1!$B$2");
    Open(fixtures + "/tiff/libtiffnet_CCITT_2_circuit_drawing_g4.tif", {KeepPage(page)});
    ASSERT_FALSE(page.isNull());
    Scale();
    const auto [wallStart, wallEnd] = LongestRun(page, false);
    session_->QueueTakeoff({wallStart, wallEnd}, {"Enter", "Ctrl+F4"});
    ASSERT_EQ(1, session_->Takeoff("digitize_ContLen"));
    const std::vector<TTarnRealPoint> measured = TextPoints(TakeoffText("Sheet1!$B$2"));
    session_->SelectCell("Sheet1!$B$6");
    Open("plan.tif");

    QImage turned, reset;
    session_->SelectCell("Sheet1!$B$2");
    session_->QueueTakeoffStep(TurnBy("10"));
    session_->QueueTakeoffStep(TurnBy("15"));
    session_->QueueTakeoffStep(KeepPage(turned));
    session_->QueueTakeoffStep([this] { test::SaveTestScreenshot(Window()); });
    session_->QueueTakeoff({}, {"Ctrl+F4"});
    EXPECT_EQ(1, session_->Takeoff("digitize_ContLen"));
    EXPECT_EQ(2500, std::get<0>(Entry(0)));
    const std::vector<TTarnRealPoint> moved = TextPoints(TakeoffText("Sheet1!$B$2"));
    session_->QueueTakeoffStep(Choose("actRotReset"));
    session_->QueueTakeoffStep(KeepPage(reset));
    session_->QueueTakeoff({}, {"Ctrl+F4"});
    EXPECT_EQ(1, session_->Takeoff("digitize_ContLen"));
    EXPECT_EQ(TEntryTurn(0, page.width(), page.height()), Entry(0));
    const std::vector<TTarnRealPoint> back = TextPoints(TakeoffText("Sheet1!$B$2"));

    ASSERT_FALSE(turned.isNull());
    ASSERT_EQ(page.size(), reset.size());
    ASSERT_EQ(2u, moved.size());
    ASSERT_EQ(2u, back.size());
    for (size_t k = 0; k < measured.size(); ++k) {
        const int dark = DarkAround(page, measured[k]);
        EXPECT_GT(dark, 0) << "point " << k;
        EXPECT_NEAR(dark, DarkAround(turned, moved[k]), dark / 3 + 2) << "point " << k;
        EXPECT_NEAR(dark, DarkAround(reset, back[k]), dark / 3 + 2) << "point " << k;
        EXPECT_NEAR(measured[k].X, back[k].X, 0.01) << "point " << k;
        EXPECT_NEAR(measured[k].Y, back[k].Y, 0.01) << "point " << k;
    }
    ExpectNoRotationError();
}

// Dual scales of 3" across and 3/8" down on a scan: a 12" wall measured across reads 1.0 ft;
// after a quarter turn (or three) the same wall, now running down the screen, still reads 1.0
// in a new cell, and so does the cell measured before the turn, also once the workbook is
// reopened.
TEST_F(HostDrawingRotationTest, DualScalesFollowTheScansOwnAxes)
{
    const std::string fixtures = FixturesDir();
    if (fixtures.empty())
        GTEST_SKIP() << "../shared/fixtures is absent";
    const std::string scan = fixtures + "/tiff/libtiffnet_CCITT_2_circuit_drawing_g4.tif";
    // The scan has 200 dots per inch: 12" at 3" = 1'-0" is 3" of sheet, 600 pixels.
    constexpr double kWall = 600;
    struct Case {
        const char* name;
        const char* action;
        std::function<TTarnRealPoint(const TTarnRealPoint&, double w, double h)> moves;
    };
    const Case cases[] = {
        {"a quarter turn", "actRotCW90",
         [](const TTarnRealPoint& p, double, double h) { return TTarnRealPoint{h - p.Y, p.X}; }},
        {"three quarter turns", "actRotCCW90",
         [](const TTarnRealPoint& p, double w, double) { return TTarnRealPoint{p.Y, w - p.X}; }},
    };
    const auto measure = [this](const char* ref, const std::vector<TTarnRealPoint>& points) {
        session_->SelectCell(ref);
        session_->QueueTakeoff(points, {"Enter", "Ctrl+F4"});
        ASSERT_EQ(1, session_->Takeoff("digitize_ContLen")) << ref;
    };
    const auto lengths = [this] {
        const std::string file = folder_.File("dual.json");
        session_->SaveWorkbook(file);
        THostWorkbook workbook;
        workbook.Read(file);
        std::vector<double> read;
        for (const THostCell& cell : workbook.Cells)
            read.push_back(cell.Quantity);
        return read;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // New drawings of the project take dual scales.
        TScriptedAnswers::Instance().Push(
            {"Sirvella XL Project/Drawing Manager", [](QDialog& d) {
                 auto& manager = dynamic_cast<TdlgAdvDwgMgr_OS&>(d);
                 manager.SetUseDualScaleDefault(true);
                 manager.SetDualScaleDefault(true);
                 return static_cast<int>(mrOk);
             }});
        ASSERT_TRUE(session_
                        ->Invoke("digitize_ManageDrawings", DISPATCH_METHOD,
                                 {TVariant::Bool(true)})
                        .Succeeded());
        QImage page;
        session_->SelectCell("Sheet1!$B$2");
        Open(scan, {KeepPage(page)});
        ASSERT_FALSE(page.isNull());
        THostSession::QueueAnswer(1, "AutoScale", "");
        THostSession::QueueAnswer(6, "Multiple Scales", "");
        THostSession::QueueAnswer(1, "", "4");
        THostSession::QueueAnswer(1, "", "32");
        ASSERT_EQ(1, session_->Invoke("digitize_Scale", DISPATCH_METHOD, {}).Value.lVal);
        const TTarnRealPoint start = LongestRun(page, false).first;
        const TTarnRealPoint end{start.X + kWall, start.Y};
        measure("Sheet1!$B$2", {start, end});
        ASSERT_EQ(std::vector<double>{1.0}, lengths());

        session_->SelectCell("Sheet1!$B$9");
        session_->QueueTakeoffStep(Choose(c.action));
        session_->QueueTakeoff({}, {"Alt+F4"});
        EXPECT_EQ(2, session_->Takeoff("digitize_Count"));
        const double w = page.width(), h = page.height();
        measure("Sheet1!$B$3", {c.moves(start, w, h), c.moves(end, w, h)});
        session_->SelectCell("Sheet1!$B$2");
        session_->QueueTakeoff({}, {"Ctrl+F4"});
        ASSERT_EQ(1, session_->Takeoff("digitize_ContLen"));
        EXPECT_EQ((std::vector<double>{1.0, 1.0}), lengths());

        const std::string workbook = folder_.File("dual-turned.json");
        session_->SaveWorkbook(workbook);
        Restart();
        session_->OpenWorkbook(workbook);
        for (const char* ref : {"Sheet1!$B$2", "Sheet1!$B$3"}) {
            session_->SelectCell(ref);
            session_->QueueTakeoffStep([this] { test::SaveTestScreenshot(Window()); });
            session_->QueueTakeoff({}, {"Ctrl+F4"});
            ASSERT_EQ(1, session_->Takeoff("digitize_ContLen")) << ref;
        }
        EXPECT_EQ((std::vector<double>{1.0, 1.0}), lengths());
    }
}

// The manager's Rotate button on the second drawing after the scale of the first one was
// asked for and cancelled, which leaves the first one its no-cell entry: the quarter turn and
// the deskew go to the drawing turned.
TEST_F(HostDrawingRotationTest, ManagerRotationAndDeskewGoToTheDrawingTurned)
{
    using TSteps = std::vector<std::function<void()>>;
    // Save questions: the manager asks when it shows the turned drawing again; the window asks
    // too once the deskew has ended its point input, as a run without takeoff.
    struct Case {
        const char* name;
        std::function<TSteps()> steps;
        int rotation;
    };
    const Case cases[] = {
        {"quarter turn",
         [this] {
             return TSteps{Choose("actRotCW90"), CloseKeepingTheFile(1)};
         },
         -9000},
        {"deskew",
         [this] {
             return TSteps{Deskew({0, 0}, {1000, 10}), CloseKeepingTheFile(2)};
         },
         57},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        session_->SelectCell("Sheet1!$B$2");
        Open("plan.tif");
        session_->SelectCell("Sheet1!$B$3");
        Open("scan.tif");
        RotateInManager(0, 1, c.steps());
        const auto [rotation, width, height] = Entry(1);
        EXPECT_EQ(c.rotation, rotation);
        EXPECT_NE(std::make_pair(1000, 600), std::make_pair(width, height));
        EXPECT_EQ(TEntryTurn(0, 1700, 1100), Entry(0));
        EXPECT_EQ(std::vector<std::string>(), Listed(script_->Unanswered()));
        EXPECT_EQ(0u, script_->Pending());
    }
}

// A drawing the project holds is opened for the first time only once, when its entry is made:
// turned by the manager's Rotate after its file was replaced by a scan of twice the resolution
// and size, and read afresh (the open dialog keeps no copy of it), it is read at its entry's
// resolution and size and the change is told ("Drawing Changed"), never written into the entry.
TEST_F(HostDrawingRotationTest, TheManagersRotateOfAKnownDrawingIsNoFirstOpening)
{
    WriteTestTiff(folder_.File("plan.tif"), 1700, 1100, 1);
    WriteTestTiff(folder_.File("scan.tif"), 1000, 600, 1);
    session_->SelectCell("Sheet1!$B$2");
    Open("plan.tif");
    Scale();
    Count({200, 200});
    session_->SelectCell("Sheet1!$B$3");
    Open("scan.tif");
    session_->SelectCell("Sheet1!$B$2");
    WriteScan(folder_.File("scan.tif"), 2000, 1200, 400);
    script_->Clear();
    RotateInManager(0, 1, {Choose("actRotCW90"), CloseKeepingTheFile(1)},
                    [this] { Window().OpenDialog()->Buffer().Forget(); });
    EXPECT_EQ(TEntryTurn(-9000, 600, 1000), Entry(1));
    const std::string info =
        FromBSTR(session_->Control().Get("DrawingInfo", {TVariant::I4(1)}).Deref().bstrVal);
    EXPECT_NE(std::string::npos, info.find("=1,200,200,")) << info;
    // Told as the manager's preview and then the window read the file, inside the manager's
    // answer: nobody answers them.
    std::vector<std::string> told;
    for (const TDialogRequest& asked : script_->Unanswered())
        if (asked.Caption == "Drawing Changed")
            told.push_back(asked.Text);
    ASSERT_EQ(2u, told.size());
    for (const std::string& text : told)
        EXPECT_NE(std::string::npos, text.find("it is now 400 dpi, 2000 x 1200 pixels")) << text;
}

// What the drawing manager can do over a project whose first drawing holds an area (the cell
// current as the manager opens) and a count, with a second drawing that holds nothing (a
// description edited, the other drawing turned, the measured drawing hidden, its moved file
// located anew): its Scale and Rotate are not offered for the drawing with takeoff cells, and
// after each action closed with OK every cell the workbook holds is the text the control
// holds. A scale changed right after on the current cell measures its area at that scale; the
// workbook saved and read back, and a new host that opens it, keep each cell's quantity and
// text.
TEST_F(HostDrawingRotationTest, EveryCellStaysAsTheControlHoldsItThroughTheManagersActions)
{
    using TManagerStep = std::function<void(TdlgAdvDwgMgr_OS&)>;
    struct Case {
        const char* name;
        TManagerStep step;
        // What happens before the manager opens.
        std::function<void()> before = [] {};
    };
    const Case cases[] = {
        {"description of the measured drawing",
         [](TdlgAdvDwgMgr_OS& m) {
             m.SetDrawingIndex(0);
             m.edDescription->setText(QStringLiteral("Ground floor"));
         }},
        {"the other drawing turned",
         [this](TdlgAdvDwgMgr_OS& m) {
             m.SetDrawingIndex(1);
             session_->QueueTakeoffStep(Choose("actRotCW90"));
             session_->QueueTakeoffStep(CloseKeepingTheFile(1));
             m.Action("actRotateDrawing")->trigger();
         }},
        {"the measured drawing hidden",
         [](TdlgAdvDwgMgr_OS& m) {
             m.SetDrawingIndex(0);
             m.cbHidden->click();
         }},
        // Last: its file stays moved.
        {"the measured drawing's file moved and located anew", [](TdlgAdvDwgMgr_OS&) {},
         [this] {
             std::filesystem::create_directories(folder_.File("moved"));
             std::filesystem::rename(folder_.File("plan.tif"), folder_.File("moved/plan.tif"));
             THostSession::QueueAnswer(1, "File Does Not Exist", "");
             THostSession::QueueAnswer(1, "Locate Drawing: plan.tif, Page 1",
                                       folder_.File("moved/plan.tif"));
             THostSession::QueueAnswer(1, "Update Drawing Location", "");
         }},
    };
    const std::string area = "Sheet1!$B$2";
    const std::string count = "Sheet1!$B$3";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        session_->SelectCell(area);
        Open("plan.tif");
        Scale();
        // 400 x 200 pixels at 200 per inch, 2" x 1" of sheet: 8' x 4' at 1/4" = 1'-0".
        session_->QueueTakeoff({{100, 100}, {500, 100}, {500, 300}, {100, 300}},
                               {"Enter", "Ctrl+F4"});
        ASSERT_EQ(1, session_->Takeoff("digitize_Area"));
        session_->SelectCell(count);
        Count({700, 700});
        session_->SelectCell("Sheet1!$B$4");
        Open("scan.tif");
        session_->SelectCell(area);
        c.before();

        bool offered = true;
        TScriptedAnswers::Instance().Push({"Sirvella XL Project/Drawing Manager", [&](QDialog& d) {
                                               auto& manager = dynamic_cast<TdlgAdvDwgMgr_OS&>(d);
                                               manager.pcMain->setCurrentWidget(manager.tsDrawings);
                                               manager.SetDrawingIndex(0);
                                               offered =
                                                   manager.Action("actScaleDrawing")->isEnabled() ||
                                                   manager.Action("actRotateDrawing")->isEnabled();
                                               c.step(manager);
                                               test::SaveTestScreenshot(manager);
                                               return static_cast<int>(mrOk);
                                           }});
        const THostCallResult managed =
            session_->Invoke("digitize_ManageDrawings", DISPATCH_METHOD, {TVariant::Bool(false)});
        ASSERT_TRUE(managed.Succeeded()) << managed.FailureText();
        EXPECT_EQ(VARIANT_TRUE, managed.Value.boolVal);
        EXPECT_FALSE(offered);
        EXPECT_EQ("Area", FromBSTR(session_->Control().Get("CellType").Deref().bstrVal));

        // 1/4" to 1/8" on the current cell, as the request reaches it: the area is four times.
        const THostCallResult rescaled =
            session_->Invoke("digitize_ChangeScale", DISPATCH_METHOD,
                             {TVariant::I4(1), TVariant::Str("1/8\""), TVariant::Str(""),
                              TVariant::R8(96), TVariant::R8(96)});
        ASSERT_TRUE(rescaled.Succeeded()) << rescaled.FailureText();
        EXPECT_NEAR(32.0 * 4, rescaled.Value.dblVal, 1e-9);
        const std::string book = folder_.File("managed.json");
        session_->SaveWorkbook(book);
        THostWorkbook saved;
        saved.Read(book);
        ASSERT_EQ(2u, saved.Cells.size());
        const std::vector<double> quantities = {32.0 * 4, 1};
        std::vector<std::string> held;
        for (size_t i = 0; i < saved.Cells.size(); ++i) {
            const THostCell& cell = saved.Cells[i];
            held.push_back(TakeoffText(cell.Ref));
            EXPECT_EQ(held.back(), cell.Takeoff) << cell.Ref;
            EXPECT_NEAR(quantities[i], cell.Quantity, 1e-9) << cell.Ref;
        }

        Restart();
        session_->OpenWorkbook(book);
        const char* const members[] = {"digitize_Area", "digitize_Count"};
        for (size_t i = 0; i < saved.Cells.size(); ++i) {
            const std::string& ref = saved.Cells[i].Ref;
            EXPECT_EQ(held[i], TakeoffText(ref)) << ref;
            session_->QueueTakeoff({}, {"Ctrl+F4"});
            ASSERT_EQ(1, session_->Takeoff(members[i])) << ref;
            EXPECT_NEAR(quantities[i], session_->Workbook().Find(ref)->Quantity, 1e-9) << ref;
        }
        EXPECT_EQ(std::vector<std::string>(), Listed(script_->Unanswered()));
        EXPECT_EQ(0u, script_->Pending());
    }
    EXPECT_EQ(
        folder_.File("moved/plan.tif") + ", Page 1",
        FromBSTR(
            session_->Control().Get("AbsoluteFullDrawingName", {TVariant::I4(0)}).Deref().bstrVal));
}

// The drawing's turns and Hide Empty are no shortcuts of their own: a key stored for one by
// an older version is not read, the shortcut editor does not list them, and closing the window
// stores none for them.
TEST_F(HostDrawingRotationTest, DrawingActionsAreNeitherEditedNorStoredAsShortcuts)
{
    const std::string settings = PerUserSettingsFile();
    constexpr TShortCut kCtrlQ = scCtrl | 'Q';
    std::ofstream(settings, std::ios::app)
        << "[Keyboard Shortcuts]\r\nClockwise 90 Shortcut=" << kCtrlQ << "\r\n";
    const char* const names[] = {"actRotCCW90", "actRotCW90",  "actRotCW180", "actRotOther",
                                 "actDeskew",   "actRotReset", "actHideEmpty"};
    std::vector<std::string> listed;
    std::vector<TShortCut> keys;
    THostSession::QueueAnswer(1, "Open Drawing File", folder_.File("plan.tif"));
    script_->Push({"Edit Keyboard Shortcuts", [&listed](QDialog& d) {
                       auto& editor = dynamic_cast<TdlgAdvShortcutEditor&>(d);
                       for (int i = 0; i < editor.EntryCount(); ++i)
                           listed.push_back(editor.EntryLine(i));
                       test::SaveTestScreenshot(editor);
                       return static_cast<int>(mrCancel);
                   }});
    THostSession::QueueAnswer(2, "AutoScale", "");
    session_->QueueTakeoffStep([&] {
        for (const char* name : names)
            keys.push_back(ActionShortCut(*Window().Action(name)));
        Window().mnuEditShortcuts->trigger();
    });
    session_->QueueTakeoff({}, {"Ctrl+F4"});
    ASSERT_TRUE(session_->Invoke("digitize_OpenDwgFile", DISPATCH_METHOD, {}).Succeeded());

    EXPECT_EQ(std::vector<TShortCut>(std::size(names), 0), keys);
    ASSERT_FALSE(listed.empty());
    const std::string stored = ReadAll(settings);
    for (const char* name : names) {
        const std::string caption = Window().Action(name)->text().toStdString();
        // The editor lists a caption without its "..." (none of these has a "&").
        const std::string function = caption.substr(0, caption.find("..."));
        for (const std::string& line : listed)
            EXPECT_NE(function, line.substr(0, line.find('='))) << line;
        EXPECT_EQ(name == std::string("actRotCW90"),
                  stored.find(caption + " Shortcut=") != std::string::npos)
            << caption;
    }
    EXPECT_NE(std::string::npos,
              stored.find("Clockwise 90 Shortcut=" + std::to_string(kCtrlQ) + "\r\n"));
    EXPECT_NE(std::string::npos, stored.find("Stop Takeoff Shortcut=35\r\n"))
        << "the other actions' keys are stored";
    EXPECT_EQ(std::vector<std::string>(), Listed(script_->Unanswered()));
}

} // namespace
} // namespace tarn::testing_support
