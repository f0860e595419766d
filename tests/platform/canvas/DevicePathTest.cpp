/*
 * Checks the element lists that a path builds for ellipses, polygons and rectangles. The ellipse
 * test compares the joints exactly, then samples the cubics between them through CubicAt. The
 * other test covers straight-sided shapes.
 */
#include "platform/canvas/DevicePath.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tarn;

namespace {

// A curve element holds two control points and an end but no start, so the caller passes the
// previous end as p0.
TDevicePoint CubicAt(TDevicePoint p0, const TDevicePath::TElement& e, double t)
{
    const double u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p0.X + b * e.Points[0].X + c * e.Points[1].X + d * e.Points[2].X,
            a * p0.Y + b * e.Points[0].Y + c * e.Points[1].Y + d * e.Points[2].Y};
}

TEST(TDevicePath, EllipseRunsThroughItsFourExtremesAndStaysOnTheCurve)
{
    TDevicePath path;
    path.AddEllipse({10, 20, 80, 40}); // centre (50, 40), radii 40 and 20
    const auto& e = path.Elements();
    ASSERT_EQ(e.size(), 6u);
    EXPECT_EQ(e[0].Kind, TDevicePath::Move);
    EXPECT_EQ(e[0].Points[0], TDevicePoint(90, 40));
    EXPECT_EQ(e[1].Points[2], TDevicePoint(50, 60));
    EXPECT_EQ(e[2].Points[2], TDevicePoint(10, 40));
    EXPECT_EQ(e[3].Points[2], TDevicePoint(50, 20));
    EXPECT_EQ(e[4].Points[2], TDevicePoint(90, 40));
    EXPECT_EQ(e[5].Kind, TDevicePath::Close);
    TDevicePoint start = e[0].Points[0];
    for (int piece = 1; piece <= 4; ++piece) {
        for (double t : {0.25, 0.5, 0.75}) {
            const TDevicePoint p = CubicAt(start, e[piece], t);
            // Dividing by the radii maps the ellipse to a unit circle; the tolerance is needed
            // because a cubic only approximates an arc.
            const double r = std::hypot((p.X - 50) / 40, (p.Y - 40) / 20);
            EXPECT_NEAR(r, 1.0, 3e-4) << "piece " << piece << " t " << t;
        }
        start = e[piece].Points[2];
    }
}

TEST(TDevicePath, PolygonsNeedTwoPointsAndRectanglesCloseTheirFourCorners)
{
    TDevicePath path;
    const TDevicePoint one[] = {{1, 1}};
    path.AddPolygon(one);
    EXPECT_TRUE(path.Empty());
    // The arguments are left, top, width and height, so the far corner is (1 + 10, 2 + 5). The
    // count of 5 relies on the one-point polygon having added nothing.
    path.AddRectangle({1, 2, 10, 5});
    const auto& e = path.Elements();
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[0].Points[0], TDevicePoint(1, 2));
    EXPECT_EQ(e[1].Points[0], TDevicePoint(11, 2));
    EXPECT_EQ(e[2].Points[0], TDevicePoint(11, 7));
    EXPECT_EQ(e[3].Points[0], TDevicePoint(1, 7));
    EXPECT_EQ(e[4].Kind, TDevicePath::Close);
}

} // namespace
