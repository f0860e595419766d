/*
 * Keeps a cell's content in the data roles of its table item and draws it with a delegate that
 * does not call Qt's own cell painting. The setters write a role, the delegate reads it at the
 * next paint and the getters read it back. The data row sits in the item of column 0, so a sort
 * carries it along with its row and RealRowIndex still finds it. SetColCount and SetRowCount
 * create the items, so they must run before a cell is filled; a setter called for a position
 * outside the table does nothing.
 */
#include "display/layers/TarnLayerGrid.h"

#include "platform/qt/QtConvert.h"
#include "widgets/HandlerGuard.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>

namespace tarn {
namespace {

// Set on the items of column 0; the other two roles may be set on a cell in whichever column.
constexpr int kDataRowRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kSquareRole = Qt::UserRole + 2;

// Rows sort by their text without regard to case.
class TLayerGridItem : public QTableWidgetItem {
public:
    TLayerGridItem() = default;
    bool operator<(const QTableWidgetItem& other) const override
    {
        return text().compare(other.text(), Qt::CaseInsensitive) < 0;
    }
    // Without this a copied item would be a plain QTableWidgetItem and lose the comparison above.
    QTableWidgetItem* clone() const override { return new TLayerGridItem(*this); }
};

// Cell texts leave this much room at their left and right.
constexpr int kTextLeft = 4, kTextRight = 2;

// Paints the whole cell itself: background, then square, then image, then text, so a later part
// covers an earlier one.
class TLayerGridDelegate : public QStyledItemDelegate {
public:
    explicit TLayerGridDelegate(TTarnLayerGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const QRect r = option.rect;
        // The highlight hangs on the current row, not on a selection, which the grid has switched
        // off. A click on a bulb therefore highlights the name beside it.
        const bool highlight =
            index.row() == grid_->CurrentRow() && index.column() == grid_->NameColumn;
        const QPalette& pal = grid_->palette();
        p->fillRect(r, highlight ? ToQColor(grid_->HighlightColor) : pal.color(QPalette::Base));
        const QVariant square = index.data(kSquareRole);
        if (square.isValid()) {
            // Leaves 4 pixels on each side of the shorter edge: a cell of 22 by 22 gets a square
            // of 14. Very small cells still get 2.
            const int side = std::max(2, std::min(r.width(), r.height()) - 8);
            QRect sq(0, 0, side, side);
            sq.moveCenter(r.center());
            p->fillRect(sq, ToQColor(static_cast<TColor>(square.toInt())));
            p->setPen(QColor(96, 96, 96));
            // drawRect with a one pixel pen reaches one pixel further right and down than the
            // rectangle, hence the shrinking.
            p->drawRect(sq.adjusted(0, 0, -1, -1));
        }
        const QVariant image = index.data(kImageRole);
        const TImageList* images = grid_->Images();
        // The index is checked at paint time, since the list can be replaced or removed after the
        // cell was set.
        if (image.isValid() && images && image.toInt() >= 0 && image.toInt() < images->Count()) {
            const QImage& img = images->Image(image.toInt());
            p->drawImage(QPoint(r.left() + (r.width() - img.width()) / 2,
                                r.top() + (r.height() - img.height()) / 2),
                         img);
        }
        const QString text = index.data(Qt::DisplayRole).toString();
        if (!text.isEmpty()) {
            p->setFont(grid_->font());
            p->setPen(highlight ? ToQColor(grid_->HighlightTextColor) : pal.color(QPalette::Text));
            const QRect box = r.adjusted(kTextLeft, 0, -kTextRight, 0);
            // One line: a name too long for its cell ends in an ellipsis (its tooltip holds it
            // whole) rather than breaking inside a word.
            const QString shown =
                QFontMetrics(grid_->font()).elidedText(text, Qt::ElideRight, box.width());
            p->drawText(box, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shown);
        }
    }

private:
    TTarnLayerGrid* grid_;
};

} // namespace

TTarnLayerGrid::TTarnLayerGrid(QWidget* parent) : QTableWidget(parent)
{
    setFrameShape(QFrame::NoFrame);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setShowGrid(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // setItemDelegate does not take ownership; the delegate is freed as a child of the grid.
    setItemDelegate(new TLayerGridDelegate(this));
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A minimum left to the header comes from its font and style and could exceed the small sizes
    // the panels ask for.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(fRowHeight);
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setDefaultSectionSize(150);
    connect(this, &QTableWidget::cellClicked, this, [this](int row, int col) {
        if (OnClickCell)
            RunHandler([&] { OnClickCell(row, col); });
    });
    // The view by itself refreshes the cells that lose and gain the current state, but the
    // highlight is in the name column, so the whole area is redrawn.
    connect(this, &QTableWidget::currentCellChanged, this, [this] { viewport()->update(); });
}

// The base class handles the resize first, so that the handler measures the view after Qt has
// dealt with its new size.
bool TTarnLayerGrid::viewportEvent(QEvent* event)
{
    const bool handled = QTableWidget::viewportEvent(event);
    if (event->type() == QEvent::Resize && OnRowsAreaResize)
        RunHandler([this] { OnRowsAreaResize(); });
    return handled;
}

void TTarnLayerGrid::SetImages(const TImageList* images)
{
    fImages = images;
    viewport()->update();
}

void TTarnLayerGrid::SetColCount(int count)
{
    setColumnCount(count);
    // Gives the cells of added columns their items; existing cells keep theirs.
    SetRowCount(rowCount());
}

// Creates items just where none exist, so rows that stay keep their texts, images and data rows.
// Growing from 3 rows to 5 gives the new rows the data rows 3 and 4.
void TTarnLayerGrid::SetRowCount(int count)
{
    const int before = rowCount();
    setRowCount(count);
    for (int r = 0; r < count; ++r)
        for (int c = 0; c < columnCount(); ++c)
            if (!item(r, c)) {
                auto* it = new TLayerGridItem;
                // Enabled but neither selectable nor editable; an enabled cell still reports
                // clicks.
                it->setFlags(Qt::ItemIsEnabled);
                if (c == 0)
                    it->setData(kDataRowRole, r);
                setItem(r, c, it);
            }
    for (int r = before; r < count; ++r)
        setRowHeight(r, fRowHeight);
}

void TTarnLayerGrid::SetDefaultRowHeight(int height)
{
    fRowHeight = height;
    verticalHeader()->setDefaultSectionSize(height);
    for (int r = 0; r < rowCount(); ++r)
        setRowHeight(r, height);
}

// Takes the column first, while Qt's item() takes the row first. Null for a position outside the
// table, which the callers rely on.
QTableWidgetItem* TTarnLayerGrid::Cell(int col, int row)
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount())
        return nullptr;
    return item(row, col);
}

const QTableWidgetItem* TTarnLayerGrid::Cell(int col, int row) const
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount())
        return nullptr;
    return item(row, col);
}

void TTarnLayerGrid::SetCellText(int col, int row, const std::string& text)
{
    if (QTableWidgetItem* it = Cell(col, row)) {
        it->setText(ToQString(text));
        it->setToolTip(it->text());
    }
}

std::string TTarnLayerGrid::CellText(int col, int row) const
{
    const QTableWidgetItem* it = Cell(col, row);
    return it ? FromQString(it->text()) : std::string();
}

void TTarnLayerGrid::SetCellImage(int col, int row, int index)
{
    // An invalid QVariant clears the role, and CellImage then reports -1.
    if (QTableWidgetItem* it = Cell(col, row))
        it->setData(kImageRole, index < 0 ? QVariant() : QVariant(index));
}

int TTarnLayerGrid::CellImage(int col, int row) const
{
    const QTableWidgetItem* it = Cell(col, row);
    const QVariant v = it ? it->data(kImageRole) : QVariant();
    return v.isValid() ? v.toInt() : -1;
}

void TTarnLayerGrid::SetCellSquare(int col, int row, TColor color)
{
    if (QTableWidgetItem* it = Cell(col, row))
        it->setData(kSquareRole, color == clNone ? QVariant() : QVariant(color));
}

TColor TTarnLayerGrid::CellSquare(int col, int row) const
{
    const QTableWidgetItem* it = Cell(col, row);
    const QVariant v = it ? it->data(kSquareRole) : QVariant();
    return v.isValid() ? static_cast<TColor>(v.toInt()) : clNone;
}

void TTarnLayerGrid::SetRowData(int row, int dataRow)
{
    if (QTableWidgetItem* it = Cell(0, row))
        it->setData(kDataRowRole, dataRow);
}

// Example: "b" added as data row 0 and "A" as 1 are sorted to A, b, so display row 0 returns 1.
int TTarnLayerGrid::RealRowIndex(int displayRow) const
{
    const QTableWidgetItem* it = Cell(0, displayRow);
    return it ? it->data(kDataRowRole).toInt() : -1;
}

// Sorts once. A text changed afterwards does not move its row until the next call.
void TTarnLayerGrid::SortByColumn(int col)
{
    if (col >= 0 && col < columnCount())
        sortItems(col, Qt::AscendingOrder);
}

void TTarnLayerGrid::SetCurrentCell(int col, int row)
{
    if (row >= 0 && row < rowCount() && col >= 0 && col < columnCount())
        setCurrentCell(row, col);
    viewport()->update();
}

// Compares with the viewport, not the widget: 5 rows of 18 need 90 pixels and fit in exactly 90.
// An empty grid fits.
bool TTarnLayerGrid::AllRowsFit() const
{
    int height = 0;
    for (int r = 0; r < rowCount(); ++r)
        height += rowHeight(r);
    return height <= viewport()->height();
}

// The width the style gives a scroll bar, whether or not one is showing now.
int TTarnLayerGrid::ScrollBarWidth() const
{
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

void TTarnLayerGrid::SetComponentStyle(TTMSStyle style)
{
    setPalette(StylePalette(style));
    viewport()->update();
}

} // namespace tarn
