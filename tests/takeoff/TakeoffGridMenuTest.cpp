#include "takeoff/TakeoffGridMenu.h"

#include <gtest/gtest.h>
#include <limits>

namespace tarn {
namespace {

struct GridMenuCase {
    int units;
    double factor;
    std::array<const char*, 3> captions;
    std::array<int, 3> tags;
};

TEST(TakeoffGridMenu, CaptionsAndTagsPerUnitsAndFactor)
{
    const GridMenuCase cases[] = {
        // 1:100: 500 mm → 50 cm, normalised to 5 with d = 10.
        {2, 100, {"50cm", "100cm", "200cm"}, {500, 1000, 2000}},
        // 1:1000: 5000 mm → 5 m.
        {2, 1000, {"5m", "10m", "20m"}, {5000, 10000, 20000}},
        // 1:10: 50 mm stays millimetres (5 with d = 10).
        {2, 10, {"50mm", "100mm", "200mm"}, {50, 100, 200}},
        // Exactly 1000 mm and 100 mm are not above the limits.
        {2, 200, {"100cm", "200cm", "400cm"}, {1000, 2000, 4000}},
        {2, 20, {"100mm", "200mm", "400mm"}, {100, 200, 400}},
        // 1/8" = 1': a quarter inch is 2 feet.
        {1, 96, {"2'", "4'", "8'"}, {200, 400, 800}},
        // 1" = 100': 25 feet normalised to 2.5, which rounds to 2 (halves to even).
        {1, 1200, {"20'", "40'", "80'"}, {2000, 4000, 8000}},
        // 3.5 rounds to 4 (even), 4.5 to 4, 6.5 to 6, 7.5 to 8, 8.5 to 8.
        {3, 168, {"5'", "10'", "20'"}, {500, 1000, 2000}},
        {1, 216, {"5'", "10'", "20'"}, {500, 1000, 2000}},
        {1, 312, {"5'", "10'", "20'"}, {500, 1000, 2000}},
        {1, 360, {"8'", "16'", "32'"}, {800, 1600, 3200}},
        {1, 408, {"8'", "16'", "32'"}, {800, 1600, 3200}},
        {1, 480, {"10'", "20'", "40'"}, {1000, 2000, 4000}},
        // 10.5 rounds to 10 and is not normalised further.
        {1, 504, {"10'", "20'", "40'"}, {1000, 2000, 4000}},
        // 11 is: 1.1 with d = 10.
        {1, 528, {"10'", "20'", "40'"}, {1000, 2000, 4000}},
        // Full size: 1/48 foot rounds to 0.
        {1, 1, {"1'", "2'", "4'"}, {100, 200, 400}},
        // No scale yet.
        {2, 0, {"1mm", "2mm", "4mm"}, {1, 2, 4}},
        // Any units code but metric counts as feet.
        {0, 96, {"2'", "4'", "8'"}, {200, 400, 800}},
    };
    for (const GridMenuCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "units " << c.units << ", factor " << c.factor);
        const auto sizes = GridMenuSizes(c.units, c.factor);
        ASSERT_TRUE(sizes.has_value());
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(c.captions[i], sizes->Items[i].Caption) << i;
            EXPECT_EQ(c.tags[i], sizes->Items[i].Tag) << i;
        }
    }
}

TEST(TakeoffGridMenu, UnusableFactorsOfferNoSizes)
{
    for (double factor : {-96.0, std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity(), 1e12, 1e300})
        EXPECT_FALSE(GridMenuSizes(1, factor).has_value()) << factor;
    EXPECT_FALSE(GridMenuSizes(2, 1e9).has_value());
}

TEST(TakeoffGridMenu, StoredStepOfATagAndBack)
{
    // Feet for units 1 and 3, metres for metric drawings: the 1:100 sizes are 0.5, 1 and 2 m.
    EXPECT_DOUBLE_EQ(0.5, GridSizeOfTag(2, 500));
    EXPECT_DOUBLE_EQ(1.0, GridSizeOfTag(2, 1000));
    EXPECT_DOUBLE_EQ(2.0, GridSizeOfTag(2, 2000));
    EXPECT_DOUBLE_EQ(2.0, GridSizeOfTag(1, 200));
    EXPECT_DOUBLE_EQ(0.0, GridSizeOfTag(3, 0));
    // Every tag finds itself again through its stored step, also where the division is
    // inexact (0.29 feet, 0.007 metres).
    for (int units : {1, 2, 3})
        for (int tag : {1, 7, 29, 50, 200, 800, 2000, 123456})
            EXPECT_TRUE(GridTagMatches(units, tag, GridSizeOfTag(units, tag)))
                << units << " " << tag;
    EXPECT_FALSE(GridTagMatches(1, 400, 2.0));
    EXPECT_FALSE(GridTagMatches(2, 200, 2.0)) << "2 m is tag 2000 on a metric drawing";
    EXPECT_FALSE(GridTagMatches(1, 0, std::numeric_limits<double>::quiet_NaN()));
}

} // namespace
} // namespace tarn
