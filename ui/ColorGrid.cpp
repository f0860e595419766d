/*
 * Paints a scrolling grid of colour cells and tracks one selected cell. Colours are stored row by
 * row, and topRow_ is the first row shown; painting, hit testing and CellCentre share it. A mouse
 * press selects through SelectCell and then raises OnSelectCell, while a call to SelectCell from
 * code raises nothing.
 */
#include "ui/ColorGrid.h"

#include "platform/qt/QtConvert.h"
#include "widgets/HandlerGuard.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace tarn {

TColorGrid::TColorGrid(int colCount, int rowCount, QWidget* parent)
    : QWidget(parent), colCount_(colCount), rowCount_(rowCount)
{
    setFocusPolicy(Qt::StrongFocus);
    resize(sizeHint());
}

QSize TColorGrid::sizeHint() const
{
    // The extra 2 pixels are the one-pixel frame on both sides.
    return {colCount_ * CellSize + 2, rowCount_ * CellSize + 2};
}

void TColorGrid::SetRowCount(int rows)
{
    rowCount_ = std::max(1, rows);
    ScrollIntoView();
    update();
}

int TColorGrid::VisibleRowCount() const
{
    // Counts whole rows only, and at least one even when the widget is lower than a cell.
    return std::max(1, (height() - 2) / CellSize);
}

void TColorGrid::SetColors(std::vector<TColor> colors)
{
    colors_ = std::move(colors);
    update();
}

void TColorGrid::SelectCell(int col, int row)
{
    col_ = std::clamp(col, 0, colCount_ - 1);
    row_ = std::clamp(row, 0, rowCount_ - 1);
    ScrollIntoView();
    update();
}

QPoint TColorGrid::CellCentre(int col, int row) const
{
    return {1 + col * CellSize + CellSize / 2, 1 + (row - topRow_) * CellSize + CellSize / 2};
}

void TColorGrid::ScrollIntoView()
{
    // Scrolls no further than needed: with 4 visible rows from row 0, selecting row 5 makes row 2
    // the top. The final clamp avoids blank space below the last row and gives 0 when all rows
    // fit.
    const int visible = VisibleRowCount();
    if (row_ < topRow_)
        topRow_ = row_;
    else if (row_ >= topRow_ + visible)
        topRow_ = row_ - visible + 1;
    topRow_ = std::clamp(topRow_, 0, std::max(0, rowCount_ - visible));
}

void TColorGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const int visible = VisibleRowCount();
    for (int row = topRow_; row < std::min(rowCount_, topRow_ + visible); ++row) {
        for (int col = 0; col < colCount_; ++col) {
            const QRect cell(1 + col * CellSize, 1 + (row - topRow_) * CellSize, CellSize,
                             CellSize);
            // With 8 columns, column 3 of row 2 is colour 19. Cells past the end of the colours
            // stay empty but can still be selected.
            const size_t index = static_cast<size_t>(col + row * colCount_);
            if (index < colors_.size()) {
                painter.setPen(Qt::black);
                painter.setBrush(ToQColor(colors_[index]));
                painter.drawRect(cell.adjusted(3, 3, -4, -4));
            }
            if (col == col_ && row == row_) {
                painter.setBrush(Qt::NoBrush);
                painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
                painter.drawRect(cell.adjusted(1, 1, -1, -1));
            }
        }
    }
}

void TColorGrid::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    const int col = (p.x() - 1) / CellSize;
    const int row = topRow_ + (p.y() - 1) / CellSize;
    // The tests for less than 1 are needed because integer division rounds towards zero, so a
    // press on the frame at 0 would otherwise count as the first cell.
    if (p.x() < 1 || p.y() < 1 || col >= colCount_ || row >= rowCount_)
        return;
    SelectCell(col, row);
    setFocus();
    if (OnSelectCell)
        RunHandler([&] { OnSelectCell(col, row); });
}

void TColorGrid::wheelEvent(QWheelEvent* event)
{
    const int step = event->angleDelta().y() > 0 ? -1 : 1;
    // The wheel moves the view and not the selection, so the selected cell can scroll out of sight
    // until the next ScrollIntoView.
    topRow_ = std::clamp(topRow_ + step, 0, std::max(0, rowCount_ - VisibleRowCount()));
    update();
}

} // namespace tarn
