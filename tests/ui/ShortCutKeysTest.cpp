/*
 * Checks the conversions between packed shortcut values, their display texts and Qt key sequences.
 * A table takes each value to its text and to its sequence, and the sequence back to the value.
 * The other tests cover input that has no shortcut, key presses whose Qt key depends on Shift or
 * the keypad, and the round trip through a QAction.
 */
#include "ui/ShortCutKeys.h"

#include <QAction>
#include <gtest/gtest.h>

namespace tarn {
namespace {

// One shortcut in three forms. Value holds the key code in its low byte and the modifiers above
// it: 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt. So 0x6053 is Shift and Ctrl with 0x53, the S key.
struct ShortCutCase {
    TShortCut Value;
    const char* Text;
    QKeyCombination Keys;
};

// Keypad keys have codes of their own and need Qt's keypad modifier: 0x60 is Num 0, 0x30 the 0 of
// the main row.
const ShortCutCase kCases[] = {
    {0x0070, "F1", QKeyCombination(Qt::Key_F1)},
    {0x0087, "F24", QKeyCombination(Qt::Key_F24)},
    {0x8046, "Alt+F", QKeyCombination(Qt::AltModifier, Qt::Key_F)},
    {0x8073, "Alt+F4", QKeyCombination(Qt::AltModifier, Qt::Key_F4)},
    {0x4060, "Ctrl+Num 0", QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_0)},
    {0x0069, "Num 9", QKeyCombination(Qt::KeypadModifier, Qt::Key_9)},
    {0x6053, "Shift+Ctrl+S", QKeyCombination(Qt::ShiftModifier | Qt::ControlModifier, Qt::Key_S)},
    {0xE041, "Shift+Ctrl+Alt+A",
     QKeyCombination(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, Qt::Key_A)},
    {0x0030, "0", QKeyCombination(Qt::Key_0)},
    {0x005A, "Z", QKeyCombination(Qt::Key_Z)},
    {0x0008, "BkSp", QKeyCombination(Qt::Key_Backspace)},
    {0x0009, "Tab", QKeyCombination(Qt::Key_Tab)},
    {0x000D, "Enter", QKeyCombination(Qt::Key_Return)},
    {0x001B, "Esc", QKeyCombination(Qt::Key_Escape)},
    {0x0020, "Space", QKeyCombination(Qt::Key_Space)},
    {0x0021, "PgUp", QKeyCombination(Qt::Key_PageUp)},
    {0x0022, "PgDn", QKeyCombination(Qt::Key_PageDown)},
    {0x0023, "End", QKeyCombination(Qt::Key_End)},
    {0x0024, "Home", QKeyCombination(Qt::Key_Home)},
    {0x0025, "Left", QKeyCombination(Qt::Key_Left)},
    {0x0026, "Up", QKeyCombination(Qt::Key_Up)},
    {0x0027, "Right", QKeyCombination(Qt::Key_Right)},
    {0x0028, "Down", QKeyCombination(Qt::Key_Down)},
    {0x202D, "Shift+Ins", QKeyCombination(Qt::ShiftModifier, Qt::Key_Insert)},
    {0x402E, "Ctrl+Del", QKeyCombination(Qt::ControlModifier, Qt::Key_Delete)},
    {0x006B, "Num +", QKeyCombination(Qt::KeypadModifier, Qt::Key_Plus)},
    {0x006D, "Num -", QKeyCombination(Qt::KeypadModifier, Qt::Key_Minus)},
    {0x00BD, "-", QKeyCombination(Qt::Key_Minus)},
    {0x40BB, "Ctrl+=", QKeyCombination(Qt::ControlModifier, Qt::Key_Equal)},
    {0x00DC, "\\", QKeyCombination(Qt::Key_Backslash)},
};

TEST(ShortCutKeysTest, ValuesTextsAndKeySequencesConvertBothWays)
{
    for (const ShortCutCase& c : kCases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(c.Text, ShortCutToText(c.Value));
        EXPECT_EQ(QKeySequence(c.Keys), ShortCutToKeySequence(c.Value));
        EXPECT_EQ(c.Value, KeySequenceToShortCut(QKeySequence(c.Keys)));
    }
}

TEST(ShortCutKeysTest, NoneAndKeysWithoutACodeGiveNothing)
{
    EXPECT_EQ("", ShortCutToText(0));
    EXPECT_TRUE(ShortCutToKeySequence(0).isEmpty());
    EXPECT_EQ("", ShortCutToText(0x4000)) << "Ctrl without a key";
    EXPECT_EQ("", ShortCutToText(0x00FF)) << "a code with no key";
    EXPECT_TRUE(ShortCutToKeySequence(0x00FF).isEmpty());
    EXPECT_EQ(0, KeySequenceToShortCut(QKeySequence()));
    EXPECT_EQ(0, KeySequenceToShortCut(QKeySequence(Qt::Key_VolumeUp)));
    // A value has room for one key, so the first key of a chord must not be taken alone.
    EXPECT_EQ(0, KeySequenceToShortCut(QKeySequence(Qt::CTRL | Qt::Key_K, Qt::CTRL | Qt::Key_C)))
        << "a chord of two keys";
    // A modifier pressed by itself gives no code at all, which differs from a code of zero.
    EXPECT_EQ(std::nullopt, VirtualKeyOfQtKey(Qt::Key_Shift, {}));
    EXPECT_EQ(std::nullopt, VirtualKeyOfQtKey(Qt::Key_Control, {}));
}

TEST(ShortCutKeysTest, KeyPressesReadAsTheirUnshiftedKey)
{
    // With Shift held Qt reports the character typed; the answer is the code of the 1 key beneath
    // it.
    EXPECT_EQ(0x31, VirtualKeyOfQtKey(Qt::Key_Exclam, Qt::ShiftModifier));
    EXPECT_EQ(0xBA, VirtualKeyOfQtKey(Qt::Key_Colon, Qt::ShiftModifier));
    // The asterisk alone does not tell the key: with Shift it is the 8 key, from the keypad it is
    // 0x6A.
    EXPECT_EQ(0x38, VirtualKeyOfQtKey(Qt::Key_Asterisk, Qt::ShiftModifier));
    EXPECT_EQ(0x6A, VirtualKeyOfQtKey(Qt::Key_Asterisk, Qt::KeypadModifier));
    EXPECT_EQ(0x0D, VirtualKeyOfQtKey(Qt::Key_Enter, Qt::KeypadModifier));
    EXPECT_EQ(0x63, VirtualKeyOfQtKey(Qt::Key_3, Qt::KeypadModifier));
}

TEST(ShortCutKeysTest, ActionsTakeAndGiveTheValue)
{
    QAction action;
    SetActionShortCut(action, 0x4053);
    EXPECT_EQ(QKeySequence(Qt::CTRL | Qt::Key_S), action.shortcut());
    EXPECT_EQ(0x4053, ActionShortCut(action));
    // Zero has to clear the shortcut set above.
    SetActionShortCut(action, 0);
    EXPECT_TRUE(action.shortcut().isEmpty());
    EXPECT_EQ(0, ActionShortCut(action));
}

} // namespace
} // namespace tarn
