/*
 * Remembers a panel width and reapplies it through the splitter's sizes. Drags update the stored
 * width, while show and resize events only read it.
 */
#include "widgets/KeptPanelWidth.h"

#include <QEvent>
#include <QSplitter>

#include <algorithm>

namespace tarn {

TKeptPanelWidth::TKeptPanelWidth(QSplitter* splitter, QWidget* panel, int width)
    : QObject(splitter), splitter_(splitter), panel_(panel), width_(0)
{
    SetWidth(width);
    splitter->installEventFilter(this);
    panel->installEventFilter(this);
    // Emitted when a handle is dragged, not by setSizes, so Apply cannot overwrite the kept width.
    connect(splitter, &QSplitter::splitterMoved, this, [this] {
        if (panel_->isVisible())
            width_ = panel_->width();
    });
}

void TKeptPanelWidth::SetWidth(int width)
{
    width_ = std::max(width, panel_->minimumWidth());
    panel_->resize(width_, panel_->height());
    Apply();
}

void TKeptPanelWidth::Apply()
{
    const int room = splitter_->width() - splitter_->handleWidth();
    if (panel_->isHidden() || room <= 0)
        return;
    // With a splitter of 800, a handle of 5 and a width of 250, the sizes are 250 and 545.
    splitter_->setSizes({width_, std::max(1, room - width_)});
}

bool TKeptPanelWidth::eventFilter(QObject* watched, QEvent* event)
{
    // The splitter lays a panel shown again out once its own events have run.
    if (watched == panel_ && event->type() == QEvent::ShowToParent)
        QMetaObject::invokeMethod(this, [this] { Apply(); }, Qt::QueuedConnection);
    else if (watched == splitter_ && event->type() == QEvent::Resize)
        Apply();
    return QObject::eventFilter(watched, event);
}

} // namespace tarn
