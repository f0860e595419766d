#pragma once
// One root of the registry (HKEY_CURRENT_USER, ...) kept in a text file in the format of the
// registry editor's exports, read when first used and written only by Flush (changes not
// flushed are dropped with the hive):
//
//   Windows Registry Editor Version 5.00
//
//   [HKEY_CURRENT_USER\software\quorvan\SirvellaXL\Preview]
//   "Top"=dword:00000064
//   "Printer"="\\\\srv\\Plotter \"A0\""
//   "Margins"=hex:00,00,00,00,00,00,e0,3f
//
// Key paths below the root are separated by "\" and compared without regard to ASCII case;
// value names likewise. Values keep their registry type and raw data (strings as UTF-16LE
// with their terminating null), so the reads and writes above keep Windows semantics. The file
// is UTF-8 with CR LF line ends. A file that cannot be read or parsed leaves the hive empty and
// read-only, with the reason in LoadError, so it is never overwritten.

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace tarn {

// Value types, with the Windows numbers.
enum : uint32_t {
    REG_NONE = 0,
    REG_SZ = 1,
    REG_EXPAND_SZ = 2,
    REG_BINARY = 3,
    REG_DWORD = 4,
};

// Access rights, with the Windows numbers.
enum : uint32_t {
    KEY_QUERY_VALUE = 0x0001,
    KEY_SET_VALUE = 0x0002,
    KEY_CREATE_SUB_KEY = 0x0004,
    KEY_ENUMERATE_SUB_KEYS = 0x0008,
    KEY_NOTIFY = 0x0010,
    KEY_CREATE_LINK = 0x0020,
    KEY_READ = 0x20019,
    KEY_WRITE = 0x20006,
    KEY_ALL_ACCESS = 0xF003F,
};

struct TRegKeyInfo {
    int NumSubKeys = 0;
    int MaxSubKeyLen = 0;
    int NumValues = 0;
    int MaxValueLen = 0;
    int MaxDataLen = 0;
    std::time_t LastWriteTime = 0;
};

class TRegistryHive {
public:
    // `rootName` is the name the file writes before every key ("HKEY_CURRENT_USER").
    TRegistryHive(std::string rootName, std::string fileName);
    ~TRegistryHive();
    TRegistryHive(const TRegistryHive&) = delete;
    TRegistryHive& operator=(const TRegistryHive&) = delete;

    const std::string& RootName() const { return rootName_; }
    const std::string& FileName() const { return fileName_; }
    // Why the file could not be used; empty when it was read (or did not exist).
    const std::string& LoadError();

    // The rights this hive grants: all, or read-only when its file cannot be written.
    uint32_t GrantedAccess();
    void SetGrantedAccess(uint32_t access) { granted_ = access; }

    // `path` is relative to the root; "" is the root itself.
    bool KeyExists(const std::string& path);
    // Creates every missing level; `created` tells whether the last level is new.
    bool CreateKey(const std::string& path, bool* created = nullptr);
    // Deletes a key without subkeys (the root cannot be deleted).
    bool DeleteKey(const std::string& path);
    bool GetValue(const std::string& path, const std::string& name, uint32_t& type,
                  std::vector<uint8_t>& data);
    bool SetValue(const std::string& path, const std::string& name, uint32_t type,
                  const std::vector<uint8_t>& data);
    bool DeleteValue(const std::string& path, const std::string& name);
    // Names as stored; subkeys in ASCII case-insensitive order, values in insertion order.
    bool SubKeyNames(const std::string& path, std::vector<std::string>& names);
    bool ValueNames(const std::string& path, std::vector<std::string>& names);
    bool KeyInfo(const std::string& path, TRegKeyInfo& info);

    // The key and its subkeys as registry-editor text (absolute key paths).
    bool ExportKey(const std::string& path, std::string& text);
    // Replaces the key's values and subkeys by those of an exported text, whose first key is
    // taken as the exported key wherever it came from. False with `error` set on bad text.
    bool ImportKey(const std::string& path, const std::string& text, std::string& error);

    // Hangs the content of a registry-editor file under a new subkey; UnmountFile writes the
    // subtree back to that file and removes it. Mounted subtrees are not part of Flush.
    bool MountFile(const std::string& path, const std::string& fileName, std::string& error);
    bool UnmountFile(const std::string& path);
    // The file a mounted key came from; empty for a key that is not mounted.
    std::string MountedFile(const std::string& path);

    // Writes the file when something changed. False when it could not be written.
    bool Flush();
    bool Modified() const { return modified_; }

private:
    struct Node;
    void EnsureLoaded();
    Node* Find(const std::string& path);
    void Touch(Node* node);
    // Removes the key with everything below it.
    void EraseNode(const std::string& path);
    std::string Serialize(const Node& node, const std::string& absPath, bool skipMounted) const;
    bool Parse(const std::string& text, Node& into, std::string& error) const;

    std::string rootName_;
    std::string fileName_;
    std::unique_ptr<Node> root_;
    std::string loadError_;
    uint32_t granted_ = KEY_ALL_ACCESS;
    bool loaded_ = false;
    bool modified_ = false;
};

} // namespace tarn
