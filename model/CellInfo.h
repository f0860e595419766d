#pragma once
// The cell info of the plain cell list. Its tail holds eight fields after the common
// thirteen: drawing index, style, round up, units, dual scale, skew, Y scale, Y factor.

#include "model/CustomCellInfo.h"

namespace tarn {

class TTarnCellInfo : public TTarnCustomCellInfo {
public:
    explicit TTarnCellInfo(int DefaultUnits);

    // Not part of the string.
    std::string DrawingName;

    void Initialize(int DefaultUnits) override;
    std::string ExtractFromString(int AVersion, const std::string& sInput) override;
    // Writes only the drawing index, style, round up and units of the tail.
    std::string MakeDefaultString(int AVersion, const std::string& SRC) const override;

protected:
    std::string MakeTailString() const override;

private:
    void InitializeOwn();
};

} // namespace tarn
