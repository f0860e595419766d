#pragma once
// TTarnAdvScaleDlg_v2: the preset scale dialog the host runs for raster and PDF drawings
// (form TdlgAdvScale_v2).

#include "takeoff/TarnAdvScaleDlg_base.h"

namespace tarn {

class TTarnAdvScaleDlg_v2 : public TTarnAdvScaleDlg_base {
public:
    using TTarnAdvScaleDlg_base::TTarnAdvScaleDlg_base;

    // Also sets Scale and Factor to the units' default: 1/8" and 96 (1), 1:1000 and 1000
    // (2), 1:100 and 1200 (3).
    void SetUnits(int units) override;

protected:
    TdlgAdvScale_base* CreateScaleForm() override;
};

} // namespace tarn
