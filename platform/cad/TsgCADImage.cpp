/*
 * Maps a drawing layout to painter and screen coordinates, draws it and finds snap points on it.
 * GetExtents derives the extents from the layout's box and rotation_; the screen mappings and Draw
 * scale from them, so a change of layout or rotation runs it again. DrawRect and Draw only work
 * out scales and offsets for Render, which paints either with one renderer on the caller's painter
 * or in horizontal bands on worker threads. Snap walks the same rotated sources as Render.
 */
#include "platform/cad/TsgCADImage.h"

#include "platform/cad/CadParallel.h"
#include "platform/cad/CadRenderer.h"
#include "platform/cad/CadSnapper.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <limits>

namespace tarn {
namespace {

// Casting an out-of-range double to int would be undefined, so the limits are tested first. The
// negated tests also catch NaN, which becomes the smallest int.
int ClampToInt(double v)
{
    if (!(v > std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (!(v < std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(std::nearbyint(v));
}

} // namespace

// The layout is taken through the member converter_, as the parameter is already moved from; this
// relies on converter_ being declared before layout_.
TsgCADImage::TsgCADImage(std::unique_ptr<TsgDXFConverter> converter)
    : converter_(std::move(converter)),
      layout_(&converter_->Layouts(converter_->DefaultLayoutIndex()))
{
    GetExtents();
}

TsgCADImage::~TsgCADImage() = default;

// Only the address is kept, so the layout has to belong to this image's converter and live as long
// as it is shown.
void TsgCADImage::SetCurrentLayout(TsgDXFLayout& layout)
{
    layout_ = &layout;
    GetExtents();
}

void TsgCADImage::GetExtents()
{
    TCadBox box = converter_->LayoutBox(*layout_);
    if (!box.Valid())
        box = layout_->Limits.Valid() ? layout_->Limits : TCadBox::Of(0, 0, 1, 1);
    // Turned before the margin is added, so the margin is 1% of the larger side as shown: a 200 by
    // 100 box grows by 2. A box without size gets 1 instead, which keeps the extents from having
    // zero width or height.
    box = box.Transformed(rotation_);
    pureExtents_ = box.ToFRect();
    double margin = std::max(box.Width(), box.Height()) * 0.01;
    if (!(margin > 0))
        margin = 1;
    box.Grow(margin);
    extents_ = box.ToFRect();
    Changed();
}

void TsgCADImage::Rotate(TsgAxis axis, double degrees)
{
    if (axis != axisZ || degrees == 0)
        return;
    // The new turn goes on the right and so acts after the earlier ones; calls add up until
    // RotDefault.
    rotation_ = FMatMultiply(rotation_, FMatRotateZ(degrees));
    // Quarter turns compose exactly; rounding noise of other angles is cut off.
    for (auto& row : rotation_.E)
        for (double& v : row)
            if (std::fabs(v) < 1e-15)
                v = 0;
    GetExtents();
}

void TsgCADImage::RotDefault()
{
    rotation_ = FMatIdentity();
    GetExtents();
}

// With extents from (0, 0) to (100, 50) on a 200 by 100 rectangle at the origin, (25, 40) goes to
// x = 25 * 2 = 50 and y = (50 - 40) * 2 = 20.
TPoint TsgCADImage::GetPoint(const TFPoint& p) const
{
    double w = AbsWidth(), h = AbsHeight();
    double sx = w > 0 ? (drawRect_.Right - drawRect_.Left) / w : 0;
    double sy = h > 0 ? (drawRect_.Bottom - drawRect_.Top) / h : 0;
    return {ClampToInt(drawRect_.Left + (p.X - extents_.TopLeft.X) * sx),
            ClampToInt(drawRect_.Top + (extents_.TopLeft.Y - p.Y) * sy)};
}

// The inverse of GetPoint without its rounding. A draw rectangle without width or height has scale
// 0 and gives the top left coordinate of the extents instead of a division by zero.
TFPoint TsgCADImage::ScreenToDrawing(double x, double y) const
{
    double w = AbsWidth(), h = AbsHeight();
    double sx = w > 0 ? (drawRect_.Right - drawRect_.Left) / w : 0;
    double sy = h > 0 ? (drawRect_.Bottom - drawRect_.Top) / h : 0;
    return {sx != 0 ? extents_.TopLeft.X + (x - drawRect_.Left) / sx : extents_.TopLeft.X,
            sy != 0 ? extents_.TopLeft.Y - (y - drawRect_.Top) / sy : extents_.TopLeft.Y, 0};
}

void TsgCADImage::DrawRect(QPainter& painter, const TFRect& source, const QRectF& dest)
{
    TCadBox src = TCadBox::FromFRect(source);
    if (!src.Valid() || src.Width() <= 0 || src.Height() <= 0 || dest.isEmpty())
        return;
    double sx = dest.width() / src.Width();
    double sy = dest.height() / src.Height();
    double left = dest.left(), top = dest.top();
    if (!Stretch) {
        // The smaller scale fits both ways and the spare room is split evenly: 100 by 50 units
        // into 200 by 200 gives scales 2 and 4, so 2 is used and top moves down by 50.
        double s = std::min(sx, sy);
        left += (dest.width() - src.Width() * s) / 2;
        top += (dest.height() - src.Height() * s) / 2;
        sx = sy = s;
    }
    // The offsets put the source's top left on (left, top). The clip is all of dest, so
    // neighbouring parts of the drawing may show in the spare strips.
    Render(painter, sx, sy, left - src.Left * sx, top + src.Top * sy, dest);
}

void TsgCADImage::Draw(QPainter& painter, const TF2DRect& pictureRect, const QRectF& clip)
{
    double w = AbsWidth(), h = AbsHeight();
    double pw = pictureRect.Right - pictureRect.Left;
    double ph = pictureRect.Bottom - pictureRect.Top;
    if (!(w > 0) || !(h > 0) || !(pw > 0) || !(ph > 0))
        return;
    double sx = pw / w, sy = ph / h;
    Render(painter, sx, sy, pictureRect.Left - extents_.TopLeft.X * sx,
           pictureRect.Top + extents_.TopLeft.Y * sy, clip);
}

void TsgCADImage::Render(QPainter& painter, double sx, double sy, double ox, double oy,
                         const QRectF& clip)
{
    // Called before the settings are read, so the handler can still change them, CustomDraw
    // included.
    if (OnBeforeDraw)
        OnBeforeDraw(this);
    if (!CustomDraw) {
        TCadRenderSettings settings;
        settings.LineWeights = IsShowLineWeight;
        settings.WinEllipse = UseWinEllipse;
        settings.Hatches = DrawHatches;
        settings.LineTypeScale = converter_->LineTypeScale;
        settings.Mode = DrawMode;
        settings.Background = BackgroundColor;
        settings.Default = DefaultColor;
        QRectF visible = clip;
        if (painter.hasClipping())
            visible = visible.intersected(painter.clipBoundingRect());
        const std::vector<TCadSource> sources = LayoutSources(*converter_, *layout_, rotation_);
        QImage* target = BandTarget(painter, sources);
        const int bands = target ? BandCount(visible) : 1;
        if (bands > 1) {
            RenderInBands(*target, bands, settings, sx, sy, ox, oy, visible, sources);
        } else {
            painter.save();
            painter.setClipRect(clip, Qt::IntersectClip);
            {
                // The inner block destroys the renderer before the painter's state is restored.
                TCadRenderer renderer(painter, settings, sx, sy, ox, oy, visible);
                for (const TCadSource& s : sources)
                    renderer.DrawSource(s);
                renderer.Finish();
            }
            painter.restore();
        }
    }
    if (OnAfterDraw)
        OnAfterDraw(this);
}

QImage* TsgCADImage::BandTarget(QPainter& painter, const std::vector<TCadSource>& sources) const
{
    size_t entities = 0;
    for (const TCadSource& s : sources)
        if (s.Block)
            entities += s.Block->DrawnEntities().size();
    QPaintDevice* device = painter.device();
    if (entities < CadBandedDrawFrom || !device || device->devType() != QInternal::Image ||
        painter.paintEngine()->type() != QPaintEngine::Raster)
        return nullptr;
    // Bands paint straight into the image's rows: only where the painter adds nothing of
    // its own (no transform, no clip but a rectangle, plain blending).
    auto* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied) ||
        !painter.combinedTransform().isIdentity() || image->devicePixelRatio() != 1 ||
        painter.opacity() != 1 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        (painter.hasClipping() && painter.clipRegion().rectCount() > 1))
        return nullptr;
    return image;
}

// One band for every 64 whole rows, at least 1 and at most the thread count or 16: 1000 rows allow
// 15, so 8 threads give 8; 100 rows give 1, and Render stays on the caller's painter.
int TsgCADImage::BandCount(const QRectF& visible)
{
    constexpr double MinBandRows = 64;
    const double rows = std::floor(visible.height() / MinBandRows);
    const double threads = static_cast<double>(std::min<size_t>(CadThreads(), 16));
    return static_cast<int>(std::clamp(rows, 1.0, threads));
}

// The results are dropped: the calls matter because they fill the caches of each block, including
// those of referenced drawings.
void TsgCADImage::WarmCaches(const TsgDXFConverter& db, bool indexes)
{
    for (int i = 0; i < db.BlocksCount(); ++i) {
        const TsgDXFBlock& block = db.Blocks(i);
        block.Box();
        block.EntityBoxes();
        if (indexes)
            block.Index();
        if (block.XRef)
            WarmCaches(*block.XRef, indexes);
    }
}

void TsgCADImage::RenderInBands(QImage& target, int bands, const TCadRenderSettings& settings,
                                double sx, double sy, double ox, double oy, const QRectF& visible,
                                const std::vector<TCadSource>& sources)
{
    // The workers only read the database: the boxes and indexes built on first use are built
    // here first. Each band is one renderer with its own painter on its rows of the image.
    // A view of most of the drawing (the first fitted view of a drawing just opened) needs no
    // index: its bands search the entity boxes, which the index would be built from anyway;
    // an index not built yet is left to the first closer view.
    const double left = ox + extents_.TopLeft.X * sx, right = ox + extents_.BottomRight.X * sx;
    const double upper = oy - extents_.TopLeft.Y * sy, lower = oy - extents_.BottomRight.Y * sy;
    const QRectF drawing = QRectF(QPointF(left, upper), QPointF(right, lower)).normalized();
    const QRectF shown = drawing.intersected(visible);
    const bool overview = drawing.width() * drawing.height() > 0 &&
                          shown.width() * shown.height() >= drawing.width() * drawing.height() / 2;
    WarmCaches(*converter_, !overview);
    // Taken once on this thread: the non-const bits() may detach the image's data, which must not
    // happen while the bands hold the pointer.
    uchar* bits = target.bits();
    const qsizetype stride = target.bytesPerLine();
    const double top = std::floor(visible.top()), bottom = std::ceil(visible.bottom());
    const size_t pieces = std::max<size_t>(1, MaxWalkPieces / static_cast<size_t>(bands));
    auto band = [&](size_t k) {
        QImage rows(bits, target.width(), target.height(), stride, target.format());
        // The end of one band and the start of the next come from the same formula, so no row is
        // painted twice or left out: rows 0 to 100 in 3 bands are cut at 33 and 66.
        const double from = std::floor(top + (bottom - top) * k / bands);
        const double to = std::floor(top + (bottom - top) * (k + 1) / bands);
        QRectF part(visible.left(), std::max(from, visible.top()), visible.width(), 0);
        part.setBottom(std::min(to, visible.bottom()));
        if (part.isEmpty())
            return;
        QPainter p(&rows);
        p.setClipRect(part);
        TCadRenderer renderer(p, settings, sx, sy, ox, oy, part);
        renderer.LimitPieces(pieces);
        // Has to match the flag given to WarmCaches: where no index was built beforehand, a worker
        // must not ask for one.
        renderer.ScanBlocksWithoutIndex(overview);
        for (const TCadSource& s : sources)
            renderer.DrawSource(s);
        renderer.Finish();
    };
    RunInParts(static_cast<size_t>(bands), band);
}

std::optional<TFClosestPoint> TsgCADImage::Snap(const TFPoint& point, double radius,
                                                TObjectSnapMask mask, const TFPoint* from) const
{
    // One snapper goes through all the sources, so the result is chosen across them and not per
    // source.
    TCadSnapper snapper(point, radius, mask, from);
    for (const TCadSource& s : LayoutSources(*converter_, *layout_, rotation_))
        snapper.Walk(s);
    return snapper.Result();
}

} // namespace tarn
