/*
 * Draws the layer symbols with QPainter and fills image lists with them. LayerResourceImage picks
 * a paint function by name and runs it on a white square; LoadLayerImages goes through the names
 * in a fixed order and adds the results with white as the mask colour. Positions in the list
 * therefore follow the order of the name table, which has to match TLayerImage.
 */
#include "display/layers/LayerImages.h"

#include "display/ScreenFunctions.h"

#include <QPainter>
#include <QPainterPath>

namespace tarn {
namespace {

constexpr int kSide = 20;

void PaintBulb(QPainter& p, const QColor& glass, bool rays)
{
    p.setPen(QPen(QColor(64, 64, 64), 1));
    p.setBrush(glass);
    p.drawEllipse(QRectF(5, 2, 10, 10));
    p.setBrush(QColor(160, 160, 160));
    p.drawRect(QRectF(7.5, 12, 5, 4));
    p.drawLine(QPointF(8, 17.5), QPointF(12, 17.5));
    if (rays) {
        p.setPen(QPen(QColor(230, 160, 0), 1));
        p.drawLine(QPointF(1, 7), QPointF(3, 7));
        p.drawLine(QPointF(17, 7), QPointF(19, 7));
        p.drawLine(QPointF(10, 0), QPointF(10, 1));
        p.drawLine(QPointF(2.5, 2), QPointF(4, 3.5));
        p.drawLine(QPointF(17.5, 2), QPointF(16, 3.5));
    }
}

void PaintFlake(QPainter& p, const QColor& colour)
{
    p.setPen(QPen(colour, 1.5));
    const QPointF c(10, 10);
    // Each long line runs through the centre, so three turns of 60 degrees give six arms.
    for (int i = 0; i < 3; ++i) {
        QTransform t;
        // QTransform applies the latest call first: points turn about the origin and then move to
        // the centre at 10, 10.
        t.translate(c.x(), c.y());
        t.rotate(60.0 * i);
        p.setTransform(t);
        p.drawLine(QPointF(-8, 0), QPointF(8, 0));
        p.drawLine(QPointF(5, 0), QPointF(7, -2));
        p.drawLine(QPointF(5, 0), QPointF(7, 2));
        p.drawLine(QPointF(-5, 0), QPointF(-7, -2));
        p.drawLine(QPointF(-5, 0), QPointF(-7, 2));
    }
    p.resetTransform();
}

void PaintSun(QPainter& p)
{
    p.setPen(QPen(QColor(230, 150, 0), 1.5));
    p.setBrush(QColor(255, 200, 40));
    p.drawEllipse(QRectF(6, 6, 8, 8));
    for (int i = 0; i < 8; ++i) {
        QTransform t;
        t.translate(10, 10);
        t.rotate(45.0 * i);
        // setTransform replaces the previous matrix, so the turns do not add up: i = 2 draws its
        // ray at 90 degrees.
        p.setTransform(t);
        p.drawLine(QPointF(6, 0), QPointF(9, 0));
    }
    p.resetTransform();
}

void PaintClose(QPainter& p)
{
    p.setPen(QPen(QColor(64, 64, 64), 2));
    p.drawLine(QPointF(5, 5), QPointF(15, 15));
    p.drawLine(QPointF(15, 5), QPointF(5, 15));
}

} // namespace

QImage LayerResourceImage(const std::string& name)
{
    QImage image(kSide, kSide, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (name == "BULB_OFF")
        PaintBulb(p, QColor(200, 200, 200), false);
    else if (name == "BULB_ON")
        PaintBulb(p, QColor(255, 230, 60), true);
    else if (name == "THAWED")
        PaintSun(p);
    else if (name == "FROZEN")
        PaintFlake(p, QColor(30, 110, 220));
    else if (name == "CLOSEPANEL")
        PaintClose(p);
    return image;
}

void LoadLayerImages(TImageList& list, int count)
{
    static const char* const names[] = {"BULB_OFF", "BULB_ON", "THAWED", "FROZEN", "CLOSEPANEL"};
    list.SetSize(kSide, kSide);
    // The second limit keeps a larger count inside the table; a count of 4 leaves out the close
    // symbol.
    for (int i = 0; i < count && i < 5; ++i)
        list.AddMasked(LayerResourceImage(names[i]), clWhite);
    ResampleImagesForDpi(list, 96, -1, false);
}

} // namespace tarn
