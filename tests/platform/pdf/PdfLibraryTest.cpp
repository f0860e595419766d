/*
 * Builds small PDF files in memory, loads them through TPdfLibrary and compares what the library
 * reports with expected values, from load errors and document ids to page content and optional
 * content groups. A successful load also selects the new document, so the calls that take no
 * document argument act on the one loaded last until SelectDocument or RemoveDocument changes
 * that. Where the right answer is a matter of decoding, qpdf reads the same bytes and its result
 * is the reference. The tests share no library object, so the order they run in does not matter to
 * ids or selection.
 */
#include "platform/pdf/PdfLibrary.h"
#include "tests/platform/pdf/PdfTestFile.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <QByteArray>

#include <gtest/gtest.h>

#include <optional>

#include <filesystem>

namespace tarn {
namespace {

using test::MakeTestPdf;
using test::TPdfTestFile;
using test::TPdfTestPages;

// Names are fixed, not unique per run, so each test needs names of its own and removes what it
// wrote. "no_such_file.pdf" must stay unwritten, because a test relies on its absence.
std::string TempPath(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / ("tarn_pdflib_" + name)).string();
}

// Returns an encrypted copy of a one-page file. The user password has to be non-empty for the "no
// password" case to fail, since a PDF with an empty user password opens without asking.
std::string EncryptedPdf(const std::string& userPassword)
{
    std::string plain = MakeTestPdf(test::Pages({"0 0 10 10 re f"}));
    QPDF pdf;
    // qpdf reads from this memory without copying it, so the string has to outlive the QPDF
    // object. Declaring it first ensures that, as locals are destroyed in reverse order.
    pdf.processMemoryFile("plain", plain.data(), plain.size());
    QPDFWriter w(pdf);
    w.setOutputMemory();
    // The six flags and the print setting grant every permission and the last argument encrypts
    // the metadata too, so the password is the only thing that can stop a load. The owner password
    // differs from every password the test tries.
    w.setR6EncryptionParameters(userPassword.c_str(), "owner", true, true, true, true, true, true,
                                qpdf_r3p_full, true);
    w.write();
    // The buffer exists only after write(). It holds binary data with possible NUL bytes, hence
    // the copy below by explicit size.
    auto buffer = w.getBufferSharedPointer();
    return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
}

// Every case gets a library of its own, so the error code and the document count can only come
// from that one load. A successful load is expected to leave the code at 0.
TEST(PdfLibraryTest, LoadErrorsGiveTheirCodes)
{
    std::string notPdf = TempPath("notpdf.pdf");
    test::WriteTestFile(notPdf, "this is not a PDF file at all");
    std::string encrypted = TempPath("encrypted.pdf");
    test::WriteTestFile(encrypted, EncryptedPdf("secret"));
    const struct {
        const char* Name;
        std::string File;
        std::string Password;
        // Serves twice: as the return value of LoadFromFile and as the number of documents held
        // afterwards, 1 after success and 0 after failure.
        int Result;
        int Code;
    } cases[] = {
        {"missing file", TempPath("no_such_file.pdf"), "", 0, pdfErrFileNotFound},
        {"a folder", std::filesystem::temp_directory_path().string(), "", 0, pdfErrCannotOpen},
        {"not a PDF", notPdf, "", 0, pdfErrDamaged},
        {"no password", encrypted, "", 0, pdfErrBadPassword},
        {"wrong password", encrypted, "guess", 0, pdfErrBadPassword},
        {"right password", encrypted, "secret", 1, 0},
    };
    for (const auto& c : cases) {
        TPdfLibrary lib;
        EXPECT_EQ(lib.LoadFromFile(c.File, c.Password), c.Result) << c.Name;
        EXPECT_EQ(lib.LastErrorCode(), c.Code) << c.Name;
        EXPECT_EQ(lib.DocumentCount(), c.Result) << c.Name;
    }
    std::filesystem::remove(notPdf);
    std::filesystem::remove(encrypted);
}

// Ids and list positions are different things. Ids grow with each load and are not given out
// again, while positions count from 1 and close up after a removal. The two agree only until the
// first document is removed.
TEST(PdfLibraryTest, DocumentsAreNumberedFromOneAndNeverReused)
{
    TPdfLibrary lib;
    std::string pdf = MakeTestPdf(test::Pages({""}));
    std::string path = TempPath("ids.pdf");
    test::WriteTestFile(path, pdf);
    ASSERT_EQ(lib.LoadFromString(pdf, ""), 1);
    ASSERT_EQ(lib.LoadFromFile(path, ""), 1);
    ASSERT_EQ(lib.LoadFromString(pdf, ""), 1);
    EXPECT_EQ(lib.DocumentCount(), 3);
    EXPECT_EQ(lib.SelectedDocument(), 3);
    // The argument is a list position and the result an id; a position past the end gives 0, which
    // is never a valid id.
    EXPECT_EQ(lib.GetDocumentID(2), 2);
    EXPECT_EQ(lib.GetDocumentID(4), 0);

    EXPECT_EQ(lib.SelectDocument(2), 1);
    EXPECT_EQ(lib.DocumentFileName(), path);
    // A failed selection must leave the current one alone, which the next line checks.
    EXPECT_EQ(lib.SelectDocument(7), 0);
    EXPECT_EQ(lib.SelectedDocument(), 2);

    // Removing an unselected document keeps the selection.
    EXPECT_EQ(lib.RemoveDocument(1), 1);
    EXPECT_EQ(lib.SelectedDocument(), 2);
    // Removing the selected one selects the latest remaining.
    EXPECT_EQ(lib.RemoveDocument(2), 1);
    EXPECT_EQ(lib.SelectedDocument(), 3);
    // Id 2 is already gone, so removing it again reports 0 and changes nothing.
    EXPECT_EQ(lib.RemoveDocument(2), 0);
    // The list holds only document 3 here, yet the new one becomes 4: the id comes from neither
    // the count nor a freed number.
    ASSERT_EQ(lib.LoadFromString(pdf, ""), 1);
    EXPECT_EQ(lib.SelectedDocument(), 4);
    // The list is now 3, 4, so position 1 holds id 3.
    EXPECT_EQ(lib.GetDocumentID(1), 3);
    EXPECT_EQ(lib.RemoveDocument(3), 1);
    EXPECT_EQ(lib.RemoveDocument(4), 1);
    // With no document left, queries answer 0 instead of failing.
    EXPECT_EQ(lib.SelectedDocument(), 0);
    EXPECT_EQ(lib.PageCount(), 0);
    EXPECT_EQ(lib.SelectPage(1), 0);
    std::filesystem::remove(path);
}

// Each page sets a different line width, so the content text alone tells which page of which
// document is selected. Every document keeps its own selected page while another one is in use.
TEST(PdfLibraryTest, PagesAreSelectedPerDocument)
{
    TPdfLibrary lib;
    ASSERT_EQ(lib.LoadFromString(MakeTestPdf(test::Pages({"1 w", "2 w", "3 w"})), ""), 1);
    ASSERT_EQ(lib.LoadFromString(MakeTestPdf(test::Pages({"9 w"})), ""), 1);
    // A newly loaded document starts at its first page.
    EXPECT_EQ(lib.SelectedPage(), 1);
    lib.SelectDocument(1);
    EXPECT_EQ(lib.PageCount(), 3);
    EXPECT_EQ(lib.SelectPage(2), 1);
    EXPECT_EQ(lib.GetPageContentToString(), "2 w");
    // Pages count from 1, so 0 and 4 are both out of range in a document of three; neither moves
    // the selection from page 2.
    EXPECT_EQ(lib.SelectPage(0), 0);
    EXPECT_EQ(lib.SelectPage(4), 0);
    EXPECT_EQ(lib.SelectedPage(), 2);
    lib.SelectDocument(2);
    EXPECT_EQ(lib.GetPageContentToString(), "9 w");
    lib.SelectDocument(1);
    EXPECT_EQ(lib.SelectedPage(), 2);
}

// A document ends early when its file does not end with a complete revision. Padding after
// the last "%%EOF" is no cut; an update cut short is, and what shows is the revision before it.
TEST(PdfLibraryTest, ADocumentEndsEarlyExactlyWhenItsLastRevisionIsCutShort)
{
    for (const test::TPdfEnding& ending : test::PdfEndings()) {
        SCOPED_TRACE(ending.Name);
        TPdfLibrary lib;
        // Files cut short must still load; the cut is reported by DocumentEndsEarly, not by a load
        // error.
        ASSERT_EQ(lib.LoadFromString(ending.Bytes, ""), 1);
        EXPECT_EQ(lib.DocumentEndsEarly(), ending.CutShort);
        // Only the complete update may show its new line. Both cut updates have to fall back to
        // the content of the first revision.
        const bool updateShown = ending.Name == "updated.pdf";
        // Both drawing texts are exactly 17 characters long. Cutting there drops the long comment
        // that pads the updated stream.
        EXPECT_EQ(lib.GetPageContentToString().substr(0, 17),
                  updateShown ? "0 0 m 612 792 l S" : "0 0 m 100 100 l S");
    }
}

// The second stream is hexadecimal for "10 10 l". Without a separator the two would join as "0 0
// m10 10 l" and the operator would run into the next number, so a line feed has to go between
// them.
TEST(PdfLibraryTest, ContentStreamArraysAreJoinedByLineFeeds)
{
    TPdfTestFile f;
    int a = f.AddStream("", "0 0 m");
    int b = f.AddStream("/Filter /ASCIIHexDecode", "3130203130206C>");
    // The page names its parent and the parent lists the page, so the numbers are reserved first
    // and the bodies set once both are known.
    int catalog = f.Reserve();
    int pages = f.Reserve();
    int page = f.Add("<< /Type /Page /Parent " + std::to_string(pages) + " 0 R /Contents [" +
                     std::to_string(a) + " 0 R " + std::to_string(b) + " 0 R] >>");
    f.Set(pages, "<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R] /Count 1 >>");
    f.Set(catalog, "<< /Type /Catalog /Pages " + std::to_string(pages) + " 0 R >>");
    TPdfLibrary lib;
    ASSERT_EQ(lib.LoadFromString(f.Bytes(catalog), ""), 1);
    EXPECT_EQ(lib.GetPageContentToString(), "0 0 m\n10 10 l");
}

// A zlib stream of text, as /FlateDecode holds it (qCompress puts a 4-byte length first).
std::string Deflated(const std::string& text)
{
    QByteArray z = qCompress(QByteArray::fromStdString(text)).mid(4);
    return z.toStdString();
}

// Places one tested stream between a plain "q" and a plain "Q", so that a wrong join or a lost
// neighbour shows up as well as a wrong decoding.
TEST(PdfLibraryTest, EveryKindOfContentStreamDecodesAsQpdfDecodesIt)
{
    // About 200 KB of text, far larger than its compressed form, so a reader that guesses the
    // output size from the input has to grow its buffer. Its first 300 compressed bytes also serve
    // as the truncated case.
    std::string big;
    for (int i = 0; i < 20000; ++i)
        big += std::to_string(i) + " " + std::to_string(i % 97) + " l\n";
    // In the PNG predictor case each row is a tag byte and three columns. The eight bytes are tag
    // 0, "1 w", tag 0, " 0 "; tag 0 means the row is stored unchanged, which leaves "1 w 0 ".
    const struct {
        const char* Kind;
        std::string Entries;
        std::string Data;
        std::optional<std::string> Decoded; // none: qpdf cannot decode it
    } cases[] = {
        {"flate", "/Filter /FlateDecode", Deflated("1 0 0 RG"), "1 0 0 RG"},
        {"flate in an array", "/Filter [/FlateDecode]", Deflated("2 w"), "2 w"},
        {"flate far beyond four times", "/Filter /FlateDecode", Deflated(big), big},
        {"flate of nothing", "/Filter /FlateDecode", Deflated(""), ""},
        {"plain", "", "0 0 m", "0 0 m"},
        {"two filters", "/Filter [/ASCIIHexDecode /FlateDecode]",
         QByteArray::fromStdString(Deflated("5 w")).toHex().toStdString() + ">", "5 w"},
        {"flate with parameters", "/Filter /FlateDecode /DecodeParms << /Predictor 1 >>",
         Deflated("7 w"), "7 w"},
        {"flate with parameters in an array",
         "/Filter [/FlateDecode] /DecodeParms [<< /Predictor 1 /Columns 8 >>]", Deflated("8 w"),
         "8 w"},
        {"flate with a PNG predictor",
         "/Filter /FlateDecode /DecodeParms << /Predictor 12 "
         "/Columns 3 >>",
         Deflated(std::string("\0001 w\000 0 ", 8)), "1 w 0 "},
        {"damaged flate", "/Filter /FlateDecode", "not deflated at all", std::nullopt},
        {"truncated flate", "/Filter /FlateDecode", Deflated(big).substr(0, 300), std::nullopt},
    };
    for (const auto& c : cases) {
        TPdfTestFile f;
        int first = f.AddStream("", "q");
        // The entries name the filters while the data is already in encoded form; nothing encodes
        // it here.
        int tested = f.AddStream(c.Entries, c.Data);
        int last = f.AddStream("", "Q");
        int catalog = f.Reserve();
        int pages = f.Reserve();
        int page = f.Add("<< /Type /Page /Parent " + std::to_string(pages) + " 0 R /Contents [" +
                         std::to_string(first) + " 0 R " + std::to_string(tested) + " 0 R " +
                         std::to_string(last) + " 0 R] >>");
        f.Set(pages, "<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R] /Count 1 >>");
        f.Set(catalog, "<< /Type /Catalog /Pages " + std::to_string(pages) + " 0 R >>");
        const std::string bytes = f.Bytes(catalog);

        // qpdf's own decoding of the stream is the answer; a stream it refuses adds nothing.
        QPDF pdf;
        // The damaged cases are meant to be faulty, so qpdf's warnings would only clutter the test
        // output.
        pdf.setSuppressWarnings(true);
        pdf.processMemoryFile("test", bytes.data(), bytes.size());
        std::optional<std::string> byQpdf;
        // A throw leaves byQpdf without a value, which is different from a stream that decodes to
        // an empty text.
        try {
            std::shared_ptr<Buffer> data =
                pdf.getObjectByID(tested, 0).getStreamData(qpdf_dl_generalized);
            byQpdf = std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
        } catch (const std::exception&) {
        }
        // Checks the reference itself against a text written by hand. Cases without one only hold
        // the library to whatever qpdf made of the stream.
        if (c.Decoded) {
            EXPECT_EQ(byQpdf, c.Decoded) << c.Kind;
        }

        TPdfLibrary lib;
        ASSERT_EQ(lib.LoadFromString(bytes, ""), 1) << c.Kind;
        // A stream that decodes to nothing still takes its place in the join and gives "q\n\nQ"; a
        // refused one is left out together with its separator and gives "q\nQ".
        EXPECT_EQ(lib.GetPageContentToString(), "q" + (byQpdf ? "\n" + *byQpdf : "") + "\nQ")
            << c.Kind;
    }
}

// Room for a stream's bytes is taken from its stated length, which a damaged file may state
// wrongly: the content reads as qpdf reads the stream whatever the length says.
TEST(PdfLibraryTest, ContentOfAWronglyStatedLengthReadsAsQpdfReadsIt)
{
    // The data is 15 bytes long. The stated lengths are far too large, too small, negative and not
    // a number at all.
    for (const char* length : {"999999999", "2", "-5", "(text)"}) {
        TPdfTestFile f;
        // Uses Add because AddStream would write the correct length.
        const int content =
            f.Add(std::string("<< /Length ") + length + " >>\nstream\n0 0 m 10 10 l S\nendstream");
        const int catalog = f.Reserve();
        const int pages = f.Reserve();
        const int page = f.Add("<< /Type /Page /Parent " + std::to_string(pages) +
                               " 0 R /Contents " + std::to_string(content) + " 0 R >>");
        f.Set(pages, "<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R] /Count 1 >>");
        f.Set(catalog, "<< /Type /Catalog /Pages " + std::to_string(pages) + " 0 R >>");
        const std::string bytes = f.Bytes(catalog);

        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processMemoryFile("test", bytes.data(), bytes.size());
        // Stays empty if qpdf throws, and the page content is then expected to be empty too.
        std::string byQpdf;
        try {
            std::shared_ptr<Buffer> data =
                pdf.getObjectByID(content, 0).getStreamData(qpdf_dl_generalized);
            byQpdf = std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
        } catch (const std::exception&) {
        }
        TPdfLibrary lib;
        ASSERT_EQ(lib.LoadFromString(bytes, ""), 1) << length;
        EXPECT_EQ(lib.GetPageContentToString(), byQpdf) << length;
    }
}

// Groups A (1), B (2) and C (3); the default order is [(Drawing) A [B]], B is off.
class PdfOptionalContentTest : public ::testing::Test {
protected:
    // The groups are added before MakeTestPdf reserves anything, so they become objects 1 to 3,
    // the numbers the catalog text refers to. A failed ASSERT here keeps the test body from
    // running.
    void SetUp() override
    {
        TPdfTestFile f;
        f.Add("<< /Type /OCG /Name (A) >>");
        f.Add("<< /Type /OCG /Name <FEFF00C9> >>");
        f.Add("<< /Type /OCG /Name (C) >>");
        TPdfTestPages pages;
        pages.Contents = {""};
        pages.CatalogEntries =
            "/OCProperties << /OCGs [1 0 R 2 0 R 3 0 R] /D << /Order [(Drawing) 1 0 R [2 0 R]] "
            "/OFF [2 0 R] >> /Configs [<< /Order [3 0 R] >>] >>";
        ASSERT_EQ(lib.LoadFromString(MakeTestPdf(f, pages), ""), 1);
    }
    // gtest builds a new fixture for each test, so a visibility changed in one does not carry over
    // to another.
    TPdfLibrary lib;
};

// Group ids count from 1 in /OCGs order. For a position out of range the id is 0 but the object
// number is -1. The second name is UTF-16 in the file and comes back as UTF-8.
TEST_F(PdfOptionalContentTest, GroupsAreNumberedByTheirListPosition)
{
    EXPECT_EQ(lib.OptionalContentGroupCount(), 3);
    EXPECT_EQ(lib.GetOptionalContentGroupID(2), 2);
    EXPECT_EQ(lib.GetOptionalContentGroupID(4), 0);
    EXPECT_EQ(lib.GetOptionalContentGroupObjectNumber(3), 3);
    EXPECT_EQ(lib.GetOptionalContentGroupObjectNumber(0), -1);
    EXPECT_EQ(lib.GetOptionalContentGroupName(2), "\xC3\x89");
}

// Configuration 1 is /D, 2 is the first entry of /Configs, and 3 does not exist and counts 0. Type
// 2 marks a plain label and type 1 a group.
TEST_F(PdfOptionalContentTest, OrderIsFlattenedWithLevels)
{
    EXPECT_EQ(lib.GetOCGConfigOrderCount(1), 3);
    EXPECT_EQ(lib.GetOCGConfigOrderCount(2), 1);
    EXPECT_EQ(lib.GetOCGConfigOrderCount(3), 0);
    // The last argument is the level given to the outermost items. The nested array adds one, so B
    // is at level 2 while "Drawing" is at level 1.
    TPdfOCGConfigOrderItems items =
        lib.BuildOCGConfigOrderItems(lib.GetOCGConfigDictionary(1).Key("Order"), 1);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].ItemType, 2);
    EXPECT_EQ(items[0].ItemLabel, "Drawing");
    EXPECT_EQ(items[0].ItemLevel, 1);
    EXPECT_EQ(items[1].ItemType, 1);
    EXPECT_EQ(items[1].ItemLabel, "A");
    EXPECT_EQ(lib.GetOptionalContentGroupIDFor(items[1].ItemOCG), 1);
    EXPECT_EQ(items[2].ItemType, 1);
    EXPECT_EQ(items[2].ItemLevel, 2);
    EXPECT_EQ(lib.GetOptionalContentGroupIDFor(items[2].ItemOCG), 2);
}

// The state list is indexed from 0 but the group ids start at 1, so states[1] describes group 2,
// the one listed under /OFF.
TEST_F(PdfOptionalContentTest, DefaultViewAndVisibility)
{
    TPdfOCGStateList states = lib.GetOCGStateList();
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(states[1].OCGIndRef, "2 0 R");
    EXPECT_TRUE(states[0].Show);
    EXPECT_FALSE(states[1].Show);
    EXPECT_EQ(lib.GetOptionalContentGroupVisible(2), 0);
    EXPECT_EQ(lib.SetOptionalContentGroupVisible(2, true), 1);
    EXPECT_EQ(lib.GetOptionalContentGroupVisible(2), 1);
    // An unknown group cannot be set, and its visibility reads 0, the same as a hidden group.
    EXPECT_EQ(lib.SetOptionalContentGroupVisible(9, true), 0);
    EXPECT_EQ(lib.GetOptionalContentGroupVisible(9), 0);
    // The default view still reports the file's states.
    EXPECT_FALSE(lib.GetOCGStateList()[1].Show);
}

// Each text is used both as a group's name and as a label in /Order, since both paths have to cut
// it. Shown is compared with a std::string by length as well, so "Walls" with a trailing NUL would
// not pass.
TEST(PdfLibraryTest, LayerNamesEndAtTheFirstNulByte)
{
    const struct {
        const char* Written; // the /Name value as PDF text
        const char* Shown;
    } cases[] = {
        {"(Walls\\000)", "Walls"},
        {"<FEFF00C900000000>", "\xC3\x89"}, // UTF-16 with a terminating NUL character
        {"(Doors\\000junk)", "Doors"},
        {"(\\000)", ""},
        {"(Plain)", "Plain"},
    };
    for (const auto& c : cases) {
        TPdfTestFile f;
        f.Add(std::string("<< /Type /OCG /Name ") + c.Written + " >>");
        TPdfTestPages pages;
        pages.Contents = {""};
        pages.CatalogEntries = std::string("/OCProperties << /OCGs [1 0 R] /D << /Order [") +
                               c.Written + " 1 0 R] >> >>";
        TPdfLibrary lib;
        ASSERT_EQ(lib.LoadFromString(MakeTestPdf(f, pages), ""), 1) << c.Written;
        EXPECT_EQ(lib.GetOptionalContentGroupName(1), c.Shown) << c.Written;
        TPdfOCGConfigOrderItems items =
            lib.BuildOCGConfigOrderItems(lib.GetOCGConfigDictionary(1).Key("Order"), 1);
        ASSERT_EQ(items.size(), 2u) << c.Written;
        EXPECT_EQ(items[0].ItemLabel, c.Shown) << "label " << c.Written;
        EXPECT_EQ(items[1].ItemLabel, c.Shown) << "group " << c.Written;
    }
}

// Without /OCProperties the configuration dictionary is a null object, and the counts and lists
// are empty.
TEST(PdfLibraryTest, DocumentWithoutOptionalContentHasNoOrder)
{
    TPdfLibrary lib;
    ASSERT_EQ(lib.LoadFromString(MakeTestPdf(test::Pages({""})), ""), 1);
    EXPECT_EQ(lib.OptionalContentGroupCount(), 0);
    EXPECT_EQ(lib.GetOCGConfigOrderCount(1), 0);
    EXPECT_TRUE(lib.GetOCGConfigDictionary(1).IsNull());
    EXPECT_TRUE(lib.GetOCGStateList().empty());
}

} // namespace
} // namespace tarn
