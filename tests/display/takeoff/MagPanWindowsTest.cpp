/*
 * Drives the pan and magnifier windows through their components with simulated mouse events and
 * hand-run resize timers, and checks rectangles, pixels, saved settings and messages. A component
 * gets its settings file, section, handlers and drawing rectangle first; making it visible then
 * creates the form that the tests inspect. The paint handlers record the source and destination
 * rectangles they are asked for and fill the destination with grey, so lines drawn on top can be
 * found by pixel. Hiding a window saves its state and gives up the form, so form pointers are good
 * only while the window is shown.
 */
#include "display/AdvTrackBar.h"
#include "display/MagPanExceptions.h"
#include "display/raster/TarnPaintBox.h"
#include "display/takeoff/TarnAdvLMag.h"
#include "display/takeoff/TarnAdvLPan.h"
#include "platform/core/MsgDlg.h"
#include "platform/shell/ScriptedAnswers.h"
#include "tests/platform/settings/TempFolder.h"
#include "tests/support/Screenshot.h"
#include "tests/support/UnwritableSettings.h"
#include "widgets/AlignLayout.h"
#include "widgets/ScreenInfo.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarn {
namespace {

using testing_support::ReadAll;
using testing_support::TempFolder;
using testing_support::WriteAll;

// Gives a form's paint box the size w x h by resizing the form around it.
void SizePaintBox(TfrmAdvLMagPan_Base& form, int w, int h)
{
    // The borders and other controls keep their size, so the form grows by exactly what the paint
    // box lacks: a box 180 wide that should be 200 makes the form 20 wider.
    form.resize(form.width() + w - form.PaintBox1->width(),
                form.height() + h - form.PaintBox1->height());
    // Lays the controls out now, so that callers can read the new paint box size without running
    // the event loop.
    AlignControls(&form);
}

// Delivers the event synchronously: when this returns, the window's handlers have run and the
// results can be checked.
void SendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, int x, int y)
{
    const QPointF local(x, y);
    // A release reports no button held, and a move always reports the left one, even when no press
    // came before it. A press holds just its own button.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton
                                  : type == QEvent::MouseMove        ? Qt::LeftButton
                                                                     : Qt::MouseButtons(button);
    QMouseEvent e(type, local, w->mapToGlobal(local), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// Paints the page as a grey field, so that the rectangle's inverted pixels show.
void PaintGrey(QPainter& canvas, const TRect&, const TRect& dest, TObject*)
{
    // The grey lies well off the middle: 90 inverts to 165, while 128 would become 127 and hardly
    // show.
    canvas.fillRect(QRect(dest.Left, dest.Top, dest.Width(), dest.Height()), QColor(90, 90, 90));
}

// The 200 x 150 box is too tall for a 2:1 page, so it widens to 150 x 2000 / 1000 = 300 and keeps
// its height. The scale is then 300 / 2000 = 0.15. No view has been set, so there is no rectangle
// yet.
TEST(PanWindowForm, TakesThePageProportions)
{
    TfrmAdvLPan form;
    SizePaintBox(form, 200, 150);
    ASSERT_EQ(form.PaintBox1->width(), 200);
    ASSERT_EQ(form.PaintBox1->height(), 150);
    form.SetDrawingRect({0, 0, 2000, 1000});
    EXPECT_EQ(form.PaintBox1->width(), 300);
    EXPECT_EQ(form.PaintBox1->height(), 150);
    EXPECT_DOUBLE_EQ(form.Scale(), 0.15);
    EXPECT_EQ(form.PictureRect(), (TRect{0, 0, 2000, 1000}));
    EXPECT_FALSE(form.HasOverviewRect());
}

// Shows a pan window on a 2000 x 1000 page with a 300 x 150 paint box. The expected values in its
// tests rest on the resulting scale of 0.15.
class PanWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Everything up to the drawing rectangle is set before the window is made visible, because
        // showing it without its paint and pan handlers is refused.
        pan.SetINIFile(settings.File("Tarn.ini"));
        pan.SetINISection("Pan Window");
        pan.SetOnPaintDrawing(
            [this](QPainter& c, const TRect& src, const TRect& dest, TObject* sender) {
                paints.push_back({src, dest});
                PaintGrey(c, src, dest, sender);
            });
        pan.SetOnPan([this](const TPoint& p, TObject*) { pans.push_back(p); });
        pan.SetOnStartPan([this](TObject*) { events.push_back("start"); });
        pan.SetOnStopPan([this](TObject*) { events.push_back("stop"); });
        pan.SetDrawingRect({0, 0, 2000, 1000});
        pan.SetVisible(true);
        form = pan.PanForm();
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        SizePaintBox(*form, 300, 150);
        QCoreApplication::processEvents();
        // Runs the resize timer by hand instead of waiting for it. While it is pending the page is
        // not painted, so the tests would start with an empty picture.
        form->timResize().Elapse();
    }
    // Reads the picture held by the paint box, not a grab of the screen.
    QRgb Pixel(int x, int y) { return form->PaintBox1->Canvas().pixel(x, y); }

    ScopedScreenMetrics screen{TScreenMetrics{}};
    TempFolder settings;
    QWidget owner;
    // Declared after its owner, so it is destroyed before it.
    TTarnAdvLPan pan{&owner};
    TfrmAdvLPan* form = nullptr;
    std::vector<std::pair<TRect, TRect>> paints;
    std::vector<TPoint> pans;
    std::vector<std::string> events;
};

TEST_F(PanWindowTest, PaintsTheWholePageOnceTheResizeTimerHasRun)
{
    ASSERT_FALSE(paints.empty());
    EXPECT_EQ(paints.back().first, (TRect{0, 0, 2000, 1000}));
    EXPECT_EQ(paints.back().second, (TRect{0, 0, 300, 150}));
    // While the timer runs a paint event paints nothing.
    paints.clear();
    // One pixel is enough to start the timer again.
    form->resize(form->width(), form->height() + 1);
    QCoreApplication::processEvents();
    ASSERT_TRUE(form->timResize().Enabled());
    // Without this the repaint could reuse the finished picture, and an empty list would prove
    // nothing about the timer.
    form->PaintBox1->InvalidatePicture();
    form->PaintBox1->repaint();
    EXPECT_TRUE(paints.empty());
}

// The page is painted when the resize timer has run; a paint that fails there is shown once by
// the window, which paints again at the next resize.
TEST_F(PanWindowTest, APaintThatFailsAfterAResizeIsShownOnceAndTheNextResizePaints)
{
    const char* failure = "The drawing cannot be painted.";
    const ScopedScriptedAnswers script;
    // Answers the one message that is expected.
    script->Push(mrOk);
    bool fail = true;
    pan.SetOnPaintDrawing([&](QPainter& c, const TRect& src, const TRect& dest, TObject* sender) {
        if (fail)
            throw std::runtime_error(failure);
        paints.push_back({src, dest});
        PaintGrey(c, src, dest, sender);
    });
    paints.clear();
    form->resize(form->width(), form->height() + 1);
    QCoreApplication::processEvents();
    // The timer's work runs inside this call, so an exception that the window let through would
    // surface here.
    EXPECT_NO_THROW(form->timResize().Elapse());
    std::vector<std::string> shown;
    for (const TDialogRequest& request : script->Asked())
        shown.push_back(request.Text);
    EXPECT_EQ(std::vector<std::string>{failure}, shown);
    EXPECT_TRUE(form->isVisible());
    fail = false;
    form->resize(form->width(), form->height() + 1);
    QCoreApplication::processEvents();
    form->timResize().Elapse();
    ASSERT_FALSE(paints.empty());
    EXPECT_EQ(paints.back().first, (TRect{0, 0, 2000, 1000}));
    test::SaveScreenshot(*form, "PanWindowAfterAFailedPaint");
    // The paint that succeeded added no second message.
    EXPECT_EQ(1u, script->Asked().size());
}

TEST_F(PanWindowTest, RectangleFollowsTheViewAndDrawingItAgainErasesIt)
{
    // Taken before there is a rectangle, as the reference for untouched page. The point lies
    // inside the first rectangle and off its edges.
    const QRgb grey = Pixel(100, 50);
    pan.SetPanRectZoom({500, 200, 1000, 600}, 150);
    EXPECT_EQ(form->OverviewRect(), (TRect{75, 30, 150, 90}));
    EXPECT_EQ(form->Zoom(), 150);
    EXPECT_EQ(pan.PanRect(), (TRect{500, 200, 1000, 600}));
    EXPECT_NE(Pixel(100, 30), grey); // top edge inverted
    EXPECT_NE(Pixel(75, 60), grey);  // left edge
    EXPECT_EQ(Pixel(100, 50), grey); // inside
    // Becomes (0, 0, 60, 30) in the overview, so (30, 0) lies on its top edge and (100, 30) is
    // clear of it.
    pan.SetPanRectZoom({0, 0, 400, 200}, 80);
    EXPECT_EQ(Pixel(100, 30), grey); // the old edge is back
    EXPECT_NE(Pixel(30, 0), grey);
    // A full repaint draws the page and the rectangle once.
    form->PaintBox1->InvalidatePicture();
    // Inverting twice restores the page, so a rectangle drawn twice here would vanish and (30, 0)
    // would be grey.
    form->PaintBox1->repaint();
    EXPECT_NE(Pixel(30, 0), grey);
    EXPECT_EQ(Pixel(100, 30), grey);
}

TEST_F(PanWindowTest, DraggingKeepsTheRectangleInsideAndPansToItsCentre)
{
    pan.SetPanRectZoom({500, 200, 1000, 600}, 150); // 76 x 61 overview pixels
    QWidget* box = form->PaintBox1;
    // Centring 76 x 61 pixels on (2, 60) would put the left edge at 2 - 38 = -36; it stops at 0.
    // The top is 60 - 30 = 30.
    SendMouse(box, QEvent::MouseButtonPress, Qt::LeftButton, 2, 60);
    EXPECT_EQ(form->OverviewRect(), (TRect{0, 30, 75, 90}));
    ASSERT_EQ(pans.size(), 1u);
    // (0, 30, 75, 90) in drawing pixels is (0, 200, 500, 600): its centre.
    EXPECT_EQ(pans[0], (TPoint{250, 400}));
    SendMouse(box, QEvent::MouseMove, Qt::NoButton, 2, 60); // same place: nothing
    EXPECT_EQ(pans.size(), 1u);
    // The right and bottom edges stop at 299 and 149, the last pixels of the box, which gives a
    // left edge of 299 - 75 = 224 and a top of 149 - 60 = 89.
    SendMouse(box, QEvent::MouseMove, Qt::NoButton, 295, 148);
    EXPECT_EQ(form->OverviewRect(), (TRect{224, 89, 299, 149}));
    // The release moves the rectangle and pans once more, after the press and the one move that
    // changed something.
    SendMouse(box, QEvent::MouseButtonRelease, Qt::LeftButton, 150, 75);
    EXPECT_EQ(form->OverviewRect(), (TRect{112, 45, 187, 105}));
    EXPECT_EQ(pans.size(), 3u);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "stop"}));
    // Moves without the button do nothing.
    SendMouse(box, QEvent::MouseMove, Qt::NoButton, 20, 20);
    EXPECT_EQ(pans.size(), 3u);
}

TEST_F(PanWindowTest, ShowingAgainKeepsTheOneForm)
{
    pan.SetVisible(true);
    EXPECT_EQ(pan.PanForm(), form);
    // Hiding gives up the form and forgets the page; the fixture's form pointer must not be used
    // after this.
    pan.SetVisible(false);
    EXPECT_EQ(pan.PanForm(), nullptr);
    EXPECT_EQ(pan.DrawingRect(), (TRect{}));
}

TEST(PanWindowComponent, ShowingWithoutItsHandlersIsRefused)
{
    QWidget owner;
    TTarnAdvLPan pan(&owner);
    // Returns the refusal's text, or "shown" if nothing was thrown, so that a failed comparison
    // tells which happened.
    const auto message = [&pan] {
        try {
            pan.ShowWindow();
        } catch (const eTarnMissingEvent& e) {
            return e.Message();
        }
        return std::string("shown");
    };
    EXPECT_EQ(message(), "OnPaintDrawing not assigned");
    pan.SetOnPaintDrawing(PaintGrey);
    // The handlers are checked in turn: with painting assigned, the missing pan handler is the
    // next to be named.
    EXPECT_EQ(message(), "OnPan not assigned");
    EXPECT_EQ(pan.PanForm(), nullptr);
    EXPECT_FALSE(pan.Visible());
}

class MagnifierTest : public ::testing::Test {
protected:
    // Called by each test rather than from SetUp, so that a test can write the settings file
    // first. A failed assertion in here leaves only this method, which is why the tests check the
    // form again.
    void Show()
    {
        mag.SetINIFile(settings.File("Tarn.ini"));
        mag.SetINISection("Mag Window");
        mag.SetOnPaintDrawing(
            [this](QPainter& c, const TRect& src, const TRect& dest, TObject* sender) {
                paints.push_back({src, dest});
                PaintGrey(c, src, dest, sender);
            });
        mag.SetDrawingRect({0, 0, 1000, 800});
        mag.SetVisible(true);
        form = mag.MagForm();
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        SizePaintBox(*form, 300, 240);
    }

    ScopedScreenMetrics screen{TScreenMetrics{}};
    TempFolder settings;
    QWidget owner;
    TTarnAdvLMag mag{&owner};
    TfrmAdvLMag* form = nullptr;
    std::vector<std::pair<TRect, TRect>> paints;
};

TEST_F(MagnifierTest, ZoomIsRestoredAtLeastTenAndSaved)
{
    // A missing entry gives 100, and stored values are held between 10 and 200.
    const struct {
        const char* stored;
        int zoom;
    } cases[] = {
        {"", 100}, {"Magnifier=5\r\n", 10}, {"Magnifier=250\r\n", 200}, {"Magnifier=40\r\n", 40}};
    for (const auto& c : cases) {
        // Rewritten for each case, since the previous round left its own 120 in the file.
        WriteAll(settings.File("Tarn.ini"), std::string("[Mag Window]\r\n") + c.stored);
        Show();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->Zoom(), c.zoom) << c.stored;
        form->SetZoom(120);
        mag.SetVisible(false);
        EXPECT_NE(ReadAll(settings.File("Tarn.ini")).find("Magnifier=120"), std::string::npos);
    }
}

TEST_F(MagnifierTest, PaintsAroundTheCursorWithARedCrossHair)
{
    WriteAll(settings.File("Tarn.ini"), "[Mag Window]\r\nMagnifier=200\r\n");
    Show();
    ASSERT_NE(form, nullptr);
    // At 200 % the 300 x 240 box shows 150 x 120 page pixels. Centred on column 10 the view would
    // start at -65, so it stops at 0 and the cross-hair moves to 10 x 2 = 20. Vertically there is
    // room: 400 - 60 = 340.
    mag.PanTo(10, 400);
    form->PaintBox1->repaint();
    ASSERT_FALSE(paints.empty());
    EXPECT_EQ(paints.back().first, (TRect{0, 340, 150, 460}));
    EXPECT_EQ(paints.back().second, (TRect{0, 0, 300, 240}));
    EXPECT_EQ(form->CrossHair(), (TPoint{20, 120}));
    const QImage& shown = form->PaintBox1->Canvas();
    EXPECT_EQ(shown.pixel(20, 10), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(250, 120), qRgb(255, 0, 0));
    // Lies on the box's middle column but off both lines, so a cross-hair left in the centre would
    // fail here.
    EXPECT_EQ(shown.pixel(150, 150), qRgb(90, 90, 90));
}

TEST_F(MagnifierTest, TrackBarZoomsTheViewAndPanInhibitHoldsIt)
{
    Show();
    ASSERT_NE(form, nullptr);
    std::vector<int> zooms;
    mag.SetOnZoom([&](int z, TObject*) { zooms.push_back(z); });
    mag.PanTo(500, 400);
    // Moving the bar counts as the user's change and raises OnZoom, unlike SetZoom below.
    form->TrackBar1->SetPosition(50); // 300 pixels show 600 page pixels
    EXPECT_EQ(form->SrcRect(), (TRect{200, 160, 800, 640}));
    EXPECT_EQ(zooms, std::vector<int>{50});
    form->SetZoom(100); // the program's change raises nothing
    EXPECT_EQ(form->SrcRect(), (TRect{350, 280, 650, 520}));
    EXPECT_EQ(zooms.size(), 1u);
    form->SetPanInhibit(true);
    mag.PanTo(600, 400);
    // The cursor stays where the earlier PanTo put it.
    EXPECT_DOUBLE_EQ(form->CursorX(), 500);
}

// A window's place is saved when its owner hides it, on the normal path, where a save that
// fails is reported once with the file; a component destroyed with its window shown only
// frees the form and writes nothing.
TEST(MagPanWindowComponents, ThePlaceIsSavedWhenTheOwnerHidesTheWindowNeverByTheDestructor)
{
    ScopedScreenMetrics screen{TScreenMetrics{}};
    TempFolder settings;
    QWidget owner;
    const std::string file = settings.File("Tarn.ini");
    using TMake = std::function<std::unique_ptr<TTarnAdvLMagPan_Base>()>;
    const std::pair<std::string, TMake> flavours[] = {
        {"Mag Window", [&] { return std::make_unique<TTarnAdvLMag>(&owner); }},
        {"Pan Window",
         [&] {
             auto pan = std::make_unique<TTarnAdvLPan>(&owner);
             // The pan window cannot be shown without this handler; the magnifier needs none.
             pan->SetOnPan([](const TPoint&, TObject*) {});
             return pan;
         }},
    };
    for (const auto& [section, make] : flavours) {
        // Collects messages over all three windows of a flavour, so the single entry expected at
        // the end also shows that the first two reported nothing.
        std::vector<std::string> shown;
        // The structured bindings are captured through named references because C++17 does not let
        // a lambda capture them directly.
        const auto open = [&, &make = make, &section = section] {
            std::unique_ptr<TTarnAdvLMagPan_Base> window = make();
            window->SetINIFile(file);
            window->SetINISection(section);
            window->OnMessageEvent = test::KeepMessageTexts(shown);
            window->SetOnPaintDrawing(PaintGrey);
            window->SetDrawingRect({0, 0, 1000, 800});
            window->SetVisible(true);
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window->PanWindow())) << section;
            return window;
        };

        WriteAll(file, "");
        std::unique_ptr<TTarnAdvLMagPan_Base> window = open();
        test::SaveScreenshot(*window->PanWindow(), QString::fromStdString(section));
        // Destroyed while still shown, so the file must stay empty.
        window.reset();
        EXPECT_EQ(ReadAll(file), "") << section;

        window = open();
        window->SetVisible(false);
        EXPECT_NE(ReadAll(file).find("[" + section + "]\r\nTop="), std::string::npos) << section;
        window.reset();

        test::MakeSettingsUnwritable(file);
        window = open();
        window->SetVisible(false);
        // The window is already hidden, so destroying it must not try the save again and add a
        // second message.
        window.reset();
        EXPECT_EQ(shown, std::vector<std::string>{"Unable to write to " + file}) << section;
        // Removes the unwritable file so that the next flavour can write its own.
        std::filesystem::remove(file);
    }
}

} // namespace
} // namespace tarn
