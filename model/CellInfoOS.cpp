/*
 * Converts a cell's drawing view settings to and from the fields that follow the common ones in
 * its string. ExtractFromString walks the fields strictly in order, stepping over the reserved
 * ones, while MakeTailString fills them by number; both must agree on the positions. Layer
 * visibility is held as one '1' or '0' per layer and stored as hex, and the version in the last
 * field tells the reader which form it has.
 */
#include "model/CellInfoOS.h"

#include "Components/oem/TarnNumbers.h"
#include "Components/oem/TarnStrings.h"
#include "model/DrawPrimitives.h"
#include "model/StoredFields.h"

namespace tarn {

TTarnCellInfoOS::TTarnCellInfoOS(int DefaultUnits) : TTarnCustomCellInfo(DefaultUnits)
{
    InitializeOwn();
}

// Shared by the constructor and Initialize, so a reused object starts with the same values as a
// new one.
void TTarnCellInfoOS::InitializeOwn()
{
    Zoom = -1.0;
    ZoomOrigin = {0, 0};
    SnapAngle = 0;
    SnapGrid = 0;
    SnapObject = false;
    ShowColors = true;
    WhiteBackground = true;
    ShowThickLines = true;
    PDFConverted = true;
    LayersVisible = "1";
}

void TTarnCellInfoOS::Initialize(int DefaultUnits)
{
    TTarnCustomCellInfo::Initialize(DefaultUnits);
    InitializeOwn();
}

void TTarnCellInfoOS::assign(const TTarnCustomCellInfo& value)
{
    TTarnCustomCellInfo::assign(value);
    // A source of another cell info class has none of these fields, so then only the common part
    // is copied and these keep their values.
    if (const auto* os = dynamic_cast<const TTarnCellInfoOS*>(&value)) {
        Zoom = os->Zoom;
        ZoomOrigin = os->ZoomOrigin;
        SnapAngle = os->SnapAngle;
        SnapGrid = os->SnapGrid;
        SnapObject = os->SnapObject;
        ShowColors = os->ShowColors;
        ShowThickLines = os->ShowThickLines;
        LayersVisible = os->LayersVisible;
        WhiteBackground = os->WhiteBackground;
        PDFConverted = os->PDFConverted;
    }
}

bool TTarnCellInfoOS::getLayerVisible(int Index) const
{
    // A layer the string does not reach counts as visible: with "101" layer 1 is hidden and layer
    // 5 is shown.
    if (Index < 0 || Index >= static_cast<int>(LayersVisible.size()))
        return true;
    return LayersVisible[static_cast<size_t>(Index)] == '1';
}

void TTarnCellInfoOS::setLayerVisible(int Index, bool value)
{
    if (Index < 0)
        return;
    // Grows the string with '1' so that the layers in between stay visible: hiding layer 3 in "1"
    // gives "1110".
    if (static_cast<int>(LayersVisible.size()) <= Index)
        LayersVisible.resize(static_cast<size_t>(Index) + 1, '1');
    LayersVisible[static_cast<size_t>(Index)] = value ? '1' : '0';
}

std::string TTarnCellInfoOS::ExtractFromString(int AVersion, const std::string& sInput)
{
    using namespace fields;
    std::string rest = TTarnCustomCellInfo::ExtractFromString(AVersion, sInput);
    auto next = [&rest] { return NextCommaToken(rest); };
    auto skip = [&next](int n) {
        for (int i = 0; i < n; ++i)
            next();
    };
    skip(3);                         // 14 to 16
    Zoom = DecimalOr(next(), -1.0);  // 17
    skip(5);                         // 18 to 22
    RoundUp = IntOr(next(), 0) == 1; // 23
    skip(1);                         // 24
    SnapAngle = IntOr(next(), 0);    // 25
    SnapGrid = IntOr(next(), 0);     // 26
    DrawingIndex = IntOr(next(), 0); // 27
    Style = IntOr(next(), 1);        // 28
    skip(1);                         // 29
    Units = IntOr(next(), 1);        // 30
    // One number holds two flags, 1 for colours and 2 for the white background; the fallback 3
    // turns both on.
    int colours = IntOr(next(), 3);  // 31
    ShowColors = (colours & 1) != 0;
    WhiteBackground = (colours & 2) != 0;
    ShowThickLines = IntOr(next(), 1) == 1; // 32
    LayersVisible = next();                 // 33
    skip(1);                                // 34
    ZoomOrigin.X = IntOr(next(), 0);        // 35
    ZoomOrigin.Y = IntOr(next(), 0);        // 36
    SnapObject = IntOr(next(), 0) == 1;     // 37
    PDFConverted = IntOr(next(), 0) == 1;   // 38
    DualScale = IntOr(next(), 0) == 1;      // 39
    ScaleSkew = DecimalOr(next(), 0);       // 40
    ScaleY = next();                        // 41
    FactorY = DecimalOr(next(), 0);         // 42
    CellInfoVersion = IntOr(next(), 0);     // 43
    // Has to wait until here because the version comes ten fields after the layers. Up to version
    // 3 the field is used as read.
    if (CellInfoVersion > 3)
        LayersVisible = HexToLayerBits(LayersVisible);
    return rest;
}

std::string TTarnCellInfoOS::MakeTailString() const
{
    using namespace fields;
    // Fields 14 to 43; the reserved ones stay empty.
    std::vector<std::string> tail(30);
    // Lets the fields be addressed by their number in the whole string: 14 is the first entry of
    // tail and 43 the last, index 29.
    auto field = [&tail](int n) -> std::string& { return tail[static_cast<size_t>(n - 14)]; };
    field(14) = "RFU";
    // Four significant digits are kept, so a zoom of 0.123456 reads back as 0.1235.
    field(17) = FormatSignificant(Zoom, 4, TFormatSettings::Invariant());
    field(23) = Flag(RoundUp);
    field(25) = IntToStr(SnapAngle);
    field(26) = IntToStr(SnapGrid);
    field(27) = IntToStr(DrawingIndex);
    field(28) = IntToStr(Style);
    field(30) = IntToStr(Units);
    field(31) = IntToStr((WhiteBackground ? 2 : 0) + (ShowColors ? 1 : 0));
    field(32) = Flag(ShowThickLines);
    field(33) = LayerBitsToHex(LayersVisible);
    field(35) = IntToStr(ZoomOrigin.X);
    field(36) = IntToStr(ZoomOrigin.Y);
    field(37) = Flag(SnapObject);
    field(38) = Flag(PDFConverted);
    field(39) = Flag(DualScale);
    field(40) = Decimal(ScaleSkew);
    field(41) = ScaleY;
    field(42) = Decimal(FactorY);
    // Must stay above 3 as long as field 33 is written as hex, or the reader would take the hex
    // digits for layer flags.
    field(43) = "4";
    return "," + Join(tail);
}

std::string TTarnCellInfoOS::MakeDefaultString(int AVersion, const std::string& SRC) const
{
    // No comma is added here because the tail brings its own.
    return TTarnCustomCellInfo::MakeDefaultString(AVersion, SRC) + MakeTailString();
}

} // namespace tarn
