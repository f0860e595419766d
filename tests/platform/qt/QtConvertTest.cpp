/*
 * Checks conversion of colours and rectangles to and from Qt's types: a TRect holds edges, so {1,
 * 2, 11, 22} becomes width 10, height 20.
 */
#include "platform/qt/QtConvert.h"

#include <gtest/gtest.h>

using namespace tarn;

namespace {

TEST(QtConvert, ColoursAndRectangles)
{
    EXPECT_EQ(ToQColor(RGB(10, 20, 30)), QColor(10, 20, 30));
    EXPECT_EQ(ToQColor(clBtnFace), QColor(240, 240, 240));
    EXPECT_EQ(FromQColor(QColor(10, 20, 30)), RGB(10, 20, 30));
    TRect r{1, 2, 11, 22};
    EXPECT_EQ(ToQRect(r), QRect(1, 2, 10, 20));
    EXPECT_EQ(FromQRect(ToQRect(r)), r);
}

} // namespace
