/*
 * Translates keyboard modifiers and mouse buttons between Qt's flags and a TShiftState, which
 * holds both in one set. Going back therefore takes two functions, one for each half.
 */
#include "display/InputConvert.h"

namespace tarn {

// Flags without a counterpart here, such as Meta or the extra mouse buttons, are dropped.
TShiftState ShiftFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    TShiftState s = 0;
    if (modifiers & Qt::ShiftModifier)
        s |= ssShift;
    if (modifiers & Qt::AltModifier)
        s |= ssAlt;
    if (modifiers & Qt::ControlModifier)
        s |= ssCtrl;
    if (buttons & Qt::LeftButton)
        s |= ssLeft;
    if (buttons & Qt::RightButton)
        s |= ssRight;
    if (buttons & Qt::MiddleButton)
        s |= ssMiddle;
    return s;
}

// Button bits in the set are ignored.
Qt::KeyboardModifiers ModifiersFromShift(TShiftState shift)
{
    Qt::KeyboardModifiers m;
    if (shift & ssShift)
        m |= Qt::ShiftModifier;
    if (shift & ssAlt)
        m |= Qt::AltModifier;
    if (shift & ssCtrl)
        m |= Qt::ControlModifier;
    return m;
}

Qt::MouseButtons ButtonsFromShift(TShiftState shift)
{
    Qt::MouseButtons b;
    if (shift & ssLeft)
        b |= Qt::LeftButton;
    if (shift & ssRight)
        b |= Qt::RightButton;
    if (shift & ssMiddle)
        b |= Qt::MiddleButton;
    return b;
}

// Takes a single button; whatever is neither left nor right, including NoButton, becomes mbMiddle.
TMouseButton ButtonFromQt(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return mbLeft;
    case Qt::RightButton:
        return mbRight;
    default:
        return mbMiddle;
    }
}

} // namespace tarn
