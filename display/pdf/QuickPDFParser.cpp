/*
 * Keeps, per document, the parsed flags, the layer table and the layers met on each page, and
 * turns one page's content into entities grouped by layer. The caller makes a document current
 * with SetDocument and supplies the content with SetPageString before ParsePage, which selects the
 * page and hands over to ParseSelectedPage. That builds the layer table first, because the
 * interpreter is given it, then stores the layers met and replaces FEntities. The three arrays
 * share the document index, and the accessors at the end read them without parsing.
 */
#include "display/pdf/QuickPDFParser.h"

#include "display/pdf/PDFParser.h"
#include "display/pdf/TarnPDFLibrary.h"
#include "platform/core/ScopeExit.h"
#include "platform/pdf/PdfFontCollection.h"

#include <algorithm>

namespace tarn {

TQuickPDFParser::TQuickPDFParser()
    : FDocLayerOCGArray(1), FDocPageLayerArray(1), FDocPageParsedArray(1)
{
}

TQuickPDFParser::~TQuickPDFParser() = default;

void TQuickPDFParser::SetDocument(int Value)
{
    if (Value == FDocument)
        return;
    FDocument = Value;
    if (Value > 0) {
        // Index 0 has a slot too, so document 3 needs 4 entries. The arrays only grow here, which
        // keeps the entries of higher documents when a lower one becomes current.
        auto need = static_cast<size_t>(Value) + 1;
        if (FDocLayerOCGArray.size() < need)
            FDocLayerOCGArray.resize(need);
        if (FDocPageLayerArray.size() < need)
            FDocPageLayerArray.resize(need);
        if (FDocPageParsedArray.size() < need)
            FDocPageParsedArray.resize(need);
    }
}

void TQuickPDFParser::SetArrayLengths(int ADoc, int APageCount)
{
    if (ADoc < 0 || APageCount < 0)
        return;
    auto count = static_cast<size_t>(APageCount);
    if (static_cast<size_t>(ADoc) < FDocPageLayerArray.size())
        FDocPageLayerArray[ADoc].resize(count);
    // This size holds only until the next parse, when BuildLayerTable gives the table one entry
    // per order item plus one.
    if (static_cast<size_t>(ADoc) < FDocLayerOCGArray.size())
        FDocLayerOCGArray[ADoc].resize(count);
    if (static_cast<size_t>(ADoc) < FDocPageParsedArray.size())
        FDocPageParsedArray[ADoc].resize(count, false);
}

bool TQuickPDFParser::GetDocPageParsed(int ADoc, int APage) const
{
    if (ADoc < 0 || ADoc >= static_cast<int>(FDocPageParsedArray.size()))
        return false;
    const TPageParsedArray& flags = FDocPageParsedArray[ADoc];
    // Flag 0 belongs to page 1; the range test comes first so that page 0 never indexes -1.
    return APage >= 1 && APage <= static_cast<int>(flags.size()) && flags[APage - 1];
}

void TQuickPDFParser::SetDocPageParsed(int ADoc, int APage, bool Value)
{
    if (ADoc < 0 || ADoc >= static_cast<int>(FDocPageParsedArray.size()))
        return;
    TPageParsedArray& flags = FDocPageParsedArray[ADoc];
    if (APage >= 1 && APage <= static_cast<int>(flags.size()))
        flags[APage - 1] = Value;
}

bool TQuickPDFParser::Parsed(int ADoc, int APage) const
{
    if (ADoc < 0 || ADoc >= static_cast<int>(FDocPageParsedArray.size()))
        return false;
    const TPageParsedArray& flags = FDocPageParsedArray[ADoc];
    for (size_t i = 0; i < flags.size(); ++i)
        if (flags[i] && static_cast<int>(i) + 1 != APage)
            return true;
    return false;
}

void TQuickPDFParser::RemoveDocument(int ADoc)
{
    // All three arrays must lose the same index, or a later document would be paired with another
    // one's flags or layers.
    auto drop = [ADoc](auto& array) {
        if (ADoc >= 0 && ADoc < static_cast<int>(array.size()))
            array.erase(array.begin() + ADoc);
    };
    drop(FDocLayerOCGArray);
    drop(FDocPageLayerArray);
    drop(FDocPageParsedArray);
}

int TQuickPDFParser::ParsePage(double DPI, int APage, TTarnPDFLibrary* QuickPDF)
{
    FLastRenderError.clear();
    FQuickPDF = QuickPDF;
    if (!QuickPDF)
        return 0;
    const int pageCount = QuickPDF->PageCount();
    if (pageCount < 1 || FDocument < 0 || FDocument >= static_cast<int>(FDocPageParsedArray.size()))
        return 0;
    const int remembered = QuickPDF->SelectedPage();
    // std::clamp needs its low bound not above its high one, which the page count test ensures.
    // With 5 pages, a request for 0 parses page 1 and one for 9 parses page 5.
    APage = std::clamp(APage, 1, pageCount);
    QuickPDF->SelectPage(APage);

    // The remembered page is selected again however the parse ends.
    int reselectPage = remembered;
    // The guard refers to reselectPage, so the value it has on return counts; the variable must be
    // declared before the guard to outlive it.
    const TScopeExit reselect([library = QuickPDF, &reselectPage] {
        library->SelectPage(reselectPage);
    });

    TPageParsedArray& flags = FDocPageParsedArray[FDocument];
    while (static_cast<int>(flags.size()) < APage)
        flags.push_back(false);
    // On this path FEntities and FOperandString still describe whichever page was parsed last,
    // which may be another one.
    if (flags[APage - 1]) {
        reselectPage = APage; // a page parsed before stays selected
        return 2;
    }
    ParseSelectedPage(DPI, FRenderCropType);
    // Set only after the parse returns, so an exception leaves the page unflagged. An error text
    // from the interpreter does not hold the flag back: the result is still 1.
    FDocPageParsedArray[FDocument][APage - 1] = true;
    return 1;
}

void TQuickPDFParser::BuildLayerTable(int count)
{
    TLayerOCGArray& table = FDocLayerOCGArray[FDocument];
    // Layer numbers start at 1 and entry 0 stays blank: a count of 3 gives 4 entries, and layer n
    // takes its label from OrderItems[n - 1].
    table.assign(static_cast<size_t>(count) + 1, TLayerOCGArrayEntry{});

    // The configuration is cached at the document's first parse and never replaced.
    if (FQuickPDF->GetConfigDictionary(FDocument).IsNull())
        FQuickPDF->SetConfigDictionary(FDocument, FQuickPDF->GetOCGConfigDictionary(1));
    TPdfObject config = FQuickPDF->GetConfigDictionary(FDocument);
    TPdfObject order = config.Key("Order");
    OrderItems.clear();
    if (order.IsArray())
        OrderItems = FQuickPDF->BuildOCGConfigOrderItems(order, 1);

    for (int n = 1; n <= count; ++n) {
        TLayerOCGArrayEntry& entry = table[n];
        if (n - 1 >= static_cast<int>(OrderItems.size()))
            continue;
        const TPdfOCGConfigOrderItem& item = OrderItems[n - 1];
        entry.Name = item.ItemLabel;
        // Items of another type keep just their label, with no group looked up for them.
        if (item.ItemType == 1) {
            entry.OCG = FQuickPDF->GetOptionalContentGroupIDFor(item.ItemOCG);
            entry.ObjectNumber =
                entry.OCG != 0 ? FQuickPDF->GetOptionalContentGroupObjectNumber(entry.OCG) : -1;
        }
    }
}

void TQuickPDFParser::ParseSelectedPage(double DPI, int cropType)
{
    const int count = FQuickPDF->GetOCGConfigOrderCount(1);
    BuildLayerTable(count);

    TPdfFontCollection fonts;
    TPDFParser parser(&fonts);
    parser.FDocument = FDocument;
    parser.FPageString = FPageString;
    parser.FOCGStateList = FQuickPDF->GetOCGStateList();
    parser.FDPI = DPI;
    parser.FCropType = cropType;
    parser.FPageDict = FQuickPDF->PageDictionary();
    parser.FDocLayerOCGArray = &FDocLayerOCGArray;
    // The same count sizes the layer table, so a layer number indexes both, with slot 0 spare.
    parser.FEntities.assign(static_cast<size_t>(count) + 1, TTarnPDFEntityArray());
    // Without "Order" items no layer can receive an entity, so nothing is interpreted.
    if (count > 0)
        parser.Parse();

    const int page = FQuickPDF->SelectedPage();
    TPageLayerArray& pageLayers = FDocPageLayerArray[FDocument];
    if (pageLayers.empty())
        pageLayers.resize(static_cast<size_t>(FQuickPDF->PageCount()));
    if (static_cast<int>(pageLayers.size()) < page)
        pageLayers.resize(static_cast<size_t>(page));
    TLayerArray& used = pageLayers[page - 1];
    // A page whose flag was reset is parsed again, so the layers of its earlier run must go first.
    used.clear();
    const TLayerOCGArray& table = FDocLayerOCGArray[FDocument];
    for (int n = 1; n < static_cast<int>(table.size()); ++n)
        if (parser.LayerMet(n))
            used.push_back({n, table[n].OCG, table[n].Name});

    FOperandString = std::move(FPageString);
    // A moved-from string has unspecified content; clearing it keeps leftovers out of the next
    // parse.
    FPageString.clear();
    auto parsed = std::make_shared<TParsedPage>();
    parsed->LayerUsed.assign(table.size(), false);
    for (const TLayerArrayEntry& entry : used)
        parsed->LayerUsed[entry.LayerNo] = true;
    parsed->Layers = std::move(parser.FEntities);
    parsed->IndexEntities();
    // The page is complete and indexed before FEntities points to it, and a holder of the earlier
    // pointer keeps the earlier page.
    FEntities = std::move(parsed);
    FLastRenderError = parser.FErrorDesc;
}

int TQuickPDFParser::GetLayerOCG(int ALayer) const
{
    if (FDocument < 0 || FDocument >= static_cast<int>(FDocLayerOCGArray.size()))
        return -1;
    const TLayerOCGArray& table = FDocLayerOCGArray[FDocument];
    if (ALayer < 0 || ALayer >= static_cast<int>(table.size()))
        return -1;
    return table[ALayer].OCG;
}

const TLayerArray* TQuickPDFParser::PageLayers(int APage) const
{
    if (FDocument < 0 || FDocument >= static_cast<int>(FDocPageLayerArray.size()))
        return nullptr;
    const TPageLayerArray& pages = FDocPageLayerArray[FDocument];
    if (APage < 0 || APage >= static_cast<int>(pages.size()))
        return nullptr;
    // Index 0 is page 1, as stored by ParseSelectedPage. The pointer leads into
    // FDocPageLayerArray, so it must not be kept across a parse or a resize.
    return &pages[APage];
}

int TQuickPDFParser::GetPageLayerCount(int APage) const
{
    const TLayerArray* layers = PageLayers(APage);
    return layers ? static_cast<int>(layers->size()) : 0;
}

int TQuickPDFParser::GetPageLayerLayer(int APage, int ALayer) const
{
    const TLayerArray* layers = PageLayers(APage);
    if (!layers || ALayer < 0 || ALayer >= static_cast<int>(layers->size()))
        return -1;
    // ALayer is a position in the page's list, not a layer number: when a page uses layers 2 and
    // 5, position 1 answers 5.
    return (*layers)[ALayer].LayerNo;
}

std::string TQuickPDFParser::GetPageLayerName(int APage, int ALayer) const
{
    const TLayerArray* layers = PageLayers(APage);
    if (!layers || ALayer < 0 || ALayer >= static_cast<int>(layers->size()))
        return {};
    return (*layers)[ALayer].Name;
}

int TQuickPDFParser::GetPageLayerOCG(int APage, int ALayer) const
{
    const TLayerArray* layers = PageLayers(APage);
    if (!layers || ALayer < 0 || ALayer >= static_cast<int>(layers->size()))
        return -1;
    // This is the copy stored when the page was parsed, so rebuilding the layer table for another
    // page does not alter it.
    return (*layers)[ALayer].OCG;
}

} // namespace tarn
