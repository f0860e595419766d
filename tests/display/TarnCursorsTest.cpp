/*
 * Checks the program's own cursors and the override cursor shown over the whole application.
 * LoadTarnCursors builds the set for a screen scale and CursorFromId looks a cursor up, so the
 * tests load before they look. The later tests follow Qt's stack of override cursors, which
 * SetScreenCursor and TScopedScreenCursor both change. That stack is shared by the whole process,
 * so a test has to leave it empty for the next one.
 */
#include "display/TarnCursors.h"

#include "tests/support/OverrideCursors.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace tarn;

namespace {

TEST(TarnCursors, NineSystemCursorsAtThirtyTwoFortyEightOrSixtyFourPixels)
{
    // The limits belong to the smaller size: 1.25 still gives 32 and 1.75 still gives 48, while
    // 1.26 and 1.76 move up a step.
    const struct {
        double scale;
        int size;
    } cases[] = {{1.0, 32}, {1.25, 32}, {1.26, 48}, {1.75, 48}, {1.76, 64}, {2.0, 64}};
    for (const auto& c : cases) {
        LoadTarnCursors(c.scale);
        EXPECT_EQ(TarnCursorSize(), c.size) << c.scale;
        for (int id = TarnCursorFirst; id <= TarnCursorLast; ++id) {
            const QCursor cursor = CursorFromId(id);
            // An unknown id yields an arrow, so the bitmap shape proves that the id was really
            // loaded. The pixmap read next would be empty for a standard shape.
            ASSERT_EQ(cursor.shape(), Qt::BitmapCursor) << id;
            EXPECT_EQ(cursor.pixmap().size(), QSize(c.size, c.size)) << id;
            const QPoint hot = cursor.hotSpot();
            EXPECT_TRUE(hot.x() >= 0 && hot.x() < c.size && hot.y() >= 0 && hot.y() < c.size);
        }
    }
}

TEST(TarnCursors, EachSystemCursorHasItsOwnFigure)
{
    LoadTarnCursors(1.0);
    std::vector<QImage> images;
    for (int id = TarnCursorFirst; id <= TarnCursorLast; ++id)
        images.push_back(CursorFromId(id).pixmap().toImage());
    for (size_t i = 0; i < images.size(); ++i) {
        // One pixel that is not fully transparent is enough; both loops stop at the first. Without
        // this check a blank cursor would pass, as long as only one of them was blank.
        bool hasInk = false;
        for (int y = 0; y < images[i].height() && !hasInk; ++y)
            for (int x = 0; x < images[i].width() && !hasInk; ++x)
                hasInk = qAlpha(images[i].pixel(x, y)) != 0;
        EXPECT_TRUE(hasInk) << i;
        for (size_t j = i + 1; j < images.size(); ++j)
            EXPECT_NE(images[i], images[j]) << i << " and " << j;
    }
}

TEST(TarnCursors, BuiltInAndUnknownIds)
{
    EXPECT_EQ(CursorFromId(crHourGlass).shape(), Qt::WaitCursor);
    EXPECT_EQ(CursorFromId(crCross).shape(), Qt::CrossCursor);
    EXPECT_EQ(CursorFromId(crDefault).shape(), Qt::ArrowCursor);
    // An id that nobody registered falls back to the arrow instead of failing.
    EXPECT_EQ(CursorFromId(4711).shape(), Qt::ArrowCursor);
}

TEST(TarnCursors, ScreenCursorOverridesUntilReset)
{
    EXPECT_EQ(ScreenCursor(), crDefault);
    SetScreenCursor(crHourGlass);
    EXPECT_EQ(ScreenCursor(), crHourGlass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    SetScreenCursor(crDefault);
    EXPECT_EQ(ScreenCursor(), crDefault);
    // crDefault removes the override instead of showing an arrow on top, so widgets get their own
    // cursors back.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// A caller's hourglass stays while what it calls shows and takes away cursors of its own, and
// goes with the caller, also when an exception passes: no override cursor is left.
TEST(TarnCursors, EachScopeTakesAwayOnlyTheCursorItShowed)
{
    using Shapes = std::vector<Qt::CursorShape>;
    const struct {
        const char* name;
        // Runs inside the caller's hourglass.
        std::function<void()> inside;
        // What is left on Qt's override stack while the caller's scope is still open, the caller's
        // cursor first, and below it what ScreenCursor reports at that moment.
        Shapes after;
        TCursor shown;
    } cases[] = {
        {"a loader's own hourglass",
         [] {
             const TScopedScreenCursor loader(crHourGlass);
             // The same shape is pushed a second time, so that the loader's end removes its own
             // entry and not the caller's.
             EXPECT_EQ((Shapes{Qt::WaitCursor, Qt::WaitCursor}), test::OverrideCursorShapes());
         },
         {Qt::WaitCursor},
         crHourGlass},
        {"the default cursor of a message",
         [] {
             // A scope with crDefault puts an arrow on top of the hourglass, unlike
             // SetScreenCursor(crDefault), which takes a cursor away.
             const TScopedScreenCursor message(crDefault);
             EXPECT_EQ(crDefault, ScreenCursor());
             EXPECT_EQ((Shapes{Qt::WaitCursor, Qt::ArrowCursor}), test::OverrideCursorShapes());
         },
         {Qt::WaitCursor},
         crHourGlass},
        {"a cursor set and cleared",
         [] {
             SetScreenCursor(crAppStart);
             EXPECT_EQ((Shapes{Qt::WaitCursor, Qt::BusyCursor}), test::OverrideCursorShapes());
             SetScreenCursor(crCross);
             // This single reset undoes both sets above, and must stop at the caller's hourglass.
             SetScreenCursor(crDefault);
         },
         {Qt::WaitCursor},
         crHourGlass},
        {"a cursor set and left for the caller to take away",
         [] { SetScreenCursor(crHelp); },
         {Qt::WaitCursor, Qt::WhatsThisCursor},
         crHelp},
        {"a load that fails inside nested scopes",
         [] {
             try {
                 const TScopedScreenCursor loader(crHourGlass);
                 // This cursor has no scope object of its own, so when the exception unwinds, the
                 // loader's destructor has to remove it as well, after the message scope has
                 // removed its arrow.
                 SetScreenCursor(crAppStart);
                 const TScopedScreenCursor message(crDefault);
                 throw std::runtime_error("unreadable");
             } catch (const std::runtime_error&) {
             }
         },
         {Qt::WaitCursor},
         crHourGlass},
        {"a loader inside a dialog's own arrow",
         [] {
             // Pushed straight through Qt, as foreign code might do. The loader's scope may take
             // away only its own entry, so the arrow is still there afterwards and is removed by
             // the code that pushed it.
             QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
             {
                 const TScopedScreenCursor loader(crHourGlass);
             }
             EXPECT_EQ((Shapes{Qt::WaitCursor, Qt::ArrowCursor}), test::OverrideCursorShapes());
             QGuiApplication::restoreOverrideCursor();
         },
         {Qt::WaitCursor},
         crHourGlass},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Stops the test if an earlier case left a cursor behind, since each later expectation
        // would then be off by that entry.
        ASSERT_TRUE(test::OverrideCursorShapes().empty());
        {
            const TScopedScreenCursor caller(crHourGlass);
            c.inside();
            EXPECT_EQ(c.after, test::OverrideCursorShapes());
            EXPECT_EQ(c.shown, ScreenCursor());
        }
        // Checked after the caller's scope has closed. In the crHelp case this shows that the
        // caller also removes a cursor set inside it and never reset.
        EXPECT_TRUE(test::OverrideCursorShapes().empty());
        EXPECT_EQ(crDefault, ScreenCursor());
    }
}

} // namespace
