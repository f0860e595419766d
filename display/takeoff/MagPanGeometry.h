#pragma once
// The arithmetic of the raster magnifier and pan windows, without widgets.
//
// Spaces: drawing (bitmap pixels of the page), overview (pixels of the pan window's paint
// box) and magnifier (pixels of the magnifier's paint box). Rectangles have Right and Bottom
// as the class library keeps them; widths and heights are Right - Left and Bottom - Top.
// Round is to the nearest integer with halves to even; results are held to +-2^30.

#include "platform/core/Geometry.h"

#include <optional>

namespace tarn {

// Drawing to overview and back for a pan window showing Picture at Scale overview pixels per
// bitmap pixel.
struct TPanOverview {
    TRect Picture;
    double Scale = 0;

    // x |-> Round((x - Picture.Left) x Scale), y likewise with Top.
    TRect ToOverview(const TRect& drawing) const;
    // X |-> Round(X / Scale) + Picture.Left, Y likewise; Picture's corner while Scale is 0.
    TRect ToDrawing(const TRect& overview) const;
};

// How much the pan window must grow (negative: shrink) so that its paint box of boxW x boxH
// takes the proportions of a page of pageW x pageH: the width when the box is relatively
// taller than the page, else the height. (0, 0) for a page without width or height.
TSize PanReshapeGrowth(int boxW, int boxH, int pageW, int pageH);

// The overview rectangle `current` moved to be centred at (X, Y) at its full size, inside a
// paint box of boxW x boxH where it fits.
TRect CentredOverviewRect(const TRect& current, int X, int Y, int boxW, int boxH);

// What a magnifier shows: the page rectangle SrcRect (bitmap pixels) drawn into DestRect of
// its paint box, and how far the cross-hair stands off DestRect's centre (width div 2,
// height div 2) where the view meets the page's edge, so that it stays on the cursor.
struct TMagnifierLayout {
    TRect SrcRect;
    TRect DestRect;
    int CursorOffsetX = 0;
    int CursorOffsetY = 0;
    friend bool operator==(const TMagnifierLayout&, const TMagnifierLayout&) = default;
};

// The magnifier's view centred on drawing point (cursorX, cursorY) at zoomPercent in a paint
// box of boxW x boxH, for a page whose drawing rectangle is drawingRect. None when the
// drawing rectangle has no area or the zoom is not positive.
std::optional<TMagnifierLayout> LayoutMagnifier(double cursorX, double cursorY, int zoomPercent,
                                                int boxW, int boxH, const TRect& drawingRect);

} // namespace tarn
