#include "takeoff/TakeoffGridMenu.h"

#include "Components/oem/TarnNumbers.h"

#include <climits>
#include <cmath>

namespace tarn {

namespace {

bool GridIsMetric(int units)
{
    return units == 2;
}

// The three sizes, in units of the normalised value, of the rounded value c (0 to 10).
std::array<int, 3> GridSizeRow(int64_t c)
{
    if (c <= 1)
        return {1, 2, 4};
    if (c <= 3)
        return {2, 4, 8};
    if (c <= 6)
        return {5, 10, 20};
    if (c <= 8)
        return {8, 16, 32};
    return {10, 20, 40};
}

} // namespace

std::optional<TGridMenuSizes> GridMenuSizes(int units, double factor)
{
    if (!std::isfinite(factor) || factor < 0)
        return std::nullopt;
    TGridMenuSizes sizes;
    double v = 0;
    if (GridIsMetric(units)) {
        v = factor * 5; // millimetres of 5 mm on the drawing
        if (v > 1000) {
            v /= 1000;
            sizes.Unit = "m";
            sizes.Multiplier = 1000;
        } else if (v > 100) {
            v /= 10;
            sizes.Unit = "cm";
            sizes.Multiplier = 10;
        } else {
            sizes.Unit = "mm";
            sizes.Multiplier = 1;
        }
    } else {
        v = factor * 0.25 / 12; // feet of a quarter inch on the drawing
        sizes.Unit = "'";
        sizes.Multiplier = 100;
    }
    // Beyond this no tag fits an int (and Round would leave its range).
    if (v > 1e15)
        return std::nullopt;
    double d = 1;
    while (Round(v) > 10) {
        v /= 10;
        d *= 10;
    }
    const std::array<int, 3> row = GridSizeRow(Round(v));
    for (size_t i = 0; i < row.size(); ++i) {
        const double size = row[i] * d;
        if (size * sizes.Multiplier > INT_MAX)
            return std::nullopt;
        TGridMenuItem& item = sizes.Items[i];
        item.Size = static_cast<int>(size);
        item.Caption = std::to_string(item.Size) + sizes.Unit;
        item.Tag = item.Size * sizes.Multiplier;
    }
    return sizes;
}

double GridSizeOfTag(int units, int tag)
{
    return GridIsMetric(units) ? tag / 1000.0 : tag / 100.0;
}

bool GridTagMatches(int units, int tag, double gridSize)
{
    // The stored step came from a tag divided by 100 or 1000; rounding takes the division's
    // last bit back (0.29 × 100 is not exactly 29).
    const double scaled = gridSize * (GridIsMetric(units) ? 1000 : 100);
    return std::isfinite(scaled) && std::fabs(scaled) < 1e15 && Round(scaled) == tag;
}

} // namespace tarn
