// Graphics-state and colour operators of the content interpreter.

#include "display/pdf/PDFParser.h"

#include "Components/oem/TarnNumbers.h"

#include <cmath>

namespace tarn {

// The clip region lives in Picasso, so it is copied into gs_ before the push; without that,
// RestoreState would put back whatever region gs_ last held.
void TPDFParser::SaveState()
{
    gs_.ClipRegion = Picasso->GetCurrentClipRegion();
    gsStack_.push_back(gs_);
}

void TPDFParser::RestoreState()
{
    // An unbalanced "Q" keeps the state as it is.
    if (!gsStack_.empty()) {
        gs_ = std::move(gsStack_.back());
        gsStack_.pop_back();
    }
    // Clip, matrix and current font are held outside gs_, so each is set again from the restored
    // state. CanvasMat comes from gs_.CTM, and SelectFont reloads the font that gs_.TextFont
    // names, because FFontCol has only one current font.
    Picasso->SetClippingRegion(gs_.ClipRegion);
    CanvasMat = gs_.CTM;
    SelectFont();
}

void TPDFParser::SetLineWidth(double width)
{
    const double dpi = FDPI == 0 ? 1 : FDPI;
    // Widths are in user units of 1/72 inch, so at an FDPI of 720 a zero width becomes 72 / 720 =
    // 0.1.
    if (width == 0)
        width = 72.0 / dpi; // one pixel at the parse resolution
    else if (width > 1000)
        width = 1; // a width beyond any drawing is a broken file
    gs_.LineWidth = width;
}

// Overlays one named parameter dictionary on gs_. A key that is absent or of an unexpected type
// leaves its field as it was, so several "gs" operators add up.
void TPDFParser::ApplyExtGState(std::string_view name)
{
    if (!extGStates_.IsDictionary() || name.empty())
        return;
    // Drops the leading slash of the operand. The test for an empty name has to come first, since
    // substr(1) throws on an empty view.
    TPdfObject dict = extGStates_.Key(name.substr(1));
    if (!dict.IsDictionary())
        return;
    // Type may be absent; only a Type naming something else rejects the dictionary.
    TPdfObject type = dict.Key("Type");
    if (!type.IsNull() && !type.IsNameEqual("ExtGState"))
        return;

    if (TPdfObject v = dict.Key("LW"); v.IsNumber())
        gs_.LineWidth = v.Number();
    if (TPdfObject v = dict.Key("LC"); v.IsNumber())
        gs_.LineCap = static_cast<int>(v.Number());
    if (TPdfObject v = dict.Key("LJ"); v.IsNumber())
        gs_.LineJoin = static_cast<int>(v.Number());
    if (TPdfObject v = dict.Key("ML"); v.IsNumber())
        gs_.MiterLimit = v.Number();
    // The font is kept as reference text such as "12 0 R". SelectFont knows that form from a
    // resource name like "/F1" by its ending and fetches the object by number.
    if (TPdfObject v = dict.Key("Font"); v.IsArray() && v.Count() == 2) {
        TPdfObject font = v.Item(0), size = v.Item(1);
        if (font.IsIndirect() && size.IsNumber()) {
            gs_.TextFont = font.ReferenceText();
            gs_.TextSize = size.Number();
        }
    }
    // The entry is a pair of dash array and phase: [[3 2] 1] gives DashArray {3, 2} and DashPhase
    // 1. An empty inner array gives an empty DashArray.
    if (TPdfObject v = dict.Key("D"); v.IsArray()) {
        TPdfObject dashes = v.Item(0);
        std::vector<double> values;
        for (int i = 0; i < dashes.Count(); ++i)
            values.push_back(dashes.Item(i).Number());
        gs_.DashArray = std::move(values);
        gs_.DashPhase = v.Item(1).Number();
    }
    // The two keys differ only in case: CA is the stroke alpha, ca the fill alpha.
    if (TPdfObject v = dict.Key("CA"); v.IsNumber())
        gs_.StrokeAlpha = v.Number();
    if (TPdfObject v = dict.Key("ca"); v.IsNumber())
        gs_.FillAlpha = v.Number();
    // A name not in the table leaves the blend mode unchanged. The mode set here reaches Picasso
    // when SetColor next runs for a fill.
    if (TPdfObject v = dict.Key("BM"); v.IsName()) {
        static const struct {
            const char* Name;
            TPDFBlendMode Mode;
        } modes[] = {
            {"Normal", bmNormal},       {"Compatible", bmNormal},     {"Multiply", bmMultiply},
            {"Screen", bmScreen},       {"Overlay", bmOverlay},       {"Darken", bmDarken},
            {"Lighten", bmLighten},     {"ColorDodge", bmColorDodge}, {"ColorBurn", bmColorBurn},
            {"HardLight", bmHardLight}, {"SoftLight", bmSoftLight},   {"Difference", bmDifference},
            {"Exclusion", bmExclusion}};
        std::string mode = v.NameValue();
        for (const auto& m : modes)
            if (mode == m.Name)
                gs_.BlendMode = m.Mode;
    }
}

// Returns false for a code that is no colour operator, with the operand stack untouched. Otherwise
// it first settles the colour space in gs_ and then lets SetColor pop as many operands as that
// space needs.
bool TPDFParser::ColorOperator(uint32_t code)
{
    enum { kSpace, kColor, kColorN, kGray, kRGB, kCMYK } kind;
    switch (code) {
    case PDFOperatorCode("cs"):
    case PDFOperatorCode("CS"):
        kind = kSpace;
        break;
    case PDFOperatorCode("sc"):
    case PDFOperatorCode("SC"):
        kind = kColor;
        break;
    case PDFOperatorCode("scn"):
    case PDFOperatorCode("SCN"):
        kind = kColorN;
        break;
    case PDFOperatorCode("g"):
    case PDFOperatorCode("G"):
        kind = kGray;
        break;
    case PDFOperatorCode("rg"):
    case PDFOperatorCode("RG"):
        kind = kRGB;
        break;
    case PDFOperatorCode("k"):
    case PDFOperatorCode("K"):
        kind = kCMYK;
        break;
    default:
        return false;
    }
    // Lower-case operators set the fill colour, upper-case ones the stroke colour.
    const char first = static_cast<char>(code & 0xFF);
    // PDFOperatorCode puts the first character in the low byte: "scn" packs to 0x036E6373, whose
    // low byte 0x73 is 's', so it sets the fill.
    const bool fill = first >= 'a' && first <= 'z';
    // Inside an uncoloured glyph description colour operators leave everything as it is.
    if (uncolouredGlyph_)
        return true;

    std::string& space = fill ? gs_.FillColorSpace : gs_.StrokeColorSpace;
    switch (kind) {
    // Only the name of the space is stored; components arrive with a later sc or scn, which reads
    // them according to this name.
    case kSpace:
        space = ResolveColorSpaceName(PopToken());
        return true;
    case kColorN:
        // The pattern's name is the top operand and is kept behind a colon: "Pattern" with /P1
        // becomes "Pattern:/P1". The part after an earlier colon is cut first, or names would pile
        // up with each scn.
        if (space.rfind("Pattern", 0) == 0) {
            size_t colon = space.find(':');
            if (colon != std::string::npos)
                space.erase(colon);
            space += ":" + std::string(PopToken());
        }
        break;
    // The short operators choose the space as well as the colour, so a following sc reads its
    // operands in that device space.
    case kGray:
        space = "DeviceGray";
        break;
    case kRGB:
        space = "DeviceRGB";
        break;
    case kCMYK:
        space = "DeviceCMYK";
        break;
    default:
        break;
    }
    SetColor(fill);
    return true;
}

// Names a colour space by family and handle, so that gs_ can carry it as a plain string. A space
// already in FIntCasts keeps its index; the first one on a page gives "Separation1476395008", the
// base being 1476395008 in decimal.
std::string TPDFParser::CastHandleName(const char* prefix, TPdfColorSpace* space)
{
    size_t index = 0;
    while (index < FIntCasts.size() && FIntCasts[index] != space)
        ++index;
    if (index == FIntCasts.size())
        FIntCasts.push_back(space);
    return prefix + std::to_string(PDFColorSpaceHandleBase + static_cast<long long>(index));
}

// The inverse of CastHandleName. name must be at least prefixLength long, which callers ensure by
// testing the prefix first; a missing, malformed or out-of-range handle gives null.
TPdfColorSpace* TPDFParser::CastFromName(std::string_view name, size_t prefixLength) const
{
    long long handle = 0;
    std::string_view digits = name.substr(prefixLength);
    if (digits.empty())
        return nullptr;
    for (char c : digits) {
        // The limit is tested before each multiplication, so a long run of digits stops near 2^40
        // and cannot overflow the 64-bit handle.
        if (c < '0' || c > '9' || handle > (1LL << 40))
            return nullptr;
        handle = handle * 10 + (c - '0');
    }
    long long index = handle - PDFColorSpaceHandleBase;
    if (index < 0 || index >= static_cast<long long>(FIntCasts.size()))
        return nullptr;
    return FIntCasts[static_cast<size_t>(index)];
}

// Turns a cs operand into the string SetColor chooses by: a device name, "Pattern" with an
// optional base, or a family with a handle. Unknown families and spaces that fail to load fall
// back to "DeviceRGB".
std::string TPDFParser::ResolveColorSpaceName(std::string_view operand)
{
    if (operand == "/DeviceRGB")
        return "DeviceRGB";
    if (operand == "/DeviceGray")
        return "DeviceGray";
    if (operand == "/DeviceCMYK")
        return "DeviceCMYK";
    if (operand == "/Pattern")
        return "Pattern";
    // Also keeps substr(1) below from throwing on an empty view.
    if (operand.empty())
        return "DeviceRGB";

    std::string resource(operand.substr(1));
    auto memo = spaceNameByOperand_.find(resource);
    if (memo != spaceNameByOperand_.end())
        return memo->second;

    TPdfObject space = colorSpaces_.Key(resource);
    // A space is either a bare name or an array whose first item names the family.
    std::string family = space.IsName() ? space.NameValue() : space.Item(0).NameValue();
    std::string result = "DeviceRGB";
    bool repeatable = true;
    if (space.IsName()) {
        if (family == "DeviceRGB" || family == "DeviceGray" || family == "DeviceCMYK" ||
            family == "Pattern")
            result = family;
    } else if (family == "ICCBased") {
        // A named alternate wins. Otherwise the component count decides: N = 1 is gray, N = 4 is
        // CMYK, and 3 or anything else is RGB.
        TPdfObject stream = space.Item(1);
        TPdfObject alternate = stream.Key("Alternate");
        if (stream.IsStream() && alternate.IsName()) {
            result = alternate.NameValue();
        } else {
            int n = static_cast<int>(stream.Key("N").Number());
            result = n == 1 ? "DeviceGray" : n == 4 ? "DeviceCMYK" : "DeviceRGB";
        }
    } else if (family == "Separation") {
        TPdfColorSpace* cached = nullptr;
        for (const auto& s : FSeparationColors)
            if (s->ResourceName == resource)
                cached = s.get();
        if (!cached) {
            auto loaded = std::make_unique<TPdfColorSpace>();
            if (loaded->Load(space)) {
                loaded->ResourceName = resource;
                cached = loaded.get();
                FSeparationColors.push_back(std::move(loaded));
            }
        }
        if (cached)
            result = CastHandleName("Separation", cached);
    } else if (family == "DeviceN" || family == "Indexed" || family == "Lab") {
        // Loaded anew at every use, so two uses give two names.
        repeatable = false;
        auto loaded = std::make_unique<TPdfColorSpace>();
        if (loaded->Load(space)) {
            loaded->ResourceName = resource;
            // Taken before the move, which empties loaded. The object itself stays put when the
            // owning vector grows, so the pointer in FIntCasts remains valid.
            TPdfColorSpace* object = loaded.get();
            auto& cache = family == "DeviceN"   ? FDeviceNColors
                          : family == "Indexed" ? FIndexedColors
                                                : FLabColors;
            cache.push_back(std::move(loaded));
            result = CastHandleName(family.c_str(), object);
        }
    } else if (family == "CalGray") {
        result = "DeviceGray";
    } else if (family == "Pattern") {
        // The base space goes in brackets, as in "Pattern[DeviceRGB]"; the name still begins with
        // "Pattern", which is what ColorOperator and SetColor test.
        result = "Pattern";
        if (space.Item(1).IsName())
            result += "[" + space.Item(1).NameValue() + "]";
    }
    if (repeatable)
        spaceNameByOperand_.emplace(std::move(resource), result);
    return result;
}

// Reads the colour's operands from the stack as the current space demands. The last operand is on
// top, so components are popped in reverse; missing ones count as 0.
void TPDFParser::SetColor(bool fill)
{
    if (uncolouredGlyph_)
        return;
    // Patterns are not resolved, so no pattern is set here.
    if (fill) {
        Picasso->SetBlendMode(gs_.BlendMode);
        gs_.AlternateFillCS.clear();
    }
    const std::string& name = fill ? gs_.FillColorSpace : gs_.StrokeColorSpace;
    TColor& color = fill ? gs_.FillColor : gs_.StrokeColor;

    if (name == "DeviceRGB") {
        // Declarators are evaluated left to right, so the order matters: "0.2 0.4 0.6 rg" pops b =
        // 0.6, g = 0.4, r = 0.2.
        double b = PopNumber(), g = PopNumber(), r = PopNumber();
        color = PdfRGBToColor(r, g, b);
    } else if (name == "DeviceCMYK") {
        double k = PopNumber(), y = PopNumber(), m = PopNumber(), c = PopNumber();
        color = PdfCMYKToColor(c, m, y, k);
        // The fill's CMYK values are kept beside the converted colour, which alone would not give
        // them back.
        if (fill)
            gs_.FillColorCMYK = {c, m, y, k};
    } else if (name == "DeviceGray") {
        color = PdfGrayToColor(PopNumber());
    } else if (name.rfind("Separation", 0) == 0) {
        // The number is the length of the family prefix before the handle, here and in the
        // branches below. If no space is found, the colour and the operands stay as they are.
        if (TPdfColorSpace* cs = CastFromName(name, 10)) {
            std::vector<double> tint{PopNumber()};
            color = cs->Color(tint);
            gs_.AlternateFillCS = cs->AlternateName();
            TPdfCMYKColor cmyk;
            if (fill && cs->AlternateCMYK(tint, cmyk))
                gs_.FillColorCMYK = cmyk;
        }
    } else if (name.rfind("DeviceN", 0) == 0) {
        if (TPdfColorSpace* cs = CastFromName(name, 7)) {
            // The space says how many operands to take; with three components, values[2] is popped
            // first and values[0] last.
            std::vector<double> values(static_cast<size_t>(cs->ComponentCount()));
            for (size_t i = values.size(); i-- > 0;)
                values[i] = PopNumber();
            color = cs->Color(values);
        }
    } else if (name.rfind("Indexed", 0) == 0) {
        // A palette index is a whole number, so 3.7 selects entry 3.
        if (TPdfColorSpace* cs = CastFromName(name, 7))
            color = cs->Color({std::trunc(PopNumber())});
    } else if (name.rfind("Lab", 0) == 0) {
        if (TPdfColorSpace* cs = CastFromName(name, 3)) {
            double b = PopNumber(), a = PopNumber(), l = PopNumber();
            color = cs->Color({l, a, b});
        }
    } else if (name.rfind("Pattern", 0) == 0) {
        color = clWhite; // patterns are not resolved
    }
}

} // namespace tarn
