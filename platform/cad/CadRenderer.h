#pragma once
// Draws the sources of a layout with a QPainter. The mapping from rotated drawing
// coordinates to painter coordinates is screen = (OffsetX + x * ScaleX, OffsetY - y * ScaleY).
// Only what meets the clip rectangle is drawn (through the blocks' spatial indexes);
// entities smaller than a pixel become a dot. A block placement met again exactly as it was
// drawn before is not drawn again (TCadWalkMemo).
//
// Lines and dots are gathered and drawn in batches: Finish draws what is still gathered and
// gives the painter back as it was. A renderer that ends without Finish (a drawing that failed
// on its way) draws nothing more; it only gives the painter back.

#include "platform/cad/CadScene.h"
#include "platform/cad/CadText.h"
#include "platform/cad/CadTextMetrics.h"
#include "platform/cad/TsgCADImage.h"

#include <QFont>
#include <QPen>
#include <QRectF>
#include <QVector>

#include <optional>

class QPainter;
class QPainterPath;

namespace tarn {

struct TCadRenderSettings {
    bool LineWeights = true;
    bool WinEllipse = true;
    bool Hatches = true;
    double LineTypeScale = 1; // the drawing's scale of every dash pattern
    TsgDXFDrawMode Mode = dmNormal;
    TColor Background = clWhite;
    TColor Default = clBlack;
};

class TCadRenderer {
public:
    static constexpr double ReadableTextPixels = 4;

    TCadRenderer(QPainter& painter, const TCadRenderSettings& settings, double scaleX,
                 double scaleY, double offsetX, double offsetY, const QRectF& clip);
    ~TCadRenderer();
    TCadRenderer(const TCadRenderer&) = delete;
    TCadRenderer& operator=(const TCadRenderer&) = delete;

    void DrawSource(const TCadSource& source);
    // Draws what is gathered and restores the painter; nothing is drawn after it.
    void Finish();
    // At most `pieces` line pieces and dots (MaxWalkPieces unless set).
    void LimitPieces(size_t pieces) { maxPieces_ = pieces; }
    // Blocks whose index is not built are searched through their entity boxes (an overview
    // drawn in bands, whose threads must not build an index).
    void ScanBlocksWithoutIndex(bool scan) { scan_ = scan; }

private:
    // Block coordinates to painter coordinates (plan: Z is dropped).
    struct TAffine {
        double A = 1, B = 0, C = 0, D = 1, E = 0, F = 0;
        QPointF Map(const TFPoint& p) const
        {
            return {A * p.X + C * p.Y + E, B * p.X + D * p.Y + F};
        }
        QPointF MapVector(double x, double y) const { return {A * x + C * y, B * x + D * y}; }
        double Det() const { return A * D - B * C; }
        double MaxScale() const;
    };
    TAffine AffineOf(const TFMatrix& m) const;

    // box: the entity's Box() as its block keeps it.
    bool Visit(TsgDXFEntity& e, const TsgCADIterate& params, const TCadBox& box);
    // Every kind of entity, and every item of a compound entity, is drawn through here.
    void DrawEntity(const TsgDXFEntity& e, const TAffine& a, const QColor& color, double width);
    // Strokes are gathered per pen and drawn together: the order among lines and dots of
    // different pens is not kept, the order against fills, texts and images is (they flush).
    void UsePen(const QColor& color, double width);
    void Flush();
    QPen PenOf(const QColor& color, double width) const;
    void Line(const QPointF& p, const QPointF& q);
    // A path in painter coordinates with the current pen (and dash pattern).
    void Polyline(const std::vector<QPointF>& pts);
    void DashedPath(const std::vector<QPointF>& pts);
    void Dot(const QPointF& p);
    void DrawPoints(const std::vector<TFPoint>& pts, const TAffine& a, bool close);
    void DrawCircle(const TsgDXFCircle& c, const TAffine& a);
    void DrawPolyline(const TsgDXFPolyline& p, const TAffine& a);
    // Appends to scratch_ the painter points inside the bulge arc from p to q (not its ends),
    // as many as its radius at `scale` pixels per unit needs.
    void AppendBulgeInterior(const TFPoint& p, const TFPoint& q, double bulge, const TAffine& a,
                             double scale);
    void DrawText(const std::string& text, const QPointF& origin, const QPointF& along,
                  const QPointF& up, const QColor& color);
    // Texts lower than ReadableTextPixels are drawn as a line; true when the text was
    // handled that way (or left out, under a pixel).
    bool Greeked(double height, const TAffine& a, const TTextPlacement& placement,
                 const QColor& color);
    void DrawTextEntity(const TsgDXFText& t, const TAffine& a, const QColor& color);
    void DrawMText(const TsgDXFMText& t, const TAffine& a, const QColor& color);
    void DrawFill(const TsgCADPolyPolygon& p, const TAffine& a, const QColor& color);
    void DrawPattern(const TsgCADHatch& h, const TAffine& a, const QColor& color,
                     const QPainterPath& outline);
    void DrawImage(const TsgDXFImageEnt& img, const TAffine& a, const QColor& color);
    void DrawLeader(const TsgDXFLeader& l, const TAffine& a, const QColor& color);
    void DrawWipeout(const TsgDXFWipeout& w, const TAffine& a, const QColor& color);
    // The part of an endless line inside the source's extents.
    void DrawXLine(const TsgDXFXLine& x, const TAffine& a);
    QColor ColorOf(int32_t color) const;
    double WidthOf(int16_t lineWeight) const;

    QPainter& painter_;
    TCadRenderSettings settings_;
    double sx_, sy_, ox_, oy_;
    QRectF clip_;
    // The clip grown a little: what lies outside it is not drawn at all.
    QRectF guard_;
    TCadBox clipBox_;
    const TCadSource* source_ = nullptr;
    struct TStrokeBucket {
        QColor Color;
        QRgb Rgba = 0;
        double Width = 0;
        QVector<QLineF> Lines;
        QVector<QPointF> Dots;
    };
    std::vector<TStrokeBucket> buckets_;
    // The colour of the entity visited last, and the value it was converted from.
    std::optional<int32_t> lastColorValue_;
    QColor lastColor_;
    size_t current_ = 0;
    size_t buffered_ = 0;
    size_t pieces_ = 0; // line pieces and dots asked for so far, drawn or clipped away
    size_t maxPieces_ = MaxWalkPieces;
    bool scan_ = false;
    // The dash pattern of the entity being drawn in painter pixels (empty: solid) and its
    // length.
    std::vector<double> dash_;
    double dashLength_ = 0;
    // Painter points of the path being drawn, reused from entity to entity.
    std::vector<QPointF> scratch_;
    QFont font_;
    TCadTextMetrics text_;
    double dpi_;
    bool finished_ = false;
};

} // namespace tarn
