/*
 * Tests a registry kept in text files: TRegistryHive holds the keys and values of one root and
 * reads and writes them in the .reg format, and TRegistryStore hands out hives by root handle from
 * a chosen folder. A hive loads its file on construction, is changed in memory and reaches the
 * disk through Flush, or through UnmountFile for a mounted file. The tests follow that path by
 * writing a file or filling a hive, flushing, and then comparing the text or loading it into a
 * second hive. A file that fails to load leaves a message in LoadError and makes the hive
 * read-only.
 */
#include "platform/settings/RegistryHive.h"
#include "platform/settings/RegistryStore.h"
#include "platform/settings/Utf16Text.h"

#include "TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace tarn {
namespace {

using testing_support::ReadAll;
using testing_support::TempFolder;
using testing_support::WriteAll;

// Gives the four bytes of a REG_DWORD, lowest byte first, as the hive stores them: 100 becomes 64
// 00 00 00.
std::vector<uint8_t> Dword(uint32_t v)
{
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}

TEST(RegistryHiveTest, ValuesOfEveryKindSurviveTheFileByteForByte)
{
    TempFolder dir;
    const std::string f = dir.File("HKEY_CURRENT_USER.reg");
    {
        TRegistryHive hive("HKEY_CURRENT_USER", f);
        // The first creation fixes the spelling: the path below is written "Software\Quorvan",
        // finds the same key, and the file still shows "software\quorvan".
        ASSERT_TRUE(hive.CreateKey("software\\quorvan\\SirvellaXL\\Preview"));
        const std::string k = "Software\\Quorvan\\SirvellaXL\\Preview";
        hive.SetValue(k, "Top", REG_DWORD, Dword(100));
        hive.SetValue(k, "Printer", REG_SZ,
                      Utf8ToUtf16LE("\\\\srv\\Plotter \"A0\" \xC3\xA9", true));
        hive.SetValue(k, "", REG_SZ, Utf8ToUtf16LE("", true));
        // A line break cannot stand inside a quoted string on one line, so this value is written
        // as hex(1) with its UTF-16 bytes and the closing zero, and must still come back as
        // REG_SZ.
        hive.SetValue(k, "Two lines", REG_SZ, Utf8ToUtf16LE("a\nb", true));
        hive.SetValue(k, "Margins", REG_BINARY, {0, 0, 0xe0, 0x3f});
        hive.SetValue(k, "Path", REG_EXPAND_SZ, Utf8ToUtf16LE("%T", true));
        hive.SetValue(k, "Nothing", REG_NONE, {});
        // Created last but written before SirvellaXL, because subkeys are sorted by name, whereas
        // values keep the order in which they were set.
        hive.CreateKey("software\\quorvan\\Empty");
        ASSERT_TRUE(hive.Flush());
    }
    // Parent keys come before their children and get a header even when they hold no values.
    // Backslashes and quotes inside strings are escaped with a backslash.
    const std::string expected = "Windows Registry Editor Version 5.00\r\n\r\n"
                                 "[HKEY_CURRENT_USER\\software]\r\n\r\n"
                                 "[HKEY_CURRENT_USER\\software\\quorvan]\r\n\r\n"
                                 "[HKEY_CURRENT_USER\\software\\quorvan\\Empty]\r\n\r\n"
                                 "[HKEY_CURRENT_USER\\software\\quorvan\\SirvellaXL]\r\n\r\n"
                                 "[HKEY_CURRENT_USER\\software\\quorvan\\SirvellaXL\\Preview]\r\n"
                                 "\"Top\"=dword:00000064\r\n"
                                 "\"Printer\"=\"\\\\\\\\srv\\\\Plotter \\\"A0\\\" \xC3\xA9\"\r\n"
                                 "@=\"\"\r\n"
                                 "\"Two lines\"=hex(1):61,00,0a,00,62,00,00,00\r\n"
                                 "\"Margins\"=hex:00,00,e0,3f\r\n"
                                 "\"Path\"=hex(2):25,00,54,00,00,00\r\n"
                                 "\"Nothing\"=hex(0):\r\n\r\n";
    EXPECT_EQ(expected, ReadAll(f));

    TRegistryHive again("HKEY_CURRENT_USER", f);
    EXPECT_EQ("", again.LoadError());
    uint32_t type = 0;
    std::vector<uint8_t> data;
    ASSERT_TRUE(again.GetValue("SOFTWARE\\QUORVAN\\sirvellaxl\\preview", "printer", type, data));
    EXPECT_EQ(REG_SZ, type);
    // The last two bytes are the closing zero of the UTF-16 string, which belongs to the stored
    // data but not to the text.
    EXPECT_EQ("\\\\srv\\Plotter \"A0\" \xC3\xA9", Utf16LEToUtf8(data.data(), data.size() - 2));
    ASSERT_TRUE(again.GetValue("software\\quorvan\\SirvellaXL\\Preview", "Two lines", type, data));
    EXPECT_EQ(REG_SZ, type);
    EXPECT_EQ(Utf8ToUtf16LE("a\nb", true), data);
    ASSERT_TRUE(again.Flush());
    // Setting a value to what it already holds must leave the file's bytes as they were after the
    // next Flush, including the position of "Top".
    again.SetValue("software\\quorvan\\SirvellaXL\\Preview", "Top", REG_DWORD, Dword(100));
    ASSERT_TRUE(again.Flush());
    EXPECT_EQ(expected, ReadAll(f));
}

TEST(RegistryHiveTest, KeysAndValuesAreFoundWithoutCaseAndKeepTheirStoredName)
{
    TempFolder dir;
    TRegistryHive hive("HKEY_CURRENT_USER", dir.File("h.reg"));
    bool created = false;
    hive.CreateKey("Software\\Zeta", &created);
    EXPECT_TRUE(created);
    // The missing parent "alpha" is made on the way, and "created" speaks for the last key of the
    // path.
    hive.CreateKey("SOFTWARE\\alpha\\Inner", &created);
    EXPECT_TRUE(created);
    hive.CreateKey("software\\ZETA", &created);
    EXPECT_FALSE(created);
    std::vector<std::string> names;
    ASSERT_TRUE(hive.SubKeyNames("software", names));
    // Sorting ignores case too: by plain byte order "Zeta" would come before "alpha".
    EXPECT_EQ((std::vector<std::string>{"alpha", "Zeta"}), names);
    EXPECT_FALSE(hive.DeleteKey("software\\alpha")) << "a key with subkeys stays";
    EXPECT_TRUE(hive.DeleteKey("software\\alpha\\inner"));
    EXPECT_TRUE(hive.DeleteKey("software\\alpha"));
    EXPECT_FALSE(hive.KeyExists("Software\\Alpha"));
    // The empty path is the root of the hive, which cannot be deleted.
    EXPECT_FALSE(hive.DeleteKey(""));
    hive.SetValue("software\\zeta", "Name", REG_DWORD, Dword(1));
    // Replaces the value set as "Name"; the count stays one and the first spelling stays.
    hive.SetValue("software\\zeta", "NAME", REG_DWORD, Dword(2));
    ASSERT_TRUE(hive.ValueNames("software\\zeta", names));
    EXPECT_EQ((std::vector<std::string>{"Name"}), names);
    TRegKeyInfo info;
    ASSERT_TRUE(hive.KeyInfo("software\\zeta", info));
    EXPECT_EQ(0, info.NumSubKeys);
    EXPECT_EQ(1, info.NumValues);
    // The longest name, "Name", has 4 characters, and the longest data, one REG_DWORD, has 4
    // bytes.
    EXPECT_EQ(4, info.MaxValueLen);
    EXPECT_EQ(4, info.MaxDataLen);
    // SetValue does not create a missing key; CreateKey has to come first.
    EXPECT_FALSE(hive.SetValue("software\\missing", "x", REG_DWORD, Dword(1)));
}

TEST(RegistryHiveTest, BadFilesLeaveTheHiveReadOnlyAndUntouched)
{
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    } cases[] = {
        {"no header", "[HKEY_CURRENT_USER\\a]\r\n", "not a registry file"},
        {"other root", "Windows Registry Editor Version 5.00\r\n[HKEY_LOCAL_MACHINE\\a]\r\n",
         "is not under HKEY_CURRENT_USER"},
        {"bad dword", "REGEDIT4\r\n[HKEY_CURRENT_USER\\a]\r\n\"x\"=dword:zz\r\n",
         "line 3: unreadable value data"},
        {"value first", "REGEDIT4\r\n\"x\"=\"y\"\r\n", "line 2: a value before the first key"},
        {"type beyond 32 bits", "REGEDIT4\r\n[HKEY_CURRENT_USER\\a]\r\n\"x\"=hex(100000000):00\r\n",
         "line 3: unreadable value data"},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        const std::string f = dir.File("HKEY_CURRENT_USER.reg");
        WriteAll(f, c.text);
        TRegistryHive hive("HKEY_CURRENT_USER", f);
        EXPECT_NE(std::string::npos, hive.LoadError().find(c.reason))
            << c.name << ": " << hive.LoadError();
        EXPECT_EQ(static_cast<uint32_t>(KEY_READ), hive.GrantedAccess()) << c.name;
        // Tries a change before Flush, which must fail all the same: writing out a hive that was
        // only partly understood would lose the rest of the file.
        hive.CreateKey("b");
        EXPECT_FALSE(hive.Flush()) << c.name;
        EXPECT_EQ(c.text, ReadAll(f)) << c.name;
    }
}

TEST(RegistryHiveTest, ReadsContinuedHexLinesDeletionsAndComments)
{
    TempFolder dir;
    const std::string f = dir.File("HKEY_CURRENT_USER.reg");
    // Plain LF line ends are accepted. The backslash at the end of "Bin" continues the value on
    // the next line, whose leading blanks are skipped, giving 01 02 03 04. A "-" as data removes
    // the value read just before, and hex(4) spells a REG_DWORD as raw bytes, lowest first, so
    // 05,00,00,00 is 5.
    WriteAll(f, "Windows Registry Editor Version 5.00\n\n; comment\n"
                "[HKEY_CURRENT_USER\\a]\n\"Bin\"=hex:01,02,\\\n  03,04\n\"Gone\"=\"x\"\n"
                "\"Gone\"=-\n\"Hex\"=hex(4):05,00,00,00\n");
    TRegistryHive hive("HKEY_CURRENT_USER", f);
    ASSERT_EQ("", hive.LoadError());
    uint32_t type = 0;
    std::vector<uint8_t> data;
    ASSERT_TRUE(hive.GetValue("a", "Bin", type, data));
    EXPECT_EQ((std::vector<uint8_t>{1, 2, 3, 4}), data);
    EXPECT_FALSE(hive.GetValue("a", "Gone", type, data));
    ASSERT_TRUE(hive.GetValue("a", "Hex", type, data));
    EXPECT_EQ(static_cast<uint32_t>(REG_DWORD), type);
    EXPECT_EQ(Dword(5), data);
}

TEST(RegistryHiveTest, OtherValueTypesKeepTheirTypeWhenTheFileIsRewritten)
{
    // The number in "hex(...)" is hexadecimal: "hex(b)" is a 64-bit integer, type 11.
    struct Case {
        // Serves both as the value's name and as its type in the file, so a lookup by this text
        // finds the value whose type it spells.
        const char* text;
        uint32_t type;
    } cases[] = {{"hex(7)", 7}, {"hex(b)", 11}, {"hex(41)", 0x41}, {"hex(ffffffff)", 0xffffffffu}};
    TempFolder dir;
    const std::string f = dir.File("HKEY_CURRENT_USER.reg");
    std::string file = "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\a]\r\n";
    for (const Case& c : cases)
        file += "\"" + std::string(c.text) + "\"=" + c.text + ":01,02\r\n";
    file += "\r\n";
    WriteAll(f, file);
    // The second round loads what the first one wrote, so a type lost in writing shows up in
    // reading.
    for (int round = 0; round < 2; ++round) {
        TRegistryHive hive("HKEY_CURRENT_USER", f);
        ASSERT_EQ("", hive.LoadError());
        for (const Case& c : cases) {
            uint32_t type = 0;
            std::vector<uint8_t> data;
            ASSERT_TRUE(hive.GetValue("a", c.text, type, data)) << c.text;
            EXPECT_EQ(c.type, type) << c.text << " round " << round;
            EXPECT_EQ((std::vector<uint8_t>{1, 2}), data) << c.text;
        }
        // Rewrite the file through a change elsewhere.
        hive.CreateKey("b" + std::to_string(round));
        ASSERT_TRUE(hive.Flush());
    }
    EXPECT_NE(std::string::npos, ReadAll(f).find("\"hex(b)\"=hex(b):01,02\r\n"));
}

TEST(RegistryHiveTest, ExportedKeyImportsUnderAnotherKey)
{
    TempFolder dir;
    TRegistryHive hive("HKEY_CURRENT_USER", dir.File("h.reg"));
    hive.CreateKey("src\\sub");
    hive.SetValue("src", "v", REG_DWORD, Dword(7));
    hive.SetValue("src\\sub", "w", REG_SZ, Utf8ToUtf16LE("x", true));
    std::string text;
    ASSERT_TRUE(hive.ExportKey("src", text));
    // This key is in place before the import and must be gone afterwards: an import replaces the
    // content of the target key instead of merging into it.
    hive.CreateKey("dst\\old");
    std::string error;
    // The text names its keys under "src"; the import moves them, so "src\sub" arrives as
    // "dst\sub".
    ASSERT_TRUE(hive.ImportKey("dst", text, error)) << error;
    EXPECT_FALSE(hive.KeyExists("dst\\old"));
    uint32_t type = 0;
    std::vector<uint8_t> data;
    ASSERT_TRUE(hive.GetValue("dst\\sub", "w", type, data));
    EXPECT_EQ(Utf8ToUtf16LE("x", true), data);
    // A text that cannot be parsed must leave the target as it was, which the surviving "dst\sub"
    // shows.
    EXPECT_FALSE(hive.ImportKey("dst", "not a registry text", error));
    EXPECT_TRUE(hive.KeyExists("dst\\sub"));
}

TEST(RegistryHiveTest, MountedFileIsWrittenBackOnUnmountAndStaysOutOfTheHiveFile)
{
    TempFolder dir;
    const std::string hiveFile = dir.File("HKEY_USERS.reg");
    const std::string mounted = dir.File("user.reg");
    // The key name inside the file, "anything", need not match the name it is mounted under.
    WriteAll(mounted, "REGEDIT4\r\n[HKEY_USERS\\anything]\r\n\"a\"=dword:00000001\r\n");
    TRegistryHive hive("HKEY_USERS", hiveFile);
    hive.CreateKey("kept");
    std::string error;
    ASSERT_TRUE(hive.MountFile("Loaded", mounted, error)) << error;
    ASSERT_TRUE(hive.SetValue("Loaded", "b", REG_DWORD, Dword(2)));
    ASSERT_TRUE(hive.Flush());
    // Flush writes the hive's own keys and leaves the mounted ones out, as their home is the other
    // file.
    EXPECT_EQ(std::string::npos, ReadAll(hiveFile).find("Loaded"));
    // The mount name is matched without case. Unmounting writes the change to the mounted file and
    // takes the key out of the hive.
    ASSERT_TRUE(hive.UnmountFile("loaded"));
    EXPECT_FALSE(hive.KeyExists("Loaded"));
    EXPECT_NE(std::string::npos, ReadAll(mounted).find("\"b\"=dword:00000002"));
    // An ordinary key of the hive was never mounted, so it is refused.
    EXPECT_FALSE(hive.UnmountFile("kept"));
}

TEST(RegistryStoreTest, HivesLiveInTheChosenFolderNamedAfterTheirRoot)
{
    TempFolder dir;
    TRegistryStore& store = TRegistryStore::Instance();
    // The store is one object for the whole process, so its folder is remembered here and put back
    // at the end for the tests that follow.
    const std::string saved = store.Folder();
    store.SetFolder(dir.Path());
    TRegistryHive* hive = store.Hive(HKEY_CURRENT_USER);
    ASSERT_NE(nullptr, hive);
    EXPECT_EQ(dir.File("HKEY_CURRENT_USER.reg"), hive->FileName());
    // A handle that names no known root gives a null pointer, just as RootKeyName gives an empty
    // string for 0.
    EXPECT_EQ(nullptr, store.Hive(0x80000007u));
    EXPECT_EQ("HKEY_DYN_DATA", RootKeyName(HKEY_DYN_DATA));
    EXPECT_EQ("", RootKeyName(0));
    hive->CreateKey("x");
    EXPECT_TRUE(store.FlushAll());
    EXPECT_TRUE(std::filesystem::exists(dir.File("HKEY_CURRENT_USER.reg")));
    store.SetFolder(saved);
}

// A hive is written by Flush alone: one that goes with changes not flushed drops them, and so
// does the store at the process's end (the child process below ends normally, running the
// store's destruction).
TEST(RegistryHiveTest, OnlyFlushWritesTheHiveAndTheProcessEndWritesNothing)
{
    TempFolder dir;
    const std::string file = dir.File("HKEY_CURRENT_USER.reg");
    {
        TRegistryHive hive("HKEY_CURRENT_USER", file);
        ASSERT_TRUE(hive.CreateKey("software\\quorvan"));
        // Shows that there really was a change to lose when the hive goes out of scope.
        EXPECT_TRUE(hive.Modified());
    }
    EXPECT_FALSE(std::filesystem::exists(file));

    // The statement runs in a child process, so the new folder and key do not touch this process's
    // store. std::exit runs the destructors of static objects, which is where an unwanted write
    // would happen.
    EXPECT_EXIT(
        {
            TRegistryStore::Instance().SetFolder(dir.Path());
            TRegistryStore::Instance().Hive(HKEY_CURRENT_USER)->CreateKey("software\\quorvan");
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_FALSE(std::filesystem::exists(file));

    // The counterpart: the same change followed by Flush does create the file, so the absence seen
    // above comes from the missing Flush and not from a bad path.
    TRegistryHive hive("HKEY_CURRENT_USER", file);
    ASSERT_TRUE(hive.CreateKey("software\\quorvan"));
    ASSERT_TRUE(hive.Flush());
    EXPECT_NE(std::string::npos, ReadAll(file).find("[HKEY_CURRENT_USER\\software\\quorvan]"));
}

} // namespace
} // namespace tarn
