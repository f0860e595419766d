#pragma once
// A CAD drawing as a picture: the database, the layout shown, how it is drawn (colours or
// one colour, line weights, hatches, background), its rotation about the drawing origin,
// its extents, and the mapping between drawing coordinates and the screen rectangle it is
// drawn into. Drawing coordinates here are those of the rotated drawing (the database's
// world coordinates of the current layout turned by RotationMatrix), Y up.

#include "platform/cad/CadSnap.h"
#include "platform/cad/TGraphic.h"
#include "platform/cad/TsgDXFConverter.h"
#include "platform/core/Object.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

class QImage;
class QRectF;

namespace tarn {

struct TCadSource;
struct TCadRenderSettings;

// A drawing whose layout shows at least this many entities (in its blocks, inserts counted
// once) is drawn into a 32-bit image in horizontal bands on worker threads, each band by its
// own renderer; the workers only read the database and raise no event. Process-wide so that
// tests can lower it.
inline size_t CadBandedDrawFrom = 20000;

enum TsgDXFDrawMode : uint8_t { dmNormal, dmBlack };
enum TsgAxis : uint8_t { axisX, axisY, axisZ };

class TsgCADImage : public TGraphic, public TObject {
public:
    explicit TsgCADImage(std::unique_ptr<TsgDXFConverter> converter);
    ~TsgCADImage() override;

    TsgDXFConverter& Converter() const { return *converter_; }

    int LayoutsCount() const { return converter_->LayoutsCount(); }
    TsgDXFLayout& Layouts(int index) const { return converter_->Layouts(index); }
    TsgDXFLayout& CurrentLayout() const { return *layout_; }
    // Shows a layout of this drawing and computes the extents again.
    void SetCurrentLayout(TsgDXFLayout& layout);

    // Extents of the current layout in rotated drawing coordinates: Extents with margins,
    // PureExtents without. An empty layout has the extents of its limits, or of the unit
    // square at the origin.
    TFRect Extents() const override { return extents_; }
    TFRect PureExtents() const { return pureExtents_; }
    // Computes the extents again (after layer or entity changes); counts as a change.
    void GetExtents();
    // What is drawn changed (layer states, entities): every window showing the image draws
    // it again. Layout changes, rotations and GetExtents count as changes themselves.
    void Changed() { ++generation_; }
    // Grows with every change; with the drawing settings it tells a drawing still valid.
    uint64_t Generation() const { return generation_; }

    // Turns the drawing about an axis through the origin; only axisZ turns the plan (the
    // others are ignored). Extents are computed again.
    void Rotate(TsgAxis axis, double degrees);
    void RotDefault();
    const TFMatrix& RotationMatrix() const { return rotation_; }

    // The screen rectangle that the whole extents map to; GetPoint and ScreenToDrawing
    // use it.
    void SetDrawRect(const TF2DRect& screenRect) { drawRect_ = screenRect; }
    const TF2DRect& DrawRectScreen() const { return drawRect_; }
    // Drawing to screen pixel, rounded half to even and held inside the integer range.
    TPoint GetPoint(const TFPoint& p) const;
    TFPoint ScreenToDrawing(double x, double y) const;

    void DrawRect(QPainter& painter, const TFRect& source, const QRectF& dest) override;
    // Draws the picture with its extents mapped to pictureRect (painter coordinates),
    // painting only inside clip.
    void Draw(QPainter& painter, const TF2DRect& pictureRect, const QRectF& clip);

    // Object snap around `point` (rotated drawing coordinates) within `radius` drawing
    // units, over the entities shown. `from` is the last point for perpendicular snapping.
    std::optional<TFClosestPoint> Snap(const TFPoint& point, double radius, TObjectSnapMask mask,
                                       const TFPoint* from = nullptr) const;

    // Drawing settings.
    bool Stretch = false;         // DrawRect fills dest even when its proportions differ
    bool IsShowLineWeight = true; // draw line weights, else every line one pixel
    bool UseWinEllipse = true;    // circles and arcs as exact curves, else as polylines
    bool CustomDraw = false; // the owner draws in OnBeforeDraw/OnAfterDraw; the image draws nothing
    bool DrawHatches = true;
    TsgDXFDrawMode DrawMode = dmNormal;
    TColor BackgroundColor = clWhite;
    TColor DefaultColor = clBlack; // colour of index 7 and of everything with dmBlack

    // Raised around every drawing, with the image as sender.
    TNotifyEvent OnBeforeDraw;
    TNotifyEvent OnAfterDraw;

private:
    // Rotated drawing (x, y) goes to painter (ox + x * sx, oy - y * sy).
    void Render(QPainter& painter, double sx, double sy, double ox, double oy, const QRectF& clip);
    // The image a drawing of these sources is drawn into in bands on worker threads: one of
    // at least CadBandedDrawFrom entities, painted into a 32-bit image without a transform;
    // none otherwise.
    QImage* BandTarget(QPainter& painter, const std::vector<TCadSource>& sources) const;
    static int BandCount(const QRectF& visible);
    // Builds the boxes (and, with indexes, the spatial indexes) that bands only read.
    static void WarmCaches(const TsgDXFConverter& db, bool indexes);
    void RenderInBands(QImage& target, int bands, const TCadRenderSettings& settings, double sx,
                       double sy, double ox, double oy, const QRectF& visible,
                       const std::vector<TCadSource>& sources);

    std::unique_ptr<TsgDXFConverter> converter_;
    TsgDXFLayout* layout_;
    TFMatrix rotation_;
    TFRect extents_;
    TFRect pureExtents_;
    TF2DRect drawRect_;
    uint64_t generation_ = 0;
};

} // namespace tarn
