/*
 * Draws one antialiased ring pixmap for each of four icon sizes and gathers them in a QIcon.
 */
#include "widgets/HelpGlyph.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace tarn {

namespace {

QPixmap LifeRing(int side)
{
    QPixmap ring(side, side);
    ring.fill(Qt::transparent);
    QPainter p(&ring);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF outer(0.5, 0.5, side - 1.0, side - 1.0);
    const double band = side * 0.27;
    const QRectF inner = outer.adjusted(band, band, -band, -band);
    QPainterPath shape;
    // The default odd-even fill rule leaves the inner circle empty, so the path is the band alone,
    // both as fill and as clip.
    shape.addEllipse(outer);
    shape.addEllipse(inner);
    p.fillPath(shape, Qt::white);
    // Red segments on the diagonals, white ones above, below and beside the middle.
    p.setClipPath(shape);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(214, 40, 40));
    // Angles are sixteenths of a degree. Each segment spans 46 degrees, the first from 22 to 68,
    // centred on 45.
    for (int k = 0; k < 4; ++k)
        p.drawPie(outer.adjusted(-1, -1, 1, 1), (22 + 90 * k) * 16, 46 * 16);
    p.setClipping(false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(72, 72, 72), side >= 24 ? 1.5 : 1.0));
    p.drawEllipse(outer);
    p.drawEllipse(inner);
    return ring;
}

} // namespace

QIcon HelpGlyph()
{
    QIcon icon;
    for (const int side : {16, 20, 24, 32})
        icon.addPixmap(LifeRing(side));
    return icon;
}

} // namespace tarn
