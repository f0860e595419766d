/*
 * Checks UTF-8 encoding and decoding against literal bytes, then a UTF-16 converter that fetches
 * its units through an index callback. Decoding moves an index held by the caller, so the tests
 * see both the code point and how many bytes it used.
 */
#include "platform/core/Unicode.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using namespace tarn;

namespace {

TEST(Unicode, EncodesEveryLengthAndDecodesItBack)
{
    const uint32_t points[] = {0x41, 0xE9, 0x20AC, 0x1F4D0, 0x10FFFF};
    std::string text;
    for (uint32_t cp : points)
        AppendUtf8(text, cp);
    EXPECT_EQ(text, "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x93\x90\xF4\x8F\xBF\xBF");
    size_t i = 0;
    for (uint32_t cp : points)
        EXPECT_EQ(DecodeUtf8(text, i), cp);
    EXPECT_EQ(i, text.size());
}

TEST(Unicode, InvalidBytesBecomeReplacementCharacters)
{
    const std::tuple<std::string, size_t> cases[] = {
        {"\x80", 1},         // stray continuation byte
        {"\xC3", 1},         // cut-off sequence
        {"\xE2\x28\xA1", 1}, // bad continuation: the next byte starts afresh
        {"\xED\xA0\x80", 3}, // a well-formed encoding of a surrogate
    };
    for (const auto& [bytes, consumed] : cases) {
        size_t i = 0;
        EXPECT_EQ(DecodeUtf8(bytes, i), 0xFFFDu);
        EXPECT_EQ(i, consumed);
    }
}

TEST(Unicode, Utf16PairsCombineAndLoneSurrogatesAreReplaced)
{
    // The pair D83D DCD0 gives 0x10000 + (0x3D << 10) + 0xD0 = 0x1F4D0.
    const std::vector<uint16_t> units = {0x0041, 0xD83D, 0xDCD0, 0xD800, 0x0042, 0xDC00};
    std::string s = Utf16ToUtf8(units.size(), [&](size_t k) { return uint32_t{units[k]}; });
    // The literal is split because a hex escape would take the following B as another digit.
    EXPECT_EQ(s, "A\xF0\x9F\x93\x90\xEF\xBF\xBD"
                 "B\xEF\xBF\xBD");
}

} // namespace
