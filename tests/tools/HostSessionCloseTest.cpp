// The host's end releases the control (THostSession::Close): the control's settings are
// saved then, on the host's normal path; the session object that goes afterwards writes
// nothing more.

#include "control/ControlFolders.h"

#include "tests/tools/HostSessionTest.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace tarn::testing_support {
namespace {

std::string FileText(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class HostSessionCloseTest : public THostSessionTest {};

TEST_F(HostSessionCloseTest, TheHostsEndSavesTheControlsSettingsAndNothingAfterIt)
{
    const std::string file = PerUserSettingsFile();
    ASSERT_TRUE(std::filesystem::exists(file));
    std::ofstream(file, std::ios::binary | std::ios::trunc);
    session_->Close();
    EXPECT_NE(FileText(file).find("[Main]\r\n"), std::string::npos);

    std::ofstream(file, std::ios::binary | std::ios::trunc);
    session_->Close();
    session_.reset();
    EXPECT_EQ(FileText(file), "");
}

} // namespace
} // namespace tarn::testing_support
