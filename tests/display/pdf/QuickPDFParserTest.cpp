/*
 * Runs small hand-written PDFs through the library and checks on which layer the page parser puts
 * each filled box. Layer numbers come from flattening the document's default order, marked-content
 * sequences in the page switch the current layer, and the parsed page then lists the layers its
 * sequences led to. The layer tests share a fixture that must load and parse page 1 before any
 * page query is made. The last tests cover a document without layers and a parser used on its own.
 */
#include "display/pdf/QuickPDFParser.h"
#include "display/pdf/TarnPDFLibrary.h"
#include "tests/display/pdf/PdfParseTestDoc.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

using test::TOcTestDoc;

// Groups 1 "Walls", 2 "Doors" and 3 "Extra"; the order is [(Arch) Walls [Doors]], so layer
// 1 is the label, 2 Walls and 3 Doors; Extra is listed but not ordered.
TOcTestDoc LayeredDoc(const std::string& content)
{
    TOcTestDoc doc;
    doc.Groups = {"Walls", "Doors", "Extra"};
    doc.Order = "[(Arch) 1 0 R [2 0 R]]";
    // The empty second page gives the document a page that the tests leave unparsed.
    doc.Contents = {content, ""};
    // Object 5 is an optional-content membership dictionary over Walls.
    doc.ExtraObjects = {"<< /Type /OCMD /OCGs [1 0 R] >>"};
    return doc;
}

// Properties reach the groups as /oc1../oc3; tests add /md, the membership dictionary, and
// /direct, a group dictionary written in place.
class LayerTest : public ::testing::Test {
protected:
    // Entity layers in emission order.
    std::vector<int> ParseLayers(const std::string& content, const std::string& moreProperties = "")
    {
        TOcTestDoc doc = LayeredDoc(content);
        doc.PropertyEntries = moreProperties;
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value; after a failure the null check below leaves the result empty.
        EXPECT_EQ(lib.LoadFromString(test::MakeOcTestPdf(doc), ""), 1);
        id = lib.SelectedDocument();
        EXPECT_EQ(test::ParseTestPage(lib, id, 1, 72), 1);
        std::vector<int> layers;
        const TParsedPage* page = test::StoredTestPage(lib, id, 1);
        for (int n = 0; page && n < page->EntityCount(); ++n)
            layers.push_back(page->ByNumber[n].Layer);
        return layers;
    }
    std::vector<int> PageLayerNumbers()
    {
        std::vector<int> numbers;
        // Index 0 is page 1, the page ParseLayers parses.
        for (int i = 0; i < lib.GetPageLayerCount(0); ++i)
            numbers.push_back(lib.GetPageLayerLayer(0, i));
        return numbers;
    }
    TTarnPDFLibrary lib;
    int id = 0;
};

// One filled square, so one entity. The blanks at both ends keep its operators apart from the BDC
// and EMC strings joined to it.
const char* const Box = " 0 0 1 1 re f ";

TEST_F(LayerTest, LayersFollowTheFlattenedOrder)
{
    ParseLayers(Box);
    EXPECT_EQ(lib.GetLayerOCG(0), 0);
    EXPECT_EQ(lib.GetLayerOCG(1), 0); // the label is no group
    EXPECT_EQ(lib.GetLayerOCG(2), 1);
    EXPECT_EQ(lib.GetLayerOCG(3), 2);
    // Layer 3 is the last one; a number past it answers -1, unlike the 0 of a layer that exists
    // but has no group.
    EXPECT_EQ(lib.GetLayerOCG(4), -1);
    EXPECT_EQ(lib.PageParser()->OrderItems.size(), 3u);
}

TEST_F(LayerTest, ContentOutsideGroupsGoesToLayerOneWithoutListingIt)
{
    EXPECT_EQ(ParseLayers(Box), (std::vector<int>{1}));
    EXPECT_EQ(lib.GetPageLayerCount(0), 0);
}

TEST_F(LayerTest, NestedSequencesRestoreTheOuterLayer)
{
    // Each box shows the layer current at its place: 1 outside, 3 in Doors, 2 in Walls, then 3 and
    // 1 again as the two EMC operators undo the sequences in reverse order.
    std::string content =
        std::string(Box) + "/OC /oc2 BDC" + Box + "/OC /oc1 BDC" + Box + "EMC" + Box + "EMC" + Box;
    EXPECT_EQ(ParseLayers(content), (std::vector<int>{1, 3, 2, 3, 1}));
    EXPECT_EQ(PageLayerNumbers(), (std::vector<int>{2, 3})); // by number, not by first use
    // Indexed by layer number. Layer 1 stays false although two boxes lie on it, because no group
    // led there.
    EXPECT_EQ(test::StoredTestPage(lib, id, 1)->LayerUsed,
              (std::vector<bool>{false, false, true, true}));
    EXPECT_EQ(lib.GetPageLayerName(0, 0), "Walls");
    EXPECT_EQ(lib.GetPageLayerOCG(0, 1), 2);
}

TEST_F(LayerTest, UnbalancedEndMakesLayerOneCurrent)
{
    // The second EMC has nothing left to close. The box after it lands on layer 1, and the next
    // BDC still switches to Walls as usual.
    std::string content = "/OC /oc1 BDC EMC EMC" + std::string(Box) + "/OC /oc1 BDC" + Box;
    EXPECT_EQ(ParseLayers(content), (std::vector<int>{1, 2}));
}

TEST_F(LayerTest, OtherTagsKeepTheLayer)
{
    // The inner sequences change no layer but must still be counted, or their EMC would close the
    // /OC one early and the second and third boxes would fall to layer 1.
    std::string content = "/OC /oc1 BDC /Span <</ActualText (x)>> BDC" + std::string(Box) +
                          "EMC /Artifact BMC" + Box + "EMC" + Box + "EMC" + Box;
    EXPECT_EQ(ParseLayers(content), (std::vector<int>{2, 2, 2, 1}));
}

TEST_F(LayerTest, GroupOutsideTheOrderGoesToLayerOneAndListsIt)
{
    // Extra is a real group with no place in the order, so its box falls back to layer 1. Unlike
    // content outside all groups, it also puts layer 1 in the page's list, under the label's name
    // and with group 0.
    EXPECT_EQ(ParseLayers("/OC /oc3 BDC" + std::string(Box) + "EMC"), (std::vector<int>{1}));
    EXPECT_EQ(PageLayerNumbers(), (std::vector<int>{1}));
    EXPECT_EQ(lib.GetPageLayerName(0, 0), "Arch");
    EXPECT_EQ(lib.GetPageLayerOCG(0, 0), 0);
}

TEST_F(LayerTest, GroupUsedSeveralTimesIsListedOnce)
{
    std::string content = "/OC /oc2 BDC" + std::string(Box) + "EMC /OC /oc2 BDC" + Box + "EMC";
    ParseLayers(content);
    EXPECT_EQ(PageLayerNumbers(), (std::vector<int>{3}));
}

TEST_F(LayerTest, MembershipDictionariesAndDirectGroupsKeepTheLayer)
{
    // All three inner sequences carry the /OC tag, yet none names a listed group: one is a
    // membership dictionary, one has no object number and one is not in the resources. Each leaves
    // Walls, layer 2, current.
    std::string content = "/OC /oc1 BDC /OC /md BDC" + std::string(Box) + "EMC /OC /direct BDC" +
                          Box + "EMC /OC /missing BDC" + Box + "EMC EMC";
    EXPECT_EQ(ParseLayers(content, "/md 5 0 R /direct << /Type /OCG /Name (D) >>"),
              (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(PageLayerNumbers(), (std::vector<int>{2}));
}

TEST_F(LayerTest, PageLayerCountTakesTheZeroBasedPage)
{
    ParseLayers("/OC /oc1 BDC" + std::string(Box) + "EMC");
    EXPECT_EQ(lib.GetPageLayerCount(0), 1);
    // The page number itself answers for the following page, which is not parsed.
    EXPECT_EQ(lib.GetPageLayerCount(1), 0);
    EXPECT_EQ(lib.GetPageLayerCount(-1), 0);
    // Layer 2 is the page's only entry, so index 1 is already past the end; the number and group
    // queries answer -1 there and the name query an empty string.
    EXPECT_EQ(lib.GetPageLayerLayer(0, 1), -1);
    EXPECT_EQ(lib.GetPageLayerName(0, 5), "");
    EXPECT_EQ(lib.GetPageLayerOCG(3, 0), -1);
}

TEST_F(LayerTest, HiddenGroupsAreExtractedLikeShownOnes)
{
    TOcTestDoc doc = LayeredDoc("/OC /oc1 BDC" + std::string(Box) + "EMC");
    // Switches Walls off in the default configuration. Extraction must ignore this state, so layer
    // 2 still receives the box.
    doc.ConfigEntries = "/OFF [1 0 R]";
    ASSERT_EQ(lib.LoadFromString(test::MakeOcTestPdf(doc), ""), 1);
    id = lib.SelectedDocument();
    ASSERT_EQ(test::ParseTestPage(lib, id, 1, 72), 1);
    EXPECT_TRUE(lib.HasEntities(2, 1, lib.FindDocument(id)));
}

TEST(QuickPDFParserTest, DocumentWithoutOrderYieldsNoEntities)
{
    TOcTestDoc doc;
    doc.OptionalContent = false;
    doc.Contents = {"0 0 1 1 re f /OC /oc1 BDC 0 0 1 1 re f EMC"};
    TTarnPDFLibrary lib;
    ASSERT_EQ(lib.LoadFromString(test::MakeOcTestPdf(doc), ""), 1);
    int id = lib.SelectedDocument();
    // Parsing succeeds even though nothing is kept: without an order there is just entry 0 in the
    // layer table, and both the box outside the groups and the one inside are dropped.
    ASSERT_EQ(test::ParseTestPage(lib, id, 1, 72), 1);
    const TParsedPage* page = test::StoredTestPage(lib, id, 1);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Layers.size(), 1u);
    EXPECT_EQ(page->EntityCount(), 0);
    EXPECT_EQ(lib.GetPageEntityCount(0), 0);
    EXPECT_EQ(lib.GetPageLayerCount(0), 0);
    EXPECT_EQ(lib.EntityCount(), 0);
}

TEST(QuickPDFParserTest, DocumentArraysFollowTheDocumentIndex)
{
    TQuickPDFParser parser;
    EXPECT_EQ(parser.Document(), 0);
    parser.SetDocument(3);
    parser.SetArrayLengths(3, 4);
    parser.SetDocPageParsed(3, 2, true);
    EXPECT_TRUE(parser.GetDocPageParsed(3, 2));
    EXPECT_FALSE(parser.GetDocPageParsed(3, 5)); // outside the flags
    parser.SetDocPageParsed(3, 5, true);         // not written
    EXPECT_FALSE(parser.GetDocPageParsed(3, 5));
    EXPECT_FALSE(parser.GetDocPageParsed(7, 1));
    // Asks whether a page other than the given one is parsed; page 2 is the only one flagged.
    EXPECT_TRUE(parser.Parsed(3, 1));
    EXPECT_FALSE(parser.Parsed(3, 2)); // the only parsed page is the one excluded
    // Later documents move down by one, so the flags of index 3 are now found at index 2.
    parser.RemoveDocument(1);
    EXPECT_TRUE(parser.GetDocPageParsed(2, 2));
    EXPECT_FALSE(parser.GetDocPageParsed(3, 2));
    parser.SetDocument(-1);
    // With no document selected even layer 0 answers -1, where a loaded document gives 0.
    EXPECT_EQ(parser.GetLayerOCG(0), -1);
    EXPECT_EQ(parser.GetPageLayerCount(0), 0);
}

TEST(QuickPDFParserTest, ParseWithoutLibraryOrDocumentDoesNothing)
{
    TQuickPDFParser parser;
    EXPECT_EQ(parser.ParsePage(72, 1, nullptr), 0);
    TTarnPDFLibrary lib;
    EXPECT_EQ(parser.ParsePage(72, 1, &lib), 0); // no document loaded
}

} // namespace
} // namespace tarn
