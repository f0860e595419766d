#pragma once
// TdlgAdvScaleDist: "Scale Distance", the real length of the line just measured for a scale.
// Units 1 and 3 take feet, with a fraction calculator whose numerator (over the default
// denominator 12: inches) replaces the distance's fraction; units 2 take metres, or
// millimetres when AllowMillimeters offers the choice. The window turns Distance into the
// drawing's factor.
//
// Without a section from the caller the position is kept in "Scale Distance Dialog" (registry
// key "software\quorvan\DorvanaXL\scale distance").

#include "widgets/dlgAdvBasePanelNP.h"

#include <string>

namespace tarn {

class TTarnAdvFloatEdit;
class TTarnAdvLabel;
class TTarnAdvOfficeRadioGroup;

class TdlgAdvScaleDist : public TdlgAdvBasePanelNP {
    Q_OBJECT
public:
    // The distance edit's accepted range.
    static constexpr double MinDistance = 1e-10;
    static constexpr double MaxDistance = 1000000000;

    explicit TdlgAdvScaleDist(QWidget* parent = nullptr);

    TTarnAdvLabel* lblInstruction;
    TTarnAdvFloatEdit* edDistance;
    TTarnAdvOfficeRadioGroup* rgUnits;
    TTarnAdvGroupBox* gbFraction;
    TTarnAdvFloatEdit* edNumerator;
    TTarnAdvFloatEdit* edDenominator;

    int Units() const { return fUnits; }
    void SetUnits(int units) { fUnits = units; }
    bool AllowMillimeters() const { return FAllowMillimeters; }
    void SetAllowMillimeters(bool allow) { FAllowMillimeters = allow; }
    std::string Instruction() const;
    void SetInstruction(const std::string& text);

    // In feet (units 1 and 3) or metres (units 2; millimetres entered are divided by 1000).
    // Raises EConvertError when the edit holds no number within MinDistance to MaxDistance,
    // so that an empty or zero entry never becomes a factor.
    double Distance() const;

protected:
    void FormShow() override;

private:
    void FractionChange();

    int fUnits = 0;
    bool FAllowMillimeters = false;
};

} // namespace tarn
