/*
 * A single-selection list that separates user input from changes made by the program. SetItemIndex
 * and SetItems block the widget's Qt signals while they work, whereas OnClick is called directly
 * from the mouse and key handlers, after the base class has processed the event.
 */
#include "takeoff/TarnScaleListBox.h"

#include "widgets/HandlerGuard.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>

namespace tarn {

TTarnScaleListBox::TTarnScaleListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

int TTarnScaleListBox::ItemIndex() const
{
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.front());
}

void TTarnScaleListBox::SetItemIndex(int index)
{
    const QSignalBlocker block(this);
    // An index outside the list clears both the selection and the current row.
    if (index < 0 || index >= count()) {
        clearSelection();
        setCurrentRow(-1);
        return;
    }
    setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    scrollToItem(item(index));
}

QString TTarnScaleListBox::ItemText(int index) const
{
    const QListWidgetItem* i = item(index);
    return i == nullptr ? QString() : i->text();
}

int TTarnScaleListBox::IndexOf(const QString& text) const
{
    for (int i = 0; i < count(); ++i)
        if (item(i)->text() == text)
            return i;
    return -1;
}

void TTarnScaleListBox::SetItems(const QStringList& items)
{
    const QSignalBlocker block(this);
    clear();
    addItems(items);
}

void TTarnScaleListBox::mouseReleaseEvent(QMouseEvent* event)
{
    QListWidget::mouseReleaseEvent(event);
    // A release over empty space raises nothing.
    if (event->button() == Qt::LeftButton && itemAt(event->position().toPoint()) != nullptr &&
        OnClick)
        RunHandler([this] { OnClick(this); });
}

void TTarnScaleListBox::keyPressEvent(QKeyEvent* event)
{
    // The row is noted before the base class handles the key, so a key that leaves it unchanged,
    // such as Up on row 0, raises nothing.
    const int before = ItemIndex();
    QListWidget::keyPressEvent(event);
    if (ItemIndex() != before && OnClick)
        RunHandler([this] { OnClick(this); });
}

} // namespace tarn
