/*
 * Checks how version texts are read out of a module file and converted to and from a 32-bit
 * number. The file tests write small files into a folder of their own, run Execute on them and
 * read both texts back from the same object, which keeps them when a later file has no version
 * block. The other tests need no such folder: they use the static conversions, the running program
 * or the revision handler.
 */
#include "platform/version/GetVersionInfo.h"
#include "platform/version/VersionBlock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tarn {
namespace {

namespace fs = std::filesystem;

class GetVersionInfoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name is part of the folder's name, so tests of this fixture that run side by
        // side do not share files.
        dir_ =
            fs::temp_directory_path() /
            ("tarn_version_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string WriteFile(const std::string& name, const std::string& bytes)
    {
        const fs::path path = dir_ / name;
        // The unnamed stream is closed at the end of this statement, so the bytes are in the file
        // before its path is handed out.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    fs::path dir_;
};

TEST(StringToVersion, ConvertsTextsOfPointsOrCommas)
{
    struct Case {
        const char* text;
        uint32_t version;
    };
    const Case cases[] = {
        {"9.1.6.0", 0x09010600u},
        {"9,1,6,0", 0x09010600u},
        {"9.1", 0x09010000u},
        {"", 0u},
        {"9.x.6.0", 0x09000600u},
        {"255.255.255.255", 0xFFFFFFFFu},
        {"9..6", 0x09000600u},
        {"1.2.3.4.5", 0x01020304u},
        // A comma anywhere makes the points part of the numbers, which then read as 0.
        {"9.1,6", 0x00060000u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TTarnGetVersionInfo::StringToVersion(c.text), c.version) << c.text;
}

TEST(StringToVersion, PartAbove255CarriesAndWrapsIn32Bits)
{
    // The parts are added, not combined bit by bit: 1 << 24 plus 256 << 16 is 0x01000000 twice, so
    // 0x02000000. An OR would leave 0x01000000.
    EXPECT_EQ(TTarnGetVersionInfo::StringToVersion("1.256.0.0"), 0x02000000u);
    EXPECT_EQ(TTarnGetVersionInfo::StringToVersion("0.0.0.300"), 0x0000012Cu);
    // 256 in the highest part leaves the 32 bits.
    EXPECT_EQ(TTarnGetVersionInfo::StringToVersion("256.1.0.0"), 0x00010000u);
}

TEST(VersionAsString, WritesTheFourBytesHighestFirst)
{
    EXPECT_EQ(TTarnGetVersionInfo::VersionAsString(0x09010600u), "9.1.6.0");
    EXPECT_EQ(TTarnGetVersionInfo::VersionAsString(0xFFFFFFFFu), "255.255.255.255");
    EXPECT_EQ(TTarnGetVersionInfo::VersionAsString(0u), "0.0.0.0");
}

TEST_F(GetVersionInfoTest, MissingFileRaisesAndKeepsTheTexts)
{
    TTarnGetVersionInfo info;
    info.FileName = (dir_ / "absent.so").string();
    try {
        info.Execute();
        // FAIL leaves the test at once, so the check after the block runs only when the exception
        // was caught.
        FAIL() << "no exception";
    } catch (const eGetVerException& e) {
        EXPECT_EQ(e.Message(), "File does not exist: " + info.FileName);
    }
    EXPECT_EQ(info.FileVerNum(), "");
}

TEST_F(GetVersionInfoTest, ReadsTheBlockOfAFileAndKeepsItForAFileWithout)
{
    // Padding puts the block across the reader's 64 KiB chunk boundary.
    const std::string module = WriteFile(
        "module.so", std::string(65536 - 7, 'x') + MakeVersionBlock("9.1.6.0", "9.1.6.2") + "tail");
    // 200000 bytes are more than three chunks of 65536 (196608), so the search has to pass several
    // chunks and the end of the file without a match.
    const std::string plain = WriteFile("plain.bin", std::string(200000, '\0'));

    TTarnGetVersionInfo info;
    info.FileName = module;
    info.Execute();
    EXPECT_EQ(info.FileVerNum(), "9.1.6.0");
    EXPECT_EQ(info.ProdVerNum(), "9.1.6.2");
    EXPECT_EQ(TTarnGetVersionInfo::StringToVersion(info.FileVerNum()), 0x09010600u);

    // The same object is used again on purpose: a file without a block raises nothing and leaves
    // the texts of the module in place.
    info.FileName = plain;
    info.Execute();
    EXPECT_EQ(info.FileVerNum(), "9.1.6.0");
    EXPECT_EQ(info.ProdVerNum(), "9.1.6.2");
}

TEST_F(GetVersionInfoTest, BlockOfOneTextForBothVersions)
{
    const std::string version = "9.1.6.0";
    TTarnGetVersionInfo info;
    info.FileName = WriteFile("same.so", MakeVersionBlock(version, version));
    info.Execute();
    EXPECT_EQ(info.FileVerNum(), version);
    EXPECT_EQ(info.ProdVerNum(), version);
}

TEST_F(GetVersionInfoTest, BlockCutShortReadsTheMissingValuesAsEmpty)
{
    std::string block = MakeVersionBlock("9.1.6.0", "9.1.6.2");
    // Cuts the block just before the name of its second value. If that name were not in the block,
    // find would give npos and resize would throw, so the test cannot pass on an uncut block.
    block.resize(block.find("ProductVersion"));
    TTarnGetVersionInfo info;
    info.FileName = WriteFile("cut.so", block);
    info.Execute();
    EXPECT_EQ(info.FileVerNum(), "9.1.6.0");
    EXPECT_EQ(info.ProdVerNum(), "");
}

TEST(GetInstanceVerNum, AnswersTheCompiledModuleVersion)
{
    TTarnGetVersionInfo info;
    EXPECT_EQ(info.GetInstanceVerNum(), TARN_MODULE_VERSION);
    // The block compiled in is found in the program file too.
    info.FileName = "/proc/self/exe";
    // /proc/self/exe is Linux's link to the running program, so this searches the test binary
    // itself.
    info.Execute();
    EXPECT_EQ(info.FileVerNum(), TARN_MODULE_VERSION);
    EXPECT_EQ(info.ProdVerNum(), TARN_MODULE_VERSION);
}

TEST(GetVersionInfoRevision, HandlerAnswersForTheFileElseTheStoredText)
{
    TTarnGetVersionInfo info;
    info.FileName = "SirvellaXL.so";
    info.SetRevisionNumber("r7");
    EXPECT_EQ(info.GetRevisionNumber(), "r7");
    // Once set, the handler's answer takes the place of the stored "r7". It receives FileName as
    // it stands, and the file need not exist since Execute is not called.
    info.OnGetRevisionNumber = [](const std::string& file, std::string& revision, void*) {
        revision = "rev of " + file;
    };
    EXPECT_EQ(info.GetRevisionNumber(), "rev of SirvellaXL.so");
}

} // namespace
} // namespace tarn
