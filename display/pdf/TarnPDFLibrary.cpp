/*
 * Ties the PDF library's documents to the page parser and to a store of parsed pages. Selecting a
 * document looks up its store index and hands it to the parser, so both sides index their
 * per-document arrays alike; ParsePage adds the store entry at a document's first parse and puts
 * the parser's result in the page's slot. The lookups by entity, layer and colour then read the
 * store through StoredPage, which turns a bad index or an unparsed page into null. Removal has to
 * drop a document from parser and store together, or the shared index would point at another
 * document.
 */
#include "display/pdf/TarnPDFLibrary.h"

namespace tarn {

TTarnPDFLibrary::TTarnPDFLibrary() : fPDFParser(std::make_unique<TQuickPDFParser>())
{
    store_.push_back(TParseDocument{}); // the reserved entry, document ID -1
}

TTarnPDFLibrary::~TTarnPDFLibrary() = default;

int TTarnPDFLibrary::SelectDocument(int DocumentID)
{
    int result = TPdfLibrary::SelectDocument(DocumentID);
    fSelectedDoc = DocumentID;
    fDocIdx = FindDocument(DocumentID);
    fPDFParser->SetDocument(fDocIdx);
    return result;
}

int TTarnPDFLibrary::SelectPage(int PageNumber)
{
    int result = TPdfLibrary::SelectPage(PageNumber);
    fPage = PageNumber;
    return result;
}

int TTarnPDFLibrary::RemoveDocument(int DocumentID)
{
    int index = FindDocument(DocumentID);
    // The index has to be found before anything is erased, as the entry itself carries the ID.
    // With documents at 1, 2 and 3 and the last one selected, removing the first moves the
    // selected one to 2. Index 0 is left alone, being the reserved entry.
    if (index > 0) {
        fPDFParser->RemoveDocument(index);
        store_.erase(store_.begin() + index);
    }
    int result = TPdfLibrary::RemoveDocument(DocumentID);
    // Later documents moved down one index: the selection's index is looked up again so its
    // lookups keep reading its own entries.
    fSelectedDoc = SelectedDocument();
    fDocIdx = FindDocument(fSelectedDoc);
    fPDFParser->SetDocument(fDocIdx);
    return result;
}

int TTarnPDFLibrary::FindDocument(int Document) const
{
    // The reserved entry takes part in the search, so looking up ID -1 gives 0 and not -1.
    for (int i = static_cast<int>(store_.size()) - 1; i >= 0; --i)
        if (store_[i].DocID == Document)
            return i;
    return -1;
}

int TTarnPDFLibrary::ParsePage(double DPI, int Page, int DocumentID)
{
    if (SelectDocument(DocumentID) != 1)
        return 0;
    SelectPage(Page);
    // SelectDocument has left -1 here for a document without an entry. The new slots run from 0 to
    // the page count: 12 pages take 13 slots, and page 12 sits at index 12.
    if (fDocIdx == -1) {
        TParseDocument entry;
        entry.DocID = DocumentID;
        entry.ParseResults.resize(static_cast<size_t>(PageCount()) + 1);
        store_.push_back(std::move(entry));
        fDocIdx = static_cast<int>(store_.size()) - 1;
        fPDFParser->SetDocument(fDocIdx);
        fPDFParser->SetArrayLengths(fDocIdx, PageCount());
    }
    int result = fPDFParser->ParsePage(DPI, Page, this);
    // With another result the slot stays as it was, so a page parsed before keeps its entities.
    if (result == 1) {
        TParsedPages& pages = store_[fDocIdx].ParseResults;
        if (Page >= 1) {
            if (static_cast<int>(pages.size()) <= Page)
                pages.resize(static_cast<size_t>(Page) + 1);
            pages[Page] = fPDFParser->FEntities;
        }
    }
    return result;
}

bool TTarnPDFLibrary::GetPageParsed(int APage)
{
    if (fDocIdx == -1)
        fDocIdx = FindDocument(fSelectedDoc);
    if (fDocIdx == -1)
        return false;
    return fPDFParser->GetDocPageParsed(fDocIdx, APage);
}

void TTarnPDFLibrary::SetPageParsed(int APage, bool Value)
{
    if (fDocIdx == -1)
        fDocIdx = FindDocument(fSelectedDoc);
    if (fDocIdx == -1)
        return;
    fPDFParser->SetDocPageParsed(fDocIdx, APage, Value);
}

bool TTarnPDFLibrary::Parsed(int ADoc, int APage) const
{
    return fPDFParser->Parsed(ADoc, APage);
}

// The pointer is borrowed and lasts only while something holds the page, so a caller that lets
// other code change the store must take the shared pointer first.
const TParsedPage* TTarnPDFLibrary::StoredPage(int docIdx, int page) const
{
    if (docIdx < 0 || docIdx >= static_cast<int>(store_.size()))
        return nullptr;
    const TParsedPages& pages = store_[docIdx].ParseResults;
    if (page < 0 || page >= static_cast<int>(pages.size()))
        return nullptr;
    return pages[page].get();
}

bool TTarnPDFLibrary::GetEntity(int Layer, int Ent_No, TTarnPDFEntity& theEntity)
{
    fDocIdx = FindDocument(fSelectedDoc);
    const TParsedPage* page = StoredPage(fDocIdx, fPage);
    if (!page || Ent_No < 0 || Ent_No >= page->EntityCount())
        return false;
    // Ent_No counts across the whole page, not within the layer: if number 5 lies in layer 2,
    // asking for it in layer 1 gives false.
    const TEntityLocation& at = page->ByNumber[Ent_No];
    if (at.Layer != Layer || at.Layer < 0)
        return false;
    theEntity.CopyEntity(page->Layers[at.Layer][at.Index]);
    return true;
}

void TTarnPDFLibrary::EnumerateEntities(int Layer, int Page, int Document)
{
    const int docIdx = FindDocument(Document);
    if (!StoredPage(docIdx, Page) || !OnEnumerateEntity)
        return;
    // Held while the handler runs, which may change the store.
    TParsedPagePtr page = store_[docIdx].ParseResults[Page];
    if (Layer < 1 || Layer >= static_cast<int>(page->Layers.size()))
        return;
    for (const TTarnPDFEntity& e : page->Layers[Layer])
        OnEnumerateEntity(e, this);
}

bool TTarnPDFLibrary::HasEntities(int ALayer, int APage, int ADocIndex) const
{
    const TParsedPage* page = StoredPage(ADocIndex, APage);
    return page && ALayer >= 1 && ALayer < static_cast<int>(page->Layers.size()) &&
           !page->Layers[ALayer].empty();
}

TColor TTarnPDFLibrary::getLayerColor(int Layer)
{
    const TParsedPage* page = StoredPage(FindDocument(fSelectedDoc), fPage);
    if (!page || Layer < 0 || Layer >= static_cast<int>(page->Layers.size()) ||
        page->Layers[Layer].empty())
        return 0;
    return page->Layers[Layer].front().FStrokeColor;
}

int TTarnPDFLibrary::EntityCount() const
{
    return fPDFParser->FEntities ? fPDFParser->FEntities->EntityCount() : 0;
}

int TTarnPDFLibrary::GetPageEntityCount(int APage)
{
    // The flag is asked for first also because GetPageParsed fills in fDocIdx, which StoredPage
    // needs. APage 4 is page 5 in the store.
    if (!GetPageParsed(APage + 1))
        return 0;
    const TParsedPage* page = StoredPage(fDocIdx, APage + 1);
    return page ? page->EntityCount() : 0;
}

TPdfObject TTarnPDFLibrary::GetConfigDictionary(int ADocIdx) const
{
    if (ADocIdx < 0 || ADocIdx >= static_cast<int>(store_.size()))
        return {};
    return store_[ADocIdx].ConfigDict;
}

void TTarnPDFLibrary::SetConfigDictionary(int ADocIdx, const TPdfObject& Value)
{
    if (ADocIdx >= 0 && ADocIdx < static_cast<int>(store_.size()))
        store_[ADocIdx].ConfigDict = Value;
}

int TTarnPDFLibrary::GetLayerOCG(int ALayer) const
{
    return fPDFParser->GetLayerOCG(ALayer);
}

int TTarnPDFLibrary::GetPageLayerCount(int APage) const
{
    return fPDFParser->GetPageLayerCount(APage);
}

int TTarnPDFLibrary::GetPageLayerLayer(int APage, int ALayer) const
{
    return fPDFParser->GetPageLayerLayer(APage, ALayer);
}

std::string TTarnPDFLibrary::GetPageLayerName(int APage, int ALayer) const
{
    return fPDFParser->GetPageLayerName(APage, ALayer);
}

int TTarnPDFLibrary::GetPageLayerOCG(int APage, int ALayer) const
{
    return fPDFParser->GetPageLayerOCG(APage, ALayer);
}

void TTarnPDFLibrary::SetPageString(std::string content)
{
    fPDFParser->SetPageString(std::move(content));
}

} // namespace tarn
