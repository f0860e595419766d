#pragma once
// TAdvShortcutEditorDlg: runs the keyboard shortcut editor over an action list (first
// choice), a menu, or a menu item's sub-menu. It stores nothing itself but the positions of
// its forms; the owner stores the shortcuts with its own saver. The references are not owned
// and are forgotten when destroyed.

#include "ui/ShortCutKeys.h"
#include "widgets/TarnAdvBasePanelDlgNP.h"

#include <QPointer>
#include <array>

class QAction;
class QMenu;

namespace tarn {

class TActionList;
class TdlgAdvShortcutEditor;

class TAdvShortcutEditorDlg : public TTarnAdvBasePanelDlgNP {
public:
    explicit TAdvShortcutEditorDlg(QWidget* owner = nullptr);

    QPointer<TActionList> ActionList;
    QPointer<QMenu> ShortcutMenu;
    QPointer<QAction> ShortcutItem;
    bool Recurse = false;
    bool ShowNotVisible = false;
    bool UseCategory = false;

    // Reserved shortcut at a position 0 to 255; other positions read 0 and ignore writes.
    TShortCut UsedShortCut(int position) const;
    void SetUsedShortCut(int position, TShortCut shortCut);
    int ShortCutArraySize = 0;
    // Positions 0 to 7 become the system's reserved shortcuts, and the size 8.
    void UseReservedShortCuts();

    // Shows nothing without a list, menu or item; true in every case, also after Cancel.
    bool Execute() override;
    TdlgAdvShortcutEditor* EditorForm() const;

protected:
    void InitDialog() override;

private:
    std::array<TShortCut, 256> usedShortCuts_{};
};

} // namespace tarn
