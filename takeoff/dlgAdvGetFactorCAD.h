#pragma once
// TdlgAdvGetFactorCAD: "Enter Scale Factor" for a CAD drawing: the factor is typed or
// calculated in the drop-down directly. Units are only kept.
//
// Without a section from the caller the position is kept in "CAD Scale Factor Dialog"
// (registry key "software\quorvan\DorvanaXL\get cad factor").

#include "widgets/dlgAdvBaseNP.h"

namespace tarn {

class TTarnAdvCalcEdit;

class TdlgAdvGetFactorCAD : public TdlgAdvBaseNP {
    Q_OBJECT
public:
    explicit TdlgAdvGetFactorCAD(QWidget* parent = nullptr);

    TTarnAdvGroupBox* gbFactor;
    TTarnAdvCalcEdit* edFactor;

    int Units() const { return fUnits; }
    void SetUnits(int units) { fUnits = units; }
    double Factor() const;

private:
    int fUnits = 0;
};

} // namespace tarn
