#pragma once
// TCADPageMapping: which rectangle of a drawing (the source, in drawing units) a page box
// shows in which rectangle of device pixels (the destination: pixels of the box on screen or
// of the printer page), and the mapping of drawing points into it. Raster mode maps bitmap
// coordinates (Y downwards), CAD mode drawing units (Y upwards). No widgets, so the print
// preview's mapping is tested headless.

#include "platform/core/Geometry.h"

namespace tarn {

class TCADPageMapping {
public:
    // Destination pixels per drawing unit; 0 until a source has been set into a destination.
    double CnvFactor = 0;
    // Bitmap coordinates (raster and PDF pages) instead of CAD coordinates.
    bool RasterMode = false;
    // The page is turned a quarter turn (set by the preview; the mapping takes the rotation
    // as an argument).
    bool Rotated = false;
    // Kept for the preview.
    double Scale = 0;

    const TFRect& DrawingRect() const { return fDrawingRect; }
    double DrawingWidth() const { return fDrawingWidth; }
    double DrawingHeight() const { return fDrawingHeight; }
    const TFRect& SourceRect() const { return fSourceRect; }
    // The source as last set or panned.
    const TFRect& OriginalSourceRect() const { return fOriginalSourceRect; }
    const TRect& DestRect() const { return fDestRect; }
    // DrawingWidth and DrawingHeight rounded.
    int SizeX() const;
    int SizeY() const;

    // The whole drawing; its width and height are kept as absolute values; it becomes the
    // source.
    void SetDrawingRect(const TFRect& r);
    // Ignored while the destination has no width or when r has no area (below 1e-10).
    // CnvFactor follows: |destination width / source width|, in CAD mode the larger of that
    // and |destination height / source height|; it stays while the drawing has no width.
    void SetSourceRect(const TFRect& r);
    void SetDestRect(const TRect& r) { fDestRect = r; }
    // A drawing point to a destination pixel; rotated for a page turned a quarter turn.
    TPoint PrintDrawingToScreen(const TTarnRealPoint& p, bool rotated) const;
    // Moves the source by a drag of (dx, dy) destination pixels (against the drag; Y with the
    // drag in CAD mode) and makes it the original source. No pan while CnvFactor is 0: nothing
    // maps to the destination yet.
    void Pan(int dx, int dy);

private:
    TFRect fDrawingRect;
    double fDrawingWidth = 0;
    double fDrawingHeight = 0;
    TFRect fSourceRect;
    TFRect fOriginalSourceRect;
    TRect fDestRect;
};

} // namespace tarn
