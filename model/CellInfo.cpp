/*
 * Reads and writes the part of a cell's string that the plain cell list adds behind the common
 * fields. ExtractFromString lets the base class consume its fields first, then takes its own one
 * by one and returns what is left. MakeTailString writes the same fields in the same order, so a
 * change to one needs the same change in the other.
 */
#include "model/CellInfo.h"

#include "Components/oem/TarnNumbers.h"
#include "Components/oem/TarnStrings.h"
#include "model/StoredFields.h"

namespace tarn {

TTarnCellInfo::TTarnCellInfo(int DefaultUnits) : TTarnCustomCellInfo(DefaultUnits)
{
    InitializeOwn();
}

void TTarnCellInfo::InitializeOwn()
{
    DrawingName.clear();
    DrawingIndex = 0;
}

void TTarnCellInfo::Initialize(int DefaultUnits)
{
    TTarnCustomCellInfo::Initialize(DefaultUnits);
    InitializeOwn();
}

std::string TTarnCellInfo::ExtractFromString(int AVersion, const std::string& sInput)
{
    using namespace fields;
    std::string rest = TTarnCustomCellInfo::ExtractFromString(AVersion, sInput);
    DrawingIndex = IntOr(NextCommaToken(rest), 0);
    // Style and Units fall back to 1 where the other numbers fall back to 0.
    Style = IntOr(NextCommaToken(rest), 1);
    RoundUp = IntOr(NextCommaToken(rest), 0) == 1;
    Units = IntOr(NextCommaToken(rest), 1);
    DualScale = IntOr(NextCommaToken(rest), 0) == 1;
    ScaleSkew = DecimalOr(NextCommaToken(rest), 0);
    ScaleY = NextCommaToken(rest);
    FactorY = DecimalOr(NextCommaToken(rest), 0);
    return rest;
}

std::string TTarnCellInfo::MakeTailString() const
{
    using namespace fields;
    // The leading comma joins the tail to the common fields.
    return "," + Join({IntToStr(DrawingIndex), IntToStr(Style), Flag(RoundUp), IntToStr(Units),
                       Flag(DualScale), Decimal(ScaleSkew), ScaleY, Decimal(FactorY)});
}

std::string TTarnCellInfo::MakeDefaultString(int AVersion, const std::string& SRC) const
{
    using namespace fields;
    return TTarnCustomCellInfo::MakeDefaultString(AVersion, SRC) + "," +
           Join({IntToStr(DrawingIndex), IntToStr(Style), Flag(RoundUp), IntToStr(Units)});
}

} // namespace tarn
