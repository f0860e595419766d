#pragma once
// Screen cursors by number, as the class library numbers them: the built-in shapes have
// negative ids (crHourGlass is -11), the system's own cursors are registered under
// 1781-1789 (model/CursorIds.h). Viewers pick a cursor by id and compare ids, never shapes.
//
// The screen cursor is the application-wide override shape (crDefault when none is set).

#include "model/CursorIds.h"

#include <QCursor>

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

// The application-wide cursor: crDefault when no override is set.
TCursor ScreenCursor();
// Sets the application-wide cursor; crDefault removes every override.
void SetScreenCursor(TCursor id);

// Sets the screen cursor for a scope and puts the one before back on every exit.
class TScopedScreenCursor {
public:
    explicit TScopedScreenCursor(TCursor cursor) : saved_(ScreenCursor())
    {
        SetScreenCursor(cursor);
    }
    ~TScopedScreenCursor() { SetScreenCursor(saved_); }
    TScopedScreenCursor(const TScopedScreenCursor&) = delete;
    TScopedScreenCursor& operator=(const TScopedScreenCursor&) = delete;

private:
    TCursor saved_;
};

} // namespace tarn
