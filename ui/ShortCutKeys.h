#pragma once
// The keyboard shortcut value every form stores and edits: 16 bits, the low byte a Windows
// virtual-key code, 0x2000 for Shift, 0x4000 for Ctrl, 0x8000 for Alt; 0 is none. Owners keep
// it as an integer under "<caption> Shortcut" (for example Ctrl+S is 16467 = 0x4053), so it is
// the one form shortcuts take between the settings, the editor and the QActions. This unit
// converts it both ways to QKeySequence and to the text the shortcut editor shows.

#include <QKeySequence>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

class QAction;

namespace tarn {

using TShortCut = uint16_t;

constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
constexpr TShortCut scKeyMask = 0x00FF;

// Shortcuts no action may take: F1, Alt+F, Alt+F4, Ctrl+C, Ctrl+S, Ctrl+V, Ctrl+X, Ctrl+Num 0.
// Owners copy them into their shortcut editor's reserved positions 0 to 7.
inline constexpr std::array<TShortCut, 8> ReservedShortCuts{0x0070, 0x8046, 0x8073, 0x4043,
                                                            0x4053, 0x4056, 0x4058, 0x4060};

// "Shift+", "Ctrl+", "Alt+" in that order, then the key's name ("Ctrl+S", "Ctrl+Num 0",
// "F1"); 0, and a key with no name, give the empty text.
std::string ShortCutToText(TShortCut shortCut);

// The Qt key sequence of a value; the empty sequence for 0 or a key Qt has no key for.
QKeySequence ShortCutToKeySequence(TShortCut shortCut);
// The value of a one-key sequence; 0 for the empty sequence, a chord of several keys or a
// key with no virtual-key code.
TShortCut KeySequenceToShortCut(const QKeySequence& sequence);

// The virtual-key code of a Qt key as a key press reports it (keypad keys carry
// Qt::KeypadModifier); none for modifier keys alone and keys without a code. Shifted
// punctuation of the US layout ("!", ":") reads as its unshifted key.
std::optional<uint8_t> VirtualKeyOfQtKey(int key, Qt::KeyboardModifiers modifiers);

// An action's shortcut as a value, and the value written to the action.
TShortCut ActionShortCut(const QAction& action);
void SetActionShortCut(QAction& action, TShortCut shortCut);

} // namespace tarn
