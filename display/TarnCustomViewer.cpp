/*
 * Supplies the default behaviour that the viewer kinds inherit. The zoom and rotation defaults end
 * in SizeChange, which refreshes the pan window and then notifies the owner through
 * OnStatusChange. Key events first get Qt's normal handling and then go through NudgeMouse, which
 * sends a mouse move carrying the new modifier keys. A watched component's destruction reaches
 * Notification by way of ComponentDestroyed.
 */
#include "display/TarnCustomViewer.h"

#include "display/InputConvert.h"
#include "widgets/HandlerGuard.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

namespace tarn {

TTarnCustomViewer::TTarnCustomViewer(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::ClickFocus);
    // Without tracking, Qt would deliver mouse moves only while a button is held.
    setMouseTracking(true);
}

TTarnCustomViewer::~TTarnCustomViewer() = default;

int TTarnCustomViewer::addRotations(int Angle1, int Angle2)
{
    // 17000 + 2000 gives 19000, which wraps to -17000. A single correction is enough as long as
    // both angles are already within -18000 to 18000.
    int sum = Angle1 + Angle2;
    if (sum > 18000)
        sum -= 36000;
    else if (sum < -18000)
        sum += 36000;
    return sum;
}

void TTarnCustomViewer::SetPaintInhibit(bool Value)
{
    if (Value == fPaintInhibit)
        return;
    fPaintInhibit = Value;
    if (!Value)
        InvalidateControl();
}

bool TTarnCustomViewer::getHasEntities(int /*ALayer*/)
{
    return true;
}

bool TTarnCustomViewer::Error(std::string& ErrorMess)
{
    ErrorMess.clear();
    return false;
}

void TTarnCustomViewer::KeyPressed(TShiftState Shift)
{
    NudgeMouse(Shift);
}

void TTarnCustomViewer::ResetDrawing()
{
    SetRotation(0);
}

void TTarnCustomViewer::RestoreToFullSize()
{
    SizeChange();
}

void TTarnCustomViewer::SizeChange()
{
    UpdatePanWindow();
    if (OnStatusChange)
        OnStatusChange(this);
}

void TTarnCustomViewer::StatusChange()
{
    if (OnStatusChange)
        OnStatusChange(this);
}

void TTarnCustomViewer::ZoomAt(double /*OrgX*/, double /*OrgY*/, double /*newZoom*/)
{
    // The arguments are unused: this default changes no zoom and only passes the news on.
    SizeChange();
}

void TTarnCustomViewer::ZoomAtScreen(int /*OrgX*/, int /*OrgY*/, double /*newZoom*/)
{
    SizeChange();
}

void TTarnCustomViewer::ZoomCenter(double /*CtrX*/, double /*CtrY*/, double /*Zoom*/)
{
    SizeChange();
}

void TTarnCustomViewer::ZoomCenterScreen(int /*CtrX*/, int /*CtrY*/, double /*Zoom*/)
{
    SizeChange();
}

void TTarnCustomViewer::doRotate(int /*newRotation*/, TColor /*Color*/)
{
    SizeChange();
}

void TTarnCustomViewer::Invalidate()
{
    update();
}

void TTarnCustomViewer::WatchComponent(QObject* component)
{
    if (!component)
        return;
    // The unique connection keeps a component watched twice from being reported twice.
    connect(component, &QObject::destroyed, this, &TTarnCustomViewer::ComponentDestroyed,
            Qt::UniqueConnection);
}

void TTarnCustomViewer::ComponentDestroyed(QObject* component)
{
    Notification(component);
}

void TTarnCustomViewer::Notification(QObject* component)
{
    // destroyed is emitted from the QObject destructor, when the menu part is already gone, so the
    // pointers are only compared.
    if (component && static_cast<QObject*>(ViewPopupMenu()) == component)
        SetViewPopupMenu(nullptr);
}

void TTarnCustomViewer::NudgeMouse(TShiftState Shift)
{
    const QPoint global = QCursor::pos();
    QCursor::setPos(global);
    // Setting the pointer to where it already is moves nothing here, so the move the system
    // would deliver is sent to the widget under the pointer when it belongs to this viewer.
    QWidget* target = QApplication::widgetAt(global);
    // Null means the pointer is over none of the program's widgets; a widget outside this viewer
    // gets no move either.
    if (!target || (target != this && !isAncestorOf(target)))
        return;
    const QPointF local = target->mapFromGlobal(QPointF(global));
    // The buttons held now are merged with those in Shift, so a drag in progress still looks like
    // a drag. The button argument is NoButton because a move is not caused by a button.
    QMouseEvent move(QEvent::MouseMove, local, QPointF(global), Qt::NoButton,
                     QGuiApplication::mouseButtons() | ButtonsFromShift(Shift),
                     ModifiersFromShift(Shift));
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack.
    QCoreApplication::sendEvent(target, &move);
}

void TTarnCustomViewer::keyPressEvent(QKeyEvent* event)
{
    QWidget::keyPressEvent(event);
    RunHandler(
        [&] { NudgeMouse(ShiftFromQt(event->modifiers(), QGuiApplication::mouseButtons())); });
}

void TTarnCustomViewer::keyReleaseEvent(QKeyEvent* event)
{
    QWidget::keyReleaseEvent(event);
    RunHandler(
        [&] { NudgeMouse(ShiftFromQt(event->modifiers(), QGuiApplication::mouseButtons())); });
}

} // namespace tarn
