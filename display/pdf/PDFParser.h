#pragma once
// The content-stream interpreter: turns the content of one PDF page into entities, one per
// painting or inline-image operator and one per string a text operator shows, each in the
// array of the optional-content layer current at that moment. Nothing is drawn; coordinates
// are transformed into the pixel grid of the page rendered at FDPI (origin top left, y
// downwards), the grid the page source renders, so entity points lie on the bitmap.
//
// One interpreter serves one page parse: the page parser fills the inputs, calls Parse and
// takes the outputs.

#include "display/pdf/PDFContentTokenizer.h"
#include "display/pdf/PDFExceptions.h"
#include "display/pdf/PDFGraphicsState.h"
#include "display/pdf/PDFLayers.h"
#include "display/pdf/PDFParsePicasso.h"
#include "display/pdf/TarnPDFEntity.h"
#include "platform/pdf/PdfColorSpace.h"
#include "platform/pdf/PdfFontCollection.h"
#include "platform/pdf/PdfLibrary.h"
#include "platform/pdf/PdfObject.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tarn {

// Colour-space objects are addressed by handle: this base plus their index in FIntCasts.
constexpr long long PDFColorSpaceHandleBase = 0x58000000;

// An operator token of up to three characters packed with its length into one number, so
// that the interpreter picks its handler with one switch instead of string comparisons;
// longer tokens, which name no operator, give 0.
constexpr uint32_t PDFOperatorCode(std::string_view op)
{
    if (op.size() > 3)
        return 0;
    uint32_t code = static_cast<uint32_t>(op.size()) << 24;
    for (size_t i = 0; i < op.size(); ++i)
        code |= static_cast<uint32_t>(static_cast<unsigned char>(op[i])) << (8 * i);
    return code;
}

class TPDFParser {
public:
    explicit TPDFParser(TPdfFontCollection* FontCollection);
    ~TPDFParser();
    TPDFParser(const TPDFParser&) = delete;
    TPDFParser& operator=(const TPDFParser&) = delete;

    // Inputs, set before Parse.
    int FDocument = 0;
    std::string_view FPageString;   // the decoded page content; must outlive Parse
    TPdfOCGStateList FOCGStateList; // the document's groups in the default view
    double FDPI = 0;                // 0 is taken as 1
    int FCropType = 2;              // 1 MediaBox, 2 CropBox, 3 BleedBox, 4 TrimBox, 5 ArtBox
    TPdfObject FPageDict;
    const TDocLayerOCGArray* FDocLayerOCGArray = nullptr;
    TTarnPDFEntityArrayByLayer FEntities; // one (empty) array per layer

    // Interprets the page. Afterwards FEntities holds each layer's entities, fEntityNo the
    // number emitted, FErrorDesc the error text or "", and LayerMet the layers whose groups
    // the content named.
    void Parse();

    int fEntityNo = 0;
    std::string FErrorDesc;
    bool LayerMet(int layer) const
    {
        return layer >= 0 && layer < static_cast<int>(layersMet_.size()) && layersMet_[layer];
    }

    // The device matrix: user space to page pixels.
    TPDFXForm CanvasMat;

private:
    void SetupPage();
    void InterpretContent();
    void Dispatch(std::string_view op);

    // Operand stack: pops from an empty stack give "" or 0.
    std::string_view PopToken();
    double PopNumber();
    TTarnRealPoint PopPoint();

    // Paths and emission.
    void BeginPathIfClosed();
    void SetCurrentPoint(TTarnRealPoint p)
    {
        gs_.XPos = p.X;
        gs_.YPos = p.Y;
    }
    void Emit(TTarnPDFEntityType kind);
    bool CurrentLayerTakesEntities() const;
    TTarnPDFEntity& NewEntity(TTarnPDFEntityType kind);
    void MakeRoom(TTarnPDFEntityArray& layer);
    void SkipInlineImage();

    // Graphics state and colour.
    void SaveState();
    void RestoreState();
    void SetLineWidth(double width);
    void ApplyExtGState(std::string_view name);
    bool ColorOperator(uint32_t code);
    std::string ResolveColorSpaceName(std::string_view operand);
    void SetColor(bool fill);
    std::string CastHandleName(const char* prefix, TPdfColorSpace* space);
    TPdfColorSpace* CastFromName(std::string_view name, size_t prefixLength) const;

    // Text.
    bool TextOperator(uint32_t code);
    void SelectFont();
    void ShowText();
    void NextLine(double tx, double ty);
    // The baseline angle of text drawn with a matrix of these first-row values; the last
    // answer is kept, as runs of strings share their matrix's rotation.
    struct TTextAngle {
        bool Known = false;
        double M11 = 0;
        double M12 = 0;
        double Radians = 0;
        int Degrees = 0; // whole degrees
    };
    const TTextAngle& TextAngle(double m11, double m12);

    // Optional content.
    void OpenTaggedSequence(std::string_view tag, std::string_view properties);
    void CloseTaggedSequence();
    std::optional<int> GroupLayer(std::string_view properties);

    TPdfFontCollection* FFontCol = nullptr;
    TPdfObject resources_;
    TPdfObject colorSpaces_, fonts_, extGStates_, properties_;

    TPDFContentTokenizer tokens_{std::string_view()};
    std::vector<std::string_view> stack_;
    int arrayCount_ = 0;
    TTextAngle textAngle_;
    double entitiesPerByte_ = -1; // in a sample of the content; -1 not yet sampled
    TTarnPDFGraphicsState gs_;
    std::vector<TTarnPDFGraphicsState> gsStack_;
    TTarnMCStack mcStack_;
    int currentLayer_ = 1;
    bool pathOpen_ = false;
    bool uncolouredGlyph_ = false;
    std::unique_ptr<TPDFParsePicasso> Picasso;

    // Colour-space objects met on this page; FIntCasts does not own them.
    std::vector<TPdfColorSpace*> FIntCasts;
    std::vector<std::unique_ptr<TPdfColorSpace>> FSeparationColors, FLabColors, FDeviceNColors,
        FIndexedColors;

    // Per-page memos: resource lookups answer the same for the whole page.
    std::unordered_map<std::string, std::optional<int>> groupLayerByName_;
    std::unordered_map<std::string, int> viewListObject_; // "12 0 R" -> object number
    std::unordered_map<int, int> layerByObject_;          // object number -> first layer
    std::unordered_map<std::string, std::string> spaceNameByOperand_;
    std::unordered_map<std::string, TPdfObject> fontByName_;
    std::vector<bool> layersMet_;
};

} // namespace tarn
