/*
 * Hands out the control through a class factory, tells whether the module may be unloaded, and
 * writes or removes its registry keys. A host goes from DllGetClassObject to the factory's
 * CreateInstance, which builds the control and returns the interface asked for. A factory counts
 * in g_objects while it lives, LockServer moves g_locks, and DllCanUnloadNow reads both.
 * Registration and unregistration hand their key changes to ChangeClassesRoot, which runs them
 * under the guard and then flushes the hive.
 */
#include "control/com/ComServer.h"

#include "control/SirvellaIF_Adv.h"
#include "control/com/ComHandlerHost.h"
#include "control/com/IFSirvellaXL.h"
#include "platform/core/Exception.h"
#include "widgets/TarnRegistry.h"

#include <atomic>
#include <dlfcn.h>
#include <functional>

namespace tarn {

namespace {

std::atomic<int> g_objects{0};
std::atomic<int> g_locks{0};

class TActiveXControlFactory final : public IClassFactory, private TComHandlerHost {
public:
    TActiveXControlFactory() { ComServerObjectCreated(); }

    HRESULT QueryInterface(const std::string& iid, void** object) override
    {
        if (object == nullptr)
            return E_POINTER;
        if (SameGuid(iid, IID_IUnknown) || SameGuid(iid, IID_IClassFactory)) {
            *object = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    uint32_t AddRef() override { return ++refCount_; }
    uint32_t Release() override
    {
        // The count is copied because refCount_ no longer exists once the object has deleted
        // itself.
        const uint32_t left = --refCount_;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT CreateInstance(IUnknown* outer, const std::string& iid, void** object) override
    {
        if (object == nullptr)
            return E_POINTER;
        *object = nullptr;
        if (outer != nullptr)
            return CLASS_E_NOAGGREGATION;
        // Building the control can fail (settings, styles): nothing crosses this boundary.
        HRESULT hr = E_UNEXPECTED;
        // Guarded tells only whether the body ran to its end, while hr carries QueryInterface's
        // answer. A refused iid therefore comes back as E_NOINTERFACE and an exception as
        // E_UNEXPECTED.
        const HRESULT built = ComResult(Guarded([&] {
            auto* control = new TISirvella_IF(std::make_unique<TSirvella_IF_Adv>());
            // The caller's reference is taken before the local one is released; the reverse order
            // could end the control before it is handed over.
            hr = control->QueryInterface(iid, object);
            control->Release();
        }));
        return built == S_OK ? hr : built;
    }
    HRESULT LockServer(bool lock) override
    {
        // Each lock needs its own unlock: two locks and one unlock leave g_locks at 1, and the
        // module stays loaded.
        g_locks += lock ? 1 : -1;
        return S_OK;
    }

private:
    ~TActiveXControlFactory() override { ComServerObjectDestroyed(); }
    std::atomic<uint32_t> refCount_{1};
};

std::string ClassKey()
{
    return std::string("\\CLSID\\") + CLASS_ISirvella_IF;
}

std::string TypeLibKey()
{
    return std::string("\\TypeLib\\") + LIBID_SirvellaXL;
}

// Creates the key when it is absent and closes it again, so a caller that adds another value has
// to reopen it. A failure throws, which ends the whole change inside ChangeClassesRoot.
void WriteDefault(TTarnRegistry& reg, const std::string& key, const std::string& value)
{
    if (!reg.OpenKey(key, true))
        throw Exception("Failed to create key " + key);
    reg.WriteString("", value);
    reg.CloseKey();
}

// Runs a change of HKEY_CLASSES_ROOT and writes its hive file.
HRESULT ChangeClassesRoot(const std::function<void(TTarnRegistry&)>& change)
{
    return TComHandlerHost::GuardedCall([&] {
        {
            // The inner block ends reg before the hive is flushed. When change throws, the flush
            // is skipped and the guard answers E_UNEXPECTED.
            TTarnRegistry reg;
            reg.SetRootKey(HKEY_CLASSES_ROOT);
            change(reg);
        }
        if (!TRegistryStore::Instance().Hive(HKEY_CLASSES_ROOT)->Flush())
            throw Exception("Failed to write the registry file of HKEY_CLASSES_ROOT");
        return S_OK;
    });
}

} // namespace

void ComServerObjectCreated()
{
    ++g_objects;
}

void ComServerObjectDestroyed()
{
    --g_objects;
}

int ComServerObjectCount()
{
    return g_objects;
}

HRESULT DllGetClassObject(const std::string& clsid, const std::string& iid, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    if (!SameGuid(clsid, CLASS_ISirvella_IF))
        return CLASS_E_CLASSNOTAVAILABLE;
    // The factory starts with one reference. A successful QueryInterface makes it two and Release
    // leaves the caller's one; after a refused iid Release drops the last one and the factory
    // deletes itself.
    auto* factory = new TActiveXControlFactory();
    const HRESULT hr = factory->QueryInterface(iid, object);
    factory->Release();
    return hr;
}

HRESULT DllCanUnloadNow()
{
    // S_FALSE is a success code as well, so a caller has to compare with S_OK; SUCCEEDED is true
    // for both answers.
    return g_objects == 0 && g_locks == 0 ? S_OK : S_FALSE;
}

std::string ControlModulePath()
{
    Dl_info info{};
    // dladdr finds the loaded module that contains an address, so the function passed must belong
    // to this module. It returns 0 when it finds none.
    if (dladdr(reinterpret_cast<void*>(&DllCanUnloadNow), &info) == 0 || info.dli_fname == nullptr)
        return {};
    return info.dli_fname;
}

HRESULT RegisterControlServer(const std::string& modulePath)
{
    return ChangeClassesRoot([&](TTarnRegistry& reg) {
        const std::string classKey = ClassKey();
        WriteDefault(reg, classKey + "\\ProgID", ProgID_ISirvella_IF);
        if (!reg.CreateKey(classKey + "\\Control"))
            throw Exception("Failed to create key " + classKey + "\\Control");
        WriteDefault(reg, classKey + "\\TypeLib", LIBID_SirvellaXL);
        WriteDefault(reg, classKey + "\\Version", SirvellaXLLibraryVersion);
        WriteDefault(reg, classKey + "\\InprocServer32", modulePath);
        reg.OpenKey(classKey + "\\InprocServer32", false);
        reg.WriteString("ThreadingModel", "Apartment");
        reg.CloseKey();
        WriteDefault(reg, std::string("\\") + ProgID_ISirvella_IF + "\\CLSID", CLASS_ISirvella_IF);
        const std::string version = TypeLibKey() + "\\" + SirvellaXLLibraryVersion;
        WriteDefault(reg, version, SirvellaXLLibraryName);
        WriteDefault(reg, version + "\\409\\win64", modulePath);
    });
}

HRESULT UnregisterControlServer()
{
    return ChangeClassesRoot([](TTarnRegistry& reg) {
        reg.DeleteKey(ClassKey());
        reg.DeleteKey(std::string("\\") + ProgID_ISirvella_IF);
        reg.DeleteKey(TypeLibKey() + "\\" + SirvellaXLLibraryVersion);
        // The library's key goes with its last version.
        if (reg.OpenKeyReadOnly(TypeLibKey())) {
            // Asked while the key is open, then the key is closed before it may be deleted. With
            // another version still registered, the library's key stays.
            const bool empty = !reg.HasSubKeys();
            reg.CloseKey();
            if (empty)
                reg.DeleteKey(TypeLibKey());
        }
    });
}

std::string CLSIDFromProgID(const std::string& progId)
{
    TTarnRegistry reg;
    reg.SetRootKey(HKEY_CLASSES_ROOT);
    if (progId.empty() || !reg.OpenKeyReadOnly("\\" + progId + "\\CLSID"))
        return {};
    return reg.ReadString("");
}

HRESULT DllRegisterServer()
{
    return RegisterControlServer(ControlModulePath());
}

HRESULT DllUnregisterServer()
{
    return UnregisterControlServer();
}

HRESULT DllInstall(bool install, const std::u16string&)
{
    return install ? DllRegisterServer() : DllUnregisterServer();
}

} // namespace tarn
