/*
 * Draws the system's own cursors from vector designs, finds cursors by id and keeps the screen
 * cursor in step with Qt's override stack. One static registry holds the drawn cursors, their
 * pixel size and the cursor levels. CursorFromId serves both SetScreenCursor and
 * TScopedScreenCursor, drawing the system's set at first use. A scope's level accounts for one
 * override of its own plus at most one set above it, while the base level has only the latter;
 * pushes and pops must keep to that count.
 */
#include "display/TarnCursors.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScreen>
#include <map>
#include <optional>
#include <vector>

namespace tarn {

namespace {

// One level of the screen cursor: the cursor its scope shows (crDefault for the base level,
// which pushes nothing) and, above it on Qt's stack, the one SetScreenCursor put there.
struct CursorLevel {
    TCursor scoped = crDefault;
    // Empty means that SetScreenCursor has put no override on the stack for this level, so there
    // is none to restore.
    std::optional<TCursor> set;
};

struct CursorRegistry {
    std::map<TCursor, QCursor> shapes;
    // Zero means the system's cursors are not loaded, which makes CursorFromId draw them when one
    // is asked for.
    int size = 0;
    // The base level exists from the start and is not popped, since a scope's below_ is at least
    // 1; that is why back() can be used without a test for empty.
    std::vector<CursorLevel> levels{CursorLevel{}};
};

CursorRegistry& Registry()
{
    static CursorRegistry registry;
    return registry;
}

Qt::CursorShape BuiltInShape(TCursor id)
{
    switch (id) {
    case crNone:
        return Qt::BlankCursor;
    case crCross:
        return Qt::CrossCursor;
    case crIBeam:
        return Qt::IBeamCursor;
    case crSizeNESW:
        return Qt::SizeBDiagCursor;
    case crSizeNS:
    case crVSplit:
        return Qt::SizeVerCursor;
    case crSizeNWSE:
        return Qt::SizeFDiagCursor;
    case crSizeWE:
    case crHSplit:
        return Qt::SizeHorCursor;
    case crUpArrow:
        return Qt::UpArrowCursor;
    case crHourGlass:
    case crSQLWait:
        return Qt::WaitCursor;
    case crDrag:
    case crMultiDrag:
        return Qt::DragCopyCursor;
    case crNoDrop:
    case crNo:
        return Qt::ForbiddenCursor;
    case crAppStart:
        return Qt::BusyCursor;
    case crHelp:
        return Qt::WhatsThisCursor;
    case crHandPoint:
        return Qt::PointingHandCursor;
    case crSizeAll:
        return Qt::SizeAllCursor;
    // crDefault, crArrow and unknown ids all end here.
    default:
        return Qt::ArrowCursor;
    }
}

// Every shape is drawn twice: a wide white outline first, then the black figure, so the
// cursor stays visible on black lines and on white paper alike.
void StrokeOutlined(QPainter& p, const QPainterPath& path, bool fillBlack)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    // Black 1.2 wide over white 3.0 wide leaves a white rim of 0.9 units on each side. The brush
    // is set only for this second pass, so the white pass does not fill the figure.
    p.setPen(QPen(Qt::black, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (fillBlack)
        p.setBrush(Qt::black);
    p.drawPath(path);
}

// Four separate arms run from the edge of the grid to `gap` units short of the centre, leaving the
// target point uncovered. With centre 16 and gap 3 the left arm spans 1 to 13 and the right arm 19
// to 31.
QPainterPath Crosshair(QPointF c, double gap)
{
    QPainterPath path;
    path.moveTo(c.x(), 1);
    path.lineTo(c.x(), c.y() - gap);
    path.moveTo(c.x(), c.y() + gap);
    path.lineTo(c.x(), 31);
    path.moveTo(1, c.y());
    path.lineTo(c.x() - gap, c.y());
    path.moveTo(c.x() + gap, c.y());
    path.lineTo(31, c.y());
    return path;
}

// The tip at (1, 1) is also the hot spot that kHotSpots gives designs 3 and 8, so moving one means
// moving the other.
QPainterPath Arrow()
{
    QPainterPath path;
    path.moveTo(1, 1);
    path.lineTo(1, 19);
    path.lineTo(5.5, 14.5);
    path.lineTo(9, 22);
    path.lineTo(12, 20.5);
    path.lineTo(8.5, 13.5);
    path.lineTo(14, 13.5);
    path.closeSubpath();
    return path;
}

QPainterPath Magnifier(QPointF c, double r)
{
    QPainterPath path;
    path.addEllipse(c, r, r);
    // 0.7071 is the cosine of 45 degrees, so the handle starts on the rim of the lens. For centre
    // 12 and radius 9, d is about 6.36 and the handle runs from 18.36 to 30 on both axes.
    const double d = r * 0.7071;
    path.moveTo(c.x() + d, c.y() + d);
    path.lineTo(30, 30);
    return path;
}

// Hot spots in the 32-unit design grid, in id order.
constexpr QPointF kHotSpots[] = {{16, 16}, {16, 16}, {16, 16}, {1, 1}, {12, 12},
                                 {12, 12}, {16, 16}, {6, 6},   {1, 1}};

// Coordinates are in the 32-unit grid, which MakeCursor scales to pixels. The index is the cursor
// id minus TarnCursorFirst and must stay in step with kHotSpots; an index without a case draws
// nothing.
void DrawDesign(QPainter& p, int index)
{
    const QPointF centre(16, 16);
    switch (index) {
    case 0: // takeoff: open crosshair
        StrokeOutlined(p, Crosshair(centre, 3), false);
        break;
    case 1: { // takeoff with a square
        QPainterPath path = Crosshair(centre, 5);
        // The square spans 12.5 to 19.5 while the arms stop at 11 and 21, so they do not touch.
        path.addRect(QRectF(12.5, 12.5, 7, 7));
        StrokeOutlined(p, path, false);
        break;
    }
    case 2: { // takeoff with a ring
        QPainterPath path = Crosshair(centre, 6);
        path.addEllipse(centre, 4.5, 4.5);
        StrokeOutlined(p, path, false);
        break;
    }
    case 3: { // selection: arrow and a small box
        StrokeOutlined(p, Arrow(), true);
        QPainterPath box;
        box.addRect(QRectF(17, 17, 10, 10));
        StrokeOutlined(p, box, false);
        break;
    }
    case 4:
    case 5: { // zoom in, zoom out
        QPainterPath path = Magnifier({12, 12}, 9);
        path.moveTo(7.5, 12);
        path.lineTo(16.5, 12);
        // Both designs share the horizontal bar; the vertical one turns the minus of index 5 into
        // the plus of index 4.
        if (index == 4) {
            path.moveTo(12, 7.5);
            path.lineTo(12, 16.5);
        }
        StrokeOutlined(p, path, false);
        break;
    }
    case 6: { // hand: palm and four fingers
        QPainterPath path;
        path.moveTo(9, 29);
        path.lineTo(6, 20);
        path.lineTo(4, 14);
        path.lineTo(6.5, 13);
        path.lineTo(10, 18);
        path.lineTo(10, 5);
        path.lineTo(13, 5);
        path.lineTo(13, 15);
        path.lineTo(13, 3);
        path.lineTo(16, 3);
        path.lineTo(16, 15);
        path.lineTo(16, 4);
        path.lineTo(19, 4);
        path.lineTo(19, 15);
        path.lineTo(19, 7);
        path.lineTo(22, 7);
        path.lineTo(22, 21);
        path.lineTo(19, 29);
        path.closeSubpath();
        // The white filling already contrasts with the black outline, so the two passes of
        // StrokeOutlined are not used here.
        p.setPen(QPen(Qt::black, 1.2));
        p.setBrush(Qt::white);
        p.drawPath(path);
        break;
    }
    case 7: { // zoom selection: small crosshair at the anchor, dashed frame, magnifier
        QPainterPath cross;
        cross.moveTo(6, 1);
        cross.lineTo(6, 11);
        cross.moveTo(1, 6);
        cross.lineTo(11, 6);
        StrokeOutlined(p, cross, false);
        p.setPen(QPen(Qt::black, 1.0, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        // The frame's corner and the centre of the small cross both lie on (6, 6), the hot spot of
        // this design.
        p.drawRect(QRectF(6, 6, 12, 12));
        StrokeOutlined(p, Magnifier({21, 21}, 5.5), false);
        break;
    }
    case 8: { // edit: arrow and a pencil
        StrokeOutlined(p, Arrow(), true);
        QPainterPath pencil;
        pencil.moveTo(16, 30);
        pencil.lineTo(17, 25);
        pencil.lineTo(27, 15);
        pencil.lineTo(31, 19);
        pencil.lineTo(21, 29);
        pencil.closeSubpath();
        StrokeOutlined(p, pencil, false);
        break;
    }
    default:
        break;
    }
}

QCursor MakeCursor(int index, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    {
        // The painter must end before the pixmap is made into a cursor, hence the inner block.
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.scale(size / 32.0, size / 32.0);
        DrawDesign(p, index);
    }
    // Designs centred on the grid take the centre pixel (15, 23 or 31); the others their tip.
    if (kHotSpots[index] == QPointF(16, 16))
        return QCursor(pixmap, size / 2 - 1, size / 2 - 1);
    // At size 48 the factor is 1.5, so the hot spot (12, 12) becomes 18 and (1, 1) becomes 1.5,
    // rounded to 2.
    const QPointF hot = kHotSpots[index] * (size / 32.0);
    return QCursor(pixmap, qRound(hot.x()), qRound(hot.y()));
}

} // namespace

// Creating pixmaps requires a QGuiApplication, so this must not run during static initialisation.
void LoadTarnCursors(double screenScale)
{
    CursorRegistry& reg = Registry();
    // The limits are exclusive: a scale of exactly 1.25 still gives 32, 1.5 gives 48 and exactly
    // 1.75 stays at 48.
    reg.size = screenScale > 1.75 ? 64 : screenScale > 1.25 ? 48 : 32;
    for (int id = TarnCursorFirst; id <= TarnCursorLast; ++id)
        reg.shapes[id] = MakeCursor(id - TarnCursorFirst, reg.size);
}

void UnloadTarnCursors()
{
    CursorRegistry& reg = Registry();
    for (int id = TarnCursorFirst; id <= TarnCursorLast; ++id)
        reg.shapes.erase(id);
    reg.size = 0;
}

double PrimaryScreenScale()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 1.0;
    // A logical resolution of 120 with a device pixel ratio of 2 gives 1.25 * 2 = 2.5, which
    // selects the 64-pixel set.
    return screen->logicalDotsPerInch() / 96.0 * screen->devicePixelRatio();
}

int TarnCursorSize()
{
    return Registry().size;
}

QCursor CursorFromId(TCursor id)
{
    CursorRegistry& reg = Registry();
    // Only the system's own ids trigger loading, so asking for a built-in shape draws nothing.
    if (id >= TarnCursorFirst && id <= TarnCursorLast && reg.size == 0)
        LoadTarnCursors(PrimaryScreenScale());
    const auto it = reg.shapes.find(id);
    if (it != reg.shapes.end())
        return it->second;
    return QCursor(BuiltInShape(id));
}

TCursor ScreenCursor()
{
    const CursorLevel& level = Registry().levels.back();
    return level.set.value_or(level.scoped);
}

void SetScreenCursor(TCursor id)
{
    CursorLevel& level = Registry().levels.back();
    // The level's own cursor needs no second override, so a set one is popped instead. Without one
    // the stack is left alone, as restoring would take away an override that belongs to a scope or
    // to other code.
    if (id == crDefault || id == level.scoped) {
        if (level.set)
            QGuiApplication::restoreOverrideCursor();
        level.set.reset();
        return;
    }
    // Replacing the top override in place keeps it at one set cursor per level, the number the
    // scope's destructor pops.
    if (level.set)
        QGuiApplication::changeOverrideCursor(CursorFromId(id));
    else
        QGuiApplication::setOverrideCursor(CursorFromId(id));
    level.set = id;
}

// below_ is read before the new level is added, so a scope opened directly on the base level
// stores 1.
TScopedScreenCursor::TScopedScreenCursor(TCursor cursor) : below_(Registry().levels.size())
{
    QGuiApplication::setOverrideCursor(CursorFromId(cursor));
    Registry().levels.push_back({cursor, std::nullopt});
}

TScopedScreenCursor::~TScopedScreenCursor()
{
    std::vector<CursorLevel>& levels = Registry().levels;
    // The set override lies above the scope's own and is popped first. With below_ 1 and three
    // levels, the loop would close the upper two and leave the base level.
    while (levels.size() > below_) {
        if (levels.back().set)
            QGuiApplication::restoreOverrideCursor();
        QGuiApplication::restoreOverrideCursor();
        levels.pop_back();
    }
}

} // namespace tarn
