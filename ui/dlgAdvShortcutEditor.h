#pragma once
// TdlgAdvShortcutEditor: the list of a form's functions with their shortcuts ("Edit Keyboard
// Shortcuts"). Entries come from an action list, a menu or a menu item's sub-menu; "Change"
// runs the change form for the selected entry and refuses a shortcut another entry holds or
// one of the reserved ones. OK writes every entry's shortcut back (ApplyShortcuts); Cancel
// writes nothing.

#include "ui/ShortCutKeys.h"
#include "widgets/dlgAdvBasePanelNP.h"

#include <QPointer>
#include <array>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenu;

namespace tarn {

class TActionList;
class TTarnAdvValueListEditor;
class TdlgAdvShortcutChange;

// "&Scale..." -> "Scale": the first "&" goes, then everything from the first "...".
std::string CleanShortcutCaption(const std::string& caption);

// What an entry changes: its current shortcut and the action or menu item it came from.
struct TTempShortCut {
    TShortCut ShortCut = 0;
    QPointer<QAction> MenuItem;
    QPointer<QAction> Action;
};

class TdlgAdvShortcutEditor : public TdlgAdvBasePanelNP {
    Q_OBJECT
public:
    explicit TdlgAdvShortcutEditor(QWidget* parent = nullptr);
    ~TdlgAdvShortcutEditor() override;

    TTarnAdvValueListEditor* vleShortCut = nullptr;
    TTarnAdvGlowButton* btnChange = nullptr;
    // Made once with the form.
    TdlgAdvShortcutChange* ChangeForm = nullptr;

    QPointer<TActionList> ActionList;
    QPointer<QMenu> ShortcutMenu;
    // An action whose menu's items are edited.
    QPointer<QAction> ShortcutItem;
    bool Recurse = false;
    bool ShowNotVisible = false;
    bool UseCategory = false;
    std::array<TShortCut, 256> UsedShortCuts{};
    int ShortCutArraySize = 0;

    // Fills the entries from the action list, else the menu, else the menu item.
    void LoadShortcuts();
    int EntryCount() const { return static_cast<int>(entries_.size()); }
    // Entry i's line ("Save=Ctrl+S") and shortcut, in the grid's order.
    std::string EntryLine(int index) const { return entries_.at(static_cast<size_t>(index)).Line; }
    TShortCut EntryShortCut(int index) const;

    // The "Change" button: the change form for the grid's current entry.
    void btnChangeClick();
    // Gives each entry's action or menu item the entry's shortcut.
    void ApplyShortcuts();

protected:
    void pnlButtonsResize(TObject* sender) override;

private:
    struct Entry {
        std::string Line;
        std::unique_ptr<TTempShortCut> Object;
    };
    void AddEntry(const std::string& function, TShortCut shortCut, QAction* action,
                  bool isMenuItem);
    void WalkMenu(const QMenu& menu, const std::string& prefix);
    // Re-sorts the entries and hands their lines to the grid.
    void ShowEntries();
    std::string FunctionOf(int index) const;
    void ChangeEntry(int index, TShortCut value);

    std::vector<Entry> entries_;
};

} // namespace tarn
