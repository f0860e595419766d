#pragma once
// The hourglass while a layer operation works; the normal cursor afterwards, also when an
// exception passes.

#include "display/TarnCursors.h"

namespace tarn {

class TLayerBusyCursor {
public:
    TLayerBusyCursor() { SetScreenCursor(crHourGlass); }
    ~TLayerBusyCursor() { SetScreenCursor(crDefault); }
    TLayerBusyCursor(const TLayerBusyCursor&) = delete;
    TLayerBusyCursor& operator=(const TLayerBusyCursor&) = delete;
};

} // namespace tarn
