/*
 * Paints the preview's button pictures in code instead of loading image files. PreviewGlyph scales
 * a painter so that the square icon spans 0 to 1 in both directions, and Paint then draws the
 * requested picture in those fractions, sharing helpers for the sheet, the printer, the arrow and
 * lettering. Pen widths are fractions of the icon too, so a picture keeps its proportions at any
 * size; only Text leaves this system, because font sizes are whole pixels. The painter's pen and
 * brush carry over from step to step, so the order of the drawing calls matters.
 */
#include "ui/fAdvPrintPrvwGlyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace tarn {

namespace {

// A sheet of paper with a folded corner, in the unit square scaled by the painter.
void Sheet(QPainter& p, const QRectF& r)
{
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    // The fold is measured by the width in both directions, which keeps its edge at 45 degrees on
    // a tall sheet.
    path.lineTo(r.right() - r.width() * 0.3, r.top());
    path.lineTo(r.right(), r.top() + r.width() * 0.3);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    // Filled first and outlined after, so the white does not cover the inner half of the line. The
    // outline takes the caller's pen.
    p.fillPath(path, Qt::white);
    p.drawPath(path);
}

void Printer(QPainter& p)
{
    p.drawRect(QRectF(0.15, 0.1, 0.7, 0.3));
    // The body starts where the upper sheet ends, at 0.4, and the lower sheet is painted last so
    // that it seems to come out in front.
    p.fillRect(QRectF(0.05, 0.4, 0.9, 0.35), QColor(120, 120, 130));
    p.drawRect(QRectF(0.05, 0.4, 0.9, 0.35));
    p.fillRect(QRectF(0.2, 0.6, 0.6, 0.3), Qt::white);
    p.drawRect(QRectF(0.2, 0.6, 0.6, 0.3));
}

void Text(QPainter& p, const QRectF& r, const QString& text, double size, bool bold = true)
{
    // The unit scaling is dropped for the text, since a pixel size below 1 is not possible; save
    // and restore bring it back for the drawing that follows.
    p.save();
    p.resetTransform();
    // The width serves for both directions, which relies on the icon being square.
    const double side = p.device()->width();
    QFont font("DejaVu Sans");
    // At a side of 40 a size of 0.3 gives 12 pixels; small icons stop at 6.
    font.setPixelSize(std::max(6, static_cast<int>(size * side)));
    font.setBold(bold);
    p.setFont(font);
    p.drawText(QRectF(r.x() * side, r.y() * side, r.width() * side, r.height() * side),
               Qt::AlignCenter, text);
    p.restore();
}

// A quarter-circle arrow, counter-clockwise or clockwise.
void TurnArrow(QPainter& p, bool ccw)
{
    const QRectF circle(0.2, 0.2, 0.6, 0.6);
    // Qt counts arcs in sixteenths of a degree from three o'clock, positive counter-clockwise.
    // From 0 by +270 or from 180 by -270 both finish at six o'clock, after three quarters of the
    // circle.
    p.drawArc(circle, (ccw ? 0 : 180) * 16, 270 * 16 * (ccw ? 1 : -1));
    // Both arcs end at the bottom of the circle; the head points the way of the turn.
    const QPointF tip(0.5, 0.8);
    // At the bottom of the circle a counter-clockwise turn moves to the right, so its head opens
    // to the left; the other is mirrored.
    const double dir = ccw ? 1 : -1;
    const QPointF head[] = {tip + QPointF(-0.12 * dir, -0.12), tip,
                            tip + QPointF(-0.12 * dir, 0.12)};
    p.drawPolyline(head, 3);
}

void Paint(QPainter& p, TPreviewGlyph glyph)
{
    const QColor ink(40, 60, 110);
    p.setPen(QPen(ink, 0.06, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    switch (glyph) {
    case TPreviewGlyph::Print:
        Printer(p);
        break;
    case TPreviewGlyph::PrintToFile:
        Sheet(p, QRectF(0.15, 0.05, 0.7, 0.9));
        // A pen made from a colour alone is one unit wide, here the whole icon. That does no harm
        // to text, but a line drawn after this would need its own width.
        p.setPen(QColor(190, 30, 30));
        Text(p, QRectF(0.1, 0.35, 0.8, 0.4), "PDF", 0.28);
        break;
    case TPreviewGlyph::PrintSetup:
        Printer(p);
        // Set only after the printer is drawn, because drawRect fills with the current brush.
        p.setBrush(QColor(230, 180, 40));
        p.drawEllipse(QPointF(0.78, 0.78), 0.18, 0.18);
        break;
    case TPreviewGlyph::PrintOptions:
        Sheet(p, QRectF(0.15, 0.05, 0.7, 0.9));
        Text(p, QRectF(0.1, 0.3, 0.8, 0.4), "1.2", 0.3);
        break;
    case TPreviewGlyph::Margins:
        Sheet(p, QRectF(0.1, 0.05, 0.8, 0.9));
        p.setPen(QPen(QColor(190, 30, 30), 0.04, Qt::DashLine));
        p.drawRect(QRectF(0.25, 0.2, 0.5, 0.6));
        break;
    case TPreviewGlyph::Orientation:
        Sheet(p, QRectF(0.05, 0.1, 0.5, 0.75));
        Sheet(p, QRectF(0.3, 0.45, 0.65, 0.45));
        break;
    case TPreviewGlyph::Font:
        Text(p, QRectF(0, 0, 1, 1), "A", 0.8, false);
        break;
    case TPreviewGlyph::RotateCCW:
        TurnArrow(p, true);
        break;
    case TPreviewGlyph::RotateCW:
        TurnArrow(p, false);
        break;
    case TPreviewGlyph::Border:
        p.setPen(QPen(Qt::black, 0.08));
        p.drawRect(QRectF(0.12, 0.12, 0.76, 0.76));
        break;
    case TPreviewGlyph::Measurements:
        p.drawLine(QPointF(0.1, 0.7), QPointF(0.9, 0.7));
        p.drawLine(QPointF(0.1, 0.55), QPointF(0.1, 0.85));
        p.drawLine(QPointF(0.9, 0.55), QPointF(0.9, 0.85));
        Text(p, QRectF(0, 0.05, 1, 0.5), "12'", 0.36);
        break;
    case TPreviewGlyph::Legend:
        for (int i = 0; i < 3; ++i) {
            const double y = 0.2 + i * 0.25;
            // The rows sit at 0.2, 0.45 and 0.7, with hues 0, 110 and 220 for three distinct
            // colours.
            p.fillRect(QRectF(0.1, y - 0.07, 0.2, 0.14), QColor::fromHsv(i * 110, 200, 220));
            p.drawLine(QPointF(0.4, y), QPointF(0.9, y));
        }
        break;
    case TPreviewGlyph::Drawing:
        Sheet(p, QRectF(0.1, 0.05, 0.8, 0.9));
        p.drawRect(QRectF(0.25, 0.3, 0.3, 0.25));
        p.drawLine(QPointF(0.55, 0.42), QPointF(0.75, 0.42));
        p.drawLine(QPointF(0.25, 0.7), QPointF(0.75, 0.7));
        break;
    case TPreviewGlyph::Takeoff:
        p.setPen(QPen(QColor(200, 30, 30), 0.08, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0.15, 0.8), QPointF(0.45, 0.3));
        p.drawLine(QPointF(0.45, 0.3), QPointF(0.85, 0.55));
        p.drawEllipse(QPointF(0.15, 0.8), 0.07, 0.07);
        p.drawEllipse(QPointF(0.85, 0.55), 0.07, 0.07);
        break;
    case TPreviewGlyph::Help:
        p.setBrush(QColor(60, 110, 200));
        p.drawEllipse(QRectF(0.08, 0.08, 0.84, 0.84));
        p.setPen(Qt::white);
        Text(p, QRectF(0, 0, 1, 1), "?", 0.6);
        break;
    case TPreviewGlyph::Close:
        p.setPen(QPen(QColor(190, 30, 30), 0.12, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0.2, 0.2), QPointF(0.8, 0.8));
        p.drawLine(QPointF(0.8, 0.2), QPointF(0.2, 0.8));
        break;
    }
}

} // namespace

QIcon PreviewGlyph(TPreviewGlyph glyph, int side)
{
    QPixmap pixmap(side, side);
    // A new pixmap has undefined contents, so it is cleared before anything is drawn.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side, side);
    Paint(p, glyph);
    // The painter has to finish before the pixmap is handed to the icon.
    p.end();
    return QIcon(pixmap);
}

} // namespace tarn
