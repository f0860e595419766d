#pragma once
// TdlgAdvRotate: "Rotation", an angle in degrees with an accuracy of a hundredth of a degree,
// handed back in hundredths (positive counter-clockwise). The three up-down buttons step the
// angle by 1, 0.1 and 0.01 degrees within -180 to 180; OK keeps the dialog open while the
// edit holds no number within that range.
//
// Without a section from the caller the position is kept in "Rotation Dialog" (registry key
// "software\quorvan\DorvanaXL\rotation dialog").

#include "widgets/dlgAdvBaseNP.h"

namespace tarn {

class TTarnAdvFloatEdit;
class TTarnAdvLabel;
class TTarnAdvUpDown;

class TdlgAdvRotate : public TdlgAdvBaseNP {
    Q_OBJECT
public:
    explicit TdlgAdvRotate(QWidget* parent = nullptr);

    TTarnAdvLabel* lblText;
    TTarnAdvFloatEdit* edRotation;
    TTarnAdvUpDown* udUnits;
    TTarnAdvUpDown* udTenths;
    TTarnAdvUpDown* udHundredths;

    // The edit's angle in hundredths of a degree, truncated toward zero beyond the second
    // decimal (12.345 gives 1234, -0.015 gives -1); a typed 0.29 gives exactly 29. A text
    // that is no number gives 0; the angle is limited to -180 to 180 degrees.
    int Rotation() const;

    // Degrees to hundredths as Rotation counts them.
    static int DegreesToHundredths(double degrees);

private:
    // Steps the edit's angle by `hundredths`, limited to -180 to 180 degrees.
    void Step(int hundredths);
    void OkClick();
};

} // namespace tarn
