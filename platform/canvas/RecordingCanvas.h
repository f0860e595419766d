#pragma once
// TRecordingCanvas: a canvas that paints nothing and keeps every drawing call with its
// arguments and the canvas state of the moment, for headless tests of the code that draws.
// Queries (TextExtent, MeasureString, Pixel, FontFamilyExists) are answered, not recorded.
// Text is measured with fixed proportions of the em, so tests can work out every box by hand:
// each character (UTF-8 code point) advances half an em, the ascent is 0.8 em, the descent
// 0.2 em and the line spacing 1.2 em.

#include "platform/canvas/Canvas.h"

#include <string>
#include <vector>

namespace tarn {

enum class TCanvasOp : uint8_t {
    LineTo,
    Polyline,
    Polygon,
    PolyBezier,
    Rectangle,
    Ellipse,
    Arc,
    FillRect,
    TextOut,
    TextRect,
    SetPixel,
    SetClipRect,
    ResetClip,
    DrawLine,
    DrawLines,
    DrawPolygon,
    FillPolygon,
    DrawRectangle,
    FillRectangle,
    DrawEllipse,
    FillEllipse,
    DrawArc,
    DrawBeziers,
    DrawPath,
    FillPath,
    DrawString
};

const char* CanvasOpName(TCanvasOp op);

struct TCanvasCall {
    TCanvasOp Op = TCanvasOp::LineTo;
    // Geometry in device pixels, as passed:
    // - lines, figures and Bézier pieces: their points in order (LineTo: from, to; PolyBezier
    //   and DrawBeziers: the whole pieces only);
    // - boxes (Rectangle, Ellipse, FillRect, SetClipRect, and the surface rectangles, ellipses
    //   and arcs): top-left and bottom-right corners; canvas boxes keep their exclusive right
    //   and bottom, surface boxes give x + width and y + height;
    // - Arc: the box corners, then the start and end ray points;
    // - TextOut, SetPixel: the point; TextRect: the point, then the clip box corners;
    //   DrawString: the origin.
    std::vector<TDevicePoint> Points;
    // DrawArc: start and sweep angles; DrawString: the angle.
    std::vector<double> Angles;
    std::string Text;
    // SetPixel's colour.
    TColor Color = clBlack;

    // Canvas state when the call was made.
    TPen Pen;
    TBrush Brush;
    TCanvasFont Font;
    TTextAlign TextAlign;
    std::optional<TRect> Clip;

    // Arguments of the surface operations; defaults for the canvas operations.
    TStrokePen StrokePen;
    TFillBrush FillBrush;
    TSurfaceFont SurfaceFont;
    TDevicePath Path;

    // One line for test messages: "LineTo (10,20) (30,20) pen #0000FF w1 psSolid pmXor".
    std::string Describe() const;
};

class TRecordingCanvas final : public TCanvas {
public:
    static constexpr double AdvancePerEm = 0.5;
    static constexpr double AscentPerEm = 0.8;
    static constexpr double DescentPerEm = 0.2;
    static constexpr double LineSpacingPerEm = 1.2;

    explicit TRecordingCanvas(TSize size = {1000, 1000}, double dpi = 96);

    const std::vector<TCanvasCall>& Calls() const { return calls_; }
    std::vector<TCanvasCall> CallsOf(TCanvasOp op) const;
    void ClearCalls() { calls_.clear(); }
    // A family FontFamilyExists accepts besides the names with a stand-in.
    void AddFontFamily(const std::string& family) { families_.push_back(family); }

    TSize Size() const override { return size_; }

    void Polyline(std::span<const TPoint> points) override;
    void Polygon(std::span<const TPoint> points) override;
    using TCanvas::Rectangle;
    void Rectangle(int left, int top, int right, int bottom) override;
    void Ellipse(int left, int top, int right, int bottom) override;
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
    void FillRect(const TRect& r) override;
    void TextOut(int x, int y, const std::string& text) override;
    void TextRect(const TRect& r, int x, int y, const std::string& text) override;
    // No pixels are kept: always none.
    std::optional<TColor> Pixel(int x, int y) const override;
    void SetPixel(int x, int y, TColor color) override;

    void DrawLine(const TStrokePen& pen, TDevicePoint from, TDevicePoint to) override;
    void DrawLines(const TStrokePen& pen, std::span<const TDevicePoint> points) override;
    void DrawPolygon(const TStrokePen& pen, std::span<const TDevicePoint> points) override;
    void FillPolygon(const TFillBrush& brush, std::span<const TDevicePoint> points) override;
    void DrawRectangle(const TStrokePen& pen, const TDeviceRect& r) override;
    void FillRectangle(const TFillBrush& brush, const TDeviceRect& r) override;
    void DrawEllipse(const TStrokePen& pen, const TDeviceRect& r) override;
    void FillEllipse(const TFillBrush& brush, const TDeviceRect& r) override;
    void DrawArc(const TStrokePen& pen, const TDeviceRect& r, double startDegrees,
                 double sweepDegrees) override;
    void DrawPath(const TStrokePen& pen, const TDevicePath& path) override;
    void FillPath(const TFillBrush& brush, const TDevicePath& path) override;
    void DrawString(const std::string& text, const TSurfaceFont& font, TDevicePoint origin,
                    const TFillBrush& brush, double angleDegrees = 0) override;
    bool FontFamilyExists(const std::string& family) const override;

protected:
    void DoLineTo(TPoint from, TPoint to) override;
    void DoPolyBezier(std::span<const TPoint> points) override;
    void DoDrawBeziers(const TStrokePen& pen, std::span<const TDevicePoint> points) override;
    void ClipChanged() override;
    TTextMetrics FontMetrics(const TTextStyle& style) const override;
    double TextAdvance(const TTextStyle& style, std::string_view line) const override;
    double DeviceDpi() const override { return dpi_; }

private:
    TCanvasCall& Record(TCanvasOp op);

    TSize size_;
    double dpi_;
    std::vector<TCanvasCall> calls_;
    std::vector<std::string> families_;
};

} // namespace tarn
