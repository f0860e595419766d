/*
 * Checks the comma-separated text form of a font in both directions, and the mapping of its styles
 * to a single GDI+ style number. Size and height are two views of one value, linked by the pixels
 * per inch, and reading applies the size last. Reading also adds to the styles already set, so the
 * tests clear or choose Style first where that matters.
 */
#include "model/TarnFont.h"

#include <gtest/gtest.h>

using namespace tarn;

namespace {

TEST(FontText, WritesElevenFields)
{
    TarnFont f;
    f.Name = "Arial";
    f.Color = 255;
    f.SetSize(10);
    f.Include(fsBold);
    // At 96 pixels per inch 10 points are 10 * 96 / 72 = 13.33 pixels, stored as height -13. The
    // last four fields are bold, italic, underline and strikeout.
    EXPECT_EQ(FontToText(f), "1,255,-13,Arial,0,0,10,1,0,0,0");
    f.Style = FontStyleBit(fsItalic) | FontStyleBit(fsStrikeOut);
    f.Pitch = fpFixed;
    f.Color = clWindowText;
    // The system colour is written as a signed number: 0xFF000008 is -16777208 in 32 bits.
    EXPECT_EQ(FontToText(f), "1,-16777208,-13,Arial,0,2,10,0,1,0,1");
}

TEST(FontText, RoundTrip)
{
    // Each height agrees with its size, such as 16 points and -21; otherwise the size would
    // replace it and the text would not come back unchanged.
    for (const char* text :
         {"1,255,-13,Arial,0,0,10,1,0,0,0", "0,16711680,-21,Courier New,900,1,16,0,1,1,0",
          "2,0,-11,Tahoma,0,2,8,0,0,0,1"}) {
        TarnFont f;
        f.Style = 0;
        TextToFont(f, text);
        EXPECT_EQ(FontToText(f), text);
    }
}

TEST(FontText, MissingAndUnreadableFieldsTakeTheirDefaults)
{
    TarnFont f;
    f.Style = 0;
    TextToFont(f, "1,255,-13,Arial,0,0,10"); // no style fields: every style is added
    EXPECT_TRUE(f.Has(fsBold) && f.Has(fsItalic) && f.Has(fsUnderline) && f.Has(fsStrikeOut));

    TarnFont g;
    TextToFont(g, "");
    EXPECT_EQ(g.Charset, 1);
    EXPECT_EQ(g.Color, 255);
    EXPECT_EQ(g.Name, "");
    EXPECT_EQ(g.Size(), 12);
    EXPECT_EQ(g.Height, -16); // the size, set after the height, decides
    EXPECT_EQ(g.Pitch, fpDefault);

    TarnFont h;
    TextToFont(h, "x,y,-40,Verdana,z,7,9");
    EXPECT_EQ(h.Charset, 1);
    EXPECT_EQ(h.Color, 255);
    EXPECT_EQ(h.Orientation, 0);
    EXPECT_EQ(h.Pitch, fpDefault); // 7 is no pitch
    // The 9 points override the -40 in the text: 9 * 96 / 72 = 12.
    EXPECT_EQ(h.Height, -12);
}

TEST(FontText, ExtremeSizesAndHeightsStayIntegers)
{
    struct {
        const char* text;
        int height;
        int size;
    } cases[] = {
        // -1610612736 points are exactly the most negative height at 96 pixels per inch.
        {"1,0,-13,Arial,0,0,-1610612736", -2147483647 - 1, 1610612736},
        // Beyond the integer range the height reads as MulDiv's -1, negated.
        {"1,0,-13,Arial,0,0,2147483647", 1, -1},
        {"1,0,-13,Arial,0,0,-2147483648", 1, -1},
    };
    for (const auto& c : cases) {
        TarnFont f;
        TextToFont(f, c.text);
        EXPECT_EQ(f.Height, c.height) << c.text;
        EXPECT_EQ(f.Size(), c.size) << c.text;
    }
    TarnFont g;
    g.PixelsPerInch = 72;
    g.Height = -2147483647 - 1;
    // At 72 pixels per inch a point is a pixel, so the size is the negated height; the most
    // negative integer has no positive counterpart and stays as it is.
    EXPECT_EQ(g.Size(), -2147483647 - 1);
}

TEST(FontText, StylesAreAddedNeverRemoved)
{
    TarnFont f;
    f.Style = FontStyleBit(fsBold);
    TextToFont(f, "1,0,-13,Arial,0,0,10,0,1,0,0");
    // The text's bold field is 0, yet bold survives. A caller that wants exactly the text's styles
    // must clear Style before reading.
    EXPECT_TRUE(f.Has(fsBold));
    EXPECT_TRUE(f.Has(fsItalic));
    EXPECT_FALSE(f.Has(fsUnderline));
}

TEST(GPFontStyle, StrikeOutThenUnderlineThenBoldItalic)
{
    auto set = [](std::initializer_list<TFontStyle> s) {
        TFontStyles r = 0;
        for (auto x : s)
            r |= FontStyleBit(x);
        return r;
    };
    EXPECT_EQ(GPFontStyle(set({fsBold, fsItalic, fsUnderline, fsStrikeOut})), 8);
    // The styles are not combined as flags here: underline suppresses bold, giving 4 and not 5.
    EXPECT_EQ(GPFontStyle(set({fsBold, fsUnderline})), 4);
    EXPECT_EQ(GPFontStyle(set({fsBold, fsItalic})), 3);
    EXPECT_EQ(GPFontStyle(set({fsItalic})), 2);
    EXPECT_EQ(GPFontStyle(0), 0);
}

} // namespace
