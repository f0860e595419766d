// The host's workbook file: texts kept byte for byte, and a file it cannot read or write
// reported by name while the workbook in memory and the file on disk stay as they were.

#include "tools/host/HostWorkbook.h"

#include "tests/platform/settings/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tarn {
namespace {

using testing_support::TempFolder;

// Builds a fresh, equal workbook on each call, so the tests use it both as the data under test and
// as the expected value. Its texts mix CRLF, bare LF, a tab, quotes and a two-byte UTF-8 letter;
// the second cell covers zero and empty text.
THostWorkbook SampleWorkbook()
{
    THostWorkbook book;
    // The escaped quote after \xB8 also ends the hex escape; a plain b there would be read as a
    // further hex digit.
    book.Project =
        "//Drawing Data//\r\nSource=OS\r\nJob=J\xC3\xB8\"b\"\r\n\r\n//Drawing Data Part 2//\r\n";
    book.Cells = {{"Sheet1!$B$2", 1234.5678901234567, "//Drawing Data//\r\n1,a=b\r\n2,\tc\n"},
                  {"Sheet1!$B$3", 0, ""}};
    return book;
}

TEST(HostWorkbookTest, TextsAndQuantitiesComeBackExactly)
{
    TempFolder dir;
    const THostWorkbook book = SampleWorkbook();
    book.Write(dir.File("book.json"));
    THostWorkbook read;
    read.Read(dir.File("book.json"));
    EXPECT_EQ(book.Project, read.Project);
    // Fatal on a mismatch, because the loop below indexes both lists up to 2.
    ASSERT_EQ(2u, read.Cells.size());
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(book.Cells[i].Ref, read.Cells[i].Ref);
        // Compared exactly, with no tolerance: a number written with too few digits fails here.
        EXPECT_EQ(book.Cells[i].Quantity, read.Cells[i].Quantity);
        EXPECT_EQ(book.Cells[i].Takeoff, read.Cells[i].Takeoff);
    }
    // Comparing addresses shows that Find points into Cells itself rather than at a copy.
    EXPECT_EQ(&read.Cells[1], read.Find("Sheet1!$B$3"));
    EXPECT_EQ(nullptr, read.Find("Sheet1!$B$4"));
    // Unlike Find, Cell adds an entry for an unknown reference, taking the count from 2 to 3.
    read.Cell("Sheet1!$B$4").Quantity = 2;
    EXPECT_EQ(3u, read.Cells.size());
    EXPECT_EQ(2, read.Cell("Sheet1!$B$4").Quantity);
}

TEST(HostWorkbookTest, FilesItCannotReadLeaveTheWorkbookAsItWas)
{
    TempFolder dir;
    // A null content means the file is never created; message is only a part of the expected error
    // text.
    struct Case {
        const char* name;
        const char* content;
        const char* message;
    };
    const Case cases[] = {
        {"missing.json", nullptr, "Cannot open workbook"},
        {"broken.json", "{\"format\":\n\n", "is not valid JSON: unterminated object on line 3"},
        {"other.json", "{\"format\": \"spreadsheet\", \"version\": 1}", "is not a takeoff-host"},
        {"newer.json", "{\"format\": \"takeoff-host workbook\", \"version\": 2}",
         "unknown version"},
        {"noproject.json", "{\"format\": \"takeoff-host workbook\", \"version\": 1, \"cells\": []}",
         "lacks its project text (\"project\")"},
        {"nocells.json", "{\"format\": \"takeoff-host workbook\", \"version\": 1, \"project\": \"\"}",
         "lacks its list of cells (\"cells\")"},
        {"badcell.json",
         "{\"format\": \"takeoff-host workbook\", \"version\": 1, \"project\": \"\","
         " \"cells\": [{\"ref\": \"A1\", \"quantity\": \"3\", \"takeoff\": \"\"}]}",
         "cell 1 (A1) lacks its \"quantity\" value"},
    };
    for (const Case& c : cases) {
        const std::string file = dir.File(c.name);
        // The temporary stream closes at the end of the statement, so the content is on disk
        // before Read opens it.
        if (c.content != nullptr)
            std::ofstream(file) << c.content;
        THostWorkbook book = SampleWorkbook();
        try {
            book.Read(file);
            ADD_FAILURE() << c.name << " was read";
        } catch (const EHostWorkbookError& e) {
            EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(SampleWorkbook().Project, book.Project) << c.name;
        EXPECT_EQ(2u, book.Cells.size()) << c.name;
    }
}

TEST(HostWorkbookTest, AFileItCannotWriteIsNamedInTheError)
{
    TempFolder dir;
    const std::string file = dir.File("no such folder/book.json");
    try {
        SampleWorkbook().Write(file);
        ADD_FAILURE() << "written";
    } catch (const EHostWorkbookError& e) {
        EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
    }
    EXPECT_FALSE(std::filesystem::exists(file));
}

} // namespace
} // namespace tarn
