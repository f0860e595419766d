#pragma once
// Screen cursors the control registers at start-up, by number; viewers choose them by id.

namespace tarn {

enum TTarnCursorId : int {
    crTarnTakeoff1 = 1781,
    crTarnTakeoff2 = 1782,
    crTarnTakeoff3 = 1783,
    crTarnSelect = 1784,
    crTarnZoomIn = 1785,
    crTarnZoomOut = 1786,
    crTarnHand = 1787,
    crTarnZoomSelection = 1788,
    crTarnEdit = 1789,
};

constexpr int TarnCursorFirst = crTarnTakeoff1;
constexpr int TarnCursorLast = crTarnEdit;

// Resource names of the cursors, in id order; the larger "_48" variants serve screens above
// 125 % scaling.
inline constexpr const char* TarnCursorNames[] = {
    "TAKEOFF1", "TAKEOFF2", "TAKEOFF3", "SELECT", "ZOOMIN", "ZOOMOUT", "HAND", "ZOOMSEL", "EDIT"};

constexpr bool IsTakeoffCursor(int id)
{
    return id >= crTarnTakeoff1 && id <= crTarnTakeoff3;
}

} // namespace tarn
