/*
 * Gives the scale dialog its preset form. Setting the units overwrites scale and factor, so a host
 * with its own values sets them after the units.
 */
#include "takeoff/TarnAdvScaleDlg_v2.h"

#include "takeoff/dlgAdvScale_v2.h"

namespace tarn {

void TTarnAdvScaleDlg_v2::SetUnits(int units)
{
    TTarnAdvScaleDlg_base::SetUnits(units);
    switch (fUnits) {
    case 2:
        fScale = "1:1000";
        fFactor = 1000;
        break;
    case 3:
        fScale = "1:100";
        fFactor = 1200;
        break;
    default:
        fScale = "1/8\"";
        fFactor = 96;
        break;
    }
}

TdlgAdvScale_base* TTarnAdvScaleDlg_v2::CreateScaleForm()
{
    return new TdlgAdvScale_v2(Owner());
}

} // namespace tarn
