#pragma once
// TTarnCADPaintBox: the page box of the print preview. It shows the source rectangle of a
// drawing in its destination rectangle through its mapping (TCADPageMapping), painted by its
// owner (OnPaint), and pans the source when the user drags over it. White, 105 x 105 pixels
// when created.

#include "platform/core/Object.h"
#include "ui/CADPageMapping.h"

#include <QPoint>
#include <QWidget>
#include <functional>

namespace tarn {

class TTarnCADPaintBox : public QWidget, public TObject {
    Q_OBJECT
public:
    explicit TTarnCADPaintBox(QWidget* parent = nullptr);

    TCADPageMapping& Mapping() { return mapping_; }
    const TCADPageMapping& Mapping() const { return mapping_; }
    void SetDrawingRect(const TFRect& r) { mapping_.SetDrawingRect(r); }
    void SetSourceRect(const TFRect& r) { mapping_.SetSourceRect(r); }
    void SetDestRect(const TRect& r) { mapping_.SetDestRect(r); }
    TPoint PrintDrawingToScreen(const TTarnRealPoint& p, bool rotated) const
    {
        return mapping_.PrintDrawingToScreen(p, rotated);
    }
    // Where the last drag started, in box pixels; (-1, -1) before the first.
    QPoint PanStart() const { return panStart_; }

    // Paints the page with a painter on the box.
    std::function<void(QPainter& painter)> OnPaint;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TCADPageMapping mapping_;
    QPoint panStart_{-1, -1};
};

} // namespace tarn
