#pragma once
// TTarnAdvScaleDlg_base: the non-visual half of the scale dialogs. The host sets Units,
// Scale, Factor and ScaleSkew, runs Execute_Int (or Execute_2, whose form names its factor
// when it shows) and, after 1, reads them back; OnChangeScale is raised then, and only then.
// OnDigitizeScale reaches the open form (its Sender), which the host may write into. While
// the form exists (during the run and OnChangeScale) Units, Scale and Factor read the form.
//
// The help topic is 121 unless the caller sets another. Each run creates the form, loads it, runs
// it and frees it, also when an exception passes; the modal result is returned as the form ended
// (-1 for a failed measurement, see the forms), and Execute is true only for 1.

#include "takeoff/ScaleEvents.h"
#include "widgets/TarnAdvBaseDlgNP.h"

namespace tarn {

class TdlgAdvScale_base;

class TTarnAdvScaleDlg_base : public TTarnAdvBaseDlgNP {
public:
    explicit TTarnAdvScaleDlg_base(QWidget* owner = nullptr);

    int Execute_Int() override;
    virtual int Execute_2();

    virtual int GetUnits() const;
    // Values outside 1 to 3 are stored as 1.
    virtual void SetUnits(int units);
    virtual std::string GetScale() const;
    void SetScale(const std::string& scale) { fScale = scale; }
    virtual double GetFactor() const;
    void SetFactor(double factor) { fFactor = factor; }
    double ScaleSkew() const { return fScaleSkew; }
    void SetScaleSkew(double skew) { fScaleSkew = skew; }
    bool DualScales = false;
    bool XScale = false;
    bool OnScreen = false;
    bool ShowHelpButton = true;

    TDigScaleChangeEvent OnChangeScale;
    TDigUnitChangeEvent OnChangeUnits;
    TDigScaleClickEvent OnDigitizeScale;

    // The form while the dialog runs.
    TdlgAdvScale_base* ScaleForm() const;

    void InitDialog() override;

protected:
    // A new form of this dialog's kind, owned by the component's owner.
    virtual TdlgAdvScale_base* CreateScaleForm() = 0;
    // Copies the inputs into the form.
    virtual void LoadDialog();
    // Shows the form; after 1 copies the results out and raises OnChangeScale.
    virtual int RunDialog();

    int fUnits = 1;
    std::string fScale;
    double fFactor = 0;
    double fScaleSkew = 0;

private:
    int Run(bool phase2);
};

} // namespace tarn
