/*
 * Paints two button icons in code. Each public function hands its drawing steps to PaintGlyph,
 * which prepares the pixmap and scales the painter, so the steps keep the same coordinates
 * whatever side is asked for.
 */
#include "takeoff/ScaleGlyphs.h"

#include <QPainter>
#include <QPixmap>
#include <functional>

namespace tarn {

namespace {

// Draws on a transparent square in a 32 × 32 design space.
QIcon PaintGlyph(int side, const std::function<void(QPainter&)>& paint)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // At side 48 the factor is 1.5, so pen widths grow along with the shapes.
    p.scale(side / 32.0, side / 32.0);
    paint(p);
    // Painting ends before the icon is made, so the pixmap is no longer in use by the painter when
    // it is handed over.
    p.end();
    return QIcon(pixmap);
}

} // namespace

QIcon DigitizeScaleGlyph(int side)
{
    return PaintGlyph(side, [](QPainter& p) {
        // Ruler.
        p.setPen(QPen(QColor(120, 90, 30), 1));
        p.setBrush(QColor(240, 200, 90));
        p.drawRect(QRectF(2.5, 18.5, 27, 9));
        // Nine ticks, 3 units apart, run from x 4.5 to 28.5; the even ones are 5 units long, the
        // odd ones 3.
        for (int i = 0; i <= 8; ++i) {
            const double x = 4.5 + i * 3;
            p.drawLine(QPointF(x, 18.5), QPointF(x, i % 2 == 0 ? 23.5 : 21.5));
        }
        // Dimension line with its two picked points.
        p.setPen(QPen(QColor(0, 90, 170), 1.5));
        p.drawLine(QPointF(5, 10), QPointF(27, 10));
        p.drawLine(QPointF(5, 5), QPointF(5, 15));
        p.drawLine(QPointF(27, 5), QPointF(27, 15));
        // The dots are painted last so that they cover the crossings at both ends of the line.
        p.setBrush(QColor(200, 30, 30));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(5, 10), 2.5, 2.5);
        p.drawEllipse(QPointF(27, 10), 2.5, 2.5);
    });
}

QIcon ManualScaleGlyph(int side)
{
    return PaintGlyph(side, [](QPainter& p) {
        p.setPen(QPen(QColor(70, 70, 70), 1));
        p.setBrush(QColor(225, 228, 232));
        p.drawRoundedRect(QRectF(5.5, 1.5, 21, 29), 2, 2);
        p.setBrush(QColor(200, 235, 200));
        p.drawRect(QRectF(8.5, 4.5, 15, 6));
        p.setBrush(QColor(90, 90, 90));
        p.setPen(Qt::NoPen);
        // The last key spans x 19.5 to 23.5 and y 25.9 to 28.9, so the grid ends flush with the
        // display's right edge and inside the body.
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 3; ++col)
                p.drawRect(QRectF(8.5 + col * 5.5, 13 + row * 4.3, 4, 3));
    });
}

} // namespace tarn
