#pragma once
// TSelectColorDlg: the colour dialog every colour choice of the system runs. The caller sets
// the colour and its name (and the settings file and section that keep the additional
// colours); after OK they hold the choice. A QObject, so that holders keep it in a QPointer
// and forget it when it is destroyed.

#include "platform/core/Color.h"
#include "widgets/TarnAdvBasePanelDlgNP.h"

#include <QObject>
#include <string>

namespace tarn {

class Tdlg_SelectColor;

class TSelectColorDlg : public QObject, public TTarnAdvBasePanelDlgNP {
    Q_OBJECT
public:
    explicit TSelectColorDlg(QWidget* owner = nullptr);

    TColor SelectedColor = clBlack;
    std::string SelectedColorName;
    // One line per additional colour ("255, Red"), as the form reads and writes them.
    std::string AdditionalColors;

    bool Execute() override;
    // The form while Execute runs.
    Tdlg_SelectColor* ColorForm() const;

protected:
    void InitDialog() override;

private:
    bool fExpanded = false;
};

} // namespace tarn
