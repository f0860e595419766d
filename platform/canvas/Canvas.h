#pragma once
// TCanvas: the drawing surface the model draws on. It has no Qt in its interface, so the model
// core draws through it without linking Qt; TPainterCanvas paints with QPainter on a paint
// device and TRecordingCanvas records the calls for headless tests.
//
// Every coordinate is in device pixels of the surface (screen, control or page bitmap), Y
// growing downwards. Two sets of operations share the surface:
// - the stateful canvas operations (MoveTo ... TextRect) take integer pixels and draw with
//   the public Pen, Brush and Font; rectangles exclude their right and bottom edge, lines
//   leave out their last pixel, and the pen mode (XOR, NOT-XOR, ...) applies, so drawing the
//   same figure twice in an inverting mode leaves the surface as it was;
// - the surface operations (DrawLine ... MeasureString) take fractional pixels and an explicit
//   pen, brush or font for the one call, blend with alpha and ignore the pen mode. Their
//   rectangles are (x, y, width, height); DrawRectangle covers x to x + width inclusive, as
//   its outline is centred on the edges, FillRectangle x to x + width - 1.
// Both respect the clip rectangle. Shapes are drawn without anti-aliasing, so every pixel is
// either drawn or not; text is smoothed.

#include "platform/canvas/CanvasTypes.h"
#include "platform/canvas/DevicePath.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarn {

class TCanvas {
public:
    TCanvas() = default;
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;
    virtual ~TCanvas() = default;

    // State read by the canvas operations at each call.
    TPen Pen;
    TBrush Brush;
    TCanvasFont Font;
    TTextAlign TextAlign;

    // Size of the device in pixels.
    virtual TSize Size() const = 0;

    // --- Canvas operations -------------------------------------------------------------

    void MoveTo(int x, int y) { penPos_ = {x, y}; }
    // A line from the pen position to (x, y), which becomes the pen position.
    void LineTo(int x, int y);
    TPoint PenPos() const { return penPos_; }
    // Connected lines through the points; fewer than two points draw nothing. The pen
    // position does not move (nor does it for the figures below).
    virtual void Polyline(std::span<const TPoint> points) = 0;
    // A closed figure filled with the brush (alternate rule) and outlined with the pen; fewer
    // than two points draw nothing.
    virtual void Polygon(std::span<const TPoint> points) = 0;
    // Cubic Bézier pieces: a start point and three points per piece (control, control, end).
    // Points that do not complete a piece are left out; fewer than four draw nothing.
    void PolyBezier(std::span<const TPoint> points);
    // Outline with the pen and interior with the brush, from (left, top) to (right - 1,
    // bottom - 1). A psInsideFrame pen keeps a wide outline inside that box.
    virtual void Rectangle(int left, int top, int right, int bottom) = 0;
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    // The ellipse inscribed in the same box as Rectangle, outlined and filled alike.
    virtual void Ellipse(int left, int top, int right, int bottom) = 0;
    // Part of the outline of the ellipse in the box (x1, y1, x2, y2), counter-clockwise on the
    // screen from where the ray from its centre through (x3, y3) meets it to where the ray
    // through (x4, y4) does; equal rays draw the whole ellipse.
    virtual void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) = 0;
    // The rectangle with the brush only, in copy mode; a clear brush draws nothing.
    virtual void FillRect(const TRect& r) = 0;

    // One line of text in the font's colour, (x, y) being the point TextAlign names (by default
    // the top left of the character cell), turned by the font's orientation about it. With a
    // solid brush the cell is first filled with the brush colour.
    virtual void TextOut(int x, int y, const std::string& text) = 0;
    // TextOut at (x, y) clipped to r; with a solid brush r is first filled with the brush colour.
    virtual void TextRect(const TRect& r, int x, int y, const std::string& text) = 0;
    // Advance width and cell height (ascent plus descent) of one line in the canvas font,
    // rounded to whole pixels.
    TSize TextExtent(const std::string& text) const;
    int TextWidth(const std::string& text) const { return TextExtent(text).cx; }
    int TextHeight(const std::string& text) const { return TextExtent(text).cy; }

    // The pixel's colour; none outside the device or when the device cannot be read.
    virtual std::optional<TColor> Pixel(int x, int y) const = 0;
    // Sets one pixel inside the device and the clip rectangle.
    virtual void SetPixel(int x, int y, TColor color) = 0;

    // Drawing is limited to r (right and bottom exclusive) until ResetClip.
    void SetClipRect(const TRect& r);
    void ResetClip();
    // The clip rectangle within the device, or the whole device without one.
    TRect ClipRect() const;
    const std::optional<TRect>& Clip() const { return clip_; }

    // --- Surface operations ------------------------------------------------------------

    virtual void DrawLine(const TStrokePen& pen, TDevicePoint from, TDevicePoint to) = 0;
    // Connected lines; the dash pattern runs on across the joints.
    virtual void DrawLines(const TStrokePen& pen, std::span<const TDevicePoint> points) = 0;
    virtual void DrawPolygon(const TStrokePen& pen, std::span<const TDevicePoint> points) = 0;
    virtual void FillPolygon(const TFillBrush& brush, std::span<const TDevicePoint> points) = 0;
    virtual void DrawRectangle(const TStrokePen& pen, const TDeviceRect& r) = 0;
    virtual void FillRectangle(const TFillBrush& brush, const TDeviceRect& r) = 0;
    virtual void DrawEllipse(const TStrokePen& pen, const TDeviceRect& r) = 0;
    virtual void FillEllipse(const TFillBrush& brush, const TDeviceRect& r) = 0;
    // Part of the ellipse in r from the angle startDegrees over sweepDegrees, angles measured
    // clockwise on the screen from the positive X axis to the ray through the arc's point.
    virtual void DrawArc(const TStrokePen& pen, const TDeviceRect& r, double startDegrees,
                         double sweepDegrees) = 0;
    void DrawBezier(const TStrokePen& pen, TDevicePoint p1, TDevicePoint p2, TDevicePoint p3,
                    TDevicePoint p4);
    // Pieces as PolyBezier takes them.
    void DrawBeziers(const TStrokePen& pen, std::span<const TDevicePoint> points);
    virtual void DrawPath(const TStrokePen& pen, const TDevicePath& path) = 0;
    virtual void FillPath(const TFillBrush& brush, const TDevicePath& path) = 0;

    // Text laid out as MeasureString lays it out, filled with the brush and turned by
    // angleDegrees counter-clockwise about origin.
    virtual void DrawString(const std::string& text, const TSurfaceFont& font, TDevicePoint origin,
                            const TFillBrush& brush, double angleDegrees = 0) = 0;
    // The box of the text at origin: its top left is origin; it is as wide as the widest line
    // plus a sixth of the em on either side, and as high as the line spacing times the number
    // of lines ("\r\n", "\n" and "\r" break lines). Empty text has an empty box.
    TDeviceRect MeasureString(const std::string& text, const TSurfaceFont& font,
                              TDevicePoint origin) const;
    // Whether a family of that name can be drawn: installed, or one of the common families of
    // drawings and forms (Arial, Tahoma, MS Sans Serif, Times New Roman, Courier New, ...) that
    // the surface draws with a fixed stand-in.
    virtual bool FontFamilyExists(const std::string& family) const = 0;

    // Text layout shared by the implementations.
    // A font reduced to what is laid out: the requested family (resolved by the implementation)
    // and the em height in device pixels.
    struct TTextStyle {
        std::string Family;
        double EmPixels = 0;
        bool Bold = false;
        bool Italic = false;
        bool Underline = false;
        bool StrikeOut = false;
    };
    struct TTextMetrics {
        double Ascent = 0;
        double Descent = 0;
        double LineSpacing = 0;
    };
    // One line of a laid-out string and the point on its baseline where it starts.
    struct TTextLine {
        std::string_view Text;
        TDevicePoint Baseline;
    };

protected:
    virtual void DoLineTo(TPoint from, TPoint to) = 0;
    // Called with whole pieces only (1 + 3n points, n >= 1).
    virtual void DoPolyBezier(std::span<const TPoint> points) = 0;
    virtual void DoDrawBeziers(const TStrokePen& pen, std::span<const TDevicePoint> points) = 0;
    virtual void ClipChanged() = 0;
    virtual TTextMetrics FontMetrics(const TTextStyle& style) const = 0;
    virtual double TextAdvance(const TTextStyle& style, std::string_view line) const = 0;
    // Pixels per inch of the device, for fonts sized in points.
    virtual double DeviceDpi() const = 0;

    TTextStyle StyleOf(const TCanvasFont& font) const;
    TTextStyle StyleOf(const TSurfaceFont& font) const;
    // The character cell of a TextOut line relative to its reference point (before turning);
    // the baseline lies Ascent below the cell's top.
    TDeviceRect TextCell(const TTextStyle& style, std::string_view text, TTextAlign align) const;
    std::vector<TTextLine> LayoutString(const std::string& text, const TTextStyle& style,
                                        TDevicePoint origin) const;
    static std::vector<std::string_view> SplitLines(std::string_view text);

private:
    TPoint penPos_;
    std::optional<TRect> clip_;
};

} // namespace tarn
