/*
 * Checks how the PDF library stores what it parses: a document gets a store entry once one of its
 * pages is parsed, with a slot and a flag per page and a cached configuration. The tests load a
 * small generated PDF from memory, parse pages through a helper and read entities, layers and
 * flags back. Readers such as GetEntity work on the selected document and page, so loading,
 * parsing and selecting have to come first. The later tests remove documents and check that store
 * positions shift while the data stays with its owner.
 */
#include "display/pdf/TarnPDFLibrary.h"
#include "tests/display/pdf/PdfParseTestDoc.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

using test::TOcTestDoc;

// Two groups A (layer 1) and B (layer 2); page 1 holds a red stroke in A and two entities in
// B, page 2 one entity in A.
std::string TwoLayerPdf(int extraLayers = 0)
{
    // With extraLayers = 2 the order reads [1 0 R 2 0 R (Label0) (Label1)]. A label takes a layer
    // number just as a group does, so that document has four layers although its pages draw in
    // two.
    TOcTestDoc doc;
    doc.Groups = {"A", "B"};
    std::string order = "[1 0 R 2 0 R";
    for (int i = 0; i < extraLayers; ++i)
        order += " (Label" + std::to_string(i) + ")";
    doc.Order = order + "]";
    // Entities are numbered from 0 across the page, not per layer: the stroke in A is 0, the
    // rectangle in B is 1 and the line in B is 2. RG sets the stroke colour alone, so the blue
    // expected for layer B comes from its stroke colour, not from the rectangle's default black
    // fill.
    doc.Contents = {"/OC /oc1 BDC 1 0 0 RG 0 0 m 10 0 l S EMC "
                    "/OC /oc2 BDC 0 0 1 RG 0 0 5 5 re f 1 1 m 2 2 l S EMC",
                    "/OC /oc1 BDC 0 0 m 1 1 l S EMC"};
    return test::MakeOcTestPdf(doc);
}

class TarnPDFLibraryTest : public ::testing::Test {
protected:
    int Load(int extraLayers = 0)
    {
        // A fatal ASSERT does not compile in a function that returns a value, hence EXPECT.
        // Loading selects the new document, which is how its id is obtained.
        EXPECT_EQ(lib.LoadFromString(TwoLayerPdf(extraLayers), ""), 1);
        return lib.SelectedDocument();
    }
    TTarnPDFLibrary lib;
};

TEST_F(TarnPDFLibraryTest, StoreStartsWithTheReservedEntry)
{
    ASSERT_EQ(lib.Store().size(), 1u);
    EXPECT_EQ(lib.Store()[0].DocID, -1);
    // The reserved entry holds position 0, so parsed documents start at 1. Looking up id -1 finds
    // that entry and gives 0, while a result of -1 means not found.
    EXPECT_EQ(lib.FindDocument(-1), 0);
    EXPECT_EQ(lib.FindDocument(1), -1);
}

TEST_F(TarnPDFLibraryTest, ParsePageReturnCodes)
{
    int id = Load();
    // Result 1 means the page was parsed now, 2 that it was parsed before and is kept, 0 that
    // parsing failed.
    EXPECT_EQ(test::ParseTestPage(lib, id, 1, 72), 1);
    ASSERT_EQ(lib.Store().size(), 2u);
    EXPECT_EQ(lib.Store()[1].DocID, id);
    EXPECT_EQ(lib.Store()[1].ParseResults.size(), 3u); // page count + 1
    TParsedPagePtr first = lib.Store()[1].ParseResults[1];
    ASSERT_TRUE(first);
    EXPECT_EQ(first->EntityCount(), 3);
    // The store shares the parser's page.
    EXPECT_EQ(first, lib.PageParser()->FEntities);

    EXPECT_EQ(test::ParseTestPage(lib, id, 1, 72), 2);
    EXPECT_EQ(lib.Store()[1].ParseResults[1], first);

    // Clearing the flag makes the next parse put a new page object into the slot instead of
    // answering 2.
    lib.SetPageParsed(1, false);
    EXPECT_FALSE(lib.GetPageParsed(1));
    EXPECT_EQ(test::ParseTestPage(lib, id, 1, 144), 1);
    EXPECT_NE(lib.Store()[1].ParseResults[1], first);
    EXPECT_TRUE(lib.GetPageParsed(1));
    EXPECT_FALSE(lib.GetPageParsed(2));

    // ParsePage takes the resolution first and the document id last, the reverse of the helper's
    // order.
    EXPECT_EQ(lib.ParsePage(72, 1, 99), 0); // no such document
}

TEST_F(TarnPDFLibraryTest, PagesAreParsedIntoTheirOwnSlots)
{
    int id = Load();
    ASSERT_EQ(test::ParseTestPage(lib, id, 2, 72), 1);
    EXPECT_FALSE(lib.Store()[1].ParseResults[1]);
    // GetPageEntityCount counts pages from 0, but ParseResults and GetPageParsed count from 1:
    // argument 1 here is page 2.
    EXPECT_EQ(lib.GetPageEntityCount(1), 1);
    EXPECT_EQ(lib.GetPageEntityCount(0), 0); // page 1 is not parsed
    ASSERT_EQ(test::ParseTestPage(lib, id, 1, 72), 1);
    EXPECT_EQ(lib.GetPageEntityCount(0), 3);
    EXPECT_EQ(lib.EntityCount(), 3); // the last parsed page
    EXPECT_TRUE(lib.Parsed(1, 1));
    EXPECT_TRUE(lib.Parsed(1, 2));
    lib.SetPageParsed(2, false);
    EXPECT_FALSE(lib.Parsed(1, 1));
}

TEST_F(TarnPDFLibraryTest, EntitiesAreFoundByLayerAndNumber)
{
    int id = Load();
    ASSERT_EQ(test::ParseTestPage(lib, id, 1, 72), 1);
    TTarnPDFEntity e;
    ASSERT_TRUE(lib.GetEntity(2, 1, e));
    EXPECT_EQ(e.FEntityNumber, 1);
    EXPECT_EQ(e.FLayer, 2);
    EXPECT_EQ(e.FFillMode, pfWinding);
    EXPECT_FALSE(lib.GetEntity(1, 1, e)); // number 1 lives in another layer
    EXPECT_FALSE(lib.GetEntity(2, 3, e));
    EXPECT_FALSE(lib.GetEntity(2, -1, e));
    lib.SelectPage(2); // not parsed
    EXPECT_FALSE(lib.GetEntity(2, 1, e));
}

TEST_F(TarnPDFLibraryTest, EnumerationRaisesOneEventPerEntityOfTheLayer)
{
    int id = Load();
    ASSERT_EQ(test::ParseTestPage(lib, id, 1, 72), 1);
    std::vector<int> numbers;
    TObject* sender = nullptr;
    lib.OnEnumerateEntity = [&](const TTarnPDFEntity& e, TObject* s) {
        numbers.push_back(e.FEntityNumber);
        sender = s;
    };
    lib.EnumerateEntities(2, 1, id);
    EXPECT_EQ(numbers, (std::vector<int>{1, 2}));
    EXPECT_EQ(sender, &lib);
    numbers.clear();
    // Layer 0, a layer past the last, an unparsed page and an unknown document id each raise no
    // event.
    lib.EnumerateEntities(0, 1, id);
    lib.EnumerateEntities(3, 1, id);
    lib.EnumerateEntities(1, 2, id);
    lib.EnumerateEntities(1, 1, id + 1);
    EXPECT_TRUE(numbers.empty());
}

TEST_F(TarnPDFLibraryTest, LayerQueries)
{
    int id = Load();
    ASSERT_EQ(test::ParseTestPage(lib, id, 1, 72), 1);
    // HasEntities takes the store position, not the document id. The position is 1 here, so idx +
    // 1 lies just past the two entries.
    int idx = lib.FindDocument(id);
    EXPECT_TRUE(lib.HasEntities(1, 1, idx));
    EXPECT_TRUE(lib.HasEntities(2, 1, idx));
    EXPECT_FALSE(lib.HasEntities(0, 1, idx));
    EXPECT_FALSE(lib.HasEntities(3, 1, idx));
    EXPECT_FALSE(lib.HasEntities(1, 2, idx));
    EXPECT_FALSE(lib.HasEntities(1, 1, idx + 1));
    EXPECT_EQ(lib.getLayerColor(1), RGB(255, 0, 0));
    EXPECT_EQ(lib.getLayerColor(2), RGB(0, 0, 255));
    EXPECT_EQ(lib.getLayerColor(0), 0);
    EXPECT_EQ(lib.getLayerColor(9), 0);
}

TEST_F(TarnPDFLibraryTest, ConfigurationIsCachedAtTheFirstParse)
{
    int id = Load();
    EXPECT_TRUE(lib.GetConfigDictionary(1).IsNull());
    ASSERT_EQ(test::ParseTestPage(lib, id, 1, 72), 1);
    TPdfObject config = lib.GetConfigDictionary(1);
    EXPECT_TRUE(config.Key("Order").IsArray());
    ASSERT_EQ(test::ParseTestPage(lib, id, 2, 72), 1);
    // Parsing another page must not fetch the configuration anew: the cached object stays the same
    // one.
    EXPECT_TRUE(lib.GetConfigDictionary(1).SameObject(config));
    EXPECT_TRUE(lib.GetConfigDictionary(5).IsNull());
}

TEST_F(TarnPDFLibraryTest, RemovingADocumentKeepsTheOthersWithTheirOwnEntries)
{
    int first = Load();
    int second = Load(2); // four layers: A, B and two labels
    ASSERT_EQ(test::ParseTestPage(lib, first, 1, 72), 1);
    ASSERT_EQ(test::ParseTestPage(lib, second, 2, 72), 1);
    lib.SelectDocument(second);
    ASSERT_EQ(lib.DocumentIndex(), 2);

    // Erasing the entry at position 1 moves the second document from 2 to 1, so the index kept for
    // the selected document has to follow.
    ASSERT_EQ(lib.RemoveDocument(first), 1);
    EXPECT_EQ(lib.Store().size(), 2u);
    EXPECT_EQ(lib.FindDocument(second), 1);
    EXPECT_EQ(lib.DocumentIndex(), 1);
    // The layer table, page lists, flags and entities read are the second document's.
    EXPECT_EQ(lib.GetLayerOCG(4), 0);
    EXPECT_EQ(lib.GetLayerOCG(5), -1);
    EXPECT_EQ(lib.GetPageLayerCount(1), 1);
    EXPECT_EQ(lib.GetPageLayerCount(0), 0);
    EXPECT_TRUE(lib.GetPageParsed(2));
    EXPECT_FALSE(lib.GetPageParsed(1));
    lib.SelectPage(2);
    TTarnPDFEntity e;
    EXPECT_TRUE(lib.GetEntity(1, 0, e));
    // Entity 1 of layer 2 existed on the removed document's page 1, so finding it here would mean
    // reading the wrong entry.
    EXPECT_FALSE(lib.GetEntity(2, 1, e));
    EXPECT_EQ(lib.GetPageEntityCount(1), 1);

    // The removed document is gone from the library too; parsing it again fails.
    EXPECT_EQ(lib.ParsePage(72, 1, first), 0);
    EXPECT_EQ(lib.RemoveDocument(first), 0);
}

TEST_F(TarnPDFLibraryTest, RemovingTheSelectedDocumentSelectsAnotherWithItsIndex)
{
    int first = Load();
    int second = Load(2);
    ASSERT_EQ(test::ParseTestPage(lib, first, 1, 72), 1);
    ASSERT_EQ(test::ParseTestPage(lib, second, 1, 72), 1);
    ASSERT_EQ(lib.RemoveDocument(second), 1);
    EXPECT_EQ(lib.SelectedDocument(), first);
    EXPECT_EQ(lib.DocumentIndex(), 1);
    EXPECT_EQ(lib.GetLayerOCG(3), -1); // the first document has two layers
    EXPECT_TRUE(lib.GetPageParsed(1));
}

TEST(TarnPDFLibraryStoreTest, EveryLibraryKeepsItsOwnStore)
{
    TTarnPDFLibrary first;
    ASSERT_EQ(first.LoadFromString(TwoLayerPdf(), ""), 1);
    ASSERT_EQ(test::ParseTestPage(first, first.SelectedDocument(), 1, 72), 1);
    TTarnPDFLibrary second;
    ASSERT_EQ(second.LoadFromString(TwoLayerPdf(), ""), 1);
    // Loading alone adds no entry. A second library that saw the first one's store would report
    // two.
    EXPECT_EQ(second.Store().size(), 1u);
    ASSERT_EQ(first.Store().size(), 2u);
    TTarnPDFEntity e;
    EXPECT_TRUE(first.GetEntity(2, 1, e));
}

} // namespace
} // namespace tarn
