/*
 * Turns a root key handle into an array index and uses that index for both the root's name and its
 * hive slot, so the name table and the hive array must keep the same order and length. Hives are
 * created on first request and owned by the single store.
 */
#include "platform/settings/RegistryStore.h"

#include <cstdlib>

namespace tarn {

namespace {

const char* const kRootNames[7] = {
    "HKEY_CLASSES_ROOT",     "HKEY_CURRENT_USER",   "HKEY_LOCAL_MACHINE", "HKEY_USERS",
    "HKEY_PERFORMANCE_DATA", "HKEY_CURRENT_CONFIG", "HKEY_DYN_DATA"};

std::string DefaultRegistryFolder()
{
    if (const char* dir = std::getenv("TARN_REGISTRY_DIR"); dir != nullptr && *dir != '\0')
        return dir;
    std::string config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg != '\0')
        config = xdg;
    else if (const char* home = std::getenv("HOME"); home != nullptr)
        config = std::string(home) + "/.config";
    else
        config = ".";
    return config + "/Quorvan/registry";
}

} // namespace

std::string RootKeyName(HKEY root)
{
    // Unsigned subtraction wraps for values below the first root, so one upper bound rejects both
    // sides: 0x80000001 gives 1, while 5 gives 0x80000005.
    const uint32_t index = root - HKEY_CLASSES_ROOT;
    return index < 7 ? kRootNames[index] : std::string();
}

TRegistryStore& TRegistryStore::Instance()
{
    static TRegistryStore store;
    return store;
}

TRegistryStore::TRegistryStore() : folder_(DefaultRegistryFolder()) {}

TRegistryHive* TRegistryStore::Hive(HKEY root)
{
    const uint32_t index = root - HKEY_CLASSES_ROOT;
    if (index >= hives_.size())
        return nullptr;
    if (!hives_[index])
        hives_[index] = std::make_unique<TRegistryHive>(kRootNames[index],
                                                        folder_ + "/" + kRootNames[index] + ".reg");
    return hives_[index].get();
}

void TRegistryStore::SetFolder(const std::string& folder)
{
    // Flushing comes first because the hives hold paths in the old folder. Pointers obtained from
    // Hive() do not survive the reset below.
    FlushAll();
    for (auto& h : hives_)
        h.reset();
    folder_ = folder;
}

bool TRegistryStore::FlushAll()
{
    bool ok = true;
    for (auto& h : hives_)
        if (h && !h->Flush())
            ok = false;
    return ok;
}

} // namespace tarn
