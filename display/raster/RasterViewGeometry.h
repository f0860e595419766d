#pragma once
// The geometry of a raster or PDF page view, without widgets: which part of the page bitmap is
// mapped (PictureRect, bitmap pixels), where it lands (DestRect, paint-box pixels, which may
// reach beyond the paint box on any side) and the zoom (paint-box pixels per bitmap pixel).
// After every layout Zoom = width of DestRect / width of PictureRect, and Scale = Zoom x 100.
//
// Conventions: a rectangle's width and height are Right - Left and Bottom - Top; Round is to
// the nearest integer with halves to even; div truncates toward zero; the centre of a
// rectangle is (Left + width div 2, Top + height div 2). "B" is the centre of the paint box.

#include "model/TarnScreenConst.h"
#include "platform/core/Geometry.h"

namespace tarn {

// A scroll bar's settings as the view computes them (the class library's scroll-bar model:
// positions run from Min to Max - PageSize + 1).
struct TViewScrollBar {
    bool Enabled = false;
    int Position = 0;
    int Min = 0;
    int Max = 0;
    int PageSize = 2;
    int SmallChange = 1;
    int LargeChange = 2;
    // Offset of the picture from the edge it does not reach (its left or top edge when it
    // starts inside the view, its right or bottom edge minus the view when it ends inside).
    int Tag = 0;
    friend bool operator==(const TViewScrollBar&, const TViewScrollBar&) = default;
};

class TRasterViewGeometry {
public:
    TRect PictureRect;
    TRect DestRect;
    double Zoom = 0;
    // The smallest zoom allowed, in percent: half the fit.
    double MinZoom = 0;
    // The page is laid out at the fit.
    bool Restored = false;

    // Lays a W x H bitmap out to fit a PW x PH paint box, centred. Nothing happens (false) when
    // W x H is 0. A bitmap one pixel wide or high spans one pixel, so the fit never divides by
    // zero.
    bool Fit(int W, int H, int PW, int PH);

    // Drawing (bitmap pixels) to paint-box pixels, rounded; and back, not rounded ((0, 0)
    // while Zoom is 0).
    TPoint DrawingToScreen(const TTarnRealPoint& p) const;
    TTarnRealPoint ScreenToDrawing(const TPoint& s) const;

    // The scroll bars for a paint box of PW x PH.
    TViewScrollBar HorizontalBar(int PW) const;
    TViewScrollBar VerticalBar(int PH) const;
    // Horizontal move of the picture for scrolling n toward the start (right, positive) or the
    // end (left, negative); never past the picture's edge. Vertical alike with Top, Bottom.
    int ScrollTowardStart(int destStart, int n) const;
    int ScrollTowardEnd(int destEnd, int viewSize, int n) const;

    // Keeps R's proportions equal to the picture's (a difference of one pixel is accepted).
    void CorrectAspect(TRect& R) const;

    // The destination after zooming to `percent` about drawing point C, which keeps its screen
    // position to rounding; Zoom follows the new destination.
    void ZoomAbout(const TTarnRealPoint& C, double percent);
    // Moves the destination so that drawing point C comes to screen point B.
    void PanTo(const TTarnRealPoint& C, const TPoint& B);

    // Resizes the destination about its centre to zoom z (paint-box pixels per bitmap pixel),
    // keeping the aspect; Zoom follows. z is bounded so that the destination's coordinates stay
    // well inside the integer range.
    void ResizeDestAbout(double z);

    // The zoom (paint-box pixels per bitmap pixel) that makes a screen rectangle fill a PW x PH
    // paint box, bounded by MinZoom and maxPercent; 0 when R has no area.
    double ZoomForScreenRect(const TRect& R, int PW, int PH, double maxPercent) const;

    // The hand tool's move for a drag by (dx, dy): none along an axis the picture fits in, and
    // never so far that an edge outside the view would come inside.
    TPoint DragPanDelta(int dx, int dy, int PW, int PH) const;
    // One auto-scroll step, at most a twentieth of the paint box, toward the edges named.
    TPoint AutoScrollDelta(TTarnScrollMode mode, int PW, int PH) const;

    // 100 x the share of the W x H bitmap that the current zoom shows from the origin.
    double FitScale(int W, int H) const;

    // Drawing points under paint-box points, rounded: the centre and the visible rectangle.
    TPoint Center(int PW, int PH) const;
    TRect PanRect(int PW, int PH) const;

    static TPoint CentreOf(const TRect& r)
    {
        return {r.Left + (r.Right - r.Left) / 2, r.Top + (r.Bottom - r.Top) / 2};
    }
};

} // namespace tarn
