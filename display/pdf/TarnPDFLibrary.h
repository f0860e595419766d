#pragma once
// The program's one PDF engine object: the PDF library plus entity extraction. It owns the
// page parser and keeps every parsed page's entities in a store per document and page; the
// page source asks for a page to be parsed right after rendering it, and the vector viewer
// reads entities, layers and colours from the store.
//
// The store: entry 0 is reserved (document ID -1); a document gets the next entry at its
// first parse, and that position, its document index, also indexes the page parser's
// per-document arrays. Page slots are indexed by page number (slot 0 stays empty). A parsed
// page is shared between the parser and the store, never copied.

#include "display/pdf/QuickPDFParser.h"
#include "display/pdf/TarnPDFEntity.h"
#include "platform/core/Color.h"
#include "platform/core/Object.h"
#include "platform/pdf/PdfLibrary.h"

#include <functional>
#include <memory>
#include <vector>

namespace tarn {

using TTarnEnumerateEntityEvent =
    std::function<void(const TTarnPDFEntity& theEntity, TObject* Sender)>;

using TParsedPages = std::vector<TParsedPagePtr>;

struct TParseDocument {
    int DocID = -1;
    TPdfObject ConfigDict; // the default optional-content configuration; null until cached
    TParsedPages ParseResults;
};
using TParseDocumentArray = std::vector<TParseDocument>;

class TTarnPDFLibrary : public TPdfLibrary, public TObject {
public:
    TTarnPDFLibrary();
    ~TTarnPDFLibrary() override;

    int SelectDocument(int DocumentID) override;
    int SelectPage(int PageNumber) override;
    // Drops the document's store entry and page-parser entries, then removes it from the
    // library; the selection's document index is looked up again afterwards.
    int RemoveDocument(int DocumentID) override;

    // Store index of the document (the last entry with that ID); -1 when none.
    int FindDocument(int Document) const;
    // Parses one page into the store: 1 parsed now, 2 parsed before, 0 not parsed.
    int ParsePage(double DPI, int Page, int DocumentID);

    // Parsed flag of page APage of the selected document.
    bool GetPageParsed(int APage);
    void SetPageParsed(int APage, bool Value);
    bool Parsed(int ADoc, int APage) const;

    // Entity Ent_No of layer Layer on the selected document's page fPage.
    bool GetEntity(int Layer, int Ent_No, TTarnPDFEntity& theEntity);
    // Raises OnEnumerateEntity for every entity of the layer, in stored order.
    void EnumerateEntities(int Layer, int Page, int Document);
    bool HasEntities(int ALayer, int APage, int ADocIndex) const;
    // Stroke colour of the layer's first entity on the selected page; 0 when none.
    TColor getLayerColor(int Layer);
    // Entities of the last parsed page, all layers.
    int EntityCount() const;
    // APage counted from 0; 0 unless that page is flagged parsed.
    int GetPageEntityCount(int APage);

    TPdfObject GetConfigDictionary(int ADocIdx) const;
    void SetConfigDictionary(int ADocIdx, const TPdfObject& Value);

    int GetLayerOCG(int ALayer) const;
    int GetPageLayerCount(int APage) const;
    int GetPageLayerLayer(int APage, int ALayer) const;
    std::string GetPageLayerName(int APage, int ALayer) const;
    int GetPageLayerOCG(int APage, int ALayer) const;

    // The content the page parser parses next (set before ParsePage).
    void SetPageString(std::string content);
    TQuickPDFParser* PageParser() const { return fPDFParser.get(); }
    // Document index of the selected document; -1 when it is not in the store.
    int DocumentIndex() const { return fDocIdx; }
    const TParseDocumentArray& Store() const { return store_; }

    TTarnEnumerateEntityEvent OnEnumerateEntity;

private:
    const TParsedPage* StoredPage(int docIdx, int page) const;

    std::unique_ptr<TQuickPDFParser> fPDFParser;
    int fSelectedDoc = 0;
    int fDocIdx = -1;
    int fPage = 0;
    TParseDocumentArray store_;
};

} // namespace tarn
