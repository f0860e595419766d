#pragma once
// TdlgAdvScale_base: what every scale form shares: the "Units" choice ("English", "Metric"),
// the "Select" group with the list of names, "Architectural" / "Engineering" and the factor,
// the "AutoScale" button that lets the host measure the scale on the drawing
// (OnDigitizeScale, which may write Units, Scale, AutoScaleFactor and ScaleSkew of this form
// while it stays open) and the "Manual" button that opens a factor dialog. The preset form
// (TdlgAdvScale_v2) and the CAD form (TdlgAdvScale_cad) fill in the names and the factor.
//
// Units: 1 architectural, 2 metric, 3 engineering. Once shown, the form posts itself the
// message 1049 (kScaleAfterShowMessage); its step (AfterShow) runs with changes inhibited,
// remembers the list's selection as the one the dialog opened with (OldIndex) and shows the
// factor with 2 decimals. Only user actions on the controls count as user choices; setting
// the properties never raises the form's click handlers.

#include "takeoff/ScaleEvents.h"
#include "widgets/dlgAdvBasePanelNP.h"

#include <QPointer>
#include <functional>
#include <optional>
#include <string>

namespace tarn {

class TTarnAdvLabel;
class TTarnAdvOfficeRadioButton;
class TTarnAdvOfficeRadioGroup;
class TTarnScaleListBox;

// WM_USER + 25.
constexpr int kScaleAfterShowMessage = 1049;
// Help topic of the manual factor dialogs.
constexpr int kManualFactorHelpContext = 5430;

class TdlgAdvScale_base : public TdlgAdvBasePanelNP {
    Q_OBJECT
public:
    explicit TdlgAdvScale_base(QWidget* parent = nullptr);

    TTarnAdvOfficeRadioGroup* rgUnits;
    TTarnAdvGroupBox* gbSelect;
    TTarnScaleListBox* lbScale;
    TTarnAdvOfficeRadioButton* rbArchitectural;
    TTarnAdvOfficeRadioButton* rbEngineering;
    TTarnAdvLabel* lblFactorCaption;
    TTarnAdvLabel* lblFactor;
    TTarnAdvGroupBox* gbAutoScale;
    TTarnAdvGlowButton* btnDigitize;
    TTarnAdvGroupBox* gbManual;
    TTarnAdvGlowButton* btnManual;
    TTarnAdvGlowButton* btnHelp = nullptr;

    // The takeoff factor (real length per drawing length in the drawing unit).
    double Factor() const { return GetFactor(); }
    double AutoScaleFactor() const { return GetFactor(); }
    int Units() const { return fUnits; }
    const std::string& Scale() const { return fScale; }
    double ScaleSkew() const { return fScaleSkew; }
    void SetScaleSkew(double skew) { fScaleSkew = skew; }
    bool DualScales() const { return fDualScales; }
    void SetDualScales(bool value);
    // Whether the form edits the horizontal scale of dual scales.
    bool XScale() const { return fXScale; }
    void SetXScale(bool value);
    bool OnScreen() const { return fOnScreen; }
    void SetOnScreen(bool value) { fOnScreen = value; }
    // Set for Execute_2: the form names its factor when it shows.
    bool Phase_2() const { return fPhase_2; }
    void SetPhase_2(bool value) { fPhase_2 = value; }

    TDigUnitChangeEvent OnChangeUnits;
    TDigScaleClickEvent OnDigitizeScale;

    virtual void FillScaleList(bool withNonstandard) = 0;
    // The user picked other units.
    virtual void UnitsChanged() = 0;
    virtual double GetFactor() const { return fFactor; }
    virtual void SetFactor(double value);
    virtual void ApplyFactor(double value, bool showInverse) = 0;
    virtual void SetScale(const std::string& name) = 0;
    virtual void SetUnits(int units);
    virtual void UpdateScaleCaption();
    virtual void SetAutoScaleFactor(double value);

    // The list's selection when the dialog was shown (-1 after a change of units).
    int OldIndex() const { return fOldIndex; }
    bool InhibitChanges() const { return fInhibitChanges; }
    // The factor dialog while the manual button has it open.
    TdlgAdvBaseNP* FactorDialog() const { return dlgAdvGetFactor.data(); }

protected:
    void FormShow() override;
    bool event(QEvent* event) override;
    void pnlButtonsResize(TObject* sender) override;

    // The step of kScaleAfterShowMessage.
    virtual void AfterShow();
    // The user selected a list item.
    virtual void ListClick() = 0;
    virtual void ManualClick() = 0;
    // What the host's digitize handler answered: anything but 1 closes the form with -1.
    virtual void DigitizeDone(int result);

    // The caption for a single scale, the horizontal and the vertical one of dual scales.
    void SetScaleCaption(const char* single, const char* horizontal, const char* vertical);
    // Shows the factor label as the factor fixed with the precision and decimals.
    void ShowFactor(double value, int precision, int decimals);
    // Opens the manual factor dialog (the CAD one when cadFactor), prepared from this form;
    // the factor entered after OK, nothing after Cancel. The dialog is freed in every case.
    std::optional<double> RunFactorDialog(bool cadFactor);
    // Through the owner's message handler, else the own message box.
    void ShowWarning(const std::string& caption, const std::string& text);
    // Runs a handler of a user action; an exception ends the run and reaches whoever runs
    // the form.

    int fUnits = 1;
    std::string fScale;
    double fFactor = 0;
    int fOldIndex = -1;
    bool fInhibitChanges = false;
    bool fOnScreen = false;
    bool fPhase_2 = false;
    QPointer<TdlgAdvBaseNP> dlgAdvGetFactor;
    bool fDualScales = false;
    bool fXScale = false;
    double fScaleSkew = 0;

private:
    void UnitsClick();
    void DigitizeClick();
    void PrepareFactorDialog(TdlgAdvBaseNP& dialog);
};

} // namespace tarn
