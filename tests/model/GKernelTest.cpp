/*
 * Pins down the tolerant number comparisons and the small distance, angle and midpoint helpers.
 * Zero tests compare with the tolerance itself, while relative tests allow twice the tolerance
 * times the size of the second operand. The tolerance is global, so the fixture restores it even
 * after the test that sets it to 0.
 */
#include "model/GKernel.h"

#include <gtest/gtest.h>

using namespace tarn;

namespace {

class GKernelTest : public ::testing::Test {
protected:
    void SetUp() override { SetTolerance(1e-12); }
    void TearDown() override { SetTolerance(1e-12); }
};

TEST_F(GKernelTest, ComparisonsUseTheToleranceAndItsDoubleRelativeToB)
{
    struct Case {
        const char* what;
        bool result;
        bool expected;
    };
    // The results are computed as the table is built. For b = 1000 the margin is 2 * 1e-12 * 1000
    // = 2e-9, which 1.9e-9 stays within and 2.1e-9 exceeds.
    const Case cases[] = {
        {"IsZero at eps", IsZero(1e-12), true},
        {"IsZero above eps", IsZero(1.5e-12), false},
        {"NotZero below eps", NotZero(-0.5e-12), false},
        {"IsNonNegative within eps below 0", IsNonNegative(-1e-12), true},
        {"IsNegative beyond eps", IsNegative(-2e-12), true},
        {"IsPositive at eps", IsPositive(1e-12), false},
        {"IsNonPositive at eps", IsNonPositive(1e-12), true},
        {"EqualRel within 2 eps |b|", EqualRel(1000 + 1.9e-9, 1000), true},
        {"EqualRel beyond 2 eps |b|", EqualRel(1000 + 2.1e-9, 1000), false},
        {"GreaterEqualRel just below", GreaterEqualRel(1000 - 1.9e-9, 1000), true},
        {"GreaterRel just above", GreaterRel(1000 + 1.9e-9, 1000), false},
        {"LessEqualRel just above", LessEqualRel(1000 + 1.9e-9, 1000), true},
        {"LessRel just below", LessRel(1000 - 1.9e-9, 1000), false},
        {"LessRel clearly below", LessRel(999, 1000), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;
}

TEST_F(GKernelTest, BeforeSetToleranceEveryZeroTestIsExact)
{
    SetTolerance(0);
    EXPECT_TRUE(IsZero(0.0));
    EXPECT_FALSE(IsZero(1e-300));
    EXPECT_TRUE(IsNegative(-1e-300));
    // The sum rounds to the next double above 1, the smallest difference possible there.
    EXPECT_FALSE(EqualRel(1 + 2.3e-16, 1));
}

TEST_F(GKernelTest, SmallFunctions)
{
    EXPECT_DOUBLE_EQ(RXYDistance({0, 0}, {3, 4}), 5);
    EXPECT_DOUBLE_EQ(SumOfSquares(3, -4), 25);
    // A divisor within the tolerance counts as zero and gives 0 instead of 1e13.
    EXPECT_EQ(SafeReciprocal(1e-13), 0);
    EXPECT_DOUBLE_EQ(SafeReciprocal(4), 0.25);
    EXPECT_TRUE(SamePoint({1, 2}, {1 + 1e-13, 2 - 1e-13}));
    EXPECT_FALSE(SamePoint({1, 2}, {1, 2.001}));
    EXPECT_DOUBLE_EQ(RadToDeg(3.14159265358979323846 / 2), 90);
    EXPECT_DOUBLE_EQ(RealPointDistance({1, 1}, {4, 5}), 5);
    EXPECT_DOUBLE_EQ(PointDistance({-1, -1}, {2, 3}), 5);
}

TEST_F(GKernelTest, MidPointDropsAHalfDifferenceWithinTheTolerance)
{
    // Half the X difference is 0.5e-12 and counts as zero; half the Y difference is 2, giving 3.
    RXYCoord m = MidPoint({1, 1}, {1 + 1e-12, 5});
    EXPECT_EQ(m.X, 1.0); // exactly the first point's X
    EXPECT_EQ(m.Y, 3.0);
    EXPECT_EQ(MidPoint({-2, 4}, {2, 0}), (RXYCoord{0, 2}));
}

} // namespace
