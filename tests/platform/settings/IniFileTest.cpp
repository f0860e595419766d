/*
 * Runs TIniFile against real files in a temporary folder and compares what it returns, and the
 * bytes it leaves on disk, with fixed expectations. Opening the object loads the file,
 * WriteString, DeleteKey and EraseSection change the copy in memory, and UpdateFile puts that copy
 * on disk. The tests therefore compare edited files after UpdateFile, often with a second object
 * or ReadAll. Together they pin down lookup without case, preservation of lines, line ends and
 * encoding, and what happens when reading or writing fails.
 */
#include "platform/settings/IniFile.h"

#include "TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace tarn {
namespace {

using testing_support::ReadAll;
using testing_support::TempFolder;
using testing_support::WriteAll;

TEST(IniFileTest, ReadsWithProfileSemantics)
{
    TempFolder dir;
    const std::string f = dir.File("a.ini");
    // The text holds one example of each parsing rule: text before the first section and lines
    // without "=" are skipped, blanks around name and value are trimmed, and only the first "="
    // splits, so "Last Folder" yields "C:\Plans\A=B". A matching pair of quotes is removed and
    // protects the blanks inside, while the lone quote of "Half" stays part of the value.
    WriteAll(f, "stray text\r\n"
                "[Open Dialog]\r\n"
                "; Top=1\r\n"
                "  Last Folder  =  C:\\Plans\\A=B  \r\n"
                "Quoted=\"  spaced  \"\r\n"
                "Half=\"open\r\n"
                "NoValueLine\r\n"
                "Empty=\r\n"
                "[Tools & Help]\r\n"
                "&Zoom In Shortcut=4096\r\n");
    TIniFile ini(f);
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"open dialog", "LAST FOLDER", "C:\\Plans\\A=B"},
        {"Open Dialog", "Quoted", "  spaced  "},
        {"Open Dialog", "Half", "\"open"},
        {"Open Dialog", "Empty", ""},
        {"Open Dialog", "Top", "def"},
        {"Open Dialog", "NoValueLine", "def"},
        {"tools & help", "&zoom in shortcut", "4096"},
        {"Missing", "Top", "def"},
    };
    // The default "def" separates a missing key from an empty one: "Empty=" gives "", but the
    // commented-out "Top" and the bare "NoValueLine" give "def".
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, ini.ReadString(c.section, c.key, "def")) << c.section << "/" << c.key;
    // Names come back in file order with the spelling stored in the file, not the spelling of the
    // request.
    EXPECT_EQ((std::vector<std::string>{"Last Folder", "Quoted", "Half", "Empty"}),
              ini.ReadSection("OPEN DIALOG"));
    EXPECT_EQ((std::vector<std::string>{"Open Dialog", "Tools & Help"}), ini.ReadSections());
    EXPECT_TRUE(ini.ValueExists("open dialog", "empty"));
    EXPECT_FALSE(ini.SectionExists("Main"));
    EXPECT_FALSE(ini.Modified());
}

TEST(IniFileTest, NewFileIsWrittenWithCrLfInWriteOrder)
{
    TempFolder dir;
    const std::string f = dir.File("new.ini");
    {
        TIniFile ini(f);
        ini.WriteString("Main", "Top", "100");
        ini.WriteString("Main", "Left", "200");
        ini.WriteString("Open Dialog", "Width", "400");
        // Matches the existing section and key without case, so the value changes to 101 in place
        // and the line stays first under its stored name "Top".
        ini.WriteString("main", "TOP", "101");
        // A new key joins the end of its own section, ahead of [Open Dialog], although that
        // section already exists by now.
        ini.WriteString("Main", "WindowState", "0");
        ini.UpdateFile();
    }
    EXPECT_EQ("[Main]\r\nTop=101\r\nLeft=200\r\nWindowState=0\r\n"
              "[Open Dialog]\r\nWidth=400\r\n",
              ReadAll(f));
}

TEST(IniFileTest, EditsKeepUnknownLinesLineEndsAndStoredCase)
{
    struct Case {
        const char* name;
        std::string before;
        std::string after;
    } cases[] = {
        {"crlf", "; settings\r\n[Main]\r\nTOP=1\r\n; note\r\nodd line\r\n\r\n[Other]\r\nx=1\r\n",
         "; settings\r\n[Main]\r\nTOP=5\r\n; note\r\nodd line\r\nNew=n\r\n\r\n[Other]\r\nx=1\r\n"
         "[Added]\r\nk=v\r\n"},
        {"lf", "[Main]\nTOP=1\n", "[Main]\nTOP=5\nNew=n\n[Added]\nk=v\n"},
        {"bom and no final line end", "\xEF\xBB\xBF[Main]\r\nTOP=1",
         "\xEF\xBB\xBF[Main]\r\nTOP=5\r\nNew=n\r\n[Added]\r\nk=v\r\n"},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        const std::string f = dir.File("s.ini");
        WriteAll(f, c.before);
        TIniFile ini(f);
        // The value is replaced but the name stays "TOP" as stored.
        ini.WriteString("main", "top", "5");
        // The new key goes after the last line of the section that is not blank: in the "crlf"
        // case it follows "odd line" and leaves the blank line before [Other] in place.
        ini.WriteString("Main", "New", "n");
        // A new section is appended in the line ends the file already uses. The "bom" case has no
        // final line end, so one must be supplied before anything is added, or two entries would
        // share a line.
        ini.WriteString("Added", "k", "v");
        ini.UpdateFile();
        EXPECT_EQ(c.after, ReadAll(f)) << c.name;
    }
}

// The bytes of a UTF-16 file as Windows writes it: the mark, then every code unit.
std::string Utf16File(const std::u16string& text, bool bigEndian)
{
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    // A character beyond the first plane is two code units here, each put in the chosen byte
    // order: U+1F4D0 is D83D DCD0, so the bytes are D8 3D DC D0 or 3D D8 D0 DC.
    for (char16_t u : text) {
        const char high = static_cast<char>(u >> 8);
        const char low = static_cast<char>(u & 0xFF);
        // The braces build a string of exactly two bytes, so the zero high byte of a plain letter
        // is kept: "T" becomes 54 00 in little-endian.
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

TEST(IniFileTest, Utf16FilesAreReadAndWrittenBackInTheirOwnEncoding)
{
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        TempFolder dir;
        const std::string f = dir.File("SirvellaXL.ini");
        WriteAll(
            f, Utf16File(u"[Open Dialog]\r\nTop=100\r\nLast Folder=C:\\Pl\u00E4ne\r\n", bigEndian));
        TIniFile ini(f);
        EXPECT_EQ("100", ini.ReadString("Open Dialog", "Top", "def"));
        // Callers get UTF-8 whatever the file's encoding, so U+00E4 arrives as C3 A4.
        EXPECT_EQ("C:\\Pl\xC3\xA4ne", ini.ReadString("Open Dialog", "Last Folder", "def"));
        // A character beyond the first plane goes back as a surrogate pair.
        ini.WriteString("Open Dialog", "Left", "\xF0\x9F\x93\x90");
        ini.WriteString("Main", "Top", "7");
        ini.UpdateFile();
        EXPECT_EQ(Utf16File(u"[Open Dialog]\r\nTop=100\r\nLast Folder=C:\\Pl\u00E4ne\r\n"
                            u"Left=\U0001F4D0\r\n[Main]\r\nTop=7\r\n",
                            bigEndian),
                  ReadAll(f));
        EXPECT_EQ("\xF0\x9F\x93\x90", TIniFile(f).ReadString("Open Dialog", "Left", ""));
    }
}

TEST(IniFileTest, EraseSectionAndDeleteKey)
{
    TempFolder dir;
    const std::string f = dir.File("e.ini");
    // Section A appears twice, the second time as "[a]". Erasing "A" must remove both, together
    // with the comment line inside the first.
    WriteAll(f, "[A]\r\nx=1\r\n; c\r\n[B]\r\ny=2\r\nz=3\r\n[a]\r\nw=4\r\n");
    TIniFile ini(f);
    ini.EraseSection("A");
    ini.DeleteKey("B", "Y");
    // Deleting a key that does not exist is accepted silently and changes nothing.
    ini.DeleteKey("B", "missing");
    ini.UpdateFile();
    EXPECT_EQ("[B]\r\nz=3\r\n", ReadAll(f));
}

TEST(IniFileTest, NamesAndValuesThatWouldBreakTheFileAreRefused)
{
    TempFolder dir;
    const std::string f = dir.File("r.ini");
    WriteAll(f, "[Main]\r\nTop=1\r\n");
    TIniFile ini(f);
    // Each case would read back differently from what was written: "]" ends the section name
    // early, "a=b" would become key "a" with value "b=v", ";k" would be a comment, and a line
    // break would start another line.
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"Ma]in", "k", "v"}, {"Main\n", "k", "v"}, {"Main", "a=b", "v"},          {"Main", "", "v"},
        {"Main", ";k", "v"}, {"Main", "k\r", "v"}, {"Main", "k", "two\r\nlines"},
    };
    for (const Case& c : cases)
        EXPECT_THROW(ini.WriteString(c.section, c.key, c.value), EIniFileException) << c.key;
    // The refusal comes before any change, so no half-made edit is left for a later UpdateFile.
    EXPECT_FALSE(ini.Modified());
    EXPECT_EQ("[Main]\r\nTop=1\r\n", ReadAll(f));
}

TEST(IniFileTest, UnchangedFileIsNotRewritten)
{
    TempFolder dir;
    const std::string f = dir.File("u.ini");
    WriteAll(f, "[Main]\nTop = 1 \n");
    {
        TIniFile ini(f);
        ini.WriteString("Main", "Top", "1");
        EXPECT_TRUE(ini.Modified()); // the line is normalised to "Top=1"
        ini.UpdateFile();
    }
    EXPECT_EQ("[Main]\nTop=1\n", ReadAll(f));
    {
        TIniFile ini(f);
        ini.WriteString("Main", "Top", "1");
        // The stored line is already exactly "Top=1", so the same call that changed the file above
        // now counts as no change.
        EXPECT_FALSE(ini.Modified());
    }
}

TEST(IniFileTest, WriteFailureIsReportedAndLeavesNoTemporaryFile)
{
    TempFolder dir;
    // Opening a file in a folder that does not exist is no error; the failure appears at
    // UpdateFile.
    const std::string f = dir.File("missing-folder/x.ini");
    TIniFile ini(f);
    ini.WriteString("Main", "Top", "1");
    try {
        ini.UpdateFile();
        FAIL() << "no exception";
    } catch (const EIniFileException& e) {
        EXPECT_EQ("Unable to write to " + f, e.Message());
    }
    // Neither a temporary file nor the missing folder itself may have been created.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST(IniFileTest, AFileThatCannotBeReadIsNeverOverwritten)
{
    TempFolder dir;
    const std::string f = dir.File("folder.ini");
    // A directory under the file's name exists yet cannot be read as a file, even by the
    // superuser, whom permission bits would not stop.
    std::filesystem::create_directory(f);
    TIniFile ini(f);
    EXPECT_TRUE(ini.ReadFailed());
    EXPECT_EQ("d", ini.ReadString("Main", "Top", "d"));
    // The edit is accepted in memory; it is UpdateFile that refuses, because content that could
    // not be loaded would otherwise be replaced by this one key.
    ini.WriteString("Main", "Top", "1");
    EXPECT_THROW(ini.UpdateFile(), EIniFileException);
    EXPECT_TRUE(std::filesystem::is_directory(f));
}

TEST(IniFileTest, ReplacementKeepsThePermissionsOfTheFile)
{
    TempFolder dir;
    const std::string f = dir.File("p.ini");
    WriteAll(f, "[Main]\r\n");
    // Mode 0640 differs from the 0644 a new file gets under the common umask 022, so a replacement
    // that forgot to copy the mode would show.
    std::filesystem::permissions(f, std::filesystem::perms::owner_read |
                                        std::filesystem::perms::owner_write |
                                        std::filesystem::perms::group_read);
    TIniFile ini(f);
    ini.WriteString("Main", "Top", "1");
    ini.UpdateFile();
    EXPECT_EQ(std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read,
              std::filesystem::status(f).permissions());
}

// Writing is the owner's step on its normal path, where a failure can be reported: an object
// that goes away with changes not written drops them.
TEST(IniFileTest, OnlyUpdateFileWritesChangesTheObjectGoesWithout)
{
    TempFolder dir;
    const std::string f = dir.File("w.ini");
    WriteAll(f, "[Main]\r\nTop=1\r\n");
    {
        TIniFile ini(f);
        ini.WriteString("Main", "Top", "2");
        ini.WriteString("Open Dialog", "Left", "3");
    }
    EXPECT_EQ("[Main]\r\nTop=1\r\n", ReadAll(f));
    {
        TIniFile ini(f);
        ini.WriteString("Main", "Top", "2");
        ini.UpdateFile();
        EXPECT_FALSE(ini.Modified());
    }
    EXPECT_EQ("[Main]\r\nTop=2\r\n", ReadAll(f));
}

} // namespace
} // namespace tarn
