// Text operators of the content interpreter: text and line matrices, font selection and one
// text entity per shown string.

#include "display/pdf/PDFParser.h"

#include "Components/oem/TarnNumbers.h"
#include "Components/oem/TarnStrings.h"
#include "platform/pdf/PdfStrings.h"

#include <bit>
#include <cmath>

namespace tarn {

namespace {

constexpr double DegreesPerRadian = 57.29577951308232;

// Tells reference text such as "12 0 R" from a resource name such as "/F1". The length test comes
// first because size() - 2 would wrap around for shorter strings.
bool EndsWithReferenceMark(const std::string& s)
{
    return s.size() >= 2 && s.compare(s.size() - 2, 2, " R") == 0;
}

} // namespace

// Returns false, with nothing popped, for a code that is no text operator. Operands come off the
// stack last first, hence the reversed order of the reads below.
bool TPDFParser::TextOperator(uint32_t code)
{
    switch (code) {
    case PDFOperatorCode("BT"):
        gs_.TM = gs_.TLM = TPDFXForm::Identity();
        return true;
    case PDFOperatorCode("Tf"): {
        double size = PopNumber();
        gs_.TextSize = size;
        gs_.TextFont = std::string(PopToken());
        SelectFont();
        return true;
    }
    case PDFOperatorCode("Tm"): {
        double f = PopNumber(), e = PopNumber(), d = PopNumber(), c = PopNumber(), b = PopNumber(),
               a = PopNumber();
        gs_.TM = gs_.TLM = TPDFXForm{a, b, c, d, e, f};
        return true;
    }
    case PDFOperatorCode("Td"): {
        double ty = PopNumber(), tx = PopNumber();
        NextLine(tx, ty);
        return true;
    }
    case PDFOperatorCode("TD"): {
        double ty = PopNumber(), tx = PopNumber();
        // "0 -14 TD" sets a leading of 14, so a later T* moves down by the same 14.
        gs_.TextLeading = -ty;
        NextLine(tx, ty);
        return true;
    }
    case PDFOperatorCode("T*"):
        NextLine(0, -gs_.TextLeading);
        return true;
    case PDFOperatorCode("Tc"):
        gs_.CharSpacing = PopNumber();
        return true;
    case PDFOperatorCode("Tw"):
        gs_.WordSpacing = PopNumber();
        return true;
    case PDFOperatorCode("Tz"):
        gs_.TextScaling = PopNumber();
        return true;
    case PDFOperatorCode("TL"):
        gs_.TextLeading = PopNumber();
        return true;
    case PDFOperatorCode("Ts"):
        gs_.TextRise = PopNumber();
        return true;
    case PDFOperatorCode("Tr"):
        gs_.TextRenderingMode = static_cast<int>(Round(PopNumber()));
        return true;
    case PDFOperatorCode("Tj"):
        // arrayCount_ tells ShowText how many entries at the top of the stack belong to the
        // operator; a single string counts as one.
        arrayCount_ = 1;
        ShowText();
        return true;
    case PDFOperatorCode("'"):
        NextLine(0, -gs_.TextLeading);
        arrayCount_ = 1;
        ShowText();
        return true;
    case PDFOperatorCode("\""): {
        NextLine(0, -gs_.TextLeading);
        // The string lies above both spacings, so it is set aside and pushed back for ShowText.
        // With operands 2 1 (Hi), CharSpacing becomes 1 and WordSpacing 2.
        std::string_view text = PopToken();
        gs_.CharSpacing = PopNumber();
        gs_.WordSpacing = PopNumber();
        stack_.push_back(text);
        arrayCount_ = 1;
        ShowText();
        return true;
    }
    case PDFOperatorCode("TJ"):
        if (arrayCount_ > 0)
            ShowText();
        return true;
    default:
        return false;
    }
}

// Moves relative to the start of the current line, not to the end of the text shown. The offset is
// scaled by the line matrix: with {2, 0, 0, 2, 100, 700}, a move of (10, -12) puts the new line at
// (120, 676).
void TPDFParser::NextLine(double tx, double ty)
{
    gs_.TLM = TPDFXForm{1, 0, 0, 1, tx, ty} * gs_.TLM;
    gs_.TM = gs_.TLM;
    gs_.TextRotation = 0;
}

// Makes the font named in gs_ the current one of FFontCol, looking it up once per page and name. A
// failed lookup is remembered too, as a null object.
void TPDFParser::SelectFont()
{
    if (!FFontCol || gs_.TextFont.empty())
        return;
    const std::string& name = gs_.TextFont;
    auto memo = fontByName_.find(name);
    if (memo == fontByName_.end()) {
        TPdfObject font;
        if (EndsWithReferenceMark(name)) {
            // Works on a copy because NextToken takes the token off its argument; the two calls
            // give object number and generation, 12 and 0 for "12 0 R".
            std::string text = name;
            int number = StrToIntDef(NextToken(text, ' '), 0);
            int generation = StrToIntDef(NextToken(text, ' '), 0);
            font = FPageDict.DocumentObject(number, generation);
        } else if (resources_.IsDictionary() && name[0] == '/') {
            font = fonts_.Key(name.substr(1));
        }
        memo = fontByName_.emplace(name, font).first;
    }
    // A font that cannot be found leaves the current font as it was.
    FFontCol->LoadFont(memo->second);
}

const TPDFParser::TTextAngle& TPDFParser::TextAngle(double m11, double m12)
{
    // Compared bit for bit: signed zeros give other angles.
    TTextAngle& last = textAngle_;
    if (last.Known && std::bit_cast<uint64_t>(last.M11) == std::bit_cast<uint64_t>(m11) &&
        std::bit_cast<uint64_t>(last.M12) == std::bit_cast<uint64_t>(m12))
        return last;
    last.Known = true;
    last.M11 = m11;
    last.M12 = m12;
    // Device y runs downwards, so m12 is negated to count angles anticlockwise: m11 = 0 and m12 =
    // -1 give 90 degrees.
    last.Radians = std::atan2(-m12, m11);
    last.Degrees = static_cast<int>(Round(last.Radians * DegreesPerRadian));
    return last;
}

// Emits an entity for each string among the top arrayCount_ stack entries and sums the numbers
// between them into one shift of the text matrix. CanvasMat serves as the glyph matrix meanwhile
// and must be put back at the end.
void TPDFParser::ShowText()
{
    const int n = arrayCount_;
    if (!FFontCol || !FFontCol->HasCurrentFont() || gs_.TextSize == 0)
        return;
    Picasso->NullPath();
    gs_.FillMode = pfUnknown;

    const TPdfFontInfo& font = FFontCol->CurrentFont();
    const TPDFXForm saved = CanvasMat;
    CanvasMat = gs_.TM * CanvasMat;
    // Glyph units per text unit. A Type 3 font brings its own FontMatrix, which already does that
    // scaling, so k is 1 there.
    double k = 1000;
    if (font.IsType3) {
        const double* m = font.FontMatrix;
        CanvasMat = TPDFXForm{m[0], m[1], m[2], m[3], m[4], m[5]} * CanvasMat;
        k = 1;
    }
    const double th = gs_.TextScaling / 100.0;
    CanvasMat = TPDFXForm{gs_.TextSize / k * th, 0, 0, gs_.TextSize / k, 0, 0} * CanvasMat;
    const double s = font.FontMatrixScale;

    // Displacement in thousandths of text space; horizontal scaling is applied once, when
    // the text matrix moves.
    double displacement = 0;
    // The strings of one operator share the matrix, so their angle is looked up once.
    const TTextAngle* angle = nullptr;
    // Clamped to what the stack holds, so the start index cannot wrap below zero.
    const size_t count = std::min(static_cast<size_t>(std::max(n, 0)), stack_.size());
    for (size_t i = stack_.size() - count; i < stack_.size(); ++i) {
        std::string_view entry = stack_[i];
        if (!entry.empty() && (entry[0] == '(' || entry[0] == '<')) {
            // Only the string is passed over; numbers still count, so the text matrix moves the
            // same whether or not the layer takes entities.
            if (!CurrentLayerTakesEntities())
                continue;
            if (!angle)
                angle = &TextAngle(CanvasMat.eM11, CanvasMat.eM12);
            gs_.TextRotation = angle->Radians;
            TTarnPDFEntity& e = NewEntity(pde_Text);
            e.fPath.push_back({{CanvasMat.eDx, CanvasMat.eDy}, ept_Move});
            e.FText = PdfContentStringToUtf8(entry);
            e.FTextFont = gs_.TextFont;
            e.FTextSize = gs_.TextSize;
            e.FTextScaling = gs_.TextScaling;
            e.FTextMode = gs_.TextRenderingMode;
            e.FFillMode = pfUnknown;
            e.FTextRotation = angle->Degrees;
        } else if (s != 0) {
            // k and s cancel out in the shift below: with s = 1, size 12 and full scaling, the
            // number 200 gives -200, then -200 * 12 / 1000 = -2.4.
            displacement -= PDFStrToFloat(entry) * k / 1000.0 / s;
        }
    }
    if (displacement != 0) {
        const double shift = displacement * gs_.TextSize * s / k * th;
        if (font.IsVertical)
            gs_.TM = TPDFXForm{1, 0, 0, 1, 0, shift} * gs_.TM;
        else
            gs_.TM = TPDFXForm{1, 0, 0, 1, shift, 0} * gs_.TM;
    }

    CanvasMat = saved;
    arrayCount_ = 0;
    const int mode = gs_.TextRenderingMode;
    // These rendering modes fill the glyphs; the others leave FillMode at pfUnknown, set above.
    if (mode == 0 || mode == 2 || mode == 4 || mode == 6)
        gs_.FillMode = pfWinding;
    if (mode >= 4 && mode <= 7)
        Picasso->SetClippingPath(pfWinding);
}

} // namespace tarn
