/*
 * Shows a graphic in a Qt widget and lets the user pan, zoom and snap in it. Operations that
 * change the view first call SyncExtents, then alter view_, which maps drawing to screen
 * coordinates, and finish in ViewChanged, which raises the events, records history and schedules a
 * repaint. Painting goes through two images: RenderDrawing brings back_ up to date, paintEvent
 * copies it to frame_ and lets OnPaint add to that through Canvas. The rubber band and the snap
 * cross go straight onto the widget, so moving them needs no new rendering.
 */
#include "platform/cad/TsgDrawingNavigator.h"

#include "platform/cad/CadFileLoader.h"
#include "platform/qt/QtConvert.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QtDebug>
#include <cmath>
#include <exception>
#include <limits>

namespace tarn {
namespace {

// Rounds with the current rounding mode, by default ties to even (2.5 gives 2), and saturates,
// because converting an out-of-range double to int is undefined. 3e9 gives the largest int.
int NearestInt(double v)
{
    // Written as a negated comparison so that NaN, which fails every comparison, also ends here.
    if (!(v > std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (!(v < std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(std::nearbyint(v));
}

// Codes without a case give an empty text, so callers show the coordinates without a unit.
std::string UnitText(int insUnits)
{
    switch (insUnits) {
    case 1:
        return "in";
    case 2:
        return "ft";
    case 4:
        return "mm";
    case 5:
        return "cm";
    case 6:
        return "m";
    default:
        return {};
    }
}

} // namespace

TsgDrawingNavigator::TsgDrawingNavigator(QWidget* parent) : QWidget(parent)
{
    // Without tracking, Qt sends move events only while a button is held, and pointer_ would not
    // follow the mouse.
    setMouseTracking(true);
    // Qt then skips erasing the background, which relies on paintEvent covering the whole widget
    // with frame_.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TsgDrawingNavigator::~TsgDrawingNavigator() = default;

// The last snap belongs to the old graphic and is dropped with it. OnPictureChange comes last, so
// its handlers already find the view synchronised with the new extents.
void TsgDrawingNavigator::SetGraphic(std::shared_ptr<TGraphic> graphic)
{
    graphic_ = std::move(graphic);
    lastSnap_.reset();
    SyncExtents();
    InvalidateGraphic();
    DoPictureChange();
}

// Null both without a graphic and for a graphic of another kind; callers use this to tell whether
// CAD features apply.
TsgCADImage* TsgDrawingNavigator::CADImage() const
{
    return dynamic_cast<TsgCADImage*>(graphic_.get());
}

void TsgDrawingNavigator::LoadFromFile(const std::string& fileName)
{
    // Reading comes before SetGraphic, so an exception here leaves the current graphic in place.
    // The local pointer also keeps the image alive below if an OnPictureChange handler sets
    // another graphic.
    auto image = std::make_shared<TsgCADImage>(ReadCADFile(fileName));
    SetGraphic(image);
    // OnPictureChange has already been raised by now. Resolved references can change what the
    // drawing covers, hence the second synchronising and full redraw.
    ResolveReferences(image->Converter());
    image->GetExtents();
    SyncExtents();
    InvalidateGraphic();
}

// Forgets the view history and the last snap only; the graphic and the current view stay.
void TsgDrawingNavigator::Clear()
{
    history_.clear();
    lastSnap_.reset();
}

void TsgDrawingNavigator::DoPictureChange()
{
    if (OnPictureChange)
        OnPictureChange(this);
}

// Brings view_ in line with the graphic and the widget size, either of which may have changed
// since the last call. It raises no event and schedules no repaint; that is left to the caller.
void TsgDrawingNavigator::SyncExtents()
{
    TFRect e = graphic_ ? graphic_->Extents() : TFRect{};
    if (!(e == view_.Extents()))
        view_.SetExtents(e);
    view_.SetClientSize(width(), height());
    if (TsgCADImage* image = CADImage())
        image->SetDrawRect(view_.PictureRect2D());
}

void TsgDrawingNavigator::SetScale(double value)
{
    AlterScale(value, true, {width() / 2, height() / 2});
}

void TsgDrawingNavigator::SetPictureRect2D(const TF2DRect& rect)
{
    SyncExtents();
    // Read after SyncExtents, which may itself touch the view, so that only a scale change made by
    // the new rectangle is reported.
    double before = view_.Scale();
    view_.SetPictureRect2D(rect);
    ViewChanged(view_.Scale() != before, true);
}

TPoint TsgDrawingNavigator::PictureRectCenter() const
{
    TRect r = PictureRect();
    // Summed in 64 bits because a strongly enlarged picture has huge edges: 2,000,000,000 and
    // 2,100,000,000 add up to more than an int holds, though their middle fits.
    return {static_cast<int>((static_cast<int64_t>(r.Left) + r.Right) / 2),
            static_cast<int>((static_cast<int64_t>(r.Top) + r.Bottom) / 2)};
}

// Zooms about the given widget position; when view_ refuses the change, nothing is repainted or
// raised and the result is false.
bool TsgDrawingNavigator::AlterScale(double factor, bool absolute, TPoint position)
{
    SyncExtents();
    IncludeState(dnsZooming);
    bool done = view_.AlterScale(factor, absolute, position.X, position.Y);
    ExcludeState(dnsZooming);
    if (done)
        ViewChanged(true, false);
    return done;
}

void TsgDrawingNavigator::FitToSize()
{
    SyncExtents();
    IncludeState(dnsSetView);
    view_.Fit();
    // Cleared before ViewChanged, so UpdateScrollBars does record the fitted view in the history.
    ExcludeState(dnsSetView);
    ViewChanged(true, false);
}

// Shows the saved model view; true only when that worked. Without a usable viewport, or on a paper
// layout, it fits the whole drawing instead and returns false.
bool TsgDrawingNavigator::OpenVPort()
{
    SyncExtents();
    TsgCADImage* image = CADImage();
    TsgDXFVport* vport = image ? image->Converter().ActiveVPort() : nullptr;
    if (!vport || !(vport->ViewHeight > 0) || !image->CurrentLayout().IsModel()) {
        FitToSize();
        return false;
    }
    // The viewport centre is stored unrotated, while the view works in the image's rotated
    // coordinates.
    TFPoint center = FMatTransform(image->RotationMatrix(), vport->ViewCenter);
    IncludeState(dnsSetView);
    bool done = view_.ShowView(center, vport->ViewHeight);
    ExcludeState(dnsSetView);
    if (!done) {
        FitToSize();
        return false;
    }
    ViewChanged(true, false);
    return true;
}

TFRect TsgDrawingNavigator::VPortRect() const
{
    TsgCADImage* image = CADImage();
    TsgDXFVport* vport = image ? image->Converter().ActiveVPort() : nullptr;
    if (!vport)
        return {};
    // A viewport is found only through an image, so image cannot be null here.
    return TCadBox::FromFRect(vport->ViewRect()).Transformed(image->RotationMatrix()).ToFRect();
}

void TsgDrawingNavigator::MovePictureRect(int dx, int dy)
{
    MovePictureRect2D(dx, dy);
}

bool TsgDrawingNavigator::MovePictureRect2D(double dx, double dy)
{
    if (dx == 0 && dy == 0)
        return false;
    SyncExtents();
    IncludeState(dnsMoving);
    view_.Move(dx, dy);
    // Called while dnsMoving is still set, unlike in the zooming methods, so that the many small
    // steps of a pan leave no history entries.
    ViewChanged(false, true);
    ExcludeState(dnsMoving);
    return true;
}

bool TsgDrawingNavigator::ShowRect(const TFRect& rect)
{
    SyncExtents();
    IncludeState(dnsSetView);
    bool done = view_.ShowRect(rect);
    ExcludeState(dnsSetView);
    if (done)
        ViewChanged(true, false);
    return done;
}

bool TsgDrawingNavigator::ZoomRect(const TRect& screenRect)
{
    SyncExtents();
    TFPoint a = view_.ScreenToDrawing(screenRect.Left, screenRect.Top);
    TFPoint b = view_.ScreenToDrawing(screenRect.Right, screenRect.Bottom);
    return ShowRect(TCadBox::Of(a.X, a.Y, b.X, b.Y).ToFRect());
}

bool TsgDrawingNavigator::Snapping() const
{
    return CADImage() && SelectionMatrixMode == smEnabled && !SnapMask.Disabled();
}

TFPoint TsgDrawingNavigator::GetDrawingCoords(int x, int y, std::string& units)
{
    SyncExtents();
    return GetDrawingCoordsAt(view_.ScreenToDrawing(x, y), units);
}

// Fills in the unit and returns the snapped point, or p itself when snapping is off or finds
// nothing. The result stays in lastSnap_, from which paintEvent draws the square.
TFPoint TsgDrawingNavigator::GetDrawingCoordsAt(const TFPoint& p, std::string& units)
{
    SyncExtents();
    TsgCADImage* image = CADImage();
    units = image ? UnitText(image->Converter().InsUnits) : std::string();
    if (!Snapping()) {
        lastSnap_.reset();
        return p;
    }
    // Turns the snap distance from pixels into drawing units: 10 pixels at scale 4 reach 2.5
    // units. A scale of zero gives radius 0 instead of a division by zero.
    double radius = view_.Scale() > 0 ? SnapDistance / view_.Scale() : 0;
    lastSnap_ = image->Snap(p, radius, SnapMask, SnapFrom ? &*SnapFrom : nullptr);
    if (SnapHideCursor)
        update();
    if (lastSnap_)
        return {lastSnap_->X, lastSnap_->Y, lastSnap_->Z};
    return p;
}

TPoint TsgDrawingNavigator::GetPoint(const TFPoint& p) const
{
    double x, y;
    view_.DrawingToScreen(p, x, y);
    return {NearestInt(x), NearestInt(y)};
}

void TsgDrawingNavigator::BeginUpdate()
{
    ++updateCount_;
}

// Calls nest: after two BeginUpdate calls only the second EndUpdate repaints, once, and only if
// something asked for it meanwhile. A surplus EndUpdate is ignored.
void TsgDrawingNavigator::EndUpdate()
{
    if (updateCount_ > 0 && --updateCount_ == 0 && updatePending_) {
        updatePending_ = false;
        update();
    }
}

void TsgDrawingNavigator::IncludeState(int state)
{
    // states_ has 16 bits, one per state number (state 3 is the bit 0x0008); numbers outside 0 to
    // 15 are ignored.
    if (state >= 0 && state <= 15)
        states_ = static_cast<uint16_t>(states_ | (1u << state));
}

void TsgDrawingNavigator::ExcludeState(int state)
{
    if (state >= 0 && state <= 15)
        states_ = static_cast<uint16_t>(states_ & ~(1u << state));
}

// Skips a view equal to the newest entry, so repeated notifications add nothing; an equal view
// further back does not count. Beyond MaxViewHistory the oldest entry goes.
void TsgDrawingNavigator::AddViewToHistory()
{
    TNavigatorView v{view_.Scale(), view_.PictureRect2D()};
    if (!history_.empty() && history_.back().Scale == v.Scale &&
        history_.back().PictureRect == v.PictureRect)
        return;
    history_.push_back(v);
    if (history_.size() > MaxViewHistory)
        history_.erase(history_.begin());
}

// Records the current view in the history, unless a pan or a view being set is in progress.
void TsgDrawingNavigator::UpdateScrollBars()
{
    if (!HasState(dnsMoving) && !HasState(dnsSetView))
        AddViewToHistory();
}

void TsgDrawingNavigator::ViewChanged(bool scaleChanged, bool moved)
{
    // Centres each axis on which the picture is smaller than the widget: 200 pixels wide at Left 0
    // in a width of 800 moves by (800 - 200) / 2 - 0 = 300. Pure moves are not centred, or a small
    // picture could not be dragged. This must precede SetDrawRect, which needs the final
    // rectangle.
    if (CenterAlignment && scaleChanged) {
        TF2DRect r = view_.PictureRect2D();
        double dx = r.Right - r.Left < width() ? (width() - (r.Right - r.Left)) / 2 - r.Left : 0;
        double dy = r.Bottom - r.Top < height() ? (height() - (r.Bottom - r.Top)) / 2 - r.Top : 0;
        view_.Move(dx, dy);
    }
    if (TsgCADImage* image = CADImage())
        image->SetDrawRect(view_.PictureRect2D());
    InvalidateDrawing();
    if (moved && OnPictureMove)
        OnPictureMove(this);
    if (scaleChanged && OnChangeScale)
        OnChangeScale(this);
    UpdateScrollBars();
}

// Gives the frame to draw on. What is drawn there lasts until the next rendering replaces frame_
// with a copy of back_.
QImage* TsgDrawingNavigator::Canvas()
{
    if (frame_.size() != size()) {
        frame_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
        frame_.fill(ToQColor(Color));
        drawingDirty_ = true;
    }
    // An OnPaint handler calls this during painting; scheduling an update then would make the
    // widget repaint endlessly.
    if (!painting_) {
        if (updateCount_ > 0)
            updatePending_ = true;
        else
            update();
    }
    return &frame_;
}

void TsgDrawingNavigator::InvalidateDrawing()
{
    drawingDirty_ = true;
    if (updateCount_ > 0)
        updatePending_ = true;
    else
        update();
}

// Unlike InvalidateDrawing, this also rules out reusing the pixels in back_, so the next rendering
// draws everything.
void TsgDrawingNavigator::InvalidateGraphic()
{
    contentDirty_ = true;
    InvalidateDrawing();
}

// Joins the graphic's address and the settings that affect its look. Comparing it with backKey_
// reveals settings changed without any call to the navigator. The separator keeps 1, 23 apart from
// 12, 3.
std::string TsgDrawingNavigator::DrawingKey() const
{
    std::string key;
    auto add = [&key](auto value) {
        key += std::to_string(value);
        key += '/';
    };
    add(reinterpret_cast<uintptr_t>(graphic_.get()));
    add(Color);
    if (const TsgCADImage* i = CADImage()) {
        add(i->Generation());
        add(i->DrawMode);
        add(i->BackgroundColor);
        add(i->DefaultColor);
        add(i->IsShowLineWeight);
        add(i->UseWinEllipse);
        add(i->DrawHatches);
        add(i->CustomDraw);
    }
    return key;
}

void TsgDrawingNavigator::RenderDrawing()
{
    QSize size = this->size();
    TNavigatorView now{view_.Scale(), view_.PictureRect2D()};
    TsgCADImage* image = CADImage();
    QColor background = ToQColor(image ? image->BackgroundColor : Color);
    double dx = now.PictureRect.Left - backView_.PictureRect.Left;
    double dy = now.PictureRect.Top - backView_.PictureRect.Top;
    // A pure move by whole pixels reuses what is drawn and draws the uncovered strips only.
    std::string key = DrawingKey();
    if (key != backKey_)
        contentDirty_ = true;
    bool shift = !contentDirty_ && back_.size() == size && now.Scale == backView_.Scale &&
                 dx == std::round(dx) && dy == std::round(dy) && std::fabs(dx) < size.width() &&
                 std::fabs(dy) < size.height();
    QRegion todo(QRect(QPoint(0, 0), size));
    if (shift) {
        // back_ is already right, for example when only the frame needs restoring; paintEvent
        // still copies it afterwards.
        if (dx == 0 && dy == 0)
            return;
        QImage moved(size, QImage::Format_RGB32);
        moved.fill(background);
        QPainter mp(&moved);
        mp.drawImage(QPointF(dx, dy), back_);
        mp.end();
        back_ = moved;
        // Leaves just the uncovered strips: with dx = 10 and dy = 0, a strip 10 pixels wide at the
        // left edge.
        todo -= QRect(static_cast<int>(dx), static_cast<int>(dy), size.width(), size.height());
    } else {
        back_ = QImage(size, QImage::Format_RGB32);
    }
    backView_ = now;
    backKey_ = key;
    contentDirty_ = false;
    QPainter p(&back_);
    for (const QRect& r : todo) {
        p.fillRect(r, background);
        if (!graphic_ || !view_.HasPicture())
            continue;
        if (image) {
            image->Draw(p, now.PictureRect, QRectF(r));
            continue;
        }
        QRectF picture(now.PictureRect.Left, now.PictureRect.Top,
                       now.PictureRect.Right - now.PictureRect.Left,
                       now.PictureRect.Bottom - now.PictureRect.Top);
        // Other graphics are asked for the visible part only, its corners mapped back to drawing
        // coordinates.
        QRectF dest = picture.intersected(QRectF(r));
        if (dest.isEmpty())
            continue;
        TFPoint a = view_.ScreenToDrawing(dest.left(), dest.top());
        TFPoint b = view_.ScreenToDrawing(dest.right(), dest.bottom());
        graphic_->DrawRect(p, MakeFRect(a.X, a.Y, b.X, b.Y), dest);
    }
}

void TsgDrawingNavigator::paintEvent(QPaintEvent*)
{
    SyncExtents();
    painting_ = true;
    // Catches a changed size or setting for which nobody called an invalidating method.
    if (frame_.size() != size() || DrawingKey() != backKey_)
        drawingDirty_ = true;
    if (drawingDirty_) {
        const auto draw = [this] {
            RenderDrawing();
            frame_ = back_.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            drawingDirty_ = false;
            if (OnPaint)
                OnPaint(this);
        };
        // The frame shows what was drawn before the error.
        try {
            if (PaintGuard)
                PaintGuard(draw);
            else
                draw();
        } catch (const std::exception& e) {
            // Exceptions must not leave a Qt event handler, so they end here as a log line.
            qWarning("Drawing navigator paint failed: %s", e.what());
        } catch (...) {
            qWarning("Drawing navigator paint failed: Unknown exception");
        }
    }
    // Reached after an error too; if the flag stayed set, Canvas would no longer schedule
    // repaints.
    painting_ = false;
    QPainter p(this);
    p.drawImage(0, 0, frame_);
    if (drag_ == TDrag::Rect && dragStart_) {
        p.setPen(QPen(Qt::black, 0, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(*dragStart_, dragLast_).normalized());
    }
    if (SnapHideCursor && Snapping() && pointer_) {
        // The pointer as a cross, the snapped point as a square.
        p.setPen(QPen(Qt::black, 0));
        p.drawLine(pointer_->x() - 10, pointer_->y(), pointer_->x() + 10, pointer_->y());
        p.drawLine(pointer_->x(), pointer_->y() - 10, pointer_->x(), pointer_->y() + 10);
        if (lastSnap_) {
            TPoint s = GetPoint({lastSnap_->X, lastSnap_->Y, 0});
            p.setPen(QPen(QColor(255, 0, 255), 2));
            p.drawRect(s.X - 5, s.Y - 5, 10, 10);
        }
    }
}

void TsgDrawingNavigator::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    view_.SetClientSize(width(), height());
    InvalidateDrawing();
    UpdateScrollBars();
}

void TsgDrawingNavigator::ShowCursorShape(const QCursor& cursor)
{
    // Hides the system cursor while paintEvent draws its own cross.
    setCursor(SnapHideCursor && Snapping() ? QCursor(Qt::BlankCursor) : cursor);
}

void TsgDrawingNavigator::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    QPoint pos = event->position().toPoint();
    // Zooming by rectangle wins when both modes are on. With neither, dragStart_ stays empty,
    // which makes the move and release handlers ignore the drag.
    if (RectZooming)
        drag_ = TDrag::Rect;
    else if (MouseDragging)
        drag_ = TDrag::Pan;
    else
        return;
    dragStart_ = pos;
    dragLast_ = pos;
}

void TsgDrawingNavigator::mouseMoveEvent(QMouseEvent* event)
{
    QPoint pos = event->position().toPoint();
    pointer_ = pos;
    if (SnapHideCursor && Snapping())
        update();
    if (!dragStart_)
        return;
    // Pans by the distance since the previous event, which is why dragLast_ is updated only
    // afterwards.
    if (drag_ == TDrag::Pan)
        MovePictureRect(pos.x() - dragLast_.x(), pos.y() - dragLast_.y());
    else
        update();
    dragLast_ = pos;
}

void TsgDrawingNavigator::mouseReleaseEvent(QMouseEvent* event)
{
    if (!dragStart_ || event->button() != Qt::LeftButton)
        return;
    QPoint start = *dragStart_;
    QPoint end = event->position().toPoint();
    TDrag drag = drag_;
    // The drag ends before ZoomRect runs, so its event handlers and the next paint no longer see a
    // rubber band.
    dragStart_.reset();
    drag_ = TDrag::None;
    if (drag == TDrag::Rect) {
        QRect r = QRect(start, end).normalized();
        // Anything under 4 pixels either way counts as a click, not a rectangle. QRect's right()
        // is left + width - 1, so 1 is added: left 10 and width 5 pass on 10 and 15.
        if (r.width() >= 4 && r.height() >= 4)
            ZoomRect({r.left(), r.top(), r.right() + 1, r.bottom() + 1});
        update();
    }
}

void TsgDrawingNavigator::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    if (AutoFocus)
        setFocus(Qt::MouseFocusReason);
}

void TsgDrawingNavigator::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // Removes the cross and also the snap square, which is drawn only while the pointer is inside.
    pointer_.reset();
    if (SnapHideCursor)
        update();
}

} // namespace tarn
