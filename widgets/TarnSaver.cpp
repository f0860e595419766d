/*
 * Keeps named settings in an ini file or under a registry key and routes each typed read, write or
 * erase to the store that is open. Save and Restore open the store, raise their event and close it
 * again; the value methods called from that event find ini_ or reg_ set, test ini_ first, and
 * throw when neither is. Writes reach the disk as the store closes.
 */
#include "widgets/TarnSaver.h"

#include "Components/oem/TarnNumbers.h"

#include <filesystem>
#include <fstream>

namespace tarn {

TTarnSaver::TTarnSaver(QObject* owner) : QObject(owner) {}

TTarnSaver::~TTarnSaver() = default;

std::string TTarnSaver::OwnerName() const
{
    return parent() != nullptr ? parent()->objectName().toStdString() : std::string();
}

void TTarnSaver::SetIniSection(const std::string& section)
{
    // With no ini store open only the stored name changes; OpenFiles derives the section in use
    // from it.
    iniSection_ = section;
    if (ini_)
        currentSection_ = section.empty() ? OwnerName() : section;
}

void TTarnSaver::SetRegRootKey(TPosSaverHKEY root)
{
    regRootKey_ = root;
    // The enumerators stand in the order of the predefined root handles, so the offset selects the
    // handle: _LOCAL_MACHINE is 2 and gives HKEY_CLASSES_ROOT + 2, which is HKEY_LOCAL_MACHINE.
    // Reordering them would select other roots.
    rootKey_ = HKEY_CLASSES_ROOT + static_cast<HKEY>(root);
}

bool TTarnSaver::OpenFiles()
{
    if (useRegistry_) {
        if (regKey_.empty())
            throw ePosSaverException(OwnerName() + " - Registry key not assigned.");
        // An open registry object is kept as it is, even when the key or root was set anew since.
        if (reg_)
            return false;
        auto reg = std::make_unique<TTarnRegistry>();
        reg->SetRootKey(rootKey_);
        // Without this, CloseKey in closeFiles would leave the hive file unwritten.
        reg->LazyWrite = false;
        try {
            reg->CreateKey(regKey_);
        } catch (const ERegistryException&) {
            // A key that exists can still be read where it cannot be created (a read-only
            // registry); only a missing key is an error.
            if (!reg->KeyExists(regKey_))
                throw;
        }
        // CreateKey closes the key it made, so it has to be opened separately.
        reg->OpenKey(regKey_, false);
        // Handed over last: an exception above frees the local object and leaves the store closed.
        reg_ = std::move(reg);
        return true;
    }
    if (ini_)
        return false;
    if (iniName_.empty())
        throw ePosSaverException(OwnerName() + " - INI file not assigned.");
    // The error_code overload keeps a failing existence test from throwing.
    std::error_code ec;
    if (!std::filesystem::exists(iniName_, ec))
        std::ofstream(iniName_, std::ios::binary);
    ini_ = std::make_unique<TIniFile>(iniName_);
    currentSection_ = iniSection_.empty() ? OwnerName() : iniSection_;
    return true;
}

void TTarnSaver::closeFiles(bool bFree)
{
    if (!bFree)
        return;
    if (reg_) {
        // Moved to a local first, so that reg_ is already null and the object is freed even when
        // CloseKey throws.
        std::unique_ptr<TTarnRegistry> reg = std::move(reg_);
        reg->CloseKey();
    }
    if (ini_) {
        std::unique_ptr<TIniFile> ini = std::move(ini_);
        ini->UpdateFile();
    }
}

void TTarnSaver::WithStoreOpen(const std::function<void()>& body)
{
    // Outside the try, since a failed opening leaves nothing new to close. A store that was
    // already open is reused, and closed at the end too.
    OpenFiles();
    try {
        body();
    } catch (...) {
        // What was saved before the error is written; an error of that writing gives way to
        // the exception already on its way.
        try {
            closeFiles(true);
        } catch (...) {
        }
        throw;
    }
    // Here an error of the closing does reach the caller, as no other exception is under way.
    closeFiles(true);
}

void TTarnSaver::Save()
{
    if (!enabled_)
        return;
    WithStoreOpen([this] {
        if (Saving)
            Saving(this);
    });
}

void TTarnSaver::Restore()
{
    if (!enabled_)
        return;
    WithStoreOpen([this] {
        if (Restoring)
            Restoring(this);
    });
}

void TTarnSaver::SaveValue(const std::string& token, const std::string& iniText,
                           const std::function<void(TTarnRegistry&)>& writeRegistry)
{
    if (ini_) {
        ini_->WriteString(currentSection_, token, iniText);
    } else if (reg_) {
        try {
            writeRegistry(*reg_);
        } catch (const ERegistryException&) {
            // Registry write errors are not reported.
        }
    } else {
        throw ePosSaverException("Trying to save outside Saving Event");
    }
}

void TTarnSaver::saveString(const std::string& token, const std::string& value)
{
    SaveValue(token, value, [&](TTarnRegistry& reg) { reg.WriteString(token, value); });
}

void TTarnSaver::saveInteger(const std::string& token, int value)
{
    SaveValue(token, IntToStr(value), [&](TTarnRegistry& reg) { reg.WriteInteger(token, value); });
}

void TTarnSaver::saveBool(const std::string& token, bool value)
{
    SaveValue(token, value ? "1" : "0", [&](TTarnRegistry& reg) { reg.WriteBool(token, value); });
}

std::string TTarnSaver::restoreString(const std::string& token, const std::string& def)
{
    if (ini_)
        return ini_->ReadString(currentSection_, token, def);
    if (reg_)
        return reg_->RestoreString(token, def);
    throw ePosSaverException("Trying to save outside Restoring Event");
}

// An ini integer is decimal, or hexadecimal after "$" or "0x"; anything else reads as def.
int TTarnSaver::restoreInteger(const std::string& token, int def)
{
    if (ini_)
        return StrToIntDef(ini_->ReadString(currentSection_, token, ""), def);
    if (reg_)
        return reg_->RestoreInteger(token, def);
    throw ePosSaverException("Trying to save outside Restoring Event");
}

bool TTarnSaver::restoreBool(const std::string& token, bool def)
{
    // Any non-zero integer counts as true, so "2" reads as true, while a text such as "yes" gives
    // def.
    if (ini_)
        return restoreInteger(token, def ? 1 : 0) != 0;
    if (reg_) {
        try {
            return reg_->ReadBool(token);
        } catch (const ERegistryException&) {
            return def;
        }
    }
    throw ePosSaverException("Trying to save outside Restoring Event");
}

void TTarnSaver::eraseValue(const std::string& token)
{
    if (ini_)
        ini_->DeleteKey(currentSection_, token);
    else if (reg_)
        reg_->DeleteValue(token);
    else
        throw ePosSaverException("Trying to save outside Restoring Event");
}

bool TTarnSaver::eraseKey(const std::string& token)
{
    if (ini_) {
        // The token names a whole section, independent of currentSection_, and the result is true
        // whether or not that section existed.
        ini_->EraseSection(token);
        return true;
    }
    if (reg_)
        return reg_->DeleteKey(token);
    throw ePosSaverException("Trying to save outside Restoring Event");
}

} // namespace tarn
