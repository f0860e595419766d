#pragma once
// Hand-written PDF pages for the entity extraction tests: optional-content groups as
// objects 1..n (resource names /oc1../ocn), a default "Order" given as PDF text, a font /F1
// and whatever further page entries and resources a test needs.

#include "display/pdf/TarnPDFLibrary.h"
#include "tests/platform/pdf/PdfTestFile.h"

#include <string>
#include <vector>

namespace tarn::test {

struct TOcTestDoc {
    std::vector<std::string> Groups{"Layer"}; // names of the groups 1..n
    std::string Order = "[1 0 R]";            // the default configuration's "Order"
    std::vector<std::string> Contents{""};    // one page per content stream
    std::string PageEntries = "/MediaBox [0 0 612 792]";
    std::string Resources;       // more entries of the resources dictionary
    std::string FontEntries;     // more entries of its font dictionary
    std::string PropertyEntries; // more entries of its properties dictionary
    std::string ConfigEntries;   // more entries of the default configuration
    bool OptionalContent = true;
    std::vector<std::string> ExtraObjects; // objects n+2, n+3, ... (n+1 is the font)
};

inline std::string MakeOcTestPdf(const TOcTestDoc& doc)
{
    TPdfTestFile f;
    std::string ocgs, properties;
    for (size_t i = 0; i < doc.Groups.size(); ++i) {
        int n = f.Add("<< /Type /OCG /Name (" + doc.Groups[i] + ") >>");
        ocgs += std::to_string(n) + " 0 R ";
        properties += "/oc" + std::to_string(n) + " " + std::to_string(n) + " 0 R ";
    }
    int font = f.Add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    for (const auto& extra : doc.ExtraObjects)
        f.Add(extra);
    TPdfTestPages pages;
    pages.Contents = doc.Contents;
    pages.PageEntries = doc.PageEntries + " /Resources << /Properties << " + properties +
                        doc.PropertyEntries + " >> /Font << /F1 " + std::to_string(font) + " 0 R " +
                        doc.FontEntries + " >> " + doc.Resources + " >>";
    if (doc.OptionalContent)
        pages.CatalogEntries = "/OCProperties << /OCGs [" + ocgs + "] /D << /Order " + doc.Order +
                               " " + doc.ConfigEntries + " >> >>";
    return MakeTestPdf(f, pages);
}

// Loads the document and parses the page; the result of ParsePage.
inline int ParseTestPage(TTarnPDFLibrary& lib, int documentID, int page, double dpi)
{
    lib.SelectDocument(documentID);
    lib.SelectPage(page);
    lib.SetPageString(lib.GetPageContentToString());
    return lib.ParsePage(dpi, page, documentID);
}

// The stored entities of a parsed page.
inline const TParsedPage* StoredTestPage(const TTarnPDFLibrary& lib, int documentID, int page)
{
    int idx = lib.FindDocument(documentID);
    if (idx < 0 || page >= static_cast<int>(lib.Store()[idx].ParseResults.size()))
        return nullptr;
    return lib.Store()[idx].ParseResults[page].get();
}

} // namespace tarn::test
