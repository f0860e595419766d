#pragma once
// The host in-process: every special folder and the registry store in the test's folder, the
// control module copied into an install folder, the update server on a loopback port nobody
// listens on, scripted answers on, and a host session over that install folder.

#include "tools/host/HostSession.h"

#include "Components/oem/FormatSettings.h"
#include "control/com/ComTypes.h"
#include "control/update/TarnUpdate.h"
#include "platform/settings/RegistryStore.h"
#include "platform/shell/ScriptedAnswers.h"

#include "tests/tools/HostTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace tarn::testing_support {

class THostSessionTest : public ::testing::Test {
protected:
    THostSessionTest() : savedRegistry_(TRegistryStore::Instance().Folder())
    {
        for (const auto& [folder, name] : THostFolder::kFolders)
            ::setenv(SpecialFolderVariable(folder), folder_.File(name).c_str(), 1);
        TRegistryStore::Instance().SetFolder(folder_.File("registry"));
        std::filesystem::create_directories(folder_.File("install"));
        std::filesystem::copy_file(TARN_CONTROL_MODULE, folder_.File("install/libSirvellaXL.so"));
        session_ = std::make_unique<THostSession>(folder_.File("install") + "/", "7.0.0.0");
    }
    ~THostSessionTest() override
    {
        // The host's end, as the program takes it: the control closed, then freed.
        if (session_)
            session_->Close();
        session_.reset();
        TRegistryStore::Instance().FlushAll();
        TRegistryStore::Instance().SetFolder(savedRegistry_);
        for (const auto& [folder, name] : THostFolder::kFolders)
            ::unsetenv(SpecialFolderVariable(folder));
    }

    // A new host, as after the person closed the program and started it again.
    void Restart()
    {
        session_.reset();
        session_ = std::make_unique<THostSession>(folder_.File("install") + "/", "7.0.0.0");
        script_->Clear();
    }

    TfrmAdvOSTakeoffMulti& Window() { return session_->Control().TakeoffWindow(); }

    // `file` opened on the current cell, then scaled 1/4" = 1'-0" (an inch of the drawing is 4
    // feet: 200 pixels of a 200 dpi scan, 100 of a 100 dpi photo). The window that opens it first
    // does `inWindow` (a turn, say) and then keeps the file as it is.
    void OpenScaled(const std::string& file, const std::function<void()>& inWindow = {})
    {
        THostSession::QueueAnswer(1, "Open Drawing File", file);
        if (inWindow) {
            session_->QueueTakeoffStep(inWindow);
            THostSession::QueueAnswer(2, "Save Drawing Changes", "");
        }
        THostSession::QueueAnswer(2, "AutoScale", "");
        session_->QueueTakeoff({}, {"Ctrl+F4"});
        const THostCallResult call = session_->Invoke("digitize_OpenDwgFile", DISPATCH_METHOD, {});
        ASSERT_TRUE(call.Succeeded()) << call.FailureText();
        ASSERT_EQ(VARIANT_TRUE, call.Value.boolVal);
        Scale("48");
    }

    // The Scale request on the current cell, its AutoScale note accepted and the scale dialog
    // given the factor `factor`; it must answer 1.
    void Scale(const std::string& factor)
    {
        THostSession::QueueAnswer(1, "AutoScale", "");
        THostSession::QueueAnswer(1, "Scale", factor);
        const THostCallResult call = session_->Invoke("digitize_Scale", DISPATCH_METHOD, {});
        ASSERT_TRUE(call.Succeeded()) << call.FailureText();
        ASSERT_EQ(1, call.Value.lVal);
    }

    // The takeoff request `member` on the current cell, from the quantity the workbook holds,
    // with whatever was queued: its result and the quantity it answered.
    std::pair<int, double> Request(const std::string& member)
    {
        const THostCell* cell = session_->Workbook().Find(session_->CurrentRef());
        const THostCallResult call = session_->Invoke(
            member, DISPATCH_METHOD, {TVariant::R8(cell != nullptr ? cell->Quantity : 0)});
        EXPECT_TRUE(call.Succeeded()) << call.FailureText();
        return {call.Value.lVal, call.InOut.size() == 1 ? call.InOut[0].second.Deref().dblVal : -1};
    }

    // How many point lines a takeoff text holds.
    static size_t PointLines(const std::string& data)
    {
        size_t n = 0;
        for (size_t at = data.find("\r\n3,"); at != std::string::npos;
             at = data.find("\r\n3,", at + 1))
            ++n;
        return n;
    }

    // The dual-scale flag of drawing `drawing` switched on by the host writing the drawing's
    // entry (the flag is the 33rd field after the key).
    void SwitchDualScalesOn(int drawing)
    {
        std::string entry = FromBSTR(
            session_->Control().Get("DrawingInfo", {TVariant::I4(drawing)}).Deref().bstrVal);
        entry.erase(entry.find_last_not_of("\r\n") + 1);
        size_t at = entry.find('=');
        for (int field = 1; field < 33 && at != std::string::npos; ++field)
            at = entry.find(',', at + 1);
        ASSERT_NE(std::string::npos, at) << entry;
        entry.replace(at + 1, 1, "1");
        session_->Control().Set("DrawingInfo", {TVariant::I4(drawing), TVariant::Str(entry)});
    }

    THostFolder folder_;
    ScopedFormatSettings format_{TFormatSettings{'.', ','}};
    ScopedUpdateServer loopback_{"127.0.0.1:9"};
    ScopedScriptedAnswers script_;
    std::string savedRegistry_;
    std::unique_ptr<THostSession> session_;
};

} // namespace tarn::testing_support
