#pragma once
// TTarnRegistry: the registry object of the class library over the registry store (see
// platform/settings/RegistryStore.h), plus two reads that fall back to a default.
//
// Key names starting with "\" are taken from the root key, others from the current key when
// one is open, else from the root. Typed values keep the registry's layout: strings are
// UTF-16 with their terminating null, integers 4-byte REG_DWORD, floats, currencies and
// dates 8-byte binary values. Failures raise ERegistryException with the class library's
// messages ("Failed to get data for 'Top'").

#include "platform/core/Object.h"
#include "platform/settings/RegistryStore.h"
#include "widgets/UiExceptions.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarn {

enum TRegDataType : uint8_t { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

struct TRegDataInfo {
    TRegDataType RegData = rdUnknown;
    int DataSize = 0;
};

class TTarnRegistry : public TObject {
public:
    TTarnRegistry();
    // Forgets the open key and writes nothing: a writer without LazyWrite closes its key.
    ~TTarnRegistry() override;
    TTarnRegistry(const TTarnRegistry&) = delete;
    TTarnRegistry& operator=(const TTarnRegistry&) = delete;

    HKEY RootKey() const { return rootKey_; }
    // Another root closes the current key (and a connected root).
    void SetRootKey(HKEY root);
    // The current key as its path below the root (empty: none open); CurrentPath is the
    // class library's text ("\software\quorvan" after relative opens from the root).
    bool HasCurrentKey() const { return hasKey_; }
    const std::string& CurrentPath() const { return currentPath_; }
    // The access the next OpenKey asks for first; full access after creation.
    uint32_t Access = KEY_ALL_ACCESS;
    // True: closing a key leaves writing the file to the writer (its hive's Flush); false:
    // closing a key writes its hive file.
    bool LazyWrite = true;

    // Forgets the current key; without LazyWrite the hive's file is written first, and a file
    // that cannot be written raises "Unable to write to <file>" (the key is closed all the
    // same).
    void CloseKey();
    // Creates the key (and its missing parents) and closes it again; raises "Failed to
    // create key <key>" when it cannot.
    bool CreateKey(const std::string& key);
    bool OpenKey(const std::string& key, bool canCreate);
    bool OpenKeyReadOnly(const std::string& key);
    // Deletes the key with all its subkeys, the last enumerated first.
    bool DeleteKey(const std::string& key);
    bool DeleteValue(const std::string& name);
    bool KeyExists(const std::string& key);
    bool ValueExists(const std::string& name);
    bool HasSubKeys();
    bool GetKeyInfo(TRegKeyInfo& info);
    void GetKeyNames(std::vector<std::string>& names);
    void GetValueNames(std::vector<std::string>& names);
    bool GetDataInfo(const std::string& name, TRegDataInfo& info);
    // -1 when the value does not exist.
    int GetDataSize(const std::string& name);
    // rdUnknown when the value does not exist.
    TRegDataType GetDataType(const std::string& name);

    void WriteString(const std::string& name, const std::string& value);
    void WriteExpandString(const std::string& name, const std::string& value);
    void WriteInteger(const std::string& name, int value);
    void WriteBool(const std::string& name, bool value);
    void WriteFloat(const std::string& name, double value);
    // Stored as the 8-byte currency integer (value × 10000, halves to even).
    void WriteCurrency(const std::string& name, double value);
    // Date and time values are day counts since 30 December 1899 with the time as fraction.
    void WriteDateTime(const std::string& name, double value);
    void WriteDate(const std::string& name, double value);
    void WriteTime(const std::string& name, double value);
    void WriteBinaryData(const std::string& name, const void* buffer, int size);

    // Empty for a value of size 0 or a missing value; the text ends at its first null.
    std::string ReadString(const std::string& name);
    int ReadInteger(const std::string& name);
    bool ReadBool(const std::string& name);
    double ReadFloat(const std::string& name);
    double ReadCurrency(const std::string& name);
    double ReadDateTime(const std::string& name);
    double ReadDate(const std::string& name);
    double ReadTime(const std::string& name);
    // The size of the value's data (0 when it does not exist); raises "Invalid data type"
    // unless the value is binary or untyped and fits the buffer.
    int ReadBinaryData(const std::string& name, void* buffer, int size);

    // Only this machine can be reached: an empty name, "localhost" or "\\<this host>".
    bool RegistryConnect(const std::string& uncName);
    // Hangs a registry file under HKEY_USERS or HKEY_LOCAL_MACHINE as the given key.
    bool LoadKey(const std::string& key, const std::string& fileName);
    // Writes a loaded key back to its file and removes it.
    bool UnLoadKey(const std::string& key);
    // Replaces the content of a key by the content of a file saved with SaveKey.
    bool RestoreKey(const std::string& key, const std::string& fileName);
    // For a loaded key: its file is copied to the backup and replaced by the given file,
    // which the key shows when it is loaded next.
    bool ReplaceKey(const std::string& key, const std::string& fileName,
                    const std::string& backupFileName);
    // Writes the key and its subkeys to a new file; fails when the file exists.
    bool SaveKey(const std::string& key, const std::string& fileName);
    // Only when the old value exists and the new one does not; keeps the type.
    void RenameValue(const std::string& oldName, const std::string& newName);
    // Only when `key` exists and `newKey` does not: copies values and subkeys recursively.
    void MoveKey(const std::string& key, const std::string& newKey, bool deleteOld);

    // ReadString; a registry error gives `def`, and so does an empty text when `def` is not
    // empty.
    std::string RestoreString(const std::string& token, const std::string& def);
    // ReadInteger; a registry error gives `def`.
    int RestoreInteger(const std::string& token, int def);

private:
    TRegistryHive* Hive() const;
    // The path below the root that a key name means here.
    std::string Resolve(const std::string& key) const;
    bool IsRelative(const std::string& key) const { return key.empty() || key[0] != '\\'; }
    bool OpenWith(const std::string& key, uint32_t access, bool create);
    bool ReadRaw(const std::string& name, uint32_t& type, std::vector<uint8_t>& data);
    void PutData(const std::string& name, uint32_t type, const std::vector<uint8_t>& data);
    std::vector<uint8_t> GetData(const std::string& name, size_t bufferSize, TRegDataType& kind);
    void Write8(const std::string& name, const void* value);
    double Read8(const std::string& name);
    void CopyTree(const std::string& from, const std::string& to);

    HKEY rootKey_ = HKEY_CURRENT_USER;
    bool closeRootKey_ = false;
    bool hasKey_ = false;
    std::string keyPath_;
    uint32_t keyAccess_ = 0;
    std::string currentPath_;
};

} // namespace tarn
