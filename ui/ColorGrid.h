#pragma once
// TColorGrid: a grid of colour cells without fixed rows or scroll bars (the colour dialog's
// standard and additional colours). Every cell is painted in the grid's colour; a cell whose
// index (column + row x ColCount) has a colour shows it as a rectangle with a black outline
// inset by 3 pixels. When more rows exist than fit, the rows scroll so that the selected cell
// stays in view (also with the mouse wheel).

#include "platform/core/Color.h"

#include <QWidget>
#include <functional>
#include <vector>

namespace tarn {

class TColorGrid : public QWidget {
    Q_OBJECT
public:
    explicit TColorGrid(int colCount, int rowCount, QWidget* parent = nullptr);

    static constexpr int CellSize = 24;

    int ColCount() const { return colCount_; }
    int RowCount() const { return rowCount_; }
    void SetRowCount(int rows);
    int TopRow() const { return topRow_; }
    // Rows that fit in the control.
    int VisibleRowCount() const;

    // The colours of the cells by index; cells beyond them stay empty.
    void SetColors(std::vector<TColor> colors);
    const std::vector<TColor>& Colors() const { return colors_; }

    int Col() const { return col_; }
    int Row() const { return row_; }
    // Selects a cell (scrolling it into view) without raising OnSelectCell.
    void SelectCell(int col, int row);
    // The control pixel at the centre of a cell, when the cell is in view.
    QPoint CellCentre(int col, int row) const;

    // A click selected the cell under the mouse.
    std::function<void(int col, int row)> OnSelectCell;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    QSize sizeHint() const override;

private:
    void ScrollIntoView();

    int colCount_;
    int rowCount_;
    int topRow_ = 0;
    int col_ = 0;
    int row_ = 0;
    std::vector<TColor> colors_;
};

} // namespace tarn
