#pragma once
// TdlgAdvScale_cad: the CAD scale form. A CAD drawing is scaled by naming its drawing unit:
// "inch" or "foot" (units 1 and 3), "millimeter" or "meter" (units 2), or "unknown". The
// form keeps the internal factor, the length of one drawing unit in feet (units 1 and 3) or
// metres (units 2); the takeoff factor (Factor, AutoScaleFactor) is the internal factor ×
// 1200, × 3.280833 more for units 2: a meter gives 3936.9996, a foot 1200.
//
// A factor measured by the host, typed in the manual dialog or handed in for Execute_2 is
// checked against the known units, and a close one is offered with the question "Set Drawing
// Unit". The "Elevation Units" choice and "Display Feet" are only carried between the
// component and the form.

#include "takeoff/dlgAdvScale_base.h"

namespace tarn {

class TTarnAdvOfficeCheckBox;

class TdlgAdvScale_cad : public TdlgAdvScale_base {
    Q_OBJECT
public:
    // Feet per metre as the takeoff factor of metric CAD drawings counts them, both ways.
    static constexpr double FeetPerMetre = 3.280833;

    explicit TdlgAdvScale_cad(QWidget* parent = nullptr);

    // The name this dialog gives a takeoff factor (a drawing inch: 1200 is a foot per drawing
    // unit, 100 an inch, 3936.9996 a metre in metric units): "inch", "foot", "millimeter",
    // "meter", else "unknown".
    static std::string FactorName(int units, double takeoffFactor);

    TTarnAdvOfficeCheckBox* cbDisplayFeet;
    TTarnAdvOfficeRadioGroup* rgElevation;

    double GetFactor() const override;
    void SetFactor(double value) override;
    void SetAutoScaleFactor(double value) override;
    void FillScaleList(bool withNonstandard) override;
    void UnitsChanged() override;
    // `value` is a takeoff factor without the metric conversion (internal factor × 1200).
    void ApplyFactor(double value, bool showInverse) override;
    // An empty name takes "meter" (units 2) or "foot".
    void SetScale(const std::string& name) override;
    // Values outside 1 to 3 count as 1.
    void SetUnits(int units) override;
    void UpdateScaleCaption() override;

    double InternalFactor() const { return fFactor; }
    // True unless "Elevation Units" is shown with "Drawing Units" chosen.
    bool StandardElevation() const;
    void SetStandardElevation(bool value);
    bool AllowDisplayFeet() const { return fAllowDisplayFeet; }
    void SetAllowDisplayFeet(bool value);
    bool DisplayFeet() const { return true; }
    void SetDisplayFeet(bool value);
    int DPI() const { return fDPI; }
    void SetDPI(int dpi) { fDPI = dpi; }

    // Offers the unit the internal factor lies close to (within 2 %).
    void GuessCadDrawingUnit();

protected:
    void FormShow() override;
    void AfterShow() override;
    void ListClick() override;
    void ManualClick() override;
    // 1 checks the measured factor; any other result closes the form with that result.
    void DigitizeDone(int result) override;

private:
    // The selected unit becomes the name and the internal factor.
    void SelectUnit();
    void SetElevationItem(const QString& name);
    bool AskDrawingUnit(const std::string& unit);
    void SelectListName(const QString& name);
    // Units 2 with showInverse show drawing units per metre.
    void ShowInternalFactor(bool showInverse);

    int fDPI = 100;
    bool fAllowDisplayFeet = false;
};

} // namespace tarn
