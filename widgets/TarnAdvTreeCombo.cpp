/*
 * Shows a tree in a combo box's drop-down and keeps track of the chosen node itself. Clicks in the
 * tree and calls from the owner both go through Select, which updates the combo's row, the tree's
 * current index and selected_. Painting then draws selected_'s text over the base class's, since
 * the combo by itself shows only rows of its root index.
 */
#include "widgets/TarnAdvTreeCombo.h"

#include "platform/qt/QtConvert.h"
#include "widgets/StyleColors.h"

#include <QPainter>
#include <QStandardItemModel>
#include <QTreeView>

namespace tarn {

TTarnAdvTreeCombo::TTarnAdvTreeCombo(QWidget* parent)
    : QComboBox(parent), model_(new QStandardItemModel(this)), tree_(new QTreeView(this))
{
    tree_->setHeaderHidden(true);
    setModel(model_);
    setView(tree_);
    connect(tree_, &QTreeView::clicked, this,
            [this](const QModelIndex& index) { Select(model_->itemFromIndex(index)); });
}

void TTarnAdvTreeCombo::ClearNodes()
{
    // Clearing the model deletes its items, so the pointer is dropped first; paintEvent and
    // Selected would otherwise use a deleted node.
    selected_ = nullptr;
    model_->clear();
}

QStandardItem* TTarnAdvTreeCombo::AddNode(QStandardItem* parent, QStandardItem* node)
{
    node->setEditable(false);
    (parent != nullptr ? parent : model_->invisibleRootItem())->appendRow(node);
    return node;
}

void TTarnAdvTreeCombo::ExpandAll()
{
    tree_->expandAll();
}

void TTarnAdvTreeCombo::Select(QStandardItem* node)
{
    selected_ = node;
    if (node == nullptr) {
        // A null node means no choice: the combo gets no current row, and paintEvent leaves the
        // base drawing alone.
        setCurrentIndex(-1);
        return;
    }
    // The combo shows rows of its root index only: point it at the node's parent for the
    // moment of the selection.
    const QModelIndex parentIndex =
        node->parent() != nullptr ? node->parent()->index() : QModelIndex();
    setRootModelIndex(parentIndex);
    setCurrentIndex(node->row());
    setRootModelIndex(QModelIndex());
    tree_->setCurrentIndex(node->index());
}

void TTarnAdvTreeCombo::SetBorderColor(TColor color)
{
    borderColor_ = color;
    update();
}

void TTarnAdvTreeCombo::SetStyle(TTMSStyle style)
{
    borderColor_ = StyleBorderColor(ToAdvTarnStyle(style));
    buttonColor_ = StyleBaseColor(ToAdvTarnStyle(style));
    QPalette p = palette();
    p.setColor(QPalette::Button, ToQColor(buttonColor_));
    setPalette(p);
    update();
}

void TTarnAdvTreeCombo::SetComponentStyle(TTMSStyle) {}

void TTarnAdvTreeCombo::paintEvent(QPaintEvent* event)
{
    QComboBox::paintEvent(event);
    QPainter painter(this);
    if (selected_ != nullptr) {
        // The right inset equals the height, leaving a square for the drop-down button: at 100 by
        // 20 the text covers x from 4 to 79.
        const QRect text = rect().adjusted(4, 1, -height(), -1);
        painter.fillRect(text, palette().color(QPalette::Base));
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, selected_->text());
    }
    PaintControlBorder(painter, rect(), borderColor_);
}

} // namespace tarn
