/*
 * Draws list rows as a picture followed by text. A delegate installed by the constructor receives
 * each paint request and passes it to the box's DrawItem, or to Qt's standard drawing when there
 * is neither an OnDrawItem handler nor pictures together with a handler to choose them.
 */
#include "widgets/TarnImageListBox.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace tarn {

namespace {

class ImageListBoxDelegate : public QStyledItemDelegate {
public:
    explicit ImageListBoxDelegate(TTarnImageListBox* box) : QStyledItemDelegate(box), box_(box) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        if (!box_->OnDrawItem && (box_->ImageList.empty() || !box_->OnGetImageIndex)) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        box_->DrawItem(*painter, option.rect, index.row(),
                       option.state.testFlag(QStyle::State_Selected));
    }

private:
    TTarnImageListBox* box_;
};

} // namespace

TTarnImageListBox::TTarnImageListBox(QWidget* parent) : QListWidget(parent)
{
    setItemDelegate(new ImageListBoxDelegate(this));
}

void TTarnImageListBox::DrawItem(QPainter& painter, const QRect& rect, int index, bool selected)
{
    if (OnDrawItem) {
        OnDrawItem(index, painter, rect, selected);
        return;
    }
    // Starting at -1 leaves the picture's place blank when no handler is set or the handler does
    // not assign an index.
    int imageIndex = -1;
    if (OnGetImageIndex)
        OnGetImageIndex(index, imageIndex, this);
    painter.save();
    painter.fillRect(rect, palette().color(selected ? QPalette::Highlight : QPalette::Base));
    const QSize size = ImageSize;
    // The picture is centred in the row: 16 pixels high in a row of 20, it starts 2 pixels down.
    const QPoint at(rect.left() + 1, rect.top() + (rect.height() - size.height()) / 2);
    if (imageIndex >= 0 && imageIndex < static_cast<int>(ImageList.size()))
        painter.drawImage(QRect(at, size), ImageList[static_cast<size_t>(imageIndex)]);
    // Text starts at the same x with or without a picture: for a width of 16 that is 1 + 16 + 5 =
    // 22 pixels from the row's left edge.
    const QRect text(at.x() + size.width() + 5, rect.top(),
                     rect.right() - at.x() - size.width() - 5, rect.height());
    painter.setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
    const QListWidgetItem* it = item(index);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                     it != nullptr ? it->text() : QString());
    painter.restore();
}

} // namespace tarn
