/*
 * Keeps a bounded list of names and mirrors it as menu entries. Changes to the list end in
 * RebuildMenu, which takes the old entries out and creates new ones from the list; bulk additions
 * hold that back until their last name is in. A click leads from the entry's number back to the
 * list and then to the owner's callback. Load and Save exchange the list with the registry, and
 * need both the save name and the save key set first.
 */
#include "widgets/MRUFileList.h"

#include "Components/oem/TarnNumbers.h"
#include "widgets/HandlerGuard.h"
#include "widgets/TarnRegistry.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMenu>

namespace tarn {

namespace {

bool MruIsDelimiter(char c)
{
    return c == '\\' || c == '/';
}

// Drops the first folder of a folder text, leaving "...\" (or ".../") in its place.
std::string CutFirstDirectory(std::string s)
{
    // A leading delimiter is set aside and put back at the end, so "\a\b\" becomes "\...\b\" and,
    // on the next call, "\...\".
    const bool root = !s.empty() && MruIsDelimiter(s[0]);
    const char rootChar = root ? s[0] : '\\';
    if (root)
        s.erase(0, 1);
    // An ellipsis from an earlier call is dropped first; otherwise it would count as the first
    // folder and the text would never get shorter.
    if (s.size() >= 4 && s.compare(0, 3, "...") == 0 && MruIsDelimiter(s[3]))
        s.erase(0, 4);
    size_t p = std::string::npos;
    for (size_t i = 0; i < s.size(); ++i)
        if (MruIsDelimiter(s[i])) {
            p = i;
            break;
        }
    if (p != std::string::npos)
        s = "..." + std::string(1, s[p]) + s.substr(p + 1);
    else
        s.clear();
    if (root)
        s = std::string(1, rootChar) + s;
    return s;
}

bool MruSameName(const std::string& a, const std::string& b)
{
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

} // namespace

std::string MinimizeName(const std::string& fileName, int maxWidth,
                         const std::function<int(const std::string&)>& width)
{
    std::string result = fileName;
    size_t cut = std::string::npos;
    // The folder part ends after the last delimiter, or after a drive colon when there is none:
    // "C:plan" splits into "C:" and "plan".
    for (size_t i = fileName.size(); i > 0; --i)
        if (MruIsDelimiter(fileName[i - 1]) || (fileName[i - 1] == ':' && i == 2)) {
            cut = i;
            break;
        }
    std::string dir = cut == std::string::npos ? std::string() : fileName.substr(0, cut);
    const std::string name = cut == std::string::npos ? fileName : fileName.substr(cut);
    std::string drive;
    if (dir.size() >= 2 && dir[1] == ':') {
        drive = dir.substr(0, 2);
        dir.erase(0, 2);
    }
    // Each pass shortens the text and measures again. "C:\a\b\f" goes to "C:\...\b\f", "C:\...\f",
    // "...\f" and at last "f". Once folder and drive are both empty the loop ends, even if the
    // name alone is still too wide.
    while ((!dir.empty() || !drive.empty()) && width(result) > maxWidth) {
        if (dir.size() == 5 && MruIsDelimiter(dir[0]) && dir.compare(1, 3, "...") == 0 &&
            MruIsDelimiter(dir[4])) {
            drive.clear();
            dir = "..." + std::string(1, dir[4]);
        } else if (dir.empty()) {
            drive.clear();
        } else {
            dir = CutFirstDirectory(dir);
        }
        result = drive + dir + name;
    }
    return result;
}

TMRUFileList::TMRUFileList(QObject* owner) : QObject(owner) {}

TMRUFileList::~TMRUFileList()
{
    RemoveAllItems();
}

void TMRUFileList::SetMaximum(int value)
{
    // A maximum of 0 is allowed and empties the list.
    maximum_ = std::clamp(value, 0, 255);
    Cut();
    Rebuild();
}

void TMRUFileList::SetFileMenu(QMenu* menu)
{
    // The old entries must go while fileMenu_ still points to the menu that holds them.
    RemoveAllItems();
    fileMenu_ = menu;
    Rebuild();
}

int TMRUFileList::IndexOf(const std::string& name) const
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (MruSameName(items_[i], name))
            return static_cast<int>(i);
    return -1;
}

void TMRUFileList::Cut()
{
    if (items_.size() > static_cast<size_t>(maximum_))
        items_.resize(static_cast<size_t>(maximum_));
}

void TMRUFileList::Rebuild()
{
    if (!bulk_)
        RebuildMenu();
}

// A new name goes to `index`; a name already listed moves to the top.
void TMRUFileList::Place(int index, const std::string& name)
{
    const int at = IndexOf(name);
    if (at >= 0) {
        // The spelling already stored is kept, and both the requested index and the new spelling
        // are ignored.
        const std::string stored = items_[static_cast<size_t>(at)];
        items_.erase(items_.begin() + at);
        items_.insert(items_.begin(), stored);
    } else {
        index = std::clamp(index, 0, static_cast<int>(items_.size()));
        items_.insert(items_.begin() + index, name);
        // Cutting follows the insertion, so a new name put at the end of a full list is itself the
        // one dropped.
        Cut();
    }
    Rebuild();
}

void TMRUFileList::AddItem(const std::string& name)
{
    Place(0, name);
}

void TMRUFileList::InsertItem(int index, const std::string& name)
{
    Place(index, name);
}

void TMRUFileList::ReplaceItem(const std::string& oldName, const std::string& newName)
{
    const int at = IndexOf(oldName);
    if (at < 0)
        return;
    items_[static_cast<size_t>(at)] = newName;
    Rebuild();
}

void TMRUFileList::RemoveItem(const std::string& name)
{
    const int at = IndexOf(name);
    if (at < 0)
        return;
    items_.erase(items_.begin() + at);
    Rebuild();
}

void TMRUFileList::AddStrings(const std::vector<std::string>& names)
{
    bulk_ = true;
    // Each AddItem puts its name at the front, so going backwards keeps the given order: A, B, C
    // are added as C, B, A. If there are too many, the last given fall off.
    for (auto it = names.rbegin(); it != names.rend(); ++it)
        AddItem(*it);
    bulk_ = false;
    RebuildMenu();
}

void TMRUFileList::AddStringList(const std::vector<std::string>& names)
{
    AddStrings(names);
}

void TMRUFileList::InsertStrings(const std::vector<std::string>& names)
{
    bulk_ = true;
    for (const std::string& n : names)
        AddItem(n);
    bulk_ = false;
    RebuildMenu();
}

void TMRUFileList::RemoveAllItems()
{
    if (!submenu_.isNull()) {
        // The deletion is deferred because a rebuild can start from a click on one of this
        // submenu's own entries, which is still emitting its signal. The entries are children of
        // the submenu and go with it.
        submenu_->deleteLater();
        if (!addMenu_.isNull())
            addMenu_->removeAction(submenu_->menuAction());
        if (!fileMenu_.isNull())
            fileMenu_->removeAction(submenu_->menuAction());
        submenu_ = nullptr;
        return;
    }
    if (addMenu_.isNull())
        return;
    // The loop walks a copy of the action list, so removing during it is allowed. Only
    // TMRUMenuItem actions are taken out; the menu's other actions stay.
    for (QAction* a : addMenu_->actions())
        if (auto* item = qobject_cast<TMRUMenuItem*>(a)) {
            addMenu_->removeAction(item);
            item->deleteLater();
        }
}

// Old entries go first in every case, so that a name no longer listed never stays
// clickable; new ones are added only for a list that is not empty.
void TMRUFileList::RebuildMenu()
{
    // Runs even when no file menu is set, and before the list is read for the entries.
    if (OnPopulateMenu)
        OnPopulateMenu(this);
    if (fileMenu_.isNull())
        return;
    RemoveAllItems();
    if (items_.empty())
        return;
    QMenu* target = fileMenu_.data();
    QAction* before = nullptr;
    // An empty file menu serves as a place marker: the entries go into the menu that contains it,
    // directly after its own action. A null position, when nothing follows, appends them.
    if (fileMenu_->actions().isEmpty()) {
        for (QObject* o : fileMenu_->menuAction()->associatedObjects())
            if (auto* parentMenu = qobject_cast<QMenu*>(o)) {
                target = parentMenu;
                const QList<QAction*> siblings = parentMenu->actions();
                const qsizetype at = siblings.indexOf(fileMenu_->menuAction());
                before = at + 1 < siblings.size() ? siblings[at + 1] : nullptr;
                break;
            }
    }
    addMenu_ = target;
    auto add = [&](QAction* a) { target->insertAction(before, a); };
    if (InsertSeparator) {
        auto* sep = new TMRUMenuItem(QString(), target);
        sep->setSeparator(true);
        add(sep);
    }
    if (UseSubmenu) {
        submenu_ = new QMenu(QString::fromStdString(SubmenuName), target);
        submenu_->setProperty("helpContext", HelpContext);
        add(submenu_->menuAction());
        // From here on the entries go to the end of the submenu instead.
        target = submenu_.data();
        before = nullptr;
        addMenu_ = submenu_.data();
    }
    const QFontMetrics metrics(QApplication::font("QMenu"));
    for (size_t i = 0; i < items_.size(); ++i) {
        const std::string number = IntToStr(static_cast<int64_t>(i + 1));
        const std::string full = "&" + number + " " + items_[i];
        std::string shown = full;
        // The limit is measured on the name alone, without the number in front; FullCaption keeps
        // the uncut text.
        if (MaxCaptionWidth > 0)
            shown = "&" + number + " " +
                    MinimizeName(items_[i], MaxCaptionWidth, [&](const std::string& s) {
                        return metrics.horizontalAdvance(QString::fromStdString(s));
                    });
        auto* item = new TMRUMenuItem(QString::fromStdString(shown), target);
        item->ItemNumber = static_cast<int>(i + 1);
        item->FullCaption = full;
        connect(item, &QAction::triggered, this,
                [this, item] { RunHandler([&] { ItemClicked(item); }); });
        target->insertAction(before, item);
    }
}

void TMRUFileList::ItemClicked(TMRUMenuItem* item)
{
    if (!OnMRUItemClick)
        return;
    // The separator's number 0 would wrap round to a huge index, which the range check turns away.
    const size_t index = static_cast<size_t>(item->ItemNumber - 1);
    if (index >= items_.size())
        return;
    // The name is copied because the erase below would leave a reference dangling. The item itself
    // outlives the rebuild, since its deletion is deferred, and can still be handed to the
    // callback.
    const std::string name = items_[index];
    if (RemoveOnClick) {
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
        RebuildMenu();
    }
    OnMRUItemClick(item, name);
}

bool TMRUFileList::Save()
{
    if (AutoSaveName.empty() || AutoSaveKey.empty())
        return false;
    TTarnRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    const std::string key = "\\" + AutoSaveName + "\\" + AutoSaveKey;
    // Clearing the key first gets rid of leftovers: after a list of five shrinks to three, F3 and
    // F4 would otherwise come back on the next load.
    reg.DeleteKey(key);
    if (!reg.OpenKey(key, true))
        return false;
    for (size_t i = 0; i < items_.size(); ++i)
        reg.WriteString("F" + IntToStr(static_cast<int64_t>(i)), items_[i]);
    reg.CloseKey();
    TRegistryHive* hive = TRegistryStore::Instance().Hive(HKEY_CURRENT_USER);
    // A missing hive counts as saved; otherwise the result is that of the flush.
    return hive == nullptr || hive->Flush();
}

bool TMRUFileList::Load()
{
    if (AutoSaveName.empty() || AutoSaveKey.empty())
        return false;
    TTarnRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    // The list is emptied even if the key cannot be opened, and the result is still true. Order
    // follows the value names as returned, not their numbers.
    items_.clear();
    if (reg.OpenKeyReadOnly("\\" + AutoSaveName + "\\" + AutoSaveKey)) {
        std::vector<std::string> names;
        reg.GetValueNames(names);
        for (const std::string& n : names)
            items_.push_back(reg.RestoreString(n, ""));
    }
    RebuildMenu();
    return true;
}

void TMRUFileList::Loaded()
{
    if (AutoSave)
        Load();
}

void TMRUFileList::SaveOnClose()
{
    // Save stands last in the condition, so it runs only when AutoSave and both names are set, and
    // only its failure reaches the throw.
    if (!AutoSave || AutoSaveName.empty() || AutoSaveKey.empty() || Save())
        return;
    throw ERegistryException("Unable to save the recent list to HKEY_CURRENT_USER\\" +
                             AutoSaveName + "\\" + AutoSaveKey);
}

} // namespace tarn
