/*
 * Wraps a batch of layer changes in the viewer's inhibit flags. Each function sets its flags, runs
 * the callback and puts the flags back through the Set calls. The scope guard does the same with
 * the noexcept Restore calls, which are all that runs when the callback throws.
 */
#include "display/layers/LayerSeries.h"

#include "display/TarnCustomViewer.h"
#include "display/cad/TarnCADLayers.h"
#include "platform/core/ScopeExit.h"

namespace tarn {

void RunLayerSeries(TTarnCustomViewer* viewer, const std::function<void()>& changes)
{
    ITarnCADLayers* cad = CADLayersOf(viewer);
    // The earlier state is kept so that a series inside another one leaves the outer inhibit in
    // place.
    const bool inhibit = cad && cad->LayerChangeInhibit();
    viewer->BeginUpdate();
    const TScopeExit endUpdate([viewer, cad, inhibit]() noexcept {
        if (cad)
            cad->RestoreLayerChangeInhibit(inhibit);
        viewer->EndUpdate();
    });
    if (cad)
        cad->SetLayerChangeInhibit(true);
    changes();
    if (cad)
        cad->SetLayerChangeInhibit(inhibit);
}

void RunWithoutPaint(TTarnCustomViewer* viewer, const std::function<void()>& changes)
{
    viewer->SetPaintInhibit(true);
    const TScopeExit paintAgain([viewer]() noexcept { viewer->RestorePaintInhibit(false); });
    changes();
    viewer->SetPaintInhibit(false);
}

void RunCADLayerChange(TTarnCustomViewer* viewer, const std::function<void()>& changes)
{
    ITarnCADLayers* cad = CADLayersOf(viewer);
    viewer->SetPaintInhibit(true);
    if (cad)
        cad->SetLayerChangeInhibit(true);
    const TScopeExit restore([viewer, cad]() noexcept {
        if (cad)
            cad->RestoreLayerChangeInhibit(false);
        viewer->RestorePaintInhibit(false);
    });
    changes();
    // Released while painting is still off, so that bringing the layout up to date does not paint
    // by itself.
    if (cad)
        cad->SetLayerChangeInhibit(false);
    viewer->SetPaintInhibit(false);
}

} // namespace tarn
