#pragma once
// TTarnAdvScaleDlg_CAD: the scale dialog the host runs for CAD drawings (form
// TdlgAdvScale_cad). Besides the scale it carries DPI (100), AllowDisplayFeet, DisplayFeet
// and StandardElevation between the host and the form; without a section from the caller
// the form keeps its position in "CAD Scale Dialog".

#include "takeoff/TarnAdvScaleDlg_base.h"

namespace tarn {

class TTarnAdvScaleDlg_CAD : public TTarnAdvScaleDlg_base {
public:
    explicit TTarnAdvScaleDlg_CAD(QWidget* owner = nullptr);

    // Also sets Scale to "meter" (units 2) or "foot" and Factor to 1.
    void SetUnits(int units) override;

    int DPI = 100;
    bool AllowDisplayFeet = false;
    bool DisplayFeet = false;
    bool StandardElevation = false;

    void InitDialog() override;

protected:
    TdlgAdvScale_base* CreateScaleForm() override;
    void LoadDialog() override;
    int RunDialog() override;
};

} // namespace tarn
