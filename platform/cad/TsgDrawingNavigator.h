#pragma once
// The pan and zoom viewer of a CAD graphic. It keeps the view (TCadView: scale in screen
// pixels per drawing unit, picture rectangle in client pixels), draws the graphic into a
// back buffer that is reused while only the position changes, and offers the owner a
// canvas (the frame shown) to draw on in OnPaint. Drawing coordinates are those of the
// graphic (rotated drawing coordinates of a CAD image, Y up); screen values are client
// pixels. With RectZooming a left drag zooms to the dragged rectangle; with MouseDragging a
// left drag moves the picture. Object snap: GetDrawingCoords snaps to the entities of a CAD
// image within SnapDistance pixels when SnapMask allows it.

#include "platform/cad/CadView.h"
#include "platform/cad/TsgCADImage.h"
#include "platform/core/Object.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarn {

// States of the navigator (bit positions; values above 15 are not states).
enum TsgNavigatorState : uint8_t { dnsZooming, dnsMoving, dnsSclollChanging, dnsSetView };

// How snapping runs: smEnabled snaps in GetDrawingCoords, smMatrixOnly keeps the index
// ready while the snap mask is being changed but does not snap, smDisabled does neither.
enum TsgSelectionMatrixMode : uint8_t { smDisabled, smEnabled, smMatrixOnly };

struct TNavigatorView {
    double Scale = 0;
    TF2DRect PictureRect;
};

class TsgDrawingNavigator : public QWidget, public TObject {
    Q_OBJECT
public:
    static constexpr size_t MaxViewHistory = 50;

    explicit TsgDrawingNavigator(QWidget* parent = nullptr);
    ~TsgDrawingNavigator() override;

    const std::shared_ptr<TGraphic>& Graphic() const { return graphic_; }
    // Shows another graphic (none to empty the navigator) and raises the picture change.
    void SetGraphic(std::shared_ptr<TGraphic> graphic);
    // The graphic when it is a CAD image, else none.
    TsgCADImage* CADImage() const;
    // Reads a CAD file into a new image that becomes the graphic; its references are
    // resolved after the picture change, with what that bound. Raises eCADReadException.
    virtual void LoadFromFile(const std::string& fileName);
    // Forgets the view history and the last snap.
    void Clear();

    const TCadView& View() const { return view_; }
    double Scale() const { return view_.Scale(); }
    // Sets the scale about the client's centre.
    void SetScale(double value);
    TF2DRect PictureRect2D() const { return view_.PictureRect2D(); }
    void SetPictureRect2D(const TF2DRect& rect);
    TRect PictureRect() const { return view_.PictureRect(); }
    TPoint PictureRectCenter() const;

    virtual bool AlterScale(double factor, bool absolute, TPoint position);
    virtual void FitToSize();
    // Shows the active viewport's view, fitted by its height, centred on its centre; false
    // (and the whole drawing fitted) when the drawing has no saved view.
    virtual bool OpenVPort();
    void MovePictureRect(int dx, int dy);
    bool MovePictureRect2D(double dx, double dy);
    // Shows a drawing rectangle as large as fits.
    virtual bool ShowRect(const TFRect& rect);
    // Zooms so that a client rectangle fills the view.
    bool ZoomRect(const TRect& screenRect);

    // The drawing point under a client pixel, snapped when snapping is on; units receive
    // the drawing's unit ("mm", "in", ...; empty when unknown).
    TFPoint GetDrawingCoords(int x, int y, std::string& units);
    // The same for a drawing point: the snap is measured from the point itself, not from the
    // pixel it falls in, which may lie nearer to another entity's point.
    TFPoint GetDrawingCoordsAt(const TFPoint& p, std::string& units);
    // Client pixel of a drawing point in this view.
    TPoint GetPoint(const TFPoint& p) const;
    // The drawing rectangle of the active viewport's view, rotated as the image is.
    TFRect VPortRect() const;

    // Suspends repainting; the last EndUpdate repaints once when something changed.
    void BeginUpdate();
    void EndUpdate();

    bool HasState(TsgNavigatorState state) const { return (states_ & (1u << state)) != 0; }
    void IncludeState(int state);
    void ExcludeState(int state);

    const std::vector<TNavigatorView>& ViewHistory() const { return history_; }

    // The frame shown, in client pixels: the drawing, with what the owner drew on it since
    // the last repaint of the drawing. Reading it schedules a paint.
    QImage* Canvas();
    // The frame is made again from the drawing and OnPaint raised at the next paint (the
    // owner's drawing changed).
    void InvalidateDrawing();
    // The graphic changed (layers, layout, colours): it is drawn again at the next paint.
    void InvalidateGraphic();

    const std::optional<TFClosestPoint>& LastSnap() const { return lastSnap_; }

    // Settings.
    bool AutoFocus = false;       // take the keyboard focus when the mouse enters
    bool CenterAlignment = false; // keep a picture smaller than the view centred
    bool MouseDragging = false;
    bool RectZooming = false;
    float ZoomInChange = 1.2f;
    float ZoomOutChange = 0.8333333f;
    bool ScalingOnMouseWheel = true;
    TColor Color = clWhite; // the client area outside a graphic
    TObjectSnapMask SnapMask{osDisabled};
    int SnapDistance = 48; // pixels
    bool SnapHideCursor = false;
    TsgSelectionMatrixMode SelectionMatrixMode = smDisabled;
    // The last point of the line being drawn, for perpendicular snapping.
    std::optional<TFPoint> SnapFrom;

    // Events (sender: the navigator). OnPaint runs in every paint of the drawing, with the
    // canvas ready to draw on.
    TNotifyEvent OnPaint;
    // Runs the drawing part of a paint (the frame made from the drawing, then OnPaint). Qt's
    // event loop must not see an exception, so the owner sets this to catch one and report it
    // after the paint; without it, or when it lets one out, the error goes to the log.
    std::function<void(const std::function<void()>& draw)> PaintGuard;
    TNotifyEvent OnPictureChange;
    TNotifyEvent OnPictureMove;
    TNotifyEvent OnChangeScale;

protected:
    // The graphic was replaced; the base raises OnPictureChange.
    virtual void DoPictureChange();
    // Runs after every change of the view; the base records the view in the history
    // unless moving or setting a view.
    virtual void UpdateScrollBars();
    virtual QRect ClientRect() const { return rect(); }
    void AddViewToHistory();
    // The view changed: repaint, raise the events, update the scroll bars.
    void ViewChanged(bool scaleChanged, bool moved);
    // The cursor shown; while the object snap hides the cursor it is drawn by the navigator.
    void ShowCursorShape(const QCursor& cursor);
    bool Snapping() const;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    enum class TDrag { None, Rect, Pan };

    void RenderDrawing();
    std::string DrawingKey() const;
    // Takes the graphic's extents and the client size into the view.
    void SyncExtents();

    std::shared_ptr<TGraphic> graphic_;
    TCadView view_;
    QImage back_;  // the drawing as last rendered
    QImage frame_; // what is shown: the drawing and the owner's drawing
    TNavigatorView backView_;
    // What the back buffer was drawn from: the graphic, its change count and its settings.
    std::string backKey_;
    QSize backSize_;
    bool drawingDirty_ = true;
    bool contentDirty_ = true;
    bool painting_ = false;
    int updateCount_ = 0;
    bool updatePending_ = false;
    uint16_t states_ = 0;
    std::vector<TNavigatorView> history_;
    std::optional<TFClosestPoint> lastSnap_;
    std::optional<QPoint> pointer_;
    // Mouse drags of the navigator itself.
    TDrag drag_ = TDrag::None;
    std::optional<QPoint> dragStart_;
    QPoint dragLast_;
};

} // namespace tarn
