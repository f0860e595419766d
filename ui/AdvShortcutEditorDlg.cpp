/*
 * Carries the owner's settings into a shortcut editor form and has the form apply its edits.
 * Execute creates the form and hands it to RunForm with the callback that applies the shortcuts;
 * InitDialog fills it in. The reserved shortcuts are held here between runs.
 */
#include "ui/AdvShortcutEditorDlg.h"

#include "ui/dlgAdvShortcutEditor.h"

namespace tarn {

TAdvShortcutEditorDlg::TAdvShortcutEditorDlg(QWidget* owner) : TTarnAdvBasePanelDlgNP(owner)
{
    Caption = "Edit Keyboard Shortcuts";
    HelpContext = 1200;
}

TShortCut TAdvShortcutEditorDlg::UsedShortCut(int position) const
{
    if (position < 0 || position >= static_cast<int>(usedShortCuts_.size()))
        return 0;
    return usedShortCuts_[static_cast<size_t>(position)];
}

void TAdvShortcutEditorDlg::SetUsedShortCut(int position, TShortCut shortCut)
{
    if (position >= 0 && position < static_cast<int>(usedShortCuts_.size()))
        usedShortCuts_[static_cast<size_t>(position)] = shortCut;
}

void TAdvShortcutEditorDlg::UseReservedShortCuts()
{
    // Positions beyond the reserved ones keep their old values; ShortCutArraySize marks how many
    // count.
    for (size_t i = 0; i < ReservedShortCuts.size(); ++i)
        usedShortCuts_[i] = ReservedShortCuts[i];
    ShortCutArraySize = static_cast<int>(ReservedShortCuts.size());
}

TdlgAdvShortcutEditor* TAdvShortcutEditorDlg::EditorForm() const
{
    // The cast holds because Execute creates no other kind of form.
    return static_cast<TdlgAdvShortcutEditor*>(Form());
}

void TAdvShortcutEditorDlg::InitDialog()
{
    TTarnAdvBasePanelDlgNP::InitDialog();
    TdlgAdvShortcutEditor* form = EditorForm();
    if (form == nullptr)
        return;
    form->ActionList = ActionList;
    form->ShortcutMenu = ShortcutMenu;
    form->ShortcutItem = ShortcutItem;
    form->Recurse = Recurse;
    form->ShowNotVisible = ShowNotVisible;
    form->UseCategory = UseCategory;
    form->UsedShortCuts = usedShortCuts_;
    form->ShortCutArraySize = ShortCutArraySize;
    // Comes last, once the form has its targets, options and reserved shortcuts.
    form->LoadShortcuts();
}

bool TAdvShortcutEditorDlg::Execute()
{
    // One target is enough to open the editor.
    if (ActionList.isNull() && ShortcutMenu.isNull() && ShortcutItem.isNull())
        return true;
    RunForm(new TdlgAdvShortcutEditor(Owner()), [this] { EditorForm()->ApplyShortcuts(); });
    return true;
}

} // namespace tarn
