#pragma once
// A style set of one style, "S-Walls" in red, for the legends that tests print or preview.

#include "model/CustomStyleSet.h"

#include <string>

namespace tarn::test {

class OneStyle : public TTarnCustomStyleSet {
public:
    int Selected = 0;
    int StyleIndex() const override { return Selected; }
    void SetStyleIndex(int value) override { Selected = value; }
    int MaxIndex() const override { return 0; }
    std::string StyleName() const override { return "S-Walls"; }
    TColor LineColor() const override { return clRed; }
    TPenStyle LineStyle() const override { return psSolid; }
    int LineWidth() const override { return 1; }
    TVeskPointStyle PointStyle() const override { return veskpsBox; }
    int FillStyle() const override { return 0; }
    std::string PointText() const override { return {}; }
};

} // namespace tarn::test
