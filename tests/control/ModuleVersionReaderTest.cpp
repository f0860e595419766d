/*
 * Asks one version reader about several files in turn, to show that a result depends only on the
 * file named in the call and that a file without a version, or no file at all, gives an empty text
 * and no exception.
 */
#include "control/ModuleVersionReader.h"
#include "platform/version/VersionBlock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tarn {
namespace {

TEST(ModuleVersionReader, ReadsEachFileAfreshAndNeverRaises)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "tarn_module_version_reader";
    std::filesystem::create_directories(dir);
    const std::string module = (dir / "module.so").string();
    const std::string plain = (dir / "SirvellaXL.xla").string();
    // The block follows other bytes, so the reader has to search for it.
    std::ofstream(module, std::ios::binary) << "head" + MakeVersionBlock("9.1.6.0", "9.1.6.2");
    std::ofstream(plain, std::ios::binary) << "no version here";

    TModuleVersionReader reader;
    EXPECT_EQ(reader.FileVersion(module), "9.1.6.0");
    EXPECT_EQ(reader.ProductVersion(module), "9.1.6.2");
    // A file without a block shows no version, not the one read before.
    EXPECT_EQ(reader.FileVersion(plain), "");
    EXPECT_EQ(reader.ProductVersion((dir / "missing.so").string()), "");
    // The given file holds no version, yet the running module's own is answered.
    EXPECT_EQ(reader.InstanceVersion(plain), ModuleFileVersion());
    EXPECT_FALSE(ModuleFileVersion().empty());
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace tarn
