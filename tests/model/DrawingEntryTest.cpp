/*
 * Pins how the text of one drawing entry is read into a TDrawingEntry and written back. An entry
 * is a key (file name, page, path index), an equals sign and a row of comma-separated fields that
 * starts with the drawing index. Parse turns the text into members and fills in defaults for what
 * is absent or unreadable, and Format writes the row again. EntryField and ReplaceEntryField work
 * on the text itself by field number, counting from 1 after the equals sign. DefaultEntryTailText
 * supplies the fields of a new entry, which differ in places from the read defaults.
 */
#include "model/DrawingEntry.h"

#include "Components/oem/FormatSettings.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tarn;

namespace {

// Every field away from its read default.
const char* const kFullEntry =
    "Plan, rev 2.pdf,3,0=5,300,150,5100,3300,9000,2,1/4\",48,3,2,4,16711680,3,12,2,1,0,2,0,"
    "A0F0,1,0.75,-120,340,3,5,1.5,1,4,Level 1 north,Sheet1!$C$3,1,0.0872664625997165,1/8\",96,0,"
    "180,240,1,2.5,4000,0";

TEST(DrawingEntry, EveryFieldRoundTripsByteForByte)
{
    ScopedFormatSettings pin({',', '.'}); // the user's locale plays no part
    TDrawingEntry e = TDrawingEntry::Parse(kFullEntry);
    EXPECT_EQ(e.FileName, "Plan, rev 2.pdf");
    EXPECT_EQ(e.Page, 3);
    EXPECT_EQ(e.PathIdx, 0);
    EXPECT_EQ(e.DrawingIndex, 5);
    EXPECT_EQ(e.Rotation, 9000);
    EXPECT_EQ(e.Factor, 48);
    EXPECT_EQ(e.LineStyle, psDot);
    EXPECT_EQ(e.PointStyle, veskpsTriangle);
    EXPECT_TRUE(e.RoundUp);
    // Field 19 holds two switches as bits, 1 for ShowColors and 2 for WhiteBackground, so its 2
    // gives a white background without colors.
    EXPECT_FALSE(e.ShowColors);
    EXPECT_TRUE(e.WhiteBackground);
    EXPECT_FALSE(e.ShowThickLines);
    // In a version 4 entry a layer set is hex, four layers to a digit: A0F0 is 1010 0000 1111
    // 0000.
    EXPECT_EQ(e.LayersVisible, "1010000011110000");
    EXPECT_EQ(e.LayoutIndex, 1);
    EXPECT_EQ(e.Zoom, 0.75);
    EXPECT_EQ(e.ZoomOrigin, (TPoint{-120, 340}));
    EXPECT_EQ(e.ViewerType, tv_Vector);
    EXPECT_EQ(e.Acrobat_Multiplier, 1.5);
    EXPECT_TRUE(e.Hide);
    EXPECT_EQ(e.ListVersion, 4);
    EXPECT_EQ(e.Description, "Level 1 north");
    EXPECT_EQ(e.LastTakeoffCell, "Sheet1!$C$3");
    EXPECT_TRUE(e.DualScale);
    EXPECT_EQ(e.ScaleY, "1/8\"");
    EXPECT_FALSE(e.FirstOpen);
    EXPECT_EQ(e.PanWindowHeight, 180);
    EXPECT_EQ(e.PanWindowWidth, 240);
    EXPECT_TRUE(e.DrawGrid);
    EXPECT_EQ(e.GridSize, 2.5);
    EXPECT_EQ(e.LayersFrozen, "0100000000000000");
    EXPECT_FALSE(e.EnableHatches);
    EXPECT_EQ(e.Format(5), kFullEntry);
}

TEST(DrawingEntry, NewEntryTextReadsAsTheNewEntryColumn)
{
    // These five land in fields 11 to 15 in this order. The four sizes below go to fields 2 to 5
    // and the 2 after them to field 26, the viewer version.
    TEntryDefaults d{2, 3, 255, 4, 7};
    std::string tail = DefaultEntryTailText(200, 200, 1700, 2200, 2, d);
    EXPECT_EQ(tail, ",200,200,1700,2200,0,1,,0.0,1,2,3,255,4,7,0,0,0,3,1,FF,-1,-1,0,0,2,0,-1,0,4,,"
                    "**,0,0.0,,0.0,1,200,200,0,10.0,0,1");
    // The tail starts with a comma because the caller supplies the key and field 1.
    TDrawingEntry e = TDrawingEntry::Parse("A.pdf,1,0=0" + tail);
    EXPECT_EQ(e.Style, 1);
    EXPECT_EQ(e.LineColor, 255);
    EXPECT_EQ(e.FillStyle, 7);
    EXPECT_EQ(e.LayersVisible, "11111111");
    EXPECT_EQ(e.LayersFrozen, "00000000");
    EXPECT_EQ(e.Zoom, -1);
    EXPECT_EQ(e.ViewerVersion, 2);
    EXPECT_EQ(e.LastTakeoffCell, "**");
    EXPECT_TRUE(e.FirstOpen);
    EXPECT_EQ(e.PanWindowWidth, 200);
    EXPECT_EQ(e.GridSize, 10);
    EXPECT_TRUE(e.EnableHatches);
}

TEST(DrawingEntry, AnEntryEndingAfterField30TakesTheReadDefaults)
{
    TDrawingEntry e = TDrawingEntry::Parse("A.pdf,1,0=0,1,2,3,4,5,1,,0,1,0,0,0,1,4,0,0,0,3,1,FF,-1,"
                                           "1,0,0,1,0,-1,0,4");
    // Read defaults are not the new-entry values: the takeoff cell is empty instead of **, the pan
    // window 280 wide instead of 200, the grid size 0 instead of 10.
    EXPECT_EQ(e.Description, "");
    EXPECT_EQ(e.LastTakeoffCell, "");
    EXPECT_FALSE(e.DualScale);
    EXPECT_EQ(e.ScaleSkew, 0);
    EXPECT_EQ(e.ScaleY, "");
    EXPECT_EQ(e.FactorY, 0);
    EXPECT_FALSE(e.FirstOpen);
    EXPECT_EQ(e.PanWindowHeight, 200);
    EXPECT_EQ(e.PanWindowWidth, 280);
    EXPECT_FALSE(e.DrawGrid);
    EXPECT_EQ(e.GridSize, 0);
    EXPECT_EQ(e.LayersFrozen, "");
    EXPECT_TRUE(e.EnableHatches);

    // Without an equals sign the whole text is the key, and without commas the whole key is the
    // file name.
    TDrawingEntry none = TDrawingEntry::Parse("no value part at all");
    EXPECT_EQ(none.FileName, "no value part at all");
    EXPECT_EQ(none.Page, 0);
    EXPECT_EQ(none.PathIdx, -1);
    EXPECT_EQ(none.Units, 1);
    EXPECT_EQ(none.FillStyle, 4);
    EXPECT_EQ(none.ListVersion, 1);
}

TEST(DrawingEntry, Version3LayerTextsStayPlainUntilWritten)
{
    TDrawingEntry e = TDrawingEntry::Parse(
        "A.pdf,1,0=0,1,2,3,4,5,1,,0,1,0,0,0,1,4,0,0,0,3,1,1101,-1,1,0,0,1,0,-1,0,3,,,0,0,,0,0,"
        "200,280,0,0,01,1");
    // Version 3 stores the layer characters themselves, so 1101 means four layers and not a hex
    // number.
    EXPECT_EQ(e.LayersVisible, "1101");
    EXPECT_EQ(e.LayersFrozen, "01");
    EXPECT_EQ(e.ListVersion, 3);
    std::string written = e.Format(0);
    // Writing pads with zeros to whole bytes and then goes to hex: 1101 becomes 11010000, which is
    // D0, and 01 becomes 01000000, which is 40. The version must turn to 4 in the same write, or
    // the next read would take D0 for plain layer characters.
    EXPECT_NE(written.find(",3,1,D0,-1,"), std::string::npos) << written;
    EXPECT_NE(written.find(",1,0,-1,0,4,,"), std::string::npos) << written;
    EXPECT_EQ(written.substr(written.size() - 5), ",40,1");
}

TEST(DrawingEntry, FieldReadingRules)
{
    struct Case {
        int field;
        const char* text;
        std::function<bool(const TDrawingEntry&)> check;
    };
    // Switches differ in which text they need: field 40 is on for 1 but not for 01, field 43 is
    // off for 0 but not for 00.
    const Case cases[] = {
        {23, "abc", [](const TDrawingEntry& e) { return e.Zoom == 1.0; }},
        {28, "", [](const TDrawingEntry& e) { return e.Acrobat_Multiplier == -1.0; }},
        {9, "96", [](const TDrawingEntry& e) { return e.Factor == 96.0; }},
        {19, "2", [](const TDrawingEntry& e) { return !e.ShowColors && e.WhiteBackground; }},
        {19, "1", [](const TDrawingEntry& e) { return e.ShowColors && !e.WhiteBackground; }},
        {40, "01", [](const TDrawingEntry& e) { return !e.DrawGrid; }},
        {40, "1", [](const TDrawingEntry& e) { return e.DrawGrid; }},
        {43, "00", [](const TDrawingEntry& e) { return e.EnableHatches; }},
        {43, "0", [](const TDrawingEntry& e) { return !e.EnableHatches; }},
        {20, "2", [](const TDrawingEntry& e) { return !e.ShowThickLines; }},
        {14, "x", [](const TDrawingEntry& e) { return e.LineWidth == 1; }},
    };
    for (const auto& c : cases) {
        // Missing commas are added up to the wanted field, so the case for field 23 is read with
        // 22 empty fields before it.
        std::string line = ReplaceEntryField("A.pdf,1,-1=", c.field, c.text);
        EXPECT_TRUE(c.check(TDrawingEntry::Parse(line))) << c.field << " " << c.text;
    }
}

TEST(DrawingEntry, KeysWithCommasAndWithout)
{
    // The key is split from its right end: the last two parts are page and path index, and what
    // remains, commas included, is the file name.
    TDrawingEntry e = TDrawingEntry::Parse("Plan, rev 2.pdf,3,0=1");
    EXPECT_EQ(e.FileName, "Plan, rev 2.pdf");
    EXPECT_EQ(e.Page, 3);
    EXPECT_EQ(e.PathIdx, 0);
    EXPECT_EQ(e.Key(), "Plan, rev 2.pdf,3,0");
    TDrawingEntry bare = TDrawingEntry::Parse("Plan.pdf=1");
    EXPECT_EQ(bare.FileName, "Plan.pdf");
    EXPECT_EQ(bare.Page, 0);
    EXPECT_EQ(bare.PathIdx, -1);
}

TEST(DrawingEntry, TextFieldsCannotBreakTheFields)
{
    TDrawingEntry e;
    e.Description = "Level 1, north\r\nwing";
    e.Scale = "1,2";
    TDrawingEntry back = TDrawingEntry::Parse(e.Format(0));
    // The comma turns into a semicolon, and CR and LF turn into one blank each, hence two blanks.
    EXPECT_EQ(back.Description, "Level 1; north  wing");
    EXPECT_EQ(back.Scale, "1;2");
    // A surviving comma would have shifted these later fields.
    EXPECT_EQ(back.LastTakeoffCell, "");
    EXPECT_EQ(back.EnableHatches, true);
}

TEST(DrawingEntry, FieldAccessOnLines)
{
    EXPECT_EQ(EntryField("A,1,0=a,b,,d", 2), "b");
    EXPECT_EQ(EntryField("A,1,0=a,b,,d", 3), "");
    // A field past the end, or a line without an equals sign, reads as empty text.
    EXPECT_EQ(EntryField("A,1,0=a,b,,d", 9), "");
    EXPECT_EQ(EntryField("A,1,0", 1), "");
    // Fields 3 and 4 are added empty so that x becomes the fifth.
    EXPECT_EQ(ReplaceEntryField("A,1,0=a,b", 5, "x"), "A,1,0=a,b,,,x");
    EXPECT_EQ(ReplaceEntryField("A,1,0=a,b,c", 2, ""), "A,1,0=a,,c");
}

} // namespace
