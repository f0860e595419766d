#pragma once
// Layer changes made one layer at a time draw the drawing once, when the series is done. The
// drawing is work that can fail, so it runs on the normal path; a series that ends by an
// error only puts the viewer's flags back (the viewer draws again at its next change) and
// the error goes on to the handler.

#include <functional>

namespace tarn {

class TTarnCustomViewer;

// CAD viewers: layer visibility changes do not redraw during `changes`; the drawing is brought
// up to date once afterwards. Other viewers run `changes` between BeginUpdate and EndUpdate.
void RunLayerSeries(TTarnCustomViewer* viewer, const std::function<void()>& changes);

// The viewer paints nothing during `changes` and paints once afterwards.
void RunWithoutPaint(TTarnCustomViewer* viewer, const std::function<void()>& changes);

// CAD viewers: neither painting nor layer-change handling during `changes`; afterwards the
// layout is brought up to date and the drawing painted once. Other viewers paint nothing
// during `changes` and paint once afterwards.
void RunCADLayerChange(TTarnCustomViewer* viewer, const std::function<void()>& changes);

} // namespace tarn
