#pragma once
// The drawing area of the raster viewer. It shows a back buffer (Canvas) of its own size: the
// viewer renders the page into it and the owner draws the takeoff on it, also between paints
// (rubber bands and highlights drawn twice in an inverting mode erase themselves, as on a
// screen). A paint event renders only when the picture was invalidated; otherwise it shows the
// buffer as it is.
//
// The page layer is kept apart from what the owner draws, so that panning can move the page
// layer and render only the newly exposed strips.

#include "display/TarnCursors.h"
#include "display/ViewerTypes.h"
#include "platform/core/Object.h"

#include <QImage>
#include <QWidget>
#include <functional>

class QMenu;

namespace tarn {

class TTarnPaintBox : public QWidget, public TObject {
    Q_OBJECT
public:
    explicit TTarnPaintBox(QWidget* parent = nullptr);

    // What the viewer paints (the box is its sender); runs inside a paint event when the
    // picture was invalidated.
    std::function<void()> OnRender;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

    // The buffer shown on the screen, in paint-box pixels. Reading it schedules a repaint so
    // that what is drawn on it appears.
    QImage& Canvas();
    // The page layer (no takeoff on it), sized like the box.
    QImage& PageLayer()
    {
        EnsureBuffers();
        return fPage;
    }
    // Makes the canvas the page layer again (before the owner draws the takeoff on it).
    void ComposeFromPage() { fCanvas = fPage; }

    // Renders at the next paint event.
    void InvalidatePicture();
    // Shows the canvas again without rendering.
    void ShowCanvas();

    TCursor CursorId() const { return fCursorId; }
    void SetCursorId(TCursor id);

    QMenu* PopupMenu() const { return fPopup; }
    void SetPopupMenu(QMenu* menu) { fPopup = menu; }
    bool AutoPopup() const { return fAutoPopup; }
    void SetAutoPopup(bool value) { fAutoPopup = value; }

    // The colour outside the page (the viewer's).
    QColor Color() const { return fColor; }
    void SetColor(const QColor& c) { fColor = c; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void EnsureBuffers();

    QImage fCanvas;
    QImage fPage;
    bool fNeedsRender = true;
    // Rendering inside a paint event: the canvas is shown when it ends, no repaint is needed.
    bool fRendering = false;
    bool fRenderErrorShown = false;
    TCursor fCursorId = crDefault;
    // Not owned; the viewer drops it when the menu is destroyed.
    QMenu* fPopup = nullptr;
    bool fAutoPopup = true;
    QColor fColor;
};

} // namespace tarn
