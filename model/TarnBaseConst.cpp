/*
 * Holds the preset scale tables and the lookups built on them, along with the style colours. A
 * units code selects a table through ScaleTableForUnits, and LookupScaleName searches that table
 * for the preset nearest to a factor. The units codes differ from the positions in the units
 * choice, so UnitsFromIndex and UnitsToIndex translate between the two. The tables are constant
 * and built on first use, so references to them stay valid afterwards.
 */
#include "model/TarnBaseConst.h"

#include <cmath>

namespace tarn {

const char* const rsNonstandard = "Nonstandard";

const TScaleInfoArray& ArchScales()
{
    // Each factor is 12 inches divided by the named inches, rounded to two decimals where needed:
    // 12 / (7/8) gives 13.71. All 27 rows are in use.
    static const TScaleInfoArray t = {{
        {"3\"", 4},        {"1 1/2\"", 8},     {"1\"", 12},       {"15/16\"", 12.8},
        {"7/8\"", 13.71},  {"13/16\"", 14.77}, {"3/4\"", 16},     {"11/16\"", 17.45},
        {"5/8\"", 19.2},   {"9/16\"", 21.33},  {"1/2\"", 24},     {"7/16\"", 27.43},
        {"3/8\"", 32},     {"5/16\"", 38.4},   {"1/4\"", 48},     {"3/16\"", 64},
        {"1/8\"", 96},     {"3/32\"", 128},    {"1/16\"", 192},   {"1/24\"", 288},
        {"1/32\"", 384},   {"1/48\"", 576},    {"1/64\"", 768},   {"1/96\"", 1152},
        {"1/128\"", 1536}, {"1/256\"", 3072},  {"1/512\"", 6144},
    }};
    return t;
}

const TScaleInfoArray& EngScales()
{
    // The names count feet per inch, so the factor is 12 times the number: "1:20" gives 240. The
    // last four rows stay unused.
    static const TScaleInfoArray t = {{
        {"1:10", 120},     {"1:15", 180},     {"1:20", 240},       {"1:25", 300},
        {"1:30", 360},     {"1:40", 480},     {"1:50", 600},       {"1:60", 720},
        {"1:70", 840},     {"1:75", 900},     {"1:80", 960},       {"1:100", 1200},
        {"1:150", 1800},   {"1:200", 2400},   {"1:250", 3000},     {"1:500", 6000},
        {"1:750", 9000},   {"1:1000", 12000}, {"1:1500", 18000},   {"1:2000", 24000},
        {"1:5000", 60000}, {"1:7500", 90000}, {"1:10000", 120000},
    }};
    return t;
}

const TScaleInfoArray& MetricScales()
{
    // Here the factor is the ratio itself, without the 12 of the engineering table. The last five
    // rows stay unused.
    static const TScaleInfoArray t = {{
        {"1:10", 10},       {"1:20", 20},       {"1:25", 25},     {"1:50", 50},
        {"1:100", 100},     {"1:150", 150},     {"1:200", 200},   {"1:250", 250},
        {"1:300", 300},     {"1:400", 400},     {"1:500", 500},   {"1:1000", 1000},
        {"1:1250", 1250},   {"1:1500", 1500},   {"1:2000", 2000}, {"1:2500", 2500},
        {"1:3000", 3000},   {"1:4000", 4000},   {"1:5000", 5000}, {"1:10000", 10000},
        {"1:20000", 20000}, {"1:50000", 50000},
    }};
    return t;
}

const TScaleInfoArray& ScaleTableForUnits(int units)
{
    // Engineering, code 3, is reached through the default branch, which also takes unknown codes.
    switch (units) {
    case 1:
        return ArchScales();
    case 2:
        return MetricScales();
    default:
        return EngScales();
    }
}

TScaleLookup LookupScaleName(int units, double factor)
{
    const TScaleInfoArray& table = ScaleTableForUnits(units);
    TScaleLookup result{rsNonstandard, -1};
    double best = 99999;
    bool taken = false;
    for (int r = 0; r < static_cast<int>(table.size()); ++r) {
        double f = table[r].Factor;
        // Written as a negated range test so that a factor that is not a number fails it for each
        // row and ends as "Nonstandard".
        if (!(factor >= 0.9 * f && factor <= 1.1 * f))
            continue;
        double diff = std::fabs(factor - f);
        // Neighbouring ranges can overlap: metric 1360 lies within 10% of both 1250 and 1500, and
        // the smaller difference, 110 against 140, selects "1:1250", row 12. The strict comparison
        // keeps the earlier row on a tie.
        if (!taken || diff < best) {
            result = {table[r].Scale, r};
            best = diff;
            taken = true;
        }
    }
    return result;
}

int UnitsFromIndex(int index)
{
    // Positions 0, 1, 2 map to codes 1, 3, 2. Any other position becomes architectural, unlike
    // ScaleTableForUnits, whose fallback is engineering.
    switch (index) {
    case 1:
        return 3;
    case 2:
        return 2;
    default:
        return 1;
    }
}

int UnitsToIndex(int units)
{
    // Must stay the inverse of UnitsFromIndex, or a units choice would change when converted there
    // and back.
    switch (units) {
    case 3:
        return 1;
    case 2:
        return 2;
    default:
        return 0;
    }
}

TColor StyleBorderColor(TAdvTarnStyle style)
{
    return style == fsOffice2019Gray ? RGB(212, 212, 212) : RGB(226, 227, 228);
}

TColor StyleBaseColor(TAdvTarnStyle style)
{
    // Indexed by the style's ordinal, so the entries must follow the order of TAdvTarnStyle; a
    // style inserted in the enumeration needs its colour at the same position.
    static constexpr std::array<TColor, AdvTarnStyleCount> table = {
        RGB(141, 178, 227), RGB(99, 122, 68),   RGB(118, 116, 146), RGB(213, 209, 201),
        RGB(218, 234, 253), RGB(109, 110, 110), RGB(220, 216, 185), RGB(146, 143, 130),
        RGB(218, 234, 253), RGB(213, 220, 231), RGB(241, 248, 253), RGB(220, 235, 252),
        clBtnFace,          RGB(199, 218, 240), RGB(224, 229, 237), RGB(145, 145, 145),
        RGB(245, 246, 247), RGB(255, 255, 255), RGB(246, 246, 246), RGB(229, 229, 229),
        RGB(218, 234, 253), RGB(255, 255, 255), RGB(229, 229, 229), RGB(0, 0, 0),
        RGB(255, 255, 255), RGB(229, 229, 229), RGB(0, 0, 0)};
    // An ordinal outside the enumeration, such as one cast from a number, gets the first style's
    // colour instead of reading past the table.
    return static_cast<size_t>(style) < table.size() ? table[style] : table[0];
}

} // namespace tarn
