/*
 * Translates between list positions and rounding codes. The units pick both the list and the
 * translation: feet and inches go through two tables, while other units use the position itself as
 * the code.
 */
#include "widgets/TarnAdvRoundingCombo.h"

namespace tarn {

namespace {

// Rounding code of each feet-and-inches list position, and back.
constexpr int kCodeOfPosition[] = {0, 7, 1, 5, 2, 3, 4, 6};
// The inverse of the table above, so both must change together: position 3 has code 5, and entry 5
// here is 3.
constexpr int kPositionOfCode[] = {0, 2, 4, 5, 6, 3, 7, 1};

} // namespace

TTarnAdvRoundingCombo::TTarnAdvRoundingCombo(QWidget* parent) : QComboBox(parent) {}

void TTarnAdvRoundingCombo::Fill(int units)
{
    clear();
    addItem("None");
    if (units == 1 || units == 3) {
        for (const char* item : {"2'", "1'", "8\"", "6\"", "4\"", "3\"", "1\""})
            addItem(item);
    } else if (units == 2) {
        for (const char* item : {"1m", "50cm", "10cm", "1cm"})
            addItem(item);
    }
    setCurrentIndex(0);
}

void TTarnAdvRoundingCombo::LoadList(int units)
{
    if (units == Tag)
        return;
    Tag = units;
    units_ = (units >= 1 && units <= 3) ? units : 1;
    Fill(units_);
}

void TTarnAdvRoundingCombo::LoadUnitList(int units)
{
    if (units == Tag)
        return;
    Tag = units;
    units_ = units;
    Fill(units_);
}

int TTarnAdvRoundingCombo::Rounding() const
{
    const int position = currentIndex();
    if (!FeetAndInches())
        return position;
    return position >= 1 && position <= 7 ? kCodeOfPosition[position] : 0;
}

void TTarnAdvRoundingCombo::SetRounding(int code)
{
    // A code out of range selects "None" for feet and inches but clears the selection for other
    // units.
    if (FeetAndInches())
        setCurrentIndex(code >= 1 && code <= 7 ? kPositionOfCode[code] : 0);
    else
        setCurrentIndex(code >= 0 && code < count() ? code : -1);
}

void TTarnAdvRoundingCombo::SetComponentStyle(TTMSStyle)
{
    update();
}

} // namespace tarn
