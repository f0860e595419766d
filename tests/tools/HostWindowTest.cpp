// The host's window mode in-process: the table of cells with the request buttons, an area
// taken off on the sample plan through the Area button with clicks queued for the takeoff
// window, and the row then showing the kind, scale, quantity and takeoff text.

#include "tools/host/HostWindow.h"
#include "tools/host/HostSession.h"

#include "Components/oem/FormatSettings.h"
#include "Components/oem/TarnNumbers.h"
#include "control/update/TarnUpdate.h"
#include "platform/settings/RegistryStore.h"
#include "platform/shell/ScriptedAnswers.h"

#include "tests/support/Screenshot.h"
#include "tests/tools/HostTestSupport.h"

#include <QPushButton>
#include <QTableWidget>
#include <cstdlib>
#include <filesystem>

namespace tarn::testing_support {
namespace {

class HostWindowTest : public ::testing::Test {
protected:
    HostWindowTest() : savedRegistry_(TRegistryStore::Instance().Folder())
    {
        for (const auto& [folder, name] : THostFolder::kFolders)
            ::setenv(SpecialFolderVariable(folder), folder_.File(name).c_str(), 1);
        TRegistryStore::Instance().SetFolder(folder_.File("registry"));
        std::filesystem::create_directories(folder_.File("install"));
        std::filesystem::copy_file(TARN_CONTROL_MODULE, folder_.File("install/libSirvellaXL.so"));
        session_ = std::make_unique<THostSession>(folder_.File("install") + "/", "7.0.0.0");
    }
    ~HostWindowTest() override
    {
        session_.reset();
        TRegistryStore::Instance().FlushAll();
        TRegistryStore::Instance().SetFolder(savedRegistry_);
        for (const auto& [folder, name] : THostFolder::kFolders)
            ::unsetenv(SpecialFolderVariable(folder));
    }

    THostFolder folder_;
    ScopedFormatSettings format_{TFormatSettings{'.', ','}};
    ScopedUpdateServer loopback_{"127.0.0.1:9"};
    ScopedScriptedAnswers script_;
    std::string savedRegistry_;
    std::unique_ptr<THostSession> session_;
};

TEST_F(HostWindowTest, AreaButtonTakesOffTheSelectedCellAndTheRowShowsIt)
{
    session_->OpenWorkbook(TARN_HOST_SAMPLE_DIR "/Sample.takeoff.json");
    THostWindow window(*session_);
    window.show();
    EXPECT_EQ("Takeoff Host - Sample.takeoff.json", window.windowTitle().toStdString());

    const char* captions[] = {"Count", "Cont. Ln.",    "Sec. Ln.",        "Area",
                              "Scale", "Open Drawing", "Manage Drawings", "Print",
                              "Setup", "Update Check"};
    for (const char* caption : captions)
        EXPECT_NE(nullptr, window.Button(caption)) << caption;
    QTableWidget& table = *window.Table();
    ASSERT_EQ(20, table.rowCount());
    EXPECT_EQ("Sheet1!$B$3", table.item(1, 0)->text().toStdString());

    // Office 101 of the sample plan (576 pixels per inch, 1/8" = 1'-0"): 1392 by 1032 pixels
    // inside its walls, 19'-4" by 14'-4".
    window.SelectRow(1);
    session_->QueueTakeoff({{1200, 1200}, {2592, 1200}, {2592, 2232}, {1200, 2232}},
                           {"Enter", "Ctrl+F4"});
    const size_t unanswered = script_->Unanswered().size();
    window.Button("Area")->click();
    EXPECT_EQ(unanswered, script_->Unanswered().size());

    EXPECT_EQ("Area", table.item(1, 1)->text().toStdString());
    EXPECT_EQ("1/8\"", table.item(1, 2)->text().toStdString());
    const THostCell* cell = session_->Workbook().Find("Sheet1!$B$3");
    ASSERT_NE(nullptr, cell);
    EXPECT_NEAR(19.0 * 14 + (4.0 * 14 + 4 * 19) / 12 + 16.0 / 144, cell->Quantity, 0.01);
    EXPECT_EQ(table.item(1, 3)->text().toStdString(), FloatToStr(cell->Quantity));
    EXPECT_TRUE(table.item(1, 4)->text().startsWith("//Drawing Data// | 1,"));
    EXPECT_EQ("", table.item(0, 1)->text().toStdString());
    test::SaveScreenshot(window, "host_window_area_takeoff");
}

} // namespace
} // namespace tarn::testing_support
