/*
 * Keeps an indent, a picture number and an optional integer beside an item's caption, and paints
 * the list rows from them. AddItem puts the values into item data roles; the delegate reads them
 * back at paint time together with the combo's Images and IndentWidth, so later changes to those
 * two show at the next repaint.
 */
#include "widgets/ComboBoxEx.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace tarn {

namespace {

constexpr int kIndentRole = Qt::UserRole + 1;
constexpr int kImageRole = Qt::UserRole + 2;
constexpr int kObjectRole = Qt::UserRole + 3;

class ComboBoxExDelegate : public QStyledItemDelegate {
public:
    explicit ComboBoxExDelegate(TComboBoxEx* combo) : QStyledItemDelegate(combo), combo_(combo) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        QStyleOptionViewItem o = option;
        const int indent = index.data(kIndentRole).toInt() * combo_->IndentWidth;
        o.rect.adjust(indent, 0, 0, 0);
        const int image = index.data(kImageRole).toInt();
        // A number outside the image list, such as -1, draws no picture and leaves the text at the
        // indent.
        if (image >= 0 && image < static_cast<int>(combo_->Images.size())) {
            const QImage& picture = combo_->Images[static_cast<size_t>(image)];
            const int side = o.rect.height() - 2;
            painter->drawImage(QRect(o.rect.left() + 1, o.rect.top() + 1, side, side), picture);
            // In a row 20 pixels high the picture is 18 wide from offset 1, and the text area
            // starts at 22.
            o.rect.adjust(side + 4, 0, 0, 0);
        }
        QStyledItemDelegate::paint(painter, o, index);
    }

private:
    TComboBoxEx* combo_;
};

} // namespace

TComboBoxEx::TComboBoxEx(QWidget* parent) : QComboBox(parent)
{
    setItemDelegate(new ComboBoxExDelegate(this));
}

void TComboBoxEx::AddItem(const QString& caption, int indent, int imageIndex,
                          std::optional<int> object)
{
    addItem(caption);
    const int i = count() - 1;
    setItemData(i, indent, kIndentRole);
    setItemData(i, imageIndex, kImageRole);
    if (object)
        setItemData(i, *object, kObjectRole);
}

int TComboBoxEx::ItemIndent(int index) const
{
    return itemData(index, kIndentRole).toInt();
}

int TComboBoxEx::ItemImageIndex(int index) const
{
    return itemData(index, kImageRole).toInt();
}

std::optional<int> TComboBoxEx::ItemObject(int index) const
{
    const QVariant v = itemData(index, kObjectRole);
    // An absent role gives nullopt, so a stored 0 stays distinct from no object.
    return v.isValid() ? std::optional<int>(v.toInt()) : std::nullopt;
}

} // namespace tarn
