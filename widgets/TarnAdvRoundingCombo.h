#pragma once
// TTarnAdvRoundingCombo: the choice of how lengths are rounded. Feet-and-inch units (1 and 3)
// list "None", "2'", "1'", 8", 6", 4", 3" and 1"; metric units (2) "None", "1m", "50cm",
// "10cm", "1cm". Rounding is the code the takeoff engine uses: for feet and inches 7 = 2 feet,
// 1 = 1 foot, 5 = 8", 2 = 6", 3 = 4", 4 = 3", 6 = 1", 0 = none; for metric the list position.

#include "widgets/TMSStyle.h"

#include <QComboBox>

namespace tarn {

class TTarnAdvRoundingCombo : public QComboBox, public ITMSStyle {
    Q_OBJECT
public:
    explicit TTarnAdvRoundingCombo(QWidget* parent = nullptr);

    // The units the list was last loaded for (0 before the first load).
    int Tag = 0;
    int Units() const { return units_; }
    void SetUnits(int units) { units_ = units; }

    // Refills the list for other units (nothing happens for the units already loaded); units
    // outside 1 to 3 count as 1. The first item is selected.
    void LoadList(int units);
    // The same, but units outside 1 to 3 give the list "None" alone.
    void LoadUnitList(int units);

    int Rounding() const;
    void SetRounding(int code);

    void SetComponentStyle(TTMSStyle style) override;

private:
    void Fill(int units);
    bool FeetAndInches() const { return units_ == 1 || units_ == 3; }

    int units_ = 1;
};

} // namespace tarn
