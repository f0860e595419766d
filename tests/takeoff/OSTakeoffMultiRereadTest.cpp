// A page read again in the takeoff window (a second turn by a free angle, Reset): the window
// goes on with the page loaded, in that run and in the next one on the same window, or with
// the read's error and nothing turned when the file can no longer be read.

#include "tests/support/Screenshot.h"
#include "tests/takeoff/OSTakeoffMultiTestSupport.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>
#include <filesystem>
#include <functional>

namespace tarn {
namespace {

using testing_support::OSTakeoffMultiTest;

// What the Drawing menu offers, the first line of Drawing Information and the zoom panel, as a
// person finds them, with the viewer's turn and zoom they should tell.
struct TMenuLook {
    bool Loaded = false;
    bool Other = false;
    bool Deskew = false;
    std::string Information;
    std::string ZoomPanel;
    double Zoom = 0;
    int Rotation = 0;
};

void PrintTo(const TMenuLook& look, std::ostream* os)
{
    *os << "{loaded " << look.Loaded << ", Other... " << look.Other << ", Deskew... " << look.Deskew
        << ", \"" << look.Information << "\", \"" << look.ZoomPanel << "\" at zoom " << look.Zoom
        << ", turned " << look.Rotation << "}";
}

// Loaded, both items offered, and the information names the page.
bool ShowsThePage(const TMenuLook& look)
{
    return look.Loaded && look.Other && look.Deskew &&
           look.Information == "File: plan.tif, Page: 1";
}

class OSTakeoffMultiRereadTest : public OSTakeoffMultiTest {
protected:
    // A 1000 × 600 scan at 200 dpi with a count of two points on it, shown in the window: the
    // last page of a file of `page` pages.
    void ShowScan(const std::string& name = "plan.tif", int page = 1)
    {
        file = Tiff(name, 1000, 600, page);
        Drawing(file, page);
        Cell("B1", taCount);
        Engine().CurrentList()->AddPoint(daPoint, {100, 50});
        Engine().CurrentList()->AddPoint(daPoint, {900.5, 580});
        ASSERT_TRUE(window.LoadDrawingFile(file, page, false));
        // A drawing that never ends its load gives up at once, instead of a minute later.
        window.DrawingWaitSeconds = 1;
    }

    // "Deskew..." from the Drawing menu, its question answered OK, two points clicked on a
    // line `rise` pixels out of level over 800; the busy window of the turn ends by itself.
    // The window ends the point input with what it posts to itself, handled here, so that the
    // page is turned when the step ends.
    void Deskew(double rise)
    {
        Step([this, rise] {
            script->Push(mrOk, "Align Drawing");
            AnswerBusy("Deskew/Rotate Drawing");
            OpenDrawingMenu();
            window.mnuDrawing->close();
            window.mnuDeskew->trigger();
            ClickOnViewer(100, 100);
            ClickOnViewer(900, 100 + rise);
            QCoreApplication::sendPostedEvents(&window, 0);
        });
    }

    void OpenDrawingMenu() { window.mnuDrawing->popup(window.mapToGlobal(QPoint(40, 40))); }

    // A left click at a drawing point through the viewer's own mouse events: the pointer moves
    // there, presses and releases.
    void ClickOnViewer(double x, double y)
    {
        QWidget* box = window.LEADViewer->PaintBox();
        const TPoint p = Screen(x, y);
        const QPointF at(p.X, p.Y);
        const auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons) {
            QMouseEvent event(type, at, box->mapToGlobal(at), button, buttons, Qt::NoModifier);
            QCoreApplication::sendEvent(box, &event);
        };
        send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
        send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    }

    // One notch of the wheel up over the middle of the viewer; the viewer zooms when its wheel
    // timer elapses.
    void WheelUpOverViewer()
    {
        const QPoint at = window.LEADViewer->mapTo(&window, window.LEADViewer->rect().center());
        QWheelEvent event(QPointF(at), QPointF(window.mapToGlobal(at)), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&window, &event);
        window.LEADViewer->WheelTimer().Elapse();
    }

    // A step that opens the Drawing menu and asks for Drawing Information; the menu closes.
    void LookAtMenu(std::vector<TMenuLook>& looks)
    {
        Step([this, &looks] {
            OpenDrawingMenu();
            TMenuLook look;
            look.Loaded = window.LEADViewer->DrawingLoaded();
            look.Other = window.Action("actRotOther")->isEnabled();
            look.Deskew = window.mnuDeskew->isEnabled();
            window.mnuDrawing->close();
            look.ZoomPanel = window.sbDigitizerPanels[0]->text().toStdString();
            look.Zoom = window.LEADViewer->Scale();
            look.Rotation = window.LEADViewer->Rotation();
            script->Push(mrOk, "Drawing Information");
            window.ShowDrawingInformation();
            const std::vector<TDialogRequest> asked = Asked();
            if (!asked.empty() && asked.back().Caption == "Drawing Information")
                look.Information = asked.back().Text.substr(0, asked.back().Text.find('\n'));
            test::SaveTestScreenshot(window);
            looks.push_back(look);
        });
    }

    // OK, the turned page kept as its file is (the save question answered No).
    void CloseKeepingTheFile()
    {
        Step([this] {
            script->Push(2, "Save Drawing Changes");
            window.Action("actClose")->trigger();
        });
    }

    // The messages of the run other than the answered questions of the steps.
    std::vector<std::string> Told() const
    {
        std::vector<std::string> told;
        for (const TDialogRequest& r : Asked())
            if (r.Caption != "Align Drawing" && r.Caption != "Drawing Information" &&
                r.Caption != "Deskew/Rotate Drawing" && r.Caption != "Save Drawing Changes")
                told.push_back(r.Caption + ": " + r.Text);
        for (const TDialogRequest& r : script->Unanswered())
            told.push_back(r.Caption + ": " + r.Text);
        return told;
    }

    // The dark pixels of the raster viewer as a person sees it now, without a run's takeoff:
    // the page's ink.
    int InkShown()
    {
        window.LEADViewer->grab();
        QCoreApplication::processEvents();
        const QImage picture = window.LEADViewer->grab().toImage();
        int ink = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                ink += qGray(picture.pixel(x, y)) < 128 ? 1 : 0;
        return ink;
    }

    std::string file;
};

// Two deskews by free angles (the second reads the page again and turns it once by the sum),
// then a quarter turn: the page stays loaded. The Drawing menu offers Deskew and Other..., and
// Drawing Information describes the page, in that run and in the next run of the window, which
// opens at once on the turned page and where a zoom, a quarter turn and Reset act on it and the
// zoom panel tells each zoom.
TEST_F(OSTakeoffMultiRereadTest, APageReadAgainStaysLoadedInThatRunAndTheNext)
{
    ShowScan();
    std::vector<TMenuLook> looks;
    Deskew(10);
    Deskew(20);
    Trigger("actRotCW90");
    LookAtMenu(looks);
    CloseKeepingTheFile();
    EXPECT_EQ(1, Run(taNone, "(Open Drawing)"));
    const int rotation = window.LEADViewer->Rotation();
    EXPECT_NE(0, rotation % 9000) << "turned by the two free angles and a quarter turn";
    ASSERT_EQ(1u, looks.size());
    EXPECT_PRED1(ShowsThePage, looks[0]) << "in the run that read the page again";

    const struct {
        const char* Name;
        std::function<void()> Act;
        int Rotation; // after the act
    } nextRun[] = {
        {"as the next run opens", [] {}, rotation},
        {"a wheel zoom", [this] { WheelUpOverViewer(); }, rotation},
        {"a quarter turn", [this] { window.Action("actRotCW90")->trigger(); }, rotation - 9000},
        {"Reset", [this] { window.Action("actRotReset")->trigger(); }, 0},
    };
    for (const auto& row : nextRun) {
        Step(row.Act);
        LookAtMenu(looks);
    }
    CloseKeepingTheFile();
    EXPECT_EQ(1, Run(taNone, "(Open Drawing)")) << "the next run opens on the page";

    ASSERT_EQ(1 + std::size(nextRun), looks.size());
    for (size_t i = 0; i < std::size(nextRun); ++i) {
        SCOPED_TRACE(nextRun[i].Name);
        const TMenuLook& look = looks[1 + i];
        EXPECT_PRED1(ShowsThePage, look);
        EXPECT_EQ(nextRun[i].Rotation, look.Rotation);
        EXPECT_EQ("Zoom: " + FormatFixed(look.Zoom, 2, 15, FormatSettings()), look.ZoomPanel);
    }
    EXPECT_GT(looks[2].Zoom, looks[1].Zoom) << "the wheel zoomed in";
    EXPECT_EQ(std::vector<std::string>{}, Told());
}

// The file gone before the page is read again: the read's error is told, the page is not
// turned (neither by the second deskew nor back by Reset), and the drawing's entry and its
// takeoff stay as the first deskew left them.
TEST_F(OSTakeoffMultiRereadTest, APageThatCannotBeReadAgainIsNotTurned)
{
    for (const char* second : {"Deskew", "Reset"}) {
        SCOPED_TRACE(second);
        ShowScan(std::string(second) + ".tif");
        Deskew(10);
        std::tuple<int, int, int> entry;
        std::vector<std::string> points;
        Step([&] {
            entry = {Engine().Rotation(), Engine().SizeX(), Engine().SizeY()};
            points = Lines();
            std::filesystem::remove(file);
        });
        if (std::string(second) == "Deskew") {
            Deskew(20);
        } else {
            Trigger("actRotReset");
        }
        Step([this] { test::SaveTestScreenshot(window); });
        Trigger("actCancel");
        Run(taNone, "(Open Drawing)");
        EXPECT_TRUE(window.LEADViewer->DrawingLoadError());
        EXPECT_EQ(std::get<0>(entry), window.LEADViewer->Rotation());
        EXPECT_EQ(entry, std::make_tuple(Engine().Rotation(), Engine().SizeX(), Engine().SizeY()));
        EXPECT_EQ(points, Lines());
        const std::vector<std::string> told = Told();
        ASSERT_EQ(1u, told.size());
        EXPECT_NE(std::string::npos, told[0].find(file)) << told[0];
        script->Clear();
    }
}

// The file replaced before the page is read again by one without the page (the drawing is the
// second page of its scan, the new file has one): the read lets the page go and fails. The
// read's error is told, nothing is turned, and the viewer no longer shows the page it let go.
TEST_F(OSTakeoffMultiRereadTest, APageLetGoByAFailedReadIsNoLongerShown)
{
    for (const char* second : {"Deskew", "Reset"}) {
        SCOPED_TRACE(second);
        ShowScan(std::string("gone page ") + second + ".tif", 2);
        Deskew(10);
        int inkBefore = 0, inkAfter = 0;
        int rotation = 0;
        Step([&] {
            inkBefore = InkShown();
            rotation = window.LEADViewer->Rotation();
            testing_support::WriteTestTiff(file, 1000, 600, 1);
        });
        if (std::string(second) == "Deskew") {
            Deskew(20);
        } else {
            Trigger("actRotReset");
        }
        Step([&] {
            inkAfter = InkShown();
            test::SaveTestScreenshot(window);
        });
        Trigger("actCancel");
        Run(taNone, "(Open Drawing)");
        EXPECT_TRUE(window.LEADViewer->DrawingLoadError());
        EXPECT_EQ(rotation, window.LEADViewer->Rotation());
        EXPECT_GT(inkBefore, 100) << "the page's line";
        EXPECT_EQ(0, inkAfter);
        const std::vector<std::string> told = Told();
        ASSERT_EQ(1u, told.size());
        EXPECT_NE(std::string::npos, told[0].find("has no page 2: it has 1 page.")) << told[0];
        script->Clear();
    }
}

} // namespace
} // namespace tarn
