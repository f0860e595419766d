/*
 * Lets the user change a shortcut by typing it or by toggling its modifiers. The editor holds the
 * shortcut, and the three toggles mirror its modifier bits. Changes run both ways: the editor
 * reports a new shortcut to SetButtons, and a toggle goes through ModifierClick back to the
 * editor. SetButtons silences the toggles while it sets them, which keeps the two directions from
 * feeding each other.
 */
#include "ui/dlgAdvShortcutChange.h"

#include "ui/DialogParts.h"
#include "ui/TarnShortcutEditor.h"
#include "widgets/AlignLayout.h"
#include "widgets/FormPosSaver.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvGroupBox.h"

#include <QLabel>

namespace tarn {

namespace {

constexpr int kShortcutGroupWidth = 297;
constexpr int kShortcutGroupHeight = 100;
constexpr int kShortcutToggleWidth = 52;
constexpr int kShortcutButtonHeight = 25;

} // namespace

TdlgAdvShortcutChange::TdlgAdvShortcutChange(QWidget* parent) : TdlgAdvBasePanelNP(parent)
{
    setWindowTitle("Change Shortcut");
    resize(327, 169);
    PosSaver->DefaultWidth = 335;
    PosSaver->DefaultHeight = 200;
    HelpContext = 1200;
    AlignButtonPanelBottom(44);

    gbChange = new TTarnAdvGroupBox(pnlDlgMain);
    gbChange->SetCaption("Change shortcut");
    gbChange->resize(kShortcutGroupWidth, kShortcutGroupHeight);
    edtShortcut = new TTarnShortcutEditor(gbChange);
    // Leaves room for the Clear button: 297 - 32 - 75 - 8 gives 182, so the editor ends at 198 and
    // the button starts at 206.
    edtShortcut->setGeometry(16, 26, kShortcutGroupWidth - 32 - 75 - 8, 22);
    btnClear = new TTarnAdvGlowButton("Clear", gbChange);
    btnClear->setGeometry(kShortcutGroupWidth - 16 - 75, 24, 75, kShortcutButtonHeight);
    lblModifiers = MakeFormLabel("Modifiers:", gbChange, 16, 66);
    int left = 16 + lblModifiers->width() + 10;
    // Loops over the addresses of the members, so that each pass fills one in and the caption can
    // be chosen by comparing addresses.
    for (TTarnAdvGlowButton** button : {&btnAlt, &btnCtrl, &btnShift}) {
        const char* caption = button == &btnAlt ? "Alt" : button == &btnCtrl ? "Ctrl" : "Shift";
        *button = new TTarnAdvGlowButton(caption, gbChange);
        (*button)->setCheckable(true);
        (*button)->setGeometry(left, 61, kShortcutToggleWidth, kShortcutButtonHeight);
        connect(*button, &QPushButton::toggled, this, [this] { ModifierClick(); });
        left += kShortcutToggleWidth + 6;
    }
    // Centres the label on the row of toggles, using its real height.
    lblModifiers->move(16, 61 + (kShortcutButtonHeight - lblModifiers->height()) / 2);

    connect(btnClear, &QPushButton::clicked, this, [this] { edtShortcut->SetShortCut(0); });
    edtShortcut->OnShortCutChange = [this](TShortCut value, TObject*) { SetButtons(value); };
    pnlDlgMain->OnResize = [this](TObject*) { PlaceGroup(); };

    SetINISection("Change Shortcut Dialog");
    SetUseINI(true);
    setTabOrder(edtShortcut, btnClear);
    AlignControls(this);
    PlaceGroup();
}

TShortCut TdlgAdvShortcutChange::Shortcut() const
{
    return edtShortcut->ShortCut();
}

void TdlgAdvShortcutChange::SetShortcut(TShortCut shortCut)
{
    edtShortcut->SetShortCut(shortCut);
}

void TdlgAdvShortcutChange::FormShow()
{
    TdlgAdvBasePanelNP::FormShow();
    // SetShortcut hands its value to the editor alone, so the toggles are matched to it here
    // before the user sees them.
    SetButtons(edtShortcut->ShortCut());
    edtShortcut->setFocus();
}

void TdlgAdvShortcutChange::SetButtons(TShortCut shortCut)
{
    // Without the blockers the first setChecked that changes a toggle would run ModifierClick
    // while the others still show the old shortcut, and those stale modifiers would be forced on
    // the editor. They are lifted when the method returns.
    const QSignalBlocker a(btnAlt), c(btnCtrl), s(btnShift);
    btnAlt->setChecked((shortCut & scAlt) != 0);
    btnCtrl->setChecked((shortCut & scCtrl) != 0);
    btnShift->setChecked((shortCut & scShift) != 0);
    // The forced modifiers follow the toggles, so both describe the same shortcut.
    edtShortcut->ForceAlt = btnAlt->isChecked();
    edtShortcut->ForceCtrl = btnCtrl->isChecked();
    edtShortcut->ForceShift = btnShift->isChecked();
}

void TdlgAdvShortcutChange::ModifierClick()
{
    edtShortcut->ForceAlt = btnAlt->isChecked();
    edtShortcut->ForceCtrl = btnCtrl->isChecked();
    edtShortcut->ForceShift = btnShift->isChecked();
    // Comes after all three flags, so that the editor works from the complete new set.
    edtShortcut->UpdateShortCut();
}

// The group stays centred across the main area.
void TdlgAdvShortcutChange::PlaceGroup()
{
    const QRect area = pnlDlgMain->contentsRect();
    // An area 327 wide puts the group 15 pixels in. In an area lower than the group, the group
    // stays at the top edge instead of moving above it.
    gbChange->move(area.left() + (area.width() - gbChange->width()) / 2,
                   area.top() + std::max(0, (area.height() - gbChange->height()) / 2));
}

} // namespace tarn
