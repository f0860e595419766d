#pragma once
// TdlgAdvShortcutChange: the form that takes one new shortcut. The key box gives the key;
// the toggle buttons "Alt", "Ctrl" and "Shift" give the modifiers, and follow the value's
// bits whenever the key box reports a new value. Its caption is the function's text in
// double quotes; the list form reads Shortcut after OK.

#include "ui/ShortCutKeys.h"
#include "widgets/dlgAdvBasePanelNP.h"

class QLabel;

namespace tarn {

class TTarnShortcutEditor;

class TdlgAdvShortcutChange : public TdlgAdvBasePanelNP {
    Q_OBJECT
public:
    explicit TdlgAdvShortcutChange(QWidget* parent = nullptr);

    TTarnAdvGroupBox* gbChange = nullptr;
    TTarnShortcutEditor* edtShortcut = nullptr;
    QLabel* lblModifiers = nullptr;
    TTarnAdvGlowButton* btnAlt = nullptr;
    TTarnAdvGlowButton* btnCtrl = nullptr;
    TTarnAdvGlowButton* btnShift = nullptr;
    TTarnAdvGlowButton* btnClear = nullptr;

    TShortCut Shortcut() const;
    void SetShortcut(TShortCut shortCut);
    TTMSStyle Style() const { return Theme(); }
    void SetStyle(TTMSStyle style) { SetTheme(style); }

protected:
    void FormShow() override;

private:
    // The three toggle buttons from the value's bits, and the forced modifiers from them.
    void SetButtons(TShortCut shortCut);
    void ModifierClick();
    void PlaceGroup();
};

} // namespace tarn
