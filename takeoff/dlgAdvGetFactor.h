#pragma once
// TdlgAdvGetFactor: "Enter Scale Factor" from a drawing distance and the real distance it
// stands for. Units 2: real metres per drawing centimetre × 100; otherwise real feet per
// drawing inch × 12 (0.5 in = 4 ft gives 96). The fraction calculator below the distances
// sets the drawing distance to numerator / denominator as its fields read, whatever order they
// were typed in; fields that hold no fraction (an empty or zero denominator) are refused when
// the dialog is ended with OK (FractionValid, checked by the caller). Factor is the value the
// calculator edit holds, which the user may also type or calculate in its drop-down.
//
// Without a section from the caller the position is kept in "Scale Factor Dialog" (registry
// key "software\quorvan\DorvanaXL\get factor").

#include "widgets/dlgAdvBaseNP.h"

namespace tarn {

class TTarnAdvCalcEdit;
class TTarnAdvFloatEdit;
class TTarnAdvLabel;

class TdlgAdvGetFactor : public TdlgAdvBaseNP {
    Q_OBJECT
public:
    explicit TdlgAdvGetFactor(QWidget* parent = nullptr);

    TTarnAdvGroupBox* gbScaleInfo;
    TTarnAdvFloatEdit* edDrawingDistance;
    TTarnAdvLabel* lblDrawingUnit;
    TTarnAdvFloatEdit* edRealDistance;
    TTarnAdvLabel* lblRealUnit;
    TTarnAdvFloatEdit* edNumerator;
    TTarnAdvFloatEdit* edDenominator;
    TTarnAdvGroupBox* gbFactor;
    TTarnAdvCalcEdit* edFactor;

    int Units() const { return fUnits; }
    // "cm" and "m" with the factor 100 for units 2, "in" and "ft" with 12 otherwise.
    void SetUnits(int units);
    double Factor() const;
    // False while the fraction fields hold no fraction: the factor may still come from an
    // earlier fraction, so the caller asks again rather than take it.
    bool FractionValid() const;

private:
    void DistanceChange();
    void FractionChange();

    int fUnits = 0;
};

} // namespace tarn
