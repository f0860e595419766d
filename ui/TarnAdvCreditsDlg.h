#pragma once
// TTarnAdvCreditsDlg: shows a list of credit lines; each run makes its own form and frees it.

#include "widgets/TarnAdvBasePanelDlgNP.h"

#include <string>
#include <vector>

namespace tarn {

class Tdlg_AdvCredits;

class TTarnAdvCreditsDlg : public TTarnAdvBasePanelDlgNP {
public:
    explicit TTarnAdvCreditsDlg(QWidget* owner = nullptr);

    const std::vector<std::string>& Credits() const { return credits_; }
    // Copies the lines.
    void SetCredits(const std::vector<std::string>& lines) { credits_ = lines; }

    bool Execute() override;
    Tdlg_AdvCredits* CreditsForm() const;

protected:
    void InitDialog() override;

private:
    std::vector<std::string> credits_;
};

} // namespace tarn
