/*
 * Moves a hovered point onto an angle or a grid laid from the anchor, and supplies the texts for
 * the choices. The item index ties these together: the order of the texts has to match the cases
 * in SnapAngleStep and the tables in SnapGridSpacing. Grid snapping takes two calls,
 * SnapGridSpacing for the spacing and SnapToGrid to apply it, with a spacing of 0 meaning no grid.
 */
#include "takeoff/TakeoffSnap.h"

#include "Components/oem/TarnNumbers.h"

#include <cmath>

namespace tarn {

namespace {

constexpr double HundredthsPerRadian = 5729.5779513082325;
constexpr double RadiansPerDegree = 0.017453292519943295;

} // namespace

const std::vector<std::string>& SnapAngleItems()
{
    static const std::vector<std::string> items{"None", "30 deg", "45 deg", "90 deg"};
    return items;
}

std::vector<std::string> SnapGridItems(int units)
{
    if (units == 1 || units == 3)
        return {"None", "1/8\"", "1/4\"", "1/2\"", "1\""};
    if (units == 2)
        return {"None", "0.25cm", "0.5cm", "1cm", "2cm"};
    return {"None"};
}

int SnapAngleStep(int angleItem)
{
    switch (angleItem) {
    case 1:
        return 3000;
    case 2:
        return 4500;
    // Item 0 lands here too, so SnapToAngle treats "None" as quarter turns; leaving the point free
    // means not calling it.
    default:
        return 9000;
    }
}

TTarnRealPoint SnapToAngle(TTarnRealPoint anchor, TTarnRealPoint hovered, int angleItem)
{
    const int64_t s = SnapAngleStep(angleItem);
    const double dx = hovered.X - anchor.X;
    const double dy = hovered.Y - anchor.Y;
    const int64_t d = Round(std::atan2(dy, dx) * HundredthsPerRadian);
    // C++ integer division truncates toward zero, which the step choice relies on.
    const int64_t k = d <= 0 ? (d - s / 2) / s : (d + s / 2) / s;
    // Here e is the angle between the hovered and the snapped direction t, and r cos e is the
    // length of the projection. With item 2 and a direction of 30 degrees, d is 3000 and k is
    // (3000 + 2250) / 4500 = 1, so t is 45 degrees and e is -15.
    const double r = std::sqrt(dx * dx + dy * dy);
    const double e = static_cast<double>(d - s * k) / 100 * RadiansPerDegree;
    const double t = static_cast<double>(s * k) / 100 * RadiansPerDegree;
    return {anchor.X + r * std::cos(e) * std::cos(t), anchor.Y + r * std::cos(e) * std::sin(t)};
}

double SnapGridSpacing(int units, int gridItem, double resolution)
{
    if (gridItem < 1 || gridItem > 4)
        return 0;
    if (units == 1 || units == 3) {
        static constexpr double inches[] = {0.125, 0.25, 0.5, 1.0};
        return resolution * inches[gridItem - 1];
    }
    if (units == 2) {
        static constexpr double centimetres[] = {0.25, 0.5, 1.0, 2.0};
        return resolution * centimetres[gridItem - 1];
    }
    return 0;
}

TTarnRealPoint SnapToGrid(TTarnRealPoint anchor, TTarnRealPoint hovered, double spacing)
{
    // Keeps the divisions below from a zero spacing, and the negated form also catches one that is
    // not a number.
    if (!(spacing > 0))
        return hovered;
    return {anchor.X + static_cast<double>(Round((hovered.X - anchor.X) / spacing)) * spacing,
            anchor.Y + static_cast<double>(Round((hovered.Y - anchor.Y) / spacing)) * spacing};
}

std::string SnapStatusText(int angleItem, int gridItem, int units)
{
    const std::vector<std::string> grid = SnapGridItems(units);
    // For units without a grid the list holds "None" alone, so a leftover grid item fails this
    // test and the angle text is tried.
    if (gridItem > 0 && gridItem < static_cast<int>(grid.size()))
        return "Snap: " + grid[gridItem];
    const auto& angles = SnapAngleItems();
    if (angleItem > 0 && angleItem < static_cast<int>(angles.size()))
        return "Snap: " + angles[angleItem];
    return "Snap: None";
}

std::string RoundStatusText(const std::string& roundingText, bool roundUp)
{
    std::string text = "Round: " + (roundingText.empty() ? std::string("None") : roundingText);
    if (roundUp)
        text += " ^";
    return text;
}

} // namespace tarn
