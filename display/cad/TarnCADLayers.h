#pragma once
// The layer operations a CAD viewer offers beside the viewer interface: freezing, the frozen
// state, and bringing the drawing up to date after a series of layer changes. The layer
// panel and the layers dialog hold every viewer as a TTarnCustomViewer and reach these
// through CADLayersOf, so the same panel serves PDF pages. Layer indexes count from 0 in the
// drawing's layer table.

#include "display/TarnCustomViewer.h"

namespace tarn {

class ITarnCADLayers {
public:
    virtual ~ITarnCADLayers() = default;
    virtual void FreezeLayer(int ALayer, bool AFreeze) = 0;
    // False for an index outside the layer table.
    virtual bool getIsFrozen(int Index) = 0;
    // Draws the drawing again with the layers' current states (every window showing it).
    virtual void UpdateLayout() = 0;
    // While true, setLayerVisible does not redraw; going back to false redraws once.
    virtual bool LayerChangeInhibit() const = 0;
    virtual void SetLayerChangeInhibit(bool Value) = 0;
    // Puts the flag back without redrawing, for a series of changes that ended by an error.
    virtual void RestoreLayerChangeInhibit(bool Value) = 0;
};

// The CAD layer operations of a viewer; none for viewers of other kinds.
inline ITarnCADLayers* CADLayersOf(TTarnCustomViewer* viewer)
{
    return dynamic_cast<ITarnCADLayers*>(viewer);
}

} // namespace tarn
