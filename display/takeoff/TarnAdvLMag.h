#pragma once
// TTarnAdvLMag: the magnifier component of the raster and PDF viewer. Showing it creates its
// form when none exists and shows it; hiding it closes and frees the form. PanTo centres the
// shown form on a drawing point.

#include "display/takeoff/TarnAdvLMagPan_Base.h"
#include "display/takeoff/frmAdvLMag.h"

namespace tarn {

class TTarnAdvLMag : public TTarnAdvLMagPan_Base {
public:
    using TTarnAdvLMagPan_Base::TTarnAdvLMagPan_Base;
    ~TTarnAdvLMag() override;

    TfrmAdvLMag* MagForm() const;

    void ShowWindow() override;
    void HideWindow() override;
    // Drawing point (bitmap pixels) under the magnifier's cross-hair.
    void PanTo(double X, double Y);
};

} // namespace tarn
