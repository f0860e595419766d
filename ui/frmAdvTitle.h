#pragma once
// TfrmAdvTitle: asks for the three title-block entries of a printed takeoff report (project,
// location, measurement). With "Use Previous Values" unchecked (a stored choice, default on)
// the entries open empty. OK refuses a project entry containing "|" (the title line's field
// separator) with "Title Error" and stays open.

#include "widgets/dlgAdvBaseNP.h"

class QLabel;

namespace tarn {

class TTarnAdvEdit;
class TTarnAdvOfficeCheckBox;

class TfrmAdvTitle : public TdlgAdvBaseNP {
    Q_OBJECT
public:
    explicit TfrmAdvTitle(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    TTarnAdvEdit* Edit1 = nullptr;
    TTarnAdvEdit* Edit2 = nullptr;
    TTarnAdvEdit* Edit3 = nullptr;
    TTarnAdvOfficeCheckBox* cbOnlyShowNew = nullptr;
    TTarnAdvOfficeCheckBox* cbUsePrevious = nullptr;
    TTarnAdvGlowButton* btnHelp = nullptr;

    void btnOKClick();
    void btnHelpClick();

protected:
    void FormShow() override;
    void PosSaverRestoring(TObject* sender) override;
    void PosSaverSaving(TObject* sender) override;
    void afsDialogChange(TObject* sender) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceControls();
};

} // namespace tarn
