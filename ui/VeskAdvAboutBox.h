#pragma once
// TVeskAdvAboutBox: the product's about box; it adds the add-in's version text, which the host
// gives, to the base about box.

#include "ui/TarnAdvAboutBox_Base.h"

namespace tarn {

class TVeskAdvAbout_Dlg;

class TVeskAdvAboutBox : public TTarnAdvAboutBox_Base {
public:
    using TTarnAdvAboutBox_Base::TTarnAdvAboutBox_Base;

    std::string XLAVersion;

    // Shows the product form; true whichever way it closes.
    bool Execute() override;
    TVeskAdvAbout_Dlg* ProductForm() const;

protected:
    void InitDialog() override;
};

} // namespace tarn
