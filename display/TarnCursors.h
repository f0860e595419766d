#pragma once
// Screen cursors by number, as the class library numbers them: the built-in shapes have
// negative ids (crHourGlass is -11), the system's own cursors are registered under
// 1781-1789 (model/CursorIds.h). Viewers pick a cursor by id and compare ids, never shapes.

#include "model/CursorIds.h"

#include <QCursor>
#include <cstddef>

namespace tarn {

using TCursor = int;

constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;

// Registers the nine system cursors 1781-1789, drawn at 32 pixels, at 48 pixels (the "_48"
// set) when screenScale (device pixels per 96 dpi pixel) is above 1.25, or at 64 pixels (the
// "_64" set) above 1.75. A later call replaces them.
void LoadTarnCursors(double screenScale);
// Removes the nine system cursors again (they are drawn anew at their next use).
void UnloadTarnCursors();
// The scale of the primary screen (1 without one).
double PrimaryScreenScale();

// Size in pixels of the registered system cursors (32, 48 or 64); 0 before they are loaded.
int TarnCursorSize();

// The shape for an id: built-in ids map to the nearest Qt shape, registered ids to their
// pixmaps (the system's cursors are loaded for the primary screen at first use), any other id
// to the default arrow.
QCursor CursorFromId(TCursor id);

// The screen cursor is kept in levels on Qt's override cursor stack. The base level shows no
// override; each TScopedScreenCursor opens a level showing its cursor (crDefault as the
// arrow) and closes exactly that level again, so a scope inside a caller's hourglass gives the
// hourglass back when it ends. SetScreenCursor sets or clears the cursor of the innermost
// level only, above that level's own. Other code that pushes override cursors pops them
// before it returns.

// The cursor shown: the innermost level's, crDefault at the base level without one set.
TCursor ScreenCursor();
// Sets the innermost level's cursor; crDefault, or the cursor the level's scope shows, takes
// back what was set before. A scope's level takes its set cursor away when it ends.
void SetScreenCursor(TCursor id);

// Shows `cursor` for a scope, also while nested scopes come and go, and takes exactly it away
// on every exit. Scopes end in the order opposite to their start (locals do).
class TScopedScreenCursor {
public:
    explicit TScopedScreenCursor(TCursor cursor);
    ~TScopedScreenCursor();
    TScopedScreenCursor(const TScopedScreenCursor&) = delete;
    TScopedScreenCursor& operator=(const TScopedScreenCursor&) = delete;

private:
    // The number of levels below this scope's.
    size_t below_;
};

} // namespace tarn
