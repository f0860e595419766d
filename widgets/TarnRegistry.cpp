/*
 * Gives access to registry keys and values kept in hives, working through one open key at a time.
 * Opening a key records its path and the access asked for; value reads and writes then pass
 * through ReadRaw and PutData, which check both before they reach the hive, so a key has to be
 * opened first. Key names are resolved against the open key unless they are absolute. Closing the
 * key flushes the hive to its file unless LazyWrite is set. Typed reads and writes throw
 * ERegistryException on failure, while opening, deleting and file operations report a refusal as
 * false.
 */
#include "widgets/TarnRegistry.h"

#include "Components/oem/TarnNumbers.h"
#include "platform/settings/SafeFileWriter.h"
#include "platform/settings/Utf16Text.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace tarn {

namespace {

TRegDataType DataTypeToRegData(uint32_t type)
{
    // Types without a counterpart here, such as REG_MULTI_SZ, become rdUnknown; their bytes can
    // still be fetched with ReadBinaryData.
    switch (type) {
    case REG_SZ:
        return rdString;
    case REG_EXPAND_SZ:
        return rdExpandString;
    case REG_DWORD:
        return rdInteger;
    case REG_BINARY:
        return rdBinary;
    default:
        return rdUnknown;
    }
}

std::string RegJoinPath(const std::string& a, const std::string& b)
{
    // An empty part stands for the hive's root, so no separator is added: "" and "Soft" give
    // "Soft", not "\Soft".
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    return a + "\\" + b;
}

std::string ThisHostName()
{
    // The zeroed array and the length one short of it keep the name terminated even if gethostname
    // cuts it off.
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    return name;
}

bool RegReadWholeFile(const std::string& fileName, std::string& text)
{
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

TTarnRegistry::TTarnRegistry() = default;

TTarnRegistry::~TTarnRegistry() = default;

// Looks the hive up from rootKey_ at each call, so a changed root takes effect at once. The result
// can be null, which callers have to check.
TRegistryHive* TTarnRegistry::Hive() const
{
    return TRegistryStore::Instance().Hive(rootKey_);
}

void TTarnRegistry::SetRootKey(HKEY root)
{
    if (root == rootKey_)
        return;
    closeRootKey_ = false;
    // The key must be closed while rootKey_ still names the old root, because CloseKey flushes
    // whatever Hive returns at that moment.
    CloseKey();
    rootKey_ = root;
}

void TTarnRegistry::CloseKey()
{
    if (!hasKey_)
        return;
    // The state is reset before the flush, so that if writing fails and the exception leaves this
    // method, the object is already closed.
    hasKey_ = false;
    keyPath_.clear();
    keyAccess_ = 0;
    currentPath_.clear();
    if (LazyWrite)
        return;
    if (TRegistryHive* hive = Hive(); hive != nullptr && !hive->Flush())
        throw ERegistryException("Unable to write to " + hive->FileName());
}

std::string TTarnRegistry::Resolve(const std::string& key) const
{
    // An absolute name loses its leading separator: with "Soft" open, "\Other" gives "Other",
    // while "Other" gives "Soft\Other". Without an open key a relative name starts at the root.
    if (!IsRelative(key))
        return key.substr(1);
    return hasKey_ ? RegJoinPath(keyPath_, key) : key;
}

// Opens a key with exactly the access asked for, or returns false and leaves the former key open.
// Access is refused if even one requested bit is not granted by the hive.
bool TTarnRegistry::OpenWith(const std::string& key, uint32_t access, bool create)
{
    TRegistryHive* hive = Hive();
    if (hive == nullptr || (access & ~hive->GrantedAccess()) != 0)
        return false;
    const std::string target = Resolve(key);
    if (create ? !hive->CreateKey(target) : !hive->KeyExists(target))
        return false;
    // The target and the new path are worked out before CloseKey, which clears the keyPath_ and
    // currentPath_ they are built from.
    const std::string rest = IsRelative(key) ? key : key.substr(1);
    const std::string newPath = IsRelative(key) ? currentPath_ + "\\" + rest : rest;
    CloseKey();
    hasKey_ = true;
    keyPath_ = target;
    keyAccess_ = access;
    currentPath_ = newPath;
    return true;
}

bool TTarnRegistry::OpenKey(const std::string& key, bool canCreate)
{
    // The root, given as an empty name or a lone separator, is opened and not created.
    const bool create = canCreate && !(IsRelative(key) ? key : key.substr(1)).empty();
    // The first attempt uses the Access setting; if that fails, a second one asks for a fixed,
    // smaller set of rights. What was obtained is kept in keyAccess_ and governs later reads and
    // writes.
    if (create)
        return OpenWith(key, Access, true) ||
               OpenWith(key, KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_CREATE_SUB_KEY, true);
    return OpenWith(key, Access, false) || OpenWith(key, KEY_QUERY_VALUE | KEY_SET_VALUE, false);
}

bool TTarnRegistry::OpenKeyReadOnly(const std::string& key)
{
    // KEY_READ lacks KEY_SET_VALUE, so after this PutData throws and DeleteValue returns false.
    return OpenWith(key, KEY_READ, false);
}

// Creates the key without opening it; the open key stays as it was. Failure is thrown, so a return
// value is always true.
bool TTarnRegistry::CreateKey(const std::string& key)
{
    TRegistryHive* hive = Hive();
    if (hive == nullptr || (KEY_ALL_ACCESS & ~hive->GrantedAccess()) != 0 ||
        !hive->CreateKey(Resolve(key)))
        throw ERegistryException("Failed to create key " + key);
    return true;
}

bool TTarnRegistry::DeleteKey(const std::string& key)
{
    TRegistryHive* hive = Hive();
    if (hive == nullptr || (hive->GrantedAccess() & KEY_SET_VALUE) == 0)
        return false;
    const std::string target = Resolve(key);
    // Subkeys are deleted before their parent, each by the same method. The leading separator
    // marks the joined path as absolute; without it Resolve would put the open key's path in front
    // again.
    std::vector<std::string> names;
    if (hive->SubKeyNames(target, names))
        for (auto it = names.rbegin(); it != names.rend(); ++it)
            DeleteKey("\\" + RegJoinPath(target, *it));
    return hive->DeleteKey(target);
}

bool TTarnRegistry::DeleteValue(const std::string& name)
{
    // The check is on the rights the key was opened with, not on those the hive could grant.
    TRegistryHive* hive = Hive();
    return hasKey_ && (keyAccess_ & KEY_SET_VALUE) != 0 && hive != nullptr &&
           hive->DeleteValue(keyPath_, name);
}

bool TTarnRegistry::KeyExists(const std::string& key)
{
    // Works without an open key, since the name is resolved and looked up directly in the hive.
    TRegistryHive* hive = Hive();
    return hive != nullptr && hive->KeyExists(Resolve(key));
}

bool TTarnRegistry::GetDataInfo(const std::string& name, TRegDataInfo& info)
{
    // The result is reset first, so a failed call leaves no data from an earlier value. The size
    // is found by reading the whole value.
    info = TRegDataInfo{};
    uint32_t type = 0;
    std::vector<uint8_t> data;
    if (!ReadRaw(name, type, data))
        return false;
    info.RegData = DataTypeToRegData(type);
    info.DataSize = static_cast<int>(data.size());
    return true;
}

bool TTarnRegistry::ValueExists(const std::string& name)
{
    TRegDataInfo info;
    return GetDataInfo(name, info);
}

bool TTarnRegistry::GetKeyInfo(TRegKeyInfo& info)
{
    info = TRegKeyInfo{};
    TRegistryHive* hive = Hive();
    return hasKey_ && hive != nullptr && hive->KeyInfo(keyPath_, info);
}

bool TTarnRegistry::HasSubKeys()
{
    TRegKeyInfo info;
    return GetKeyInfo(info) && info.NumSubKeys > 0;
}

void TTarnRegistry::GetKeyNames(std::vector<std::string>& names)
{
    // Clearing first means that without an open key the caller gets an empty list, not its old
    // content.
    names.clear();
    if (TRegistryHive* hive = Hive(); hasKey_ && hive != nullptr)
        hive->SubKeyNames(keyPath_, names);
}

void TTarnRegistry::GetValueNames(std::vector<std::string>& names)
{
    names.clear();
    if (TRegistryHive* hive = Hive(); hasKey_ && hive != nullptr)
        hive->ValueNames(keyPath_, names);
}

int TTarnRegistry::GetDataSize(const std::string& name)
{
    TRegDataInfo info;
    // -1 marks a value that cannot be read, which keeps it apart from an existing value of 0
    // bytes.
    return GetDataInfo(name, info) ? info.DataSize : -1;
}

TRegDataType TTarnRegistry::GetDataType(const std::string& name)
{
    TRegDataInfo info;
    return GetDataInfo(name, info) ? info.RegData : rdUnknown;
}

bool TTarnRegistry::ReadRaw(const std::string& name, uint32_t& type, std::vector<uint8_t>& data)
{
    // Value reads pass this one check: an open key, the right to query it and an existing hive.
    // Failure is returned as false, and the callers decide whether to throw.
    TRegistryHive* hive = Hive();
    return hasKey_ && (keyAccess_ & KEY_QUERY_VALUE) != 0 && hive != nullptr &&
           hive->GetValue(keyPath_, name, type, data);
}

std::vector<uint8_t> TTarnRegistry::GetData(const std::string& name, size_t bufferSize,
                                            TRegDataType& kind)
{
    uint32_t type = 0;
    std::vector<uint8_t> data;
    // Data longer than the caller's limit is an error and is not cut short, so a 5-byte value read
    // with a limit of 4 throws.
    if (!ReadRaw(name, type, data) || data.size() > bufferSize)
        throw ERegistryException("Failed to get data for '" + name + "'");
    kind = DataTypeToRegData(type);
    return data;
}

void TTarnRegistry::PutData(const std::string& name, uint32_t type,
                            const std::vector<uint8_t>& data)
{
    TRegistryHive* hive = Hive();
    // The counterpart of ReadRaw for writing. Here a missing key, right or hive throws instead of
    // returning false.
    if (!hasKey_ || (keyAccess_ & KEY_SET_VALUE) == 0 || hive == nullptr ||
        !hive->SetValue(keyPath_, name, type, data))
        throw ERegistryException("Failed to set data for '" + name + "'");
}

void TTarnRegistry::WriteString(const std::string& name, const std::string& value)
{
    PutData(name, REG_SZ, Utf8ToUtf16LE(value, true));
}

void TTarnRegistry::WriteExpandString(const std::string& name, const std::string& value)
{
    PutData(name, REG_EXPAND_SZ, Utf8ToUtf16LE(value, true));
}

void TTarnRegistry::WriteInteger(const std::string& name, int value)
{
    // Stored lowest byte first whatever the machine's own order: 258 becomes 2, 1, 0, 0. The
    // unsigned type keeps the shifts well defined for negative numbers.
    const auto v = static_cast<uint32_t>(value);
    PutData(name, REG_DWORD,
            {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
             static_cast<uint8_t>(v >> 24)});
}

void TTarnRegistry::WriteBool(const std::string& name, bool value)
{
    WriteInteger(name, value ? 1 : 0);
}

void TTarnRegistry::Write8(const std::string& name, const void* value)
{
    // Copies raw memory, so the pointer must lead to 8 readable bytes, and they are stored in the
    // machine's own byte order.
    std::vector<uint8_t> data(8);
    std::memcpy(data.data(), value, 8);
    PutData(name, REG_BINARY, data);
}

void TTarnRegistry::WriteFloat(const std::string& name, double value)
{
    Write8(name, &value);
}

void TTarnRegistry::WriteCurrency(const std::string& name, double value)
{
    // Currency is kept as a whole number of ten-thousandths: 12.34 is stored as the 64-bit integer
    // 123400. ReadCurrency must divide by the same factor.
    const int64_t scaled = Round(value * 10000.0);
    Write8(name, &scaled);
}

void TTarnRegistry::WriteDateTime(const std::string& name, double value)
{
    // Dates and times are stored as plain 8-byte doubles, in the same form as WriteFloat uses.
    Write8(name, &value);
}
void TTarnRegistry::WriteDate(const std::string& name, double value)
{
    Write8(name, &value);
}
void TTarnRegistry::WriteTime(const std::string& name, double value)
{
    Write8(name, &value);
}

void TTarnRegistry::WriteBinaryData(const std::string& name, const void* buffer, int size)
{
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    // A negative size counts as 0 and writes an empty value.
    PutData(name, REG_BINARY, std::vector<uint8_t>(bytes, bytes + std::max(0, size)));
}

std::string TTarnRegistry::ReadString(const std::string& name)
{
    const int size = GetDataSize(name);
    // Missing and empty values both give an empty string, before the type is looked at; a type
    // other than the two string types throws once there is data.
    if (size <= 0)
        return {};
    TRegDataType kind = rdUnknown;
    const std::vector<uint8_t> data = GetData(name, static_cast<size_t>(size), kind);
    if (kind != rdString && kind != rdExpandString)
        throw ERegistryException("Invalid data type for '" + name + "'");
    // Counts 16-bit units, so an odd last byte is ignored, and stops at the first zero unit. The
    // bytes 41 00 00 00 42 00 hold 3 units, of which 1 is kept, giving "A".
    size_t units = data.size() / 2;
    for (size_t i = 0; i < units; ++i)
        if (data[2 * i] == 0 && data[2 * i + 1] == 0) {
            units = i;
            break;
        }
    return Utf16LEToUtf8(data.data(), units * 2);
}

int TTarnRegistry::ReadInteger(const std::string& name)
{
    TRegDataType kind = rdUnknown;
    const std::vector<uint8_t> data = GetData(name, 4, kind);
    if (kind != rdInteger || data.size() != 4)
        throw ERegistryException("Invalid data type for '" + name + "'");
    // The top byte is widened to unsigned before its shift, since values from 128 up would not fit
    // a signed int there. FF FF FF FF comes out as -1.
    return static_cast<int>(data[0] | (data[1] << 8) | (data[2] << 16) |
                            (static_cast<uint32_t>(data[3]) << 24));
}

bool TTarnRegistry::ReadBool(const std::string& name)
{
    return ReadInteger(name) != 0;
}

double TTarnRegistry::Read8(const std::string& name)
{
    TRegDataType kind = rdUnknown;
    const std::vector<uint8_t> data = GetData(name, 8, kind);
    // The type and the exact length are both checked, so a shorter binary value is refused, not
    // padded.
    if (kind != rdBinary || data.size() != 8)
        throw ERegistryException("Invalid data type for '" + name + "'");
    double value = 0;
    std::memcpy(&value, data.data(), 8);
    return value;
}

double TTarnRegistry::ReadFloat(const std::string& name)
{
    return Read8(name);
}

double TTarnRegistry::ReadCurrency(const std::string& name)
{
    const double raw = Read8(name);
    int64_t scaled = 0;
    // Read8 returns the stored bytes in a double that is merely their carrier here. Copying them
    // back into an integer recovers the scaled number: 123400 gives 12.34.
    std::memcpy(&scaled, &raw, 8);
    return static_cast<double>(scaled) / 10000.0;
}

double TTarnRegistry::ReadDateTime(const std::string& name)
{
    return Read8(name);
}
double TTarnRegistry::ReadDate(const std::string& name)
{
    return Read8(name);
}
double TTarnRegistry::ReadTime(const std::string& name)
{
    return Read8(name);
}

int TTarnRegistry::ReadBinaryData(const std::string& name, void* buffer, int size)
{
    TRegDataInfo info;
    if (!GetDataInfo(name, info))
        return 0;
    // Here `size` is the capacity of the buffer, and larger data throws before anything is copied.
    // Strings and integers are refused by type.
    if ((info.RegData != rdBinary && info.RegData != rdUnknown) || info.DataSize > size)
        throw ERegistryException("Invalid data type for '" + name + "'");
    TRegDataType kind = rdUnknown;
    const std::vector<uint8_t> data = GetData(name, static_cast<size_t>(size), kind);
    if (!data.empty())
        std::memcpy(buffer, data.data(), data.size());
    // Returns the number of bytes copied, which may be less than `size`; 0 stands for a missing as
    // well as an empty value.
    return info.DataSize;
}

bool TTarnRegistry::RegistryConnect(const std::string& uncName)
{
    std::string name = uncName;
    if (name.rfind("\\\\", 0) == 0)
        name.erase(0, 2);
    const std::string host = ThisHostName();
    // Accepts names for this machine alone: an empty one, the usual local names, or the host name
    // compared without regard to case. Any other name returns false and leaves the open key
    // untouched.
    const bool local = name.empty() || name == "localhost" || name == "127.0.0.1" ||
                       (!host.empty() && name.size() == host.size() &&
                        std::equal(name.begin(), name.end(), host.begin(), [](char a, char b) {
                            return std::tolower(static_cast<unsigned char>(a)) ==
                                   std::tolower(static_cast<unsigned char>(b));
                        }));
    if (!local)
        return false;
    CloseKey();
    closeRootKey_ = true;
    return true;
}

bool TTarnRegistry::LoadKey(const std::string& key, const std::string& fileName)
{
    if (rootKey_ != HKEY_USERS && rootKey_ != HKEY_LOCAL_MACHINE)
        return false;
    TRegistryHive* hive = Hive();
    std::string error;
    // The mount name is taken from the hive's root even when a key is open; Resolve is not used.
    // UnLoadKey treats its name the same way, so both calls take the same key.
    return hive != nullptr &&
           hive->MountFile(IsRelative(key) ? key : key.substr(1), fileName, error);
}

bool TTarnRegistry::UnLoadKey(const std::string& key)
{
    TRegistryHive* hive = Hive();
    return hive != nullptr && hive->UnmountFile(IsRelative(key) ? key : key.substr(1));
}

bool TTarnRegistry::RestoreKey(const std::string& key, const std::string& fileName)
{
    TRegistryHive* hive = Hive();
    const std::string target = Resolve(key);
    std::string text;
    std::string error;
    // The key must already exist. The file is read completely before the import starts, so an
    // unreadable file changes nothing.
    return hive != nullptr && (hive->GrantedAccess() & KEY_SET_VALUE) != 0 &&
           hive->KeyExists(target) && RegReadWholeFile(fileName, text) &&
           hive->ImportKey(target, text, error);
}

bool TTarnRegistry::ReplaceKey(const std::string& key, const std::string& fileName,
                               const std::string& backupFileName)
{
    TRegistryHive* hive = Hive();
    if (hive == nullptr)
        return false;
    // Works on the file mounted at exactly this key; a key without one returns false.
    const std::string mounted = hive->MountedFile(Resolve(key));
    std::string current;
    std::string replacement;
    // The order protects the data: both files are read before either is written, and the mounted
    // file is replaced only after its old content has been written to the backup.
    return !mounted.empty() && RegReadWholeFile(mounted, current) &&
           RegReadWholeFile(fileName, replacement) && WriteFileSafely(backupFileName, current) &&
           WriteFileSafely(mounted, replacement);
}

bool TTarnRegistry::SaveKey(const std::string& key, const std::string& fileName)
{
    TRegistryHive* hive = Hive();
    std::error_code ec;
    std::string text;
    // An existing file is not overwritten. Passing `ec` makes the existence test report trouble
    // through it instead of throwing.
    return hive != nullptr && !std::filesystem::exists(fileName, ec) &&
           hive->ExportKey(Resolve(key), text) && WriteFileSafely(fileName, text);
}

void TTarnRegistry::RenameValue(const std::string& oldName, const std::string& newName)
{
    uint32_t type = 0;
    std::vector<uint8_t> data;
    // Does nothing if the old value cannot be read or the new name is taken. The type and bytes
    // are held in memory while the old entry is removed, then written back unchanged.
    if (!ReadRaw(oldName, type, data) || ValueExists(newName))
        return;
    DeleteValue(oldName);
    PutData(newName, type, data);
}

// Copies values first and then each subkey by calling itself. Both paths are already resolved, and
// the hive is used unchecked, so the caller must have made sure that there is one, as MoveKey
// does.
void TTarnRegistry::CopyTree(const std::string& from, const std::string& to)
{
    TRegistryHive* hive = Hive();
    hive->CreateKey(to);
    std::vector<std::string> names;
    hive->ValueNames(from, names);
    for (const std::string& n : names) {
        uint32_t type = 0;
        std::vector<uint8_t> data;
        if (hive->GetValue(from, n, type, data))
            hive->SetValue(to, n, type, data);
    }
    hive->SubKeyNames(from, names);
    for (const std::string& n : names)
        CopyTree(RegJoinPath(from, n), RegJoinPath(to, n));
}

void TTarnRegistry::MoveKey(const std::string& key, const std::string& newKey, bool deleteOld)
{
    TRegistryHive* hive = Hive();
    // An existing target is left alone, so trees are not merged. These refusals are silent, and a
    // caller who needs the outcome has to check for the new key.
    if (hive == nullptr || !KeyExists(key) || KeyExists(newKey) ||
        (hive->GrantedAccess() & KEY_SET_VALUE) == 0)
        return;
    CopyTree(Resolve(key), Resolve(newKey));
    if (deleteOld)
        DeleteKey(key);
}

std::string TTarnRegistry::RestoreString(const std::string& token, const std::string& def)
{
    std::string result;
    try {
        result = ReadString(token);
    } catch (const ERegistryException&) {
        return def;
    }
    // A stored empty string counts as missing when a default is given, which also covers the case
    // of no open key, where ReadString returns an empty string.
    return result.empty() && !def.empty() ? def : result;
}

int TTarnRegistry::RestoreInteger(const std::string& token, int def)
{
    // The default covers a missing value as well as one with the wrong type or length, since
    // ReadInteger throws the same exception for them. A stored 0 is returned as 0.
    try {
        return ReadInteger(token);
    } catch (const ERegistryException&) {
        return def;
    }
}

} // namespace tarn
