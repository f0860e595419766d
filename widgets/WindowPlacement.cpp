/*
 * Captures a widget's show state and normal rectangle as a TWindowPlacement and applies such a
 * record to a widget again. A null window yields the default record, or is ignored.
 */
#include "widgets/WindowPlacement.h"

#include <QWidget>

namespace tarn {

TWindowPlacement GetWindowPlacement(const QWidget* window)
{
    TWindowPlacement wp;
    if (window == nullptr)
        return wp;
    const Qt::WindowStates state = window->windowState();
    // Minimized is tested first, so it wins when both flags are set.
    wp.showCmd = state.testFlag(Qt::WindowMinimized)   ? SW_SHOWMINIMIZED
                 : state.testFlag(Qt::WindowMaximized) ? SW_SHOWMAXIMIZED
                                                       : SW_SHOWNORMAL;
    QRect g = window->geometry();
    if ((state & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) &&
        window->normalGeometry().isValid())
        g = window->normalGeometry();
    // Right and bottom are exclusive: left 100 and width 300 give 400, where QRect::right() would
    // give 399.
    wp.rcNormalPosition = {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
    return wp;
}

void SetWindowPlacement(QWidget* window, const TWindowPlacement& placement)
{
    if (window == nullptr)
        return;
    const TRect& r = placement.rcNormalPosition;
    // Back to normal first, so that the rectangle is applied to a normal window before the saved
    // state follows.
    if (window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
        window->setWindowState(Qt::WindowNoState);
    window->setGeometry(r.Left, r.Top, r.Width(), r.Height());
    if (placement.showCmd == SW_SHOWMINIMIZED)
        window->setWindowState(Qt::WindowMinimized);
    else if (placement.showCmd == SW_SHOWMAXIMIZED)
        window->setWindowState(Qt::WindowMaximized);
}

} // namespace tarn
