/*
 * Pins the preset scale tables and the lookup that turns a units code and a factor into a scale
 * name, then the units mappings, enum ordinals, draw-action groups and style colours. The lookup
 * depends on the same tables that a later test walks, so moving or renaming a row affects both
 * tests. The tests share no state and can run in any order.
 */
#include "model/TarnBaseConst.h"

#include "model/DrawAction.h"

#include <gtest/gtest.h>

using namespace tarn;

namespace {

struct LookupCase {
    int units;
    double factor;
    const char* name;
    int row;
};

TEST(LookupScaleName, WindowsTiesAndTables)
{
    // A row accepts factors from 0.9 to 1.1 times its own. For 13.1 the rows with 12, 12.8 and
    // 13.71 qualify at distances 1.1, 0.3 and 0.61, so row 3 wins. An unused row has factor 0 and
    // thus a window of zero width, which 0 hits and -5 misses; units 1 has no such row because its
    // table is full.
    const LookupCase cases[] = {
        {1, 96, "1/8\"", 16},
        {1, 100, "1/8\"", 16},       // within 10 %
        {1, 105.6, "1/8\"", 16},     // upper window edge is inclusive
        {1, 86.4, "1/8\"", 16},      // lower edge too (96 * 0.9)
        {1, 110, "Nonstandard", -1}, // between 105.6 and 115.2
        {1, 13.1, "15/16\"", 3},     // three windows, the closest wins
        {1, 4, "3\"", 0},
        {1, 6144, "1/512\"", 26},
        {2, 105, "1:100", 4},
        {3, 1200, "1:100", 11},
        {0, 1200, "1:100", 11}, // any other units search the engineering table
        {7, 120, "1:10", 0},
        {2, 0, "", 22}, // factor 0 matches the first empty row
        {3, 0, "", 23},
        {1, 0, "Nonstandard", -1},
        {2, -5, "Nonstandard", -1},
        {2, 1e9, "Nonstandard", -1},
    };
    for (const auto& c : cases) {
        TScaleLookup r = LookupScaleName(c.units, c.factor);
        EXPECT_EQ(r.Name, c.name) << c.units << " " << c.factor;
        EXPECT_EQ(r.Row, c.row) << c.units << " " << c.factor;
    }
}

TEST(LookupScaleName, EqualDistanceKeepsTheEarlierRow)
{
    // Rows 2 (12) and 3 (12.8) are both within 10 % of 12.4 and equally far away.
    ASSERT_EQ(12.4 - 12.0, 12.8 - 12.4);
    // Row 4 (13.71) accepts 12.4 as well, from 12.339 up, but lies 1.31 away. A later row must be
    // strictly closer to replace an earlier one.
    TScaleLookup r = LookupScaleName(1, 12.4);
    EXPECT_EQ(r.Row, 2);
    EXPECT_EQ(r.Name, "1\"");
}

TEST(PresetScales, TablesHoldTheirUsedRowsAndEmptyTails)
{
    // Counts rows up to the first empty name and requires the rest to be blank, so a gap inside a
    // table fails. The bound is tested before the element because a full table has no empty row to
    // stop at.
    auto used = [](const TScaleInfoArray& t) {
        int n = 0;
        while (n < 27 && !t[n].Scale.empty())
            ++n;
        for (int r = n; r < 27; ++r) {
            EXPECT_TRUE(t[r].Scale.empty());
            EXPECT_EQ(t[r].Factor, 0);
        }
        return n;
    };
    EXPECT_EQ(used(ArchScales()), 27);
    EXPECT_EQ(used(EngScales()), 23);
    EXPECT_EQ(used(MetricScales()), 22);
    EXPECT_EQ(ArchScales()[4].Scale, "7/8\"");
    EXPECT_DOUBLE_EQ(ArchScales()[4].Factor, 13.71);
    for (const auto* t : {&ArchScales(), &EngScales(), &MetricScales()})
        for (const auto& row : *t)
            EXPECT_LE(row.Scale.size(), 12u);
}

TEST(Units, IndexMapping)
{
    // Index and units code run in different orders, and unknown values fall back to index 0 or
    // units 1: units 9 gives index 0, which maps back to 1.
    const std::pair<int, int> indexToUnits[] = {{0, 1}, {1, 3}, {2, 2}, {3, 1}, {-1, 1}};
    for (auto [index, units] : indexToUnits)
        EXPECT_EQ(UnitsFromIndex(index), units) << index;
    const std::pair<int, int> unitsToIndex[] = {{1, 0}, {3, 1}, {2, 2}, {0, 0}, {9, 0}};
    for (auto [units, index] : unitsToIndex)
        EXPECT_EQ(UnitsToIndex(units), index) << units;
}

TEST(StoredOrdinals, MatchTheStoredFormat)
{
    // An enumerator inserted before daCircle2 would move it to 10, the number daCircle3 has now,
    // and data saved by number would change meaning.
    EXPECT_EQ(taCount, 2);
    EXPECT_EQ(taSecLine, 4);
    EXPECT_EQ(taArea, 5);
    EXPECT_EQ(taMoveObject, 17);
    EXPECT_EQ(daNegCircle1, 14);
    EXPECT_EQ(daCircle2, 9);
    EXPECT_EQ(daCircle3, 10);
    EXPECT_EQ(daAnnotateStart, 20);
    EXPECT_EQ(daNegPoint, 26);
    EXPECT_EQ(daCircleRad, 32);
    EXPECT_EQ(daBez4, 36);
    EXPECT_EQ(veskpsCustom, 12);
    EXPECT_EQ(ba_NoButton, 12);
    EXPECT_EQ(ept_Rect, 7);
    EXPECT_EQ(fswindows10, 20);
    EXPECT_EQ(fsOffice2019Black, 26);
    static_assert(sizeof(TDrawAction) == 1 && sizeof(TTabletAction) == 1);
}

TEST(DrawActionGroups, StartsEndsAndCoordinateFreeLines)
{
    int starts = 0, ends = 0, noCoords = 0;
    // Each predicate's bool adds 0 or 1, so a new action that joins a group must also raise that
    // group's total below.
    for (int i = 0; i < DrawActionCount; ++i) {
        auto a = static_cast<TDrawAction>(i);
        starts += IsPrimitiveStart(a);
        ends += IsPrimitiveEnd(a);
        noCoords += HasNoCoordinates(a);
    }
    EXPECT_EQ(starts, 9);
    EXPECT_EQ(ends, 7);
    EXPECT_EQ(noCoords, 6);
    EXPECT_TRUE(IsPrimitiveStart(daNegRect1));
    EXPECT_TRUE(IsPrimitiveEnd(daBez4));
    EXPECT_FALSE(IsPrimitiveEnd(daArc3));
    EXPECT_TRUE(HasNoCoordinates(daAnnotateFont));
    EXPECT_FALSE(HasNoCoordinates(daAnnotateStart));
    EXPECT_TRUE(IsCountedPoint(daNegPoint));
}

TEST(StyleColors, BaseAndBorder)
{
    EXPECT_EQ(StyleBaseColor(fsTerminal), clBtnFace);
    EXPECT_EQ(StyleBaseColor(fsOffice2016Black), clBlack);
    EXPECT_EQ(StyleBaseColor(fsOffice2019Black), clBlack);
    EXPECT_EQ(StyleBaseColor(fsOffice2003Blue), RGB(141, 178, 227));
    EXPECT_EQ(StyleBaseColor(fsOffice2010Silver), RGB(224, 229, 237));
    EXPECT_EQ(StyleBorderColor(fsOffice2019Gray), RGB(212, 212, 212));
    EXPECT_EQ(StyleBorderColor(fsOffice2016Gray), RGB(226, 227, 228));
}

} // namespace
