#pragma once
// Vocabulary the viewer kinds share with their owners: mouse buttons and modifier keys as the
// class library reports them, mouse tools, and the event types every viewer raises. Every
// event passes its sender last.

#include "platform/core/Geometry.h"
#include "platform/core/Object.h"

#include <cstdint>
#include <functional>

namespace tarn {

enum TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };

// Modifier keys and mouse buttons held during an event, as bits.
using TShiftState = uint16_t;
enum TShiftStateFlag : uint16_t {
    ssShift = 1u << 0,
    ssAlt = 1u << 1,
    ssCtrl = 1u << 2,
    ssLeft = 1u << 3,
    ssRight = 1u << 4,
    ssMiddle = 1u << 5,
    ssDouble = 1u << 6,
};

// What the mouse does for one modifier combination (0..32767): 0 takeoff, 1 and 4 zoom in,
// 2 zoom by rectangle, 3 and 5 hand (pan); other values keep the takeoff cursor.
using TTool = int;
constexpr TTool toolTakeoff = 0;
constexpr TTool toolZoom = 1;
constexpr TTool toolZoomRect = 2;
constexpr TTool toolPan = 3;
constexpr TTool toolZoom2 = 4;
constexpr TTool toolPan2 = 5;

// Mouse events of a control; X and Y are client pixels of the control named by Sender.
using TMouseEvent =
    std::function<void(TMouseButton Button, TShiftState Shift, int X, int Y, TObject* Sender)>;
using TMouseMoveEvent = std::function<void(TShiftState Shift, int X, int Y, TObject* Sender)>;

// Raised after a viewer chose its cursor; IsTakeoffCursor is true when the cursor now shown
// is the takeoff cursor.
using TOnUpdateCursorEvent = std::function<void(bool IsTakeoffCursor, TObject* Sender)>;

// Selection drawing of an entity, in drawing coordinates (Z ignored). The owner draws in an
// inverting pen mode so that a second call with the same points erases.
using TTarnDrawSelectedPointEvent = std::function<void(const TFPoint& P0, TObject* Sender)>;
using TTarnDrawSelectedLineEvent =
    std::function<void(const TFPoint& P0, const TFPoint& P1, TObject* Sender)>;
// A Bézier segment: end points P0, P1 and control points A0, A1.
using TTarnDrawSelectedCurveEvent = std::function<void(
    const TFPoint& P0, const TFPoint& P1, const TFPoint& A0, const TFPoint& A1, TObject* Sender)>;
// One point of the selected entity; PointType is the kind of point as the viewer kind defines
// it (for PDF entities the ordinal of TTarnEntityPointType).
using TIteratePointEvent = std::function<void(const TFPoint& thePoint, bool FirstPoint,
                                              bool LastPoint, int PointType, TObject* Sender)>;

// CAD pan window: the visible rectangle and scale, and the extents of a newly loaded drawing.
using TOnUpdatePanWindowEventCAD =
    std::function<void(double Scale, const TFRect& PanRect, TObject* Sender)>;
using TOnChangePanWindowBufferEventCAD =
    std::function<void(const TFRect& Extents, TObject* Sender)>;

} // namespace tarn
