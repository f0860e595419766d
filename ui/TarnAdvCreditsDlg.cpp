/*
 * Runs a form that lists the credits: Execute makes the form and InitDialog writes the lines into
 * its memo.
 */
#include "ui/TarnAdvCreditsDlg.h"

#include "platform/qt/QtConvert.h"
#include "ui/dlgAdvCredits.h"

#include <QPlainTextEdit>

namespace tarn {

TTarnAdvCreditsDlg::TTarnAdvCreditsDlg(QWidget* owner) : TTarnAdvBasePanelDlgNP(owner)
{
    Caption = "Credits";
    SetINISection("Credits Dialog");
}

Tdlg_AdvCredits* TTarnAdvCreditsDlg::CreditsForm() const
{
    return static_cast<Tdlg_AdvCredits*>(Form());
}

void TTarnAdvCreditsDlg::InitDialog()
{
    if (Tdlg_AdvCredits* form = CreditsForm()) {
        QStringList lines;
        for (const std::string& line : credits_)
            lines << ToQString(line);
        // Replaces the memo's whole text, one entry to a line, so an empty list leaves it blank.
        form->memCredits->setPlainText(lines.join('\n'));
    }
    TTarnAdvBasePanelDlgNP::InitDialog();
}

bool TTarnAdvCreditsDlg::Execute()
{
    return RunForm(new Tdlg_AdvCredits(Owner()), {});
}

} // namespace tarn
