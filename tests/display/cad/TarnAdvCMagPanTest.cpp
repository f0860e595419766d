/*
 * Exercises the pan and magnifier windows of the CAD view, first as bare forms for the track bar
 * arithmetic, then through the components that own them. The fixture loads one frame drawing,
 * gives both components a temporary settings file and a message receiver, and records what the pan
 * window reports through its handlers. A component's form is reached after ShowWindow, and pending
 * events must run before its deferred start has taken effect. Mouse events go straight to the
 * navigator, and results are read from pixels, frame rectangles, recorded calls and the settings
 * file.
 */
#include "display/AdvTrackBar.h"
#include "display/PostedMessage.h"
#include "display/cad/TarnAdvCMag.h"
#include "display/cad/TarnAdvCPan.h"
#include "tests/display/cad/CadTestDrawings.h"
#include "tests/support/Screenshot.h"
#include "tests/support/UnwritableSettings.h"

#include <QCoreApplication>
#include <QLabel>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace tarn {
namespace {

using test::FrameDrawing;
using test::LoadDrawing;
using test::TTempFolder;

// Counts the window messages it receives.
class TMessageCounter : public QObject {
public:
    // Grows by one for each closed message delivered; a posted message counts only after the event
    // loop has run.
    int Closed = 0;
    bool event(QEvent* e) override
    {
        // The event type is derived from the message number, so other messages fall through to
        // QObject. Returning true marks this one as handled.
        if (e->type() == TPostedMessage::EventType(kMagPanClosedMessage)) {
            ++Closed;
            return true;
        }
        return QObject::event(e);
    }
};

// With an initial scale of 10 the zoom is 2 + 0.98 * position: position 1 gives 2.98, 50 gives 51
// and 100 gives 100.
TEST(CadMagPanZoom, TrackBarPositionsMapThroughTheInitialScale)
{
    TfrmAdvCPan form;
    form.SetInitialScale(10);
    struct Read {
        int Position;
        double Zoom;
    } reads[] = {{1, 2.98}, {100, 100}, {50, 51}};
    for (const Read& r : reads) {
        form.TrackBar1->setValue(r.Position);
        EXPECT_NEAR(form.Zoom(), r.Zoom, 1e-9) << r.Position;
    }
    // The inverse is held to the bar's range: 51 gives (51 - 2) / 0.98 = 50, 200 would give about
    // 202 and stops at 100, and 1 or -40 would fall below zero and stop at 1.
    struct Write {
        double Zoom;
        int Position;
    } writes[] = {{100, 100}, {1, 1}, {200, 100}, {51, 50}, {2.98, 1}, {-40, 1}};
    for (const Write& w : writes) {
        form.SetZoom(w.Zoom);
        EXPECT_EQ(form.TrackBar1->value(), w.Position) << w.Zoom;
    }
}

TEST(CadMagPanZoom, AZoomArrivingBeforeTheInitialScaleLeavesTheTrackBar)
{
    // Without an initial scale the mapping has no range to work with, so the zoom reads 0 and
    // SetZoom is dropped, not remembered: it has to be sent again after SetInitialScale.
    TfrmAdvCPan form;
    ASSERT_EQ(form.TrackBar1->value(), 10);
    form.SetZoom(37);
    EXPECT_EQ(form.TrackBar1->value(), 10);
    EXPECT_DOUBLE_EQ(form.Zoom(), 0);
    form.SetInitialScale(10);
    form.SetZoom(37);
    EXPECT_EQ(form.TrackBar1->value(), 36); // (37 - 2) / 0.98 rounded
}

TEST(CadMagPanZoom, TrackBarPositionsAreHeldBetweenOneAndAHundred)
{
    TfrmAdvCMag form;
    struct Case {
        double Value;
        // Halves round to the even neighbour, so 42.5 becomes 42 but 43.5 becomes 44. Values that
        // round to 0 or below are raised to 1, and large ones stop at 100.
        int Position;
    } cases[] = {{-0.5, 1}, {0.4, 1}, {42.5, 42}, {43.5, 44}, {100.2, 100}, {1e9, 100}};
    for (const Case& c : cases) {
        form.SetTrackBarPosition(c.Value);
        EXPECT_EQ(form.TrackBar1->value(), c.Position) << c.Value;
    }
}

// Both components share one owner, one drawing and one message receiver, so a test can tell which
// action of which window caused a report. The pan window gets its three handlers here because it
// refuses to show without them.
class CadMagPanTest : public testing::Test {
protected:
    CadMagPanTest()
    {
        owner.resize(200, 200);
        image = LoadDrawing(dir, FrameDrawing());
        for (TTarnAdvCMagPan_Base* w :
             {static_cast<TTarnAdvCMagPan_Base*>(&pan), static_cast<TTarnAdvCMagPan_Base*>(&mag)}) {
            // Both windows write to the same file in the temporary folder; the section names set
            // below keep their entries apart.
            w->SetINIFile((dir.Path() / "windows.ini").string());
            w->SetMessageHandle(&messages);
        }
        pan.SetINISection("Pan Window");
        mag.SetINISection("Mag Window");
        pan.OnPan = [this](const TFPoint& p, TObject*) { pans.push_back(p); };
        pan.OnResize = [this](TObject*) { ++resizes; };
        pan.OnZoom = [this](double z, TObject*) { zooms.push_back(z); };
    }
    // The drawing is handed over before the window is shown, and the events processed afterwards
    // let the deferred start run. Without that step MaxZoom and the fitted view would not be
    // ready. The returned form still belongs to the component.
    TfrmAdvCPan& ShowPan()
    {
        pan.SetCADGraphic(image);
        pan.ShowWindow();
        QCoreApplication::processEvents();
        return *pan.Form();
    }
    TfrmAdvCMag& ShowMag()
    {
        mag.SetCADGraphic(image);
        mag.ShowWindow();
        QCoreApplication::processEvents();
        return *mag.Form();
    }
    // Screen pixel of the pan window's panel for a drawing point.
    static TPoint PanelPoint(TfrmAdvCMagPan_Base& form, double x, double y)
    {
        return form.PaintBox1->TarnGetPoint({x, y, 0});
    }
    // Sends the event synchronously, so its handlers have finished when this returns. A move names
    // no button of its own, as Qt expects, and tells of a held button through the button state
    // alone.
    static void Mouse(TfrmAdvCMagPan_Base& form, QEvent::Type type, TPoint p, bool held)
    {
        QWidget* nav = form.PaintBox1->Navigator();
        const QPointF local(p.X, p.Y);
        QMouseEvent e(type, local, nav->mapToGlobal(local),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      held ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(nav, &e);
    }
    static QRgb CanvasPixel(TfrmAdvCMagPan_Base& form, int x, int y)
    {
        // The mask drops the alpha byte so that the result compares with plain 0xRRGGBB values.
        return form.PaintBox1->Canvas()->pixel(x, y) & 0xFFFFFF;
    }

    // The folder, the owner and the message receiver are declared before the two components, so
    // they are destroyed after them and stay valid while the windows are torn down.
    TTempFolder dir;
    std::shared_ptr<TsgCADImage> image;
    QWidget owner;
    TMessageCounter messages;
    TTarnAdvCPan pan{&owner};
    TTarnAdvCMag mag{&owner};
    std::vector<TFPoint> pans;
    std::vector<double> zooms;
    int resizes = 0;
};

TEST_F(CadMagPanTest, ThePanWindowNeedsItsHandlersBeforeItIsShown)
{
    // Each row assigns one handler more than the last, which fixes the order of the checks: OnPan,
    // then OnResize, then OnZoom, with the first missing one named.
    struct Case {
        bool Pan, Resize, Zoom;
        std::string Message;
    } cases[] = {{false, false, false, "OnPan not assigned"},
                 {true, false, false, "OnResize not assigned"},
                 {true, true, false, "OnZoom not assigned"}};
    for (const Case& c : cases) {
        TTarnAdvCPan window(&owner);
        if (c.Pan)
            window.OnPan = [](const TFPoint&, TObject*) {};
        if (c.Resize)
            window.OnResize = [](TObject*) {};
        try {
            window.ShowWindow();
            ADD_FAILURE() << c.Message;
        } catch (const TarnAdvCPan::eTarnMissingEvent& e) {
            EXPECT_EQ(e.Message(), c.Message);
        }
        // A failed attempt must leave nothing behind that would let a second call pass as already
        // shown.
        EXPECT_THROW(window.ShowWindow(), eTarnMissingEvent);
        EXPECT_FALSE(window.Visible());
    }
}

TEST_F(CadMagPanTest, TheFrameLiesOnTheScreenPointsOfTheVisibleRectangle)
{
    TfrmAdvCPan& form = ShowPan();
    EXPECT_TRUE(form.PaintBox1->isVisible());
    EXPECT_GT(form.MaxZoom(), 0);
    // Drawing Y grows upwards, so the top left corner has the larger Y, 400, while on the screen
    // it has the smaller one.
    pan.SetPanRect(MakeFRect(100, 400, 500, 100));
    const TPoint a = PanelPoint(form, 100, 400);
    const TPoint b = PanelPoint(form, 500, 100);
    EXPECT_EQ(form.PanScreenRect(), (TRect{a.X, a.Y, b.X, b.Y}));
    ASSERT_TRUE(form.FrameDrawn());
    // Halfway down, the left edge shows the blue frame. The middle of the rectangle is (300, 250),
    // where the drawing's diagonal runs at Y 150, so that pixel is plain background.
    const int midY = (a.Y + b.Y) / 2;
    EXPECT_EQ(CanvasPixel(form, a.X, midY), 0x0000FFu);
    EXPECT_EQ(CanvasPixel(form, (a.X + b.X) / 2, midY), 0xFFFFFFu);
    // The same rectangle with other elevations changes and draws nothing.
    TFRect same = MakeFRect(100, 400, 500, 100);
    same.TopLeft.Z = 3;
    same.BottomRight.Z = -8;
    form.SetPanRect(same);
    EXPECT_TRUE(form.FrameDrawn());
    EXPECT_EQ(CanvasPixel(form, a.X, midY), 0x0000FFu);
    EXPECT_EQ(pan.PanRect(), MakeFRect(100, 400, 500, 100));
}

// The pan window is an overview: shown, with nothing else done, it draws the whole drawing
// fitted to its panel, as large as the panel lets it be and centred in it.
TEST_F(CadMagPanTest, ThePanWindowShowsTheWholeDrawingFittedAtOnce)
{
    TfrmAdvCPan& form = ShowPan();
    test::SaveScreenshot(form, "CAD Pan Window Fitted");
    const QImage shown = form.PaintBox1->grab().toImage();
    // The red frame and diagonal of the drawing.
    QRect drawing;
    // Gathers the bounding box of the reddish pixels; the loose thresholds also accept edge pixels
    // blended with the background.
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (const QRgb c = shown.pixel(x, y);
                qRed(c) > 150 && qGreen(c) < 100 && qBlue(c) < 100)
                drawing |= QRect(x, y, 1, 1);
    ASSERT_FALSE(drawing.isNull()) << "the drawing is drawn";
    const QRect panel = shown.rect();
    EXPECT_TRUE(panel.contains(drawing));
    // The drawing's proportions rarely match the panel's, so one side reaching nine tenths of the
    // panel is enough.
    EXPECT_TRUE(drawing.width() >= panel.width() * 9 / 10 ||
                drawing.height() >= panel.height() * 9 / 10)
        << drawing.width() << " x " << drawing.height() << " in " << panel.width() << " x "
        << panel.height();
    // Centred means that opposite margins agree within two pixels, which leaves room for rounding.
    EXPECT_LE(std::abs((drawing.left() - panel.left()) - (panel.right() - drawing.right())), 2);
    EXPECT_LE(std::abs((drawing.top() - panel.top()) - (panel.bottom() - drawing.bottom())), 2);
}

TEST_F(CadMagPanTest, AClickWithoutContinuousPanningPansOnceToThePointUnderThePointer)
{
    TfrmAdvCPan& form = ShowPan();
    pan.SetPanRect(MakeFRect(100, 400, 500, 100));
    const TRect frame = form.PanScreenRect();
    const TPoint click = PanelPoint(form, 800, 300);
    // The press already moves the frame's middle to the pointer, so its left edge lies half a
    // frame width to the left of it.
    Mouse(form, QEvent::MouseButtonPress, click, true);
    // While the button is held the frame follows the pointer.
    EXPECT_EQ(form.PanScreenRect().Left, click.X - frame.Width() / 2);
    Mouse(form, QEvent::MouseButtonRelease, click, false);
    ASSERT_EQ(pans.size(), 1u);
    // The click was rounded to a whole pixel, so the expected point is converted back from that
    // pixel instead of being taken as (800, 300).
    const TTarnRealPoint under = form.PaintBox1->PointScreenToDrawing(click);
    EXPECT_EQ(pans[0], (TFPoint{under.X, under.Y, 0}));
    // After the release the frame returns to its old place: it follows the viewer's visible
    // rectangle, and nothing here answers the pan with a new one.
    EXPECT_EQ(form.PanScreenRect(), frame);
    // A click where the frame is already centred asks for nothing.
    const TPoint centre{frame.Left + frame.Width() / 2, frame.Top + frame.Height() / 2};
    Mouse(form, QEvent::MouseButtonPress, centre, true);
    Mouse(form, QEvent::MouseButtonRelease, centre, false);
    EXPECT_EQ(pans.size(), 1u);
}

TEST_F(CadMagPanTest, ContinuousPanningPansOnEveryMoveAndTheFrameWaitsForTheViewer)
{
    pan.SetContinuousPanning(true);
    TfrmAdvCPan& form = ShowPan();
    pan.SetPanRect(MakeFRect(100, 400, 500, 100));
    const TRect frame = form.PanScreenRect();
    Mouse(form, QEvent::MouseButtonPress, PanelPoint(form, 700, 300), true);
    Mouse(form, QEvent::MouseMove, PanelPoint(form, 750, 300), true);
    Mouse(form, QEvent::MouseMove, PanelPoint(form, 800, 300), true);
    // The press and the two held moves each pan once, while the frame stays where it was.
    EXPECT_EQ(pans.size(), 3u);
    EXPECT_EQ(form.PanScreenRect(), frame);
    Mouse(form, QEvent::MouseButtonRelease, PanelPoint(form, 800, 300), false);
    Mouse(form, QEvent::MouseMove, PanelPoint(form, 850, 300), false);
    // The release and the move without a button together add a single pan.
    EXPECT_EQ(pans.size(), 4u);
    // The viewer's answer is what moves the frame in this mode.
    pan.SetPanRect(MakeFRect(600, 400, 1000, 100));
    EXPECT_EQ(form.PanScreenRect().Left, PanelPoint(form, 600, 400).X);
}

TEST_F(CadMagPanTest, TheZoomLabelMakesThePanWindowTallerAndTheTrackBarAsksForAZoom)
{
    TfrmAdvCPan& form = ShowPan();
    pan.SetInitialScale(10);
    // The height is taken just before the click, so the 50 pixels are the label's doing alone.
    const int height = form.height();
    QTest::mouseClick(form.Label1, Qt::LeftButton);
    EXPECT_EQ(form.height(), height + 50);
    form.TrackBar1->setValue(100);
    ASSERT_EQ(zooms.size(), 1u);
    EXPECT_DOUBLE_EQ(zooms[0], 100);
    // Moves made by the program do not answer.
    form.SetZoom(2.98);
    EXPECT_EQ(form.TrackBar1->value(), 1);
    EXPECT_EQ(zooms.size(), 1u);
}

TEST_F(CadMagPanTest, ResizingEndsWithTheDrawingsProportionsAndOnResize)
{
    TfrmAdvCPan& form = ShowPan();
    // Called directly, in place of a user letting go of the window's border.
    form.ResizeFinished();
    EXPECT_EQ(resizes, 1);
    // Widget sizes are whole pixels, so the proportions can only be met approximately.
    const double ratio = static_cast<double>(form.PaintBox1->width()) / form.PaintBox1->height();
    EXPECT_NEAR(ratio, form.DrawingWidth() / form.DrawingHeight(), 0.02);
}

TEST_F(CadMagPanTest, AWindowClosedByTheUserTellsItsOwnerAndOneHiddenByTheProgramDoesNot)
{
    TfrmAdvCPan& form = ShowPan();
    form.close();
    // The message is posted, so the count is right only after the event loop has run; the checks
    // below process events too, to catch a late second message.
    QCoreApplication::processEvents();
    EXPECT_EQ(messages.Closed, 1);
    pan.ShowWindow(); // the form still exists and is left as it is
    pan.HideWindow();
    QCoreApplication::processEvents();
    EXPECT_EQ(messages.Closed, 1);
    EXPECT_FALSE(pan.Visible());
    ShowMag();
    // CloseWindow called by the program posts no message, and the magnifier still counts as
    // visible afterwards.
    mag.CloseWindow();
    QCoreApplication::processEvents();
    EXPECT_EQ(messages.Closed, 1);
    EXPECT_TRUE(mag.Visible());
}

TEST_F(CadMagPanTest, TheMagnifierMarksItsCentreWithACrossHairOrASquare)
{
    TfrmAdvCMag& form = ShowMag();
    constexpr QRgb kRed = 0xFF0000;
    QWidget* nav = form.PaintBox1->Navigator();
    const int a = nav->width() / 2, b = nav->height() / 2;
    // The repaint happens at once, so the canvas read below holds the current marker.
    nav->repaint();
    // The cross hair's vertical line reaches up to the panel's top, so row 1 of the middle column
    // is red, while a point beside both lines is not.
    EXPECT_EQ(CanvasPixel(form, a, 1), kRed);
    EXPECT_NE(CanvasPixel(form, a - 8, b - 4), kRed);
    mag.SetObjectSnap(true);
    nav->repaint();
    EXPECT_NE(CanvasPixel(form, a, 1), kRed);
    // The square's sides lie 8 pixels from the centre. The two points probe its left and bottom
    // sides away from the corners, and the cross hair must be gone.
    EXPECT_EQ(CanvasPixel(form, a - 8, b - 4), kRed);
    EXPECT_EQ(CanvasPixel(form, a + 4, b + 8), kRed);
}

TEST_F(CadMagPanTest, TheMagnifierCentresADrawingPointOnlyOnceInitialised)
{
    // This form is never shown, so nothing starts it by itself and the state before Initialize can
    // be observed.
    TfrmAdvCMag form;
    form.SetCADGraphic(image);
    form.resize(300, 200);
    const TPoint before = PanelPoint(form, 300, 200);
    form.PanTo(300, 200);
    EXPECT_EQ(PanelPoint(form, 300, 200), before);
    form.Initialize();
    form.PanTo(300, 200);
    QWidget* nav = form.PaintBox1->Navigator();
    EXPECT_EQ(PanelPoint(form, 300, 200), (TPoint{nav->width() / 2, nav->height() / 2}));
}

TEST_F(CadMagPanTest, TheMagnifierTrackBarAndItsWheelShareOneScale)
{
    TfrmAdvCMag form;
    form.SetCADGraphic(image);
    // Before the deferred start there is no largest zoom: scale changes leave the track bar.
    form.PaintBox1->AlterScale(0.5, true, {10, 10});
    EXPECT_EQ(form.TrackBar1->value(), 1);
    TfrmAdvCMag& shown = ShowMag();
    TTarnsgImage* panel = shown.PaintBox1;
    const double max = shown.MaxZoom();
    // The largest zoom is fifty times the scale at which the drawing is fitted, and the track bar
    // reads as a percentage of it.
    EXPECT_DOUBLE_EQ(max, panel->Navigator()->InitScale() * 50);
    shown.TrackBar1->setValue(100);
    EXPECT_NEAR(panel->Scale(), max, max * 1e-9);
    // Twice the maximum is held at 100, 0.4 percent rounds to 0 and is raised to 1, and 30 percent
    // lands on 30.
    panel->AlterScale(max * 2, true, {10, 10});
    EXPECT_EQ(shown.TrackBar1->value(), 100);
    panel->AlterScale(max * 0.004, true, {10, 10});
    EXPECT_EQ(shown.TrackBar1->value(), 1);
    panel->AlterScale(max * 0.3, true, {10, 10});
    EXPECT_EQ(shown.TrackBar1->value(), 30);
}

// As the raster windows: a window's place is saved when its owner hides it, on the normal
// path, where a save that fails is reported once with the file; a component destroyed with
// its window shown only frees the form and writes nothing.
TEST_F(CadMagPanTest, ThePlaceIsSavedWhenTheOwnerHidesTheWindowNeverByTheDestructor)
{
    const std::string file = (dir.Path() / "owner.ini").string();
    // Read as binary so that line ends can be compared as written; a file that cannot be opened
    // reads as empty.
    const auto contents = [&file] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    using TMake = std::function<std::unique_ptr<TTarnAdvCMagPan_Base>()>;
    // The factories hide the one difference between the two kinds: the pan window cannot be shown
    // until its handlers are assigned.
    const std::pair<std::string, TMake> flavours[] = {
        {"Mag Window", [this] { return std::make_unique<TTarnAdvCMag>(&owner); }},
        {"Pan Window",
         [this] {
             auto window = std::make_unique<TTarnAdvCPan>(&owner);
             window->OnPan = [](const TFPoint&, TObject*) {};
             window->OnResize = [](TObject*) {};
             window->OnZoom = [](double, TObject*) {};
             return window;
         }},
    };
    for (const auto& [section, make] : flavours) {
        std::vector<std::string> shown;
        // The names from the structured binding are captured through initialisers, since C++17
        // does not let a lambda capture them directly. Every window opened here reports into the
        // same list of texts.
        const auto open = [&, &make = make, &section = section] {
            std::unique_ptr<TTarnAdvCMagPan_Base> window = make();
            window->SetINIFile(file);
            window->SetINISection(section);
            window->OnMessageEvent = test::KeepMessageTexts(shown);
            window->SetCADGraphic(image);
            window->ShowWindow();
            QCoreApplication::processEvents();
            return window;
        };

        dir.Write("owner.ini", "");
        std::unique_ptr<TTarnAdvCMagPan_Base> window = open();
        ASSERT_NE(window->PanWindow(), nullptr);
        test::SaveScreenshot(*window->PanWindow(), QString::fromStdString("CAD " + section));
        // Destroyed while still shown: the emptied file must stay empty.
        window.reset();
        EXPECT_EQ(contents(), "") << section;

        window = open();
        window->HideWindow();
        EXPECT_NE(contents().find("[" + section + "]\r\nTop="), std::string::npos) << section;
        window.reset();

        // Hiding tries to save and reports the failure; the destructor that follows must not try
        // again, so exactly one text is expected.
        test::MakeSettingsUnwritable(file);
        window = open();
        window->HideWindow();
        window.reset();
        EXPECT_EQ(shown, std::vector<std::string>{"Unable to write to " + file}) << section;
        // Clears the path so that the next flavour can write its own settings there.
        std::filesystem::remove(file);
    }
}

} // namespace
} // namespace tarn
