#pragma once
// TdlgAdvScaleDist: "Scale Distance", the real length of the line just measured for a scale.
// Units 1 and 3 take feet, with a fraction calculator whose numerator (over the default
// denominator 12: inches) replaces the distance's fraction: once the fraction is changed, the
// distance is the whole part the person typed plus the fraction as its fields read, in
// whatever order the three were typed; units 2 take metres, or
// millimetres when AllowMillimeters offers the choice. The window turns Distance into the
// drawing's factor.
//
// Without a section from the caller the position is kept in "Scale Distance Dialog" (registry
// key "software\quorvan\DorvanaXL\scale distance").

#include "widgets/dlgAdvBasePanelNP.h"

#include <optional>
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
    // so that an empty or zero entry never becomes a factor, and EFractionError when the
    // fraction was changed and its fields hold no fraction (an empty or zero denominator).
    double Distance() const;

protected:
    void FormShow() override;

private:
    void DistanceChange();
    void FractionChange();
    // The distance shows the typed whole part plus the fraction, when both are numbers.
    void ShowWholeAndFraction();
    // Units 1 and 3 once the person changed the numerator or the denominator.
    bool FractionApplies() const;

    int fUnits = 0;
    bool FAllowMillimeters = false;
    // The whole part of the distance as the person typed it (empty text: 0), never what the
    // fraction wrote there; none while the text is no number.
    std::optional<double> fTypedWhole = 0.0;
    bool fFractionUsed = false;
    bool fShowingFraction = false;
};

} // namespace tarn
