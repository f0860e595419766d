/*
 * Checks splitting text into lines and a string list with range-checked access. Its text form ends
 * every line with CR LF, and lookups ignore case.
 */
#include "model/LineList.h"

#include "model/ModelExceptions.h"

#include <gtest/gtest.h>

using namespace tarn;

namespace {

TEST(SplitLines, EveryLineBreakForm)
{
    EXPECT_EQ(SplitLines("a\r\nb\rc\nd"), (std::vector<std::string>{"a", "b", "c", "d"}));
    // A break ends a line rather than separating two, so a trailing one adds no empty line.
    EXPECT_EQ(SplitLines("a\r\n"), (std::vector<std::string>{"a"}));
    EXPECT_EQ(SplitLines("a\n\nb"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(SplitLines("\r\n"), (std::vector<std::string>{""}));
    EXPECT_TRUE(SplitLines("").empty());
}

TEST(LineList, IndexErrorsNameTheIndex)
{
    TLineList l;
    l.Add("a=1");
    l.Add("B=2");
    try {
        l.Get(2);
        FAIL();
    } catch (const EStringListError& e) {
        EXPECT_EQ(e.Message(), "List index out of bounds (2)");
    }
    EXPECT_THROW(l.Put(-1, "x"), EStringListError);
    EXPECT_THROW(l.Insert(3, "x"), EStringListError);
    // An index equal to the count is allowed and appends.
    l.Insert(2, "c");
    EXPECT_EQ(l.Text(), "a=1\r\nB=2\r\nc\r\n");
    EXPECT_EQ(l.IndexOfName("b"), 1);
    EXPECT_EQ(l.IndexOf("A=1"), 0);
    EXPECT_EQ(l.Name(2), "c");
}

} // namespace
