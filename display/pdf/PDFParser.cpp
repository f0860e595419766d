#include "display/pdf/PDFParser.h"

#include "Components/oem/TarnNumbers.h"
#include "platform/pdf/PdfPageGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tarn {
namespace {

// Content bytes of an entity of a dense drawing: a path of a few points and its painting
// operator ("1069.2 310.44 m 1069.2 318.36 l S" and the like) take 30 to 60.
constexpr size_t EntityContentBytes = 32;
// Content longer than EntitySampledContent is sampled for its entities instead (its room
// matters), EntitySampleBytes of it: the sample costs a few hundredths of what interpreting
// the content does.
constexpr size_t EntitySampledContent = 64 * 1024;
constexpr size_t EntitySampleBytes = 32 * 1024;

// Entities a byte of content, counted in pieces spread evenly over it: drawings often keep
// their texts, denser than their lines, together in one part of the page. Content longer than
// EntitySampleBytes only.
double SampledEntityDensity(std::string_view content)
{
    constexpr size_t pieces = 16, piece = EntitySampleBytes / pieces;
    size_t count = 0;
    for (size_t k = 0; k < pieces; ++k)
        count += PDFCountEntityTokens(
            content.substr(k * (content.size() - piece) / (pieces - 1), piece));
    return static_cast<double>(count) / static_cast<double>(pieces * piece);
}

} // namespace

TPDFParser::TPDFParser(TPdfFontCollection* FontCollection) : FFontCol(FontCollection) {}

TPDFParser::~TPDFParser() = default;

void TPDFParser::Parse()
{
    for (auto& layer : FEntities)
        layer.clear();
    SetupPage();
    Picasso = std::make_unique<TPDFParsePicasso>(pmGDIPlus);
    InterpretContent();
    // A layer reserved for far more entities than it took gives the rest back (moving its
    // few entities); one that took about as many keeps its untouched room.
    for (auto& layer : FEntities)
        if (layer.capacity() - layer.size() > layer.size() / 2)
            layer.shrink_to_fit();
    Picasso.reset();
}

void TPDFParser::SetupPage()
{
    const double dpi = FDPI == 0 ? 1 : FDPI;
    auto cropType = static_cast<TPdfBoxType>(FCropType >= 1 && FCropType <= 5 ? FCropType : 2);
    TPdfBox box = PdfVisibleBox(FPageDict, cropType);
    double w = box.Width();
    double h = box.Height();
    if (w <= 0)
        w = 1;
    if (h <= 0)
        h = 1;
    const int r = PdfPageRotation(FPageDict);
    if (r == 90 || r == 270)
        std::swap(w, h);

    // Pixel height: h * dpi / 72 rounded up.
    const double exact = h * dpi / 72.0;
    double pixelHeight = static_cast<double>(Round(exact));
    if (pixelHeight * 72.0 < h * dpi)
        pixelHeight += 1;

    const TPDFXForm scale{dpi / 72.0, 0, 0, -dpi / 72.0, 0, pixelHeight};
    TPDFXForm rotation;
    switch (r) {
    case 90:
        rotation = {0, -1, 1, 0, 0, h};
        break;
    case 180:
        rotation = {-1, 0, 0, -1, w, h};
        break;
    case 270:
        rotation = {0, 1, -1, 0, w, 0};
        break;
    default:
        break;
    }
    const TPDFXForm translation{1, 0, 0, 1, -box.X0, -box.Y0};
    CanvasMat = translation * (rotation * scale);
}

void TPDFParser::InterpretContent()
{
    FErrorDesc.clear();
    fEntityNo = 0;
    stack_.clear();
    gsStack_.clear();
    mcStack_.clear();
    arrayCount_ = 0;
    entitiesPerByte_ = -1;
    uncolouredGlyph_ = false;
    pathOpen_ = false;

    resources_ = PdfInheritedKey(FPageDict, "Resources");
    if (!resources_.IsDictionary())
        resources_ = TPdfObject();
    colorSpaces_ = resources_.Key("ColorSpace");
    fonts_ = resources_.Key("Font");
    extGStates_ = resources_.Key("ExtGState");
    properties_ = resources_.Key("Properties");

    const int layerCount = static_cast<int>(FEntities.size()) - 1;
    layersMet_.assign(static_cast<size_t>(std::max(layerCount, 1)) + 1, false);
    viewListObject_.clear();
    for (const auto& state : FOCGStateList) {
        std::string text = state.OCGIndRef;
        viewListObject_.emplace(text, StrToIntDef(text.substr(0, text.find(' ')), -1));
    }
    layerByObject_.clear();
    if (FDocLayerOCGArray && FDocument >= 0 &&
        FDocument < static_cast<int>(FDocLayerOCGArray->size())) {
        const TLayerOCGArray& table = (*FDocLayerOCGArray)[FDocument];
        for (int n = 1; n < static_cast<int>(table.size()) && n <= layerCount; ++n)
            if (table[n].ObjectNumber >= 0)
                layerByObject_.emplace(table[n].ObjectNumber, n);
    }

    tokens_ = TPDFContentTokenizer(FPageString);
    gs_ = TTarnPDFGraphicsState();
    gs_.CTM = CanvasMat;
    currentLayer_ = 1;

    try {
        for (;;) {
            std::string_view token = tokens_.Next();
            if (token.empty())
                break;
            Dispatch(token);
        }
    } catch (const std::exception& e) {
        FErrorDesc = std::string("Rendering exception: ") + e.what() + "\r\nToken position " +
                     std::to_string(tokens_.Position());
    }
}

std::string_view TPDFParser::PopToken()
{
    if (stack_.empty())
        return {};
    std::string_view t = stack_.back();
    stack_.pop_back();
    return t;
}

double TPDFParser::PopNumber()
{
    return PDFStrToFloat(PopToken());
}

TTarnRealPoint TPDFParser::PopPoint()
{
    double y = PopNumber();
    double x = PopNumber();
    return CanvasMat.Apply(x, y);
}

void TPDFParser::BeginPathIfClosed()
{
    if (!pathOpen_) {
        Picasso->NullPath();
        pathOpen_ = true;
    }
}

bool TPDFParser::CurrentLayerTakesEntities() const
{
    return currentLayer_ >= 0 && currentLayer_ < static_cast<int>(FEntities.size());
}

TTarnPDFEntity& TPDFParser::NewEntity(TTarnPDFEntityType kind)
{
    TTarnPDFEntityArray& layer = FEntities[currentLayer_];
    if (layer.size() == layer.capacity())
        MakeRoom(layer);
    return layer.emplace_back(kind, currentLayer_, fEntityNo++, gs_.LineWidth, gs_.FillColor,
                              gs_.FillColorSpace, gs_.StrokeColor, gs_.StrokeColorSpace);
}

void TPDFParser::MakeRoom(TTarnPDFEntityArray& layer)
{
    const size_t read = std::min(FPageString.size(), tokens_.Position());
    const size_t rest = FPageString.size() - read;
    if (layer.capacity() == 0) {
        // Room for the entities the rest of the content holds, so that a dense layer is
        // neither grown step by step (each step moving every entity) nor given back
        // afterwards: as many as a sample of it holds a byte, with an eighth to spare, or at
        // one in EntityContentBytes when it is short.
        size_t expected = rest / EntityContentBytes + 1;
        if (rest > EntitySampledContent) {
            if (entitiesPerByte_ < 0)
                entitiesPerByte_ = SampledEntityDensity(FPageString.substr(read));
            expected =
                static_cast<size_t>(entitiesPerByte_ * static_cast<double>(rest) * 1.125) + 16;
        }
        layer.reserve(std::min<size_t>(expected, size_t{1} << 22));
        return;
    }
    // Denser content than that (a page of short texts takes 10 to 20 bytes an entity): the
    // layer's density so far, extrapolated over the rest with a quarter to spare, so that it
    // moves its entities once more rather than at every doubling and again to fit.
    const size_t n = layer.size();
    const double perByte = static_cast<double>(n) / static_cast<double>(std::max<size_t>(read, 1));
    const size_t expected = n + static_cast<size_t>(perByte * static_cast<double>(rest) * 1.25);
    layer.reserve(std::max(expected, n + n / 2 + 16));
}

void TPDFParser::Emit(TTarnPDFEntityType kind)
{
    if (!CurrentLayerTakesEntities())
        return;
    TTarnPDFEntity& e = NewEntity(kind);
    e.FFillMode = gs_.FillMode;
    // The entity takes the recorded points over; the next path, most often of the same
    // shape in a drawing, gets a buffer of that size at once.
    TTarnObjPointArray& path = Picasso->FPath;
    e.fPath = std::move(path);
    path.clear();
    path.reserve(e.fPath.size());
}

namespace {

// First characters of operand tokens (numbers, names, strings, dictionaries); no operator
// starts with one of them.
constexpr std::array<bool, 256> MakeOperandStarts()
{
    std::array<bool, 256> t{};
    for (unsigned char c = '0'; c <= '9'; ++c)
        t[c] = true;
    for (unsigned char c : {'-', '+', '.', '/', '(', '<'})
        t[c] = true;
    return t;
}
constexpr std::array<bool, 256> OperandStarts = MakeOperandStarts();

} // namespace

void TPDFParser::Dispatch(std::string_view op)
{
    if (OperandStarts[static_cast<unsigned char>(op[0])]) {
        stack_.push_back(op);
        return;
    }
    const uint32_t code = PDFOperatorCode(op);
    switch (code) {
    // Path construction and painting.
    case PDFOperatorCode("m"): {
        TTarnRealPoint p = PopPoint();
        BeginPathIfClosed();
        Picasso->MoveTo(p.X, p.Y);
        SetCurrentPoint(p);
        return;
    }
    case PDFOperatorCode("l"): {
        TTarnRealPoint p = PopPoint();
        if (p.X == gs_.XPos && p.Y == gs_.YPos) {
            // A zero-length line still shows as a dot; keep its two points apart.
            double d = 0.01 * gs_.LineWidth;
            Picasso->AddLineToPath(p.X - d, p.Y - d);
        } else {
            Picasso->AddLineToPath(p.X, p.Y);
        }
        SetCurrentPoint(p);
        return;
    }
    case PDFOperatorCode("c"): {
        TTarnRealPoint p3 = PopPoint();
        TTarnRealPoint p2 = PopPoint();
        TTarnRealPoint p1 = PopPoint();
        Picasso->AddBezierToPath(p1.X, p1.Y, p2.X, p2.Y, p3.X, p3.Y);
        SetCurrentPoint(p3);
        return;
    }
    case PDFOperatorCode("v"): {
        TTarnRealPoint p3 = PopPoint();
        TTarnRealPoint p2 = PopPoint();
        Picasso->AddBezierToPath(gs_.XPos, gs_.YPos, p2.X, p2.Y, p3.X, p3.Y);
        SetCurrentPoint(p3);
        return;
    }
    case PDFOperatorCode("y"): {
        TTarnRealPoint p3 = PopPoint();
        TTarnRealPoint p1 = PopPoint();
        Picasso->AddBezierToPath(p1.X, p1.Y, p3.X, p3.Y, p3.X, p3.Y);
        SetCurrentPoint(p3);
        return;
    }
    case PDFOperatorCode("h"):
        Picasso->ClosePath();
        return;
    case PDFOperatorCode("re"): {
        double h = PopNumber(), w = PopNumber(), y = PopNumber(), x = PopNumber();
        BeginPathIfClosed();
        TTarnRealPoint p = CanvasMat.Apply(x, y);
        Picasso->MoveTo(p.X, p.Y);
        SetCurrentPoint(p);
        TTarnRealPoint p1 = CanvasMat.Apply(x + w, y);
        TTarnRealPoint p2 = CanvasMat.Apply(x + w, y + h);
        TTarnRealPoint p3 = CanvasMat.Apply(x, y + h);
        Picasso->AddLineToPath(p1.X, p1.Y);
        Picasso->AddLineToPath(p2.X, p2.Y);
        Picasso->AddLineToPath(p3.X, p3.Y);
        Picasso->ClosePath();
        return;
    }
    case PDFOperatorCode("S"):
        pathOpen_ = false;
        Emit(pde_PolyLine);
        return;
    case PDFOperatorCode("s"):
        pathOpen_ = false;
        Picasso->ClosePath();
        Emit(pde_Polygon);
        return;
    case PDFOperatorCode("f"):
    case PDFOperatorCode("F"):
    case PDFOperatorCode("B"):
        pathOpen_ = false;
        gs_.FillMode = pfWinding;
        Emit(pde_PolyLine);
        return;
    case PDFOperatorCode("f*"):
    case PDFOperatorCode("B*"):
        pathOpen_ = false;
        gs_.FillMode = pfAlternate;
        Emit(pde_PolyLine);
        return;
    case PDFOperatorCode("b"):
        pathOpen_ = false;
        gs_.FillMode = pfWinding;
        Picasso->ClosePath();
        Emit(pde_Polygon);
        return;
    case PDFOperatorCode("b*"):
        pathOpen_ = false;
        gs_.FillMode = pfAlternate;
        Picasso->ClosePath();
        Emit(pde_Polygon);
        return;
    case PDFOperatorCode("n"):
        pathOpen_ = false;
        Picasso->NullPath();
        return;
    case PDFOperatorCode("W"):
        Picasso->SetClippingPath(pfWinding);
        return;
    case PDFOperatorCode("W*"):
        Picasso->SetClippingPath(pfAlternate);
        return;
    // Graphics state.
    case PDFOperatorCode("q"):
        SaveState();
        return;
    case PDFOperatorCode("Q"):
        RestoreState();
        return;
    case PDFOperatorCode("cm"): {
        double f = PopNumber(), e = PopNumber(), d = PopNumber(), c = PopNumber(), b = PopNumber(),
               a = PopNumber();
        CanvasMat = TPDFXForm{a, b, c, d, e, f} * CanvasMat;
        gs_.CTM = CanvasMat;
        return;
    }
    case PDFOperatorCode("w"):
        SetLineWidth(PopNumber());
        return;
    case PDFOperatorCode("J"):
        gs_.LineCap = static_cast<int>(Round(PopNumber()));
        return;
    case PDFOperatorCode("j"):
        gs_.LineJoin = static_cast<int>(Round(PopNumber()));
        return;
    case PDFOperatorCode("M"):
        gs_.MiterLimit = PopNumber();
        return;
    case PDFOperatorCode("d"): {
        gs_.DashPhase = PopNumber();
        std::vector<double> dashes(static_cast<size_t>(std::max(arrayCount_, 0)));
        for (size_t i = dashes.size(); i-- > 0;)
            dashes[i] = PopNumber();
        gs_.DashArray = std::move(dashes);
        arrayCount_ = 0;
        return;
    }
    case PDFOperatorCode("["): {
        arrayCount_ = 0;
        for (;;) {
            std::string_view t = tokens_.Next();
            if (t.empty() || t == "]")
                break;
            stack_.push_back(t);
            ++arrayCount_;
        }
        return;
    }
    case PDFOperatorCode("gs"):
        ApplyExtGState(PopToken());
        return;
    case PDFOperatorCode("Do"):
    case PDFOperatorCode("ri"):
        PopToken(); // XObjects are not entered; rendering intents do not matter here
        return;
    case PDFOperatorCode("sh"): {
        std::string_view name = PopToken();
        if (!uncolouredGlyph_) {
            gs_.FillColorSpace = "Pattern:" + std::string(name);
            SetColor(true);
        }
        gs_.FillMode = pfWinding;
        return;
    }
    case PDFOperatorCode("d1"):
        uncolouredGlyph_ = true;
        return;
    case PDFOperatorCode("BI"):
        Emit(pde_Image);
        SkipInlineImage();
        return;
    // Optional content.
    case PDFOperatorCode("BDC"): {
        std::string_view properties = PopToken();
        std::string_view tag = PopToken();
        OpenTaggedSequence(tag, properties);
        return;
    }
    case PDFOperatorCode("BMC"):
        OpenTaggedSequence(PopToken(), std::string_view());
        return;
    case PDFOperatorCode("EMC"):
        CloseTaggedSequence();
        return;
    default:
        break;
    }
    if (ColorOperator(code) || TextOperator(code))
        return;
    stack_.push_back(op);
}

void TPDFParser::SkipInlineImage()
{
    // The image dictionary up to "ID".
    std::string key;
    double width = 0, height = 0, bpc = 0;
    int components = 0;
    bool filtered = false, imageMask = false;
    for (;;) {
        std::string_view t = tokens_.Next();
        if (t.empty())
            throw ePDFContentError("Inline image without ID");
        if (t == "ID")
            break;
        if (t[0] == '/' && key.empty()) {
            key = std::string(t.substr(1));
            continue;
        }
        if (key == "W" || key == "Width") {
            width = PDFStrToFloat(t);
        } else if (key == "H" || key == "Height") {
            height = PDFStrToFloat(t);
        } else if (key == "BPC" || key == "BitsPerComponent") {
            bpc = PDFStrToFloat(t);
        } else if (key == "IM" || key == "ImageMask") {
            imageMask = t == "true";
        } else if (key == "F" || key == "Filter") {
            filtered = true;
            if (t == "[") // an array of filters: skip to its end
                while (!t.empty() && t != "]")
                    t = tokens_.Next();
        } else if (key == "CS" || key == "ColorSpace") {
            std::string cs = t[0] == '/' ? std::string(t.substr(1)) : std::string();
            if (cs == "G" || cs == "DeviceGray" || cs == "CalGray" || cs == "I" || cs == "Indexed")
                components = 1;
            else if (cs == "RGB" || cs == "DeviceRGB" || cs == "CalRGB")
                components = 3;
            else if (cs == "CMYK" || cs == "DeviceCMYK")
                components = 4;
            else if (!cs.empty()) {
                TPdfColorSpace space;
                if (space.Load(colorSpaces_.Key(cs)))
                    components = space.ComponentCount();
            }
            if (t == "[") // [/Indexed ...]: one component
                for (components = 1; !t.empty() && t != "]";)
                    t = tokens_.Next();
        } else if (t == "[") {
            while (!t.empty() && t != "]")
                t = tokens_.Next();
        }
        key.clear();
    }
    std::string_view s = tokens_.Content();
    size_t p = tokens_.Offset();
    if (p < s.size())
        ++p; // the single white-space character after ID
    auto isWhite = [](char c) {
        return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
    };
    auto endsHere = [&](size_t at) {
        // "EI" followed by white space, a delimiter or the end of the content.
        return at + 1 < s.size() && s[at] == 'E' && s[at + 1] == 'I' &&
               (at + 2 == s.size() || isWhite(s[at + 2]) || s[at + 2] == '/' || s[at + 2] == '[' ||
                s[at + 2] == '(' || s[at + 2] == '<' || s[at + 2] == '%');
    };
    if (imageMask) {
        components = 1;
        bpc = 1;
    }
    if (!filtered && width > 0 && height > 0 && bpc > 0 && components > 0) {
        double rowBytes = std::ceil(width * components * bpc / 8.0);
        double length = rowBytes * height;
        if (length < static_cast<double>(s.size() - p)) {
            size_t q = p + static_cast<size_t>(length);
            while (q < s.size() && isWhite(s[q]))
                ++q;
            if (endsHere(q)) {
                tokens_.SetOffset(q + 2);
                return;
            }
        }
    }
    for (size_t q = p; q + 1 < s.size(); ++q) {
        if (endsHere(q) && (q == p || isWhite(s[q - 1]))) {
            tokens_.SetOffset(q + 2);
            return;
        }
    }
    tokens_.SetOffset(s.size());
    throw ePDFContentError("Inline image without EI");
}

void TPDFParser::OpenTaggedSequence(std::string_view tag, std::string_view properties)
{
    mcStack_.push_back({currentLayer_});
    if (tag != "/OC")
        return;
    std::optional<int> layer = GroupLayer(properties);
    if (!layer)
        return;
    currentLayer_ = *layer;
    if (*layer >= 0 && *layer < static_cast<int>(layersMet_.size()))
        layersMet_[*layer] = true;
}

void TPDFParser::CloseTaggedSequence()
{
    if (mcStack_.empty()) {
        currentLayer_ = 1;
        return;
    }
    currentLayer_ = mcStack_.back().Layer;
    mcStack_.pop_back();
}

std::optional<int> TPDFParser::GroupLayer(std::string_view properties)
{
    std::string name(properties.empty() ? properties : properties.substr(1));
    auto memo = groupLayerByName_.find(name);
    if (memo != groupLayerByName_.end())
        return memo->second;

    std::optional<int> result;
    TPdfObject entry = properties_.Key(name);
    // Only a group given by reference counts; membership dictionaries leave the layer.
    if (entry.IsIndirect() && entry.IsDictionary() && entry.Key("Type").IsNameEqual("OCG")) {
        result = 1;
        auto listed = viewListObject_.find(entry.ReferenceText());
        if (listed != viewListObject_.end()) {
            auto layer = layerByObject_.find(listed->second);
            if (layer != layerByObject_.end())
                result = layer->second;
        }
    }
    groupLayerByName_.emplace(std::move(name), result);
    return result;
}

} // namespace tarn
