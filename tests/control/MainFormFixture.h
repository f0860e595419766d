// A main form in temporary folders: every special folder and the registry store point into a
// folder of the test, message boxes are answered by a script, and web pages and help are
// recorded instead of opened.
#pragma once

#include "Components/oem/FormatSettings.h"
#include "control/ControlClassId.h"
#include "control/SirvellaIF_Adv.h"
#include "platform/core/Clock.h"
#include "platform/folders/SpecialFolders.h"
#include "tests/control/TestSpecialFolders.h"
#include "platform/settings/RegistryStore.h"
#include "platform/shell/DesktopLauncher.h"
#include "platform/shell/HelpViewer.h"
#include "platform/shell/ScriptedAnswers.h"
#include "platform/version/VersionBlock.h"
#include "widgets/ScreenInfo.h"
#include "widgets/TarnRegistry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

namespace tarn::test {

class MainFormTest : public ::testing::Test {
protected:
    // Each special folder the form uses, as a folder of the test.
    static constexpr const auto& kFolders = test::kControlTestFolders;

    MainFormTest()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = std::filesystem::temp_directory_path() /
                (std::string("tarn_mainform_") + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(root_);
        for (const auto& [folder, name] : kFolders)
            SetFolder(SpecialFolderVariable(folder), name);
        SetFolder("TARN_REGISTRY_DIR", "registry");
        // The store reads its variable once, when first used: point it at this test's folder.
        TRegistryStore::Instance().SetFolder(Path("registry"));
        std::filesystem::create_directories(Path("install"));
    }

    ~MainFormTest() override
    {
        form_.reset();
        TRegistryStore::Instance().FlushAll();
        for (const auto& [folder, name] : kFolders)
            ::unsetenv(SpecialFolderVariable(folder));
        ::unsetenv("TARN_REGISTRY_DIR");
        std::filesystem::remove_all(root_);
    }

    std::string Path(const std::string& relative) const { return (root_ / relative).string(); }

    // The install folder of the test with its trailing separator.
    std::string InstallFolder() const { return Path("install") + "/"; }

    // Registers the control's class with a module in the install folder.
    void RegisterControl()
    {
        TTarnRegistry reg;
        reg.LazyWrite = false;
        reg.SetRootKey(HKEY_CLASSES_ROOT);
        ASSERT_TRUE(
            reg.OpenKey(std::string("CLSID\\") + CLASS_ISirvella_IF + "\\InprocServer32", true));
        reg.WriteString("", InstallFolder() + "libSirvellaXL.so");
        reg.CloseKey();
    }

    // A module file in the install folder carrying the version block of `version`.
    void WriteModule(const std::string& version)
    {
        WriteFile(InstallFolder() + "libSirvellaXL.so",
                  std::string(300, 'x') + MakeVersionBlock(version, version));
    }

    static void WriteFile(const std::string& file, const std::string& text)
    {
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    static std::string ReadFile(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    TSirvella_IF_Adv& MakeForm()
    {
        form_ = std::make_unique<TSirvella_IF_Adv>();
        return *form_;
    }

    // What releasing the control does to its form: its close, then its destruction.
    void ShutDownForm()
    {
        form_->Shutdown();
        form_.reset();
    }

    // The start-up the host runs: install folder, host version, then digitize_setVersion.
    TSirvella_IF_Adv& StartForm(int excelVersion = 16)
    {
        WriteModule("9.1.6.0");
        TSirvella_IF_Adv& form = MakeForm();
        form.SetInstallPath(InstallFolder());
        form.SetExcelVersion(excelVersion);
        form.digitize_setVersion("7.2.0.1", true);
        return form;
    }

    std::filesystem::path root_;
    ScopedFormatSettings pinned_{TFormatSettings{'.', ','}};
    // Day 45010, an even day: the start-up's automatic update check stays local.
    ScopedClock today_{TDate{2023, 3, 25}};
    ScopedScriptedAnswers answers_;
    TRecordingLauncher launcher_;
    ScopedDesktopLauncher launcherScope_{&launcher_};
    TRecordingHelpViewer help_;
    ScopedHelpViewer helpScope_{&help_};
    std::unique_ptr<TSirvella_IF_Adv> form_;

private:
    void SetFolder(const char* variable, const std::string& name)
    {
        const std::filesystem::path dir = root_ / name;
        std::filesystem::create_directories(dir);
        ::setenv(variable, dir.string().c_str(), 1);
    }
};

} // namespace tarn::test
