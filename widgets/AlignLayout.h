#pragma once
// Child alignment as the class library does it, for forms built with fixed pixel geometry:
// a child marked alTop, alBottom, alLeft or alRight is docked to that edge of the space left
// by the children before it (in creation order), alClient takes what remains, alNone keeps
// its own geometry. Hidden children take no space. A container's border width insets the
// space on every side.

#include "widgets/FormTypes.h"

class QWidget;

namespace tarn {

void SetAlign(QWidget* control, TAlign align);
TAlign GetAlign(const QWidget* control);

// Inner margin, in pixels, kept free on each side of the container.
void SetBorderWidthOf(QWidget* container, int width);
int GetBorderWidth(const QWidget* container);

// Lays out the aligned children of the container and, recursively, of every child. Safe to
// call on hidden windows, whose resize events Qt defers until they are shown.
void AlignControls(QWidget* container);

} // namespace tarn
