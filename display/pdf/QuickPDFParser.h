#pragma once
// The page parser of the PDF library: per-document bookkeeping (which pages are parsed, the
// document's layer table, the layers each page uses), and for one page it builds the layer
// table, runs the content interpreter and keeps the entities it emitted.
//
// Documents are addressed by their document index, their position in the library's entity
// store (index 0 is the store's reserved entry). Pages are numbered from 1 unless a name
// says otherwise.

#include "display/pdf/PDFLayers.h"
#include "display/pdf/TarnPDFEntity.h"
#include "platform/core/Object.h"
#include "platform/pdf/PdfLibrary.h"

#include <string>

namespace tarn {

class TTarnPDFLibrary;

class TQuickPDFParser : public TObject {
public:
    TQuickPDFParser();
    ~TQuickPDFParser() override;

    // Parses page APage (clamped to the document's pages) of the library's selected document
    // unless it is flagged parsed: 1 parsed now, 2 parsed before (left as it was), 0 not
    // parsed (no library, no pages, or no current document).
    int ParsePage(double DPI, int APage, TTarnPDFLibrary* QuickPDF);

    // Parsed flags; a document or page outside the arrays reads false and is not written.
    bool GetDocPageParsed(int ADoc, int APage) const;
    void SetDocPageParsed(int ADoc, int APage, bool Value);
    // True when a page of ADoc other than APage is flagged parsed.
    bool Parsed(int ADoc, int APage) const;
    // Drops the document's entries; later documents move down one index.
    void RemoveDocument(int ADoc);
    // Sizes the document's page-layer lists, layer table and parsed flags to APageCount.
    void SetArrayLengths(int ADoc, int APageCount);

    int Document() const { return FDocument; }
    // A new index above 0 lengthens the per-document arrays to hold it.
    void SetDocument(int Value);

    // The content of the page to parse next (decoded page content, set by the page source).
    void SetPageString(std::string Value) { FPageString = std::move(Value); }
    const std::string& PageString() const { return FPageString; }

    // Layer accessors of the current document: the layer table by layer number and the
    // layers used on a page, APage counted from 0.
    int GetLayerOCG(int ALayer) const;
    int GetPageLayerCount(int APage) const;
    int GetPageLayerLayer(int APage, int ALayer) const;
    std::string GetPageLayerName(int APage, int ALayer) const;
    int GetPageLayerOCG(int APage, int ALayer) const;

    // Results of the last page parse.
    std::string FLastRenderError;
    std::string FOperandString;
    TParsedPagePtr FEntities;
    int FRenderCropType = 2;
    TPdfOCGConfigOrderItems OrderItems;

private:
    void ParseSelectedPage(double DPI, int cropType);
    void BuildLayerTable(int count);
    const TLayerArray* PageLayers(int APage) const;

    TTarnPDFLibrary* FQuickPDF = nullptr;
    TDocLayerOCGArray FDocLayerOCGArray;
    TDocPageLayerArray FDocPageLayerArray;
    TDocPageParsedArray FDocPageParsedArray;
    int FDocument = 0;
    std::string FPageString;
};

} // namespace tarn
