/*
 * Checks what the abstract viewer does by itself, using FakeViewer to see which overrides it calls
 * and in what order. It covers rotation arithmetic, default values, repaint suppression, the popup
 * menu's lifetime, and the notifications that end each view operation. The last tests need a shown
 * window and a movable pointer, because KeyPressed works on the widget under the mouse.
 */
#include "display/TarnCustomViewer.h"

#include "FakeViewer.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

using namespace tarn;
using tarn::test::FakeViewer;

namespace {

TEST(AddRotations, WrapsIntoHalfTurnEitherWay)
{
    // A sum beyond half a turn is moved by a full turn of 36000: 18000 + 100 is 18100 and becomes
    // -17900, and -17999 - 2 is -18001 and becomes 17999. Both ends are kept as they are, so 12000
    // - 30000 stays -18000 and is not turned into 18000.
    const struct {
        int a, b, sum;
    } cases[] = {
        {9000, 9000, 18000},     {18000, 100, -17900}, {-9000, -9100, 17900},
        {-18000, 0, -18000},     {18000, 0, 18000},    {0, 0, 0},
        {12000, -30000, -18000}, {17999, 1, 18000},    {-17999, -2, 17999},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TTarnCustomViewer::addRotations(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

TEST(CustomViewer, FreshViewerHasTheStoredDefaults)
{
    FakeViewer v;
    EXPECT_TRUE(v.Anti_Aliasing());
    EXPECT_FALSE(v.Dithering());
    EXPECT_FALSE(v.ZoomRectangle());
    EXPECT_TRUE(v.AddFileInfo());
    EXPECT_EQ(v.ColorCount(), 0);
    EXPECT_EQ(v.Font(), nullptr);
    EXPECT_TRUE(v.PanContDisplay());
    EXPECT_FALSE(v.ShowMagPanCloseButton());
    EXPECT_EQ(v.MagPanMessageHandle(), nullptr);
    EXPECT_EQ(v.DrawingIndex(), 0);
    EXPECT_EQ(v.AppColor(), 0);
    EXPECT_EQ(v.ViewerType(), tv_Default);
    EXPECT_FALSE(v.PaintInhibit());
    EXPECT_FALSE(v.DrawingLoaded());
    EXPECT_EQ(v.SelectEntity(), 0);
    EXPECT_FALSE(v.SelectEntityEnable());
    EXPECT_FALSE(v.UseRegistry());
    EXPECT_TRUE(v.RegistryKey().empty());
    EXPECT_TRUE(v.ININame().empty());
    EXPECT_TRUE(v.SubWindowCaption().empty());
    EXPECT_TRUE(v.AllowShowHide());
    EXPECT_EQ(v.TakeoffMode(), tm_None);
    EXPECT_FALSE(v.EntitySnap());
    EXPECT_EQ(v.MinZoom(), 0);
    EXPECT_FALSE(v.Resized());
    // The styles are bit flags, and equality also rules out any further flag being set.
    EXPECT_EQ(v.ControlStyle(), csCaptureMouse | csClickEvents | csDoubleClicks);
}

TEST(CustomViewer, BaseAnswersOnlyItsOwnOperations)
{
    FakeViewer v;
    EXPECT_TRUE(v.PanEnable());
    EXPECT_EQ(v.PaletteSize(), 255);
    EXPECT_EQ(v.ViewBufferID(), 0);
    EXPECT_TRUE(v.getHasEntities(3));
    EXPECT_FALSE(v.SupportsEntitySnap());
    EXPECT_FALSE(v.SupportsTrace());
    EXPECT_FALSE(v.SupportsZoomRectangle());
    EXPECT_FALSE(v.Allow_Rotation());
    EXPECT_EQ(v.Rotation(), 0);
    const TTarnRealPoint p{12.5, -3.25};
    EXPECT_EQ(v.GetObjectPoint(p), p);
    // Starts with old text to show that Error empties the string even when it reports no error.
    std::string message = "stale";
    EXPECT_FALSE(v.Error(message));
    EXPECT_TRUE(message.empty());
    v.resize(321, 123);
    EXPECT_EQ(v.ViewerSize(), (TPoint{321, 123}));
}

TEST(CustomViewer, PaintInhibitRepaintsOnceWhenReleased)
{
    FakeViewer v;
    v.SetPaintInhibit(true);
    // Setting the same value again must do nothing. Only the change from true to false asks for a
    // repaint, so the second release below adds no call either.
    v.SetPaintInhibit(true);
    EXPECT_TRUE(v.calls.empty());
    v.SetPaintInhibit(false);
    v.SetPaintInhibit(false);
    EXPECT_EQ(v.calls, std::vector<std::string>{"InvalidateControl"});
}

TEST(CustomViewer, DestroyedPopupMenuIsForgotten)
{
    FakeViewer v;
    auto* menu = new QMenu;
    v.SetViewPopupMenu(menu);
    v.calls.clear();
    // The base notices the destruction and clears the menu through the virtual setter, not by
    // touching a field, which is why the fake records a call.
    delete menu;
    EXPECT_EQ(v.ViewPopupMenu(), nullptr);
    EXPECT_EQ(v.calls, std::vector<std::string>{"SetViewPopupMenu none"});
}

TEST(CustomViewer, AnotherDestroyedComponentLeavesThePopupMenu)
{
    FakeViewer v;
    // Declared after the viewer and so destroyed before it, while the viewer can still react to
    // the loss of its menu.
    QMenu kept;
    auto* other = new QMenu;
    v.SetViewPopupMenu(other);
    v.SetViewPopupMenu(&kept);
    v.calls.clear();
    // The viewer began watching this menu when it was set, so its end may still be reported. The
    // base has to compare it with the current menu before clearing anything.
    delete other;
    EXPECT_EQ(v.ViewPopupMenu(), &kept);
    EXPECT_TRUE(v.calls.empty());
}

TEST(CustomViewer, ViewOperationsEndWithPanWindowThenStatusEvent)
{
    FakeViewer v;
    v.OnStatusChange = [&](TObject* sender) {
        // Handlers receive the viewer as a TObject, so the address is compared after the same
        // conversion.
        EXPECT_EQ(sender, static_cast<TObject*>(&v));
        v.calls.push_back("OnStatusChange");
    };
    const std::vector<std::string> expected{"UpdatePanWindow", "OnStatusChange"};
    // None of these has a drawing to act on, yet each must still update the pan window first and
    // then report the status, once each.
    const std::function<void()> operations[] = {
        [&] { v.SizeChange(); },
        [&] { v.RestoreToFullSize(); },
        [&] { v.ZoomAt(1, 2, 150); },
        [&] { v.ZoomAtScreen(1, 2, 150); },
        [&] { v.ZoomCenter(1, 2, 150); },
        [&] { v.ZoomCenterScreen(1, 2, 150); },
        [&] { v.doRotate(9000, clWhite); },
    };
    for (const auto& op : operations) {
        v.calls.clear();
        op();
        EXPECT_EQ(v.calls, expected);
    }
    v.calls.clear();
    // Called directly, it only fires the event and leaves the pan window alone.
    v.StatusChange();
    EXPECT_EQ(v.calls, std::vector<std::string>{"OnStatusChange"});
}

TEST(CustomViewer, SizeChangeWithoutHandlerStillUpdatesPanWindow)
{
    FakeViewer v;
    // No handler is assigned here, so the base must test for one before calling it.
    v.SizeChange();
    EXPECT_EQ(v.calls, std::vector<std::string>{"UpdatePanWindow"});
}

TEST(CustomViewer, ResetDrawingWritesRotationZero)
{
    FakeViewer v;
    v.ResetDrawing();
    // The field starts at -1, so 0 can only come from a real write.
    EXPECT_EQ(v.rotationWritten, 0);
}

// Records the mouse moves it receives.
class MoveProbe : public QWidget {
public:
    using QWidget::QWidget;
    std::vector<Qt::KeyboardModifiers> moves;

protected:
    void mouseMoveEvent(QMouseEvent* e) override { moves.push_back(e->modifiers()); }
};

TEST(CustomViewer, KeyPressedDeliversAMoveWithTheNewKeysUnderThePointer)
{
    FakeViewer v;
    v.resize(200, 200);
    auto* area = new MoveProbe(&v);
    area->setGeometry(0, 0, 200, 200);
    // Without tracking, Qt delivers moves only while a button is held down.
    area->setMouseTracking(true);
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    QCursor::setPos(v.mapToGlobal(QPoint(50, 60)));
    QApplication::processEvents();
    // Drops the moves caused by placing the pointer, so what follows comes from KeyPressed.
    area->moves.clear();
    v.KeyPressed(ssShift | ssCtrl);
    ASSERT_FALSE(area->moves.empty());
    // Looks at the last move only, since the window system may add others. The modifiers must come
    // from the argument, as no key is really down.
    EXPECT_EQ(area->moves.back(), Qt::ShiftModifier | Qt::ControlModifier);
    // The move is delivered without shifting the user's pointer.
    EXPECT_EQ(QCursor::pos(), v.mapToGlobal(QPoint(50, 60)));
}

TEST(CustomViewer, KeyPressedOutsideTheViewerSendsNothing)
{
    FakeViewer v;
    v.resize(100, 100);
    auto* area = new MoveProbe(&v);
    area->setGeometry(0, 0, 100, 100);
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    // Far outside the 100 by 100 viewer, so the pointer is over none of its widgets.
    QCursor::setPos(v.mapToGlobal(QPoint(500, 500)));
    area->moves.clear();
    v.KeyPressed(ssShift);
    EXPECT_TRUE(area->moves.empty());
}

} // namespace
