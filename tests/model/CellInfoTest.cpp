/*
 * Pins down the one-line stored form of a cell: its reference, an equals sign and comma-separated
 * fields, written by MakeCellInfoString and read by ExtractFromString. TTarnCellInfo has a short
 * tail, while TTarnCellInfoOS has a longer one that also holds the view, such as zoom, layers and
 * colours. Fields are found by position, so the tests check number formatting, missing fields and
 * older layouts closely. The later tests cover layer flags, default strings and copying with
 * assign, which gives the copy a point list of its own.
 */
#include "model/CellInfo.h"
#include "model/CellInfoOS.h"

#include "Components/oem/FormatSettings.h"

#include "TestValues.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tarn;
using tarn::test::kBig;

namespace {

// Each minimum here is a huge number and each maximum its negative, an inverted range that holds
// no coordinate.
const char* const kNewOnScreen =
    "Sheet1!$B$4=1.79769313486232E308,-1.79769313486232E308,1.79769313486232E308,"
    "-1.79769313486232E308,255,0,0,0,4,0,,0,2,RFU,,,-1.000,,,,,,0,,0,0,-1,1,,1,3,1,80,,0,0,0,1,"
    "0,0,,0,4";

TEST(CellInfoOS, NewItemStringInEveryLocale)
{
    // With a decimal comma the zoom would come out as -1,000 and read back as two fields, shifting
    // those behind it, so the settings in force must have no effect.
    for (TFormatSettings fs : {TFormatSettings{'.', ','}, TFormatSettings{',', '.'}}) {
        ScopedFormatSettings pin(fs);
        TTarnCellInfoOS ci(1);
        ci.CellRef = "Sheet1!$B$4";
        EXPECT_EQ(ci.MakeCellInfoString(4), kNewOnScreen);
    }
}

TEST(CellInfo, StringsRoundTripByteForByte)
{
    const char* plain[] = {
        "Sheet1!$B$4=120,512,80,330,255,5,0,0,4,0,1/8\",96,2,0,1,0,1,0,0,,0",
        "Sheet2!$C$9=0,1000,-20,40,16711680,4,3,2,10,3,1:100,1200.5,3,2,7,1,3,1,"
        "0.0872664625997165,1:50,600",
    };
    for (const char* s : plain) {
        TTarnCellInfo ci(1);
        // ExtractFromString returns the text it did not use, so an empty result means the string
        // held no surplus fields.
        EXPECT_EQ(ci.ExtractFromString(4, s), "");
        EXPECT_EQ(ci.MakeCellInfoString(4), s);
    }
    const char* onScreen[] = {
        "Sheet1!$D$12=10,20,30,40,32768,2,5,1,4,2,1/4\",48,1,RFU,,,0.2500,,,,,,1,,15,5,3,2,,3,2,0,"
        "A0F0,,120,-40,1,0,1,0.05,1/8\",96,4",
        kNewOnScreen,
    };
    {
        TTarnCellInfoOS ci(1);
        ci.ExtractFromString(4, onScreen[0]);
        // A0F0 carries one layer per bit, the first layer leftmost: A is 1010, 0 is 0000 and F is
        // 1111.
        EXPECT_EQ(ci.LayersVisible, "1010000011110000");
        EXPECT_DOUBLE_EQ(ci.Zoom, 0.25);
        EXPECT_EQ(ci.ZoomOrigin, (TPoint{120, -40}));
        EXPECT_TRUE(ci.WhiteBackground);
        EXPECT_FALSE(ci.ShowColors);
        EXPECT_FALSE(ci.ShowThickLines);
        EXPECT_EQ(ci.DrawingIndex, 3);
        EXPECT_EQ(ci.Style, 2);
        EXPECT_EQ(ci.Units, 3);
        EXPECT_EQ(ci.TabletAction, taCount);
        EXPECT_EQ(ci.PointStyle, veskpsDiamond);
        EXPECT_EQ(ci.LineStyle, psDash);
        EXPECT_EQ(ci.Rounding, 2);
        EXPECT_EQ(ci.FactorY, 96);
        EXPECT_EQ(ci.CellInfoVersion, 4);
        EXPECT_EQ(ci.MakeCellInfoString(4), onScreen[0]);
    }
    TTarnCellInfoOS fresh(1);
    fresh.ExtractFromString(4, kNewOnScreen);
    // The empty extent reads back as -1 each.
    std::string expected = kNewOnScreen;
    const std::string emptyExtent = "1.79769313486232E308,-1.79769313486232E308,"
                                    "1.79769313486232E308,-1.79769313486232E308";
    // Nothing but the four extent fields may change in the round trip, so the rest is still
    // compared byte for byte.
    expected.replace(expected.find(emptyExtent), emptyExtent.size(), "-1,-1,-1,-1");
    EXPECT_EQ(fresh.MakeCellInfoString(4), expected);
}

TEST(CellInfo, NumbersAreWrittenWithAPointWhateverTheSettings)
{
    ScopedFormatSettings pin({',', '.'});
    TTarnCellInfoOS ci(1);
    // The object's own settings get a decimal comma too, so neither they nor the global ones may
    // reach the string.
    ci.SetLocaleSettings({',', '.'});
    ci.CellRef = "A1";
    ci.Scale = "custom";
    ci.Factor = 96.5;
    ci.Zoom = 0.25;
    ci.ScaleSkew = 0.5;
    ci.FactorY = 12.75;
    std::string s = ci.MakeCellInfoString(4);
    EXPECT_NE(s.find(",custom,96.5,2,RFU,,,0.2500,"), std::string::npos) << s;
    // The empty field between 0.5 and 12.75 is ScaleY, and the closing 4 is the layout number.
    EXPECT_NE(s.find(",0.5,,12.75,4"), std::string::npos) << s;

    TTarnCellInfoOS back(1);
    back.ExtractFromString(4, s);
    EXPECT_EQ(back.Factor, 96.5);
    EXPECT_EQ(back.Zoom, 0.25);
    EXPECT_EQ(back.ScaleSkew, 0.5);
    EXPECT_EQ(back.FactorY, 12.75);
}

TEST(CellInfo, OldFillStylesAreConverted)
{
    // Read with version 1, a stored style drops by one, so 5 becomes 4, while 0 becomes 52. The
    // lowest int wraps round to the highest; it is spelled as a subtraction because 2147483648
    // does not fit an int.
    const std::pair<int, int> cases[] = {{0, 52},  {1, 0},   {5, 4},
                                         {30, 29}, {-1, -2}, {-2147483647 - 1, 2147483647}};
    for (auto [stored, read] : cases) {
        std::string s = "A1=1,2,3,4,255,5,0,0," + std::to_string(stored) + ",0,,0,2";
        TTarnCellInfo ci(1);
        ci.ExtractFromString(1, s);
        EXPECT_EQ(ci.FillStyle, read) << stored;
        // Version 2 takes the stored number unchanged, and the second read must overwrite the
        // converted style left by the first.
        ci.ExtractFromString(2, s);
        EXPECT_EQ(ci.FillStyle, stored) << stored;
    }
}

TEST(CellInfo, TruncatedStringsTakeEveryDefault)
{
    TTarnCellInfoOS os(2);
    os.Scale = "kept";
    os.Factor = 3;
    os.LayersVisible = "0";
    EXPECT_EQ(os.ExtractFromString(4, "Sheet1!$A$1="), "");
    EXPECT_EQ(os.CellRef, "Sheet1!$A$1");
    EXPECT_EQ(os.MinX, -1);
    EXPECT_EQ(os.MaxY, -1);
    EXPECT_EQ(os.LineColor, 0);
    EXPECT_EQ(os.TabletAction, taNone);
    EXPECT_EQ(os.FillStyle, 0);
    EXPECT_EQ(os.LineWidth, 1);
    // Scale and Factor are the exception to the defaults: without a scale field they keep their
    // earlier values, whereas LayersVisible is emptied below.
    EXPECT_EQ(os.Scale, "kept");
    EXPECT_EQ(os.Factor, 3);
    EXPECT_EQ(os.Zoom, -1.0);
    EXPECT_EQ(os.Style, 1);
    EXPECT_EQ(os.Units, 1);
    // A missing index reads as 0, which differs from the -1 that Initialize sets.
    EXPECT_EQ(os.DrawingIndex, 0);
    EXPECT_TRUE(os.ShowColors);
    EXPECT_TRUE(os.WhiteBackground);
    EXPECT_TRUE(os.ShowThickLines);
    EXPECT_FALSE(os.PDFConverted);
    EXPECT_FALSE(os.DualScale);
    EXPECT_FALSE(os.SnapObject);
    EXPECT_EQ(os.CellInfoVersion, 0);
    EXPECT_EQ(os.LayersVisible, "");

    TTarnCellInfo plain(2);
    // Without an equals sign the whole string is the reference, and the fields take their
    // defaults.
    plain.ExtractFromString(4, "B2");
    EXPECT_EQ(plain.CellRef, "B2");
    EXPECT_EQ(plain.DrawingIndex, 0);
    EXPECT_EQ(plain.Style, 1);
    EXPECT_EQ(plain.Units, 1);
    EXPECT_FALSE(plain.RoundUp);
    EXPECT_EQ(plain.ScaleSkew, 0);
}

TEST(CellInfoOS, OlderLayoutKeepsAPlainLayerText)
{
    TTarnCellInfoOS ci(1);
    // The string ends at the layer field, so no layout number follows. The field 1101 is therefore
    // kept as four plain flags and not expanded as hexadecimal.
    ci.ExtractFromString(4,
                         "A1=0,0,0,0,255,5,0,0,4,0,,0,2,RFU,,,1.000,,,,,,0,,0,0,3,1,,2,1,0,1101");
    EXPECT_EQ(ci.LayersVisible, "1101");
    EXPECT_EQ(ci.CellInfoVersion, 0);
    EXPECT_TRUE(ci.ShowColors);
    EXPECT_FALSE(ci.WhiteBackground);
    std::string s = ci.MakeCellInfoString(4);
    // Writing moves the cell to the newer layout: 1101 is filled up with zeros to 11010000, which
    // is D0, and the string ends in 4 although CellInfoVersion was read as 0.
    EXPECT_NE(s.find(",1,0,D0,,"), std::string::npos) << s;
    EXPECT_EQ(s.substr(s.size() - 2), ",4");
}

TEST(CellInfo, FieldReadingRules)
{
    struct Case {
        const char* field;
        double extent;
    };
    // An extent is accepted as a whole number, negative ones included. A fraction, an empty field
    // or the huge number of an empty extent gives -1.
    for (auto [field, extent] : {Case{"1200", 1200}, Case{"1200.5", -1}, Case{"", -1},
                                 Case{"1.79769313486232E308", -1}, Case{"-7", -7}}) {
        TTarnCellInfo ci(1);
        ci.ExtractFromString(4, std::string("A1=") + field);
        EXPECT_EQ(ci.MinX, extent) << field;
    }

    struct ColourCase {
        const char* field;
        bool showColors, whiteBackground;
    };
    // One field holds two flags: 1 stands for colours and 2 for the white background, so 0 turns
    // both off. An empty field turns both on.
    for (auto c : {ColourCase{"2", false, true}, ColourCase{"1", true, false},
                   ColourCase{"", true, true}, ColourCase{"0", false, false}}) {
        TTarnCellInfoOS ci(1);
        // Fields 15 to 30 empty, then field 31.
        ci.ExtractFromString(4, "A1=0,0,0,0,0,5,0,0,4,0,,0,2,RFU" + std::string(17, ',') + c.field);
        EXPECT_EQ(ci.ShowColors, c.showColors) << c.field;
        EXPECT_EQ(ci.WhiteBackground, c.whiteBackground) << c.field;
    }

    TTarnCellInfo ci(1);
    ci.Scale = "old";
    ci.Factor = 5;
    // With an empty scale field the 77 after it is ignored too, so scale and factor change
    // together or not at all.
    ci.ExtractFromString(4, "A1=1,2,3,4,0,0,0,0,0,0,,77,1");
    EXPECT_EQ(ci.Scale, "old");
    EXPECT_EQ(ci.Factor, 5);
    // Once a scale is present the factor is taken as well, and an empty one reads as 0 instead of
    // keeping the 5.
    ci.ExtractFromString(4, "A1=1,2,3,4,0,0,0,0,0,0,1:50,,1");
    EXPECT_EQ(ci.Scale, "1:50");
    EXPECT_EQ(ci.Factor, 0);
    ci.ExtractFromString(4, "A1=1,2,3,4,0,0,0,0,0,0,1:20,2.5e1,1,0,1,0,1,1,x,y,z");
    EXPECT_EQ(ci.Factor, 25);
    EXPECT_EQ(ci.ScaleSkew, 0); // "x" is no number
    EXPECT_EQ(ci.ScaleY, "y");
    EXPECT_EQ(ci.FactorY, 0);
    // The plain class uses 21 fields; what follows them is handed back unparsed, commas included.
    EXPECT_EQ(ci.ExtractFromString(4, "A1=1,2,3,4,0,0,0,0,0,0,,,1,0,1,0,1,0,0,,0,more,fields"),
              "more,fields");
}

TEST(CellInfoOS, LayerVisibility)
{
    TTarnCellInfoOS ci(1);
    // Indexes start at 0, so hiding layer 5 extends the flags with ones up to it and makes the
    // sixth a 0. Layers past the end count as visible.
    ci.setLayerVisible(5, false);
    EXPECT_EQ(ci.LayersVisible, "111110");
    EXPECT_TRUE(ci.getLayerVisible(9));
    EXPECT_TRUE(ci.getLayerVisible(-1));
    EXPECT_FALSE(ci.getLayerVisible(5));
    // A negative index has no flag: setting it does nothing, and asking for it answers visible.
    ci.setLayerVisible(-1, false);
    EXPECT_EQ(ci.LayersVisible, "111110");

    ci.LayersVisible = "10100000";
    ci.CellRef = "A1";
    TTarnCellInfoOS back(1);
    std::string s = ci.MakeCellInfoString(4);
    EXPECT_NE(s.find(",A0,"), std::string::npos);
    back.ExtractFromString(4, s);
    EXPECT_EQ(back.LayersVisible, "10100000");
}

TEST(CellInfo, DefaultStringWritesActionZeroAndTheClassTail)
{
    TTarnCellInfo plain(1);
    // The action is set here to show that the default string does not carry it. The reference
    // likewise comes from the argument, as CellRef is never set.
    plain.TabletAction = taArea;
    EXPECT_EQ(plain.MakeDefaultString(4, "Sheet1!$A$1"),
              "Sheet1!$A$1=1.79769313486232E308,-1.79769313486232E308,1.79769313486232E308,"
              "-1.79769313486232E308,255,0,0,0,4,0,,0,2,0,1,0,1");
    TTarnCellInfoOS os(1);
    os.TabletAction = taArea;
    EXPECT_EQ(os.MakeDefaultString(4, "Sheet1!$B$4"), kNewOnScreen);
}

TEST(CellInfo, AssignCopiesSettingsAndOwnsACopyOfThePoints)
{
    TTarnPointList points;
    points.AddPoint(daMove, {1, 2});
    points.AddPoint(daLine, {3, 4});

    TTarnCellInfoOS source(2);
    source.AttachPointList(&points);
    source.CellRef = "S!A1";
    source.MinX = 1;
    source.MinY = 2;
    source.MaxY = 9;
    source.Factor = 48;
    source.Zoom = 2;
    source.LayersVisible = "01";
    // Set apart from the default so that the check on the copy below can show that assign does not
    // carry locale settings over.
    source.SetLocaleSettings({';', ','});

    TTarnCellInfoOS copy(1);
    copy.assign(source);
    EXPECT_EQ(copy.CellRef, "S!A1");
    EXPECT_EQ(copy.MinX, kBig); // the X extent is reset
    EXPECT_EQ(copy.MaxX, -kBig);
    EXPECT_EQ(copy.MinY, 2);
    EXPECT_EQ(copy.MaxY, 9);
    EXPECT_EQ(copy.Factor, 48);
    EXPECT_EQ(copy.Zoom, 2);
    EXPECT_EQ(copy.LayersVisible, "01");
    EXPECT_EQ(copy.LocaleSettings().DecimalSeparator, '.');
    ASSERT_NE(copy.pointlist(), nullptr);
    EXPECT_NE(copy.pointlist(), &points);
    EXPECT_EQ(copy.pointlist()->Lines(), points.Lines());
    // Emptying the source's list must leave the copy's two points alone, which a shared pointer
    // would not.
    points.Clear();
    EXPECT_EQ(copy.pointlist()->Count(), 2);

    // The list read from is also the list being replaced, so its points must be copied before it
    // is given up.
    copy.assign(copy); // a copy of its own copy replaces it
    EXPECT_EQ(copy.pointlist()->Count(), 2);

    TTarnCellInfo plain(1);
    plain.Factor = 7;
    // The plain source has no point list attached, yet the copy ends up with an empty list, not a
    // null one. Factor is still taken over because both classes have it.
    copy.assign(plain); // not on-screen: the view stays
    EXPECT_EQ(copy.Zoom, 2);
    EXPECT_EQ(copy.Factor, 7);
    ASSERT_NE(copy.pointlist(), nullptr);
    EXPECT_EQ(copy.pointlist()->Count(), 0);

    // Unlike assign, Initialize leaves no list at all, so pointlist() must be checked for null
    // afterwards. Units takes the argument, and the zoom of 2 returns to -1.
    copy.Initialize(3);
    EXPECT_EQ(copy.pointlist(), nullptr);
    EXPECT_EQ(copy.Units, 3);
    EXPECT_EQ(copy.Zoom, -1.0);
    EXPECT_EQ(copy.DrawingIndex, -1);
}

} // namespace
