// The takeoff window's toolbars and status bars as a person meets them at the window's sizes:
// every toolbar button can be reached without a chevron, no caption or label is clipped, and
// the status bars' panels lie side by side, each holding its text.

#include "tests/takeoff/OSTakeoffMultiCADTestSupport.h"

#include "takeoff/TarnAdvDigifOSM.h"

#include "tests/display/pdf/PdfParseTestDoc.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TextContrast.h"
#include "tests/takeoff/TakeoffSteps.h"

#include <QLabel>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <memory>

namespace tarn {
namespace {

using testing_support::OSTakeoffMultiCADTest;

// What a person cannot reach or read in the window now.
std::vector<std::string> HiddenOrClipped(QMainWindow& window)
{
    std::vector<std::string> faults;
    for (QToolBar* bar : window.findChildren<QToolBar*>()) {
        if (!bar->isVisible())
            continue;
        const std::string name = bar->objectName().toStdString();
        if (auto* chevron = bar->findChild<QToolButton*>("qt_toolbar_ext_button");
            chevron && chevron->isVisible())
            faults.push_back(name + ": behind a chevron");
        if (!window.rect().contains(bar->geometry()))
            faults.push_back(name + ": past the window's edge");
        for (QAction* action : bar->actions()) {
            QWidget* w = bar->widgetForAction(action);
            if (!action->isVisible() || w == nullptr)
                continue;
            const std::string what =
                name + " \"" +
                (action->text().isEmpty() ? w->objectName() : action->text()).toStdString() + "\"";
            if (!w->isVisible())
                faults.push_back(what + ": not shown");
            else if (const int needed = std::min(w->sizeHint().width(), w->maximumWidth());
                     w->width() < needed)
                faults.push_back(what + ": clipped to " + std::to_string(w->width()) + " of " +
                                 std::to_string(needed));
        }
    }
    for (QStatusBar* bar : window.findChildren<QStatusBar*>()) {
        std::vector<QLabel*> panels;
        for (QLabel* panel : bar->findChildren<QLabel*>())
            if (panel->isVisible())
                panels.push_back(panel);
        for (size_t i = 0; i < panels.size(); ++i) {
            const std::string name = panels[i]->objectName().toStdString();
            const QRect r = panels[i]->geometry();
            if (!bar->rect().contains(r))
                faults.push_back(name + ": past the status bar's edge");
            if (panels[i]->fontMetrics().horizontalAdvance(panels[i]->text()) >
                panels[i]->contentsRect().width())
                faults.push_back(name + " \"" + panels[i]->text().toStdString() + "\": clipped");
            for (size_t j = i + 1; j < panels.size(); ++j)
                if (r.intersects(panels[j]->geometry()))
                    faults.push_back(name + ": overlaps " + panels[j]->objectName().toStdString());
        }
    }
    return faults;
}

std::string FaultLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += "\n  " + line;
    return text;
}

// Two letter pages whose walls lie on the layer "Walls".
std::string WallsPdf(const std::string& path)
{
    test::TOcTestDoc doc;
    doc.Groups = {"Walls"};
    doc.Contents = {"/OC /oc1 BDC 72 72 468 648 re S EMC"};
    testing_support::WriteAll(path, test::MakeOcTestPdf(doc));
    return path;
}

class TakeoffWindowLayoutTest : public OSTakeoffMultiCADTest {
protected:
    // Opens the window at the size (its stored placement) with every toolbar the settings
    // can show, for an area on a scan, a vector PDF and a CAD drawing, and for turning the
    // scan; answers what cannot be reached or read, by drawing.
    void ExpectAllReachable(int width, int height)
    {
        std::ofstream(ini) << "[Main]\r\nTop=0\r\nLeft=0\r\nWidth=" << width
                           << "\r\nHeight=" << height
                           << "\r\nShow Rounding Toolbar=1\r\nShow Snap Toolbar=1\r\n"
                              "Show View Toolbar=1\r\n";
        struct Run {
            const char* Name;
            std::string File;
            int Page;
            TTabletAction Action;
            // A cell of the drawing: a cell's takeoff lies on one drawing, which a cell given
            // another drawing leaves.
            const char* Cell;
            // The viewer type the status bar names for the drawing.
            const char* Kind;
            // The prompt the run starts with: an area's first point, none for turning.
            const char* Prompt;
            // The Vector PDF toolbar: only for a page with vector entities.
            bool VectorTools;
        };
        // A drawing deep in folders of long names, as a project's drawings often are.
        const std::string deep = "North wing drawings/Level 2/Architectural/Issued for tender";
        std::filesystem::create_directories(dir.File(deep));
        const std::string scan = Tiff(deep + "/A-201 Floor plan level 2.tif", 1000, 800);
        const char* const area = "Select first point on perimeter of area.";
        const std::string cad = Dxf("plan.dxf", test::LayeredDrawing());
        // Each run after the first follows a cancelled one on another kind of drawing, the
        // second one on the same cell as the first.
        const std::vector<Run> runs{
            {"tif", scan, 1, taArea, "A1", "Raster", area, false},
            {"dxf_after_scan", cad, 0, taArea, "A1", "CAD", area, false},
            {"pdf", WallsPdf(dir.File("plan.pdf")), 1, taArea, "A2", "Vector PDF", area, true},
            {"dxf", cad, 0, taArea, "A3", "CAD", area, false},
            {"turn", scan, 1, taRotateDeskew, "A1", "Raster", "", false},
        };
        for (const Run& r : runs) {
            SCOPED_TRACE(r.Name);
            std::vector<std::string> faults{"not shown"};
            QSize shown;
            std::string kind, rounding, prompt;
            bool vectorTools = false, drawingTools = false;
            // The Drawing toolbar's rotations that cannot be used.
            std::vector<std::string> rotationsOff;
            RunOn(r.File, r.Page, r.Cell, r.Action, [&] {
                // The rows follow the toolbars the run shows once their layouts settle.
                const bool settled =
                    QTest::qWaitFor([&] { return HiddenOrClipped(window).empty(); }, 2000);
                shown = window.size();
                faults = settled ? std::vector<std::string>() : HiddenOrClipped(window);
                // The drawing is fitted again to the area the rows leave it.
                for (int i = 0; i < 3; ++i)
                    ProcessMessages();
                test::SaveScreenshot(
                    window, QString("takeoff_layout_%1_%2x%3").arg(r.Name).arg(width).arg(height));
                kind = window.sbInfo[2]->text().toStdString();
                rounding = window.sbDigitizerPanels[2]->text().toStdString();
                prompt = window.sbDigitizerPanels[3]->text().toStdString();
                vectorTools = window.atbVector->isVisible();
                drawingTools = window.atbDrawing->isVisible();
                if (drawingTools)
                    for (QAction* rotation : window.atbDrawing->actions())
                        if (!rotation->isEnabled())
                            rotationsOff.push_back(rotation->text().toStdString());
            });
            EXPECT_EQ(QSize(width, height), shown);
            EXPECT_EQ(std::vector<std::string>(), faults) << FaultLines(faults);
            EXPECT_EQ(r.Kind, kind);
            EXPECT_EQ("Round: None", rounding);
            EXPECT_EQ(r.Prompt, prompt);
            EXPECT_EQ(r.VectorTools, vectorTools);
            EXPECT_EQ(r.Action == taRotateDeskew, drawingTools);
            // A scan turns whichever drawings were shown before it.
            EXPECT_EQ(std::vector<std::string>(), rotationsOff);
        }
    }
};

TEST_F(TakeoffWindowLayoutTest, AtItsDefaultSizeEveryToolbarButtonIsReachableAndReadable)
{
    ExpectAllReachable(1200, 800);
}

TEST_F(TakeoffWindowLayoutTest, At800By800EveryToolbarButtonIsReachableAndReadable)
{
    ExpectAllReachable(800, 800);
}

// The rightmost column of the grab's `area` that holds a pixel of clear contrast against the
// area's commonest colour (its background); area.left() - 1 when none does.
int RightmostInk(const QImage& grab, const QRect& area)
{
    const test::TTextContrast measure = test::MeasureText(grab, area);
    const QRect r = area.intersected(grab.rect());
    for (int x = r.right(); x >= r.left(); --x)
        for (int y = r.top(); y <= r.bottom(); ++y)
            if (test::ContrastRatio(QColor::fromRgb(grab.pixel(x, y)), measure.Background) >=
                test::kReadableContrast)
                return x;
    return r.left() - 1;
}

// The window that Open Drawing shows to accept the drawing: the drawing name in the status
// bar's first panel is shortened to the panel as the window shows it, and again when a person
// makes the window narrower or wider, so that its end (the extension, the page number) is never
// cut off at the panel's edge, and no more of it is left out than the panel needs.
class AcceptingWindowTest : public ::testing::Test {
protected:
    struct TShownName {
        std::string Text;
        // The text the window's rule gives for the panel as it is now.
        std::string Due;
        int TextWidth = 0;
        int Room = 0;
        int Ink = 0;
        int PanelRight = 0;
        // The window's frame on the screen.
        QRect Frame;
    };

    static TShownName Look(TfrmAdvOSTakeoffMulti& window, const QString& shot)
    {
        for (int i = 0; i < 3; ++i)
            ProcessMessages();
        TShownName shown;
        shown.Frame = window.frameGeometry();
        auto* panel = window.findChild<QLabel*>("sbInfo0");
        if (panel == nullptr)
            return shown;
        test::SaveScreenshot(window, shot);
        const QImage grab = window.grab().toImage();
        const QRect contents(panel->mapTo(&window, panel->contentsRect().topLeft()),
                             panel->contentsRect().size());
        shown.Text = panel->text().toStdString();
        shown.TextWidth = panel->fontMetrics().horizontalAdvance(panel->text());
        shown.Room = contents.width();
        shown.Ink = RightmostInk(grab, contents);
        shown.PanelRight = contents.right();
        window.ShowDrawingName();
        shown.Due = panel->text().toStdString();
        panel->setText(QString::fromStdString(shown.Text));
        return shown;
    }

    // Opens the drawing through the controller, as Open Drawing does, on a screen `width`
    // pixels wide without a stored window size (the window takes its default size, fitted to
    // the screen), then zooms in and makes the window `resized` pixels wide; answers how the
    // name panel looked before and after.
    std::vector<TShownName> Accept(const std::string& file, int page, int width, int resized,
                                   const QString& shot)
    {
        return Accept(file, page, {96, width, 800, {0, 0, width, 800}}, resized, shot);
    }
    std::vector<TShownName> Accept(const std::string& file, int page, const TScreenMetrics& metrics,
                                   int resized, const QString& shot)
    {
        const ScopedScreenMetrics screen{metrics};
        TTarnAdvDigitizer_InterfaceOSM controller;
        controller.Loaded();
        controller.SetOpenDialog(&open);
        controller.SetINIFile(ini);
        TfrmAdvOSTakeoffMulti& window = controller.MultiWindow();
        window.SuppressAcceptDrawing = false;
        std::vector<TShownName> shown;
        testing_support::TakeoffSteps steps([&]() -> TfrmAdvOSTakeoff_Base& { return window; });
        steps.Add([&] {
            shown.push_back(Look(window, shot + "_shown"));
            // Zoomed in, the view is no longer the fit that a new size would fit again.
            TTarnCustomViewer& viewer = *window.SelectedViewer();
            if (&viewer == window.LEADViewer)
                window.ZoomAt(viewer.width() / 2, viewer.height() / 2, viewer.Scale() * 2);
            else
                viewer.SetScale(viewer.Scale() * 2);
            window.resize(resized, window.height());
            shown.push_back(Look(window, shot + "_resized"));
        });
        steps.Trigger("actClose");
        steps.Start();
        EXPECT_TRUE(controller.Digitize_OpenDrawingFile(file, page, false));
        controller.SetOpenDialog(nullptr);
        return shown;
    }

    // A one-line DXF drawing deep in folders of long names, its own name long too.
    std::string DeepDxf()
    {
        const std::string deep = "North wing drawings/Level 2/Architectural/Issued for tender";
        std::filesystem::create_directories(dir.File(deep));
        test::TDxfTestFile plan;
        plan.Begin("ENTITIES").Line("0", 0, 0, 1000, 0).End().Eof();
        const std::string dxf = dir.File(deep + "/A-201 Floor plan level 2 architectural.dxf");
        testing_support::WriteAll(dxf, plan.Ascii());
        return dxf;
    }

    ScopedFormatSettings format{TFormatSettings{'.', ','}};
    ScopedScreenMetrics screenMetrics{{96, 1280, 1024, {0, 0, 1280, 1024}}};
    ScopedScriptedAnswers script;
    testing_support::TempFolder dir;
    std::string ini = dir.File("SirvellaXL.ini");
    TdlgShellOpenAdv open;
};

TEST_F(AcceptingWindowTest, TheDrawingNameIsShortenedToItsPanel)
{
    const std::string dxf = DeepDxf();
    const std::string pdf =
        (std::filesystem::path(dxf).parent_path() / "A-301 Sections and elevations.pdf").string();
    testing_support::WriteTestPdf(pdf, 2);
    struct Case {
        const char* Name;
        std::string File;
        int Page;
    };
    std::vector<Case> cases{{"dxf", dxf, 0}, {"pdf", pdf, 1}};
    if (const std::string fixtures = testing_support::FixturesDir(); !fixtures.empty()) {
        cases.push_back({"real_dxf", fixtures + "/dxf/ezdxf_VP4_paperspace_5viewports.dxf", 0});
        cases.push_back({"real_pdf", fixtures + "/pdf/pdfjs_test-plusminus_ansiC_3ocg.pdf", 1});
    }
    for (const auto& [width, resized] : {std::pair{800, 1280}, std::pair{1280, 800}})
        for (const Case& c : cases) {
            const std::vector<TShownName> looks =
                Accept(c.File, c.Page, width, resized,
                       QString("accepting_name_%1_%2").arg(c.Name).arg(width));
            ASSERT_EQ(2u, looks.size());
            for (size_t i = 0; i < looks.size(); ++i) {
                const TShownName& shown = looks[i];
                SCOPED_TRACE(std::string(c.Name) + " at " +
                             std::to_string(i == 0 ? width : resized));
                EXPECT_EQ(shown.Due, shown.Text);
                EXPECT_LE(shown.TextWidth, shown.Room) << shown.Text;
                // The text ends inside the panel: its last column of ink stands clear of the
                // edge.
                EXPECT_LT(shown.Ink, shown.PanelRight - 1) << shown.Text;
            }
        }
}

// A window made 640 pixels wide still names its drawing: the name panel keeps as much room as
// the style name panel has at larger sizes, taking it from that panel, and the name's end (its
// last words and extension) is read in it, whole.
TEST_F(AcceptingWindowTest, AtSixHundredFortyPixelsTheDrawingNameIsStillRead)
{
    const std::vector<TShownName> looks = Accept(DeepDxf(), 0, 800, 640, "name_panel_640");
    ASSERT_EQ(2u, looks.size());
    const TShownName& narrow = looks[1];
    EXPECT_EQ(narrow.Due, narrow.Text);
    // "Dwg: ..." and the name's last characters, a dozen of them at least.
    EXPECT_TRUE(narrow.Text.ends_with("tectural.dxf")) << narrow.Text;
    EXPECT_LE(narrow.TextWidth, narrow.Room) << narrow.Text;
    // The ink ends inside the panel, the extension's last letter clear of the edge.
    EXPECT_LT(narrow.Ink, narrow.PanelRight - 1) << narrow.Text;
}

// The window opens inside the screen's work area (here an 800 x 600 screen with a panel at its
// top and one at its bottom): its default size, a stored size larger than the screen and a
// stored place past the screen's edge are each shrunk to fit and placed on the work area.
TEST_F(AcceptingWindowTest, TheWindowOpensInsideTheScreensWorkArea)
{
    test::TDxfTestFile plan;
    plan.Begin("ENTITIES").Line("0", 0, 0, 1000, 0).Line("0", 0, 0, 0, 1000).End().Eof();
    const std::string dxf = dir.File("plan.dxf");
    testing_support::WriteAll(dxf, plan.Ascii());
    const TScreenMetrics screen{96, 800, 600, {0, 28, 800, 560}};
    const QRect workArea(0, 28, 800, 532);
    const struct {
        const char* Name;
        const char* Stored;
    } cases[] = {
        {"default", ""},
        {"stored_larger", "Top=0\r\nLeft=0\r\nWidth=1600\r\nHeight=1000\r\n"},
        {"stored_past_the_edge", "Top=300\r\nLeft=500\r\nWidth=700\r\nHeight=500\r\n"},
    };
    for (const auto& [name, stored] : cases) {
        SCOPED_TRACE(name);
        testing_support::WriteAll(ini, std::string("[Main]\r\n") + stored);
        const std::vector<TShownName> looks =
            Accept(dxf, 0, screen, 640, QString("first_window_%1").arg(name));
        ASSERT_EQ(2u, looks.size());
        const QRect& frame = looks[0].Frame;
        EXPECT_TRUE(workArea.contains(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        EXPECT_GE(frame.width(), 600) << "the window keeps as much of its size as fits";
    }
}

} // namespace
} // namespace tarn
