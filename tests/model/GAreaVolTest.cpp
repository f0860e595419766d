/*
 * Checks a polygon area routine against shapes and invalid inputs. The area is positive whichever
 * way the points run, and the last point must repeat the first. On failure the result is 0 and
 * GeomError holds the reason.
 */
#include "model/GAreaVol.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tarn;

namespace {

TEST(AreaPoly, AreasAndErrors)
{
    SetTolerance(1e-12);
    struct Case {
        const char* what;
        std::vector<RXYCoord> points;
        double area;
        int error;
    };
    // The triangle is 3 * 4 / 2 = 6; the L-shape is 4 * 1 plus 1 * 2, also 6.
    const Case cases[] = {
        {"unit square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, 1, geNoError},
        {"clockwise triangle far from the origin",
         {{-100, -100}, {-100, -96}, {-97, -100}, {-100, -100}},
         6,
         geNoError},
        {"L-shape", {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}, {0, 0}}, 6, geNoError},
        {"not closed", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 0, geNotClosed},
        {"too few, not closed: the later error stands", {{0, 0}, {1, 0}}, 0, geTooFewPoints},
        {"closed but too few", {{2, 2}, {2, 2}}, 0, geTooFewPoints},
        {"empty", {}, 0, geTooFewPoints},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(AreaPoly(c.points), c.area) << c.what;
        EXPECT_EQ(GeomError(), c.error) << c.what;
    }
}

} // namespace
