#pragma once
// TdlgAdvScale_v2: the preset scale form. The list holds the preset names of the units
// (largest factor first, "Nonstandard" last); a factor names itself after the preset within
// 10 % of it. Picking a name takes its factor at once, except that picking again the name
// selected when the dialog opened asks first (the estimator may have a measured factor close
// to the preset). Units 1 default to 1/8" (96), 2 to 1:1000, 3 to 1:100 (1200).

#include "takeoff/dlgAdvScale_base.h"

namespace tarn {

class TdlgAdvScale_v2 : public TdlgAdvScale_base {
    Q_OBJECT
public:
    explicit TdlgAdvScale_v2(QWidget* parent = nullptr);

    void FillScaleList(bool withNonstandard) override;
    void UnitsChanged() override;
    void ApplyFactor(double value, bool showInverse) override;
    // An empty name takes the units' default name (1:250, 1:20 or 1/8").
    void SetScale(const std::string& name) override;
    // Values outside 1 to 3 count as 1.
    void SetUnits(int units) override;
    void UpdateScaleCaption() override;

protected:
    void FormShow() override;
    void ListClick() override;
    void ManualClick() override;
};

} // namespace tarn
