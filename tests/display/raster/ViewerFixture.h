#pragma once
// A shown 400 x 400 test viewer on a 1000 x 500 grey page with a black 10 x 10 block at
// (500, 250) and a largest zoom of 400 %, laid out to fit; mouse events are sent to its paint
// box at screen points computed from drawing points.

#include "../../platform/raster/RasterTestImages.h"
#include "ShownViewer.h"
#include "TestVectorViewer.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace tarn::test {

inline int PagePixel(int x, int y)
{
    if (x >= 500 && x < 510 && y >= 250 && y < 260)
        return 0;
    return 128 + (x * 7 + y * 3) % 120;
}

class ViewerFixture : public ::testing::Test {
protected:
    TTarnLEADImage image;
    TestVectorViewer viewer;

    void SetUp() override
    {
        LoadTarnCursors(1.0);
        image.SetMaxZoom(400);
        ASSERT_TRUE(ShowPageFitted(viewer, image, GreyBitmap(1000, 500, PagePixel), 200, 400));
        QCoreApplication::processEvents();
    }

    void Mouse(QEvent::Type type, Qt::MouseButton button, TPoint p,
               Qt::KeyboardModifiers modifiers = {}, Qt::MouseButtons held = {})
    {
        QWidget* box = viewer.PaintBox();
        const QPointF local(p.X, p.Y);
        QMouseEvent e(type, local, box->mapToGlobal(local), button, held, modifiers);
        QCoreApplication::sendEvent(box, &e);
    }
    void Press(Qt::MouseButton b, TPoint p, Qt::KeyboardModifiers m = {})
    {
        Mouse(QEvent::MouseButtonPress, b, p, m, b);
    }
    void Move(TPoint p, Qt::MouseButtons held = {}, Qt::KeyboardModifiers m = {})
    {
        Mouse(QEvent::MouseMove, Qt::NoButton, p, m, held);
    }
    void Release(Qt::MouseButton b, TPoint p, Qt::KeyboardModifiers m = {})
    {
        Mouse(QEvent::MouseButtonRelease, b, p, m, {});
    }
    void Click(Qt::MouseButton b, TPoint p, Qt::KeyboardModifiers m = {})
    {
        Press(b, p, m);
        Release(b, p, m);
    }
    TPoint Screen(double x, double y) { return viewer.PointDrawingToScreen({x, y}); }
    // Brings the paint box up to date (renders when invalidated) and returns what it shows.
    QImage Shown()
    {
        viewer.PaintBox()->repaint();
        return viewer.PaintBox()->Canvas().copy();
    }
};

} // namespace tarn::test
