#include "widgets/ToolbarRows.h"

#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QTimer>
#include <QToolBar>
#include <QVariant>

#include <algorithm>

namespace tarn {

namespace {

// Room kept between two toolbars of a row and at the row's end.
constexpr int kToolbarGap = 4;
// Properties of a toolbar: taken in; starts a row in the window's design.
constexpr const char* kWatched = "toolbarRowsWatched";
constexpr const char* kDesignedRowStart = "toolbarRowsDesignedStart";

int NeededWidth(const QToolBar& bar)
{
    return std::max(bar.sizeHint().width(), bar.minimumWidth());
}

} // namespace

TToolbarRows::TToolbarRows(QMainWindow* window) : QObject(window), window_(window)
{
    window->installEventFilter(this);
}

std::vector<QToolBar*> TToolbarRows::TopToolbars()
{
    std::vector<QToolBar*> bars;
    for (QToolBar* bar : window_->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) {
        if (window_->toolBarArea(bar) != Qt::TopToolBarArea)
            continue;
        if (!bar->property(kWatched).toBool()) {
            bar->setProperty(kWatched, true);
            bar->setProperty(kDesignedRowStart, window_->toolBarBreak(bar));
            bar->installEventFilter(this);
        }
        bars.push_back(bar);
    }
    return bars;
}

void TToolbarRows::Arrange()
{
    pending_ = false;
    const int room = window_->width();
    int used = 0;
    // A designed row start before a hidden toolbar goes to the next shown one.
    bool designedStart = false;
    bool changed = false;
    for (QToolBar* bar : TopToolbars()) {
        designedStart = designedStart || bar->property(kDesignedRowStart).toBool();
        bool rowStart = false;
        if (!bar->isHidden()) {
            const int width = NeededWidth(*bar) + kToolbarGap;
            rowStart = used > 0 && (designedStart || used + width > room);
            if (rowStart)
                used = 0;
            used += width;
            designedStart = false;
        }
        // Only what differs changes, so that arranging again changes nothing. A hidden
        // toolbar starts no row: the toolbars after it would start one with it.
        if (rowStart != window_->toolBarBreak(bar)) {
            if (rowStart)
                window_->insertToolBarBreak(bar);
            else
                window_->removeToolBarBreak(bar);
            changed = true;
        }
    }
    // The window's parts take their places at once, so that what is sized or fitted to them
    // next (a drawing fitted as the window shows) finds them in place.
    if (changed && window_->layout() != nullptr)
        window_->layout()->activate();
}

void TToolbarRows::ArrangeSoon()
{
    if (pending_)
        return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] { Arrange(); });
}

bool TToolbarRows::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == window_) {
        if (type == QEvent::Resize || type == QEvent::Show)
            Arrange();
    } else if (type == QEvent::ShowToParent || type == QEvent::HideToParent) {
        Arrange();
    } else if (type == QEvent::LayoutRequest) {
        ArrangeSoon();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tarn
