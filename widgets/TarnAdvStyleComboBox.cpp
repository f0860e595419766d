/*
 * Draws the popup rows and the closed box with one routine. The constructor installs a delegate
 * that forwards each row to DrawItem, and paintEvent calls the same method for the current item on
 * top of the normal combo painting. DrawItem hands over to OnDrawItem when that is set; otherwise
 * it picks the colours and draws text and picture itself.
 */
#include "widgets/TarnAdvStyleComboBox.h"

#include "platform/qt/QtConvert.h"
#include "widgets/PanelStyler.h"
#include "widgets/StyleColors.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace tarn {

namespace {

class StyleComboDelegate : public QStyledItemDelegate {
public:
    explicit StyleComboDelegate(TTarnAdvStyleComboBox* combo)
        : QStyledItemDelegate(combo), combo_(combo)
    {
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        combo_->DrawItem(*painter, option.rect, index.row(),
                         option.state.testFlag(QStyle::State_Selected));
    }

private:
    TTarnAdvStyleComboBox* combo_;
};

} // namespace

TTarnAdvStyleComboBox::TTarnAdvStyleComboBox(QWidget* parent) : QComboBox(parent)
{
    // setItemDelegate takes no ownership; the delegate is freed because the combo is its parent.
    setItemDelegate(new StyleComboDelegate(this));
}

void TTarnAdvStyleComboBox::DrawItem(QPainter& painter, const QRect& rect, int index,
                                     bool selected) const
{
    // The handler comes before the range check, so it can receive index -1 when the closed box has
    // no current item.
    if (OnDrawItem) {
        OnDrawItem(index, painter, rect, selected);
        return;
    }
    if (index < 0 || index >= count())
        return;
    const QString full = itemText(index);
    const QString text = full.left(full.indexOf('\t') < 0 ? full.size() : full.indexOf('\t'));
    QColor background;
    QColor font;
    if (selected) {
        background = palette().color(QPalette::Highlight);
        font = palette().color(QPalette::HighlightedText);
    } else if (Styler != nullptr) {
        background = ToQColor(Styler->Color());
        font = ToQColor(Styler->FontColor());
    } else {
        background = palette().color(QPalette::Base);
        font = palette().color(QPalette::Text);
    }
    painter.save();
    painter.fillRect(rect, background);
    const QRect inner = rect.adjusted(2, 2, -2, -2);
    painter.setPen(font);
    painter.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter, text);
    const int imageIndex = index + ImageOffset;
    if (text != "Custom" && imageIndex >= 0 && imageIndex < static_cast<int>(ImageList.size())) {
        const QImage& image = ImageList[static_cast<size_t>(imageIndex)];
        const int side = inner.height();
        const QRect square(inner.right() + 1 - side, inner.top(), side, side);
        // An image taller than the item gives its middle rows.
        const int srcTop = std::max(0, (image.height() - side) / 2);
        const int h = std::min(side, image.height());
        // With side 16, a 20 by 40 image gives srcTop 12 and a 16 by 16 source cut from its left
        // edge; an image 10 high is drawn whole in height, 3 pixels down.
        const QRect source(0, srcTop, std::min(side, image.width()), h);
        const QPoint at(square.left(), square.top() + (side - h) / 2);
        painter.drawImage(at, image, source);
    }
    painter.restore();
}

void TTarnAdvStyleComboBox::SetComponentStyle(TTMSStyle style)
{
    borderColor_ = StyleBorderColor(ToAdvTarnStyle(style));
    update();
}

void TTarnAdvStyleComboBox::paintEvent(QPaintEvent* event)
{
    QComboBox::paintEvent(event);
    QPainter painter(this);
    const int arrow = height();
    // The strip at the right, as wide as the box is high, is left out so that the arrow drawn by
    // QComboBox stays visible.
    DrawItem(painter, rect().adjusted(1, 1, -arrow, -1), currentIndex(), false);
    PaintControlBorder(painter, rect(), borderColor_);
}

} // namespace tarn
