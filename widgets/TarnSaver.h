#pragma once
// TTarnSaver: named settings of one form or dialog, kept in one section of an ini file or
// under one registry key. Values are written only inside the saver's Saving event and read
// only inside its Restoring event, while Save or Restore holds the store open; a value that
// is missing or unreadable reads as the caller's default. In an ini file integers are decimal
// text and booleans 1 and 0:
//
//   [Open Dialog]
//   Last Folder=/home/estimator/Plans
//   Show Preview=1
//
// The saver's owner is its QObject parent; an empty section means the owner's object name.

#include "platform/core/Object.h"
#include "platform/settings/IniFile.h"
#include "platform/settings/RegistryStore.h"
#include "widgets/TarnRegistry.h"
#include "widgets/UiExceptions.h"

#include <QObject>
#include <functional>
#include <memory>
#include <string>

namespace tarn {

enum TPosSaverHKEY : uint8_t {
    _CLASSES_ROOT,
    _CURRENT_USER,
    _LOCAL_MACHINE,
    _USERS,
    _PERFORMANCE_DATA,
    _CURRENT_CONFIG,
    _DYN_DATA
};

class TTarnSaver : public QObject, public TObject {
    Q_OBJECT
public:
    explicit TTarnSaver(QObject* owner = nullptr);
    // Drops a store left open without writing it: Save, Restore and closeFiles write.
    ~TTarnSaver() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value) { enabled_ = value; }
    const std::string& IniName() const { return iniName_; }
    void SetIniName(const std::string& name) { iniName_ = name; }
    const std::string& IniSection() const { return iniSection_; }
    // While an ini store is open this also switches the section in use.
    void SetIniSection(const std::string& section);
    bool UseRegistry() const { return useRegistry_; }
    void SetUseRegistry(bool value) { useRegistry_ = value; }
    const std::string& RegKey() const { return regKey_; }
    void SetRegKey(const std::string& key) { regKey_ = key; }
    TPosSaverHKEY RegRootKey() const { return regRootKey_; }
    void SetRegRootKey(TPosSaverHKEY root);
    // The root key handle that goes with RegRootKey.
    HKEY RootKey() const { return rootKey_; }

    // Raised by Save and Restore while the store is open; the sender is the saver.
    TNotifyEvent Saving;
    TNotifyEvent Restoring;

    // Open the store, raise the event, close the store (also when the event raises).
    virtual void Restore();
    virtual void Save();

    void saveString(const std::string& token, const std::string& value);
    void saveInteger(const std::string& token, int value);
    void saveBool(const std::string& token, bool value);
    std::string restoreString(const std::string& token, const std::string& def);
    int restoreInteger(const std::string& token, int def);
    bool restoreBool(const std::string& token, bool def);
    void eraseValue(const std::string& token);
    // Ini mode: erases the section named `token` (true); registry mode: deletes the subkey.
    bool eraseKey(const std::string& token);

    // Opens the store; true when it opened a new ini or registry object.
    bool OpenFiles();
    // With bFree, closes and frees the open object: an ini file writes its changes then, and
    // raises EIniFileException "Unable to write to <file>" when it cannot; a registry key
    // writes its hive and raises ERegistryException likewise. The object is freed either way.
    void closeFiles(bool bFree);

protected:
    std::string OwnerName() const;
    bool StoreOpen() const { return ini_ || reg_; }
    // The section in use and the ini file while an ini store is open.
    const std::string& CurrentSection() const { return currentSection_; }
    TIniFile* IniFileOpen() const { return ini_.get(); }
    // Opens the store, runs `body` and closes the store (an ini file writes its changes then).
    // When `body` raises, the store is still closed (what was saved before stays written) and
    // the exception passes on; an error of the closing itself gives way to it.
    void WithStoreOpen(const std::function<void()>& body);

private:
    // Writes one value in the open store: `iniText` to an ini file, `writeRegistry` to the
    // registry (whose write errors are not reported).
    void SaveValue(const std::string& token, const std::string& iniText,
                   const std::function<void(TTarnRegistry&)>& writeRegistry);

    bool enabled_ = true;
    std::string iniName_;
    std::string iniSection_;
    bool useRegistry_ = false;
    std::string regKey_;
    TPosSaverHKEY regRootKey_ = _CLASSES_ROOT;
    HKEY rootKey_ = HKEY_CLASSES_ROOT;
    std::unique_ptr<TIniFile> ini_;
    std::string currentSection_;
    std::unique_ptr<TTarnRegistry> reg_;
};

} // namespace tarn
