#pragma once
// TTarnShortcutEditor: the read-only key box of the change-shortcut form. A key press gives
// the value's key alone (Shift, Ctrl and Alt pressed alone are ignored, and so is a key with
// no virtual-key code); the modifiers come only from the forced flags, which the form's
// toggle buttons set, never from keys held down.

#include "platform/core/Object.h"
#include "ui/ShortCutKeys.h"
#include "widgets/TarnAdvEdit.h"

#include <functional>

namespace tarn {

class TTarnShortcutEditor : public TTarnAdvEdit, public TObject {
    Q_OBJECT
public:
    explicit TTarnShortcutEditor(QWidget* parent = nullptr);

    TShortCut ShortCut() const { return shortCut_; }
    // Shows the value's text without raising OnShortCutChange.
    void SetShortCut(TShortCut shortCut);

    bool ForceAlt = false;
    bool ForceCtrl = false;
    bool ForceShift = false;

    // Keeps the key and sets the modifier bits from the forced flags, then shows the text.
    void UpdateShortCut();

    std::function<void(TShortCut shortCut, TObject* sender)> OnShortCutChange;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    TShortCut shortCut_ = 0;
};

} // namespace tarn
