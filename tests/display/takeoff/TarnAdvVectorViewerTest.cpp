/*
 * Exercises the vector viewer together with its pan and magnifier windows on a page that is really
 * shown. Each test starts with a fitted 1000 x 500 page and opens the sub-windows through the
 * viewer, which hands them captions, settings and the current view. Changes travel both ways:
 * zooming the view moves the pan rectangle, while a press or the track bar in the pan window moves
 * the view. Close messages are posted, so the tests have to process events before they read the
 * counter.
 */
#include "display/AdvTrackBar.h"
#include "display/PostedMessage.h"
#include "display/raster/TarnPaintBox.h"
#include "tests/display/raster/ShownViewer.h"
#include "tests/display/takeoff/TestAdvVectorViewer.h"
#include "tests/platform/raster/RasterTestImages.h"
#include "tests/platform/settings/TempFolder.h"
#include "widgets/ScreenInfo.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace tarn {
namespace {

using test::TestAdvVectorViewer;
using testing_support::TempFolder;

// A grey 1000 x 500 page with a black 10 x 10 block at (500, 250).
int PagePixel(int x, int y)
{
    if (x >= 500 && x < 510 && y >= 250 && y < 260)
        return 0;
    // The background stays between 160 and 239, because the remainder is at most 79. The black
    // block is therefore told apart by the grey limits 64 and 128 used in the tests, even when
    // scaling blends its edges.
    return 160 + (x * 7 + y * 3) % 80;
}

class MessageCounter : public QObject {
public:
    int closed = 0;
    bool event(QEvent* e) override
    {
        // Events of other types go on to QObject, so the counter rises only for the one posted
        // message it watches.
        if (e->type() != TPostedMessage::EventType(0x420))
            return QObject::event(e);
        ++closed;
        return true;
    }
};

class AdvVectorViewerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadTarnCursors(1.0);
        image.SetMaxZoom(400);
        viewer.SetININame(settings.File("Tarn.ini"));
        viewer.SetMagPanMessageHandle(&messages);
        // A failed ASSERT in SetUp keeps the test body from running, so no test works on a viewer
        // without a page.
        ASSERT_TRUE(
            test::ShowPageFitted(viewer, image, test::GreyBitmap(1000, 500, PagePixel), 200, 400));
        // Handles what showing the window has queued before the test makes its own changes.
        QCoreApplication::processEvents();
    }
    // The pan window once it is on the screen and its resize timer has run out.
    TfrmAdvLPan* ShowPan()
    {
        TfrmAdvLPan* form = viewer.OpenPanWindow();
        // A null form is passed on to the caller, which is why the tests assert the result before
        // using it.
        if (form != nullptr)
            form->timResize().Elapse();
        return form;
    }
    void PanMouse(TfrmAdvLPan* form, QEvent::Type type, int x, int y)
    {
        // The global position is mapped from the same local point, so both agree. A release
        // reports no button as still held, unlike a press. sendEvent delivers at once, so the
        // effect can be checked on the next line.
        const QPointF at(x, y);
        QMouseEvent e(type, at, form->PaintBox1->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(form->PaintBox1, &e);
    }

    // Members are destroyed in reverse order: the viewer goes first, while the image, the message
    // target and the settings folder it was given still exist.
    ScopedScreenMetrics screen{TScreenMetrics{}};
    TempFolder settings;
    MessageCounter messages;
    TTarnLEADImage image;
    TestAdvVectorViewer viewer;
};

TEST_F(AdvVectorViewerTest, SubWindowsTakeTheirCaptionsSectionsAndSettings)
{
    viewer.SetSubWindowCaption("Plan A");
    viewer.SetMagWindowVisible(true);
    TfrmAdvLMag* mag = viewer.MagWindow()->MagForm();
    ASSERT_NE(mag, nullptr);
    EXPECT_EQ(mag->windowTitle(), "Plan A Mag Window");
    // Both corners are inclusive, so 1000 x 500 pixels end at 999 and 499.
    EXPECT_EQ(mag->DrawingRect(), (TRect{0, 0, 999, 499}));
    EXPECT_FALSE(viewer.MagWindowVisible()); // the owner keeps that state
    TfrmAdvLPan* pan = ShowPan();
    ASSERT_NE(pan, nullptr);
    EXPECT_EQ(pan->windowTitle(), "Plan A Pan Window");
    EXPECT_TRUE(viewer.PanWindowVisible());
    for (TTarnAdvLMagPan_Base* w : {static_cast<TTarnAdvLMagPan_Base*>(viewer.MagWindow()),
                                    static_cast<TTarnAdvLMagPan_Base*>(viewer.PanWindow())}) {
        // The ini file and the message target were set in SetUp, before either form was opened,
        // and must still have reached both windows.
        EXPECT_EQ(w->GetINIFile(), settings.File("Tarn.ini"));
        EXPECT_TRUE(w->UseINI());
        EXPECT_TRUE(w->AllowCloseButton());
        EXPECT_EQ(w->MessageHandle(), &messages);
    }
    EXPECT_EQ(viewer.MagWindow()->GetINISection(), "Mag Window");
    EXPECT_EQ(viewer.PanWindow()->GetINISection(), "Pan Window");
    // A new ini name must also reach a pan window that is already open.
    viewer.SetININame(settings.File("Other.ini"));
    EXPECT_EQ(viewer.PanWindow()->GetINIFile(), settings.File("Other.ini"));
}

TEST_F(AdvVectorViewerTest, MagnifierZoomIsRefusedBothWays)
{
    try {
        viewer.MagWindowZoom();
        // Reached only if nothing was thrown; FAIL then leaves the test at once.
        FAIL() << "read";
    } catch (const eVectorViewerException& e) {
        EXPECT_EQ(e.Message(), "Function not yet implimented");
    }
    try {
        viewer.SetMagWindowZoom(200);
        FAIL() << "write";
    } catch (const eVectorViewerException& e) {
        EXPECT_EQ(e.Message(), "Function not yet imlimented");
    }
}

TEST_F(AdvVectorViewerTest, PanWindowSizeReadsTheFormUntilItIsFreed)
{
    // Without a form and without a size set, both dimensions read -1.
    EXPECT_EQ(viewer.PanWindowHeight(), -1);
    EXPECT_EQ(viewer.PanWindowWidth(), -1);
    TfrmAdvLPan* pan = ShowPan();
    ASSERT_NE(pan, nullptr);
    const int height = pan->height();
    EXPECT_EQ(viewer.PanWindowHeight(), height);
    pan->close(); // by the user: the form stays until the owner hides it
    EXPECT_EQ(viewer.PanWindowHeight(), height);
    QCoreApplication::processEvents();
    EXPECT_EQ(messages.closed, 1);
    viewer.SetPanWindowVisible(false);
    // With the form hidden by its owner, the getter returns the height that was set and no longer
    // the form's own.
    viewer.SetPanWindowHeight(321);
    EXPECT_EQ(viewer.PanWindowHeight(), 321);
}

TEST_F(AdvVectorViewerTest, PanWindowFollowsTheView)
{
    TfrmAdvLPan* pan = ShowPan();
    ASSERT_NE(pan, nullptr);
    EXPECT_EQ(pan->PanRect(), viewer.PanRect());
    viewer.ZoomCenter(300, 200, 200);
    EXPECT_EQ(pan->PanRect(), viewer.PanRect());
    EXPECT_EQ(pan->Zoom(), 200);
    // The expected rectangle is worked out from the page rectangle and the form's scale, so it
    // holds whatever size the pan window has.
    const TPanOverview overview{{0, 0, 999, 499}, pan->Scale()};
    EXPECT_EQ(pan->OverviewRect(), overview.ToOverview(viewer.PanRect()));
    // The whole page painted into the pan window shows the black block.
    const QImage& shown = pan->PaintBox1->Canvas();
    // Samples the middle of the block. At a scale of 0.25, for example, page point (505, 255) is
    // read at pixel (126, 63).
    const QRgb block =
        shown.pixel(static_cast<int>(505 * pan->Scale()), static_cast<int>(255 * pan->Scale()));
    EXPECT_LT(qGray(block), 64);
}

TEST_F(AdvVectorViewerTest, DraggingInThePanWindowPansTheViewAndHoldsTheTakeoff)
{
    viewer.ZoomCenter(300, 200, 200);
    TfrmAdvLPan* pan = ShowPan();
    ASSERT_NE(pan, nullptr);
    int draws = 0;
    viewer.OnDraw = [&](TObject*) { ++draws; };
    // Three quarters across is well away from the centre at x = 300, so the press has to move the
    // view.
    const int x = pan->PaintBox1->width() * 3 / 4, y = pan->PaintBox1->height() / 2;
    PanMouse(pan, QEvent::MouseButtonPress, x, y);
    EXPECT_TRUE(viewer.PanInProgress());
    // The view is centred on the rectangle's centre, and the rectangle is the view's.
    const TTarnRealPoint wanted{x / pan->Scale(), y / pan->Scale()};
    // One overview pixel covers 1 / scale page units, and one more unit allows for rounding: at a
    // scale of 0.25 the tolerance is 5.
    EXPECT_NEAR(viewer.Center().X, wanted.X, 1 / pan->Scale() + 1);
    EXPECT_NEAR(viewer.Center().Y, wanted.Y, 1 / pan->Scale() + 1);
    EXPECT_EQ(pan->PanRect(), viewer.PanRect());
    // Drops the draws caused by the press itself, so that only the explicit paints below are
    // counted.
    draws = 0;
    viewer.PaintView();
    EXPECT_EQ(draws, 0);
    viewer.SetShowTakeoffWhilePanning(true);
    viewer.PaintView();
    EXPECT_EQ(draws, 1);
    PanMouse(pan, QEvent::MouseButtonRelease, x, y);
    EXPECT_FALSE(viewer.PanInProgress());
}

TEST_F(AdvVectorViewerTest, PanWindowTrackBarZoomsAboutTheCentre)
{
    viewer.ZoomCenter(300, 200, 100);
    TfrmAdvLPan* pan = ShowPan();
    ASSERT_NE(pan, nullptr);
    const TPoint centre = viewer.Center();
    const TRect before = pan->PanRect();
    pan->TrackBar1->SetPosition(150);
    EXPECT_NEAR(viewer.Scale(), 150, 0.5);
    EXPECT_NEAR(viewer.Center().X, centre.X, 1);
    EXPECT_NEAR(viewer.Center().Y, centre.Y, 1);
    // The window was inside its own zoom change: its rectangle catches up later.
    EXPECT_EQ(pan->PanRect(), before);
    viewer.UpdatePanWindow();
    EXPECT_EQ(pan->PanRect(), viewer.PanRect());
}

TEST_F(AdvVectorViewerTest, MagnifierFollowsThePointer)
{
    viewer.SetMagWindowVisible(true);
    TfrmAdvLMag* mag = viewer.MagWindow()->MagForm();
    ASSERT_NE(mag, nullptr);
    // The paint box canvas is read below, so the window must be on the screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mag));
    mag->SetZoom(100);
    viewer.UpdateMagWindow({505, 255});
    EXPECT_DOUBLE_EQ(mag->CursorX(), 505);
    EXPECT_DOUBLE_EQ(mag->CursorY(), 255);
    mag->PaintBox1->repaint();
    const TPoint c = mag->CrossHair();
    // With one screen pixel per page pixel, 3 to the right and below is page point (508, 258),
    // inside the block, and 30 is (535, 285), on the background.
    EXPECT_LT(qGray(mag->PaintBox1->Canvas().pixel(c.X + 3, c.Y + 3)), 64); // the block
    EXPECT_GT(qGray(mag->PaintBox1->Canvas().pixel(c.X + 30, c.Y + 30)), 128);
}

TEST_F(AdvVectorViewerTest, HideRestoreAndCloseTheWindows)
{
    viewer.SetMagWindowVisible(true);
    ASSERT_NE(ShowPan(), nullptr);
    viewer.SetAllowShowHide(false);
    viewer.HideWindows();
    // Hiding is ignored while show and hide are not allowed.
    EXPECT_TRUE(viewer.PanWindow()->Visible());
    viewer.SetAllowShowHide(true);
    viewer.PanWindow()->Minimize();
    viewer.RestoreWindows();
    EXPECT_FALSE(viewer.PanWindow()->PanForm()->windowState() & Qt::WindowMinimized);
    viewer.HideWindows();
    EXPECT_FALSE(viewer.PanWindow()->Visible());
    EXPECT_FALSE(viewer.MagWindow()->Visible());

    TfrmAdvLPan* pan = ShowPan();
    ASSERT_NE(pan, nullptr);
    const int width = pan->width();
    viewer.CloseWindows();
    QCoreApplication::processEvents();
    EXPECT_FALSE(viewer.PanWindowVisible());
    EXPECT_EQ(viewer.PanWindowWidth(), width);
    // Closing by the owner posts no message, whereas a close by the user posts one; events were
    // processed above so that a posted one would have been counted.
    EXPECT_EQ(messages.closed, 0);
}

} // namespace
} // namespace tarn
