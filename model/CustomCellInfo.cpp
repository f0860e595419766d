/*
 * Turns one takeoff cell into its line of text and back. ExtractFromString takes the reference up
 * to the "=" and then the common fields in the order CommonFields writes them, and hands the rest
 * of the text back to its caller for the tail. A change of the field order must therefore be made
 * in both. The points are not among the common fields: the object either refers to a list owned
 * elsewhere or owns one itself, and fPointList points to the list in both cases.
 */
#include "model/CustomCellInfo.h"

#include "Components/oem/TarnNumbers.h"
#include "Components/oem/TarnStrings.h"
#include "model/StoredFields.h"

#include <limits>

namespace tarn {

namespace {

// An extent field holds an integer when it was written from whole coordinates; any other
// text (the empty extent's 1.79769313486232E308 too) reads as -1.
double ExtentOr(const std::string& text)
{
    int v = 0;
    return TryStrToInt(text, v) ? v : -1;
}

template <class E> E OrdinalOr(const std::string& text, E def)
{
    // Text that is no number gives def, and so does a number outside 0 to 255, such as 256 or -1.
    int v = fields::IntOr(text, def);
    return (v >= 0 && v <= 255) ? static_cast<E>(v) : def;
}

} // namespace

TTarnCustomCellInfo::TTarnCustomCellInfo(int DefaultUnits)
{
    SetLocaleSettings(FormatSettings());
    // A virtual call from a constructor would not reach a derived class, so the common part is
    // called by name.
    InitializeCommon(DefaultUnits);
}

TTarnCustomCellInfo::~TTarnCustomCellInfo() = default;

void TTarnCustomCellInfo::SetLocaleSettings(const TFormatSettings& value)
{
    fLocaleSettings = value;
    if (fLocaleSettings.DecimalSeparator == ',')
        fLocaleSettings.DecimalSeparator = '.';
}

void TTarnCustomCellInfo::AttachPointList(TTarnPointList* list)
{
    // Attaching the list this object already owns keeps the ownership; any other list, or null,
    // frees the owned one.
    if (fOwnedPointList && fOwnedPointList.get() != list)
        fOwnedPointList.reset();
    fPointList = list;
}

std::unique_ptr<TTarnPointList> TTarnCustomCellInfo::TakeOwnedPointList()
{
    return std::move(fOwnedPointList);
}

void TTarnCustomCellInfo::AdoptPointList(std::unique_ptr<TTarnPointList> list)
{
    fOwnedPointList = std::move(list);
    fPointList = fOwnedPointList.get();
}

void TTarnCustomCellInfo::InitializeCommon(int DefaultUnits)
{
    constexpr double big = std::numeric_limits<double>::max();
    CellRef.clear();
    fOwnedPointList.reset();
    fPointList = nullptr;
    MinX = big;
    MinY = big;
    MaxX = -big;
    MaxY = -big;
    LineColor = 255;
    TabletAction = taNone;
    PointStyle = veskpsCross;
    LineStyle = psSolid;
    FillStyle = 4;
    LineWidth = 2;
    Rounding = 0;
    RoundUp = false;
    Units = DefaultUnits;
    Scale.clear();
    ScaleY.clear();
    Factor = 0;
    FactorY = 0;
    ScaleSkew = 0;
    DualScale = false;
    Style = 1;
    StyleModified = false;
    DrawingIndex = -1;
}

void TTarnCustomCellInfo::Initialize(int DefaultUnits)
{
    InitializeCommon(DefaultUnits);
}

void TTarnCustomCellInfo::assign(const TTarnCustomCellInfo& value)
{
    // The copy is made before anything of this object changes: value may be this object.
    auto copy = std::make_unique<TTarnPointList>();
    copy->SetLocaleSettings(fLocaleSettings);
    if (value.fPointList)
        copy->Assign(*value.fPointList);
    constexpr double big = std::numeric_limits<double>::max();
    CellRef = value.CellRef;
    MinY = value.MinY;
    MaxY = value.MaxY;
    MinX = big;
    MaxX = -big;
    LineColor = value.LineColor;
    TabletAction = value.TabletAction;
    Style = value.Style;
    PointStyle = value.PointStyle;
    LineStyle = value.LineStyle;
    FillStyle = value.FillStyle;
    Rounding = value.Rounding;
    RoundUp = value.RoundUp;
    Units = value.Units;
    Scale = value.Scale;
    Factor = value.Factor;
    DualScale = value.DualScale;
    ScaleY = value.ScaleY;
    FactorY = value.FactorY;
    ScaleSkew = value.ScaleSkew;
    LineWidth = value.LineWidth;
    DrawingIndex = value.DrawingIndex;
    StyleModified = value.StyleModified;
    // An earlier owned list is freed only now, after its points may have served as the source.
    fOwnedPointList = std::move(copy);
    fPointList = fOwnedPointList.get();
}

std::string TTarnCustomCellInfo::ExtractFromString(int AVersion, const std::string& sInput)
{
    using namespace fields;
    std::string rest = sInput;
    CellRef = NextEqualsToken(rest);
    // Both X values come before both Y values: 120,512,80,330 gives MinX 120, MaxX 512, MinY 80
    // and MaxY 330.
    MinX = ExtentOr(NextCommaToken(rest));
    MaxX = ExtentOr(NextCommaToken(rest));
    MinY = ExtentOr(NextCommaToken(rest));
    MaxY = ExtentOr(NextCommaToken(rest));
    LineColor = IntOr(NextCommaToken(rest), 0);
    TabletAction = OrdinalOr(NextCommaToken(rest), taNone);
    PointStyle = OrdinalOr(NextCommaToken(rest), veskpsCross);
    LineStyle = OrdinalOr(NextCommaToken(rest), psSolid);
    FillStyle = IntOr(NextCommaToken(rest), 0);
    // An old fill style 0 becomes 52, 1 becomes 0, and the others drop by one, so 5 becomes 4.
    if (AVersion < 2)
        // The lowest integer wraps round, as the arithmetic these strings were written with did.
        FillStyle = FillStyle == 0   ? 52
                    : FillStyle == 1 ? 0
                                     : static_cast<int>(static_cast<unsigned>(FillStyle) - 1u);
    Rounding = IntOr(NextCommaToken(rest), 0);
    // Both fields are taken out of the text even when the scale is empty, or the line width would
    // be read from the factor.
    std::string scale = NextCommaToken(rest);
    std::string factor = NextCommaToken(rest);
    if (!scale.empty()) {
        Scale = scale;
        Factor = StrToFloatDef(factor, 0, fLocaleSettings);
    }
    LineWidth = IntOr(NextCommaToken(rest), 1);
    return rest;
}

// The action is a parameter so that MakeDefaultString can write taNone without changing the
// object.
std::string TTarnCustomCellInfo::CommonFields(TTabletAction action) const
{
    using namespace fields;
    return Join({Decimal(MinX), Decimal(MaxX), Decimal(MinY), Decimal(MaxY), IntToStr(LineColor),
                 IntToStr(action), IntToStr(PointStyle), IntToStr(LineStyle), IntToStr(FillStyle),
                 IntToStr(Rounding), Scale, FloatToStr(Factor, fLocaleSettings),
                 IntToStr(LineWidth)});
}

std::string TTarnCustomCellInfo::MakeCellInfoString(int) const
{
    return CellRef + "=" + CommonFields(TabletAction) + MakeTailString();
}

std::string TTarnCustomCellInfo::MakeDefaultString(int, const std::string& SRC) const
{
    // The new line has this object's current style, scale and rounding under another reference,
    // and no tail; PurgePhantoms in the cell list removes lines still at taNone.
    return SRC + "=" + CommonFields(taNone);
}

} // namespace tarn
