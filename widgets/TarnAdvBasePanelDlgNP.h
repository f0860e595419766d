#pragma once
// TTarnAdvBasePanelDlgNP: the non-visual half of dialogs whose form has a button panel
// (TdlgAdvBasePanelNP); it adds nothing to TTarnAdvBaseDlgNP.

#include "widgets/TarnAdvBaseDlgNP.h"

namespace tarn {

class TTarnAdvBasePanelDlgNP : public TTarnAdvBaseDlgNP {
public:
    using TTarnAdvBaseDlgNP::TTarnAdvBaseDlgNP;
};

} // namespace tarn
