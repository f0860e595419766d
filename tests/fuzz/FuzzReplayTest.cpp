// Every input a fuzz target once failed on, kept in fuzz/regressions/<target>/, read again
// through the same entry the fuzz program calls; each file is a test of its own, so one that
// still brings the process down names itself.

#include "fuzz/FuzzTargets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tarn::fuzz::FindTarget;
using tarn::fuzz::TFuzzTarget;

const fs::path kRegressions = TARN_FUZZ_REGRESSIONS_DIR;

struct TKeptInput {
    std::string Target;
    fs::path File;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TKeptInput; failures then show the path.
void PrintTo(const TKeptInput& input, std::ostream* out)
{
    *out << input.File.string();
}

// Starts from the targets, not from the folders: a target without a folder is skipped, and
// subfolders are not searched.
std::vector<TKeptInput> KeptInputs()
{
    std::vector<TKeptInput> inputs;
    for (const TFuzzTarget& target : tarn::fuzz::Targets()) {
        const fs::path folder = kRegressions / target.Name;
        if (!fs::is_directory(folder))
            continue;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file())
                inputs.push_back({target.Name, entry.path()});
    }
    // directory_iterator gives no fixed order; sorting by path keeps the order of the tests the
    // same between runs.
    std::sort(inputs.begin(), inputs.end(),
              [](const TKeptInput& a, const TKeptInput& b) { return a.File < b.File; });
    return inputs;
}

// GoogleTest accepts only letters, digits and underscores here, and names must be unique. A file
// a-1.bin of target T becomes T_a_1, so files of one folder must differ in more than extension or
// punctuation.
std::string TestName(const testing::TestParamInfo<TKeptInput>& info)
{
    std::string name = info.param.Target + "_" + info.param.File.stem().string();
    std::replace_if(
        name.begin(), name.end(),
        [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

class FuzzRegression : public testing::TestWithParam<TKeptInput> {};

TEST_P(FuzzRegression, IsReadWithoutAFault)
{
    // Binary mode keeps line ends and control bytes exactly as stored.
    std::ifstream in(GetParam().File, std::ios::binary);
    ASSERT_TRUE(in) << GetParam().File;
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NO_THROW(FindTarget(GetParam().Target)->Run(bytes));
}

INSTANTIATE_TEST_SUITE_P(Kept, FuzzRegression, testing::ValuesIn(KeptInputs()), TestName);

// Covers what KeptInputs cannot notice: a folder with a misspelt or removed target name would
// otherwise just yield no tests.
TEST(FuzzRegressions, EveryFolderNamesATarget)
{
    ASSERT_TRUE(fs::is_directory(kRegressions));
    for (const fs::directory_entry& entry : fs::directory_iterator(kRegressions)) {
        if (entry.is_directory()) {
            EXPECT_NE(FindTarget(entry.path().filename().string()), nullptr)
                << entry.path() << " is replayed by no target";
        }
    }
}

} // namespace
