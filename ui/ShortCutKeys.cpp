/*
 * Translates shortcut values to and from Qt keys and display text, by arithmetic for digits,
 * letters, keypad digits and function keys and by a constant table for the rest. Going out, the
 * low byte is looked up and the modifier bits are turned into text or Qt flags. Coming back,
 * VirtualKeyOfQtKey finds the code and KeySequenceToShortCut adds the modifier bits. The functions
 * share no changing state.
 */
#include "ui/ShortCutKeys.h"

#include <QAction>
#include <array>

namespace tarn {

namespace {

// Keypad is part of the key's identity, because two rows can share a QtKey: Qt::Key_Minus belongs
// to both 0x6D ("Num -") and 0xBD ("-").
struct ShortCutKeyEntry {
    uint8_t VirtualKey;
    int QtKey;
    bool Keypad;
    const char* Name;
};

// Keys other than letters, digits and F1 to F24, with the names the shortcut text uses.
constexpr std::array<ShortCutKeyEntry, 31> kShortCutNamedKeys{{
    {0x08, Qt::Key_Backspace, false, "BkSp"}, {0x09, Qt::Key_Tab, false, "Tab"},
    {0x0D, Qt::Key_Return, false, "Enter"},   {0x1B, Qt::Key_Escape, false, "Esc"},
    {0x20, Qt::Key_Space, false, "Space"},    {0x21, Qt::Key_PageUp, false, "PgUp"},
    {0x22, Qt::Key_PageDown, false, "PgDn"},  {0x23, Qt::Key_End, false, "End"},
    {0x24, Qt::Key_Home, false, "Home"},      {0x25, Qt::Key_Left, false, "Left"},
    {0x26, Qt::Key_Up, false, "Up"},          {0x27, Qt::Key_Right, false, "Right"},
    {0x28, Qt::Key_Down, false, "Down"},      {0x2D, Qt::Key_Insert, false, "Ins"},
    {0x2E, Qt::Key_Delete, false, "Del"},     {0x6A, Qt::Key_Asterisk, true, "Num *"},
    {0x6B, Qt::Key_Plus, true, "Num +"},      {0x6D, Qt::Key_Minus, true, "Num -"},
    {0x6E, Qt::Key_Period, true, "Num ."},    {0x6F, Qt::Key_Slash, true, "Num /"},
    {0xBA, Qt::Key_Semicolon, false, ";"},    {0xBB, Qt::Key_Equal, false, "="},
    {0xBC, Qt::Key_Comma, false, ","},        {0xBD, Qt::Key_Minus, false, "-"},
    {0xBE, Qt::Key_Period, false, "."},       {0xBF, Qt::Key_Slash, false, "/"},
    {0xC0, Qt::Key_QuoteLeft, false, "`"},    {0xDB, Qt::Key_BracketLeft, false, "["},
    {0xDC, Qt::Key_Backslash, false, "\\"},   {0xDD, Qt::Key_BracketRight, false, "]"},
    {0xDE, Qt::Key_Apostrophe, false, "'"},
}};

// Shifted characters of the US layout and the key that types them.
constexpr std::array<std::pair<int, int>, 21> kShortCutShiftedKeys{{
    {Qt::Key_Exclam, Qt::Key_1},
    {Qt::Key_At, Qt::Key_2},
    {Qt::Key_NumberSign, Qt::Key_3},
    {Qt::Key_Dollar, Qt::Key_4},
    {Qt::Key_Percent, Qt::Key_5},
    {Qt::Key_AsciiCircum, Qt::Key_6},
    {Qt::Key_Ampersand, Qt::Key_7},
    {Qt::Key_Asterisk, Qt::Key_8},
    {Qt::Key_ParenLeft, Qt::Key_9},
    {Qt::Key_ParenRight, Qt::Key_0},
    {Qt::Key_Underscore, Qt::Key_Minus},
    {Qt::Key_Plus, Qt::Key_Equal},
    {Qt::Key_Colon, Qt::Key_Semicolon},
    {Qt::Key_Less, Qt::Key_Comma},
    {Qt::Key_Greater, Qt::Key_Period},
    {Qt::Key_Question, Qt::Key_Slash},
    {Qt::Key_AsciiTilde, Qt::Key_QuoteLeft},
    {Qt::Key_BraceLeft, Qt::Key_BracketLeft},
    {Qt::Key_Bar, Qt::Key_Backslash},
    {Qt::Key_BraceRight, Qt::Key_BracketRight},
    {Qt::Key_QuoteDbl, Qt::Key_Apostrophe},
}};

// Keypad digits take 0x60 to 0x69 and F1 to F24 take 0x70 to 0x87. Neither range meets the letters
// or a code in the table, so the order of the range tests does not matter.
constexpr uint8_t kShortCutVkNum0 = 0x60;
constexpr uint8_t kShortCutVkF1 = 0x70;
constexpr int kShortCutFunctionKeys = 24;

const ShortCutKeyEntry* FindShortCutVirtualKey(uint8_t vk)
{
    // The codes in the table are unique, so the first match is the only one.
    for (const ShortCutKeyEntry& e : kShortCutNamedKeys)
        if (e.VirtualKey == vk)
            return &e;
    return nullptr;
}

// The key Qt uses for a virtual-key code, with whether it is a keypad key; 0 when none.
std::pair<int, bool> ShortCutQtKeyOfVirtualKey(uint8_t vk)
{
    // Qt gives digits and capital letters their ASCII values, as the virtual-key codes do, so the
    // code passes through unchanged.
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        return {vk, false};
    if (vk >= kShortCutVkNum0 && vk < kShortCutVkNum0 + 10)
        return {Qt::Key_0 + (vk - kShortCutVkNum0), true};
    if (vk >= kShortCutVkF1 && vk < kShortCutVkF1 + kShortCutFunctionKeys)
        return {Qt::Key_F1 + (vk - kShortCutVkF1), false};
    if (const ShortCutKeyEntry* e = FindShortCutVirtualKey(vk))
        return {e->QtKey, e->Keypad};
    return {0, false};
}

// Tests the same ranges and table as ShortCutQtKeyOfVirtualKey, so a code has a name exactly when
// it has a Qt key. Keep the two in step when adding keys.
std::string ShortCutKeyName(uint8_t vk)
{
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        return std::string(1, static_cast<char>(vk));
    if (vk >= kShortCutVkNum0 && vk < kShortCutVkNum0 + 10)
        return "Num " + std::to_string(vk - kShortCutVkNum0);
    // F1 sits at offset 0, hence the + 1: 0x73 gives 0x73 - 0x70 + 1 = 4, "F4".
    if (vk >= kShortCutVkF1 && vk < kShortCutVkF1 + kShortCutFunctionKeys)
        return "F" + std::to_string(vk - kShortCutVkF1 + 1);
    if (const ShortCutKeyEntry* e = FindShortCutVirtualKey(vk))
        return e->Name;
    return {};
}

} // namespace

std::string ShortCutToText(TShortCut shortCut)
{
    // The mask drops the modifier bits: 0x4053 leaves 0x53, "S", and its 0x4000 bit then puts
    // "Ctrl+" in front. A value with modifiers but no key, such as 0x4000, gives the empty text.
    const std::string name = ShortCutKeyName(static_cast<uint8_t>(shortCut & scKeyMask));
    if (name.empty())
        return {};
    std::string text;
    if ((shortCut & scShift) != 0)
        text += "Shift+";
    if ((shortCut & scCtrl) != 0)
        text += "Ctrl+";
    if ((shortCut & scAlt) != 0)
        text += "Alt+";
    return text + name;
}

QKeySequence ShortCutToKeySequence(TShortCut shortCut)
{
    const auto [key, keypad] =
        ShortCutQtKeyOfVirtualKey(static_cast<uint8_t>(shortCut & scKeyMask));
    if (key == 0)
        return {};
    Qt::KeyboardModifiers modifiers;
    if ((shortCut & scShift) != 0)
        modifiers |= Qt::ShiftModifier;
    if ((shortCut & scCtrl) != 0)
        modifiers |= Qt::ControlModifier;
    if ((shortCut & scAlt) != 0)
        modifiers |= Qt::AltModifier;
    // Without this flag 0x4060 (Ctrl+Num 0) would turn into plain Ctrl+0 and read back as 0x4030.
    if (keypad)
        modifiers |= Qt::KeypadModifier;
    return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(key)));
}

std::optional<uint8_t> VirtualKeyOfQtKey(int key, Qt::KeyboardModifiers modifiers)
{
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    // Qt has separate keys for the keypad's Enter and for Shift+Tab, but they share the codes of
    // Return and Tab. Such a key therefore comes back from a stored value as Qt::Key_Return or
    // Qt::Key_Tab.
    if (key == Qt::Key_Enter)
        return 0x0D;
    if (key == Qt::Key_Backtab)
        return 0x09;
    // Qt reports the same key for both rows of digits, so the keypad flag decides: 5 is 0x65 on
    // the keypad and 0x35 elsewhere.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<uint8_t>(keypad ? kShortCutVkNum0 + (key - Qt::Key_0) : key);
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<uint8_t>(key);
    if (key >= Qt::Key_F1 && key < Qt::Key_F1 + kShortCutFunctionKeys)
        return static_cast<uint8_t>(kShortCutVkF1 + (key - Qt::Key_F1));
    // Key and keypad flag must both match. Qt::Key_Plus with the flag is 0x6B; without it no row
    // fits, and the search goes on to the shifted keys, where it becomes Qt::Key_Equal, 0xBB.
    for (const ShortCutKeyEntry& e : kShortCutNamedKeys)
        if (e.QtKey == key && e.Keypad == keypad)
            return e.VirtualKey;
    // The second column holds only unshifted keys that the digit range or the named table resolves
    // without the keypad flag, so the recursion ends after one step. The Shift bit is not lost:
    // the caller adds it from its own modifiers, so Ctrl+Shift+"!" becomes 0x31 + 0x2000 + 0x4000
    // = 0x6031.
    for (const auto& [shifted, plain] : kShortCutShiftedKeys)
        if (shifted == key)
            return VirtualKeyOfQtKey(plain, {});
    return std::nullopt;
}

TShortCut KeySequenceToShortCut(const QKeySequence& sequence)
{
    // A value has room for one key, and sequence[0] may be read only once the count is known to be
    // 1.
    if (sequence.count() != 1)
        return 0;
    const QKeyCombination combination = sequence[0];
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    const std::optional<uint8_t> vk = VirtualKeyOfQtKey(combination.key(), modifiers);
    if (!vk)
        return 0;
    // The code fills the low byte and the modifiers are added as bits above it: S with Ctrl is
    // 0x53 | 0x4000 = 0x4053. The keypad flag needs no bit, as the code already tells 0x60 from
    // 0x30.
    TShortCut value = *vk;
    if (modifiers.testFlag(Qt::ShiftModifier))
        value |= scShift;
    if (modifiers.testFlag(Qt::ControlModifier))
        value |= scCtrl;
    if (modifiers.testFlag(Qt::AltModifier))
        value |= scAlt;
    return value;
}

// An action can hold several shortcuts; QAction::shortcut gives the primary one, and the others do
// not show in the value.
TShortCut ActionShortCut(const QAction& action)
{
    return KeySequenceToShortCut(action.shortcut());
}

// Replaces whatever shortcuts the action had; 0 becomes the empty sequence and leaves it with
// none.
void SetActionShortCut(QAction& action, TShortCut shortCut)
{
    action.setShortcut(ShortCutToKeySequence(shortCut));
}

} // namespace tarn
