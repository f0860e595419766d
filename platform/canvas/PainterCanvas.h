#pragma once
// TPainterCanvas: the canvas painted with QPainter on any paint device (image, pixmap, widget
// in its paint event, printer, PDF writer).
//
// Inverting pen modes (pmXor, pmNotXor, ...) need a device whose pixels can be read back:
// a QImage, which is what a widget shows for its cursor and highlight layers, since Qt paints
// widgets only in paint events. On an image (or any device painted by Qt's raster engine)
// every pen mode is exact; on vector devices (printer, PDF writer, picture) the figure is
// drawn in copy mode. A QImage painted on must not be copied shallowly while the canvas is
// alive: take QImage::copy().
//
// Families are drawn through their fixed stand-ins (FontResolver.h), without hinting, so text
// measures the same on every machine with the same fonts. Needs a running QGuiApplication.

#include "platform/canvas/Canvas.h"

#include <memory>

class QPaintDevice;
class QPainter;

namespace tarn {

class TPainterCanvas final : public TCanvas {
public:
    // Paints on device until the canvas is destroyed; the device must outlive the canvas.
    explicit TPainterCanvas(QPaintDevice& device);
    // Paints with a painter that is already active (a paint event, a print job). Coordinates
    // are device pixels: the painter's transform is set aside while the canvas lives, and the
    // painter's state comes back when it is destroyed. Drawing stays inside the painter's clip.
    explicit TPainterCanvas(QPainter& painter);
    ~TPainterCanvas() override;

    // The painter behind the canvas, for Qt-side callers that draw images on the same surface
    // (the page image of a print, a drawing under its takeoff). Its pen, brush, font and
    // composition mode are set by every canvas call, so callers set their own.
    QPainter& Painter();

    TSize Size() const override;

    void Polyline(std::span<const TPoint> points) override;
    void Polygon(std::span<const TPoint> points) override;
    using TCanvas::Rectangle;
    void Rectangle(int left, int top, int right, int bottom) override;
    void Ellipse(int left, int top, int right, int bottom) override;
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
    void FillRect(const TRect& r) override;
    void TextOut(int x, int y, const std::string& text) override;
    void TextRect(const TRect& r, int x, int y, const std::string& text) override;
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
    double DeviceDpi() const override;

private:
    void PaintText(int x, int y, const std::string& text, bool fillCell);

    struct TImpl;
    std::unique_ptr<TImpl> impl_;
};

} // namespace tarn
