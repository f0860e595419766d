/*
 * Exercises the registry class on hive files in a temporary folder. TTarnRegistry objects work on
 * hives that belong to one shared TRegistryStore, so the fixture changes the store's folder before
 * a test and puts it back afterwards. Values written through one object can therefore be read
 * through another, and a test can reach a hive directly to create keys or limit the access it
 * grants. Most results are checked through return values, and failures through the text of the
 * exception.
 */
#include "widgets/TarnRegistry.h"

#include "tests/platform/settings/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace tarn {
namespace {

using testing_support::ReadAll;
using testing_support::TempFolder;
using testing_support::WriteAll;

// Every test works on registry files in its own temporary folder.
class TarnRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = TRegistryStore::Instance().Folder();
        TRegistryStore::Instance().SetFolder(dir_.Path());
    }
    // The store outlives the test, so it must not keep pointing at a folder that goes away with
    // the fixture.
    void TearDown() override { TRegistryStore::Instance().SetFolder(saved_); }
    TRegistryHive& Hive(HKEY root) { return *TRegistryStore::Instance().Hive(root); }

    TempFolder dir_;
    std::string saved_;
};

// Gives the message of a registry exception, or a fixed text when none came. Exceptions of other
// types pass through and fail the test.
std::string ErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ERegistryException& e) {
        return e.Message();
    }
    return "no exception";
}

TEST_F(TarnRegistryTest, TypedValuesRoundTripThroughTheFile)
{
    {
        TTarnRegistry reg;
        ASSERT_TRUE(reg.OpenKey("software\\quorvan\\SirvellaXL\\Preview", true));
        // The last character takes two bytes here but counts as one of the 14 characters, so the
        // size below is 15 x 2 = 30 bytes.
        reg.WriteString("Printer", "Plotter \"A0\" \xC3\xA9");
        reg.WriteExpandString("Folder", "%HOME%/plans");
        reg.WriteInteger("Top", -12);
        reg.WriteBool("Borders", true);
        reg.WriteFloat("Scale", 0.125);
        reg.WriteCurrency("Price", 12.34565);
        reg.WriteDateTime("When", 45000.75);
        const uint8_t bytes[] = {1, 2, 3};
        reg.WriteBinaryData("Raw", bytes, 3);
        EXPECT_EQ((14 + 1) * 2, reg.GetDataSize("Printer")) << "14 characters and the null";
    }
    // The writing object is gone and the folder is set again before a second object reads the
    // values back.
    TRegistryStore::Instance().SetFolder(dir_.Path());
    TTarnRegistry reg;
    // Key names ignore case, and a leading backslash starts at the root. The value name "printer"
    // below ignores case as well.
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\Software\\Quorvan\\SirvellaXL\\Preview"));
    EXPECT_EQ("Plotter \"A0\" \xC3\xA9", reg.ReadString("printer"));
    EXPECT_EQ(rdExpandString, reg.GetDataType("Folder"));
    // The variable in an expand string comes back as written, not replaced.
    EXPECT_EQ("%HOME%/plans", reg.ReadString("Folder"));
    EXPECT_EQ(-12, reg.ReadInteger("Top"));
    EXPECT_TRUE(reg.ReadBool("Borders"));
    EXPECT_EQ(0.125, reg.ReadFloat("Scale"));
    // 12.34565 lies halfway between two four-decimal values, and the even last digit wins:
    // 12.3456, not 12.3457.
    EXPECT_EQ(12.3456, reg.ReadCurrency("Price")) << "four decimals, halves to even";
    EXPECT_EQ(45000.75, reg.ReadDateTime("When"));
    uint8_t back[8] = {};
    // The result is the number of bytes copied, 3, and not the size of the buffer.
    EXPECT_EQ(3, reg.ReadBinaryData("Raw", back, sizeof back));
    EXPECT_EQ(2, back[1]);
    // These three calls report a missing value through their result, 0, -1 or rdUnknown, and raise
    // nothing.
    EXPECT_EQ(0, reg.ReadBinaryData("Missing", back, sizeof back));
    EXPECT_EQ(-1, reg.GetDataSize("Missing"));
    EXPECT_EQ(rdUnknown, reg.GetDataType("Missing"));
    EXPECT_EQ(rdInteger, reg.GetDataType("Top"));
}

TEST_F(TarnRegistryTest, RestoreReadsGiveTheDefaultForMissingOrUnreadableValues)
{
    TTarnRegistry reg;
    ASSERT_TRUE(reg.OpenKey("software\\test", true));
    reg.WriteString("Empty", "");
    reg.WriteString("Text", "abc");
    reg.WriteInteger("Number", 7);
    reg.WriteFloat("Real", 1.5);
    // A stored empty string counts as missing, so the default replaces it. A value of another type
    // also gives the default instead of an exception, as "Number" does.
    struct Case {
        const char* token;
        const char* def;
        const char* expected;
    } strings[] = {
        {"Empty", "x", "x"},  {"Empty", "", ""},    {"Missing", "d", "d"},
        {"Number", "d", "d"}, {"Text", "d", "abc"}, {"Real", "", ""},
    };
    for (const Case& c : strings)
        EXPECT_EQ(c.expected, reg.RestoreString(c.token, c.def)) << c.token << "/" << c.def;
    EXPECT_EQ(7, reg.RestoreInteger("Number", 3));
    EXPECT_EQ(3, reg.RestoreInteger("Missing", 3));
    EXPECT_EQ(3, reg.RestoreInteger("Text", 3));
    // 1.5 is not cut to 1: a float value is unreadable as an integer and gives the default.
    EXPECT_EQ(3, reg.RestoreInteger("Real", 3));
}

TEST_F(TarnRegistryTest, FailuresRaiseTheClassLibraryMessages)
{
    TTarnRegistry reg;
    // No key is open yet, so writing and reading both fail.
    EXPECT_EQ("Failed to set data for 'Top'", ErrorOf([&] { reg.WriteInteger("Top", 1); }));
    EXPECT_EQ("Failed to get data for 'Top'", ErrorOf([&] { reg.ReadInteger("Top"); }));
    ASSERT_TRUE(reg.OpenKey("k", true));
    reg.WriteString("S", "");
    reg.WriteString("Long", "abcdef");
    reg.WriteInteger("I", 1);
    EXPECT_EQ("Failed to get data for 'Missing'", ErrorOf([&] { reg.ReadInteger("Missing"); }));
    // An empty string takes 2 bytes and fits into an integer's 4, so the type is what gets
    // refused. "abcdef" takes 14 bytes and fails already while the data is fetched.
    EXPECT_EQ("Invalid data type for 'S'", ErrorOf([&] { reg.ReadInteger("S"); }));
    EXPECT_EQ("Failed to get data for 'Long'", ErrorOf([&] { reg.ReadInteger("Long"); }));
    EXPECT_EQ("Invalid data type for 'I'", ErrorOf([&] { reg.ReadString("I"); }));
    EXPECT_EQ("Invalid data type for 'I'", ErrorOf([&] { reg.ReadFloat("I"); }));
    uint8_t small[1];
    // The type decides before the size: a 4-byte integer does not fit the 1-byte buffer, yet the
    // message names the type.
    EXPECT_EQ("Invalid data type for 'I'", ErrorOf([&] { reg.ReadBinaryData("I", small, 1); }));
    Hive(HKEY_CURRENT_USER).SetGrantedAccess(KEY_READ);
    EXPECT_EQ("Failed to create key other", ErrorOf([&] { reg.CreateKey("other"); }));
}

TEST_F(TarnRegistryTest, OpenKeyFallsBackToReducedAccess)
{
    // The key is made directly in the hive while access is still unrestricted.
    Hive(HKEY_CURRENT_USER).CreateKey("software\\shared");
    Hive(HKEY_CURRENT_USER).SetGrantedAccess(KEY_READ | KEY_WRITE);
    TTarnRegistry reg;
    ASSERT_TRUE(reg.OpenKey("software\\shared", false));
    reg.WriteInteger("Top", 5);
    EXPECT_EQ(5, reg.ReadInteger("Top"));
    ASSERT_TRUE(reg.OpenKey("\\software\\new", true));
    EXPECT_TRUE(reg.KeyExists("\\software\\new"));

    // With read access alone OpenKey gives up, even for an existing key, and OpenKeyReadOnly is
    // the way in. Reading then works and writing fails.
    Hive(HKEY_CURRENT_USER).SetGrantedAccess(KEY_READ);
    EXPECT_FALSE(reg.OpenKey("\\software\\shared", false));
    EXPECT_TRUE(reg.OpenKeyReadOnly("\\software\\shared"));
    EXPECT_EQ(5, reg.ReadInteger("Top"));
    EXPECT_EQ("Failed to set data for 'Top'", ErrorOf([&] { reg.WriteInteger("Top", 6); }));
}

TEST_F(TarnRegistryTest, RelativeNamesFollowTheCurrentKey)
{
    TTarnRegistry reg;
    ASSERT_TRUE(reg.OpenKey("software", true));
    // The path records how the key was opened: a relative name is joined with a backslash in
    // front, while "\other" below loses its leading one.
    EXPECT_EQ("\\software", reg.CurrentPath());
    ASSERT_TRUE(reg.OpenKey("quorvan", true));
    EXPECT_EQ("\\software\\quorvan", reg.CurrentPath());
    EXPECT_TRUE(reg.KeyExists("\\software\\quorvan"));
    EXPECT_FALSE(reg.KeyExists("software")) << "relative to software\\quorvan";
    ASSERT_TRUE(reg.OpenKey("\\other", true));
    EXPECT_EQ("other", reg.CurrentPath());
    reg.CloseKey();
    EXPECT_FALSE(reg.HasCurrentKey());
    EXPECT_EQ("", reg.CurrentPath());
    EXPECT_FALSE(reg.OpenKey("missing", false));
    // The other root has its own hive, so the key made under the first root is not found there.
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(reg.KeyExists("software"));
}

TEST_F(TarnRegistryTest, KeyTreeOperations)
{
    TTarnRegistry reg;
    // One call creates the missing levels a, b and c and opens the last.
    ASSERT_TRUE(reg.OpenKey("a\\b\\c", true));
    reg.WriteString("v", "1");
    ASSERT_TRUE(reg.OpenKey("\\a", false));
    EXPECT_TRUE(reg.HasSubKeys());
    reg.WriteInteger("Old", 3);
    reg.RenameValue("Old", "New");
    EXPECT_FALSE(reg.ValueExists("Old"));
    EXPECT_EQ(rdInteger, reg.GetDataType("New"));
    reg.WriteInteger("Other", 4);
    reg.RenameValue("Other", "New");
    EXPECT_EQ(3, reg.ReadInteger("New")) << "an existing target stops the rename";
    std::vector<std::string> names;
    reg.GetValueNames(names);
    EXPECT_EQ((std::vector<std::string>{"New", "Other"}), names);

    // The last argument removes the source after the copy. Subkeys and their values travel along,
    // as "v" under \moved\c shows.
    reg.MoveKey("\\a\\b", "\\moved", true);
    EXPECT_FALSE(reg.KeyExists("\\a\\b"));
    ASSERT_TRUE(reg.OpenKey("\\moved\\c", false));
    EXPECT_EQ("1", reg.ReadString("v"));
    EXPECT_TRUE(reg.DeleteKey("\\moved"));
    EXPECT_FALSE(reg.KeyExists("\\moved"));
    // Deleting a key that no longer exists returns false and does not raise.
    EXPECT_FALSE(reg.DeleteKey("\\moved"));
}

TEST_F(TarnRegistryTest, SavedKeyRestoresElsewhereAndFilesLoadUnderUsers)
{
    TTarnRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\src\\sub", true));
    reg.WriteInteger("n", 9);
    const std::string saved = dir_.File("saved.reg");
    ASSERT_TRUE(reg.SaveKey("\\src", saved));
    EXPECT_FALSE(reg.SaveKey("\\src", saved)) << "an existing file is not replaced";
    ASSERT_TRUE(reg.OpenKey("\\dst", true));
    // The saved content lands below the target key, so the subkey appears as \dst\sub.
    ASSERT_TRUE(reg.RestoreKey("\\dst", saved));
    ASSERT_TRUE(reg.OpenKey("\\dst\\sub", false));
    EXPECT_EQ(9, reg.ReadInteger("n"));

    EXPECT_FALSE(reg.LoadKey("Loaded", saved)) << "only under HKEY_USERS or HKEY_LOCAL_MACHINE";
    reg.SetRootKey(HKEY_USERS);
    ASSERT_TRUE(reg.LoadKey("Loaded", saved));
    ASSERT_TRUE(reg.OpenKey("\\Loaded\\sub", false));
    reg.WriteInteger("n", 10);
    // No key below the loaded one stays open while it is replaced and unloaded.
    reg.CloseKey();
    const std::string backup = dir_.File("backup.reg");
    ASSERT_TRUE(reg.ReplaceKey("\\Loaded", saved, backup));
    EXPECT_EQ(ReadAll(saved), ReadAll(backup));
    ASSERT_TRUE(reg.UnLoadKey("Loaded"));
    EXPECT_FALSE(reg.KeyExists("\\Loaded"));
    // The 10 written through the loaded key has reached the file it was loaded from, where it
    // reads as hexadecimal 0a.
    EXPECT_NE(std::string::npos, ReadAll(saved).find("\"n\"=dword:0000000a"));
}

TEST_F(TarnRegistryTest, OnlyThisMachineCanBeConnected)
{
    TTarnRegistry reg;
    ASSERT_TRUE(reg.OpenKey("k", true));
    EXPECT_FALSE(reg.RegistryConnect("\\\\some-other-server"));
    // A refused connection leaves the open key alone, while a successful one closes it.
    EXPECT_TRUE(reg.HasCurrentKey());
    EXPECT_TRUE(reg.RegistryConnect(""));
    EXPECT_FALSE(reg.HasCurrentKey());
    EXPECT_TRUE(reg.RegistryConnect("\\\\localhost"));
}

// Closing a key without LazyWrite is the writer's step that writes the hive, and a hive that
// cannot be written says so there, with its file; a registry object that goes away with its
// key open writes nothing.
TEST_F(TarnRegistryTest, ClosingAKeyWithoutLazyWriteWritesTheHiveTheObjectsEndNothing)
{
    const std::string file = dir_.File("HKEY_CURRENT_USER.reg");
    {
        TTarnRegistry reg;
        reg.LazyWrite = false;
        ASSERT_TRUE(reg.OpenKey("k", true));
        reg.WriteInteger("v", 1);
    }
    EXPECT_FALSE(std::filesystem::exists(file));

    TTarnRegistry reg;
    reg.LazyWrite = false;
    ASSERT_TRUE(reg.OpenKey("k", true));
    reg.WriteInteger("v", 1);
    reg.CloseKey();
    EXPECT_FALSE(reg.HasCurrentKey());
    EXPECT_NE(std::string::npos, ReadAll(file).find("\"v\"=dword:00000001"));

    // The registry's folder is a regular file: no one, root included, can write below it.
    WriteAll(dir_.File("blocker"), "a file, not a folder\n");
    TRegistryStore::Instance().SetFolder(dir_.File("blocker") + "/registry");
    // The key has to be created again, since the store now works in another folder.
    ASSERT_TRUE(reg.OpenKey("k", true));
    reg.WriteInteger("v", 2);
    EXPECT_EQ("Unable to write to " + dir_.File("blocker") + "/registry/HKEY_CURRENT_USER.reg",
              ErrorOf([&] { reg.CloseKey(); }));
    // The key is given up even though writing failed, so a second CloseKey has nothing to do and
    // raises nothing.
    EXPECT_FALSE(reg.HasCurrentKey());
    EXPECT_EQ("no exception", ErrorOf([&] { reg.CloseKey(); }));
}

} // namespace
} // namespace tarn
