/*
 * Checks how TPdfObject handles read the values of a parsed document. The fixture writes one
 * catalog holding values of many kinds, loads it and keeps a handle to it in root; the tests go
 * from there by key and item. Reads of the wrong type, missing keys and bad indexes are expected
 * to give null or an empty value, so lookups can be chained without a check at each step.
 */
#include "platform/pdf/PdfObject.h"
#include "platform/pdf/PdfLibrary.h"
#include "tests/platform/pdf/PdfTestFile.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarn {
namespace {

using test::TPdfTestFile;

// Catalog entries of every kind, some reached through indirect references.
class PdfObjectTest : public ::testing::Test {
protected:
    // The catalog comes last, so everything it refers to already has its number. Only five objects
    // exist, which leaves "99 0 R" dangling on purpose.
    void SetUp() override
    {
        TPdfTestFile f;
        int number = f.Add("42.5");
        int array = f.Add("[1 /Two (three) " + std::to_string(number) + " 0 R]");
        int stream = f.AddStream("/Filter /ASCIIHexDecode /Kind /Data", "48656C6C6F>");
        int pages = f.Add("<< /Type /Pages /Kids [] /Count 0 >>");
        int catalog = f.Add("<< /Type /Catalog /Pages " + std::to_string(pages) + " 0 R /Num " +
                            std::to_string(number) + " 0 R /Arr " + std::to_string(array) +
                            " 0 R /Direct [true false] /Str <FEFF00E9> "
                            "/Stream " +
                            std::to_string(stream) + " 0 R /Missing 99 0 R /Box [1 2.5 " +
                            std::to_string(number) + " 0 R -4] >>");
        ASSERT_EQ(lib.LoadFromString(f.Bytes(catalog), ""), 1);
        root = lib.Catalog();
    }
    TPdfLibrary lib;
    TPdfObject root;
};

// Type tests and values see the object behind a reference, while IsIndirect still tells that the
// entry was written as one.
TEST_F(PdfObjectTest, TypesLookThroughReferences)
{
    EXPECT_TRUE(root.IsDictionary());
    EXPECT_TRUE(root.Key("Num").IsNumber());
    EXPECT_TRUE(root.Key("Num").IsIndirect());
    EXPECT_DOUBLE_EQ(root.Key("Num").Number(), 42.5);
    EXPECT_TRUE(root.Key("Arr").IsArray());
    EXPECT_FALSE(root.Key("Direct").IsIndirect());
    EXPECT_TRUE(root.Key("Direct").Item(0).BoolValue());
    EXPECT_EQ(root.Key("Type").NameValue(), "Catalog");
    EXPECT_TRUE(root.Key("Type").IsNameEqual("Catalog"));
}

// Items count from 0. Item 3 is a reference and reads as the number behind it.
TEST_F(PdfObjectTest, ArrayItemsResolveAndOutOfRangeIsNull)
{
    TPdfObject a = root.Key("Arr");
    ASSERT_EQ(a.Count(), 4);
    EXPECT_EQ(a.Item(1).NameValue(), "Two");
    EXPECT_EQ(a.Item(2).StringValue(), "three");
    EXPECT_DOUBLE_EQ(a.Item(3).Number(), 42.5);
    EXPECT_TRUE(a.Item(4).IsNull());
    EXPECT_TRUE(a.Item(-1).IsNull());
}

TEST_F(PdfObjectTest, NumberItemsReadArraysOfExactlyThatManyNumbers)
{
    double v[4] = {};
    ASSERT_TRUE(root.Key("Box").NumberItems(v, 4));
    EXPECT_EQ(std::vector<double>(v, v + 4), (std::vector<double>{1, 2.5, 42.5, -4}));
    // Asking for three of the four numbers fails; the count has to match exactly, so no prefix is
    // read.
    EXPECT_FALSE(root.Key("Box").NumberItems(v, 3));
    EXPECT_FALSE(root.Key("Arr").NumberItems(v, 4)); // a name and a string among them
    EXPECT_FALSE(root.Key("Num").NumberItems(v, 1));
    // A missing entry is not an empty array, even when zero numbers are asked for.
    EXPECT_FALSE(root.Key("Nothing").NumberItems(v, 0));
}

TEST_F(PdfObjectTest, MissingKeysAndDanglingReferencesReadAsNull)
{
    EXPECT_TRUE(root.Key("Nothing").IsNull());
    EXPECT_TRUE(root.Key("Missing").IsNull());
    EXPECT_FALSE(root.Key("Missing").IsDictionary());
    EXPECT_DOUBLE_EQ(root.Key("Type").Number(), 0);
    EXPECT_EQ(root.Key("Num").NameValue(), "");
    // Asking a number for a key gives null.
    EXPECT_TRUE(root.Key("Num").Key("X").IsNull());
}

// A direct value has no object number of its own, hence -1 and an empty text.
TEST_F(PdfObjectTest, ReferenceTextNamesIndirectObjectsOnly)
{
    TPdfObject num = root.Key("Num");
    EXPECT_EQ(num.ReferenceText(), std::to_string(num.ObjectNumber()) + " 0 R");
    EXPECT_EQ(root.Key("Direct").ReferenceText(), "");
    EXPECT_EQ(root.Key("Direct").ObjectNumber(), -1);
    // Fetching the object by its number has to lead to the same object as the catalog entry does.
    TPdfObject again = root.DocumentObject(num.ObjectNumber(), 0);
    EXPECT_TRUE(again.SameObject(num));
    EXPECT_TRUE(root.DocumentObject(999, 0).IsNull());
}

TEST_F(PdfObjectTest, StreamsDecodeTheirFiltersAndExposeTheirDictionary)
{
    TPdfObject s = root.Key("Stream");
    EXPECT_TRUE(s.IsStream());
    // A stream answers Key from its own dictionary.
    EXPECT_EQ(s.Key("Kind").NameValue(), "Data");
    EXPECT_EQ(s.StreamData(), "Hello");
}

TEST_F(PdfObjectTest, TextStringsConvertToUtf8)
{
    EXPECT_EQ(root.Key("Str").TextValue(), "\xC3\xA9");
}

TEST_F(PdfObjectTest, HandlesOutliveTheRemovedDocument)
{
    // The handle is taken while the document is loaded and read after its removal, so it may not
    // depend on the library still listing the document.
    TPdfObject arr = root.Key("Arr");
    ASSERT_EQ(lib.RemoveDocument(lib.SelectedDocument()), 1);
    EXPECT_EQ(arr.Item(1).NameValue(), "Two");
}

} // namespace
} // namespace tarn
