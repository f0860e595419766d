#pragma once
// The view arithmetic of the CAD navigator and its image panel, without widgets. Drawing
// rectangles are TFRect in drawing units (Top the larger Y); screen values are client
// pixels of the navigator.

#include "display/ViewerTypes.h"
#include "platform/core/Geometry.h"

namespace tarn {

// The view's drawing rectangle right after a fit or viewport opening, normalised
// (Left <= Right, Top >= Bottom, Z zero), and the same grown by half its width on the left
// and on the right and by half its height at the top and at the bottom.
struct TInitRects {
    TFRect Init;
    TFRect Exp;
};
TInitRects MakeInitRects(const TFPoint& underTopLeft, const TFPoint& underBottomRight);
TFRect ExpandInitRect(const TFRect& init);
// Whether a rectangle of the current view is taller or wider than the initial one.
bool ExceedsInitRect(const TFRect& view, const TFRect& init);

// A rectangle turned by a rotation in hundredths of a degree (0, 9000, -9000, 18000; any
// other rotation gives the input with zero Z).
TFRect TransformRectangle(const TFRect& in, int rotation);

// Gathers wheel deltas into whole notches of 120: fractional deltas (high-resolution wheels
// and touch pads) wait until they make a notch.
class TWheelGather {
public:
    static constexpr int Notch = 120;
    // Adds a delta and returns the whole notches now complete (negative downwards).
    int Add(int delta);
    int Pending() const { return pending_; }

private:
    int pending_ = 0;
};

// The zoom in percent that `notches` wheel notches would give from `percent`: each notch
// multiplies by 1.01 (Ctrl alone), 10 (Shift alone) or 5/4 (otherwise) upwards, and by
// 0.99, 0.1 or 4/5 downwards.
double ProjectWheelZoom(double percent, int notches, TShiftState shift);

// Whether the saved viewport is the better first view: its view (`view`, drawing coordinates
// like `extents`) contains the whole drawing, or the drawing is more than twenty times the
// view in height or width (stray entities far away inflate the extents). A view as large as
// the drawing but beside it does not contain it: opening it would show the drawing cut off.
// The extents' own margin of a hundredth of their size may lie outside the view.
bool VPortWorthOpening(const TFRect& extents, const TFRect& view, double viewHeight,
                       double viewAspectRatio);

// After a viewport was fitted by its height into the client area: the factor that makes
// its width fit too (1 when it already fits or the viewport has no size).
double VPortWidthCorrection(int clientWidth, int clientHeight, double viewHeight,
                            double viewAspectRatio);

// The panel's scroll bars for a picture rectangle.
struct TScrollBarState {
    bool Visible = false;
    int Min = 0;
    int Max = 0;
    int Position = 0;
    int PageSize = 0;
    int LargeChange = 1;
    int SmallChange = 1;
};

struct TScrollLayoutInput {
    TRect Picture;    // the screen rectangle of the expanded initial rectangle
    TPoint Inversion; // the navigator's directions, +1 or -1 per axis
    TRect Client;     // the navigator's client rectangle with the bars as they are
    bool ShowScrollBars = false;
    bool HBarVisible = false; // the bars' visibility before
    bool VBarVisible = false;
    int HBarHeight = 17; // the system's scroll bar thicknesses
    int VBarWidth = 17;
};

struct TScrollLayout {
    bool HScrollVisible = false; // the picture exceeds the view (whether or not bars show)
    bool VScrollVisible = false;
    TPoint Inversion;
    TRect Client; // the navigator's client rectangle with the new bars
    TScrollBarState H;
    TScrollBarState V;
};

// The scroll range step: which bars show and their ranges and positions.
TScrollLayout LayoutScrollBars(const TScrollLayoutInput& in);

// The scroll position step: the bars' positions for the picture rectangle.
int HScrollPosition(const TRect& picture, int inversionX);
int VScrollPosition(const TRect& picture, int inversionY, int vMax);

// Mouse panning from (x1, y1) to (x0, y0): the move, held so that the picture rectangle
// does not leave the client rectangle's edges along an axis whose bar is needed (and no
// move at all along the others).
TPoint LimitPan(int x0, int y0, int x1, int y1, const TRect& picture, const TRect& client,
                TPoint inversion, bool hScrollVisible, bool vScrollVisible);

} // namespace tarn
