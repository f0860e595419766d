#pragma once
// The control module as an in-process server: its class factory, the count of live objects
// that decides whether the module may be unloaded, and its registration in the registry store
// under HKEY_CLASSES_ROOT:
//
//   CLSID\{class id}\ProgID                  (default) "SirvellaXL.ISirvella_IF"
//   CLSID\{class id}\Control
//   CLSID\{class id}\TypeLib                 (default) "{library id}"
//   CLSID\{class id}\Version                 (default) "1.0"
//   CLSID\{class id}\InprocServer32          (default) module path, ThreadingModel "Apartment"
//   SirvellaXL.ISirvella_IF\CLSID            (default) "{class id}"
//   TypeLib\{library id}\1.0                 (default) "SirvellaXL"
//   TypeLib\{library id}\1.0\409\win64       (default) module path (locale 1033, in hex)
//
// Unregistration removes exactly these keys and leaves every other key as it was.

#include "control/com/Dispatch.h"

#include <string>

namespace tarn {

inline constexpr const char* IID_IClassFactory = "{00000001-0000-0000-C000-000000000046}";

class IClassFactory : public IUnknown {
public:
    // A new control with its main form; CLASS_E_NOAGGREGATION when `outer` is given.
    virtual HRESULT CreateInstance(IUnknown* outer, const std::string& iid, void** object) = 0;
    // A locked server is not unloaded while the lock holds.
    virtual HRESULT LockServer(bool lock) = 0;
};

// The module's exports. DllGetClassObject answers the factory of the control's class id,
// CLASS_E_CLASSNOTAVAILABLE for any other. DllCanUnloadNow is S_OK when no object of the
// module is alive and no lock holds, else S_FALSE.
HRESULT DllGetClassObject(const std::string& clsid, const std::string& iid, void** object);
HRESULT DllCanUnloadNow();
// Registration with the path of the module that holds this code.
HRESULT DllRegisterServer();
HRESULT DllUnregisterServer();
HRESULT DllInstall(bool install, const std::u16string& commandLine);

// Registration with a given module path; E_UNEXPECTED with the error information set when the
// registry store cannot be written.
HRESULT RegisterControlServer(const std::string& modulePath);
HRESULT UnregisterControlServer();

// The class id registered for a ProgID (HKEY_CLASSES_ROOT\<progId>\CLSID), as the host finds
// the control it creates; empty when the ProgID is not registered.
std::string CLSIDFromProgID(const std::string& progId);

// The path of the loaded module (the shared library, or the program it is linked into).
std::string ControlModulePath();

// Live objects of the module (controls and factories); the control counts itself.
void ComServerObjectCreated();
void ComServerObjectDestroyed();
int ComServerObjectCount();

} // namespace tarn
