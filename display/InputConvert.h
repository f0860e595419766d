#pragma once
// Mouse buttons and modifier keys at the Qt boundary.

#include "display/ViewerTypes.h"

#include <Qt>

namespace tarn {

TShiftState ShiftFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
Qt::KeyboardModifiers ModifiersFromShift(TShiftState shift);
Qt::MouseButtons ButtonsFromShift(TShiftState shift);
// Qt's extra buttons have no counterpart and report as the middle button.
TMouseButton ButtonFromQt(Qt::MouseButton button);

} // namespace tarn
