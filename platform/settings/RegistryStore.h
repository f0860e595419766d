#pragma once
// The registry of this system: one hive file per root key, all in one folder. The folder is
// $TARN_REGISTRY_DIR when that is set (tests set it to a temporary folder), else
// $XDG_CONFIG_HOME/Quorvan/registry (~/.config/Quorvan/registry). Files are named after their
// root: "HKEY_CURRENT_USER.reg", "HKEY_CLASSES_ROOT.reg", ...
//
// Hives are read when first used and written when their writer flushes them (a registry
// object closing a key without LazyWrite, FlushAll); the process's end writes nothing, so a
// change is kept only when its writer has flushed it and seen that succeed.

#include "platform/settings/RegistryHive.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace tarn {

// Root key handles, with the Windows numbers.
using HKEY = uint32_t;
constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;
constexpr HKEY HKEY_USERS = 0x80000003u;
constexpr HKEY HKEY_PERFORMANCE_DATA = 0x80000004u;
constexpr HKEY HKEY_CURRENT_CONFIG = 0x80000005u;
constexpr HKEY HKEY_DYN_DATA = 0x80000006u;

// "HKEY_CURRENT_USER" for HKEY_CURRENT_USER; empty for a handle that is no root.
std::string RootKeyName(HKEY root);

class TRegistryStore {
public:
    static TRegistryStore& Instance();

    // The hive of a root key; nullptr for a handle that is no root.
    TRegistryHive* Hive(HKEY root);

    const std::string& Folder() const { return folder_; }
    // Writes what is pending and uses another folder from now on (hives are read again).
    void SetFolder(const std::string& folder);
    // Writes every changed hive; false when one could not be written.
    bool FlushAll();

private:
    TRegistryStore();
    std::string folder_;
    std::array<std::unique_ptr<TRegistryHive>, 7> hives_;
};

} // namespace tarn
