#pragma once
// TMRUFileList: recently used file or folder names, most recent first, that can show
// themselves as numbered entries ("&1 /home/estimator/Plans") in a menu. Names are compared
// without regard to case. With AutoSave the list lives under HKEY_CURRENT_USER, key
// AutoSaveName\AutoSaveKey, one string value per name in list order; the owner loads it once
// it has set the names (Loaded) and saves it as it closes (SaveOnClose):
//
//   [HKEY_CURRENT_USER\software\quorvan\SirvellaXL\Open Dialog\MRU Items]
//   "F0"="/home/estimator/Plans"
//   "F1"="/srv/jobs/Riverside"

#include "platform/core/Object.h"

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <functional>
#include <string>
#include <vector>

namespace tarn {

// One menu entry of the list: its number (1-based; 0 for the separator) and full caption.
class TMRUMenuItem : public QAction, public TObject {
    Q_OBJECT
public:
    TMRUMenuItem(const QString& text, QObject* parent) : QAction(text, parent) {}
    int ItemNumber = 0;
    std::string FullCaption;
};

// Sender is the clicked menu entry.
using TMRUClick = std::function<void(TObject* Sender, const std::string& AFilename)>;

// The class library's file name shortening: leading folders give way to "..." until the
// name fits `maxWidth` pixels (as measured by `width`); the file name itself is kept.
std::string MinimizeName(const std::string& fileName, int maxWidth,
                         const std::function<int(const std::string&)>& width);

class TMRUFileList : public QObject, public TObject {
    Q_OBJECT
public:
    explicit TMRUFileList(QObject* owner = nullptr);
    // Takes the entries out of the menu; saves nothing (see SaveOnClose).
    ~TMRUFileList() override;

    int Maximum() const { return maximum_; }
    // A lower maximum cuts the list.
    void SetMaximum(int value);
    bool RemoveOnClick = true;
    bool UseSubmenu = false;
    bool InsertSeparator = true;
    std::string SubmenuName = "Reopen";
    TMRUClick OnMRUItemClick;
    TNotifyEvent OnPopulateMenu;
    QMenu* FileMenu() const { return fileMenu_.data(); }
    void SetFileMenu(QMenu* menu);
    bool AutoSave = true;
    std::string AutoSaveName;
    std::string AutoSaveKey = "MRU Items";
    int HelpContext = 0;
    // Pixels an entry's caption may take; 0 shows full captions.
    int MaxCaptionWidth = 200;

    const std::vector<std::string>& Items() const { return items_; }
    // The menu that holds the entries (the file menu, its parent or the submenu).
    QMenu* ADDMenu() const { return addMenu_.data(); }

    void AddItem(const std::string& name);
    void InsertItem(int index, const std::string& name);
    void ReplaceItem(const std::string& oldName, const std::string& newName);
    void RemoveItem(const std::string& name);
    // First given ends first.
    void AddStrings(const std::vector<std::string>& names);
    void AddStringList(const std::vector<std::string>& names);
    // Each goes to the front, so the last given ends first.
    void InsertStrings(const std::vector<std::string>& names);
    void RemoveAllItems();
    bool Load();
    // False when the names are not set or the registry could not be written.
    bool Save();
    // Loads the list when AutoSave is set; the owner calls it once it has set the names.
    void Loaded();
    // Saves the list when AutoSave is set; the owner calls it on its close path. A list that
    // cannot be saved raises ERegistryException "Unable to save the recent list to
    // HKEY_CURRENT_USER\<AutoSaveName>\<AutoSaveKey>", for the owner's handler to show.
    void SaveOnClose();
    virtual void RebuildMenu();

private:
    int IndexOf(const std::string& name) const;
    void Place(int index, const std::string& name);
    void Cut();
    void Rebuild();
    void ItemClicked(TMRUMenuItem* item);

    int maximum_ = 5;
    std::vector<std::string> items_;
    QPointer<QMenu> fileMenu_;
    QPointer<QMenu> addMenu_;
    QPointer<QMenu> submenu_;
    bool bulk_ = false;
};

} // namespace tarn
