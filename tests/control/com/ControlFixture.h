// The control over a main form in the temporary folders of MainFormTest, with the registry
// store in the test's folder and the update server on loopback.
#pragma once

#include "../MainFormFixture.h"

#include "control/com/IFSirvellaXL.h"
#include "control/update/TarnUpdate.h"

namespace tarn::test {

class ControlTest : public MainFormTest {
protected:
    ControlTest() : savedRegistry_(TRegistryStore::Instance().Folder())
    {
        TRegistryStore::Instance().SetFolder(Path("registry"));
    }
    ~ControlTest() override
    {
        form_.reset();
        TRegistryStore::Instance().SetFolder(savedRegistry_);
    }

    std::string HiveFile() const { return Path("registry") + "/HKEY_CLASSES_ROOT.reg"; }

    // Invoke with the arguments in declared order (reversed here as IDispatch passes them).
    static HRESULT Call(IDispatch& target, const std::u16string& name, uint16_t flags,
                        std::vector<TVariant> args, TVariant* result = nullptr,
                        TExcepInfo* excep = nullptr)
    {
        TDispParams params;
        params.rgvarg.assign(args.rbegin(), args.rend());
        return InvokeByName(target, name, flags, params, result, excep);
    }

    ScopedUpdateServer loopback_{"127.0.0.1:9"};

private:
    std::string savedRegistry_;
};

// Holds one reference to a control and gives it back.
struct ControlRef {
    explicit ControlRef(TISirvella_IF* c) : control(c) {}
    ~ControlRef()
    {
        if (control != nullptr)
            control->Release();
    }
    ControlRef(const ControlRef&) = delete;
    ControlRef& operator=(const ControlRef&) = delete;
    TISirvella_IF* operator->() const { return control; }
    TISirvella_IF& operator*() const { return *control; }
    TISirvella_IF* control;
};

} // namespace tarn::test
